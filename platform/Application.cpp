// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include "platform/ImmediateFrame.h"
#include "platform/Keys.h"

TApplication* Application = nullptr;

namespace {

// Qt's dialogs keep their folder, history, view and custom colours in a
// settings file that every Qt program shares, and read it back at the next
// start. The program keeps nothing between runs: settings go to a path under
// a device, where no file can be read or made, whoever runs the program.
void KeepNoSettings() {
    for (const auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(QSettings::NativeFormat, scope, "/dev/null");
    }
}

// With shared memory, Qt's X11 backing store must wait for the server (a round
// trip) before it paints over anything sent since the last wait, and the
// position label is repainted on every move of the pointer: every move paid
// that wait. The frames are a few small rectangles, cheaper sent through the
// connection. Read by Qt when it connects, so set before.
int& WithoutSharedMemoryFrames(int& argc) {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    return argc;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(WithoutSharedMemoryFrames(argc), argv) {
    Application = this;
    KeepNoSettings();
}

TApplication::~TApplication() {
    // Forms are widgets: they go before the application object does.
    while (!forms_.empty()) forms_.pop_back();
    if (Application == this) Application = nullptr;
}

void InstallQtTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Russian), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

void TApplication::Initialize() {
    InstallQtTranslations(*this);
    InstallPhysicalShortcuts(*this);
    // The window font of the classic toolkit: 8 points, 11 pixels high.
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    setFont(font);
}

int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags) {
    return questions_->MessageBox(text, caption, flags);
}

void TApplication::HelpCommand(int command, int data) {
    questions_->Help(HelpFile, command, data);
}

void TApplication::Terminate() {
    ++terminateRequests_;
    // Not quit(): Qt 6's quit() first closes every window, which would run the
    // main form's close handler and ask the unsaved-drawing question again.
    exit(0);
}

void TApplication::Run() {
    if (mainForm_) mainForm_->show();
    exec();
}

void TApplication::ShowException(const std::exception& error) noexcept {
    try {
        // A move's frame shows what it drew before the message waits.
        const TImmediateFrame::Suspension waiting;
        MessageBox(QString::fromUtf8(error.what()), Title, MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

QCursor TApplication::Cursor(int index) const {
    auto found = cursors_.find(index);
    if (found != cursors_.end()) return found->second;
    return QCursor(Qt::ArrowCursor);
}

std::unique_ptr<TQuestions> TApplication::SetQuestions(std::unique_ptr<TQuestions> questions) {
    std::swap(questions_, questions);
    return questions;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTimer>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Inputs.h"
#include "cli/Terminal.h"
#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "iconfile/IconLoader.h"
#include "iconfile/SafeFileWriter.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/QtQuestions.h"
#include "ui/CommandLine.h"
#include "ui/Unit2.h"

namespace {

// Why the window could not be shown, for the one line said instead of Qt's abort.
std::string NoDisplayReason() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform)
        return std::string("платформа Qt ") + Quoted(platform) + " не запускается";
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        return "нет дисплея (не заданы переменные DISPLAY и WAYLAND_DISPLAY)";
    return std::string("нет связи с дисплеем ") + Quoted(display && *display ? display : wayland);
}

// What Qt says while the application object connects to the display: held back,
// and said only if the connection is made; a failure to connect ends the
// program with one Russian line and status 1 instead of Qt's abort.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages.emplace_back(type, message);
        return;
    }
    PrintError("", "Не удалось открыть окно редактора: " + NoDisplayReason() +
                       ".\nКоманды tessora работают и без дисплея: tessora --help.");
    std::_Exit(kStatusFailed);
}

// An icon or cursor, by its name or its first bytes, opens as Open opens it;
// any other picture is imported, as a file dropped on the window is.
bool OpensAsIcon(const QString& fileName) {
    if (fileName.endsWith(".ico", Qt::CaseInsensitive) ||
        fileName.endsWith(".cur", Qt::CaseInsensitive))
        return true;
    try {
        return LooksLikeIconFile(ReadIconFileBytes(LocalPath(fileName)));
    } catch (const EIconLoadError&) {
        return false;  // the import says why
    }
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreSignalsThatEndWrites();
    // The subcommands, help, the version and a wrong command line are answered
    // on the terminal, before anything needs a display.
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (const std::optional<int> status = RunSubcommand(arguments)) return *status;
    const TCommandLine command = ParseCommandLine(arguments);
    if (command.request != TCommandLine::Request::Edit) return AnswerOnTerminal(command);
    // The command line was the program's own: Qt is given only its name.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    const QtMessageHandler qtHandler = qInstallMessageHandler(HoldWhileConnecting);
    TApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(qtHandler);
    for (const auto& [type, message] : heldMessages) {
        if (type == QtWarningMsg || type == QtCriticalMsg) qWarning("%s", qPrintable(message));
    }
    heldMessages.clear();
    Application->SetQuestions(std::make_unique<TQtQuestions>());
    try {
        Application->Initialize();
        Application->Title = ProgramTitle;
        Application->HelpFile = TESSORA_HELP_FILE;
        Application->CreateForm(Form1);
        Application->CreateForm(AboutBox);
        // The desktop hands over an icon the user opened with the program: it
        // opens as if chosen in the open dialog, once the window is up.
        if (command.fileName) {
            const QString fileName = *command.fileName;
            QTimer::singleShot(0, Form1, [fileName] {
                Application->Dispatch([&] {
                    if (!OpensAsIcon(fileName)) {
                        Form1->ImportPicture(fileName);
                        return;
                    }
                    Form1->OpenDialog->FileName = fileName;
                    Form1->OpenIcon(Form1->N2);
                });
            });
        }
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    return 0;
}

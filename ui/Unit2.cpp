// SPDX-License-Identifier: GPL-3.0-or-later
// The About box.
#include "ui/Unit2.h"

#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <algorithm>

#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "platform/Application.h"

TAboutBox* AboutBox = nullptr;

namespace {

constexpr char kRightsNotice[] =
    "© 2026 Разработчики Тессоры\n"
    "Это свободная программа: её можно распространять и изменять на условиях "
    "GNU GPL версии 3 или любой более поздней версии. Она распространяется "
    "без каких-либо гарантий.";

QLabel* CreateLabel(QWidget* parent, const QString& caption, const char* name) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TAboutBox::TAboutBox() {
    SetCaption("О программе");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QWidget* client = Client();
    client->setBackgroundRole(QPalette::Button);

    // A raised panel inside a sunken one; the components sit on the outer one.
    Panel1 = new QFrame(client);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, 281, 145);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* innerBevel = new QFrame(Panel1);
    innerBevel->setGeometry(1, 1, 279, 143);
    innerBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    ProgramIcon = CreateLabel(Panel1, "", "ProgramIcon");
    ProgramIcon->setGeometry(32, 16, 32, 32);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    const QIcon icon = Form1 ? Form1->windowIcon() : QIcon();
    ProgramIcon->setPixmap(icon.pixmap(ProgramIcon->size()));
    // Qt gives a window without an owner no icon of the application's own.
    setWindowIcon(QApplication::windowIcon());

    ProductName = CreateLabel(Panel1, ProgramTitle, "ProductName");
    ProductName->setGeometry(88, 16, 185, 17);
    Version = CreateLabel(Panel1, "Версия " TESSORA_VERSION, "Version");
    // Sized to its text, as the label was on the classic toolkit.
    Version->setGeometry(88, 32, std::max(61, Version->sizeHint().width()), 13);

    RightsNotice = CreateLabel(Panel1, kRightsNotice, "RightsNotice");
    RightsNotice->setWordWrap(true);
    RightsNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RightsNotice->setGeometry(12, 56, 257, 84);

    OKButton = new QPushButton("OK", client);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(103, 149, 75, 25);
    OKButton->setDefault(true);
    QObject::connect(OKButton, &QPushButton::clicked, this,
                     [this] { Application->Dispatch([this] { OKButtonClick(OKButton); }); });
    // Qt gives a default button its Enter only inside a QDialog.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(key, this);
        QObject::connect(shortcut, &QShortcut::activated, OKButton, &QPushButton::click);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    QObject::connect(escape, &QShortcut::activated, this, &QWidget::close);

    SetClientSize(281, 175);
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this) AboutBox = nullptr;
}

void TAboutBox::OKButtonClick(QObject*) {
    hide();
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Centred each time it appears, not when the window system restores it.
    if (!event->spontaneous()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->geometry().center());
        move(frame.topLeft());
    }
    TForm::showEvent(event);
}

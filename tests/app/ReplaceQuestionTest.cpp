// SPDX-License-Identifier: GPL-3.0-or-later
// The question Qt's save dialogs ask before a name that is taken: its words,
// No by default, No keeping the dialog open; open dialogs and new names pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/QtQuestions.h"

namespace {

struct ReplaceCase {
    const char* name;
    TFileDialog::Kind kind;
    bool taken;                                         // the chosen name is a file already
    std::optional<QMessageBox::StandardButton> answer;  // to the question, if one is expected
    bool chosen;                                        // the dialog hands the name back
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplaceQuestionTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceQuestionTest, AsksOnlyASaveDialogAboutATakenName) {
    const ReplaceCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath("icon.ico");
    if (c.taken) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    TFileDialog dialog(c.kind);
    dialog.FileName = path;

    QString asked;
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    bool accepting = false;
    bool openAfterNo = false;
    // Accepts the file dialog, answers the question that may follow, then
    // cancels the dialog if it is still there. The accept runs from a timer of
    // its own: the question's loop inside it must see this one fire.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = box->text();
            byDefault = box->standardButton(box->defaultButton());
            box->button(c.answer.value_or(QMessageBox::Yes))->click();
            openAfterNo = c.answer == QMessageBox::No;
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (openAfterNo) return files->reject();
            if (accepting) return;
            accepting = true;
            QTimer::singleShot(0, files, [files] { static_cast<QDialog*>(files)->accept(); });
        }
    });
    poll.start();
    TQtQuestions questions;
    const bool chosen = questions.ExecuteFileDialog(dialog);
    poll.stop();

    EXPECT_EQ(chosen, c.chosen);
    if (c.answer) {
        EXPECT_EQ(asked, QString("Файл «%1» уже существует. Заменить его?").arg(path));
        EXPECT_EQ(byDefault, QMessageBox::No);
    } else {
        EXPECT_EQ(asked, "") << "asked without a file to replace";
    }
    if (chosen) {
        EXPECT_EQ(dialog.FileName, path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceQuestionTest,
    testing::Values(
        ReplaceCase{"SaveOverAFileNo", TFileDialog::Kind::Save, true, QMessageBox::No, false},
        ReplaceCase{"SaveOverAFileYes", TFileDialog::Kind::Save, true, QMessageBox::Yes, true},
        ReplaceCase{"SaveANewName", TFileDialog::Kind::Save, false, std::nullopt, true},
        ReplaceCase{"OpenAFile", TFileDialog::Kind::Open, true, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's real dialogs and message boxes: each belongs to the main window and
// opens over it, also when it follows a file dialog or another question, and
// shows the program icon. (That the windows without an owner carry it too is
// for the window system to see: tests/e2e/windows_test.py.)
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "ReaderFileBuilder.h"
#include "platform/Application.h"
#include "platform/QtQuestions.h"

namespace {

using namespace readertest;

// Runs the form's commands with Qt's real dialogs and records what each modal window was like when
// it showed. A timer in Answering fires inside the dialog's own event loop, finds the active modal
// window, stores a Shown for it and runs the next answer, which closes the window so that the
// command can go on. The tests then compare the recorded kinds, in order, with those they expect.
// SetUp has to install the main form and the real questions before any command runs, and TearDown
// puts the previous ones back.
QImage IconImage(const QIcon& icon) {
    return icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A pixmap needs a running QApplication, so the icon is made on the first call and not as a global
// before main.
const QImage& ProgramIcon() {
    static const QImage icon = IconImage(QIcon(":/icons/mainicon.xpm"));
    return icon;
}

// What a modal window was like when it showed.
struct Shown {
    std::string kind;
    bool ownedByMainWindow = false;
    // True when the window's frame contains the centre of the main window's frame; a mere overlap
    // at an edge does not count.
    bool overMainWindow = false;
    bool programIcon = false;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << shown.kind << (shown.ownedByMainWindow ? " owned" : " not owned")
               << (shown.overMainWindow ? " over" : " not over")
               << (shown.programIcon ? " with the icon" : " without the icon");
}

using Answer = std::function<void(QWidget*)>;

// ASSERT_NE can leave only a function that returns void, so answers return nothing. The click ends
// the box's event loop with this button as the result.
void Press(QWidget* window, QMessageBox::StandardButton button) {
    auto* box = qobject_cast<QMessageBox*>(window);
    ASSERT_NE(box, nullptr) << "expected a message box";
    box->button(button)->click();
}

Answer Pressing(QMessageBox::StandardButton button) {
    return [button](QWidget* window) { Press(window, button); };
}

Answer Choosing(const QString& file) {
    return [file](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr) << "expected a file dialog";
        dialog->selectFile(file);
        // accept is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // QFileDialog's version.
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
    };
}

void Dismiss(QWidget* window) {
    auto* dialog = qobject_cast<QDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
}

class OwnedWindowsTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        previousMain_ = Application->SetMainForm(&form());
        scripted_ = Application->SetQuestions(std::make_unique<TQtQuestions>());
        // Far from the middle of the screen, where a window without an owner opens.
        form().move(10, 10);
        // Lets the move take effect before a test reads the form's frame.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        Application->SetQuestions(std::move(scripted_));
        Application->SetMainForm(previousMain_);
        FormTest::TearDown();
    }

    // Runs command while answering the modal windows it opens, in turn, and
    // returns what each was like.
    std::vector<Shown> Answering(std::vector<Answer> answers,
                                 const std::function<void()>& command) {
        std::vector<Shown> shown;
        // A QPointer turns null when its widget is destroyed, so a later window at the same
        // address is not taken for the one already answered.
        QPointer<QWidget> answered;
        std::size_t next = 0;
        QTimer poll;
        poll.setInterval(5);
        // The command blocks in a dialog's exec, so only a timer run by that nested loop can
        // answer. Capturing by reference is sound because the command returns before these locals
        // end.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == answered || !modal->isVisible()) return;
            // Set before the answer runs: an answer may process events, and the timer would
            // otherwise answer the same window twice.
            answered = modal;
            const QPoint centre = form().frameGeometry().center();
            shown.push_back({modal->metaObject()->className(), modal->parentWidget() == &form(),
                             modal->frameGeometry().contains(centre),
                             IconImage(modal->windowIcon()) == ProgramIcon()});
            // A window beyond the last answer is recorded and dismissed, so the command still ends
            // and the surplus shows up in the list of kinds. Too few windows are caught by the
            // check of next below.
            if (next < answers.size()) {
                answers[next++](modal);
            } else {
                Dismiss(modal);
            }
        });
        poll.start();
        command();
        poll.stop();
        EXPECT_EQ(next, answers.size()) << "fewer windows than answers";
        return shown;
    }

    void ExpectAllOwnedOverWithTheIcon(const std::vector<Shown>& shown,
                                       const std::vector<std::string>& kinds) {
        std::vector<std::string> seen;
        for (const Shown& window : shown) {
            seen.push_back(window.kind);
            EXPECT_TRUE(window.ownedByMainWindow && window.overMainWindow && window.programIcon)
                << window;
        }
        EXPECT_EQ(seen, kinds);
    }

    QTemporaryDir folder_;

  private:
    QWidget* previousMain_ = nullptr;
    std::unique_ptr<TQuestions> scripted_;
};

// Three windows for two answers: the refused file brings the message, Ok brings the file dialog
// back, and Answering dismisses that one to end the command.
TEST_F(OwnedWindowsTest, RefusedOpenShowsItsMessageAndTheDialogAgainOverTheMainWindow) {
    TBitmapRecipe recipe;
    recipe.Width = 48;  // not square: a size the editor refuses
    recipe.Height = 32;
    recipe.Pixels.assign(48 * 32, 0);
    const TBytes bytes = IconFile(BitmapEntry(recipe));
    const QString tooLarge = folder_.filePath("large.ico");
    QFile file(tooLarge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();
    const auto shown =
        Answering({Choosing(tooLarge), Pressing(QMessageBox::Ok)}, [&] { form().N2->trigger(); });
    ExpectAllOwnedOverWithTheIcon(shown, {"QFileDialog", "QMessageBox", "QFileDialog"});
}

TEST_F(OwnedWindowsTest, FailedSaveShowsItsMessageOverTheMainWindow) {
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString nowhere = folder_.filePath("missing/x.ico");
    const auto shown =
        Answering({Choosing(nowhere), Pressing(QMessageBox::Ok)}, [&] { form().N4->trigger(); });
    ExpectAllOwnedOverWithTheIcon(shown, {"QFileDialog", "QMessageBox"});
}

// Yes leads to the file dialog, dismissing that leads back to the question, and Cancel there makes
// QuerySave return false.
TEST_F(OwnedWindowsTest, RepeatedUnsavedQuestionOpensOverTheMainWindow) {
    form().Modified = 1;
    // Starts as true so that the check for false proves QuerySave gave the answer.
    bool closing = true;
    const auto shown =
        Answering({Pressing(QMessageBox::Yes), Dismiss, Pressing(QMessageBox::Cancel)},
                  [&] { closing = form().QuerySave(); });
    EXPECT_FALSE(closing);
    ExpectAllOwnedOverWithTheIcon(shown, {"QMessageBox", "QFileDialog", "QMessageBox"});
    form().Modified = 0;
}

// Twelve entries, one of them 256 × 256: the list shows each row whole at once.
TEST_F(OwnedWindowsTest, EntryListOpensOverTheMainWindowWithEveryRowInView) {
    // Six edges at two depths make the twelve entries; the last, 128 at 24 bits, is then replaced
    // by the 256 PNG, so the count stays twelve.
    std::vector<TEntryBlob> entries;
    for (const int edge : {16, 24, 32, 48, 64, 128})
        for (const int depth : {8, 24})
            entries.push_back({SolidBitmapEntry(edge, depth, 0x3366CC)});
    TPngRecipe png;
    png.Width = png.Height = 256;
    png.Rows.assign(256 * 256 * 4, 0x80);
    entries.back() = {PngFile(png)};
    const TBytes bytes = IconFile(entries);
    const QString path = folder_.filePath("twelve.ico");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();

    std::vector<int> rowsOutOfView;
    // Stays -1 if look never reaches the list, which the check for 0 would report.
    int scrollRange = -1;
    const Answer look = [&](QWidget* window) {
        auto* list = window->findChild<QListView*>();
        ASSERT_NE(list, nullptr);
        scrollRange = list->verticalScrollBar()->maximum();
        // visualRect is in viewport coordinates, and contains asks for the whole rectangle, so a
        // row cut at the edge counts as out of view.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (!list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0))))
                rowsOutOfView.push_back(row);
        Dismiss(window);
    };
    const auto shown = Answering({Choosing(path), look}, [&] { form().OpenEntryItem->trigger(); });
    ExpectAllOwnedOverWithTheIcon(shown, {"QFileDialog", "QDialog"});
    EXPECT_EQ(scrollRange, 0);
    EXPECT_EQ(rowsOutOfView, std::vector<int>{});
}

TEST_F(OwnedWindowsTest, ColourDialogOpensOverTheMainWindow) {
    const auto shown = Answering({Dismiss}, [&] { form().PaletteDblClick(form().Palette); });
    ExpectAllOwnedOverWithTheIcon(shown, {"QColorDialog"});
}

}  // namespace

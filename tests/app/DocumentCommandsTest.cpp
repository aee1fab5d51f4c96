// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As, Exit, Close and the unsaved-drawing question.
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

#include "FormFixture.h"
#include "ReaderFileBuilder.h"
#include "iconfile/IconWriter.h"
#include "iconfile/SafeFileWriter.h"
#include "platform/Application.h"

namespace {

using readertest::BitmapEntry;
using readertest::IconFile;
using readertest::TBitmapRecipe;
using Kind = TScriptedQuestions::Kind;

// Asked() compares these texts whole, so the \r line breaks must match what the form asks; the
// refusal texts below use \n after their first line.
const QString kQuestion = "Файл не сохранён!\rСохранить его сейчас?";
const QString kBadFormat =
    "Не удалось загрузить файл, возможно он имеет\rнеправильный формат. Выберите другой файл!";
const QString kBadSize =
    "Иконка должна иметь размер 16x16 или 32x32 пикселей\rВыберите другой файл!";

// A refused save: the documented first line, then the file and why.
QString CannotSaveText(const QString& firstLine, const QString& path, const QString& reason) {
    // The reason is passed without its full stop, since the stop is added here: "папка не
    // существует" ends the message as "…: папка не существует."
    return firstLine + "\nНе удалось сохранить «" + path + "»: " + reason + ".";
}

// Answers to questions and dialogs are queued before the command that raises them, because the
// command runs to its end inside trigger(), close() or QuerySave(). What was asked is read back
// from the log afterwards, in the order it came up.
class DocumentCommandsTest : public FormTest {
  protected:
    // The base class goes first because FillIcon works on the form it sets up. An invalid folder
    // ends SetUp before the fill, as ASSERT_TRUE returns from the function.
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        FillIcon(clWhite);
    }

    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    // It returns void because ASSERT_TRUE needs that. A failed open leaves only this helper: the
    // failure is recorded, but the calling test carries on.
    static void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    // A file that cannot be opened gives an empty vector, just as an empty file does, so tests
    // compare with an exact size or with bytes read earlier.
    static std::vector<std::uint8_t> ReadBytes(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray data = file.readAll();
        return {data.begin(), data.end()};
    }

    // A 24-bit icon whose pixel (x, y) is colourAt(x, y), transparent where mask says so.
    // Of size × size pixels, or size × height.
    QString MakeIcon(const QString& name, int size, TColor (*colourAt)(int, int),
                     bool (*transparentAt)(int, int) = nullptr, int height = 0) {
        // Pixels and Mask are filled in step, row by row from y = 0, one entry each per pixel, so
        // both end with Width × Height entries.
        TBitmapRecipe recipe;
        recipe.Width = size;
        recipe.Height = height > 0 ? height : size;
        for (int y = 0; y < recipe.Height; ++y) {
            for (int x = 0; x < size; ++x) {
                const TColor c = colourAt(x, y);
                const bool clear = transparentAt && transparentAt(x, y);
                // A TColor keeps red in its low byte, while the recipe takes red in bits 16 to 23,
                // so the channels are put together anew: RGB(8, 16, 0x40) is 0x401008 as a TColor
                // and goes in as 0x081040. A transparent pixel gets colour 0 and mask 1.
                recipe.Pixels.push_back(
                    clear ? 0u : (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
                recipe.Mask.push_back(clear ? 1 : 0);
            }
        }
        const QString path = PathOf(name);
        WriteBytes(path, IconFile(BitmapEntry(recipe)));
        return path;
    }

    // Within 32 × 32 each pixel has its own colour, so a shifted or swapped pixel shows up: the
    // largest value is 31 * 8 = 248. Beyond that the cast wraps, and column 32 looks like column 0
    // again.
    static TColor Gradient(int x, int y) {
        return RGB(static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 0x40);
    }

    // Counts the logged questions of one kind; an empty text matches whatever was asked. It counts
    // from the last time the log was cleared, not from the last command.
    int Asked(Kind kind, const QString& text = {}) const {
        int count = 0;
        for (const auto& a : questions_asked())
            if (a.kind == kind && (text.isEmpty() || a.text == text)) ++count;
        return count;
    }
    // The cast lets the const Asked() reach questions(). The log is only read through the
    // reference returned.
    const std::vector<TScriptedQuestions::Asked>& questions_asked() const {
        return const_cast<DocumentCommandsTest*>(this)->questions().asked;
    }

    void Draw() {
        Click(form().BigIcon, Qt::LeftButton, {20, 20});
        form().Modified = 1;  // whatever the tool does, a press marks the drawing
    }

    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed, so each
    // test starts with an empty one.
    QTemporaryDir folder_;
};

// QuerySave returns true when the caller may go on. That covers both an unmarked drawing, where
// nothing is asked, and the answer No, which saves nothing and leaves the mark.
TEST_F(DocumentCommandsTest, QuestionIsAskedOnlyWhileTheDrawingIsModified) {
    EXPECT_TRUE(form().QuerySave());
    EXPECT_TRUE(questions().asked.empty());
    form().Modified = 1;
    questions().AnswerMessage(IDNO);
    EXPECT_TRUE(form().QuerySave());
    ASSERT_EQ(questions().asked.size(), 1u);
    const auto& asked = questions().asked[0];
    EXPECT_EQ(asked.text, kQuestion);
    EXPECT_EQ(asked.caption, "Внимание!");
    EXPECT_EQ(asked.flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(form().Modified, 1) << "No keeps the drawing marked";
}

// One row of the table: a command given while the drawing is marked, the button pressed in the
// question, and whether the command must then take effect.
struct GuardedCommand {
    const char* command;  // "new", "ctrl+n", "open", "exit" or "close"
    int answer;
    bool proceeds;
};

class GuardedCommandTest : public DocumentCommandsTest,
                           public ::testing::WithParamInterface<GuardedCommand> {};

// Each command leaves a different trace when it goes on, so each branch sets proceeded from its
// own evidence; the checks after the branches are common to all.
TEST_P(GuardedCommandTest, AnswerDecidesWhetherTheCommandGoesOn) {
    const GuardedCommand& c = GetParam();
    // Starting at 16 × 16 lets "new" be recognised by the size turning 32. Having no file name
    // means that Yes has to go through the save dialog.
    form().N16x161->trigger();  // 16 × 16, no file name yet
    form().Modified = 1;
    questions().AnswerMessage(c.answer);
    // The order of the queue matters: the question is answered first, then the save dialog, and
    // last the open dialog if the command gets that far.
    if (c.answer == IDYES) questions().AnswerSave(PathOf("yes.ico"));
    const std::string command = c.command;
    // Cancelling the open dialog proves that Open was reached without loading a file, so Modified
    // still shows what the answer alone did to it.
    if (command == "open" && c.proceeds) questions().CancelDialog(Kind::OpenDialog);
    // The count is taken beforehand and only a rise is looked for, so requests made earlier do not
    // matter.
    const int terminations = Application->TerminateRequests();
    bool proceeded = false;
    if (command == "new") {
        form().N32x321->trigger();
        proceeded = form().IconSize == 32;
    } else if (command == "ctrl+n") {
        // The size stays 16 here and cannot show that New ran. The marker pixel does: it survives
        // a cancelled New and is painted over by one that goes on.
        form().WorkingSurface().SetPixel(3, 3, 0x123456);
        QTest::keyClick(form().windowHandle(), Qt::Key_N, Qt::ControlModifier);
        proceeded = form().WorkingSurface().Pixel(3, 3) != 0x123456u;
        EXPECT_EQ(form().IconSize, 16) << "New at the size being drawn";
    } else if (command == "open") {
        form().N2->trigger();
        proceeded = Asked(Kind::OpenDialog) == 1;
    } else if (command == "exit") {
        form().N6->trigger();
        proceeded = Application->TerminateRequests() > terminations;
    } else {
        proceeded = form().close();
    }
    EXPECT_EQ(proceeded, c.proceeds);
    EXPECT_EQ(questions().unexpected, 0);
    // An empty queue shows that each scripted answer was used, so no expected dialog was skipped.
    EXPECT_TRUE(questions().answers.empty());
    EXPECT_EQ(Asked(Kind::Message, kQuestion), 1);
    if (c.answer == IDYES) {
        // 894 bytes are a 6-byte header, a 16-byte directory entry, a 40-byte bitmap header, 16 *
        // 16 * 3 = 768 bytes of colour and 16 mask rows of 4 bytes.
        EXPECT_EQ(ReadBytes(PathOf("yes.ico")).size(), 894u) << "the 16 × 16 picture saved first";
        EXPECT_EQ(form().Modified, 0);
    } else {
        // The mark stays after No as well as after Cancel, even when New has already replaced the
        // picture.
        EXPECT_EQ(form().Modified, 1);
    }
}

// Five commands with three answers each: Yes and No let the command go on, and Cancel stops it.
INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, GuardedCommandTest,
    ::testing::Values(GuardedCommand{"new", IDYES, true}, GuardedCommand{"new", IDNO, true},
                      GuardedCommand{"new", IDCANCEL, false}, GuardedCommand{"ctrl+n", IDYES, true},
                      GuardedCommand{"ctrl+n", IDNO, true},
                      GuardedCommand{"ctrl+n", IDCANCEL, false},
                      GuardedCommand{"open", IDYES, true}, GuardedCommand{"open", IDNO, true},
                      GuardedCommand{"open", IDCANCEL, false}, GuardedCommand{"exit", IDYES, true},
                      GuardedCommand{"exit", IDNO, true}, GuardedCommand{"exit", IDCANCEL, false},
                      GuardedCommand{"close", IDYES, true}, GuardedCommand{"close", IDNO, true},
                      GuardedCommand{"close", IDCANCEL, false}),
    [](const auto& info) {
        const char* answer = info.param.answer == IDYES  ? "Yes"
                             : info.param.answer == IDNO ? "No"
                                                         : "Cancel";
        std::string command = info.param.command;
        // Test names may hold only letters, digits and underscores, so the plus sign is dropped:
        // "ctrl+n" answered with IDYES becomes "ctrlnYes".
        std::erase(command, '+');
        return command + answer;
    });

// A cancelled save dialog does not count as an answer. QuerySave returns to the question, and only
// the Cancel given there makes it return false.
TEST_F(DocumentCommandsTest, YesThenCancelledSaveDialogAsksAgain) {
    form().Modified = 1;
    questions().AnswerMessage(IDYES);
    questions().CancelDialog(Kind::SaveDialog);
    questions().AnswerMessage(IDCANCEL);
    EXPECT_FALSE(form().QuerySave());
    EXPECT_EQ(Asked(Kind::Message, kQuestion), 2);
    EXPECT_EQ(questions().unexpected, 0);
}

// QuerySave loops until a save succeeds or the answer is No or Cancel. Here a refused save and a
// cancelled dialog each lead back to the question, and the final No lets the caller go on with the
// drawing still marked.
TEST_F(DocumentCommandsTest, YesThenFailedSaveAsksAgainOfferingTheSameName) {
    form().Modified = 1;
    questions().AnswerMessage(IDYES);
    questions().AnswerSave(PathOf("missing-folder/a.ico"));
    questions().AnswerMessage(IDOK);  // "Cannot create file!"
    questions().AnswerMessage(IDYES);
    questions().CancelDialog(Kind::SaveDialog);
    questions().AnswerMessage(IDNO);
    EXPECT_TRUE(form().QuerySave());
    EXPECT_EQ(questions().unexpected, 0);
    EXPECT_EQ(Asked(Kind::Message, kQuestion), 3);
    EXPECT_EQ(
        Asked(Kind::Message, CannotSaveText("Cannot create file!", PathOf("missing-folder/a.ico"),
                                            "папка не существует")),
        1);
    ASSERT_EQ(Asked(Kind::SaveDialog), 2);
    // The log runs: question, save dialog, refusal, question, save dialog, question. Entries 1 and
    // 4 are therefore the two save dialogs, whose caption holds the name offered.
    EXPECT_EQ(questions().asked[4].caption, questions().asked[1].caption)
        << "the refused name is offered";
    EXPECT_EQ(form().Modified, 1);
}

// Opening a file does not clear a mark that No left behind, so the next New asks once more,
// although the picture is fresh from disk.
TEST_F(DocumentCommandsTest, NoThenOpenStillAsksNextTime) {
    const QString icon = MakeIcon("a.ico", 32, Gradient);
    form().Modified = 1;
    questions().AnswerMessage(IDNO);
    questions().AnswerOpen(icon);
    form().N2->trigger();
    EXPECT_EQ(form().HasFileName, 1);
    EXPECT_EQ(form().Modified, 1);
    questions().AnswerMessage(IDCANCEL);
    form().N16x161->trigger();
    EXPECT_EQ(Asked(Kind::Message, kQuestion), 2);
    EXPECT_EQ(form().IconSize, 32) << "cancelled New changed nothing";
}

// New clears the square of the size in use before it switches to the size chosen. Going from 16 ×
// 16 to 32 × 32 thus clears only the top left quarter.
TEST_F(DocumentCommandsTest, NewClearsWithTheOldSizeAndStartsAFreshDocument) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) form().WorkingSurface().SetPixel(x, y, 0x0000FF);
    form().N10->trigger();  // 16 × 16, the rest of the picture hidden
    form().Modified = 0;    // as if saved: New asks nothing
    form().BackColor = 0x00FF00;
    form().N32x321->trigger();
    EXPECT_EQ(form().IconSize, 32);
    // Zoom times icon size stays at 256, as 8 * 32 and as 16 * 16, so the large view keeps its
    // size on the form.
    EXPECT_EQ(form().Zoom, 8);
    EXPECT_EQ(form().Label1->text(), "32x32");
    EXPECT_EQ(form().SaveDialog->FileName, "NewIcon.ico");
    EXPECT_EQ(form().Caption(), "Тессора");
    EXPECT_EQ(form().HasFileName, 0);
    // (15, 15) is the last pixel inside the old square and (16, 16) the first one outside it, so a
    // clear that is off by one fails one of the two checks.
    EXPECT_EQ(ShownPixel(15, 15), 0x00FF00u) << "old 16 × 16 square cleared";
    EXPECT_EQ(ShownPixel(16, 16), 0x0000FFu) << "hidden part shows again";
    form().N16x161->trigger();
    EXPECT_EQ(form().IconSize, 16);
    EXPECT_EQ(form().Zoom, 16);
    EXPECT_EQ(form().BigIcon->size(), QSize(256, 256));
    EXPECT_EQ(form().Label1->text(), "16x16");
}

// The sizes go 32, 16, 32 so that the shortcut has to follow a change in both directions. SetPixel
// on the surface does not set Modified, which is why no question comes up.
TEST_F(DocumentCommandsTest, CtrlNIsNewAtTheSizeBeingDrawn) {
    for (TMenuItem* size : {form().N32x321, form().N16x161, form().N32x321}) {
        size->trigger();
        const int iconSize = form().IconSize;
        form().BackColor = 0x00FF00;
        form().WorkingSurface().SetPixel(3, 3, 0x123456);
        QTest::keyClick(form().windowHandle(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(form().IconSize, iconSize);
        EXPECT_EQ(ShownPixel(3, 3), 0x00FF00u) << iconSize;
        EXPECT_EQ(form().HasFileName, 0);
    }
    EXPECT_TRUE(questions().asked.empty());
}

TEST_F(DocumentCommandsTest, SaveAfterNewAsksForANameOfferingNewIcon) {
    form().N16x161->trigger();
    questions().AnswerSave(PathOf("first.ico"));
    form().N3->trigger();
    ASSERT_EQ(Asked(Kind::SaveDialog), 1);
    // For a save dialog the log keeps the offered file name in caption and the dialog's title in
    // text.
    EXPECT_EQ(questions().asked.back().caption, "NewIcon.ico");
    EXPECT_EQ(questions().asked.back().text, "Сохранить иконку");
    EXPECT_EQ(ReadBytes(PathOf("first.ico")).size(), 894u);
    EXPECT_EQ(form().Caption(), "Тессора - first.ico");
    EXPECT_EQ(form().HasFileName, 1);
    // Now the document has a name: F2 writes without asking.
    form().N3->trigger();
    // The count is still 1, so the second save went straight to the name given in the first.
    EXPECT_EQ(Asked(Kind::SaveDialog), 1);
}

// Two saves of one opened file: the first with the mark set but no pixel changed, the second after
// a real edit. The mark alone must not cause the file's bytes to be laid out anew.
TEST_F(DocumentCommandsTest, SaveAfterOpenWritesToTheOpenedFileWithoutADialog) {
    const QString icon = MakeIcon("opened.ico", 32, Gradient);
    const auto before = ReadBytes(icon);
    questions().AnswerOpen(icon);
    form().N2->trigger();
    form().Modified = 1;
    form().N3->trigger();
    EXPECT_EQ(Asked(Kind::SaveDialog), 0);
    EXPECT_EQ(form().Modified, 0);
    EXPECT_EQ(ReadBytes(icon), before) << "an untouched picture is written as it was read";

    form().WorkingSurface().SetPixel(3, 3, RGB(1, 2, 3));
    form().Modified = 1;
    form().N3->trigger();
    EXPECT_EQ(Asked(Kind::SaveDialog), 0);
    const auto after = ReadBytes(icon);
    // 3262 bytes are 6 + 16 + 40 of headers, 32 * 32 * 3 = 3072 of colour and 32 mask rows of 4
    // bytes.
    EXPECT_EQ(after.size(), 3262u);
    EXPECT_NE(after, before) << "an edited one is rewritten in the program's own layout";
}

// The first Save As gives the document a name, and the second still shows the dialog. Cancelling
// it keeps both the mark and the earlier name in the caption.
TEST_F(DocumentCommandsTest, SaveAsAlwaysAsks) {
    questions().AnswerSave(PathOf("one.ico"));
    form().N4->trigger();
    questions().CancelDialog(Kind::SaveDialog);
    form().Modified = 1;
    form().N4->trigger();
    EXPECT_EQ(Asked(Kind::SaveDialog), 2);
    EXPECT_EQ(form().Modified, 1) << "a cancelled Save As saves nothing";
    EXPECT_EQ(form().Caption(), "Тессора - one.ico");
}

TEST_F(DocumentCommandsTest, OpenTakesThePictureSizeNameAndCaption) {
    const QString icon = MakeIcon("Иконка.ico", 16, Gradient);
    questions().AnswerOpen(icon);
    form().N2->trigger();
    EXPECT_EQ(form().IconSize, 16);
    EXPECT_EQ(form().Zoom, 16);
    EXPECT_EQ(form().Label1->text(), "16x16");
    EXPECT_EQ(form().SmallIcon->size(), QSize(16, 16));
    EXPECT_EQ(form().BigIcon->size(), QSize(256, 256));
    // The save dialog gets the full path, so that a later save returns to the same folder; the
    // caption shows the bare file name.
    EXPECT_EQ(form().SaveDialog->FileName, icon);
    EXPECT_EQ(form().Caption(), "Тессора - Иконка.ico");
    EXPECT_EQ(form().HasFileName, 1);
    EXPECT_EQ(form().Modified, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(ShownPixel(x, y), Gradient(x, y)) << x << "," << y;
    // At zoom 16 the view's pixel (53, 112) lies in icon pixel (3, 7), as 53 / 16 is 3 and 112 /
    // 16 is 7.
    EXPECT_EQ(form().BigIcon->Display().Pixel(16 * 3 + 5, 16 * 7), Gradient(3, 7));
}

// Opening a 16 × 16 file writes only the top left square of the 32 × 32 surface; what lies outside
// it keeps its old colour.
TEST_F(DocumentCommandsTest, Opening16x16Over32x32KeepsTheHiddenPart) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) form().WorkingSurface().SetPixel(x, y, 0x0000FF);
    questions().AnswerOpen(MakeIcon("small.ico", 16, Gradient));
    form().N2->trigger();
    EXPECT_EQ(ShownPixel(20, 20), 0x0000FFu);
    EXPECT_EQ(ShownPixel(3, 3), Gradient(3, 3));
}

TEST_F(DocumentCommandsTest, TransparentPixelsOpenAsTheSecondColour) {
    form().BackColor = 0x00FFFF;
    // Columns 0 to 3 are masked and stored with colour 0, so the yellow expected there can only
    // come from BackColor. (3, 31) is the last masked pixel and (4, 0) the first opaque one.
    questions().AnswerOpen(MakeIcon("holes.ico", 32, Gradient, [](int x, int) { return x < 4; }));
    form().N2->trigger();
    EXPECT_EQ(ShownPixel(0, 0), 0x00FFFFu);
    EXPECT_EQ(ShownPixel(3, 31), 0x00FFFFu);
    EXPECT_EQ(ShownPixel(4, 0), Gradient(4, 0));
}

TEST_F(DocumentCommandsTest, WrongSizeAndEmptyFilesAreRefusedAndTheDialogShownAgain) {
    // A square one of any size is a page; only a file with none is refused for its size.
    const QString big = MakeIcon("oblong.ico", 48, Gradient, nullptr, 32);
    const QString empty = PathOf("empty.ico");
    WriteBytes(empty, {0, 0, 1, 0, 0, 0});  // a valid icon file with no images
    const QString good = MakeIcon("good.ico", 32, Gradient);
    // Each refused file takes two answers, the file and the OK to its message, after which the
    // same command shows the dialog again. The third file loads and ends the loop.
    questions().AnswerOpen(big);
    questions().AnswerMessage(IDOK);
    questions().AnswerOpen(empty);
    questions().AnswerMessage(IDOK);
    questions().AnswerOpen(good);
    form().N2->trigger();
    EXPECT_EQ(questions().unexpected, 0);
    EXPECT_EQ(Asked(Kind::OpenDialog), 3);
    EXPECT_EQ(Asked(Kind::Message, kBadSize), 1);
    EXPECT_EQ(Asked(Kind::Message, kBadFormat), 1);
    for (const auto& a : questions().asked) {
        if (a.kind == Kind::Message) {
            EXPECT_EQ(a.flags, MB_OK | MB_ICONINFORMATION) << a.text.toStdString();
        }
    }
    EXPECT_EQ(form().Caption(), "Тессора - good.ico");
}

// Garbage, a missing file and a folder each end the command after one message. Unlike a wrong
// size, they do not bring the dialog back: the log holds just the dialog and the error.
TEST_F(DocumentCommandsTest, UnreadableFileIsReportedAndChangesNothing) {
    const QString broken = PathOf("broken.ico");
    WriteBytes(broken, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'});
    for (const QString& path : {broken, PathOf("missing.ico"), folder_.path()}) {
        SCOPED_TRACE(path.toStdString());
        form().Modified = 0;
        const TRaster before = form().WorkingSurface();
        // The log is emptied on each pass, so entry 1 is this path's error message.
        questions().asked.clear();
        questions().AnswerOpen(path);
        questions().AnswerMessage(IDOK);
        form().N2->trigger();
        ASSERT_EQ(questions().asked.size(), 2u);
        const auto& error = questions().asked[1];
        EXPECT_TRUE(error.text.contains(path)) << error.text.toStdString();
        EXPECT_EQ(error.caption, "Тессора");
        // The mask leaves only the icon bits, so this check does not depend on the buttons shown.
        EXPECT_EQ(error.flags & MB_ICONS, MB_ICONERROR);
        EXPECT_EQ(form().Caption(), "Тессора");
        EXPECT_EQ(form().HasFileName, 0);
        EXPECT_EQ(form().SaveDialog->FileName, "");
        EXPECT_EQ(form().IconSize, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(ShownPixel(x, y), before.Pixel(x, y));
    }
}

// Files may grow to only a few bytes while it lives: a disk that fills up.
// The process ignores SIGXFSZ as the program does from main.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Left at its default, SIGXFSZ would end the test process at the first write past the
        // limit. Ignored, it lets the write fail with EFBIG, which the program can report.
        IgnoreSignalsThatEndWrites();
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit holds for the whole process, so an object of this class should live only around
    // the save under test.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
};

// Permission bits do not stop root: a root run saves as nobody meanwhile.
class AsNobody {
  public:
    AsNobody() : root_(geteuid() == 0) {
        if (root_) {
            // The group is changed first, while the process is still root; after seteuid it would
            // no longer have the right to. The destructor goes the other way round, regaining root
            // before it sets the group.
            EXPECT_EQ(setegid(65534), 0);
            EXPECT_EQ(seteuid(65534), 0);
        }
    }
    ~AsNobody() {
        if (root_) {
            EXPECT_EQ(seteuid(0), 0);
            EXPECT_EQ(setegid(0), 0);
        }
    }

  private:
    // Remembered from the start, because geteuid() no longer returns 0 while the object lives.
    bool root_;
};

// One way for a save to fail and the message it must give. prepare is a plain function pointer, so
// the lambdas in the table cannot capture anything and get the folder as their argument.
struct SaveFailure {
    const char* name;
    // Returns the name to save under, inside folder, which nobody may enter.
    QString (*prepare)(const QString& folder);
    bool asNobody;
    bool diskFills;
    const char* firstLine;
    const char* reason;
    unsigned icon;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// bytes of the struct.
void PrintTo(const SaveFailure& c, std::ostream* out) {
    *out << c.name;
}

class SaveFailureTest : public DocumentCommandsTest,
                        public ::testing::WithParamInterface<SaveFailure> {};

// The documented first line, then the file and why; the document's target,
// marks and caption as they were, and every file as it was.
TEST_P(SaveFailureTest, SaysWhichFileAndWhyAndChangesNothing) {
    const SaveFailure& c = GetParam();
    // QTemporaryDir creates a folder for its owner alone. Others get read and enter rights here,
    // or a root run acting as nobody would be stopped at this folder and report the wrong reason.
    ASSERT_TRUE(QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
    const QString kept = MakeIcon("kept.ico", 32, Gradient);
    questions().AnswerOpen(kept);
    form().N2->trigger();
    form().Modified = 1;
    // prepare runs before the folder is listed, so what it creates belongs to filesBefore and only
    // leftovers of the save make the lists differ.
    const QString path = c.prepare(folder_.path());
    const auto keptBytes = ReadBytes(kept);
    const QStringList filesBefore = QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden);
    questions().asked.clear();
    questions().AnswerSave(path);
    questions().AnswerMessage(IDOK);
    {
        // The guards exist only in the cases that want them. std::in_place builds each one inside
        // its optional, so no temporary guard is destroyed early and undoes the change.
        const std::optional<AsNobody> nobody =
            c.asNobody ? std::optional<AsNobody>(std::in_place) : std::nullopt;
        // 1000 bytes are less than the 3072 bytes of colour in a 32 × 32 picture, so the write
        // starts and then breaks off. Both guards end with this block, before the files are read
        // back.
        const std::optional<FileSizeLimit> limit =
            c.diskFills ? std::optional<FileSizeLimit>(std::in_place, 1000) : std::nullopt;
        form().N4->trigger();
    }
    ASSERT_EQ(questions().asked.size(), 2u);
    const auto& message = questions().asked[1];
    EXPECT_EQ(message.text.toStdString(),
              CannotSaveText(c.firstLine, path, c.reason).toStdString());
    EXPECT_EQ(message.caption, "Тессора");
    EXPECT_EQ(message.flags, MB_OK | c.icon);
    EXPECT_EQ(form().SaveDialog->FileName, kept);
    EXPECT_EQ(form().Caption(), "Тессора - kept.ico");
    EXPECT_EQ(form().HasFileName, 1);
    EXPECT_EQ(form().Modified, 1);
    EXPECT_EQ(ReadBytes(kept), keptBytes);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden), filesBefore);
}

// The first line tells a refusal before writing from a failure during it: 27 is EFBIG on Linux. A
// 300-letter name exceeds the usual limit of 255 bytes, and /proc takes no new files even from
// root.
INSTANTIATE_TEST_SUITE_P(
    Reasons, SaveFailureTest,
    ::testing::Values(
        SaveFailure{"MissingFolder",
                    [](const QString& folder) { return folder + "/no/such/folder/x.ico"; }, false,
                    false, "Cannot create file!", "папка не существует", MB_ICONINFORMATION},
        SaveFailure{"FolderMakesNoFiles", [](const QString&) { return QString("/proc/x.ico"); },
                    false, false, "Cannot create file!", "в этой папке нельзя создавать файлы",
                    MB_ICONINFORMATION},
        SaveFailure{
            "LockedFolder",
            [](const QString& folder) {
                QDir(folder).mkdir("locked");
                // Neither owner nor others may write here, so creating a file fails both for an
                // ordinary user and for a root run acting as nobody.
                QFile::setPermissions(folder + "/locked", QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther);
                return folder + "/locked/x.ico";
            },
            true, false, "Cannot create file!", "нет прав на запись в папку", MB_ICONINFORMATION},
        SaveFailure{"ReadOnlyFile",
                    [](const QString& folder) {
                        // The file has to exist before its write permission is taken away. In an
                        // ordinary run the folder itself stays writable, so the refusal rests on
                        // the file's own permissions.
                        QFile(folder + "/read-only.ico").open(QIODevice::WriteOnly);
                        QFile::setPermissions(folder + "/read-only.ico",
                                              QFile::ReadOwner | QFile::ReadOther);
                        return folder + "/read-only.ico";
                    },
                    true, false, "Cannot create file!", "нет прав на запись в файл",
                    MB_ICONINFORMATION},
        SaveFailure{"TargetIsAFolder",
                    [](const QString& folder) {
                        QDir(folder).mkdir("folder.ico");
                        return folder + "/folder.ico";
                    },
                    false, false, "Cannot create file!", "это папка, а не файл",
                    MB_ICONINFORMATION},
        SaveFailure{"NameTooLong",
                    [](const QString& folder) { return folder + "/" + QString(300, 'x') + ".ico"; },
                    false, false, "Cannot create file!", "слишком длинное имя файла",
                    MB_ICONINFORMATION},
        SaveFailure{"DiskFillsHalfway", [](const QString& folder) { return folder + "/new.ico"; },
                    false, true, "Ошибка записи файла: 27", "файл больше, чем разрешено записывать",
                    MB_ICONERROR}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused Save As leaves the target where it was: F2 writes the old file,
// and the next Save As offers the old name in the old folder.
TEST_F(DocumentCommandsTest, AfterAFailedSaveAsF2AndTheNextSaveAsKeepTheOldTarget) {
    const QString kept = MakeIcon("kept.ico", 32, Gradient);
    questions().AnswerOpen(kept);
    form().N2->trigger();
    const auto opened = ReadBytes(kept);
    const QString refused = PathOf("missing/x.ico");
    questions().AnswerSave(refused);
    questions().AnswerMessage(IDOK);
    form().N4->trigger();

    // With the folder now in place, the refused path could be written. If F2 still aimed at it,
    // the file would appear there and the check below would catch it.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("missing"));
    // A changed pixel is needed, because an untouched picture is written back byte for byte and
    // would not show that F2 wrote at all.
    form().WorkingSurface().SetPixel(3, 3, RGB(1, 2, 3));
    form().Modified = 1;
    form().N3->trigger();
    // The one dialog counted is that of the refused Save As.
    EXPECT_EQ(Asked(Kind::SaveDialog), 1) << "F2 asked for a name";
    EXPECT_FALSE(QFile::exists(refused)) << "F2 wrote to the refused name";
    EXPECT_NE(ReadBytes(kept), opened) << "F2 did not write the document's file";
    EXPECT_EQ(form().Modified, 0);

    questions().CancelDialog(Kind::SaveDialog);
    form().N4->trigger();
    ASSERT_EQ(Asked(Kind::SaveDialog), 2);
    EXPECT_EQ(questions().asked.back().caption, kept);
    EXPECT_EQ(questions().unexpected, 0);
}

// The same broken-off write as in the table, but through F2 onto the document's own file: its old
// bytes must survive, which they would not if the file were truncated and written in place.
TEST_F(DocumentCommandsTest, SaveThatFailsHalfwayKeepsTheOldFile) {
    const QString icon = MakeIcon("full.ico", 32, Gradient);
    const auto before = ReadBytes(icon);
    questions().AnswerOpen(icon);
    form().N2->trigger();
    form().Modified = 1;
    questions().AnswerMessage(IDOK);
    {
        const FileSizeLimit limit(1000);
        form().N3->trigger();
    }
    ASSERT_EQ(questions().asked.size(), 2u);
    EXPECT_EQ(questions().asked.back().text,
              CannotSaveText(QString("Ошибка записи файла: %1").arg(EFBIG), icon,
                             "файл больше, чем разрешено записывать"));
    EXPECT_EQ(questions().asked.back().flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(form().Modified, 1);
    EXPECT_EQ(ReadBytes(icon), before);
    // Hidden files are listed too, so a temporary file with a leading dot would also be noticed.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"full.ico"})
        << "no temporary file left behind";
}

TEST_F(DocumentCommandsTest, ClosingWithNothingDrawnAsksNothing) {
    EXPECT_TRUE(form().close());
    EXPECT_TRUE(questions().asked.empty());
}

// Cancel makes close() return false, and the window must still be visible with its drawing marked.
TEST_F(DocumentCommandsTest, CancelledCloseKeepsTheWindowAndTheDrawing) {
    form().Modified = 1;
    questions().AnswerMessage(IDCANCEL);
    EXPECT_FALSE(form().close());
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().Modified, 1);
}

}  // namespace

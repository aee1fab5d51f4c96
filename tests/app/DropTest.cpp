// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the window: an icon opens as Open opens it, any other image
// is imported, anything else is refused; nothing is taken in mid-gesture.
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "Files.h"
#include "FormFixture.h"
#include "iconfile/IconWriter.h"

namespace {

using Kind = TScriptedQuestions::Kind;

const QString kQuestion = "Файл не сохранён!\rСохранить его сейчас?";
const QString kOneFileOnly = "В окно можно перетащить только один файл: иконку или рисунок.";
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);

// Each test starts from a 32 × 32 drawing filled with red, while the files it drops are wholly
// blue. One colour is therefore enough to tell whether a drop replaced the picture or left it
// alone.
class DropTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(folder_.Made());
        FillIcon(kRed);
    }

    // A 16 × 16 icon of one colour, saved as the program saves.
    QString MakeIcon(const std::string& name) {
        TRaster surface(32, 32, kBlue);
        const std::string path = folder_ / name;
        EXPECT_TRUE(WriteBytes(
            path, EncodeIconFile(MakeIconImage(BuildIconPlanes(surface, 16, false, clWhite), 16))));
        return QString::fromStdString(path);
    }

    // At 20 × 20 the image is too big for a 16 × 16 picture, so its import has to give a 32 × 32
    // one. Being one solid blue, it stays exactly blue however it is scaled.
    QString MakePng(const std::string& name) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 255));
        const std::string path = folder_ / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return QString::fromStdString(path);
    }

    // The result is handed to Drop, which deletes it, so a caller keeps no pointer to it.
    static QMimeData* Files(const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }

    // Over the magnified view, as a drag from another program arrives; then
    // the queued opening runs.
    bool Drop(QMimeData* data) {
        // The events go to the form itself and not to the view, so the point inside the view is
        // turned into the form's coordinates.
        const QPoint at = form().BigIcon->mapTo(&form(), QPoint(40, 40));
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form(), &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form(), &drop);
        QCoreApplication::processEvents();
        // Deleted only after the queued work has run, so the data outlives both events and
        // whatever they posted. The caller's pointer is dead from here on.
        delete data;
        // This tells whether the window accepted the drop, not whether the file became the
        // picture: a drop answered with Cancel still returns true.
        return drop.isAccepted();
    }

    // Compares the raw surface with the red that SetUp painted, so it holds only in tests that
    // draw nothing of their own before the drop.
    bool Unchanged() {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (form().WorkingSurface().Pixel(x, y) != kRed) return false;
        return form().IconSize == 32;
    }

    ScratchFolder folder_;
};

struct DropCase {
    const char* name;
    bool icon;     // an icon file, else a PNG
    bool unsaved;  // drawn since the last save
    // Stays 0 in the cases that have nothing unsaved, where it is never queued.
    int answer;    // to the unsaved-drawing question, when asked
    bool taken;    // the file became the picture
};
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class DropFileTest : public DropTest, public testing::WithParamInterface<DropCase> {};

TEST_P(DropFileTest, OpensOrImportsAfterTheQuestionAsOpenWould) {
    const DropCase& c = GetParam();
    const QString path = c.icon ? MakeIcon("dropped.ico") : MakePng("dropped.png");
    // Set by hand after the fixture's fill, so that the case alone decides whether the unsaved
    // question is due.
    form().Modified = c.unsaved ? 1 : 0;
    // Queued before the drop, because the question comes up while Drop is still running.
    if (c.unsaved) questions().AnswerMessage(c.answer);

    EXPECT_TRUE(Drop(Files({path})));

    ASSERT_EQ(questions().asked.size(), c.unsaved ? 1u : 0u);
    if (c.unsaved) {
        EXPECT_EQ(questions().asked[0].text, kQuestion);
    }
    EXPECT_EQ(questions().unexpected, 0);
    if (!c.taken) {
        EXPECT_TRUE(Unchanged());
        EXPECT_EQ(form().Caption(), "Тессора");
        // Only the two Cancel cases get here, and both began unsaved, so the flag must still be 1.
        EXPECT_EQ(form().Modified, 1);
        return;
    }
    // An opened icon keeps its own size, whereas the 20 × 20 image is fitted into 32.
    const int size = c.icon ? 16 : 32;
    EXPECT_EQ(form().IconSize, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) ASSERT_EQ(form().WorkingSurface().Pixel(x, y), kBlue);
    if (c.icon) {
        EXPECT_EQ(form().Caption(), "Тессора - dropped.ico");
        EXPECT_EQ(form().HasFileName, 1);
        EXPECT_EQ(form().SaveDialog->FileName, path);
    } else {
        EXPECT_EQ(form().Caption(), "Тессора");
        EXPECT_EQ(form().HasFileName, 0);
        // An import has no icon file behind it yet: it counts as unsaved and takes no name, while
        // an opened icon takes the name of its file.
        EXPECT_EQ(form().Modified, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(IconsAndImages, DropFileTest,
                         testing::Values(DropCase{"Icon", true, false, 0, true},
                                         DropCase{"IconUnsavedNo", true, true, IDNO, true},
                                         DropCase{"IconUnsavedCancel", true, true, IDCANCEL, false},
                                         DropCase{"Png", false, false, 0, true},
                                         DropCase{"PngUnsavedNo", false, true, IDNO, true},
                                         DropCase{"PngUnsavedCancel", false, true, IDCANCEL,
                                                  false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropTest, TwoFilesOrNoFileAreRefusedWithOneMessageAndNoQuestion) {
    auto* text = new QMimeData;
    text->setText("просто текст");
    auto* remote = new QMimeData;
    remote->setUrls({QUrl("https://example.org/icon.png")});
    // Three ways not to be one local file: two files at once, data with no URL at all, and a
    // single URL that points to a web address. Each is deleted by its own Drop.
    for (QMimeData* data : {Files({MakeIcon("a.ico"), MakePng("b.png")}), text, remote}) {
        // The record of questions grows from drop to drop, so it is emptied to let the count of
        // one speak for this drop only.
        questions().asked.clear();
        // With unsaved work the question about saving would be due if the drop got that far, so a
        // lone error message proves that the refusal comes first.
        form().Modified = 1;
        questions().AnswerMessage(IDOK);
        Drop(data);
        ASSERT_EQ(questions().asked.size(), 1u);
        EXPECT_EQ(questions().asked[0].text, kOneFileOnly);
        EXPECT_EQ(questions().asked[0].flags, MB_OK | MB_ICONERROR);
        EXPECT_TRUE(Unchanged());
    }
}

TEST_F(DropTest, ABrokenIconGivesOpensMessageAndChangesNothing) {
    const std::string path = folder_ / "broken.ico";
    // The file exists and can be read but is only six bytes long, so the failure comes from its
    // contents and not from finding it.
    ASSERT_TRUE(WriteBytes(path, {0, 0, 1, 0, 1, 0}));
    questions().AnswerMessage(IDOK);
    Drop(Files({QString::fromStdString(path)}));
    ASSERT_EQ(questions().asked.size(), 1u);
    // Only the beginning is compared; the reason after the colon is left open.
    EXPECT_TRUE(questions().asked[0].text.startsWith(
        QString::fromStdString("Не удалось открыть иконку «" + path + "»:\n")))
        << questions().asked[0].text.toStdString();
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(form().Caption(), "Тессора");
}

TEST_F(DropTest, ADropWhileAButtonIsHeldOverAViewIsIgnored) {
    form().ScaleButton->click();  // a tool that draws nothing
    Press(form().BigIcon, Qt::LeftButton, {40, 40});
    // Cleared after the press, so that a drop wrongly taken in would open with no question and
    // show up in the picture and the caption.
    form().Modified = 0;
    EXPECT_FALSE(Drop(Files({MakeIcon("held.ico")})));
    Release(form().BigIcon, Qt::LeftButton, {40, 40});
    EXPECT_TRUE(questions().asked.empty());
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(form().Caption(), "Тессора");
}

// As a file manager sends it: the name's bytes percent-encoded, not UTF-8.
TEST_F(DropTest, ANameThatIsNotUtf8ReachesTheFileUnchanged) {
    // The byte 0xFF occurs in no valid UTF-8 text, so this name cannot pass through an ordinary
    // UTF-8 conversion and come back the same.
    const std::string path = folder_ / "a\xff.png";
    ASSERT_TRUE(
        QFile::rename(MakePng("plain.png"), QString::fromStdString(folder_ / "plain2.png")));
    const Bytes png = ReadBytes(folder_ / "plain2.png");
    // The PNG is first made under a plain name, because MakePng goes through QString. Its bytes
    // are then written to the raw name, which stays a std::string all the way.
    ASSERT_TRUE(WriteBytes(path, png));
    auto* data = new QMimeData;
    // The slashes are exempt from encoding so the path keeps its parts, while the byte 0xFF
    // travels as %FF.
    data->setUrls(
        {QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"))});
    EXPECT_TRUE(Drop(data));
    EXPECT_TRUE(questions().asked.empty()) << questions().asked[0].text.toStdString();
    EXPECT_EQ(form().IconSize, 32);
    EXPECT_EQ(form().WorkingSurface().Pixel(16, 16), kBlue);
    // The name offered for saving keeps the odd byte too and only changes its extension. The
    // expected value goes through QtFileName, since fromStdString would lose that byte.
    EXPECT_EQ(form().SaveDialog->FileName, QtFileName(folder_ / "a\xff.ico"));
}

}  // namespace

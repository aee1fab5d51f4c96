// SPDX-License-Identifier: GPL-3.0-or-later
// Файл › Импорт рисунка and Экспорт в PNG, Правка › Копировать and Вставить:
// images made by Pillow coming in, PNG read back by Pillow and Qt going out.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <memory>

#include "Decoders.h"
#include "Files.h"
#include "FormFixture.h"
#include "InflateCount.h"
#include "editor/Palette.h"
#include "platform/Dialogs.h"
#include "raster/Alpha.h"

namespace {

using Kind = TScriptedQuestions::Kind;

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kGreen = RGB(0, 255, 0);

// The alphas of semi.png's columns, red over the blue back colour.
constexpr int kSemiAlphas[16] = {0,   1,   64,  126, 127, 128, 129, 150,
                                 200, 254, 255, 255, 255, 255, 255, 255};

// One image and the picture it must become. The size is that of the resulting picture, not of the
// file, and back is the colour set before the import, which transparent pixels take. The expected
// colour is a plain function pointer, so the lambdas capture nothing and get the back colour as an
// argument.
struct ImportCase {
    const char* file;
    int size;
    TColor back;
    TColor (*expected)(int x, int y, TColor back);
};
void PrintTo(const ImportCase& c, std::ostream* out) {
    *out << c.file;
}

// The casts keep only the low eight bits, so callers must stay within 0 to 255. The formulas here
// do: x * 16 ends at 240 for a side of 16, and x * 8 at 248 for a side of 32.
TColor Channels(int r, int g, int b) {
    return RGB(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
               static_cast<std::uint8_t>(b));
}

const ImportCase kImportCases[] = {
    {"rgba16.png", 16, kWhite,
     [](int x, int y, TColor back) {
         // Every fourth diagonal is transparent: (1, 3) gives 4 % 4 = 0 and shows the back colour,
         // while (1, 2) gives 3 and keeps its own.
         return (x + y) % 4 == 0 ? back : Channels(x * 16, y * 16, 0x80);
     }},
    {"rgba32.png", 32, kWhite,
     [](int x, int y, TColor back) {
         return (x * y) % 5 == 0 ? back : Channels(x * 8, y * 8, 0x80);
     }},
    {"rgb.png", 32, kWhite,
     [](int x, int y, TColor) { return Channels(x * 8, 255 - y * 8, 0x20); }},
    {"palette_trns.png", 16, kWhite,
     [](int x, int y, TColor back) {
         // The image is made of 4 × 4 cells and entry 0 is the transparent one. At (5, 9) the cell
         // is 1 across and 2 down, so the index is 3 and the pixel blue.
         const TColor colours[] = {back, kRed, kGreen, kBlue};
         return colours[(x / 4 + y / 4) % 4];
     }},
    {"grey_alpha.png", 16, kWhite,
     [](int x, int y, TColor back) { return y < 8 ? Channels(x * 16, x * 16, x * 16) : back; }},
    {"rgba16bit.png", 16, kWhite,
     [](int x, int y, TColor back) {
         return x == y ? back : Channels(x * 16, 255 - y * 16, 0x40);
     }},
    {"interlaced.png", 32, kWhite,
     [](int x, int y, TColor back) {
         return (x * y) % 5 == 0 ? back : Channels(x * 8, y * 8, 0x80);
     }},
    // 48 → 32: each quadrant of 24 becomes one of 16.
    {"big48.png", 32, kWhite,
     [](int x, int y, TColor back) {
         if (y < 16) return x < 16 ? kRed : kBlue;
         return x < 16 ? kGreen : back;
     }},
    // 8 × 8 pixel art twice as large, each pixel a crisp 2 × 2 block.
    {"art8.png", 16, kWhite,
     [](int x, int y, TColor back) {
         // Block (7, 0), that is the pixels with x of 14 or 15 and y of 0 or 1, is the transparent
         // one. It must stay as crisp as the rest, with no blending into its neighbours.
         if (x / 2 == 7 && y / 2 == 0) return back;
         return (x / 2 + y / 2) % 2 ? Channels(0, 0, 0) : Channels(255, 255, 0);
     }},
    {"one.png", 16, kWhite, [](int, int, TColor) { return Channels(10, 20, 30); }},
    // 1000 × 10 keeps its aspect: one row of 32, half red and half blue, in the middle.
    {"wide.png", 32, kWhite,
     [](int x, int y, TColor back) {
         // The true height would be 32 * 10 / 1000 = 0.32, which may not vanish and so becomes one
         // row. Centring leaves (32 - 1) / 2 = 15 rows above it.
         if (y != 15) return back;
         return x < 16 ? kRed : kBlue;
     }},
    {"semi.png", 16, kBlue,
     [](int x, int, TColor back) {
         // Alpha is cut at 128. Column 4 has 127 and becomes the back colour outright; column 5
         // has 128 and is red mixed over blue, giving 128 red and 127 blue.
         const int alpha = kSemiAlphas[x];
         return alpha < 128 ? back : Channels(alpha, 0, 255 - alpha);
     }},
    // 20 × 12 grows by 1.6 (smoothly) to 32 × 19, centred.
    {"green.bmp", 32, kWhite,
     [](int, int y, TColor back) { return y >= 6 && y < 25 ? Channels(0, 128, 0) : back; }},
};

// Debian's Python, the one with Pillow, running a script of tests/tools.
ToolRun RunTool(const std::string& script, const std::string& argument1,
                const std::string& argument2 = {}) {
    // The quote opened before the last argument is closed only in the return line, whether there
    // are one or two arguments. Arguments are not escaped, so a path must not contain a single
    // quote.
    std::string command = "/usr/bin/python3 '" TESSORA_TOOLS_DIR "/" + script + "' '" + argument1;
    if (!argument2.empty()) command += "' '" + argument2;
    return RunCommand(command + "'");
}

class ExchangeTest : public FormTest {
  protected:
    // The script runs once for each suite built on this class, not once for each test, since
    // starting Python is slow. The tests may only read these images, as they share them.
    static void SetUpTestSuite() {
        images_ = std::make_unique<ScratchFolder>("tessora-exchange");
        const ToolRun run = RunTool("exchange_make_images.py", images_->Path());
        ASSERT_EQ(run.exitStatus, 0) << run.output;
    }
    // Each suite frees its folder here, so the next one to use the shared pointer starts with a
    // fresh set.
    static void TearDownTestSuite() { images_.reset(); }

    static QString ImagePath(const char* name) { return QString::fromStdString(*images_ / name); }

    // Answers the open dialog with the path and runs the command. True means that every queued
    // answer was used and nothing else was asked; an error message would be an unexpected question
    // and give false. Answers queued earlier by the test have to be used up as well.
    bool Import(const QString& path) {
        questions().AnswerOpen(path);
        form().ImportItem->trigger();
        return questions().answers.empty() && questions().unexpected == 0;
    }

    // Every pixel of the surface, the hidden part included, as a 32 × 32 copy.
    TRaster Surface() { return form().WorkingSurface(); }

    static std::unique_ptr<ScratchFolder> images_;
};
std::unique_ptr<ScratchFolder> ExchangeTest::images_;

// The sizes are compared first, so the loops never ask either raster for a pixel outside it.
bool SameRaster(const TRaster& a, const TRaster& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

class ImportTest : public ExchangeTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(ImportTest, BecomesANewUnsavedPictureOfThoseExactPixels) {
    const ImportCase& c = GetParam();
    // Must come before the import, which paints the back colour into transparent pixels as it
    // makes the picture.
    form().BackColor = c.back;
    form().N8->trigger();  // a step the fresh history must forget
    form().Modified = 0;   // as if saved: Import asks nothing
    ASSERT_TRUE(Import(ImagePath(c.file)));

    // The first question has to be the open dialog; the count at the end of the test shows that it
    // was also the last.
    EXPECT_EQ(questions().asked.front().text, "Импорт рисунка");
    ASSERT_EQ(form().IconSize, c.size);
    // The magnified view stays 256 pixels wide: a zoom of 8 for a picture of 32 and of 16 for one
    // of 16.
    EXPECT_EQ(form().Zoom, 256 / c.size);
    EXPECT_EQ(form().SmallIcon->width(), c.size);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The surface is 32 × 32 whatever the picture's size. For a picture of 16 the point
            // (20, 3) lies in the hidden part, which must hold the back colour and no remains of
            // the earlier drawing.
            const TColor want = x < c.size && y < c.size ? c.expected(x, y, c.back) : c.back;
            ASSERT_EQ(ShownPixel(x, y), want) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(form().Caption(), "Тессора");
    EXPECT_EQ(form().HasFileName, 0);
    EXPECT_EQ(form().Modified, 1);
    EXPECT_FALSE(form().UndoItem->isEnabled());
    EXPECT_EQ(questions().asked.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PillowImages, ImportTest, testing::ValuesIn(kImportCases),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so rgba16.png becomes rgba16_png. The cast matters because
                             // isalnum is undefined for negative values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The reason is kept without its full stop, which the test adds along with the rest of the
// message.
struct RefusedCase {
    const char* file;
    const char* reason;
};
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.file;
}

const RefusedCase kRefusedCases[] = {
    {"truncated.png", "рисунок повреждён или обрезан"},
    {"broken.png", "рисунок повреждён или обрезан"},
    {"truncated.bmp", "рисунок повреждён или обрезан"},
    {"truncated.jpg", "рисунок повреждён или обрезан"},
    {"icon.ico",
     "рисунки формата ICO не принимаются, только BMP, GIF, JPEG, PBM, PGM, PNG, PPM, XBM, XPM"},
    // Refused before its reader could open the FIFO it names.
    {"fifo.svg",
     "рисунки формата SVG не принимаются, только BMP, GIF, JPEG, PBM, PGM, PNG, PPM, XBM, XPM"},
    {"empty.png", "файл пуст"},
    {"notimage.png", "это не рисунок или его формат не поддерживается"},
    {"missing.png", "файл не найден"},
    // Too large is said as such, by the program's PNG reader and by Qt's.
    {"huge.png", "рисунок слишком большой"},
    {"huge.bmp", "рисунок слишком большой"},
};

class RefusedImportTest : public ExchangeTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedImportTest, SaysWhichFileAndWhyAndChangesNothing) {
    const RefusedCase& c = GetParam();
    FillIcon(kRed);
    // Cleared after the fill, otherwise the unsaved question would come before the dialog and
    // shift the expected order.
    form().Modified = 0;
    const TRaster before = Surface();
    const QString caption = form().Caption();
    // A successful import puts the picture's name into the save dialog, so a refused one is
    // checked for leaving that name alone.
    const QString saveName = form().SaveDialog->FileName;
    const QString path = ImagePath(c.file);

    questions().AnswerOpen(path);
    // Both answers are queued up front, because the command shows the dialog and then the error
    // before trigger returns.
    questions().AnswerMessage(IDOK);
    form().ImportItem->trigger();

    ASSERT_EQ(questions().asked.size(), 2u);
    const auto& message = questions().asked[1];
    EXPECT_EQ(message.kind, Kind::Message);
    EXPECT_EQ(message.text, "Не удалось открыть рисунок «" + path + "»:\n" + c.reason + ".");
    EXPECT_EQ(message.caption, "Тессора");
    EXPECT_EQ(message.flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(SameRaster(Surface(), before));
    EXPECT_EQ(form().IconSize, 32);
    EXPECT_EQ(form().Caption(), caption);
    EXPECT_EQ(form().SaveDialog->FileName, saveName);
    EXPECT_EQ(form().Modified, 0);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, RefusedImportTest, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(ExchangeTest, ImportAsksTheUnsavedQuestionFirstAndCancelKeepsEverything) {
    form().Modified = 1;
    const TRaster before = Surface();
    // No answer is queued for the open dialog: after Cancel it must not appear, and the count of
    // one question confirms that.
    questions().AnswerMessage(IDCANCEL);
    form().ImportItem->trigger();
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].text, "Файл не сохранён!\rСохранить его сейчас?");
    EXPECT_TRUE(SameRaster(Surface(), before));

    // The drawing is still unsaved after the Cancel, so the question comes again. The No is queued
    // ahead of the file name that Import adds, in the order in which they are asked.
    questions().AnswerMessage(IDNO);
    ASSERT_TRUE(Import(ImagePath("one.png")));
    EXPECT_EQ(form().IconSize, 16);
    EXPECT_EQ(form().WorkingSurface().Pixel(0, 0), Channels(10, 20, 30));
}

TEST_F(ExchangeTest, TheImportDialogListsQtsReadersAndSaveAsOffersThePicturesName) {
    EXPECT_TRUE(form().ImportDialog->Filter.startsWith("Рисунки|"));
    for (const char* pattern : {"*.png", "*.bmp", "*.gif", "*.jpg", "*.xpm"})
        EXPECT_TRUE(form().ImportDialog->Filter.contains(pattern)) << pattern;
    ASSERT_TRUE(Import(ImagePath("rgb.png")));
    // The name is only an offer for the first save: it is the picture's path with the icon
    // extension, though the document itself still has no file name.
    EXPECT_EQ(form().SaveDialog->FileName, ImagePath("rgb.ico"));
}

// A colour of its own at every pixel, with the back colour in a band, the
// hidden part of a 16 × 16 picture included.
void PaintPattern(TForm1& form) {
    // The band is where x + 2 * y divides by 7: (5, 1) gives 7 and takes the back colour, while
    // (6, 1) gives 8 and becomes (48, 247, 7). BackColor must be set before the call, since the
    // band is painted with its value at that moment.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            form.WorkingSurface().SetPixel(x, y,
                                           (x + 2 * y) % 7 == 0
                                               ? form.PaintColour(form.BackColor)
                                               : Channels(x * 8, 255 - y * 8, x ^ y));
        }
    }
}

struct ExportCase {
    const char* name;
    int size;
    bool transparency;
};
void PrintTo(const ExportCase& c, std::ostream* out) {
    *out << c.name;
}

class ExportTest : public ExchangeTest, public testing::WithParamInterface<ExportCase> {};

// Besides the pixels, this holds export to being a side exit: the file is written, yet the unsaved
// mark, the caption and the name for saving all stay as they were.
TEST_P(ExportTest, PillowReadsTheIconSquareByTheRuleAndTheDocumentStaysAsItWas) {
    const ExportCase& c = GetParam();
    ScratchFolder folder;
    if (c.size == 16) form().N16x161->trigger();
    form().N32->SetChecked(c.transparency);
    // The pattern's blue part is x ^ y, at most 31, and here it is 0x40, or 64. So no other pixel
    // can match the back colour by chance, and the comparison below finds the band alone.
    form().BackColor = RGB(0x20, 0x80, 0x40);
    PaintPattern(form());
    // Unsaved on purpose: export must neither ask about it nor clear the mark, so the dialog stays
    // the only question.
    form().Modified = 1;
    const QString saveName = form().SaveDialog->FileName;
    const QString path = QString::fromStdString(folder / "out.png");
    questions().AnswerSave(path);
    form().ExportItem->trigger();

    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].text, "Экспорт в PNG");
    // For a file dialog the recorded caption is the file name it offered.
    EXPECT_EQ(questions().asked[0].caption, "NewIcon.png");
    const ToolRun run = RunTool("writer_decode.py", "png", path.toStdString());
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const TColor back = form().BackColor;
    // The expected text is built from the surface on screen and the picture's size; the lambda
    // says which pixels must come out transparent, and with the option off there are none.
    EXPECT_EQ(run.output, DecoderText(ShownSurface(), c.size, [&](TColor pixel) {
                  return c.transparency && pixel == back;
              }));
    EXPECT_EQ(form().Modified, 1);
    EXPECT_EQ(form().Caption(), "Тессора");
    EXPECT_EQ(form().HasFileName, 0);
    EXPECT_EQ(form().SaveDialog->FileName, saveName);
}

INSTANTIATE_TEST_SUITE_P(SizesAndTransparency, ExportTest,
                         testing::Values(ExportCase{"Size32Transparent", 32, true},
                                         ExportCase{"Size32Opaque", 32, false},
                                         ExportCase{"Size16Transparent", 16, true},
                                         ExportCase{"Size16Opaque", 16, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, ExportOffersTheDocumentsNameWithPng) {
    form().SaveDialog->FileName = "/some/folder/drawing.ico";
    form().HasFileName = 1;
    // A name left in the export dialog from before must give way to one made from the document's
    // own path.
    form().ExportDialog->FileName = "/elsewhere/old.png";
    // Cancelling is enough, since only the offered name matters and nothing need be written to
    // that folder.
    questions().CancelDialog(Kind::SaveDialog);
    form().ExportItem->trigger();
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].caption, "/some/folder/drawing.png");
}

TEST_F(ExchangeTest, ARefusedExportSaysWhyAndWritesNothing) {
    ScratchFolder folder;
    // The folder named missing is never made inside the scratch folder, so the file cannot be
    // created there.
    const QString path = QString::fromStdString(folder / "missing/out.png");
    questions().AnswerSave(path);
    questions().AnswerMessage(IDOK);
    form().ExportItem->trigger();
    ASSERT_EQ(questions().asked.size(), 2u);
    EXPECT_EQ(questions().asked[1].text,
              "Cannot create file!\nНе удалось сохранить «" + path + "»: папка не существует.");
    EXPECT_TRUE(ReadBytes(folder / "missing/out.png").empty());
    EXPECT_EQ(form().Modified, 0);
}

QClipboard& Clipboard() {
    return *QGuiApplication::clipboard();
}

// The buffer writes straight into bytes, which is why it has to be open for writing before the
// image is saved to it.
QByteArray PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(ExchangeTest, CopyPutsThePngAndAnImageOnTheClipboardByTheRule) {
    for (const bool transparency : {true, false}) {
        SCOPED_TRACE(transparency);
        form().N32->SetChecked(transparency);
        PaintPattern(form());
        form().CopyItem->trigger();
        // Fetched anew in each round: the clipboard owns this object, and the next copy replaces
        // it.
        const QMimeData* data = Clipboard().mimeData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->hasFormat("image/png"));
        EXPECT_TRUE(data->hasImage());
        // Qt's own PNG reader, which shares nothing with the writer.
        const QImage png =
            QImage::fromData(data->data("image/png"), "PNG").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(png.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const TColor c = ShownPixel(x, y);
                const QRgb got = png.pixel(x, y);
                // The raw surface value tells whether a pixel is transparent, while the shown one
                // gives its colour. With the option off, even the band of back colour must come
                // out with alpha 255.
                if (transparency && !IsOpaque(form().WorkingSurface().Pixel(x, y))) {
                    ASSERT_EQ(qAlpha(got), 0) << x << "," << y;
                } else {
                    ASSERT_EQ(got, qRgba(GetRValue(c), GetGValue(c), GetBValue(c), 255))
                        << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(questions().asked.size(), 0u);
}

TEST_F(ExchangeTest, CopyOfA16PictureIsItsSquare) {
    form().N16x161->trigger();
    form().CopyItem->trigger();
    EXPECT_EQ(QImage::fromData(Clipboard().mimeData()->data("image/png")).size(), QSize(16, 16));
}

// 8 × 8 with one transparent pixel, pasted into a 32 × 32 picture: 4 × 4 blocks.
QImage PixelArt() {
    QImage art(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            art.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 0, 0));
    art.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return art;
}

// Runs once with PNG bytes and once with a bare image, the two forms in which another program may
// offer a picture. Both must give the same pixels.
TEST_F(ExchangeTest, PasteMakesTheClipboardsImageThePictureAsOneStep) {
    for (const bool asPng : {true, false}) {
        SCOPED_TRACE(asPng);
        FillIcon(kGreen);
        form().Modified = 0;
        // Taken after the green fill, because this is the state that a single undo has to bring
        // back.
        const TRaster before = Surface();
        auto* data = new QMimeData;
        if (asPng) {
            data->setData("image/png", PngOf(PixelArt()));
        } else {
            data->setImageData(PixelArt());
        }
        // The clipboard takes ownership of the data, so the test does not delete it.
        Clipboard().setMimeData(data);
        ASSERT_TRUE(form().PasteItem->isEnabled());
        form().PasteItem->trigger();

        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The scale is 32 / 8 = 4. The pixel (13, 2) comes from (3, 0), whose sum is odd,
                // so it is black; the first 4 × 4 block comes from the transparent corner and
                // shows the back colour.
                const int sx = x / 4;
                const int sy = y / 4;
                const TColor want = sx == 0 && sy == 0 ? form().BackColor
                                    : (sx + sy) % 2    ? Channels(0, 0, 0)
                                                       : kRed;
                ASSERT_EQ(ShownPixel(x, y), want) << x << "," << y;
            }
        }
        EXPECT_EQ(form().Modified, 1);
        EXPECT_EQ(form().UndoItem->text(), "&Отменить: вставка");
        form().UndoItem->trigger();
        // One undo restores the whole surface, the proof that the paste was recorded as one step
        // and not pixel by pixel.
        EXPECT_TRUE(SameRaster(Surface(), before));
    }
    EXPECT_EQ(questions().asked.size(), 0u);
}

// On a page kept with alpha nothing is cut to a mask: import makes a page of
// that format, and both it and paste keep every pixel's alpha.
TEST_F(ExchangeTest, IntoAPageThatKeepsAlphaImportAndPasteKeepEveryAlpha) {
    // Built with the same alphas as semi.png, so that one check serves both the imported and the
    // pasted picture.
    QImage semi(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) semi.setPixel(x, y, qRgba(255, 0, 0, kSemiAlphas[x]));
    // Alphas that the mask rule would cut, such as 1 or 127, must come through as they are. The
    // colour must stay pure red too, as nothing is mixed with the back colour here.
    auto expectSemi = [&](const char* how) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const TColor pixel = form().WorkingSurface().Pixel(x, y);
                ASSERT_EQ(AlphaOf(pixel), kSemiAlphas[x]) << how << " at " << x << "," << y;
                // A fully transparent pixel's colour is the decoder's to choose.
                if (kSemiAlphas[x] != 0) {
                    ASSERT_EQ(ColourOf(pixel), kRed) << how;
                }
            }
        }
    };
    for (const PageFormat format : {PageFormat::Alpha32, PageFormat::Png}) {
        SCOPED_TRACE(PageFormatName(format));
        form().SetPageFormat(format);
        form().Modified = 0;
        ASSERT_TRUE(Import(ImagePath("semi.png")));
        // The import makes a new page, so its format is checked to have been carried over from the
        // page before it.
        EXPECT_EQ(form().Document.CurrentPage().Format, format);
        expectSemi("imported");

        // Covers the imported pixels, which look just like those about to be pasted; otherwise a
        // paste that did nothing would pass.
        FillIcon(kGreen);
        auto* data = new QMimeData;
        data->setData("image/png", PngOf(semi));
        Clipboard().setMimeData(data);
        form().PasteItem->trigger();
        expectSemi("pasted");
        form().Modified = 0;
        form().N32x321->trigger();
    }
}

TEST_F(ExchangeTest, PasteIntoA16PictureFitsItsSquareAndLeavesTheHiddenPart) {
    form().N16x161->trigger();
    // Written straight to the surface, so that the part beyond the 16 × 16 square gets a colour
    // the paste must not touch.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) form().WorkingSurface().SetPixel(x, y, kBlue);
    auto* data = new QMimeData;
    // Larger than the square on both sides, so it has to be shrunk, and of one colour, so scaling
    // cannot change the expected red.
    QImage big(40, 40, QImage::Format_RGB32);
    big.fill(qRgb(255, 0, 0));
    data->setData("image/png", PngOf(big));
    Clipboard().setMimeData(data);
    form().PasteItem->trigger();
    EXPECT_EQ(form().IconSize, 16);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(form().WorkingSurface().Pixel(x, y), x < 16 && y < 16 ? kRed : kBlue)
                << x << "," << y;
}

// 2 GiB of compressed zeros after the rows of a 32 × 32 PNG (a 2 MB file)
// stay compressed, coming in by Import or by Paste: only what was read ahead
// of the last row may inflate.
TEST_F(ExchangeTest, DataAfterTheLastRowOfAPngIsNotInflated) {
    // The rows take 32 * (1 + 32 * 4) = 4128 bytes: a filter byte and 32 pixels of four bytes in
    // each. Another 9 MiB is allowed for reading ahead, 9441312 bytes in all, far below the 2 GiB
    // that follow the picture.
    constexpr std::uint64_t kReadAhead = 32 * (1 + 32 * 4) + (9u << 20);
    const QString path = ImagePath("trailing.png");
    const Bytes bytes = ReadBytes(path.toStdString());
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "paste" : "import");
        FillIcon(kGreen);
        form().Modified = 0;
        // Reset just before the command, so the count covers this round's reading alone.
        ResetInflatedBytes();
        if (pasted) {
            auto* data = new QMimeData;
            // This constructor copies the bytes, so the clipboard does not depend on the vector
            // they came from.
            data->setData("image/png", QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size())));
            Clipboard().setMimeData(data);
            form().PasteItem->trigger();
        } else {
            ASSERT_TRUE(Import(path));
        }
        EXPECT_LE(InflatedBytes(), kReadAhead);
        EXPECT_EQ(form().Modified, 1);
        // The first and last pixels together show that reading stopped after the final row and not
        // before it.
        EXPECT_EQ(ShownPixel(0, 0), Channels(0x50, 0x40, 0x80));
        EXPECT_EQ(ShownPixel(31, 31), Channels(0x50, 0x40, 0x80));
    }
    EXPECT_EQ(questions().asked.size(), 1u);  // the import's open dialog
}

TEST_F(ExchangeTest, PasteIsDisabledWithoutAnImageAndABrokenOneIsSaidOnce) {
    auto* text = new QMimeData;
    text->setText("не рисунок");
    Clipboard().setMimeData(text);
    EXPECT_FALSE(form().PasteItem->isEnabled());

    auto* broken = new QMimeData;
    // The length is given because the text is binary: eight bytes of PNG signature, seven of text
    // and the closing zero make 16.
    broken->setData("image/png", QByteArray("\x89PNG\r\n\x1a\n broken", 16));
    Clipboard().setMimeData(broken);
    // The command goes by the format on offer and not by decoding it, so a damaged PNG still
    // enables it and the fault is told only on pasting.
    ASSERT_TRUE(form().PasteItem->isEnabled());
    const TRaster before = Surface();
    form().PasteItem->trigger();
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].text,
              "Не удалось вставить рисунок из буфера обмена:\nрисунок повреждён или обрезан.");
    EXPECT_TRUE(SameRaster(Surface(), before));
    // A failed paste must leave no step behind, or Undo would offer to take back something that
    // never happened.
    EXPECT_FALSE(form().UndoItem->isEnabled());
    EXPECT_EQ(form().Modified, 0);
}

}  // namespace

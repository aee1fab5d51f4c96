// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a document: making one current, editing any size in the
// window, the Размеры commands as steps, and what Save writes of them.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "FileFormFixture.h"
#include "ReaderFileBuilder.h"
#include "iconfile/IconLayout.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;
using Kind = TScriptedQuestions::Kind;

// Drives the form's page commands through menu items and keys, with scripted answers in place of
// dialogs, and checks both the document in memory and the icon file that Save writes. Some tests
// build a file from Solid and Png entries and load it with Open; others start from the form's new
// drawing and save it under a queued name. Saved bytes are read back with ListIcon, ReadIconEntry
// or Images, so the file is judged apart from the form's state. An answer has to be queued before
// the command that asks for it.
TBytes Solid(int edge, int depth, TColor colour) {
    return SolidBitmapEntry(edge, depth, colour);
}

// Four bytes a pixel, each 0xC0, so all pixels are alike: an edge of 256 gives 262144 bytes. The
// cast comes first so that the product is worked out in size_t.
TBytes Png(int edge) {
    return PngFile(TPngRecipe{
        edge, edge, 6, 8, TBytes(static_cast<std::size_t>(edge) * edge * 4, 0xC0), {}, {}, {}});
}

class PagesTest : public FileFormTest {
  protected:
    // Lists the widths in the order of the file's directory, so a comparison with it checks the
    // order of the pages as well as their sizes.
    static std::vector<int> Sizes(const TBytes& file) {
        std::vector<int> sizes;
        for (const IconEntryInfo& entry : ListIcon(file).Entries) sizes.push_back(entry.Width);
        return sizes;
    }

    // 16, 24, 32 and 48 as bitmaps, 256 as PNG, as other programs make them.
    QString FiveSizes() {
        // The last entry gives its edges as 0, 0: an icon directory keeps each edge in one byte,
        // where 0 stands for 256. The order here fixes the page indexes the tests use: 32 is page
        // 2, 48 is page 3.
        return Put("five.ico", IconFile({{Solid(16, 24, RGB(1, 1, 1)), 16, 16, 24},
                                         {Solid(24, 24, RGB(2, 2, 2)), 24, 24, 24},
                                         {Solid(32, 24, RGB(3, 3, 3)), 32, 32, 24},
                                         {Solid(48, 32, RGB(4, 4, 4)), 48, 48, 32},
                                         {Png(256), 0, 0, 32}}));
    }

    // The answer is queued first because the trigger returns only after the command has asked for
    // its file. A question nobody planned raises unexpected and fails here.
    void Open(const QString& path) {
        questions().AnswerOpen(path);
        form().N2->trigger();
        ASSERT_EQ(questions().unexpected, 0);
    }

    // Sends the key to the form itself, with Ctrl unless told otherwise; Page Down goes to the
    // next page and Page Up to the one before.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(&form(), static_cast<Qt::Key>(key), modifiers);
    }
};

// The first flow the issue asks for, with the window's state on the way.
TEST_F(PagesTest, DrawingOnThe48AndF2ChangesThatEntryAlone) {
    const QString path = FiveSizes();
    // Taken before the form touches the file, to show later that the entries not drawn on were
    // written back byte for byte.
    const std::vector<TBytes> before = Images(Get(path));
    Open(path);
    EXPECT_EQ(form().IconSize, 32) << "Open's own choice is current";
    EXPECT_EQ(form().Document.Pages.size(), 5u);

    Key(Qt::Key_PageDown);
    EXPECT_EQ(form().IconSize, 48);
    // 256 / 48 rounds down to 5, and 48 × 5 gives the 240 pixels of the magnified view checked
    // below.
    EXPECT_EQ(form().Zoom, 5);
    EXPECT_EQ(form().Label1->text(), "48x48");
    EXPECT_EQ(form().BigIcon->width(), 240);
    // The small view keeps its 32 pixels though the page is larger.
    EXPECT_EQ(form().SmallIcon->width(), 32);
    EXPECT_FALSE(form().N10->isEnabled()) << "Convert keeps its meaning on 16 and 32 only";
    EXPECT_EQ(form().WorkingSurface().Pixel(47, 47), RGB(4, 4, 4));

    // The stroke ends on the last pixel of the page, which shows that drawing reaches beyond the
    // old limit of 32.
    DragWith(Tool::Pencil, form().BigIcon, Qt::LeftButton, {{40, 40}, {47, 47}});
    EXPECT_EQ(form().WorkingSurface().Pixel(47, 47), form().ForeColor);
    form().N3->trigger();
    EXPECT_EQ(form().Modified, 0);

    const TBytes saved = Get(path);
    const std::vector<TBytes> after = Images(saved);
    ASSERT_EQ(after.size(), 5u);
    // Index 3, the 48, is left out; it is the one entry that must differ.
    for (const std::size_t kept : {0u, 1u, 2u, 4u}) EXPECT_EQ(after[kept], before[kept]) << kept;
    EXPECT_NE(after[3], before[3]);
    const IconReadResult redrawn = ReadIconEntry(saved, 3);
    ASSERT_TRUE(redrawn.Error.empty()) << redrawn.Error;
    EXPECT_EQ(redrawn.Picture.Width, 48);
    // Colors runs row by row, so pixel 47, 47 is at 47 × 48 + 47 = 2303, the last of 2304.
    EXPECT_EQ(redrawn.Picture.Colors[47 * 48 + 47], form().ForeColor);
    EXPECT_EQ(redrawn.Picture.BitDepth, 32) << "written in its own format";

    // From the 48 one step down reaches the 256, the last page. Four steps up then pass 48, 32 and
    // 24 to end on 16, and a fifth has nowhere to go.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(form().IconSize, 256);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(form().IconSize, 16);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(form().IconSize, 16) << "the first page is the first";
    EXPECT_EQ(form().History.UndoCount(), 1u) << "making a page current is no step";
}

// Without the documented sizes a file opens on its largest page, the one
// the others are made from; with them, as documented.
TEST_F(PagesTest, FileOfOtherSizesOpensOnItsLargestPage) {
    struct Case {
        const char* name;
        std::vector<TEntryBlob> entries;
        std::size_t current;
        int zoom;
        const char* label;
    };
    // Each zoom is 256 divided by the edge, rounded down: 48 gives 5, 64 gives 4, 16 gives 16. The
    // third case opens on index 1 because 64 is the largest; the last also opens on index 1, but
    // because 16 is a documented size and goes before the larger 48.
    const Case cases[] = {
        {"only 48", {{Solid(48, 32, RGB(4, 4, 4)), 48, 48, 32}}, 0, 5, "48x48"},
        {"only 256", {{Png(256), 0, 0, 32}}, 0, 1, "256x256"},
        {"24, 64, 20",
         {{Solid(24, 24, RGB(2, 2, 2)), 24, 24, 24},
          {Solid(64, 24, RGB(6, 6, 6)), 64, 64, 24},
          {Solid(20, 24, RGB(1, 1, 1)), 20, 20, 24}},
         1,
         4,
         "64x64"},
        {"48 and 16",
         {{Solid(48, 32, RGB(4, 4, 4)), 48, 48, 32}, {Solid(16, 24, RGB(1, 1, 1)), 16, 16, 24}},
         1,
         16,
         "16x16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Put("sizes.ico", IconFile(c.entries)));
        EXPECT_EQ(questions().asked.size(), 1u) << "the open dialog and nothing else";
        // Emptied in each pass, or the count of one question would fail from the second case on.
        questions().asked.clear();
        EXPECT_EQ(form().Document.Pages.size(), c.entries.size());
        EXPECT_EQ(form().Document.Current, c.current);
        EXPECT_EQ(form().Zoom, c.zoom);
        EXPECT_EQ(form().Label1->text(), c.label);
        EXPECT_EQ(form().Caption(), "Тессора - sizes.ico");
        EXPECT_EQ(form().HasFileName, 1);
    }
}

// An entry that reads as a page until its pixels are decoded stays in the
// list, disabled, with why.
TEST_F(PagesTest, DamagedEntryIsListedDisabledWithItsReason) {
    TBytes damaged = Png(32);
    // XOR with 0xFF flips all bits of one byte in the picture data, so it surely changes. The
    // header before it stays whole, which is why the size and format can still be listed.
    damaged[FindChunk(damaged, "IDAT") + 20] ^= 0xFF;
    Open(Put("damaged.ico",
             IconFile({{damaged, 32, 32, 32}, {Solid(48, 32, RGB(4, 4, 4)), 48, 48, 32}})));
    EXPECT_EQ(form().IconSize, 48);
    // Fills PageItems for the present document, so it has to be called again after a change before
    // the items are read.
    form().ShowPages();
    ASSERT_EQ(form().PageItems.size(), 2u);
    EXPECT_FALSE(form().PageItems[0]->isEnabled());
    EXPECT_EQ(form().PageItems[0]->text(), "32x32, PNG — повреждённые данные PNG");
    EXPECT_TRUE(form().PageItems[1]->isChecked());
    Key(Qt::Key_PageUp);
    EXPECT_EQ(form().IconSize, 48) << "no page to go to";
}

TEST_F(PagesTest, WindowsSetOnANew32GivesFiveSizesInOneStep) {
    FillIcon(RGB(200, 10, 10));
    form().WindowsSetItem->trigger();
    EXPECT_EQ(form().UndoItem->text(), "&Отменить: набор для Windows");
    EXPECT_EQ(form().IconSize, 32) << "the page shown stays";
    const QString path = folder_.filePath("app.ico");
    questions().AnswerSave(path);
    form().N4->trigger();
    const TBytes saved = Get(path);
    EXPECT_EQ(Sizes(saved), (std::vector<int>{16, 24, 32, 48, 256}));
    EXPECT_EQ(ListIcon(saved).Entries[4].Format, IconEntryFormat::Png);
    // The source is one solid colour, so each size made from it must have that colour in its first
    // pixel, however it was scaled.
    for (std::size_t i = 0; i < 5; ++i) {
        const IconReadResult page = ReadIconEntry(saved, i);
        ASSERT_TRUE(page.Error.empty()) << i << page.Error;
        EXPECT_EQ(page.Picture.Colors[0], RGB(200, 10, 10)) << i;
    }

    // Qt's own reader, as programs built on it open the file.
    QImageReader reader(path);
    std::vector<int> read;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        read.push_back(reader.read().width());
    }
    // Sorted because this check is about the sizes found, not the order in which the reader hands
    // them out.
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<int>{16, 24, 32, 48, 256}));

    // One undo takes away all four added pages and one redo brings them back, so the set is a
    // single step.
    form().UndoItem->trigger();
    EXPECT_EQ(form().Document.Pages.size(), 1u);
    form().RedoItem->trigger();
    EXPECT_EQ(form().Document.Pages.size(), 5u);
    form().SiteSetItem->trigger();
    EXPECT_EQ(form().UndoItem->text(), "&Отменить: набор для Windows") << "nothing was missing";
}

// Sizes from a picture: pages of the chosen sizes replaced after the
// unsaved-drawing question, new ones added, all one step; a page that
// keeps alpha takes the picture's.
TEST_F(PagesTest, SizesFromAPictureReplaceThoseAfterTheQuestion) {
    // Opaque red on the left, blue at alpha 100 on the right.
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255, 100));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) image.setPixelColor(x, y, QColor(255, 0, 0));
    const QString picture = folder_.filePath("picture.png");
    ASSERT_TRUE(image.save(picture));
    const TColor drawn = RGB(10, 20, 30);
    FillIcon(drawn);
    form().Modified = 1;

    // Three questions, three answers: the picture, the sizes, then what to do about the unsaved
    // drawing, which is asked because size 32 would replace the page. Cancelling has to leave the
    // page and its pixels as they were.
    questions().AnswerOpen(picture);
    questions().AnswerSizes({32, 256});
    questions().AnswerMessage(IDCANCEL);
    form().PagesFromPictureItem->trigger();
    EXPECT_EQ(form().Document.Pages.size(), 1u) << "cancelled at the question";
    EXPECT_EQ(form().WorkingSurface().Pixel(0, 0), drawn);

    questions().AnswerOpen(picture);
    questions().AnswerSizes({32, 256});
    // No goes on without saving: the 32 is replaced and the 256 is added.
    questions().AnswerMessage(IDNO);
    form().PagesFromPictureItem->trigger();
    ASSERT_EQ(form().Document.Pages.size(), 2u);
    EXPECT_EQ(form().Document.Current, 0u);
    EXPECT_EQ(form().IconSize, 32);
    EXPECT_EQ(form().WorkingSurface().Pixel(0, 0), RGB(255, 0, 0));
    // Column 31 lies in the blue right half. Its alpha of 100 is below half of 255, so on a page
    // with a mask it becomes a hole, while the PNG page below keeps the 100.
    EXPECT_TRUE(IsTransparent(form().WorkingSurface().Pixel(31, 0))) << "the mask's threshold";
    // A reference into Pages, used only until the next command, which may change the list.
    const TPage& large = form().Document.Pages[1];
    EXPECT_EQ(large.Format, PageFormat::Png);
    EXPECT_EQ(large.Picture->Pixel(255, 0), WithAlpha(RGB(0, 0, 255), 100));
    EXPECT_EQ(form().UndoItem->text(), "&Отменить: размеры из рисунка");

    // Only new sizes: nothing drawn is lost, nothing asked.
    questions().AnswerOpen(picture);
    // No message answer is queued here: if the form asked its question all the same, unexpected
    // would count it.
    questions().AnswerSizes({48});
    form().PagesFromPictureItem->trigger();
    EXPECT_EQ(form().Document.Pages.size(), 3u);
    EXPECT_EQ(questions().unexpected, 0);

    // The first undo removes the 48; the second takes back the replaced 32 and the added 256
    // together. The cancelled attempt left no step between them.
    form().UndoItem->trigger();
    form().UndoItem->trigger();
    EXPECT_EQ(form().Document.Pages.size(), 1u);
    EXPECT_EQ(form().WorkingSurface().Pixel(0, 0), drawn);
}

// A page made from one that keeps alpha keeps it where its format does: the
// 256 of the Windows set is PNG, the 16 has a mask.
TEST_F(PagesTest, MadeSizesTakeTheAlphaTheirFormatKeeps) {
    FillIcon(RGB(40, 50, 60));
    form().AlphaChannelItem->trigger();
    const TColor faint = WithAlpha(RGB(200, 0, 0), 100);
    // A block of 2 × 2 on the 32 page. At 256 each pixel is repeated 8 × 8, so the block covers 0
    // to 15 and 16, 16 is the first pixel past it. At 16 the block shrinks to the one pixel 0, 0.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) form().WorkingSurface().SetPixel(x, y, faint);
    form().WindowsSetItem->trigger();
    ASSERT_EQ(form().Document.Pages.size(), 5u);
    const TPage& large = form().Document.Pages[4];
    ASSERT_EQ(large.Size, 256);
    EXPECT_EQ(large.Picture->Pixel(15, 15), faint) << "repeated exactly";
    EXPECT_EQ(large.Picture->Pixel(16, 16), RGB(40, 50, 60));
    const TPage& small = form().Document.Pages[0];
    ASSERT_EQ(small.Size, 16);
    EXPECT_TRUE(IsTransparent(small.Picture->Pixel(0, 0))) << "below half: a hole";
}

TEST_F(PagesTest, AddedPageIsCurrentInSizeOrderAndRemovedAgain) {
    struct Case {
        int size;
        bool fromCurrent;
        int zoom;
        TColor corner;
    };
    const TColor drawn = RGB(10, 20, 30);
    // A blank page has a white corner, one made from the current page has its colour. The zooms
    // are again 256 / edge: 20 gives 12, 64 gives 4, and 1 gives 256.
    const Case cases[] = {
        {20, false, 12, clWhite},
        {64, true, 4, drawn},
        {1, false, 256, clWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        FillIcon(drawn);
        questions().AnswerNewPage(c.size, c.fromCurrent);
        form().AddPageItem->trigger();
        EXPECT_EQ(form().IconSize, c.size);
        EXPECT_EQ(form().Zoom, c.zoom);
        EXPECT_EQ(form().WorkingSurface().Pixel(0, 0), c.corner);
        EXPECT_EQ(form().UndoItem->text(), "&Отменить: добавить размер");
        ASSERT_EQ(form().Document.Pages.size(), 2u);
        // Pages stay in order of size, so a page smaller than the 32 goes in before it and a
        // larger one after.
        EXPECT_EQ(form().Document.Current, c.size < 32 ? 0u : 1u);
        EXPECT_TRUE(form().RemovePageItem->isEnabled());

        form().RemovePageItem->trigger();
        EXPECT_EQ(form().Document.Pages.size(), 1u);
        EXPECT_EQ(form().IconSize, 32);
        EXPECT_FALSE(form().RemovePageItem->isEnabled()) << "one page is left";
        // The first undo brings back the removed page and makes it current; the second takes back
        // its adding. That leaves the one page of 32 the next case starts from.
        form().UndoItem->trigger();
        EXPECT_EQ(form().IconSize, c.size);
        form().UndoItem->trigger();
        EXPECT_EQ(form().Document.Pages.size(), 1u);
        EXPECT_EQ(form().WorkingSurface().Pixel(0, 0), drawn);
    }
    EXPECT_EQ(questions().unexpected, 0);
}

// Undo of a stroke on another page shows that page and takes back only it.
TEST_F(PagesTest, UndoOfAStrokeOnAnotherPageShowsThatPage) {
    Open(FiveSizes());
    DragWith(Tool::Pencil, form().BigIcon, Qt::LeftButton, {{1, 1}});
    Key(Qt::Key_PageDown);
    DragWith(Tool::Pencil, form().BigIcon, Qt::LeftButton, {{2, 2}});
    // Leaves both drawn pages behind: the 256 is shown, so the undo has to change the page by
    // itself, first to the 48 and then to the 32.
    Key(Qt::Key_PageDown);
    form().UndoItem->trigger();
    EXPECT_EQ(form().IconSize, 48);
    EXPECT_EQ(form().WorkingSurface().Pixel(2, 2), RGB(4, 4, 4));
    form().UndoItem->trigger();
    EXPECT_EQ(form().IconSize, 32);
    EXPECT_EQ(form().WorkingSurface().Pixel(1, 1), RGB(3, 3, 3));
    form().RedoItem->trigger();
    EXPECT_EQ(form().WorkingSurface().Pixel(1, 1), form().ForeColor);
}

TEST_F(PagesTest, FormatOfThePageIsWhatSaveWrites) {
    form().N16x161->trigger();
    FillIcon(RGB(9, 8, 7));
    // Changing the format is a step of its own, with its own name in the undo text.
    form().PngItem->trigger();
    EXPECT_TRUE(form().PngItem->isChecked());
    EXPECT_FALSE(form().AlphaChannelItem->Checked());
    EXPECT_EQ(form().UndoItem->text(), "&Отменить: формат");
    const QString path = folder_.filePath("png.ico");
    questions().AnswerSave(path);
    form().N4->trigger();
    const TBytes saved = Get(path);
    ASSERT_EQ(ListIcon(saved).Entries.size(), 1u);
    EXPECT_EQ(ListIcon(saved).Entries[0].Format, IconEntryFormat::Png);
    EXPECT_EQ(ReadIconEntry(saved, 0).Picture.Colors[0], RGB(9, 8, 7));

    // Turns the PNG page into one with 32 bits and alpha; the undo at the end of the test returns
    // it to PNG.
    form().AlphaChannelItem->trigger();
    EXPECT_TRUE(form().Alpha32Item->isChecked());
    // Readers that take the depth from the directory alone must see 32 bits.
    form().N3->trigger();
    const TBytes alpha = Get(path);
    // Skips the directory's header and views the first entry's record. The span owns nothing, so
    // the saved bytes are kept in a variable that outlives it.
    const std::span<const std::uint8_t> entry =
        std::span(alpha).subspan(IconLayout::Directory::Bytes, IconLayout::DirectoryEntry::Bytes);
    EXPECT_EQ(IconLayout::Get(entry, IconLayout::DirectoryEntry::Planes), 1u);
    EXPECT_EQ(IconLayout::Get(entry, IconLayout::DirectoryEntry::BitCount), 32u);
    form().UndoItem->trigger();
    EXPECT_TRUE(form().PngItem->isChecked());
}

// Преобразовать к changes the size of the page it acts on: Save writes the
// documented file of the new size, and a page of that size beside it in the
// menu tells so.
TEST_F(PagesTest, ConvertedPageIsSavedAtItsNewSize) {
    FillIcon(RGB(7, 7, 7));
    form().N10->trigger();
    EXPECT_EQ(form().Document.CurrentPage().Size, 16);
    const QString path = folder_.filePath("converted.ico");
    questions().AnswerSave(path);
    form().N4->trigger();
    // 6 bytes of directory, 16 of entry and 40 of bitmap header, then 16 × 16 × 3 = 768 of colour
    // and 16 mask rows padded to 4 bytes: 62 + 768 + 64 = 894.
    EXPECT_EQ(Get(path).size(), 894u);
    form().ShowPages();
    EXPECT_EQ(form().PageItems[0]->text(), "16x16, 24 бита с маской");
    form().UndoItem->trigger();
    EXPECT_EQ(form().Document.CurrentPage().Size, 32);
    form().N3->trigger();
    // The same sum for 32: 62 + 3072 + 128 = 3262. N3 writes to the name already given, so no
    // answer is queued.
    EXPECT_EQ(Get(path).size(), 3262u);
}

// A 256 page fits at 1 and scrolls when magnified; the small view shows the
// 32 × 32 part under the middle of the magnified one.
TEST_F(PagesTest, LargePageScrollsWhenMagnified) {
    questions().AnswerNewPage(256, false);
    form().AddPageItem->trigger();
    EXPECT_EQ(form().Zoom, 1);
    EXPECT_EQ(form().BigIcon->width(), 256);
    EXPECT_FALSE(form().BigIconHScroll->isVisible());
    // The small view is centred: (256 - 32) / 2 = 112.
    EXPECT_EQ(form().SmallIcon->Origin(), (TPoint{112, 112}));

    form().SelectTool(Tool::Scale);
    Click(form().BigIcon, Qt::LeftButton, {10, 10});
    EXPECT_EQ(form().Zoom, 2);
    EXPECT_TRUE(form().BigIconVScroll->isVisible());
    // The scroll bar counts icon pixels, not view pixels: at zoom 2 the view's 9 is icon pixel 4,
    // so x is 100 + 4 = 104, while y, not scrolled, is 4.
    form().BigIconHScroll->setValue(100);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(form().MapToIcon(form().BigIcon, 9, 9, x, y));
    EXPECT_EQ(x, 104);
    EXPECT_EQ(y, 4);
    // Each click doubles the zoom: 2 to 4, then 4 to 8.
    Click(form().BigIcon, Qt::LeftButton, {10, 10});
    Click(form().BigIcon, Qt::LeftButton, {10, 10});
    EXPECT_EQ(form().Zoom, 8);
    Click(form().BigIcon, Qt::LeftButton, {10, 10});
    EXPECT_EQ(form().Zoom, 8) << "8 is the last step";

    form().SelectTool(Tool::Pencil);
    // Both bars go back to 0 so that icon pixel 3, 5 is in view and its place on the view is
    // simply 3 × 8, 5 × 8.
    form().BigIconHScroll->setValue(0);
    form().BigIconVScroll->setValue(0);
    Click(form().BigIcon, Qt::LeftButton, OnView(form().BigIcon, {3, 5}));
    EXPECT_EQ(form().WorkingSurface().Pixel(3, 5), form().ForeColor);
    EXPECT_EQ(form().BigIcon->Display().Pixel(3 * 8 + 1, 5 * 8 + 1), form().ForeColor);
}

// A file of many entries lists the first ones and how many more there are.
TEST_F(PagesTest, ManyEntriesListTheFirstAndSayHowManyMore) {
    // 32 entries are listed and the remaining 40 - 32 = 8 are only counted in the last item.
    std::vector<TEntryBlob> entries(40, TEntryBlob{Solid(16, 24, RGB(5, 5, 5)), 16, 16, 24});
    Open(Put("many.ico", IconFile(entries)));
    EXPECT_EQ(form().Document.Pages.size(), 40u);
    form().ShowPages();
    ASSERT_FALSE(form().PageItems.empty());
    EXPECT_EQ(form().PageItems.back()->text(), "ещё 8…");
    EXPECT_FALSE(form().PageItems.back()->isEnabled());
}

// The page shown past the listed ones, reached with the keys, still has its
// item, checked, after the count of the rest.
TEST_F(PagesTest, CurrentPagePastTheListedOnesIsShownChecked) {
    std::vector<TEntryBlob> entries(40, TEntryBlob{Solid(16, 24, RGB(5, 5, 5)), 16, 16, 24});
    Open(Put("many.ico", IconFile(entries)));
    // Opening makes page 0 current, so 35 steps lead to page 35, past the 32 listed.
    for (int i = 0; i < 35; ++i) form().StepPage(+1);
    ASSERT_EQ(form().Document.Current, 35u);
    form().ShowPages();
    // 32 listed pages, the count at index 32 and the current page at index 33.
    ASSERT_EQ(form().PageItems.size(), 34u);
    EXPECT_EQ(form().PageItems[32]->text(), "ещё 8…");
    QAction* current = form().PageItems.back();
    EXPECT_TRUE(current->isCheckable());
    EXPECT_TRUE(current->isChecked());
    EXPECT_TRUE(current->isEnabled());
    EXPECT_EQ(current->text(), "16x16, 24 бита с маской");
    for (std::size_t i = 0; i < 32; ++i) EXPECT_FALSE(form().PageItems[i]->isChecked()) << i;

    form().PageItems[0]->trigger();
    EXPECT_EQ(form().Document.Current, 0u);
    form().ShowPages();
    // Page 0 is among the listed ones, so the extra item is gone: 32 pages and the count.
    ASSERT_EQ(form().PageItems.size(), 33u);
    EXPECT_TRUE(form().PageItems[0]->isChecked());
    EXPECT_EQ(form().PageItems.back()->text(), "ещё 8…");
}

}  // namespace

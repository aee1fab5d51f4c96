// SPDX-License-Identifier: GPL-3.0-or-later
// Files of several sizes: any entry opened from the list, saves that keep
// the other sizes, the 32-bit option.
#include <QFile>
#include <QTemporaryDir>

#include "FileFormFixture.h"
#include "ReaderFileBuilder.h"
#include "iconfile/IconReader.h"
#include "iconfile/IconWriter.h"

namespace {

using namespace readertest;
using Kind = TScriptedQuestions::Kind;

// Drives the form through its menu items to check how icon and cursor files with several entries
// are opened and saved. The free functions build entry images whose pixels encode their size and
// position, so a pixel read from the working surface shows which entry was loaded. Each test
// queues its dialog answers first, because triggering an item runs the dialogs at once, then reads
// the form's state or the saved file back from disk. Saves are judged mostly byte by byte against
// images taken from the file beforehand.
TColor Tagged(int edge, int x, int y) {
    return RGB(static_cast<std::uint8_t>(edge), static_cast<std::uint8_t>(x * 4),
               static_cast<std::uint8_t>(y * 4));
}

// Up to 8 bits every pixel is index 0 into a one-colour palette, so the picture is uniform and
// only Tagged(edge, 0, 0) can be expected anywhere in it. Deeper pictures carry a different colour
// at each position.
TBytes Solid(int edge, int depth) {
    TBitmapRecipe recipe;
    recipe.Width = recipe.Height = edge;
    recipe.Depth = depth;
    for (int y = 0; y < edge; ++y)
        for (int x = 0; x < edge; ++x) {
            const TColor c = Tagged(edge, x, y);
            // Pixels are packed with red on top, the reverse of TColor's byte order. Tagged(16, 3,
            // 4) is RGB(16, 12, 16) and becomes 0x100C10. At 32 bits the top byte is set to 0xFF,
            // so the picture is fully opaque.
            recipe.Pixels.push_back(depth <= 8
                                        ? 0u
                                        : (GetRValue(c) << 16) | (GetGValue(c) << 8) |
                                              GetBValue(c) | (depth == 32 ? 0xFF000000u : 0));
        }
    if (depth <= 8) {
        recipe.Palette = {Tagged(edge, 0, 0)};
        recipe.ColorsUsed = 1;
    }
    return BitmapEntry(recipe);
}

// Colour type 6 at 8 bits takes four bytes a pixel, so an edge of 256 needs 262144 bytes. Every
// sample is 0x80, alpha included.
TBytes Png(int edge) {
    return PngFile(TPngRecipe{
        edge, edge, 6, 8, TBytes(static_cast<std::size_t>(edge) * edge * 4, 0x80), {}, {}, {}});
}

class MultiSizeCommandsTest : public FileFormTest {
  protected:
    // Searches from the newest question back, so the latest one of that kind wins. Null means no
    // such question was put, which a test may also expect as its result.
    const TScriptedQuestions::Asked* LastAsked(Kind kind) {
        for (auto it = questions().asked.rbegin(); it != questions().asked.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }

    // 16 × 16 at 8 bits, 32 × 32 at 4 and 24 bits, 48 × 48, 256 × 256 PNG,
    // and one that is not square.
    QString WindowsIcon() {
        TBitmapRecipe oblong;
        oblong.Width = 48;
        oblong.Height = 32;
        oblong.Pixels.assign(48 * 32, 0x00102030);
        return Put("app.ico", IconFile({{Solid(16, 8), 16, 16, 8},
                                        {Solid(32, 4), 32, 32, 4},
                                        {Solid(32, 24), 32, 32, 24},
                                        {Solid(48, 32), 48, 48, 32},
                                        {Png(256), 0, 0, 32},
                                        {BitmapEntry(oblong), 48, 32, 24}}));
    }
};

TEST_F(MultiSizeCommandsTest, ListShowsEveryEntryWithOpensChoicePreselected) {
    const QString path = WindowsIcon();
    questions().AnswerOpen(path);
    questions().AnswerEntry(0);
    form().OpenEntryItem->trigger();

    const auto* asked = LastAsked(Kind::EntryChoice);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(questions().unexpected, 0);
    EXPECT_EQ(asked->caption, path);
    const std::vector<std::pair<QString, int>> expected = {
        {"16x16, 8 бит", 16},  {"32x32, 4 бит", 32},  {"32x32, 24 бит", 32},
        {"48x48, 32 бит", 48}, {"256x256, PNG", 256}, {"48x32, 24 бит", 48}};
    // Stops here on a mismatch, since the loop below indexes both lists by the same position.
    ASSERT_EQ(asked->rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(asked->rows[i].Label, expected[i].first);
        // Only row 5, the oblong, may carry a reason; the five square entries must have none.
        EXPECT_EQ(asked->rows[i].Reason.isEmpty(), i != 5) << i;
        EXPECT_EQ(asked->rows[i].Thumbnail.Width, expected[i].second) << i;
    }
    EXPECT_EQ(asked->rows[5].Reason, "не квадратный") << "shown, and why it is no page";
    EXPECT_EQ(asked->preselected, 2) << "the deepest 32 × 32, as Open takes";

    // The 16 × 16 opens as Open opens its choice.
    EXPECT_EQ(form().IconSize, 16);
    EXPECT_EQ(form().Zoom, 16);
    EXPECT_EQ(form().HasFileName, 1);
    EXPECT_EQ(form().Modified, 0);
    EXPECT_EQ(form().Caption(), "Тессора - app.ico");
    EXPECT_EQ(form().SaveDialog->FileName, path);
    EXPECT_EQ(form().WorkingSurface().Pixel(0, 0), Tagged(16, 0, 0));
}

TEST_F(MultiSizeCommandsTest, CancelledListChangesNothing) {
    const QString path = WindowsIcon();
    // Taken before the command runs, to prove that the drawing survives once a file has been
    // picked and only the second dialog is cancelled.
    const TColor before = form().WorkingSurface().Pixel(5, 5);
    questions().AnswerOpen(path);
    questions().CancelDialog(Kind::EntryChoice);
    form().OpenEntryItem->trigger();
    EXPECT_EQ(questions().unexpected, 0);
    EXPECT_EQ(form().IconSize, 32);
    EXPECT_EQ(form().HasFileName, 0);
    EXPECT_EQ(form().Caption(), "Тессора");
    EXPECT_EQ(form().WorkingSurface().Pixel(5, 5), before);
}

// Two entries are in the file but only the square one can be edited, so there is nothing to
// choose. No entry answer is queued, and the null from LastAsked shows that the list never
// appeared.
TEST_F(MultiSizeCommandsTest, OneEditableEntryOpensWithoutTheList) {
    TBitmapRecipe oblong;
    oblong.Width = 48;
    oblong.Height = 32;
    oblong.Pixels.assign(48 * 32, 0);
    questions().AnswerOpen(
        Put("one.ico", IconFile({{BitmapEntry(oblong), 48, 32, 24}, {Solid(16, 24), 16, 16, 24}})));
    form().OpenEntryItem->trigger();
    EXPECT_EQ(LastAsked(Kind::EntryChoice), nullptr);
    EXPECT_EQ(form().IconSize, 16);
    EXPECT_EQ(form().WorkingSurface().Pixel(3, 4), Tagged(16, 3, 4));
}

TEST_F(MultiSizeCommandsTest, AnyListedPageCanBeTheOneShown) {
    questions().AnswerOpen(WindowsIcon());
    questions().AnswerEntry(3);
    form().OpenEntryItem->trigger();
    EXPECT_EQ(questions().unexpected, 0);
    EXPECT_EQ(form().IconSize, 48);
    // Current matches the index chosen in the list, counted from 0.
    EXPECT_EQ(form().Document.Current, 3u);
    // Column 47 lies outside a 32 × 32 picture, so this also shows that the surface took the size
    // of the page. The expected colour is RGB(48, 188, 0).
    EXPECT_EQ(form().WorkingSurface().Pixel(47, 0), Tagged(48, 47, 0));
}

TEST_F(MultiSizeCommandsTest, RedrawnEntrySavedInPlaceKeepsTheOthers) {
    const QString path = WindowsIcon();
    // Must be read before the save, which writes to this same path.
    const std::vector<TBytes> before = Images(Get(path));
    questions().AnswerOpen(path);
    questions().AnswerEntry(0);
    form().OpenEntryItem->trigger();
    FillIcon(RGB(1, 2, 3));
    form().Modified = 1;
    form().N3->trigger();

    EXPECT_EQ(form().Modified, 0);
    const std::vector<TBytes> after = Images(Get(path));
    ASSERT_EQ(after.size(), before.size());
    // Without this check a save that wrote nothing would pass the loop below, as all the images
    // would still be equal.
    EXPECT_NE(after[0], before[0]);
    for (std::size_t i = 1; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
    const IconReadResult redrawn = ReadIconEntry(Get(path), 0);
    EXPECT_EQ(redrawn.Picture.Width, 16);
    EXPECT_EQ(redrawn.Picture.Colors[0], RGB(1, 2, 3));
}

TEST_F(MultiSizeCommandsTest, SaveAsIntoANewFileWritesEveryEntryAsItWasRead) {
    const QString path = WindowsIcon();
    const TBytes before = Get(path);
    questions().AnswerOpen(path);
    // Nothing is drawn between opening and saving, so even the page on show must come out with the
    // bytes it had.
    form().N2->trigger();
    const QString copy = folder_.filePath("copy.ico");
    questions().AnswerSave(copy);
    form().N4->trigger();
    EXPECT_EQ(Get(copy), before) << "the same layout: directory, then the images in order";
    EXPECT_EQ(form().SaveDialog->FileName, copy);
}

// An entry the reader cannot take travels with the document as its bytes,
// wherever the picture shown is saved.
TEST_F(MultiSizeCommandsTest, DamagedEntryAndTheIntactOnesSurviveASave) {
    // Each round damages a different entry and redraws entry 1, the 32 × 32. The damaged entry
    // therefore stands once before the redrawn page and once after it.
    struct Damage {
        const char* name;
        void (*apply)(TBytes& file);
    };
    const Damage damages[] = {
        {"depth that no bitmap has",
         [](TBytes& file) {
             // The bit count lies in the image's own header, so the image's offset is first looked
             // up in directory entry 0.
             const std::size_t at =
                 IconLayout::Get(std::span(file).subspan(IconLayout::DirectoryEntryAt(0)),
                                 IconLayout::DirectoryEntry::ImageAt);
             IconLayout::Put(std::span(file).subspan(at), IconLayout::BitmapHeader::BitCount, 7);
         }},
        {"bytes past the end of the file",
         [](TBytes& file) {
             // Claims 1048576 bytes for the last image, more than the whole file holds.
             PutEntryField(file, 3, IconLayout::DirectoryEntry::ImageBytes, 1u << 20);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TBytes file = IconFile({{Solid(16, 24), 16, 16, 24},
                                {Solid(32, 24), 32, 32, 24},
                                {Png(256), 0, 0, 32},
                                {Solid(48, 32), 48, 48, 32}});
        damage.apply(file);
        const QString path = Put("damaged.ico", file);
        // Taken after the damage is applied, so the comparisons below expect the damaged bytes
        // themselves back, not a repaired entry.
        const std::vector<TBytes> before = Images(file);
        questions().AnswerOpen(path);
        form().N2->trigger();
        // The redraw below is meant for entry 1; with another page on show the remaining checks
        // would say nothing.
        ASSERT_EQ(form().IconSize, 32);
        FillIcon(RGB(1, 2, 3));
        form().Modified = 1;
        form().N3->trigger();

        const TBytes saved = Get(path);
        const std::vector<TBytes> after = Images(saved);
        ASSERT_EQ(after.size(), 4u);
        EXPECT_EQ(ReadIconEntry(saved, 1).Picture.Colors[0], RGB(1, 2, 3));
        EXPECT_EQ(after[2], before[2]);
        EXPECT_EQ(after[3], before[3]);
        EXPECT_EQ(after[0], before[0]);
    }
}

TEST_F(MultiSizeCommandsTest, EntriesSharingTheirBytesAreWrittenOnce) {
    TBytes file = IconFile(
        {{Solid(16, 24), 16, 16, 24}, {Solid(32, 24), 32, 32, 24}, {Solid(16, 24), 16, 16, 24}});
    // The third entry points at the first one's image.
    const auto firstAt = IconLayout::Get(std::span(file).subspan(IconLayout::DirectoryEntryAt(0)),
                                         IconLayout::DirectoryEntry::ImageAt);
    // The third image's own bytes stay in the file, but no entry refers to them any more.
    PutEntryField(file, 2, IconLayout::DirectoryEntry::ImageAt, firstAt);
    const QString path = Put("shared.ico", file);
    questions().AnswerOpen(path);
    form().N2->trigger();
    FillIcon(RGB(1, 2, 3));
    form().Modified = 1;
    form().N3->trigger();

    const TBytes saved = Get(path);
    const IconListing listing = ListIcon(saved);
    ASSERT_EQ(listing.Entries.size(), 3u);
    EXPECT_EQ(listing.Entries[2].Offset, listing.Entries[0].Offset);
    EXPECT_EQ(listing.Entries[2].Size, listing.Entries[0].Size);
    // Three directory entries end at 6 + 3 × 16 = 54, and just two images follow. A second copy of
    // the shared image, or the unreferenced bytes carried along, would make the file longer.
    EXPECT_EQ(saved.size(),
              IconLayout::DirectoryEntryAt(3) + listing.Entries[0].Size + listing.Entries[1].Size);
    EXPECT_EQ(ReadIconEntry(saved, 1).Picture.Colors[0], RGB(1, 2, 3));
}

// What is saved is the document: Save As over another icon replaces it.
TEST_F(MultiSizeCommandsTest, SaveAsOverAnotherIconWritesTheDocumentAlone) {
    const QString path = WindowsIcon();
    form().N16x161->trigger();
    FillIcon(RGB(10, 20, 30));
    questions().AnswerSave(path);
    form().N4->trigger();
    // One 16 × 16 entry at 24 bits: 6 + 16 for the directory, 40 for the header, 16 × 16 × 3 = 768
    // for the colours and 16 × 4 = 64 for the mask, 894 in all. None of the six entries that were
    // in the file remain.
    EXPECT_EQ(Get(path).size(), 894u);
    EXPECT_EQ(ReadIconEntry(Get(path), 0).Picture.Colors[0], RGB(10, 20, 30));
    EXPECT_EQ(questions().unexpected, 0);
}

TEST_F(MultiSizeCommandsTest, ThirtyTwoBitOptionWritesAlphaAndOffWritesTheDocumentedFile) {
    const QString path = folder_.filePath("alpha.ico");
    // The whole picture is back colour except for one black pixel, so the saved alpha must be 255
    // at index 0 and 0 right after it.
    FillIcon(form().PaintColour(clWhite));
    form().WorkingSurface().SetPixel(0, 0, clBlack);
    form().AlphaChannelItem->trigger();
    EXPECT_TRUE(form().AlphaChannelItem->Checked());
    questions().AnswerSave(path);
    form().N4->trigger();
    const TBytes deep = Get(path);
    // Directory, header, four bytes a pixel, then a mask of 32 rows at 4 bytes each: 4286 bytes.
    // The mask is still written beside the alpha.
    EXPECT_EQ(deep.size(), 6u + 16 + 40 + 32 * 32 * 4 + 32 * 4);
    const IconReadResult read = ReadIcon(deep);
    ASSERT_TRUE(read.Picture.HasAlpha());
    EXPECT_EQ(read.Picture.Alpha[0], 255);
    EXPECT_EQ(read.Picture.Alpha[1], 0) << "the back colour is transparent";

    // The second trigger switches the option off, and N3 saves to the path already chosen. The
    // surface is the same for both saves, so the option alone accounts for the different file.
    form().AlphaChannelItem->trigger();
    form().N3->trigger();
    const IconPlanes planes = BuildIconPlanes(form().WorkingSurface(), 32, true, form().BackColor);
    EXPECT_EQ(Get(path), EncodeIconFile(MakeIconImage(planes, 32)));
}

TEST_F(MultiSizeCommandsTest, SavedCursorStaysACursorWithItsHotSpot) {
    // The bit depth is given as 0 because a cursor's directory keeps the hot spot in the fields
    // where an icon has its planes and bit count. The hot spot written next goes into those fields
    // of entry 1.
    TBytes cursor = IconFile({{Solid(16, 24), 16, 16, 0}, {Solid(32, 24), 32, 32, 0}}, kCursorType);
    PutEntryField(cursor, 1, IconLayout::DirectoryEntry::HotSpotX, 11);
    PutEntryField(cursor, 1, IconLayout::DirectoryEntry::HotSpotY, 12);
    const QString path = Put("arrow.cur", cursor);
    questions().AnswerOpen(path);
    // Opens the entry that carries the hot spot, so 11 and 12 have to survive on the page being
    // shown, not just on one passed through.
    questions().AnswerEntry(1);
    form().OpenEntryItem->trigger();
    form().N3->trigger();
    const TBytes after = Get(path);
    EXPECT_EQ(IconLayout::Get(after, IconLayout::Directory::Type), kCursorType);
    const IconListing listing = ListIcon(after);
    ASSERT_EQ(listing.Entries.size(), 2u);
    EXPECT_EQ(IconLayout::Get(listing.Entries[1].Directory, IconLayout::DirectoryEntry::HotSpotX),
              11u);
    EXPECT_EQ(IconLayout::Get(listing.Entries[1].Directory, IconLayout::DirectoryEntry::HotSpotY),
              12u);
    EXPECT_EQ(Images(after)[0], Images(cursor)[0]);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "iconfile/IconWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ComposeIconFile, DirectoryThenImagesInTheirOrder) {
    // A cursor keeps its hot spot (5, 7) where an icon keeps planes and bit count.
    const IconFileEntry entries[] = {
        {{48, 48, 0, 0, 1, 0, 32, 0}, {0xA1, 0xA2, 0xA3}},
        {{16, 16, 0, 0, 5, 0, 7, 0}, {0xB1}},
    };
    const Bytes file = ComposeIconFile(kCursorFileType, entries);
    // clang-format off
    const Bytes expected{
        0, 0, 2, 0, 2, 0,                                    // reserved, cursor, two entries
        48, 48, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 38, 0, 0, 0,  // 3 bytes at 6 + 2 × 16
        16, 16, 0, 0, 5, 0, 7, 0, 1, 0, 0, 0, 41, 0, 0, 0,   // 1 byte right after
        0xA1, 0xA2, 0xA3, 0xB1,
    };
    // clang-format on
    EXPECT_EQ(file, expected);
}

TEST(ComposeIconFile, NoEntriesIsAnEmptyDirectory) {
    EXPECT_EQ(ComposeIconFile(kIconFileType, {}), (Bytes{0, 0, 1, 0, 0, 0}));
}

TEST(ComposeIconFile, OneEntryFromAnImageIsTheSingleImageFile) {
    const IconPlanes planes = BuildIconPlanes(TRaster(32, 32, clBlack), 16, true, clWhite);
    const IconImage image = MakeIconImage(planes, 16);
    const IconFileEntry entry = MakeIconEntry(image);
    EXPECT_EQ(ComposeIconFile(kIconFileType, std::span(&entry, 1)), EncodeIconFile(image));
    EXPECT_EQ(entry.Directory, (std::array<std::uint8_t, 8>{16, 16, 0, 0, 0, 0, 0, 0}));
}

// Entries borrowing bytes of one buffer: which overlap, and so are stored
// once, and where each then starts.
struct SharingCase {
    const char* Name;
    std::vector<std::pair<std::size_t, std::size_t>> Ranges;  // offset and length in kSource
    Bytes Stored;                                             // after the directory
    std::vector<std::uint32_t> At;                            // relative to the end of it
};

const Bytes kSource{10, 11, 12, 13, 14, 15, 16, 17};

const SharingCase kSharing[] = {
    {"SameBytesStoredOnce", {{2, 3}, {2, 3}, {2, 3}}, {12, 13, 14}, {0, 0, 0}},
    {"OneInsideAnother", {{3, 1}, {1, 5}}, {11, 12, 13, 14, 15}, {2, 0}},
    {"PartlyOverlappingAsTheirUnion", {{4, 3}, {1, 4}}, {11, 12, 13, 14, 15, 16}, {3, 0}},
    // Touching ranges may be two objects side by side: each is its own.
    {"TouchingKeptApartInEntryOrder", {{4, 2}, {2, 2}}, {14, 15, 12, 13}, {0, 2}},
    {"EmptyImageWhereTheNextStarts", {{0, 2}, {5, 0}, {6, 1}}, {10, 11, 16}, {0, 2, 2}},
};

class ComposeSharing : public testing::TestWithParam<SharingCase> {};

TEST_P(ComposeSharing, StoresOverlappingBytesOnce) {
    const SharingCase& c = GetParam();
    std::vector<IconEntryView> views;
    for (const auto& [offset, length] : c.Ranges)
        views.push_back({{16, 16}, std::span(kSource).subspan(offset, length)});
    const Bytes file = ComposeIconFileSharing(kIconFileType, views);
    const std::size_t end = IconLayout::DirectoryEntryAt(views.size());
    ASSERT_GE(file.size(), end);
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(end), file.end()), c.Stored);
    for (std::size_t i = 0; i < views.size(); ++i) {
        const auto entry = std::span(file).subspan(IconLayout::DirectoryEntryAt(i),
                                                   IconLayout::DirectoryEntry::Bytes);
        EXPECT_EQ(IconLayout::Get(entry, IconLayout::DirectoryEntry::ImageAt), end + c.At[i])
            << "entry " << i;
        EXPECT_EQ(IconLayout::Get(entry, IconLayout::DirectoryEntry::ImageBytes),
                  c.Ranges[i].second)
            << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ComposeSharing, testing::ValuesIn(kSharing),
                         [](const auto& info) { return std::string(info.param.Name); });

// Images past 4 GiB in all are refused before anything is copied: address
// space that is never touched stands for them.
TEST(ComposeIconFile, PastFourGibibytesIsRefused) {
    constexpr std::size_t kHalf = (std::size_t{1} << 31) + 1;
    void* space =
        mmap(nullptr, 2 * kHalf, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(space, MAP_FAILED);
    const auto* bytes = static_cast<const std::uint8_t*>(space);
    const IconEntryView views[] = {{{}, {bytes, kHalf}}, {{}, {bytes + kHalf, kHalf}}};
    EXPECT_THROW(ComposeIconFileSharing(kIconFileType, views), EIconFileTooLarge);
    munmap(space, 2 * kHalf);
}

TEST(ComposeIconFile, SharedImageIsStoredOnceAndPointedAtTwice) {
    const IconFileEntry entries[] = {
        {{16, 16, 0, 0, 0, 0, 0, 0}, {0xA1, 0xA2}},
        {{32, 32, 0, 0, 0, 0, 0, 0}, {0xB1}},
        {{16, 16, 0, 0, 0, 0, 0, 0}, {0xA1, 0xA2}},
    };
    const std::optional<std::size_t> shares[] = {std::nullopt, std::nullopt, 0};
    const Bytes file = ComposeIconFile(kIconFileType, entries, shares);
    // clang-format off
    const Bytes expected{
        0, 0, 1, 0, 3, 0,
        16, 16, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 54, 0, 0, 0,
        32, 32, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 56, 0, 0, 0,
        16, 16, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 54, 0, 0, 0,
        0xA1, 0xA2, 0xB1,
    };
    // clang-format on
    EXPECT_EQ(file, expected);
}

// Rows of both planes are padded to 4 bytes; a 256 edge is 0 in the directory.
TEST(MakeIconEntry, AnySizeUpTo256) {
    struct Case {
        int size;
        int bitCount;
        std::size_t colorRow;
        std::size_t maskRow;
    };
    const Case cases[] = {
        {1, 24, 4, 4},    {5, 24, 16, 4},     {20, 24, 60, 4},     {33, 24, 100, 8},
        {48, 32, 192, 8}, {256, 24, 768, 32}, {256, 32, 1024, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TRaster surface(c.size, c.size, RGB(1, 2, 3));
        surface.SetPixel(0, c.size - 1,
                         WithAlpha(clWhite, 0));  // the first stored row's first pixel
        const IconPlanes planes = BuildIconPlanes(surface, c.size, true, clWhite, c.bitCount);
        EXPECT_EQ(planes.ColorBits.size(), c.colorRow * static_cast<std::size_t>(c.size));
        ASSERT_EQ(planes.MaskBits.size(), c.maskRow * static_cast<std::size_t>(c.size));
        EXPECT_EQ(planes.MaskBits[0], 0x80);
        const IconFileEntry entry = MakeIconEntry(MakeIconImage(planes, c.size));
        EXPECT_EQ(entry.Directory[0], c.size % 256);
        EXPECT_EQ(entry.Image.size(), 40 + planes.ColorBits.size() + planes.MaskBits.size());
    }
}

}  // namespace

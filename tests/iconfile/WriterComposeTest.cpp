// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace

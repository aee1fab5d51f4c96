// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the list an entry is opened from, as the directory tells them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderFileBuilder.h"
#include "iconfile/IconChoices.h"

namespace {

using namespace readertest;

// Both files hold the same two images, so their labels can differ only by file type and hot spot.
// In a cursor's directory entry the hot spot takes the place of an icon's planes and bit count, so
// the depth shown must come from the image: the first row still says 8 bits although the field
// holds 15.
TEST(IconChoices, ACursorsRowsNameTheirHotSpotAndAnIconsDoNot) {
    const std::vector<TEntryBlob> entries = {{SolidBitmapEntry(16, 8, 0x00FF00)},
                                             {SolidBitmapEntry(32, 1, 0x000000)}};
    TBytes cursor = IconFile(entries, kCursorType);
    // Hot spots of their own, past what one byte holds.
    const std::pair<int, int> spots[] = {{1, 15}, {300, 2}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The span points into cursor itself, so both entries must be patched before cursor is
        // copied into cases.
        const auto stored = std::span(cursor).subspan(IconLayout::DirectoryEntryAt(i),
                                                      IconLayout::DirectoryEntry::Bytes);
        IconLayout::Put(stored, IconLayout::DirectoryEntry::HotSpotX, spots[i].first);
        // A reader keeping one byte of 300 (0x012C) would show 44.
        IconLayout::Put(stored, IconLayout::DirectoryEntry::HotSpotY, spots[i].second);
    }
    const struct {
        const char* name;
        TBytes file;
        std::vector<std::string> labels;
    } cases[] = {
        {"cursor",
         cursor,
         {"16x16, 8 бит, горячая точка 1,15", "32x32, 1 бит, горячая точка 300,2"}},
        {"icon", IconFile(entries, kIconType), {"16x16, 8 бит", "32x32, 1 бит"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IconEntryChoices choices = ListIconChoices(c.file);
        ASSERT_EQ(choices.Error, "");
        std::vector<std::string> labels;
        for (const IconEntryChoice& row : choices.Rows) labels.push_back(row.Label);
        EXPECT_EQ(labels, c.labels);
    }
}

}  // namespace

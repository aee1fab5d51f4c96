// SPDX-License-Identifier: GPL-3.0-or-later
// The documents Open makes of small files that ask for much work
// (tests/tools/hostile_make_files.py), saved with the page Open shows
// redrawn: entries that shared their bytes share them again, so the file
// written is never larger than the old one and the page.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Decoders.h"
#include "Files.h"
#include "SavedDocument.h"
#include "iconfile/IconReader.h"

namespace {

// A 32 × 32 page at 24 bits with its mask: header, colour rows, mask rows.
constexpr std::size_t kPage32Bytes = 40 + 32 * 32 * 3 + 32 * 4;

struct SavedCase {
    const char* File;
    std::size_t Entries;
    std::size_t Images;  // distinct byte ranges in the file written
};
void PrintTo(const SavedCase& c, std::ostream* out) {
    *out << c.File;
}

const SavedCase kCases[] = {
    {"opened2000.ico", 2001, 2},
    {"opened65535.ico", 65535, 2},
    // The PNG with gigabytes of compressed zeros after its rows is replaced.
    {"trailing.ico", 1, 1},
};

class HostileSaveTest : public testing::TestWithParam<SavedCase> {
  protected:
    static void SetUpTestSuite() {
        files_ = std::make_unique<ScratchFolder>("tessora-hostile-save");
        const ToolRun run =
            RunCommand("/usr/bin/python3 '" TESSORA_TOOLS_DIR "/hostile_make_files.py' '" +
                       files_->Path() + "'");
        ASSERT_EQ(run.exitStatus, 0) << run.output;
    }
    static void TearDownTestSuite() { files_.reset(); }

    static std::unique_ptr<ScratchFolder> files_;
};
std::unique_ptr<ScratchFolder> HostileSaveTest::files_;

TEST_P(HostileSaveTest, WritesNoMoreThanTheFileAndThePage) {
    const SavedCase& c = GetParam();
    const Bytes file = ReadBytes(*files_ / c.File);
    ASSERT_FALSE(file.empty());
    const Bytes written =
        SavedRedrawn(file, 32, TRaster(32, 32, RGB(0x10, 0x80, 0x20)), PageFormat::Masked24);
    EXPECT_LE(written.size(), file.size() + kPage32Bytes);

    const IconListing listing = ListIcon(written);
    ASSERT_EQ(listing.Error, "");
    ASSERT_EQ(listing.Entries.size(), c.Entries);
    std::set<std::pair<std::uint64_t, std::uint64_t>> images;
    for (const IconEntryInfo& entry : listing.Entries) {
        EXPECT_TRUE(entry.InFile);
        images.insert({entry.Offset, entry.Size});
    }
    EXPECT_EQ(images.size(), c.Images);
    const IconReadResult redrawn = ReadIconEntry(written, 0);
    ASSERT_EQ(redrawn.Error, "");
    EXPECT_EQ(redrawn.Picture.Colors.front(), RGB(0x10, 0x80, 0x20));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSaveTest, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.File;
    return name.substr(0, name.find('.'));
});

}  // namespace

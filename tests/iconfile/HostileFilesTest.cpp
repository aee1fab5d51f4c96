// SPDX-License-Identifier: GPL-3.0-or-later
// Small files that ask for much work (tests/tools/hostile_make_files.py):
// what they cost is counted in the bytes libpng inflates, and each is read
// and listed or refused with its reason. tests/app/HostileSaveTest.cpp saves
// the documents Open makes of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Decoders.h"
#include "Files.h"
#include "InflateCount.h"
#include "iconfile/IconChoices.h"
#include "iconfile/IconReader.h"

namespace {

constexpr char kBadPng[] = "повреждённые данные PNG";
// One 32 × 32 RGBA image inflates to 32 rows of a filter byte and 128 bytes.
constexpr std::uint64_t kRows32 = 32 * (1 + 32 * 4);
constexpr std::uint64_t kRows256 = 256 * (1 + 256 * 4);
// libpng reads compressed data 8 KiB at a time, which deflate can make
// about 8 MiB of.
constexpr std::uint64_t kReadAhead = kRows32 + (9u << 20);

struct HostileCase {
    const char* File;
    const char* Error;  // ReadIcon's, empty when it reads
    int Width;          // of the picture it reads
    std::size_t Rows;   // of the listing
    std::size_t Editable;
    std::uint64_t MaxInflated;  // by ReadIcon, and by the listing after it
    std::uint64_t MaxShown;     // by showing the first 100 rows
};
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.File;
}

const HostileCase kCases[] = {
    {"shared2000.ico", "", 256, 2000, 2000, 0, 0},
    // One PNG for all: decoded once by Open, once more by the listing for
    // Open's choice, and once for all the rows shown.
    {"shared65535.ico", "", 256, 65535, 65535, 2 * kRows256, kRows256},
    // Every entry fails after inflating 28 rows: a few tries, not 2 000, and
    // one for each row shown.
    {"failing20.ico", kBadPng, 0, 2000, 2000, 2 * 8 * kRows32, 100 * kRows32},
    // 2 GiB of zeros after the rows stay compressed; only what libpng had
    // read ahead when the last row came out may inflate.
    {"trailing.ico", "", 32, 1, 1, 2 * kReadAhead, kReadAhead},
    // Open's 32 × 32 bitmap before entries sharing one image: the shared
    // PNG decoded once for all the rows shown.
    {"opened2000.ico", "", 32, 2001, 2001, 0, 0},
    {"opened65535.ico", "", 32, 65535, 65535, 0, kRows256},
};

class HostileFilesTest : public testing::TestWithParam<HostileCase> {
  protected:
    static void SetUpTestSuite() {
        files_ = std::make_unique<ScratchFolder>("tessora-hostile");
        const ToolRun run =
            RunCommand("/usr/bin/python3 '" TESSORA_TOOLS_DIR "/hostile_make_files.py' '" +
                       files_->Path() + "'");
        ASSERT_EQ(run.exitStatus, 0) << run.output;
    }
    static void TearDownTestSuite() { files_.reset(); }
    static Bytes File(const char* name) { return ReadBytes(*files_ / name); }

    static std::unique_ptr<ScratchFolder> files_;
};
std::unique_ptr<ScratchFolder> HostileFilesTest::files_;

TEST_P(HostileFilesTest, IsReadAndListedWithBoundedWork) {
    const HostileCase& c = GetParam();
    const Bytes file = File(c.File);
    ASSERT_FALSE(file.empty());

    ResetInflatedBytes();
    const IconReadResult read = ReadIcon(file);
    EXPECT_EQ(read.Error, c.Error);
    EXPECT_EQ(read.Picture.Width, c.Width);

    const IconEntryChoices choices = ListIconChoices(file);
    EXPECT_EQ(choices.Error, "");
    EXPECT_EQ(choices.Rows.size(), c.Rows);
    EXPECT_EQ(choices.EditableRows, c.Editable);
    EXPECT_EQ(choices.Preselected.has_value(), c.Error[0] == '\0' && c.Editable > 0);
    EXPECT_LE(InflatedBytes(), c.MaxInflated);

    // A row shown is decoded once, however often the list asks for it, and
    // bytes that entries share are decoded once while among the last shown.
    TIconChoiceDecoder decoder(file, choices);
    ResetInflatedBytes();
    for (std::size_t row = 0; row < std::min<std::size_t>(c.Rows, 100); ++row) {
        const IconChoiceView view = decoder.Row(row);
        const std::uint64_t before = InflatedBytes();
        EXPECT_EQ(decoder.Row(row).Reason, view.Reason);
        EXPECT_EQ(InflatedBytes(), before) << "row " << row << " decoded again";
    }
    EXPECT_LE(InflatedBytes(), c.MaxShown);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFilesTest, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.File;
    return name.substr(0, name.find('.'));
});

}  // namespace

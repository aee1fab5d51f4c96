// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "iconfile/IconWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Goes from the highest byte down, so the byte at offset ends up lowest: 0xA8, 0x0C gives 12 × 256
// + 168 = 3240. The result holds four bytes at most, and at() throws when the file is too short.
std::uint32_t LittleEndian(const Bytes& file, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | file.at(offset + i);
    return value;
}

// One field of the file: where it lies, how many bytes it takes, and its value in a 32 and in a 16
// pixel icon.
struct HeaderField {
    const char* name;
    std::size_t offset, size;
    std::uint32_t for32, for16;
};

// Every byte before the planes, field by field. The places are written out
// here rather than taken from iconfile/IconLayout.h: this table is what
// checks that header against the bytes of a single-image file.
constexpr HeaderField kHeaderFields[] = {
    {"reserved", 0, 2, 0, 0},
    {"type", 2, 2, 1, 1},
    {"image count", 4, 2, 1, 1},
    {"entry width", 6, 1, 32, 16},
    {"entry height", 7, 1, 32, 16},
    {"entry colour count", 8, 1, 0, 0},
    {"entry reserved", 9, 1, 0, 0},
    {"entry planes", 10, 2, 0, 0},
    {"entry bits per pixel", 12, 2, 0, 0},
    {"bytes of the image", 14, 4, 3240, 872},
    {"offset of the image", 18, 4, 22, 22},
    {"header size", 22, 4, 40, 40},
    {"bitmap width", 26, 4, 32, 16},
    {"bitmap height", 30, 4, 64, 32},
    {"bitmap planes", 34, 2, 1, 1},
    {"bitmap bits per pixel", 36, 2, 24, 24},
    {"compression", 38, 4, 0, 0},
    {"image size", 42, 4, 0, 0},
    {"horizontal resolution", 46, 4, 0, 0},
    {"vertical resolution", 50, 4, 0, 0},
    {"colours used", 54, 4, 0, 0},
    {"colours important", 58, 4, 0, 0},
};

// Sizes for one square 24-bit icon. For 16: colour rows are 16 × 3 = 48 bytes, 768 in all; mask
// rows are 2 bytes padded to 4, 64 in all. The mask then starts at 62 + 768 = 830 and the file
// ends at 894.
struct FileCase {
    int size;
    std::size_t colorBytes, maskBytes, maskOffset, fileBytes;
};
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.size << "x" << c.size;
}

class WriterFile : public testing::TestWithParam<FileCase> {
  protected:
    // Planes of recognisable, unequal bytes, sized exactly so that a read past
    // either one is caught by the sanitizer build.
    void SetUp() override {
        const FileCase& c = GetParam();
        // 7 is odd, so any 256 bytes in a row all differ and a shifted or swapped row shows up.
        for (std::size_t i = 0; i < c.colorBytes; ++i)
            color_.push_back(static_cast<std::uint8_t>(i * 7 + 1));
        for (std::size_t i = 0; i < c.maskBytes; ++i)
            mask_.push_back(static_cast<std::uint8_t>(0xA0 + i % 16));
        // The image carries bare pointers without lengths, so the encoder must work out both plane
        // sizes from the dimensions and bit count.
        file_ = EncodeIconFile(IconImage{c.size, c.size, 1, 24, mask_.data(), color_.data()});
    }

    Bytes color_, mask_, file_;
};

TEST_P(WriterFile, HasTheExactSize) {
    EXPECT_EQ(file_.size(), GetParam().fileBytes);
}

TEST_P(WriterFile, HeaderFieldsHoldTheirValues) {
    // 62 is 6 + 16 + 40, the end of the last field in the table; stopping here keeps at() from
    // throwing below.
    ASSERT_GE(file_.size(), 62u);
    for (const HeaderField& field : kHeaderFields) {
        // Any size other than 32 is checked against the 16 column, so a further size needs a
        // column of its own.
        const std::uint32_t expected = GetParam().size == 32 ? field.for32 : field.for16;
        EXPECT_EQ(LittleEndian(file_, field.offset, field.size), expected) << field.name;
    }
}

TEST_P(WriterFile, ColourPlaneFollowsTheHeaderAndTheMaskEndsTheFile) {
    const FileCase& c = GetParam();
    // Must stop the test on a mismatch, since the iterators below would otherwise run past the
    // end.
    ASSERT_EQ(file_.size(), c.fileBytes);
    EXPECT_EQ(Bytes(file_.begin() + 62, file_.begin() + static_cast<std::ptrdiff_t>(c.maskOffset)),
              color_);
    EXPECT_EQ(Bytes(file_.begin() + static_cast<std::ptrdiff_t>(c.maskOffset), file_.end()), mask_);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, WriterFile,
                         testing::Values(FileCase{32, 3072, 128, 3134, 3262},
                                         FileCase{16, 768, 64, 830, 894}),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             return "Size" + std::to_string(info.param.size);
                         });

}  // namespace

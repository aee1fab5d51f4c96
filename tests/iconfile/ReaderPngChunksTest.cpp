// SPDX-License-Identifier: GPL-3.0-or-later
// PNG chunks the reader has no use for: text and colour profiles are skipped
// unread, however much they would inflate to.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "InflateCount.h"
#include "ReaderFileBuilder.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;

constexpr std::size_t kInflatedText = 1u << 20;
constexpr int kTextChunks = 16;

TBytes Compressed(std::size_t zeros) {
    const TBytes raw(zeros, 0);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    TBytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

void InsertChunk(TBytes& png, std::size_t at, const char* type, const TBytes& body) {
    TBytes chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(body.size() >> shift));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    chunk.resize(chunk.size() + 4);
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
    FixChunkCrc(png, at);
}

TBytes Body(const std::string& prefix, const TBytes& data) {
    TBytes body(prefix.begin(), prefix.end());
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

// A 2 × 2 RGBA icon carrying a profile and compressed text before and after
// its pixels, each chunk inflating to 1 MiB.
TBytes IconWithBigText() {
    const TBytes rows = {1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0, 10, 11, 12, 255};
    TBytes png = PngFile(TPngRecipe{2, 2, 6, 8, rows, {}, {}, "plain text too"});
    const TBytes text = Compressed(kInflatedText);
    using namespace std::string_literals;
    for (int i = 0; i < kTextChunks; ++i) {
        const bool afterPixels = i % 2 == 1;
        const std::size_t at = afterPixels ? FindChunk(png, "IEND") : FindChunk(png, "IDAT");
        InsertChunk(png, at, "zTXt", Body("Comment\0\0"s, text));
    }
    InsertChunk(png, FindChunk(png, "IDAT"), "iTXt", Body("Comment\0\1\0\0\0"s, text));
    InsertChunk(png, FindChunk(png, "IDAT"), "iCCP", Body("profile\0\0"s, text));
    return png;
}

TEST(ReaderPngChunks, TextAndProfilesAreSkippedUninflated) {
    const TBytes file = IconFile(IconWithBigText());
    ResetInflatedBytes();
    const IconReadResult result = ReadIcon(file);
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Colors,
              (std::vector<TColor>{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
    EXPECT_EQ(result.Picture.Alpha, (std::vector<std::uint8_t>{255, 128, 0, 255}));
    // The pixels inflate to two rows of a filter byte and 8 bytes; the text
    // would add 18 MiB.
    EXPECT_GT(InflatedBytes(), 0u) << "the count does not see libpng's inflate";
    EXPECT_LE(InflatedBytes(), 18u);
}

}  // namespace

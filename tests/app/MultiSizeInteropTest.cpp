// SPDX-License-Identifier: GPL-3.0-or-later
// A file of several sizes saved with one page redrawn must read in other
// programs' decoders: that page as drawn, every other size as the same
// decoder read it in the file before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "Decoders.h"
#include "ReaderFileBuilder.h"
#include "SavedDocument.h"
#include "iconfile/IconWriter.h"
#include "raster/Alpha.h"

namespace {

using namespace readertest;

constexpr char kPython[] = "/usr/bin/python3";  // Debian's, the one with Pillow and gi
constexpr TColor kBack = clWhite;

ToolRun Decode(const std::string& decoder, const std::string& file) {
    if (decoder == "qt") return RunCommand(std::string(TESSORA_QT_ICO_PROBE) + " '" + file + "'");
    return RunCommand(std::string(kPython) + " '" + TESSORA_TOOLS_DIR + "/multisize_decode.py' " +
                      decoder + " '" + file + "'");
}

// The decoder's output cut into its pictures, by edge.
std::map<int, std::string> Pictures(const std::string& output) {
    std::map<int, std::string> pictures;
    std::istringstream lines(output);
    std::string line;
    int edge = 0;
    while (std::getline(lines, line)) {
        if (line.find('x') != std::string::npos && line.find(' ') == std::string::npos)
            edge = std::stoi(line);
        pictures[edge] += line + "\n";
    }
    return pictures;
}

// A pattern of its own for each size, with a band of holes painted in the back colour.
TRaster Drawing(int iconSize) {
    TRaster surface(32, 32, WithAlpha(kBack, 0));
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x)
            if ((x + 2 * y) % 7 != 0)
                surface.SetPixel(
                    x, y,
                    RGB(static_cast<std::uint8_t>(x * 7 + iconSize),
                        static_cast<std::uint8_t>(y * 7), static_cast<std::uint8_t>(200 - x * 3)));
    return surface;
}

// What a decoder shows for the drawing; one that ignores the mask of a
// 24-bit entry shows its transparent pixels black.
std::string ExpectedPicture(int iconSize, bool maskIgnored) {
    return DecoderText(
        Drawing(iconSize), iconSize, [](TColor c) { return !IsOpaque(c); },
        maskIgnored ? "000000" : "------");
}

IconFileEntry DrawnEntry(int iconSize, int bitCount) {
    const IconPlanes planes = BuildIconPlanes(Drawing(iconSize), iconSize, true, kBack, bitCount);
    return MakeIconEntry(MakeIconImage(planes, iconSize));
}

TBytes Other(int edge) {
    TBitmapRecipe recipe;
    recipe.Width = recipe.Height = edge;
    recipe.Depth = 32;
    for (int i = 0; i < edge * edge; ++i)
        recipe.Pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8));
    return BitmapEntry(recipe);
}

TBytes OtherPng(int edge) {
    TBytes rows;
    for (int i = 0; i < edge * edge; ++i)
        rows.insert(rows.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                                 0x55, static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 255)});
    return PngFile(TPngRecipe{edge, edge, 6, 8, rows, {}, {}, {}});
}

struct TInteropCase {
    const char* Name;
    std::function<TBytes()> Before;
    int IconSize;
    int BitCount;
};

void PrintTo(const TInteropCase& c, std::ostream* os) {
    *os << c.Name;
}

const TInteropCase kInteropCases[] = {
    {"BitmapsRedrawn32",
     [] {
         return IconFile({{DrawnEntry(16, 24).Image, 16, 16, 0},
                          {DrawnEntry(32, 24).Image, 32, 32, 0},
                          {Other(48), 48, 48, 32}});
     },
     32, 24},
    {"WindowsIconRedrawn16At32Bits",
     [] {
         return IconFile({{DrawnEntry(16, 24).Image, 16, 16, 0},
                          {DrawnEntry(32, 24).Image, 32, 32, 0},
                          {Other(48), 48, 48, 32},
                          {OtherPng(256), 0, 0, 32}});
     },
     16, 32},
};

class MultiSizeInterop : public testing::TestWithParam<std::tuple<std::string, TInteropCase>> {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "multisize-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_EQ(access(kPython, X_OK), 0) << kPython << " is missing: scripts/setup.sh";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Put(const std::string& name, const TBytes& bytes) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string folder_;
};

TEST_P(MultiSizeInterop, NewSizeAsDrawnKeptSizesAsBefore) {
    const auto& [decoder, c] = GetParam();
    const TBytes before = c.Before();
    const TBytes after =
        SavedRedrawn(before, c.IconSize, Drawing(c.IconSize),
                     c.BitCount == 32 ? PageFormat::Alpha32 : PageFormat::Masked24, kBack);
    const ToolRun old = Decode(decoder, Put("before.ico", before));
    const ToolRun now = Decode(decoder, Put("after.ico", after));

    ASSERT_EQ(old.exitStatus, 0) << old.output;
    ASSERT_EQ(now.exitStatus, 0) << now.output;
    const std::map<int, std::string> oldPictures = Pictures(old.output);
    const std::map<int, std::string> newPictures = Pictures(now.output);
    // Every decoder but gdk-pixbuf gives every size; gdk-pixbuf gives the one
    // it shows, passing over PNG entries, which it cannot read.
    if (decoder != "gdk-pixbuf") {
        EXPECT_EQ(newPictures.size(), oldPictures.size());
    }
    for (const auto& [edge, picture] : newPictures) {
        SCOPED_TRACE(std::to_string(edge) + "x" + std::to_string(edge));
        if (edge != c.IconSize) {
            ASSERT_TRUE(oldPictures.contains(edge));
            EXPECT_EQ(picture, oldPictures.at(edge));
            continue;
        }
        // Qt 6.4 drops the mask of a 24-bit entry: its transparent pixels come
        // out black. A Qt that honours it fails here and the line can go.
        const bool maskIgnored = decoder == "qt" && c.BitCount == 24;
        EXPECT_EQ(picture, ExpectedPicture(c.IconSize, maskIgnored));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decoders, MultiSizeInterop,
    testing::Combine(testing::Values(std::string("pillow"), std::string("imagemagick"),
                                     std::string("icotool"), std::string("gdk-pixbuf"),
                                     std::string("qt")),
                     testing::ValuesIn(kInteropCases)),
    [](const auto& info) {
        std::string decoder = std::get<0>(info.param);
        std::erase(decoder, '-');
        return decoder + "_" + std::get<1>(info.param).Name;
    });

}  // namespace

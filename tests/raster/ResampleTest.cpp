// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Resample.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Pixels as straight RGBA (0xAABBGGRR), one character each.
using RgbaLegend = std::map<char, std::uint32_t>;

constexpr std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return TRgbaPicture::Make(RGB(r, g, b), a);
}

constexpr std::uint32_t kBlack = Rgba(0, 0, 0, 255);
constexpr std::uint32_t kWhite = Rgba(255, 255, 255, 255);
// The grey that black and white in equal parts look like: linear 0.5 is sRGB 187.5.
constexpr std::uint32_t kHalfGrey = Rgba(188, 188, 188, 255);
constexpr std::uint32_t kRed = Rgba(255, 0, 0, 255);
constexpr std::uint32_t kHiddenGreen = Rgba(0, 255, 0, 0);  // a colour under alpha 0

const RgbaLegend kLegend{{'#', kBlack}, {'.', kWhite}, {'g', kHalfGrey},
                         {'r', kRed},   {'-', 0},      {'h', kHiddenGreen}};

TRgbaPicture PictureFrom(const std::vector<std::string>& rows, const RgbaLegend& legend = kLegend) {
    TRgbaPicture picture{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (char c : row) picture.Pixels.push_back(legend.at(c));
    return picture;
}

// One line per row; a pixel the legend lacks shows as its hexadecimal value.
std::string Text(const TRgbaPicture& picture, const RgbaLegend& legend = kLegend) {
    std::string text;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint32_t pixel = picture.Pixels[y * picture.Width + x];
            std::string cell;
            for (const auto& [c, value] : legend)
                if (value == pixel) cell = std::string(1, c);
            if (cell.empty()) {
                char hex[12];
                std::snprintf(hex, sizeof hex, "[%08X]", pixel);
                cell = hex;
            }
            text += cell;
        }
        text += '\n';
    }
    return text;
}

std::string Text(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + '\n';
    return text;
}

TEST(ResampleTest, TheSrgbTransferRoundsTripsEveryValue) {
    // From the sRGB formula by hand: the ends, the linear segment, and 128 → 0.21586.
    EXPECT_EQ(LinearFromSrgb(0), 0);
    EXPECT_EQ(LinearFromSrgb(1), 20);  // 65535 / 255 / 12.92 = 19.9
    EXPECT_EQ(LinearFromSrgb(128), 14146);
    EXPECT_EQ(LinearFromSrgb(255), 65535);
    EXPECT_EQ(SrgbFromLinear(32768), 188);  // linear 0.5 is sRGB 187.52
    EXPECT_EQ(SrgbFromLinear(65535), 255);
    for (int value = 0; value < 256; ++value) {
        const auto v = static_cast<std::uint8_t>(value);
        EXPECT_EQ(SrgbFromLinear(LinearFromSrgb(v)), v) << value;
        if (value > 0) {
            EXPECT_LT(LinearFromSrgb(v - 1), LinearFromSrgb(v)) << value;
        }
    }
}

struct ResampleCase {
    const char* name;
    std::vector<std::string> source;
    int width, height;
    std::vector<std::string> expected;
};

class ResampleCases : public testing::TestWithParam<ResampleCase> {};

TEST_P(ResampleCases, MakesTheExpectedPixels) {
    const ResampleCase& c = GetParam();
    EXPECT_EQ(Text(ResamplePicture(PictureFrom(c.source), c.width, c.height)), Text(c.expected));
}

const ResampleCase kResampleCases[] = {
    // Averaged in linear light: a checkerboard is the grey it looks like, not 128.
    {"CheckerboardBecomesItsGrey", {"#.#.", ".#.#", "#.#.", ".#.#"}, 2, 2, {"gg", "gg"}},
    {"OneAxisOnly", {"#.", "#."}, 1, 2, {"g", "g"}},
    // Three into two: the first new pixel has two thirds of white (linear 43690, sRGB
    // 213.18), the second only black.
    {"ExactSharesOfAPixel", {".##"}, 2, 1, {"[FFD5D5D5]#"}},
    // Five into two: each new pixel covers two pixels whole and half of the middle one;
    // white 0.4 and 0.8 of it, sRGB 169.6 and 231.1.
    {"ShrinksByMoreThanTwo", {".##.."}, 2, 1, {"[FFAAAAAA][FFE7E7E7]"}},
    // Premultiplied: the transparent green adds nothing to the colour, half to the alpha.
    {"TransparencyLendsNoColour", {"rh"}, 1, 1, {"[800000FF]"}},
    {"TransparentStaysTransparent", {"--", "hh"}, 1, 1, {"-"}},
    // A whole factor repeats pixels, keeping even the colour under alpha 0.
    {"WholeFactorRepeats", {"#.", "rh"}, 4, 4, {"##..", "##..", "rrhh", "rrhh"}},
    {"SameSizeIsExact", {"#h", "r-"}, 2, 2, {"#h", "r-"}},
    // Two into three: the ends keep their pixels, the middle is the two half and half.
    {"NonWholeFactorInterpolates", {"#."}, 3, 1, {"#g."}},
    // Growing across while shrinking down.
    {"GrowsOneWayShrinksTheOther", {"#", "."}, 3, 1, {"ggg"}},
};

INSTANTIATE_TEST_SUITE_P(, ResampleCases, testing::ValuesIn(kResampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResampleTest, FitsIntoASquareKeepingTheAspect) {
    struct Case {
        int width, height, size;
        TRect expected;
    };
    const Case cases[] = {
        {10, 10, 5, {0, 0, 5, 5}},
        {4, 2, 3, {0, 0, 3, 2}},       // 1.5 rounds up to 2, the odd margin below
        {4, 1, 16, {0, 6, 16, 10}},    // exactly 4 high, centred
        {1, 100, 16, {7, 0, 8, 16}},   // never thinner than a pixel
        {64, 5, 32, {0, 14, 32, 17}},  // 2.5 rounds up
        {16, 16, 256, {0, 0, 256, 256}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitInSquare(c.width, c.height, c.size), c.expected)
            << c.width << "x" << c.height << " into " << c.size;
    }
}

TEST(ResampleTest, APictureFittedInASquareIsTransparentAround) {
    EXPECT_EQ(Text(FitPictureInSquare(PictureFrom({"#r"}), 4)),
              Text({"----", "##rr", "##rr", "----"}));
    EXPECT_EQ(Text(FitPictureInSquare(PictureFrom({"#", "."}), 3)), Text({"##-", "gg-", "..-"}));
}

TEST(ResampleTest, SeveralSizesAtOnceAreEachAsAlone) {
    // Sizes that shrink, grow by a whole factor, interpolate and keep the size.
    const TRgbaPicture source = PictureFrom({"#.rh-", "r#.-h", "..##r"});
    const std::vector<int> sizes = {1, 2, 4, 5, 10, 7, 3};
    const std::vector<TRgbaPicture> together = FitPictureInSquares(source, sizes);
    ASSERT_EQ(together.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(Text(together[i]), Text(FitPictureInSquare(source, sizes[i]))) << sizes[i];
}

}  // namespace

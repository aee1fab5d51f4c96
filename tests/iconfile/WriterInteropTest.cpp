// SPDX-License-Identifier: GPL-3.0-or-later
// Files from the writer must read back pixel for pixel, colour and
// transparency, in decoders that share no code with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "Decoders.h"
#include "Files.h"
#include "iconfile/IconWriter.h"
#include "iconfile/PngWriter.h"
#include "iconfile/SafeFileWriter.h"
#include "raster/Alpha.h"

namespace {

constexpr char kPython[] = "/usr/bin/python3";  // Debian's, the one with Pillow

// TESSORA_TOOLS_DIR has to be a string literal, as it is joined to its neighbours by the
// preprocessor's adjacent-literal rule. The decoder goes in unquoted and so must be a single word.
ToolRun RunDecodeTool(const std::string& decoder, const std::string& file) {
    return RunCommand(std::string(kPython) + " '" + TESSORA_TOOLS_DIR + "/writer_decode.py' " +
                      decoder + " '" + file + "'");
}

// The source picture is 32 × 32 in each scenario; iconSize is the edge of the icon made from it.
// The name also serves as file name and test name, so keep it to letters, digits and underscores.
struct Scenario {
    const char* name;
    int iconSize;
    bool useTransparency;
    TColor backColor;
};
// googletest finds this by argument type and uses it to show the parameter in its messages.
void PrintTo(const Scenario& s, std::ostream* out) {
    *out << s.name;
}

// Every pixel a colour of its own, except a diagonal band painted with the back
// colour, which makes holes.
TRaster Picture(const Scenario& s) {
    TRaster surface(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Hits (0, 0), (5, 0), (4, 1) and so on: every fifth diagonal.
            const bool band = (x + y) % 5 == 0;
            // Nothing wraps: red and green reach 31 × 8 = 248, and blue goes no lower than 255 -
            // 124 - 93 = 38. Both back colours have red 255, so no pixel outside the band can
            // equal them by chance.
            surface.SetPixel(
                x, y,
                band ? PaintedColour(s.backColor, s.backColor)
                     : RGB(static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8),
                           static_cast<std::uint8_t>(255 - x * 4 - y * 3)));
        }
    }
    return surface;
}

// What writer_decode.py prints for a decoder that honours colour and mask.
std::string ExpectedPicture(const Scenario& s, const TRaster& surface) {
    // A pixel counts as a hole only when the scenario uses transparency. In the opaque one the
    // same band must come back as ordinary colour.
    return DecoderText(surface, s.iconSize,
                       [&s](TColor c) { return s.useTransparency && !IsOpaque(c); });
}

constexpr Scenario kScenarios[] = {
    {"Size32WhiteTransparent", 32, true, clWhite},
    {"Size16OrangeTransparent", 16, true, RGB(0xFF, 0x80, 0x00)},
    {"Size32Opaque", 32, false, clWhite},
};

// Runs each of the three decoders on each of the three scenarios, nine tests in all.
class WriterInterop : public testing::TestWithParam<std::tuple<std::string, Scenario>> {
  protected:
    std::string WriteIcon(const Scenario& s, const TRaster& surface) {
        const IconPlanes planes =
            BuildIconPlanes(surface, s.iconSize, s.useTransparency, s.backColor);
        const std::string path = folder_.Path() + "/" + s.name + ".ico";
        const FileWriteResult result =
            WriteFileReplacing(path, EncodeIconFile(MakeIconImage(planes, s.iconSize)));
        // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed
        // write the path is still returned and the test goes on to the decoder.
        EXPECT_EQ(result.status, FileWriteResult::Status::Written) << result.errorCode;
        return path;
    }

    // googletest builds a new fixture for every test, so each decoder works on an icon written for
    // its own run.
    ScratchFolder folder_;
};

TEST_P(WriterInterop, DecodesToThePicture) {
    const auto& [decoder, scenario] = GetParam();
    // With an empty folder path the icon would be written to the root directory.
    ASSERT_FALSE(folder_.Path().empty());
    ASSERT_EQ(access(kPython, X_OK), 0) << kPython << " is missing: scripts/setup.sh installs it";
    const TRaster surface = Picture(scenario);
    const std::string file = WriteIcon(scenario, surface);

    const ToolRun run = RunDecodeTool(decoder, file);
    // Checked before the text, so that a tool that failed reports its own output instead of a
    // picture mismatch.
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output, ExpectedPicture(scenario, surface));
}

// Gives names such as pillow_Size32Opaque; googletest allows no spaces or dashes in them.
INSTANTIATE_TEST_SUITE_P(
    Decoders, WriterInterop,
    testing::Combine(testing::Values(std::string("pillow"), std::string("imagemagick"),
                                     std::string("icotool")),
                     testing::ValuesIn(kScenarios)),
    [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

// A PNG going out follows the rule of the icon's mask, so Pillow must read
// the same picture from it as the icon decoders do from the icon.
class WriterPngInterop : public testing::TestWithParam<Scenario> {};

TEST_P(WriterPngInterop, DecodesToThePictureTheIconShows) {
    const Scenario& scenario = GetParam();
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const TRaster surface = Picture(scenario);
    // ExportPicture gets the same four inputs as BuildIconPlanes does for the icon, which is why
    // one expected text serves both tests.
    const std::vector<std::uint8_t> png = EncodePng(
        ExportPicture(surface, scenario.iconSize, scenario.useTransparency, scenario.backColor));
    const std::string file = folder.Path() + "/" + scenario.name + ".png";
    ASSERT_EQ(WriteFileReplacing(file, png).status, FileWriteResult::Status::Written);

    const ToolRun run = RunDecodeTool("png", file);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output, ExpectedPicture(scenario, surface));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WriterPngInterop, testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriterInteropListing, IcotoolSeesOne24BitImageOfEachSize) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    for (const int size : {16, 32}) {
        // Both sizes use this one path, so the second round also replaces an existing file.
        const std::string path = folder.Path() + "/listed.ico";
        const IconPlanes planes = BuildIconPlanes(TRaster(32, 32), size, true, clWhite);
        ASSERT_EQ(WriteFileReplacing(path, EncodeIconFile(MakeIconImage(planes, size))).status,
                  FileWriteResult::Status::Written);
        const ToolRun run = RunDecodeTool("icotool-list", path);
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        const std::string edge = std::to_string(size);
        // The whole output is compared, so a second listed image would fail too. The height must
        // be the visible edge, 32 for the larger icon, although its bitmap header stores 64 to
        // cover colour and mask together.
        EXPECT_EQ(run.output, "--icon --index=1 --width=" + edge + " --height=" + edge +
                                  " --bit-depth=24 --palette-size=0\n");
    }
}

}  // namespace

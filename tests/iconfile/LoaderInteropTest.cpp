// SPDX-License-Identifier: GPL-3.0-or-later
// Icons written by other programs' encoders (icotool, ImageMagick, Pillow),
// made at test time by tests/tools/reader_make_icons.py from pictures whose
// colours are described in that script and written out again below.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "Files.h"
#include "iconfile/IconLoader.h"
#include "iconfile/IconReader.h"
#include "iconfile/IconWriter.h"
#include "raster/Alpha.h"
#include "raster/Canvas.h"

namespace {

namespace fs = std::filesystem;

// Quadrants is red and green above blue and white. BlackWhite is black and white above white and
// black, for the 1-bit files, whose two palette colours cannot hold four.
enum class TPattern { Quadrants, BlackWhite };
// How the bottom-right corner square comes out: masked, alpha 0, or (for
// writers that drop transparency) opaque.
enum class TCorner { Masked, ClearAlpha, Opaque };

// Side and Depth describe the one picture LoadIconFile returns, whatever other entries the file
// holds.
struct TToolCase {
    const char* File;
    int Side;
    int Depth;
    TPattern Pattern;
    TCorner Corner;
};

void PrintTo(const TToolCase& c, std::ostream* os) {
    *os << c.File;
}

const TToolCase kToolCases[] = {
    {"icotool_1.ico", 32, 1, TPattern::BlackWhite, TCorner::Masked},
    {"icotool_4.ico", 32, 4, TPattern::Quadrants, TCorner::Masked},
    {"icotool_8.ico", 32, 8, TPattern::Quadrants, TCorner::Masked},
    {"icotool_24.ico", 32, 24, TPattern::Quadrants, TCorner::Masked},
    {"icotool_32.ico", 32, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"icotool_png256.ico", 256, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"icotool_cursor.cur", 32, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"icotool_depths.ico", 32, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"icotool_sizes.ico", 32, 24, TPattern::Quadrants, TCorner::Masked},
    {"magick_sizes.ico", 32, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"magick_48.ico", 48, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"magick_256.ico", 256, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"magick_4.ico", 32, 4, TPattern::Quadrants, TCorner::Masked},
    {"pillow_png.ico", 32, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    // Pillow writes 32-bit entries without any mask.
    {"pillow_bmp32.ico", 32, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"pillow_bmp24.ico", 32, 24, TPattern::Quadrants, TCorner::Opaque},
    {"pillow_bmp8.ico", 32, 8, TPattern::Quadrants, TCorner::Opaque},
    {"pillow_bmp1.ico", 32, 1, TPattern::BlackWhite, TCorner::Opaque},
    // At 16 × 16 its mask rows are 2 bytes long, not 4.
    {"pillow_bmp32_16.ico", 16, 32, TPattern::Quadrants, TCorner::ClearAlpha},
    {"pillow_bmp24_16.ico", 16, 24, TPattern::Quadrants, TCorner::Opaque},
};

// Runs the tool script once for all the suites below; a missing tool is a failure.
class ToolIcons {
  protected:
    static void MakeIcons() {
        // Both suites call this from SetUpTestSuite, and the second call stops here. Folder is set
        // before the script runs, so a failed script is not run again: its ToolError stays, and
        // the tests of both suites report it through their first assertion.
        if (Folder) return;
        Folder = std::make_unique<ScratchFolder>("tessora-reader");
        Dir = Folder->Path();
        const fs::path log = Dir / "log.txt";
        const std::string command = std::string("/usr/bin/python3 ") + TESSORA_TOOLS_DIR +
                                    "/reader_make_icons.py '" + Dir.string() + "' 2>'" +
                                    log.string() + "'";
        // std::system gives back only a status, so the script's stderr goes to the log, from which
        // the reason is taken.
        if (std::system(command.c_str()) != 0) {
            const Bytes text = ReadBytes(log);
            ToolError = "reader_make_icons.py failed: " + std::string(text.begin(), text.end());
        }
    }
    // Static members of a plain base class exist once, so LoaderInterop and RoundTrip share the
    // folder, its path and the error.
    static inline std::unique_ptr<ScratchFolder> Folder;
    static inline fs::path Dir;
    static inline std::string ToolError;
};

// Opaque and Transparent are not opposites: an unmasked pixel with alpha 128 is neither.
struct TPixel {
    TColor Color;
    bool Opaque;
    bool Transparent;
};

class LoaderInterop : public ToolIcons, public testing::TestWithParam<TToolCase> {
  protected:
    static void SetUpTestSuite() { MakeIcons(); }
};

// Reads mask and alpha together. A picture without alpha counts as 255 throughout, so there the
// mask alone decides. With both, either one can hide a pixel: mask 1 with alpha 255 is
// transparent, and so is mask 0 with alpha 0. Rows are stored from the top, so y = 0 is the first
// Width elements.
TPixel PixelAt(const TIconPicture& p, int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * p.Width + x;
    const bool masked = p.Mask[i] != 0;
    const int alpha = p.HasAlpha() ? p.Alpha[i] : 255;
    return {p.Colors[i], !masked && alpha == 255, masked || alpha == 0};
}

TEST_P(LoaderInterop, ReadsThePictureTheToolWrote) {
    ASSERT_EQ(ToolError, "");
    const TToolCase& c = GetParam();
    // A refused file throws here, which fails the test with the loader's own message. The sizes
    // are asserted before any pixel is read because PixelAt does not check its indexes.
    const TIconPicture picture = LoadIconFile((Dir / c.File).string());
    ASSERT_EQ(picture.Width, c.Side);
    ASSERT_EQ(picture.Height, c.Side);
    EXPECT_EQ(picture.BitDepth, c.Depth);

    const TColor red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
    const TColor quadrants[4] = {red, green, blue, clWhite};
    const TColor blackWhite[4] = {clBlack, clWhite, clWhite, clBlack};
    const TColor* expected = c.Pattern == TPattern::Quadrants ? quadrants : blackWhite;
    const int s = c.Side;
    // At side 32 these are (8, 8), (24, 8), (8, 24) and (17, 17). The last lies just past the
    // centre, well clear of the corner square, which covers 28 to 31 in both directions and may be
    // transparent.
    const int samples[4][2] = {
        {s / 4, s / 4}, {3 * s / 4, s / 4}, {s / 4, 3 * s / 4}, {s / 2 + 1, s / 2 + 1}};
    for (int q = 0; q < 4; ++q) {
        const TPixel pixel = PixelAt(picture, samples[q][0], samples[q][1]);
        EXPECT_EQ(pixel.Color, expected[q]) << "quadrant " << q;
        EXPECT_TRUE(pixel.Opaque) << "quadrant " << q;
    }
    // The top-left pixel pins the row order: bottom-up files read upside down
    // would put the blue quadrant there.
    EXPECT_EQ(PixelAt(picture, 0, 0).Color, expected[0]);

    const TPixel corner = PixelAt(picture, s - 1, s - 1);
    switch (c.Corner) {
        case TCorner::Masked:
            // The last element is the bottom-right pixel, the same one that corner holds. A masked
            // entry must also come back without an alpha channel, so that transparency is not
            // reported in two ways.
            EXPECT_EQ(picture.Mask.back(), 1);
            EXPECT_FALSE(picture.HasAlpha());
            break;
        case TCorner::ClearAlpha:
            // This must be fatal: back() on an empty Alpha is undefined.
            ASSERT_TRUE(picture.HasAlpha());
            EXPECT_EQ(picture.Alpha.back(), 0);
            break;
        case TCorner::Opaque:
            // Whether the picture has an alpha channel is left open here; the pixel only has to be
            // unmasked and, if there is alpha, at 255.
            EXPECT_TRUE(corner.Opaque);
            break;
    }
    // For the first two corner kinds this demands transparency through PixelAt as well; for Opaque
    // it holds by its second half.
    EXPECT_TRUE(corner.Transparent || c.Corner == TCorner::Opaque);
    // The square is side / 8 wide: the pixel just outside it stays opaque.
    EXPECT_TRUE(PixelAt(picture, s - s / 8 - 1, s - 1).Opaque);
}

INSTANTIATE_TEST_SUITE_P(Tools, LoaderInterop, testing::ValuesIn(kToolCases), [](const auto& info) {
    std::string name = info.param.File;
    // GoogleTest accepts only letters, digits and underscores in a parameter name, so the dot
    // before the extension has to go.
    for (char& ch : name)
        if (ch == '.') ch = '_';
    return name;
});

// Every entry the editor can open (16 × 16 and 32 × 32), opened as the editor
// opens it and saved untouched in the format it opens as: an entry with alpha
// keeps every pixel's colour and alpha (a PNG entry after decoding), an entry
// with a mask its colour plane and mask, whatever the second colour is.
class RoundTrip : public ToolIcons, public testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() { MakeIcons(); }
};

// Each entry is drawn on a surface, cut into planes, encoded as a new file and read back, then
// compared with what was first opened. No expected pattern is needed, so files with any contents
// can be listed.
TEST_P(RoundTrip, SavedUntouchedEveryPixelComesBack) {
    ASSERT_EQ(ToolError, "");
    const Bytes file = ReadBytes(Dir / GetParam());
    const IconListing listing = ListIcon(file);
    ASSERT_EQ(listing.Error, "");
    int tried = 0;
    for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
        const IconEntryInfo& entry = listing.Entries[i];
        // Other sizes are passed over without failing; tried makes sure that a file does not pass
        // with all its entries skipped.
        if (entry.Width != entry.Height || (entry.Width != 16 && entry.Width != 32)) continue;
        SCOPED_TRACE(testing::Message()
                     << "entry " << i << ", " << entry.Width << " at " << entry.BitDepth);
        const TIconPicture opened = ReadIconEntry(file, i).Picture;
        ASSERT_FALSE(opened.IsEmpty());
        // The background colour is also handed to BuildIconPlanes, so a pixel wrongly merged with
        // it would differ for at least one of the three.
        for (const TColor back : {clWhite, clBlack, RGB(255, 0, 0)}) {
            // The surface is 32 × 32 for both sizes. A 16 × 16 entry fills only its top-left
            // quarter, and BuildIconPlanes is given entry.Width to say how much to take.
            TRaster surface(32, 32, WithAlpha(back, 0));
            TCanvas(surface).Put(0, 0, opened);
            // Alpha needs the 32-bit format. Without it 24 bits hold any palette colour exactly,
            // so an entry of 1, 4 or 8 bits can be compared by colour though its depth changes.
            const int bits = opened.HasAlpha() ? 32 : 24;
            const IconPlanes planes = BuildIconPlanes(surface, entry.Width, true, back, bits);
            const IconReadResult saved =
                ReadIcon(EncodeIconFile(MakeIconImage(planes, entry.Width)));
            ASSERT_EQ(saved.Error, "");
            EXPECT_EQ(saved.Picture.Colors, opened.Colors);
            EXPECT_EQ(saved.Picture.Alpha, opened.Alpha);
            // With alpha the mask is not compared: alpha carries the transparency, and a source
            // such as pillow_bmp32.ico has no stored mask to return to.
            if (!opened.HasAlpha()) {
                EXPECT_EQ(saved.Picture.Mask, opened.Mask);
            }
        }
        ++tried;
    }
    EXPECT_GT(tried, 0) << "no entry of an editable size";
}

// The soft files are listed only here, since they have no row in kToolCases. The files of 48 and
// 256 pixels in that table are left out of this list.
INSTANTIATE_TEST_SUITE_P(Tools, RoundTrip,
                         testing::Values("icotool_1.ico", "icotool_4.ico", "icotool_8.ico",
                                         "icotool_24.ico", "icotool_32.ico", "icotool_cursor.cur",
                                         "icotool_depths.ico", "icotool_sizes.ico",
                                         "icotool_soft.ico", "icotool_softpng.ico",
                                         "magick_sizes.ico", "magick_4.ico", "magick_soft.ico",
                                         "pillow_png.ico", "pillow_bmp32.ico", "pillow_bmp24.ico",
                                         "pillow_bmp8.ico", "pillow_bmp1.ico",
                                         "pillow_bmp32_16.ico", "pillow_bmp24_16.ico",
                                         "pillow_softpng.ico", "pillow_soft32.ico"),
                         [](const auto& info) {
                             // The parameter here is the file name itself, not a struct with a
                             // File field, so the naming function differs from the one above.
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Exchange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "raster/Alpha.h"
#include "raster/Resample.h"

namespace {

// Premultiplied red, green, blue and alpha, 0..255 each.
using Premultiplied = std::array<double, 4>;

// Colour weighted by alpha, so that sums and averages of pixels stay right: a transparent pixel
// then adds no colour of its own. Red 200 at alpha 128 becomes 200 * 128 / 255, about 100.4.
Premultiplied Premultiply(std::uint32_t pixel) {
    const double alpha = pixel >> 24;
    // The same values as below, without the divisions that a large
    // photograph would pay for on every pixel.
    if (alpha == 255)
        return {static_cast<double>(GetRValue(pixel)), static_cast<double>(GetGValue(pixel)),
                static_cast<double>(GetBValue(pixel)), 255};
    if (alpha == 0) return {};
    return {GetRValue(pixel) * alpha / 255, GetGValue(pixel) * alpha / 255,
            GetBValue(pixel) * alpha / 255, alpha};
}

// Rounds before clamping; scaling a colour back up from a small alpha can land slightly above 255,
// which would wrap in the cast.
std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// A hole keeps back's colour, as if painted with it.
TColor OverBack(const Premultiplied& p, TColor back) {
    if (p[3] < 127.5) return WithAlpha(back, 0);  // rounds to an alpha below 128
    // The colour in p already carries its alpha, so only back is scaled. Red 100.4 at alpha 128
    // over a back of 255 gives 100.4 + 255 * 0.498, about 227.
    const double rest = 1 - p[3] / 255;
    auto channel = [&](int i, std::uint8_t backChannel) {
        return static_cast<std::uint8_t>(
            std::clamp(std::lround(p[i] + backChannel * rest), 0L, 255L));
    };
    return RGB(channel(0, GetRValue(back)), channel(1, GetGValue(back)),
               channel(2, GetBValue(back)));
}

// Undoes Premultiply. The rounded alpha decides what is a hole, which also keeps the division
// below away from zero: past that test p[3] is at least 0.5.
TColor Unpremultiply(const Premultiplied& p, TColor back) {
    const std::uint8_t alpha = Channel(p[3]);
    if (alpha == 0) return WithAlpha(back, 0);
    // Divides by the unrounded alpha, the one the colours were weighted with, so that rounding
    // alpha does not shift the colour.
    const double scale = 255 / p[3];
    return WithAlpha(RGB(Channel(p[0] * scale), Channel(p[1] * scale), Channel(p[2] * scale)),
                     alpha);
}

// Straight RGBA of another program to a pixel: the same colour and alpha.
TColor FromRgba(std::uint32_t pixel) {
    return WithAlpha(pixel, static_cast<std::uint8_t>(pixel >> 24));
}

// Coordinates outside the picture read its nearest edge pixel, which lets Bilinear ask for
// neighbours beyond the border. The picture must have at least one pixel, or the clamp ranges are
// inverted, and must outlive this object.
class Source {
  public:
    explicit Source(const TRgbaPicture& picture) : picture_(picture) {}
    std::uint32_t Straight(int x, int y) const {
        x = std::clamp(x, 0, picture_.Width - 1);
        y = std::clamp(y, 0, picture_.Height - 1);
        return picture_.Pixels[static_cast<std::size_t>(y) * picture_.Width + x];
    }
    Premultiplied At(int x, int y) const { return Premultiply(Straight(x, y)); }

  private:
    const TRgbaPicture& picture_;
};

// Lets a picture already in memory take the row-by-row path. Rows point straight into its pixels,
// so nothing is copied and the picture must outlive this object.
class PictureRows : public TRgbaRows {
  public:
    explicit PictureRows(const TRgbaPicture& picture) : picture_(picture) {}
    int Width() const override { return picture_.Width; }
    int Height() const override { return picture_.Height; }
    const std::uint32_t* Row(int y) override {
        return picture_.Pixels.data() + static_cast<std::size_t>(y) * picture_.Width;
    }

  private:
    const TRgbaPicture& picture_;
};

// For an enlargement: the picture is no larger than the icon.
TRgbaPicture Whole(TRgbaRows& rows) {
    TRgbaPicture picture{rows.Width(), rows.Height(), {}};
    picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
        // The pointer is only good until the next Row call, so the pixels are copied at once.
        const std::uint32_t* row = rows.Row(y);
        picture.Pixels.insert(picture.Pixels.end(), row, row + picture.Width);
    }
    return picture;
}

// Each destination pixel covers a box of the source; every source pixel adds
// in the share of its area inside that box. Row by row, so that only one
// source row is held; each box still sums its pixels top to bottom and left
// to right, reads past the last row or column taking the last one.
class AreaAverage {
  public:
    AreaAverage(TRgbaRows& rows, int width, double scaleX, double scaleY)
        : rows_(rows),
          scaleX_(scaleX),
          scaleY_(scaleY),
          line_(rows.Width()),
          sums_(width),
          weights_(width) {}

    // Calls put once for each destination column, left to right. With 5 source rows reduced to 2,
    // scaleY is 2.5: row 0 takes source rows 0 and 1 and half of row 2, row 1 the other half and
    // rows 3 and 4. Call it with y ascending, so that source rows are requested in order.
    void Row(int y, const std::function<void(int x, const Premultiplied&)>& put) {
        std::fill(sums_.begin(), sums_.end(), Premultiplied{});
        std::fill(weights_.begin(), weights_.end(), 0.0);
        const double top = y * scaleY_;
        const double bottom = (y + 1) * scaleY_;
        for (int sy = static_cast<int>(top); sy < bottom; ++sy) {
            const double h = std::min<double>(sy + 1, bottom) - std::max<double>(sy, top);
            // Rounding in the scale can push bottom just past the source height, hence the limit.
            Load(std::min(sy, rows_.Height() - 1));
            for (std::size_t x = 0; x < sums_.size(); ++x) Add(x, h);
        }
        for (std::size_t x = 0; x < sums_.size(); ++x) {
            // Dividing by the weight actually gathered, not by the nominal box area, keeps a
            // uniform area uniform despite rounding at the edges.
            for (double& v : sums_[x]) v /= weights_[x];
            put(static_cast<int>(x), sums_[x]);
        }
    }

  private:
    void Load(int row) {
        // Neighbouring boxes can share a source row, as row 2 in the example above; it is kept
        // from the previous box, not requested a second time.
        if (row == loaded_) return;
        const std::uint32_t* pixels = rows_.Row(row);
        for (std::size_t x = 0; x < line_.size(); ++x) line_[x] = Premultiply(pixels[x]);
        loaded_ = row;
    }

    // Adds the loaded row's share to one column's box; h is the height of that row inside the box.
    // At scaleX 2.5, column 1 spans 2.5 to 5, so pixel 2 counts with width 0.5 and pixels 3 and 4
    // with 1 each.
    void Add(std::size_t column, double h) {
        const double left = static_cast<double>(column) * scaleX_;
        const double right = static_cast<double>(column + 1) * scaleX_;
        const int last = static_cast<int>(line_.size()) - 1;
        Premultiplied& sum = sums_[column];
        double& weight = weights_[column];
        for (int x = static_cast<int>(left); x < right; ++x) {
            const double w = std::min<double>(x + 1, right) - std::max<double>(x, left);
            const Premultiplied& p = line_[static_cast<std::size_t>(std::min(x, last))];
            for (int i = 0; i < 4; ++i) sum[i] += p[i] * w * h;
            weight += w * h;
        }
    }

    TRgbaRows& rows_;
    const double scaleX_;
    const double scaleY_;
    std::vector<Premultiplied> line_;
    int loaded_ = -1;
    std::vector<Premultiplied> sums_;
    std::vector<double> weights_;
};

// Here whole numbers of u and v are pixel centres. floor, unlike a cast, rounds negatives down: u
// = -0.125 gives x = -1 and fx = 0.875, and both columns then clamp to column 0.
Premultiplied Bilinear(const Source& source, double u, double v) {
    const int x = static_cast<int>(std::floor(u));
    const int y = static_cast<int>(std::floor(v));
    const double fx = u - x;
    const double fy = v - y;
    Premultiplied result{};
    const Premultiplied corners[] = {source.At(x, y), source.At(x + 1, y), source.At(x, y + 1),
                                     source.At(x + 1, y + 1)};
    // The four weights sum to 1, in the order of corners: fx = 0.25 and fy = 0.5 give 0.375,
    // 0.125, 0.375 and 0.125.
    const double weights[] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) result[i] += corners[c][i] * weights[c];
    return result;
}

}  // namespace

int IconSizeFor(int width, int height) {
    return std::max(width, height) <= 16 ? 16 : 32;
}

TRaster FitPicture(const TRgbaPicture& picture, int size, TColor back, bool keepAlpha) {
    PictureRows rows(picture);
    return FitPicture(rows, size, back, keepAlpha);
}

TRaster FitPicture(TRgbaRows& rows, int size, TColor back, bool keepAlpha) {
    // Starts as holes in back's colour, which is what the margins around a picture that is not
    // square remain.
    TRaster result(size, size, WithAlpha(back, 0));
    auto pixelOf = [&](const Premultiplied& p) {
        return keepAlpha ? Unpremultiply(p, back) : OverBack(p, back);
    };
    const int sourceWidth = rows.Width();
    const int sourceHeight = rows.Height();
    // Has to come before the divisions by the source's sides.
    if (sourceWidth <= 0 || sourceHeight <= 0 || size <= 0) return result;
    // The tighter side decides. A 48 × 24 picture at size 32 gets factor 2/3, becomes 32 × 16 and
    // sits 8 rows down.
    const double factor =
        std::min(static_cast<double>(size) / sourceWidth, static_cast<double>(size) / sourceHeight);
    // A very thin picture could round to nothing: 100 × 1 at size 16 would be 0.16 rows high, so
    // at least one is kept.
    const int width = std::clamp(static_cast<int>(std::lround(sourceWidth * factor)), 1, size);
    const int height = std::clamp(static_cast<int>(std::lround(sourceHeight * factor)), 1, size);
    const int left = (size - width) / 2;
    const int top = (size - height) / 2;
    // Taken from the rounded sizes, not from factor, so that the destination pixels span the whole
    // source; the two scales may therefore differ slightly.
    const double scaleX = static_cast<double>(sourceWidth) / width;
    const double scaleY = static_cast<double>(sourceHeight) / height;
    if (factor < 1) {
        AreaAverage average(rows, width, scaleX, scaleY);
        for (int y = 0; y < height; ++y) {
            average.Row(y, [&](int x, const Premultiplied& p) {
                result.SetPixel(left + x, top + y, pixelOf(p));
            });
        }
        return result;
    }
    const TRgbaPicture picture = Whole(rows);
    const Source source(picture);
    // Also true for factor 1, where pixels are copied one to one. At factor 2 the scale is 0.5, so
    // columns 0 and 1 read source column 0, and 2 and 3 read column 1.
    const bool repeat = factor == std::floor(factor);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            TColor pixel;
            if (repeat) {
                // Taken as it is, so that colour and alpha come through exactly.
                const std::uint32_t straight =
                    source.Straight(static_cast<int>(x * scaleX), static_cast<int>(y * scaleY));
                pixel = keepAlpha ? FromRgba(straight) : OverBack(Premultiply(straight), back);
            } else {
                // Maps centre to centre: the first 0.5 finds the destination pixel's centre, the
                // last one shifts to Bilinear's coordinates. From 24 to 32 pixels, column 0 maps
                // to -0.125 and column 31 to 23.125.
                pixel =
                    pixelOf(Bilinear(source, (x + 0.5) * scaleX - 0.5, (y + 0.5) * scaleY - 0.5));
            }
            result.SetPixel(left + x, top + y, pixel);
        }
    }
    return result;
}

TRgbaPicture ExportPicture(const TRaster& surface, int size, bool useTransparency, TColor back,
                           bool keepAlpha) {
    TRgbaPicture picture{size, size, {}};
    picture.Pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Alpha is read from the converted pixel, not the surface's, so that it matches the
            // transparency rule just applied.
            const TColor pixel = SavedPixel(surface.Pixel(x, y), useTransparency, back, keepAlpha);
            picture.Pixels.push_back(TRgbaPicture::Make(pixel, AlphaOf(pixel)));
        }
    }
    return picture;
}

// The comparison is exact, so "PNG" is refused, and a format with two spellings needs both in the
// list.
bool IsTakenInFormat(std::string_view format) {
    static constexpr std::string_view kFormats[] = {"png",  "bmp",  "gif", "jpeg", "jpg",
                                                    "webp", "tiff", "tif", "ppm",  "pgm",
                                                    "pbm",  "xpm",  "xbm", "tga"};
    return std::find(std::begin(kFormats), std::end(kFormats), format) != std::end(kFormats);
}

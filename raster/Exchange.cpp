// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Exchange.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "raster/Alpha.h"
#include "raster/Resample.h"

namespace {

// Premultiplied red, green, blue and alpha, 0..255 each.
using Premultiplied = std::array<double, 4>;

Premultiplied Premultiply(std::uint32_t pixel) {
    const double alpha = pixel >> 24;
    return {GetRValue(pixel) * alpha / 255, GetGValue(pixel) * alpha / 255,
            GetBValue(pixel) * alpha / 255, alpha};
}

std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// A hole keeps back's colour, as if painted with it.
TColor OverBack(const Premultiplied& p, TColor back) {
    if (p[3] < 127.5) return WithAlpha(back, 0);  // rounds to an alpha below 128
    const double rest = 1 - p[3] / 255;
    auto channel = [&](int i, std::uint8_t backChannel) {
        return static_cast<std::uint8_t>(
            std::clamp(std::lround(p[i] + backChannel * rest), 0L, 255L));
    };
    return RGB(channel(0, GetRValue(back)), channel(1, GetGValue(back)),
               channel(2, GetBValue(back)));
}

TColor Unpremultiply(const Premultiplied& p, TColor back) {
    const std::uint8_t alpha = Channel(p[3]);
    if (alpha == 0) return WithAlpha(back, 0);
    const double scale = 255 / p[3];
    return WithAlpha(RGB(Channel(p[0] * scale), Channel(p[1] * scale), Channel(p[2] * scale)),
                     alpha);
}

// Straight RGBA of another program to a pixel: the same colour and alpha.
TColor FromRgba(std::uint32_t pixel) {
    return WithAlpha(pixel, static_cast<std::uint8_t>(pixel >> 24));
}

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

// Each destination pixel covers a box of the source; every source pixel adds
// in the share of its area inside that box.
Premultiplied AreaAverage(const Source& source, double left, double top, double right,
                          double bottom) {
    Premultiplied sum{};
    double weight = 0;
    for (int y = static_cast<int>(top); y < bottom; ++y) {
        const double h = std::min<double>(y + 1, bottom) - std::max<double>(y, top);
        for (int x = static_cast<int>(left); x < right; ++x) {
            const double w = std::min<double>(x + 1, right) - std::max<double>(x, left);
            const Premultiplied p = source.At(x, y);
            for (int i = 0; i < 4; ++i) sum[i] += p[i] * w * h;
            weight += w * h;
        }
    }
    for (double& v : sum) v /= weight;
    return sum;
}

Premultiplied Bilinear(const Source& source, double u, double v) {
    const int x = static_cast<int>(std::floor(u));
    const int y = static_cast<int>(std::floor(v));
    const double fx = u - x;
    const double fy = v - y;
    Premultiplied result{};
    const Premultiplied corners[] = {source.At(x, y), source.At(x + 1, y), source.At(x, y + 1),
                                     source.At(x + 1, y + 1)};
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
    TRaster result(size, size, WithAlpha(back, 0));
    if (picture.Width <= 0 || picture.Height <= 0 || size <= 0) return result;
    const double factor = std::min(static_cast<double>(size) / picture.Width,
                                   static_cast<double>(size) / picture.Height);
    const TRect place = FitInSquare(picture.Width, picture.Height, size);
    const int width = place.Width();
    const int height = place.Height();
    const int left = place.Left;
    const int top = place.Top;
    const double scaleX = static_cast<double>(picture.Width) / width;
    const double scaleY = static_cast<double>(picture.Height) / height;
    const bool repeat = factor >= 1 && factor == std::floor(factor);
    const Source source(picture);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            TColor pixel;
            if (repeat) {
                // Taken as it is, so that colour and alpha come through exactly.
                const std::uint32_t straight =
                    source.Straight(static_cast<int>(x * scaleX), static_cast<int>(y * scaleY));
                pixel = keepAlpha ? FromRgba(straight) : OverBack(Premultiply(straight), back);
            } else {
                const Premultiplied p = factor < 1 ? AreaAverage(source, x * scaleX, y * scaleY,
                                                                 (x + 1) * scaleX, (y + 1) * scaleY)
                                                   : Bilinear(source, (x + 0.5) * scaleX - 0.5,
                                                              (y + 0.5) * scaleY - 0.5);
                pixel = keepAlpha ? Unpremultiply(p, back) : OverBack(p, back);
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
            const TColor pixel = SavedPixel(surface.Pixel(x, y), useTransparency, back, keepAlpha);
            picture.Pixels.push_back(TRgbaPicture::Make(pixel, AlphaOf(pixel)));
        }
    }
    return picture;
}

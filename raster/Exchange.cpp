// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Exchange.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "raster/Resample.h"

namespace {

// Premultiplied red, green, blue and alpha, 0..255 each.
using Premultiplied = std::array<double, 4>;

Premultiplied Premultiply(std::uint32_t pixel) {
    const double alpha = pixel >> 24;
    return {GetRValue(pixel) * alpha / 255, GetGValue(pixel) * alpha / 255,
            GetBValue(pixel) * alpha / 255, alpha};
}

TColor OverBack(const Premultiplied& p, TColor back) {
    if (p[3] < 127.5) return back;  // rounds to an alpha below 128
    const double rest = 1 - p[3] / 255;
    auto channel = [&](int i, std::uint8_t backChannel) {
        return static_cast<std::uint8_t>(
            std::clamp(std::lround(p[i] + backChannel * rest), 0L, 255L));
    };
    return RGB(channel(0, GetRValue(back)), channel(1, GetGValue(back)),
               channel(2, GetBValue(back)));
}

class Source {
  public:
    explicit Source(const TRgbaPicture& picture) : picture_(picture) {}
    Premultiplied At(int x, int y) const {
        x = std::clamp(x, 0, picture_.Width - 1);
        y = std::clamp(y, 0, picture_.Height - 1);
        return Premultiply(picture_.Pixels[static_cast<std::size_t>(y) * picture_.Width + x]);
    }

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

TRaster FitPicture(const TRgbaPicture& picture, int size, TColor back) {
    TRaster result(size, size, back);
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
            Premultiplied p;
            if (repeat) {
                p = source.At(static_cast<int>(x * scaleX), static_cast<int>(y * scaleY));
            } else if (factor < 1) {
                p = AreaAverage(source, x * scaleX, y * scaleY, (x + 1) * scaleX, (y + 1) * scaleY);
            } else {
                p = Bilinear(source, (x + 0.5) * scaleX - 0.5, (y + 0.5) * scaleY - 0.5);
            }
            result.SetPixel(left + x, top + y, OverBack(p, back));
        }
    }
    return result;
}

TRgbaPicture ExportPicture(const TRaster& surface, int size, bool useTransparency, TColor back) {
    TRgbaPicture picture{size, size, {}};
    picture.Pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const TColor pixel = surface.Pixel(x, y);
            const bool transparent = useTransparency && pixel == back;
            picture.Pixels.push_back(TRgbaPicture::Make(pixel, transparent ? 0 : 255));
        }
    }
    return picture;
}

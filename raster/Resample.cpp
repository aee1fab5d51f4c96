// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Resample.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace {

// The sRGB decoding of every 8-bit value, linear light scaled to 0..65535 and
// rounded: round(65535 · ((v / 255 + 0.055) / 1.055)^2.4), or v / 255 / 12.92
// up to 0.04045. Tables, not pow(), so no machine's libm can change a byte.
constexpr std::array<std::uint16_t, 256> kLinear = {
    0,     20,    40,    60,    80,    99,    119,   139,   159,   179,   199,   219,   241,
    264,   288,   313,   340,   367,   396,   427,   458,   491,   526,   562,   599,   637,
    677,   718,   761,   805,   851,   898,   947,   997,   1048,  1101,  1156,  1212,  1270,
    1330,  1391,  1453,  1517,  1583,  1651,  1720,  1790,  1863,  1937,  2013,  2090,  2170,
    2250,  2333,  2418,  2504,  2592,  2681,  2773,  2866,  2961,  3058,  3157,  3258,  3360,
    3464,  3570,  3678,  3788,  3900,  4014,  4129,  4247,  4366,  4488,  4611,  4736,  4864,
    4993,  5124,  5257,  5392,  5530,  5669,  5810,  5953,  6099,  6246,  6395,  6547,  6700,
    6856,  7014,  7174,  7335,  7500,  7666,  7834,  8004,  8177,  8352,  8528,  8708,  8889,
    9072,  9258,  9445,  9635,  9828,  10022, 10219, 10417, 10619, 10822, 11028, 11235, 11446,
    11658, 11873, 12090, 12309, 12530, 12754, 12980, 13209, 13440, 13673, 13909, 14146, 14387,
    14629, 14874, 15122, 15371, 15623, 15878, 16135, 16394, 16656, 16920, 17187, 17456, 17727,
    18001, 18277, 18556, 18837, 19121, 19407, 19696, 19987, 20281, 20577, 20876, 21177, 21481,
    21787, 22096, 22407, 22721, 23038, 23357, 23678, 24002, 24329, 24658, 24990, 25325, 25662,
    26001, 26344, 26688, 27036, 27386, 27739, 28094, 28452, 28813, 29176, 29542, 29911, 30282,
    30656, 31033, 31412, 31794, 32179, 32567, 32957, 33350, 33745, 34143, 34544, 34948, 35355,
    35764, 36176, 36591, 37008, 37429, 37852, 38278, 38706, 39138, 39572, 40009, 40449, 40891,
    41337, 41785, 42236, 42690, 43147, 43606, 44069, 44534, 45002, 45473, 45947, 46423, 46903,
    47385, 47871, 48359, 48850, 49344, 49841, 50341, 50844, 51349, 51858, 52369, 52884, 53401,
    53921, 54445, 54971, 55500, 56032, 56567, 57105, 57646, 58190, 58737, 59287, 59840, 60396,
    60955, 61517, 62082, 62650, 63221, 63795, 64372, 64952, 65535,
};

// kBoundary[v] is the linear value at which the encoding reaches v + 0.5: the
// decoding of (v + 0.5) / 255, scaled and rounded as above. A linear value
// encodes to the number of boundaries at or below it.
constexpr std::array<std::uint16_t, 255> kBoundary = {
    10,    30,    50,    70,    90,    109,   129,   149,   169,   189,   209,   230,   252,
    276,   300,   326,   353,   382,   411,   442,   475,   508,   543,   580,   618,   657,
    697,   739,   783,   828,   874,   922,   971,   1022,  1075,  1129,  1184,  1241,  1300,
    1360,  1422,  1485,  1550,  1617,  1685,  1755,  1826,  1900,  1975,  2051,  2130,  2210,
    2292,  2375,  2460,  2547,  2636,  2727,  2819,  2914,  3010,  3107,  3207,  3309,  3412,
    3517,  3624,  3733,  3844,  3957,  4071,  4188,  4306,  4427,  4549,  4673,  4800,  4928,
    5058,  5190,  5325,  5461,  5599,  5739,  5881,  6026,  6172,  6320,  6471,  6623,  6778,
    6935,  7093,  7254,  7417,  7582,  7750,  7919,  8090,  8264,  8440,  8618,  8798,  8980,
    9165,  9351,  9540,  9731,  9925,  10120, 10318, 10518, 10720, 10924, 11131, 11340, 11551,
    11765, 11981, 12199, 12419, 12642, 12867, 13094, 13324, 13556, 13790, 14027, 14266, 14508,
    14751, 14998, 15246, 15497, 15750, 16006, 16264, 16525, 16788, 17053, 17321, 17591, 17864,
    18139, 18416, 18696, 18979, 19264, 19551, 19841, 20134, 20429, 20726, 21026, 21329, 21634,
    21941, 22251, 22564, 22879, 23197, 23517, 23840, 24165, 24493, 24824, 25157, 25493, 25831,
    26172, 26516, 26862, 27211, 27562, 27916, 28273, 28632, 28994, 29359, 29726, 30096, 30469,
    30844, 31222, 31603, 31986, 32372, 32761, 33153, 33547, 33944, 34344, 34746, 35151, 35559,
    35970, 36383, 36799, 37218, 37640, 38064, 38492, 38922, 39354, 39790, 40228, 40670, 41114,
    41560, 42010, 42463, 42918, 43376, 43837, 44301, 44768, 45237, 45709, 46185, 46663, 47144,
    47628, 48114, 48604, 49097, 49592, 50091, 50592, 51096, 51603, 52113, 52626, 53142, 53661,
    54183, 54707, 55235, 55766, 56299, 56836, 57375, 57918, 58463, 59012, 59563, 60118, 60675,
    61235, 61799, 62365, 62935, 63507, 64083, 64661, 65243,
};

const std::array<std::uint8_t, 65536>& EncodingTable() {
    static const std::array<std::uint8_t, 65536> table = [] {
        std::array<std::uint8_t, 65536> encoded{};
        std::size_t value = 0;
        for (std::size_t linear = 0; linear < encoded.size(); ++linear) {
            while (value < kBoundary.size() && kBoundary[value] <= linear) ++value;
            encoded[linear] = static_cast<std::uint8_t>(value);
        }
        return encoded;
    }();
    return table;
}

// One source pixel's share in a new pixel along one axis.
struct TTap {
    int Source;
    std::uint32_t Weight;
};

// For each new pixel along an axis, the source pixels it draws on; the
// weights of every new pixel add up to Total.
struct TAxis {
    std::vector<std::vector<TTap>> Taps;
    std::uint64_t Total = 1;
    bool Repeats = false;
    // When shrinking, the weight of every tap but a new pixel's first and
    // last: the source pixels it covers whole.
    std::uint32_t Whole = 0;
};

TAxis MakeAxis(int from, int to) {
    TAxis axis;
    axis.Taps.resize(static_cast<std::size_t>(to));
    const std::int64_t s = from;
    const std::int64_t d = to;
    if (to % from == 0) {
        axis.Repeats = true;
        for (std::int64_t i = 0; i < d; ++i)
            axis.Taps[i].push_back({static_cast<int>(i / (d / s)), 1});
    } else if (to < from) {
        // Measured in units of 1/to of a source pixel: new pixel i covers
        // [i·from, (i + 1)·from), source pixel j covers [j·to, (j + 1)·to).
        axis.Total = static_cast<std::uint64_t>(s);
        axis.Whole = static_cast<std::uint32_t>(d);
        for (std::int64_t i = 0; i < d; ++i) {
            const std::int64_t begin = i * s;
            const std::int64_t end = begin + s;
            for (std::int64_t j = begin / d; j * d < end; ++j) {
                const std::int64_t overlap = std::min(end, (j + 1) * d) - std::max(begin, j * d);
                axis.Taps[i].push_back({static_cast<int>(j), static_cast<std::uint32_t>(overlap)});
            }
        }
    } else {
        // The centre of new pixel i lies at ((2i + 1)·from − to) / (2·to) in
        // source pixels; the two source pixels around it share by distance,
        // the edge pixel standing in for what lies beyond the edge.
        const std::int64_t denominator = 2 * d;
        axis.Total = static_cast<std::uint64_t>(denominator);
        for (std::int64_t i = 0; i < d; ++i) {
            const std::int64_t position = (2 * i + 1) * s - d;
            std::int64_t left = position >= 0 ? position / denominator
                                              : -((-position + denominator - 1) / denominator);
            const std::int64_t fraction = position - left * denominator;
            auto clamped = [&](std::int64_t x) {
                return static_cast<int>(std::clamp<std::int64_t>(x, 0, s - 1));
            };
            axis.Taps[i].push_back(
                {clamped(left), static_cast<std::uint32_t>(denominator - fraction)});
            if (fraction != 0)
                axis.Taps[i].push_back({clamped(left + 1), static_cast<std::uint32_t>(fraction)});
        }
    }
    return axis;
}

// Red, green and blue in linear light times alpha, and alpha: each below 2^24.
using TPremultiplied = std::array<std::uint32_t, 4>;
// Weighted sums of those; they stay exact in 64 bits for any picture Qt's
// readers will make (below 2^26 pixels, so each sum is below 2^24 · 2^26).
using TSums = std::array<std::uint64_t, 4>;

TPremultiplied Premultiply(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    return {kLinear[GetRValue(pixel)] * alpha, kLinear[GetGValue(pixel)] * alpha,
            kLinear[GetBValue(pixel)] * alpha, alpha};
}

std::uint32_t Unpremultiply(const TSums& sum, std::uint64_t total) {
    const std::uint64_t alpha = (sum[3] + total / 2) / total;
    if (alpha == 0) return 0;
    const std::uint64_t weight = sum[3];
    auto channel = [&](int i) {
        return SrgbFromLinear(static_cast<std::uint16_t>((sum[i] + weight / 2) / weight));
    };
    return TRgbaPicture::Make(RGB(channel(0), channel(1), channel(2)),
                              static_cast<std::uint8_t>(alpha));
}

// A picture being made: the sums of every new pixel, filled source row by
// source row, so that each source row is premultiplied and spread across
// once for every size made from it.
struct TTarget {
    TAxis Across;
    TAxis Down;
    int Width;
    int Height;
    // The new rows each source row adds to, and with what weight.
    struct TShare {
        int Row;
        std::uint32_t Weight;
    };
    std::vector<std::vector<TShare>> IntoRows;
    std::vector<TSums> Sums;  // Height × Width
    std::vector<TSums> Row;   // one source row spread across the new width

    TTarget(int from, int fromHeight, int width, int height)
        : Across(MakeAxis(from, width)),
          Down(MakeAxis(fromHeight, height)),
          Width(width),
          Height(height),
          IntoRows(static_cast<std::size_t>(fromHeight)),
          Sums(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
          Row(static_cast<std::size_t>(width)) {
        for (int y = 0; y < height; ++y)
            for (const TTap& tap : Down.Taps[y]) IntoRows[tap.Source].push_back({y, tap.Weight});
    }

    void Add(int sourceRow, const std::vector<TPremultiplied>& line) {
        const std::vector<TShare>& into = IntoRows[static_cast<std::size_t>(sourceRow)];
        if (into.empty()) return;
        for (int x = 0; x < Width; ++x) Row[x] = Spread(Across.Taps[x], line);
        for (const TShare& share : into) {
            TSums* sums = Sums.data() + static_cast<std::size_t>(share.Row) * Width;
            for (int x = 0; x < Width; ++x)
                for (int i = 0; i < 4; ++i) sums[x][i] += Row[x][i] * share.Weight;
        }
    }

    // The weighted sum of the source pixels a new pixel draws on. Those it
    // covers whole are summed first and multiplied once.
    TSums Spread(const std::vector<TTap>& taps, const std::vector<TPremultiplied>& line) const {
        auto weighted = [&](TSums& sum, const TTap& tap) {
            const TPremultiplied& part = line[static_cast<std::size_t>(tap.Source)];
            for (int i = 0; i < 4; ++i) sum[i] += std::uint64_t{part[i]} * tap.Weight;
        };
        TSums sum{};
        if (Across.Whole == 0 || taps.size() <= 2) {
            for (const TTap& tap : taps) weighted(sum, tap);
            return sum;
        }
        TSums whole{};
        for (std::size_t t = 1; t + 1 < taps.size(); ++t) {
            const TPremultiplied& part = line[static_cast<std::size_t>(taps[t].Source)];
            for (int i = 0; i < 4; ++i) whole[i] += part[i];
        }
        for (int i = 0; i < 4; ++i) sum[i] = whole[i] * Across.Whole;
        weighted(sum, taps.front());
        weighted(sum, taps.back());
        return sum;
    }

    TRgbaPicture Picture() const {
        const std::uint64_t total = Across.Total * Down.Total;
        TRgbaPicture result{Width, Height, {}};
        result.Pixels.reserve(Sums.size());
        for (const TSums& sum : Sums) result.Pixels.push_back(Unpremultiply(sum, total));
        return result;
    }
};

// Only whole pixels repeated: the bytes stay exactly, the colour under alpha 0 included.
TRgbaPicture Repeated(const TRgbaPicture& source, int width, int height) {
    const TAxis across = MakeAxis(source.Width, width);
    const TAxis down = MakeAxis(source.Height, height);
    const auto sourceWidth = static_cast<std::size_t>(source.Width);
    TRgbaPicture result{width, height, {}};
    result.Pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.Pixels.push_back(
                source.Pixels[down.Taps[y][0].Source * sourceWidth + across.Taps[x][0].Source]);
    return result;
}

// The source made each of sizes (width, height), reading it once.
std::vector<TRgbaPicture> ResampleAll(const TRgbaPicture& source,
                                      std::span<const std::pair<int, int>> sizes) {
    assert(source.Width > 0 && source.Height > 0);
    std::vector<TRgbaPicture> results(sizes.size());
    std::vector<TTarget> targets;
    std::vector<std::size_t> made;  // which result each target becomes
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto [width, height] = sizes[i];
        assert(width > 0 && height > 0);
        if (width % source.Width == 0 && height % source.Height == 0) {
            results[i] = Repeated(source, width, height);
            continue;
        }
        targets.emplace_back(source.Width, source.Height, width, height);
        made.push_back(i);
    }
    if (targets.empty()) return results;
    const auto sourceWidth = static_cast<std::size_t>(source.Width);
    std::vector<TPremultiplied> line(sourceWidth);
    for (int y = 0; y < source.Height; ++y) {
        const std::uint32_t* pixels = source.Pixels.data() + y * sourceWidth;
        for (std::size_t x = 0; x < sourceWidth; ++x) line[x] = Premultiply(pixels[x]);
        for (TTarget& target : targets) target.Add(y, line);
    }
    for (std::size_t t = 0; t < targets.size(); ++t) results[made[t]] = targets[t].Picture();
    return results;
}

TRgbaPicture PlacedInSquare(const TRgbaPicture& fitted, const TRect& place, int size) {
    TRgbaPicture result{size, size, {}};
    result.Pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    for (int y = 0; y < fitted.Height; ++y)
        std::copy_n(
            fitted.Pixels.data() + static_cast<std::size_t>(y) * fitted.Width, fitted.Width,
            result.Pixels.data() + static_cast<std::size_t>(place.Top + y) * size + place.Left);
    return result;
}

}  // namespace

std::uint16_t LinearFromSrgb(std::uint8_t value) {
    return kLinear[value];
}

std::uint8_t SrgbFromLinear(std::uint16_t linear) {
    return EncodingTable()[linear];
}

int ScaledPixel(int at, int from, int to) {
    return static_cast<int>((2 * std::int64_t{at} + 1) * to / (2 * std::int64_t{from}));
}

TRect FitInSquare(int width, int height, int size) {
    assert(width > 0 && height > 0 && size > 0);
    const std::int64_t w = width;
    const std::int64_t h = height;
    const std::int64_t s = size;
    // The shorter side scaled as the longer one is, rounded half up.
    auto shorter = [&](std::int64_t side, std::int64_t longer) {
        return static_cast<int>(
            std::clamp<std::int64_t>((2 * side * s + longer) / (2 * longer), 1, s));
    };
    const int fittedWidth = w >= h ? size : shorter(w, h);
    const int fittedHeight = h >= w ? size : shorter(h, w);
    const int left = (size - fittedWidth) / 2;
    const int top = (size - fittedHeight) / 2;
    return {left, top, left + fittedWidth, top + fittedHeight};
}

TRgbaPicture ResamplePicture(const TRgbaPicture& source, int width, int height) {
    const std::pair<int, int> size{width, height};
    return std::move(ResampleAll(source, std::span(&size, 1)).front());
}

TRgbaPicture FitPictureInSquare(const TRgbaPicture& source, int size) {
    return std::move(FitPictureInSquares(source, std::span(&size, 1)).front());
}

std::vector<TRgbaPicture> FitPictureInSquares(const TRgbaPicture& source,
                                              std::span<const int> sizes) {
    std::vector<TRect> places;
    std::vector<std::pair<int, int>> fitted;
    for (const int size : sizes) {
        places.push_back(FitInSquare(source.Width, source.Height, size));
        fitted.emplace_back(places.back().Width(), places.back().Height());
    }
    std::vector<TRgbaPicture> pictures = ResampleAll(source, fitted);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = PlacedInSquare(pictures[i], places[i], sizes[i]);
    return pictures;
}

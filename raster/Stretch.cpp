// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/Display.h"
#include "raster/Operations.h"

namespace {

// Which source pixels each destination pixel of one axis takes. Destination
// coordinates run from First; entry i holds the source range [Begin[i], End[i]),
// already clipped to the source raster.
struct AxisMap {
    int First = 0;
    std::vector<int> Begin;
    std::vector<int> End;

    int Count() const { return static_cast<int>(Begin.size()); }
};

// floor((d * multiplier + addend) / divisor) for d = first, first + 1, ...,
// stepped without a division per pixel.
class FloorSteps {
  public:
    FloorSteps(std::int64_t first, std::int64_t multiplier, std::int64_t addend,
               std::int64_t divisor)
        : divisor_(divisor),
          stepQuotient_(multiplier / divisor),
          stepRemainder_(multiplier % divisor) {
        const std::int64_t numerator = first * multiplier + addend;
        quotient_ = numerator / divisor;
        remainder_ = numerator % divisor;
    }
    std::int64_t Value() const { return quotient_; }
    void Next() {
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            ++quotient_;
        }
    }

  private:
    std::int64_t divisor_;
    std::int64_t stepQuotient_;
    std::int64_t stepRemainder_;
    std::int64_t quotient_ = 0;
    std::int64_t remainder_ = 0;
};

// Enlarging (or keeping the size) repeats: destination d takes source
// floor(d * S / D). Reducing takes every source s with floor(s * D / S) == d,
// that is s in [ceil(d * S / D), ceil((d + 1) * S / D)).
AxisMap MapAxis(int dstStart, int dstLength, int dstExtent, int srcStart, int srcLength,
                int srcExtent) {
    AxisMap map;
    const std::int64_t bigD = dstLength;
    const std::int64_t bigS = srcLength;
    const std::int64_t lo = std::max<std::int64_t>(dstStart, 0);
    const std::int64_t hi = std::min<std::int64_t>(std::int64_t{dstStart} + bigD, dstExtent);
    if (lo >= hi) return map;
    map.Begin.reserve(static_cast<std::size_t>(hi - lo));
    map.End.reserve(static_cast<std::size_t>(hi - lo));
    const bool enlarging = bigS <= bigD;
    const std::int64_t first = lo - dstStart;
    FloorSteps begins(first, bigS, enlarging ? 0 : bigD - 1, bigD);
    FloorSteps ends(first + 1, bigS, bigD - 1, bigD);
    for (std::int64_t p = lo; p < hi; ++p, begins.Next(), ends.Next()) {
        const std::int64_t begin = std::max<std::int64_t>(begins.Value() + srcStart, 0);
        const std::int64_t end = std::min<std::int64_t>(
            (enlarging ? begins.Value() + 1 : ends.Value()) + srcStart, srcExtent);
        // The ranges move monotonically, so the covered destinations are contiguous.
        if (begin >= end) {
            if (map.Begin.empty()) continue;
            break;
        }
        if (map.Begin.empty()) map.First = static_cast<int>(p);
        map.Begin.push_back(static_cast<int>(begin));
        map.End.push_back(static_cast<int>(end));
    }
    return map;
}

// Enlarging gives each source pixel of an axis a run of destinations: source s
// (counted from the rectangle) covers destinations [ceil(s * D / S),
// ceil((s + 1) * D / S)), which is the same as destination d taking
// floor(d * S / D). Runs are clipped to both rasters.
struct Run {
    int Source;
    int First;
    int Length;
};

std::vector<Run> EnlargeAxis(int dstStart, int dstLength, int dstExtent, int srcStart,
                             int srcLength, int srcExtent) {
    std::vector<Run> runs;
    const std::int64_t bigD = dstLength;
    const std::int64_t bigS = srcLength;
    const int firstSource = std::max(srcStart, 0);
    const int endSource =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{srcStart} + bigS, srcExtent));
    for (int source = firstSource; source < endSource; ++source) {
        const std::int64_t s = source - srcStart;
        const std::int64_t from =
            std::max<std::int64_t>(dstStart + (s * bigD + bigS - 1) / bigS, 0);
        const std::int64_t to =
            std::min<std::int64_t>(dstStart + ((s + 1) * bigD + bigS - 1) / bigS, dstExtent);
        if (from < to)
            runs.push_back({source, static_cast<int>(from), static_cast<int>(to - from)});
    }
    return runs;
}

// Each source row is expanded once, a run of equal pixels at a time, converted
// on the way; the destination rows that repeat it are plain copies.
template <class Image, class Convert>
TRect Enlarge(Image& dst, const TRect& dstRect, const TRaster& src, const TRect& srcRect,
              Convert convert) {
    const std::vector<Run> columns = EnlargeAxis(dstRect.Left, dstRect.Width(), dst.Width(),
                                                 srcRect.Left, srcRect.Width(), src.Width());
    const std::vector<Run> rows = EnlargeAxis(dstRect.Top, dstRect.Height(), dst.Height(),
                                              srcRect.Top, srcRect.Height(), src.Height());
    if (columns.empty() || rows.empty()) return {};
    const int left = columns.front().First;
    const int right = columns.back().First + columns.back().Length;
    const int n = right - left;
    for (const Run& row : rows) {
        const TColor* in = src.Row(row.Source);
        auto* const out = dst.Row(row.First) + left;
        auto* next = out;
        auto* const end = out + n;
        // Four pixels a store. A run may write up to three pixels past its end,
        // which the runs after it write over; near the row's end it is exact.
        for (const Run& run : columns) {
            const auto value = convert(in[run.Source]);
            if (((run.Length + 3) & ~3) <= end - next) {
                for (int k = 0; k < run.Length; k += 4) {
                    next[k] = value;
                    next[k + 1] = value;
                    next[k + 2] = value;
                    next[k + 3] = value;
                }
            } else {
                std::fill_n(next, run.Length, value);
            }
            next += run.Length;
        }
        for (int i = 1; i < row.Length; ++i) std::copy_n(out, n, dst.Row(row.First + i) + left);
    }
    return {left, rows.front().First, right, rows.back().First + rows.back().Length};
}

// BLACKONWHITE: the source pixels that meet on one destination pixel are AND-ed.
template <class Image, class Convert>
void Reduce(Image& dst, const AxisMap& xs, const AxisMap& ys, const TRaster& src, Convert convert) {
    for (int i = 0; i < ys.Count(); ++i) {
        auto* out = dst.Row(ys.First + i) + xs.First;
        for (int j = 0; j < xs.Count(); ++j) {
            TColor combined = ~TColor{0};
            for (int sy = ys.Begin[i]; sy < ys.End[i]; ++sy) {
                const TColor* in = src.Row(sy);
                for (int sx = xs.Begin[j]; sx < xs.End[j]; ++sx) combined &= in[sx];
            }
            out[j] = convert(combined);
        }
    }
}

// Writes the stretched pixels into dst and answers the rectangle written, empty
// when nothing was.
template <class Image, class Convert>
TRect Stretch(Image& dst, const TRect& dstRect, const TRaster& src, const TRect& srcRect,
              Convert convert) {
    if (dstRect.IsEmpty() || srcRect.IsEmpty()) return {};
    if (srcRect.Width() <= dstRect.Width() && srcRect.Height() <= dstRect.Height())
        return Enlarge(dst, dstRect, src, srcRect, convert);
    const AxisMap xs = MapAxis(dstRect.Left, dstRect.Width(), dst.Width(), srcRect.Left,
                               srcRect.Width(), src.Width());
    const AxisMap ys = MapAxis(dstRect.Top, dstRect.Height(), dst.Height(), srcRect.Top,
                               srcRect.Height(), src.Height());
    if (xs.Count() == 0 || ys.Count() == 0) return {};
    Reduce(dst, xs, ys, src, convert);
    return {xs.First, ys.First, xs.First + xs.Count(), ys.First + ys.Count()};
}

TColor Same(TColor c) {
    return c;
}

}  // namespace

// Mirroring by negative extents is not supported: an empty or inverted
// rectangle copies nothing. Destination pixels whose source lies outside the
// source raster keep their colour.
void StretchBlt(TRaster& dst, const TRect& dstRect, const TRaster& src, const TRect& srcRect) {
    // The program converts sizes in place on one raster: read from a copy then.
    const bool sameRaster = &src == &dst;
    const TRaster detached = sameRaster ? src : TRaster();
    const TRaster& from = sameRaster ? detached : src;
    const TRect written = Stretch(dst, dstRect, from, srcRect, Same);
    if (!written.IsEmpty()) dst.Changed(written);
}

void StretchBlt(TDisplayImage& dst, const TRect& dstRect, const TRaster& src, const TRect& srcRect,
                const TBackdrop& backdrop) {
    if (!backdrop.Compose) {
        dst.Changed(Stretch(dst, dstRect, src, srcRect, ToDisplay));
        return;
    }
    const TColor back = backdrop.Colour;
    dst.Changed(Stretch(dst, dstRect, src, srcRect,
                        [back](TColor p) { return ToDisplay(ComposeOver(p, back)); }));
}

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

// Each source row is expanded once, a run of equal pixels at a time, converted
// on the way; the destination rows that repeat it are plain copies.
template <class Image, class Convert>
void Enlarge(Image& dst, const AxisMap& xs, const AxisMap& ys, const TRaster& src,
             Convert convert) {
    struct Run {
        int Source;
        int Length;
    };
    std::vector<Run> runs;
    for (int j = 0; j < xs.Count(); ++j) {
        if (!runs.empty() && runs.back().Source == xs.Begin[j]) {
            ++runs.back().Length;
        } else {
            runs.push_back({xs.Begin[j], 1});
        }
    }
    const int n = xs.Count();
    const auto* expanded = dst.Row(0);
    int expandedRow = -1;
    for (int i = 0; i < ys.Count(); ++i) {
        auto* out = dst.Row(ys.First + i) + xs.First;
        const int sy = ys.Begin[i];
        if (sy == expandedRow) {
            std::copy_n(expanded, n, out);
            continue;
        }
        const TColor* in = src.Row(sy);
        auto* next = out;
        for (const Run& run : runs) next = std::fill_n(next, run.Length, convert(in[run.Source]));
        expanded = out;
        expandedRow = sy;
    }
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
    const AxisMap xs = MapAxis(dstRect.Left, dstRect.Width(), dst.Width(), srcRect.Left,
                               srcRect.Width(), src.Width());
    const AxisMap ys = MapAxis(dstRect.Top, dstRect.Height(), dst.Height(), srcRect.Top,
                               srcRect.Height(), src.Height());
    if (xs.Count() == 0 || ys.Count() == 0) return {};
    if (srcRect.Width() <= dstRect.Width() && srcRect.Height() <= dstRect.Height()) {
        Enlarge(dst, xs, ys, src, convert);
    } else {
        Reduce(dst, xs, ys, src, convert);
    }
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
    if (!Stretch(dst, dstRect, from, srcRect, Same).IsEmpty()) dst.Changed();
}

void StretchBlt(TDisplayImage& dst, const TRect& dstRect, const TRaster& src,
                const TRect& srcRect) {
    dst.Changed(Stretch(dst, dstRect, src, srcRect, ToDisplay));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "raster/Canvas.h"
#include "raster/Display.h"
#include "raster/Operations.h"

namespace {

constexpr std::size_t kFrameBytes = 256 * 256 * sizeof(TDisplayPixel);

// The magnified view drawn whole, as after a zoom step: 32 × 32 at zoom 8,
// written in the display's format.
void BM_StretchIconToView(benchmark::State& state) {
    TRaster surface(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) surface.SetPixel(x, y, RGB(x * 8, y * 8, (x ^ y) * 8));
    }
    TDisplayImage view;
    view.SetSize(256, 256);
    for (auto _ : state) {
        StretchBlt(view, {0, 0, 256, 256}, surface, {0, 0, 32, 32});
        benchmark::DoNotOptimize(view.Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_StretchIconToView);

// A diagonal across the 32 × 32 surface with a pen of 1 and of 3 pixels, in the
// raster alone: no view is told.
void BM_LineAcrossSurface(benchmark::State& state) {
    TRaster surface(32, 32);
    TCanvas canvas(surface);
    canvas.Pen.Width = static_cast<int>(state.range(0));
    for (auto _ : state) {
        canvas.MoveTo(0, 3);
        canvas.LineTo(31, 28);
        benchmark::DoNotOptimize(surface.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LineAcrossSurface)->Arg(1)->Arg(3);

// Each pass fills the whole surface, alternating black and white; the raster
// alone, no view.
void BM_FloodWholeSurface(benchmark::State& state) {
    TRaster surface(32, 32, clWhite);
    TCanvas canvas(surface);
    bool white = true;
    for (auto _ : state) {
        canvas.Brush.Color = white ? clBlack : clWhite;
        canvas.FloodFill(16, 16, white ? clWhite : clBlack, fsSurface);
        white = !white;
        benchmark::DoNotOptimize(surface.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodWholeSurface);

}  // namespace

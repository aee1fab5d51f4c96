#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "raster/Canvas.h"
#include "raster/Operations.h"

namespace {

constexpr std::size_t kFrameBytes = 256 * 256 * sizeof(TColor);

// The reference: one 256 × 256 frame. Both buffers start on 64-byte
// boundaries with a gap between them; back-to-back buffers whose distance is
// just past a multiple of 4 KiB make memcpy many times slower here.
void BM_MemcpyFrame(benchmark::State& state) {
    constexpr std::size_t kGap = 64 * 1024 + 512;
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> block(
        static_cast<char*>(std::aligned_alloc(64, 2 * kFrameBytes + kGap)));
    char* const source = block.get();
    char* const destination = block.get() + kFrameBytes + kGap;
    std::memset(source, 0x5A, kFrameBytes);
    std::memset(destination, 0, kFrameBytes);
    for (auto _ : state) {
        std::memcpy(destination, source, kFrameBytes);
        benchmark::DoNotOptimize(destination);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame);

// The magnified view's repaint on every mouse move: 32 × 32 at zoom 8.
void BM_StretchIconToView(benchmark::State& state) {
    TRaster surface(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) surface.SetPixel(x, y, RGB(x * 8, y * 8, (x ^ y) * 8));
    }
    TRaster view(256, 256);
    for (auto _ : state) {
        StretchBlt(view, {0, 0, 256, 256}, surface, {0, 0, 32, 32});
        benchmark::DoNotOptimize(view.Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_StretchIconToView);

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

// Each pass fills the whole surface, alternating black and white.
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

BENCHMARK_MAIN();

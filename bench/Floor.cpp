// SPDX-License-Identifier: GPL-3.0-or-later
#include "Floor.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kFrameBytes = 256 * 256 * 4;

// Both buffers start on 64-byte boundaries with a gap between them: back-to-back
// buffers whose distance is just past a multiple of 4 KiB make memcpy many times
// slower here.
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

}  // namespace

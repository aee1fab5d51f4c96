// SPDX-License-Identifier: GPL-3.0-or-later
#include "InflateCount.h"

#include <zlib.h>

#include <dlfcn.h>

#include <atomic>

namespace {

// Counts the bytes zlib puts out: the inflate defined here takes the calls, passes them on and
// adds the growth of total_out to this counter.
std::atomic<std::uint64_t> gInflatedBytes{0};

}  // namespace

extern "C" int inflate(z_streamp stream, int flush) {
    using TInflate = int (*)(z_streamp, int);
    // RTLD_NEXT looks past this definition; finding itself, the wrapper would recurse without end.
    static const auto real = reinterpret_cast<TInflate>(dlsym(RTLD_NEXT, "inflate"));
    const uLong before = stream->total_out;
    const int result = real(stream, flush);
    gInflatedBytes += stream->total_out - before;
    return result;
}

std::uint64_t InflatedBytes() {
    return gInflatedBytes.load();
}

void ResetInflatedBytes() {
    gInflatedBytes = 0;
}

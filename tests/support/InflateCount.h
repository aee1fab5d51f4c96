// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The work libpng does, counted in bytes that zlib inflates, through a
// wrapper around zlib's own inflate that this program puts in front of the
// library's.

#include <cstdint>

std::uint64_t InflatedBytes();
void ResetInflatedBytes();

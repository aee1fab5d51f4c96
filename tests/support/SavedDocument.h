// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "editor/Document.h"

// What Save writes for the file opened with its first entry of size × size
// current, that page drawn over with surface (a 32 × 32 one for smaller
// pages, as the window's) and stored in format. Fails the test, giving
// nothing, where the file has no such entry.
std::vector<std::uint8_t> SavedRedrawn(const std::vector<std::uint8_t>& file, int size,
                                       const TRaster& surface, PageFormat format,
                                       TColor back = clWhite);

#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "raster/IconPicture.h"

struct IconReadResult {
    TIconPicture Picture;
    std::string Error;  // empty on success; a Russian reason otherwise
};

// Reads an icon (.ico) or cursor (.cur) file held in memory and decodes the
// one image the editor wants: the deepest 32 × 32 entry, else the deepest
// 16 × 16, else the first. A valid file with no images gives success with an
// empty picture. Never shows anything.
IconReadResult ReadIcon(std::span<const std::uint8_t> file);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "raster/Raster.h"

// Other programs run as the interoperability tests' oracles.

struct ToolRun {
    int exitStatus = -1;
    std::string output;  // standard output and error together
};

// Runs a shell command line and collects what it printed.
ToolRun RunCommand(const std::string& command);

// What the decoder scripts in tests/tools print for a picture they read: a
// line "WxH", then a line per row, top row first, of space-separated cells,
// RRGGBB for an opaque pixel and transparentCell where transparent(pixel).
// This is the top-left size square of the surface as the tests expect it.
std::string DecoderText(const TRaster& surface, int size,
                        const std::function<bool(TColor)>& transparent,
                        const std::string& transparentCell = "------");

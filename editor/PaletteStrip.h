// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/Canvas.h"

// A sunken colour field: a two-pixel sunken border around a solid fill, so a
// 16 × 16 cell shows 12 × 12 pixels of colour.
void DrawSwatch(TCanvas& canvas, int x, int y, int width, int height, TColor colour);

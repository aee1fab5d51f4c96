// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/Raster.h"

// Mirrors and quarter turns of the top-left size × size square of a raster;
// the pixels outside it keep their place and colour.
enum class TSquareTurn { FlipHorizontal, FlipVertical, Clockwise, CounterClockwise };

void TurnSquare(TRaster& raster, int size, TSquareTurn turn);

// Where the pixel at point of the square lands after TurnSquare.
TPoint TurnedPoint(TPoint point, int size, TSquareTurn turn);

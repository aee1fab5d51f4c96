// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/Rect.h"

// Where a figure drag ends while Shift is held, both in icon pixels.

// A line's end moved to the nearest point on the horizontal, the vertical or
// a diagonal through the anchor.
TPoint SnapLineEnd(TPoint anchor, TPoint end);

// The end of the largest square box, keeping the anchor corner, inside the
// box the drag spans. The box rule is the figures' own: dragged left of or
// above the anchor, the anchor's column or row lies outside the box.
TPoint SquareBoxEnd(TPoint anchor, TPoint end);

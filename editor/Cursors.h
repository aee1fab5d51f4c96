// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Application.h"

// The program's own entries in the application's cursor table; crArrow is the
// standard arrow.
enum CursorName : int {
    crPen = 1,
    crPipette = 2,
    crFlood = 3,
    crScale = 4,
    crFigures = 5,
};

// A cursor picture among the compiled-in resources, with its hot spot.
struct CursorPicture {
    CursorName name;
    const char* file;
    int hotX;
    int hotY;
};

inline constexpr CursorPicture kCursorPictures[] = {
    {crPen, ":/cursors/pen.xpm", 12, 24},         {crPipette, ":/cursors/pipetka.xpm", 8, 23},
    {crFlood, ":/cursors/flood.xpm", 8, 22},      {crScale, ":/cursors/scale.xpm", 10, 9},
    {crFigures, ":/cursors/figures.xpm", 16, 16},
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/Raster.h"

// Raster operation codes of the block transfers.
enum TRasterOp : unsigned {
    SRCCOPY = 0x00CC0020u,
    SRCERASE = 0x00440328u,  // source AND NOT destination
};

// Copies src's srcRect onto dst's dstRect. Enlarging repeats pixels; reducing
// ANDs the eliminated pixels together (BLACKONWHITE). dst and src may be the
// same raster, with overlapping rectangles.
void StretchBlt(TRaster& dst, const TRect& dstRect, const TRaster& src, const TRect& srcRect);

void BitBlt(TRaster& dst, int x, int y, int width, int height, const TRaster& src, int srcX,
            int srcY, TRasterOp rop);

// Every pixel of r takes the bitwise complement of its colour and keeps its alpha.
void InvertRect(TRaster& dst, const TRect& r);

// Fills r with a temporary solid brush of the colour.
void FillRect(TRaster& dst, const TRect& r, TColor colour);

inline constexpr unsigned BDR_SUNKENOUTER = 0x0002;
inline constexpr unsigned BDR_SUNKENINNER = 0x0008;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr unsigned BF_LEFT = 0x0001;
inline constexpr unsigned BF_TOP = 0x0002;
inline constexpr unsigned BF_RIGHT = 0x0004;
inline constexpr unsigned BF_BOTTOM = 0x0008;
inline constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// Classic three-dimensional border colours of a sunken edge.
inline constexpr TColor clEdgeShadow = 0x808080u;      // outer top/left
inline constexpr TColor clEdgeHighlight = 0xFFFFFFu;   // outer bottom/right
inline constexpr TColor clEdgeDarkShadow = 0x404040u;  // inner top/left
inline constexpr TColor clEdgeLight = 0xC0C0C0u;       // inner bottom/right

// Only EDGE_SUNKEN with BF_RECT is drawn: a two-pixel border inside r.
void DrawEdge(TRaster& dst, const TRect& r, unsigned edge, unsigned flags);

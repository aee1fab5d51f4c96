// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Operations.h"

#include "raster/Paint.h"

void BitBlt(TRaster& dst, int x, int y, int width, int height, const TRaster& src, int srcX,
            int srcY, TRasterOp rop) {
    if (rop != SRCCOPY && rop != SRCERASE) return;
    // Only pixels that lie inside both rasters take part.
    const int dx = x - srcX;
    const int dy = y - srcY;
    const TRect srcOnDst{dx, dy, src.Width() + dx, src.Height() + dy};
    const TRect c = dst.Clip(Intersect({x, y, x + width, y + height}, srcOnDst));
    if (c.IsEmpty()) return;

    // A copy of the source keeps overlapping blocks of one raster correct.
    const bool sameRaster = &src == &dst;
    const TRaster detached = sameRaster ? src : TRaster();
    const TRaster& from = sameRaster ? detached : src;
    // Only the pixels that differ count as changed: restoring a snapshot
    // repaints just what was drawn over it.
    TRect changed;
    for (int row = c.Top; row < c.Bottom; ++row) {
        const TColor* in = from.Row(row - dy) + (c.Left - dx);
        TColor* out = dst.Row(row) + c.Left;
        const int n = c.Width();
        for (int i = 0; i < n; ++i) {
            const TColor next = rop == SRCCOPY ? in[i] : in[i] & ~out[i] & kColorBits;
            if (next == out[i]) continue;
            out[i] = next;
            changed = Union(changed, {c.Left + i, row, c.Left + i + 1, row + 1});
        }
    }
    if (!changed.IsEmpty()) dst.Changed(changed);
}

void InvertRect(TRaster& dst, const TRect& r) {
    const TRect c = dst.Clip(r);
    if (c.IsEmpty()) return;
    for (int y = c.Top; y < c.Bottom; ++y) {
        TColor* row = dst.Row(y);
        for (int x = c.Left; x < c.Right; ++x) row[x] ^= kColorBits;
    }
    dst.Changed(c);
}

void FillRect(TRaster& dst, const TRect& r, TColor colour) {
    if (PaintRect(dst, r, colour)) dst.Changed(r);
}

void DrawEdge(TRaster& dst, const TRect& r, unsigned edge, unsigned flags) {
    if (edge != EDGE_SUNKEN || flags != BF_RECT || r.IsEmpty()) return;
    const int l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom;
    // The bottom/right colours own the top-right and bottom-left corners of each ring.
    bool drawn = PaintRect(dst, {l, t, rt - 1, t + 1}, clEdgeShadow);
    drawn |= PaintRect(dst, {l, t, l + 1, b - 1}, clEdgeShadow);
    drawn |= PaintRect(dst, {l, b - 1, rt, b}, clEdgeHighlight);
    drawn |= PaintRect(dst, {rt - 1, t, rt, b}, clEdgeHighlight);
    drawn |= PaintRect(dst, {l + 1, t + 1, rt - 2, t + 2}, clEdgeDarkShadow);
    drawn |= PaintRect(dst, {l + 1, t + 1, l + 2, b - 2}, clEdgeDarkShadow);
    drawn |= PaintRect(dst, {l + 1, b - 2, rt - 1, b - 1}, clEdgeLight);
    drawn |= PaintRect(dst, {rt - 2, t + 1, rt - 1, b - 1}, clEdgeLight);
    if (drawn) dst.Changed(r);
}

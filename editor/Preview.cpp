// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Preview.h"

namespace {

TColor BackgroundAt(int background, int x, int y) {
    if (background < TPreviewLayout::kBackgrounds - 1) return TPreviewLayout::kPlain[background];
    const int cell = TPreviewLayout::kCheckerCell;
    return TPreviewLayout::kChecker[((x / cell) + (y / cell)) % 2];
}

}  // namespace

TRaster RenderPreview(const TRaster& surface, int iconSize, bool useTransparency, TColor back) {
    const TPreviewLayout layout(iconSize);
    TRaster preview(layout.Width(), layout.Height());
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        const int left = b * layout.CellWidth();
        for (int y = 0; y < layout.Height(); ++y)
            for (int x = left; x < left + layout.CellWidth(); ++x)
                preview.SetPixel(x, y, BackgroundAt(b, x - left, y));
        for (const int scale : {1, 2}) {
            const TPoint at = scale == 1 ? layout.OneToOne(b) : layout.Doubled(b);
            for (int y = 0; y < iconSize * scale; ++y) {
                for (int x = 0; x < iconSize * scale; ++x) {
                    const TColor pixel = surface.Pixel(x / scale, y / scale);
                    if (useTransparency && pixel == back) continue;
                    preview.SetPixel(at.X + x, at.Y + y, pixel);
                }
            }
        }
    }
    return preview;
}

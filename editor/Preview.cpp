// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Preview.h"

#include <cstddef>
#include <cstdint>

#include "raster/Alpha.h"
#include "raster/Exchange.h"

namespace {

TColor BackgroundAt(int background, int x, int y) {
    if (background < TPreviewLayout::kBackgrounds - 1) return TPreviewLayout::kPlain[background];
    const int cell = TPreviewLayout::kCheckerCell;
    return TPreviewLayout::kChecker[((x / cell) + (y / cell)) % 2];
}

}  // namespace

TRaster RenderPreview(const TRaster& surface, int iconSize, bool useTransparency, TColor back,
                      bool keepAlpha) {
    const TRgbaPicture saved = ExportPicture(surface, iconSize, useTransparency, back, keepAlpha);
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
                    const std::uint32_t rgba =
                        saved.Pixels[static_cast<std::size_t>(y / scale * iconSize + x / scale)];
                    const TColor pixel = WithAlpha(rgba, static_cast<std::uint8_t>(rgba >> 24));
                    preview.SetPixel(at.X + x, at.Y + y,
                                     ComposeOver(pixel, preview.Pixel(at.X + x, at.Y + y)));
                }
            }
        }
    }
    return preview;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Preview.h"

#include <algorithm>

#include "raster/Alpha.h"
#include "raster/Display.h"

namespace {

TColor BackgroundAt(int background, int x, int y) {
    if (background < TPreviewLayout::kBackgrounds - 1) return TPreviewLayout::kPlain[background];
    return CheckerAt(x, y, TPreviewLayout::kCheckerCell);
}

// The icon pixels inside area (icon coordinates) over every background at
// both scales; the backgrounds themselves are left as they are.
void DrawIcon(TRaster& preview, const TRaster& surface, const TPreviewLayout& layout,
              const TRect& area, bool useTransparency, TColor back, bool keepAlpha) {
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        const int left = b * layout.CellWidth();
        for (const int scale : {1, 2}) {
            const TPoint at = scale == 1 ? layout.OneToOne(b) : layout.Doubled(b);
            for (int y = area.Top * scale; y < area.Bottom * scale; ++y) {
                const int py = at.Y + y;
                for (int x = area.Left * scale; x < area.Right * scale; ++x) {
                    const int px = at.X + x;
                    const TColor pixel = SavedPixel(surface.Pixel(x / scale, y / scale),
                                                    useTransparency, back, keepAlpha);
                    preview.SetPixel(px, py, ComposeOver(pixel, BackgroundAt(b, px - left, py)));
                }
            }
        }
    }
}

void DrawBackgrounds(TRaster& preview, const TPreviewLayout& layout) {
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        const int left = b * layout.CellWidth();
        for (int y = 0; y < layout.Height(); ++y)
            for (int x = left; x < left + layout.CellWidth(); ++x)
                preview.SetPixel(x, y, BackgroundAt(b, x - left, y));
    }
}

}  // namespace

TRaster RenderPreview(const TRaster& surface, int iconSize, bool useTransparency, TColor back,
                      bool keepAlpha) {
    const TPreviewLayout layout(iconSize);
    TRaster preview(layout.Width(), layout.Height());
    DrawBackgrounds(preview, layout);
    DrawIcon(preview, surface, layout, {0, 0, iconSize, iconSize}, useTransparency, back,
             keepAlpha);
    return preview;
}

std::vector<TRect> TPreviewPainter::Update(TRaster& preview, const TRaster& surface, int iconSize,
                                           bool useTransparency, TColor back, bool keepAlpha) {
    const TPreviewLayout layout(iconSize);
    const bool whole = !drawn_ || iconSize != iconSize_ || useTransparency != useTransparency_ ||
                       back != back_ || keepAlpha != keepAlpha_;
    const auto side = static_cast<std::size_t>(iconSize);
    shown_.resize(side * side);
    // Where the picture differs from what the preview shows; most rows do not.
    TRect changed;
    for (int y = 0; y < iconSize; ++y) {
        const TColor* row = surface.Row(y);
        TColor* shown = shown_.data() + y * side;
        if (!whole && std::equal(row, row + iconSize, shown)) continue;
        for (int x = 0; x < iconSize; ++x) {
            if (!whole && row[x] == shown[x]) continue;
            shown[x] = row[x];
            changed = Union(changed, {x, y, x + 1, y + 1});
        }
    }
    drawn_ = true;
    iconSize_ = iconSize;
    useTransparency_ = useTransparency;
    back_ = back;
    keepAlpha_ = keepAlpha;
    if (whole) {
        DrawBackgrounds(preview, layout);
        DrawIcon(preview, surface, layout, {0, 0, iconSize, iconSize}, useTransparency, back,
                 keepAlpha);
        return {{0, 0, layout.Width(), layout.Height()}};
    }
    if (changed.IsEmpty()) return {};
    DrawIcon(preview, surface, layout, changed, useTransparency, back, keepAlpha);
    std::vector<TRect> drawn;
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        for (const int scale : {1, 2}) {
            const TPoint at = scale == 1 ? layout.OneToOne(b) : layout.Doubled(b);
            drawn.push_back({at.X + changed.Left * scale, at.Y + changed.Top * scale,
                             at.X + changed.Right * scale, at.Y + changed.Bottom * scale});
        }
    }
    return drawn;
}

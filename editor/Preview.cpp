// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Preview.h"

#include <algorithm>

#include "raster/Alpha.h"
#include "raster/Display.h"

// Lays out and draws an icon over several backgrounds at one or two scales. The layout fixes the
// cells and icon origins first; drawing then composes each icon pixel over a background colour
// computed from its position, not over what the raster holds, so pixels can be redrawn any number
// of times without alpha building up. RenderPreview draws everything afresh, while TPreviewPainter
// remembers the last surface pixels and options and redraws just the box around the changes.
TPreviewLayout::TPreviewLayout(int iconSize) : IconSize(iconSize) {
    // The first arrangement that fits; the last fits every page.
    [&] {
        for (const bool doubles : {true, false})
            for (const int columns : {kBackgrounds, 3}) {
                // Width() and Height() read these two members, so both are set before the test and
                // keep the first fitting pair. Size 48 fits doubled in five columns (840 × 112),
                // 64 needs three (648 × 288), and 256 drops the doubles (816 × 544).
                Doubles = doubles;
                Columns = columns;
                if (Width() <= kMostWidth && Height() <= kMostHeight) return;
            }
    }();
    Place();
}

void TPreviewLayout::Place() {
    for (int b = 0; b < kBackgrounds; ++b) {
        const int row = b < Columns ? 0 : 1;
        const int index = row == 0 ? b : b - Columns;
        const int inRow = row == 0 ? Columns : kBackgrounds - Columns;
        const int top = row * CellHeight();
        // Multiplying before dividing makes neighbours share an edge and the last cell end at
        // Width(): at size 65 the two lower cells span 0 to 328 and 328 to 657.
        const TRect cell{index * Width() / inRow, top, (index + 1) * Width() / inRow,
                         top + CellHeight()};
        cells_[b] = cell;
        // At size 48 a 168-pixel cell holds 152 pixels of content, so the 1× icon starts at 8, 32
        // within it and the 2× icon at 64, 8.
        oneToOne_[b] = {cell.Left + (cell.Width() - ContentWidth()) / 2,
                        cell.Top + kMargin + (Doubles ? IconSize / 2 : 0)};
        doubled_[b] = {oneToOne_[b].X + IconSize + kMargin, cell.Top + kMargin};
    }
}

namespace {

// Calls place(scale, at) for each scale the layout shows the icon at over the background.
template <class Place>
void ForEachScale(const TPreviewLayout& layout, int background, Place&& place) {
    place(1, layout.OneToOne(background));
    if (layout.Doubles) place(2, layout.Doubled(background));
}

TColor BackgroundAt(int background, int x, int y) {
    if (background < TPreviewLayout::kBackgrounds - 1) return TPreviewLayout::kPlain[background];
    return CheckerAt(x, y, TPreviewLayout::kCheckerCell);
}

// The icon pixels inside area (icon coordinates) over every background at
// each scale; the backgrounds themselves are left as they are.
void DrawIcon(TRaster& preview, const TRaster& surface, const TPreviewLayout& layout,
              const TRect& area, bool useTransparency, TColor back, bool keepAlpha) {
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            // Does not depend on the background, so it is worked out once for all the cells.
            const TColor pixel = SavedPixel(surface.Pixel(x, y), useTransparency, back, keepAlpha);
            for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
                const TRect cell = layout.Cell(b);
                ForEachScale(layout, b, [&](int scale, TPoint at) {
                    for (int py = at.Y + y * scale; py < at.Y + (y + 1) * scale; ++py)
                        for (int px = at.X + x * scale; px < at.X + (x + 1) * scale; ++px)
                            preview.SetPixel(
                                px, py,
                                ComposeOver(pixel, BackgroundAt(b, px - cell.Left, py - cell.Top)));
                });
            }
        }
}

void DrawBackgrounds(TRaster& preview, const TPreviewLayout& layout) {
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        const TRect cell = layout.Cell(b);
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                preview.SetPixel(x, y, BackgroundAt(b, x - cell.Left, y - cell.Top));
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
    // shown_ holds raw surface pixels, so a changed option alters the preview without showing up
    // in the comparison below; it has to force a full redraw.
    const bool whole = !drawn_ || iconSize != iconSize_ || useTransparency != useTransparency_ ||
                       back != back_ || keepAlpha != keepAlpha_;
    if (!drawn_ || iconSize != iconSize_) layout_ = TPreviewLayout(iconSize);
    const TPreviewLayout& layout = layout_;
    const auto side = static_cast<std::size_t>(iconSize);
    // After a change of size the old entries sit at the wrong places, but whole is then set and
    // every entry is overwritten.
    shown_.resize(side * side);
    // Where the picture differs from what the preview shows; most rows do not,
    // and where the surface's rows follow each other as the shown ones do,
    // rows that did not change are passed over a block at a time.
    const int blockRows = surface.Width() == iconSize ? std::max(1, 256 / iconSize) : 1;
    TRect changed;
    for (int y = 0; y < iconSize;) {
        const int end = std::min(y + blockRows, iconSize);
        // One comparison spans several rows: 8 at size 32. A surface of another width is compared
        // row by row, since its rows do not line up with the shown ones.
        if (!whole && std::equal(surface.Row(y), surface.Row(y) + (end - y) * side,
                                 shown_.data() + y * side)) {
            y = end;
            continue;
        }
        for (; y < end; ++y) {
            const TColor* row = surface.Row(y);
            TColor* shown = shown_.data() + y * side;
            if (!whole && std::equal(row, row + iconSize, shown)) continue;
            for (int x = 0; x < iconSize; ++x) {
                if (!whole && row[x] == shown[x]) continue;
                shown[x] = row[x];
                // Grows a single bounding box, so two changed pixels in opposite corners redraw
                // the whole icon.
                changed = Union(changed, {x, y, x + 1, y + 1});
            }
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
    // The backgrounds need no repainting first, even where a pixel has become transparent, because
    // composing supplies the background colour.
    DrawIcon(preview, surface, layout, changed, useTransparency, back, keepAlpha);
    std::vector<TRect> drawn;
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        ForEachScale(layout, b, [&](int scale, TPoint at) {
            // A changed box of 3, 4, 5, 6 at 2× from origin 64, 8 gives 70, 16, 74, 20.
            drawn.push_back({at.X + changed.Left * scale, at.Y + changed.Top * scale,
                             at.X + changed.Right * scale, at.Y + changed.Bottom * scale});
        });
    }
    return drawn;
}

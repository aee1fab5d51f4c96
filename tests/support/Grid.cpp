// SPDX-License-Identifier: GPL-3.0-or-later
#include "Grid.h"

#include <gtest/gtest.h>

// Turns pictures written as text into rasters and back, so tests can draw and compare them as
// characters. The first row sets the width; a row of another length fails the test but is still
// drawn, its excess cells dropped. A character without a colour also fails the test and its pixel
// is not set. In the other direction RowsOf looks pixels up in the legend, and Picture joins the
// rows into one string.
TRaster RasterFrom(const Grid& rows, const Legend& legend) {
    const int height = static_cast<int>(rows.size());
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    TRaster raster(width, height);
    for (int y = 0; y < height; ++y) {
        EXPECT_EQ(static_cast<int>(rows[y].size()), width) << "ragged row " << y;
        for (int x = 0; x < width && x < static_cast<int>(rows[y].size()); ++x) {
            const auto colour = legend.find(rows[y][x]);
            if (colour == legend.end()) {
                ADD_FAILURE() << "no colour for '" << rows[y][x] << "'";
                continue;
            }
            raster.SetPixel(x, y, colour->second);
        }
    }
    return raster;
}

Grid RowsOf(const TRaster& raster, TRect region, const Legend& legend) {
    Grid rows;
    for (int y = region.Top; y < region.Bottom; ++y) {
        std::string row;
        for (int x = region.Left; x < region.Right; ++x) {
            char shown = '?';
            // The loop does not stop at a match, so of two symbols with one colour the later in
            // key order is shown.
            for (const auto& [symbol, colour] : legend) {
                if (colour == raster.Pixel(x, y)) shown = symbol;
            }
            row += shown;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Picture(const TRaster& raster, const Legend& legend) {
    return Picture(RowsOf(raster, raster.Bounds(), legend));
}

std::string Picture(const Grid& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + '\n';
    return text;
}

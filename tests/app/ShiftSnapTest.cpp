// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include "editor/ShiftSnap.h"

void PrintTo(const TPoint& p, std::ostream* out) {
    *out << "(" << p.X << ", " << p.Y << ")";
}

namespace {

constexpr TPoint kAnchor{10, 10};

TEST(ShiftSnap, LineEndsOnTheNearestOfTheEightDirections) {
    struct {
        TPoint end;
        TPoint snapped;
    } const cases[]{
        {{20, 10}, {20, 10}},  // already horizontal
        {{20, 14}, {20, 10}},  // 21.8°: still horizontal
        {{20, 15}, {18, 18}},  // 26.6°: diagonal, nearest point (7.5 → 8)
        {{16, 14}, {15, 15}},  // between, down and right
        {{4, 4}, {4, 4}},      // exact diagonal up and left
        {{5, 17}, {4, 16}},    // down and left
        {{12, 0}, {10, 0}},    // 11.3° from the vertical: vertical
        {{10, 10}, {10, 10}},  // a click stays a point
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnapLineEnd(kAnchor, c.end), c.snapped) << c.end.X << "," << c.end.Y;
    }
}

TEST(ShiftSnap, SquareBoxIsTheLargestInsideTheDragKeepingTheAnchorCorner) {
    struct {
        TPoint end;
        TPoint squared;
    } const cases[]{
        {{15, 12}, {12, 12}},  // 6 × 3 box right and down: 3 × 3, columns 10..12
        {{12, 15}, {12, 12}},  // 3 × 6
        {{4, 8}, {8, 8}},      // 6 × 2 box left and up (columns 4..9, rows 8..9): 2 × 2 at 8..9
        {{13, 5}, {13, 6}},    // 4 × 5 right and up: rows 6..9
        {{10, 10}, {10, 10}},  // a click: one pixel
        {{9, 20}, {9, 10}},    // 1 wide left of the anchor: column 9, row 10
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SquareBoxEnd(kAnchor, c.end), c.squared) << c.end.X << "," << c.end.Y;
    }
}

}  // namespace

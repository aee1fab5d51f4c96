// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ShiftSnap.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Sign(int v) {
    return v < 0 ? -1 : 1;
}

}  // namespace

TPoint SnapLineEnd(TPoint anchor, TPoint end) {
    const int dx = end.X - anchor.X;
    const int dy = end.Y - anchor.Y;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    // tan 22.5° = √2 − 1 ≈ 0.4142: below it the nearest direction is the axis.
    constexpr int kTanNumerator = 4142;
    constexpr int kTanDenominator = 10000;
    if (ay * kTanDenominator <= ax * kTanNumerator) return {end.X, anchor.Y};
    if (ax * kTanDenominator <= ay * kTanNumerator) return {anchor.X, end.Y};
    // The point of the diagonal nearest the pointer, half-way rounded up.
    const int along = (ax + ay + 1) / 2;
    return {anchor.X + Sign(dx) * along, anchor.Y + Sign(dy) * along};
}

TPoint SquareBoxEnd(TPoint anchor, TPoint end) {
    // A box reaches from the anchor to the end inclusive when dragged right or
    // down, and stops short of the anchor when dragged left or up.
    auto extent = [](int from, int to) { return to >= from ? to - from + 1 : from - to; };
    auto endAt = [](int from, int to, int side) {
        return to >= from ? from + side - 1 : from - side;
    };
    const int side = std::min(extent(anchor.X, end.X), extent(anchor.Y, end.Y));
    return {endAt(anchor.X, end.X, side), endAt(anchor.Y, end.Y, side)};
}

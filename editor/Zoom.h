// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The magnifications of a page of each size. Up to 128 the view grows by one
// step at a time from 2 until it would not fit the 256 × 256 area; a larger
// page fits at 1 and can be magnified 2, 4 and 8 times, the view scrolled.

inline constexpr int kViewArea = 256;
inline constexpr int kMaxFittingSize = 128;

// The zoom a page is shown at when it becomes current: 16 for a 16 × 16, 8 for
// a 32 × 32, the largest that fits for the others.
constexpr int StartZoom(int size) {
    return size > kMaxFittingSize ? 1 : kViewArea / size;
}

// The next zoom up (direction 1) or down (-1) from zoom; 0 when there is none.
constexpr int SteppedZoom(int size, int zoom, int direction) {
    if (size <= kMaxFittingSize) {
        const int next = zoom + direction;
        return next >= 2 && size * next <= kViewArea ? next : 0;
    }
    constexpr int kSteps[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        if (kSteps[i] != zoom) continue;
        const int next = i + direction;
        return next >= 0 && next < 4 ? kSteps[next] : 0;
    }
    return 0;
}

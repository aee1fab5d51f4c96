// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The sets of sizes a whole icon is made in, largest last.

// What a Windows application icon needs: the shell's small, toolbar, normal,
// large and extra-large views.
inline constexpr std::array<int, 5> kWindowsIconSizes = {16, 24, 32, 48, 256};

// What a site's favicon.ico holds: browsers' tabs and bookmarks, and the
// desktop shortcut.
inline constexpr std::array<int, 3> kSiteIconSizes = {16, 32, 48};

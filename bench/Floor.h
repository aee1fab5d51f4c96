// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The name of the floor every benchmark is set against: one memcpy of a
// 256 × 256 frame, the least any repaint of the magnified view can cost.
inline constexpr char kFloorBenchmark[] = "BM_MemcpyFrame";

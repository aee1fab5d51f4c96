// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A colour is 0x00BBGGRR: red in the lowest byte, the top byte zero.
// Colours are compared for exact equality.
using TColor = std::uint32_t;

// What a pixel read outside a raster yields; never a colour a pixel can hold.
inline constexpr TColor clInvalid = 0xFFFFFFFFu;
inline constexpr TColor clBlack = 0x000000u;
inline constexpr TColor clWhite = 0xFFFFFFu;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor{r} | (TColor{g} << 8) | (TColor{b} << 16);
}
constexpr std::uint8_t GetRValue(TColor c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GetGValue(TColor c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t GetBValue(TColor c) {
    return static_cast<std::uint8_t>(c >> 16);
}
constexpr bool IsValidColor(TColor c) {
    return (c & 0xFF000000u) == 0;
}

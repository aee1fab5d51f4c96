// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A colour, and a pixel, is 0xTTBBGGRR: red in the lowest byte and, in the top
// byte, how transparent it is (255 − alpha). A plain colour value, top byte
// zero as the palette's colours start, is therefore an opaque pixel as it
// stands, and a fully transparent pixel still keeps a colour of its own. Colours are
// compared for exact equality, alpha included.
using TColor = std::uint32_t;

// What a pixel read outside a raster yields. It is also the value of a fully
// transparent white pixel: a reader that must tell them apart asks Contains().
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
// True for a colour without transparency: what palettes, dialogs and the
// colour planes of icon files hold.
constexpr bool IsValidColor(TColor c) {
    return (c & 0xFF000000u) == 0;
}

// The colour without its alpha: the value an opaque pixel of it has.
constexpr TColor ColourOf(TColor c) {
    return c & 0x00FFFFFFu;
}
constexpr std::uint8_t AlphaOf(TColor c) {
    return static_cast<std::uint8_t>(255u - (c >> 24));
}
constexpr TColor WithAlpha(TColor c, std::uint8_t alpha) {
    return ColourOf(c) | (TColor{255u - alpha} << 24);
}
constexpr bool IsOpaque(TColor c) {
    return (c >> 24) == 0;
}
constexpr bool IsTransparent(TColor c) {
    return (c >> 24) == 0xFFu;
}

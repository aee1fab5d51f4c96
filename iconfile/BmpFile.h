// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

// BMP files from other programs, as their headers describe them before any
// pixel is read.

// The pixels the header names (width × height, whatever their signs); none
// where the bytes start no BMP file.
std::optional<std::uint64_t> BmpFilePixels(std::span<const std::uint8_t> file);

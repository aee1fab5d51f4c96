// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/BmpFile.h"

#include <cstdlib>

#include "iconfile/IconLayout.h"

namespace {

// "BM", the file's length, two reserved words and where the pixels start;
// the bitmap header of an icon's image follows.
constexpr std::size_t kFileHeaderBytes = 14;
// The oldest header keeps its width and height in 16 bits each.
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr IconLayout::TField kCoreWidth{4, 2};
constexpr IconLayout::TField kCoreHeight{6, 2};

}  // namespace

std::optional<std::uint64_t> BmpFilePixels(std::span<const std::uint8_t> file) {
    using IconLayout::BitmapHeader;
    if (file.size() < kFileHeaderBytes + kCoreHeaderBytes || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const std::span<const std::uint8_t> header = file.subspan(kFileHeaderBytes);
    if (IconLayout::Get(header, BitmapHeader::HeaderBytes) == kCoreHeaderBytes)
        return std::uint64_t{IconLayout::Get(header, kCoreWidth)} *
               IconLayout::Get(header, kCoreHeight);
    if (header.size() < BitmapHeader::Height.End()) return std::nullopt;
    const auto side = [&](IconLayout::TField field) {
        return static_cast<std::uint64_t>(
            std::llabs(static_cast<std::int32_t>(IconLayout::Get(header, field))));
    };
    return side(BitmapHeader::Width) * side(BitmapHeader::Height);
}

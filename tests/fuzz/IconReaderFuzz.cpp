// libFuzzer entry: any bytes must give a picture or a reason, and a picture
// must be consistent with its own size.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "iconfile/IconReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IconReadResult result = ReadIcon(std::span<const std::uint8_t>(data, size));
    const TIconPicture& p = result.Picture;
    if (!result.Error.empty() && !p.IsEmpty()) std::abort();
    if (p.IsEmpty()) return 0;
    const auto pixels = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
    if (p.Width > 256 || p.Height > 256 || p.Colors.size() != pixels || p.Mask.size() != pixels ||
        (p.HasAlpha() && p.Alpha.size() != pixels))
        std::abort();
    for (const TColor c : p.Colors)
        if (!IsValidColor(c)) std::abort();
    return 0;
}

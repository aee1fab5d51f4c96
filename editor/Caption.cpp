// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Caption.h"

namespace {

// The caption was a 256-character buffer, the closing zero included.
constexpr std::size_t kCaptionCapacity = 256;

// Length of the well-formed UTF-8 sequence at text[at], or 0 when there is none
// (a stray continuation byte, a cut or overlong sequence, a surrogate).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return 0;
    return length;
}

// Counts code points. File names need not be UTF-8: each byte that starts no
// well-formed sequence counts as one character, the most any display can make
// of it, so a title that fits by this count never overflows the caption.
std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const std::size_t length = SequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
    return count;
}

}  // namespace

std::string FileTitle(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name == "." || name == "..") return {};
    return name;
}

std::string DocumentCaption(const std::string& path) {
    const std::string title = FileTitle(path);
    if (title.empty()) return ProgramTitle;
    if (CountCharacters(CaptionPrefix) + CountCharacters(title) + 1 > kCaptionCapacity) {
        return ProgramTitle;
    }
    return CaptionPrefix + title;
}

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The program's title, wherever it is shown.
inline constexpr char ProgramTitle[] = "Тессора";

namespace caption_detail {
inline constexpr char kSeparator[] = " - ";

constexpr auto JoinPrefix() {
    std::array<char, sizeof(ProgramTitle) + sizeof(kSeparator) - 1> text{};
    std::size_t at = 0;
    for (const char c : std::string_view(ProgramTitle)) text[at++] = c;
    for (const char c : std::string_view(kSeparator)) text[at++] = c;
    return text;  // the last element stays the closing zero
}

inline constexpr auto kCaptionPrefixText = JoinPrefix();
}  // namespace caption_detail

// "Тессора - ", what a document's file title follows in the caption.
inline constexpr const char* CaptionPrefix = caption_detail::kCaptionPrefixText.data();

// The file's name without its folder, extension included; empty when the path
// names no file (empty, ending in '/', or "." or "..").
std::string FileTitle(const std::string& path);

// The window caption of a document saved as or opened from path: the prefix
// and the file title when both fit in 255 characters, else the program title.
std::string DocumentCaption(const std::string& path);

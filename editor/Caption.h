// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The program's title, wherever it is shown.
inline constexpr char ProgramTitle[] = "Тессора";

// "Тессора - ", what a document's file title follows in the caption.
inline constexpr char CaptionPrefix[] = "Тессора - ";
static_assert(std::string_view(CaptionPrefix).starts_with(ProgramTitle));

// The file's name without its folder, extension included; empty when the path
// names no file (empty, ending in '/', or "." or "..").
std::string FileTitle(const std::string& path);

// The window caption of a document saved as or opened from path: the prefix
// and the file title when both fit in 255 characters, else the program title.
std::string DocumentCaption(const std::string& path);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

// What the subcommands write. Every file goes through the safe writer, so a
// failed write leaves the target as it was; every failure throws
// ECommandFailure with status 1 and a message naming the file.

void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The folder at path, made (without its parents) when it is not there.
void MakeOutputFolder(const std::string& path);

// path with its folders and its last extension taken off: "app" for "icons/app.ico".
std::string FileStem(const std::string& path);

// Whether path ends in extension (".ico"), in any case.
bool HasExtension(const std::string& path, const std::string& extension);

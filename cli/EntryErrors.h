// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "iconfile/IconReader.h"

// Why each entry of the listing does not decode, empty where it does. Each run
// of bytes is decoded once however many entries share it, the runs spread over
// the machine's cores, and no picture is kept: a file may list 65535 entries.
std::vector<std::string> EntryErrors(std::span<const std::uint8_t> file,
                                     const IconListing& listing);

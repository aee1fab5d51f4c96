// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "raster/IconPicture.h"

struct IconEntryInfo;

// "32x32, 8 бит", "256x256, PNG": an entry as the list and the pages name it.
std::string EntryLabel(const IconEntryInfo& entry);

// One row of the list from which an entry of a file is opened.
struct IconEntryChoice {
    std::size_t Index = 0;   // the entry's place in the file
    std::string Label;       // "32x32, 8 бит", "256x256, PNG"
    std::string Reason;      // why it cannot be opened; empty when it can
    TIconPicture Thumbnail;  // the decoded picture; empty when it would not decode
    bool CanOpen() const { return Reason.empty(); }
};

struct IconEntryChoices {
    std::vector<IconEntryChoice> Rows;  // every entry, in file order
    // The row Open would take, where one can be opened.
    std::optional<std::size_t> Preselected;
    std::string Error;  // the file is no icon this reader lists
};

// Every entry of the file decoded for the list: only 16 × 16 and 32 × 32
// pictures that decode can be opened.
IconEntryChoices ListIconChoices(std::span<const std::uint8_t> file);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "iconfile/IconReader.h"
#include "raster/IconPicture.h"

struct IconEntryInfo;

// "32x32, 8 бит", "256x256, PNG": an entry as the list and the pages name it.
std::string EntryLabel(const IconEntryInfo& entry);

// Why the entry cannot be a page to draw on, which is then kept as its
// bytes; empty when it can: a square picture this reader decodes.
std::string KeptEntryReason(const IconEntryInfo& entry);

// One row of the list from which an entry of a file is opened, as far as the
// directory and the entry's own header tell.
struct IconEntryChoice {
    std::size_t Index = 0;  // the entry's place in the file
    std::string Label;      // "32x32, 8 бит", "256x256, PNG"
    std::string Reason;     // why its header will not do; empty when it may
    bool Editable = false;  // a page one can draw on: KeptEntryReason has none
};

struct IconEntryChoices {
    std::vector<IconEntryChoice> Rows;  // every entry, in file order
    // The row Open would take and its picture, where one can be opened.
    std::optional<std::size_t> Preselected;
    TIconPicture Opened;
    std::size_t EditableRows = 0;
    std::string Error;  // the file is no icon this reader lists
};

// Every entry of the file listed for the choice, without decoding any but
// Open's own choice: a file may hold 65535 entries.
IconEntryChoices ListIconChoices(std::span<const std::uint8_t> file);

// A row decoded for showing: its picture, or why it cannot be opened.
struct IconChoiceView {
    std::string Reason;  // empty when the row can be opened
    TIconPicture Thumbnail;
};

// Decodes the rows of a listing on demand. Rows whose entries share their
// bytes are decoded once while recently used; only a few decoded pictures
// are kept, whatever the number of rows.
class TIconChoiceDecoder {
  public:
    TIconChoiceDecoder(std::span<const std::uint8_t> file, const IconEntryChoices& choices);
    IconChoiceView Row(std::size_t row);

  private:
    std::span<const std::uint8_t> File;
    const IconEntryChoices& Choices;
    IconListing Listing;
    // The most recently used first, keyed by the entry's byte range.
    std::list<std::pair<std::pair<std::uint64_t, std::uint64_t>, IconReadResult>> Recent;
};

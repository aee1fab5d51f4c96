// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/IconChoices.h"

#include <algorithm>

#include "iconfile/IconReader.h"

namespace {

constexpr char kOnlyEditableSizes[] = "открываются только 16x16 и 32x32";

bool IsEditableSize(const IconEntryInfo& entry) {
    return entry.Width == entry.Height && (entry.Width == 16 || entry.Width == 32);
}

}  // namespace

std::string EntryLabel(const IconEntryInfo& entry) {
    std::string label = std::to_string(entry.Width) + "x" + std::to_string(entry.Height);
    if (entry.Format == IconEntryFormat::Png) return label + ", PNG";
    if (entry.BitDepth > 0) label += ", " + std::to_string(entry.BitDepth) + " бит";
    return label;
}

IconEntryChoices ListIconChoices(std::span<const std::uint8_t> file) {
    const IconListing listing = ListIcon(file);
    IconEntryChoices choices;
    choices.Error = listing.Error;
    for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
        const IconEntryInfo& entry = listing.Entries[i];
        IconEntryChoice row;
        row.Index = i;
        row.Label = EntryLabel(entry);
        row.Reason = entry.Refusal;
        if (row.Reason.empty()) {
            IconReadResult decoded = ReadIconEntry(file, i);
            row.Reason = decoded.Error;
            row.Thumbnail = std::move(decoded.Picture);
        }
        if (row.Reason.empty() && !IsEditableSize(entry)) row.Reason = kOnlyEditableSizes;
        choices.Rows.push_back(std::move(row));
    }
    // Open tries its candidates in turn and takes the first that decodes.
    const auto chosen =
        std::find_if(listing.Candidates.begin(), listing.Candidates.end(),
                     [&](std::size_t index) { return choices.Rows[index].CanOpen(); });
    if (chosen != listing.Candidates.end()) choices.Preselected = *chosen;
    return choices;
}

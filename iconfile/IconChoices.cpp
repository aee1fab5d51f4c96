// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/IconChoices.h"

#include <algorithm>

namespace {

constexpr char kOnlyEditableSizes[] = "открываются только 16x16 и 32x32";
constexpr std::size_t kKeptPictures = 16;

bool IsEditableSize(const IconEntryInfo& entry) {
    return entry.Width == entry.Height && (entry.Width == 16 || entry.Width == 32);
}

// Where a cursor points, from its directory entry.
unsigned HotSpotOf(const IconEntryInfo& entry, IconLayout::TField field) {
    return static_cast<unsigned>(IconLayout::Get(entry.Directory, field));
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
    choices.Rows.reserve(listing.Entries.size());
    for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
        const IconEntryInfo& entry = listing.Entries[i];
        IconEntryChoice row;
        row.Index = i;
        row.Label = EntryLabel(entry);
        if (listing.Type == IconLayout::kCursorFileType)
            row.Label += ", горячая точка " +
                         std::to_string(HotSpotOf(entry, IconLayout::DirectoryEntry::HotSpotX)) +
                         "," +
                         std::to_string(HotSpotOf(entry, IconLayout::DirectoryEntry::HotSpotY));
        row.Reason = entry.Refusal;
        row.Editable = row.Reason.empty() && IsEditableSize(entry);
        if (row.Editable) ++choices.EditableRows;
        choices.Rows.push_back(std::move(row));
    }
    if (choices.EditableRows == 0) return choices;
    // Open's choice, found as Open finds it.
    IconReadResult opened = ReadIcon(file);
    if (opened.Error.empty() && opened.Entry < choices.Rows.size() &&
        choices.Rows[opened.Entry].Editable) {
        choices.Preselected = opened.Entry;
        choices.Opened = std::move(opened.Picture);
    }
    return choices;
}

TIconChoiceDecoder::TIconChoiceDecoder(std::span<const std::uint8_t> file,
                                       const IconEntryChoices& choices)
    : File(file), Choices(choices), Listing(ListIcon(file)) {}

IconChoiceView TIconChoiceDecoder::Row(std::size_t row) {
    const IconEntryChoice& choice = Choices.Rows.at(row);
    if (!choice.Reason.empty() || row >= Listing.Entries.size()) return {choice.Reason, {}};
    const IconEntryInfo& entry = Listing.Entries[row];
    const std::pair range{entry.Offset, entry.Size};
    auto found = std::find_if(Recent.begin(), Recent.end(),
                              [&](const auto& kept) { return kept.first == range; });
    if (found != Recent.end()) {
        Recent.splice(Recent.begin(), Recent, found);
    } else {
        Recent.emplace_front(range, ReadIconEntry(File, row));
        if (Recent.size() > kKeptPictures) Recent.pop_back();
    }
    const IconReadResult& decoded = Recent.front().second;
    IconChoiceView view{decoded.Error, decoded.Picture};
    if (view.Reason.empty() && !choice.Editable) view.Reason = kOnlyEditableSizes;
    return view;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/IconChoices.h"

#include <algorithm>

namespace {

// Turns an icon or cursor file into rows to choose from, then into pictures on demand.
// ListIconChoices labels the entries from their headers, marks those that can be edited and
// decodes just the one ReadIcon picks. TIconChoiceDecoder takes that result with the same file
// bytes and decodes a row when asked, keeping this many recent pictures.
constexpr std::size_t kKeptPictures = 16;

// Where a cursor points, from its directory entry.
unsigned HotSpotOf(const IconEntryInfo& entry, IconLayout::TField field) {
    // The caller names the field because a cursor's hot spot lies where an icon has its planes and
    // bit count.
    return static_cast<unsigned>(IconLayout::Get(entry.Directory, field));
}

}  // namespace

std::string KeptEntryReason(const IconEntryInfo& entry) {
    // The reader refuses edges past 256 and bytes outside the file itself.
    if (!entry.Refusal.empty()) return entry.Refusal;
    if (entry.Width != entry.Height) return "не квадратный";
    return {};
}

std::string EntryLabel(const IconEntryInfo& entry) {
    std::string label = std::to_string(entry.Width) + "x" + std::to_string(entry.Height);
    if (entry.Format == IconEntryFormat::Png) return label + ", PNG";
    // A depth of 0 is left out, so the label is then just the size, such as 32x32.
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
        row.Reason = KeptEntryReason(entry);
        row.Editable = row.Reason.empty();
        if (row.Editable) ++choices.EditableRows;
        choices.Rows.push_back(std::move(row));
    }
    // Without an editable row nothing is decoded, and Preselected stays empty.
    if (choices.EditableRows == 0) return choices;
    // Open's choice, found as Open finds it.
    IconReadResult opened = ReadIcon(file);
    // If the decode fails or lands on a row that cannot be edited, the rows are still returned,
    // just with none preselected.
    if (opened.Error.empty() && opened.Entry < choices.Rows.size() &&
        choices.Rows[opened.Entry].Editable) {
        choices.Preselected = opened.Entry;
        choices.Opened = std::move(opened.Picture);
    }
    return choices;
}

// Keeps a view of the file and a reference to the choices, so both must outlive the decoder. The
// file is listed again because the rows carry no offsets or sizes.
TIconChoiceDecoder::TIconChoiceDecoder(std::span<const std::uint8_t> file,
                                       const IconEntryChoices& choices)
    : File(file), Choices(choices), Listing(ListIcon(file)) {}

IconChoiceView TIconChoiceDecoder::Row(std::size_t row) {
    // A row past the end of the choices throws std::out_of_range.
    const IconEntryChoice& choice = Choices.Rows.at(row);
    if (row >= Listing.Entries.size() || !Listing.Entries[row].Refusal.empty())
        return {choice.Reason, {}};
    const IconEntryInfo& entry = Listing.Entries[row];
    const std::pair range{entry.Offset, entry.Size};
    auto found = std::find_if(Recent.begin(), Recent.end(),
                              [&](const auto& kept) { return kept.first == range; });
    if (found != Recent.end()) {
        // Moves the kept picture to the front without copying it, so front() below is the wanted
        // one in either branch.
        Recent.splice(Recent.begin(), Recent, found);
    } else {
        Recent.emplace_front(range, ReadIconEntry(File, row));
        // The new picture is at the front, so the seventeenth pushes out the one unused for
        // longest.
        if (Recent.size() > kKeptPictures) Recent.pop_back();
    }
    const IconReadResult& decoded = Recent.front().second;
    // A picture that decodes but is no page still shows, with why.
    IconChoiceView view{decoded.Error, decoded.Picture};
    // A decoding error comes first; otherwise the row's own reason is given, as for a 32x16
    // picture that decodes but is not square.
    if (view.Reason.empty()) view.Reason = choice.Reason;
    return view;
}

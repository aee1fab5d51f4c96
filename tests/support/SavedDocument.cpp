// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedDocument.h"

#include <gtest/gtest.h>

#include "iconfile/IconReader.h"

// Opens an icon file as a TDocument, changes one page and returns the bytes a save would give. The
// first entry of the wanted size becomes the current page, takes the format and then the surface,
// and the document picks what to save. The checks use EXPECT, so after a failed one the function
// still goes on.
std::vector<std::uint8_t> SavedRedrawn(const std::vector<std::uint8_t>& file, int size,
                                       const TRaster& surface, PageFormat format, TColor back) {
    const IconListing listing = ListIcon(file);
    EXPECT_EQ(listing.Error, "");
    for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
        if (listing.Entries[i].Width != size || listing.Entries[i].Height != size) continue;
        const IconReadResult read = ReadIconEntry(file, i);
        EXPECT_EQ(read.Error, "");
        TDocument document = TDocument::OfFile(file, "opened.ico", i, read.Picture, back);
        // As Размеры › Формат changes it.
        TPage& page = document.CurrentPage();
        // Asking for the format the page already has leaves its Edited flag alone.
        if (page.Format != format) {
            page.Format = format;
            page.Edited = true;
        }
        document.TakeCurrentPage(surface);
        const TEntriesToSave save =
            document.EntriesToSave({true, back, format != PageFormat::Masked24});
        EXPECT_EQ(save.Entries.size(), document.Pages.size());
        return document.FileBytes(save);
    }
    ADD_FAILURE() << "no " << size << "x" << size << " entry";
    return {};
}

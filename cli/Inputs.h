// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "iconfile/IconReader.h"
#include "raster/Exchange.h"
#include "raster/IconPicture.h"

// What the subcommands read: icon and cursor files through the program's own
// reader, any other picture through Qt's image readers (QtGui without a
// display). Every failure throws ECommandFailure with status 1 and a message
// naming the file.

// The file's bytes: only a regular file, never waiting on it.
std::vector<std::uint8_t> ReadInputFile(const std::string& path);

// The directory of an icon or cursor file; a directory that does not read
// is a failure naming the file.
IconListing ListIconFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The entries of a listing read in turn, each run of bytes decoded once:
// thousands of entries may point at one image.
class TEntryReader {
  public:
    explicit TEntryReader(std::span<const std::uint8_t> file) : file_(file) {}

    struct TRead {
        IconReadResult Result;
        // An earlier entry had these bytes: only its error is given again
        // (none where it decoded, its picture being this one's).
        bool Repeat = false;
    };
    TRead Read(const IconListing& listing, std::size_t index);

  private:
    std::span<const std::uint8_t> file_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> errors_;
};

// Whether the bytes start as an icon (type 1) or cursor (type 2) file does.
bool LooksLikeIconFile(std::span<const std::uint8_t> bytes);

// An entry as a picture with straight alpha: its own alpha where it has one,
// else 0 where its mask is set (an inverted pixel too) and 255 elsewhere.
TRgbaPicture PictureFromIconPicture(const TIconPicture& picture);

// A picture convert can make pages from, and how messages name it.
struct TSourcePicture {
    TRgbaPicture Picture;
    std::string Origin;  // «photo.png», or «app.ico», изображение 3
    int Input = 0;       // which input it came from
};

// What an input offers: every entry of an icon or cursor file that decodes,
// the deepest of each size (a warning on standard error for each that does
// not), or the picture Qt's readers make of any other file.
std::vector<TSourcePicture> ReadSourcePictures(const std::string& path, int input);

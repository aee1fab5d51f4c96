// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster/IconPicture.h"

// Raised when an icon file cannot be opened; what() is the whole Russian
// message for the user, naming the file and the reason.
class EIconLoadError : public std::runtime_error {
  public:
    EIconLoadError(const std::string& path, const std::string& reason);
    const std::string& Reason() const { return ReasonText; }

  private:
    std::string ReasonText;
};

// Reads the file and decodes the picture ReadIcon chooses. A valid icon file
// with no images gives an empty picture. Throws EIconLoadError otherwise.
TIconPicture LoadIconFile(const std::string& path);

// The bytes of the file, read the way LoadIconFile reads them: only a regular
// file, never waiting on the open or a read, and no more than an icon could
// take. Throws EIconLoadError for what it will not read.
std::vector<std::uint8_t> ReadIconFileBytes(const std::string& path);

// The same for a picture of any format, which may be larger: at most 256 MiB.
std::vector<std::uint8_t> ReadPictureFileBytes(const std::string& path);

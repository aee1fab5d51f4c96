#pragma once

#include <stdexcept>
#include <string>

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

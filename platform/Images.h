#pragma once

#include <QImage>

#include "raster/IconPicture.h"

// A picture from Qt's image loaders as an icon: fully transparent pixels become
// mask 1 over black, everything else opaque colour.
TIconPicture IconPictureFromImage(const QImage& image);

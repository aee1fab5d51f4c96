// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include "raster/IconPicture.h"

// A picture from Qt's image loaders as an icon: fully transparent pixels become
// mask 1 over black, everything else opaque colour.
TIconPicture IconPictureFromImage(const QImage& image);

// A small picture file as a button glyph that stays crisp at any display scale:
// enlarged by repeating its pixels, never smoothed.
QIcon CrispIcon(const QString& file);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QMimeData;

#include "raster/Exchange.h"
#include "raster/Raster.h"

// Pictures to and from other programs through Qt's image readers.

// A picture read, or why it was not, in Russian words for the second line of
// a message that names the file (lower case, no closing full stop).
struct TReadPicture {
    QImage Image;   // as Qt's reader decoded it, in whatever format it chose
    QString Error;  // empty when Image holds the image
};

// The reason when there are no bytes at all.
inline constexpr char kNoBytes[] = "файл пуст";
inline constexpr char kPictureDamaged[] = "рисунок повреждён или обрезан";
inline constexpr char kPictureTooLarge[] = "рисунок слишком большой";

// The most pixels a picture coming in may have: as many as Qt's readers
// allocate for one.
qint64 PictureLimitPixels();

// Reads the image in bytes with whichever of Qt's readers knows its format
// from its contents; an animation gives its first frame. The one full-size
// copy of a picture coming in.
TReadPicture ReadPicture(const QByteArray& bytes);

// How the bytes of a picture from another program are read: ReadPicture, or
// a reader that takes some formats itself and hands it the rest.
using TPictureReader = TReadPicture (*)(const QByteArray& bytes);

// The image as FitPicture (raster/Exchange.h) makes it a size × size raster,
// read from the image a band of rows at a time: no second full-size copy.
TRaster FitImage(const QImage& image, int size, TColor back, bool keepAlpha = false);

// Straight alpha.
QImage ImageFromPicture(const TRgbaPicture& picture);

// What a PNG stream is called on the clipboard and in a drag.
inline constexpr char kPngMimeType[] = "image/png";

// Whether the data offers an image: a PNG stream, Qt's own image, or any
// other image/ type.
bool HoldsPicture(const QMimeData& data);
// The image it offers: PNG first, else Qt's own image, else the first other
// image/ type that read reads.
TReadPicture PictureFromMimeData(const QMimeData& data, TPictureReader read);

// The open dialog's filter: every format Qt's readers here read, then all files.
QString ImageReaderFilter();

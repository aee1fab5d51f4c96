// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/ImageExchange.h"

// Pictures coming in from other programs: Import, drops, Paste and the sizes
// made from a picture.

// PNG by the program's own reader, which checks every chunk and inflates
// nothing after the last row (Qt's inflates whatever follows, gigabytes of
// zeros in a few megabytes); every other format by ReadPicture.
TReadPicture ReadPictureBytes(const QByteArray& bytes);

// The file read as an icon is (nothing that is no regular file, nothing that
// waits) and its picture as ReadPictureBytes reads it, or why not.
TReadPicture ReadPictureFile(const QString& fileName);

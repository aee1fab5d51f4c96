// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What the user was doing when the system refused: the same errno reads
// differently for a file being opened, a new file being made in its folder
// and an existing file being written over.
enum class FileAction {
    Read,
    Write,
    // A new file refused by a folder that is there: ENOENT then means the
    // file system makes no new files at all (/proc).
    CreateInFolder,
    // EOPNOTSUPP here means the target is no regular file (a device, a FIFO,
    // a socket), which is never written over.
    Overwrite,
};

// The one table from errno to a reason in Russian words, lower case, without
// a closing full stop, for the second line of a message that names the file.
std::string SystemReason(int error, FileAction action);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "iconfile/SystemReason.h"

struct FileWriteResult {
    enum class Status {
        Written,       // the target now holds exactly the bytes
        CannotCreate,  // nothing was created; errorCode says why
        WriteFailed,   // created but not completed; errorCode says why
    } status;
    int errorCode;  // errno, 0 when Written
    // Whether errorCode came from the folder, for a new file, or from the
    // existing target: the reason reads differently.
    FileAction action = FileAction::Write;
};

// Writes bytes to path so that the target either holds them whole or is left
// as it was. Normally the bytes go to a new temporary file beside the target,
// which is flushed to disk and renamed over the target only when complete. A
// symbolic link is followed (the file it points to is replaced, the link
// stays), and an existing target keeps its permission bits and owner.
//
// An existing target is written in place instead where a replacement could
// not be made beside it (a folder its user may not write, a temporary name
// past the path limit), would take the file from its owner or group, or would
// split its hard links: its old bytes are read first and put back on any
// failure before the new ones are complete and synced. A new file whose
// temporary name would be too long is created directly, and removed on failure.
//
// Refused with CannotCreate, leaving everything as it was: a target that is
// not a regular file (a folder, a device, a FIFO), a target its user may not
// write, and a new file in a folder its user may not write.
FileWriteResult WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

// A write past a file-size limit raises SIGXFSZ, one into a closed pipe
// SIGPIPE, and either ends the process mid-save unless it is ignored; ignored,
// the write fails with EFBIG or EPIPE and the old bytes are put back. The
// program calls this once, first thing in main.
void IgnoreSignalsThatEndWrites();

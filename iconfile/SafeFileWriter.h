#pragma once

#include <cstdint>
#include <span>
#include <string>

struct FileWriteResult {
    enum class Status {
        Written,       // the target now holds exactly the bytes
        CannotCreate,  // nothing was created; errorCode says why
        WriteFailed,   // created but not completed; errorCode says why
    } status;
    int errorCode;  // errno, 0 when Written
};

// Writes bytes to path so that the target is either replaced whole or left as
// it was: the bytes go to a new temporary file beside the target, which is
// flushed to disk and renamed over the target only when complete. A symbolic
// link is followed (the file it points to is replaced, the link stays), and an
// existing target keeps its permission bits and, where allowed, its owner.
//
// Refused with CannotCreate, leaving everything as it was: a target that is
// not a regular file (a folder, a device, a FIFO), a target its user may not
// write, and any target in a folder its user may not write, even a writable
// file there, since the temporary file needs the folder.
FileWriteResult WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

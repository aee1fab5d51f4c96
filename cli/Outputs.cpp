// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Outputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "cli/Terminal.h"
#include "iconfile/SafeFileWriter.h"

// Puts results on disk and picks output paths apart. Writing a file and making a folder both turn
// a system error into an ECommandFailure that carries the reason, while FileStem and HasExtension
// work on the text of the path alone and never touch the disk.
void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const FileWriteResult result = WriteFileReplacing(path, bytes);
    if (result.status == FileWriteResult::Status::Written) return;
    throw ECommandFailure(kStatusFailed, "Не удалось записать " + Quoted(path) + ": " +
                                             SystemReason(result.errorCode, result.action) + ".");
}

namespace {

// The folder that holds path's last part, "." for a bare name.
std::string ParentFolder(const std::string& path) {
    // Trailing slashes go first, so "icons/new/" gives "icons/" and not itself. The slash is kept
    // in the result so that "/new" gives "/" and not an empty path.
    const std::string trimmed = path.substr(0, path.find_last_not_of('/') + 1);
    const std::size_t slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : trimmed.substr(0, slash + 1);
}

}  // namespace

void MakeOutputFolder(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return;
        throw ECommandFailure(kStatusFailed,
                              "Не удалось записать в " + Quoted(path) + ": это не папка.");
    }
    // EEXIST after the failed stat can mean that another process has just made the folder, so it
    // is not a failure.
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return;
    // Kept before the stat below can overwrite errno.
    const int error = errno;
    const std::string parent = ParentFolder(path);
    // ENOENT is a missing parent, or one that makes nothing new (/proc).
    const bool parentThere = ::stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    const std::string reason = error == ENOENT && !parentThere
                                   ? std::string("нет папки ").append(Quoted(parent))
                                   : SystemReason(error, FileAction::CreateInFolder);
    throw ECommandFailure(kStatusFailed,
                          "Не удалось создать папку " + Quoted(path) + ": " + reason + ".");
}

std::string FileStem(const std::string& path) {
    // With no slash, npos + 1 wraps to 0 and the whole path is the name. Only the last extension
    // goes: "a.tar.gz" gives "a.tar".
    std::string name = path.substr(path.find_last_of('/') + 1);
    // ".hidden" keeps its name; "app.ico" loses its extension.
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

bool HasExtension(const std::string& path, const std::string& extension) {
    // A shorter path is turned away first, or the subtraction below would start before the string.
    if (path.size() < extension.size()) return false;
    return std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

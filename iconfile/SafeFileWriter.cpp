// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Status = FileWriteResult::Status;

// The kernel gives up on link chains at the same depth.
constexpr int kMaxLinkHops = 40;
constexpr int kMaxNameAttempts = 100;
// Leaves room for the dot and the random suffix within any file system's
// 255-byte name limit, whatever the length of the target's own name.
constexpr std::size_t kMaxNameInTemporary = 200;

struct Target {
    std::string path;  // with every symbolic link of the last component followed
    bool exists = false;
    struct stat status {};
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns errno, or 0 with target filled in.
int ResolveTarget(const std::string& path, Target& target) {
    target.path = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        if (lstat(target.path.c_str(), &target.status) != 0) {
            // A missing file is simply new; a link may also point at one.
            if (errno != ENOENT) return errno;
            target.exists = false;
            return 0;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            return 0;
        }
        std::vector<char> buffer(PATH_MAX);
        const ssize_t length = readlink(target.path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return errno;
        if (static_cast<std::size_t>(length) == buffer.size()) return ENAMETOOLONG;
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        target.path = link.starts_with('/') ? link : FolderOf(target.path) + "/" + link;
    }
    return ELOOP;
}

// Returns errno when the target must not be replaced, else 0.
int CheckReplaceable(const Target& target) {
    if (NameOf(target.path).empty()) return EISDIR;
    if (!target.exists) return 0;
    if (S_ISDIR(target.status.st_mode)) return EISDIR;
    // A device or a FIFO is never replaced by a regular file, and no temporary
    // file is ever made beside it (in /dev, say): such a target is refused.
    if (!S_ISREG(target.status.st_mode)) return EOPNOTSUPP;
    // Renaming would replace a file its user may not write (a read-only file in
    // a writable folder); writing in place would have been refused, so refuse.
    if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

std::string TemporaryPath(const std::string& targetPath, std::uint64_t nonce) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(nonce));
    return FolderOf(targetPath) + "/." + NameOf(targetPath).substr(0, kMaxNameInTemporary) + suffix;
}

// A new file could not be made in the target's folder. ENOENT says the folder
// is missing unless it is there: then its file system makes no files (/proc).
FileWriteResult CreationRefused(const std::string& targetPath, int error) {
    struct stat folder {};
    if (error == ENOENT && stat(FolderOf(targetPath).c_str(), &folder) == 0 &&
        S_ISDIR(folder.st_mode)) {
        return {Status::CannotCreate, error, FileAction::CreateInFolder};
    }
    return {Status::CannotCreate, error};
}

// Returns the open descriptor, or -1 with errno set.
int CreateTemporary(const std::string& targetPath, std::string& temporaryPath) {
    std::random_device random;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const std::uint64_t nonce = (std::uint64_t{random()} << 32) | random();
        temporaryPath = TemporaryPath(targetPath, nonce);
        // 0666 lets the umask decide for a new file, as for any other program.
        const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// False when the new file cannot be given the target's owner and group: only
// root may give a file away, and a user keeps a group only if a member.
bool TakeOwner(int fd, const struct stat& original) {
    return fchown(fd, original.st_uid, original.st_gid) == 0;
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Never seen for a regular file; would otherwise loop for ever.
        if (written == 0) return EIO;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

// Returns errno, or 0 with the file's first bytes, up to count, in head.
int ReadHead(int fd, std::size_t count, std::vector<std::uint8_t>& head) {
    head.resize(count);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got =
            pread(fd, head.data() + filled, count - filled, static_cast<off_t>(filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    head.resize(filled);
    return 0;
}

// Returns errno, or 0 when the file holds exactly bytes and they are on
// disk. Until then only the old bytes that the new ones cover are changed,
// so putting those back restores the file.
int Overwrite(int fd, std::span<const std::uint8_t> bytes, std::size_t oldSize) {
    if (bytes.size() > oldSize) {
        // Asks for the room first, so that a full disk is found before the old
        // bytes are touched. Not every file system can say; then writing will.
        if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
            (errno == ENOSPC || errno == EDQUOT)) {
            return errno;
        }
    }
    if (const int error = WriteAll(fd, bytes)) return error;
    if (fsync(fd) != 0) return errno;
    if (bytes.size() < oldSize) {
        if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
        // The new bytes are on disk; should the shorter length not be, the
        // old tail after them is nothing a reader of the directory looks at.
        (void)fsync(fd);
    }
    return 0;
}

FileWriteResult WriteInPlace(const Target& target, std::span<const std::uint8_t> bytes) {
    // The links were followed already; one that appeared since is refused.
    const int fd = open(target.path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {Status::CannotCreate, errno, FileAction::Overwrite};
    struct stat status {};
    int error = fstat(fd, &status) != 0 ? errno : 0;
    if (!error && !S_ISREG(status.st_mode)) error = EOPNOTSUPP;
    // Only what the new bytes will cover is kept to put back, so a large old
    // file costs no more memory than the new one.
    const auto oldSize = static_cast<std::size_t>(status.st_size);
    std::vector<std::uint8_t> covered;
    if (!error) error = ReadHead(fd, std::min(oldSize, bytes.size()), covered);
    if (error) {
        close(fd);
        return {Status::CannotCreate, error, FileAction::Overwrite};
    }
    error = Overwrite(fd, bytes, oldSize);
    // Putting the old bytes back needs no more room than they had.
    if (error) {
        (void)WriteAll(fd, covered);
        // A failure here leaves nothing more to try: the save's own error is reported.
        if (ftruncate(fd, static_cast<off_t>(oldSize)) != 0) {
        }
        (void)fsync(fd);
    }
    // Once fsync has succeeded the bytes are on disk, so a failing close
    // (Linux frees the descriptor anyway) changes nothing.
    close(fd);
    if (error) return {Status::WriteFailed, error, FileAction::Overwrite};
    return {Status::Written, 0};
}

// A new file made under its own name: on failure it is removed again.
FileWriteResult WriteNew(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return CreationRefused(path, errno);
    int error = WriteAll(fd, bytes);
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
        unlink(path.c_str());
        return {Status::WriteFailed, error};
    }
    return {Status::Written, 0};
}

// Best effort: the target has been replaced already, so a failure here only
// means the new name may not survive a power cut. Reporting it as a failed
// write would claim the old file were still there.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

}  // namespace

FileWriteResult WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return {Status::CannotCreate, ENOENT};

    Target target;
    if (const int error = ResolveTarget(path, target)) return {Status::CannotCreate, error};
    if (const int error = CheckReplaceable(target)) {
        return {Status::CannotCreate, error,
                target.exists ? FileAction::Overwrite : FileAction::Write};
    }
    // A replacement would leave the other names with the old content.
    if (target.exists && target.status.st_nlink > 1) return WriteInPlace(target, bytes);

    // Beside the target, so the rename stays on one file system and is atomic.
    std::string temporaryPath;
    const int fd = CreateTemporary(target.path, temporaryPath);
    if (fd < 0) {
        const int error = errno;
        if (error == ENAMETOOLONG) {
            return target.exists ? WriteInPlace(target, bytes) : WriteNew(target.path, bytes);
        }
        if (target.exists && (error == EACCES || error == EPERM)) {
            return WriteInPlace(target, bytes);
        }
        return CreationRefused(target.path, error);
    }
    if (target.exists && !TakeOwner(fd, target.status)) {
        close(fd);
        unlink(temporaryPath.c_str());
        return WriteInPlace(target, bytes);
    }

    // After chown, which clears set-user-ID and set-group-ID bits.
    int error = target.exists && fchmod(fd, target.status.st_mode & 07777) != 0 ? errno : 0;
    if (!error) error = WriteAll(fd, bytes);
    if (!error && fsync(fd) != 0) error = errno;
    // Linux frees the descriptor even when close fails, so it is never retried.
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(temporaryPath.c_str(), target.path.c_str()) != 0) error = errno;
    if (error) {
        unlink(temporaryPath.c_str());
        return {Status::WriteFailed, error};
    }
    SyncFolder(FolderOf(target.path));
    return {Status::Written, 0};
}

void IgnoreSignalsThatEndWrites() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

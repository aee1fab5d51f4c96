#include "iconfile/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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
    if (!S_ISREG(target.status.st_mode)) return ENOTSUP;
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

int CopyOwnerAndMode(int fd, const struct stat& original) {
    // Only root may give a file away, and a user keeps a group only if a
    // member: a refused chown leaves the new file with the writer as owner.
    (void)fchown(fd, original.st_uid, original.st_gid);
    // After chown, which clears set-user-ID and set-group-ID bits.
    if (fchmod(fd, original.st_mode & 07777) != 0) return errno;
    return 0;
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Never seen for a regular file; would otherwise loop for ever.
        if (written == 0) return EIO;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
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
    if (const int error = CheckReplaceable(target)) return {Status::CannotCreate, error};

    // Beside the target, so the rename stays on one file system and is atomic.
    std::string temporaryPath;
    const int fd = CreateTemporary(target.path, temporaryPath);
    if (fd < 0) return {Status::CannotCreate, errno};

    int error = target.exists ? CopyOwnerAndMode(fd, target.status) : 0;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/IconLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "iconfile/IconReader.h"
#include "iconfile/SystemReason.h"

namespace {

// Far above any icon the editor could use; stops a mistaken pick of a huge
// file from being read into memory.
constexpr std::uint64_t kMaxFileBytes = 16u << 20;
constexpr char kTooLargeForIcon[] = "файл слишком большой для иконки";
// A compressed picture of Qt's largest (128 MiB of pixels) comes well inside.
constexpr std::uint64_t kMaxPictureFileBytes = 256u << 20;

class TFileDescriptor {
  public:
    explicit TFileDescriptor(int fd) : Fd(fd) {}
    ~TFileDescriptor() {
        if (Fd >= 0) close(Fd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return Fd; }

  private:
    int Fd;
};

// Only a regular file can hold an icon. Anything else is refused from its
// type before it is opened: opening a FIFO waits for a writer, opening a
// device may wait for it or act on it.
const char* NotAFileReason(mode_t mode) {
    if (S_ISFIFO(mode)) return "это канал (FIFO), а не файл";
    if (S_ISSOCK(mode)) return "это сокет, а не файл";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "это устройство, а не файл";
    return "это не обычный файл";
}

[[noreturn]] void RefuseForErrno(const std::string& path, int error) {
    throw EIconLoadError(path, SystemReason(error, FileAction::Read));
}

void CheckIsRegularFile(const std::string& path, const struct stat& status) {
    if (S_ISREG(status.st_mode)) return;
    if (S_ISDIR(status.st_mode)) RefuseForErrno(path, EISDIR);
    throw EIconLoadError(path, NotAFileReason(status.st_mode));
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::uint64_t maxBytes,
                                        const char* tooLarge) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) RefuseForErrno(path, errno);
    CheckIsRegularFile(path, status);
    // Not blocking: the path may have been replaced by a FIFO since, and a
    // file leased by another program would hold the open until released.
    // Nor may a terminal put there become the program's own.
    const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) RefuseForErrno(path, errno);
    if (fstat(file.Get(), &status) != 0) RefuseForErrno(path, errno);
    CheckIsRegularFile(path, status);
    // An empty file, or a kernel file (/proc, /sys) that shows size 0 and
    // makes its contents as it is read, some only by waiting (/proc/kmsg)
    // or by taking them from their other readers: neither is an icon, and
    // nothing is read.
    if (status.st_size == 0) return {};
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) throw EIconLoadError(path, tooLarge);

    // One byte of room past the limit tells a file that grew since fstat.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) RefuseForErrno(path, errno);
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled == bytes.size() && filled <= maxBytes)
            bytes.resize(std::min<std::size_t>(filled * 2, maxBytes + 1));
    }
    if (filled > maxBytes) throw EIconLoadError(path, tooLarge);
    bytes.resize(filled);
    return bytes;
}

}  // namespace

EIconLoadError::EIconLoadError(const std::string& path, const std::string& reason)
    : std::runtime_error("Не удалось открыть иконку «" + path + "»:\n" + reason + "."),
      ReasonText(reason) {}

std::vector<std::uint8_t> ReadIconFileBytes(const std::string& path) {
    return ReadWholeFile(path, kMaxFileBytes, kTooLargeForIcon);
}

std::vector<std::uint8_t> ReadPictureFileBytes(const std::string& path) {
    return ReadWholeFile(path, kMaxPictureFileBytes, "файл слишком большой");
}

TIconPicture LoadIconFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadIconFileBytes(path);
    IconReadResult result = ReadIcon(bytes);
    if (!result.Error.empty()) throw EIconLoadError(path, result.Error);
    return std::move(result.Picture);
}

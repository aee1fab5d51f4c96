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

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) throw EIconLoadError(path, SystemReason(errno, FileAction::Read));
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) throw EIconLoadError(path, SystemReason(errno, FileAction::Read));
    if (S_ISDIR(status.st_mode)) throw EIconLoadError(path, SystemReason(EISDIR, FileAction::Read));
    // A device or pipe has no size to check beforehand and may never end.
    if (!S_ISREG(status.st_mode)) throw EIconLoadError(path, "это не обычный файл");
    if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes)
        throw EIconLoadError(path, "файл слишком большой для иконки");

    // One byte of room past the limit tells a file that grew since fstat.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw EIconLoadError(path, SystemReason(errno, FileAction::Read));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled == bytes.size() && filled <= kMaxFileBytes)
            bytes.resize(std::min<std::size_t>(filled * 2, kMaxFileBytes + 1));
    }
    if (filled > kMaxFileBytes) throw EIconLoadError(path, "файл слишком большой для иконки");
    bytes.resize(filled);
    return bytes;
}

}  // namespace

EIconLoadError::EIconLoadError(const std::string& path, const std::string& reason)
    : std::runtime_error("Не удалось открыть иконку «" + path + "»:\n" + reason + "."),
      ReasonText(reason) {}

TIconPicture LoadIconFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    IconReadResult result = ReadIcon(bytes);
    if (!result.Error.empty()) throw EIconLoadError(path, result.Error);
    return std::move(result.Picture);
}

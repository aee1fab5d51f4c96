// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Files.h"
#include "iconfile/SafeFileWriter.h"

namespace {

namespace fs = std::filesystem;
using Status = FileWriteResult::Status;

// The unprivileged user and group a root test run drops to (nobody, nogroup).
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool RunningAsRoot() {
    return geteuid() == 0;
}

Bytes NewContent() {
    Bytes bytes(3262);  // as large as a 32 × 32 icon
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 253);
    return bytes;
}

const Bytes kOldContent = {'o', 'l', 'd', ' ', 'i', 'c', 'o', 'n'};

void WriteDirectly(const std::string& path, const Bytes& bytes, mode_t mode = 0644) {
    ASSERT_TRUE(WriteBytes(path, bytes));
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// Everything under a folder: each entry's kind, and the content and mode of
// files or the text of links. Equal snapshots mean nothing was added, lost or
// changed, temporary files included.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder);
        struct stat status {};
        lstat(entry.path().c_str(), &status);
        std::string& description = entries[name];
        description = std::to_string(status.st_mode) + ' ' + std::to_string(status.st_uid) + ' ';
        if (S_ISLNK(status.st_mode)) {
            description += fs::read_symlink(entry.path()).string();
        } else if (S_ISREG(status.st_mode)) {
            const Bytes content = ReadBytes(entry.path());
            description.append(content.begin(), content.end());
        }
    }
    return entries;
}

// Runs write in a forked child after prepare (which may drop root or lower a
// limit for the child alone) and returns what write returned, or nothing when
// prepare failed or the child died.
std::optional<FileWriteResult> InChild(const std::function<bool()>& prepare,
                                       const std::function<FileWriteResult()>& write) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (prepare()) {
            const FileWriteResult result = write();
            (void)!::write(channel[1], &result, sizeof result);
        }
        _exit(0);
    }
    close(channel[1]);
    FileWriteResult result{};
    const bool complete = child > 0 && read(channel[0], &result, sizeof result) == sizeof result;
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return complete ? std::optional(result) : std::nullopt;
}

bool DropRootIfRunningAsRoot() {
    if (!RunningAsRoot()) return true;
    return setgroups(0, nullptr) == 0 && setresgid(kNoGroup, kNoGroup, kNoGroup) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

class SafeFileWrite : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.Made()); }
    ScratchFolder folder_{"safe-file"};
    const Bytes new_ = NewContent();
};

TEST_F(SafeFileWrite, CreatesANewFileWithTheModeTheUmaskAllows) {
    const mode_t umaskNow = umask(0);
    umask(umaskNow);
    const FileWriteResult result = WriteFileReplacing(folder_ / "new.ico", new_);
    EXPECT_EQ(result.status, Status::Written);
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_EQ(ReadBytes(folder_ / "new.ico"), new_);
    struct stat status {};
    ASSERT_EQ(stat((folder_ / "new.ico").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666 & ~umaskNow);
    EXPECT_EQ(Snapshot(folder_.Path()).size(), 1u);
}

TEST_F(SafeFileWrite, ReplacesAnExistingFileKeepingItsModeAndOwner) {
    const std::string target = folder_ / "icon.ico";
    WriteDirectly(target, kOldContent, 0604);
    if (RunningAsRoot()) {
        ASSERT_EQ(chown(target.c_str(), kNobody, kNoGroup), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    EXPECT_EQ(WriteFileReplacing(target, new_).status, Status::Written);

    EXPECT_EQ(ReadBytes(target), new_);
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(Snapshot(folder_.Path()).size(), 1u);
}

struct LinkCase {
    const char* name;
    bool targetExists;
    bool throughSecondLink;
};
void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

class SafeFileWriteLink : public SafeFileWrite, public testing::WithParamInterface<LinkCase> {};

TEST_P(SafeFileWriteLink, ReplacesTheFileTheLinkPointsToAndKeepsTheLink) {
    const LinkCase& c = GetParam();
    ASSERT_TRUE(fs::create_directory(folder_ / "real"));
    ASSERT_TRUE(fs::create_directory(folder_ / "links"));
    if (c.targetExists) WriteDirectly(folder_ / "real/icon.ico", kOldContent);
    // Relative, so that it resolves from the link's folder, not the current one.
    std::string link = folder_ / "links/icon.ico";
    fs::create_symlink("../real/icon.ico", link);
    if (c.throughSecondLink) {
        fs::create_symlink("icon.ico", folder_ / "links/alias.ico");
        link = folder_ / "links/alias.ico";
    }

    EXPECT_EQ(WriteFileReplacing(link, new_).status, Status::Written);

    EXPECT_EQ(ReadBytes(folder_ / "real/icon.ico"), new_);
    EXPECT_TRUE(fs::is_symlink(folder_ / "links/icon.ico"));
    EXPECT_EQ(fs::read_symlink(folder_ / "links/icon.ico"), "../real/icon.ico");
    EXPECT_EQ(Snapshot(folder_ / "real").size(), 1u);
    EXPECT_EQ(Snapshot(folder_ / "links").size(), c.throughSecondLink ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeFileWriteLink,
                         testing::Values(LinkCase{"ToExistingFile", true, false},
                                         LinkCase{"ToMissingFile", false, false},
                                         LinkCase{"ThroughChainOfTwo", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Targets that cannot be created: the result says why, and nothing under the
// folder changes.
struct UncreatableCase {
    const char* name;
    std::function<std::string(const ScratchFolder&)> prepare;  // returns the path to write
    int errorCode;
    FileAction action;  // which reason the message gives
};
void PrintTo(const UncreatableCase& c, std::ostream* out) {
    *out << c.name;
}

class SafeFileWriteUncreatable : public SafeFileWrite,
                                 public testing::WithParamInterface<UncreatableCase> {};

TEST_P(SafeFileWriteUncreatable, RefusesAndLeavesEverythingAsItWas) {
    const UncreatableCase& c = GetParam();
    const std::string path = c.prepare(folder_);
    const auto before = Snapshot(folder_.Path());

    const FileWriteResult result = WriteFileReplacing(path, new_);

    EXPECT_EQ(result.status, Status::CannotCreate);
    EXPECT_EQ(result.errorCode, c.errorCode) << std::strerror(result.errorCode);
    EXPECT_EQ(result.action, c.action);
    EXPECT_EQ(Snapshot(folder_.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileWriteUncreatable,
    testing::Values(UncreatableCase{"EmptyPath", [](const ScratchFolder&) { return std::string(); },
                                    ENOENT, FileAction::Write},
                    UncreatableCase{"MissingFolder",
                                    [](const ScratchFolder& f) { return f / "missing/icon.ico"; },
                                    ENOENT, FileAction::Write},
                    UncreatableCase{"FolderIsAFile",
                                    [](const ScratchFolder& f) {
                                        WriteDirectly(f / "file", kOldContent);
                                        return f / "file/icon.ico";
                                    },
                                    ENOTDIR, FileAction::Write},
                    UncreatableCase{"TargetIsAFolder",
                                    [](const ScratchFolder& f) {
                                        fs::create_directory(f / "icon.ico");
                                        return f / "icon.ico";
                                    },
                                    EISDIR, FileAction::Overwrite},
                    UncreatableCase{"PathEndsInSlash",
                                    [](const ScratchFolder& f) {
                                        fs::create_directory(f / "folder");
                                        return f / "folder/";
                                    },
                                    EISDIR, FileAction::Overwrite},
                    UncreatableCase{"TargetIsAFifo",
                                    [](const ScratchFolder& f) {
                                        mkfifo((f / "icon.ico").c_str(), 0644);
                                        return f / "icon.ico";
                                    },
                                    ENOTSUP, FileAction::Overwrite},
                    UncreatableCase{"LinkToAFolder",
                                    [](const ScratchFolder& f) {
                                        fs::create_directory(f / "folder");
                                        fs::create_symlink("folder", f / "icon.ico");
                                        return f / "icon.ico";
                                    },
                                    EISDIR, FileAction::Overwrite},
                    // Nothing can be made there, whatever the rights: not the folder's absence.
                    UncreatableCase{
                        "FolderMakesNoFiles",
                        [](const ScratchFolder&) { return std::string("/proc/icon.ico"); }, ENOENT,
                        FileAction::CreateInFolder},
                    UncreatableCase{"LinkLoop",
                                    [](const ScratchFolder& f) {
                                        fs::create_symlink("icon.ico", f / "icon.ico");
                                        return f / "icon.ico";
                                    },
                                    ELOOP, FileAction::Write}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeFileWrite, RefusesADeviceAndMakesNoTemporaryFileInItsFolder) {
    const auto hasTemporary = [] {
        for (const auto& entry : fs::directory_iterator("/dev")) {
            if (entry.path().filename().string().starts_with(".full")) return true;
        }
        return false;
    };
    ASSERT_FALSE(hasTemporary());
    // As nobody, so that a writer which wrongly went ahead could not replace
    // the machine's /dev/full; it would then fail with EACCES instead.
    const auto result =
        InChild(DropRootIfRunningAsRoot, [&] { return WriteFileReplacing("/dev/full", new_); });
    ASSERT_TRUE(result.has_value()) << "the child could not drop root or died";
    EXPECT_EQ(result->status, Status::CannotCreate);
    EXPECT_EQ(result->errorCode, ENOTSUP) << std::strerror(result->errorCode);
    EXPECT_FALSE(hasTemporary());
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// Permission bits do not stop root, so a root run writes as nobody.
struct PermissionCase {
    const char* name;
    mode_t folderMode;
    bool targetExists;
    mode_t targetMode;
    FileAction refused;  // the folder for a new file, else the target
};
void PrintTo(const PermissionCase& c, std::ostream* out) {
    *out << c.name;
}

class SafeFileWritePermission : public SafeFileWrite,
                                public testing::WithParamInterface<PermissionCase> {};

TEST_P(SafeFileWritePermission, RefusesWithoutTheRightAndKeepsTheTarget) {
    const PermissionCase& c = GetParam();
    const std::string folder = folder_ / "folder";
    const std::string target = folder + "/icon.ico";
    ASSERT_TRUE(fs::create_directory(folder));
    if (c.targetExists) {
        WriteDirectly(target, kOldContent, c.targetMode);
        if (RunningAsRoot()) {
            ASSERT_EQ(chown(target.c_str(), kNobody, kNoGroup), 0);
        }
    }
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    const auto before = Snapshot(folder_.Path());

    const auto result =
        InChild(DropRootIfRunningAsRoot, [&] { return WriteFileReplacing(target, new_); });

    ASSERT_TRUE(result.has_value()) << "the child could not drop root or died";
    EXPECT_EQ(result->status, Status::CannotCreate);
    EXPECT_EQ(result->errorCode, EACCES) << std::strerror(result->errorCode);
    EXPECT_EQ(result->action, c.refused);
    EXPECT_EQ(Snapshot(folder_.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeFileWritePermission,
                         testing::Values(PermissionCase{"LockedFolderNewTarget", 0555, false, 0,
                                                        FileAction::Write},
                                         PermissionCase{"LockedFolderReadOnlyTarget", 0555, true,
                                                        0444, FileAction::Overwrite},
                                         PermissionCase{"OpenFolderReadOnlyTarget", 0777, true,
                                                        0444, FileAction::Overwrite}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ways a target reaches the disk, each set up for a writer that is nobody
// (or the user running the tests), in a folder of its own under base: a
// replacement beside it, a new file, and an existing file written in place
// because a replacement could not be made or would change what it is.
struct Route {
    const char* name;
    bool inPlace;        // the file keeps its inode
    bool needsRoot;      // gives the file to another user
    gid_t writersGroup;  // a supplementary group the writer keeps, or 0
    // Returns the path to write; the target holds old unless the route is for a new file.
    std::function<std::string(const std::string& base, const Bytes& old)> make;
};
void PrintTo(const Route& r, std::ostream* out) {
    *out << r.name;
}

// A colleague's file: another owner, a group the writer belongs to.
constexpr uid_t kColleague = 4242;
constexpr gid_t kSharedGroup = 4243;

std::string WritersFolder(const std::string& path) {
    fs::create_directories(path);
    if (RunningAsRoot() && chown(path.c_str(), kNobody, kNoGroup) != 0) return {};
    return path;
}

std::string WritersFile(const std::string& path, const Bytes& old, mode_t mode = 0644) {
    WriteDirectly(path, old, mode);
    if (RunningAsRoot() && chown(path.c_str(), kNobody, kNoGroup) != 0) return {};
    return path;
}

// A folder under base whose icon.ico has a path of exactly length bytes.
std::string FolderForPathOfLength(const std::string& base, std::size_t length) {
    const std::size_t folderLength = length - std::string("/icon.ico").size();
    std::string folder = base;
    while (folder.size() < folderLength) {
        const std::size_t room = folderLength - folder.size() - 1;
        // Never a last component shorter than a few bytes.
        const std::size_t component = room > 250 ? 200 : room;
        folder += "/" + std::string(component, 'd');
    }
    return folder;
}

// The temporary name adds 22 bytes to the target's path: one of 4080 still
// opens, but no file beside it can be made.
constexpr std::size_t kLongPath = 4080;
static_assert(kLongPath < PATH_MAX && kLongPath + 22 >= PATH_MAX);

const Route kRoutes[] = {
    {"Replaced", false, false, 0,
     [](const std::string& base, const Bytes& old) {
         return WritersFile(WritersFolder(base + "/f") + "/icon.ico", old);
     }},
    {"NewFile", false, false, 0,
     [](const std::string& base, const Bytes&) {
         return WritersFolder(base + "/f") + "/icon.ico";
     }},
    {"LockedFolder", true, false, 0,
     [](const std::string& base, const Bytes& old) {
         const std::string folder = WritersFolder(base + "/f");
         const std::string path = WritersFile(folder + "/icon.ico", old);
         return chmod(folder.c_str(), 0555) == 0 ? path : std::string();
     }},
    {"HardLinked", true, false, 0,
     [](const std::string& base, const Bytes& old) {
         const std::string folder = WritersFolder(base + "/f");
         const std::string path = WritersFile(folder + "/icon.ico", old);
         return link(path.c_str(), (folder + "/other-name.ico").c_str()) == 0 ? path
                                                                              : std::string();
     }},
    {"ColleaguesFile", true, true, kSharedGroup,
     [](const std::string& base, const Bytes& old) {
         const std::string path = WritersFolder(base + "/f") + "/icon.ico";
         WriteDirectly(path, old, 0664);
         return chown(path.c_str(), kColleague, kSharedGroup) == 0 ? path : std::string();
     }},
    {"PathTooLongForATemporaryName", true, false, 0,
     [](const std::string& base, const Bytes& old) {
         return WritersFile(WritersFolder(FolderForPathOfLength(base, kLongPath)) + "/icon.ico",
                            old);
     }},
    {"NewFileWithAPathTooLongForATemporaryName", false, false, 0,
     [](const std::string& base, const Bytes&) {
         return WritersFolder(FolderForPathOfLength(base, kLongPath)) + "/icon.ico";
     }},
};

bool DropRootKeeping(gid_t group) {
    if (!RunningAsRoot()) return true;
    return setgroups(group != 0 ? 1 : 0, &group) == 0 &&
           setresgid(kNoGroup, kNoGroup, kNoGroup) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

class SafeFileWriteRoute : public SafeFileWrite,
                           public testing::WithParamInterface<std::tuple<Route, std::size_t>> {
  protected:
    void SetUp() override {
        SafeFileWrite::SetUp();
        if (route().needsRoot && !RunningAsRoot()) GTEST_SKIP() << "needs root to make the file";
        old_ = Bytes(std::get<1>(GetParam()), 'o');
        target_ = route().make(folder_.Path(), old_);
        ASSERT_FALSE(target_.empty()) << "could not set the route up";
        exists_ = fs::exists(target_);
        if (exists_) {
            ASSERT_EQ(stat(target_.c_str(), &before_), 0);
        }
    }
    const Route& route() const { return std::get<0>(GetParam()); }

    std::optional<FileWriteResult> WriteInChild(const std::function<bool()>& alsoPrepare) {
        const gid_t group = route().writersGroup;
        return InChild([&] { return DropRootKeeping(group) && alsoPrepare(); },
                       [&] { return WriteFileReplacing(target_, new_); });
    }

    Bytes old_;
    std::string target_;
    bool exists_ = false;
    struct stat before_ {};
};

std::string RouteName(const testing::TestParamInfo<std::tuple<Route, std::size_t>>& info) {
    return std::string(std::get<0>(info.param).name) + "Old" +
           std::to_string(std::get<1>(info.param));
}

TEST_P(SafeFileWriteRoute, WritesTheBytesAndKeepsOwnerModeAndLinks) {
    std::set<std::string> names;
    for (const auto& [name, _] : Snapshot(folder_.Path())) names.insert(name);
    if (!exists_) names.insert(fs::path(target_).lexically_relative(folder_.Path()));

    const auto result = WriteInChild([] { return true; });

    ASSERT_TRUE(result.has_value()) << "the child could not drop root or died";
    ASSERT_EQ(result->status, Status::Written) << std::strerror(result->errorCode);
    EXPECT_EQ(ReadBytes(target_), new_);
    std::set<std::string> namesAfter;
    for (const auto& [name, _] : Snapshot(folder_.Path())) namesAfter.insert(name);
    EXPECT_EQ(namesAfter, names) << "a temporary file was left, or the target lost";
    if (!exists_) return;
    struct stat after {};
    ASSERT_EQ(stat(target_.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before_.st_uid);
    EXPECT_EQ(after.st_gid, before_.st_gid);
    EXPECT_EQ(after.st_mode, before_.st_mode);
    EXPECT_EQ(after.st_nlink, before_.st_nlink);
    if (route().inPlace) {
        EXPECT_EQ(after.st_ino, before_.st_ino) << "replaced, not written in place";
    }
    const std::string otherName = fs::path(target_).parent_path() / "other-name.ico";
    if (fs::exists(otherName)) {
        EXPECT_EQ(ReadBytes(otherName), new_);
    }
}

// Old content shorter and longer than the new.
INSTANTIATE_TEST_SUITE_P(Routes, SafeFileWriteRoute,
                         testing::Combine(testing::ValuesIn(kRoutes),
                                          testing::Values(std::size_t{8}, std::size_t{5000})),
                         RouteName);

// A file size limit makes write fail with EFBIG, as a full disk would with
// ENOSPC: at once, or after a first short write has put part of the bytes down.
// The child starts from the default SIGXFSZ, which ends a process, and
// leaves it to the call the program makes at startup.
class SafeFileWriteRouteFullDisk : public SafeFileWriteRoute {};

TEST_P(SafeFileWriteRouteFullDisk, FailsAndKeepsEverythingAsItWas) {
    const rlim_t fileSizeLimit = std::get<1>(GetParam());
    const auto before = Snapshot(folder_.Path());

    const auto result = WriteInChild([&] {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        signal(SIGXFSZ, SIG_DFL);
        IgnoreSignalsThatEndWrites();
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });

    ASSERT_TRUE(result.has_value()) << "the child could not prepare or died";
    EXPECT_EQ(result->status, Status::WriteFailed);
    EXPECT_EQ(result->errorCode, EFBIG) << std::strerror(result->errorCode);
    EXPECT_EQ(Snapshot(folder_.Path()), before);
}

// The limit is the second parameter here: nothing fits, or a first part does.
INSTANTIATE_TEST_SUITE_P(Routes, SafeFileWriteRouteFullDisk,
                         testing::Combine(testing::ValuesIn(kRoutes),
                                          testing::Values(std::size_t{0}, std::size_t{1000})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == 0 ? "NothingFits" : "HalfFits");
                         });

}  // namespace

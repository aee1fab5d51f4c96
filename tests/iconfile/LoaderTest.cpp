// SPDX-License-Identifier: GPL-3.0-or-later
// The file side of the loader: reading, refusing and the message the user sees.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Files.h"
#include "ReaderFileBuilder.h"
#include "iconfile/IconLoader.h"

namespace {

using namespace readertest;
namespace fs = std::filesystem;

// Gives each test a scratch folder of its own. Tests put a file or another object there, then hand
// its path to LoadIconFile directly or through ReasonFor, which turns the exception into a string
// to compare.
class LoaderFiles : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that was not made.
        ASSERT_TRUE(Folder.Made());
        Dir = Folder.Path();
    }

    std::string Write(const std::string& name, const TBytes& bytes) {
        const std::string path = Folder / name;
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }

    // The reason LoadIconFile gives, after checking the whole message's form.
    static std::string ReasonFor(const std::string& path) {
        // Only EIconLoadError is caught; any other exception escapes and fails the test. A file
        // that loads gives "(loaded)", which matches no expected reason, so an unexpected success
        // fails the comparison too.
        try {
            LoadIconFile(path);
        } catch (const EIconLoadError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Не удалось открыть иконку «" + path + "»:\n" + error.Reason() + ".");
            return error.Reason();
        }
        return "(loaded)";
    }

    ScratchFolder Folder{"tessora-loader"};
    fs::path Dir;
};

// Two pixels that differ in colour and in mask: blue unmasked, then red masked. Swapped colour
// channels or a reversed row would both show.
TBytes SmallIcon() {
    TBitmapRecipe recipe;
    recipe.Width = 2;
    recipe.Height = 1;
    recipe.Pixels = {0x0000FF, 0xFF0000};
    recipe.Mask = {0, 1};
    return IconFile(BitmapEntry(recipe));
}

TEST_F(LoaderFiles, ReadsAGoodFile) {
    const TIconPicture picture = LoadIconFile(Write("a.ico", SmallIcon()));
    EXPECT_EQ(picture.Width, 2);
    EXPECT_EQ(picture.Height, 1);
    EXPECT_EQ(picture.Colors, (std::vector<TColor>{RGB(0, 0, 255), RGB(255, 0, 0)}));
    EXPECT_EQ(picture.Mask, (std::vector<std::uint8_t>{0, 1}));
}

TEST_F(LoaderFiles, FileWithoutImagesGivesAnEmptyPicture) {
    // The six bytes are a whole header: reserved 0, type 1 for an icon, count 0. No entries is not
    // an error, so nothing is thrown.
    EXPECT_TRUE(LoadIconFile(Write("none.ico", {0, 0, 1, 0, 0, 0})).IsEmpty());
}

TEST_F(LoaderFiles, MessageNamesTheFileAndTheReason) {
    const std::string path =
        Write("a.ico", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'});
    try {
        LoadIconFile(path);
        FAIL() << "loaded";
    } catch (const EIconLoadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Не удалось открыть иконку «" + path + "»:\nэто не файл иконки.");
    }
}

// What stands at a path, made in the test's folder; returns the path to open.
using TMakePath = std::function<std::string(const fs::path& dir)>;

// Make is called inside the test, not when the table is built, because the folder exists only once
// the fixture does.
struct TSystemCase {
    const char* Name;
    TMakePath Make;
    const char* Reason;
};

void PrintTo(const TSystemCase& c, std::ostream* os) {
    *os << c.Name;
}

// The target need not exist when the link is made; the dangling link and the loop depend on that.
std::string MakeLink(const fs::path& link, const fs::path& target) {
    fs::create_symlink(target, link);
    return link.string();
}

const TSystemCase kSystemCases[] = {
    {"Missing", [](const fs::path& d) { return (d / "missing.ico").string(); }, "файл не найден"},
    {"DanglingLink", [](const fs::path& d) { return MakeLink(d / "dangling.ico", d / "gone.ico"); },
     "файл не найден"},
    {"Folder", [](const fs::path& d) { return d.string(); }, "это папка, а не файл"},
    {"BelowAFile",
     [](const fs::path& d) {
         // The temporary stream is closed at the end of this statement, so the plain file is there
         // before the path below it is opened.
         std::ofstream(d / "plain") << "x";
         return (d / "plain" / "below.ico").string();
     },
     "часть пути не является папкой"},
    {"LinkLoop",
     [](const fs::path& d) {
         // b.ico points to a.ico, which does not exist yet, and a.ico then points back to b.ico.
         MakeLink(d / "b.ico", d / "a.ico");
         return MakeLink(d / "a.ico", d / "b.ico");
     },
     "символические ссылки в пути образуют петлю"},
    {"NameTooLong",
     [](const fs::path& d) { return (d / (std::string(256, 'n') + ".ico")).string(); },
     "слишком длинное имя файла"},
    {"PathTooLong",
     [](const fs::path& d) {
         // Each part of 200 characters is within the 255 bytes a single name may have, so only the
         // total length, past 4096, can be the reason for refusal.
         std::string path = d.string();
         while (path.size() <= 4096) path += "/" + std::string(200, 'p');
         return path;
     },
     "слишком длинное имя файла"},
    // Refused from its type at once: opening it would wait for a writer.
    {"Fifo",
     [](const fs::path& d) {
         const std::string path = (d / "fifo.ico").string();
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "это канал (FIFO), а не файл"},
    {"Socket",
     [](const fs::path& d) {
         const std::string path = (d / "socket.ico").string();
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The copy leaves at least one byte of the zeroed array, so the name stays terminated.
         // The folder's path must be short enough to fit, or the socket would be made under a cut
         // name.
         path.copy(address.sun_path, sizeof address.sun_path - 1);
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         // Closing the descriptor leaves the socket's name in the folder until it is removed, so
         // there is still something to refuse.
         close(fd);
         return path;
     },
     "это сокет, а не файл"},
    {"Device", [](const fs::path&) { return std::string("/dev/null"); },
     "это устройство, а не файл"},
    {"Terminal", [](const fs::path&) { return std::string("/dev/tty"); },
     "это устройство, а не файл"},
    // Shows size 0 and makes its contents on reading: nothing is read.
    {"KernelFile", [](const fs::path&) { return std::string("/proc/self/status"); },
     "файл слишком короткий"},
};

// LoaderFiles already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LoaderSystemReasons : public LoaderFiles, public testing::WithParamInterface<TSystemCase> {};

TEST_P(LoaderSystemReasons, NameWhatStandsInTheWay) {
    EXPECT_EQ(ReasonFor(GetParam().Make(Dir)), GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(Paths, LoaderSystemReasons, testing::ValuesIn(kSystemCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// /proc/kmsg is a regular file of size 0 whose read waits for the next
// kernel message; only root may open it.
TEST_F(LoaderFiles, KernelLogIsNotWaitedFor) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may open /proc/kmsg";
    EXPECT_EQ(ReasonFor("/proc/kmsg"), "файл слишком короткий");
}

// Another program's write lease holds every open until it gives the file up
// (45 s by default): the open must not wait.
TEST_F(LoaderFiles, LeasedFileIsNotWaitedFor) {
    // A child takes the lease, reports over ready and holds it until the parent closes release.
    // The lease must be in place before the load starts, which is why the parent waits for the
    // report first.
    const std::string path = Write("leased.ico", SmallIcon());
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // If the child kept its copy of the write end, its read below would never see end of file
        // and it would not exit.
        close(release[1]);
        signal(SIGIO, SIG_IGN);  // told of the wish to open; keeps the lease
        const int fd = open(path.c_str(), O_RDWR);
        const char leased = fd >= 0 && fcntl(fd, F_SETLEASE, F_WRLCK) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &leased, 1);
        char done;
        (void)!read(release[0], &done, 1);
        // Leaves without running the destructors and exit handlers copied from the parent, which
        // belong to the test still running there.
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before reporting gives a read of 0
    // bytes and a failed assertion instead of a wait without end.
    close(ready[1]);
    close(release[0]);
    char leased = 'n';
    ASSERT_EQ(read(ready[0], &leased, 1), 1);
    if (leased == 'y') {
        EXPECT_EQ(ReasonFor(path), "файл временно недоступен");
    }
    // Nothing is written: closing the last write end is the signal, and the child's read returns
    // 0.
    close(release[1]);
    close(ready[0]);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    // The skip comes last because it returns from the test; by now the child has been released and
    // waited for in either case.
    if (leased != 'y') GTEST_SKIP() << "leases are not available here";
}

TEST_F(LoaderFiles, UnreadableFile) {
    const std::string path = Write("locked.ico", SmallIcon());
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Root reads files whatever their mode: the load runs in a child that
    // has given root up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The order matters: groups and group id go first, since a process that has given up its
        // root user id may no longer change them. Someone who is not root needs none of this.
        const bool dropped = geteuid() != 0 || (setgroups(0, nullptr) == 0 &&
                                                setresgid(kNobody, kNobody, kNobody) == 0 &&
                                                setresuid(kNobody, kNobody, kNobody) == 0);
        // The child's exit status is all that reaches the parent, so the outcome is packed into
        // it.
        _exit(!dropped ? 2 : ReasonFor(path) == "нет прав на чтение файла" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not give root up, 1: another reason";
}

TEST_F(LoaderFiles, ContentsReasonsPassThrough) {
    EXPECT_EQ(ReasonFor(Write("empty.ico", {})), "файл слишком короткий");
    TBytes cut = SmallIcon();
    // The directory still states the full size, so the image now ends one byte past the file.
    // Images are counted from 1 in the message.
    cut.pop_back();
    EXPECT_EQ(ReasonFor(Write("cut.ico", cut)), "изображение 1 выходит за конец файла");
}

// Sparse files, so the test writes almost nothing to disk.
TEST_F(LoaderFiles, SizeLimitIsCheckedBeforeReading) {
    // 16 MiB, or 16 777 216 bytes, is still accepted; one byte more is refused. At the limit the
    // reason is about the contents, which shows that the size check let the file through.
    constexpr off_t kLimit = 16 << 20;
    const std::string atLimit = Write("limit.ico", {});
    ASSERT_EQ(truncate(atLimit.c_str(), kLimit), 0);
    EXPECT_EQ(ReasonFor(atLimit), "это не файл иконки");  // read whole, all zeros

    const std::string over = Write("over.ico", {});
    ASSERT_EQ(truncate(over.c_str(), kLimit + 1), 0);
    EXPECT_EQ(ReasonFor(over), "файл слишком большой для иконки");
}

}  // namespace

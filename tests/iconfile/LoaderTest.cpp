// The file side of the loader: reading, refusing and the message the user sees.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Files.h"
#include "ReaderFileBuilder.h"
#include "iconfile/IconLoader.h"

namespace {

using namespace readertest;
namespace fs = std::filesystem;

class LoaderFiles : public testing::Test {
  protected:
    void SetUp() override {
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

TEST_F(LoaderFiles, ReasonsFromTheSystem) {
    EXPECT_EQ(ReasonFor((Dir / "missing.ico").string()), "файл не найден");
    EXPECT_EQ(ReasonFor(Dir.string()), "это папка, а не файл");
    EXPECT_EQ(ReasonFor(Write("plain", {1}) + "/below.ico"), "часть пути не является папкой");
    EXPECT_EQ(ReasonFor("/dev/null"), "это не обычный файл");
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
        const bool dropped = geteuid() != 0 || (setgroups(0, nullptr) == 0 &&
                                                setresgid(kNobody, kNobody, kNobody) == 0 &&
                                                setresuid(kNobody, kNobody, kNobody) == 0);
        _exit(!dropped ? 2 : ReasonFor(path) == "нет прав на чтение файла" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not give root up, 1: another reason";
}

TEST_F(LoaderFiles, ContentsReasonsPassThrough) {
    EXPECT_EQ(ReasonFor(Write("empty.ico", {})), "файл слишком короткий");
    TBytes cut = SmallIcon();
    cut.pop_back();
    EXPECT_EQ(ReasonFor(Write("cut.ico", cut)), "изображение 1 выходит за конец файла");
}

// Sparse files, so the test writes almost nothing to disk.
TEST_F(LoaderFiles, SizeLimitIsCheckedBeforeReading) {
    constexpr off_t kLimit = 16 << 20;
    const std::string atLimit = Write("limit.ico", {});
    ASSERT_EQ(truncate(atLimit.c_str(), kLimit), 0);
    EXPECT_EQ(ReasonFor(atLimit), "это не файл иконки");  // read whole, all zeros

    const std::string over = Write("over.ico", {});
    ASSERT_EQ(truncate(over.c_str(), kLimit + 1), 0);
    EXPECT_EQ(ReasonFor(over), "файл слишком большой для иконки");
}

}  // namespace

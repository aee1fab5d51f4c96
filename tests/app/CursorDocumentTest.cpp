// SPDX-License-Identifier: GPL-3.0-or-later
// Cursors as documents: the kind Save As writes, the hot spot it carries,
// and a hot spot read from outside the picture.
#include "FormFixture.h"
#include "ReaderFileBuilder.h"
#include "iconfile/IconLayout.h"

namespace {

using IconLayout::DirectoryEntry;
using Kind = TScriptedQuestions::Kind;
using readertest::kCursorType;
using readertest::kIconType;

// A 32 × 32 24-bit file of the type given; a cursor's entry has its hot spot at spot.
Bytes MadeFile(std::uint16_t type, int spotX = 0, int spotY = 0) {
    Bytes file =
        readertest::IconFile({{readertest::SolidBitmapEntry(32, 24, 0x3366CC), 32, 32, 24}}, type);
    // A cursor's entry keeps the hot spot where an icon's entry has its planes and bit count, so
    // writing it into an icon would spoil those two fields.
    if (type == kCursorType) {
        readertest::PutEntryField(file, 0, DirectoryEntry::HotSpotX,
                                  static_cast<std::uint32_t>(spotX));
        readertest::PutEntryField(file, 0, DirectoryEntry::HotSpotY,
                                  static_cast<std::uint32_t>(spotY));
    }
    return file;
}

// Reads from the first directory entry. The field's offset counts from the start of the entry,
// hence the subspan.
std::uint32_t Field(const Bytes& file, IconLayout::TField field) {
    return IconLayout::Get(std::span(file).subspan(IconLayout::DirectoryEntryAt(0)), field);
}

// The type belongs to the directory at the start of the file, so no entry offset is added.
std::uint32_t FileType(const Bytes& file) {
    return IconLayout::Get(file, IconLayout::Directory::Type);
}

class CursorDocumentTest : public FormTest {
  protected:
    void Open(const Bytes& file, const std::string& name) {
        ASSERT_TRUE(WriteBytes(folder_ / name, file));
        // Fills in the dialog's name and calls OpenIcon directly, so no open dialog is recorded
        // and questions().asked holds just what came up afterwards.
        form().OpenDialog->FileName = QString::fromStdString(folder_ / name);
        ASSERT_TRUE(form().OpenIcon(nullptr));
    }
    ScratchFolder folder_;
};

struct SaveAsCase {
    const char* what;
    std::uint16_t opened;  // the type of the file opened
    const char* typed;     // the name answered
    int filter;            // the filter chosen, 0 leaving the one offered
    std::uint16_t written;
};

class SaveAsKindTest : public CursorDocumentTest,
                       public ::testing::WithParamInterface<SaveAsCase> {};

// A typed .ico or .cur wins over the filter: "copy.ico" with filter 3 still becomes an icon.
// Without an extension the filter decides, 2 giving an icon and 3 a cursor.
TEST_P(SaveAsKindTest, TypedExtensionElseFilterDecidesTheKind) {
    const SaveAsCase& c = GetParam();
    // The two coordinates differ from each other and from zero, so a swapped or lost one shows.
    // The file name has no extension, which leaves the type in the bytes to tell the kind.
    Open(MadeFile(c.opened, 5, 7), "opened");
    questions().AnswerSave(QString::fromStdString(folder_ / c.typed), c.filter);
    form().N4->trigger();
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].filterIndex, c.opened == kCursorType ? 3 : 1)
        << "the dialog offers the document's own kind";
    const Bytes saved = ReadBytes(folder_ / c.typed);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(FileType(saved), c.written);
    if (c.written == kCursorType) {
        // A cursor keeps its hot spot through the save; an icon has none to pass on, so a cursor
        // made from it gets (0, 0).
        const bool fromCursor = c.opened == kCursorType;
        EXPECT_EQ(Field(saved, DirectoryEntry::HotSpotX), fromCursor ? 5u : 0u);
        EXPECT_EQ(Field(saved, DirectoryEntry::HotSpotY), fromCursor ? 7u : 0u);
    } else {
        EXPECT_EQ(Field(saved, DirectoryEntry::Planes), 1u) << "no hot spot left as planes";
        EXPECT_EQ(Field(saved, DirectoryEntry::BitCount), 24u);
    }
    // The next Save As offers what this one wrote.
    questions().CancelDialog(Kind::SaveDialog);
    // The dialog is cancelled, so this second call just reveals the filter on offer and writes no
    // file.
    form().N4->trigger();
    EXPECT_EQ(questions().asked.back().filterIndex, c.written == kCursorType ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAsKindTest,
    ::testing::Values(
        SaveAsCase{"cursor as cursor", kCursorType, "copy.cur", 0, kCursorType},
        SaveAsCase{"cursor named .ico", kCursorType, "copy.ico", 3, kIconType},
        SaveAsCase{"icon named .cur", kIconType, "copy.cur", 1, kCursorType},
        SaveAsCase{"cursor, no extension, icon filter", kCursorType, "copy", 2, kIconType},
        SaveAsCase{"icon, no extension, cursor filter", kIconType, "copy", 3, kCursorType}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names take letters, digits and underscores, so "cursor named .ico" becomes
        // "cursor_named__ico". The cast matters because isalnum is undefined for negative char
        // values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(CursorDocumentTest, NewCursorIsSavedAsACursorByDefault) {
    form().NewCursorItem->trigger();
    EXPECT_EQ(form().IconSize, 32);
    questions().AnswerSave(QString::fromStdString(folder_ / "made.cur"));
    // The new document has no file yet, so N3 has to ask for a name, as N4 does.
    form().N3->trigger();
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].caption, "NewCursor.cur");
    EXPECT_EQ(questions().asked[0].filterIndex, 3);
    const Bytes saved = ReadBytes(folder_ / "made.cur");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(FileType(saved), kCursorType);
    EXPECT_EQ(Field(saved, DirectoryEntry::HotSpotX), 0u);
    EXPECT_EQ(Field(saved, DirectoryEntry::HotSpotY), 0u);
}

// In a picture 32 pixels wide the last column is 31, so an X of 40 is pulled back to 31, while a Y
// of 31 is just inside and stays. The message comes once, on opening, and the save then writes the
// corrected X.
TEST_F(CursorDocumentTest, HotSpotOutsideThePictureIsClampedAndSaidOnce) {
    Open(MadeFile(kCursorType, 40, 31), "far.cur");
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_TRUE(questions().asked[0].text.startsWith("Горячая точка курсора лежала за краем"));
    EXPECT_EQ(form().Document.CurrentPage().HotSpot.X, 31);
    EXPECT_EQ(form().Document.CurrentPage().HotSpot.Y, 31);
    questions().AnswerSave(QString::fromStdString(folder_ / "near.cur"));
    form().N4->trigger();
    EXPECT_EQ(Field(ReadBytes(folder_ / "near.cur"), DirectoryEntry::HotSpotX), 31u);
}

}  // namespace

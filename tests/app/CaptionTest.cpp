// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "editor/Caption.h"

namespace {

// Checks the caption built from a document's path: the program title, a dash and the file title,
// or the program title alone when the file title is empty or too long. Two tables feed the
// parameterised tests, one varying the shape of the path, the other the length and encoding of the
// title. The name in each row also becomes the name of its test.
TEST(Caption, PrefixIsTheProgramTitleAndADash) {
    EXPECT_STREQ(ProgramTitle, "Тессора");
    EXPECT_STREQ(CaptionPrefix, "Тессора - ");
}

struct PathCase {
    const char* name;
    const char* path;
    const char* title;
    const char* caption;
};
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptionOfPath : public testing::TestWithParam<PathCase> {};

// Tests FileTitle by itself and then through DocumentCaption. A path that ends in a slash or in
// ".." has an empty title, and its caption then drops the dash as well.
TEST_P(CaptionOfPath, ShowsTheFileTitleAfterThePrefix) {
    const PathCase& c = GetParam();
    EXPECT_EQ(FileTitle(c.path), c.title);
    EXPECT_EQ(DocumentCaption(c.path), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionOfPath,
    testing::Values(PathCase{"ShortName", "a.ico", "a.ico", "Тессора - a.ico"},
                    PathCase{"Cyrillic", "/home/ученик/Иконки/значок.ico", "значок.ico",
                             "Тессора - значок.ico"},
                    PathCase{"Folders", "/tmp/x/y/icon.ico", "icon.ico", "Тессора - icon.ico"},
                    PathCase{"RelativeFolder", "icons/new icon.ico", "new icon.ico",
                             "Тессора - new icon.ico"},
                    PathCase{"NoExtension", "/tmp/picture", "picture", "Тессора - picture"},
                    PathCase{"HiddenFile", "/tmp/.icon.ico", ".icon.ico", "Тессора - .icon.ico"},
                    PathCase{"EndsInSlash", "/tmp/icons/", "", "Тессора"},
                    PathCase{"Root", "/", "", "Тессора"}, PathCase{"Empty", "", "", "Тессора"},
                    PathCase{"ParentFolder", "/tmp/icons/..", "", "Тессора"}),
    [](const auto& info) { return std::string(info.param.name); });

// The prefix is 10 characters and the closing zero one more, so a title fits
// the 256-character caption up to 245 characters.
struct LengthCase {
    // The number in the name counts characters, not repeats: CutSequences244 is 122 repeats of two
    // stray bytes.
    const char* name;
    std::string unit;  // repeated to make the title
    int repeats;
    // False means that the bare program title is expected, not a shortened file title.
    bool fits;
};
void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptionLength : public testing::TestWithParam<LengthCase> {};

TEST_P(CaptionLength, FitsUpTo245Characters) {
    const LengthCase& c = GetParam();
    std::string title;
    for (int i = 0; i < c.repeats; ++i) title += c.unit;
    // The folder does not count towards the limit, so the path may be longer than the title that
    // still fits.
    const std::string path = "/tmp/" + title;
    EXPECT_EQ(DocumentCaption(path), c.fits ? CaptionPrefix + title : std::string(ProgramTitle));
}

// 245 four-byte characters take 980 bytes and must still fit, which a limit in bytes would refuse.
// Units of two or three stray bytes cannot add up to 245, so those rows step around the limit
// instead: 81 × 3 = 243 fits, 82 × 3 = 246 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionLength,
    testing::Values(LengthCase{"Latin245", "a", 245, true}, LengthCase{"Latin246", "a", 246, false},
                    // Two bytes each: counted as characters, not bytes.
                    LengthCase{"Cyrillic245", "ж", 245, true},
                    LengthCase{"Cyrillic246", "ж", 246, false},
                    LengthCase{"FourByte245", "\U0001F58C", 245, true},
                    LengthCase{"FourByte246", "\U0001F58C", 246, false},
                    // Not UTF-8: every byte outside a well-formed sequence is one character.
                    LengthCase{"StrayBytes245", "\xFF", 245, true},
                    LengthCase{"StrayBytes246", "\xFF", 246, false},
                    LengthCase{"CutSequences244", "\xE2\x82", 122, true},
                    LengthCase{"CutSequences246", "\xE2\x82", 123, false},
                    LengthCase{"Overlong246", "\xC0\xAF", 123, false},
                    LengthCase{"Surrogates243", "\xED\xA0\x80", 81, true},
                    LengthCase{"Surrogates246", "\xED\xA0\x80", 82, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

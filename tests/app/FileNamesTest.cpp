// SPDX-License-Identifier: GPL-3.0-or-later
// File names between the system and Qt: any bytes go there and back unchanged.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "platform/Dialogs.h"

namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    bool utf8;
};

const NameCase kNames[] = {
    {"ASCII", "/tmp/icon.ico", true},
    {"Cyrillic", "/tmp/иконка.ico", true},
    {"four-byte sequence", "/tmp/\xF0\x9F\x98\x80.ico", true},
    {"Latin-1", "/tmp/caf\xE9.ico", false},
    {"stray continuation byte", "/tmp/\x80x.ico", false},
    {"sequence cut by the next character", "/tmp/\xE2\x82x.ico", false},
    {"sequence cut by the end", "/tmp/x\xE2\x82", false},
    {"overlong slash", "/tmp/\xC0\xAF.ico", false},
    {"encoded surrogate", "/tmp/\xED\xA0\x80.ico", false},
    {"beyond U+10FFFF", "/tmp/\xF4\x90\x80\x80.ico", false},
    {"every high byte",
     [] {
         std::string all;
         for (int byte = 0x80; byte <= 0xFF; ++byte) all += static_cast<char>(byte);
         return all;
     }(),
     false},
};

TEST(FileNamesTest, AnyBytesComeBackUnchangedAndUtf8NamesAreQtsOwn) {
    for (const NameCase& name : kNames) {
        SCOPED_TRACE(name.what);
        const QString inQt = QtFileName(name.bytes);
        EXPECT_EQ(LocalPath(inQt), name.bytes);
        const QByteArray bytes = QByteArray::fromStdString(name.bytes);
        if (name.utf8) {
            EXPECT_EQ(inQt, QFile::decodeName(bytes));
        } else {
            // Where Qt's own conversion loses the name.
            EXPECT_NE(QFile::encodeName(QFile::decodeName(bytes)), bytes);
        }
    }
}

TEST(FileNamesTest, TextFromQtKeepsItsCharactersAndPairs) {
    // A typed name, with a character outside the basic plane and a lone high surrogate.
    const QString typed = QString::fromUtf8("/tmp/я\xF0\x9F\x98\x80.ico") + QChar(0xD83D);
    EXPECT_EQ(LocalPath(typed), QFile::encodeName(typed).toStdString());
}

}  // namespace

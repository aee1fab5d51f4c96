// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include <QByteArrayView>
#include <QFile>
#include <algorithm>
#include <filesystem>

#include "platform/Application.h"

// Hands the file and colour dialogs to the application's Questions object, and carries file names
// between raw bytes and QString so that bytes outside UTF-8 survive the round trip. QtFileName and
// LocalPath mirror each other: runs of ordinary text go through QFile, and each escaped byte
// between them is converted by hand. ShownFileName and AbsoluteFileName start from LocalPath, so
// they work on the name's real bytes.
bool TFileDialog::Execute() {
    return Application->Questions().ExecuteFileDialog(*this);
}

bool TColorDialog::Execute() {
    return Application->Questions().ExecuteColorDialog(*this);
}

namespace {

// A byte b that starts no UTF-8 sequence (always 0x80 or more) is U+DC00 + b.
constexpr char16_t kEscapeBase = 0xDC00;
constexpr std::size_t kLongestSequence = 4;

// Length of the well-formed UTF-8 sequence at the start of text, 0 if none.
std::size_t SequenceLength(std::string_view text) {
    const std::size_t longest = std::min(kLongestSequence, text.size());
    // Shortest first, so the first valid prefix is exactly one character: for C3 A9, length 1
    // fails and 2 succeeds. A sequence cut off by the end of text gives 0.
    for (std::size_t length = 1; length <= longest; ++length) {
        if (QByteArrayView(text.data(), static_cast<qsizetype>(length)).isValidUtf8()) {
            return length;
        }
    }
    return 0;
}

bool IsEscapedByte(QChar c) {
    return c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF;
}

}  // namespace

QString QtFileName(std::string_view localPath) {
    QString name;
    std::size_t runStart = 0;
    auto flushRun = [&](std::size_t end) {
        name += QFile::decodeName(
            QByteArray(localPath.data() + runStart, static_cast<qsizetype>(end - runStart)));
    };
    for (std::size_t at = 0; at < localPath.size();) {
        const std::size_t length = SequenceLength(localPath.substr(at));
        if (length != 0) {
            at += length;
            continue;
        }
        flushRun(at);
        name +=
            QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(localPath[at])));
        // Only one byte is skipped, so a character right after it is still recognised: 61 FF 62
        // becomes "a", U+DCFF, "b".
        runStart = ++at;
    }
    flushRun(localPath.size());
    return name;
}

std::string LocalPath(const QString& fileName) {
    std::string path;
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        path += QFile::encodeName(fileName.sliced(runStart, end - runStart)).toStdString();
    };
    for (qsizetype at = 0; at < fileName.size(); ++at) {
        if (!IsEscapedByte(fileName[at])) continue;
        // An escaped byte is a lone low surrogate: never the second half of a pair.
        if (at > 0 && fileName[at - 1].isHighSurrogate()) continue;
        flushRun(at);
        path += static_cast<char>(fileName[at].unicode() - kEscapeBase);
        runStart = at + 1;
    }
    flushRun(fileName.size());
    return path;
}

QString ShownFileName(const QString& fileName) {
    return QString::fromStdString(LocalPath(fileName));
}

QString AbsoluteFileName(const QString& fileName) {
    const std::string path = LocalPath(fileName);
    if (path.empty() || path.front() == '/') return fileName;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // The working folder's own name may hold bytes outside UTF-8, hence QtFileName; if the folder
    // cannot be read, the name stays relative.
    return error ? fileName : QtFileName(absolute.native());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Files.h"
#include "FormFixture.h"
#include "iconfile/IconReader.h"

// The main window with a folder of its own for the icon files a test writes
// and reads back.
class FileFormTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
    }

    QString Put(const QString& name, const Bytes& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    static Bytes Get(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray data = file.readAll();
        return {data.begin(), data.end()};
    }
    // The image bytes of each entry, in file order; of one running past the
    // end, those the file holds.
    static std::vector<Bytes> Images(const Bytes& file) {
        std::vector<Bytes> images;
        for (const IconEntryInfo& entry : ListIcon(file).Entries) {
            const std::uint64_t end =
                std::min<std::uint64_t>(entry.Offset + entry.Size, file.size());
            images.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(entry.Offset),
                                file.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return images;
    }

    QTemporaryDir folder_;
};

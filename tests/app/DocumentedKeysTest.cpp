// SPDX-License-Identifier: GPL-3.0-or-later
// Every key the program answers to is in the manual pages and in the help's
// table of keys, and nothing there is a key it does not have: a key added to
// the program fails here until it is documented.
#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QShortcut>
#include <set>
#include <string>

#include "FormFixture.h"
#include "editor/ToolRecords.h"

namespace {

using Keys = std::set<std::string>;

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The words of a roff request line, a quoted one kept whole.
QStringList RoffWords(const QString& line) {
    QStringList words;
    static const QRegularExpression word(R"re("([^"]*)"|(\S+))re");
    for (auto match = word.globalMatch(line); match.hasNext();) {
        const auto found = match.next();
        words << (found.hasCaptured(1) ? found.captured(1) : found.captured(2));
    }
    return words;
}

// The keys of a manual page: the tags of the section titled section, each a
// .B key or a .BR with keys and the separators between them.
Keys ManualKeys(const QString& page, const QString& section) {
    Keys keys;
    bool inSection = false;
    bool tag = false;
    for (const QString& line : page.split('\n')) {
        if (line.startsWith(".SH")) inSection = line == ".SH " + section;
        if (!inSection) continue;
        if (tag) {
            const QStringList words = RoffWords(line);
            if (words.value(0) == ".B" || words.value(0) == ".BR")
                for (int i = 1; i < words.size(); i += 2) keys.insert(words[i].toStdString());
        }
        tag = line == ".TP";
    }
    return keys;
}

// The keys in the help's table: one cell of each row, keys apart by commas.
Keys HelpTableKeys(const QString& help) {
    Keys keys;
    static const QRegularExpression cell(R"re(<tr><td class="key">([^<]*)</td>)re");
    for (auto match = cell.globalMatch(help); match.hasNext();)
        for (const QString& key : match.next().captured(1).split(", "))
            keys.insert(key.trimmed().toStdString());
    return keys;
}

class DocumentedKeysTest : public FormTest {
  protected:
    // What the program answers to: the keys of its menu items and windows,
    // the tools' keys, and Shift where a figure follows it.
    Keys ProgramKeys() {
        form().PreviewItem->trigger();  // its window is made at its first use
        Keys keys;
        for (const QAction* action : form().findChildren<QAction*>())
            for (const QKeySequence& key : action->shortcuts())
                keys.insert(key.toString(QKeySequence::PortableText).toStdString());
        for (const QShortcut* shortcut : form().findChildren<QShortcut*>())
            keys.insert(shortcut->key().toString(QKeySequence::PortableText).toStdString());
        for (const ToolRecord& record : ToolRecords()) {
            keys.insert(std::string(1, record.key));
            if (record.shiftEnd != nullptr) keys.insert("Shift");
        }
        return keys;
    }
};

TEST_F(DocumentedKeysTest, ManualPagesAndHelpListExactlyTheProgramsKeys) {
    const Keys program = ProgramKeys();
    ASSERT_TRUE(program.count("Ctrl+Z") && program.count("P") && program.count("Esc"));
    const struct {
        const char* document;
        Keys keys;
    } documents[] = {
        {"tessora.1.in", ManualKeys(ReadText(TESSORA_MANUAL_DIR "/tessora.1.in"), "KEYS")},
        {"tessora.ru.1.in", ManualKeys(ReadText(TESSORA_MANUAL_DIR "/tessora.ru.1.in"), "КЛАВИШИ")},
        {"Tessora.HLP", HelpTableKeys(ReadText(TESSORA_HELP_FILE_FOR_TESTS))},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.document);
        Keys missing;
        Keys unknown;
        for (const std::string& key : program)
            if (!d.keys.count(key)) missing.insert(key);
        for (const std::string& key : d.keys)
            if (!program.count(key)) unknown.insert(key);
        EXPECT_EQ(missing, Keys{}) << "keys the program has and the document does not list";
        EXPECT_EQ(unknown, Keys{}) << "keys listed that the program does not have";
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Every tool record against the places outside it that a tool needs: a new
// tool that misses one fails here rather than showing a blank button.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpression>

#include "FormFixture.h"
#include "editor/Cursors.h"
#include "editor/ToolRecords.h"
#include "platform/Application.h"
#include "platform/Controls.h"

namespace {

// Gives an empty string when the file can't be opened; the test stops on that and prints the path.
QString HelpText() {
    QFile file(TESSORA_HELP_FILE_FOR_TESTS);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The text of a numbered topic: from its anchor to the next one.
QString TopicText(const QString& help, int topic) {
    // The closing quote belongs to the search, so topic 1 is not found in the anchor of topic 12.
    const QString anchor = QString("<a name=\"%1\"></a>").arg(topic);
    const qsizetype start = help.indexOf(anchor);
    if (start < 0) return {};
    // Starting one character on skips the topic's own anchor, which the pattern would match too.
    const qsizetype end = help.indexOf(QRegularExpression("<a name=\"\\d+\"></a>"), start + 1);
    // The last topic has no anchor after it; a length of -1 takes the rest of the text.
    return help.mid(start, end < 0 ? -1 : end - start);
}

// The & in a menu caption marks its access key; the help has the plain words.
QString WithoutAccessKey(const char* caption) {
    return QString::fromUtf8(caption).remove('&');
}

using ToolRecordsTest = FormTest;

// An ASSERT that fails in the loop ends the whole test, so the tools after it go unchecked; a
// failed EXPECT lets the loop go on.
TEST_F(ToolRecordsTest, EveryToolHasItsGlyphCursorHelpAndOwnKey) {
    const QString help = HelpText();
    ASSERT_FALSE(help.isEmpty()) << TESSORA_HELP_FILE_FOR_TESTS;
    // The key table has to stand before the anchor of topic 1.
    const QString keyTable = help.left(help.indexOf("<a name=\"1\"></a>"));
    const QRect toolBox = form().GroupBox1->contentsRect();

    for (const ToolRecord& record : ToolRecords()) {
        SCOPED_TRACE(record.buttonName);
        TSpeedButton* button = form().*record.button;
        ASSERT_NE(button, nullptr);

        // A missing or unreadable picture loads as a null pixmap of size 0 × 0, so the size check
        // catches that as well.
        const QPixmap glyph(QString(":/glyphs/%1.xpm").arg(record.glyph));
        EXPECT_EQ(glyph.size(), QSize(16, 16)) << "resources/glyphs/" << record.glyph << ".xpm";
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(toolBox.contains(button->geometry())) << "outside the tool box";
        for (const ToolRecord& other : ToolRecords()) {
            if (&other == &record) continue;
            EXPECT_FALSE(button->geometry().intersects((form().*other.button)->geometry()))
                << "on " << other.buttonName;
        }

        // The arrow needs no picture of its own. Another cursor must be in the table and also come
        // out of Application as a bitmap.
        if (record.cursor != crArrow) {
            bool registered = false;
            for (const CursorPicture& picture : kCursorPictures)
                registered = registered || picture.name == record.cursor;
            EXPECT_TRUE(registered) << "cursor " << record.cursor << " is not in kCursorPictures";
            EXPECT_EQ(Application->Cursor(record.cursor).shape(), Qt::BitmapCursor);
        }

        TMenuItem* item = form().*record.menuItem;
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(form().ToolsMenu->actions().contains(item));
        EXPECT_EQ(item->text(), QString::fromUtf8(record.menuCaption));
        EXPECT_EQ(HelpContextOf(item), record.helpTopic);
        // The topic names the tool as the Tools menu does, and the key table
        // names its key.
        EXPECT_TRUE(TopicText(help, record.helpTopic)
                        .contains("<td>" + WithoutAccessKey(record.menuCaption) + "</td>"))
            << "topic " << record.helpTopic << " does not describe it";
        // The row holds the bare tooltip; the button's own, checked further down, has the key
        // added in brackets.
        EXPECT_TRUE(keyTable.contains(QString("<td class=\"key\">%1</td><td>инструмент «%2»</td>")
                                          .arg(QChar(record.key))
                                          .arg(QString::fromUtf8(record.tooltip))))
            << "no row for key " << record.key << " in the help's key table";

        // The key press below counts from 'A', so only a capital letter works: 'P' is 15 after it
        // and gives Qt::Key_P.
        ASSERT_TRUE(record.key >= 'A' && record.key <= 'Z') << record.key;
        for (const ToolRecord& other : ToolRecords())
            EXPECT_TRUE(&other == &record || other.key != record.key) << other.buttonName;
        // An action with the bare letter as its shortcut would compete with the tool for the key.
        for (const QAction* action : form().findChildren<QAction*>()) {
            EXPECT_NE(action->shortcut(), QKeySequence(record.key))
                << action->text().toStdString() << " takes the key";
        }
        // Start from another tool, or the check would pass without the key doing a thing.
        form().SelectTool(record.tool == Tool::Pencil ? Tool::Line : Tool::Pencil);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (record.key - 'A'), Qt::NoModifier);
        QApplication::sendEvent(&form(), &press);
        EXPECT_EQ(form().CurrentTool(), record.tool) << "the key " << record.key;
        EXPECT_EQ(button->toolTip(), QString("%1 (%2)").arg(record.tooltip).arg(QChar(record.key)));

        ASSERT_NE(record.stepName, nullptr);
        EXPECT_STRNE(record.stepName, "");
    }
}

}  // namespace

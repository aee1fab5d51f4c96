// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: topics of the real help file, one window reused, links that
// stay inside the file, and the message for a file that cannot be read.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <memory>

#include "ScriptedQuestions.h"
#include "editor/HelpTopics.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/HelpViewer.h"

namespace {

using Kind = TScriptedQuestions::Kind;

// Shows topics in the application's help window and checks where the text is scrolled, where the
// window stands, which links it follows and what is reported for an unreadable file. The fixture
// puts scripted questions in the application's place for them, so messages are recorded, and gives
// the former ones back afterwards. One window serves all the tests, which is why it is hidden
// between them. AnchorBlock finds a topic in the document and ExpectAtTop judges its place in the
// view. Link and error tests use a temporary folder instead of the real file.
const QString kHelpFile = TESSORA_HELP_FILE_FOR_TESTS;

class HelpViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto questions = std::make_unique<TScriptedQuestions>();
        // Taken before the move, after which the application owns the object. The pointer is good
        // until TearDown puts the former questions back.
        questions_ = questions.get();
        previous_ = Application->SetQuestions(std::move(questions));
    }
    void TearDown() override {
        if (HelpWindow()) HelpWindow()->hide();
        Application->SetQuestions(std::move(previous_));
    }

    // Returns the full path. The file is closed, and its text flushed, when the QFile goes out of
    // scope, so the caller can read it at once.
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Shows the topic and hands back the window, visible.
    QTextBrowser& Show(const QString& file, int topic) {
        ShowHelp(file, topic);
        QTextBrowser* window = HelpWindow();
        EXPECT_NE(window, nullptr);
        // Scroll positions and text rectangles are read after this, so the window must be on the
        // screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }

    TScriptedQuestions* questions_ = nullptr;
    std::unique_ptr<TQuestions> previous_;
    QTemporaryDir folder_;
};

// The block that carries the anchor <a name="name">, invalid if none does. An
// empty anchor before a heading belongs to the heading's block as a whole.
QTextBlock AnchorBlock(const QTextDocument& document, const QString& name) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The name may sit on the block's own character format or on one of its fragments, so both
        // are searched. The first block that matches wins.
        if (block.charFormat().anchorNames().contains(name)) return block;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorNames().contains(name)) return block;
        }
    }
    return {};
}

// Where the block's first line is, in the window's visible area.
QRect ShownAt(QTextBrowser& window, const QTextBlock& block) {
    // The rectangle counts from the viewport's top, so a block scrolled off above has a negative
    // top.
    return window.cursorRect(QTextCursor(block));
}

// At the top of the visible area, or as near as the end of the text lets it come.
void ExpectAtTop(QTextBrowser& window, const QTextBlock& block) {
    const QRect line = ShownAt(window, block);
    const int height = window.viewport()->height();
    EXPECT_GE(line.top(), 0);
    // Below its maximum the bar could still move, so the line must be within 30 pixels of the top.
    // At the maximum no more scrolling is possible, and it is enough that the line is wholly
    // visible. A text too short to scroll, with value and maximum both 0, takes the second branch.
    if (window.verticalScrollBar()->value() < window.verticalScrollBar()->maximum()) {
        EXPECT_LT(line.top(), 30) << "the topic is not at the top of the window";
    } else {
        EXPECT_LE(line.bottom(), height) << "the topic is below the visible area";
    }
}

class RealHelpTopicTest : public HelpViewerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RealHelpTopicTest, TopicIsAnAnchorOfTheFileAndIsShownAtTheTop) {
    const int topic = GetParam();
    QTextBrowser& window = Show(kHelpFile, topic);
    const QTextBlock block = AnchorBlock(*window.document(), QString::number(topic));
    ASSERT_TRUE(block.isValid()) << "no anchor " << topic << " in " << kHelpFile.toStdString();
    // Topic 4 must begin with "4. ", which catches an anchor set before the wrong heading.
    EXPECT_TRUE(block.text().startsWith(QString("%1. ").arg(topic))) << block.text().toStdString();
    EXPECT_GT(window.verticalScrollBar()->value(), 0) << "the window did not scroll";
    ExpectAtTop(window, block);
    EXPECT_EQ(questions_->asked.size(), 0u);
}

// Range leaves out its end, so the 1 added brings in the last topic, kHelpTryCursor.
INSTANTIATE_TEST_SUITE_P(EveryTopic, RealHelpTopicTest, ::testing::Range(1, kHelpTryCursor + 1));

TEST_F(HelpViewerTest, ContentsAreTheStartOfTheFileEvenAfterATopic) {
    // Scrolls away first, so that the zero found below is the work of the second call.
    Show(kHelpFile, 9);
    QTextBrowser& window = Show(kHelpFile, 0);
    EXPECT_EQ(window.verticalScrollBar()->value(), 0);
    EXPECT_EQ(window.document()->begin().text().trimmed().toStdString(), "Тессора — справка");
    ExpectAtTop(window, window.document()->begin());
}

TEST_F(HelpViewerTest, OneWindowIsReusedAndComesBackAfterBeingClosed) {
    QTextBrowser* first = &Show(kHelpFile, 4);
    EXPECT_TRUE(first->isWindow());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(&Show(kHelpFile, 7), first);
    // The pointer is used again after this, so closing must only hide the window and not delete
    // it.
    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(&Show(kHelpFile, 2), first);
    EXPECT_TRUE(first->isVisible());
    const QTextBlock block = AnchorBlock(*first->document(), "2");
    ASSERT_TRUE(block.isValid());
    ExpectAtTop(*first, block);
}

struct Unreadable {
    const char* what;
    const char* name;  // inside the test's folder
};

class UnreadableHelpTest : public HelpViewerTest,
                           public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableHelpTest, OneErrorMessageNamesThePathAndNoWindowOpens) {
    if (HelpWindow()) HelpWindow()->hide();
    const QString path = folder_.filePath(GetParam().name);
    // A folder exists at its path but cannot be opened as a file, while absent.HLP is never
    // created.
    QDir(folder_.path()).mkdir("folder.HLP");
    ShowHelp(path, 4);
    ASSERT_EQ(questions_->asked.size(), 1u);
    const TScriptedQuestions::Asked& asked = questions_->asked[0];
    EXPECT_EQ(asked.kind, Kind::Message);
    EXPECT_TRUE(asked.text.contains(path)) << asked.text.toStdString();
    EXPECT_EQ(asked.caption, "Тессора");
    EXPECT_EQ(asked.flags, MB_OK | MB_ICONERROR);
    // Either state is right: no window made yet, or one left hidden by an earlier test.
    EXPECT_TRUE(!HelpWindow() || !HelpWindow()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableHelpTest,
                         ::testing::Values(Unreadable{"missing", "absent.HLP"},
                                           Unreadable{"a folder", "folder.HLP"}),
                         [](const auto& info) {
                             // gtest allows no dot in a test name, so "absent.HLP" becomes
                             // "absent" and "folder.HLP" becomes "folder".
                             return std::string(info.param.name).substr(0, 6);
                         });

// A page whose anchor 2 lies far below its links.
QByteArray PageWithLinks() {
    QByteArray page =
        "<html><body><p><a href=\"#2\">down</a> <a href=\"other.html#2\">other</a> "
        "<a href=\"https://example.org/\">web</a> <a href=\"mailto:x@example.org\">mail</a> "
        "<a href=\"file:///etc/hostname\">system</a></p>";
    // Pushes the heading out of the first view, so reaching it needs a scroll.
    for (int i = 0; i < 80; ++i) page += "<p>filler</p>";
    page += "<a name=\"2\"></a><h2>Two</h2>";
    // Text after the heading gives the view room to bring it right to the top.
    for (int i = 0; i < 80; ++i) page += "<p>filler</p>";
    return page + "</body></html>";
}

// Clicks a link's text through the window, as the mouse would.
void ClickLink(QTextBrowser& window, const QString& text) {
    QTextCursor link = window.document()->find(text);
    ASSERT_FALSE(link.isNull()) << text.toStdString();
    // Between the first and second letters, so the click lands inside the link and not on its
    // edge.
    link.setPosition(link.selectionStart() + 1);
    // The rectangle is in viewport coordinates, but the click goes to the window as a whole.
    const QPoint at = window.viewport()->mapTo(&window, window.cursorRect(link).center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
}

// The help window opens beside the main window, on its right where there is
// room, else on its left, level with it, and always wholly on its screen.
TEST_F(HelpViewerTest, OpensBesideTheMainWindowAndWhollyOnItsScreen) {
    enum Side { Right, Left, Anywhere };
    struct Case {
        const char* name;
        QRect mainWindow;
        Side side;
    };
    // The help window is 560 wide and stands 8 off, so the left side needs about 568 pixels. A
    // main window at x 650 leaves them; one at 210 or 230 does not.
    const Case cases[] = {
        {"room on the right", {0, 0, 100, 100}, Right},
        {"room on the left only", {650, 40, 100, 100}, Left},
        {"the editor's own place and size", {210, 116, 335, 329}, Anywhere},
        {"at the foot of the screen", {0, 700, 100, 40}, Right},
        {"no room beside", {230, 0, 335, 329}, Anywhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm main;
        main.setGeometry(c.mainWindow);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // The temporary form is the main one only while help is being shown. The former one is
        // back before the checks, and before this form is destroyed at the end of the pass.
        QWidget* previous = Application->SetMainForm(&main);
        QTextBrowser& help = Show(kHelpFile, 0);
        Application->SetMainForm(previous);
        const QRect screen = main.screen()->availableGeometry();
        const QRect mainFrame = main.frameGeometry();
        const QRect shown = help.frameGeometry();
        EXPECT_TRUE(screen.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        EXPECT_EQ(help.size(), QSize(560, 480));
        if (c.side == Right) {
            // right() is the last pixel inside the frame. With a frame from 0 to 99 the help
            // window starts at 107.
            EXPECT_EQ(shown.left(), mainFrame.right() + 8);
        } else if (c.side == Left) {
            EXPECT_EQ(shown.right(), mainFrame.left() - 8);
        }
        // Level with the main window unless that would run past the foot of the screen. On an area
        // 800 high, a window 480 high goes no lower than 320, even beside a main window at 700.
        EXPECT_EQ(shown.top(), std::min(mainFrame.top(), screen.bottom() + 1 - shown.height()));
        help.hide();
    }
}

// Serves both kinds of test. Only the TEST_P ones have a parameter, so a TEST_F here must not call
// GetParam.
class HelpLinkTest : public HelpViewerTest, public ::testing::WithParamInterface<const char*> {};

TEST_F(HelpLinkTest, LinkToAnAnchorScrollsToIt) {
    QTextBrowser& window = Show(Write("links.HLP", PageWithLinks()), 0);
    ClickLink(window, "down");
    const QTextBlock block = AnchorBlock(*window.document(), "2");
    ASSERT_TRUE(block.isValid());
    // The page opens at 0, so a positive value means that the link was followed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.verticalScrollBar()->value() > 0; }, 1000));
    ExpectAtTop(window, block);
}

TEST_P(HelpLinkTest, LinkOutOfTheFileOpensNothing) {
    // The relative link's target does exist beside the page, so a missing file cannot be why
    // nothing opens.
    Write("other.html", "<html><body><p>OTHER</p></body></html>");
    QTextBrowser& window = Show(Write("links.HLP", PageWithLinks()), 0);
    const QString before = window.toHtml();
    ClickLink(window, GetParam());
    // Nothing is expected to happen, so there is no event to wait for; the pause gives a wrongly
    // followed link time to show.
    QTest::qWait(50);
    EXPECT_EQ(window.toHtml(), before);
    EXPECT_EQ(window.verticalScrollBar()->value(), 0);
    EXPECT_EQ(window.source(), QUrl());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Links, HelpLinkTest, ::testing::Values("other", "web", "mail", "system"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

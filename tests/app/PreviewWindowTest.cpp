// SPDX-License-Identifier: GPL-3.0-or-later
// Рисунок › Просмотр: one window beside the editor that shows the picture as
// its file will, and follows every change.
#include <QBackingStore>
#include <QImage>
#include <QTest>

#include "FormFixture.h"
#include "editor/Preview.h"

namespace {

// Drives the preview window through the editor's menu items, clicks and page steps, and checks
// that it keeps up. Each test calls Open first, which triggers the item and waits until the window
// is on screen. ShowsThePicture then compares the window with a preview rendered afresh from the
// form's present state, and Follows repeats that check while events run, since repaints may arrive
// later than the change. The window belongs to the form and outlives being closed, so the tests
// may hold its pointer across closing and reopening.
class PreviewWindowTest : public FormTest {
  protected:
    void Open() {
        form().PreviewItem->trigger();
        ASSERT_NE(form().PreviewWindow, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form().PreviewWindow));
    }

    // True once the window shows what a file saved now would: its bitmap, and
    // what reached the window's pixels of it.
    bool ShowsThePicture() {
        const TRaster expected = RenderPreview(form().WorkingSurface(), form().IconSize,
                                               form().N32->Checked(), form().BackColor);
        const TPreviewLayout layout(form().IconSize);
        const TRaster& shown = form().PreviewImage->Picture();
        // The size comes first: after a change of page the widget may not be resized yet, and
        // answering false lets Follows try again.
        if (form().PreviewImage->size() != QSize(layout.Width(), layout.Height())) return false;
        const auto* window =
            dynamic_cast<const QImage*>(form().PreviewWindow->backingStore()->paintDevice());
        // The pixels can be read back only where the backing store paints into a QImage; elsewhere
        // the answer is false.
        if (window == nullptr) return false;
        // The backing store holds the whole window, so the image's own place in it is added to
        // each point. This counts on one device pixel for each widget pixel.
        const QPoint origin = form().PreviewImage->mapTo(form().PreviewWindow, QPoint(0, 0));
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                if (shown.Pixel(x, y) != expected.Pixel(x, y)) return false;
                const QRgb onWindow = window->pixel(origin + QPoint(x, y));
                // Qt and TColor order their channels differently, so the colour is put together
                // again with RGB before comparing.
                if (RGB(qRed(onWindow), qGreen(onWindow), qBlue(onWindow)) !=
                    ColourOf(expected.Pixel(x, y)))
                    return false;
            }
        return true;
    }

    // Runs the event loop until the window matches or two seconds have passed, so a slow repaint
    // is no failure.
    bool Follows() {
        return QTest::qWaitFor([this] { return ShowsThePicture(); }, 2000);
    }
};

TEST_F(PreviewWindowTest, OpensBesideTheEditorWithTheProgramIcon) {
    Open();
    QWidget* window = form().PreviewWindow;
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "Просмотр");
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->windowIcon().cacheKey(), form().windowIcon().cacheKey());
    // Owned by the main window: it goes with it.
    EXPECT_EQ(window->parent(), &form());
    EXPECT_TRUE(ShowsThePicture());
}

TEST_F(PreviewWindowTest, AskedAgainTheSameWindowComesForward) {
    Open();
    QWidget* first = form().PreviewWindow;
    // Closing must only hide the window: the pointer is used again below.
    first->close();
    EXPECT_FALSE(first->isVisible());
    Open();
    EXPECT_EQ(form().PreviewWindow, first);
    EXPECT_TRUE(first->isVisible());
    first->showMinimized();
    Open();
    EXPECT_FALSE(first->isMinimized());
    // Three openings must leave a single TForm under the main window.
    EXPECT_EQ(form().findChildren<TForm*>().size(), 1);
}

TEST_F(PreviewWindowTest, EscClosesItAndTheEditorStays) {
    Open();
    QWidget* window = form().PreviewWindow;
    // Sent to the native window rather than to a widget, so the key takes Qt's usual way to
    // whichever widget has the focus.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 1000));
    EXPECT_TRUE(form().isVisible());
    Open();
    EXPECT_EQ(form().PreviewWindow, window) << "closed, not destroyed";
}

TEST_F(PreviewWindowTest, FollowsEveryChangeTheFileDependsOn) {
    Open();
    form().N9->trigger();
    ASSERT_TRUE(Follows()) << "cleared";
    // The editor stays usable while the window is open.
    Click(form().BigIcon, Qt::LeftButton, {20, 20});
    // Makes sure the click really drew, at 8 view pixels to an icon pixel 20 / 8 = 2; otherwise
    // the next check would pass with nothing changed.
    ASSERT_EQ(form().WorkingSurface().Pixel(2, 2), clBlack);
    ASSERT_TRUE(Follows()) << "a pencil click";
    form().N32->trigger();
    ASSERT_TRUE(Follows()) << "transparency off";
    form().N32->trigger();
    // The second colour decides which pixels the file makes transparent.
    Click(form().Palette, Qt::RightButton, {40, 5});
    // The pixel drawn at (2, 2) is black as well, so the new second colour matches something
    // already in the picture.
    ASSERT_EQ(form().BackColor, clBlack);
    ASSERT_TRUE(Follows()) << "a new second colour";
    form().RotateClockwiseItem->trigger();
    ASSERT_TRUE(Follows()) << "a turn";
    form().N10->trigger();
    // The layout shrinks here from 600 × 80 to 360 × 48, so the window has to change its size and
    // not just its pixels.
    ASSERT_TRUE(Follows()) << "converted to 16 x 16";
    form().N16x161->trigger();
    ASSERT_TRUE(Follows()) << "a new icon";
}

// Each page shows at its own size, the window resized as the current page changes.
TEST_F(PreviewWindowTest, ShowsEachPageAtItsSize) {
    Open();
    for (const int size : {256, 64}) {
        // The answer must be ready before the item is triggered, as the size is asked for while
        // the page is being added.
        questions().AnswerNewPage(size, false);
        form().AddPageItem->trigger();
        ASSERT_EQ(form().IconSize, size);
        ASSERT_TRUE(Follows()) << size << " added";
        Click(form().BigIcon, Qt::LeftButton, {size - 2, 2});
        ASSERT_TRUE(Follows()) << size << " drawn on";
    }
    // The pages go by size: 32, 64, 256.
    form().StepPage(+1);
    ASSERT_EQ(form().IconSize, 256);
    ASSERT_TRUE(Follows()) << "on to the 256";
    form().StepPage(-1);
    form().StepPage(-1);
    ASSERT_EQ(form().IconSize, 32);
    ASSERT_TRUE(Follows()) << "back to the 32";
    const TPreviewLayout layout(32);
    // The window itself must shrink back to the layout's size, with no room left over from the 256
    // page.
    EXPECT_EQ(form().PreviewWindow->size(), QSize(layout.Width(), layout.Height()));
}

TEST_F(PreviewWindowTest, AClosedWindowIsNotDrawn) {
    Open();
    form().PreviewWindow->close();
    form().N8->trigger();
    // Gives a repaint time to happen, so that the next check would notice one.
    QTest::qWait(20);
    // The window still holds the picture from before N8, which no longer matches the form's.
    EXPECT_FALSE(ShowsThePicture());
    Open();
    // Checked without Follows: opening alone must have brought the picture up to date.
    EXPECT_TRUE(ShowsThePicture()) << "drawn again when shown";
}

}  // namespace

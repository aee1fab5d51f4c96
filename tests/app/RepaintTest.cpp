// SPDX-License-Identifier: GPL-3.0-or-later
// The views repaint only what a move changed; what reaches the window must
// still be the whole picture, pixel for pixel.
#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "FormFixture.h"

namespace {

struct Drag {
    Tool tool;
    Qt::MouseButton button;
    std::vector<QPoint> icon;  // icon pixels: press, moves, release
};

class RepaintTest : public FormTest {
  protected:
    QPoint OnBigIcon(QPoint icon) { return OnView(form().BigIcon, icon); }

    void Stroke(const Drag& drag) {
        DragWith(drag.tool, form().BigIcon, drag.button, drag.icon, {}, [] { Frame(); });
    }

    // Lets Qt deliver the repaints the last event asked for.
    static void Frame() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // What the window shows at a point of a widget, as a colour.
    TColor Shown(const QImage& window, QWidget* widget, int x, int y) {
        const QRgb pixel = window.pixel(widget->mapTo(&form(), QPoint(x, y)));
        return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    }

    // What the window holds over a widget.
    QImage WindowPart(const QWidget* widget) {
        const auto* window = dynamic_cast<const QImage*>(form().backingStore()->paintDevice());
        return window->copy(QRect(widget->mapTo(&form(), QPoint(0, 0)), widget->size()))
            .convertToFormat(QImage::Format_RGB32);
    }

    // A label's pixels after its text changed against a plain Qt label's with
    // the same text in the same place: what a label paints under its text
    // must be what the widgets beneath it show.
    void ExpectLabelLooksPlain(QLabel* label) {
        Frame();
        const QImage shown = WindowPart(label);
        QLabel plain(label->text(), label->parentWidget());
        plain.setGeometry(label->geometry());
        label->hide();
        plain.show();
        Frame();
        const QImage expected = WindowPart(&plain);
        label->show();
        Frame();
        EXPECT_EQ(shown, expected) << label->objectName().toStdString() << " showing \""
                                   << label->text().toStdString() << "\"";
    }

    // Both views against the picture drawn whole.
    void ExpectViewsShowThePicture() {
        const auto* window = dynamic_cast<const QImage*>(form().backingStore()->paintDevice());
        ASSERT_NE(window, nullptr) << "the backing store is no image";
        ASSERT_EQ(window->devicePixelRatio(), 1.0);
        const int zoom = form().Zoom;
        const int side = form().IconSize * zoom;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                ASSERT_EQ(Shown(*window, form().BigIcon, x, y), ShownPixel(x / zoom, y / zoom))
                    << "magnified view at " << x << "," << y;
        for (int y = 0; y < form().IconSize; ++y)
            for (int x = 0; x < form().IconSize; ++x)
                ASSERT_EQ(Shown(*window, form().SmallIcon, x, y), ShownPixel(x, y))
                    << "1:1 view at " << x << "," << y;
    }
};

TEST_F(RepaintTest, ViewsAfterStrokesEqualTheWholePicture) {
    const std::vector<Drag> drags{
        {Tool::Pencil, Qt::LeftButton, {{3, 3}, {4, 3}, {6, 5}, {6, 9}, {2, 12}, {31, 31}}},
        {Tool::Pencil, Qt::RightButton, {{5, 3}, {5, 20}, {0, 0}}},
        // A figure that grows, shrinks and crosses its anchor: each preview
        // takes back the one before.
        {Tool::Ellipse, Qt::LeftButton, {{10, 10}, {20, 18}, {28, 30}, {12, 11}, {2, 4}, {16, 16}}},
        {Tool::FillRect, Qt::LeftButton, {{8, 20}, {30, 28}, {9, 21}, {14, 26}}},
        {Tool::Line, Qt::RightButton, {{0, 31}, {31, 0}, {16, 2}, {20, 30}}},
        {Tool::Erase, Qt::RightButton, {{1, 1}, {5, 7}, {30, 12}}},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(static_cast<int>(drag.tool));
        Stroke(drag);
        ExpectViewsShowThePicture();
    }
}

TEST_F(RepaintTest, ViewsAfterAZoomStepAndAStrokeEqualTheWholePicture) {
    form().SelectTool(Tool::Scale);
    Click(form().BigIcon, Qt::RightButton, OnBigIcon({1, 1}));
    Frame();
    ASSERT_EQ(form().Zoom, 7);
    Stroke({Tool::Pencil, Qt::LeftButton, {{30, 30}, {31, 29}, {0, 3}, {7, 7}}});
    ExpectViewsShowThePicture();
}

// A move's changes are in the window when the move has been handled, before
// Qt has run a single repaint; and they are what Qt's own repaint shows.
TEST_F(RepaintTest, AMoveShowsInTheWindowAsItIsHandled) {
    form().SelectTool(Tool::Pencil);
    Press(form().BigIcon, Qt::LeftButton, OnBigIcon({3, 3}));
    Frame();
    for (const QPoint pixel : {QPoint(4, 3), QPoint(9, 7), QPoint(10, 12), QPoint(31, 0)}) {
        // Sent to the window and handled at once: nothing else runs before the checks.
        const QPointF at = form().BigIcon->mapTo(&form(), OnBigIcon(pixel));
        QMouseEvent move(QEvent::MouseMove, at, form().mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form().windowHandle(), &move);
        SCOPED_TRACE(form().Label2->text().toStdString());
        ExpectViewsShowThePicture();
        const QImage label = WindowPart(form().Label2);
        form().Label2->repaint();
        EXPECT_EQ(label, WindowPart(form().Label2)) << "the position label";
    }
    Release(form().BigIcon, Qt::LeftButton, OnBigIcon({31, 0}));
}

// The position label puts together only the characters that changed: each
// text of a run of moves must still look as a plain label's.
TEST_F(RepaintTest, ThePositionLabelLooksPlainThroughARunOfTexts) {
    for (const QPoint pixel : {QPoint(0, 0), QPoint(9, 9), QPoint(10, 9), QPoint(10, 10),
                               QPoint(31, 7), QPoint(5, 25), QPoint(1, 1), QPoint(17, 11)}) {
        Move(form().BigIcon, OnBigIcon(pixel));
        ExpectLabelLooksPlain(form().Label2);
    }
}

TEST_F(RepaintTest, LabelsShowWhatPlainLabelsShow) {
    Stroke({Tool::Ellipse, Qt::LeftButton, {{3, 3}, {20, 9}, {12, 30}}});
    for (QLabel* label : {form().Label1, form().Label2, form().Label3})
        ExpectLabelLooksPlain(label);

    // New colours for the window: the labels must not keep the old ones beneath their text.
    QPalette colours = form().Client()->palette();
    colours.setColor(QPalette::Button, QColor(0x40, 0x90, 0x30));
    colours.setColor(QPalette::Window, QColor(0x90, 0x30, 0x40));
    form().Client()->setPalette(colours);
    Move(form().BigIcon, OnBigIcon({7, 25}));
    ASSERT_EQ(form().Label2->text(), "7, 25");
    for (QLabel* label : {form().Label1, form().Label2, form().Label3})
        ExpectLabelLooksPlain(label);
}

}  // namespace

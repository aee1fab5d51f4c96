// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the display scale this process runs at: ctest runs this file
// once more under each QT_SCALE_FACTOR of tests/CMakeLists.txt. Every device
// pixel that shows an icon pixel must map to that pixel (the window system
// reports a device pixel by its corner), and the tool glyphs stay unsmoothed.
#include <QAbstractButton>
#include <QBackingStore>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <string>
#include <vector>

#include "FormFixture.h"

namespace {

// Each icon pixel its own colour, so that a device pixel tells which one it shows.
TColor ColourOf(int x, int y) {
    return RGB(static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 0x55);
}

bool IconPixelOf(QRgb shown, QPoint& pixel) {
    if (qBlue(shown) != 0x55 || qRed(shown) % 8 || qGreen(shown) % 8) return false;
    pixel = {qRed(shown) / 8, qGreen(shown) / 8};
    return true;
}

std::string Text(QPoint p) {
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

class DisplayScaleTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) form().WorkingSurface().SetPixel(x, y, ColourOf(x, y));
        form().WorkingSurface().Changed();
        QCoreApplication::processEvents();
        shown_ = form().grab().toImage();
    }

    QWindow* Window() { return form().windowHandle(); }
    qreal Ratio() { return Window()->devicePixelRatio(); }

    // A mouse event at a device pixel of the window, as the window system gives it.
    void Send(QEvent::Type type, QPoint device, Qt::MouseButtons buttons, Qt::MouseButton button) {
        const QPointF local = QPointF(device) / Ratio();
        QTest::lastMouseTimestamp += 1000;  // never a double click
        qt_handleMouseEvent(Window(), local, Window()->mapToGlobal(local), buttons, button, type,
                            {}, QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
    }

    // The device pixels of the window that show the view, and a pixel around.
    QRect DeviceArea(QWidget* view) {
        const QPoint origin = view->mapTo(view->window(), QPoint(0, 0));
        const qreal r = Ratio();
        const QPoint topLeft(std::floor(origin.x() * r) - 1, std::floor(origin.y() * r) - 1);
        const QPoint end(std::ceil((origin.x() + view->width()) * r),
                         std::ceil((origin.y() + view->height()) * r));
        return QRect(topLeft, end);
    }

    // The last device pixel, right and down, that shows an icon pixel.
    QPoint LastDevicePixelOf(QWidget* view, QPoint pixel) {
        const QRect area = DeviceArea(view);
        QPoint last(-1, -1);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                QPoint shows;
                if (IconPixelOf(shown_.pixel(x, y), shows) && shows == pixel) last = {x, y};
            }
        return last;
    }

    QImage shown_;
};

std::vector<QWidget*> Views(TForm1& form) {
    return {form.BigIcon, form.SmallIcon};
}

TEST_F(DisplayScaleTest, RunsAtTheScaleItWasStartedWith) {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(Ratio(), factor.isEmpty() ? 1.0 : factor.toDouble());
    EXPECT_EQ(shown_.width(), std::lround(form().width() * Ratio()));
}

TEST_F(DisplayScaleTest, EveryDevicePixelShowingAnIconPixelMapsToIt) {
    for (QWidget* view : Views(form())) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QRect area = DeviceArea(view);
        int checked = 0;
        std::vector<std::string> wrong;
        // x maps whatever y is: the diagonal meets every device column and row.
        for (int i = 0; i < std::min(area.width(), area.height()); ++i) {
            const QPoint device = area.topLeft() + QPoint(i, i);
            QPoint pixel;
            if (!IconPixelOf(shown_.pixel(device), pixel)) continue;
            ++checked;
            Send(QEvent::MouseMove, device, Qt::NoButton, Qt::NoButton);
            const QString expected = QString("%1, %2").arg(pixel.x()).arg(pixel.y());
            if (form().Label2->text() != expected)
                wrong.push_back("device " + Text(device) + " shows " + Text(pixel) + ", maps to " +
                                form().Label2->text().toStdString());
        }
        // A view that starts inside a device pixel shares its first and last ones.
        EXPECT_GE(checked, std::floor(view->width() * Ratio()) - 1);
        EXPECT_TRUE(wrong.empty())
            << wrong.size() << " wrong, first "
            << ::testing::PrintToString(std::vector<std::string>(
                   wrong.begin(), wrong.begin() + std::min<size_t>(6, wrong.size())));
    }
}

// The first move after a jump off a tool button as Qt hands it on under X11:
// the window gets it whole, the view gets its rounded position and (-1, -1) as
// its window position.
TEST_F(DisplayScaleTest, AMoveThatLostItsWindowPositionMapsToThePixelShown) {
    for (QWidget* view : Views(form())) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QRect area = DeviceArea(view);
        std::vector<std::string> wrong;
        for (int i = 0; i < std::min(area.width(), area.height()); ++i) {
            const QPoint device = area.topLeft() + QPoint(i, i);
            QPoint pixel;
            if (!IconPixelOf(shown_.pixel(device), pixel)) continue;
            Send(QEvent::MouseMove, device, Qt::NoButton, Qt::NoButton);
            const QPointF scene = QPointF(device) / Ratio();
            const QPointF local = scene - QPointF(view->mapTo(view->window(), QPoint(0, 0)));
            QMouseEvent lost(QEvent::MouseMove, QPointF(local.toPoint()), QPointF(-1, -1),
                             view->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            lost.setTimestamp(QTest::lastMouseTimestamp);
            QCoreApplication::sendEvent(view, &lost);
            const QString expected = QString("%1, %2").arg(pixel.x()).arg(pixel.y());
            if (form().Label2->text() != expected)
                wrong.push_back("device " + Text(device) + " shows " + Text(pixel) + ", maps to " +
                                form().Label2->text().toStdString());
        }
        EXPECT_TRUE(wrong.empty())
            << wrong.size() << " wrong, first "
            << ::testing::PrintToString(std::vector<std::string>(
                   wrong.begin(), wrong.begin() + std::min<size_t>(6, wrong.size())));
    }
}

TEST_F(DisplayScaleTest, PencilClickOnTheLastDevicePixelOfAPixelDrawsThatPixel) {
    for (QWidget* view : Views(form())) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QPoint device = LastDevicePixelOf(view, {5, 5});
        ASSERT_NE(device, QPoint(-1, -1));
        Send(QEvent::MouseButtonPress, device, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, device, Qt::NoButton, Qt::LeftButton);
        std::vector<std::string> drawn;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (form().WorkingSurface().Pixel(x, y) != ColourOf(x, y))
                    drawn.push_back(Text({x, y}));
        EXPECT_EQ(drawn, std::vector<std::string>{"5,5"});
        form().WorkingSurface().SetPixel(5, 5, ColourOf(5, 5));
        form().WorkingSurface().Changed();
    }
}

// The page tried as the mouse cursor is as large as the view's pixels on the
// screen, and its hot spot, in the device pixels the window system takes,
// lies on the hot spot's own pixel.
TEST_F(DisplayScaleTest, TheTriedCursorClicksWithItsHotSpotPixel) {
    for (const QPoint spot : {QPoint(5, 7), QPoint(0, 0), QPoint(31, 31), QPoint(30, 1)}) {
        form().SetHotSpot(spot.x(), spot.y());
        form().TryCursorItem->trigger();
        const QCursor tried = form().BigIcon->cursor();
        const QImage image = tried.pixmap().toImage();
        EXPECT_EQ(image.width(), std::lround(32 * Ratio()));
        const QPoint hot = tried.hotSpot();
        QPoint pixel;
        ASSERT_TRUE(image.rect().contains(hot)) << Text(hot);
        ASSERT_TRUE(IconPixelOf(image.pixel(hot), pixel)) << Text(hot);
        EXPECT_EQ(pixel, spot) << "hot spot " << Text(hot);
        form().TryCursorItem->trigger();
    }
}

// The labels draw their text themselves: a position, an extent, a size, and
// a text they leave to Qt, each as a plain label on the same spot shows it.
TEST_F(DisplayScaleTest, ALabelShowsItsTextAsAPlainLabelOnTheSameSpot) {
    QLabel* const label = form().Label2;
    QWidget* const window = label->window();
    const QRect spot(label->mapTo(window, QPoint(0, 0)), label->size());
    for (const char* text : {"0, 0", "31, 17", "-12, -7", "16x16", "", "Шаг 4"}) {
        SCOPED_TRACE(text);
        label->setText(QString::fromUtf8(text));
        QCoreApplication::processEvents();
        const QImage drawn = window->grab(spot).toImage();
        label->hide();
        QLabel plain(QString::fromUtf8(text), label->parentWidget());
        plain.setGeometry(label->geometry());
        plain.show();
        QCoreApplication::processEvents();
        const QImage expected = window->grab(spot).toImage();
        plain.hide();
        label->show();
        EXPECT_EQ(drawn, expected);
    }
}

// Where it is a plain copy the views and the labels write the window's image
// themselves instead of through a painter: after a stroke the window must
// hold what a painter draws of them (a grab goes through one).
TEST_F(DisplayScaleTest, TheWindowHoldsWhatAPainterDrawsOfTheViewsAndLabels) {
    // The picture of SetUp reached the views through a grab only.
    form().BigIcon->repaint();
    const QPoint from = LastDevicePixelOf(form().BigIcon, {3, 4});
    const QPoint to = LastDevicePixelOf(form().BigIcon, {20, 9});
    ASSERT_NE(from, QPoint(-1, -1));
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::NoButton);
    Send(QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
    const auto* window = dynamic_cast<const QImage*>(form().backingStore()->paintDevice());
    ASSERT_NE(window, nullptr) << "the backing store is no image";
    const QImage held = window->convertToFormat(QImage::Format_RGB32);
    const QImage painted = form().grab().toImage().convertToFormat(QImage::Format_RGB32);
    Send(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(held.size(), painted.size());
    for (QWidget* widget :
         {static_cast<QWidget*>(form().BigIcon), static_cast<QWidget*>(form().SmallIcon),
          static_cast<QWidget*>(form().Label2)}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        const QRect area = DeviceArea(widget);
        EXPECT_EQ(held.copy(area), painted.copy(area));
    }
}

// The colours a button shows: with a smoothed glyph, blends of the glyph's
// colours with each other and with the button face appear.
QSet<QRgb> ColoursOf(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

TEST_F(DisplayScaleTest, ToolGlyphsShowOnlyTheirOwnColoursAndTheButtonFace) {
    for (const char* name : {"PencilButton", "EraseButton", "EllipseButton"}) {
        SCOPED_TRACE(name);
        auto* button = form().findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr);
        const QIcon glyph = button->icon();
        const QSet<QRgb> shown = ColoursOf(button->grab().toImage());
        button->setIcon(QIcon());
        QSet<QRgb> allowed = ColoursOf(button->grab().toImage());
        button->setIcon(glyph);
        allowed.unite(ColoursOf(glyph.pixmap(QSize(16, 16), 1.0).toImage()));
        const QSet<QRgb> foreign = shown - allowed;
        EXPECT_TRUE(foreign.isEmpty()) << foreign.size() << " colours of neither glyph nor face";
    }
}

}  // namespace

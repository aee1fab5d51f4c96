// SPDX-License-Identifier: GPL-3.0-or-later
// Рисунок › Сетка: lines between the pixels in the magnified view only, from
// zoom 4 up; off, the view is the plain stretch of the picture.
#include <QTest>

#include "FormFixture.h"
#include "editor/PixelGrid.h"

namespace {

class PixelGridTest : public FormTest {
  protected:
    // A picture where neighbours differ, black and white among them.
    void PaintPicture() {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                form().WorkingSurface().SetPixel(x, y,
                                                 (x + 2 * y) % 3 == 0 ? clBlack
                                                 : (x * y) % 5 == 0   ? clWhite
                                                                      : RGB(x * 8, y * 8, 0x80));
        form().WorkingSurface().Changed();
    }

    void SetZoom(int zoom) {
        form().Zoom = zoom;
        form().ResizeViews();
    }

    // The first view pixel that is not what the view should show, or "".
    std::string FirstDifference(bool gridShown) {
        TForm1& f = form();
        const int zoom = f.Zoom;
        const int side = f.IconSize * zoom;
        const TDisplayImage& display = f.BigIcon->Display();
        if (display.Width() != side || display.Height() != side) return "size";
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const bool onLine = (x % zoom == 0 && x > 0) || (y % zoom == 0 && y > 0);
                const TColor want = gridShown && onLine ? TPixelGrid::kDots[(x + y) % 2]
                                                        : ShownPixel(x / zoom, y / zoom);
                if (display.Pixel(x, y) != want) return std::to_string(x) + "," + std::to_string(y);
            }
        }
        return "";
    }
};

TEST_F(PixelGridTest, OffAtStartAndOnFromZoomFourAtEveryZoomOfBothSizes) {
    EXPECT_FALSE(form().GridItem->Checked());
    for (const int size : {32, 16}) {
        if (size == 16) form().N10->trigger();
        PaintPicture();
        const TRaster picture = form().WorkingSurface();
        for (int zoom = 2; size * zoom <= 256; ++zoom) {
            SetZoom(zoom);
            ASSERT_EQ(FirstDifference(false), "") << size << " at " << zoom << ", off";
            form().GridItem->trigger();
            ASSERT_TRUE(form().GridItem->Checked());
            ASSERT_EQ(FirstDifference(zoom >= 4), "") << size << " at " << zoom << ", on";
            form().GridItem->trigger();
            ASSERT_EQ(FirstDifference(false), "") << size << " at " << zoom << ", off again";
        }
        // Only the view shows it: the picture, and so the 1:1 view and the file, never.
        form().GridItem->trigger();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(form().WorkingSurface().Pixel(x, y), picture.Pixel(x, y));
        form().GridItem->trigger();
    }
}

TEST_F(PixelGridTest, StaysOverWhatIsDrawnAndFollowsTheZoom) {
    PaintPicture();
    form().GridItem->trigger();
    SetZoom(5);
    // A stroke repaints only the blocks it changed: the lines over them stay.
    Press(form().BigIcon, Qt::LeftButton, {12, 12});
    Move(form().BigIcon, {80, 40});
    Release(form().BigIcon, Qt::LeftButton, {80, 40});
    EXPECT_EQ(FirstDifference(true), "");
    form().ScaleButton->click();
    Click(form().BigIcon, Qt::RightButton, {10, 10});
    ASSERT_EQ(form().Zoom, 4);
    EXPECT_EQ(FirstDifference(true), "");
    Click(form().BigIcon, Qt::RightButton, {10, 10});
    ASSERT_EQ(form().Zoom, 3);
    EXPECT_EQ(FirstDifference(false), "") << "too small for lines";
    form().RotateClockwiseItem->trigger();
    EXPECT_EQ(FirstDifference(false), "");
}

TEST_F(PixelGridTest, CtrlGSwitchesIt) {
    QTest::keyClick(&form(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(form().GridItem->Checked());
    EXPECT_EQ(FirstDifference(true), "");
    QTest::keyClick(&form(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(form().GridItem->Checked());
    EXPECT_EQ(FirstDifference(false), "");
}

}  // namespace

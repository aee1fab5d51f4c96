// SPDX-License-Identifier: GPL-3.0-or-later
// The image control on a real window: places told by PictureChanged and pixels
// drawn through its canvas both reach the window, however their repaints meet.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "platform/Controls.h"

namespace {

constexpr TColor kRed = 0x0000FFu;
constexpr TColor kBlue = 0xFF0000u;

class ImageControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        image_ = new TImage(&window_, 40, 12);
        image_->SetBounds(0, 0, 40, 12);
        window_.resize(40, 12);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    // Both what the control holds for the window and what the window shows.
    bool ShowsThePicture() {
        const auto* shown = dynamic_cast<const QImage*>(window_.backingStore()->paintDevice());
        if (shown == nullptr) return false;
        const TRaster& picture = image_->Picture();
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const QRgb onWindow = shown->pixel(x, y);
                if (image_->Display().Pixel(x, y) != picture.Pixel(x, y) ||
                    RGB(qRed(onWindow), qGreen(onWindow), qBlue(onWindow)) != picture.Pixel(x, y))
                    return false;
            }
        return true;
    }

    bool Shows() {
        return QTest::qWaitFor([this] { return ShowsThePicture(); }, 2000);
    }

    QWidget window_;
    TImage* image_ = nullptr;
};

TEST_F(ImageControlTest, PlacesToldAndPixelsDrawnBetweenThemAllShow) {
    ASSERT_TRUE(Shows());
    struct Case {
        const char* name;
        bool drawnBetween;  // a canvas pixel on the places' rows, before the repaint
        bool toldTwice;     // a second PictureChanged before the repaint
    };
    const Case cases[] = {
        {"places alone", false, false},
        {"a pixel drawn between them", true, false},
        {"told twice in one frame", false, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster& picture = image_->Picture();
        picture.SetPixel(3, row, kRed);
        picture.SetPixel(30, row, kRed);
        image_->PictureChanged({{3, row, 4, row + 1}, {30, row, 31, row + 1}});
        if (c.drawnBetween) image_->Canvas.Pixels(15, row) = kBlue;
        if (c.toldTwice) {
            picture.SetPixel(20, row + 2, kBlue);
            image_->PictureChanged({{20, row + 2, 21, row + 3}});
        }
        ASSERT_TRUE(Shows());
        row += 4;
    }
}

}  // namespace

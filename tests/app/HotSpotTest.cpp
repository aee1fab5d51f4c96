// SPDX-License-Identifier: GPL-3.0-or-later
// Рисунок › Горячая точка and Проверить курсор: a click puts the current page's
// hot spot under the pointer as one step, the magnified view marks it without
// touching the picture, pages made from another carry it scaled, and the page
// tried as the mouse cursor clicks with it.
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <map>

#include "FormFixture.h"
#include "ReaderFileBuilder.h"
#include "editor/Cursors.h"
#include "editor/HotSpotMark.h"
#include "iconfile/IconLayout.h"
#include "iconfile/IconReader.h"
#include "raster/Display.h"

namespace {

using IconLayout::DirectoryEntry;

constexpr TColor kPainted = 0x2080C0u;

class HotSpotTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        FillIcon(kPainted);
    }

    THotSpot Spot() { return form().Document.CurrentPage().HotSpot; }
    void ClickPixel(QWidget* view, QPoint pixel, Qt::MouseButton button = Qt::LeftButton) {
        Click(view, button, OnView(view, pixel));
    }
    // The first pixel of the magnified view that is not the stretched picture
    // or, with the mark shown, the mark's colour where marked; "" when none.
    std::string FirstMisshown(bool marked) {
        TForm1& f = form();
        const TDisplayImage& display = f.BigIcon->Display();
        // Neither of the mark's colours.
        constexpr TColor unmarked = 0x123456u;
        TDisplayImage mark;
        mark.SetSize(display.Width(), display.Height(), unmarked);
        if (marked) DrawHotSpotMark(mark, {Spot().X, Spot().Y}, f.Zoom);
        for (int y = 0; y < display.Height(); ++y)
            for (int x = 0; x < display.Width(); ++x) {
                const TColor want = mark.Pixel(x, y) != unmarked
                                        ? mark.Pixel(x, y)
                                        : ShownPixel(x / f.Zoom, y / f.Zoom);
                if (display.Pixel(x, y) != want) return std::to_string(x) + "," + std::to_string(y);
            }
        return "";
    }
};

class HotSpotClickTest : public HotSpotTest, public ::testing::WithParamInterface<const char*> {
  protected:
    QWidget* View() {
        return std::string(GetParam()) == "BigIcon" ? static_cast<QWidget*>(form().BigIcon)
                                                    : form().SmallIcon;
    }
};

TEST_P(HotSpotClickTest, ALeftClickSetsTheSpotAsOneStepThatUndoes) {
    form().HotSpotItem->trigger();
    ASSERT_TRUE(form().SettingHotSpot());
    EXPECT_EQ(form().Label3->text(), "0, 0");
    EXPECT_EQ(form().Label3->toolTip(), "горячая точка 0, 0");
    form().Modified = 0;
    ClickPixel(View(), {5, 7});
    EXPECT_EQ(Spot(), (THotSpot{5, 7}));
    EXPECT_EQ(form().Label3->text(), "5, 7");
    EXPECT_EQ(form().Label3->toolTip(), "горячая точка 5, 7");
    EXPECT_EQ(form().UndoItem->text(), "&Отменить: горячая точка");
    EXPECT_EQ(form().Modified, 1);
    EXPECT_EQ(ShownPixel(5, 7), kPainted) << "nothing drawn";

    // The same pixel again, and the right button: no step, no change.
    const std::size_t steps = form().History.UndoCount();
    ClickPixel(View(), {5, 7});
    ClickPixel(View(), {9, 9}, Qt::RightButton);
    EXPECT_EQ(form().History.UndoCount(), steps);
    EXPECT_EQ(Spot(), (THotSpot{5, 7}));
    EXPECT_EQ(ShownPixel(9, 9), kPainted);

    form().UndoItem->trigger();
    EXPECT_EQ(Spot(), (THotSpot{0, 0}));
    EXPECT_EQ(form().Label3->text(), "0, 0");
    EXPECT_EQ(form().Label3->toolTip(), "горячая точка 0, 0");
    form().RedoItem->trigger();
    EXPECT_EQ(Spot(), (THotSpot{5, 7}));

    form().HotSpotItem->trigger();
    EXPECT_EQ(form().Label3->text(), "");
    ClickPixel(View(), {3, 3});
    EXPECT_EQ(Spot(), (THotSpot{5, 7})) << "off, a click draws again";
    EXPECT_NE(ShownPixel(3, 3), kPainted);
}

INSTANTIATE_TEST_SUITE_P(BothViews, HotSpotClickTest, ::testing::Values("BigIcon", "SmallIcon"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(HotSpotTest, TheMarkIsInTheViewOnlyAndFollowsTheSpot) {
    const TRaster picture = form().WorkingSurface();
    form().HotSpotItem->trigger();
    EXPECT_EQ(FirstMisshown(true), "");
    // Corners clip the mark; a move takes it away from where it was.
    for (const QPoint pixel : {QPoint(31, 31), QPoint(0, 31), QPoint(12, 3), QPoint(0, 0)}) {
        SCOPED_TRACE(pixel.x() * 100 + pixel.y());
        form().SetHotSpot(pixel.x(), pixel.y());
        EXPECT_EQ(FirstMisshown(true), "");
        EXPECT_EQ(form().BigIcon->Display().Pixel(pixel.x() * 8 + 4, pixel.y() * 8 + 4),
                  THotSpotMark::kLine);
    }
    // Zoomed, the mark is drawn at the new scale.
    form().Zoom = 4;
    form().ResizeViews();
    form().SetHotSpot(20, 9);
    EXPECT_EQ(FirstMisshown(true), "");
    form().HotSpotItem->trigger();
    EXPECT_EQ(FirstMisshown(false), "") << "off, the view is the picture again";
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(form().WorkingSurface().Pixel(x, y), picture.Pixel(x, y));
}

// On a large page scrolled in the magnified view, the click and the mark
// both count from the first pixel shown.
TEST_F(HotSpotTest, OnAScrolledPageTheMarkSitsOnThePixelClicked) {
    questions().AnswerNewPage(256, false);
    form().AddPageItem->trigger();
    form().Zoom = 4;
    form().ResizeViews();
    form().ScrollBigIcon({100, 60}, false);
    ASSERT_EQ(form().Scroll, (TPoint{100, 60}));
    form().HotSpotItem->trigger();
    Click(form().BigIcon, Qt::LeftButton, {10 * 4 + 1, 7 * 4 + 1});
    EXPECT_EQ(Spot(), (THotSpot{110, 67}));
    const TDisplayImage& display = form().BigIcon->Display();
    EXPECT_EQ(display.Pixel(10 * 4 + 2, 7 * 4 + 2), THotSpotMark::kLine);
    form().ScrollBigIcon({0, 0}, false);
    form().ScrollBigIcon({100, 60}, false);
    EXPECT_EQ(display.Pixel(10 * 4 + 2, 7 * 4 + 2), THotSpotMark::kLine) << "drawn again";
    form().ScrollBigIcon({104, 60}, false);
    EXPECT_EQ(display.Pixel(6 * 4 + 2, 7 * 4 + 2), THotSpotMark::kLine) << "moved with the page";
    EXPECT_EQ(display.Pixel(10 * 4 + 2, 7 * 4 + 2), form().BackColor) << "none left behind";
}

TEST_F(HotSpotTest, TakingAToolEndsBothModesAndGivesItsCursorBack) {
    form().HotSpotItem->trigger();
    form().TryCursorItem->trigger();
    EXPECT_EQ(form().SmallIcon->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(form().BigIcon->cursor().shape(), Qt::BitmapCursor);
    form().N16->trigger();  // Линия
    EXPECT_FALSE(form().SettingHotSpot());
    EXPECT_FALSE(form().TryingCursor());
    EXPECT_EQ(form().Label3->text(), "");
    for (QWidget* view :
         {static_cast<QWidget*>(form().BigIcon), static_cast<QWidget*>(form().SmallIcon)})
        EXPECT_EQ(view->cursor().hotSpot(), Application->Cursor(crFigures).hotSpot());
    EXPECT_EQ(FirstMisshown(false), "");
}

// The page shown over the magnified view: its pixels with their transparency
// and its hot spot, made again after each change.
TEST_F(HotSpotTest, TheTriedCursorIsThePageWithItsSpot) {
    form().WorkingSurface().SetPixel(1, 2, form().PaintColour(form().BackColor));  // a hole
    form().WorkingSurface().SetPixel(6, 4, clBlack);
    form().WorkingSurface().Changed();
    form().SetHotSpot(6, 4);
    form().TryCursorItem->trigger();
    ASSERT_TRUE(form().TryingCursor());
    auto tried = [&] { return form().BigIcon->cursor(); };
    EXPECT_EQ(tried().hotSpot(), QPoint(6, 4));
    QImage image = tried().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(6, 4), 0xFF000000u);
    EXPECT_EQ(qAlpha(image.pixel(1, 2)), 0) << "a hole is transparent";
    EXPECT_EQ(image.pixel(0, 0), ToDisplay(kPainted));

    form().N32->trigger();  // Использовать прозрачность off: every pixel opaque
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qAlpha(tried().pixmap().toImage().pixel(1, 2)) == 0xFF; }, 2000));
    form().N32->trigger();

    form().SetHotSpot(30, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tried().hotSpot() == QPoint(30, 1); }, 2000));
    form().N8->trigger();  // Инвертировать
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tried().pixmap().toImage().pixel(0, 0) == ToDisplay(0xFFFFFFu ^ kPainted); },
        2000));
    form().TryCursorItem->trigger();
    EXPECT_EQ(form().BigIcon->cursor().hotSpot(), Application->Cursor(crPen).hotSpot());
}

// A page made from another clicks where it did, at its own size: at the pixel
// under the middle of the old spot.
TEST_F(HotSpotTest, PagesMadeFromAnotherCarryTheSpotScaled) {
    form().NewCursorItem->trigger();
    form().SetHotSpot(31, 16);
    questions().AnswerNewPage(48, true);
    form().AddPageItem->trigger();
    EXPECT_EQ(Spot(), (THotSpot{47, 24}));
    questions().AnswerNewPage(20, false);
    form().AddPageItem->trigger();
    EXPECT_EQ(Spot(), (THotSpot{0, 0})) << "a blank page is made from nothing";
    form().UndoItem->trigger();
    form().UndoItem->trigger();

    form().WindowsSetItem->trigger();
    const std::map<int, THotSpot> expected = {
        {16, {15, 8}}, {24, {23, 12}}, {32, {31, 16}}, {48, {47, 24}}, {256, {252, 132}}};
    ASSERT_EQ(form().Document.Pages.size(), expected.size());
    for (const TPage& page : form().Document.Pages)
        EXPECT_EQ(page.HotSpot, expected.at(page.Size)) << page.Size;
}

// The picture's own commands move the spot with its pixel.
TEST_F(HotSpotTest, TurnsAndConversionsMoveTheSpotWithThePicture) {
    struct Case {
        TMenuItem* TForm1::*item;
        THotSpot after;
    };
    const Case cases[] = {
        {&TForm1::FlipHorizontalItem, {26, 9}},
        {&TForm1::FlipVerticalItem, {26, 22}},
        {&TForm1::RotateClockwiseItem, {9, 26}},
        {&TForm1::RotateCounterClockwiseItem, {26, 22}},
        {&TForm1::N10, {13, 11}},  // to 16 × 16
        {&TForm1::N11, {27, 23}},  // and back to 32 × 32
    };
    form().SetHotSpot(5, 9);
    for (const Case& c : cases) {
        (form().*c.item)->trigger();
        EXPECT_EQ(Spot(), c.after) << (form().*c.item)->text().toStdString();
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) form().UndoItem->trigger();
    EXPECT_EQ(Spot(), (THotSpot{5, 9}));
}

// Only the directory changes: the image bytes of an entry as read stay.
TEST_F(HotSpotTest, ASpotSetOnAnOpenedCursorIsSavedWithItsImageAsRead) {
    ScratchFolder folder;
    Bytes file = readertest::IconFile(
        {{readertest::SolidBitmapEntry(32, 24, 0x3366CC), 32, 32, 24}}, readertest::kCursorType);
    ASSERT_TRUE(WriteBytes(folder / "in.cur", file));
    form().OpenDialog->FileName = QString::fromStdString(folder / "in.cur");
    ASSERT_TRUE(form().OpenIcon(nullptr));
    form().HotSpotItem->trigger();
    ClickPixel(form().BigIcon, {17, 3});
    questions().AnswerSave(QString::fromStdString(folder / "out.cur"));
    form().N4->trigger();
    const Bytes saved = ReadBytes(folder / "out.cur");
    const auto entry = [](const Bytes& bytes, IconLayout::TField field) {
        return IconLayout::Get(std::span(bytes).subspan(IconLayout::DirectoryEntryAt(0)), field);
    };
    EXPECT_EQ(IconLayout::Get(saved, IconLayout::Directory::Type), readertest::kCursorType);
    EXPECT_EQ(entry(saved, DirectoryEntry::HotSpotX), 17u);
    EXPECT_EQ(entry(saved, DirectoryEntry::HotSpotY), 3u);
    const IconEntryInfo before = ListIcon(file).Entries.at(0);
    const IconEntryInfo after = ListIcon(saved).Entries.at(0);
    ASSERT_EQ(after.Size, before.Size);
    EXPECT_TRUE(std::equal(saved.begin() + static_cast<std::ptrdiff_t>(after.Offset),
                           saved.begin() + static_cast<std::ptrdiff_t>(after.Offset + after.Size),
                           file.begin() + static_cast<std::ptrdiff_t>(before.Offset)));
}

// Ctrl+N makes an icon whatever was being drawn, a cursor too.
TEST_F(HotSpotTest, CtrlNAfterACursorMakesAnIcon) {
    form().NewCursorItem->trigger();
    ASSERT_EQ(form().Document.Kind, DocumentKind::Cursor);
    form().NewKeyItem->trigger();
    EXPECT_EQ(form().Document.Kind, DocumentKind::Icon);
    EXPECT_EQ(form().SaveDialog->FileName, "NewIcon.ico");
    EXPECT_EQ(form().IconSize, 32);
}

}  // namespace

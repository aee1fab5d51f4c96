// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its layout, shown without being modal beside a usable main
// window, hidden in every way a user closes it, and never in the way of the
// program's end.
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "FormFixture.h"
#include "platform/Application.h"
#include "platform/HelpViewer.h"
#include "ui/Unit2.h"

namespace {

// Drives a real TAboutBox beside the main form that FormTest supplies, and at the end runs the
// whole program in a child process. The fixture owns the box and publishes it in the global
// AboutBox; tests open it through the menu item N26 and then examine it through about(). The hide
// tests reuse this fixture with a parameter, while the program-end tests stand apart from it
// because they need Application's own start-up and event loop. Windows appear and take focus
// asynchronously, so the tests wait for the window system before they check.
class AboutBoxTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        about_ = std::make_unique<TAboutBox>();
        // Does here what Application->CreateForm(AboutBox) does in the child process further down:
        // it fills the global.
        AboutBox = about_.get();
    }
    void TearDown() override {
        // The box goes before the base class tears down, the reverse of the order in SetUp.
        about_.reset();
        FormTest::TearDown();
    }

    TAboutBox& about() { return *about_; }

    // "О программе", and the box up and active.
    void ShowAbout() {
        form().N26->trigger();
        // A failed ASSERT leaves this helper alone: the test is marked as failed, but the caller
        // carries on after the call.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about()));
    }

    // Takes activation away from the box and waits for that, so that a later wait for the box to
    // be active proves it was brought forward again.
    void ActivateMainWindow() {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

  private:
    std::unique_ptr<TAboutBox> about_;
};

struct Place {
    const char* name;
    QRect geometry;  // in the parent: the client area, or Panel1 for what it holds
};

TEST_F(AboutBoxTest, ComponentsSitAtTheirPlacesInAFixedClientArea) {
    const TAboutBox& box = about();
    EXPECT_EQ(box.Client()->size(), QSize(281, 175));
    // Equal minimum and maximum sizes are what fix the size of a Qt window.
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "the box can be resized";
    EXPECT_TRUE(box.windowFlags() & Qt::Dialog);
    // The mask is non-zero if either button hint is set, so one of them is enough to fail the
    // check.
    EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box.windowTitle(), "О программе");
    EXPECT_FALSE(box.isVisible()) << "the box starts hidden";

    // The button is centred: 103 pixels lie to its left and 281 - 103 - 75 = 103 to its right. It
    // starts 4 rows below the panel, which ends at 145.
    const Place places[] = {
        {"Panel1", {0, 0, 281, 145}},
        {"ProgramIcon", {32, 16, 32, 32}},
        {"ProductName", {88, 16, 185, 17}},
        {"OKButton", {103, 149, 75, 25}},
    };
    for (const Place& place : places) {
        // The lookup goes by object name and gives null when nothing matches, so the assertion has
        // to come before geometry().
        const auto* widget = box.findChild<QWidget*>(place.name);
        ASSERT_NE(widget, nullptr) << place.name;
        EXPECT_EQ(widget->geometry(), place.geometry) << place.name;
    }
    for (const QLabel* inPanel :
         {box.ProgramIcon, box.ProductName, box.Version, box.RightsNotice}) {
        EXPECT_EQ(inPanel->parentWidget(), box.Panel1) << inPanel->objectName().toStdString();
    }
    EXPECT_EQ(box.OKButton->parentWidget(), box.Client());

    // The version label is as wide as its text needs, at least as on the old form.
    EXPECT_EQ(box.Version->pos(), QPoint(88, 32));
    EXPECT_EQ(box.Version->height(), 13);
    EXPECT_GE(box.Version->width(), 61);
    EXPECT_GE(box.Version->width(), box.Version->sizeHint().width());

    EXPECT_EQ(box.ProductName->text(), "Тессора");
    EXPECT_EQ(box.Version->text(), "Версия 0.01");
    EXPECT_EQ(box.OKButton->text(), "OK");
    EXPECT_TRUE(box.OKButton->isDefault());
}

TEST_F(AboutBoxTest, RightsNoticeFitsInsideThePanelBelowTheIconAndTheLabels) {
    const QLabel& notice = *about().RightsNotice;
    EXPECT_TRUE(notice.wordWrap());
    EXPECT_TRUE(notice.text().contains("©"));
    EXPECT_TRUE(notice.text().contains("GNU GPL"));
    // The icon starts at row 16 and is 32 high, so row 48 is the first one below it; both labels
    // end higher.
    EXPECT_GE(notice.y(), 48) << "overlaps the icon or the labels";
    // Two pixels off each side leave 277 × 141 of the 281 × 145 panel.
    const QRect insideBevels = about().Panel1->rect().adjusted(2, 2, -2, -2);
    EXPECT_TRUE(insideBevels.contains(notice.geometry())) << "crosses the panel's bevels";
    // A wrapped text needs more height the narrower it is, so it is measured at the label's actual
    // width.
    EXPECT_LE(notice.heightForWidth(notice.width()), notice.height()) << "the text is cut off";
}

TEST_F(AboutBoxTest, IconIsTheMainWindowsIcon) {
    const QImage shown = about().ProgramIcon->pixmap().toImage();
    const QImage expected = form().windowIcon().pixmap(32, 32).toImage();
    // Two null images would compare equal and prove nothing.
    ASSERT_FALSE(expected.isNull());
    // QImage counts a different storage format as a difference, so both sides are brought to the
    // same one first.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(AboutBoxTest, ShownCentredAndNotModalSoThatDrawingInTheMainWindowGoesOn) {
    ShowAbout();
    EXPECT_FALSE(about().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QPoint offCentre =
        about().frameGeometry().center() - about().screen()->geometry().center();
    // One pixel of slack over both axes together, since QRect::center() rounds for even sizes.
    EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << "," << offCentre.y();

    FillIcon(clWhite);
    // Position (44, 52) is the middle of the 8 × 8 block that shows picture pixel (5, 6).
    Click(form().BigIcon, Qt::LeftButton, {5 * 8 + 4, 6 * 8 + 4});
    EXPECT_EQ(form().Modified, 1);
    EXPECT_EQ(form().WorkingSurface().Pixel(5, 6), clBlack) << "the pencil did not draw";
    EXPECT_TRUE(about().isVisible());
}

enum class HideBy { OKClick, Enter, Escape, WindowSystemClose };

void PrintTo(HideBy way, std::ostream* out) {
    // Indexed by the enumerator's value, so the order must follow HideBy.
    const char* names[] = {"OK clicked", "Enter", "Escape", "closed by the window system"};
    *out << names[static_cast<int>(way)];
}

class AboutBoxHideTest : public AboutBoxTest, public ::testing::WithParamInterface<HideBy> {};

TEST_P(AboutBoxHideTest, HidesWithoutDestroyingAndShowsAgain) {
    ShowAbout();
    // A QPointer turns null when its object is destroyed, which tells a hidden box from a deleted
    // one.
    const QPointer<TAboutBox> box = &about();
    const int terminations = Application->TerminateRequests();
    switch (GetParam()) {
        case HideBy::OKClick:
            Click(about().OKButton, Qt::LeftButton, about().OKButton->rect().center());
            break;
        case HideBy::Enter:
            // Sent to the window rather than to the button, so Qt itself has to route the key to
            // whatever handles it.
            QTest::keyClick(about().windowHandle(), Qt::Key_Return);
            break;
        case HideBy::Escape:
            QTest::keyClick(about().windowHandle(), Qt::Key_Escape);
            break;
        case HideBy::WindowSystemClose:
            about().windowHandle()->close();
            break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }, 1000));
    EXPECT_FALSE(box.isNull());
    EXPECT_EQ(AboutBox, box.data());
    EXPECT_EQ(Application->TerminateRequests(), terminations);
    EXPECT_TRUE(form().isVisible());

    ShowAbout();
    EXPECT_TRUE(about().isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, AboutBoxHideTest,
                         ::testing::Values(HideBy::OKClick, HideBy::Enter, HideBy::Escape,
                                           HideBy::WindowSystemClose));

TEST_F(AboutBoxTest, ShowingItWhileOpenOnlyBringsItForward) {
    ShowAbout();
    about().move(20, 30);  // where the user dragged it
    const QRect placed = about().geometry();
    ActivateMainWindow();

    form().N26->trigger();

    ASSERT_TRUE(QTest::qWaitForWindowActive(&about()));
    // ShowAbout left the box centred, so an unchanged geometry shows that the second trigger did
    // not place it anew.
    EXPECT_EQ(about().geometry(), placed);
    int boxes = 0;
    // The list includes hidden windows, so a second box would be counted even if it were not on
    // the screen.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<TAboutBox*>(window)) ++boxes;
    }
    EXPECT_EQ(boxes, 1);
}

// The whole program in a child process: the real start-up order, a real event
// loop, the About box or the help window open, then the main window closed as
// the window system does.
enum class LeftOpen { AboutBox, HelpWindow };

void PrintTo(LeftOpen open, std::ostream* out) {
    *out << (open == LeftOpen::AboutBox ? "the About box" : "the help window");
}

// The exit code tells the outcomes apart: 0 when Run returns, 2 when the window did not open, 3
// when the loop is still running after five seconds.
[[noreturn]] void RunAndCloseTheMainWindow(LeftOpen open) {
    Application->HelpFile = TESSORA_HELP_FILE_FOR_TESTS;
    Application->CreateForm(Form1);
    Application->CreateForm(AboutBox);
    // A zero timer fires once Run is processing events, so the menu item is triggered inside the
    // real loop.
    QTimer::singleShot(0, [open] {
        if (open == LeftOpen::AboutBox) Form1->N26->trigger();
        if (open == LeftOpen::HelpWindow) Form1->N24->trigger();
        const bool shown = open == LeftOpen::AboutBox ? AboutBox->isVisible()
                                                      : HelpWindow() && HelpWindow()->isVisible();
        if (!shown) std::_Exit(2);
        // A second timer lets the current callback return before the main window is closed.
        QTimer::singleShot(0, [] { Form1->windowHandle()->close(); });
    });
    QTimer::singleShot(5000, [] { std::_Exit(3); });  // the loop did not end
    Application->Run();
    std::exit(0);
}

class ProgramEndTest : public ::testing::TestWithParam<LeftOpen> {};

TEST_P(ProgramEndTest, ClosingTheMainWindowEndsTheProgram) {
    // The threadsafe style starts the test binary afresh for the child instead of carrying on in a
    // bare fork, where Qt's inherited state could not be relied on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCloseTheMainWindow(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(WithAWindowOpen, ProgramEndTest,
                         ::testing::Values(LeftOpen::AboutBox, LeftOpen::HelpWindow),
                         [](const auto& info) {
                             // Test names may not contain spaces, so the texts of PrintTo cannot
                             // serve here.
                             return info.param == LeftOpen::AboutBox ? "AboutBox" : "HelpWindow";
                         });

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of every kind of step, what is not a step, the redo branch,
// the Edit menu's captions and keys, and the fresh history of New and Open.
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <sstream>

#include "FormFixture.h"

namespace {

using Kind = TScriptedQuestions::Kind;

// Every pixel differs from its neighbours, except the white band of rows 0..7
// where a flood fill has room.
TColor Pattern(int x, int y) {
    // White here, the position encoded below it: 1,8 gives RGB(8, 40, 27) and 2,8 gives RGB(15,
    // 40, 30). For 0 to 31 the largest values are 218, 155 and 93, so no cast wraps.
    if (y < 8) return clWhite;
    return RGB(static_cast<std::uint8_t>(x * 7 + 1), static_cast<std::uint8_t>(y * 5),
               static_cast<std::uint8_t>((x ^ y) * 3));
}

// Public, for the lambdas of the case tables.
class UndoTest : public FormTest {
  public:
    using FormTest::Click;
    using FormTest::FillIcon;
    using FormTest::form;
    using FormTest::Move;
    using FormTest::Press;
    using FormTest::Release;

    // The pixels are written straight to the surface and make no history step; the tests rely on
    // an empty history here. The zoom of 5 differs from the form's starting 8, so a zoom that was
    // not restored is noticed.
    void SetUp() override {
        FormTest::SetUp();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) form().WorkingSurface().SetPixel(x, y, Pattern(x, y));
        SetZoom(5);
    }

    void SetZoom(int zoom) {
        form().Zoom = zoom;
        // Writing the zoom alone does not fit the views to it.
        form().ResizeViews();
    }

    // The state holds its own pixels: tests keep one from before a step and compare it with the
    // surface after later changes.
    PictureState Now() {
        return PictureState::Of(form().WorkingSurface(), form().IconSize, form().Zoom);
    }

    // The form shows exactly the state: all 32 × 32 pixels, the size, the zoom,
    // both views' size, the magnified view's pixels and the size label.
    void ExpectShows(const PictureState& state, const char* when) {
        TForm1& f = form();
        EXPECT_EQ(f.IconSize, state.iconSize) << when;
        EXPECT_EQ(f.Zoom, state.zoom) << when;
        // The pixels lie row by row, so 3,2 is at 2 * 32 + 3 = 67. ASSERT stops at the first
        // difference instead of reporting up to 1024 of them; it leaves this method only, and the
        // calling test goes on.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(f.WorkingSurface().Pixel(x, y), state.pixels[y * 32 + x])
                    << when << ": pixel " << x << "," << y;
        // At size 32 and zoom 5 the side is 160. Both this size and the display's width are
        // asserted first, since the loop below reads that many pixels.
        const int side = f.IconSize * f.Zoom;
        ASSERT_EQ(f.BigIcon->size(), QSize(side, side)) << when;
        ASSERT_EQ(f.BigIcon->Display().Width(), side) << when;
        EXPECT_EQ(f.SmallIcon->size(), QSize(f.IconSize, f.IconSize)) << when;
        // Integer division leads each view pixel back to its icon pixel: at zoom 5, columns 0 to 4
        // belong to 0 and column 159 to 31.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                ASSERT_EQ(f.BigIcon->Display().Pixel(x, y), ShownPixel(x / f.Zoom, y / f.Zoom))
                    << when << ": view pixel " << x << "," << y;
        EXPECT_EQ(f.Label1->text(), f.IconSize == 32 ? "32x32" : "16x16") << when;
    }

    // On the magnified view.
    QPoint At(int x, int y) { return OnView(form().BigIcon, {x, y}); }
    void Drag(Tool tool, const std::vector<QPoint>& pixels, Qt::MouseButton button) {
        DragWith(tool, form().BigIcon, button, pixels);
    }

    // The enabled state is derived from the caption. A bare caption means there is no such step
    // and the item must be disabled; one with a step's name, as in "&Отменить: линия", must be
    // enabled. The texts are compared as std::string so that a failure prints them readably.
    void ExpectItems(const QString& undo, const QString& redo) {
        EXPECT_EQ(form().UndoItem->text().toStdString(), undo.toStdString());
        EXPECT_EQ(form().UndoItem->isEnabled(), undo != "&Отменить") << undo.toStdString();
        EXPECT_EQ(form().RedoItem->text().toStdString(), redo.toStdString());
        EXPECT_EQ(form().RedoItem->isEnabled(), redo != "&Повторить") << redo.toStdString();
    }

    void KeyChord(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Goes to the window, not to one widget, so that the key reaches the shortcuts the way a
        // typed one does. The handle is null until the form has a native window; the key test
        // waits for an active window first.
        QTest::keyClick(form().windowHandle(), key, modifiers);
    }
};

struct StepCase {
    const char* name;  // as the Edit menu shows it
    // Runs before the starting state is taken, so what it does belongs to the background and not
    // to the step under test. Both functions receive the test and ask for form() when they run,
    // after the row's TearDown and SetUp.
    std::function<void(UndoTest&)> setUp;
    std::function<void(UndoTest&)> step;
};

// Convert 32 → 16 leaves the hidden quarters behind; undo must bring back the
// whole 32 × 32 picture and the zoom of 5 as it was, not the zoom Convert set.
TEST_F(UndoTest, EveryKindOfStepIsUndoneAndRedoneExactly) {
    const auto none = [](UndoTest&) {};
    // Makes a step from a pointer to a menu item member of the form. The item is looked up when
    // the step runs, not when the table is built.
    const auto menu = [](TMenuItem* TForm1::*item) {
        return [item](UndoTest& t) { (t.form().*item)->trigger(); };
    };
    const StepCase cases[] = {
        {"карандаш", none,
         [](UndoTest& t) {
             t.Drag(Tool::Pencil, {{2, 10}, {9, 12}, {14, 20}}, Qt::LeftButton);
         }},
        {"линия", none,
         [](UndoTest& t) {
             t.Drag(Tool::Line, {{10, 10}, {30, 2}, {20, 25}}, Qt::RightButton);
         }},
        {"эллипс", none,
         [](UndoTest& t) {
             t.Drag(Tool::Ellipse, {{4, 9}, {20, 30}}, Qt::LeftButton);
         }},
        {"прямоугольник", none,
         [](UndoTest& t) {
             t.Drag(Tool::Rect, {{25, 25}, {3, 12}}, Qt::LeftButton);
         }},
        {"эллипс заполненный", none,
         [](UndoTest& t) {
             t.Drag(Tool::FillEllipse, {{1, 1}, {30, 30}}, Qt::LeftButton);
         }},
        {"прямоугольник заполненный", none,
         [](UndoTest& t) {
             t.Drag(Tool::FillRect, {{6, 4}, {12, 22}}, Qt::LeftButton);
         }},
        {"заливка", none,
         [](UndoTest& t) {
             t.Drag(Tool::Flood, {{3, 3}}, Qt::LeftButton);
         }},
        {"резинка", none,
         [](UndoTest& t) {
             t.Drag(Tool::Erase, {{5, 12}, {25, 12}, {25, 30}}, Qt::LeftButton);
         }},
        {"преобразовать к 16x16", none, menu(&TForm1::N10)},
        {"преобразовать к 32x32",
         [](UndoTest& t) {
             t.form().N10->trigger();
             t.SetZoom(9);
         },
         menu(&TForm1::N11)},
        {"инвертировать", none, menu(&TForm1::N8)},
        {"очистить", none, menu(&TForm1::N9)},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls these once per test, not per row. Calling them by hand gives each row
        // the pattern and an empty history; ending on SetUp leaves the pair balanced for the final
        // TearDown.
        TearDown();
        SetUp();
        c.setUp(*this);
        const PictureState before = Now();
        // Zero, except for the conversion to 32x32, whose setUp has already made one step.
        const std::size_t steps = form().History.UndoCount();
        c.step(*this);
        const PictureState after = Now();
        // The later checks would mean little for a step without effect, because such a step is not
        // recorded.
        ASSERT_FALSE(after.SamePicture(before)) << "the step changed nothing";
        EXPECT_EQ(form().History.UndoCount(), steps + 1) << "one step";
        ExpectItems(QString("&Отменить: ") + c.name, "&Повторить");

        // Cleared so that the 1 expected afterwards can come only from the undo; the redo below is
        // checked the same way.
        form().Modified = 0;
        form().UndoItem->trigger();
        // Compares the size and zoom as well as the pixels. For the conversion to 32x32 this means
        // going back to size 16 at zoom 9.
        ExpectShows(before, "undone");
        EXPECT_EQ(form().Modified, 1);
        ExpectItems(steps == 0 ? "&Отменить" : form().UndoItem->text(),
                    QString("&Повторить: ") + c.name);

        form().Modified = 0;
        form().RedoItem->trigger();
        ExpectShows(after, "redone");
        EXPECT_EQ(form().Modified, 1);
        ExpectItems(QString("&Отменить: ") + c.name, "&Повторить");
    }
}

// An inversion comes first in each row, giving a known single step. If the action under test were
// recorded too, the count would rise to 2 and the undo caption would change.
TEST_F(UndoTest, WhatLeavesThePictureAsItWasIsNoStep) {
    const auto none = [](UndoTest&) {};
    const StepCase cases[] = {
        {"a figure cancelled with the other button", none,
         [](UndoTest& t) {
             t.form().SelectTool(Tool::Rect);
             t.Press(t.form().BigIcon, Qt::LeftButton, t.At(2, 2));
             t.Move(t.form().BigIcon, t.At(20, 20));
             t.Press(t.form().BigIcon, Qt::RightButton, t.At(20, 20));
             t.Release(t.form().BigIcon, Qt::RightButton, t.At(20, 20));
             t.Release(t.form().BigIcon, Qt::LeftButton, t.At(20, 20));
         }},
        // Inverted, the white band is black, the left colour.
        {"a flood onto its own colour", none,
         [](UndoTest& t) {
             t.Drag(Tool::Flood, {{3, 3}}, Qt::LeftButton);
         }},
        {"a pencil stroke over its own colour", none,
         [](UndoTest& t) {
             t.Drag(Tool::Pencil, {{1, 1}, {30, 6}}, Qt::LeftButton);
         }},
        {"a Clear of a picture all in the right colour", [](UndoTest& t) { t.FillIcon(clBlack); },
         [](UndoTest& t) { t.form().N9->trigger(); }},
        {"a Scale click", none,
         [](UndoTest& t) {
             t.Drag(Tool::Scale, {{1, 1}}, Qt::LeftButton);
         }},
        {"a colour pick", none,
         [](UndoTest& t) {
             t.Drag(Tool::Point, {{5, 20}, {9, 9}}, Qt::RightButton);
         }},
        {"a palette click", none,
         [](UndoTest& t) {
             t.Click(t.form().Palette, Qt::LeftButton, {100, 5});
         }},
        {"the transparency option", none, [](UndoTest& t) { t.form().N32->trigger(); }},
        {"a middle-button press", none,
         [](UndoTest& t) {
             t.Drag(Tool::Pencil, {{1, 20}, {30, 25}}, Qt::MiddleButton);
         }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp(*this);
        const PictureState start = Now();
        // Also prepares the colours: the white band turns black, which is the left colour, and the
        // picture filled with black turns white, which is the right one. Drawing or clearing in
        // those colours then changes nothing.
        form().N8->trigger();
        const PictureState inverted = Now();
        c.step(*this);
        // Compares pictures without the zoom, since the Scale click may change that; a changed
        // zoom is not a step.
        EXPECT_TRUE(Now().SamePicture(inverted));
        EXPECT_EQ(form().History.UndoCount(), 1u);
        ExpectItems("&Отменить: инвертировать", "&Повторить");
        form().UndoItem->trigger();
        EXPECT_TRUE(Now().SamePicture(start)) << "the one step undone gives the start";
        ExpectItems("&Отменить", "&Повторить: инвертировать");
    }
}

TEST_F(UndoTest, ANewStepDropsTheStepsThatCouldBeRedone) {
    const PictureState start = Now();
    Drag(Tool::Pencil, {{2, 10}, {20, 10}}, Qt::LeftButton);
    const PictureState stroked = Now();
    form().N8->trigger();
    form().UndoItem->trigger();
    ExpectItems("&Отменить: карандаш", "&Повторить: инвертировать");
    // Takes the place of the undone inversion: the redo caption must go bare, and the inversion
    // cannot come back.
    form().N9->trigger();
    ExpectItems("&Отменить: очистить", "&Повторить");
    form().RedoItem->trigger();  // disabled: nothing happens
    form().UndoItem->trigger();
    ExpectShows(stroked, "clear undone");
    ExpectItems("&Отменить: карандаш", "&Повторить: очистить");
    form().UndoItem->trigger();
    // Two undos reach the start, so the history held just the stroke and the clear.
    ExpectShows(start, "stroke undone");
    ExpectItems("&Отменить", "&Повторить: карандаш");
}

TEST_F(UndoTest, KeysUndoAndRedoButNotWhileAButtonIsHeldOverAView) {
    // Shortcuts work only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    EXPECT_EQ(form().RedoItem->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // An undo and a redo are both there while the line is dragged.
    form().N8->trigger();
    const PictureState start = Now();
    form().N8->trigger();
    // Leaves one inversion to undo and the other to redo, so either key would have an effect if it
    // got through in mid-drag.
    form().UndoItem->trigger();
    form().SelectTool(Tool::Line);
    Press(form().BigIcon, Qt::LeftButton, At(1, 20));
    Move(form().BigIcon, At(30, 20));
    const PictureState preview = Now();
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_Y}) KeyChord(key, Qt::ControlModifier);
    EXPECT_TRUE(Now().SamePicture(preview)) << "keys in mid-drag change nothing";
    ExpectItems("&Отменить: инвертировать", "&Повторить: инвертировать");
    Release(form().BigIcon, Qt::LeftButton, At(30, 20));
    // The release must commit exactly the previewed line, so the same state can later be expected
    // from both redo keys.
    const PictureState line = Now();
    ASSERT_TRUE(line.SamePicture(preview));

    KeyChord(Qt::Key_Z, Qt::ControlModifier);
    ExpectShows(start, "Ctrl+Z");
    // Committing the line dropped the inversion that was waiting for redo; what can be redone now
    // is the line itself.
    ExpectItems("&Отменить: инвертировать", "&Повторить: линия");
    KeyChord(Qt::Key_Y, Qt::ControlModifier);
    ExpectShows(line, "Ctrl+Y");
    KeyChord(Qt::Key_Z, Qt::ControlModifier);
    KeyChord(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ExpectShows(line, "Ctrl+Shift+Z");
}

// A command chosen in mid-drag ends the gesture so far; undoing everything
// still gives back the picture before the press.
TEST_F(UndoTest, ACommandInMidDragSplitsTheGestureIntoSteps) {
    const PictureState start = Now();
    form().SelectTool(Tool::Pencil);
    Press(form().BigIcon, Qt::LeftButton, At(2, 12));
    Move(form().BigIcon, At(20, 12));
    form().N8->trigger();
    Move(form().BigIcon, At(20, 30));
    Release(form().BigIcon, Qt::LeftButton, At(20, 30));
    // The stroke up to 20,12, the inversion, and the rest of the stroke down to 20,30.
    EXPECT_EQ(form().History.UndoCount(), 3u);
    ExpectItems("&Отменить: карандаш", "&Повторить");
    for (int i = 0; i < 3; ++i) form().UndoItem->trigger();
    ExpectShows(start, "all undone");
}

TEST_F(UndoTest, NewAndOpenStartAFreshHistory) {
    QTemporaryDir folder;
    const QString file = folder.filePath("saved.ico");
    form().N8->trigger();
    // Answers are queued before the command that asks for them.
    questions().AnswerSave(file);
    form().N4->trigger();
    ASSERT_EQ(form().Modified, 0);
    form().N9->trigger();
    form().UndoItem->trigger();
    // Saving does not empty the history: the inversion made before it can still be undone.
    ExpectItems("&Отменить: инвертировать", "&Повторить: очистить");

    // The undo made the picture unsaved again.
    questions().AnswerMessage(IDNO);
    questions().AnswerOpen(file);
    form().N2->trigger();
    ASSERT_EQ(questions().unexpected, 0);
    // An empty queue proves that both the question about saving and the one for a file were asked;
    // with no unexpected question beside them, the open went through.
    ASSERT_TRUE(questions().answers.empty()) << "opened";
    ExpectItems("&Отменить", "&Повторить");

    // Gives the new picture a history to drop, and makes the form ask about saving again.
    form().N8->trigger();
    questions().AnswerMessage(IDNO);
    form().N16x161->trigger();
    ASSERT_EQ(form().IconSize, 16) << "a new picture";
    ExpectItems("&Отменить", "&Повторить");
    EXPECT_EQ(questions().unexpected, 0);
}

// The history keeps its newest 1000 steps and forgets older ones.
TEST(History, KeepsTheNewest1000Steps) {
    THistory history;
    TRaster surface(32, 32, clWhite);
    // Captures the surface by reference, so each call takes the picture as it is at that moment.
    const auto state = [&] { return PictureState::Of(surface, 32, 8); };
    constexpr int kSteps = 1003;
    PictureState afterThird;
    for (int i = 0; i < kSteps; ++i) {
        history.Begin(state());
        // Each step paints another pixel: step 1002 is at 10,31, still inside the 1024 pixels. The
        // colour is never white, so each commit has a real change to record.
        surface.SetPixel(i % 32, i / 32, RGB(1, 2, static_cast<std::uint8_t>(i)));
        ASSERT_TRUE(history.Commit("карандаш", state()));
        // 1003 - 1001 is 2, the third step. With three steps more than the history keeps, the
        // oldest three are forgotten and undoing the other 1000 ends here.
        if (i == kSteps - 1001) afterThird = state();
    }
    EXPECT_EQ(history.UndoCount(), THistory::kMaxSteps);
    // As the window undoes: what a step gives back goes onto the surface.
    PictureState current = state();
    while (history.CanUndo()) {
        // Takes the state shown now and leaves the earlier one in the same object, which is then
        // copied to the surface.
        history.Undo(current);
        current.CopyTo(surface);
        current = state();
    }
    EXPECT_TRUE(current.SamePicture(afterThird));
    EXPECT_FALSE(history.Commit("карандаш", current)) << "nothing begun";
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Shift held while dragging a figure: lines keep to the eight directions and
// boxes become squares, through the real mouse path.
#include <string>
#include <vector>

#include "FormFixture.h"
#include "Grid.h"

namespace {

// Both points are pixels of the small view. The modifiers of the moves stand apart from those of
// the release, so that a row can press or let go of Shift between the two.
struct ShiftDrag {
    const char* name;
    Tool tool;
    TPoint anchor;
    TPoint pointer;
    Qt::KeyboardModifiers atMoves;
    Qt::KeyboardModifiers atRelease;
    Grid expected;       // the top-left 10 × 8 pixels
    const char* extent;  // Label3 after the last move
};

// RectBecomesItsSmallerSide: (1, 1) to (7, 3) spans 7 × 3 pixels, so the square is 3 × 3 and ends
// at (3, 3); the label gives the distance from the anchor, "2, 2", not the side.
// LineSteepIsDiagonal: 5 across and 4 down is nearer 45° than level, so the line ends at (6, 6).
const ShiftDrag kDrags[] = {
    {"LineNearlyLevelIsLevel",
     Tool::Line,
     {1, 2},
     {8, 4},
     Qt::ShiftModifier,
     Qt::ShiftModifier,
     {"..........", "..........", ".########.", "..........", "..........", "..........",
      "..........", ".........."},
     "7, 0"},
    {"LineNearlyUprightIsUpright",
     Tool::Line,
     {3, 6},
     {4, 1},
     Qt::ShiftModifier,
     Qt::ShiftModifier,
     {"..........", "...#......", "...#......", "...#......", "...#......", "...#......",
      "...#......", ".........."},
     "0, -5"},
    {"LineSteepIsDiagonal",
     Tool::Line,
     {1, 1},
     {6, 5},
     Qt::ShiftModifier,
     Qt::ShiftModifier,
     {"..........", ".#........", "..#.......", "...#......", "....#.....", ".....#....",
      "......#...", ".........."},
     "5, 5"},
    {"RectBecomesItsSmallerSide",
     Tool::Rect,
     {1, 1},
     {7, 3},
     Qt::ShiftModifier,
     Qt::ShiftModifier,
     {"..........", ".###......", ".#.#......", ".###......", "..........", "..........",
      "..........", ".........."},
     "2, 2"},
    // Up and left the anchor's own row and column stay outside, as without Shift.
    {"FillRectUpAndLeftKeepsTheAnchorCorner",
     Tool::FillRect,
     {8, 7},
     {2, 5},
     Qt::ShiftModifier,
     Qt::ShiftModifier,
     {"..........", "..........", "..........", "..........", "..........", "......##..",
      "......##..", ".........."},
     "-2, -2"},
    {"FillEllipseSquareBoxIsACircle",
     Tool::FillEllipse,
     {0, 0},
     {6, 2},
     Qt::ShiftModifier,
     Qt::ShiftModifier,
     {".#........", "###.......", ".#........", "..........", "..........", "..........",
      "..........", ".........."},
     "2, 2"},
    // The release decides where the figure ends.
    {"ShiftLetGoBeforeTheReleaseIsNoSquare",
     Tool::Rect,
     {1, 1},
     {5, 3},
     Qt::ShiftModifier,
     {},
     {"..........", ".#####....", ".#...#....", ".#####....", "..........", "..........",
      "..........", ".........."},
     "2, 2"},
    {"ShiftOnlyAtTheReleaseSnaps",
     Tool::Line,
     {1, 3},
     {8, 4},
     {},
     Qt::ShiftModifier,
     {"..........", "..........", "..........", ".########.", "..........", "..........",
      "..........", ".........."},
     "7, 1"},
    {"PencilIgnoresShift",
     Tool::Pencil,
     {1, 1},
     {4, 2},
     Qt::ShiftModifier,
     Qt::ShiftModifier,
     {"..........", ".##.......", "...##.....", "..........", "..........", "..........",
      "..........", ".........."},
     ""},
};

// GoogleTest finds this through the namespace of ShiftDrag, so it has to stay beside the struct.
void PrintTo(const ShiftDrag& drag, std::ostream* out) {
    *out << drag.name;
}

// FormTest already brings the test base class; TestWithParam would bring it in a second time.
class ShiftFiguresTest : public FormTest, public ::testing::WithParamInterface<ShiftDrag> {};

// The rows' names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Drags, ShiftFiguresTest, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ShiftFiguresTest, DrawsTheSnappedFigureOnTheSmallView) {
    const ShiftDrag& drag = GetParam();
    FillIcon(clWhite);
    form().SelectTool(drag.tool);
    QWidget* view = form().SmallIcon;
    const QPoint anchor(drag.anchor.X, drag.anchor.Y);
    const QPoint pointer(drag.pointer.X, drag.pointer.Y);
    Press(view, Qt::LeftButton, anchor, drag.atMoves);
    // A stop halfway: a figure previewed here must leave no trace in the final picture. QPoint
    // rounds the halves, so the pencil row goes (1, 1), (3, 2), (4, 2).
    Move(view, (anchor + pointer) / 2, drag.atMoves);
    Move(view, pointer, drag.atMoves);
    // Read before the release, which may still change the figure: where Shift is let go the label
    // says "2, 2", yet the final rectangle is 5 × 3.
    EXPECT_EQ(form().Label3->text().toStdString(), drag.extent);
    Release(view, Qt::LeftButton, pointer, drag.atRelease);
    EXPECT_EQ(Picture(RowsOf(form().WorkingSurface(), {0, 0, 10, 8})), Picture(drag.expected));
}

TEST_F(FormTest, ShiftSnapsOnTheMagnifiedViewToo) {
    FillIcon(clWhite);
    // Without Shift the box would cover rows 1 to 5. Its 2 columns limit it to rows 1 and 2, so
    // the empty last row of the 4 × 4 corner below shows the snap.
    DragWith(Tool::FillRect, form().BigIcon, Qt::LeftButton, {{1, 1}, {2, 5}}, Qt::ShiftModifier);
    EXPECT_EQ(Picture(RowsOf(form().WorkingSurface(), {0, 0, 4, 4})),
              Picture(Grid{"....", ".##.", ".##.", "...."}));
}

}  // namespace

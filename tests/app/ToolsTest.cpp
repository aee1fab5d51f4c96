// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools driven through Qt's real mouse path, on both views.
#include <QTest>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "Grid.h"
#include "editor/ToolRecords.h"

namespace {

// Drives the drawing tools by mouse events given in icon pixels and compares the picture with
// small character grids drawn by hand. A list of events goes through Run, which maps each pixel to
// the view under test and sends a press, move or release; Shown then turns a region of the surface
// back into characters. The form and its colours, tool and zoom last through a whole test, so the
// loops over case tables put back the state that an earlier row could have changed. A gesture may
// be split over several Run calls, which lets a test look at the form while a button is still
// held.
constexpr TColor kGreen = 0x00FF00;

using Rows = Grid;

// '.' white, '#' black, 'r' red, 'g' green, '?' anything else.
const Legend kToolInk{{'.', clWhite}, {'#', clBlack}, {'r', kRed}, {'g', kGreen}};

// A colour outside the legend comes out as '?', which the expected grids do not contain, so a
// wrong colour fails the comparison instead of passing for a known one.
Rows Shown(const TRaster& raster, TRect region) {
    return RowsOf(raster, region, kToolInk);
}

// The region a hand-written grid covers, from its top-left corner.
TRect RegionOf(const Rows& grid, int left = 0, int top = 0) {
    // Right and bottom are exclusive: a grid of 4 rows of 6 characters at 0,0 gives {0, 0, 6, 4}.
    // The width is taken from the first row, so the grid must not be empty and its rows must be
    // equally long.
    return {left, top, left + static_cast<int>(grid.front().size()),
            top + static_cast<int>(grid.size())};
}

// Scans the whole raster, so it notices paint outside the small region that a grid compares.
int CountOf(const TRaster& raster, TColor colour) {
    int count = 0;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x) count += raster.Pixel(x, y) == colour;
    return count;
}

enum class Kind { Press, Move, Release };

// One mouse event at an icon pixel.
struct Event {
    Kind kind;
    // Qt::NoButton for a move; Run does not read it there, and the held button follows from the
    // press sent before.
    Qt::MouseButton button;
    // May lie outside the picture: some strokes and picks go to pixels such as 40,3 or -2,1 on
    // purpose.
    int x;
    int y;
};

constexpr Qt::MouseButton L = Qt::LeftButton;
constexpr Qt::MouseButton R = Qt::RightButton;
constexpr Qt::MouseButton M = Qt::MiddleButton;

constexpr Event Down(Qt::MouseButton b, int x, int y) {
    return {Kind::Press, b, x, y};
}
constexpr Event To(int x, int y) {
    return {Kind::Move, Qt::NoButton, x, y};
}
constexpr Event Up(Qt::MouseButton b, int x, int y) {
    return {Kind::Release, b, x, y};
}

enum class View { Big, Small };

const char* NameOf(View view) {
    return view == View::Big ? "BigIcon" : "SmallIcon";
}
// Gives the last part of the test name, as in
// BothViews/ToolsTest.PickFollowsTheDragWithTheHeldButton/BigIcon. GoogleTest wants these names
// unique and made of letters, digits and underscores.
std::string ViewName(const ::testing::TestParamInfo<View>& info) {
    return NameOf(info.param);
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of View;
// failures then print the view's name instead of a bare value.
void PrintTo(View view, std::ostream* out) {
    *out << NameOf(view);
}

class ToolsTest : public FormTest, public ::testing::WithParamInterface<View> {
  protected:
    // A white picture is the common start: in the grids '.' then means a pixel that no tool has
    // painted, and black or red paint stands out.
    void SetUp() override {
        FormTest::SetUp();
        FillIcon(clWhite);
    }

    QWidget* view() {
        // The casts bring both branches to one pointer type, which the conditional operator needs.
        return GetParam() == View::Big ? static_cast<QWidget*>(form().BigIcon)
                                       : static_cast<QWidget*>(form().SmallIcon);
    }

    // Keeps no state between calls. A caller can leave out the release, check the form in mid-drag
    // and send the rest of the gesture in a later call.
    void Run(const std::vector<Event>& events) {
        for (const Event& e : events) {
            // Worked out anew for each event from the pixel and the view, so the same event list
            // serves the magnified and the small view.
            const QPoint at = OnView(view(), {e.x, e.y});
            switch (e.kind) {
                case Kind::Press:
                    Press(view(), e.button, at);
                    break;
                case Kind::Move:
                    Move(view(), at);
                    break;
                case Kind::Release:
                    Release(view(), e.button, at);
                    break;
            }
        }
    }

    void Use(Tool tool) { form().SelectTool(tool); }

    // For planting and reading pixels directly, without a tool or a mouse event.
    TRaster& surface() { return form().WorkingSurface(); }
};

// Runs each TEST_P below twice, once per view, with the same events and the same expected grids.
INSTANTIATE_TEST_SUITE_P(BothViews, ToolsTest, ::testing::Values(View::Big, View::Small), ViewName);

TEST_P(ToolsTest, FigureClickWithoutMovingDrawsOnePixel) {
    const Rows expected = {
        "......",
        "......",
        "...#..",
        "......",
    };
    for (Tool tool : {Tool::Line, Tool::Rect, Tool::FillRect, Tool::Ellipse, Tool::FillEllipse}) {
        SCOPED_TRACE(static_cast<int>(tool));
        // Without the refill, a tool that drew nothing would still pass on the black pixel left by
        // the tool before it.
        FillIcon(clWhite);
        Use(tool);
        Run({Down(L, 3, 2), Up(L, 3, 2)});
        EXPECT_EQ(Shown(ShownSurface(), RegionOf(expected)), expected);
        // The grid covers only 6 x 4 pixels; the count shows that the rest of the surface has no
        // black either.
        EXPECT_EQ(CountOf(ShownSurface(), clBlack), 1);
        EXPECT_EQ(form().Snapshot, nullptr);
        EXPECT_EQ(form().Drawing, 0);
        EXPECT_EQ(form().Label3->text(), "");
    }
}

struct FigureDrag {
    const char* name;
    Tool tool;
    std::vector<Event> events;  // the last move comes just before the release
    // Pointer minus anchor, as "x, y": a press at 10,10 and a last move to 5,5 give "-5, -5".
    const char* extentWhileDragging;
    Rows expected;
};

// For the box figures each axis counts for itself. Dragged forwards it takes in both ends, so 5 to
// 10 is six pixels; dragged backwards it leaves out the anchor, so 10 to 5 covers 5 to 9. The fill
// from 6,1 to 2,3 shows both at once: columns 2 to 5, rows 1 to 3. A line keeps both end pixels in
// either direction.
TEST_P(ToolsTest, FigureDragSpansTheBoxFromAnchorToPointer) {
    const FigureDrag drags[] = {
        {"rect up-left stops short of the anchor",
         Tool::Rect,
         {Down(L, 10, 10), To(7, 7), To(5, 5), Up(L, 5, 5)},
         "-5, -5",
         {
             "............",
             "............",
             "............",
             "............",
             "............",
             ".....#####..",
             ".....#...#..",
             ".....#...#..",
             ".....#...#..",
             ".....#####..",
             "............",
             "............",
         }},
        {"rect down-right includes both corners",
         Tool::Rect,
         {Down(L, 5, 5), To(8, 8), To(10, 10), Up(L, 10, 10)},
         "5, 5",
         {
             "............",
             "............",
             "............",
             "............",
             "............",
             ".....######.",
             ".....#....#.",
             ".....#....#.",
             ".....#....#.",
             ".....#....#.",
             ".....######.",
             "............",
         }},
        {"a larger preview is undone by the next move",
         Tool::Rect,
         {Down(L, 2, 2), To(9, 9), To(4, 4), Up(L, 4, 4)},
         "2, 2",
         {
             "..........",
             "..........",
             "..###.....",
             "..#.#.....",
             "..###.....",
             "..........",
             "..........",
             "..........",
             "..........",
             "..........",
         }},
        {"fill rect left and down",
         Tool::FillRect,
         {Down(L, 6, 1), To(2, 3), Up(L, 2, 3)},
         "-4, 2",
         {
             "........",
             "..####..",
             "..####..",
             "..####..",
             "........",
         }},
        {"line keeps both end pixels",
         Tool::Line,
         {Down(L, 1, 2), To(4, 4), To(6, 2), Up(L, 6, 2)},
         "5, 0",
         {
             "........",
             "........",
             ".######.",
             "........",
             "........",
         }},
        {"line upwards ignores the box",
         Tool::Line,
         {Down(L, 4, 5), To(4, 1), Up(L, 4, 1)},
         "0, -4",
         {
             "......",
             "....#.",
             "....#.",
             "....#.",
             "....#.",
             "....#.",
             "......",
         }},
        {"ellipse is an outline",
         Tool::Ellipse,
         {Down(L, 1, 1), To(5, 5), Up(L, 5, 5)},
         "4, 4",
         {
             ".......",
             "..###..",
             ".#...#.",
             ".#...#.",
             ".#...#.",
             "..###..",
             ".......",
         }},
        {"filled ellipse is solid in the pen colour",
         Tool::FillEllipse,
         {Down(L, 1, 1), To(5, 5), Up(L, 5, 5)},
         "4, 4",
         {
             ".......",
             "..###..",
             ".#####.",
             ".#####.",
             ".#####.",
             "..###..",
             ".......",
         }},
    };
    for (const FigureDrag& drag : drags) {
        SCOPED_TRACE(drag.name);
        FillIcon(clWhite);
        Use(drag.tool);
        // Everything but the release, so that the checks after it see the drag still going on: a
        // snapshot is held and the label shows the extent. The event list must not be empty.
        std::vector<Event> beforeRelease(drag.events.begin(), drag.events.end() - 1);
        Run(beforeRelease);
        EXPECT_NE(form().Snapshot, nullptr);
        EXPECT_EQ(form().Label3->text(), drag.extentWhileDragging);
        // The release falls on the pixel of the last move, so the final figure is the one last
        // previewed. It also drops the snapshot and clears the label.
        Run({drag.events.back()});
        EXPECT_EQ(Shown(ShownSurface(), RegionOf(drag.expected)), drag.expected);
        EXPECT_EQ(form().Snapshot, nullptr);
        EXPECT_EQ(form().Label3->text(), "");
    }
}

TEST_P(ToolsTest, FigureInTheRightButtonUsesBackColour) {
    // Red, because the fore colour starts out black: a fill with the wrong colour would show as
    // '#'.
    form().BackColor = kRed;
    Use(Tool::FillRect);
    Run({Down(R, 1, 1), To(2, 2), Up(R, 2, 2)});
    const Rows expected = {
        "....",
        ".rr.",
        ".rr.",
        "....",
    };
    EXPECT_EQ(Shown(ShownSurface(), RegionOf(expected)), expected);
}

// Esc in place of a second button.
constexpr Qt::MouseButton Esc = Qt::NoButton;

struct Cancel {
    const char* name;
    Tool tool;
    Qt::MouseButton first;
    Qt::MouseButton second;  // or Esc
    // Label3 after the last release. A cancelled figure leaves its last extent there, 6,5 minus
    // 2,2 being "4, 3"; the pencil writes none.
    const char* extentAfter;
    Rows expected;
};

TEST_P(ToolsTest, SecondButtonOrEscEndsTheDragAndTheReleasesDoNothing) {
    const Cancel cancels[] = {
        {"figure goes back to the picture at its press",
         Tool::Rect,
         L,
         R,
         "4, 3",
         {
             "#.......",
             "........",
             "........",
             "........",
             "........",
             "........",
             "........",
         }},
        {"left during a right figure drag",
         Tool::FillRect,
         R,
         L,
         "4, 3",
         {
             "#.......",
             "........",
             "........",
             "........",
             "........",
             "........",
             "........",
         }},
        {"pencil keeps its stroke and stops drawing",
         Tool::Pencil,
         L,
         R,
         "",
         {
             "#.......",
             "........",
             "..#####.",
             "......#.",
             "......#.",
             "......#.",
             "........",
         }},
        {"Esc takes a figure back",
         Tool::Rect,
         L,
         Esc,
         "4, 3",
         {
             "#.......",
             "........",
             "........",
             "........",
             "........",
             "........",
             "........",
         }},
        {"Esc during a right figure drag",
         Tool::Ellipse,
         R,
         Esc,
         "4, 3",
         {
             "#.......",
             "........",
             "........",
             "........",
             "........",
             "........",
             "........",
         }},
        {"Esc stops the pencil",
         Tool::Pencil,
         L,
         Esc,
         "",
         {
             "#.......",
             "........",
             "..#####.",
             "......#.",
             "......#.",
             "......#.",
             "........",
         }},
    };
    for (const Cancel& c : cancels) {
        SCOPED_TRACE(c.name);
        FillIcon(clWhite);
        // A mark made before the press. It tells a return to the picture at the press from a plain
        // wipe to white.
        surface().SetPixel(0, 0, clBlack);
        // Right-button drags must draw in black as well; a figure left behind in white would not
        // be seen on the white picture.
        form().BackColor = clBlack;
        // A cancelled figure leaves its extent in the label, so the text of the row before has to
        // go before a pencil row can expect an empty one.
        form().Label3->setText("");
        Use(c.tool);
        // Right along row 2 from column 2 to 6, then down column 6 to row 5: the path that the
        // pencil rows show in their grids.
        Run({Down(c.first, 2, 2), To(4, 2), To(6, 2), To(6, 5)});
        if (c.second == Esc)
            QTest::keyClick(&form(), Qt::Key_Escape);
        else
            Run({Down(c.second, 6, 5)});
        EXPECT_EQ(form().Drawing, 0);
        EXPECT_EQ(form().Snapshot, nullptr);
        // Read before the remaining moves and releases, so a failure tells whether the cancel
        // itself went wrong or a later event changed the picture.
        const Rows afterCancel = Shown(ShownSurface(), RegionOf(c.expected));
        // The pointer moves on with a button still down, and neither these moves nor the releases
        // may draw. Esc has no button to release, so that case skips this line.
        if (c.second != Esc) Run({To(7, 6), Up(c.second, 7, 6)});
        Run({To(3, 6), Up(c.first, 3, 6)});
        EXPECT_EQ(afterCancel, c.expected);
        EXPECT_EQ(Shown(ShownSurface(), RegionOf(c.expected)), c.expected) << "after the releases";
        // Taking a figure back does not take back the Modified mark.
        EXPECT_EQ(form().Modified, 1);
        EXPECT_EQ(form().Drawing, 0);
        EXPECT_EQ(form().Label3->text(), c.extentAfter);
    }
}

struct ScaleStep {
    int iconSize;
    int zoom;
    Qt::MouseButton button;
    int zoomAfter;
};

// Left steps the zoom up by one, right steps it down by one. The lower bound is 2 for both sizes;
// the upper one is 8 for a 32 picture and 16 for a 16 picture, so the magnified view has a side of
// 256 at most in either case.
TEST_P(ToolsTest, ScaleStepsTheZoomWithinItsBounds) {
    const ScaleStep steps[] = {
        {32, 8, L, 8},   {32, 8, R, 7},   {32, 7, L, 8}, {32, 2, R, 2},
        {16, 16, L, 16}, {16, 16, R, 15}, {16, 2, R, 2}, {16, 2, L, 3},
    };
    Use(Tool::Scale);
    for (const ScaleStep& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << s.iconSize << " at zoom " << s.zoom << " button " << s.button);
        form().IconSize = s.iconSize;
        form().Zoom = s.zoom;
        // The size and zoom were written straight into the form, so the views must be fitted to
        // them before a pixel is turned into a view position.
        form().ResizeViews();
        FillIcon(clWhite);
        // One black pixel beside the corner makes the magnification measurable: at zoom 7 it must
        // cover columns 7 to 13 and rows 0 to 6 of the view.
        form().SurfaceCanvas().Pixels(1, 0) = clBlack;
        // Only the press is sent, because the step happens on it; the release follows after the
        // checks.
        Run({Down(s.button, 1, 1)});
        EXPECT_EQ(form().Zoom, s.zoomAfter);
        // A step that changes the zoom ends the gesture at the press, while a refused one leaves
        // Drawing at 1 until the release.
        EXPECT_EQ(form().Drawing, s.zoomAfter == s.zoom ? 1 : 0) << "a refused step keeps drawing";
        Run({Up(s.button, 1, 1)});
        EXPECT_EQ(form().Drawing, 0);

        const int side = s.iconSize * s.zoomAfter;
        EXPECT_EQ(form().BigIcon->geometry(), QRect(3, 3, side, side)) << "grows from top-left";
        const TDisplayImage& shown = form().BigIcon->Display();
        // Checked with ASSERT because the pixel reads below rely on a display of this size.
        ASSERT_EQ(shown.Width(), side);
        ASSERT_EQ(shown.Height(), side);
        const int z = s.zoomAfter;
        // The last column before the black square, its first and last pixels, the column after it,
        // and the pixel diagonally below its top-left corner: an offset or a scale wrong by one
        // pixel fails here.
        EXPECT_EQ(shown.Pixel(z - 1, 0), clWhite);
        EXPECT_EQ(shown.Pixel(z, 0), clBlack);
        EXPECT_EQ(shown.Pixel(2 * z - 1, z - 1), clBlack);
        EXPECT_EQ(shown.Pixel(2 * z, 0), clWhite);
        EXPECT_EQ(shown.Pixel(z, z), clWhite);
    }
}

struct EraserPress {
    Qt::MouseButton button;
    int x, y;
    Rows expected;
    // Where the grid's top-left character lies on the surface; 28 and 29 put the grid of the press
    // at 31,31 into the bottom right corner.
    int left, top;
};

// The square is centred on the pressed pixel. At 0,0 it would span -1 to 1 on both axes, and
// clipping leaves the four pixels 0 to 1; at 5,0 it loses just its top row.
TEST_P(ToolsTest, EraserPressPaintsThreeByThreeOfBackColourClipped) {
    const EraserPress presses[] = {
        {L, 5, 5, {".....", ".###.", ".###.", ".###.", "....."}, 3, 3},
        {R, 5, 5, {".....", ".###.", ".###.", ".###.", "....."}, 3, 3},
        {L, 0, 0, {"##..", "##..", "...."}, 0, 0},
        {R, 0, 0, {"##..", "##..", "...."}, 0, 0},
        {L, 31, 31, {"....", "..##", "..##"}, 28, 29},
        {R, 5, 0, {".###.", ".###.", "....."}, 3, 0},
        {L, 0, 31, {"##..", "##.."}, 0, 30},
    };
    // Fore and back differ, and both buttons are expected to give black, so an eraser that took
    // the fore colour would show up in red.
    form().ForeColor = kRed;
    form().BackColor = clBlack;
    Use(Tool::Erase);
    for (const EraserPress& p : presses) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y << " button " << p.button);
        FillIcon(clWhite);
        Run({Down(p.button, p.x, p.y), Up(p.button, p.x, p.y)});
        const Rows shown = Shown(ShownSurface(), RegionOf(p.expected, p.left, p.top));
        EXPECT_EQ(shown, p.expected);
        // Taken from the grid itself: 9 for a full square, 4 in a corner, 6 at an edge. The count
        // over the whole surface then finds paint outside the compared region.
        int expectedBlack = 0;
        for (const std::string& row : p.expected)
            for (char c : row) expectedBlack += c == '#';
        EXPECT_EQ(CountOf(ShownSurface(), clBlack), expectedBlack) << "nothing wraps to other rows";
        EXPECT_EQ(form().SurfaceCanvas().Pen.Width, 1) << "the release gives back the thin pen";
    }
}

TEST_P(ToolsTest, EraserDragKeepsTheWidePenInBackColour) {
    form().BackColor = kRed;
    Use(Tool::Erase);
    // The release is held back so that the pen can be seen at its width of 3 during the drag.
    Run({Down(L, 2, 2), To(2, 6), To(2, 9)});
    EXPECT_EQ(form().SurfaceCanvas().Pen.Width, 3);
    Run({Up(L, 2, 9)});
    // Squares around the three event points alone would cover rows 1 to 3, 5 to 7 and 8 to 10. Row
    // 4 is red only if the moves are joined by a wide line.
    for (int y = 1; y <= 9; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(Shown(ShownSurface(), {0, y, 5, y + 1}), Rows{".rrr."});
    }
}

struct Flood {
    const char* name;
    Qt::MouseButton button;
    TColor fore, back;
    int x, y;
    Rows expected;
};

TEST_P(ToolsTest, FloodFillsTheConnectedAreaWithTheButtonColour) {
    // The frame that FrameRect draws below for {1, 1, 5, 5}: right and bottom are exclusive, so it
    // runs from 1 to 4 on both axes and encloses a 2 x 2 hole.
    const Rows untouched = {
        "......", ".####.", ".#..#.", ".#..#.", ".####.", "......",
    };
    const Flood floods[] = {
        {"right button fills with BackColor",
         R,
         clBlack,
         kRed,
         2,
         3,
         {"......", ".####.", ".#rr#.", ".#rr#.", ".####.", "......"}},
        {"left button fills outside with ForeColor",
         L,
         kRed,
         clWhite,
         0,
         0,
         {"rrrrrr", "r####r", "r#..#r", "r#..#r", "r####r", "rrrrrr"}},
        {"the frame itself",
         L,
         kRed,
         clWhite,
         4,
         4,
         {"......", ".rrrr.", ".r..r.", ".r..r.", ".rrrr.", "......"}},
        {"onto its own colour, left", L, clBlack, kRed, 1, 1, untouched},
        {"onto its own colour, right", R, kRed, clWhite, 3, 3, untouched},
    };
    Use(Tool::Flood);
    for (const Flood& f : floods) {
        SCOPED_TRACE(f.name);
        FillIcon(clWhite);
        // FrameRect paints with the brush. The colour is set on each pass, so the frame does not
        // depend on the brush that the last flood left.
        form().SurfaceCanvas().Brush.Color = clBlack;
        form().SurfaceCanvas().FrameRect({1, 1, 5, 5});
        form().ForeColor = f.fore;
        form().BackColor = f.back;
        Run({Down(f.button, f.x, f.y), Up(f.button, f.x, f.y)});
        EXPECT_EQ(Shown(ShownSurface(), RegionOf(f.expected)), f.expected);
    }
}

struct Stroke {
    const char* name;
    std::vector<Event> events;
    Rows expected;
};

// Moves may skip pixels, and the stroke must fill the gap: from 0,0 to 3,3 it also paints 1,1 and
// 2,2. No tool is selected here, so the test relies on the form starting with the pencil.
TEST_P(ToolsTest, PencilStrokeIsConnectedAndKeepsBothEnds) {
    const Stroke strokes[] = {
        {"pixel by pixel",
         {Down(L, 1, 1), To(2, 1), To(3, 1), To(3, 2), To(3, 3), Up(L, 3, 3)},
         {".....", ".###.", "...#.", "...#.", "....."}},
        {"moves that jump several pixels",
         {Down(L, 0, 0), To(3, 3), To(7, 3), To(7, 0), Up(L, 7, 0)},
         {"#......#", ".#.....#", "..#....#", "...#####", "........"}},
        {"a press alone", {Down(L, 2, 1), Up(L, 2, 1)}, {".....", "..#..", "....."}},
        {"right button in BackColor",
         {Down(R, 1, 1), To(4, 1), Up(R, 4, 1)},
         {"......", ".rrrr.", "......"}},
        {"moves without a button draw nothing",
         {To(1, 1), To(4, 4), Down(L, 2, 2), Up(L, 2, 2), To(5, 2)},
         {"......", "......", "..#...", "......"}},
    };
    // Red for the right-button row; the other rows use the black fore colour, so a mix-up of the
    // buttons changes the characters.
    form().BackColor = kRed;
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        FillIcon(clWhite);
        Run(s.events);
        EXPECT_EQ(Shown(ShownSurface(), RegionOf(s.expected)), s.expected);
    }
}

// What the help says of drawing past the edge: a 16 x 16 picture is the corner
// of the 32 x 32 surface, and a stroke goes on into the hidden rest of it.
TEST_P(ToolsTest, PastTheEdgeOfA16PictureDrawsOnTheHiddenSurface) {
    // With Modified set, a new picture would first ask about saving.
    form().Modified = 0;
    form().N16x161->trigger();
    FillIcon(clWhite);
    // The pointer ends at column 40, past the 32-pixel surface too; the stroke is cut at column
    // 31, which makes 32 - 12 = 20 black pixels in row 3.
    Run({Down(L, 12, 3), To(40, 3), Up(L, 40, 3)});
    EXPECT_EQ(Shown(ShownSurface(), {12, 3, 32, 4}), Rows{std::string(20, '#')});
    // "Создать" clears only the old 16 x 16 square: the stroke shows past it.
    form().Modified = 0;
    form().N32x321->trigger();
    // Columns 12 to 15 lay in the cleared square and are white; columns 16 to 31 still hold the
    // stroke, 4 + 16 = 20 characters.
    EXPECT_EQ(Shown(ShownSurface(), {12, 3, 32, 4}), Rows{"....################"});
}

TEST_P(ToolsTest, MiddleButtonOnlySetsModified) {
    // Goes through the tool table itself, so a tool added there is tested here as well.
    for (const ToolRecord& record : ToolRecords()) {
        const Tool tool = record.tool;
        SCOPED_TRACE(record.buttonName);
        FillIcon(clWhite);
        // A black pixel under the press gives an eraser, a flood or a pick into the back colour
        // something to change, if the middle button wrongly acted.
        surface().SetPixel(5, 5, clBlack);
        form().Modified = 0;
        // A copy of the raster taken after the mark is planted, to compare with the surface after
        // the gesture.
        const TRaster before = surface();
        Use(tool);
        Run({Down(M, 5, 5), To(6, 6), Up(M, 6, 6)});
        EXPECT_EQ(form().Modified, 1);
        EXPECT_EQ(Shown(ShownSurface(), surface().Bounds()), Shown(before, before.Bounds()));
        EXPECT_EQ(form().Drawing, 0);
        EXPECT_EQ(form().Snapshot, nullptr);
        EXPECT_EQ(form().Zoom, 8);
        EXPECT_EQ(form().ForeColor, clBlack);
        EXPECT_EQ(form().BackColor, clWhite);
        EXPECT_EQ(form().Label3->text(), "");
    }
}

TEST_P(ToolsTest, PickTakesThePixelAndRedrawsTheSwatches) {
    TRaster& strip = form().Palette->Surface();
    // A point in the fore swatch, one in the back swatch and one where the two overlap.
    constexpr TPoint kForeField{10, 10}, kBackField{25, 25}, kOverlap{15, 15};
    Use(Tool::Point);
    surface().SetPixel(2, 2, kRed);

    Run({Down(L, 2, 2), Up(L, 2, 2)});
    EXPECT_EQ(form().ForeColor, kRed);
    EXPECT_EQ(form().BackColor, clWhite);
    EXPECT_EQ(strip.Pixel(kForeField.X, kForeField.Y), kRed);

    // The fore colour is no longer the red picked above, so the right-button pick must redraw the
    // fore swatch too for black to appear at the overlap.
    form().ForeColor = clBlack;
    surface().SetPixel(3, 3, kGreen);
    Run({Down(R, 3, 3), Up(R, 3, 3)});
    EXPECT_EQ(form().BackColor, kGreen);
    EXPECT_EQ(strip.Pixel(kBackField.X, kBackField.Y), kGreen);
    EXPECT_EQ(strip.Pixel(kOverlap.X, kOverlap.Y), clBlack) << "fore swatch drawn over the back";
}

TEST_P(ToolsTest, PickFollowsTheDragWithTheHeldButton) {
    Use(Tool::Point);
    surface().SetPixel(4, 1, kRed);
    // The button stays down between the two Run calls: the back colour turns red over 4,1 and goes
    // back to white over 5,1, while the fore colour stays as it was.
    Run({Down(R, 1, 1), To(4, 1)});
    EXPECT_EQ(form().BackColor, kRed);
    Run({To(5, 1), Up(R, 5, 1)});
    EXPECT_EQ(form().BackColor, clWhite);
    EXPECT_EQ(form().ForeColor, clBlack);
}

struct OutsidePick {
    Qt::MouseButton button;
    int x, y;
};

TEST_P(ToolsTest, PickOutsideTheSurfaceKeepsBothColours) {
    // The surface spans 0 to 31 on both axes, so -2, -3 and 32 are outside; 32 is the first pixel
    // beyond the edge.
    const OutsidePick picks[] = {{L, -2, 1}, {R, -2, 1}, {L, 32, 0}, {R, 1, -3}, {L, 32, 32}};
    TRaster& strip = form().Palette->Surface();
    Use(Tool::Point);
    surface().SetPixel(2, 2, kRed);
    for (const OutsidePick& p : picks) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y << " button " << p.button);
        // Without the reset, the red picked in an earlier row could stand in for a pick that
        // failed in this one.
        form().ForeColor = clBlack;
        form().BackColor = clWhite;
        // Starts on the red pixel, so the held button's colour is known before the pointer leaves
        // the surface.
        Run({Down(p.button, 2, 2)});
        // Marks that a redraw of either swatch would paint over.
        strip.SetPixel(10, 10, kGreen);
        strip.SetPixel(25, 25, kGreen);
        // Outside, the move must neither change the picked red nor redraw the swatches, which
        // would wipe out the green marks.
        Run({To(p.x, p.y)});
        const TColor picked = p.button == L ? form().ForeColor : form().BackColor;
        EXPECT_EQ(picked, kRed);
        EXPECT_EQ(strip.Pixel(10, 10), kGreen);
        EXPECT_EQ(strip.Pixel(25, 25), kGreen);
        Run({Up(p.button, p.x, p.y)});
        EXPECT_TRUE(IsValidColor(form().ForeColor));
        EXPECT_TRUE(IsValidColor(form().BackColor));
    }
}

struct Pointer {
    const char* name;
    bool onBigIcon;
    bool held;
    // In the view's own coordinates, not in icon pixels as in the event lists above.
    QPoint at;
    const char* text;
};

using ToolsPointerTest = FormTest;

// The magnified view starts at zoom 8 and the label shows the quotient cut towards zero: 100 / 8
// is 12, 37 / 8 is 4, -5 / 8 is 0 and -9 / 8 is -1. So the first pixels left of the view still
// read as column 0. The small view needs no division.
TEST_F(ToolsPointerTest, Label2ShowsTheIconPixelUnderThePointerOnBothViews) {
    const Pointer pointers[] = {
        {"magnified view", true, false, {100, 37}, "12, 4"},
        {"magnified view, last pixel", true, false, {255, 248}, "31, 31"},
        {"small view gives the pointer's own numbers", false, false, {7, 30}, "7, 30"},
        {"dragged just left of the magnified view", true, true, {-5, -7}, "0, 0"},
        {"dragged a whole pixel out", true, true, {-9, -17}, "-1, -2"},
        {"dragged below the magnified view", true, true, {20, 270}, "2, 33"},
        {"dragged out of the small view", false, true, {-3, 40}, "-3, 40"},
    };
    for (const Pointer& p : pointers) {
        SCOPED_TRACE(p.name);
        QWidget* view = p.onBigIcon ? static_cast<QWidget*>(form().BigIcon)
                                    : static_cast<QWidget*>(form().SmallIcon);
        // The held rows leave the view with the button down, as a real drag does; the press itself
        // falls inside.
        if (p.held) Press(view, Qt::LeftButton, {4, 4});
        Move(view, p.at);
        EXPECT_EQ(form().Label2->text(), p.text);
        // Ends the drag so that the next row starts with no button held.
        if (p.held) Release(view, Qt::LeftButton, p.at);
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Where a move's frame may write a widget straight into the window's image:
// never over what lies above it, and inside every ancestor.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/ImmediateFrame.h"

namespace {

struct Neighbour {
    const char* what;
    QRect geometry;     // in the parent of the widget drawn
    bool opaque;        // paints all of itself
    bool above;         // made after the widget drawn, so stacked over it
    bool child;         // a child of the widget drawn instead of a sibling
    QRect opaqueCover;  // expected, in the widget's coordinates
    QRect seeThroughCover;
};

TEST(ShowingOf, LeavesOutWhatLiesOverTheWidgetAndWhatItsParentCuts) {
    // The widget drawn lies at (10, 10), 40 × 20, in a parent of 45 × 100:
    // its last five columns are outside the parent.
    const std::vector<Neighbour> cases{
        {"nothing near", {0, 60, 10, 10}, true, true, false, {}, {}},
        {"opaque sibling above", {40, 10, 10, 10}, true, true, false, {30, 0, 5, 10}, {}},
        {"see-through sibling above", {10, 25, 20, 10}, false, true, false, {}, {0, 15, 20, 5}},
        {"sibling below", {10, 10, 20, 20}, true, false, false, {}, {}},
        {"opaque child", {2, 2, 4, 4}, true, false, true, {2, 2, 4, 4}, {}},
        {"see-through child", {0, 18, 6, 6}, false, false, true, {}, {0, 18, 6, 2}},
    };
    for (const Neighbour& one : cases) {
        SCOPED_TRACE(one.what);
        QWidget window;
        window.resize(100, 100);
        auto* parent = new QWidget(&window);
        parent->setGeometry(0, 0, 45, 100);
        auto makeNeighbour = [&](QWidget* under) {
            auto* neighbour = new QWidget(under);
            neighbour->setGeometry(one.geometry);
            neighbour->setAttribute(Qt::WA_OpaquePaintEvent, one.opaque);
        };
        if (!one.above && !one.child) makeNeighbour(parent);
        auto* drawn = new QWidget(parent);
        drawn->setGeometry(10, 10, 40, 20);
        if (one.above) makeNeighbour(parent);
        if (one.child) makeNeighbour(drawn);
        window.show();

        const TShowing showing = ShowingOf(drawn);
        EXPECT_EQ(showing.inside, QRect(0, 0, 35, 20));
        const auto only = [](const TRects& covers) {
            return covers.empty() ? QRect() : covers.front();
        };
        EXPECT_LE(showing.opaqueCovers.size(), 1);
        EXPECT_LE(showing.seeThroughCovers.size(), 1);
        EXPECT_EQ(only(showing.opaqueCovers), one.opaqueCover);
        EXPECT_EQ(only(showing.seeThroughCovers), one.seeThroughCover);
    }
}

}  // namespace

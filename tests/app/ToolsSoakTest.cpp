// SPDX-License-Identifier: GPL-3.0-or-later
// Random presses, moves and releases of every button with every tool, on both
// views, mixed with tool and size changes, undo and redo; the editor's
// invariants are checked after every event. TESSORA_SOAK_SEED and
// TESSORA_SOAK_EVENTS replay a run.
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "FormFixture.h"
#include "editor/ToolRecords.h"
#include "raster/Alpha.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr long kDefaultEvents = 100000;
// Each run of this many events starts a fresh history, so that the check of
// what undoing everything gives stays short.
constexpr long kRunEvents = 1000;
// Every so many runs end by undoing and redoing everything through the menu.
constexpr long kRunsBetweenMenuWalks = 5;

std::uint64_t SeedFromEnvironment() {
    const char* text = std::getenv("TESSORA_SOAK_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 0) : kDefaultSeed;
}

long EventsFromEnvironment() {
    const char* text = std::getenv("TESSORA_SOAK_EVENTS");
    return text != nullptr ? std::strtol(text, nullptr, 0) : kDefaultEvents;
}

const char* ButtonName(TMouseButton button) {
    return button == mbLeft ? "left" : button == mbRight ? "right" : "middle";
}

TShiftState FlagOf(TMouseButton button) {
    return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
}

class ToolsSoakTest : public FormTest {
  protected:
    // The pointer as Qt delivers it: while any button is held, the view that
    // got the first press receives every move and release, wherever they are.
    struct Pointer {
        TGraphicControl* grabber = nullptr;
        TShiftState held = 0;
    };

    int Pick(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    TGraphicControl* AnyView() {
        return Chance(50) ? static_cast<TGraphicControl*>(form().BigIcon)
                          : static_cast<TGraphicControl*>(form().SmallIcon);
    }

    // Mostly inside the view, sometimes far outside it on any side.
    int Coordinate(int extent) {
        if (Chance(75)) return Pick(extent);
        return Pick(5 * extent + 40) - 2 * extent - 20;
    }

    const char* NameOf(QObject* view) { return view == form().BigIcon ? "BigIcon" : "SmallIcon"; }

    void Press(std::ostream& log) {
        TMouseButton free[3];
        int count = 0;
        for (TMouseButton b : {mbLeft, mbRight, mbMiddle})
            if ((pointer_.held & FlagOf(b)) == 0) free[count++] = b;
        if (count == 0) return Release(log);
        const TMouseButton button = free[Pick(count)];
        TGraphicControl* view = pointer_.grabber != nullptr ? pointer_.grabber : AnyView();
        pointer_.grabber = view;
        pointer_.held |= FlagOf(button);
        const int x = Coordinate(view->width());
        const int y = Coordinate(view->height());
        log << "press " << ButtonName(button) << " on " << NameOf(view) << " at " << x << "," << y;
        const int drawingBefore = form().Drawing;
        const Tool tool = form().CurrentTool();
        form().BigIconMouseDown(view, button, pointer_.held, x, y);
        if (drawingBefore == 0 && form().Drawing == 1) figureDrag_ = IsFigureTool(tool);
    }

    void Move(std::ostream& log) {
        TGraphicControl* view = pointer_.grabber != nullptr ? pointer_.grabber : AnyView();
        const int x = Coordinate(view->width());
        const int y = Coordinate(view->height());
        const TShiftState shift = pointer_.held | (Chance(10) ? ssShift : 0u);
        log << "move on " << NameOf(view) << " to " << x << "," << y << " shift " << shift;
        form().BigIconMouseMove(view, shift, x, y);
    }

    // Releases come in any order; with nothing held, a stray release of the
    // kind a closing popup can leave behind.
    void Release(std::ostream& log) {
        TMouseButton held[3];
        int count = 0;
        for (TMouseButton b : {mbLeft, mbRight, mbMiddle})
            if ((pointer_.held & FlagOf(b)) != 0) held[count++] = b;
        const TMouseButton button =
            count > 0 ? held[Pick(count)] : static_cast<TMouseButton>(Pick(3));
        TGraphicControl* view = pointer_.grabber != nullptr ? pointer_.grabber : AnyView();
        pointer_.held &= ~FlagOf(button);
        if (pointer_.held == 0) pointer_.grabber = nullptr;
        const int x = Coordinate(view->width());
        const int y = Coordinate(view->height());
        log << "release " << ButtonName(button) << " on " << NameOf(view) << " at " << x << ","
            << y;
        form().BigIconMouseUp(view, button, pointer_.held, x, y);
    }

    void ChooseTool(std::ostream& log) {
        const auto records = ToolRecords();
        TMenuItem* item = form().*records[Pick(static_cast<int>(records.size()))].menuItem;
        log << "tool menu " << item->text().toStdString();
        item->Click();
    }

    // Through the convert command where it works; otherwise the size is set as
    // that command sets it, so the tools still meet both sizes.
    void ChangeSize(std::ostream& log) {
        const int size = form().IconSize == 32 ? 16 : 32;
        log << "size " << size;
        (size == 16 ? form().N10 : form().N11)->Click();
        if (form().IconSize == size) return;
        form().IconSize = size;
        form().Zoom = 256 / size;
        form().ResizeViews();
        form().ShowIconSize();
    }

    // Through the items' handlers, whether the item is enabled or not.
    void UndoOrRedo(std::ostream& log, bool undo) {
        log << (undo ? "undo" : "redo");
        const std::size_t before = form().History.UndoCount();
        (undo ? form().UndoItem : form().RedoItem)->Click();
        reachedUndo_ |= undo && form().History.UndoCount() < before;
    }

    void NextEvent(std::ostream& log) {
        const int roll = Pick(1000);
        if (roll < 250) return Press(log);
        if (roll < 740) return Move(log);
        if (roll < 940) return Release(log);
        if (roll < 965) return ChooseTool(log);
        if (roll < 975) return ChangeSize(log);
        return UndoOrRedo(log, roll < 990);
    }

    PictureState Now() {
        return PictureState::Of(form().WorkingSurface(), form().IconSize, form().Zoom);
    }

    void StartRun() {
        form().StartHistory();
        runStart_ = Now();
    }

    // Undoes every step on a copy of the picture and redoes them again, which
    // leaves the history as it was. In mid-drag the gesture is no step yet and
    // nothing can be undone.
    std::string HistoryBroken() {
        if (form().Drawing != 0) return {};
        THistory& history = form().History;
        const PictureState now = Now();
        PictureState picture = now;
        // On a copy of the surface, as the window puts back what a step gives.
        TRaster surface = form().WorkingSurface();
        const auto put = [&] {
            picture.CopyTo(surface);
            picture = PictureState::Of(surface, picture.iconSize, picture.zoom, picture.page);
        };
        std::size_t undone = 0;
        for (; history.CanUndo(); ++undone) {
            history.Undo(picture);
            put();
        }
        std::string broken;
        if (!picture.SamePicture(runStart_))
            broken = "undoing everything does not give the picture at the start of the run";
        for (; undone > 0; --undone) {
            history.Redo(picture);
            put();
        }
        if (broken.empty() && !picture.SamePicture(now))
            broken = "redoing everything does not give the picture back";
        return broken;
    }

    // The same through the menu, with the views and labels checked on the way back.
    std::string MenuWalkBroken() {
        if (form().Drawing != 0) return {};
        const PictureState now = Now();
        std::size_t undone = 0;
        for (; form().UndoItem->isEnabled(); ++undone) form().UndoItem->trigger();
        if (!Now().SamePicture(runStart_)) return "the Edit menu does not undo back to the start";
        std::string broken = Broken(true);
        if (!broken.empty()) return broken + " after undoing everything";
        for (; undone > 0; --undone) form().RedoItem->trigger();
        if (!Now().SamePicture(now)) return "the Edit menu does not redo back to the end";
        return {};
    }

    // Empty when every invariant holds, else what broke.
    std::string Broken(bool checkView) {
        TForm1& f = form();
        if (f.IconSize != 16 && f.IconSize != 32) return "IconSize is neither 16 nor 32";
        if (f.Zoom < 2 || f.IconSize * f.Zoom > 256) return "Zoom out of its bounds";
        const int side = f.IconSize * f.Zoom;
        if (f.BigIcon->width() != side || f.BigIcon->height() != side)
            return "BigIcon widget is not IconSize × Zoom";
        const TDisplayImage& shown = f.BigIcon->Display();
        if (shown.Width() != side || shown.Height() != side)
            return "BigIcon raster is not IconSize × Zoom";
        if (f.SmallIcon->width() != f.IconSize || f.SmallIcon->height() != f.IconSize)
            return "SmallIcon is not IconSize square";
        if ((f.Snapshot != nullptr) != (f.Drawing == 1 && figureDrag_))
            return "a Snapshot exists exactly during a figure drag: broken";
        if (f.Drawing == 1 && pointer_.held == 0) return "Drawing with no button held";
        // Every value is a pixel now (a hole in white is the value a read
        // outside answers), so colours are checked by what the views show.
        const TRaster& surface = f.WorkingSurface();
        if (!f.KeepsAlpha())
            for (int y = 0; y < surface.Height(); ++y)
                for (int x = 0; x < surface.Width(); ++x)
                    if (const int a = AlphaOf(surface.Pixel(x, y)); a != 0 && a != 255)
                        return "partial alpha on a picture kept with a mask";
        if (!checkView) return {};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (shown.Pixel(x, y) !=
                    ShownColour(surface.Pixel(x / f.Zoom, y / f.Zoom), f.BackColor, f.KeepsAlpha()))
                    return "BigIcon does not show the surface";
        return {};
    }

    // What the run reached, so that a soak that stopped exploring shows.
    void Note() {
        reachedFigure_ |= form().Snapshot != nullptr;
        reachedSmallIcon_ |= form().IconSize == 16;
        reachedZoomStep_ |= form().Zoom != 256 / form().IconSize;
    }

    PictureState runStart_;
    bool reachedUndo_ = false;

    std::mt19937_64 random_;
    bool reachedFigure_ = false;
    bool reachedSmallIcon_ = false;
    bool reachedZoomStep_ = false;
    Pointer pointer_;
    bool figureDrag_ = false;
};

TEST_F(ToolsSoakTest, RandomDragsKeepTheEditorsInvariants) {
    const std::uint64_t seed = SeedFromEnvironment();
    const long events = EventsFromEnvironment();
    random_.seed(seed);
    for (long i = 0; i < events; ++i) {
        if (i % kRunEvents == 0) StartRun();
        std::ostringstream log;
        NextEvent(log);
        if (form().Drawing == 0) figureDrag_ = false;
        Note();
        // Let Qt paint now and then, which runs BigIconPaint from the paint event too.
        if (i % 512 == 0) QCoreApplication::processEvents();
        std::string broken = Broken(i % 128 == 0);
        if (broken.empty()) broken = HistoryBroken();
        const bool runEnds = (i + 1) % kRunEvents == 0;
        if (broken.empty() && runEnds && ((i + 1) / kRunEvents) % kRunsBetweenMenuWalks == 0)
            broken = MenuWalkBroken();
        if (!broken.empty()) {
            FAIL() << broken << " after event " << i << " (" << log.str() << ")\nreplay with "
                   << "TESSORA_SOAK_SEED=" << seed << " TESSORA_SOAK_EVENTS=" << i + 1;
        }
    }
    if (events >= 10000) {
        EXPECT_TRUE(reachedFigure_ && reachedSmallIcon_ && reachedZoomStep_ && reachedUndo_)
            << "figure " << reachedFigure_ << ", 16 × 16 " << reachedSmallIcon_ << ", zoom step "
            << reachedZoomStep_ << ", undo " << reachedUndo_;
    }
    // Leave no button "held" in the form for the fixture's tear-down.
    while (pointer_.held != 0) {
        std::ostringstream log;
        Release(log);
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "editor/Document.h"
#include "raster/Raster.h"

// The commands that make a step, for the captions of the Edit menu; a command
// added later gets a kind and a name of its own. A gesture's step is named by
// its tool's record (editor/Tools.cpp).
enum class StepKind {
    ConvertTo16,
    ConvertTo32,
    Invert,
    Clear,
    FlipHorizontal,
    FlipVertical,
    RotateClockwise,
    RotateCounterClockwise,
    Paste,
    AddPage,
    RemovePage,
    ChangePageFormat,
    WindowsSet,
    SiteSet,
    PagesFromPicture,
    HotSpot,
};

// The short name the Edit menu shows after "Отменить: " and "Повторить: ".
const char* StepName(StepKind kind);

// What the history keeps of a step's kind: that name, a text that lives as
// long as the program.
using TStepName = const char*;

// What undo brings back: the pixels of a rectangle of the working surface
// (all of it while a step is being made, only what the step changed once it
// is kept; for a 16 × 16 picture the hidden quarters of the 32 × 32 surface
// are part of it), the page's size, zoom and hot spot and which page it is.
// A step that changed the list of pages keeps the whole list instead.
struct PictureState {
    TRect rect;
    std::vector<TColor> pixels;  // rect's, top row first
    int iconSize = 32;
    int zoom = 8;
    std::size_t page = 0;
    THotSpot hotSpot;
    std::shared_ptr<const std::vector<TPage>> pages;

    static PictureState Of(const TRaster& surface, int iconSize, int zoom, std::size_t page = 0,
                           THotSpot hotSpot = {});
    // The part of this state inside r, which lies inside its rect.
    PictureState Part(const TRect& r) const;
    void CopyTo(TRaster& surface) const;
    // Same pixels, size, hot spot and page; the zoom alone does not make another picture.
    bool SamePicture(const PictureState& other) const;
    // Where the pixels of two states of the same rect differ.
    TRect Difference(const PictureState& other) const;
    // What the state holds in memory, roughly.
    std::size_t Bytes() const;
};

// A bounded list of steps. A step holds the state of the other side of it:
// the state before it while it can be undone, the state after it once undone,
// so undo and redo each exchange one state with the current one.
class THistory {
  public:
    // The last 1000 steps, and no more than 64 MiB of them: a step keeps only
    // the rectangle it changed, so 1000 pencil strokes on a 256 × 256 page
    // take a few hundred KiB, while whole-page steps of such pages meet the
    // byte limit first.
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = 64u << 20;

    // Remembers the state before a gesture or command: the whole surface, or
    // the page list for a command that changes it.
    void Begin(PictureState before);
    // Ends what Begin started: a step so named when the picture now differs
    // from the state Begin remembered (always, for a page list). Drops the
    // steps that could be redone. False, and no step, when nothing was begun
    // or nothing changed.
    bool Commit(TStepName name, const PictureState& now);
    // Forgets every step and anything begun.
    void Clear();

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The name of the step undo or redo would take back or do again; null
    // when there is none.
    TStepName NextUndo() const;
    TStepName NextRedo() const;
    // The state that step would bring back; null when there is none.
    const PictureState* NextUndoState() const;
    const PictureState* NextRedoState() const;
    std::size_t UndoCount() const { return done_; }
    // What the kept steps hold.
    std::size_t Bytes() const { return bytes_; }

    // Exchange current (the whole surface, or the page list when the step
    // keeps one) with the state on the other side of the step; only when
    // CanUndo() or CanRedo() respectively.
    void Undo(PictureState& current);
    void Redo(PictureState& current);

  private:
    struct Step {
        TStepName name;
        PictureState state;
    };
    void Exchange(Step& step, PictureState& current);

    std::deque<Step> steps_;
    std::size_t done_ = 0;
    std::size_t bytes_ = 0;
    std::optional<PictureState> pending_;
};

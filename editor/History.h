// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>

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
};

// The short name the Edit menu shows after "Отменить: " and "Повторить: ".
const char* StepName(StepKind kind);

// What the history keeps of a step's kind: that name, a text that lives as
// long as the program.
using TStepName = const char*;

// Everything undo brings back: the whole 32 × 32 surface (a 16 × 16 picture
// keeps its hidden quarters there), the icon size and the zoom of the views.
struct PictureState {
    static constexpr int kSide = 32;
    std::array<TColor, kSide * kSide> pixels{};
    int iconSize = 32;
    int zoom = 8;

    static PictureState Of(const TRaster& surface, int iconSize, int zoom);
    void CopyTo(TRaster& surface) const;
    // Same pixels and size; the zoom alone does not make another picture.
    bool SamePicture(const PictureState& other) const;
    // In place: no third copy of the pixels.
    void Swap(PictureState& other);
};

// A bounded list of steps. A step holds the state of the other side of it:
// the state before it while it can be undone, the state after it once undone,
// so undo and redo each exchange one state with the current one.
class THistory {
  public:
    // 1000 steps of 4 KiB and a few fields, plus the pending state: at most
    // 1001 × sizeof(Step) ≈ 4.0 MiB (3.9 MiB of pixels).
    static constexpr std::size_t kMaxSteps = 1000;

    // Remembers the state before a gesture or command.
    void Begin(const PictureState& before);
    // Ends what Begin started: a step so named when the picture now differs
    // from the state Begin remembered. Drops the steps that could be redone.
    // False, and no step, when nothing was begun or nothing changed.
    bool Commit(TStepName name, const PictureState& now);
    // Forgets every step and anything begun.
    void Clear();

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The name of the step undo or redo would take back or do again; null
    // when there is none.
    TStepName NextUndo() const;
    TStepName NextRedo() const;
    std::size_t UndoCount() const { return done_; }

    // Exchange current with the state on the other side of the step; only when
    // CanUndo() or CanRedo() respectively.
    void Undo(PictureState& current);
    void Redo(PictureState& current);

  private:
    struct Step {
        TStepName name;
        PictureState state;
    };
    static_assert(sizeof(Step) <= 4096 + 16, "the memory figure above assumes this");

    std::deque<Step> steps_;
    std::size_t done_ = 0;
    std::optional<PictureState> pending_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/History.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The names the Edit menu's captions use, in the order of StepKind.
constexpr const char* kStepNames[] = {
    "преобразовать к 16x16",
    "преобразовать к 32x32",
    "инвертировать",
    "очистить",
    "отразить по горизонтали",
    "отразить по вертикали",
    "повернуть по часовой стрелке",
    "повернуть против часовой стрелки",
    "вставка",
};
static_assert(std::size(kStepNames) == static_cast<std::size_t>(StepKind::Paste) + 1,
              "one name per kind of step");

}  // namespace

const char* StepName(StepKind kind) {
    return kStepNames[static_cast<std::size_t>(kind)];
}

PictureState PictureState::Of(const TRaster& surface, int iconSize, int zoom) {
    PictureState state;
    std::memcpy(state.pixels.data(), surface.Bits(), sizeof state.pixels);
    state.iconSize = iconSize;
    state.zoom = zoom;
    return state;
}

void PictureState::CopyTo(TRaster& surface) const {
    // Only the pixels that differ are told, so the views repaint just those.
    TRect changed{kSide, kSide, 0, 0};
    for (int y = 0; y < kSide; ++y) {
        const TColor* row = surface.Row(y);
        for (int x = 0; x < kSide; ++x) {
            if (row[x] == pixels[static_cast<std::size_t>(y * kSide + x)]) continue;
            changed = {std::min(changed.Left, x), std::min(changed.Top, y),
                       std::max(changed.Right, x + 1), std::max(changed.Bottom, y + 1)};
        }
    }
    if (changed.IsEmpty()) return;
    std::memcpy(surface.Bits(), pixels.data(), sizeof pixels);
    surface.Changed(changed);
}

bool PictureState::SamePicture(const PictureState& other) const {
    return iconSize == other.iconSize && pixels == other.pixels;
}

void PictureState::Swap(PictureState& other) {
    pixels.swap(other.pixels);
    std::swap(iconSize, other.iconSize);
    std::swap(zoom, other.zoom);
}

void THistory::Begin(const PictureState& before) {
    pending_ = before;
}

bool THistory::Commit(TStepName name, const PictureState& now) {
    if (!pending_) return false;
    const bool changed = !pending_->SamePicture(now);
    if (changed) {
        steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
        if (steps_.size() == kMaxSteps) steps_.pop_front();
        steps_.push_back({name, *pending_});
        done_ = steps_.size();
    }
    pending_.reset();
    return changed;
}

void THistory::Clear() {
    steps_.clear();
    done_ = 0;
    pending_.reset();
}

TStepName THistory::NextUndo() const {
    return CanUndo() ? steps_[done_ - 1].name : nullptr;
}

TStepName THistory::NextRedo() const {
    return CanRedo() ? steps_[done_].name : nullptr;
}

void THistory::Undo(PictureState& current) {
    --done_;
    current.Swap(steps_[done_].state);
}

void THistory::Redo(PictureState& current) {
    current.Swap(steps_[done_].state);
    ++done_;
}

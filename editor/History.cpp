// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/History.h"

#include <algorithm>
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
    "добавить размер",
    "удалить размер",
    "формат",
    "набор для Windows",
    "набор для сайта",
    "размеры из рисунка",
    "горячая точка",
};
// The check ties the table to HotSpot being the last kind: 15 + 1 = 16 names. It sees the count
// only, not the order, so a kind put in the middle needs its name at the same place.
static_assert(std::size(kStepNames) == static_cast<std::size_t>(StepKind::HotSpot) + 1,
              "one name per kind of step");

}  // namespace

const char* StepName(StepKind kind) {
    return kStepNames[static_cast<std::size_t>(kind)];
}

PictureState PictureState::Of(const TRaster& surface, int iconSize, int zoom, std::size_t page,
                              THotSpot hotSpot) {
    PictureState state;
    state.rect = surface.Bounds();
    // The pixels are taken as one block, row after row without gaps, which is the layout the index
    // arithmetic in Part, CopyTo and Difference relies on.
    state.pixels.assign(
        surface.Bits(),
        surface.Bits() + static_cast<std::ptrdiff_t>(surface.Width()) * surface.Height());
    state.iconSize = iconSize;
    state.zoom = zoom;
    state.page = page;
    state.hotSpot = hotSpot;
    return state;
}

// With a rect 32 wide at (0, 0) and r = {4, 2, 10, 5}, three runs of 6 pixels are copied, the
// first from index 2 * 32 + 4 = 68. An empty r copies no pixels but still carries size, zoom, page
// and hot spot.
PictureState PictureState::Part(const TRect& r) const {
    PictureState part;
    part.rect = r;
    part.iconSize = iconSize;
    part.zoom = zoom;
    part.page = page;
    part.hotSpot = hotSpot;
    part.pages = pages;
    part.pixels.reserve(static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(r.Height()));
    for (int y = r.Top; y < r.Bottom; ++y) {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y - rect.Top) * rect.Width();
        part.pixels.insert(part.pixels.end(), row + (r.Left - rect.Left),
                           row + (r.Right - rect.Left));
    }
    return part;
}

void PictureState::CopyTo(TRaster& surface) const {
    // Only the pixels that differ are told, so the views repaint just those.
    const TRect inside = Intersect(rect, surface.Bounds());
    // Starts inside out, so that it counts as empty until a pixel differs and the first one sets
    // all four sides: a lone difference at (5, 3) gives {5, 3, 6, 4}.
    TRect changed{rect.Right, rect.Bottom, rect.Left, rect.Top};
    for (int y = inside.Top; y < inside.Bottom; ++y) {
        TColor* row = surface.Row(y);
        const TColor* from =
            pixels.data() + static_cast<std::ptrdiff_t>(y - rect.Top) * rect.Width();
        for (int x = inside.Left; x < inside.Right; ++x) {
            if (row[x] == from[x - rect.Left]) continue;
            row[x] = from[x - rect.Left];
            changed = {std::min(changed.Left, x), std::min(changed.Top, y),
                       std::max(changed.Right, x + 1), std::max(changed.Bottom, y + 1)};
        }
    }
    if (!changed.IsEmpty()) surface.Changed(changed);
}

bool PictureState::SamePicture(const PictureState& other) const {
    return iconSize == other.iconSize && page == other.page && hotSpot == other.hotSpot &&
           rect == other.rect && pixels == other.pixels;
}

TRect PictureState::Difference(const PictureState& other) const {
    TRect changed{rect.Right, rect.Bottom, rect.Left, rect.Top};
    // Pixels at equal indices are the same place only when the rects match; otherwise the whole
    // rect counts as changed.
    if (!(rect == other.rect)) return rect;
    for (int y = 0; y < rect.Height(); ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(rect.Width());
        for (int x = 0; x < rect.Width(); ++x) {
            if (pixels[at + static_cast<std::size_t>(x)] ==
                other.pixels[at + static_cast<std::size_t>(x)])
                continue;
            changed = {std::min(changed.Left, rect.Left + x), std::min(changed.Top, rect.Top + y),
                       std::max(changed.Right, rect.Left + x + 1),
                       std::max(changed.Bottom, rect.Top + y + 1)};
        }
    }
    // The inside-out start value must not get out: Commit passes the result to Part, and the step
    // keeps it as its rect.
    return changed.IsEmpty() ? TRect{} : changed;
}

std::size_t PictureState::Bytes() const {
    std::size_t bytes = sizeof(PictureState) + pixels.capacity() * sizeof(TColor);
    if (pages) {
        // An entry as read adds no bytes: they are the file's, held once.
        for (const TPage& page : *pages) {
            bytes += sizeof(TPage);
            if (page.Picture)
                bytes += static_cast<std::size_t>(page.Picture->Width()) *
                         static_cast<std::size_t>(page.Picture->Height()) * sizeof(TColor);
        }
    }
    return bytes;
}

// A second call before Commit replaces the remembered state. The steps that can be redone stay
// until Commit really adds one.
void THistory::Begin(PictureState before) {
    pending_ = std::move(before);
}

bool THistory::Commit(TStepName name, const PictureState& now) {
    if (!pending_) return false;
    // Taken out before the comparison, so nothing stays begun even when no step results.
    PictureState before = std::move(*pending_);
    pending_.reset();
    if (!before.pages) {
        const TRect changed = before.Difference(now);
        // A new size or hot spot makes a step even if no pixel differs; that step then keeps an
        // empty rect. A change of zoom alone makes none.
        if (changed.IsEmpty() && before.iconSize == now.iconSize && before.hotSpot == now.hotSpot)
            return false;
        before = before.Part(changed);
    }
    // Steps from done_ on are the undone ones: with five steps and done_ at 3, the last two go.
    // Their bytes are subtracted while the state still exists.
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().state.Bytes();
        steps_.pop_back();
    }
    bytes_ += before.Bytes();
    steps_.push_back({name, std::move(before)});
    // The oldest steps go first. The newest is kept even if it alone exceeds kMaxBytes, so the
    // last change can still be undone.
    while (steps_.size() > kMaxSteps || (bytes_ > kMaxBytes && steps_.size() > 1)) {
        bytes_ -= steps_.front().state.Bytes();
        steps_.pop_front();
    }
    done_ = steps_.size();
    return true;
}

void THistory::Clear() {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    pending_.reset();
}

TStepName THistory::NextUndo() const {
    return CanUndo() ? steps_[done_ - 1].name : nullptr;
}

TStepName THistory::NextRedo() const {
    return CanRedo() ? steps_[done_].name : nullptr;
}

const PictureState* THistory::NextUndoState() const {
    // Points into the list itself, and Undo moves that state away, so the caller must finish
    // reading it before calling Undo.
    return CanUndo() ? &steps_[done_ - 1].state : nullptr;
}

const PictureState* THistory::NextRedoState() const {
    return CanRedo() ? &steps_[done_].state : nullptr;
}

// The step keeps what current holds where the step's own state lies.
void THistory::Exchange(Step& step, PictureState& current) {
    // Saved before current is overwritten. The step's rect must lie inside current's, since Part
    // does not check it.
    PictureState other = step.state.pages ? std::move(current) : current.Part(step.state.rect);
    // The two sides can differ in size, as two page lists do, so the old bytes go out and the new
    // ones are added.
    bytes_ -= step.state.Bytes();
    current = std::move(step.state);
    step.state = std::move(other);
    bytes_ += step.state.Bytes();
}

void THistory::Undo(PictureState& current) {
    // Undo steps back before the exchange and Redo forward after it, so both use the same entry:
    // from done_ = 3, Undo exchanges steps_[2] and leaves 2, and Redo then exchanges steps_[2]
    // again.
    --done_;
    Exchange(steps_[done_], current);
}

void THistory::Redo(PictureState& current) {
    Exchange(steps_[done_], current);
    ++done_;
}

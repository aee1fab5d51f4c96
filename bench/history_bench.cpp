// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a step and undoing one, in the history alone and through the
// window; the shared floor sets them against copying the view's 256 KiB.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "editor/Unit1.h"
#include "platform/Application.h"

namespace {

// One pixel differs between successive states, so every commit is a step.
TColor Shade(std::int64_t i) {
    return RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 1);
}

// A full history: each step also drops the oldest.
void FillHistory(THistory& history, TRaster& surface) {
    for (std::size_t i = 0; i < THistory::kMaxSteps; ++i) {
        history.Begin(PictureState::Of(surface, 32, 8));
        surface.SetPixel(0, 0, Shade(static_cast<std::int64_t>(i)));
        history.Commit(StepKind::Pencil, PictureState::Of(surface, 32, 8));
    }
}

void BM_HistoryRecordStep(benchmark::State& state) {
    THistory history;
    TRaster surface(32, 32);
    FillHistory(history, surface);
    std::int64_t i = 0;
    for (auto _ : state) {
        history.Begin(PictureState::Of(surface, 32, 8));
        surface.SetPixel(5, 5, Shade(++i));
        benchmark::DoNotOptimize(
            history.Commit(StepKind::Pencil, PictureState::Of(surface, 32, 8)));
    }
}
BENCHMARK(BM_HistoryRecordStep);

// An undo and a redo per iteration.
void BM_HistoryUndoAndRedo(benchmark::State& state) {
    THistory history;
    TRaster surface(32, 32);
    FillHistory(history, surface);
    PictureState current = PictureState::Of(surface, 32, 8);
    for (auto _ : state) {
        history.Undo(current);
        history.Redo(current);
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_HistoryUndoAndRedo);

std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    QCoreApplication::processEvents();
    return form;
}

// A gesture's bookkeeping in the window: the state at the press, the
// comparison and the step at the release, the Edit menu's captions.
void BM_FormRecordStep(benchmark::State& state) {
    const auto form = ShownForm();
    FillHistory(form->History, form->WorkingSurface());
    std::int64_t i = 0;
    for (auto _ : state) {
        form->BeginGesture();
        form->WorkingSurface().SetPixel(5, 5, Shade(++i));
        form->EndGesture();
    }
}
BENCHMARK(BM_FormRecordStep);

// Ctrl+Z and Ctrl+Y in the window, the magnified view repainted each time.
void BM_FormUndoAndRedo(benchmark::State& state) {
    const auto form = ShownForm();
    FillHistory(form->History, form->WorkingSurface());
    for (auto _ : state) {
        form->UndoItemClick(form->UndoItem);
        form->RedoItemClick(form->RedoItem);
    }
}
BENCHMARK(BM_FormUndoAndRedo);

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a step and undoing one, in the history alone and through the
// window; the shared floor sets them against copying the view's 256 KiB.
// Offscreen: nothing here reaches an X server.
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

// Every pixel of the picture new, as a fill of the whole square makes it.
void Repaint(TRaster& surface, std::int64_t i) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) surface.SetPixel(x, y, Shade(i + x + 32 * y));
    surface.Changed();
}

// A full history of full-picture steps: each step also drops the oldest.
void FillHistory(THistory& history, TRaster& surface) {
    for (std::size_t i = 0; i < THistory::kMaxSteps; ++i) {
        history.Begin(PictureState::Of(surface, 32, 8));
        Repaint(surface, static_cast<std::int64_t>(i));
        history.Commit("заливка", PictureState::Of(surface, 32, 8));
    }
}

// The two copies of the state and the comparison of a one-pixel gesture, and
// the oldest step dropped; not the gesture.
void BM_HistoryRecordStep(benchmark::State& state) {
    THistory history;
    TRaster surface(32, 32);
    FillHistory(history, surface);
    std::int64_t i = 0;
    for (auto _ : state) {
        history.Begin(PictureState::Of(surface, 32, 8));
        surface.SetPixel(5, 5, Shade(++i));
        benchmark::DoNotOptimize(history.Commit("карандаш", PictureState::Of(surface, 32, 8)));
    }
}
BENCHMARK(BM_HistoryRecordStep);

// An undo and a redo of a full-picture step per iteration, in the history
// alone: the exchange of states, no surface written, nothing painted.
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

// 1000 pencil strokes of a few pixels each on a 256 × 256 page, each a step:
// the bytes the history keeps, as the counter MiB (at most 8 wanted).
void BM_History1000PencilSteps256(benchmark::State& state) {
    for (auto _ : state) {
        THistory history;
        TRaster surface(256, 256);
        TCanvas canvas(surface);
        std::uint32_t seed = 1;
        for (std::int64_t i = 0; i < 1000; ++i) {
            history.Begin(PictureState::Of(surface, 256, 1));
            seed = seed * 1664525u + 1013904223u;
            const int x = static_cast<int>(seed >> 8) % 240;
            const int y = static_cast<int>(seed >> 20) % 240;
            canvas.Pen.Color = Shade(i + 1);
            canvas.MoveTo(x, y);
            canvas.LineTo(x + 12, y + 7);
            history.Commit("карандаш", PictureState::Of(surface, 256, 1));
        }
        state.counters["MiB"] = static_cast<double>(history.Bytes()) / (1 << 20);
        state.counters["steps"] = static_cast<double>(history.UndoCount());
    }
}
BENCHMARK(BM_History1000PencilSteps256)->Unit(benchmark::kMillisecond);

std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    QCoreApplication::processEvents();
    return form;
}

// A gesture's bookkeeping in the window: the state at the press, the
// comparison and the step at the release, the Edit menu's captions. The pixel
// is set without notice, so no view repaints: the gesture's drawing is left out.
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

// Undo and redo of a full-picture step through the window, each followed by
// the events it posts: both views redrawn whole and painted into the offscreen
// platform's backing store, the Edit menu's captions. No X server, and the
// key press that would choose the item is left out.
void BM_FormUndoAndRedo(benchmark::State& state) {
    const auto form = ShownForm();
    FillHistory(form->History, form->WorkingSurface());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form->UndoItemClick(form->UndoItem);
        QCoreApplication::processEvents();
        form->RedoItemClick(form->RedoItem);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FormUndoAndRedo);

}  // namespace

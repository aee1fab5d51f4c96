// SPDX-License-Identifier: GPL-3.0-or-later
// Tool moves at 32 × 32, zoom 8: the handlers alone, and a pencil move as the
// program pays for it, delivered by Qt and painted into the backing store.
#include <benchmark/benchmark.h>

#include <QTest>
#include <QWindow>
#include <memory>

#include "editor/Unit1.h"
#include "platform/Application.h"

namespace {

// A shown main window at 32 × 32, zoom 8, with one tool chosen.
std::unique_ptr<TForm1> FormWith(Tool tool) {
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    QCoreApplication::processEvents();
    form->ButtonOf(tool)->SetDown(true);
    form->PencilButtonClick(form->ButtonOf(tool));
    return form;
}

// A pointer in the middle of icon pixel (x, y) of the magnified view.
int At(int iconCoordinate) {
    return iconCoordinate * 8 + 4;
}

// Short hops around a square, as a hand drawing quickly.
constexpr int kPath[][2] = {{18, 16}, {20, 18}, {20, 20}, {18, 22},
                            {16, 22}, {14, 20}, {14, 18}, {16, 16}};

// The handler alone: what it draws waits for a frame that never comes.
void BM_PencilMoveHandler(benchmark::State& state) {
    const auto form = FormWith(Tool::Pencil);
    form->BigIconMouseDown(form->BigIcon, mbLeft, ssLeft, At(16), At(16));
    std::size_t step = 0;
    for (auto _ : state) {
        const auto& p = kPath[step++ % std::size(kPath)];
        form->BigIconMouseMove(form->BigIcon, ssLeft, At(p[0]), At(p[1]));
    }
    form->BigIconMouseUp(form->BigIcon, mbLeft, 0, At(16), At(16));
    Form1 = nullptr;
}
BENCHMARK(BM_PencilMoveHandler);

// The move through Qt's delivery to the widget and the frame it causes, painted
// into the offscreen platform's backing store; no X server.
void BM_PencilMovePainted(benchmark::State& state) {
    const auto form = FormWith(Tool::Pencil);
    QWindow* window = form->windowHandle();
    const QPoint origin = form->BigIcon->mapTo(form.get(), QPoint(0, 0));
    const auto in = [&](int x, int y) { return origin + QPoint(At(x), At(y)); };
    QTest::mousePress(window, Qt::LeftButton, {}, in(16, 16));
    QCoreApplication::processEvents();
    std::size_t step = 0;
    for (auto _ : state) {
        const auto& p = kPath[step++ % std::size(kPath)];
        QTest::mouseMove(window, in(p[0], p[1]));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, in(16, 16));
    QCoreApplication::processEvents();
    Form1 = nullptr;
}
BENCHMARK(BM_PencilMovePainted);

// Restoring the snapshot and drawing the ellipse, without the frame.
void BM_EllipsePreviewHandler(benchmark::State& state) {
    const auto form = FormWith(Tool::Ellipse);
    form->BigIconMouseDown(form->BigIcon, mbLeft, ssLeft, At(2), At(2));
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        form->BigIconMouseMove(form->BigIcon, ssLeft, At(wide ? 29 : 27), At(wide ? 27 : 29));
    }
    form->BigIconMouseUp(form->BigIcon, mbLeft, 0, At(29), At(27));
    Form1 = nullptr;
}
BENCHMARK(BM_EllipsePreviewHandler);

}  // namespace

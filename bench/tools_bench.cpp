// One tool move, repaint of the magnified view included, against copying the
// view's 256 KiB with memcpy: the cost floor of touching every view pixel once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "editor/Unit1.h"
#include "platform/Application.h"

namespace {

constexpr std::size_t kViewBytes = 256 * 256 * sizeof(TColor);

// Source and destination sit in one block, half a page apart: a destination
// just past a 4 KiB multiple above the source makes memcpy many times slower.
void BM_MemcpyOfTheView(benchmark::State& state) {
    constexpr std::size_t kGap = kViewBytes + 2048;
    auto* block = static_cast<unsigned char*>(std::aligned_alloc(4096, kGap + kViewBytes));
    unsigned char* source = block;
    unsigned char* destination = block + kGap;
    std::memset(source, 0x5A, kViewBytes);
    std::memset(destination, 0, kViewBytes);
    for (auto _ : state) {
        std::memcpy(destination, source, kViewBytes);
        benchmark::DoNotOptimize(destination);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kViewBytes));
    std::free(block);
}
BENCHMARK(BM_MemcpyOfTheView);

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

void BM_PencilMove(benchmark::State& state) {
    const auto form = FormWith(Tool::Pencil);
    form->BigIconMouseDown(form->BigIcon, mbLeft, ssLeft, At(16), At(16));
    // Short hops around a square, as a hand drawing quickly.
    static constexpr int kPath[][2] = {{18, 16}, {20, 18}, {20, 20}, {18, 22},
                                       {16, 22}, {14, 20}, {14, 18}, {16, 16}};
    std::size_t step = 0;
    for (auto _ : state) {
        const auto& p = kPath[step++ % std::size(kPath)];
        form->BigIconMouseMove(form->BigIcon, ssLeft, At(p[0]), At(p[1]));
    }
    form->BigIconMouseUp(form->BigIcon, mbLeft, 0, At(16), At(16));
    Form1 = nullptr;
}
BENCHMARK(BM_PencilMove);

void BM_EllipsePreviewMove(benchmark::State& state) {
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
BENCHMARK(BM_EllipsePreviewMove);

// The console output, then each benchmark's time as a multiple of the memcpy.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, as the default reporter does.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = seconds_.find("BM_MemcpyOfTheView");
        if (floor == seconds_.end()) return;
        for (const auto& [name, seconds] : seconds_)
            if (name != floor->first)
                std::cout << name << ": " << seconds / floor->second << " x memcpy\n";
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TApplication application(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

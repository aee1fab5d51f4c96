// SPDX-License-Identifier: GPL-3.0-or-later
// One executable for every benchmark, so that one run with repetitions and
// random interleaving sets them all against the same memcpy floor.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Floor.h"
#include "platform/Application.h"
#include "platform/QtQuestions.h"

namespace {

// The console output, then a Markdown table: each benchmark's median real time
// and that median, and the range of its repetitions, over the floor's median.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, as the default reporter does.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            nanoseconds_[run.benchmark_name()].push_back(
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = nanoseconds_.find(kFloorBenchmark);
        if (floor == nanoseconds_.end()) return;
        const double floorNs = Median(floor->second);
        std::printf("\n| benchmark | median ns | × memcpy | repetitions | range × memcpy |\n");
        std::printf("|---|---:|---:|---:|---|\n");
        // The floor first, the rest by name (the run's order is random).
        std::vector<std::string> names{kFloorBenchmark};
        for (const auto& [name, ns] : nanoseconds_)
            if (name != kFloorBenchmark) names.push_back(name);
        for (const std::string& name : names) {
            const std::vector<double>& ns = nanoseconds_[name];
            const auto [least, most] = std::minmax_element(ns.begin(), ns.end());
            std::printf("| %s | %.0f | %.2f | %zu | %.2f–%.2f |\n", name.c_str(), Median(ns),
                        Median(ns) / floorNs, ns.size(), *least / floorNs, *most / floorNs);
        }
    }

  private:
    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TApplication application(argc, argv);
    Application->SetQuestions(std::make_unique<TQtQuestions>());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

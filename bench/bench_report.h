#pragma once
// What the benchmark programs share: the usual console table, every
// benchmark's time kept by name (the median of repeated runs wins over a
// single run), a summary printed after the table, and the main function.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TimesReporter : public benchmark::ConsoleReporter {
  public:
    /// Prints the summary lines once every benchmark has run.
    using Summary = std::function<void(const TimesReporter&)>;

    explicit TimesReporter(Summary summary) : m_summary(std::move(summary)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) {
                continue;
            }
            if (r.run_type == Run::RT_Iteration) {
                m_times.emplace(r.run_name.str(), r.GetAdjustedRealTime());
            } else if (r.aggregate_name == "median") {
                m_times[r.run_name.str()] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (m_summary) {
            m_summary(*this);
        }
    }

    /// The time of a benchmark (its full name with arguments), when it ran.
    std::optional<double> Time(const std::string& name) const {
        const auto it = m_times.find(name);
        if (it == m_times.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    /// "what  R x baseName (target <= T)" when both benchmarks ran; no target
    /// part when target is 0.
    void PrintRatio(const std::string& what, const std::string& op, const std::string& base,
                    const std::string& baseName, double target = 0) const {
        const auto o = Time(op);
        const auto b = Time(base);
        if (!o || !b || *b <= 0) {
            return;
        }
        std::printf("%-40s %6.2f x %s", what.c_str(), *o / *b, baseName.c_str());
        if (target > 0) {
            std::printf(" (target <= %g)", target);
        }
        std::printf("\n");
    }

  private:
    Summary m_summary;
    std::map<std::string, double> m_times;
};

/// Runs the benchmarks chosen on the command line and reports them.
inline int RunBenchmarks(int argc, char** argv, TimesReporter::Summary summary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TimesReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

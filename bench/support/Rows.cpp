/*
 * Runs a Google Benchmark program and turns its results into tab-separated rows on stdout. The
 * reporter stores the figures of successful runs under the benchmark's full name while the console
 * report is printed. Once the runs are over, each row looks its names up in that store and is
 * printed, or skipped when a figure is not there. The console report goes to stderr so that it
 * does not mix with the rows.
 */
#include "bench/support/Rows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>

namespace bench {

void printRow(const std::string& row, double ours, double reference, const std::string& unit) {
    // The exact comparison works because runBenchmarks passes the constant through unchanged; a
    // measured reference of exactly -1 would also print as "-".
    if (reference == kNoReference)
        std::printf("%s\t%.6g\t-\t%s\n", row.c_str(), ours, unit.c_str());
    else
        std::printf("%s\t%.6g\t%.6g\t%s\n", row.c_str(), ours, reference, unit.c_str());
    std::fflush(stdout);
}

namespace {

struct Measured {
    double time = 0;
    std::string unit;
    std::map<std::string, double> counters;
};

// Shows the usual console report and keeps every run's figures for the rows.
class RowReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, Measured> measured;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Failed runs and aggregates such as a mean or median are skipped, so with repetitions
            // the last single run under a name is the one kept.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            Measured& m = measured[run.benchmark_name()];
            m.time = run.GetAdjustedRealTime();
            m.unit = benchmark::GetTimeUnitString(run.time_unit);
            for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
        }
    }
};

}  // namespace

int runBenchmarks(int argc, char** argv, const std::vector<BenchmarkRow>& rows) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RowReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto figure = [&](const std::string& name, const std::string& counterName,
                      const BenchmarkRow& row, double* value, std::string* unit) {
        auto found = reporter.measured.find(name);
        if (found == reporter.measured.end()) return false;
        // Without a counter name the row compares times, even if referenceCounter is set.
        if (row.counter.empty()) {
            *value = found->second.time;
            *unit = found->second.unit;
            return true;
        }
        auto counter = found->second.counters.find(counterName);
        if (counter == found->second.counters.end()) return false;
        *value = counter->second;
        *unit = row.unit;
        return true;
    };
    for (const BenchmarkRow& row : rows) {
        double ours = 0, reference = kNoReference;
        std::string unit, referenceUnit;
        // With counter "draws" and no referenceCounter, "draws" is read from both benchmarks.
        const std::string& referenceCounter =
            row.referenceCounter.empty() ? row.counter : row.referenceCounter;
        if (!figure(row.ours, row.counter, row, &ours, &unit)) continue;
        if (!row.reference.empty() &&
            !figure(row.reference, referenceCounter, row, &reference, &referenceUnit))
            continue;
        printRow(row.row, ours, reference, unit);
    }
    return 0;
}

}  // namespace bench

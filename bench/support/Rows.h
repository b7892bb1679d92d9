// The table bench/run.sh prints: every benchmark program writes its rows to stdout as
//
//   row<TAB>ours<TAB>reference<TAB>unit
//
// (reference "-" when a row has none) and run.sh collects them from every program, takes
// the median of each over its rounds and prints the ratio ours / reference. Anything else a
// program prints goes to stderr, so the rows are easy to find.
#pragma once

#include <string>
#include <vector>

namespace bench {

constexpr double kNoReference = -1;

void printRow(const std::string& row, double ours, double reference, const std::string& unit);

// A row of a Google Benchmark program: the real time per iteration of benchmark `ours`
// against that of `reference` (their full names, as the console shows them; give both the
// same Unit()), or user counters when `counter` is set: `counter` of `ours` against
// `referenceCounter` (default: the same name) of `reference`, which may be `ours` itself.
struct BenchmarkRow {
    std::string row;
    std::string ours;
    std::string reference;  // empty: no reference
    std::string counter = {};
    std::string unit = {};  // with a counter; times carry their benchmark's own unit
    std::string referenceCounter = {};
};

// The main of a Google Benchmark program: runs the registered benchmarks (console report
// on stderr), then prints `rows`. A row whose benchmark did not run is left out.
int runBenchmarks(int argc, char** argv, const std::vector<BenchmarkRow>& rows);

}  // namespace bench

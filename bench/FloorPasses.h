#pragma once
// What the benchmarks share: the floors they print beside their figures (the least work any
// reader and writer of the same data must do), their clock and the process's peak memory.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace corvalet::bench {

// The seconds since `t0`.
[[nodiscard]] double seconds(std::chrono::steady_clock::time_point t0);
// The largest resident memory of this process so far, in MB.
[[nodiscard]] double peakMb();

// Every line of the file from its ~A line on, its blank-separated fields through from_chars;
// with `out`, each value through to_chars into a record like the writer's, written to `out`.
// Returns the sum of the values (so that nothing is optimised away), -1 when the file cannot be
// opened; `values` counts the fields read.
double readAndRewrite(const std::string& path, std::FILE* out, std::size_t& values);

// One row of the table that bench/run-all.sh prints over every benchmark: appended to the file
// that CORVALET_BENCH_TABLE names, when it is set, as "workload<TAB>ms<TAB>limit<TAB>floor", then
// for a row that measures the memory of a process of its own "<TAB>peak MB<TAB>limit MB"; a limit,
// floor or peak below 0 is left out. The benchmark's own lines are printed as before.
void tableRow(const std::string& workload, double ms, double limitMs = -1, double floorMs = -1, double peakMb = -1,
              double peakLimitMb = -1);

} // namespace corvalet::bench

// Times the LAS checker over a ~200 MB synthetic file (and its wrapped twin) beside a floor
// measured in the same run: a plain block read of the same file that parses every value with
// std::from_chars and does nothing else.
//   CheckerBench [folder]   (default: the system temp folder)
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "checker/LasChecker.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using corvalet::bench::seconds;

void run(const std::string& path, bool wrapped)
{
    corvalet::bench::SyntheticOptions options;
    options.curves = 16;
    options.steps = 1130000; // about 200 MB unwrapped
    options.wrapped = wrapped;
    if (!std::filesystem::exists(path) && !corvalet::bench::writeSyntheticLas(path, options)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    const auto size = std::filesystem::file_size(path);

    double floorBest = 1e9;
    long long values = 0;
    double sum = 0;
    for (int i = 0; i < 4; ++i) { // the first run also warms the page cache
        const auto t0 = std::chrono::steady_clock::now();
        std::size_t read = 0;
        sum += corvalet::bench::readAndRewrite(path, nullptr, read);
        values = static_cast<long long>(read);
        if (i > 0)
            floorBest = std::min(floorBest, seconds(t0));
    }

    double best = 1e9;
    corvalet::checker::CheckReport report;
    corvalet::checker::CheckOptions check;
    check.wrapChecks = true;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        report = corvalet::checker::checkLasFile(path, check);
        best = std::min(best, seconds(t0));
    }

    std::printf("%-8s %6.1f MB  checkLasFile best %7.1f ms   floor (read + from_chars of %lld values) %7.1f ms"
                "   ratio %.2f\n",
                wrapped ? "wrapped" : "plain", static_cast<double>(size) / 1e6, best * 1e3, values, floorBest * 1e3,
                best / floorBest);
    std::printf("         %lld lines, %lld depth steps, %zu problems%s\n", static_cast<long long>(report.lines),
                static_cast<long long>(report.steps), report.problems.size(),
                report.problems.empty() ? "" : (" - first: " + report.problems.front().text).c_str());
    corvalet::bench::tableRow(std::string("checker: a 200 MB ") + (wrapped ? "wrapped" : "unwrapped") + " file",
                              best * 1e3, 1000, floorBest * 1e3);
    if (sum == 42.0)
        std::printf(" "); // keeps the floor's sum alive
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    run(dir + "/corvalet-checkbench-plain.las", false);
    run(dir + "/corvalet-checkbench-wrapped.las", true);
    return 0;
}

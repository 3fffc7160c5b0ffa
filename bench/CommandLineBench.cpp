// Times the command-line splice through the program itself, start-up included: corvalet started
// as a process on two 250,000-row inputs of the same 10 curves over consecutive depth ranges,
// "Dowhat=splice" into one 500,000-row LAS file of about 55 MB, wall time from the start of the
// process to its end. Beside it the floor, in this process over the same files: every field of
// both inputs through from_chars and to_chars into the new file's layout, written to a file.
//   CommandLineBench [folder] [corvalet executable]   (default: the system temp folder, the built one)
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "platform/ProcessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool ensure(const std::string& path, double start)
{
    if (std::filesystem::exists(path))
        return true;
    corvalet::bench::SyntheticOptions options;
    options.steps = 250000;
    options.start = start;
    return corvalet::bench::writeSyntheticLas(path, options);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const std::string program = argc > 2 ? argv[2] : CORVALET_EXE;
    const std::string upper = dir + "/corvalet-bench-splice-upper.las";
    const std::string lower = dir + "/corvalet-bench-splice-lower.las";
    const std::string written = dir + "/corvalet-bench-cmdline-out.las";
    const std::string floorOut = dir + "/corvalet-bench-cmdline-floor.las";
    if (!ensure(upper, 1000) || !ensure(lower, 1000 + 250000 * 0.125)) {
        std::fprintf(stderr, "cannot write the synthetic files in %s\n", dir.c_str());
        return 1;
    }
    // The run's settings and per-user files are its own, so that every run starts alike; the
    // data columns 11 wide with 4 decimals, as the engine's splice benchmark writes them.
    const std::string home = dir + "/corvalet-bench-cmdline-home";
    std::filesystem::create_directories(home + "/Corvalet");
    if (std::FILE* ini = std::fopen((home + "/Corvalet/Corvalet.ini").c_str(), "wb")) {
        std::fputs("[Corvalet/Startup]\nformatdef=\"6|15|40|40|11|4\"\n", ini);
        std::fclose(ini);
    }
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("CORVALET_HOME", home.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");

    const std::vector<std::string> command{program, "File1=" + upper, "File2=" + lower, "Output=" + written,
                                           "Dowhat=splice"};
    std::vector<double> runs;
    bool ok = true;
    for (int i = 0; i < 6; ++i) {
        std::filesystem::remove(written);
        const auto t0 = Clock::now();
        const int status = corvalet::platform::runAndWait(command, nullptr, true);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        if (status != 0) {
            std::fprintf(stderr, "corvalet ended with status %d\n", status);
            ok = false;
            break;
        }
        if (i > 0) // the first run warms the file cache
            runs.push_back(wall);
    }
    if (!ok)
        return 1;
    std::vector<double> floors;
    for (int i = 0; i < 5; ++i) {
        std::size_t values = 0;
        const auto t0 = Clock::now();
        std::FILE* f = std::fopen(floorOut.c_str(), "wb");
        corvalet::bench::readAndRewrite(upper, f, values);
        corvalet::bench::readAndRewrite(lower, f, values);
        std::fclose(f);
        floors.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::filesystem::remove(floorOut);
    const double mb = static_cast<double>(std::filesystem::file_size(written)) / 1e6;
    const double best = *std::min_element(runs.begin(), runs.end());
    std::printf("command-line splice of two 250,000-row inputs into %.1f MB, whole process  best %7.1f ms  "
                "median %7.1f ms (limit 700)\n",
                mb, best * 1e3, median(runs) * 1e3);
    std::printf("   floor, read and rewrite of both inputs in-process (from_chars, to_chars)  best %7.1f ms  "
                "median %7.1f ms; ratio of the medians %.2f\n",
                *std::min_element(floors.begin(), floors.end()) * 1e3, median(floors) * 1e3,
                median(runs) / median(floors));
    corvalet::bench::tableRow("command line: splice of two 250,000-row inputs, whole process (median)",
                              median(runs) * 1e3, 700, median(floors) * 1e3);
    return median(runs) <= 0.7 ? 0 : 1;
}

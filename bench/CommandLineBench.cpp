// Times the command-line splice through the program itself, start-up included: corvalet started
// as a process on two inputs of the same 10 curves over consecutive depth ranges, "Dowhat=splice"
// into one LAS file, wall time from the start of the process to its end.
//   1. two 250,000-row inputs into 500,000 rows (about 55 MB);
//   2. two 1,000,000-row inputs (213 MB of 2^20 bytes, as memory is counted) into 2,000,000 rows,
//      with the peak resident memory of the corvalet process beside the size of its inputs: a file
//      of gigabytes must not need more memory than its own size. The least the run holds, its
//      2,000,000 x 10 samples as doubles, is printed with it.
// Beside each time the floor, in this process over the same files: every field of both inputs
// through from_chars and to_chars into the new file's layout, written to a file.
//   CommandLineBench [folder] [corvalet executable]   (default: the system temp folder, the built one)
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "platform/ProcessRunner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool ensure(const std::string& path, double start, std::int64_t steps = 250000)
{
    if (std::filesystem::exists(path))
        return true;
    corvalet::bench::SyntheticOptions options;
    options.steps = steps;
    options.start = start;
    return corvalet::bench::writeSyntheticLas(path, options);
}

struct Measured {
    int status = -1;
    double seconds = 0;
    double peakMb = 0; // the process's own peak resident memory
};

// Runs the program and waits for it, measuring its wall time and its own peak resident memory.
Measured runMeasured(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Measured m;
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return m;
    int status = 0;
    rusage usage{};
    pid_t done = -1;
    while ((done = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    if (done != pid)
        return m;
    m.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kB
    return m;
}

// The floor: both inputs read and rewritten in this process, `rounds` times.
void floorOf(const std::string& upper, const std::string& lower, const std::string& floorOut, int rounds,
             std::vector<double>& floors)
{
    for (int i = 0; i < rounds; ++i) {
        std::size_t values = 0;
        const auto t0 = Clock::now();
        std::FILE* f = std::fopen(floorOut.c_str(), "wb");
        corvalet::bench::readAndRewrite(upper, f, values);
        corvalet::bench::readAndRewrite(lower, f, values);
        std::fclose(f);
        floors.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::filesystem::remove(floorOut);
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
    floorOf(upper, lower, floorOut, 5, floors);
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
    const bool smallOk = median(runs) <= 0.7;

    // --- 2. the 2,000,000-row splice, with the process's peak memory against its inputs
    const std::int64_t steps = 1000000;
    const std::string bigUpper = dir + "/corvalet-bench-splice2m-upper.las";
    const std::string bigLower = dir + "/corvalet-bench-splice2m-lower.las";
    if (!ensure(bigUpper, 1000, steps) || !ensure(bigLower, 1000 + static_cast<double>(steps) * 0.125, steps)) {
        std::fprintf(stderr, "cannot write the synthetic files in %s\n", dir.c_str());
        return 1;
    }
    const double inputsMb =
        static_cast<double>(std::filesystem::file_size(bigUpper) + std::filesystem::file_size(bigLower)) / 1048576.0;
    const std::vector<std::string> bigCommand{program, "File1=" + bigUpper, "File2=" + bigLower, "Output=" + written,
                                              "Dowhat=splice"};
    std::vector<double> bigRuns;
    double peakMb = 0;
    for (int i = 0; i < 4; ++i) {
        std::filesystem::remove(written);
        const Measured m = runMeasured(bigCommand);
        if (m.status != 0) {
            std::fprintf(stderr, "corvalet ended with status %d on the 2,000,000-row splice\n", m.status);
            return 1;
        }
        peakMb = std::max(peakMb, m.peakMb);
        if (i > 0) // the first run warms the file cache
            bigRuns.push_back(m.seconds);
    }
    const double bigMb = static_cast<double>(std::filesystem::file_size(written)) / 1048576.0;
    std::filesystem::remove(written);
    std::vector<double> bigFloors;
    floorOf(bigUpper, bigLower, floorOut, 3, bigFloors);
    const double samplesMb = 2.0 * static_cast<double>(steps) * 10 * sizeof(double) / 1048576.0;
    std::printf("command-line splice of two 1,000,000-row inputs (%.0f MB) into %.0f MB, whole process  best %7.1f ms  "
                "median %7.1f ms (limit 2800)\n",
                inputsMb, bigMb, *std::min_element(bigRuns.begin(), bigRuns.end()) * 1e3, median(bigRuns) * 1e3);
    std::printf("   peak resident memory of the process %.0f MB = %.2f x the inputs (limit 1.00); its 2,000,000 x 10 "
                "samples as doubles take %.0f MB\n",
                peakMb, peakMb / inputsMb, samplesMb);
    std::printf("   floor, read and rewrite of both inputs in-process (from_chars, to_chars)  best %7.1f ms  "
                "median %7.1f ms; ratio of the medians %.2f\n",
                *std::min_element(bigFloors.begin(), bigFloors.end()) * 1e3, median(bigFloors) * 1e3,
                median(bigRuns) / median(bigFloors));
    char workload[160];
    std::snprintf(workload, sizeof workload,
                  "command line: splice of two 1,000,000-row inputs (%.0f MB), whole process (median); peak memory "
                  "limit: the inputs' size",
                  inputsMb);
    corvalet::bench::tableRow(workload, median(bigRuns) * 1e3, 2800, median(bigFloors) * 1e3, peakMb, inputsMb);
    const bool bigOk = median(bigRuns) <= 2.8 && peakMb <= inputsMb;

    // --- 3. a wrapped file of 100,000 curves
    const std::string wide = dir + "/corvalet-bench-100k-curves-wrapped.las";
    if (!std::filesystem::exists(wide)) {
        corvalet::bench::SyntheticOptions options;
        options.curves = 100000;
        options.steps = 3;
        options.wrapped = true;
        if (!corvalet::bench::writeSyntheticLas(wide, options)) {
            std::fprintf(stderr, "cannot write %s\n", wide.c_str());
            return 1;
        }
    }
    const std::vector<std::string> wideCommand{program, "File1=" + wide, "Output=" + written};
    std::vector<double> wideRuns;
    double widePeakMb = 0;
    for (int i = 0; i < 3; ++i) {
        std::filesystem::remove(written);
        const Measured m = runMeasured(wideCommand);
        if (m.status != 0) {
            std::fprintf(stderr, "corvalet ended with status %d on the file of 100,000 curves\n", m.status);
            return 1;
        }
        widePeakMb = std::max(widePeakMb, m.peakMb);
        wideRuns.push_back(m.seconds);
    }
    std::filesystem::remove(written);
    std::vector<double> wideFloors;
    for (int i = 0; i < 3; ++i) {
        std::size_t values = 0;
        const auto t0 = Clock::now();
        std::FILE* f = std::fopen(floorOut.c_str(), "wb");
        corvalet::bench::readAndRewrite(wide, f, values);
        std::fclose(f);
        wideFloors.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::filesystem::remove(floorOut);
    std::printf("command-line rewrite of a wrapped file of 100,000 curves, whole process  best %7.1f ms  median %7.1f "
                "ms (limit 5000); peak memory %.0f MB\n",
                *std::min_element(wideRuns.begin(), wideRuns.end()) * 1e3, median(wideRuns) * 1e3, widePeakMb);
    std::printf("   floor, read and rewrite of the input in-process (from_chars, to_chars)  median %7.1f ms\n",
                median(wideFloors) * 1e3);
    corvalet::bench::tableRow("command line: rewrite of a wrapped file of 100,000 curves, whole process (median)",
                              median(wideRuns) * 1e3, 5000, median(wideFloors) * 1e3);
    const bool wideOk = median(wideRuns) <= 5.0;
    return smallOk && bigOk && wideOk ? 0 : 1;
}

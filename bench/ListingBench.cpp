// Times the curve statistics of one large LAS file and the listing report over many small ones,
// each beside a floor measured in the same run over the same files: a plain loop that reads the
// bytes in blocks, finds the lines with memchr and parses every blank-separated value with
// std::from_chars.
//   ListingBench [folder]   (default: the system temp folder)
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "core/AppState.h"
#include "core/JobPacer.h"
#include "platform/Dialogs.h"
#include "reports/AnalysisLoader.h"
#include "reports/ListingReport.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using corvalet::bench::seconds;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The floor: every value of every line after the ~A line, parsed and summed.
double fromCharsFloor(const std::string& path, std::size_t& values)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // Returns 0, not -1, when the file cannot be opened, and leaves values unchanged.
    if (!f)
        return 0;
    // A 4 MiB block; the tail of a line cut off by a read is moved to its front, and the next read
    // fills in after it.
    std::vector<char> block(std::size_t(4) << 20);
    std::size_t held = 0;
    bool inData = false;
    double sum = 0;
    while (true) {
        const std::size_t got = std::fread(block.data() + held, 1, block.size() - held, f);
        const std::size_t end = held + got;
        const char* p = block.data();
        const char* e = p + end;
        while (true) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(e - p)));
            // A line with no newline waits for more bytes, unless the read returned nothing, when
            // the rest is the file's last line.
            if (!nl && got != 0)
                break;
            const char* lineEnd = nl ? nl : e;
            if (!inData) {
                // The ~A line itself is not parsed; every line after it is, whatever it starts
                // with.
                inData = lineEnd - p >= 2 && p[0] == '~' && p[1] == 'A';
            } else {
                for (const char* q = p; q < lineEnd;) {
                    while (q < lineEnd && (*q == ' ' || *q == '\r'))
                        ++q;
                    if (q >= lineEnd)
                        break;
                    double v = 0;
                    // from_chars stops at the first character it cannot take, so next moves q past
                    // the value; a field starting with such a character is skipped one byte at a
                    // time and adds nothing to the sum or the count.
                    auto [next, ec] = std::from_chars(q, lineEnd, v);
                    if (ec != std::errc()) {
                        ++q;
                        continue;
                    }
                    sum += v;
                    ++values;
                    q = next;
                }
            }
            if (!nl)
                break;
            p = nl + 1;
        }
        held = static_cast<std::size_t>(e - p);
        std::memmove(block.data(), p, held);
        if (got == 0)
            break;
    }
    std::fclose(f);
    return sum;
}

void warm(const std::string& path)
{
    // Reads the file once, untimed, so its pages are cached and the timed passes measure parsing
    // rather than the disk.
    std::size_t values = 0;
    (void)fromCharsFloor(path, values);
}

template<class Fn> double best(int runs, Fn&& fn)
{
    // The least of runs timings of fn, in seconds.
    double b = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        fn();
        b = std::min(b, seconds(t0));
    }
    return b;
}

void largeFile(const std::string& folder)
{
    const std::string path = folder + "/corvalet-bench-plain.las";
    corvalet::bench::SyntheticOptions options; // 10 curves, 500,000 steps: about 55 MB
    // An existing file of that name is used as it stands, even if it was written with other
    // options.
    if (!fs::exists(path) && !corvalet::bench::writeSyntheticLas(path, options)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    warm(path);
    corvalet::platform::QuietDialogs quiet;
    corvalet::reports::AnalysisContext context;
    context.dialogs = &quiet;
    corvalet::reports::Analysis analysis;
    bool ok = true;
    // The call comes before && ok, so it runs on every pass, and ok ends false if any of the five
    // failed.
    const double stats = best(5, [&] { ok = corvalet::reports::analyseLas(path, "", context, analysis).ok() && ok; });
    std::size_t values = 0;
    const double floor = best(5, [&] {
        // Reset on each pass, so the printed count is that of one pass, not of five.
        values = 0;
        (void)fromCharsFloor(path, values);
    });
    std::printf("statistics  %6.1f MB, %d columns      %7.1f ms   (floor from_chars %7.1f ms, %zu values)%s\n",
                static_cast<double>(fs::file_size(path)) / 1e6, analysis.columns, stats * 1e3, floor * 1e3, values,
                ok ? "" : "  FAILED");
    corvalet::bench::tableRow("listing: statistics of a 55 MB, 500,000-row file", stats * 1e3, 300, floor * 1e3);
}

void manyFiles(const std::string& folder)
{
    const fs::path dir = fs::path(folder) / "corvalet-bench-listing";
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (int i = 0; i < 100; ++i) {
        const std::string path = (dir / ("well-" + std::to_string(i) + ".las")).string();
        corvalet::bench::SyntheticOptions options;
        options.steps = 5000; // about 555 KB
        // A different seed for each of the 100 files, 1000 to 1099.
        options.seed = 1000u + static_cast<unsigned>(i);
        if (!fs::exists(path) && !corvalet::bench::writeSyntheticLas(path, options)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return;
        }
        files.push_back(path);
        // Each file is warmed right after it is found or written, before any timing starts.
        warm(path);
    }
    corvalet::core::AppState state;
    state.quietMode = true;
    corvalet::platform::QuietDialogs quiet;
    corvalet::core::JobPacer pacer(state, {});
    corvalet::reports::ListingContext context;
    context.dialogs = &quiet;
    context.pacer = &pacer;
    corvalet::reports::ListingOptions options;
    options.listDef = "COMP|WELL|STRT|STOP|STEP|UWI";
    options.rate = 0.042;
    options.minimum = 150;
    const std::string report = (dir / "report.txt").string();
    corvalet::reports::ListingSummary summary;
    bool ok = true;
    // Five full reports over all 100 files; FAILED is printed unless every run succeeded and the
    // last summary shows all 100 listed.
    const double listing = best(
        5, [&] { ok = corvalet::reports::writeListingReport(files, options, report, context, summary).ok() && ok; });
    std::size_t values = 0;
    const double floor = best(5, [&] {
        values = 0;
        // One floor pass parses all 100 files, so values counts every value in the set.
        for (const auto& f : files)
            (void)fromCharsFloor(f, values);
    });
    std::printf("listing     100 files of %4.0f KB    %7.1f ms   (floor from_chars %7.1f ms, %zu values)%s\n",
                static_cast<double>(fs::file_size(files[0])) / 1e3, listing * 1e3, floor * 1e3, values,
                ok && summary.filesListed == 100 ? "" : "  FAILED");
    corvalet::bench::tableRow("listing report of 100 files of 555 KB", listing * 1e3, 500, floor * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : fs::temp_directory_path().string();
    // The large file runs first; main returns 0 even when a part printed FAILED or could not write
    // its files.
    largeFile(dir);
    manyFiles(dir);
    return 0;
}

// Times a batch check of 100 generated LAS files of about 555 KB each through the batch
// checking window's job, with our checking program started once per file, beside a floor
// measured in the same run: a plain block read of the same 100 files that parses every value
// with std::from_chars and does nothing else. Every file is expected to pass.
//   CertifyBench [folder]   (default: the system temp folder)
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "core/AppState.h"
#include "platform/Dialogs.h"
#include "reports/Certify.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using corvalet::bench::seconds;

namespace fs = std::filesystem;
using namespace corvalet;

constexpr int kFiles = 100;

} // namespace

int main(int argc, char** argv)
{
    const fs::path dir = fs::path(argc > 1 ? argv[1] : fs::temp_directory_path().string()) / "corvalet-certifybench";
    fs::create_directories(dir);
    std::vector<std::string> files;
    std::uintmax_t bytes = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = (dir / ("well-" + std::to_string(i) + ".las")).string();
        bench::SyntheticOptions options;
        options.curves = 10;
        options.steps = 5110; // about 555 KB
        options.seed = 1000u + static_cast<std::uint32_t>(i);
        // Written afresh each run: files left by an older generator would measure something else.
        if (!bench::writeSyntheticLas(path, options)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        bytes += fs::file_size(path);
        files.push_back(path);
    }

    double floorBest = 1e9;
    long long values = 0;
    double sum = 0;
    for (int run = 0; run < 4; ++run) { // the first run also warms the page cache
        const auto t0 = std::chrono::steady_clock::now();
        values = 0;
        for (const std::string& path : files) {
            std::size_t read = 0;
            sum += bench::readAndRewrite(path, nullptr, read);
            values += static_cast<long long>(read);
        }
        if (run > 0)
            floorBest = std::min(floorBest, seconds(t0));
    }

    core::AppState state;
    state.cert_prog = CORVALET_CHECKER_EXE;
    state.country = "Canada";
    state.mainOpen = true;
    platform::QuietDialogs dialogs;
    reports::Certify certify(state, reports::CertifyServices{nullptr, [&] { return files; }, {}, {}, {}});
    certify.fillCr();
    const reports::CertifyJob job{state, dialogs, [] {}, {}, nullptr};

    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!certify.doBatchChecks(job).ok())
            return 1;
        best = std::min(best, seconds(t0));
    }
    std::map<std::string, int> grades;
    for (int i = 1; i <= kFiles; ++i)
        ++grades[certify.crd().text(i, 1)];

    std::printf("%d files, %.1f MB (%.0f KB each)\n", kFiles, static_cast<double>(bytes) / 1e6,
                static_cast<double>(bytes) / kFiles / 1024.0);
    std::printf("doBatchChecks best %7.1f ms (%.2f ms per file)   floor (read + from_chars of %lld values) %6.1f ms"
                "   ratio %.1f\n",
                best * 1e3, best * 1e3 / kFiles, values, floorBest * 1e3, best / floorBest);
    corvalet::bench::tableRow("batch check of 100 files of 555 KB", best * 1e3, 1000, floorBest * 1e3);
    std::printf("grades:");
    for (const auto& [grade, count] : grades)
        std::printf("  %s %d", grade.c_str(), count);
    std::printf("\n");
    // The files are generated clean: any other grade means the figure timed something else than
    // a batch of good files (or the checker has gone wrong).
    if (grades.size() != 1 || grades.begin()->first != reports::gradePassed) {
        std::fprintf(stderr, "not every generated file passed the check\n");
        return 1;
    }
    if (sum == 42.0)
        std::printf(" "); // keeps the floor's sum alive
    return 0;
}

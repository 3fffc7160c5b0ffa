// Times loading a large input into a slot of the Manipulate/Combine editor: the file checks, the
// analysis into the slot's records and the rebuild of every grid, beside a plain block read of
// the same file (the least any load that looked at every byte would cost).
//   EditorLoadBench [folder]   (default: the system temp folder)
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "core/AppState.h"
#include "manipulate/Editor.h"
#include "platform/Settings.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using corvalet::bench::seconds;

// Reads the whole file in 1 MiB blocks and touches every block.
double blockRead(const std::string& path, std::size_t& bytes)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    std::vector<char> block(std::size_t(1) << 20);
    bytes = 0;
    unsigned checksum = 0;
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), f)) > 0;) {
        bytes += got;
        checksum += static_cast<unsigned char>(block[got - 1]);
    }
    std::fclose(f);
    const double t = seconds(t0);
    if (checksum == 1)
        std::printf(" ");
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    namespace m = corvalet::manipulate;
    const std::string dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const std::string path = dir + "/corvalet-bench-editor-200mb.las";
    corvalet::bench::SyntheticOptions options;
    options.curves = 10;
    options.steps = 1820000; // about 200 MB
    if (!std::filesystem::exists(path) && !corvalet::bench::writeSyntheticLas(path, options)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }

    std::size_t bytes = 0;
    blockRead(path, bytes); // warms the page cache, so both figures measure code, not the disk
    double floor = 1e9;
    for (int i = 0; i < 3; ++i)
        floor = std::min(floor, blockRead(path, bytes));

    corvalet::core::AppState state;
    corvalet::core::initGlobals(state);
    state.gridColWidth = 1200;
    corvalet::platform::MemorySettings settings;
    corvalet::platform::QuietDialogs dialogs;
    corvalet::platform::NullPointerDisplay pointer;
    corvalet::platform::NullEventPump pump;
    corvalet::platform::MemoryClipboard clipboard;
    corvalet::platform::HeadlessWindowHost host;
    m::Editor editor(state, m::EditorServices{settings, dialogs, pointer, pump, clipboard});
    host.show(editor);

    double best = 1e9, first = 0;
    bool loaded = true;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        loaded = editor.loadSlot(0, path) && loaded;
        const double t = seconds(t0);
        if (i == 0)
            first = t;
        best = std::min(best, t);
    }
    std::printf("input %.1f MB, %zu channels, slot 0 %s\n", static_cast<double>(bytes) / 1e6,
                editor.outputChannels().size(), loaded ? "loaded" : "NOT loaded");
    std::printf("editor load into a slot: first %7.2f ms, best %7.2f ms (limit 500 ms)\n", first * 1e3, best * 1e3);
    std::printf("floor, plain 1 MiB block read of the file: %7.2f ms\n", floor * 1e3);
    corvalet::bench::tableRow("editor: loading a 200 MB input into a slot", best * 1e3, 500, floor * 1e3);
    return loaded && best <= 0.5 ? 0 : 1;
}

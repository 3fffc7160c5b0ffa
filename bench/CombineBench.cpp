// Times the combine run on large synthetic LAS files, each figure beside a floor measured in the
// same run over the same data:
//   1. gathering two 500,000-row inputs (one unwrapped, one wrapped, about 55 MB each) into
//      dataMatrix, with the peak memory of the process against the size of the inputs; floor: a
//      memchr + from_chars pass over both files;
//   2. writing the ~A section of 500,000 rows x 10 channels; floor: a to_chars loop over the same
//      samples into the same layout, written to a file;
//   3. splicing two 250,000-row inputs of the same 10 curves (consecutive depth ranges) into one
//      500,000-row LAS file end to end (load into the editor, gather, splice, write); floor: a
//      read-and-rewrite of both inputs, every field through from_chars and to_chars.
//   CombineBench [folder]   (default: the system temp folder)
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "core/AppState.h"
#include "engine/CombineParts.h"
#include "engine/CombineRun.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Settings.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using corvalet::bench::peakMb;
using corvalet::bench::seconds;

namespace m = corvalet::manipulate;
namespace e = corvalet::engine;
using corvalet::bench::readAndRewrite;
using Clock = std::chrono::steady_clock;
// Each figure is the best of this many rounds: a shared machine makes single rounds noisy.
constexpr int kRounds = 5;

// Sizes here are in units of 10^6 bytes.
double fileMb(const std::string& path)
{
    return static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// An existing file is reused without checking its rows, its start depth or whether it is wrapped.
bool ensure(const std::string& path, std::int64_t steps, double start, bool wrapped)
{
    if (std::filesystem::exists(path))
        return true;
    corvalet::bench::SyntheticOptions options;
    options.steps = steps;
    options.start = start;
    options.wrapped = wrapped;
    return corvalet::bench::writeSyntheticLas(path, options);
}

// The editor is declared last, so it is destroyed first, before the settings, dialogs and other
// objects it was handed.
struct Host {
    corvalet::core::AppState state;
    corvalet::platform::MemorySettings settings;
    corvalet::platform::QuietDialogs dialogs;
    corvalet::platform::NullPointerDisplay pointer;
    corvalet::platform::NullEventPump pump;
    corvalet::platform::MemoryClipboard clipboard;
    corvalet::platform::HeadlessWindowHost host;
    std::unique_ptr<m::Editor> editor;

    Host()
    {
        // The format is set after initGlobals so that it wins. Fields 11 wide with 4 decimals
        // match the writer floor's layout further down.
        corvalet::core::initGlobals(state);
        state.quietMode = true;
        state.gridColWidth = 1200;
        state.dotPos = 6, state.valuePos = 15, state.colonPos = 40, state.colonPlusPos = 40;
        state.dataWidth = 11, state.dataDecimals = 4;
        editor = std::make_unique<m::Editor>(state, m::EditorServices{settings, dialogs, pointer, pump, clipboard});
        host.show(*editor);
    }
    // A fresh CombineServices is built on each call from references to this Host's members.
    e::CombineServices services() { return e::CombineServices{state, dialogs, pump, pointer}; }
    // Writes text into the settings grid's kPrdSettingCol column at the given row.
    void prd(int row, const std::string& text) { editor->settingsGrid().setText(row, m::kPrdSettingCol, text); }
};

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const std::string plain = dir + "/corvalet-bench-plain.las";
    const std::string wrapped = dir + "/corvalet-bench-wrapped.las";
    const std::string upper = dir + "/corvalet-bench-splice-upper.las";
    const std::string lower = dir + "/corvalet-bench-splice-lower.las";
    const std::string written = dir + "/corvalet-bench-combine-out.las";
    const std::string floorOut = dir + "/corvalet-bench-combine-floor.las";
    // The lower splice input starts at 1000 + 250000 x 0.125 = 32250. The upper one ends at 1000 +
    // 249999 x 0.125 = 32249.875, so their depth ranges follow one another with no gap or overlap.
    if (!ensure(plain, 500000, 1000, false) || !ensure(wrapped, 500000, 1000, true) ||
        !ensure(upper, 250000, 1000, false) || !ensure(lower, 250000, 1000 + 250000 * 0.125, false)) {
        std::fprintf(stderr, "cannot write the synthetic files in %s\n", dir.c_str());
        return 1;
    }
    // Each check below is written as call() && ok, so every call still runs after an earlier one
    // has failed.
    bool ok = true;

    // --- 1. gathering, and 2. writing, on the two 500,000-row inputs
    double gatherBest = 1e9;
    double writeBest = 1e9;
    double peak = 0;
    const double inputsMb = fileMb(plain) + fileMb(wrapped);
    {
        Host h;
        // Both inputs are loaded once, outside the timed rounds. Each round then builds a fresh
        // Run over the same editor.
        ok = h.editor->loadSlot(0, plain) && h.editor->loadSlot(1, wrapped) && ok;
        // The wrap setting "No" makes the writer produce an unwrapped ~A section.
        h.prd(m::prdRow::Wrap, "No");
        // The ten channels written: the first ten columns.
        for (int c = 11; c < h.editor->srd(4).cols(); ++c)
            h.editor->srd(4).setCheckState(m::srdRow::Use, c, corvalet::platform::CheckState::Unchecked);
        for (int i = 0; i < kRounds; ++i) {
            const e::CombineServices services = h.services();
            e::combine::Run run(services, *h.editor);
            // Reading and checking the settings happen before t0, so only gatherSamples counts
            // toward gatherBest.
            ok = e::combine::readSettings(run).ok() && e::combine::checkSettings(run).ok() && ok;
            const auto t0 = Clock::now();
            ok = e::combine::gatherSamples(run, false).ok() && ok;
            gatherBest = std::min(gatherBest, seconds(t0));
            // The peak is taken after the first gather. The figure covers the process so far,
            // loading included.
            if (i == 0)
                peak = peakMb();
            // Assembling the channels and composing the header fall between the two timed spans.
            // writeBest covers writeNewFile alone.
            ok = e::combine::assembleChannels(run).ok() && ok;
            std::string header;
            ok = e::combine::composeHeader(run, header).ok() && ok;
            const auto t1 = Clock::now();
            ok = e::combine::writeNewFile(run, header, written).ok() && ok;
            writeBest = std::min(writeBest, seconds(t1));
            if (i == 0)
                std::printf("gathered %d channels x %d rows; wrote %zu channels x %d rows, %.1f MB\n",
                            run.state.dataMatrix.channelCount(), run.rows, run.channels.size(), run.rows,
                            fileMb(written));
        }
    }
    double parseFloor = 1e9;
    double writeFloor = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        std::size_t values = 0;
        auto t0 = Clock::now();
        // Both files add to the same values counter. Here nullptr is passed where the splice floor
        // passes an open file.
        readAndRewrite(plain, nullptr, values);
        readAndRewrite(wrapped, nullptr, values);
        parseFloor = std::min(parseFloor, seconds(t0));
    }
    {
        // The writer's floor: the same 500,000 x 11 numbers through to_chars into fixed fields.
        std::vector<double> samples(std::size_t(10) * 500000);
        // The samples are stored channel by channel: channel c - 1 starts at (c - 1) x 500,000.
        // The values run from 50 to 50 + 9972 x 0.0173, about 222.5.
        for (std::size_t k = 0; k < samples.size(); ++k)
            samples[k] = 50 + static_cast<double>(k % 9973) * 0.0173;
        for (int i = 0; i < kRounds; ++i) {
            const auto t0 = Clock::now();
            // Opening and closing the file fall inside the timed span, as they do for the writer
            // being measured.
            std::FILE* f = std::fopen(floorOut.c_str(), "wb");
            std::string out;
            out.reserve(std::size_t(1) << 21);
            char text[32];
            for (std::size_t r = 0; r < 500000; ++r) {
                // c runs from 0 to 10, giving 11 fields per row: the depth first, then 10
                // channels.
                for (std::size_t c = 0; c <= 10; ++c) {
                    const double v = c == 0 ? 1000 + 0.125 * static_cast<double>(r) : samples[(c - 1) * 500000 + r];
                    auto [tp, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4);
                    (void)ec;
                    // Each value is right-aligned in 11 columns, with at least one space before
                    // it. "1000.0000" is 9 characters and gets 2 spaces. The last depth,
                    // "63499.8750", is 10 characters and gets 1.
                    out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, 11 - (tp - text))), ' ');
                    out.append(text, tp);
                }
                out += "\r\n";
                // The buffer is flushed once it passes 1 MiB, as the writer floor's reserve of 2
                // MiB allows.
                if (out.size() > (std::size_t(1) << 20)) {
                    std::fwrite(out.data(), 1, out.size(), f);
                    out.clear();
                }
            }
            std::fwrite(out.data(), 1, out.size(), f);
            std::fclose(f);
            writeFloor = std::min(writeFloor, seconds(t0));
        }
    }

    // --- 3. the splice end to end
    double spliceBest = 1e9;
    double spliceFloor = 1e9;
    std::size_t outRows = 0;
    // Every splice round builds a new Host, and t0 is taken before the loads, so loading both
    // files is part of spliceBest.
    for (int i = 0; i < kRounds; ++i) {
        Host h;
        const auto t0 = Clock::now();
        ok = h.editor->loadSlot(0, upper) && h.editor->loadSlot(1, lower) && ok;
        corvalet::platform::Grid& srd4 = h.editor->srd(4);
        // curves is one fewer than the number of entries in curveInfo[1].
        const int curves = static_cast<int>(h.state.curveInfo[1].size()) - 1;
        // Input 2's curves feed input 1's channels over its own range; its own columns go.
        for (int j = 1; j <= curves; ++j) {
            const int col = j;
            srd4.setText(m::srdRow::curve(1), col, srd4.text(m::srdRow::curve(1), curves + j));
            srd4.setText(m::srdRow::curveNumber(1), col, std::to_string(j));
            srd4.setText(m::srdRow::from(1), col, srd4.text(m::srdRow::from(1), curves + j));
            srd4.setText(m::srdRow::to(1), col, srd4.text(m::srdRow::to(1), curves + j));
            srd4.setCheckState(m::srdRow::Use, curves + j, corvalet::platform::CheckState::Unchecked);
        }
        // The header is taken from the upper input, and the 0.125 sample rate equals the depth
        // step of both inputs.
        h.prd(m::prdRow::HeaderFile, upper);
        h.prd(m::prdRow::SampleRate, "0.125");
        h.prd(m::prdRow::Wrap, "No");
        bool needTvd = false;
        const corvalet::core::Result r = e::doitmastnew(h.services(), *h.editor, written, false, needTvd);
        spliceBest = std::min(spliceBest, seconds(t0));
        if (!r.ok()) {
            std::fprintf(stderr, "splice failed: %s\n", r.describe().c_str());
            ok = false;
        }
        // outRows comes from the last round's data matrix, and the size of the file it wrote is
        // printed with it.
        outRows = static_cast<std::size_t>(h.state.dataMatrix.rowUpper());
    }
    for (int i = 0; i < kRounds; ++i) {
        std::size_t values = 0;
        const auto t0 = Clock::now();
        std::FILE* f = std::fopen(floorOut.c_str(), "wb");
        // Both inputs are rewritten into one open file, which mirrors the splice's single output.
        readAndRewrite(upper, f, values);
        readAndRewrite(lower, f, values);
        std::fclose(f);
        spliceFloor = std::min(spliceFloor, seconds(t0));
    }

    std::printf("1. gathering two inputs of %.1f MB (500,000 rows each)   best %7.1f ms (limit 400)\n", inputsMb,
                gatherBest * 1e3);
    std::printf("   floor, memchr + from_chars pass over both files       best %7.1f ms\n", parseFloor * 1e3);
    std::printf("   peak RSS after gathering %.1f MB = %.2f x the inputs (limit 2.5)\n", peak, peak / inputsMb);
    std::printf("2. writing 500,000 rows x 10 channels                    best %7.1f ms (limit 200)\n",
                writeBest * 1e3);
    std::printf("   floor, to_chars of the same layout written to a file  best %7.1f ms\n", writeFloor * 1e3);
    std::printf("3. splice of two 250,000-row inputs into %zu rows, %.1f MB, end to end  best %7.1f ms (limit 600)\n",
                outRows, fileMb(written), spliceBest * 1e3);
    std::printf("   floor, read and rewrite of both inputs (from_chars, to_chars)      best %7.1f ms; ratio %.2f\n",
                spliceFloor * 1e3, spliceBest / spliceFloor);
    corvalet::bench::tableRow("combine: gathering two 55 MB inputs of 500,000 rows", gatherBest * 1e3, 400,
                              parseFloor * 1e3);
    corvalet::bench::tableRow("combine: writing 500,000 rows x 10 channels", writeBest * 1e3, 200, writeFloor * 1e3);
    corvalet::bench::tableRow("combine: splice of two 250,000-row inputs, end to end", spliceBest * 1e3, 600,
                              spliceFloor * 1e3);
    std::filesystem::remove(floorOut);
    // The run passes only if all four limits hold: gathering at most 0.4 s, peak at most 2.5 times
    // the inputs, writing at most 0.2 s and the splice at most 0.6 s.
    ok = ok && gatherBest <= 0.4 && peak / inputsMb <= 2.5 && writeBest <= 0.2 && spliceBest <= 0.6;
    return ok ? 0 : 1;
}

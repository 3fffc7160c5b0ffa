// Times the conversion of a large ASCII table to LAS end to end - the generic import into the
// conversion grid and the grid-to-LAS writer - and the batch converter over a platform export of
// the same size, each beside a floor measured over the same file in the same run: a plain pass
// that splits lines with memchr, reads every field with from_chars, writes it back with to_chars
// and writes the result to a file.
//   AsciiBench [folder]   (default: the system temp folder)
#include "FloorPasses.h"
#include "core/AppState.h"
#include "engine/AsciiBatch.h"
#include "engine/GridToLas.h"
#include "manipulate/AsciiImport.h"
#include "manipulate/ConversionGrid.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Grid.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using corvalet::bench::peakMb;
using corvalet::bench::seconds;

// Each generated line holds a depth and five curve values. In the comma-separated table a line is
// about 45 bytes, so 800,000 lines come to about 36 MB. In the platform export every field is
// padded to 12 characters, so a line is 6 x 12 + 2 = 74 bytes, about 56 MB in the units fileMb
// reports.
constexpr std::int64_t kLines = 800000;
constexpr int kCurves = 5;

// Sizes are in units of 2^20 bytes. The throwing overload of file_size is used, so a missing file
// ends the run with an exception instead of printing a size.
double fileMb(const std::string& path)
{
    return static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}

// A deterministic sample of plausible log values with three decimals.
std::uint32_t nextRandom(std::uint32_t& state)
{
    // One 32-bit xorshift step with shifts 13, 17 and 5. A state of zero would stay zero for good,
    // which is why writeTable seeds it with 12345.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The depth and five curves per line, comma-separated (the generic table) or in fixed columns
// under a PrimaryIndex heading (the platform export). About 36 MB for the table.
bool writeTable(const std::string& path, bool platformExport)
{
    // The file is opened in binary mode, so the "\r\n" line ends are written byte for byte on
    // every platform.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Text collects in this string and goes to the file in chunks of a little over 1 MiB.
    std::string out;
    if (platformExport)
        out += "PrimaryIndex [FT]  GR [GAPI]  RHOB [G/CM3]  NPHI [V/V]  DT [US/F]  ILD [OHM.M]\r\n"
               "[ASCII] synthetic export\r\n"
               "FT          GAPI        G/CM3       V/V         US/F        OHM.M       \r\n";
    // Both tables start from the same seed, so they hold the same values, and every run writes the
    // same files.
    std::uint32_t rnd = 12345;
    char buf[32];
    // Depths run from 1000 in steps of 0.125, so the last line, i = 799,999, has depth 100999.875.
    for (std::int64_t i = 0; i < kLines; ++i) {
        const double depth = 1000.0 + 0.125 * static_cast<double>(i);
        auto field = [&](double v, int decimals, bool first) {
            // The longest field written here is the last depth, "100999.8750", at 11 characters,
            // so the 32-byte buffer always holds it and the error code goes unchecked.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
            (void)ec;
            if (platformExport) {
                out.append(buf, end);
                // The field is padded on the right to 12 columns. For example, "57.123" is 6
                // characters and gets 6 spaces.
                out.append(std::size_t(12) - std::size_t(end - buf), ' ');
            } else {
                // Only the first field of a line comes without a leading comma.
                if (!first)
                    out += ',';
                out.append(buf, end);
            }
        };
        field(depth, 4, true);
        for (int c = 0; c < kCurves; ++c)
            field(static_cast<double>(nextRandom(rnd) % 100000) / 1000.0, 3, false);
        out += "\r\n";
        // The buffer is flushed once it passes 1 MiB, which keeps memory flat over the whole
        // table.
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), f);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), f);
    // The result comes from fclose, so an error while flushing the last buffer turns into a false
    // return.
    return std::fclose(f) == 0;
}

// The floor: every byte once through memchr, every field once through from_chars and to_chars,
// the text written to a file.
double plainPass(const std::string& input, const std::string& output, std::size_t& values)
{
    std::FILE* in = std::fopen(input.c_str(), "rb");
    std::FILE* out = std::fopen(output.c_str(), "wb");
    // If either file fails to open, the pass returns a sum of 0 and leaves values unchanged.
    if (!in || !out)
        return 0;
    // The 1 MiB buffer keeps an incomplete last line (the first `have` bytes) at its front, and
    // the next fread appends to it.
    std::vector<char> buf(std::size_t(1) << 20);
    std::string text;
    std::size_t have = 0;
    double sum = 0;
    char number[32];
    for (;;) {
        const std::size_t got = std::fread(buf.data() + have, 1, buf.size() - have, in);
        const char* p = buf.data();
        const char* stop = buf.data() + have + got;
        for (;;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
            // When no newline is left and the file is not yet at its end, the partial line is
            // carried over to the next read. Once fread returns 0, the rest is handled as a final
            // line that ends at stop.
            if (!nl && got > 0)
                break;
            const char* lineEnd = nl ? nl : stop;
            for (const char* q = p; q < lineEnd;) {
                // Spaces, commas and carriage returns all count as separators, so the same loop
                // splits both the comma-separated table and the fixed-column export.
                while (q < lineEnd && (*q == ' ' || *q == ',' || *q == '\r'))
                    ++q;
                const char* b = q;
                while (q < lineEnd && *q != ' ' && *q != ',' && *q != '\r')
                    ++q;
                double v = 0;
                // Header words such as "PrimaryIndex" or "[FT]" fail in from_chars, so they are
                // neither counted nor written. Only numeric fields add to sum and values.
                if (q > b && std::from_chars(b, q, v).ec == std::errc()) {
                    sum += v;
                    ++values;
                    // Each value is written back with 5 decimals and a leading space, so the floor
                    // also pays for formatting.
                    auto [end, ec] = std::to_chars(number, number + sizeof number, v, std::chars_format::fixed, 5);
                    (void)ec;
                    text += ' ';
                    text.append(number, end);
                }
            }
            // Every input line yields one output line, even a line in which no value parsed.
            text += "\r\n";
            if (!nl) {
                p = stop;
                break;
            }
            p = nl + 1;
        }
        if (text.size() > (1u << 20)) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
        // The unconsumed tail is moved to the front of the buffer. When p == stop, have becomes 0
        // and nothing is moved.
        have = static_cast<std::size_t>(stop - p);
        std::memmove(buf.data(), p, have);
        if (got == 0)
            break;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(in);
    std::fclose(out);
    // The sum is returned and printed, so the parsing and formatting work has a result that is
    // used.
    return sum;
}

struct Services {
    corvalet::core::AppState state;
    corvalet::platform::QuietDialogs dialogs;
    corvalet::platform::NullEventPump pump;
    corvalet::platform::NullPointerDisplay pointer;
    // Members are initialised in the order they are declared, so this member is built after the
    // four objects it refers to.
    corvalet::engine::ConversionServices services{state, dialogs, pump, pointer};
    Services()
    {
        // The layout fields are set after initGlobals, so they override whatever initGlobals put
        // there: data fields 13 wide with 5 decimals.
        corvalet::core::initGlobals(state);
        state.country = "Other";
        state.dotPos = 6;
        state.valuePos = 15;
        state.colonPos = 50;
        state.dataWidth = 13;
        state.dataDecimals = 5;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const std::string table = dir + "/corvalet-bench-table.csv";
    const std::string exportFile = dir + "/corvalet-bench-export.txt";
    const std::string las = dir + "/corvalet-bench-table.las";
    const std::string floorOut = dir + "/corvalet-bench-floor.txt";
    // A table that already exists is used as it is, so only the first run in a folder pays for
    // writing the files.
    if ((!std::filesystem::exists(table) && !writeTable(table, false)) ||
        (!std::filesystem::exists(exportFile) && !writeTable(exportFile, true))) {
        std::fprintf(stderr, "cannot write the tables in %s\n", dir.c_str());
        return 1;
    }

    int status = 0;
    {
        Services s;
        corvalet::platform::Grid grd{4, 2, 1, 1, "grd"};
        corvalet::platform::TextBox nChanT{"nChanT"};
        corvalet::platform::MemoryClipboard clipboard;
        corvalet::manipulate::ConversionTab tab{grd, nChanT, s.state, s.dialogs, clipboard, s.pump, s.pointer};
        // t0 marks the start of both the import and the LAS write, so total covers the two
        // together.
        const auto t0 = std::chrono::steady_clock::now();
        std::string delimiter;
        const auto imported = corvalet::manipulate::loadAsciiToGrid(tab, table, delimiter);
        const double importSeconds = seconds(t0);
        const auto t1 = std::chrono::steady_clock::now();
        const corvalet::core::Result r =
            corvalet::engine::writeGridAsLas(s.services, grd, corvalet::engine::GridToLasRequest{las, "", "-999.25"});
        const double writeSeconds = seconds(t1);
        const double total = seconds(t0);
        // Either failure sets status 1, but the timings are still printed below.
        if (!imported.ok() || !r.ok()) {
            std::fprintf(stderr, "table conversion failed: %s\n", r.describe().c_str());
            status = 1;
        }
        std::size_t values = 0;
        const auto f0 = std::chrono::steady_clock::now();
        // The floor runs in the same process over the same table, straight after the conversion.
        const double sum = plainPass(table, floorOut, values);
        const double floor = seconds(f0);
        std::printf("table %.1f MB, %lld lines, %d rows in the grid -> LAS %.1f MB\n", fileMb(table),
                    static_cast<long long>(kLines), grd.rows() - 4, fileMb(las));
        // The last figure is total / floor. For example, 1.2 s against a floor of 0.3 s prints
        // 4.0x.
        std::printf("  import %.3f s + write %.3f s = %.3f s end to end (limit 1.5 s)   floor %.3f s (%zu values, "
                    "sum %.0f)   %.1fx the floor\n",
                    importSeconds, writeSeconds, total, floor, values, sum, total / floor);
        corvalet::bench::tableRow("ASCII table of 36 MB, 800,000 lines, to LAS (import and write)", total * 1e3, 1500,
                                  floor * 1e3);
        // Going over 1.5 s sets status 1 even when the conversion succeeded.
        if (total > 1.5)
            status = 1;
    }
    {
        // Fresh services for the second conversion, so nothing left in the state by the table
        // conversion carries over.
        Services s;
        const std::string out = dir + "/corvalet-bench-export.las";
        std::string templ;
        const auto t0 = std::chrono::steady_clock::now();
        const corvalet::core::Result r = corvalet::engine::convertAsciiToLasBatch(s.services, exportFile, out, templ);
        const double total = seconds(t0);
        if (!r.ok()) {
            std::fprintf(stderr, "export conversion failed: %s\n", r.describe().c_str());
            status = 1;
        }
        std::size_t values = 0;
        const auto f0 = std::chrono::steady_clock::now();
        const double sum = plainPass(exportFile, floorOut, values);
        const double floor = seconds(f0);
        std::printf("platform export %.1f MB -> LAS %.1f MB: %.3f s   floor %.3f s (%zu values, sum %.0f)   %.1fx "
                    "the floor\n",
                    fileMb(exportFile), fileMb(out), total, floor, values, sum, total / floor);
        // This figure is passed to tableRow with -1 as its limit, and no check here makes status
        // depend on it.
        corvalet::bench::tableRow("platform export of 56 MB to LAS", total * 1e3, -1, floor * 1e3);
        // Only the outputs are removed. The generated inputs stay for the next run.
        std::filesystem::remove(out);
    }
    // peakMb is printed once, after both conversions, as a single figure for the whole process.
    std::printf("peak memory %.0f MB\n", peakMb());
    std::filesystem::remove(las);
    std::filesystem::remove(floorOut);
    return status;
}

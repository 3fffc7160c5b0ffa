// Times the input sample reader on two large synthetic LAS files (one unwrapped, one wrapped,
// 500,000 depth steps each) read into one sample array, beside a plain pass over the same files
// that only splits lines with memchr and parses every blank-separated field with from_chars.
// Prints the peak memory of the process against the size of the inputs.
//   ReaderBench [folder]   (default: the system temp folder)
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "core/AppState.h"
#include "core/FileAnalysis.h"
#include "core/Records.h"
#include "core/SampleMatrix.h"
#include "engine/SampleReader.h"
#include "platform/BusyPointer.h"
#include "platform/EventPump.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using corvalet::bench::peakMb;
using corvalet::bench::seconds;

using corvalet::core::FileInfoRec;

// Returns true when the file is already there or has just been written. An existing file is reused
// as it stands, whatever options wrote it, so the wrapped flag only matters the first time a
// folder is used.
bool ensure(const std::string& path, bool wrapped)
{
    corvalet::bench::SyntheticOptions options;
    options.wrapped = wrapped;
    return std::filesystem::exists(path) || corvalet::bench::writeSyntheticLas(path, options);
}

// The floor: every data byte once through memchr, every field once through from_chars.
double plainParse(const std::string& path, std::int64_t dataStart, std::size_t& values)
{
    // Returns the sum of every field from the data start onward and adds the number of fields to
    // values, which the caller resets. A file that cannot be opened yields 0 and adds nothing.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    // Unbuffered, since the function reads in its own 1 MB blocks and stdio buffering would only
    // add a copy.
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::fseek(f, static_cast<long>(dataStart - 1), SEEK_SET);
    std::vector<char> buf(std::size_t(1) << 20);
    std::size_t have = 0;
    double sum = 0;
    for (;;) {
        // Reads in after the partial line carried to the front of buf. A got of 0 marks end of
        // file and triggers one last pass over what is left.
        const std::size_t got = std::fread(buf.data() + have, 1, buf.size() - have, f);
        const std::size_t end = have + got;
        const char* p = buf.data();
        const char* stop = buf.data() + end;
        for (;;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
            // A line with no newline yet is kept for the next read; only at end of file (got 0) is
            // the remainder parsed as the final line.
            if (!nl && got > 0)
                break;
            const char* lineEnd = nl ? nl : stop;
            const char* q = p;
            while (q < lineEnd) {
                // Blanks and CR both separate fields, so CR LF line ends parse like LF ones.
                while (q < lineEnd && (*q == ' ' || *q == '\r'))
                    ++q;
                const char* b = q;
                while (q < lineEnd && *q != ' ' && *q != '\r')
                    ++q;
                if (q > b) {
                    double v = 0;
                    // A field from_chars cannot parse leaves v at 0 but is still counted.
                    std::from_chars(b, q, v);
                    sum += v;
                    ++values;
                }
            }
            if (!nl) {
                p = stop;
                break;
            }
            p = nl + 1;
        }
        // The unfinished tail moves to the front of buf so the next fread appends to it.
        have = static_cast<std::size_t>(stop - p);
        std::memmove(buf.data(), p, have);
        if (got == 0)
            break;
    }
    std::fclose(f);
    return sum;
}

struct Run {
    double seconds = 0;
    bool ok = true;
};

// Reads input 0 into channels 0 to channelsPerInput-1 and input 1 into the next channelsPerInput,
// over the same strt, stop and step. The time includes filling the matrix with nulls, and a failed
// read is reported while the other input still runs.
Run readBoth(const FileInfoRec inputs[2], corvalet::core::SampleMatrix& matrix, double strt, double stop, double step,
             int channelsPerInput)
{
    // A fresh quiet state and null event pump and pointer for each call keep display work out of
    // the timing.
    corvalet::core::AppState state;
    state.quietMode = true;
    corvalet::platform::NullEventPump pump;
    corvalet::platform::NullPointerDisplay pointer;
    const corvalet::engine::SampleReadServices services{state, pump, pointer};
    Run run;
    const auto t0 = std::chrono::steady_clock::now();
    // Every cell starts as internalNull, so a cell no read reaches holds the null value rather
    // than an earlier run's data.
    matrix.fill(corvalet::core::internalNull);
    for (int s = 0; s < 2; ++s) {
        corvalet::engine::SampleReadRequest rq;
        rq.firstChannel = s * channelsPerInput;
        rq.lastChannel = rq.firstChannel + channelsPerInput - 1;
        rq.strt = strt;
        rq.stop = stop;
        rq.step = step;
        const corvalet::core::Result r = corvalet::engine::readFileIntoArray(services, inputs[s], rq, matrix);
        if (!r.ok()) {
            std::fprintf(stderr, "read failed: %s\n", r.describe().c_str());
            run.ok = false;
        }
    }
    run.seconds = seconds(t0);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const std::string paths[2] = {dir + "/corvalet-bench-plain.las", dir + "/corvalet-bench-wrapped.las"};
    if (!ensure(paths[0], false) || !ensure(paths[1], true)) {
        std::fprintf(stderr, "cannot write the synthetic files in %s\n", dir.c_str());
        return 1;
    }
    FileInfoRec inputs[2];
    double inputMb = 0;
    for (int s = 0; s < 2; ++s) {
        if (!corvalet::core::scanLasFile(inputs[s], paths[s]).ok()) {
            std::fprintf(stderr, "cannot analyse %s\n", paths[s].c_str());
            return 1;
        }
        inputMb += static_cast<double>(std::filesystem::file_size(paths[s])) / (1024.0 * 1024.0);
    }
    // One fewer than the values of a depth step of the first input; both inputs are assumed to
    // share that layout.
    const int channelsPerInput = inputs[0].valuesPerStep - 1;

    // Warm the page cache, so that both figures measure the code and not the disk.
    std::size_t values = 0;
    // The count from this warm-up pass is thrown away, since values is reset before each timed
    // round.
    for (int s = 0; s < 2; ++s)
        plainParse(paths[s], inputs[s].dataStartPos, values);

    // The floor is the fastest of three rounds over both files.
    double floor = 1e9;
    for (int i = 0; i < 3; ++i) {
        values = 0;
        const auto t0 = std::chrono::steady_clock::now();
        double sink = 0;
        for (int s = 0; s < 2; ++s)
            sink += plainParse(paths[s], inputs[s].dataStartPos, values);
        floor = std::min(floor, seconds(t0));
        // Uses the sum so the parses have a visible result and cannot be dropped as unused work.
        if (sink == 0.123)
            std::printf(" ");
    }

    const double strt = inputs[0].strt;
    const double stop = inputs[0].stop;
    const double step = inputs[0].step;
    // Peak before the sample array exists, so the array's share can be told apart from the
    // reader's.
    const double before = peakMb();
    // Rows cover strt to stop at step. With the synthetic defaults (1000 to 63499.875 at 0.125)
    // that is 499,999 + 1 = 500,000 rows.
    corvalet::core::SampleMatrix matrix(2 * channelsPerInput - 1,
                                        static_cast<int>(std::llround(std::fabs((stop - strt) / step))) + 1);
    // best keeps the fastest run, but its ok is ANDed over all runs, so one failed run marks the
    // result FAILED. first keeps run one, which also pays for touching the newly allocated matrix.
    Run best{1e9, true};
    Run first{};
    for (int i = 0; i < 3; ++i) {
        const Run r = readBoth(inputs, matrix, strt, stop, step, channelsPerInput);
        if (i == 0)
            first = r;
        if (r.seconds < best.seconds)
            best = r;
        best.ok = best.ok && r.ok;
    }
    const double peakDirect = peakMb();
    // The same two files averaged onto twice the step (two input rows per output row).
    corvalet::core::SampleMatrix half(2 * channelsPerInput - 1,
                                      static_cast<int>(std::llround(std::fabs((stop - strt) / (2 * step)))) + 1);
    // At twice the step the defaults give llround(249,999.5) = 250,000, plus one row. averaged
    // keeps only the fastest time and the ANDed ok.
    Run averaged{1e9, true};
    for (int i = 0; i < 3; ++i) {
        const Run r = readBoth(inputs, half, strt, stop, 2 * step, channelsPerInput);
        averaged.seconds = std::min(averaged.seconds, r.seconds);
        averaged.ok = averaged.ok && r.ok;
    }
    // This peak also covers the averaged run's array, so it is at least peakDirect.
    const double peak = peakMb();

    std::printf("inputs: %s (%s) and %s (%s), %.1f MB together, %zu values\n", paths[0].c_str(),
                inputs[0].wrapText.c_str(), paths[1].c_str(), inputs[1].wrapText.c_str(), inputMb, values);
    std::printf("floor  plain memchr + from_chars pass over both  best %7.1f ms\n", floor * 1e3);
    std::printf("reader readFileIntoArray, both, direct           best %7.1f ms (first %7.1f ms)  %s\n",
                best.seconds * 1e3, first.seconds * 1e3, best.ok ? "ok" : "FAILED");
    std::printf("reader readFileIntoArray, both, averaged onto 2x best %7.1f ms  %s\n", averaged.seconds * 1e3,
                averaged.ok ? "ok" : "FAILED");
    std::printf("memory %d channels x %d rows: peak RSS %.1f MB after the direct reads = %.2f x the inputs "
                "(%.1f MB before the array; %.1f MB with the averaged run's array and work rows)\n",
                matrix.channelCount(), matrix.rowCount(), peakDirect, peakDirect / inputMb, before, peak);
    corvalet::bench::tableRow("sample reader, two 55 MB inputs (unwrapped and wrapped), direct", best.seconds * 1e3, -1,
                              floor * 1e3);
    corvalet::bench::tableRow("sample reader, the same two inputs averaged onto twice the step", averaged.seconds * 1e3,
                              -1, floor * 1e3);
    // Exit 1 when any reader run failed; the floor and memory figures do not affect it.
    return best.ok && averaged.ok ? 0 : 1;
}

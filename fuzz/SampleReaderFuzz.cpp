// The combine run's sample reader on an input that the analysis accepted: onto grids finer and
// coarser than the input's step (direct and averaging reads), blank-separated or in fixed columns,
// into as many channels as the fuzzer chooses (more or fewer than the file holds). A read either
// fills the array or fails with its reason; row 0 and the channels outside the request are never
// written. A file cut short after its analysis is read as far as it goes; one removed after it
// fails the read.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "core/AppState.h"
#include "core/FileAnalysis.h"
#include "core/Records.h"
#include "core/SampleMatrix.h"
#include "engine/SampleReader.h"
#include "platform/BusyPointer.h"
#include "platform/EventPump.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace corvalet;

constexpr int kMaxRows = 4000;
constexpr double kSentinel = -12345.678; // never read from a file of the fuzzer's making by chance

} // namespace

CORVALET_FUZZ_TARGET(SampleReader)
{
    auto& env = fuzz::environment();
    static core::AppState state = [] {
        core::AppState s;
        core::initGlobals(s);
        s.quietMode = true;
        return s;
    }();
    static platform::NullEventPump pump;
    static platform::NullPointerDisplay pointer;
    corvalet::fuzz::FuzzInput provider(data, size);
    static constexpr double kStepFactors[] = {1.0, 0.5, 2.0, 3.0, 4.0, 1.7, 0.3, 10.0};
    const double factor = kStepFactors[provider.pick(0, 7)];
    const int shift = provider.pick(-3, 3);
    const int channels = provider.pick(1, 6);
    const int first = provider.pick(0, channels - 1);
    const int last = provider.pick(first, channels - 1);
    const int width = provider.flag() ? 0 : provider.pick(1, 16);
    // Sometimes the file changes between its analysis and the read, as a file on a share may:
    // cut short at some point, or gone.
    const int change = provider.pick(0, 7);
    const int cutPercent = provider.pick(0, 100);
    const std::string text = provider.rest();
    const std::string path = env.scratch.put("input.las", text);

    core::FileInfoRec rec;
    if (!core::scanLasFile(rec, path).ok())
        return 0;
    if (change == 1)
        env.scratch.put("input.las", std::string_view(text).substr(0, text.size() * std::size_t(cutPercent) / 100));
    else if (change == 2)
        std::filesystem::remove(path);
    const double step = std::fabs(rec.step) * factor;
    if (!std::isfinite(step) || step <= 0 || !std::isfinite(rec.lowDepth) || !std::isfinite(rec.highDepth))
        return 0;
    const double span = (rec.highDepth - rec.lowDepth) / step;
    if (!std::isfinite(span) || span > kMaxRows)
        return 0;
    const int rows = int(std::llround(span)) + 1;

    engine::SampleReadRequest request;
    request.firstChannel = first;
    request.lastChannel = last;
    request.strt = rec.lowDepth + shift * step;
    request.stop = request.strt + (rows - 1) * step;
    request.step = step;
    request.columnWidth = width;
    core::SampleMatrix matrix(channels - 1, rows, kSentinel);
    state.userCancelled = false;
    const engine::SampleReadServices services{state, pump, pointer};
    const core::Result read = engine::readFileIntoArray(services, rec, request, matrix);
    FUZZ_EXPECT(read.ok() || read.failed());
    if (change == 2)
        FUZZ_EXPECT(read.failed());
    if (read.failed())
        FUZZ_EXPECT(!read.message.empty());
    FUZZ_EXPECT(matrix.channelCount() == channels && matrix.rowCount() == rows + 1);
    for (int c = 0; c < channels; ++c) {
        FUZZ_EXPECT(matrix(c, 0) == kSentinel);
        if (c < first || c > last)
            for (int r = 1; r <= rows; ++r)
                FUZZ_EXPECT(matrix(c, r) == kSentinel);
    }
    return 0;
}

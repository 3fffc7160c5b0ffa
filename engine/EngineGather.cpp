// Gathering the inputs' samples into dataMatrix: each loaded input's curves take the next block
// of channels, the curve records learn which of them feed the new file and over which interval,
// and after each input is read its gaps are treated, the rows outside its curves' limits cleared
// and its curves shifted by their depth offsets.
#include "core/AppState.h"
#include "core/FileUtils.h"
#include "engine/CombineParts.h"
#include "engine/SampleReader.h"
#include "manipulate/InputSlots.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace corvalet::engine::combine {

using core::Result;

namespace {

constexpr double kOpen = 0; // a curve record's limit that leaves its end open

bool usedSlot(const core::AppState& state, int slot)
{
    return !state.fileInfo[std::size_t(slot)].filePath.empty();
}

// A feed's interval end: "" and "0" leave it open.
bool openEnd(const std::string& text, double value)
{
    return platform::trimBlanks(text).empty() || value == 0;
}

bool feeds(const manipulate::ChannelFeed& feed, int slotCurves)
{
    if (feed.curve < 1 || feed.curve > slotCurves)
        return false;
    const std::string_view mnemonic = platform::trimBlanks(feed.mnemonic);
    return !mnemonic.empty() && !platform::equalsNoCase(mnemonic, manipulate::kNoFunction);
}

// Which curves feed the new file, where their samples go and the depth interval they fill: the
// union of the intervals of every channel a curve feeds, so that limiting the curve never takes
// a sample from a channel that wants it.
void prepareCurveRecords(Run& run)
{
    core::AppState& state = run.state;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        std::vector<core::CurveInfoRec>& curves = state.curveInfo[std::size_t(k)];
        for (std::size_t j = 0; j < curves.size(); ++j) {
            core::CurveInfoRec& curve = curves[j];
            curve.selected = false;
            curve.outChannel = j == 0 ? -1 : run.slotBase[std::size_t(k)] + static_cast<int>(j) - 1;
            curve.fromDepth = static_cast<float>(kOpen);
            curve.toDepth = static_cast<float>(kOpen);
        }
        if (run.slotCurves[std::size_t(k)] == 0)
            continue;
        constexpr double inf = std::numeric_limits<double>::infinity();
        std::vector<double> from(curves.size(), inf);
        std::vector<double> to(curves.size(), -inf);
        for (const manipulate::OutputChannel& channel : run.channels) {
            const manipulate::ChannelFeed& feed = channel.feeds[std::size_t(k)];
            if (!feeds(feed, run.slotCurves[std::size_t(k)]))
                continue;
            const std::size_t j = static_cast<std::size_t>(feed.curve);
            curves[j].selected = true;
            double a = openEnd(feed.fromText, feed.from) ? -inf : feed.from;
            double b = openEnd(feed.toText, feed.to) ? inf : feed.to;
            if (a > b)
                std::swap(a, b);
            from[j] = std::min(from[j], a);
            to[j] = std::max(to[j], b);
        }
        for (std::size_t j = 1; j < curves.size(); ++j) {
            core::CurveInfoRec& curve = curves[j];
            if (!curve.selected)
                continue;
            curve.fromDepth = static_cast<float>(std::isfinite(from[j]) ? from[j] : kOpen);
            curve.toDepth = static_cast<float>(std::isfinite(to[j]) ? to[j] : kOpen);
        }
    }
}

// Moves a selected curve's samples by its depth offset, a whole number of rows: a positive offset
// moves them deeper (to later rows). Rows a shift empties are NULL; samples shifted past either
// end are dropped.
void depthOffsetCurves(Run& run, const std::vector<core::CurveInfoRec>& curves)
{
    core::SampleMatrix& m = run.state.dataMatrix;
    for (const core::CurveInfoRec& curve : curves) {
        if (!curve.selected || curve.depthOffset == 0 || curve.outChannel < 0 || curve.outChannel > m.channelUpper())
            continue;
        const std::int64_t rows = std::llabs(platform::roundHalfEven(curve.depthOffset / run.settings.step));
        if (rows == 0)
            continue;
        const std::span<double> s = m.channel(curve.outChannel).subspan(1);
        const std::size_t n = s.size();
        const auto k = static_cast<std::ptrdiff_t>(std::min<std::int64_t>(rows, static_cast<std::int64_t>(n)));
        if (curve.depthOffset > 0) {
            std::move_backward(s.begin(), s.end() - k, s.end());
            std::fill(s.begin(), s.begin() + k, core::internalNull);
        } else {
            std::move(s.begin() + k, s.end(), s.begin());
            std::fill(s.end() - k, s.end(), core::internalNull);
        }
    }
}

} // namespace

Result gatherSamples(Run& run, bool firstInputOnly)
{
    core::AppState& state = run.state;
    const Settings& s = run.settings;

    // Each loaded input's curves take the next block of channels, in slot order.
    int channels = 0;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        run.slotBase[std::size_t(k)] = channels;
        run.slotCurves[std::size_t(k)] = 0;
        if (!usedSlot(state, k))
            continue;
        const int n = manipulate::slotCurveCount(state, k);
        if (k > 0 && n == 0)
            continue;
        run.slotCurves[std::size_t(k)] = n;
        channels += n;
    }
    state.dataMatrix.redim(std::max(channels, 1) - 1, run.rows, core::internalNull);
    prepareCurveRecords(run);

    const SampleReadServices reading{state, run.services.pump, run.services.pointer};
    NullFillTechnique technique = s.technique;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
        if (input.filePath.empty() || (k > 0 && run.slotCurves[std::size_t(k)] == 0))
            continue;
        const int first = run.slotBase[std::size_t(k)];
        const int last = first + run.slotCurves[std::size_t(k)] - 1;
        state.progressText = "Loading " + input.filePath + " ...";
        SampleReadRequest request;
        request.firstChannel = first;
        request.lastChannel = last;
        request.strt = s.low;
        request.stop = s.low + (run.rows - 1) * s.step;
        request.step = s.step;
        request.columnWidth = s.columnWidth;
        // An input in another depth unit than the new file's range is converted as it is read.
        const double depthFactor = manipulate::inputDepthFactor(input, s.runDepthUnit, state.unitLibrary);
        request.depthFactor = depthFactor;
        const bool present = core::fileExists(input.filePath);
        Result read = readFileIntoArray(reading, k, request, state.dataMatrix);
        if (read.cancelled())
            return read;
        if (!read)
            return run.fail(present ? runError::ReadFailed : runError::FileNotFound, std::move(read));
        if (firstInputOnly)
            return Result::done();

        state.progressText.clear();
        ReadInput gaps;
        gaps.fileName = core::fileNameOfPath(input.filePath);
        gaps.step = input.step / depthFactor;
        gaps.firstChannel = first;
        gaps.lastChannel = last;
        gaps.curves = &state.curveInfo[std::size_t(k)];
        if (treatInputGaps(state, run.services.dialogs, technique, gaps, OutputDepths{s.low, s.step}) !=
            core::Outcome::Done)
            return run.fail(runError::Overflow,
                            "The gaps of " + gaps.fileName + " could not be filled: a filled value overflowed.",
                            input.filePath);
        depthOffsetCurves(run, state.curveInfo[std::size_t(k)]);
        if (run.cancelled())
            return Result::cancellation();
    }
    return Result::done();
}

} // namespace corvalet::engine::combine

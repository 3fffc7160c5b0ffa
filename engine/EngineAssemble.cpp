// The output channels of the new file: each channel of the one output-channel list takes the
// samples of the input curves that feed it over their intervals, then goes through its curve
// function, its unit conversion and the KVZ filter.
#include "core/AppState.h"
#include "engine/ChannelSteps.h"
#include "engine/CombineParts.h"
#include "functions/CurveFunctionTable.h"
#include "manipulate/InputSlots.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvalet::engine::combine {

using core::Result;

namespace {

bool openEnd(const std::string& text, double value)
{
    return platform::trimBlanks(text).empty() || value == 0;
}

// Rows first..last of the grid that a feed's interval covers; false when it covers none.
bool feedRows(const Run& run, const manipulate::ChannelFeed& feed, int& first, int& last)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double a = openEnd(feed.fromText, feed.from) ? -inf : feed.from;
    double b = openEnd(feed.toText, feed.to) ? inf : feed.to;
    if (a > b)
        std::swap(a, b);
    const Settings& s = run.settings;
    const auto rowOf = [&](double depth, std::int64_t open) {
        return std::isfinite(depth) ? platform::roundHalfEven((depth - s.low) / s.step) + 1 : open;
    };
    const std::int64_t from = rowOf(a, 1);
    const std::int64_t to = rowOf(b, run.rows);
    if (to < 1 || from > run.rows)
        return false;
    first = static_cast<int>(std::max<std::int64_t>(from, 1));
    last = static_cast<int>(std::min<std::int64_t>(to, run.rows));
    return first <= last;
}

bool feeds(const manipulate::ChannelFeed& feed, int slotCurves)
{
    if (feed.curve < 1 || feed.curve > slotCurves)
        return false;
    const std::string_view mnemonic = platform::trimBlanks(feed.mnemonic);
    return !mnemonic.empty() && !platform::equalsNoCase(mnemonic, manipulate::kNoFunction);
}

} // namespace

Result assembleChannels(Run& run)
{
    core::AppState& state = run.state;
    core::SampleMatrix& gathered = state.dataMatrix;
    const int count = static_cast<int>(run.channels.size());
    state.progressText = "Building the new channels ...";
    run.channelSamples.reshape(count - 1, run.rows, core::internalNull);

    for (int j = 0; j < count; ++j) {
        const manipulate::OutputChannel& channel = run.channels[std::size_t(j)];
        run.channelSamples.holdRows(j, 0, run.rows);
        const std::span<double> out = run.channelSamples.channel(j);
        // Slot by slot; where intervals overlap, a later input's sample takes the place of an
        // earlier one's, but a missing sample never hides one that is there.
        for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
            const manipulate::ChannelFeed& feed = channel.feeds[std::size_t(k)];
            if (!feeds(feed, run.slotCurves[std::size_t(k)]))
                continue;
            const int source = run.slotBase[std::size_t(k)] + feed.curve - 1;
            int first = 0;
            int last = 0;
            if (source > gathered.channelUpper() || !feedRows(run, feed, first, last))
                continue;
            // Only the rows the curve holds can hold its samples.
            const std::span<const double> in = gathered.channel(source);
            const int held = gathered.firstHeldRow(source);
            first = std::max(first, held);
            last = std::min(last, held + static_cast<int>(in.size()) - 1);
            for (int r = first; r <= last; ++r) {
                const double v = in[std::size_t(r - held)];
                if (v != core::internalNull)
                    out[std::size_t(r)] = v;
            }
        }
        // The curves no later channel takes samples from are done with.
        for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
            const manipulate::ChannelFeed& feed = channel.feeds[std::size_t(k)];
            if (!feeds(feed, run.slotCurves[std::size_t(k)]))
                continue;
            const std::size_t source = static_cast<std::size_t>(run.slotBase[std::size_t(k)] + feed.curve - 1);
            if (source < run.gathered.size() && run.gathered[source].lastUse <= j &&
                static_cast<int>(source) <= gathered.channelUpper())
                gathered.release(static_cast<int>(source));
        }
        state.progressFraction = static_cast<float>(j + 1) / static_cast<float>(2 * count);
        if (run.cancelled())
            return Result::cancellation();
    }

    state.progressText = "Applying curve functions and unit conversions ...";
    ChannelStepOptions options;
    options.kvzFilter = run.settings.kvz;
    options.countRates = run.services.countRates;
    std::vector<double> scratch;
    const functions::FunctionTables tables{state.unitLibrary, state, state};
    for (int j = 0; j < count; ++j) {
        const manipulate::OutputChannel& channel = run.channels[std::size_t(j)];
        const OutputChannelSettings columnSettings = outputChannelSettings(run.srd4, channel.column);
        const std::span<double> samples = run.channelSamples.channel(j).subspan(1);
        Result done = processChannelSamples(columnSettings, samples, tables, options, scratch);
        if (!done)
            return run.fail(runError::InvalidSetting, std::move(done));
        state.progressFraction = 0.5f + static_cast<float>(j + 1) / static_cast<float>(2 * count);
        if (run.cancelled())
            return Result::cancellation();
    }
    return Result::done();
}

} // namespace corvalet::engine::combine

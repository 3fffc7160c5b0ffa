// Gathering the inputs' samples into dataMatrix: each loaded input's curves take the next block
// of channels, the curve records learn which of them feed the new file and over which interval,
// and after each input is read its gaps are treated, the rows outside its curves' limits cleared
// and its curves shifted by their depth offsets.
#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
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
using core::shortNumber;

namespace {

constexpr double kOpen = 0; // a curve record's limit that leaves its end open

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

// Which curves of slot k feed the new file, and the depth interval each fills: the union of the
// intervals of every channel it feeds, so that limiting the curve never takes a sample from a
// channel that wants it. Element j for curve j; an end is infinite where it stays open.
struct CurveIntervals {
    std::vector<char> fed;
    std::vector<double> from;
    std::vector<double> to;
    [[nodiscard]] bool feeds(std::size_t j) const { return fed[j] != 0; }
};

CurveIntervals curveIntervals(const Run& run, int k)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::size_t n = run.state.curveInfo[std::size_t(k)].size();
    CurveIntervals in{std::vector<char>(n, 0), std::vector<double>(n, inf), std::vector<double>(n, -inf)};
    if (run.slotCurves[std::size_t(k)] == 0)
        return in;
    for (const manipulate::OutputChannel& channel : run.channels) {
        const manipulate::ChannelFeed& feed = channel.feeds[std::size_t(k)];
        if (!feeds(feed, run.slotCurves[std::size_t(k)]))
            continue;
        const std::size_t j = static_cast<std::size_t>(feed.curve);
        in.fed[j] = 1;
        double a = openEnd(feed.fromText, feed.from) ? -inf : feed.from;
        double b = openEnd(feed.toText, feed.to) ? inf : feed.to;
        if (a > b)
            std::swap(a, b);
        in.from[j] = std::min(in.from[j], a);
        in.to[j] = std::max(in.to[j], b);
    }
    return in;
}

// Which curves feed the new file, where their samples go and the depth interval they fill.
void prepareCurveRecords(Run& run)
{
    core::AppState& state = run.state;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        std::vector<core::CurveInfoRec>& curves = state.curveInfo[std::size_t(k)];
        const CurveIntervals in = curveIntervals(run, k);
        for (std::size_t j = 0; j < curves.size(); ++j) {
            core::CurveInfoRec& curve = curves[j];
            curve.selected = j > 0 && in.feeds(j);
            curve.outChannel = j == 0 ? -1 : run.slotBase[std::size_t(k)] + static_cast<int>(j) - 1;
            curve.fromDepth = static_cast<float>(curve.selected && std::isfinite(in.from[j]) ? in.from[j] : kOpen);
            curve.toDepth = static_cast<float>(curve.selected && std::isfinite(in.to[j]) ? in.to[j] : kOpen);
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
        const std::int64_t most = m.rowCount();
        const long long by = static_cast<long long>(std::min(rows, most));
        m.moveRows(curve.outChannel, curve.depthOffset > 0 ? by : -by);
    }
}

// The row of the new grid a depth falls on, kept within -1 .. rows + 2 so that it can be moved a
// row or two and still be counted in.
long long gridRowOf(const Run& run, double depth)
{
    const double x = std::nearbyint((depth - run.settings.low) / run.settings.step) + 1;
    if (std::isnan(x))
        return 1;
    return static_cast<long long>(std::clamp(x, -1.0, static_cast<double>(run.rows) + 2));
}

// Whether slot k's gaps are filled Flat Top with the run's technique as it stands, which fills a
// curve down from its last sample to the end of its interval.
bool fillsFlatTop(const Run& run, int k, NullFillTechnique technique)
{
    const core::FileInfoRec& input = run.state.fileInfo[std::size_t(k)];
    const double depthFactor = manipulate::inputDepthFactor(input, run.settings.runDepthUnit, run.state.unitLibrary);
    return technique == NullFillTechnique::FlatTop &&
           gapActionFor(input.step / depthFactor, run.settings.step) == GapAction::UseChosen;
}

// What slot k's curves hold in dataMatrix: the rows of the input's data (from its first to its
// last depth step, a row or two more for the rounding of those depths), and with Flat Top the
// rows down to the end of each curve's interval too.
void planSlot(const Run& run, int k, bool flatTop, std::vector<GatheredCurve>& plan)
{
    const core::AppState& state = run.state;
    const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
    const double depthFactor = manipulate::inputDepthFactor(input, run.settings.runDepthUnit, state.unitLibrary);
    const double a = std::min(input.firstDataDepth, input.lastDataDepth) / depthFactor;
    const double b = std::max(input.firstDataDepth, input.lastDataDepth) / depthFactor;
    // The depths were kept to four decimals.
    const long long dataFirst = gridRowOf(run, a - 0.0001) - 2;
    const long long dataLast = gridRowOf(run, b + 0.0001) + 2;
    const CurveIntervals in = curveIntervals(run, k);
    for (int j = 1; j <= run.slotCurves[std::size_t(k)]; ++j) {
        GatheredCurve& curve = plan[std::size_t(run.slotBase[std::size_t(k)] + j - 1)];
        curve.used = in.feeds(std::size_t(j));
        long long last = dataLast;
        if (flatTop) {
            // The interval's end as the curve record keeps it, in single precision, where 0
            // leaves it open.
            const float to = static_cast<float>(in.to[std::size_t(j)]);
            last = std::max(last, std::isfinite(to) && to != 0 ? gridRowOf(run, to) + 2 : run.rows);
        }
        curve.firstRow = static_cast<int>(std::max<long long>(dataFirst, 1));
        curve.lastRow = static_cast<int>(std::min<long long>(last, run.rows));
    }
}

std::string numberOf(long long n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool feedsTheNewFile(const std::vector<core::CurveInfoRec>& curves)
{
    return std::any_of(curves.begin(), curves.end(), [](const core::CurveInfoRec& c) { return c.selected; });
}

// What ~W STEP says, for a note that puts it beside the data's step.
std::string wellStepPhrase(const core::FileInfoRec& input, const std::string& unitText)
{
    const std::string_view text = platform::trimBlanks(input.wellStepText);
    double value = 0;
    if (text.empty())
        return "is missing";
    if (!platform::strictNumber(text, value) && input.wellStep == 0)
        return "is " + platform::quotedValue(text) + ", which is not a number";
    if (input.wellStep == 0)
        return "is 0";
    return "is " + shortNumber(std::fabs(input.wellStep)) + unitText;
}

// What the read of input `k` found that the new file does not show: told to the user when the run
// ends. Not one step of an input on the new file's rows fails an unattended run, whose user would
// otherwise take the file for one that holds the input.
Result noteWhatTheReadFound(Run& run, int k, const SampleReadReport& report)
{
    if (!run.services.reportInputs)
        return Result::done();
    const core::AppState& state = run.state;
    const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
    const Settings& s = run.settings;
    const std::string name = core::fileNameOfPath(input.filePath);
    const std::string unit = manipulate::inputDepthUnit(input, state.unitLibrary);
    const std::string unitText = unit.empty() ? std::string() : " " + unit;
    const std::string runUnit = s.runDepthUnit.empty() ? std::string() : " " + s.runDepthUnit;
    const bool feeds = feedsTheNewFile(state.curveInfo[std::size_t(k)]);

    if (!input.indexUnitNote.empty())
        run.notes.push_back("The ~W range of " + name + " " + input.indexUnitNote + ".");
    if (!input.rangeNote.empty())
        run.notes.push_back("The ~W range of " + name + " " + input.rangeNote +
                            ": the first and last depth of its data, " + shortNumber(input.firstDataDepth) + " and " +
                            shortNumber(input.lastDataDepth) + ", stood in its place.");

    if (input.stepFromData) {
        // Depths within 1 % of their spacing but off the rows of that step by more than the
        // decimals written show: each went to the row nearest it.
        const double off = report.furthestOffRow;
        const bool offRows = off >= 0.5 * std::pow(10.0, -s.decimals) && shortNumber(off) != "0";
        run.notes.push_back(
            "The ~W STEP of " + name + " " + wellStepPhrase(input, unitText) + ", but its depths lie " +
            shortNumber(std::fabs(input.step)) + unitText + " apart: it was read at that step" +
            (offRows ? ", each sample at the row nearest its depth (up to " + shortNumber(off) + runUnit + " from it)."
                     : std::string(".")));
    }

    if (report.stepsOnGrid == 0 && feeds) {
        const std::string text = "Not one depth step of " + name + " lies within the new file's depths from " +
                                 shortNumber(s.low) + " to " + shortNumber(s.low + (run.rows - 1) * s.step) + runUnit +
                                 (report.steps > 0 ? " (its data run from " + shortNumber(report.firstDepth) + " to " +
                                                         shortNumber(report.lastDepth) + unitText + ")"
                                                   : " (it holds no data)") +
                                 ", so the new file holds none of its samples.";
        if (run.quiet())
            return run.fail(runError::InvalidSetting, text);
        run.notes.push_back(text);
    }

    // A line whose depth lies outside the data's own (a last line of 69.69 after 8420 to 8424, a
    // depth of -999.25) has no row in the new file. The steps a range the user chose leaves out
    // are left out as chosen, without a word.
    if (report.strays > 0 && report.stepsOnGrid > 0 && feeds)
        run.notes.push_back(numberOf(report.strays, "depth step", "depth steps") + " of " + name +
                            (report.strays == 1 ? " lies" : " lie") + " outside the depths of its data from " +
                            shortNumber(input.firstDataDepth) + " to " + shortNumber(input.lastDataDepth) + unitText +
                            (report.strays == 1 ? " and is" : " and are") +
                            " not in the new file; the first is on line " + std::to_string(report.firstStrayLine) +
                            ", at " + shortNumber(report.firstStrayDepth) + unitText + ".");

    // An input read at a coarser step than its own: how its samples were combined.
    const double depthFactor = manipulate::inputDepthFactor(input, s.runDepthUnit, state.unitLibrary);
    const double ownStep = std::fabs(core::sampleRateOf(input) / depthFactor);
    const bool coarser = feeds && report.stepsOnGrid > 0 && ownStep > 0 && s.step > ownStep * (1 + 1e-9);
    if (coarser) {
        const ReadPlan plan = planSampleRead(ownStep, s.step);
        std::string text = name + " was read at the new file's step of " + shortNumber(s.step) + runUnit +
                           ", coarser than its own of " + shortNumber(ownStep) + runUnit + ": ";
        if (plan.averaging)
            text += "each row of the new file holds the mean of the " + std::to_string(plan.ratio) + " samples of " +
                    name + " around its depth that are not NULL.";
        else
            text += "each sample went to the row nearest its depth, and where two fell on one row the later one "
                    "stays" +
                    (report.crowded > 0 ? " (" + numberOf(report.crowded, "sample", "samples") + " of " + name +
                                              (report.crowded == 1 ? " was" : " were") + " left out that way)"
                                        : std::string()) +
                    ".";
        run.notes.push_back(text);
    }

    // An input read at a finer step than its own has its rows between samples filled: values the
    // input does not hold.
    if (feeds && report.stepsOnGrid > 0 && ownStep > 0 && gapActionFor(ownStep, s.step) == GapAction::ForceLinear)
        run.notes.push_back(name + ", whose depths lie " + shortNumber(ownStep) + runUnit +
                            " apart, was read at the new file's finer step of " + shortNumber(s.step) + runUnit +
                            ": the rows between its samples were filled along straight lines from one sample to "
                            "the next.");

    if (report.notNumbers > 0)
        run.notes.push_back(numberOf(report.notNumbers, "sample", "samples") + " of " + name +
                            (report.notNumbers == 1 ? " is not a number and was" : " are not numbers and were") +
                            " written as NULL; the first is " + platform::quotedValue(report.firstNotNumber) +
                            " on line " + std::to_string(report.firstNotNumberLine) + ".");

    if (report.merged > 0)
        run.notes.push_back(numberOf(report.merged, "depth step", "depth steps") + " of " + name +
                            (report.merged == 1 ? " repeats a depth or runs" : " repeat a depth or run") +
                            " against the order of its depths and shared a row of the new file with an earlier "
                            "step (the last one stays); the first is on line " +
                            std::to_string(report.firstMergedLine) + ", at " + shortNumber(report.firstMergedDepth) +
                            unitText + ".");

    // Data that follow their STEP but from another start than the new rows: each sample went to
    // the nearest row, that far from its own depth.
    if (report.offRows != 0)
        run.notes.push_back("The depth steps of " + name + " lie " + shortNumber(std::fabs(report.offRows)) + runUnit +
                            " off the rows of the new file, from its first depth " + shortNumber(report.firstDepth) +
                            unitText + " on the row of " + shortNumber(report.firstRowDepth) + runUnit +
                            ": each sample went to the nearest row, not to its own depth.");

    // Steps that went on in the file's order but off the rows of its STEP, and those that came
    // closer to the step before than the new file's step: all but the last of those that share a
    // row are lost.
    const auto stepsToldWithTheFirst = [&](long long count, const std::string& what, std::int64_t line, double depth) {
        return numberOf(count, "depth step", "depth steps") + " of " + name + (count == 1 ? " lies " : " lie ") + what +
               "; the first is on line " + std::to_string(line) + ", at " + shortNumber(depth) + unitText + ".";
    };
    if (report.crowded > 0 && !coarser) {
        const std::string what = "closer to the step before than the new file's step of " + shortNumber(s.step) +
                                 runUnit + " and shared " + (report.crowded == 1 ? "its" : "their") +
                                 " row (the last one stays)";
        // At a step nobody chose, no sample is lost without a word before the file is written.
        if (feeds && !s.stepChosen) {
            const std::string why = stepsToldWithTheFirst(
                report.crowded,
                "closer to the step before than the new file's step of " + shortNumber(s.step) + runUnit +
                    ", so that each shares a row with the step before it and only the last of them is written",
                report.firstCrowdedLine, report.firstCrowdedDepth);
            if (Result answer = askToShareRows(run, k, why); !answer)
                return answer;
        }
        run.notes.push_back(
            stepsToldWithTheFirst(report.crowded, what, report.firstCrowdedLine, report.firstCrowdedDepth));
    }
    if (report.moved > 0) {
        // Nor is a sample written away from its depth without a word at a step nobody chose.
        if (feeds && !s.stepChosen) {
            const std::string why =
                stepsToldWithTheFirst(report.moved,
                                      "between the rows of the new file's step of " + shortNumber(s.step) + runUnit +
                                          ", so that each is written at the nearest row, not at its own depth",
                                      report.firstMovedLine, report.firstMovedDepth);
            if (Result answer = askToShareRows(run, k, why); !answer)
                return answer;
        }
        run.notes.push_back(stepsToldWithTheFirst(report.moved,
                                                  "between the rows of its STEP and went to the nearest row of the "
                                                  "new file",
                                                  report.firstMovedLine, report.firstMovedDepth));
    }
    return Result::done();
}

} // namespace

bool inputFeedsTheNewFile(const Run& run, int k)
{
    if (!manipulate::slotUsed(run.state, k))
        return false;
    const int curves = manipulate::slotCurveCount(run.state, k);
    return std::any_of(run.channels.begin(), run.channels.end(), [&](const manipulate::OutputChannel& channel) {
        return feeds(channel.feeds[std::size_t(k)], curves);
    });
}

std::vector<GatheredCurve> planGathering(Run& run)
{
    const core::AppState& state = run.state;
    // Each loaded input's curves take the next block of channels, in slot order.
    int channels = 0;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        run.slotBase[std::size_t(k)] = channels;
        run.slotCurves[std::size_t(k)] = 0;
        if (!manipulate::slotUsed(state, k))
            continue;
        const int n = manipulate::slotCurveCount(state, k);
        if (k > 0 && n == 0)
            continue;
        run.slotCurves[std::size_t(k)] = n;
        channels += n;
    }
    std::vector<GatheredCurve> plan(static_cast<std::size_t>(std::max(channels, 1)));
    // The gap filling of each input as far as it can be known before anything is read.
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        if (run.slotCurves[std::size_t(k)] == 0)
            continue;
        planSlot(run, k, fillsFlatTop(run, k, run.settings.technique), plan);
    }
    for (std::size_t j = 0; j < run.channels.size(); ++j) {
        for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
            const manipulate::ChannelFeed& feed = run.channels[j].feeds[std::size_t(k)];
            if (feeds(feed, run.slotCurves[std::size_t(k)]))
                plan[std::size_t(run.slotBase[std::size_t(k)] + feed.curve - 1)].lastUse = static_cast<int>(j);
        }
    }
    return plan;
}

Result gatherSamples(Run& run, bool firstInputOnly)
{
    core::AppState& state = run.state;
    const Settings& s = run.settings;

    run.gathered = planGathering(run);
    const int channels = static_cast<int>(run.gathered.size());
    // The curves hold nothing until their input is read: a curve no channel wants never does.
    state.dataMatrix.reshape(channels - 1, run.rows, core::internalNull);
    for (int c = 0; c < channels; ++c)
        if (!run.gathered[std::size_t(c)].used)
            state.dataMatrix.release(c);
    prepareCurveRecords(run);

    const SampleReadServices reading{state, run.services.pump, run.services.pointer};
    NullFillTechnique technique = s.technique;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
        if (input.filePath.empty() || (k > 0 && run.slotCurves[std::size_t(k)] == 0))
            continue;
        const int first = run.slotBase[std::size_t(k)];
        const int last = first + run.slotCurves[std::size_t(k)] - 1;
        // The rows the curves hold are known once the technique the input is filled with is.
        planSlot(run, k, fillsFlatTop(run, k, technique), run.gathered);
        for (int c = first; c <= last; ++c) {
            const GatheredCurve& curve = run.gathered[std::size_t(c)];
            if (curve.used)
                state.dataMatrix.holdRows(c, curve.firstRow, curve.lastRow);
        }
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
        request.curves = &state.curveInfo[std::size_t(k)];
        const bool present = core::fileExists(input.filePath);
        SampleReadReport report;
        Result read = readFileIntoArray(reading, k, request, state.dataMatrix, &report);
        if (read.cancelled())
            return read;
        if (!read) {
            read.message += manipulate::laterVersionRemark(input.versText);
            return run.fail(present ? runError::ReadFailed : runError::FileNotFound, std::move(read));
        }
        if (firstInputOnly)
            return Result::done();
        if (Result told = noteWhatTheReadFound(run, k, report); !told)
            return told;

        state.progressText.clear();
        ReadInput gaps;
        gaps.fileName = core::fileNameOfPath(input.filePath);
        gaps.step = core::sampleRateOf(input) / depthFactor;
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

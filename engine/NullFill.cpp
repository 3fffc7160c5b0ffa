#include "engine/NullFill.h"

#include "core/AppState.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace corvalet::engine {

namespace {

bool isNull(double value)
{
    return value == nullSample;
}

// The held rows of a channel from row 1 on: row 0 is never looked at.
std::span<double> rowsFromOne(core::SampleMatrix& m, int c)
{
    const std::span<double> held = m.channel(c);
    return m.firstHeldRow(c) == 0 && !held.empty() ? held.subspan(1) : held;
}

// Fills the inner gaps of consecutive rows, those of at most `longest` rows when it is 0 or more;
// false when a value overflows. Every row outside them is NULL, so the gaps between their samples
// are all the gaps there are.
bool fillLinear(std::span<double> m, int longest)
{
    const int last = static_cast<int>(m.size()) - 1;
    int p = 0;
    while (true) {
        int s = p;
        while (s <= last - 1 && !(!isNull(m[s]) && isNull(m[s + 1])))
            ++s;
        if (s > last - 1)
            return true;
        int e = s;
        while (e <= last - 1 && !(isNull(m[e]) && !isNull(m[e + 1])))
            ++e;
        if (e > last - 1)
            return true; // the gap runs to the last row and stays NULL
        if (longest >= 0 && e - s > longest) {
            p = e + 1; // a gap longer than asked stays as it is
            continue;
        }
        const double a = m[s];
        const double b = m[e + 1];
        for (int r = s + 1; r <= e; ++r) {
            const double v = a + static_cast<double>(r - s) / (e - s + 1) * (b - a);
            if (!std::isfinite(v))
                return false;
            m[r] = v;
        }
        // Go on after the filled gap: its rows are data now, even one that came out equal to the
        // NULL value, which must not be taken for a new gap.
        p = e + 1;
    }
}

// Repeats the last sample down consecutive rows, to their end.
void fillFlatTop(std::span<double> m)
{
    double held = nullSample;
    for (double& v : m) {
        if (isNull(v))
            v = held;
        else
            held = v;
    }
}

} // namespace

NullFillTechnique nullFillTechniqueFromName(std::string_view name)
{
    if (platform::equalsNoCase(name, "Linear"))
        return NullFillTechnique::Linear;
    if (platform::equalsNoCase(name, "Flat Top"))
        return NullFillTechnique::FlatTop;
    return NullFillTechnique::None;
}

core::Outcome doNullFilling(core::AppState& state, NullFillTechnique technique, int firstChannel, int lastChannel,
                            int longestGap)
{
    state.progressText = "Doing Null Filling ...";
    core::SampleMatrix& m = state.dataMatrix;
    if (technique != NullFillTechnique::Linear && technique != NullFillTechnique::FlatTop)
        return core::Outcome::Done;
    if (firstChannel > lastChannel)
        return core::Outcome::Done;
    if (firstChannel < 0 || lastChannel > m.channelUpper())
        return core::Outcome::Failed;
    for (int c = firstChannel; c <= lastChannel; ++c) {
        if (technique == NullFillTechnique::Linear) {
            if (!fillLinear(rowsFromOne(m, c), longestGap))
                return core::Outcome::Failed;
        } else {
            fillFlatTop(rowsFromOne(m, c));
        }
    }
    return core::Outcome::Done;
}

void nullFillAsRequired(core::AppState& state, const std::vector<core::CurveInfoRec>& curves, double strt, double step)
{
    state.progressText = "Null filling as required...";
    core::SampleMatrix& m = state.dataMatrix;
    const std::int64_t lastRow = m.rowUpper();
    if (step == 0 || !std::isfinite(step) || lastRow < 1)
        return;
    for (const core::CurveInfoRec& curve : curves) {
        if (!curve.selected || (curve.fromDepth == 0 && curve.toDepth == 0))
            continue;
        const int c = curve.outChannel;
        if (c < 0 || c > m.channelUpper())
            continue;
        // The row of a limit, unclamped: a limit above the file's start gives a row below 1,
        // one beyond its end a row above the last.
        std::int64_t first = 1;
        if (curve.fromDepth != 0)
            first = platform::roundHalfEven((curve.fromDepth - strt) / step) + 1;
        std::int64_t last = lastRow;
        if (curve.toDepth != 0)
            last = platform::roundHalfEven((curve.toDepth - strt) / step) + 1;
        // Only the rows the channel holds can hold a sample.
        const std::int64_t heldFirst = std::max(m.firstHeldRow(c), 1);
        const std::int64_t heldLast = std::min<std::int64_t>(m.firstHeldRow(c) + m.heldRowCount(c) - 1, lastRow);
        const std::int64_t clearAboveTo = std::min(first - 1, heldLast);
        for (std::int64_t r = heldFirst; r <= clearAboveTo; ++r)
            m(c, static_cast<int>(r)) = nullSample;
        for (std::int64_t r = std::max(last + 1, heldFirst); r <= heldLast; ++r)
            m(c, static_cast<int>(r)) = nullSample;
    }
}

int rowsBetweenSamples(double inputStep, double outputStep)
{
    const double rows = std::ceil(std::fabs(inputStep) / std::fabs(outputStep) * (1 - 1e-9)) - 1;
    if (!std::isfinite(rows) || rows < 0)
        return 0;
    return rows > 1e9 ? 1000000000 : static_cast<int>(rows);
}

GapAction gapActionFor(double inputStep, double outputStep)
{
    if (inputStep == 0)
        return GapAction::AskUser;
    // Steps are decimal texts: one that equals the new step but for the last binary digits (850.1
    // - 850.0 is 0.10000000000002274) is the same step, and its gaps are the file's own.
    if (std::fabs(inputStep) > std::fabs(outputStep) * (1 + 1e-9))
        return GapAction::ForceLinear;
    return GapAction::UseChosen;
}

std::string fillInSamplesText(std::string_view fileName, double outputStep)
{
    std::string text(fileName);
    text += " has a non-constant sample rate. Do you want to linearly fill any possible NULL gaps between "
            "non-null data (using the specified Null Fill technique), ";
    text += platform::formatMask(outputStep, "0.0000");
    text += " (Yes), or leave discrete values, moved to closest sample depth? (No)";
    return text;
}

core::Outcome treatInputGaps(core::AppState& state, platform::Dialogs& dialogs, NullFillTechnique& technique,
                             const ReadInput& input, const OutputDepths& output)
{
    core::Outcome result = core::Outcome::Done;
    switch (gapActionFor(input.step, output.step)) {
    case GapAction::AskUser: {
        const int answer =
            dialogs.msgBox(fillInSamplesText(input.fileName, output.step),
                           platform::MsgStyle::YesNo + platform::MsgStyle::Question, std::string(fillInSamplesTitle),
                           // Unattended, the samples stay where they are: nothing is made up.
                           platform::MsgResult::No);
        if (answer == platform::MsgResult::Yes) {
            technique = NullFillTechnique::Linear;
            result = doNullFilling(state, technique, input.firstChannel, input.lastChannel);
        }
        break;
    }
    case GapAction::ForceLinear:
        // The rows between the input's own samples are filled, which its coarser step leaves
        // empty; a NULL sample of its own stays NULL unless the user chose Linear, and the choice
        // stays the user's for the inputs after it.
        result =
            doNullFilling(state, NullFillTechnique::Linear, input.firstChannel, input.lastChannel,
                          technique == NullFillTechnique::Linear ? -1 : rowsBetweenSamples(input.step, output.step));
        break;
    case GapAction::UseChosen:
        if (technique != NullFillTechnique::None)
            result = doNullFilling(state, technique, input.firstChannel, input.lastChannel);
        break;
    }
    if (input.curves != nullptr)
        nullFillAsRequired(state, *input.curves, output.strt, output.step);
    return result;
}

} // namespace corvalet::engine

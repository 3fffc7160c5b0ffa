#include "core/DataDepths.h"

#include "core/LasText.h"
#include "core/Records.h"
#include "core/TextUtils.h"
#include "platform/LineReader.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvalet::core {

namespace {

// Steps read before a survey that wants only the first ordered steps gives up on finding them:
// data whose depths mostly repeat or run back have no spacing worth judging.
constexpr std::int64_t kSurveyLimit = 20 * kSurveyedSteps;

double medianOf(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

bool agrees(double step, double median)
{
    return std::fabs(step - median) <= kRegularSpacing * median;
}

} // namespace

bool DepthSurvey::regular() const
{
    return ordered >= 2 && median > 0 && smallest >= (1 - kRegularSpacing) * median &&
           largest <= (1 + kRegularSpacing) * median;
}

DepthSurvey surveyDataDepths(platform::LineReader& in, const FileInfoRec& record, double direction, bool toTheEnd)
{
    DepthSurvey s;
    if (record.dataStartPos < 1 || record.linesPerStep < 1)
        return s;
    const bool wrapped = platform::equalsNoCase(platform::trimBlanks(record.wrapText), "YES");
    const std::int64_t linesPerStep = wrapped ? record.linesPerStep : 1;
    std::vector<double> spacings;
    spacings.reserve(kSurveyedSteps);
    in.seek(record.dataStartPos);
    platform::Line line;
    std::int64_t lineOfStep = 0;
    bool stopped = false;
    while (in.next(line)) {
        if (isNoDataLine(line.text))
            continue;
        if (isEndMarkerLine(line.text))
            break;
        const bool startsStep = lineOfStep == 0;
        lineOfStep = (lineOfStep + 1) % linesPerStep;
        if (!startsStep)
            continue;
        if (!toTheEnd && (static_cast<int>(spacings.size()) >= kSurveyedSteps || s.steps >= kSurveyLimit)) {
            stopped = true;
            break;
        }
        const char* p = line.text.data();
        std::string_view field;
        double depth = 0;
        if (!nextDataField(p, p + line.text.size(), record.delimiter, field) || !readDataNumber(field, depth)) {
            stopped = true;
            break;
        }
        if (++s.steps == 1) {
            s.first = s.furthest = depth;
            s.ordered = 1;
            continue;
        }
        const double spacing = (depth - s.furthest) * direction;
        if (!(spacing > 0))
            continue;
        s.furthest = depth;
        if (++s.ordered == 2) {
            s.smallest = s.largest = spacing;
        } else {
            s.smallest = std::min(s.smallest, spacing);
            s.largest = std::max(s.largest, spacing);
        }
        if (static_cast<int>(spacings.size()) < kSurveyedSteps)
            spacings.push_back(spacing);
    }
    s.toTheEnd = !stopped && !in.failed();
    s.median = medianOf(spacings);
    return s;
}

double stepOfRegularData(double span, double median, int depthDecimals)
{
    if (!(median > 0) || !(span > 0) || !std::isfinite(span))
        return median;
    const double spacings = std::max(1.0, std::nearbyint(span / median));
    const double exact = span / spacings;
    // Over the whole span the rows of the step taken stay within this of the data's own.
    const double tolerance = kRegularSpacing * exact / spacings;
    for (int k = std::clamp(depthDecimals, 0, 9); k <= 9; ++k) {
        const double scale = std::pow(10.0, k);
        const double step = std::nearbyint(exact * scale) / scale;
        if (step > 0 && std::fabs(step - exact) <= tolerance)
            return step;
    }
    return std::nearbyint(exact * 1e9) / 1e9;
}

void settleDataStep(platform::LineReader& in, FileInfoRec& record)
{
    record.step = record.wellStep;
    record.stepFromData = false;
    record.stepProblem.clear();
    if (record.dataStartPos < 1 || record.linesPerStep < 1)
        return;
    const double well = std::fabs(record.wellStep);
    double direction = record.wellStep < 0 ? -1 : 1;
    if (record.lastDataDepth != record.firstDataDepth && record.lastStepPos > 0)
        direction = record.lastDataDepth > record.firstDataDepth ? 1 : -1;

    const DepthSurvey head = surveyDataDepths(in, record, direction, false);
    // A STEP the first steps follow, or that irregular data leave standing, is the file's step.
    if (well > 0 && (!head.regular() || agrees(well, head.median)))
        return;
    // A STEP of 0 (or none), or regular data that go by another: every step of the data decides.
    const DepthSurvey all = head.toTheEnd ? head : surveyDataDepths(in, record, direction, true);
    if (all.regular()) {
        record.step =
            direction * stepOfRegularData(std::fabs(all.furthest - all.first), all.median, record.firstColDecimals);
        record.stepFromData = true;
        return;
    }
    if (well > 0)
        return;
    const std::string unit(platform::trimBlanks(record.rangeUnit));
    const std::string unitText = unit.empty() ? std::string() : " " + unit;
    if (all.steps < 2)
        record.stepProblem = "it holds a single depth step";
    else if (all.ordered < 2)
        record.stepProblem = "its depths never go on from its first, " + shortNumber(all.first) + unitText;
    else
        record.stepProblem = "its depths are not evenly spaced: they lie from " + shortNumber(all.smallest) + " to " +
                             shortNumber(all.largest) + unitText + " apart";
}

} // namespace corvalet::core

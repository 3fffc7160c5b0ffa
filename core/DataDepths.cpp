#include "core/DataDepths.h"

#include "core/LasText.h"
#include "core/Records.h"
#include "core/TextUtils.h"
#include "platform/LineReader.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace corvalet::core {

namespace {

// Steps read before a survey that wants only the first ordered steps gives up on finding them:
// data whose depths mostly repeat or run back have no spacing worth judging.
constexpr std::int64_t kSurveyLimit = 20 * kSurveyedSteps;

double medianOf(std::vector<double> values)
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

// The 1-based line the record's data start on: the header holds every line up to the ~A title.
std::int64_t dataStartLine(const FileInfoRec& record)
{
    return static_cast<std::int64_t>(std::count(record.header.text.begin(), record.header.text.end(), '\n')) + 1;
}

// Measures a RowFit: each ordered depth, as its distance from the first along the data's order.
class RowCounter {
public:
    explicit RowCounter(RowFit& fit) : m_fit(fit) { }
    void add(double along, std::int64_t line)
    {
        if (!(m_fit.step > 0))
            return;
        const double row = std::nearbyint(along / m_fit.step);
        if (std::fabs(along - row * m_fit.step) > m_fit.tolerance)
            ++m_fit.offRows;
        if (m_any && row <= m_lastRow && m_fit.sharing++ == 0)
            m_fit.firstSharingLine = line;
        m_lastRow = row;
        m_any = true;
    }

private:
    RowFit& m_fit;
    double m_lastRow = 0;
    bool m_any = false;
};

// Whether the ordered depths lie on the rows of one step near the median spacing, rows missing
// allowed: each spacing is a whole number of medians (at least one), and the steps that put every
// depth within the tolerance of its row (the number of own steps before it times the step) form
// the interval [low, high], which must not be empty. Rows missing are the exception: where more
// than a quarter of the spacings skip rows, the data are not of that step (two runs interleaved a
// few millimetres apart would otherwise be read at a step of a few millimetres, most rows empty).
class OwnRows {
public:
    void start(double median, int depthDecimals)
    {
        m_median = median;
        m_tolerance = rowTolerance(median, depthDecimals);
        m_started = median > 0;
        m_fits = m_started;
    }
    [[nodiscard]] bool started() const { return m_started; }
    void add(double spacing, double along)
    {
        if (!m_fits)
            return;
        const double whole = std::nearbyint(spacing / m_median);
        if (whole < 1) {
            m_fits = false;
            return;
        }
        m_spacings += static_cast<std::int64_t>(whole);
        ++m_count;
        m_single += whole == 1 ? 1 : 0;
        const auto n = static_cast<double>(m_spacings);
        m_low = std::max(m_low, (along - m_tolerance) / n);
        m_high = std::min(m_high, (along + m_tolerance) / n);
        m_fits = m_low <= m_high;
    }
    void report(DepthSurvey& s) const
    {
        s.spacings = m_started ? m_spacings : 0;
        s.ownRows = m_fits && m_spacings > 0 && 4 * m_single >= 3 * m_count;
        s.ownLow = m_low;
        s.ownHigh = m_high;
    }

private:
    double m_median = 0;
    double m_tolerance = 0;
    bool m_started = false;
    bool m_fits = false;
    std::int64_t m_spacings = 0;
    std::int64_t m_count = 0;  // spacings added
    std::int64_t m_single = 0; // of which one step
    double m_low = 0;
    double m_high = std::numeric_limits<double>::infinity();
};

} // namespace

double rowTolerance(double step, int depthDecimals)
{
    const double written = std::pow(10.0, -std::clamp(depthDecimals, 0, 9));
    return std::max(kRegularSpacing * step, std::min(written, 0.25 * step)) * (1 + 1e-9);
}

bool DepthSurvey::regular() const
{
    return ordered >= 2 && median > 0 && smallest >= (1 - kRegularSpacing) * median &&
           largest <= (1 + kRegularSpacing) * median;
}

DepthSurvey surveyDataDepths(platform::LineReader& in, const FileInfoRec& record, double direction, bool toTheEnd,
                             double step)
{
    DepthSurvey s;
    if (record.dataStartPos < 1 || record.linesPerStep < 1)
        return s;
    const bool wrapped = platform::equalsNoCase(platform::trimBlanks(record.wrapText), "YES");
    const std::int64_t linesPerStep = wrapped ? record.linesPerStep : 1;
    s.atStep.step = step > 0 ? step : 0;
    s.atStep.tolerance = rowTolerance(s.atStep.step, record.firstColDecimals);
    RowCounter atStep(s.atStep);
    OwnRows own;
    std::vector<double> spacings;
    spacings.reserve(kSurveyedSteps);
    // The data's own rows are measured from the median of the first spacings on, those first
    // ones once it is known.
    const auto startOwnRows = [&] {
        own.start(medianOf(spacings), record.firstColDecimals);
        double along = 0;
        for (const double spacing : spacings) {
            along += spacing;
            own.add(spacing, along);
        }
    };
    // Where the data go on from their first depth, lines after their last step are stray lines.
    const std::int64_t strayAfter = record.lastDataDepth != record.firstDataDepth ? record.lastStepPos : 0;
    in.seek(record.dataStartPos);
    platform::Line line;
    std::int64_t lineNumber = dataStartLine(record) - 1;
    std::int64_t lineOfStep = 0;
    bool stopped = false;
    while (in.next(line)) {
        ++lineNumber;
        if (isNoDataLine(line.text))
            continue;
        if (isEndMarkerLine(line.text))
            break;
        const bool startsStep = lineOfStep == 0;
        lineOfStep = (lineOfStep + 1) % linesPerStep;
        if (!startsStep)
            continue;
        // A stray line after the data's last step is none of theirs.
        if (strayAfter > 0 && line.start > strayAfter)
            break;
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
            atStep.add(0, lineNumber);
            continue;
        }
        const double spacing = (depth - s.furthest) * direction;
        if (!(spacing > 0)) {
            if (s.firstRepeatLine == 0)
                s.firstRepeatLine = lineNumber;
            continue;
        }
        s.furthest = depth;
        const double along = (depth - s.first) * direction;
        atStep.add(along, lineNumber);
        if (++s.ordered == 2) {
            s.smallest = s.largest = spacing;
        } else {
            s.smallest = std::min(s.smallest, spacing);
            s.largest = std::max(s.largest, spacing);
        }
        if (static_cast<int>(spacings.size()) < kSurveyedSteps) {
            spacings.push_back(spacing);
            if (toTheEnd && static_cast<int>(spacings.size()) == kSurveyedSteps)
                startOwnRows();
        } else {
            own.add(spacing, along);
        }
    }
    s.toTheEnd = !stopped && !in.failed();
    s.median = medianOf(spacings);
    if (s.toTheEnd) {
        if (!own.started())
            startOwnRows();
        own.report(s);
    }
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
    record.sharedRowLine = 0;
    record.closestSpacing = 0;
    record.widestSpacing = 0;
    if (record.dataStartPos < 1 || record.linesPerStep < 1)
        return;
    const double well = std::fabs(record.wellStep);
    double direction = record.wellStep < 0 ? -1 : 1;
    if (record.lastDataDepth != record.firstDataDepth && record.lastStepPos > 0)
        direction = record.lastDataDepth > record.firstDataDepth ? 1 : -1;

    const DepthSurvey head = surveyDataDepths(in, record, direction, false, well);
    // A STEP whose rows the first steps lie on, most of them one step apart (rows the data miss
    // are theirs to miss), and the last depth too, is the file's step. A STEP cut short (0.083333
    // for a twelfth of a foot) fits the first steps and drifts off the rows further on, where
    // the data's own step is to be found.
    const double tolerance = rowTolerance(well, record.firstColDecimals);
    const auto lastOnARow = [&] {
        const double span = std::fabs(record.lastDataDepth - head.first);
        return std::fabs(span - std::nearbyint(span / well) * well) <= tolerance;
    };
    if (well > 0 && head.atStep.fits() &&
        (head.steps < 2 || (head.ordered >= 2 && std::fabs(head.median - well) <= tolerance)) &&
        (head.toTheEnd || lastOnARow()))
        return;
    // A STEP of 0 (or none), or one the data do not follow: every step of the data decides.
    const DepthSurvey all = head.toTheEnd ? head : surveyDataDepths(in, record, direction, true, well);
    if (all.ordered >= 2) {
        record.closestSpacing = all.smallest;
        record.widestSpacing = all.largest;
    }
    if ((all.regular() || all.ownRows) && all.spacings > 0) {
        const double span = std::fabs(all.furthest - all.first);
        record.step =
            direction * stepOfRegularData(span, span / static_cast<double>(all.spacings), record.firstColDecimals);
        record.stepFromData = true;
        return;
    }
    const std::string unit(platform::trimBlanks(record.rangeUnit));
    const std::string unitText = unit.empty() ? std::string() : " " + unit;
    if (all.steps >= 2 && all.ordered < 2) {
        record.stepProblem = "its depths never go on from its first, " + shortNumber(all.first) + unitText;
        record.sharedRowLine = all.firstRepeatLine;
        return;
    }
    // Depths on the rows of ~W STEP, if not one step apart, keep every sample on a row of its own.
    if (well > 0 && all.atStep.fits())
        return;
    const std::string uneven = "its depths are not evenly spaced: they lie from " + shortNumber(all.smallest) + " to " +
                               shortNumber(all.largest) + unitText + " apart";
    if (well > 0) {
        // Irregular depths the STEP's rows hold one to a row went to the nearest row; where two
        // would share one, the STEP is no step the data can be read at.
        if (all.atStep.sharing > 0) {
            record.stepProblem = uneven;
            record.sharedRowLine = all.atStep.firstSharingLine;
        }
        return;
    }
    record.stepProblem = all.steps < 2 ? std::string("it holds a single depth step") : uneven;
}

} // namespace corvalet::core

#pragma once
// What the depths of a file's ~A data say of their spacing, which decides the step an input is
// read at. The ~W STEP is what the file claims; exporters write 0 over data as regular as any, or
// a STEP the data do not follow. Where the data's spacing is regular (every spacing within 1 % of
// their median) and ~W STEP is 0, missing, no number or another step, the data's own spacing is
// the input's step; where it is not, ~W STEP stays, and a STEP of 0 stays 0 with the reason why
// the data give none.
//
// The first depth steps are read for every file; the rest only for a file whose ~W STEP the first
// steps put in doubt, so that a file that follows its STEP costs no pass over its data.
#include <cstdint>
#include <string>

namespace corvalet::platform {
class LineReader;
}

namespace corvalet::core {

struct FileInfoRec;

// Depth steps read to judge the data's spacing before the rest of the data are looked at.
inline constexpr int kSurveyedSteps = 200;
// How far from their median the spacings of regular data lie, as a part of it.
inline constexpr double kRegularSpacing = 0.01;

struct DepthSurvey {
    std::int64_t steps = 0;   // depth steps read
    std::int64_t ordered = 0; // of which go on in the data's direction, the first included
    double first = 0;         // depth of the first step, at full precision
    double furthest = 0;      // the depth furthest along the data's direction
    double median = 0;        // median spacing of the first ordered steps (up to kSurveyedSteps)
    double smallest = 0;      // smallest and largest spacing between ordered steps
    double largest = 0;
    bool toTheEnd = false; // every step of the data was read

    // Every spacing lies within kRegularSpacing of the median; false with fewer than two steps.
    [[nodiscard]] bool regular() const;
};

// Reads the depths of the record's data from its data start: the first kSurveyedSteps ordered
// steps, or every step when `toTheEnd`. `direction` (+1 or -1) is the order of the data's depths.
// Steps that repeat a depth or run against the direction take no part in the spacing. A depth
// that is not a number, and a Ctrl-Z line, end the data here as they end them for the readers.
[[nodiscard]] DepthSurvey surveyDataDepths(platform::LineReader& in, const FileInfoRec& record, double direction,
                                           bool toTheEnd);

// The step regular data are read at: the span of their depths over the whole number of spacings
// the median gives, to the fewest decimals (at least `depthDecimals`, the decimals the depths are
// written with, at most 9) that keep the rows within kRegularSpacing of a step from where that
// step puts them over the whole span.
[[nodiscard]] double stepOfRegularData(double span, double median, int depthDecimals);

// Settles record.step from record.wellStep and the data (record.firstDataDepth, lastDataDepth,
// firstColDecimals, linesPerStep and dataStartPos are set): stepFromData when the data's spacing
// took the place of ~W STEP, stepProblem when ~W STEP gives no step and the data give none either.
void settleDataStep(platform::LineReader& in, FileInfoRec& record);

} // namespace corvalet::core

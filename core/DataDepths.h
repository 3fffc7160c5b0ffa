#pragma once
// What the depths of a file's ~A data say of their spacing, which decides the step an input is
// read at. The ~W STEP is what the file claims; exporters write 0 over data as regular as any, or
// a STEP the data do not follow. Where the data's depths lie on the rows of one step (every
// spacing within 1 % of their median, or a whole number of steps within the precision the depths
// are written with, where rows are missing) and ~W STEP is 0, missing, no number or another step,
// the data's own step is the input's step. Where they lie on the rows of none, ~W STEP stays, and
// where read at it some of their samples would share a row (so that all but the last are lost),
// or a STEP of 0 gives no step at all, the record says why the data give none.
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

// How far from a row of `step` a depth written with `depthDecimals` decimals may lie and still be
// on it: 1 % of the step, or what the depths' last decimal leaves open where that is more (depths
// of a twelfth of a foot written to two decimals lie up to 0.005 ft off their rows), though never
// more than a quarter of the step.
[[nodiscard]] double rowTolerance(double step, int depthDecimals);

// How the depths that go on in the data's direction lie on the rows of one step, counted from the
// first depth: on a row (within `tolerance`), between two rows, or nearest the row of the step
// before them, whose sample they would take.
struct RowFit {
    double step = 0; // 0: not measured
    double tolerance = 0;
    std::int64_t offRows = 0;          // steps more than `tolerance` off their nearest row
    std::int64_t sharing = 0;          // steps whose nearest row is that of the step before
    std::int64_t firstSharingLine = 0; // 1-based line of the first of those
    [[nodiscard]] bool fits() const { return step > 0 && offRows == 0 && sharing == 0; }
};

struct DepthSurvey {
    std::int64_t steps = 0;           // depth steps read
    std::int64_t ordered = 0;         // of which go on in the data's direction, the first included
    std::int64_t firstRepeatLine = 0; // 1-based line of the first step that does not go on
    double first = 0;                 // depth of the first step, at full precision
    double furthest = 0;              // the depth furthest along the data's direction
    double median = 0;                // median spacing of the first ordered steps (up to kSurveyedSteps)
    double smallest = 0;              // smallest and largest spacing between ordered steps
    double largest = 0;
    bool toTheEnd = false; // every step of the data was read
    RowFit atStep;         // on the rows of the step the survey was asked to measure
    // On the rows of the data's own step, measured by a survey read to the end: every spacing a
    // whole number (at least one) of the median's spacings, and one step within [low, high] that
    // puts every depth on its row.
    std::int64_t spacings = 0; // the whole number of own steps from the first depth to the furthest
    bool ownRows = false;
    double ownLow = 0;
    double ownHigh = 0;

    // Every spacing lies within kRegularSpacing of the median; false with fewer than two steps.
    [[nodiscard]] bool regular() const;
};

// Reads the depths of the record's data from its data start: the first kSurveyedSteps ordered
// steps, or every step when `toTheEnd`, up to the last step of the data (a stray line after it
// is none of theirs). `direction` (+1 or -1) is the order of the data's depths. Steps that repeat
// a depth or run against the direction take no part in the spacing. A depth that is not a number,
// and a Ctrl-Z line, end the data here as they end them for the readers. With `step` > 0 the
// survey measures how the depths lie on its rows (atStep).
[[nodiscard]] DepthSurvey surveyDataDepths(platform::LineReader& in, const FileInfoRec& record, double direction,
                                           bool toTheEnd, double step = 0);

// The step regular data are read at: the span of their depths over the whole number of spacings
// the median gives, to the fewest decimals (at least `depthDecimals`, the decimals the depths are
// written with, at most 9) that keep the rows within kRegularSpacing of a step from where that
// step puts them over the whole span.
[[nodiscard]] double stepOfRegularData(double span, double median, int depthDecimals);

// Settles record.step from record.wellStep and the data (record.firstDataDepth, lastDataDepth,
// firstColDecimals, linesPerStep, dataStartPos and lastStepPos are set): stepFromData when the
// data's step took the place of ~W STEP; stepProblem when the data give no step and ~W STEP gives
// none either, or gives one at which samples of the data would share a row (sharedRowLine names
// the first such line); closestSpacing and widestSpacing when the data were read through.
void settleDataStep(platform::LineReader& in, FileInfoRec& record);

} // namespace corvalet::core

#pragma once
// The input sample reader of the combine run: moves the ~A samples of one input LAS file into
// the run's sample array, each sample in the row of the new file's depth grid that its depth
// falls on. Row r (1..rowUpper) stands for STRT + (r - 1) * STEP; row 0 is never written. When
// the new step is at least twice the input's, the input is read at its own resolution first and
// then reduced by averaging; otherwise every sample goes straight to its row.
//
// A sample equal to the input's own NULL is stored as the internal NULL, so it is never averaged
// or filled as data; so is a sample that is not wholly a number, which is counted for the user.
// Anything the reader cannot read as the file says it is written (a step with too few or too many
// values, a depth that is not a number, wrapped data whose lines per step were not found, a file
// that vanished or cannot be read) fails the read with one Result naming the file and its 1-based
// line; such a read is never reported as done. The values are separated as the file's ~V DLM item
// says (blanks and TABs without one), and comment lines hold none.
#include "core/Records.h"
#include "core/Result.h"
#include "core/SampleMatrix.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvalet::core {
struct AppState;
}
namespace corvalet::platform {
class EventPump;
class PointerDisplay;
} // namespace corvalet::platform

namespace corvalet::engine {

// The new file's depth grid and where one input goes in the array.
struct SampleReadRequest {
    int firstChannel = 0; // the k-th data column after the depth (k from 1) fills firstChannel + k - 1
    int lastChannel = -1;
    double strt = 0; // STRT <= STOP
    double stop = 0;
    double step = 0;          // > 0
    int columnWidth = 0;      // 0: fields split at blanks; w > 0: fixed columns w characters wide
    double depthFactor = 1.0; // an input depth (and step) divided by it is in the grid's unit
    // The input's curve records (element k for the k-th curve after the index), with the curves
    // that feed the new file selected and the depth interval each fills (0 leaves an end open),
    // in the grid's unit. A sample that is not a number is counted in the report only where the
    // new file takes it; without records, wherever the array keeps its channel.
    const std::vector<core::CurveInfoRec>* curves = nullptr;
};

// What the read reports to and polls while it runs: progressText and progressFraction, the
// cancel flag and quietMode of the state, the event loop (about every 50 ms unless quiet) and
// the busy pointer.
struct SampleReadServices {
    core::AppState& state;
    platform::EventPump& pump;
    platform::PointerDisplay& pointer;
};

// How the read of an input is chosen: averaging when the input has a constant step and the new
// step holds it at least twice, else direct. `ratio` is the whole number of input steps in one
// new step (floored, with a tolerance of a few parts in a billion so that 0.3 / 0.1 counts as 3).
struct ReadPlan {
    bool averaging = false;
    int ratio = 0;      // R, at least 2 when averaging
    int halfWindow = 0; // H = Int(R / 2): each mean is taken over input rows i - H .. i + H - 1
};
[[nodiscard]] ReadPlan planSampleRead(double inputStep, double outputStep);

// The row of the new grid that a depth falls on: nearest((depth - strt) / step) + 1, a half to
// the row further along the grid (so that samples one step apart never share a row); it may lie
// outside 1..rowUpper (such a sample is dropped, not clamped, so samples beyond either end never
// overwrite the end rows).
[[nodiscard]] long long sampleRowOf(double depth, double strt, double step);

// What a read found besides the samples, for the run to tell the user. Depths are in the input's
// own unit; a step is "on the grid" when its depth falls on a row of the new grid.
struct SampleReadReport {
    long long steps = 0;        // depth steps read
    long long orderedSteps = 0; // of which go on in the file's direction (the first one too)
    long long stepsOnGrid = 0;  // of which on the grid: not one means the input adds nothing
    double firstDepth = 0;      // of the first step
    double lastDepth = 0;       // the furthest along the file's direction
    long long notNumbers = 0;   // samples the new file takes that are not wholly a number, read as NULL
    std::string firstNotNumber;
    std::int64_t firstNotNumberLine = 0;
    // Steps that took a row an earlier step had taken, whose sample stays there: those whose
    // depth repeats or runs against the file's direction...
    long long merged = 0;
    std::int64_t firstMergedLine = 0;
    double firstMergedDepth = 0;
    // ...and those that go on in it (closer to the step before than the grid's step).
    long long crowded = 0;
    std::int64_t firstCrowdedLine = 0;
    double firstCrowdedDepth = 0;
    // Steps off the grid whose depth lies outside the data's own extent (more than half a step
    // beyond their first and last depth): stray lines, which the new file leaves out.
    long long strays = 0;
    std::int64_t firstStrayLine = 0;
    double firstStrayDepth = 0;
    // Where the grid's step is the file's own: steps that go on in the file's direction but lie
    // off the rows by more than kBetweenRows of the step beyond where the first step lies, and
    // which went to the nearest row...
    long long moved = 0;
    std::int64_t firstMovedLine = 0;
    double firstMovedDepth = 0;
    // ...and how far the first of those steps lies from its row, in the grid's unit (0 when on it
    // or not measured): where all lie that far off, every sample went to a row that is not its
    // depth.
    double offRows = 0;
    double firstRowDepth = 0; // the depth of the first step's row, in the grid's unit
    // ...and the furthest any of those steps lies from its row, in the grid's unit.
    double furthestOffRow = 0;
};

// How far from its row, as a part of the step, a depth lies "between the rows": the last
// decimals that a written depth loses are not.
inline constexpr double kBetweenRows = 0.01;

// Reads the input described by its analysis record into `matrix`, channels
// request.firstChannel..request.lastChannel. Done when the file was read to its end (a Ctrl-Z
// after its last data line ends it, with or without line ends after it); Cancelled when the user
// cancelled (the rows filled so far stay); Failed with the message, the file, its 1-based line
// and the raw text of the line where the read could not go on. A sample that is not wholly a number is read as NULL and counted in `report`.
core::Result readFileIntoArray(const SampleReadServices& services, const core::FileInfoRec& input,
                               const SampleReadRequest& request, core::SampleMatrix& matrix,
                               SampleReadReport* report = nullptr);

// The same for the input of slot 0..3 of state.fileInfo.
core::Result readFileIntoArray(const SampleReadServices& services, int slot, const SampleReadRequest& request,
                               core::SampleMatrix& matrix, SampleReadReport* report = nullptr);

// The progress text shown while an input is read: "Reading " & file name & " into array...".
[[nodiscard]] std::string readingProgressText(const std::string& path);

} // namespace corvalet::engine

#pragma once
// The state of one combine run shared by its phases (EngineRun.cpp, EngineSettings.cpp,
// EngineGather.cpp, EngineAssemble.cpp, EngineWriteHeader.cpp, EngineWriteData.cpp). Only the
// run's own files include it; everything else goes through CombineRun.h.
#include "core/JobPacer.h"
#include "core/Result.h"
#include "core/SampleMatrix.h"
#include "engine/CombineRun.h"
#include "engine/NullFill.h"
#include "manipulate/ChannelGrid.h"

#include <array>
#include <string>
#include <vector>

namespace corvalet::manipulate {
class Editor;
}
namespace corvalet::platform {
class Grid;
}

namespace corvalet::engine::combine {

// The kinds of failure a run ends with, as the program has always numbered them. The user is told
// the reason in words; the number only tells the kinds apart.
namespace runError {
inline constexpr int InvalidSetting = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int FileNotFound = 53;
inline constexpr int ReadFailed = 62;
inline constexpr int WriteFailed = 75;
} // namespace runError

// What the run read from prd, in the units it works in. The run's depth grid is ascending:
// row r (1..rows) stands for low + (r - 1) * step; "Deep to Shallow" only changes the order in
// which the rows are written.
struct Settings {
    double from = 0, to = 0; // the From and To cells after their operators
    double low = 0, high = 0;
    double writtenStep = 0; // the Sample Rate, in the unit the depths are written in
    double step = 0;        // the same in the unit the inputs' depths are in; > 0
    bool stepChosen = true; // typed by the user or set by a filter, not the inputs' default
    bool deepToShallow = false;
    double depthOffset = 0;
    bool wrap = false;
    std::string vers;     // "2.00" or "1.2"
    std::string nullText; // written for every missing sample
    double nullValue = -999.25;
    int headerSlot = 0;
    int columnWidth = 0; // 0: the inputs' fields are split at blanks
    NullFillTechnique technique = NullFillTechnique::None;
    bool plainAscii = false;
    std::string asciiStyle;
    std::string asciiSeparator;
    bool fixedColumns = true;
    bool mergeParameters = false;
    bool kvz = false;
    bool tvd = false;
    std::string depthUnit;    // the unit written (prd row 4)
    std::string runDepthUnit; // the unit the inputs' depths are in (row 4's cell data)
    // The index of the new file. A depth (a length) is DEPT, "Depth Index"; an index in any other
    // unit (a time) keeps the header file's index curve as it is, and takes no depth conversion.
    bool lengthIndex = true;
    std::string indexMnemonic = "DEPT";
    std::string indexValue;
    std::string indexDescription;
    double depthFactor = 1.0; // a run depth divided by it is the depth written
    double tvdFactor = 1.0;   // a run depth divided by it is in the inclinometry table's feet
    int width = 0;
    int decimals = 0;
};

// What dataMatrix holds of one input curve: the rows it is given before its input is read (a
// sample that falls on another row is taken in as well), and the last output channel it feeds,
// after which the run gives its memory back. A curve that feeds no channel holds nothing.
struct GatheredCurve {
    bool used = false;
    int firstRow = 1;
    int lastRow = 0;
    int lastUse = -1;
};

struct Run {
    Run(const CombineServices& services, manipulate::Editor& editor);

    const CombineServices& services;
    core::AppState& state;
    manipulate::Editor& editor;
    platform::Grid& prd;
    platform::Grid& srd4;

    Settings settings;
    std::vector<manipulate::OutputChannel> channels;
    std::array<int, 4> slotBase{};       // first dataMatrix channel of each slot's curves
    std::array<int, 4> slotCurves{};     // curves of each slot that the run reads (0 for a slot it skips)
    int rows = 0;                        // rows 1..rows of the depth grid
    std::vector<GatheredCurve> gathered; // by dataMatrix channel
    core::SampleMatrix channelSamples;
    std::vector<double> depths; // depths[r], r = 1..rows: the depth written for row r
    // The width of each fixed column of ~A: [0] the depth's, [c + 1] channel c's (measureFields).
    std::vector<int> fieldWidths;
    int errorNumber = 0;
    // What the user is told when the run has written the new file: what the inputs held that the
    // file does not show as they might expect.
    std::vector<std::string> notes;
    // Inputs the user agreed to read at a step where some of their samples share a row.
    std::array<bool, 4> sharingAccepted{};
    core::JobPacer pacer{state, &services.pump};

    [[nodiscard]] bool quiet() const;
    // A failure of the run with the number its error box shows.
    core::Result fail(int number, std::string message, std::string file = {});
    core::Result fail(int number, core::Result failure);
    // True when the user cancelled; lets the event loop run at the job's pace (`now`: at once).
    bool cancelled(bool now = false);
    // The rows in the order they are written.
    [[nodiscard]] int firstRow() const { return settings.deepToShallow ? rows : 1; }
    [[nodiscard]] int lastRow() const { return settings.deepToShallow ? 1 : rows; }
};

// EngineRun.cpp: tells the notes of the run, once its file is written.
void tellNotes(Run& run);
// EngineSettings.cpp: every setting the run reads from prd, and the depths of the grid.
core::Result readSettings(Run& run);
// The depths written for rows 1..rows: offset, true vertical depth when asked, then the unit.
void computeDepths(Run& run);
// EngineSettings.cpp: refuses a run whose inputs' indexes measure different things (a time and a
// depth), or whose written unit is not of the kind of its index, naming both.
core::Result checkIndexKinds(Run& run);
// EngineRun.cpp: the checks of the settings, in order; Cancelled when the user refused one.
core::Result checkSettings(Run& run);
// EngineRun.cpp: where the new file's step was not chosen (it is the inputs' default) and an
// input's depths lie on the rows of no step, some of its samples would share a row and all but
// the last be lost: unattended the run stops with the reason and how to choose a step; otherwise
// the user is asked whether to read the input at that step (once per input and run).
core::Result checkInputSteps(Run& run);
// The same for input `k` with the reason `why`, once its read has found samples sharing a row or
// lying between the rows. `aStepKeepsThemApart` is false for depths that never go on from their
// first, which share one row at any step: an unattended run then names no step to choose.
core::Result askToShareRows(Run& run, int k, const std::string& why, bool aStepKeepsThemApart = true);
// EngineGather.cpp: whether a curve of input `k` feeds a channel of the new file.
[[nodiscard]] bool inputFeedsTheNewFile(const Run& run, int k);
// EngineGather.cpp: where each input's curves go in dataMatrix (slotBase, slotCurves) and what
// each of them is to hold, for the run's gap filling as it starts.
std::vector<GatheredCurve> planGathering(Run& run);
// EngineGather.cpp: dataMatrix from the inputs, each curve holding the rows of its input's data
// (and those its gap filling reaches).
core::Result gatherSamples(Run& run, bool firstInputOnly);
// EngineAssemble.cpp: channelSamples from dataMatrix, then each channel's function, unit
// conversion and KVZ filter. Each curve of dataMatrix is released once the last channel it
// feeds is built, and each channel is made only when its turn comes, so that the two arrays
// together take little more than the larger of them.
core::Result assembleChannels(Run& run);
// EngineWriteHeader.cpp: whether the section order makes a LAS file (~V first, ~W and ~C
// included); refused with the reason otherwise. Always done for plain ASCII.
core::Result checkSectionOrder(Run& run);
// EngineWriteHeader.cpp: the header of the new file, with its items already fixed up, ending in
// the ~A title line (nothing but the column header for plain ASCII).
core::Result composeHeader(Run& run, std::string& header);
// EngineWriteData.cpp: the width of each fixed column of ~A (fieldWidths): the data width, or
// more where a channel's longest value needs more, with a blank before it. A value is never
// changed to fit a column.
void measureFields(Run& run);
// The width of one record of fixed columns, unwrapped.
[[nodiscard]] int recordWidth(const Run& run);
// EngineWriteData.cpp: the new file, header and ~A section, written under a temporary name and
// renamed to `path` when complete.
core::Result writeNewFile(Run& run, const std::string& header, const std::string& path);

// The text a depth or sample takes in the run's number format.
void appendNumber(std::string& out, double value, int decimals);
[[nodiscard]] std::string numberText(double value, int decimals);

} // namespace corvalet::engine::combine

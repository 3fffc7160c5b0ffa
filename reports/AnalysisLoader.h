#pragma once
// Curve statistics of one LAS file over a depth interval, in one read of the file: its header,
// then one pass over its ~A data that gives, for the depth and every curve, the minimum and
// maximum with their first depths, the average, the sample standard deviation, and for every
// curve the non-NULL footage and the depth runs in which it has values. The interval is the
// depths the data hold (from the first depth on in the data's own direction), or the interval
// from a named formation top of the file's "[TOPS]" block to the next top. Wrapped data are read
// step by step as they stand. What the pass passed over or read in part (a line that is not a
// row of numbers, a stray row outside the data's depths, a short row) is counted for the user.
#include "core/IndexUnits.h"
#include "core/LasHeader.h"
#include "core/Table.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/LineReader.h"
#include "platform/Result.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::reports {

inline constexpr const char* nullAbsentTitle = "Null Value Absent!";
inline constexpr const char* nullAbsentText = "Null Value not specified in header of this LAS. Assuming -999.25.";
inline constexpr const char* unitsAbsentTitle = "Depth Units Absent!";
inline constexpr const char* unitsAbsentText = "Depth Units not specifed in header of this LAS. Assuming FT.";
inline constexpr const char* unusualUnitsTitle = "Unusual Depth Units";
// "Depth Units, " + unit + ", are not as expected (F or M). Using FT"
[[nodiscard]] std::string unusualUnitsText(const std::string& unit);

// Rows of analysisStats.
namespace statRow {
inline constexpr int minimum = 0, maximum = 1, average = 2, count = 3, minimumDepth = 4, maximumDepth = 5,
                     deviation = 6;
} // namespace statRow
// Fields of analysisCurves.
namespace curveField {
inline constexpr int footage = 0, mnemonic = 1, runs = 2;
} // namespace curveField

struct AnalysisContext {
    // The three header warnings ("Null Value Absent!" …), shown in every run mode: the quiet
    // dialogs write them to standard error. Without dialogs they go to the error log.
    platform::Dialogs* dialogs = nullptr;
    // Asked about every thousand data lines; true stops the pass (the result is Cancelled).
    std::function<bool()> cancelled;
    // The hourglass while the file is read.
    platform::PointerDisplay* pointer = nullptr;
};

// Lines of one kind that the pass passed over or read in part: how many, and the first of them
// (its 1-based line in the file, its depth where it has one, its text and its number of values).
struct LineNote {
    std::int64_t count = 0;
    std::int64_t line = 0;
    double depth = 0;
    std::string text; // the first line in double quotes, shortened as a message shows it
    int values = 0;
};

struct DataNotes {
    LineNote notRows;     // lines whose depth is not a number: no row, passed over
    LineNote outside;     // rows before the first depth, against the data's direction: left out
    LineNote unordered;   // rows that repeat a depth or go back within the data's depths: listed
    LineNote shortRows;   // rows with fewer values than a depth step holds: the rest taken as NULL
    LineNote unplaced;    // rows with fewer values than the rows before: no sample placed
    LineNote sectionLine; // a section title after the data (count 1), where the data end
};

struct Analysis {
    // analysisCurves (0..2, 0..columns): per data column j (1 the depth, 2.. the curves) the
    // non-NULL footage "0.0000", the mnemonic of the j-th ~C item and the run text; j = 0 and
    // j = 1 stay empty.
    core::TextTable curves;
    // analysisStats (0..6, 0..columns), rows as statRow; column 1 holds the depth's own
    // statistics (its extremes lie at themselves); column 0 and curves without a non-NULL sample
    // are all 0.
    core::Table<double> stats;
    core::LasHeader header; // the file's header, read in the same pass as its data
    std::string depthUnit;  // of the index curve (the first ~C item), else of STRT, else "FT"
    core::IndexUnit index;  // what that unit is: a length (feet, metres ...) or a time
    double fromDepth = 0;   // the interval used, in the file's depth unit
    double toDepth = 0;
    double firstDepth = 0; // the data's depths: the first row's, and the furthest along their
    double lastDepth = 0;  // direction (rows that lie before the first are stray)
    std::string topName;   // trimmed; one blank appended when the top was not found
    bool topFound = false;
    int columns = 0; // values per depth step, the depth included
    DataNotes notes;
};

// The text of the unit a header gives its index in: the index curve's own (the first ~C item),
// else that of STRT; "" when neither has one.
[[nodiscard]] std::string indexUnitText(const core::LasHeader& header);

// The notes of the data pass as sentences for the user, one per kind found, each naming the
// first line of its kind; none for data read whole.
[[nodiscard]] std::vector<std::string> dataNoteLines(const Analysis& analysis);

// Analyses the file, reading it once. Done with the tables filled; Failed, with the reason, when
// the file cannot be read, is UTF-16 text, has no ~A data or no row of numbers in them, or holds
// a depth step that its layout cannot place (more values than the curves, wrapped lines that
// overrun a step); Cancelled when `cancelled` said so. The file is only read.
[[nodiscard]] platform::Result analyseLas(const std::string& path, std::string_view topName,
                                          const AnalysisContext& context, Analysis& analysis);

// The same in the shape the callers of the curve functions use: -1 computed, 0 not readable, 1
// cancelled; topName comes back trimmed, with one blank appended when the top was not found.
int loadLasForAnalysis(std::string path, core::TextTable& curves, std::string& depthUnit, core::Table<double>& stats,
                       double& fromDepth, double& toDepth, std::string& topName, const AnalysisContext& context = {});

// The "[TOPS]" block of a LAS header (before the ~A line): tops (0..1, 0..n), row k from 1 the
// depth text and the top name of one "depth|name" line, in file order. True when it ran to the
// end, whether or not a block was found; false only when the file cannot be read.
bool readTopsSection(const std::string& path, core::TextTable& tops);
bool readTopsSection(platform::LineReader& reader, core::TextTable& tops);

} // namespace corvalet::reports

#pragma once
// The program-wide store: run state, settings, current files, window-open flags and every shared
// table. One AppState lives for the whole run and is passed by reference; tests build their own.
//
// The store is made of named parts, and AppState is all of them at once: every field is reached
// as state.field, and a routine that needs only one part takes that part, so its signature says
// what it reads and writes. An AppState converts to any of its parts where one is asked for.
#include "core/InternalNull.h"
#include "core/Records.h"
#include "core/SampleMatrix.h"
#include "core/Table.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvalet::core {

// A unit with the factor that turns a value in the internal unit into one in this unit.
struct UnitPair {
    double factor = 0;
    std::string unit;
};

// What kind of run this is and how far its current job has come.
struct RunState {
    bool quietMode = false; // command-line run: no dialogs, no yielding to the event loop
    bool inIDE = false;
    bool userCancelled = false;
    float progressFraction = 0;
    std::string progressText;
    bool jobRunning = false;

    // Command-line values.
    std::string cmdFile, cmdOutput, cmdFilter, cmdDowhat;
};

// The fonts and the column width the windows show their text with.
struct DisplaySettings {
    std::string uiFontName;
    float uiFontSize = 0;
    bool uiFontBold = false;
    int gridColWidth = 0; // -1 sizes every column to its contents
    std::string fixedFontName;
};

// The outside programs: the log viewer and the checker.
struct OutsidePrograms {
    std::string log_prog, cert_prog;
};

// The unit system: the country rule, the units values are shown in, and the fluid and matrix
// values of the porosity conversions.
struct UnitSettings {
    std::string country; // "Canada" or "Other"
    std::string poro_units;
    UnitPair densityUnit;
    UnitPair sonicUnit;
    UnitPair depthUnit; // empty until the country rule sets it
    std::array<float, 13> matrixValues{};
};

// How a new LAS file is laid out: the columns of its header lines, the width and decimals of
// its data fields, and what its curve lines are filled with.
struct FormatSettings {
    bool headComF = false, fillCVal = false, fillCDESC = false;
    int dotPos = 0, valuePos = 0, colonPos = 0, colonPlusPos = 0, dataWidth = 0, dataDecimals = 0;
};

// The library files and the tables read from them; rows from 1.
struct LibraryTables {
    std::string unitsIniPath, paraIniPath, curvesIniPath;
    // The library file was there but could not be read when it was loaded: it is never saved
    // over, since the tables lack its entries.
    bool unitsIniUnread = false, curvesIniUnread = false;
    TextTable paraTable;    // (0..4): mnemonic, unit, value, description, text after "|"
    TextTable curveLibrary; // (0..2): group, mnemonic, description
    TextTable curveGroups;  // (0..3): group, unique value, Canadian unit, other unit
    TextTable unitLibrary;  // (0..3): group, unit, factor, offset
    TextTable unitGroups;   // (0..1): group, internal unit
};

// Which windows are open.
struct WindowFlags {
    bool certifyOpen = false, listOpen = false, toolsOpen = false, mainOpen = false, mmmOpen = false;
    bool curvLibOpen = false;
};

// The current files and folders.
struct FileNames {
    std::string currentLASFile, sourceFolder, asciiInputFile, outputFile, inDir, outDir;
    std::string procInFile, procOutFile, filterFile, listingFile, viewFile, searchFile, replaceFile;
    std::int64_t viewFirstByte = 0, viewLastByte = 0, viewFileLength = 0;
};

// What the header of a LAS file is read into. Growable tables, (field, row); row 0 stays empty,
// loaders fill rows from 1.
struct HeaderTables {
    // Markers of section titles.
    std::string sectionMarker; // "~"
    std::string pipeDelimiter; // "|"

    TextTable sectionTable;      // (0..5): name, association, position after title, bracket index, kind, -
    TextTable sectionAssocTable; // (0..3)
    TextTable curveRows;         // (0..6)
    TextTable sectionRows;       // (0..6)
    TextTable fileParams;        // not sized at start-up
    TextTable wellParams;        // not sized at start-up
};

// The editor's input files and curves, the samples a combine run gathers from them, and the
// survey that maps their depths.
struct InputData {
    std::array<FileInfoRec, 5> fileInfo;
    std::array<std::vector<CurveInfoRec>, 4> curveInfo;
    // The combine run's gathered input curves, (channel, depth row), stored channel by channel.
    SampleMatrix dataMatrix;
    // Inclinometry stations (field 0..3 = MD, TVD, deviation, azimuth; rows 1..n). Element (0, 0)
    // holds n; every other empty cell holds tvdEmpty.
    Table<float> tvdTable;
};

// The curve-function dialog's request and the values it keeps between runs.
struct FunctionState {
    std::string funRecord;
    // The top typed in the curve-function dialog's "Use Top Named:" box: NEUTCR2PORO count rates
    // taken "From_Log" are the input curve's range over this top's interval ("" the whole data).
    std::string countRateTopName;
    std::array<float, 11> crPoroValues{};
};

// What the batch check found.
struct CheckResults {
    TextTable certifyResults; // (0..1): path, result text; rows from 1
};

// Tables that keep their start values for the whole run.
struct ConstantTables {
    std::array<std::int32_t, 16> fileColors{}; // 0x00BBGGRR
    Table<float> neutronChart1;                // (point 0..13, column 0..1)
    Table<float> neutronChart2;
    // The curve functions' table, funTable, is the function layer's (functions/CurveFunctionTable.h).
};

struct AppState : RunState,
                  DisplaySettings,
                  OutsidePrograms,
                  UnitSettings,
                  FormatSettings,
                  LibraryTables,
                  WindowFlags,
                  FileNames,
                  HeaderTables,
                  InputData,
                  FunctionState,
                  CheckResults,
                  ConstantTables { };

// Gives every table its start shape and every constant its value.
void initGlobals(AppState& state);

} // namespace corvalet::core

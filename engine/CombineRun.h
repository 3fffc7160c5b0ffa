#pragma once
// The combine run "doitmastnew": one new LAS file (or a plain ASCII table) from up to four loaded
// inputs and the editor's grids. In order: the settings of prd and their checks; the inputs'
// samples gathered into dataMatrix with their gaps filled, their limits applied and their depth
// offsets; the output channels assembled into one array and put through their curve functions,
// unit conversions and the KVZ filter; the depths of the new file (through the inclinometry
// table when "Apply TVD" is checked); then the header sections in the order of the section grid
// and the ~A section. The file is written to a temporary name beside the target and takes the
// target's name only when it is complete, so a failed or cancelled run leaves no file under the
// target name and any earlier file there as it was.
//
// The run reaches the user only through the Dialogs of its services; in a quiet run it shows
// nothing and reports a failure to the log (standard error).
//
// The procedures are split by concern: EngineRun.cpp (the frame, its checks and exit),
// EngineSettings.cpp (reading prd), EngineGather.cpp (dataMatrix), EngineAssemble.cpp (the output
// channels and depths), EngineWriteHeader.cpp (the header sections), EngineWriteData.cpp (~A).
#include "core/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvalet::core {
struct AppState;
struct InputData;
} // namespace corvalet::core
namespace corvalet::platform {
class Dialogs;
class EventPump;
class PointerDisplay;
} // namespace corvalet::platform
namespace corvalet::functions {
class CountRateSource;
}
namespace corvalet::manipulate {
class Editor;
}

namespace corvalet::engine {

// What the run takes from the program around it.
struct CombineServices {
    core::AppState& state; // progress, cancel flag, quiet mode, the inputs' records, dataMatrix, tvdTable
    platform::Dialogs& dialogs;
    platform::EventPump& pump; // run about every 50 ms of work unless quiet
    platform::PointerDisplay& pointer;
    // The count rates of a NEUTCR2PORO request that reads them "From_Log"; without one such a
    // request fails the run with a message.
    functions::CountRateSource* countRates = nullptr;
    // Whether the run tells what it found in its inputs (samples that are no numbers, a ~W range
    // or STEP the data do not follow, steps merged, an input with no step on the new rows). The
    // second pass of true vertical depths reads the run's own first file and says nothing of it.
    bool reportInputs = true;
    // The bytes of memory the run's sample arrays may take; 0: what the machine has available.
    std::uint64_t memoryLimit = 0;
    // Told of each file the run completes, with the depth steps (rows) it holds, before the run
    // tells anything more about it.
    std::function<void(const std::string& path, int steps)> fileComplete{};
};

// Writes the new file `outputPath` from the editor's grids and inputs. The outcome is Done (-1)
// when the file is written, Cancelled (1) when the user cancelled or refused one of the run's
// questions, Failed (0) otherwise, with the message that was shown. `needTvd` is set when prd's
// "Apply TVD" is checked and the inclinometry table holds stations: the depths written are then
// true vertical depths, and the caller runs its second pass over the new file. With
// `firstInputOnly` only input 1 is read, and neither its gaps nor its depth offsets are treated.
core::Result doitmastnew(const CombineServices& services, manipulate::Editor& editor, const std::string& outputPath,
                         bool firstInputOnly, bool& needTvd);

// A new file never takes the place of one of the loaded inputs: true, with "Duplicate File Name!"
// told (in every mode), when `outputPath` is one of them on disk, in any spelling of its path.
bool refuseOutputOverInput(const core::InputData& inputs, platform::Dialogs& dialogs, const std::string& outputPath);

// --- texts of the run's messages
inline constexpr std::string_view kInvalidStepTitle = "Invalid STEP Value";
inline constexpr std::string_view kInvalidStepText =
    "Please enter a STEP that is not zero. Corvalet can only produce LAS files with a non-zero step.";
// Added to the text above in quiet mode, where the step cannot be typed into a grid.
inline constexpr std::string_view kStepOnTheCommandLineText =
    "On the command line the step comes from a filter: give Filter= a filter file whose ~W section holds the "
    "step (STEP.M 0.1, for example), with Dowhat=merge.";
// Told, or asked, where the depths of an input lie on the rows of no step and the new file's step
// is the inputs' default: samples would share a row, or be written at a row off their depth.
inline constexpr std::string_view kSharedRowsTitle = "Samples Would Leave Their Depths";
inline constexpr std::string_view kShareRowsQuestion =
    "Read it at that step, each sample at the row nearest its depth? Choose No to type a Sample Rate of your own.";
inline constexpr std::string_view kFormatTooNarrowTitle = "Format Too Narrow!";
inline constexpr std::string_view kWrapUnnecessaryTitle = "WRAP Yes Mode Un-Necessary!";
inline constexpr std::string_view kDuplicateNameTitle = "Duplicate File Name!";
// The title of the box that tells why a run failed.
inline constexpr std::string_view kRunFailedTitle = "New File Not Written";
inline constexpr std::string_view kDuplicateNameText = "Input and output files cannot be the same file! Change the new "
                                                       "file name or write it to a different directory!";
// The title of what the run found in its inputs, told once the new file is written.
inline constexpr std::string_view kInputNotesTitle = "Check the New File";
// The title of the question before a new file of far more rows than its inputs hold is written.
inline constexpr std::string_view kManyRowsTitle = "New File Far Larger Than Its Inputs";

// "The specified number of decimal places (" … "), cannot display the full precision of …".
[[nodiscard]] std::string decimalsTooFewText(int decimals, double step);
// "The format specified for the channels is not wide enough to contain the depth numbers. …".
[[nodiscard]] std::string widthTooNarrowText(int width, int decimals);
// "The LAS file does not need to be in WRAP=YES mode for the number of requested channels (" …
[[nodiscard]] std::string wrapUnnecessaryText(int channels, int width);
// What a failed run tells: the reason, with the file, line and text where it was found.
[[nodiscard]] std::string runErrorText(const core::Result& failure);

// --- the settings rules the run applies, for the editor and the tests

// A From or To cell: an optional operator ("=", ">", "<", ">=", "=>", "<=", "=<") before a number.
// Without an operator the number is the depth. ">" kinds make the depth no shallower than the
// number, "<" kinds no deeper, both within the header file's data range [low, high]; an operator
// without a number stands for the data's own end (">" its top, "<" its bottom).
[[nodiscard]] double depthLimitFromText(std::string_view text, double low, double high);

// The number of decimals the step needs: those of the decimal it stands for (platform::decimalText),
// so that float noise in a step read from a file (0.15240000188350677) asks for none.
[[nodiscard]] int stepDecimals(double step);

// The width a fixed column needs for a depth or NULL text: the text's length and one blank.
[[nodiscard]] int columnWidthFor(double value, int decimals);

} // namespace corvalet::engine

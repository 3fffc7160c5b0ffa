#pragma once
// The checking program: building its command, running it to its end and reading the result file
// it leaves, and the actions that follow a new file written interactively (open it in its
// editor, check it, show it in the log viewer), as the toolbar toggles choose them.
//
// A result reports problems when its text holds "Failed:" or "Error:" (ASCII case ignored); the
// lines holding either word are its problem lines. The heading line of the shipped checking
// program names the checked file, whose path may hold either word: it is never read as a problem
// line (core::gradedPart).
#include "core/AppState.h"
#include "platform/Dialogs.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::reports {

// The options of a check, indexed 1 to 4 (0 carries nothing). Each value of 1 to 3 carries its
// own leading blank; only these values are accepted (ASCII case ignored):
//   1  "" or " /W"          WRAP checks
//   2  "" or " /R"          let the checker write a repaired copy
//   3  "", " /C" or " /U"   the country's well items
//   4  "" or any text       non-empty: delete the result file once it has been read
using CertifyOptions = std::array<std::string, 5>;
namespace certifyOption {
inline constexpr int wrap = 1, repair = 2, country = 3, deleteResult = 4;
} // namespace certifyOption

inline constexpr const char* certifyMissingTitle = "Unable to Run Vettrix";
inline constexpr const char* certifyMissingText =
    "Unable to locate Vettrix.exe. Path to Vettrix Not Set, or path is incorrect. Please check Preferences and try "
    "again";
inline constexpr const char* certifyFailedTitle = "Certify Not Possible";
// The text of certifyFailedTitle for one file.
[[nodiscard]] std::string certifyFailedText(const std::string& file);
inline constexpr const char* afterCheckTitle = "File Failed Vettrix!";

// " /C" when the country setting is "Canada" (ASCII case ignored), else " /U".
[[nodiscard]] std::string countryOption(const core::UnitSettings& units);
// Whether options 1 to 3 hold accepted values.
[[nodiscard]] bool validCertifyOptions(const CertifyOptions& options);
// Whether a result reports problems.
[[nodiscard]] bool reportsProblems(std::string_view result);
// Whether a result holds an "Error:" line: the data of its file cannot be read as intended.
[[nodiscard]] bool reportsErrors(std::string_view result);

// A start of the checking program: what is started (the program, then each argument whole, no
// shell in between) and the command as one line of text, which is what messages and records show.
// The text is the program unquoted, the file quoted, the result file quoted when one was asked
// for, then options 1 to 3 joined. The argv always names the result file, because our checker
// writes its result to standard output when it is given none.
struct CertifyCommand {
    std::vector<std::string> argv;
    std::string commandLine;
};
[[nodiscard]] CertifyCommand certifyCommand(const std::string& program, const std::string& file,
                                            const std::string& resultFile, bool resultNamed,
                                            const CertifyOptions& options);

// Runs a program from its argv and waits for its end: its exit code, or 53 when it could not be
// started.
using ProgramRunner = std::function<int(const std::vector<std::string>& argv)>;

// What a check needs of the program around it. The references must outlive the calls.
struct CertifyJob {
    core::AppState& state;      // cert_prog, country, quietMode; progress and userCancelled for the batch
    platform::Dialogs& dialogs; // the runner's messages are shown in every mode (notify)
    // Lets the event loop run once: the progress window shows progressText and progressFraction
    // and serves its Cancel. Never called in quiet mode. Empty: nothing to run (headless).
    std::function<void()> yield{};
    // Empty: platform::runAndWait, yielding through `yield` while the program runs.
    ProgramRunner runProgram{};
    // The commands started, in order, when a caller wants to see them (tests, a log).
    std::vector<CertifyCommand>* started = nullptr;
};

// Checks `file` and returns the text of the result file the checker wrote; "" when nothing ran,
// the program could not be started, or no result file appeared. An empty `resultFile` asks for
// the default, the file's name with extension "log", and is set to it for the caller.
// Invalid options return "" at once without a message. A stale result file is deleted before the
// program runs, and once the program ran its result file is read whatever its exit code. A result
// file that is the checked file itself is never run into, read or deleted: "" (logged).
std::string runCertifyCheck(const CertifyJob& job, const std::string& file, std::string& resultFile,
                            CertifyOptions& options);

// The actions after a new file was written interactively.
struct AfterProcessingHooks {
    // The State of a toolbar toggle by identifier ("ID_CertAfter"); a tool that is not there, or
    // an empty hook, reads 0 (off).
    std::function<int(std::string_view id)> toolState{};
    // "Edit After Process": opens the file with the program of its type. Empty: a
    // core::DocumentOpener of its own.
    std::function<void(const std::string& path)> openDocument{};
    // "View After Process": shows the file in the log viewer. Empty: the step is skipped.
    std::function<void(const std::string& path)> viewAsLog{};
};

inline constexpr std::string_view toolEditAfter = "ID_EditAfter";
inline constexpr std::string_view toolCertAfter = "ID_CertAfter";
inline constexpr std::string_view toolViewAfter = "ID_ViewAfter";

// The text of "File Failed Vettrix!" for a trimmed result: the problem lines after the first line
// of the result, each ended by CR LF.
[[nodiscard]] std::string afterCheckText(const std::string& file, std::string_view result);

// What the check after the processing found.
enum class AfterCheck {
    NotRun,     // "Certify After Process" off, or the file is no ".las" file
    Passed,     // a result without problems
    Failed,     // a result with "Failed:" or "Error:" lines
    Incomplete, // no result (the checker could not run or wrote none)
};

// Runs the after-processing actions for `file` in order: open it in its editor (not in quiet
// mode); check it when it is a ".las" file, the result file staying beside it, and show
// "File Failed Vettrix!" with its problem lines when the check reports any (not in quiet mode) -
// a file that is no ".las" file ends the actions here; show it in the log viewer (not in quiet
// mode). Returns what the check found.
AfterCheck doAfterProcessing(const CertifyJob& job, const AfterProcessingHooks& hooks, const std::string& file);

} // namespace corvalet::reports

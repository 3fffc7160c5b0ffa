/*
 * Shell services that other windows call. shellCommand builds a command for an outside program as
 * an argv plus a one-line display text. windowStyleFor clamps a requested window style into the
 * named range. viewAsLog starts the log viewer on a LAS file without waiting, and shellAndWait
 * runs a command to its end. printCertifyResults prints the batch check's results. viewAsLog tells
 * the user of a missing or unstartable viewer, and printCertifyResults of a printer that fails at
 * the end, before each returns its result.
 */
#include "shell/ShellServices.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/ProcessRunner.h"
#include "platform/Text.h"

namespace corvalet::shell {

namespace MsgResult = platform::MsgResult;
namespace MsgStyle = platform::MsgStyle;

// Example: {"viewer", "a b.las"} gives the line "viewer a b.las", while the argv keeps "a b.las"
// as one argument, so the line is for display only.
ShellCommand shellCommand(std::vector<std::string> argv)
{
    std::string line;
    for (const std::string& part : argv) {
        if (!line.empty())
            line += ' ';
        line += part;
    }
    return ShellCommand{std::move(argv), std::move(line)};
}

WindowStyle windowStyleFor(std::optional<int> style)
{
    // Style 5 passes through like the rest of 0..6, and -1 or 7 become MinimisedNoFocus.
    if (!style || *style < 0 || *style > 6)
        return WindowStyle::MinimisedNoFocus;
    return static_cast<WindowStyle>(*style);
}

ViewResult viewAsLog(const core::OutsidePrograms& programs, platform::Dialogs& dialogs, const std::string& path)
{
    // The extension test comes first, so a non-LAS path returns NotLas with no message, even when
    // no viewer is set.
    if (!hasLasExtension(path))
        return ViewResult::NotLas;
    if (!core::fileExists(programs.log_prog)) {
        dialogs.msgBox("Set Log viewing program path on Preferences, and try again.", MsgStyle::Critical,
                       "Log Viewing Program Not Found");
        return ViewResult::ViewerMissing;
    }
    const ShellCommand command = shellCommand({programs.log_prog, path});
    // Only a nonzero start result counts as failure; the viewer's later exit is never seen.
    if (platform::startDetached(command.argv) != 0) {
        // The file is there but is no program we can start (not executable, wrong format): say so
        // rather than leave the user waiting for a viewer that never comes.
        dialogs.msgBox("Unable to start the Log viewing program:\n" + command.commandLine +
                           "\n\nCheck its path on Preferences, and try again.",
                       MsgStyle::Critical, "Log Viewing Program Not Started");
        return ViewResult::StartFailed;
    }
    return ViewResult::Started;
}

int shellAndWait(const core::RunState& run, platform::EventPump* pump, const ShellCommand& command)
{
    return platform::runAndWait(command.argv, pump, run.quietMode);
}

std::string printCertifyQuestion(int resultCount)
{
    return "Do you want to print the certify results of all " + std::to_string(resultCount) +
           " files (Yes), or the currently selected file (No) ?";
}

bool printCertifyResults(const core::AppState& state, platform::Dialogs& dialogs, platform::Printer& printer,
                         int currentRow)
{
    if (!state.certifyOpen)
        return false;
    const core::TextTable& results = state.certifyResults;
    // Without a field beyond 0 there is no result text, so n is 0.
    const int n = results.fieldUpper() >= 1 ? results.rowUpper() : 0;
    int answer = MsgResult::No;
    // With one result or none, no question is asked: the answer stays No and the row is forced to
    // 1, so a single result prints whatever is selected.
    if (n > 1)
        answer = dialogs.msgBox(printCertifyQuestion(n), MsgStyle::YesNoCancel + MsgStyle::Question,
                                "Print Certify Results");
    else
        currentRow = 1;
    // Cancel prints nothing.
    if (answer != MsgResult::Yes && answer != MsgResult::No)
        return false;
    const bool all = answer == MsgResult::Yes;
    // Example: three results, No, with currentRow 0 returns false before the printer opens; with n
    // 0 the forced row 1 fails here too.
    if (!all && (currentRow < 1 || currentRow > n))
        return false;

    if (!printer.startDoc("Certify Results")) {
        // No printer, or the user closed the print dialog: nothing is printed.
        printer.endDoc();
        return false;
    }
    for (int i = 1; i <= n; ++i) {
        if (!all && i != currentRow)
            continue;
        // An empty result still takes its line, as printing an empty text does.
        if (results(1, i).empty())
            printer.printLine({});
        else
            printer.printText(results(1, i));
        printer.printLine({});
        printer.printLine({});
    }
    if (!printer.endDoc()) {
        dialogs.msgBox("The certify results could not be printed.", MsgStyle::Critical, "Print Certify Results");
        return false;
    }
    return true;
}

} // namespace corvalet::shell

#pragma once
// Command-line mode: one Manipulate/Combine job run unattended. The arguments name up to four
// input files, a filter file, the new file and the action; the job goes through a fresh editor
// model and the combine run exactly as "Process!" would, with quiet dialogs and the headless
// window host, so it shows nothing and needs no display. Every message goes to standard error,
// title and text on one line, and the exit status says whether the new file was written.
#include "shell/App.h"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::manipulate {
class Editor;
}

namespace corvalet::shell {

// The exit statuses of a command-line run.
namespace exitStatus {
inline constexpr int Written = 0;        // the new file was written
inline constexpr int JobFailed = 1;      // an input did not load, the filter or the run failed
inline constexpr int BadCommandLine = 2; // the command line cannot be run as it stands
} // namespace exitStatus

// The command line read argument by argument. Each argument stands on its own (a path may hold
// "/"); a key is recognised with or without a leading "/", "-" or "--", in any letter case;
// surrounding double quotes are removed, and relative paths are made absolute against the
// working folder. A later argument with the same key wins.
struct CommandLine {
    // The first plain argument, made absolute ("" when none), and the same when it names an
    // existing file (cmdFile, the default of input 1 and the input of "Filter").
    std::string firstArgument;
    std::string cmdFile;
    // "File1=" to "File4=".
    std::array<std::string, 4> files;
    std::string filter; // "Filter="
    std::string output; // "Output="
    std::string dowhat; // "Dowhat=": "splice", "merge", "Filter" in any case
    // "--help", "-h", "-?" or "/?" anywhere.
    bool help = false;
    // Arguments that look like a key ("name=value" after "/", "-" or "--") but name none of the
    // keys: a misspelt key would otherwise be dropped without a word.
    std::vector<std::string> unknownKeys;
};

[[nodiscard]] CommandLine parseCommandArguments(const std::vector<std::string>& arguments,
                                                const std::filesystem::path& workingFolder);
// True when the arguments ask for the help text; the program then starts nothing else.
[[nodiscard]] bool asksForHelp(const std::vector<std::string>& arguments);
// The grammar with one example per action, as `corvalet --help` prints it.
[[nodiscard]] std::string commandLineHelp();

// Titles of the command line's own messages.
inline constexpr const char* kNoOutputTitle = "No New File";
inline constexpr const char* kOutputFolderTitle = "Output Folder Missing";
inline constexpr const char* kInputMissingTitle = "Input File Missing";
inline constexpr const char* kInputFolderTitle = "Input Is a Folder";
inline constexpr const char* kInputNotAFileTitle = "Input Is Not a File";
inline constexpr const char* kNoInputTitle = "No Input File";
inline constexpr const char* kFilterMissingTitle = "Filter File Missing";
inline constexpr const char* kUnknownArgumentTitle = "Unknown Argument";
inline constexpr const char* kUnknownActionTitle = "Unknown Action";
inline constexpr const char* kNotWrittenTitle = "New File Not Written";

// Runs the job of the command line through a fresh editor in the app's window host and the
// combine run; the app must have been started for a command line (quiet mode). Returns the exit
// status. Before anything is loaded the command line is checked: a missing "Output=", an output
// folder or a "Filter=" file that does not exist, an input that does not exist or is a folder and
// an output that is any file the command line names (an input, used by the action or not, the
// filter, the first plain argument) each end the run with their own message, and no file is
// touched.
// "Dowhat=Filter" reads its input as it is (the readers take bare line feeds): the command line
// never rewrites one of its inputs.
int doCommandMode(App& app, const CommandLine& line);
// The same through the given editor model (the program's own "mmm"), which is loaded afresh for
// the run and unloaded after it.
int doCommandMode(App& app, const CommandLine& line, manipulate::Editor& editor);

// The whole command-line run as the program starts it: the start-up of the main window in quiet
// mode (no Qt, no display), then doCommandMode. Help goes to `out`, messages to the app's error
// stream (Services::errors, standard error when null). The run reads the settings of `services`
// and writes none of them back.
int runCommandLine(Services services, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder, std::ostream& out);

} // namespace corvalet::shell

#pragma once
// The command line of corvalet-check and the result it writes. The program is started by the
// batch checking window and by "Certify After Process" with
//     corvalet-check FILE [RESULT] [/W] [/R] [/C | /U]
// and is just as usable from a shell. The result is a heading line, one line per problem, each
// beginning "Error:" or "Failed:" with the file's line, the repair notes, and a summary line.
// The heading (core::checkHeading) is the only line that names a path, and it is how a file is
// known for an earlier result: only such a file is ever replaced by a result (core::checkResultPath).
#include "checker/LasChecker.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::checker {

struct CommandLine {
    bool help = false;
    std::string file;       // the LAS file to check
    std::string resultFile; // "" = standard output
    CheckOptions options;
    bool repair = false;
    std::string error; // why the arguments cannot be used; "" when they can
};

// Reads the arguments after the program name. Options are "/W", "/R", "/C", "/U" (or with "-"),
// in any case, alone or several in one argument (" /W /R /U"), and may carry the blank the
// runner puts before them. Every other argument is one path exactly as it stands, blanks and
// double quotes included: the first is the checked file, the second the result file.
[[nodiscard]] CommandLine parseCommandLine(const std::vector<std::string>& args);

// Where the repaired copy of a file goes: beside it, "<name>_repaired.las". The copy is only ever
// a new file: a file of that name is never replaced.
[[nodiscard]] std::string repairedCopyPath(const std::string& file);

// What the repair did, for the result.
struct RepairOutcome {
    bool attempted = false;
    bool written = false;
    std::string path;
    std::string why;    // when not written
    int remaining = -1; // problems the check finds in the copy; -1 when not checked
};

// The whole result text, lines ended by CR LF.
[[nodiscard]] std::string resultText(const CommandLine& command, const CheckReport& report,
                                     const RepairOutcome& repair);

[[nodiscard]] std::string_view helpText();

// Runs the program: checks, repairs when asked, writes the result; returns the exit status
// (0 no problems, 1 problems found, 2 the file could not be checked or the arguments or the
// result file cannot be used). Without a named result the result goes to the file's "log" name,
// or, when a file of the user's own has that name, beside it under the first free name, which is
// told on `err`.
int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace corvalet::checker

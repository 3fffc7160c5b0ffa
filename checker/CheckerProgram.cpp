/*
 * Turns the checker's arguments into a CommandLine, decides and vets where the result goes, and
 * runs checkLasFile. It can also write and recheck a repaired copy, then renders everything as CR
 * LF text in the result file. runChecker fixes the order: parse, help or argument errors, choose
 * and vet the result path, check, repair, write the result, then map the report to exit status 0,
 * 1 or 2. classify decides for each blank-separated word whether it is an option or part of a
 * path. resultText only formats what the report and the repair outcome already hold.
 */
#include "checker/CheckerProgram.h"

#include "core/CheckResult.h"
#include "core/FileUtils.h"
#include "platform/Text.h"

#include <filesystem>
#include <ostream>

namespace corvalet::checker {

namespace fs = std::filesystem;
using platform::equalsNoCase;

namespace {

enum class Word { Path, Wrap, Repair, Canada, UnitedStates, Help, Unknown };

// The help spellings are tested first, because "-h" would otherwise fall into the two-character
// branch as an unknown option.
Word classify(std::string_view word)
{
    if (equalsNoCase(word, "--help") || equalsNoCase(word, "-h") || word == "/?" || word == "-?")
        return Word::Help;
    // Exactly two characters with a leading slash or dash is an option letter in either case, so
    // "/w" and "-W" both mean Wrap.
    if (word.size() == 2 && (word[0] == '/' || word[0] == '-')) {
        switch (platform::upperAscii(word[1])) {
        case 'W':
            return Word::Wrap;
        case 'R':
            return Word::Repair;
        case 'C':
            return Word::Canada;
        case 'U':
            return Word::UnitedStates;
        default:
            return Word::Unknown;
        }
    }
    // Any longer word starting with a dash is an unknown option. A lone "-", or a longer word
    // starting with "/" such as "/data/a.las", is a path.
    if (word.size() > 1 && word[0] == '-')
        return Word::Unknown;
    return Word::Path;
}

std::string plural(std::int64_t n, const char* one, const char* many)
{
    // Singular only for exactly 1: plural(0, "line", "lines") gives "0 lines".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string optionText(const CommandLine& c)
{
    std::string out;
    if (c.options.wrapChecks)
        out += " /W";
    if (c.repair)
        out += " /R";
    if (c.options.country == Country::Canada)
        out += " /C";
    if (c.options.country == Country::UnitedStates)
        out += " /U";
    return out;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine c;
    std::vector<std::string> paths;
    bool canada = false;
    bool unitedStates = false;
    // Only the first unknown option is kept as the error. Help, wrap and repair are plain flags,
    // so repeating them changes nothing.
    const auto option = [&](std::string_view word) {
        switch (classify(word)) {
        case Word::Help:
            c.help = true;
            break;
        case Word::Wrap:
            c.options.wrapChecks = true;
            break;
        case Word::Repair:
            c.repair = true;
            break;
        case Word::Canada:
            canada = true;
            break;
        case Word::UnitedStates:
            unitedStates = true;
            break;
        case Word::Unknown:
            if (c.error.empty())
                c.error = "unknown option " + std::string(word);
            break;
        case Word::Path:
            break;
        }
    };
    for (const std::string& arg : args) {
        // An argument is one path exactly as it stands (blanks, quotes and all), unless it holds
        // nothing but options (" /W", "  /W /R /U" as the runner's text has them). An argument of
        // blanks alone is an empty option.
        const auto words = platform::blankWords(arg);
        // An all-blank argument gives no words and is skipped.
        if (words.empty())
            continue;
        // An argument counts as options only when every word in it is one, unknown options
        // included. So "/W well.las" is a single path, blanks and all, while "/W -x" records an
        // unknown option.
        bool options = true;
        for (std::string_view w : words)
            options = options && classify(w) != Word::Path;
        if (options) {
            for (std::string_view w : words)
                option(w);
        } else {
            paths.push_back(arg);
        }
    }
    // Help wins over every other error and skips the path checks.
    if (c.help)
        return c;
    // Giving both countries is an error, but an earlier error, if any, is the one reported;
    // country is still set to Canada.
    if (canada && unitedStates && c.error.empty())
        c.error = "/C and /U exclude each other: choose the Canadian or the US well items";
    c.options.country = canada ? Country::Canada : unitedStates ? Country::UnitedStates : Country::None;
    if (paths.empty()) {
        if (c.error.empty())
            c.error = "no file to check";
        return c;
    }
    // A third path is refused. One or two paths map to the file and its result file.
    if (paths.size() > 2) {
        if (c.error.empty())
            c.error = "more paths than the file and its result file (a path with blanks is one argument)";
        return c;
    }
    c.file = paths[0];
    if (paths.size() == 2)
        c.resultFile = paths[1];
    return c;
}

// Keeps the folder and the extension as written: "dir/well.LAS" gives "dir/well_repaired.LAS", and
// "dir/well" gives "dir/well_repaired.las".
std::string repairedCopyPath(const std::string& file)
{
    const fs::path p(file);
    std::string ext = p.extension().string();
    if (ext.empty())
        ext = ".las";
    return (p.parent_path() / (p.stem().string() + "_repaired" + ext)).string();
}

// Every line ends CR LF. The heading comes first, then the problems in report order, the repair
// notes and one summary line.
std::string resultText(const CommandLine& command, const CheckReport& report, const RepairOutcome& repair)
{
    std::string out;
    const auto line = [&out](const std::string& text) {
        out += text;
        out += "\r\n";
    };
    const std::string options = optionText(command);
    // The heading is the one line that names a path, which may hold "Error:" or "Failed:"; the
    // grading knows it by its opening and never reads it as a problem line.
    line(core::checkHeading(command.file, options));
    // An unusable file gives just three lines: the heading, the reason and a summary, with no
    // problem lines or repair notes.
    if (!report.usable) {
        line("Error: " + report.unusable);
        line("Summary: the file could not be checked");
        return out;
    }
    for (const Problem& p : report.problems)
        line(std::string(p.severity == Severity::Error ? "Error: " : "Failed: ") + "line " + std::to_string(p.line) +
             ": " + p.text);

    // Repair notes appear whenever /R was given on a usable file, even when nothing was written,
    // so the result always says what became of the repair.
    if (repair.attempted) {
        const RepairPlan& plan = report.repairs;
        // An empty plan is told apart by whether the file had problems: no problems means nothing
        // to repair, otherwise none of them could be repaired safely.
        if (plan.empty() && report.problems.empty()) {
            line("Repair: nothing to repair; no copy written");
        } else if (plan.empty()) {
            line("Repair: nothing can be repaired safely; no copy written");
        } else if (!repair.written) {
            line("Repair: no repaired copy written: " + repair.why);
        } else {
            line("Repair: repaired copy written beside the file, its name ending in _repaired");
            for (const auto& v : plan.values)
                line("Repair: line " + std::to_string(v.line) + ": " + v.mnemonic + " set to " + v.value + " (" +
                     v.reason + ")");
            if (plan.lineEnds)
                line("Repair: " + plural(plan.lineEndsChanged, "line end", "line ends") + " made CR LF");
            if (plan.lastLineEnd)
                line("Repair: CR LF added after the last line");
            if (plan.tabs)
                line("Repair: every TAB made a blank");
            if (plan.dropEndOfFileMarker)
                line("Repair: the end-of-file marker (Ctrl-Z) removed");
            // At most 20 removed blank lines are named one by one; 25 give 20 such lines and then
            // "5 more blank lines removed".
            constexpr std::size_t listed = 20;
            for (std::size_t i = 0; i < plan.dropLines.size() && i < listed; ++i)
                line("Repair: line " + std::to_string(plan.dropLines[i]) + ": blank line removed");
            if (plan.dropLines.size() > listed)
                line("Repair: " +
                     plural(static_cast<std::int64_t>(plan.dropLines.size() - listed), "more blank line",
                            "more blank lines") +
                     " removed");
            // Zero and positive counts each get a note; a negative count prints neither.
            if (repair.remaining == 0)
                line("Repair: the repaired copy passes the check");
            else if (repair.remaining > 0)
                line("Repair: the repaired copy still has " +
                     plural(repair.remaining, "problem that needs", "problems that need") +
                     " a decision no repair can make safely");
        }
    }

    const std::int64_t errors = report.errors();
    const std::int64_t failures = report.failures();
    std::string counts;
    // The counts name only the kinds present, so 2 errors and 1 failure give "2 errors and 1
    // failed check".
    if (errors == 0 && failures == 0)
        counts = "passed; no problems";
    else if (failures == 0)
        counts = plural(errors, "error", "errors");
    else if (errors == 0)
        counts = plural(failures, "failed check", "failed checks");
    else
        counts = plural(errors, "error", "errors") + " and " + plural(failures, "failed check", "failed checks");
    // For example "Summary: passed; no problems in 120 lines (100 depth steps, 10 curves, LAS 2.0,
    // WRAP NO)". Version and wrap are left out when the report has them empty.
    line("Summary: " + counts + " in " + plural(report.lines, "line", "lines") + " (" +
         plural(report.steps, "depth step", "depth steps") + ", " + plural(report.curves, "curve", "curves") +
         (report.version.empty() ? std::string() : ", LAS " + report.version) +
         (report.wrap.empty() ? std::string() : ", WRAP " + report.wrap) + ")");
    return out;
}

std::string_view helpText()
{
    // A raw string literal has static storage, so the returned view stays valid for the whole
    // program.
    return R"(Usage: corvalet-check FILE [RESULT] [/W] [/R] [/C | /U]
       corvalet-check --help

Checks a LAS 1.2 or 2.0 well-log file against the rules of the standard. The file is
only read, never changed.

  FILE    the LAS file to check; only a file is read, never a named pipe or a device
  RESULT  the result file to write (through a temporary file renamed when complete);
          without it, FILE's name with the extension "log" (well.las: well.log). It
          may not be FILE nor a ".las" file, and a file of that name is replaced only
          when it is an earlier result of this program. Without RESULT, a "log" file of
          the user's own stays as it is and the result goes beside it, to the first free
          name of well-check.log, well-check-2.log, ..., which the program names on
          standard error; a RESULT that names such a file is refused.
  /W      wrap checks: in a wrapped file (WRAP YES) every depth stands alone on its
          line and no ~A line is longer than 80 characters
  /R      write a repaired copy beside FILE, named NAME_repaired.las, with the repairs
          that change no data value: every line end made CR LF (and one added after the
          last line), every TAB made a blank, a Ctrl-Z end-of-file marker removed, blank
          lines inside and after ~A removed, and STRT, STOP and STEP set from the data
          (the first depth, the last depth, the step of the data when every step is the
          same). Everything else is left for the user to decide. The copy is a new
          file: when a file of its name is there already, no copy is written; a file
          that needs no repair gets no copy.
  /C      Canadian well items: ~W must also carry PROV (province)
  /U      US well items: ~W must also carry STAT (state) and CNTY (county); API may
          stand in for UWI
Options may be written with "-" too (-W), in either case, in one argument or several.
Each other argument is one path, exactly as it stands: quote a path with blanks in the
shell, so that it reaches the program as one argument. Nothing but RESULT (and the
repaired copy of /R) is ever written.

The result: a heading line, then one line per problem with the file's line number,
  Error: line N: ...   a rule that decides how the data are read is broken
  Failed: line N: ...  the data read as intended, but a rule of the standard is not met
then the repair notes (with /R) and a summary line. A defect repeated on many lines is
listed for the first lines and then counted. The heading names FILE; no other line names a
path, so a folder or file name holding "Error:" or "Failed:" never looks like a problem.

Checked, as Error:
  no control characters, on every line where they stand, data lines included; ~V first
  and ~A last (any section after ~A, of any name, is an error, and its lines are
  counted); ~V ~W ~C ~A present, each section once; header lines are items
  "MNEM.UNIT  VALUE : DESCRIPTION" or comments; VERS 1.2 or 2.0 and WRAP YES or NO;
  STRT, STOP, STEP and NULL present and numbers, each once; STEP leading from STRT to
  STOP; the first curve an index (DEPT, DEPTH, TIME, INDEX) whose unit agrees with the
  units of STRT, STOP and STEP (F, FT and FEET are one unit, M, METER and METRE
  another, in any letter case); every ~A row (every depth step of a wrapped file)
  holds one number per ~C curve; no blank line between data rows; STRT and STOP equal
  the first and last depth, and every step equals STEP, to the precision written (STEP
  0 means an irregular step); with /W the wrapped layout above.
Checked, as Failed:
  line ends CR LF (the last line may end without one); no TAB; no bytes outside ASCII;
  no UTF-8 byte-order mark; no blank line after the last data row; no comment line
  inside ~A; no ~A value written with an exponent (4.16814E+02: LAS data are plain
  decimal numbers); no DLM item other than SPACE (the values are then read as it says);
  every ~C item has a mnemonic that does not begin with "." and a ":" before its
  description (the curve is read in any case); a depth index (DEPT or DEPTH, not in a
  unit of time such as S or MS) is in M, F or FT, in any letter case; ~W carries COMP,
  WELL, FLD, LOC, SRVC, DATE and UWI (with /C or /U the country's items above); STRT,
  STOP, STEP and the index curve all give their unit; in a LAS 1.2 file no section but
  ~V ~W ~C ~P ~O ~A (LAS 2.0 lets a file carry sections of its own between ~V and ~A,
  which are not judged).

Not a LAS file to check (Error, exit status 2): a file that is missing, a folder, a
named pipe or a device, unreadable, empty, holds NUL bytes or UTF-16 text, has no
section title, or has a line longer than 64 MB.

Exit status: 0 no problems, 1 problems found, 2 the file could not be checked or the
arguments or the result file cannot be used.
)";
}

int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Exit status is 0 for help or no problems, 1 when problems were found, and 2 for argument
    // errors, result-file errors or an unusable file.
    CommandLine command = parseCommandLine(args);
    // Help is printed to out even when other arguments were wrong.
    if (command.help) {
        out << helpText();
        return 0;
    }
    if (!command.error.empty()) {
        err << "corvalet-check: " << command.error << "\nTry 'corvalet-check --help'.\n";
        return 2;
    }
    // The program that starts the checker without naming a result reads it at the checked
    // file's "log" name, so that is where it goes, unless a file of the user's own has that name
    // (a drilling report called well.log): that stays, and the result goes beside it.
    if (command.resultFile.empty()) {
        // With no result named, the default is the checked file's name with extension "log".
        // checkResultPath returns empty when no name is usable, or a different name when logName
        // is taken, and the user is told of that on err.
        const std::string logName = core::changeExtension(command.file, "log");
        command.resultFile = core::checkResultPath(logName);
        if (command.resultFile.empty()) {
            err << "corvalet-check: " << logName
                << " is no result of corvalet-check and stays as it is, and no free name was found beside it; "
                   "name the result file\n";
            return 2;
        }
        if (command.resultFile != logName)
            err << "corvalet-check: " << logName
                << " is no result of corvalet-check and stays as it is; the result goes to " << command.resultFile
                << "\n";
    }
    // These guards run in order, and each returns 2 before the LAS file is read, so nothing is
    // written when any of them fails.
    if (core::hasLasExtension(command.resultFile)) {
        err << "corvalet-check: the result file " << command.resultFile
            << " is a .las file; a result never takes the place of a LAS file\n";
        return 2;
    }
    if (core::sameFile(command.resultFile, command.file)) {
        err << "corvalet-check: the result file is the checked file; the checked file is never written\n";
        return 2;
    }
    // A result path that checkResultPath would send elsewhere is refused outright rather than
    // redirected; a default name chosen above passes because it came from the same call.
    if (core::checkResultPath(command.resultFile) != command.resultFile) {
        err << "corvalet-check: the result file " << command.resultFile
            << " is there already and is no result of corvalet-check: it stays as it is; name another result file\n";
        return 2;
    }

    const CheckReport report = checkLasFile(command.file, command.options);

    RepairOutcome repair;
    // A file that could not be checked gets no repair. An empty plan leaves attempted set, so the
    // notes still appear, but nothing is written.
    if (command.repair && report.usable) {
        repair.attempted = true;
        repair.path = repairedCopyPath(command.file);
        if (!report.repairs.empty()) {
            std::error_code taken;
            // symlink_status counts a symlink, even a dangling one, as a name already taken. The
            // error_code overload keeps a failed status query from throwing.
            if (core::sameFile(repair.path, command.file) || core::sameFile(repair.path, command.resultFile)) {
                repair.why = "that name is the checked file or the result file";
            } else if (fs::exists(fs::symlink_status(repair.path, taken))) {
                // The copy is a new file: a file of its name (an earlier copy or the user's own
                // file) is never replaced.
                repair.why = "a file of that name is there already and stays as it is";
            } else {
                repair.written = writeRepairedCopy(command.file, repair.path, report.repairs, repair.why);
            }
            if (repair.written) {
                // The copy is checked with the same options, and its problem count fills remaining
                // only when the copy could be checked.
                const CheckReport again = checkLasFile(repair.path, command.options);
                if (again.usable)
                    repair.remaining = static_cast<int>(again.problems.size());
            }
            if (!repair.written)
                err << "corvalet-check: no repaired copy written to " << repair.path << ": " << repair.why << "\n";
        }
    }

    const std::string text = resultText(command, report, repair);
    // The result is written even for an unusable file, before the exit status is chosen. A write
    // failure returns 2 whatever the report said.
    if (const core::Result written = core::writeFileReplacing(command.resultFile, text); !written) {
        err << "corvalet-check: cannot write the result file " << command.resultFile << ": " << written.message << "\n";
        return 2;
    }
    if (!report.usable)
        return 2;
    return report.problems.empty() ? 0 : 1;
}

} // namespace corvalet::checker

#include "checker/CheckerProgram.h"

#include "core/FileUtils.h"
#include "platform/Text.h"

#include <filesystem>
#include <ostream>

namespace corvalet::checker {

namespace fs = std::filesystem;
using platform::equalsNoCase;
using platform::trimBlanks;

namespace {

struct Piece {
    std::string text;
    bool quoted = false; // a quoted path is whole: it is never joined with another piece
};

enum class Word { Path, Wrap, Repair, Canada, UnitedStates, Help, Unknown };

Word classify(std::string_view word)
{
    if (equalsNoCase(word, "--help") || equalsNoCase(word, "-h") || word == "/?" || word == "-?")
        return Word::Help;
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
    if (word.size() > 1 && word[0] == '-')
        return Word::Unknown;
    return Word::Path;
}

std::vector<std::string_view> blankWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// One argument as pieces: quoted parts are paths as they stand; blanks outside quotes separate.
// An argument without quotes is one piece, blanks and all, unless it holds nothing but options.
void splitArgument(std::string_view arg, std::vector<Piece>& pieces)
{
    if (arg.find('"') == std::string_view::npos) {
        const std::string_view trimmed = trimBlanks(arg);
        if (trimmed.empty())
            return;
        const auto words = blankWords(trimmed);
        bool allOptions = words.size() > 1;
        for (std::string_view w : words)
            allOptions = allOptions && classify(w) != Word::Path;
        if (allOptions) {
            for (std::string_view w : words)
                pieces.push_back({std::string(w), false});
        } else {
            pieces.push_back({std::string(trimmed), false});
        }
        return;
    }
    Piece current;
    bool inQuotes = false;
    bool any = false;
    for (char c : arg) {
        if (c == '"') {
            inQuotes = !inQuotes;
            current.quoted = true;
            any = true;
        } else if (c == ' ' && !inQuotes) {
            if (any)
                pieces.push_back(std::move(current));
            current = {};
            any = false;
        } else {
            current.text += c;
            any = true;
        }
    }
    if (any)
        pieces.push_back(std::move(current));
}

std::string join(const std::vector<Piece>& pieces, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            out += ' ';
        out += pieces[i].text;
    }
    return out;
}

std::string plural(std::int64_t n, const char* one, const char* many)
{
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

CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& isFile)
{
    CommandLine c;
    std::vector<Piece> pieces;
    for (const std::string& arg : args)
        splitArgument(arg, pieces);

    std::vector<Piece> paths;
    bool canada = false;
    bool unitedStates = false;
    for (Piece& p : pieces) {
        switch (p.quoted ? Word::Path : classify(p.text)) {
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
                c.error = "unknown option " + p.text;
            break;
        case Word::Path:
            paths.push_back(std::move(p));
            break;
        }
    }
    if (c.help)
        return c;
    if (canada && unitedStates && c.error.empty())
        c.error = "/C and /U exclude each other: choose the Canadian or the US well items";
    c.options.country = canada ? Country::Canada : unitedStates ? Country::UnitedStates : Country::None;
    if (paths.empty()) {
        if (c.error.empty())
            c.error = "no file to check";
        return c;
    }

    // The checked file: a quoted first piece as it stands, else the shortest run of unquoted
    // pieces that names an existing file and leaves no LAS name behind (a result is never one).
    const std::size_t n = paths.size();
    std::size_t fileEnd = 0;
    if (paths[0].quoted) {
        fileEnd = 1;
    } else {
        for (std::size_t j = 1; j <= n && !paths[j - 1].quoted; ++j) {
            if (isFile(join(paths, 0, j)) && (j == n || !core::hasLasExtension(join(paths, j, n)))) {
                fileEnd = j;
                break;
            }
        }
        if (fileEnd == 0) // nothing exists: the check will say so of the first piece
            fileEnd = n <= 2 ? 1 : n;
    }
    c.file = join(paths, 0, fileEnd);
    if (fileEnd < n) {
        bool anyQuoted = false;
        for (std::size_t i = fileEnd; i < n; ++i)
            anyQuoted = anyQuoted || paths[i].quoted;
        if (anyQuoted && n - fileEnd > 1) {
            if (c.error.empty())
                c.error = "more paths than the file and its result file";
            return c;
        }
        c.resultFile = join(paths, fileEnd, n);
    }
    return c;
}

std::string repairedCopyPath(const std::string& file)
{
    const fs::path p(file);
    std::string ext = p.extension().string();
    if (ext.empty())
        ext = ".las";
    return (p.parent_path() / (p.stem().string() + "_repaired" + ext)).string();
}

std::string resultText(const CommandLine& command, const CheckReport& report, const RepairOutcome& repair)
{
    std::string out;
    const auto line = [&out](const std::string& text) {
        out += text;
        out += "\r\n";
    };
    const std::string options = optionText(command);
    line("Corvalet LAS check of " + command.file + (options.empty() ? "" : " with" + options));
    if (!report.usable) {
        line("Error: " + report.unusable);
        line("Summary: the file could not be checked");
        return out;
    }
    for (const Problem& p : report.problems)
        line(std::string(p.severity == Severity::Error ? "Error: " : "Failed: ") + "line " + std::to_string(p.line) +
             ": " + p.text);

    if (repair.attempted) {
        const RepairPlan& plan = report.repairs;
        if (plan.empty()) {
            line("Repair: nothing can be repaired safely; no copy written");
        } else if (!repair.written) {
            line("Repair: no repaired copy written (" + repair.path + "): " + repair.why);
        } else {
            line("Repair: repaired copy written to " + repair.path);
            for (const auto& v : plan.values)
                line("Repair: line " + std::to_string(v.line) + ": " + v.mnemonic + " set to " + v.value + " (" +
                     v.reason + ")");
            if (plan.lineEnds)
                line("Repair: " + plural(plan.lineEndsChanged, "line end", "line ends") + " made CR LF");
            if (plan.tabs)
                line("Repair: every TAB made a blank");
            if (plan.dropEndOfFileMarker)
                line("Repair: the end-of-file marker (Ctrl-Z) removed");
            constexpr std::size_t listed = 20;
            for (std::size_t i = 0; i < plan.dropLines.size() && i < listed; ++i)
                line("Repair: line " + std::to_string(plan.dropLines[i]) + ": blank line removed");
            if (plan.dropLines.size() > listed)
                line("Repair: " +
                     plural(static_cast<std::int64_t>(plan.dropLines.size() - listed), "more blank line",
                            "more blank lines") +
                     " removed");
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
    if (errors == 0 && failures == 0)
        counts = "passed; no problems";
    else if (failures == 0)
        counts = plural(errors, "error", "errors");
    else if (errors == 0)
        counts = plural(failures, "failed check", "failed checks");
    else
        counts = plural(errors, "error", "errors") + " and " + plural(failures, "failed check", "failed checks");
    line("Summary: " + counts + " in " + plural(report.lines, "line", "lines") + " (" +
         plural(report.steps, "depth step", "depth steps") + ", " + plural(report.curves, "curve", "curves") +
         (report.version.empty() ? std::string() : ", LAS " + report.version) +
         (report.wrap.empty() ? std::string() : ", WRAP " + report.wrap) + ")");
    return out;
}

std::string_view helpText()
{
    return R"(Usage: corvalet-check FILE [RESULT] [/W] [/R] [/C | /U]
       corvalet-check --help

Checks a LAS 1.2 or 2.0 well-log file against the rules of the standard. The file is
only read, never changed.

  FILE    the LAS file to check
  RESULT  the result file to write (through a temporary file renamed when complete);
          without it the result goes to standard output. It may not be FILE nor a
          ".las" file.
  /W      wrap checks: in a wrapped file (WRAP YES) every depth stands alone on its
          line and no ~A line is longer than 80 characters
  /R      write a repaired copy beside FILE, named NAME_repaired.las, with the repairs
          that change no data value: every line end made CR LF (also after the last
          line), every TAB made a blank, a Ctrl-Z end-of-file marker removed, blank
          lines inside and after ~A removed, and STRT, STOP and STEP set from the data
          (the first depth, the last depth, the step of the data when every step is the
          same). Everything else is left for the user to decide.
  /C      Canadian well items: ~W must also carry PROV (province)
  /U      US well items: ~W must also carry STAT (state) and CNTY (county); API may
          stand in for UWI
Options may be written with "-" too (-W), in either case, in one argument or several.
A path with blanks may be quoted or given as it is.

The result: a heading line, then one line per problem with the file's line number,
  Error: line N: ...   a rule that decides how the data are read is broken
  Failed: line N: ...  the data read as intended, but a rule of the standard is not met
then the repair notes (with /R) and a summary line. A defect repeated on many lines is
listed for the first lines and then counted.

Checked, as Error:
  no control characters; ~V first and ~A last, ~V ~W ~C ~A present, each section once;
  header lines are items "MNEM.UNIT  VALUE : DESCRIPTION" or comments; VERS 1.2 or 2.0
  and WRAP YES or NO; STRT, STOP, STEP and NULL present and numbers, each once; STEP
  leading from STRT to STOP; the first curve an index (DEPT, DEPTH, TIME, INDEX) whose
  unit agrees with the units of STRT, STOP and STEP; every ~A row (every depth step of a
  wrapped file) holds one number per ~C curve; no blank line between data rows; STRT
  and STOP equal the first and last depth, and every step equals STEP, to the precision
  written (STEP 0 means an irregular step); with /W the wrapped layout above.
Checked, as Failed:
  line ends CR LF, the last line ended too; no TAB; no bytes outside ASCII; no UTF-8
  byte-order mark; no blank line after the last data row; no comment line inside ~A;
  no DLM item other than SPACE (the values are then read as it says); every ~C item has
  a mnemonic that does not begin with "." and a ":" before its description (the curve
  is read in any case); ~W carries COMP, WELL, FLD, LOC, SRVC, DATE and UWI (with /C or
  /U the country's items above); STRT, STOP, STEP and the index curve all give their
  unit; no unknown section.

Exit status: 0 no problems, 1 problems found, 2 the file could not be checked (missing,
unreadable, empty, no text or UTF-16 text, not LAS) or the arguments or the result file
cannot be used.
)";
}

int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CommandLine command = parseCommandLine(args, [](const std::string& p) { return core::fileExists(p); });
    if (command.help) {
        out << helpText();
        return 0;
    }
    if (!command.error.empty()) {
        err << "corvalet-check: " << command.error << "\nTry 'corvalet-check --help'.\n";
        return 2;
    }
    if (!command.resultFile.empty()) {
        if (core::hasLasExtension(command.resultFile)) {
            err << "corvalet-check: the result file " << command.resultFile
                << " is a .las file; a result never takes the place of a LAS file\n";
            return 2;
        }
        if (core::sameFile(command.resultFile, command.file)) {
            err << "corvalet-check: the result file is the checked file; the checked file is never written\n";
            return 2;
        }
    }

    const CheckReport report = checkLasFile(command.file, command.options);

    RepairOutcome repair;
    if (command.repair && report.usable) {
        repair.attempted = true;
        repair.path = repairedCopyPath(command.file);
        if (!report.repairs.empty()) {
            if (core::sameFile(repair.path, command.file) ||
                (!command.resultFile.empty() && core::sameFile(repair.path, command.resultFile))) {
                repair.why = "that name is the checked file or the result file";
            } else {
                repair.written = writeRepairedCopy(command.file, repair.path, report.repairs, repair.why);
            }
            if (repair.written) {
                const CheckReport again = checkLasFile(repair.path, command.options);
                if (again.usable)
                    repair.remaining = static_cast<int>(again.problems.size());
            }
            if (!repair.written)
                err << "corvalet-check: no repaired copy written to " << repair.path << ": " << repair.why << "\n";
        }
    }

    const std::string text = resultText(command, report, repair);
    if (command.resultFile.empty()) {
        out << text;
    } else if (!core::writeFileReplacing(command.resultFile, text)) {
        err << "corvalet-check: cannot write the result file " << command.resultFile << "\n";
        return 2;
    }
    if (!report.usable)
        return 2;
    return report.problems.empty() ? 0 : 1;
}

} // namespace corvalet::checker

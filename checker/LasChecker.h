#pragma once
// The LAS 1.2/2.0 checker: one pass over a file (or a buffer) that lists every rule the file
// breaks, each with its 1-based line, and plans the repairs that cannot change any data.
//
// Two grades of problem, so that the batch window can open the worst file first:
//   Error  - a rule that decides how the data are read is broken: the sections and their order,
//            VERS and WRAP, the ~W range items STRT, STOP, STEP and NULL, the index curve and its
//            unit, the value count of every depth step, values that are not numbers, blank lines
//            inside ~A, control characters and (with the wrap checks) the wrapped layout.
//   Failed - the data read as intended but a rule of the standard is not met: line ends other
//            than CR LF, TABs, bytes outside ASCII, a missing well item, blank lines after the
//            last data row, a depth index in a unit other than M, F or FT, values written with
//            an exponent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::checker {

enum class Severity { Error, Failed };

// Which country's location items the ~W section must carry besides the common ones.
enum class Country { None, Canada, UnitedStates };

struct CheckOptions {
    bool wrapChecks = false; // the layout rules of wrapped files
    Country country = Country::None;
};

struct Problem {
    Severity severity = Severity::Error;
    std::int64_t line = 0; // 1-based line of the checked file
    std::string text;
    std::int64_t count = 1; // how many problems the line stands for: more than 1 for "N more …"
};

// The changes a repaired copy makes. Each is safe: it changes how the file is laid out or brings
// a header value in line with the data it describes, never a data value.
struct RepairPlan {
    bool lineEnds = false;               // every line ends in CR LF (bare LF, bare CR)
    std::int64_t lineEndsChanged = 0;    // how many line ends that changes
    bool lastLineEnd = false;            // the last line has none: a copy ends it too, but a
                                         // sound file needs no copy for it
    bool tabs = false;                   // every TAB becomes one blank
    bool dropEndOfFileMarker = false;    // a Ctrl-Z after the last line
    std::vector<std::int64_t> dropLines; // blank lines inside or at the end of ~A, ascending
    struct ValueEdit {
        std::int64_t line = 0;
        std::string mnemonic; // "STRT", "STOP", "STEP"
        std::string value;    // the new value text
        std::string reason;   // "the first depth", …
    };
    std::vector<ValueEdit> values; // ascending by line

    [[nodiscard]] bool empty() const
    {
        return !lineEnds && !tabs && !dropEndOfFileMarker && dropLines.empty() && values.empty();
    }
};

struct CheckReport {
    bool usable = true;            // false: not a LAS file, empty, or it could not be read
    std::string unusable;          // why, when not usable
    std::vector<Problem> problems; // ascending by line
    std::int64_t lines = 0;        // lines of the file
    std::int64_t steps = 0;        // depth steps in ~A
    int curves = 0;                // items of ~C
    std::string version;           // the VERS value as written
    std::string wrap;              // the WRAP value as written
    RepairPlan repairs;

    // Problems of each grade, those only counted included.
    [[nodiscard]] std::int64_t errors() const;
    [[nodiscard]] std::int64_t failures() const;
    [[nodiscard]] bool clean() const { return usable && problems.empty(); }
};

// Checks the bytes of a whole file held in memory.
[[nodiscard]] CheckReport checkLasBuffer(std::string_view bytes, const CheckOptions& options);
// Checks a file by block reads; it is only read. A file that cannot be opened or read gives an
// unusable report that says why.
[[nodiscard]] CheckReport checkLasFile(const std::string& path, const CheckOptions& options);

// Writes the repaired copy of `source` to `target` (through a temporary file renamed over the
// target when complete). The source is only read. False, with the reason, when it failed.
bool writeRepairedCopy(const std::string& source, const std::string& target, const RepairPlan& plan, std::string& why);

// The item line with its value replaced and the rest of the line (unit, description, the
// column of the ":" where the new value allows) kept as it was.
[[nodiscard]] std::string replaceItemValue(std::string_view line, std::string_view value);

} // namespace corvalet::checker

#pragma once
// Bracketed header values of a filter: "[File=wells.txt;Key=LAS(~W:UWI);Col=ELEV]" asks for a
// value from a column of a delimited table, in the row whose key is literal, the input file's
// name, or one of the input file's header items; "[Key=LAS(~W:UWI)]" alone answers the header
// item itself. One filter can so give every file of a batch its own values.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvalet::core {
struct InputData;
}

namespace corvalet::manipulate {

// The parts of a bracketed request: the values after "File=", "Key=" and "Col=" (keywords found
// without regard to case, double quotes removed, the last part naming a keyword counting).
struct FilterRequest {
    std::string file;
    std::string key;
    std::string column;
};
[[nodiscard]] FilterRequest parseFilterRequest(std::string_view request);

// Whether the text asks for anything at all: it names "Key=", "File=" or "Col=".
[[nodiscard]] bool isFilterRequest(std::string_view request);

// The table file a request of the filter `filterFile` reads: "File" stands for the filter's own
// item File; "" when the request names no table or the named table cannot be found.
[[nodiscard]] std::string requestTablePath(const std::string& filterFile, const FilterRequest& request);

// The answer to a request: its value ("" when there is none), the table it was looked up in and
// the 1-based line of the row it stands on (0 when it came from no table row), and why the table
// could not be read ("" when it could, or when no table was read).
struct FilterAnswer {
    std::string value;
    std::string table;
    std::int64_t line = 0;
    std::string failure;
};
// Answers one bracketed request for the input in `slot` (0..3) of the editor. The table named by
// "File=File" is the item File of the filter file `filterFile`. The input's header items are read
// from the header held since it was loaded.
[[nodiscard]] FilterAnswer answerFilterRequest(const core::InputData& inputs, const std::string& filterFile,
                                               std::string_view request, int slot);
// The same, the value alone; "" when there is no answer.
void applyFilterSpecial(const core::InputData& inputs, const std::string& filterFile, const std::string& request,
                        int slot, std::string& answer);

// What a table look-up found: the value, the 1-based line of its row (0 when no row has the key
// or the table names no such column) and why the table could not be read ("" when it could).
struct TableLookup {
    std::string value;
    std::int64_t line = 0;
    std::string failure;
};
// The value in column `column` (named in the table's first line, case ignored) of the first row
// whose first field is `key` (case ignored), in a comma- or TAB-separated table whose empty and
// "#" lines are skipped. A table that cannot be opened or read to its end answers "" with the
// reason in `failure`, never as a table without the row.
[[nodiscard]] TableLookup lookUpTable(const std::string& path, const std::string& key, const std::string& column);
// The value alone; "" when there is none or the table cannot be read.
void getDBValue(const std::string& path, const std::string& key, const std::string& column, std::string& value);

// The table file a request names: an existing path as it stands; else the name looked up without
// regard to case, relative to the filter file's folder first, then the working folder; "" when
// none exists.
[[nodiscard]] std::string resolveTablePath(const std::string& raw, const std::string& filterFile);

} // namespace corvalet::manipulate

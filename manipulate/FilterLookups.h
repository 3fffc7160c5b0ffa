#pragma once
// Bracketed header values of a filter: "[File=wells.txt;Key=LAS(~W:UWI);Col=ELEV]" asks for a
// value from a column of a delimited table, in the row whose key is literal, the input file's
// name, or one of the input file's header items; "[Key=LAS(~W:UWI)]" alone answers the header
// item itself. One filter can so give every file of a batch its own values.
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

// Answers one bracketed request for the input in `slot` (0..3) of the editor; "" when there is
// no answer. The table named by "File=File" is the item File of the filter file `filterFile`. The
// input's header items are read from the header held since it was loaded.
void applyFilterSpecial(const core::InputData& inputs, const std::string& filterFile, const std::string& request,
                        int slot, std::string& answer);

// The value in column `column` (named in the table's first line, case ignored) of the first row
// whose first field is `key` (case ignored), in a comma- or TAB-separated table whose empty and
// "#" lines are skipped. "" when there is none or the table cannot be read.
void getDBValue(const std::string& path, const std::string& key, const std::string& column, std::string& value);

// The table file a request names: an existing path as it stands; else the name looked up without
// regard to case, relative to the filter file's folder first, then the working folder; "" when
// none exists.
[[nodiscard]] std::string resolveTablePath(const std::string& raw, const std::string& filterFile);

} // namespace corvalet::manipulate

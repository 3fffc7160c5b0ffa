#pragma once
// What the conversion tab tells about a table that did not go into the grid as it came: lines
// passed over for their field count, and columns holding text, which a LAS file cannot hold and
// the writer turns into the NULL value. The user learns it with the column, the data row and the
// text, while the grid can still be mended.
#include "manipulate/ConversionGrid.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::manipulate {

inline constexpr const char* kTableNotesTitle = "Check the Table";

// The cells of one grid column that are not empty and not numbers.
struct TextCells {
    int col = 0;
    std::int64_t count = 0;
    int firstRow = 0; // grid row of the first one
    std::string firstText;
};

// The sample columns (from column 1) that hold text, left to right.
[[nodiscard]] std::vector<TextCells> textColumns(const platform::Grid& grd);

// "column 5 (FORMATION)"; "column 5" when the column has no name.
[[nodiscard]] std::string columnLabel(const platform::Grid& grd, int col);
// A cell's text as a message quotes it: trimmed, in double quotes, cut after 60 characters.
[[nodiscard]] std::string quotedCell(std::string_view text);

// The lines of a table file that were not taken for their field count.
struct SkippedLines {
    std::int64_t count = 0;
    std::int64_t lines = 0;     // non-empty lines read
    std::int64_t firstLine = 0; // 1-based line number of the first skipped line
    std::string firstText;
    int fields = 0; // the field count of the table
};

// The text of the notes; "" when the table went in whole.
[[nodiscard]] std::string importNotesText(const platform::Grid& grd, std::string_view source,
                                          const SkippedLines& skipped);
// Shows the notes of an import of `source` (a file name, "the clipboard") in one message box,
// when there are any.
void tellImportNotes(ConversionTab& tab, std::string_view source, const SkippedLines& skipped);

} // namespace corvalet::manipulate

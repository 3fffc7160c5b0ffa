#pragma once
// The LAS header-line grammar and the header queries. An item line reads
//     MNEM.UNIT  VALUE : DESCRIPTION
// and every reader of a header goes through the functions here. The queries read a file only up
// to its ~A line, so asking for a header item of a large file reads only its header.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvalet::platform {
class LineReader;
}

namespace corvalet::core {

enum class LineClass : int {
    Item = -1,      // "." before the first ":"
    Other = 0,      // no ":", no ".", or the first ":" before the first "."
    Comment = 1,    // first character "#"
    Title = 2,      // first character "~"
    Blank = 3,      // nothing but blanks
    NoMnemonic = 4, // an item line whose first character is "."
};

// Mnemonic, unit, value, description.
using HeaderParts = std::array<std::string, 4>;

// The class of the line trimmed of blanks (TAB is not a blank).
[[nodiscard]] LineClass classifyLasLine(std::string_view line);
// A section title: the line's first character after blanks and TABs is "~". A "~" further on (in
// a description, say) is text of its line and never ends a section, so no item after it is lost.
[[nodiscard]] bool isSectionTitle(std::string_view line);

// The four fields of a header line, read by the one grammar every reader of a header uses: views
// into the line, which is never changed, each trimmed of blanks and TABs (a TAB counts as a blank).
//   mnemonic     the text before the first "."; "" without one.
//   unit         of an item line (LineClass::Item) only: the word right after the first "." up to
//                the first blank before the last ":"; "" when a blank follows the "." at once.
//   value        of an item line only: the rest of the text between the first "." and the last
//                ":". Every ":" but the last belongs to the value ("DATE. 12:30:45 : Date"). An
//                item without a value has the empty view right before its last ":".
//   description  the text after the last ":"; the whole line without a ":".
struct HeaderLineFields {
    std::string_view mnemonic;
    std::string_view unit;
    std::string_view value;
    std::string_view description;
};
[[nodiscard]] HeaderLineFields headerLineFields(std::string_view line);
// The same fields as text, a TAB inside a field read as the blank it stands for.
[[nodiscard]] HeaderParts parseHeaderLine(std::string_view line);
// The fields of parseHeaderLine one at a time; each answer is the same in any order of asking.
[[nodiscard]] std::string getMnem(std::string_view line);
[[nodiscard]] std::string getUnit(std::string_view line);
[[nodiscard]] std::string getValue(std::string_view line);
[[nodiscard]] std::string getDescr(std::string_view line);
// True for the ~W range items STRT, STOP, STEP and NULL (ASCII case ignored).
[[nodiscard]] bool isRangeMnemonic(std::string_view mnem);
// The four fields of an item line (true); any other line gives four "" (false).
bool splitHeaderLine(std::string_view line, HeaderParts& parts);
// The four parts of a line of a ~Curve section, where every item line stands for a data column
// and so is read even when it breaks the grammar: an item without a mnemonic (" .OHMM : x", the
// mnemonic ""), a mnemonic that begins with a "." (" .ILM .OHMM : x", the mnemonic ".ILM"), an
// item without its ":" (" DT .US/M", no description). False, with four "", for a line that is no
// item at all: blank, a comment, a title, or without a "." before any ":".
bool splitCurveLine(std::string_view line, HeaderParts& parts);

// Positions the reader on the line after the title "~" + letter and returns that 1-based
// position. 0, with the reader back at byte 1, when the section is absent: any line holding "~A"
// ends the search unless "A" is asked for.
std::int64_t seekSection(platform::LineReader& reader, char letter);

// The body of section "~" + letter: its lines after the title, up to the next title line, joined
// by CR LF. "" when the section is absent or empty, or the file has no ~A line.
[[nodiscard]] std::string getSectionText(const std::string& path, char letter);
// The same on a reader already open (a file, or a header held in memory).
[[nodiscard]] std::string getSectionText(platform::LineReader& reader, char letter);

// The ~W STRT, STOP, STEP and NULL items: range[item][0] the value, range[item][1] the unit.
using WellRange = std::array<std::array<std::string, 2>, 4>;
// Fills the range and the format columns "dot|value|colon" of the raw STRT line ("0|0|0" without
// one). Always returns "DEPT"; a caller judges success from the range.
std::string getWellRange(const std::string& path, WellRange& range, std::string& formatColumns);
// The same on a reader already open (a file, or a header held in memory).
std::string getWellRange(platform::LineReader& reader, WellRange& range, std::string& formatColumns);

// The value of the first item `mnemonic` in section V, W, P, O or C ("" or any other letter:
// every section). Status "NOT" and value " " when the ~A line comes first; "" and status "" when
// the file ends first or cannot be read. The unit is set only when the item is found. With
// section "W" the file's VERS decides the LAS 1.2 rule: a 1.2 ~W item other than STRT, STOP,
// STEP and NULL holds its value in the description field.
[[nodiscard]] std::string getHeaderItem(const std::string& path, std::string_view mnemonic, std::string_view section,
                                        std::string& status, std::string& unit);
// The same over every header section, always with the LAS 1.2 rule; " " when ~A comes first.
[[nodiscard]] std::string getHeaderValue(const std::string& path, std::string_view mnemonic, std::string& unit);
// The same two queries on a reader already open: a file, or a header held in memory, so that a
// caller asking many items of one file reads it once. Each search starts from byte 1.
[[nodiscard]] std::string getHeaderItem(platform::LineReader& reader, std::string_view mnemonic,
                                        std::string_view section, std::string& status, std::string& unit);
[[nodiscard]] std::string getHeaderValue(platform::LineReader& reader, std::string_view mnemonic, std::string& unit);
// The value of the first item `mnemonic` at or after section "~" + letter of an open file, with
// every TAB and ":" removed; "" when ~A comes first. The reader is left where the search ended.
[[nodiscard]] std::string readHeaderValue(platform::LineReader& reader, std::string_view mnemonic, char letter);

} // namespace corvalet::core

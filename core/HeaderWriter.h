#pragma once
// Composing header lines at fixed columns, editing one item of a LAS file on disk, wrapping data
// records, completing header items from a reference table and the curve-function key look-up.
#include "core/HeaderLines.h"
#include "core/Result.h"
#include "core/Table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::core {

struct ConstantTables;

// The longest header line that is ever written.
inline constexpr int maxHeaderLineLength = 254;

// Lays the parts (trimmed in place) out with "." at dotPos, the value from valuePos and ":" at
// colonPos (columns from 1); a field that does not fit pushes the later ones right. "" when a
// field would begin beyond column 254. The description is the one field that may run past that
// column: its end is dropped, and `descriptionDropped`, when given, gets the number of its
// characters left out.
[[nodiscard]] std::string buildHeaderLine(HeaderParts& parts, int dotPos, int colonPos, int valuePos,
                                          std::size_t* descriptionDropped = nullptr);

// Shows a message to the user: title, text. Empty in quiet runs.
using ShowMessage = std::function<void(const std::string& title, const std::string& text)>;

// Replaces one field ('M', 'U', 'V' or 'D') of the first item `mnemonic` of section V, W, P, O or
// C ("" for the whole header) of the LAS file on disk. Only that line changes: when the new line
// fits the old one's length it is padded to it, otherwise the line grows; every other byte of the
// file stays as it was. The new copy is written completely beside the file and renamed over it.
// The outcome keeps the edit's own numbers: Done (-1); Cancelled (1) for a refused section,
// mnemonic or field and for an item not found, which is no error of the file; Failed (0) for a
// file that is missing or cannot be read, a line shorter than 20 characters (after the message),
// a value too long for a header line, a new text holding a line break, a NUL or a Ctrl-Z (which
// would end the item's line, or the file, for a reader), or a failed write. Whenever it is not
// Done the file is unchanged, and the message says why. An edit whose line would pass 254
// characters is Done with the end of the item's description left out: the result's message and
// `showMessage` tell which part.
Result editHeaderLine(const std::string& path, std::string_view mnemonic, char field, std::string_view newText,
                      std::string_view section, const ShowMessage& showMessage = {});

// The same edit on LAS text held in memory (a new file's header composed before it is written):
// the text changes exactly as the file would, and nothing is written. The text must go on after
// the item's line, as a file's header goes on into its ~A line.
Result editHeaderText(std::string& text, std::string_view mnemonic, char field, std::string_view newText,
                      std::string_view section, const ShowMessage& showMessage = {});

// Breaks a data record into lines: the index value (the first `width` characters) on the first,
// then the other values, as many as fit in 78 columns, per line; continuation lines start with
// the first character of `prefix` when it is given. A value is never split. Lines are joined by
// CR LF, without one after the last.
[[nodiscard]] std::string wrapWords(std::string_view record, int width, std::string_view prefix);
// Breaks a record of fixed-width values: the index value, then `valuesPerLine` values per line.
// `lineCount` is the number of continuation lines the caller expects; the record's length decides,
// so no value is lost or repeated.
[[nodiscard]] std::string wrapFixed(std::string_view record, int width, int valuesPerLine, int lineCount);

// Completes header items (column 0 mnemonic, 2 value, 4 blank-separated alias names) from
// reference rows (column 0 name, 2 value). rows[i] is the reference row + 1 used for item row i,
// -1 when none. STRT, STOP, STEP and NULL are left alone.
void resolveBracketRefs(TextTable& items, const TextTable& references, std::vector<int>& rows);

} // namespace corvalet::core

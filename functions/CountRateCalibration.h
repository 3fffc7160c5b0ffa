#pragma once
// The calibration of NEUTCR2PORO: the count-rate tool file crnphi.ini, from which the two
// calibration points can be picked by tool and casing size, and the setting "CRPORO" that keeps
// the last calibration between openings of the curve-function dialog.
//
// crnphi.ini is plain text, one item a line, each line trimmed of blanks before it is looked at:
//   [tool name]                         a section line opens the rows of one tool
//   dia  lowPoro  highCR  highPoro  lowCR   a row: exactly five blank-separated fields
// Any other line is passed over (comments included, as long as they do not split into five
// fields or hold a "[").
#include "core/Result.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::platform {
class ListBox;
class ProgramFolders;
} // namespace corvalet::platform

namespace corvalet::functions {

// The first entry of a tool's row list, naming the fields of the rows below it (8-bit text: the
// porosity sign is the code page's 0xD8).
inline constexpr std::string_view countRateRowHeader = "Dia:   Low_\xD8 High_CR  High_\xD8  Low_CR";

inline constexpr const char* countRateToolFileName = "crnphi.ini";

// Which list loadCrnphiIni fills.
namespace crnphiMode {
inline constexpr int Tools = 0; // the section lines
inline constexpr int Rows = 1;  // the header and the rows of one tool
} // namespace crnphiMode

// Fills `list` from the tool file at `path`. Tools: every section line, unchanged. Rows: the
// header line, then the rows of every section line that contains `tool` (ASCII case ignored);
// a tool's rows end at the first line that holds a "[", which is used up by it, so a section
// line right after the rows is not looked at. False, with the list as it was, when the file is
// missing or cannot be read.
bool loadCrnphiIni(const std::string& path, platform::ListBox& list, int mode, std::string_view tool);

// The fields of one row as the calibration boxes take them.
struct CountRateRow {
    std::string diameter;
    std::string lowPorosity;
    std::string highCountRate;
    std::string highPorosity;
    std::string lowCountRate;
};
// The row's five blank-separated fields; false when it does not have exactly five.
bool splitCountRateRow(std::string_view row, CountRateRow& out);

// "CRPORO": the eleven calibration values in index order, each formatted "0.0000" and followed
// by "|".
[[nodiscard]] std::string crPoroText(const std::array<float, 11>& values);
// Field i + 1 of the text into element i, each its leading number (a missing field gives 0).
void readCrPoro(std::string_view text, std::array<float, 11>& values);

// The tool file to read: the user's own copy in the per-user data folder when there is one (so a
// calibration table of the user's tools can be kept there), else the one shipped with the
// program.
[[nodiscard]] std::string countRateToolFile(const platform::ProgramFolders& folders);

} // namespace corvalet::functions

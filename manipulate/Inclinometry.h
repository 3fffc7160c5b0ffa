#pragma once
// The inclinometry (deviation survey) table of the editor's "TVD" tab: the grid `trd`, its
// mirror `tvdTable` that the combine run maps depths through, the true vertical depth computed
// station by station from a tie point, and the import of survey files and pasted survey text.
//
//   row 0  ""            | "MD"   "TVD"  "Deviation " "Azimuth "
//   row 1  ""            | unit   unit   "(Deg)"      "(Deg)"        unit "F" (feet) or "M"
//   row 2  "Tie Point >" | tie MD, TVD, deviation and azimuth (light yellow)
//   row 3.. stations      | MD, computed TVD, deviation, azimuth
//
// Grid row r + 1 shows tvdTable station r (r = 1..5000, station 1 the tie point); tvdTable(0, 0)
// holds the number of stations. The table keeps its depths in feet whatever unit the grid shows,
// since the run divides a metre depth by 0.3048 before it maps it; cells hold text, an empty
// cell is an empty station value (tvdEmpty in the table).
#include "core/Result.h"
#include "platform/Grid.h"
#include "platform/Signal.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::core {
struct AppState;
}
namespace corvalet::platform {
class Clipboard;
class Dialogs;
class OptionGroup;
} // namespace corvalet::platform

namespace corvalet::manipulate {

namespace trdCol {
inline constexpr int Label = 0;
inline constexpr int MD = 1;
inline constexpr int TVD = 2;
inline constexpr int Deviation = 3;
inline constexpr int Azimuth = 4;
} // namespace trdCol
inline constexpr int kTrdCols = 5;
inline constexpr int kTrdFixedRows = 2;
inline constexpr int kTrdUnitRow = 1;
inline constexpr int kTrdTieRow = 2;
inline constexpr int kTrdFirstStationRow = 3;
inline constexpr platform::Color kTrdTieColor = 0x80FFFF; // light yellow (0x00BBGGRR)

// The degree factor of the curvature formula, as the computation has always used it (not
// pi / 180 = 0.0174532925).
inline constexpr double kTvdDegreeFactor = 0.0174532778;
inline constexpr double kMetresPerFoot = 0.3048;

// The grid and what its procedures use. The editor owns every one of them.
struct InclinometryTab {
    platform::Grid& trd;
    platform::OptionGroup& uopt; // 0 "Feet", 1 "Metres"
    core::AppState& state;       // tvdTable
    platform::Dialogs& dialogs;
};

// "F" when the first option (feet) is chosen, else "M".
[[nodiscard]] std::string trdDepthUnit(const InclinometryTab& tab);

// Lays the grid out: 5 columns, 2 fixed rows, 1 fixed column, tvdTable's stations + 2 rows,
// column 0 twice as wide as column 1, the captions and unit cells, "Tie Point >", the tie-point
// cells light yellow with the text "0.00", then fits the columns.
void setupTVD(InclinometryTab& tab);
// setupTVD, then every station of tvdTable into its grid row, formatted "0.00" in the unit
// shown; an empty station value gives an empty cell.
void fillTVDGrid(InclinometryTab& tab);
// Every station row of the grid into tvdTable, depths in feet; an empty cell, or one that is not
// a number, is stored empty. tvdTable(0, 0) becomes the last station row holding any value.
void storeTVDGrid(InclinometryTab& tab);
// Sorts the station rows (the tie-point row among them) by MD, numbers ascending, then rows
// whose MD is not a number, then rows without an MD that hold something, then empty rows; rows
// of equal rank keep their order. Then storeTVDGrid and fillTVDGrid.
void sortGrd(InclinometryTab& tab);

// The true vertical depth gained from station 1 to station 2 by the radius of curvature in the
// vertical plane, deviations in degrees. MD1 > MD2 exchanges the two depths, in the caller's
// variables too (the deviations stay); equal depths give 0. With h = (Dev2 - Dev1) / 2 x factor
// and m = (Dev1 + Dev2) / 2 x factor, f = 1 - h^2/6 + h^4/120 when the half change in degrees is
// below 1 (a falling deviation always), else sin(h)/h; the result is f x cos(m) x (MD2 - MD1).
// A result that is not a finite number gives 0.
[[nodiscard]] double TVD_C(double& MD1, double& MD2, double& Dev1, double& Dev2);

// Computes the TVD column: sortGrd, then from the tie point down, each station's TVD = the
// previous TVD + TVD_C(previous MD, MD, previous deviation, deviation), written as plain number
// text. An empty tie MD, TVD or deviation stops with "Tie Point Data Incomplete!"; the first row
// with both MD and deviation empty ends the computation; a row with only one of them (or one that
// is not a number) stops with "TVD Data Table Incomplete!" naming its grid row, nothing written
// from that row on. The grid is stored into tvdTable afterwards either way. True when the whole
// column was computed.
bool buildTVDTable(InclinometryTab& tab);

// One station of the well's profile, depths in the unit the grid shows: measured depth, true
// vertical depth and the horizontal departure from the tie point.
struct ProfilePoint {
    double md = 0;
    double tvd = 0;
    double departure = 0;
};

// The profile of the survey as the grid holds it: the tie point (departure 0), then each station
// below it while its MD, TVD and deviation are numbers. The departure grows from station to
// station by the same radius of curvature as the TVD: f x sin(m) x (MD2 - MD1), with f and m as
// in TVD_C. Empty when the tie point lacks one of the three.
[[nodiscard]] std::vector<ProfilePoint> surveyProfile(const platform::Grid& trd);

// Whether the grid holds a survey: a value in a station row, or a tie-point value other than the
// 0.00 the grid starts with.
[[nodiscard]] bool surveyEntered(const platform::Grid& trd);

// The feet/metres option: writes its letter into the two depth unit cells. The numbers stay as
// they are: the letter says which unit they are in.
void uoptClick(InclinometryTab& tab);

// True when the file is a Quorl inclinometry file: its first non-blank line holds three fields
// (blank or comma separated) of which the first is the unit letter "F" or "M" (any case) and the
// other two are numbers, and its last non-blank line begins with the end marker -1.
//
//   F, 1000.00, 998.50      depth unit, tie-point MD, tie-point TVD
//   1100.00, 2.50, 45.00    one line per station: MD, deviation, azimuth
//   ...
//   -1
[[nodiscard]] bool isQuorlTVD(const std::string& fileName);

// Loads an inclinometry file into the grid. A Quorl file: its unit letter chooses the feet or
// metres option, its tie MD and TVD go to the tie-point row (deviation and azimuth 0.00), its
// stations to the rows below (MD, deviation, azimuth, each formatted "0.00"; a field that is
// not a number leaves its cell empty); then the question "Quorl TVD Data File Detected!", whose
// Yes computes the TVD column. More stations than the grid holds stop the import with "Too Many
// Lines!", the stations read so far kept. Any other file: each non-blank line from row 3 on, its
// blank, comma or tab separated fields in columns 1, 2, ...; lines past the grid's last row are
// ignored. Either kind is then sorted (sortGrd), so tvdTable follows the grid.
// Done when imported. Failed with a message for the caller to show when the file cannot be
// read (the grid is then left as it was); Failed with an empty message after "Too Many Lines!".
core::Result readTVDFile(InclinometryTab& tab, const std::string& fileName);

// Puts survey text (lines ended by CR LF, LF or CR; values separated by tabs or blanks) into the
// grid from the current cell (at least row 2, column 1): line i to row + i, value j to column +
// j up to column 4. Blank lines take no row; lines past the last row and values past column 4 are
// dropped; cells the text does not reach keep theirs. The grid is then stored. Returns the rows
// written.
int pasteSurveyText(InclinometryTab& tab, std::string_view text);
int pasteSurveyFromClipboard(InclinometryTab& tab, const platform::Clipboard& clipboard);

inline constexpr std::string_view kTieIncompleteTitle = "Tie Point Data Incomplete!";
inline constexpr std::string_view kTieIncompleteText =
    "You must enter a tie point MD, TVD and Deviation angle in first Tie Point row.";
inline constexpr std::string_view kTableIncompleteTitle = "TVD Data Table Incomplete!";
// "Incomplete data found at row " & row & ". You must have a Measured depth and Deviation for
// every row you want to use."
[[nodiscard]] std::string tableIncompleteText(int gridRow);
inline constexpr std::string_view kTooManyLinesTitle = "Too Many Lines!";
inline constexpr std::string_view kTooManyLinesText = "There are more lines in the inclinometry data file than the TVD "
                                                      "table can handle. Reduce the file to a max of 450 lines and "
                                                      "try again. ";
inline constexpr std::string_view kQuorlDetectedTitle = "Quorl TVD Data File Detected!";
inline constexpr std::string_view kQuorlDetectedText =
    "File was detected as a QUORL inclinometry data file. Compute TVD depths now?\r\n(If you select No, review the "
    "data, then click 'Compute TVD' button before leaving the window)";
inline constexpr std::string_view kClearConfirmTitle = "Please Confirm!";
inline constexpr std::string_view kClearConfirmText = "Are you sure you want to clear the selected area of the grid?";

// The grid's own events on the TVD tab, bound for the lifetime of this object:
//  - a column dragged to another place: the rows are kept before the move (saveTVDRows) and
//    written back into a freshly laid-out grid after it (restoreTVDRows), so the captions and
//    the values stay over columns 1 to 4;
//  - Delete clears the selected value cells after "Are you sure ..." ("Please Confirm!");
//  - typing in a cell of columns 1 to 4 accepts digits, "." and "-" only;
//  - the feet/metres option writes its unit letter (uoptClick).
class InclinometryEvents {
public:
    explicit InclinometryEvents(InclinometryTab& tab);
    InclinometryEvents(const InclinometryEvents&) = delete;
    InclinometryEvents& operator=(const InclinometryEvents&) = delete;

    void saveTVDRows();
    void restoreTVDRows();
    // The Delete key: true when the selection was cleared.
    bool clearSelection();

private:
    struct SavedRow {
        int row = 0;
        std::array<std::string, kTrdCols - 1> cells;
    };

    InclinometryTab& m_tab;
    std::vector<SavedRow> m_saved;
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::manipulate

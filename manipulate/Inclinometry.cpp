/*
 * Keeps the TVD tab's grid and the state's tvdTable in step, and computes true vertical depth and
 * the well profile from the survey. fillTVDGrid copies the table into a freshly laid-out grid, and
 * storeTVDGrid copies the grid back; between them, depths are scaled from feet in the table to the
 * unit shown in the grid, and back. sortGrd reorders the grid rows and then does a store followed
 * by a fill, so after it both the grid and the table hold the sorted, reformatted survey.
 * buildTVDTable, readTVDFile, pasteSurveyText and clearSelection each end by storing the grid,
 * because the run reads only the table. InclinometryEvents binds the grid's events: saveTVDRows
 * fills m_saved before a column move, and restoreTVDRows consumes it afterwards, so the two must
 * run in that order.
 */
#include "manipulate/Inclinometry.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Fields.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace corvalet::manipulate {

using platform::Grid;
using platform::RedrawPause;
namespace MsgResult = platform::MsgResult;
namespace MsgStyle = platform::MsgStyle;

namespace {

// Four value columns; table field q lives in grid column q + 1, so field 0 is MD, field 1 TVD,
// field 2 deviation and field 3 azimuth.
constexpr int kValueCols = kTrdCols - 1; // columns 1..4 hold the four quantities

// A cell's number, or false for an empty cell or one that is not a number.
bool cellNumber(const Grid& trd, int row, int col, double& value)
{
    return platform::strictNumber(trd.text(row, col), value);
}

bool cellEmpty(const Grid& trd, int row, int col)
{
    // A cell holding only blanks counts as empty, so a blank-filled MD cell ranks as "no MD" in
    // sortGrd rather than as a non-number.
    return platform::trimBlanks(trd.text(row, col)).empty();
}

bool isDepthCol(int col)
{
    return col == trdCol::MD || col == trdCol::TVD;
}

// Grid value shown for a depth kept in feet, and back.
double depthFactor(const InclinometryTab& tab)
{
    // Option 1 (metres) gives 0.3048: a stored 1000 ft is shown as 304.80, and a typed 304.8 is
    // divided back to 1000 ft when stored.
    return tab.uopt.value() == 0 ? 1.0 : kMetresPerFoot;
}

// The shape setupTVD gives: the table's stations plus the two fixed rows, at least five columns.
void shapeGrid(InclinometryTab& tab)
{
    // With rowUpper 5000 the grid gets 5002 rows, so the last station (r = 5000) sits at grid row
    // 5001; columns are only ever added here, so extra columns from a wide import survive.
    const int rows = tab.state.tvdTable.rowUpper() + kTrdFixedRows;
    if (tab.trd.cols() < kTrdCols)
        tab.trd.setCols(kTrdCols);
    if (tab.trd.rows() != rows)
        tab.trd.setRows(rows);
}

// Each value column as wide as its widest text and room to type a few more digits; column 0
// twice as wide as column 1.
void fitColumns(Grid& trd)
{
    constexpr int kSpareTwips = 300;
    trd.autoSizeCols(trdCol::MD, trdCol::Azimuth, kSpareTwips);
    // Reads column 1's width after the autosize, so it must follow it.
    trd.setColWidth(trdCol::Label, 2 * trd.colWidth(trdCol::MD));
}

// The separators of survey files: blank, comma and tab (runs of blanks count as one).
constexpr std::string_view kSurveySeparators = " ,\t";

std::string twoDecimals(double value)
{
    return platform::formatMask(value, "0.00");
}

// The first field of a line as the number -1: the Quorl end marker.
bool isEndMarker(std::string_view line)
{
    // Fields are numbered from 1 and only the first is tested, so "-1.0" and "-1, 0" also count as
    // the marker.
    const platform::Fields fields(platform::trimBlanks(line), kSurveySeparators);
    double v = 0;
    return fields.count() > 0 && platform::strictNumber(fields.field(1), v) && v == -1;
}

bool isQuorlHeader(std::string_view line)
{
    // The header is split on blank and comma only, so a tab-separated header gives one field and
    // is not recognised.
    const platform::Fields fields(platform::trimBlanks(line), " ,");
    if (fields.count() != 3)
        return false;
    const std::string_view unit = fields.field(1);
    double v = 0;
    // v only checks the two numbers; readTVDFile parses them again.
    return (platform::equalsNoCase(unit, "F") || platform::equalsNoCase(unit, "M")) &&
           platform::strictNumber(fields.field(2), v) && platform::strictNumber(fields.field(3), v);
}

// Rank of a station row in the sort: by MD, then what has no usable MD, then empty rows.
struct SortRow {
    // Cells of grid columns 1..4 at index column − 1; rank 0 means numeric MD, 1 non-numeric MD, 2
    // no MD but another value, 3 an empty row; md is only meaningful for rank 0.
    std::array<std::string, kValueCols> cells;
    int rank = 0;
    double md = 0;
};

} // namespace

std::string trdDepthUnit(const InclinometryTab& tab)
{
    // Any option value other than 0 counts as metres.
    return tab.uopt.value() == 0 ? "F" : "M";
}

void setupTVD(InclinometryTab& tab)
{
    Grid& trd = tab.trd;
    RedrawPause pause(trd);
    // Narrows the grid back to five columns first, dropping extra columns an import may have
    // added; shapeGrid then sets the row count.
    trd.setCols(kTrdCols);
    shapeGrid(tab);
    trd.setFixedRows(kTrdFixedRows);
    trd.setFixedCols(1);

    static constexpr std::array<std::string_view, kTrdCols> captions{"", "MD", "TVD", "Deviation ", "Azimuth "};
    for (int c = 0; c < kTrdCols; ++c)
        trd.setText(0, c, std::string(captions[static_cast<std::size_t>(c)]));
    const std::string unit = trdDepthUnit(tab);
    trd.setText(kTrdUnitRow, trdCol::Label, "");
    trd.setText(kTrdUnitRow, trdCol::MD, unit);
    trd.setText(kTrdUnitRow, trdCol::TVD, unit);
    trd.setText(kTrdUnitRow, trdCol::Deviation, "(Deg)");
    trd.setText(kTrdUnitRow, trdCol::Azimuth, "(Deg)");
    trd.setText(kTrdTieRow, trdCol::Label, "Tie Point >");
    // These "0.00" cells overwrite whatever the tie row held, which is why fillTVDGrid writes
    // station 1 over them afterwards.
    trd.setBackColor(kTrdTieRow, trdCol::Label, platform::kDefaultColor);
    for (int c = trdCol::MD; c <= trdCol::Azimuth; ++c) {
        trd.setBackColor(kTrdTieRow, c, kTrdTieColor);
        trd.setText(kTrdTieRow, c, "0.00");
    }
    fitColumns(trd);
}

void fillTVDGrid(InclinometryTab& tab)
{
    setupTVD(tab);
    Grid& trd = tab.trd;
    RedrawPause pause(trd);
    const core::Table<float>& table = tab.state.tvdTable;
    const double factor = depthFactor(tab);
    // Normally rowUpper, since shapeGrid made rows = rowUpper + 2; the second bound keeps r + 1
    // inside a grid with fewer rows.
    const int last = std::min(table.rowUpper(), trd.rows() - 1 - 1);
    for (int r = 1; r <= last; ++r) {
        // Bounded by fieldUpper too: a table with fewer fields leaves the remaining columns as
        // setupTVD left them.
        for (int q = 0; q < kValueCols && q <= table.fieldUpper(); ++q) {
            const float v = table(q, r);
            const int col = q + 1;
            // Only MD and TVD are scaled: in metres, a stored 1000 shows as "304.80", while a
            // deviation of 2.5 shows as "2.50" either way.
            trd.setText(r + 1, col,
                        v == core::tvdEmpty ? std::string() : twoDecimals(isDepthCol(col) ? v * factor : v));
        }
    }
    fitColumns(trd);
}

void storeTVDGrid(InclinometryTab& tab)
{
    const Grid& trd = tab.trd;
    core::Table<float>& table = tab.state.tvdTable;
    const double factor = depthFactor(tab);
    int stations = 0;
    // Every table row is rewritten, not just the previous count; rows past the grid's end, and
    // fields beyond the four value columns, are stored empty.
    for (int r = 1; r <= table.rowUpper(); ++r) {
        const int row = r + 1;
        bool any = false;
        for (int q = 0; q <= table.fieldUpper(); ++q) {
            const int col = q + 1;
            double v = 0;
            float stored = core::tvdEmpty;
            if (q < kValueCols && row < trd.rows() && cellNumber(trd, row, col, v)) {
                stored = static_cast<float>(isDepthCol(col) ? v / factor : v);
                any = true;
            }
            table(q, r) = stored;
        }
        // The count is the last row holding any value, gaps included: values in stations 1, 2 and
        // 5 give 5.
        if (any)
            stations = r;
    }
    table(0, 0) = static_cast<float>(stations);
}

void sortGrd(InclinometryTab& tab)
{
    Grid& trd = tab.trd;
    std::vector<SortRow> rows;
    // Starts at the tie row, so the tie row is sorted with the stations and the smallest MD ends
    // up as the tie point.
    rows.reserve(static_cast<std::size_t>(std::max(trd.rows() - kTrdTieRow, 0)));
    for (int r = kTrdTieRow; r < trd.rows(); ++r) {
        SortRow row;
        bool any = false;
        for (int c = trdCol::MD; c <= trdCol::Azimuth; ++c) {
            row.cells[static_cast<std::size_t>(c - 1)] = trd.text(r, c);
            any = any || !cellEmpty(trd, r, c);
        }
        // For example, MD "abc" ranks 1; an empty MD with deviation "3" ranks 2; a row blank in
        // all four columns ranks 3.
        if (cellNumber(trd, r, trdCol::MD, row.md))
            row.rank = 0;
        else if (!cellEmpty(trd, r, trdCol::MD))
            row.rank = 1;
        else
            row.rank = any ? 2 : 3;
        rows.push_back(std::move(row));
    }
    // Within ranks 1 to 3, and for equal MDs, the comparator returns false, so stable_sort keeps
    // the rows' earlier order.
    std::stable_sort(rows.begin(), rows.end(), [](const SortRow& a, const SortRow& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.rank == 0 && a.md < b.md;
    });
    {
        RedrawPause pause(trd);
        int r = kTrdTieRow;
        for (SortRow& row : rows) {
            for (int c = trdCol::MD; c <= trdCol::Azimuth; ++c)
                trd.setText(r, c, std::move(row.cells[static_cast<std::size_t>(c - 1)]));
            ++r;
        }
    }
    // Storing turns any text that is not a number into an empty value, so the refill shows a
    // rank-1 MD as an empty cell and every number as "0.00" text.
    storeTVDGrid(tab);
    fillTVDGrid(tab);
}

namespace {

// sin(h) / h of the half change of deviation h (radians), by its series when the half change in
// degrees is below 1 (a falling deviation always).
double curvatureFactor(double h)
{
    // h / factor is the half change in degrees; the series gives 1 at h = 0, where sin(h)/h would
    // be 0/0.
    if (h / kTvdDegreeFactor < 1.0)
        return 1 - h * h / 6 + h * h * h * h / 120;
    return std::sin(h) / h;
}

} // namespace

double TVD_C(double& MD1, double& MD2, double& Dev1, double& Dev2)
{
    if (MD1 > MD2)
        std::swap(MD1, MD2);
    if (MD1 == MD2)
        return 0;
    // Worked example: MD 1000 to 1100 with deviation 0 to 2 gives h = m ≈ 0.01745, a factor of
    // about 0.99995 and a cosine of about 0.99985, so the result is about 99.98.
    const double h = (Dev2 - Dev1) / 2 * kTvdDegreeFactor;
    const double m = (Dev1 + Dev2) / 2 * kTvdDegreeFactor;
    const double result = curvatureFactor(h) * std::cos(m) * (MD2 - MD1);
    // An overflowing or NaN result adds nothing to the caller's running TVD.
    return std::isfinite(result) ? result : 0;
}

std::vector<ProfilePoint> surveyProfile(const Grid& trd)
{
    std::vector<ProfilePoint> points;
    ProfilePoint point;
    // dev holds the previous station's deviation, and point holds the previous MD along with the
    // departure summed so far.
    double dev = 0;
    for (int r = kTrdTieRow; r < trd.rows(); ++r) {
        double md = 0;
        double tvd = 0;
        double nextDev = 0;
        // Stops at the first row lacking any of the three numbers, so a tie row lacking one of
        // them gives an empty profile.
        if (!cellNumber(trd, r, trdCol::MD, md) || !cellNumber(trd, r, trdCol::TVD, tvd) ||
            !cellNumber(trd, r, trdCol::Deviation, nextDev))
            break;
        if (!points.empty()) {
            const double h = (nextDev - dev) / 2 * kTvdDegreeFactor;
            const double m = (dev + nextDev) / 2 * kTvdDegreeFactor;
            // Same numbers as in TVD_C: deviation 0 to 2 over 100 gives sin(m) ≈ 0.01745, a step
            // of about 1.745.
            const double step = md == point.md ? 0.0 : curvatureFactor(h) * std::sin(m) * (md - point.md);
            if (std::isfinite(step))
                point.departure += step;
        }
        point.md = md;
        point.tvd = tvd;
        dev = nextDev;
        points.push_back(point);
    }
    return points;
}

std::string tableIncompleteText(int gridRow)
{
    return "Incomplete data found at row " + std::to_string(gridRow) +
           ". You must have a Measured depth and Deviation for every row you want to use.";
}

bool buildTVDTable(InclinometryTab& tab)
{
    // Sorting first also stores and reformats the grid, so the computation reads sorted,
    // two-decimal values.
    sortGrd(tab);
    Grid& trd = tab.trd;
    double md = 0;
    double tvd = 0;
    double dev = 0;
    // The azimuth is not needed: it takes no part in the TVD.
    if (!cellNumber(trd, kTrdTieRow, trdCol::MD, md) || !cellNumber(trd, kTrdTieRow, trdCol::TVD, tvd) ||
        !cellNumber(trd, kTrdTieRow, trdCol::Deviation, dev)) {
        tab.dialogs.msgBox(std::string(kTieIncompleteText), MsgStyle::Critical, std::string(kTieIncompleteTitle));
        return false;
    }
    bool complete = true;
    {
        RedrawPause pause(trd);
        // md, tvd and dev carry the previous station's values from one row to the next.
        for (int r = kTrdFirstStationRow; r < trd.rows(); ++r) {
            const bool noMd = cellEmpty(trd, r, trdCol::MD);
            const bool noDev = cellEmpty(trd, r, trdCol::Deviation);
            // Two empty cells end the computation quietly, with complete still true; rows below
            // are not computed even if they hold data.
            if (noMd && noDev)
                break;
            double nextMd = 0;
            double nextDev = 0;
            // A missing value or a non-number stops at this row: the TVDs above are kept, and this
            // row and those below are left as they were.
            if (noMd || noDev || !cellNumber(trd, r, trdCol::MD, nextMd) ||
                !cellNumber(trd, r, trdCol::Deviation, nextDev)) {
                tab.dialogs.msgBox(tableIncompleteText(r), MsgStyle::Critical, std::string(kTableIncompleteTitle));
                complete = false;
                break;
            }
            tvd += TVD_C(md, nextMd, dev, nextDev);
            // tvd accumulates in a double and is written at full precision, so "0.00" rounding
            // never builds up from one station to the next.
            trd.setText(r, trdCol::TVD, platform::plainText(tvd));
            md = nextMd;
            dev = nextDev;
        }
        // The computed depths are written with all their digits: show them whole.
        fitColumns(trd);
    }
    // The run reads the table, not the grid: it must see the new column at once.
    storeTVDGrid(tab);
    return complete;
}

bool surveyEntered(const Grid& trd)
{
    for (int r = kTrdTieRow; r < trd.rows(); ++r) {
        for (int c = trdCol::MD; c <= trdCol::Azimuth; ++c) {
            const std::string_view text = platform::trimBlanks(trd.text(r, c));
            double value = 0;
            // In a station row any non-blank text counts; in the tie row, only text that is not a
            // number equal to 0, so "0" and "0.00" do not count but "abc" does.
            if (!text.empty() && (r > kTrdTieRow || !platform::strictNumber(text, value) || value != 0))
                return true;
        }
    }
    return false;
}

void uoptClick(InclinometryTab& tab)
{
    // Relabels only; the numbers keep their values and are now read in the other unit.
    const std::string unit = trdDepthUnit(tab);
    tab.trd.setText(kTrdUnitRow, trdCol::MD, unit);
    tab.trd.setText(kTrdUnitRow, trdCol::TVD, unit);
}

bool isQuorlTVD(const std::string& fileName)
{
    platform::LineReader in;
    if (!in.open(fileName))
        return false;
    platform::Line line;
    bool header = false;
    while (in.next(line)) {
        // Blank lines are skipped, and only the first non-blank line is tested as the header.
        if (platform::trimBlanks(line.text).empty())
            continue;
        header = isQuorlHeader(line.text);
        break;
    }
    if (!header)
        return false;
    // The end marker closes the file: look only at its tail.
    constexpr std::int64_t tail = 4096;
    // Reads only the last 4096 positions; the first line read may be a fragment, but only the last
    // non-blank line is kept, and max keeps the position at 1 or more for short files.
    in.seek(std::max<std::int64_t>(1, in.size() - tail));
    std::string last;
    while (in.next(line))
        if (!platform::trimBlanks(line.text).empty())
            last.assign(line.text);
    // A file with no non-blank line in its tail gives an empty last, which has no fields and is
    // not a marker.
    return isEndMarker(last);
}

core::Result readTVDFile(InclinometryTab& tab, const std::string& fileName)
{
    // The file is opened before the grid is cleared, so that a file that cannot be read leaves
    // the user's table as it was.
    platform::LineReader in;
    if (!in.open(fileName))
        return core::Result::failure("The inclinometry file " + core::fileNameOfPath(fileName) + " cannot be opened.",
                                     fileName);
    // isQuorlTVD uses its own reader, so `in` is still at the start of the file.
    const bool quorl = isQuorlTVD(fileName);
    Grid& trd = tab.trd;
    core::Result result;
    platform::Fields fields;
    platform::Line line;
    {
        RedrawPause pause(trd);
        // clearAll is followed by shapeGrid to get the station rows back; columns stay at five or
        // more.
        trd.clearAll();
        shapeGrid(tab);
        if (!quorl) {
            int row = kTrdFirstStationRow;
            // Lines past the last grid row are never read, and fields go in unformatted; the
            // sortGrd below converts them.
            while (row <= trd.rows() - 1 && in.next(line)) {
                const std::string_view text = platform::trimBlanks(line.text);
                if (text.empty())
                    continue;
                fields.split(text, kSurveySeparators);
                // A line of six fields widens the grid to seven columns.
                if (fields.count() + 1 > trd.cols())
                    trd.setCols(fields.count() + 1);
                for (int i = 1; i <= fields.count(); ++i)
                    trd.setText(row, i, std::string(fields.field(i)));
                ++row;
            }
        } else {
            // setupTVD writes the captions and a "0.00" tie row, so the tie deviation and azimuth
            // read as 0.00.
            setupTVD(tab);
            // Skips blank lines up to the header line that isQuorlTVD already checked.
            while (in.next(line) && platform::trimBlanks(line.text).empty()) {
            }
            fields.split(platform::trimBlanks(line.text), " ,");
            // "F" in any case chooses feet (0); anything else chooses metres (1).
            tab.uopt.setValue(platform::equalsNoCase(fields.field(1), "F") ? 0 : 1);
            uoptClick(tab);
            double v = 0;
            // The tie values are taken in the file's unit, which the option now shows.
            if (platform::strictNumber(fields.field(2), v))
                trd.setText(kTrdTieRow, trdCol::MD, twoDecimals(v));
            if (platform::strictNumber(fields.field(3), v))
                trd.setText(kTrdTieRow, trdCol::TVD, twoDecimals(v));
            int row = kTrdFirstStationRow;
            while (in.next(line)) {
                const std::string_view text = platform::trimBlanks(line.text);
                if (text.empty())
                    continue;
                if (isEndMarker(text))
                    break;
                // With more station lines than grid rows, the import stops: the rows read so far
                // stay, and the result carries an empty message.
                if (row > trd.rows() - 1) {
                    tab.dialogs.msgBox(std::string(kTooManyLinesText), MsgStyle::Critical,
                                       std::string(kTooManyLinesTitle));
                    result = core::Result::failure({}, fileName);
                    break;
                }
                fields.split(text, kSurveySeparators);
                // The file gives MD, deviation and azimuth in that order; TVD is left empty for
                // buildTVDTable.
                static constexpr int columns[] = {trdCol::MD, trdCol::Deviation, trdCol::Azimuth};
                for (int i = 0; i < 3; ++i)
                    trd.setText(row, columns[i],
                                platform::strictNumber(fields.field(i + 1), v) ? twoDecimals(v) : std::string());
                ++row;
            }
        }
    }
    in.close();
    // Runs after "Too Many Lines!" as well, so the partial import reaches tvdTable.
    sortGrd(tab);
    // The compute question is asked only for a Quorl file that was read completely.
    if (quorl && result.ok()) {
        const std::string text(kQuorlDetectedText);
        if (tab.dialogs.msgBox(text, MsgStyle::YesNo + MsgStyle::Question, std::string(kQuorlDetectedTitle)) ==
            MsgResult::Yes)
            buildTVDTable(tab);
    }
    return result;
}

int pasteSurveyText(InclinometryTab& tab, std::string_view text)
{
    Grid& trd = tab.trd;
    // The current column is clamped into 1..4 and the row is at least the tie row: a current cell
    // of (0, 0) pastes from row 2, column 1.
    const int firstCol = std::clamp(trd.col(), static_cast<int>(trdCol::MD), static_cast<int>(trdCol::Azimuth));
    int row = std::max(trd.row(), kTrdTieRow);
    int written = 0;
    platform::Fields fields;
    {
        RedrawPause pause(trd);
        std::size_t at = 0;
        while (at < text.size() && row < trd.rows()) {
            std::size_t end = text.find_first_of("\r\n", at);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(at, end - at);
            at = end;
            if (at < text.size())
                at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
            if (platform::trimBlanks(line).empty())
                continue;
            // Only tabs and blanks split values here, so a comma stays inside a value.
            fields.split(line, " \t");
            // Starting in column 3 with four values, only two land, in columns 3 and 4; the rest
            // are dropped.
            for (int i = 1; i <= fields.count() && firstCol + i - 1 <= trdCol::Azimuth; ++i)
                trd.setText(row, firstCol + i - 1, std::string(fields.field(i)));
            ++row;
            // written counts pasted lines, not cells.
            ++written;
        }
    }
    // Stored, not sorted: the grid keeps the pasted text as it was, while non-numbers reach the
    // table as empty values.
    storeTVDGrid(tab);
    return written;
}

int pasteSurveyFromClipboard(InclinometryTab& tab, const platform::Clipboard& clipboard)
{
    return pasteSurveyText(tab, clipboard.text());
}

InclinometryEvents::InclinometryEvents(InclinometryTab& tab) : m_tab(tab)
{
    Grid& trd = tab.trd;
    // The before/after pair shares m_saved; the save must come before the restore.
    m_connections.push_back(trd.beforeMoveColumn.connect([this](int, int&) { saveTVDRows(); }));
    m_connections.push_back(trd.afterMoveColumn.connect([this](int, int) { restoreTVDRows(); }));
    m_connections.push_back(trd.keyDown.connect([this](int& key, int) {
        if (key == platform::keys::Delete) {
            // Delete is always routed to clearSelection, and the key is zeroed whether or not the
            // user confirms.
            clearSelection();
            key = 0;
        }
    }));
    m_connections.push_back(trd.keyPressEdit.connect([](int, int col, int& key) {
        // Only the four value columns are filtered; the label column is left alone.
        if (col >= trdCol::MD && col <= trdCol::Azimuth)
            key = core::filterKeyAscii(key, 1);
    }));
    m_connections.push_back(tab.uopt.click.connect([this](int) { uoptClick(m_tab); }));
}

void InclinometryEvents::saveTVDRows()
{
    const Grid& trd = m_tab.trd;
    // Cleared first so that rows from an earlier save are never mixed in.
    m_saved.clear();
    for (int r = kTrdTieRow; r < trd.rows(); ++r) {
        SavedRow saved;
        saved.row = r;
        bool any = r == kTrdTieRow; // the tie point comes back as it was, even when empty
        for (int c = trdCol::MD; c <= trdCol::Azimuth; ++c) {
            saved.cells[static_cast<std::size_t>(c - 1)] = trd.text(r, c);
            any = any || !saved.cells[static_cast<std::size_t>(c - 1)].empty();
        }
        // Station rows with all four cells empty are not kept; the clear in restoreTVDRows empties
        // them again.
        if (any)
            m_saved.push_back(std::move(saved));
    }
}

void InclinometryEvents::restoreTVDRows()
{
    // setupTVD rewrites the captions and the "0.00" tie row, and the saved tie row then overwrites
    // those cells.
    setupTVD(m_tab);
    Grid& trd = m_tab.trd;
    RedrawPause pause(trd);
    // The rows that were empty are empty again wherever the move put their cells.
    trd.clearRange(kTrdTieRow, trdCol::MD, trd.rows() - 1, trdCol::Azimuth, platform::ClearWhat::Text);
    for (const SavedRow& saved : m_saved)
        for (int c = trdCol::MD; c <= trdCol::Azimuth; ++c)
            trd.setText(saved.row, c, saved.cells[static_cast<std::size_t>(c - 1)]);
    // Cleared, so a restore without a fresh save writes nothing back.
    m_saved.clear();
}

bool InclinometryEvents::clearSelection()
{
    Grid& trd = m_tab.trd;
    // The selection is clamped to the value cells: rows 0..5 and columns 0..2 become rows 2..5 and
    // columns 1..2.
    const int top = std::max(trd.selTop(), kTrdTieRow);
    const int left = std::max(trd.selLeft(), static_cast<int>(trdCol::MD));
    const int bottom = trd.selBottom();
    const int right = std::min(trd.selRight(), static_cast<int>(trdCol::Azimuth));
    // A selection lying only in the heading rows or the label column does nothing and asks
    // nothing.
    if (top > bottom || left > right)
        return false;
    if (m_tab.dialogs.msgBox(std::string(kClearConfirmText), MsgStyle::YesNo + MsgStyle::Question,
                             std::string(kClearConfirmTitle)) != MsgResult::Yes)
        return false;
    trd.clearRange(top, left, bottom, right, platform::ClearWhat::Text);
    // The cleared cells become empty stations, so tvdTable(0, 0) may shrink.
    storeTVDGrid(m_tab);
    return true;
}

} // namespace corvalet::manipulate

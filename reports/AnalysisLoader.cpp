#include "reports/AnalysisLoader.h"

#include "core/LasText.h"
#include "core/TextUtils.h"
#include "platform/ByteOrderMark.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "reports/BlockLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace corvalet::reports {

using platform::Result;

std::string unusualUnitsText(const std::string& unit)
{
    return "Depth Units, " + platform::shownValue(unit) + ", are not as expected (F or M). Using FT";
}

namespace {

// A depth as the run text shows it: "0.0", then blanks up to 8 characters.
void appendRunDepth(std::string& runs, double depth)
{
    static const platform::NumberMask mask("0.0");
    const std::size_t before = runs.size();
    mask.append(runs, depth);
    const std::size_t length = runs.size() - before;
    if (length < 8)
        runs.append(8 - length, ' ');
}

std::string tidyRuns(std::string_view runs)
{
    std::string_view t = platform::trimBlanks(runs);
    if (!t.empty() && t.back() == '/')
        t.remove_suffix(1);
    return std::string(platform::trimBlanks(t));
}

// One column's statistics over the rows of the interval and, for a curve, the runs in which it
// has values. The mean and the spread are kept by Welford's single pass (each sample moves the
// mean, and adds its distance from the old and the new mean to the sum of squares), which keeps
// their digits where a plain sum of squares cancels: values of six or seven digits that vary in
// the last ones, as a UTM northing or a time of day.
struct ColumnStats {
    std::int64_t count = 0;
    double mean = 0;
    double squares = 0; // the sum of squared deviations from the mean
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    double minimumDepth = 0, maximumDepth = 0;
    bool previousNull = true;
    double runStart = 0;
    double footage = 0;
    std::string runs;

    // A value of the column at `depth`; an extreme that occurs again keeps its first depth.
    // `inverse` is 1 / (count + 1), which the columns of a row mostly share.
    void add(double value, double depth, double inverse)
    {
        if (value < minimum) {
            minimum = value;
            minimumDepth = depth;
        }
        if (value > maximum) {
            maximum = value;
            maximumDepth = depth;
        }
        ++count;
        // value - (the new mean) is delta * (1 - inverse): the two sums need not wait on each other.
        const double delta = value - mean;
        mean += delta * inverse;
        squares += delta * delta * (1 - inverse);
    }

    // A curve's sample at `depth`: a value as above, and its runs. A run starts at the first
    // sample after a NULL and ends at the first NULL after it.
    void addSample(double sample, bool isNull, double depth, double inverse)
    {
        if (!isNull) {
            add(sample, depth, inverse);
            if (previousNull) {
                runStart = depth;
                appendRunDepth(runs, depth);
                runs += "- ";
            }
        } else if (!previousNull) {
            appendRunDepth(runs, depth);
            runs += " /";
            footage += std::fabs(depth - runStart);
        }
        previousNull = isNull;
    }

    // A run still open ends at `depth`.
    void closeRun(double depth)
    {
        if (previousNull)
            return;
        footage += std::fabs(depth - runStart);
        appendRunDepth(runs, depth);
        previousNull = true;
    }

    [[nodiscard]] double deviation() const
    {
        return count > 1 ? std::sqrt(std::max(squares, 0.0) / static_cast<double>(count - 1)) : 0.0;
    }
};

void warn(const AnalysisContext& context, const std::string& title, const std::string& text, int style)
{
    if (context.dialogs)
        context.dialogs->notify(text, style, title);
    else
        platform::logError("loadLasForAnalysis", title + ": " + text);
}

Result readFailure(const std::string& path, const BlockLines& in)
{
    Result r = Result::failure(in.error().empty() ? "Reading the file failed." : in.error(), path);
    r.at(in.lineNumber() + 1);
    return r;
}

// The first of a kind of line, and one more of them.
void noteLine(LineNote& note, std::int64_t line, double depth, std::string_view text, int values)
{
    if (note.count++ != 0)
        return;
    note.line = line;
    note.depth = depth;
    note.text = platform::quotedValue(platform::trimBlanks(text)); // as a message quotes it
    note.values = values;
}

} // namespace

namespace {

std::string indexUnitText(const core::LasHeader& header, const core::TextTable& curveRows, int curveCount)
{
    std::string unit;
    if (curveCount > 0)
        unit = std::string(platform::trimBlanks(curveRows(1, 0)));
    if (unit.empty()) {
        (void)header.value("STRT", unit);
        unit = std::string(platform::trimBlanks(unit));
    }
    return unit;
}

} // namespace

std::string indexUnitText(const core::LasHeader& header)
{
    core::TextTable curveRows;
    const int curveCount = header.curveSection(curveRows);
    return indexUnitText(header, curveRows, curveCount);
}

bool readTopsSection(platform::LineReader& reader, core::TextTable& tops)
{
    tops.redim(1, 0);
    reader.seek(1);
    platform::Fields fields;
    platform::Line line;
    bool inBlock = false;
    while (reader.next(line)) {
        const std::string_view t = platform::trimLeftBlanks(line.text);
        if (!inBlock) {
            if (platform::startsWithNoCase(t, "~A"))
                break;
            inBlock = platform::startsWithNoCase(t, "[TOPS]");
            continue;
        }
        if (!t.empty() && (t[0] == '[' || t[0] == '~'))
            break;
        if (t.find('|') == std::string_view::npos)
            continue;
        fields.split(t, "|");
        const int k = tops.rowUpper() + 1;
        tops.redimPreserve(k);
        tops(0, k) = std::string(fields.field(1));
        tops(1, k) = std::string(fields.field(2));
    }
    return true;
}

bool readTopsSection(const std::string& path, core::TextTable& tops)
{
    core::LasHeader header;
    if (!core::readLasHeader(path, header)) {
        tops.redim(1, 0);
        return false;
    }
    platform::LineReader reader(header.text);
    return readTopsSection(reader, tops);
}

namespace {

// ---------------------------------------------------------------- the header

// The bytes at the file's start looked at for what the file is.
constexpr std::size_t kHeadBytes = 4096;

// Opens the file and reads its header; Failed when it cannot be read as text or has no ~A data.
Result openLas(const std::string& path, BlockLines& in, core::LasHeader& header)
{
    if (!in.open(path))
        return Result::failure("The file cannot be opened for reading: " + in.error() + ".", path);
    if (Result text = core::checkTextEncodingOfHead(in.head(platform::kUtf8ByteOrderMark.size()), path); !text)
        return text;
    // NUL bytes in the first line: UTF-16 text without its byte-order mark, or no text at all. (A
    // good header followed by the zero-filled tail a crash leaves is told at the line where the
    // tail begins, by the reader's longest line.)
    const std::string_view head = in.head(kHeadBytes);
    if (head.substr(0, head.find_first_of("\r\n")).find('\0') != std::string_view::npos)
        return Result::failure("The file holds NUL bytes near its start, so it is not the 8-bit text of a LAS file "
                               "(it may be UTF-16 text without a byte-order mark, or binary data).",
                               path);
    if (!readLasHeader(in, header))
        return readFailure(path, in);
    if (!header.hasData)
        return Result::failure("The file has no ~A data section.", path);
    return Result::done();
}

// The row of out.topName in the file's "[TOPS]" block, 0 when it is not there (or none is asked
// for); names are compared without their blanks. A top not found keeps one blank after its name.
int findTop(const core::LasHeader& header, core::TextTable& tops, Analysis& out)
{
    if (out.topName.empty())
        return 0;
    int topRow = 0;
    platform::LineReader headerLines(header.text);
    readTopsSection(headerLines, tops);
    for (int k = 1; k <= tops.rowUpper() && topRow == 0; ++k)
        if (platform::equalsNoCase(platform::trimBlanks(tops(1, k)), out.topName))
            topRow = k;
    out.topFound = topRow != 0;
    if (!out.topFound)
        out.topName += ' ';
    return topRow;
}

// The NULL of ~W; -999.25, with a warning, when the header gives none.
double nullValueOf(const core::LasHeader& header, const AnalysisContext& context)
{
    std::string unit;
    const std::string nullText = header.value("NULL", unit);
    if (platform::trimBlanks(nullText).empty()) {
        warn(context, nullAbsentTitle, nullAbsentText, platform::MsgStyle::Exclamation);
        return -999.25;
    }
    return platform::leadingNumber(nullText);
}

// The unit of the index: the index curve's own (the first ~C item: its values are the depths),
// else that of STRT; "FT", with a warning, when there is none. A unit that is neither a length
// nor a time known here is taken for feet, with a warning; a time stays what it is (it has no
// footage), and so does a length in another unit than feet or metres.
void takeIndexUnit(const core::LasHeader& header, const core::TextTable& curveRows, int curveCount,
                   const AnalysisContext& context, Analysis& out)
{
    std::string unit = indexUnitText(header, curveRows, curveCount);
    if (unit.empty()) {
        warn(context, unitsAbsentTitle, unitsAbsentText, platform::MsgStyle::OkOnly);
        unit = "FT";
    }
    core::IndexUnit index = core::indexUnitOf(unit);
    if (index.kind == core::IndexKind::Unknown) {
        warn(context, unusualUnitsTitle, unusualUnitsText(unit), platform::MsgStyle::OkOnly);
        unit = "FT";
        index = core::indexUnitOf(unit);
    }
    out.depthUnit = unit;
    out.index = index;
}

// ---------------------------------------------------------------- the data

// One depth step of the data as read: its depth, its values (1..columns; 1 is the depth) and
// where it stands in the file.
struct Row {
    double depth = 0;
    std::int64_t line = 0;
    std::int64_t index = 0; // rows of numbers before it
    int fields = 0;         // values its text holds
    bool isShort = false;   // fewer than a depth step's: the rest are missing
    bool unplaced = false;  // fewer than the rows before it: none of its samples is placed
    std::vector<double> values;
};

// What the interval test needs: the top's depths, when a top was found.
struct Interval {
    bool top = false;
    double from = 0;
    bool toNextTop = false; // else the interval runs to the end of the data
    double to = 0;
};

// The one pass over the ~A lines. The layout is taken from the first row of numbers: one line a
// depth step, or (a first line that holds the depth alone, or WRAP YES over a line that does not
// hold every curve) wrapped steps that hold one value per ~C curve. The direction of the depths is
// the one most of the first rows' steps take; the data's depths run from the first row that goes
// on in that direction to the furthest row along it. A row before the first depth, or one that
// leaps ahead of the rows around it, is a stray row: it lies outside the data's depths and is left
// out (and counted for the user); a row that repeats a depth or goes back within them is listed.
class DataPass {
public:
    DataPass(const std::string& path, BlockLines& in, const AnalysisContext& context, const core::LasHeader& header,
             int curveCount, Analysis& out)
        : m_path(path), m_in(in), m_context(context), m_out(out), m_curves(curveCount)
    {
        m_delimiter = core::dataDelimiterNamed(header.item("DLM", "V"));
        m_wrapDeclared = platform::equalsNoCase(platform::trimBlanks(header.item("WRAP", "V")), "YES");
        std::string unit;
        m_headerDirection =
            platform::leadingNumber(header.value("STOP", unit)) < platform::leadingNumber(header.value("STRT", unit))
                ? -1
                : 1;
    }

    void setNull(double nullValue) { m_null = nullValue; }
    void setInterval(const Interval& interval) { m_interval = interval; }

    Result run();

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] const std::vector<ColumnStats>& stats() const { return m_stats; }
    [[nodiscard]] bool anyRow() const { return m_started; }
    [[nodiscard]] double firstDepth() const { return m_first; }
    [[nodiscard]] double furthestDepth() const { return m_furthest; }

private:
    static constexpr std::size_t kDirectionRows = 64;
    static constexpr std::size_t kDirectionValues = std::size_t(1) << 20;

    // Each takes one line or step; false when the data cannot be read on (m_failure says why).
    bool takeLine(std::string_view line);
    bool takeStepText(std::string_view text, std::int64_t line);
    void startLayout(std::string_view line, int count);
    [[nodiscard]] bool readColumns(std::string_view text, Row& row, int& missing) const;
    void takeRow(Row&& row);
    void decideDirection();
    void judge(const Row& row, const Row* next);
    void accept(const Row& row);
    bool overrun(std::string_view text, std::int64_t line, int count);

    const std::string& m_path;
    BlockLines& m_in;
    const AnalysisContext& m_context;
    Analysis& m_out;
    const int m_curves; // ~C items, the depth included
    core::DataDelimiter m_delimiter = core::DataDelimiter::Blanks;
    bool m_wrapDeclared = false;
    int m_headerDirection = 1;
    double m_null = -999.25;
    Interval m_interval;
    Result m_failure; // why the data could not be read on

    // The layout, from the first row of numbers.
    int m_columns = 0; // values a depth step holds, the depth included
    bool m_wrapped = false;
    std::vector<std::size_t> m_columnEnds; // where each column of the first row ends, if it has them
    int m_firstCount = 0;                  // the values of the first row of numbers

    // A wrapped step's lines joined so far.
    std::string m_joined;
    int m_joinedValues = 0;
    std::int64_t m_joinedLine = 0;

    // The rows read before the direction is known, and the row held back until the next one
    // shows whether it leaps ahead of the rows around it.
    std::vector<Row> m_firstRows;
    std::size_t m_firstValues = 0;
    bool m_directionKnown = false;
    int m_direction = 1;
    std::int64_t m_startIndex = 0; // the row the data's depths begin with
    std::int64_t m_rows = 0;
    Row m_row;  // the row being read
    Row m_held; // the row read before it, not yet judged
    bool m_holding = false;
    std::vector<double> m_spare; // the values of a row judged, for the next row read

    bool m_started = false;
    double m_first = 0;
    double m_furthest = 0;
    bool m_anyPassed = false;
    double m_furthestPassed = 0;
    std::vector<ColumnStats> m_stats; // 0..columns
};

Result DataPass::run()
{
    std::int64_t sinceAsked = 0;
    std::string_view line;
    while (m_in.next(line)) {
        if ((++sinceAsked & 1023) == 0 && m_context.cancelled && m_context.cancelled())
            return Result::cancellation("The analysis was cancelled.");
        // A DOS end-of-file marker (Ctrl-Z) at the end of a line ends the data, with or without a
        // line end after it.
        const std::size_t end = line.find_last_not_of(" \t");
        const bool last = end != std::string_view::npos && line[end] == '\x1a';
        if (last)
            line = line.substr(0, line.find('\x1a'));
        if (!takeLine(line))
            return m_failure;
        if (last || m_out.notes.sectionLine.count != 0)
            break;
    }
    if (m_in.failed())
        return readFailure(m_path, m_in);
    // The last wrapped step, cut short, is read with what it holds.
    if (m_joinedValues > 0)
        if (!takeStepText(m_joined, m_joinedLine))
            return m_failure;
    if (!m_directionKnown)
        decideDirection();
    if (m_holding)
        judge(m_held, nullptr);
    if (m_anyPassed)
        for (int j = 2; j <= m_columns; ++j)
            m_stats[static_cast<std::size_t>(j)].closeRun(m_furthestPassed);
    return Result::done();
}

bool DataPass::takeLine(std::string_view line)
{
    // The first character after blanks and TABs tells a line that holds no value (none, or "#" of
    // a comment, as core::isNoDataLine has it) and the title of a section after the data, which
    // ends them: the ~A data must come last.
    std::size_t first = 0;
    while (first < line.size() && core::isBlankOrTab(line[first]))
        ++first;
    if (first == line.size() || line[first] == '#')
        return true;
    if (line[first] == '~') {
        noteLine(m_out.notes.sectionLine, m_in.lineNumber(), 0, line.substr(first), 0);
        return true;
    }
    if (m_columns == 0 || (m_wrapped && m_joinedValues == 0)) {
        // A step begins with its depth: a line whose first value is not a number is no row.
        const char* p = line.data();
        std::string_view field;
        double depth = 0;
        core::nextDataField(p, line.data() + line.size(), m_delimiter, field);
        if (!core::readDataNumber(field, depth)) {
            noteLine(m_out.notes.notRows, m_in.lineNumber(), 0, line, core::countDataFields(line, m_delimiter));
            return true;
        }
        if (m_columns == 0)
            startLayout(line, core::countDataFields(line, m_delimiter));
    }
    if (!m_wrapped)
        return takeStepText(line, m_in.lineNumber());

    const int count = core::countDataFields(line, m_delimiter);
    if (m_joinedValues == 0) {
        m_joined.assign(platform::trimRightBlanks(line));
        m_joinedLine = m_in.lineNumber();
    } else {
        core::joinNextStepLine(m_joined, m_delimiter);
        m_joined.append(platform::trimRightBlanks(line));
    }
    m_joinedValues += count;
    if (m_joinedValues > m_columns) {
        Result r = Result::failure("The wrapped ~A data do not fill whole depth steps of " + std::to_string(m_columns) +
                                       " values: the depth step that begins on line " + std::to_string(m_joinedLine) +
                                       " holds " + std::to_string(m_joinedValues) + " values up to this line.",
                                   m_path);
        r.at(m_in.lineNumber(), "~A", line);
        m_failure = std::move(r);
        return false;
    }
    if (m_joinedValues < m_columns)
        return true;
    m_joinedValues = 0;
    return takeStepText(m_joined, m_joinedLine);
}

void DataPass::startLayout(std::string_view line, int count)
{
    m_wrapped = m_curves > 1 && (count == 1 || (m_wrapDeclared && count != m_curves));
    m_columns = m_curves > 0 ? m_curves : count;
    // Columns, for a line whose values run together or are cut: where the first row holds a value
    // for every column, separated by blanks, each value's column ends where the value does.
    if (!m_wrapped && count == m_columns && m_delimiter == core::DataDelimiter::Blanks) {
        const char* end = line.data() + line.size();
        std::string_view field;
        for (const char* p = line.data(); core::nextDataField(p, end, m_delimiter, field);)
            m_columnEnds.push_back(static_cast<std::size_t>(field.data() + field.size() - line.data()));
    }
    m_stats.assign(static_cast<std::size_t>(m_columns) + 1, ColumnStats{});
    m_row.values.assign(static_cast<std::size_t>(m_columns) + 1, 0.0);
}

bool DataPass::overrun(std::string_view text, std::int64_t line, int count)
{
    // Values past the curves belong to none of them; they are not passed over unsaid.
    Result r =
        Result::failure(m_curves > 0 ? "A data line holds " + std::to_string(count) + " values, but ~C lists " +
                                           std::to_string(m_curves) + " curves (one value each, the depth included)"
                                     : "A data line holds " + std::to_string(count) + " values where " +
                                           std::to_string(m_columns) + " were expected",
                        m_path);
    r.at(line, "~A", text);
    m_failure = std::move(r);
    return false;
}

// The values of a short line from the columns of the first row, when each value of the line ends
// where a column does (a value that runs over two columns is no number); a column past the line's
// end, or blank, is missing. False, with nothing read, for a line whose values lie otherwise.
bool DataPass::readColumns(std::string_view text, Row& row, int& missing) const
{
    if (m_columnEnds.empty())
        return false;
    const char* end = text.data() + text.size();
    std::string_view field;
    for (const char* p = text.data(); core::nextDataField(p, end, m_delimiter, field);)
        if (!std::binary_search(m_columnEnds.begin(), m_columnEnds.end(),
                                static_cast<std::size_t>(field.data() + field.size() - text.data())))
            return false;
    missing = 0;
    std::size_t start = 0;
    for (int j = 1; j <= m_columns; ++j) {
        const std::size_t stop = m_columnEnds[static_cast<std::size_t>(j - 1)];
        const std::string_view cell =
            start < text.size() ? platform::trimBlanks(text.substr(start, stop - start)) : std::string_view();
        double v = 0;
        if (cell.empty())
            ++missing;
        row.values[static_cast<std::size_t>(j)] =
            core::readDataNumber(cell, v) ? v : std::numeric_limits<double>::quiet_NaN();
        start = stop;
    }
    return true;
}

bool DataPass::takeStepText(std::string_view text, std::int64_t line)
{
    Row& row = m_row;
    row.values.resize(static_cast<std::size_t>(m_columns) + 1);
    const char* end = text.data() + text.size();
    int count = 0;
    std::string_view field;
    // A value that is not wholly a number is missing (NaN here, the NULL of the statistics).
    double v = 0;
    bool isNumber = false;
    for (const char* p = text.data(); core::nextDataValue(p, end, m_delimiter, field, v, isNumber);)
        if (++count <= m_columns)
            row.values[static_cast<std::size_t>(count)] = isNumber ? v : std::numeric_limits<double>::quiet_NaN();
    if (count > m_columns)
        return overrun(text, line, count);
    if (m_firstCount == 0)
        m_firstCount = count;
    int missing = m_columns - count;
    bool unplaced = false;
    if (missing > 0 && !readColumns(text, row, missing)) {
        // A line that holds fewer values than the lines before it, and not in their columns, lost
        // one somewhere: which value is which cannot be told, so none is placed in a curve.
        // Wrapped steps and lines as short as the first keep their values in order.
        unplaced = !m_wrapped && count < m_firstCount;
        for (int j = unplaced ? 2 : count + 1; j <= m_columns; ++j)
            row.values[static_cast<std::size_t>(j)] = std::numeric_limits<double>::quiet_NaN();
    }
    row.depth = row.values[1];
    if (std::isnan(row.depth)) {
        noteLine(m_out.notes.notRows, line, 0, text, count);
        return true;
    }
    row.fields = count;
    row.isShort = missing > 0 && !unplaced;
    row.unplaced = unplaced;
    row.line = line;
    row.index = m_rows++;
    // The next row is read into the storage of a row judged earlier.
    Row taken = std::move(m_row);
    m_row = Row{};
    m_row.values.swap(m_spare);
    takeRow(std::move(taken));
    return true;
}

void DataPass::takeRow(Row&& row)
{
    if (!m_directionKnown) {
        m_firstValues += row.values.size();
        m_firstRows.push_back(std::move(row));
        if (m_firstRows.size() >= kDirectionRows || m_firstValues >= kDirectionValues)
            decideDirection();
        return;
    }
    if (m_holding) {
        judge(m_held, &row);
        m_spare.swap(m_held.values);
        m_held = std::move(row);
    } else {
        m_held = std::move(row);
        m_holding = true;
    }
}

// The direction most of the first rows' steps take (their overall direction, then the header's,
// on a tie), and the first row that goes on in it; then the first rows are judged.
void DataPass::decideDirection()
{
    const std::size_t n = m_firstRows.size();
    int up = 0;
    int down = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const double d = m_firstRows[i].depth - m_firstRows[i - 1].depth;
        up += d > 0 ? 1 : 0;
        down += d < 0 ? 1 : 0;
    }
    if (up != down)
        m_direction = up > down ? 1 : -1;
    else if (n > 1 && m_firstRows.back().depth != m_firstRows.front().depth)
        m_direction = m_firstRows.back().depth > m_firstRows.front().depth ? 1 : -1;
    else
        m_direction = m_headerDirection;
    m_startIndex = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if ((m_firstRows[i + 1].depth - m_firstRows[i].depth) * m_direction >= 0)
            break;
        m_startIndex = static_cast<std::int64_t>(i) + 1;
    }
    m_directionKnown = true;
    std::vector<Row> rows;
    rows.swap(m_firstRows);
    for (Row& row : rows)
        takeRow(std::move(row));
}

void DataPass::judge(const Row& row, const Row* next)
{
    if (row.index < m_startIndex) {
        noteLine(m_out.notes.outside, row.line, row.depth, {}, 0);
        return;
    }
    if (!m_started) {
        m_started = true;
        m_first = m_furthest = row.depth;
        accept(row);
        return;
    }
    const auto along = [this](double from, double to) { return (to - from) * m_direction; };
    const bool before = along(m_first, row.depth) < 0;
    const bool goesOn = along(m_furthest, row.depth) > 0;
    // A row that leaps ahead while the next one goes on from the rows before it.
    const bool leaps = goesOn && next && along(row.depth, next->depth) < 0 && along(m_furthest, next->depth) > 0;
    if (before || leaps) {
        noteLine(m_out.notes.outside, row.line, row.depth, {}, 0);
        return;
    }
    if (goesOn)
        m_furthest = row.depth;
    else
        noteLine(m_out.notes.unordered, row.line, row.depth, {}, 0);
    accept(row);
}

void DataPass::accept(const Row& row)
{
    if (row.isShort)
        noteLine(m_out.notes.shortRows, row.line, row.depth, {}, row.fields);
    if (row.unplaced)
        noteLine(m_out.notes.unplaced, row.line, row.depth, {}, row.fields);
    const double depth = row.depth;
    // The last top's interval runs from it on to the end of the data, in the data's direction.
    if (m_interval.top && !(m_interval.toNextTop ? core::isBetween(depth, m_interval.from, m_interval.to)
                                                 : (depth - m_interval.from) * m_direction >= 0))
        return;
    if (!m_anyPassed || (depth - m_furthestPassed) * m_direction > 0)
        m_furthestPassed = depth;
    m_anyPassed = true;
    // 1 / (count + 1) of the columns, reckoned once for the counts they share.
    std::int64_t shared = m_stats[1].count + 1;
    double inverse = 1.0 / static_cast<double>(shared);
    m_stats[1].add(depth, depth, inverse);
    for (int j = 2; j <= m_columns; ++j) {
        ColumnStats& c = m_stats[static_cast<std::size_t>(j)];
        const double v = row.values[static_cast<std::size_t>(j)];
        const bool isNull = std::isnan(v) || v == m_null;
        if (!isNull && c.count + 1 != shared) {
            shared = c.count + 1;
            inverse = 1.0 / static_cast<double>(shared);
        }
        c.addSample(v, isNull, depth, inverse);
    }
}

// ---------------------------------------------------------------- the tables

// Column j of the tables from its statistics and runs.
void storeColumn(const ColumnStats& c, int j, const core::TextTable& curveRows, int curveCount, Analysis& out)
{
    static const platform::NumberMask footageMask("0.0000");
    if (j >= 2) {
        out.curves(curveField::footage, j) = footageMask.format(c.footage);
        if (j - 1 < curveCount)
            out.curves(curveField::mnemonic, j) = curveRows(0, j - 1);
        out.curves(curveField::runs, j) = tidyRuns(c.runs);
    }
    const bool any = c.count != 0;
    out.stats(statRow::minimum, j) = any ? c.minimum : 0.0;
    out.stats(statRow::minimumDepth, j) = any ? c.minimumDepth : 0.0;
    out.stats(statRow::maximum, j) = any ? c.maximum : 0.0;
    out.stats(statRow::maximumDepth, j) = any ? c.maximumDepth : 0.0;
    out.stats(statRow::average, j) = any ? c.mean : 0.0;
    out.stats(statRow::count, j) = static_cast<double>(c.count);
    out.stats(statRow::deviation, j) = c.deviation();
}

std::string countText(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string depthText(double depth)
{
    return platform::plainText(depth);
}

} // namespace

std::vector<std::string> dataNoteLines(const Analysis& a)
{
    std::vector<std::string> lines;
    const DataNotes& n = a.notes;
    if (n.notRows.count > 0)
        lines.push_back(countText(n.notRows.count, "line of ~A is not a row of numbers and was",
                                  "lines of ~A are not rows of numbers and were") +
                        " passed over (the first: line " + std::to_string(n.notRows.line) + ", " + n.notRows.text +
                        ").");
    if (n.outside.count > 0)
        lines.push_back(countText(n.outside.count, "data line lies", "data lines lie") +
                        " outside the data's depths (" + depthText(a.firstDepth) + " to " + depthText(a.lastDepth) +
                        "), out of the order of the rows around " + (n.outside.count == 1 ? "it" : "them") + ", and " +
                        (n.outside.count == 1 ? "was" : "were") + " left out (the first: line " +
                        std::to_string(n.outside.line) + ", depth " + depthText(n.outside.depth) + ").");
    if (n.unordered.count > 0)
        lines.push_back(
            countText(n.unordered.count, "data line repeats a depth or goes", "data lines repeat a depth or go") +
            " back within the data's depths; " + (n.unordered.count == 1 ? "it is" : "they are") +
            " listed with the others (the first: line " + std::to_string(n.unordered.line) + ", depth " +
            depthText(n.unordered.depth) + ").");
    if (n.shortRows.count > 0)
        lines.push_back(countText(n.shortRows.count, "data line holds", "data lines hold") + " fewer than the " +
                        std::to_string(a.columns) + " values of a depth step; the missing values count as NULL (the " +
                        "first: line " + std::to_string(n.shortRows.line) + ", depth " + depthText(n.shortRows.depth) +
                        ", " + countText(n.shortRows.values, "value", "values") + ").");
    if (n.unplaced.count > 0)
        lines.push_back(countText(n.unplaced.count, "data line holds", "data lines hold") +
                        " fewer values than the lines before; which value belongs to which curve cannot be told, so " +
                        (n.unplaced.count == 1 ? "its samples count" : "their samples count") +
                        " as NULL (the first: line " + std::to_string(n.unplaced.line) + ", depth " +
                        depthText(n.unplaced.depth) + ", " + countText(n.unplaced.values, "value", "values") + ").");
    if (n.sectionLine.count > 0)
        lines.push_back("The data end at line " + std::to_string(n.sectionLine.line) + ", where a section (" +
                        n.sectionLine.text +
                        ") stands after them; the ~A data must come last, so the lines after it were not read.");
    return lines;
}

Result analyseLas(const std::string& path, std::string_view topName, const AnalysisContext& context, Analysis& out)
{
    out = Analysis{};
    out.stats.redim(6, 0);
    std::optional<platform::BusyPointer> busy;
    if (context.pointer)
        busy.emplace(*context.pointer);
    out.topName = std::string(platform::trimBlanks(topName));

    BlockLines in;
    if (Result opened = openLas(path, in, out.header); !opened.ok())
        return opened;
    core::TextTable tops;
    const int topRow = findTop(out.header, tops, out);

    core::TextTable curveRows;
    const int curveCount = out.header.curveSection(curveRows);
    DataPass pass(path, in, context, out.header, curveCount, out);
    pass.setNull(nullValueOf(out.header, context));
    takeIndexUnit(out.header, curveRows, curveCount, context, out);
    // A top's interval runs to the next top, or (the last top) to the end of the data; the tops
    // are in the file's depth unit.
    Interval interval;
    if (topRow != 0) {
        interval.top = true;
        interval.from = platform::leadingNumber(tops(0, topRow));
        interval.toNextTop = topRow < tops.rowUpper();
        if (interval.toNextTop)
            interval.to = platform::leadingNumber(tops(0, topRow + 1));
        pass.setInterval(interval);
    }

    if (Result passed = pass.run(); !passed.ok())
        return passed;
    if (!pass.anyRow())
        return Result::failure("The ~A data hold no row of numbers to list.", path);

    const int columns = pass.columns();
    out.curves.redim(2, columns);
    out.stats.redim(6, columns);
    for (int j = 1; j <= columns; ++j)
        storeColumn(pass.stats()[static_cast<std::size_t>(j)], j, curveRows, curveCount, out);
    out.columns = columns;
    out.firstDepth = pass.firstDepth();
    out.lastDepth = pass.furthestDepth();
    if (interval.top) {
        out.fromDepth = interval.from;
        out.toDepth = interval.toNextTop ? interval.to : out.lastDepth;
    } else {
        out.fromDepth = std::min(out.firstDepth, out.lastDepth);
        out.toDepth = std::max(out.firstDepth, out.lastDepth);
    }
    return Result::done();
}

int loadLasForAnalysis(std::string path, core::TextTable& curves, std::string& depthUnit, core::Table<double>& stats,
                       double& fromDepth, double& toDepth, std::string& topName, const AnalysisContext& context)
{
    Analysis analysis;
    const Result result = analyseLas(path, topName, context, analysis);
    topName = analysis.topName;
    stats = std::move(analysis.stats);
    if (result.ok()) {
        curves = std::move(analysis.curves);
        depthUnit = analysis.depthUnit;
        fromDepth = analysis.fromDepth;
        toDepth = analysis.toDepth;
    }
    return platform::outcomeNumber(result.outcome);
}

} // namespace corvalet::reports

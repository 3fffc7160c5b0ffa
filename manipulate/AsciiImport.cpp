#include "manipulate/AsciiImport.h"

#include "core/Result.h"

#include "core/AppState.h"
#include "core/FileKinds.h"
#include "core/FileUtils.h"
#include "manipulate/AsciiImportRows.h"
#include "manipulate/TableHeading.h"
#include "manipulate/TableNotes.h"
#include "platform/BusyPointer.h"
#include "platform/Fields.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace corvalet::manipulate {

using platform::Fields;
using platform::Line;
using platform::LineReader;
using platform::trimBlanks;

namespace {

constexpr std::string_view kRule = "===";

bool has(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// Whether a line begins as a line of data does: its first token (up to a blank, tab, comma or
// semicolon; quotes aside) is a number.
bool beginsWithNumber(std::string_view line)
{
    line = trimBlanks(line);
    const std::size_t end = line.find_first_of(" \t,;");
    std::string_view token = line.substr(0, end);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
        token = token.substr(1, token.size() - 2);
    return isSampleNumber(token);
}

// The least tail read for the table's last line: a small file is read whole.
constexpr std::int64_t kLeastTailBytes = 64 * 1024;

// The line that gives the table its delimiter and field count: the last line of data, looked for
// in the last tenth of the file (at least its last kLeastTailBytes), so that a closing line
// ("END", a total) does not decide the shape of the whole table; the last line holding more than
// blanks when no line there begins with a number. The tail read begins inside a line as a rule;
// that first fragment is not a whole line and would give a short field count, so it is passed
// over, and the whole file is read when the tail holds no complete line.
bool lastTableLine(LineReader& reader, std::string& last)
{
    const std::int64_t length = reader.size();
    const std::int64_t tailStart = std::max<std::int64_t>(
        std::min(platform::roundHalfEven(double(length) * 9.0 / 10.0), length - kLeastTailBytes), 1);
    // Starting one byte early makes the first fragment end exactly where a line starts at tailStart.
    const std::int64_t from = std::max<std::int64_t>(tailStart - 1, 1);
    const auto scan = [&](std::int64_t start, bool dropFirst) {
        reader.seek(start);
        Line line;
        bool found = false;
        bool data = false;
        while (reader.next(line)) {
            if (dropFirst) {
                dropFirst = false;
                continue;
            }
            if (trimBlanks(line.text).empty())
                continue;
            const bool begins = beginsWithNumber(line.text);
            if (begins || !data) {
                last.assign(line.text);
                found = true;
                data = data || begins;
            }
        }
        return found;
    };
    if (scan(from, from > 1))
        return true;
    return from > 1 && scan(1, false);
}

// The delimiter found from the table's last line: a blank when the trimmed line holds one, a tab
// when the line holds one (it wins over blanks inside values), else a comma when it holds one.
std::string findDelimiter(std::string_view last)
{
    std::string delimiter;
    if (has(trimBlanks(last), " "))
        delimiter = " ";
    if (has(last, "\t"))
        delimiter = "\t";
    if (delimiter != "\t" && has(last, ","))
        delimiter = ",";
    return delimiter;
}

// The lines of a generic table as they are read: the heading lines above the first line of data,
// the table's rows, and the lines passed over for their field count.
struct TableLines {
    std::vector<std::vector<std::string>> heading;
    int headingCount = 0;
    detail::RowBuffer rows;
    SkippedLines skipped;
    bool dataSeen = false;

    void take(std::string_view text, const detail::TableFields& fields)
    {
        if (!dataSeen && isHeadingLine(fields.count(), [&](int i) { return fields.field(i); })) {
            // Names and units are of use; further heading lines are passed over. Kept as rows
            // too, in case no line of data follows.
            if (heading.size() < 2) {
                std::vector<std::string>& cells = heading.emplace_back();
                for (int i = 1; i <= fields.count(); ++i)
                    cells.emplace_back(fields.field(i));
            }
            ++headingCount;
        } else {
            dataSeen = true;
        }
        rows.add(text);
    }
};

core::Result loadGenericTable(ConversionTab& tab, const std::string& path, std::string& delimiter)
{
    LineReader reader;
    if (!reader.open(path))
        return core::Result::failure("The file could not be read: " + reader.error(), path);
    std::string last;
    lastTableLine(reader, last);
    if (delimiter.empty())
        delimiter = findDelimiter(last);
    detail::TableFields fields;
    fields.split(last, delimiter);
    const int columns = fields.count();

    core::JobPacer pacer = detail::importPacer(tab.state, tab.eventPump);
    const bool trim = has(delimiter, " ");
    TableLines table;
    table.skipped.fields = columns;
    reader.seek(1);
    Line line;
    std::int64_t number = 0;
    while (reader.next(line)) {
        ++number;
        const std::string_view text = trim ? trimBlanks(line.text) : line.text;
        if (!trimBlanks(text).empty()) {
            ++table.skipped.lines;
            fields.split(text, delimiter);
            if (fields.count() == columns) {
                table.take(text, fields);
            } else if (table.skipped.count++ == 0) {
                table.skipped.firstLine = number;
                table.skipped.firstText.assign(text);
            }
        }
        pacer.pace();
    }
    reader.close();

    // The heading lines leave the rows only when data follow them.
    const int headingRows = table.dataSeen ? table.headingCount : 0;
    if (headingRows == 0)
        table.heading.clear();
    {
        const platform::RedrawPause redrawOff(tab.grd);
        detail::fillGridRows(tab.grd, table.rows, delimiter, columns, &pacer, detail::MissingSamples::AsRead,
                             detail::Quotes::Group, headingRows);
        const ChannelHeading heading = channelHeading(table.heading);
        setupChannelGrid(tab, &heading);
    }
    // Told over the grid as it now shows.
    tellImportNotes(tab, core::fileNameOfPath(path), table.skipped);
    return core::Result::done();
}

// Channel name and unit of a survey-report column heading: "Measured Depth(ft)" gives
// Measured_Depth and ft.
void splitHeading(std::string_view heading, std::string& name, std::string& unit)
{
    const std::size_t open = heading.find('(');
    name.assign(trimBlanks(heading.substr(0, open)));
    std::replace(name.begin(), name.end(), ' ', '_');
    unit.clear();
    if (open == std::string_view::npos)
        return;
    for (char c : heading.substr(open))
        if (c != '(' && c != ')')
            unit.push_back(c);
    unit.assign(trimBlanks(unit));
}

// The inclinometry listing: a rule line "===...", the column headings over one or more lines,
// a second rule line, then the data lines.
core::Result loadSurveyReport(ConversionTab& tab, const std::string& path)
{
    LineReader reader;
    if (!reader.open(path))
        return core::Result::failure("The file could not be read: " + reader.error(), path);
    Fields fields;
    Line line;
    bool ruleFound = false;
    while (!ruleFound && reader.next(line))
        ruleFound = has(line.text, kRule);

    // Each heading line adds its i-th word to heading i, so multi-line headings join word by
    // word. A blank line among them holds no word and does not decide the column count.
    std::vector<std::string> headings;
    int columns = -1;
    bool dataFollows = false;
    while (ruleFound && reader.next(line)) {
        if (has(line.text, kRule)) {
            dataFollows = true;
            break;
        }
        fields.split(line.text, " ");
        if (fields.count() == 0)
            continue;
        if (columns < 0) {
            columns = fields.count();
            headings.resize(std::size_t(columns));
        }
        for (int i = 1; i <= columns; ++i) {
            headings[std::size_t(i - 1)].append(fields.field(i));
            headings[std::size_t(i - 1)].push_back(' ');
        }
    }
    columns = std::max(columns, 0);

    core::JobPacer pacer = detail::importPacer(tab.state, tab.eventPump);
    detail::RowBuffer rows;
    while (dataFollows && columns > 0 && reader.next(line)) {
        const std::string_view text = trimBlanks(line.text);
        if (!text.empty() && !has(text, kRule)) {
            fields.split(text, " ");
            if (fields.count() == columns && platform::isNumeric(fields.field(1)))
                rows.add(text);
        }
        pacer.pace();
    }
    reader.close();

    const platform::RedrawPause redrawOff(tab.grd);
    detail::fillGridRows(tab.grd, rows, " ", columns, &pacer);
    setupChannelGrid(tab);
    std::string name;
    std::string unit;
    for (int i = 1; i <= columns; ++i) {
        splitHeading(headings[std::size_t(i - 1)], name, unit);
        tab.grd.setText(1, i, name);
        tab.grd.setText(2, i, unit);
    }
    tab.grd.autoSizeCols(0, tab.grd.cols() - 1, kGrdExtraTwips);
    return core::Result::done();
}

} // namespace

core::Result loadAsciiToGrid(ConversionTab& tab, const std::string& path, std::string& delimiter)
{
    platform::BusyPointer busy(tab.pointer);
    try {
        if (core::isPrimaryIndexFile(path))
            return loadPlatformAsciiToGrid(tab, path);
        if (core::isSurveyReport(path))
            return loadSurveyReport(tab, path);
        return loadGenericTable(tab, path, delimiter);
    } catch (const std::exception& e) {
        // The grid keeps what was written before the error; the guards have closed the file,
        // switched redrawing on and restored the pointer.
        core::logError("loadAsciiToGrid", "The import of " + path + " stopped: " + platform::describeError(e));
        return core::Result::failure("The import stopped: " + platform::describeError(e), path);
    }
}

} // namespace corvalet::manipulate

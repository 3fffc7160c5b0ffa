#include "manipulate/TableNotes.h"

#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Text.h"

namespace corvalet::manipulate {

namespace {

// More columns than this are counted, not listed.
constexpr std::size_t kListedColumns = 8;

std::string plural(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::vector<TextCells> textColumns(const platform::Grid& grd)
{
    std::vector<TextCells> columns;
    for (int c = 1; c < grd.cols(); ++c) {
        TextCells cells;
        cells.col = c;
        for (int r = kGrdFirstSampleRow; r < grd.rows(); ++r) {
            const std::string& text = grd.text(r, c);
            if (platform::trimBlanks(text).empty() || isSampleNumber(text))
                continue;
            if (cells.count++ == 0) {
                cells.firstRow = r;
                cells.firstText = text;
            }
        }
        if (cells.count > 0)
            columns.push_back(std::move(cells));
    }
    return columns;
}

std::string columnLabel(const platform::Grid& grd, int col)
{
    std::string label = "column " + std::to_string(col);
    const std::string_view name = platform::trimBlanks(grd.text(1, col));
    if (!name.empty())
        label += " (" + platform::shownValue(name) + ")";
    return label;
}

std::string quotedCell(std::string_view text)
{
    return platform::quotedValue(platform::trimBlanks(text));
}

std::string importNotesText(const platform::Grid& grd, std::string_view source, const SkippedLines& skipped)
{
    std::string text;
    if (skipped.count > 0) {
        text = plural(skipped.count, "line", "lines") + " of the " + std::to_string(skipped.lines) + " of " +
               std::string(source) + (skipped.count == 1 ? " was" : " were") +
               " skipped because the number of fields was different from the table's " +
               std::to_string(skipped.fields) + "; the first is line " + std::to_string(skipped.firstLine) + ": " +
               quotedCell(skipped.firstText) + ".";
    }

    const std::vector<TextCells> columns = textColumns(grd);
    const std::int64_t rows = grd.rows() - kGrdFirstSampleRow;
    std::string depth;
    std::string others;
    std::size_t listed = 0;
    for (const TextCells& cells : columns) {
        const std::string where = plural(cells.count, "row", "rows") + " of " + std::to_string(rows) +
                                  ", the first in data row " + std::to_string(dataRowOf(cells.firstRow)) + ": " +
                                  quotedCell(cells.firstText);
        if (cells.col == kGrdDepthCol) {
            depth = "The depth (column 1) is not a number in " + where +
                    ". Every depth must be a number: delete those rows or correct them before Process!";
        } else if (listed++ < kListedColumns) {
            others += "\n- " + columnLabel(grd, cells.col) + ": " + where;
        }
    }
    if (listed > kListedColumns)
        others += "\n- and " + plural(std::int64_t(listed - kListedColumns), "column", "columns") + " more";
    for (const std::string* part : {&depth, &others}) {
        if (part->empty())
            continue;
        if (!text.empty())
            text += "\n\n";
        if (part == &others)
            text += "Text among the samples, which a LAS file cannot hold: the new file will have the NULL value "
                    "there. Untick a column's Use? box to leave it out." +
                    *part;
        else
            text += *part;
    }
    return text;
}

void tellImportNotes(ConversionTab& tab, std::string_view source, const SkippedLines& skipped)
{
    const std::string text = importNotesText(tab.grd, source, skipped);
    if (!text.empty())
        tab.dialogs.msgBox(text, platform::MsgStyle::OkOnly | platform::MsgStyle::Exclamation, kTableNotesTitle);
}

} // namespace corvalet::manipulate

#include "core/SectionReaders.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/Records.h"
#include "platform/Fields.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace corvalet::core {

using platform::Line;
using platform::LineReader;
using platform::trimBlanks;

namespace {

std::string trimmed(std::string_view s)
{
    return std::string(trimBlanks(s));
}

std::string upperTrimmed(std::string_view s)
{
    std::string t = trimmed(s);
    platform::upperInPlace(t);
    return t;
}

void eraseTabs(std::string& s)
{
    s.erase(std::remove(s.begin(), s.end(), '\t'), s.end());
}

bool isItem(std::string_view line)
{
    return classifyLasLine(line) == LineClass::Item;
}

// The item lines of the section the reader stands in, upper-cased and trimmed, up to a line that
// holds "~" anywhere.
std::vector<std::string> itemLinesUntilTilde(LineReader& in)
{
    std::vector<std::string> items;
    Line line;
    while (in.next(line)) {
        if (isSectionTitle(line.text))
            break;
        if (isItem(line.text))
            items.push_back(upperTrimmed(line.text));
    }
    return items;
}

// The curves of the ~C section the reader stands in, up to a line that holds "~" anywhere or
// opens a bracketed block of its own (the "[TOPS]" of a header): every item line, upper-cased,
// its parts trimmed, and a made-up mnemonic for each curve without one.
std::vector<HeaderParts> curveItemsUntilTilde(LineReader& in)
{
    std::vector<HeaderParts> items;
    HeaderParts parts;
    Line line;
    while (in.next(line)) {
        if (isSectionTitle(line.text) || platform::trimLeftBlanks(line.text).starts_with('['))
            break;
        std::string upper(line.text);
        platform::upperInPlace(upper);
        if (!splitCurveLine(upper, parts))
            continue;
        for (std::string& part : parts) {
            eraseTabs(part);
            part = trimmed(part);
        }
        items.push_back(parts);
    }
    nameUnnamedCurves(items);
    return items;
}

// The item lines of section `letter`, with the table sized to columns 0..4 and one row per item
// (one empty row when there is none). False, table unchanged, when the section is absent.
bool sizedForItems(TextTable& table, LineReader& in, char letter, std::vector<std::string>& items)
{
    if (seekSection(in, letter) == 0)
        return false;
    items = itemLinesUntilTilde(in);
    table.redim(4, std::max(static_cast<int>(items.size()) - 1, 0));
    return !items.empty();
}

float lookupFactor(const UnitFactorLookup& lookup, std::string unit, float& offset)
{
    offset = 0;
    if (!lookup)
        return 1.0f;
    return lookup(unit, offset);
}

// Single-precision values are written with the digits a Single shows (3.28084, not 3.2808399...).
std::string singleText(float v)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    std::string s(buf, end);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

void growTo(TextTable& table, int row)
{
    if (row > table.rowUpper())
        table.redimPreserve(row);
}

} // namespace

int readSectionTable(const std::string& path, TextTable& table, std::string& letter, const UnitFactorLookup& lookup)
{
    letter = upperTrimmed(letter);
    if (!fileExists(path))
        return 0;
    LineReader in;
    if (!in.open(path))
        return 0;
    const std::string title = "~" + letter;
    Line line;
    bool found = false;
    while (in.next(line)) {
        const std::string_view t = platform::trimLeftBlanks(line.text);
        if (!letter.empty() && platform::startsWithNoCase(t, title)) {
            // A title on the file's last line heads no section: nothing was found to read.
            if (line.last)
                return 0;
            found = true;
            break;
        }
        if (platform::startsWithNoCase(t, "~A"))
            return 1;
    }
    if (!found)
        return 0;

    table.redim(7, 0);
    int row = -1;
    HeaderParts parts;
    while (in.next(line)) {
        std::string t(platform::trimLeftBlanks(line.text));
        platform::upperInPlace(t);
        if (!t.empty() && t[0] == '~')
            break;
        if (t.empty() || t[0] == '#' || !isItem(t))
            continue;
        splitHeaderLine(t, parts);
        ++row;
        growTo(table, row);
        table(0, row) = trimmed(parts[0]);
        table(1, row) = trimmed(parts[1]);
        table(2, row) = trimmed(parts[2]);
        const auto bar = parts[3].find('|');
        table(3, row) = bar == std::string::npos ? parts[3] : parts[3].substr(0, bar);
        const auto lineBar = t.find('|');
        if (lineBar != std::string::npos)
            table(4, row) = trimmed(std::string_view(t).substr(lineBar + 1));
        float offset = 0;
        const float factor = lookupFactor(lookup, table(1, row), offset);
        table(5, row) = singleText(factor);
        table(6, row) = singleText(offset);
    }
    return -1;
}

int readCurveSection(TextTable& table, const std::string& path, char letter)
{
    LineReader in;
    if (!in.open(path))
        return 0;
    return readCurveSection(table, in, letter);
}

int readCurveSection(TextTable& table, LineReader& in, char letter)
{
    if (seekSection(in, letter) == 0)
        return 0;
    const std::vector<HeaderParts> items = curveItemsUntilTilde(in);
    table.redim(4, std::max(static_cast<int>(items.size()) - 1, 0));
    for (std::size_t r = 0; r < items.size(); ++r)
        for (int c = 0; c < 4; ++c)
            table(c, static_cast<int>(r)) = items[r][static_cast<std::size_t>(c)];
    return static_cast<int>(items.size());
}

int readSectionToArray(TextTable& table, const std::string& path, char letter)
{
    // A file that cannot be opened reads as one without the section.
    LineReader in;
    (void)in.open(path);
    return readSectionToArray(table, in, letter);
}

int readSectionToArray(TextTable& table, LineReader& in, char letter)
{
    const int fieldUpper = std::max(table.fieldUpper(), 3);
    if (seekSection(in, letter) == 0) {
        table.redim(fieldUpper, 0);
        return 0;
    }
    table.redim(fieldUpper, 0);
    int row = -1;
    HeaderParts parts;
    Line line;
    while (in.next(line)) {
        const std::string t = upperTrimmed(line.text);
        if (!t.empty() && t[0] == '~')
            break;
        if (!isItem(t))
            continue;
        splitHeaderLine(t, parts);
        ++row;
        growTo(table, row);
        for (int c = 0; c < 4; ++c)
            table(c, row) = trimmed(parts[static_cast<std::size_t>(c)]);
    }
    return row;
}

int readParamSectionNumeric(TextTable& table, const std::string& path, char letter, const UnitFactorLookup& lookup)
{
    const int fieldUpper = std::max(table.fieldUpper(), 6);
    table.redim(fieldUpper, 0);
    LineReader in;
    if (!in.open(path) || seekSection(in, letter) == 0)
        return 0;
    int row = -1;
    HeaderParts parts;
    for (const std::string& t : itemLinesUntilTilde(in)) {
        if (t[0] == '#')
            continue;
        splitHeaderLine(t, parts);
        ++row;
        growTo(table, row);
        for (int c = 0; c < 4; ++c)
            table(c, row) = trimmed(parts[static_cast<std::size_t>(c)]);
        float offset = 0;
        const float factor = lookupFactor(lookup, table(1, row), offset);
        table(5, row) = singleText(factor);
        table(6, row) = singleText(offset);
        const std::string& unit = table(1, row);
        const std::string& value = table(2, row);
        if (!unit.empty() && unit != "TEXT" && !value.empty() && platform::leadingNumber(value) != internalNull) {
            const double internal = (platform::leadingNumber(value) - offset) / (factor == 0 ? 1.0f : factor);
            table(2, row) = platform::formatMask(internal, "0.00");
        }
    }
    return std::max(row, 0);
}

int readSectionToGrid(TextTable& table, const std::string& path, char letter)
{
    LineReader in;
    if (!in.open(path))
        return 0;
    std::vector<std::string> items;
    if (!sizedForItems(table, in, letter, items))
        return 0;
    platform::Fields fields;
    for (std::size_t r = 0; r < items.size(); ++r) {
        const int row = static_cast<int>(r);
        // A TAB separates the parts like a blank: "BHT.DEGC<TAB>85" is the unit DEGC and the value 85.
        HeaderParts parts = parseHeaderLine(items[r]);
        table(0, row) = std::move(parts[0]);
        const std::string& unit = parts[1];
        const std::string& value = parts[2];
        if (!unit.empty()) {
            table(1, row) = unit;
            table(2, row) = value;
        } else {
            fields.split(trimBlanks(value), " \t");
            double number = 0;
            const bool unitApart =
                fields.count() == 2 &&
                ((platform::strictNumber(fields.field(2), number) && number != 0) || fields.field(2) == "0");
            if (unitApart) {
                table(1, row) = std::string(fields.field(1));
                table(2, row) = std::string(fields.field(2));
            } else {
                table(1, row) = "";
                table(2, row) = value;
            }
        }
        table(3, row) = std::move(parts[3]);
    }
    return static_cast<int>(items.size());
}

void nameUnnamedCurves(std::vector<HeaderParts>& curves)
{
    const auto taken = [&curves](std::string_view name) {
        for (const HeaderParts& c : curves)
            if (platform::equalsNoCase(c[0], name))
                return true;
        return false;
    };
    for (HeaderParts& curve : curves) {
        if (!curve[0].empty())
            continue;
        std::string name(kUnnamedCurve);
        for (int n = 1; taken(name); ++n)
            name = std::string(kUnnamedCurve) + "_" + std::to_string(n);
        curve[0] = std::move(name);
    }
}

int readCurveSectionsOfInputs(InputData& inputs, const std::string& path, int slot)
{
    LineReader in;
    if (!in.open(path))
        return 0;
    return readCurveSectionsOfInputs(inputs, in, slot);
}

int readCurveSectionsOfInputs(InputData& inputs, LineReader& in, int slot)
{
    if (seekSection(in, 'C') == 0)
        return 0;
    const std::vector<HeaderParts> items = curveItemsUntilTilde(in);
    if (items.empty())
        return 0;
    std::vector<CurveInfoRec> curves(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HeaderParts& parts = items[i];
        CurveInfoRec& c = curves[i];
        c.mnem = parts[0];
        c.unit = parts[1];
        c.value = parts[2];
        c.descr = parts[3];
        c.outMnem = c.mnem;
        c.outUnit = c.unit;
        c.outValue = c.value;
        c.outDescr = c.descr;
        c.fromDepth = 0;
        c.toDepth = 0;
    }
    if (slot >= 0 && slot < static_cast<int>(inputs.curveInfo.size()))
        inputs.curveInfo[static_cast<std::size_t>(slot)] = std::move(curves);
    return static_cast<int>(items.size());
}

} // namespace corvalet::core

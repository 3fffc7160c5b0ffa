#include "core/HeaderLines.h"

#include "core/FileUtils.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>

namespace corvalet::core {

using platform::containsNoCase;
using platform::equalsNoCase;
using platform::LineReader;
using platform::startsWithNoCase;
using platform::trimBlanks;
using platform::trimLeftBlanks;
using platform::upperAscii;

namespace {

void tabsToBlanks(std::string& line)
{
    std::replace(line.begin(), line.end(), '\t', ' ');
}

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanksAndTabs(std::string_view text)
{
    while (!text.empty() && isBlankOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

// A field as its text: a TAB inside it reads as the blank it stands for.
std::string fieldText(std::string_view field)
{
    std::string text(field);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// The line without the blanks and TABs it begins with: an item indented by a TAB is found by its
// mnemonic as one indented by blanks is.
std::string_view trimLeftBlanksAndTabs(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

bool isTitleOf(std::string_view trimmed, char letter)
{
    return trimmed.size() >= 2 && trimmed[0] == '~' && upperAscii(trimmed[1]) == upperAscii(letter);
}

// The LAS version as the queries use it: true for 1.2 (a VERS value below 2, or not a number).
bool isVersion12(std::string_view line)
{
    return platform::leadingNumber(getValue(line)) < 2.0;
}

// Reads the ~V section for its VERS line: true when the file is LAS 1.2. A ~V without VERS, or no
// ~V, counts as 2.0. `itemLinesOnly` passes over a VERS line that is not an item line.
bool preScanVersion12(LineReader& reader, bool itemLinesOnly)
{
    if (seekSection(reader, 'V') == 0)
        return false;
    platform::Line line;
    while (reader.next(line)) {
        const std::string_view t = trimLeftBlanksAndTabs(line.text);
        if (!t.empty() && t[0] == '~')
            return false;
        if (startsWithNoCase(t, "VERS") && (!itemLinesOnly || classifyLasLine(t) != LineClass::Other))
            return isVersion12(t);
    }
    return false;
}

enum class Search { Found, ReachedData, EndOfFile };

// Reads from byte 1 for the first item line `mnem` (in `section` when it is not 0), applying
// the LAS 1.2 ~W rule when `version12`. Stops at the ~A line.
Search findItem(LineReader& reader, std::string_view mnem, char section, bool version12, std::string& value,
                std::string& unit)
{
    reader.seek(1);
    const std::string_view wanted = trimBlanks(mnem);
    char current = 0;
    platform::Line raw;
    while (reader.next(raw)) {
        const std::string_view line = trimLeftBlanks(raw.text);
        if (!line.empty() && line[0] == '~') {
            current = line.size() > 1 ? upperAscii(line[1]) : 0;
            if (current == 'A')
                return Search::ReachedData;
            continue;
        }
        if (classifyLasLine(line) != LineClass::Item)
            continue;
        if (section != 0 && current != section)
            continue;
        HeaderParts parts = parseHeaderLine(line);
        if (!equalsNoCase(parts[0], wanted))
            continue;
        const bool valueInDescription = version12 && current == 'W' && !isRangeMnemonic(parts[0]);
        value = std::move(valueInDescription ? parts[3] : parts[2]);
        unit = std::move(parts[1]);
        return Search::Found;
    }
    return Search::EndOfFile;
}

} // namespace

bool isRangeMnemonic(std::string_view mnem)
{
    return equalsNoCase(mnem, "STRT") || equalsNoCase(mnem, "STOP") || equalsNoCase(mnem, "STEP") ||
           equalsNoCase(mnem, "NULL");
}

LineClass classifyLasLine(std::string_view line)
{
    const std::string_view t = trimBlanks(line);
    if (t.empty())
        return LineClass::Blank;
    if (t[0] == '#')
        return LineClass::Comment;
    if (t[0] == '~')
        return LineClass::Title;
    const std::size_t dot = t.find('.');
    const std::size_t colon = t.find(':');
    if (dot != std::string_view::npos && colon != std::string_view::npos && dot < colon)
        return dot == 0 ? LineClass::NoMnemonic : LineClass::Item;
    return LineClass::Other;
}

bool isSectionTitle(std::string_view line)
{
    return trimLeftBlanksAndTabs(line).starts_with('~');
}

HeaderLineFields headerLineFields(std::string_view line)
{
    HeaderLineFields f;
    const std::size_t dot = line.find('.');
    const std::size_t lastColon = line.rfind(':');
    if (dot != std::string_view::npos)
        f.mnemonic = trimBlanksAndTabs(line.substr(0, dot));
    f.description = trimBlanksAndTabs(lastColon == std::string_view::npos ? line : line.substr(lastColon + 1));
    if (classifyLasLine(line) != LineClass::Item)
        return f;
    // An item line has its first "." before its first ":", so before the last one too. The unit
    // is the word that touches the "."; a blank right after the "." means there is none.
    const std::string_view between = line.substr(dot + 1, lastColon - dot - 1);
    std::size_t unitEnd = 0;
    while (unitEnd < between.size() && !isBlankOrTab(between[unitEnd]))
        ++unitEnd;
    f.unit = between.substr(0, unitEnd);
    f.value = trimBlanksAndTabs(between.substr(unitEnd));
    return f;
}

HeaderParts parseHeaderLine(std::string_view line)
{
    const HeaderLineFields f = headerLineFields(line);
    return {fieldText(f.mnemonic), fieldText(f.unit), fieldText(f.value), fieldText(f.description)};
}

std::string getMnem(std::string_view line)
{
    return fieldText(headerLineFields(line).mnemonic);
}

std::string getUnit(std::string_view line)
{
    return fieldText(headerLineFields(line).unit);
}

std::string getValue(std::string_view line)
{
    return fieldText(headerLineFields(line).value);
}

std::string getDescr(std::string_view line)
{
    return fieldText(headerLineFields(line).description);
}

bool splitHeaderLine(std::string_view line, HeaderParts& parts)
{
    if (classifyLasLine(line) != LineClass::Item) {
        parts.fill(std::string());
        return false;
    }
    parts = parseHeaderLine(line);
    return true;
}

bool splitCurveLine(std::string_view line, HeaderParts& parts)
{
    parts.fill(std::string());
    std::string t(line);
    tabsToBlanks(t);
    const std::string_view trimmed = trimBlanks(t);
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == '~')
        return false;
    const std::size_t dot = trimmed.find('.');
    const std::size_t colon = trimmed.find(':');
    if (dot == std::string_view::npos || (colon != std::string_view::npos && colon < dot))
        return false;
    // The grammar reads the mnemonic before the first "."; a line that begins with one either
    // lacks its mnemonic or has one that begins with a "." itself. It is the latter when the
    // "." of a unit follows within the first word or opens the next one (".ILM.OHMM",
    // ".ILM .OHMM"); a "." before a digit belongs to a value (" .OHMM  .5 : x").
    std::string mnemonic;
    std::string_view rest = trimmed;
    if (dot == 0) {
        const std::size_t end = std::min(trimmed.find(' '), colon);
        const std::string_view word = trimmed.substr(0, end);
        const auto opensUnit = [](std::string_view text, std::size_t at) {
            return at + 1 >= text.size() || text[at + 1] < '0' || text[at + 1] > '9';
        };
        std::size_t unitDot = word.find('.', 1);
        if (unitDot != std::string_view::npos && !opensUnit(word, unitDot))
            unitDot = std::string_view::npos;
        if (unitDot == std::string_view::npos && end != std::string_view::npos) {
            const std::string_view after = trimLeftBlanks(trimmed.substr(end));
            if (!after.empty() && after[0] == '.' && opensUnit(after, 0))
                unitDot = static_cast<std::size_t>(after.data() - trimmed.data());
        }
        if (unitDot != std::string_view::npos) {
            mnemonic = std::string(trimBlanks(trimmed.substr(0, unitDot)));
            rest = trimmed.substr(unitDot);
        }
    } else {
        mnemonic = getMnem(trimmed);
        rest = trimmed.substr(dot);
    }
    // The rest is read as an item of a stand-in mnemonic; without a ":" it has no description.
    std::string item = "M" + std::string(rest);
    if (colon == std::string_view::npos)
        item += " :";
    splitHeaderLine(item, parts);
    parts[0] = std::move(mnemonic);
    return true;
}

std::int64_t seekSection(LineReader& reader, char letter)
{
    reader.seek(1);
    const char wanted = upperAscii(letter);
    platform::Line line;
    while (reader.next(line)) {
        const std::string_view t = trimBlanks(line.text);
        // Any "~A", even inside a comment or description, marks the start of the data.
        if (wanted != 'A' && containsNoCase(t, "~A"))
            break;
        if (isTitleOf(t, wanted))
            return line.next;
    }
    reader.seek(1);
    return 0;
}

std::string getSectionText(const std::string& path, char letter)
{
    LineReader reader;
    if (!reader.open(path))
        return {};
    return getSectionText(reader, letter);
}

std::string getSectionText(LineReader& reader, char letter)
{
    const std::int64_t dataPos = seekSection(reader, 'A');
    if (dataPos == 0)
        return {};
    reader.seek(1);
    std::string body;
    bool inSection = false;
    bool first = true;
    platform::Line line;
    while (reader.next(line) && line.start < dataPos) {
        const std::string_view t = trimBlanks(line.text);
        if (!inSection) {
            inSection = isTitleOf(t, letter);
            continue;
        }
        if (!t.empty() && t[0] == '~')
            break;
        if (!first)
            body += "\r\n";
        body.append(line.text);
        first = false;
    }
    return body;
}

std::string getWellRange(const std::string& path, WellRange& range, std::string& formatColumns)
{
    // A file that cannot be opened reads as one without the items.
    LineReader reader;
    (void)reader.open(path);
    return getWellRange(reader, range, formatColumns);
}

std::string getWellRange(LineReader& reader, WellRange& range, std::string& formatColumns)
{
    for (auto& item : range)
        item = {std::string(), std::string()};
    int dotCol = 0;
    int valueCol = 0;
    int colonCol = 0;
    if (seekSection(reader, 'W') != 0) {
        static constexpr std::string_view names[4] = {"STRT", "STOP", "STEP", "NULL"};
        bool seen[4] = {false, false, false, false};
        platform::Line line;
        while (reader.next(line)) {
            const std::string_view raw = line.text;
            const std::string_view t = trimLeftBlanksAndTabs(raw);
            if (t.starts_with('~'))
                break;
            if (classifyLasLine(t) != LineClass::Item)
                continue;
            for (int item = 0; item < 4; ++item) {
                if (!startsWithNoCase(t, names[item]))
                    continue;
                HeaderParts parts = parseHeaderLine(t);
                const std::string& value = parts[2];
                range[static_cast<std::size_t>(item)] = {value, std::move(parts[1])};
                seen[item] = true;
                if (item == 0) {
                    dotCol = static_cast<int>(raw.find('.')) + 1;
                    colonCol = static_cast<int>(raw.find(':')) + 1;
                    const std::size_t at = raw.find(value);
                    valueCol = at == std::string_view::npos ? 15 : static_cast<int>(at) + 1;
                }
                break;
            }
            if (seen[0] && seen[1] && seen[2] && seen[3])
                break;
        }
    }
    formatColumns = std::to_string(dotCol) + "|" + std::to_string(valueCol) + "|" + std::to_string(colonCol);
    return "DEPT";
}

std::string getHeaderItem(const std::string& path, std::string_view mnemonic, std::string_view section,
                          std::string& status, std::string& unit)
{
    status.clear();
    if (!fileExists(path))
        return {};
    LineReader reader;
    if (!reader.open(path))
        return {};
    return getHeaderItem(reader, mnemonic, section, status, unit);
}

std::string getHeaderItem(LineReader& reader, std::string_view mnemonic, std::string_view section, std::string& status,
                          std::string& unit)
{
    status.clear();
    const std::string_view s = trimBlanks(section);
    char wanted = s.size() == 1 ? upperAscii(s[0]) : 0;
    if (std::string_view("VWPOC").find(wanted) == std::string_view::npos)
        wanted = 0;

    // Only a ~W query looks at the version. A ~V without VERS counts as 2.0, so that every ~W
    // item of such a file can still be read.
    const bool version12 = wanted == 'W' && preScanVersion12(reader, false);
    std::string value;
    std::string foundUnit;
    switch (findItem(reader, mnemonic, wanted, version12, value, foundUnit)) {
    case Search::Found:
        unit = foundUnit;
        return value;
    case Search::ReachedData:
        status = "NOT";
        return " ";
    case Search::EndOfFile:
        break;
    }
    return {};
}

std::string getHeaderValue(const std::string& path, std::string_view mnemonic, std::string& unit)
{
    if (!fileExists(path))
        return {};
    LineReader reader;
    if (!reader.open(path))
        return {};
    return getHeaderValue(reader, mnemonic, unit);
}

std::string getHeaderValue(LineReader& reader, std::string_view mnemonic, std::string& unit)
{
    const bool version12 = preScanVersion12(reader, true);
    std::string value;
    std::string foundUnit;
    switch (findItem(reader, mnemonic, 0, version12, value, foundUnit)) {
    case Search::Found:
        unit = foundUnit;
        return value;
    case Search::ReachedData:
        return " ";
    case Search::EndOfFile:
        break;
    }
    return {};
}

std::string readHeaderValue(LineReader& reader, std::string_view mnemonic, char letter)
{
    const std::string wanted = platform::toUpper(trimBlanks(mnemonic));
    reader.seek(1);
    platform::Line line;
    bool inSection = false;
    while (!inSection && reader.next(line)) {
        if (startsWithNoCase(line.text, "~A"))
            return {};
        inSection = isTitleOf(line.text, letter);
    }
    if (!inSection)
        return {};
    // Later sections are searched too, up to the data.
    while (reader.next(line)) {
        const std::string_view t = trimLeftBlanks(line.text);
        if (startsWithNoCase(t, "~A"))
            return {};
        if (classifyLasLine(t) != LineClass::Item || !equalsNoCase(getMnem(t), wanted))
            continue;
        std::string value = getValue(t);
        std::erase_if(value, [](char c) { return c == '\t' || c == ':'; });
        return value;
    }
    return {};
}

} // namespace corvalet::core

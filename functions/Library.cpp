/*
 * Reads and writes the curve and unit libraries, text files of "[...]" group lines each followed
 * by member lines, into pairs of TextTables: a groups table with one row per group line and a
 * member table whose field 0 holds the owning group's name. Loading trims every line, then
 * readGroups walks the group lines and hands the lines after each one to a curve parser (LAS-style
 * "MNEM.UNIT : description" items) or a unit parser ("name|factor|offset"). Saving rebuilds the
 * text from the tables through writeGroups. A file that existed but could not be read is never
 * overwritten. Lookups take the first row that matches a mnemonic or unit without regard to case,
 * and unit factors and offsets drive convertUnitValue.
 */
#include "functions/Library.h"

#include "core/FileUtils.h"
#include "platform/Fields.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace corvalet::functions {

using core::TextTable;
using platform::equalsNoCase;
using platform::trimBlanks;

namespace {

// Written files end their lines with CR LF on every platform.
constexpr std::string_view crlf = "\r\n";

// Collects every line of the reader, trimmed of blanks. False when the input could not be read
// to its end.
bool readTrimmedLines(platform::LineReader& reader, std::vector<std::string>& lines)
{
    platform::Line line;
    while (reader.next(line))
        lines.emplace_back(trimBlanks(line.text));
    // Reaching the end is checked separately from the lines read, so a read that stops part way is
    // reported while the lines before the stop are still kept.
    return reader.atEnd();
}

// "[...]" whose first "]" is its last character; `inner` receives the text between the brackets.
bool isGroupLine(std::string_view line, std::string_view& inner)
{
    // Lines arrive trimmed. "[Gamma|GR]" gives inner "Gamma|GR"; "[A]x" and "[A]]" are refused
    // because their first "]" is not the last character.
    if (line.empty() || line.front() != '[')
        return false;
    const auto close = line.find(']');
    if (close == std::string_view::npos || close != line.size() - 1)
        return false;
    inner = line.substr(1, close - 1);
    return true;
}

// A LAS item line: not empty, not a comment or section title, a "." before the first ":" and not
// in the first column.
bool isItemLine(std::string_view line)
{
    // A dot at position 0 (e.g. ".API : x") means an empty mnemonic and is refused. So is "GR:
    // a.b", whose dot comes after the colon; "GR.API : gamma" is accepted.
    if (line.empty() || line.front() == '#' || line.front() == '~')
        return false;
    const auto dot = line.find('.');
    const auto colon = line.find(':');
    return dot != std::string_view::npos && colon != std::string_view::npos && dot < colon && dot > 0;
}

// Blank lines and "#" comments between groups are never taken as group lines.
bool skippedOutsideGroup(std::string_view line)
{
    return line.empty() || line.front() == '#';
}

int appendRow(TextTable& table)
{
    // The reset functions size tables to rowUpper 0, so the first appended row is 1. Row 0 stays
    // empty, lookups start at row 1, and 0 can mean "not found".
    const int row = table.rowUpper() + 1;
    table.redimPreserve(row);
    return row;
}

// Walks the group lines of a library file. For each one it appends a row of `groups` from the
// "|" fields between the brackets, then lets `members` read the lines after it: `members` gets
// the index of the first of them and leaves it at the first line that is not one of its own.
template<class Members> void readGroups(const std::vector<std::string>& lines, TextTable& groups, Members members)
{
    platform::Fields fields;
    std::size_t i = 0;
    while (i < lines.size()) {
        std::string_view line = lines[i++];
        std::string_view inner;
        // A line beginning with "[" that is not a whole group line is skipped here, together with
        // any members under it.
        if (skippedOutsideGroup(line) || !isGroupLine(line, inner))
            continue;
        fields.split(inner, "|");
        const int g = appendRow(groups);
        // Only fieldUpper + 1 fields are kept, so bracket fields beyond the table's width are
        // dropped.
        for (int f = 0; f <= groups.fieldUpper(); ++f)
            groups(f, g) = std::string(trimBlanks(fields.field(f + 1)));
        // i already points past the group line, so members starts on the first line after it and
        // returns with i where the next group search begins.
        members(i, groups(0, g));
    }
}

bool beginsGroup(std::string_view line)
{
    return !line.empty() && line.front() == '[';
}

void parseCurveLines(const std::vector<std::string>& lines, TextTable& groups, TextTable& library)
{
    // Resetting first makes a parse replace the tables' content instead of adding to it.
    resetCurveTables(groups, library);
    readGroups(lines, groups, [&](std::size_t& i, const std::string& groupName) {
        // Members run up to the next line that begins with "[", which is then looked at again as
        // a possible group line.
        for (; i < lines.size() && !beginsGroup(lines[i]); ++i) {
            std::string_view member = lines[i];
            if (!isItemLine(member))
                continue;
            const auto dot = member.find('.');
            const auto colon = member.find(':');
            // The unit text between the dot and the colon is not kept; a row holds the group, the
            // mnemonic and the description.
            std::string_view description = trimBlanks(member.substr(colon + 1));
            if (description.size() > maxCurveDescription)
                description = platform::trimRightBlanks(description.substr(0, maxCurveDescription));
            const int m = appendRow(library);
            library(0, m) = groupName;
            library(1, m) = std::string(trimBlanks(member.substr(0, dot)));
            library(2, m) = std::string(description);
        }
    });
}

void parseUnitLines(const std::vector<std::string>& lines, TextTable& groups, TextTable& library)
{
    resetUnitTables(groups, library);
    platform::Fields fields;
    readGroups(lines, groups, [&](std::size_t& i, const std::string& groupName) {
        // Inside a group only lines holding "|" count; a "[" line holding one ends the members.
        for (; i < lines.size(); ++i) {
            std::string_view member = lines[i];
            // Blank lines, comments and "[" lines without "|" are skipped. Unit group lines
            // written by writeGroups always hold a "|", because unit groups are written with two
            // fields.
            if (member.find('|') == std::string_view::npos)
                continue;
            if (beginsGroup(member))
                break;
            fields.split(member, "|");
            const int u = appendRow(library);
            library(0, u) = groupName;
            library(1, u) = std::string(trimBlanks(fields.field(1)));
            // Factor and offset are kept as number text, so blanks inside them are dropped and a
            // later save writes the number rather than the original text.
            library(2, u) = platform::plainText(libraryNumber(fields.field(2)));
            library(3, u) = platform::plainText(libraryNumber(fields.field(3)));
        }
    });
}

// Writes each group line, "[" + its first `groupFields` cells joined by "|" + "]", with an empty
// line before every group but the first, and under it the line `member` writes for each member
// row of that group (group names matched without regard to case), in table order. A member table
// narrower than `memberFields` contributes no lines.
template<class Member>
void writeGroups(std::string& out, const TextTable& groups, int groupFields, const TextTable& members, int memberFields,
                 Member member)
{
    // Group rows start at 1. Members are matched to each group by name, so a member whose group is
    // not in the table is never written, and two groups with the same name each get all of its
    // members.
    for (int g = 1; g <= groups.rowUpper(); ++g) {
        if (g > 1)
            out += crlf;
        out += '[';
        for (int f = 0; f < groupFields; ++f) {
            if (f > 0)
                out += '|';
            // A group table narrower than groupFields still writes every separator, e.g.
            // "[Gamma|GR||]", keeping the field count the reader expects.
            if (f <= groups.fieldUpper())
                out += groups(f, g);
        }
        out += ']';
        out += crlf;
        for (int m = 1; m <= members.rowUpper() && members.fieldCount() >= memberFields; ++m) {
            if (!equalsNoCase(members(0, m), groups(0, g)))
                continue;
            member(m);
            out += crlf;
        }
    }
}

using LinesParser = void (*)(const std::vector<std::string>&, TextTable&, TextTable&);

void parseLibraryText(std::string_view text, LinesParser parse, TextTable& groups, TextTable& members)
{
    platform::LineReader reader(text);
    std::vector<std::string> lines;
    // The read result is not kept here: the text is already in memory, and the tables always end
    // up holding what was parsed.
    readTrimmedLines(reader, lines);
    parse(lines, groups, members);
}

core::Result loadLibraryFile(const std::string& path, LinesParser parse, TextTable& groups, TextTable& members)
{
    std::vector<std::string> lines;
    platform::LineReader reader;
    core::Result result;
    result.file = path;
    if (path.empty())
        result = core::Result::failure("The library has no file");
    else if (!reader.open(path))
        result = core::Result::failure("The library file could not be read: " + reader.error(), path);
    else if (!readTrimmedLines(reader, lines) || reader.failed())
        result = core::Result::failure("The library file could not be read to its end: " + reader.error(), path);
    // Parsing runs even after a failure, with no lines, so the tables are reset to empty rather
    // than keeping rows from an earlier load.
    parse(lines, groups, members);
    return result;
}

core::Result saveLibraryFile(const std::string& path, bool unread, const std::string& text)
{
    if (path.empty())
        return core::Result::failure("The library has no file");
    // The unread flag refuses to replace an existing file that failed to load, since the tables
    // hold only part of it or nothing. If the file has gone, writing goes ahead.
    if (unread && core::fileExists(path))
        return core::Result::failure("The library file could not be read when it was loaded; it is left as it is, so "
                                     "that none of its entries is lost",
                                     path);
    return core::writeFileReplacing(path, text);
}

int firstRowNoCase(const TextTable& table, int field, std::string_view value)
{
    // A field beyond the table's width gives 0, the same answer as "not found".
    if (field > table.fieldUpper())
        return 0;
    for (int r = 1; r <= table.rowUpper(); ++r)
        if (equalsNoCase(table(field, r), value))
            return r;
    return 0;
}

// Row of curveGroups named like the group of the mnemonic's first library row; 0 when either is
// absent. `skipEmptyGroup` refuses a member that names no group.
int groupRowOf(std::string_view mnemonic, const TextTable& groups, const TextTable& library, bool skipEmptyGroup)
{
    // Example: "GR" found in library row 4 with group "Gamma" returns the groups row named
    // "Gamma", or 0 when no such row exists.
    const int m = firstRowNoCase(library, 1, mnemonic);
    if (m == 0)
        return 0;
    const std::string& groupName = library(0, m);
    if (skipEmptyGroup && groupName.empty())
        return 0;
    return firstRowNoCase(groups, 0, groupName);
}

// The factor and offset of the unit's first library row as stored; false when the unit is empty
// or absent.
bool storedUnitNumbers(std::string_view unit, const TextTable& unitLibrary, double& factor, double& offset)
{
    // Needs fieldUpper 3 so that the factor (field 2) and offset (field 3) columns exist.
    const int u = (unit.empty() || unitLibrary.fieldUpper() < 3) ? 0 : firstRowNoCase(unitLibrary, 1, unit);
    if (u == 0)
        return false;
    factor = libraryNumber(unitLibrary(2, u));
    offset = libraryNumber(unitLibrary(3, u));
    return true;
}

// A stored 0 (or a text that reads as 0) would make every division by the factor fail.
double usableFactor(double factor)
{
    // Only an exact zero is replaced by 1; negative factors pass through unchanged.
    return factor == 0.0 ? 1.0 : factor;
}

} // namespace

void resetCurveTables(TextTable& curveGroups, TextTable& curveLibrary)
{
    // fieldUpper 3 gives curve groups four fields and the curve library three (group, mnemonic,
    // description), the widths curveLibraryText writes.
    curveGroups.redim(3, 0);
    curveLibrary.redim(2, 0);
}

void resetUnitTables(TextTable& unitGroups, TextTable& unitLibrary)
{
    // Unit groups get two fields and the unit library four (group, name, factor, offset), matching
    // unitLibraryText's widths.
    unitGroups.redim(1, 0);
    unitLibrary.redim(3, 0);
}

void parseCurveLibrary(std::string_view text, TextTable& curveGroups, TextTable& curveLibrary)
{
    parseLibraryText(text, parseCurveLines, curveGroups, curveLibrary);
}

void parseUnitLibrary(std::string_view text, TextTable& unitGroups, TextTable& unitLibrary)
{
    parseLibraryText(text, parseUnitLines, unitGroups, unitLibrary);
}

core::Result loadCurveLibrary(const std::string& path, TextTable& curveGroups, TextTable& curveLibrary)
{
    return loadLibraryFile(path, parseCurveLines, curveGroups, curveLibrary);
}

core::Result loadUnitLibrary(const std::string& path, TextTable& unitGroups, TextTable& unitLibrary)
{
    return loadLibraryFile(path, parseUnitLines, unitGroups, unitLibrary);
}

std::string curveLibraryText(const TextTable& curveGroups, const TextTable& curveLibrary)
{
    std::string out;
    writeGroups(out, curveGroups, 4, curveLibrary, 3, [&](int m) {
        // Written as "MNEM. :description"; the dot before the colon lets isItemLine accept the
        // line when it is read back.
        out += curveLibrary(1, m);
        out += ". :";
        out += curveLibrary(2, m);
    });
    return out;
}

std::string unitLibraryText(const TextTable& unitGroups, const TextTable& unitLibrary)
{
    std::string out;
    for (std::string_view comment : unitFileComments) {
        out += comment;
        out += crlf;
    }
    writeGroups(out, unitGroups, 2, unitLibrary, 4, [&](int u) {
        out += unitLibrary(1, u);
        out += '|';
        out += unitLibrary(2, u);
        out += '|';
        out += unitLibrary(3, u);
    });
    return out;
}

core::Result saveCurveLibrary(const std::string& path, const TextTable& curveGroups, const TextTable& curveLibrary)
{
    return saveLibraryFile(path, false, curveLibraryText(curveGroups, curveLibrary));
}

// These path-only saves pass false for unread, so they overwrite the file even if it never loaded.
core::Result saveUnitLibrary(const std::string& path, const TextTable& unitGroups, const TextTable& unitLibrary)
{
    return saveLibraryFile(path, false, unitLibraryText(unitGroups, unitLibrary));
}

double libraryNumber(std::string_view text)
{
    std::string packed;
    packed.reserve(text.size());
    // Blanks and tabs anywhere are dropped before reading, so "1 000.5" reads as 1000.5.
    for (char c : text)
        if (c != ' ' && c != '\t')
            packed += c;
    return platform::leadingNumber(packed);
}

int findLibRow(std::string_view mnemonic, const TextTable& curveGroups, const TextTable& curveLibrary)
{
    // Refuses a member with an empty group name; libKeyOf does not refuse one and may match a
    // group row whose name is empty.
    return groupRowOf(mnemonic, curveGroups, curveLibrary, true);
}

std::string libKeyOf(std::string_view mnemonic, const TextTable& curveGroups, const TextTable& curveLibrary)
{
    const int g = groupRowOf(mnemonic, curveGroups, curveLibrary, false);
    if (g == 0 || curveGroups.fieldUpper() < 1)
        return {};
    // Field 1 of the group row is the key returned.
    return curveGroups(1, g);
}

std::string libDescription(std::string_view mnemonic, const TextTable& curveLibrary)
{
    const int m = firstRowNoCase(curveLibrary, 1, mnemonic);
    if (m == 0 || curveLibrary.fieldUpper() < 2)
        return {};
    return curveLibrary(2, m);
}

float libraryFactorLookup(std::string& unit, float& offset, const TextTable& unitLibrary)
{
    // The caller's unit is trimmed in place. An unknown or empty unit gives factor 1 and offset 0.
    unit = std::string(trimBlanks(unit));
    offset = 0.0f;
    double factor = 1.0;
    double stored = 0.0;
    if (!storedUnitNumbers(unit, unitLibrary, factor, stored))
        return 1.0f;
    offset = static_cast<float>(stored);
    return static_cast<float>(usableFactor(factor));
}

std::optional<UnitEntry> findUnit(std::string_view unit, const TextTable& unitLibrary)
{
    unit = trimBlanks(unit);
    const int u = (unit.empty() || unitLibrary.fieldUpper() < 3) ? 0 : firstRowNoCase(unitLibrary, 1, unit);
    if (u == 0)
        return std::nullopt;
    // The group name comes from field 0. A stored factor of 0 comes back as 1, while the offset is
    // returned as stored.
    return UnitEntry{unitLibrary(0, u), usableFactor(libraryNumber(unitLibrary(2, u))),
                     libraryNumber(unitLibrary(3, u))};
}

std::vector<std::string> unitsOfSameGroup(std::string_view unit, const TextTable& unitLibrary)
{
    // The first entry is the group name, followed by every unit of that group in table order, the
    // given one included. An unknown or empty unit gives a list holding only an empty first entry.
    std::vector<std::string> list{std::string()};
    if (unit.empty() || unitLibrary.fieldUpper() < 1)
        return list;
    const int u = firstRowNoCase(unitLibrary, 1, unit);
    if (u == 0)
        return list;
    list[0] = unitLibrary(0, u);
    for (int r = 1; r <= unitLibrary.rowUpper(); ++r)
        if (equalsNoCase(unitLibrary(0, r), list[0]))
            list.push_back(unitLibrary(1, r));
    return list;
}

bool assignUnitFactors(const std::vector<std::string>& units, std::vector<UnitFactor>& factors, std::string& missing,
                       const TextTable& unitLibrary)
{
    // Factors are reset to 1 but existing offsets are kept, except when the library is empty or
    // too narrow; then offsets become 0 and the result is false.
    factors.resize(units.size());
    for (UnitFactor& f : factors)
        f.factor = 1.0f;
    if (unitLibrary.rowUpper() < 1 || unitLibrary.fieldUpper() < 3) {
        for (UnitFactor& f : factors)
            f.offset = 0.0f;
        return false;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::string& unit = units[i];
        if (unit.empty()) {
            factors[i] = UnitFactor{};
            continue;
        }
        double factor = 1.0;
        double offset = 0.0;
        // A unit not in the library keeps factor 1 and whatever offset it already had, and is
        // added to missing.
        if (!storedUnitNumbers(unit, unitLibrary, factor, offset)) {
            missing += unit;
            missing += ", ";
            continue;
        }
        factors[i].factor = static_cast<float>(usableFactor(factor));
        factors[i].offset = static_cast<float>(offset);
    }
    // missing is appended to, not cleared. Its trailing ", " is removed, so "ft, xx, " becomes
    // "ft, xx".
    if (missing.size() >= 2 && missing.compare(missing.size() - 2, 2, ", ") == 0)
        missing.resize(missing.size() - 2);
    missing = std::string(trimBlanks(missing));
    return true;
}

bool assignUnitFactors(std::vector<core::CurveInfoRec>& curves, std::string& missing, const TextTable& unitLibrary)
{
    std::vector<std::string> units;
    std::vector<UnitFactor> factors;
    units.reserve(curves.size());
    for (const core::CurveInfoRec& curve : curves) {
        units.push_back(curve.unit);
        // The curves' current factors and offsets are passed in, so missing units keep their
        // offsets while every factor is reset to 1.
        factors.push_back({curve.unitFactor, curve.unitOffset});
    }
    const bool done = assignUnitFactors(units, factors, missing, unitLibrary);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        curves[i].unitFactor = factors[i].factor;
        curves[i].unitOffset = factors[i].offset;
    }
    return done;
}

core::Result loadCurveLibrary(core::LibraryTables& library)
{
    core::Result loaded = loadCurveLibrary(library.curvesIniPath, library.curveGroups, library.curveLibrary);
    // The unread flag is set only when loading failed while the file exists. A missing file is not
    // unread, so the first save creates it.
    library.curvesIniUnread = !loaded && core::fileExists(library.curvesIniPath);
    return loaded;
}

core::Result loadUnitLibrary(core::LibraryTables& library)
{
    core::Result loaded = loadUnitLibrary(library.unitsIniPath, library.unitGroups, library.unitLibrary);
    library.unitsIniUnread = !loaded && core::fileExists(library.unitsIniPath);
    return loaded;
}

core::Result saveCurveLibrary(const core::LibraryTables& library)
{
    return saveLibraryFile(library.curvesIniPath, library.curvesIniUnread,
                           curveLibraryText(library.curveGroups, library.curveLibrary));
}

core::Result saveUnitLibrary(const core::LibraryTables& library)
{
    return saveLibraryFile(library.unitsIniPath, library.unitsIniUnread,
                           unitLibraryText(library.unitGroups, library.unitLibrary));
}

double convertUnitValue(double value, std::string_view fromUnit, std::string_view toUnit, const TextTable& unitLibrary)
{
    double fromFactor = 1.0;
    double fromOffset = 0.0;
    double toFactor = 1.0;
    double toOffset = 0.0;
    storedUnitNumbers(fromUnit, unitLibrary, fromFactor, fromOffset);
    storedUnitNumbers(toUnit, unitLibrary, toFactor, toOffset);
    fromFactor = usableFactor(fromFactor);
    toFactor = usableFactor(toFactor);
    // An unknown unit acts as factor 1, offset 0. Example: 30 from factor 2, offset 10 gives (30 -
    // 10) / 2 = 10; into factor 3, offset 1 that becomes 31.
    return (value - fromOffset) / fromFactor * toFactor + toOffset;
}

} // namespace corvalet::functions

#include "core/PlatformExport.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/HeaderWriter.h"
#include "core/JobPacer.h"
#include "core/Result.h"
#include "core/SectionReaders.h"
#include "core/TextUtils.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Fields.h"
#include "platform/FileDialogs.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

namespace corvalet::core {

using platform::containsNoCase;
using platform::equalsNoCase;
using platform::trimBlanks;

namespace {

namespace fs = std::filesystem;

constexpr double nullValue = internalNull;
// The ~W, ~P and MATR lines put their colon here; ~C lines use their own columns.
constexpr int headerColonPos = 57;
constexpr int curveDotPos = 5;
constexpr int curveColonPos = 40;
constexpr int curveValuePos = 15;

constexpr const char* captionNames = "#MNEN.UNIT      VALUE                                    : DESCRIPTION";
constexpr const char* captionRule = "#----.----      -----                                    : -----------";

// Curve mnemonics of the neutron tools, whose porosity needs the matrix (MATR) to be known.
constexpr std::array<std::string_view, 23> neutronMnemonics = {
    "NPHI", "NPOR", "TNPH", "HNPO", "HTNP", "APLC", "APSC", "APDC", "FPLC", "FPSC", "FPMC", "HFDC",
    "HFSC", "HFLC", "HADC", "HASC", "HALC", "NPSS", "NPLS", "NPDS", "NPHS", "NPHL", "NPHD"};

enum class Country { Any, Canada, Other };

struct Lookup {
    const char* mnemonic;
    char section;
};

// The ~Well items after STRT, STOP, STEP and NULL: each takes the first non-empty value of its
// look-ups in the input.
struct WellItem {
    const char* mnemonic;
    Country country;
    std::array<Lookup, 4> lookups; // unused entries have a null mnemonic
    const char* description;
};

constexpr WellItem wellItems[] = {
    {"COMP", Country::Any, {{{"CN", 'W'}, {"COMP", 'W'}, {"COMPANY", 'P'}}}, "COMPANY NAME"},
    {"WELL", Country::Any, {{{"WELL", 'W'}, {"WN", 'P'}}}, "WELL NAME"},
    {"LOC", Country::Any, {{{"LOC", 'W'}, {"FL", 'P'}}}, "LOCATIONS"},
    {"FLD", Country::Any, {{{"FN", 'W'}, {"FN", 'P'}, {"FLD", 'P'}, {"FL", 'P'}}}, "FIELD NAME"},
    {"STAT", Country::Other, {{{"STAT", 'W'}}}, "STATE"},
    {"CNTY", Country::Other, {{{"CNTY", 'W'}}}, "COUNTY"},
    {"CTRY", Country::Other, {{{"COUNT", 'W'}}}, "COUNTRY"},
    {"API", Country::Other, {{{"APIN", 'W'}}}, "API SERIAL NUMBER"},
    {"PROV", Country::Canada, {{{"PROV", 'W'}, {"COUN", 'P'}}}, "PROVINCE"},
    {"UWI", Country::Canada, {{{"FL1", 'P'}, {"UWID", 'P'}}}, "UNIQUE WELL IDENTIFIER"},
    {"LIC", Country::Canada, {{{"APIN", 'P'}}}, "LICENSE NUMBER"},
    {"LISF", Country::Any, {}, "LAS FILENAME"},
    {"DATE", Country::Any, {{{"DATE", 'P'}}}, "LOGGING DATE"},
};

// Units the export spells in forms that LAS readers do not know.
struct UnitRename {
    std::string_view from, to;
};
constexpr UnitRename unitRenames[] = {{"M3/M3", "V/V"}, {"FT3/FT3", "V/V"}, {"OHM.M", "OHMM"}, {"G/CM3", "G/CC"}};

struct CurveRow {
    std::string mnem, unit, value, descr;
    std::int64_t lineStart = 0; // where the curve's line begins in the input
};

void addLine(std::string& text, std::string_view line)
{
    text.append(line);
    text.append("\r\n");
}

// Blanks and then the text, `width` characters in all; a longer text is kept whole.
void appendRightAligned(std::string& out, std::string_view text, int width)
{
    if (static_cast<int>(text.size()) < width)
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out.append(text);
}

std::vector<CurveRow> readCurves(platform::LineReader& in)
{
    std::vector<CurveRow> rows;
    if (seekSection(in, 'C') == 0)
        return rows;
    HeaderParts parts;
    platform::Line line;
    while (in.next(line)) {
        if (isSectionTitle(line.text))
            break;
        const LineClass kind = classifyLasLine(line.text);
        if (kind == LineClass::Item) {
            splitHeaderLine(line.text, parts);
            // The export writes the unit apart from the dot, where the grammar reads a value.
            if (parts[1].empty())
                std::swap(parts[1], parts[2]);
            rows.push_back({parts[0], parts[1], parts[2], parts[3], line.start});
            continue;
        }
        if (kind != LineClass::Other)
            continue;
        const std::size_t dot = line.text.find('.');
        const std::size_t colon = line.text.find(':');
        if (dot == std::string_view::npos || colon > dot || countOccurrences(line.text, ":") < 2)
            continue;
        // A mnemonic holding ":", which LAS reserves for the description: "_" takes its place, so
        // that the curve stays a curve for every reader and the data columns keep their curves.
        std::string fixed(line.text);
        std::replace(fixed.begin(), fixed.begin() + static_cast<std::ptrdiff_t>(dot), ':', '_');
        if (!splitHeaderLine(fixed, parts))
            continue;
        rows.push_back({parts[0], parts[1], parts[2], parts[3], line.start});
    }
    return rows;
}

// A ~W range value: the export may write the unit before the number ("M 1000.0").
double rangeValue(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    return platform::leadingNumber(blank == std::string_view::npos ? text : text.substr(blank + 1));
}

// The depth unit from the first line that names STRT: the text from the "." to the TAB that
// follows it, as one upper-case letter; "M" without such a text or when the data come first.
std::string depthUnitOf(platform::LineReader& in)
{
    in.seek(1);
    platform::Line line;
    while (in.next(line)) {
        if (containsNoCase(line.text, "~A"))
            break;
        if (!containsNoCase(line.text, "STRT"))
            continue;
        const std::size_t dot = line.text.find('.');
        const std::size_t tab = dot == std::string_view::npos ? dot : line.text.find('\t', dot);
        if (tab == std::string_view::npos)
            break;
        std::string unit = platform::toUpper(trimBlanks(line.text.substr(dot + 1, tab - dot - 1)));
        if (unit.empty())
            break;
        unit.resize(1);
        return unit;
    }
    return "M";
}

bool isNeutronCurve(std::string_view mnem)
{
    return std::any_of(neutronMnemonics.begin(), neutronMnemonics.end(),
                       [&](std::string_view n) { return equalsNoCase(trimBlanks(mnem), n); });
}

// The description the curve library gives a mnemonic (its text before any "|"); "" when none.
std::string libraryDescription(const LibraryTables& library, std::string_view mnem)
{
    const TextTable& lib = library.curveLibrary;
    if (mnem.empty() || lib.fieldUpper() < 2)
        return {};
    for (int row = 1; row <= lib.rowUpper(); ++row) {
        if (!equalsNoCase(trimBlanks(lib(1, row)), mnem))
            continue;
        const std::string& d = lib(2, row);
        return std::string(trimBlanks(std::string_view(d).substr(0, d.find('|'))));
    }
    return {};
}

// An input line that a failure names: its 1-based number and its text.
struct SourceLine {
    std::int64_t number = 0;
    std::string text;
};

// The first item line of section `section` whose mnemonic is `mnem`; number 0 when there is none.
SourceLine itemLineOf(platform::LineReader& in, char section, std::string_view mnem)
{
    in.seek(1);
    platform::Line line;
    bool inSection = false;
    for (std::int64_t n = 1; in.next(line); ++n) {
        const std::string_view t = trimBlanks(line.text);
        if (!t.empty() && t[0] == '~') {
            inSection = t.size() > 1 && platform::upperAscii(t[1]) == platform::upperAscii(section);
            continue;
        }
        if (inSection && classifyLasLine(line.text) == LineClass::Item && equalsNoCase(getMnem(line.text), mnem))
            return {n, std::string(line.text)};
    }
    return {};
}

// The line that begins at 1-based byte `position`.
SourceLine lineStartingAt(platform::LineReader& in, std::int64_t position)
{
    in.seek(1);
    platform::Line line;
    for (std::int64_t n = 1; in.next(line); ++n)
        if (line.start == position)
            return {n, std::string(line.text)};
    return {};
}

// Replaces `oldLength` bytes at 0-based `offset` of the file by the longer `text`, moving every
// byte after them on, from the end backwards so that nothing is overwritten before it was moved.
bool growInPlace(File& file, std::int64_t offset, std::int64_t oldLength, std::string_view text)
{
    if (!file.seekToEnd())
        return false;
    const std::int64_t size = file.tell();
    const std::int64_t delta = static_cast<std::int64_t>(text.size()) - oldLength;
    const std::int64_t tailStart = offset + oldLength;
    std::string buffer(std::size_t(1) << 20, '\0');
    for (std::int64_t end = size; end > tailStart;) {
        const std::int64_t begin = std::max(tailStart, end - static_cast<std::int64_t>(buffer.size()));
        const auto count = static_cast<std::size_t>(end - begin);
        if (!file.seek(begin) || file.read(buffer.data(), count) != count || !file.seek(begin + delta) ||
            !file.write(std::string_view(buffer.data(), count)))
            return false;
        end = begin;
    }
    return file.seek(offset) && file.write(text) && file.seekToEnd();
}

// The STOP line of the header, patched once the last depth written is known.
struct StopLine {
    std::size_t offset = 0; // in the header text
    std::string text;
    std::string unit;
};

class Repair {
public:
    Repair(AppState& state, platform::Dialogs& dialogs, platform::EventPump* pump)
        : m_state(state), m_dialogs(dialogs), m_pump(pump), m_pacer(state, pump),
          m_mask("0." + std::string(static_cast<std::size_t>(std::max(state.dataDecimals, 0)), '0')),
          m_width(state.dataWidth)
    {
        m_nullText = m_mask.format(nullValue);
    }

    Result run(const std::string& input, std::string& output);

private:
    // Where a header line's contents come from in the input, so that a line that cannot be
    // written is reported at the input line that holds the item.
    struct Source {
        char section = 0; // 0: not from an input line
        std::string mnem;
        std::int64_t lineStart = 0; // used instead of the look-up when known
    };
    bool headerLine(std::string& header, std::string mnem, std::string unit, std::string value, std::string descr,
                    int dotPos, int colonPos, int valuePos, const Source& source);
    bool buildHeader(platform::LineReader& in, int paramCount, const std::optional<std::string>& matrix,
                     std::string& header);
    bool writeData(platform::LineReader& in, File& out, const std::string& header);
    bool patchStop(File& out);
    // Records why a header item could not be written.
    void itemTooLong(const std::string& mnem, const Source& source);

    AppState& m_state;
    platform::Dialogs& m_dialogs;
    platform::EventPump* m_pump;
    JobPacer m_pacer;
    platform::NumberMask m_mask;
    int m_width;
    std::string m_nullText;

    std::vector<CurveRow> m_curves;
    std::string m_depthUnit;
    double m_strt = 0, m_stop = 0, m_step = 0;
    StopLine m_stopLine;
    platform::LineReader* m_in = nullptr;
    std::string m_input;
    Result m_failure; // why the repair failed, when it did

    long long m_badLines = 0;
    bool m_wroteData = false;
    double m_lastDepth = 0;
    bool m_cancelled = false;
};

void Repair::itemTooLong(const std::string& mnem, const Source& source)
{
    m_failure = Result::failure("The header item " + platform::shownValue(mnem) +
                                    " cannot be written: its line would be longer than " +
                                    std::to_string(maxHeaderLineLength) + " characters",
                                m_input);
    if (!m_in || source.section == 0)
        return;
    const SourceLine at =
        source.lineStart > 0 ? lineStartingAt(*m_in, source.lineStart) : itemLineOf(*m_in, source.section, source.mnem);
    if (at.number > 0)
        m_failure.at(at.number, std::string("~") + source.section, at.text);
}

bool Repair::headerLine(std::string& header, std::string mnem, std::string unit, std::string value, std::string descr,
                        int dotPos, int colonPos, int valuePos, const Source& source)
{
    const std::string name = mnem;
    HeaderParts parts{std::move(mnem), std::move(unit), std::move(value), std::move(descr)};
    const std::string line = buildHeaderLine(parts, dotPos, colonPos, valuePos);
    if (line.empty()) {
        // A field past the longest header line: nothing sound can be written.
        itemTooLong(name, source);
        return false;
    }
    addLine(header, line);
    return true;
}

bool Repair::buildHeader(platform::LineReader& in, int paramCount, const std::optional<std::string>& matrix,
                         std::string& header)
{
    const int dotPos = m_state.dotPos;
    const int valuePos = m_state.valuePos;
    auto wellLine = [&](std::string m, std::string u, std::string v, std::string d, const Source& source) {
        return headerLine(header, std::move(m), std::move(u), std::move(v), std::move(d), dotPos, headerColonPos,
                          valuePos, source);
    };

    addLine(header, "~Version Information");
    addLine(header, "VERS.                2.00:     CWLS LOG ASCII STANDARD - VERSION 2.0");
    addLine(header, "WRAP.                  NO:     One Line Per Depth Step");

    addLine(header, "~Well Information");
    addLine(header, captionNames);
    addLine(header, captionRule);
    if (!wellLine("STRT", m_depthUnit, m_mask.format(m_strt), "START DEPTH", {'W', "STRT"}))
        return false;
    m_stopLine.offset = header.size();
    m_stopLine.unit = m_depthUnit;
    if (!wellLine("STOP", m_depthUnit, m_mask.format(m_stop), "STOP DEPTH", {'W', "STOP"}))
        return false;
    m_stopLine.text = header.substr(m_stopLine.offset, header.size() - m_stopLine.offset - 2);
    if (!wellLine("STEP", m_depthUnit, m_mask.format(m_step), "STEP LENGTH", {'W', "STEP"}) ||
        !wellLine("NULL", "", m_nullText, " NULL VALUE", {}))
        return false;
    const Country country = equalsNoCase(trimBlanks(m_state.country), "CANADA") ? Country::Canada : Country::Other;
    for (const WellItem& item : wellItems) {
        if (item.country != Country::Any && item.country != country)
            continue;
        std::string value;
        Source source;
        for (const Lookup& lookup : item.lookups) {
            if (!lookup.mnemonic || !value.empty())
                break;
            value = readHeaderValue(in, lookup.mnemonic, lookup.section);
            source = {lookup.section, lookup.mnemonic};
        }
        if (!wellLine(item.mnemonic, "", value, item.description, source))
            return false;
    }
    if (!wellLine("SRVC", "", "Kestrovander", "SERVICE COMPANY", {}))
        return false;

    addLine(header, "~Curve Information");
    addLine(header, captionNames);
    addLine(header, captionRule);
    std::string title = "~Ascii     ";
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        CurveRow row = m_curves[i];
        if (i == 0) {
            if (!headerLine(header, "DEPT", m_depthUnit, "", "DEPTH", curveDotPos, curveColonPos, curveValuePos,
                            {'C', row.mnem, row.lineStart}))
                return false;
            continue;
        }
        for (std::string* text : {&row.mnem, &row.unit, &row.value, &row.descr})
            platform::upperInPlace(*text);
        for (const UnitRename& rename : unitRenames)
            if (equalsNoCase(trimBlanks(row.unit), rename.from))
                row.unit = std::string(rename.to);
        if (std::string library = libraryDescription(m_state, row.mnem); !library.empty())
            row.descr = std::move(library);
        const std::string mnem = row.mnem;
        const Source source{'C', mnem, row.lineStart};
        if (!headerLine(header, std::move(row.mnem), std::move(row.unit), std::move(row.value), std::move(row.descr),
                        curveDotPos, curveColonPos, curveValuePos, source))
            return false;
        if (static_cast<int>(mnem.size()) > m_width)
            title += " " + mnem.substr(0, static_cast<std::size_t>(std::max(m_width - 1, 0)));
        else
            appendRightAligned(title, mnem, m_width);
    }

    addLine(header, "~Parameter Information");
    addLine(header, captionNames);
    addLine(header, captionRule);
    const TextTable& params = m_state.sectionRows;
    for (int row = 0; row < paramCount; ++row)
        if (!wellLine(params(0, row), params(1, row), params(2, row), params(3, row), {'P', params(0, row)}))
            return false;
    if (matrix && !wellLine("MATR", "", *matrix, "Neutron Matrix Indicator", {}))
        return false;

    addLine(header, title);
    return true;
}

bool Repair::writeData(platform::LineReader& in, File& out, const std::string& header)
{
    static constexpr std::size_t flushSize = 1 << 20;
    if (!out.write(header))
        return false;
    if (seekSection(in, 'A') == 0)
        return false;
    const int n = static_cast<int>(m_curves.size());
    // A STEP of 0 marks irregular sampling: the input's own depths are then the only true ones.
    const bool keepInputDepths = m_step == 0;
    platform::Fields fields;
    std::string tabFree;
    std::string buffer;
    std::string number;
    buffer.reserve(flushSize + 4096);
    std::int64_t index = 0;
    // The first line written lets events run at once, later ones at the job's pace.
    m_pacer.yieldAtNextPoll();
    platform::Line line;
    while (in.next(line)) {
        // Every input line takes one depth step, whether it is written or not.
        double depth = m_strt + static_cast<double>(index) * m_step;
        ++index;
        std::string_view text = line.text;
        if (std::memchr(text.data(), '\t', text.size())) {
            tabFree.assign(text);
            std::replace(tabFree.begin(), tabFree.end(), '\t', ' ');
            text = tabFree;
        }
        fields.split(text, " ");
        if (fields.count() != n || (keepInputDepths && !platform::strictNumber(fields.field(1), depth))) {
            ++m_badLines;
            continue;
        }
        number.clear();
        m_mask.append(number, depth);
        appendRightAligned(buffer, number, m_width);
        for (int k = 2; k <= n; ++k) {
            const std::string_view field = fields.field(k);
            double value = 0;
            // A text that is not a number is no sample: it becomes NULL rather than a made-up 0.
            bool isNull = field.find("-999250.") != std::string_view::npos || !platform::strictNumber(field, value);
            if (!isNull) {
                number.clear();
                m_mask.append(number, value);
                isNull = static_cast<int>(number.size()) > m_width - 1;
            }
            appendRightAligned(buffer, isNull ? std::string_view(m_nullText) : std::string_view(number), m_width);
        }
        buffer += "\r\n";
        m_wroteData = true;
        m_lastDepth = depth;
        if (buffer.size() >= flushSize) {
            if (!out.write(buffer))
                return false;
            buffer.clear();
        }
        if (m_pacer.poll()) {
            m_cancelled = true;
            return false;
        }
    }
    if (in.failed()) {
        // Data lines past a read error were never seen: a shorter file is no repair.
        out.fail("the input could not be read: " + in.error());
        return false;
    }
    if (!out.write(buffer))
        return false;
    return patchStop(out);
}

// STOP becomes the depth of the last line written, before the file is renamed into place, so the
// repaired file is complete and correct or not there at all. The line is rewritten in place, padded
// to its old length as a header edit pads it; a line that grew moves the rest of the file on.
bool Repair::patchStop(File& out)
{
    if (!m_wroteData)
        return true;
    const std::string& old = m_stopLine.text;
    HeaderParts parts{"STOP", m_stopLine.unit, m_mask.format(m_lastDepth), "STOP DEPTH"};
    const std::string oldValue = m_mask.format(m_stop);
    const std::size_t dot = old.find('.');
    const std::size_t valueAt = old.find(oldValue, dot + 1);
    const int valuePos = valueAt == std::string::npos ? static_cast<int>(dot) + 2 : static_cast<int>(valueAt) + 1;
    std::string line = buildHeaderLine(parts, static_cast<int>(dot) + 1, static_cast<int>(old.find(':')) + 1, valuePos);
    if (line.empty()) {
        itemTooLong("STOP", {'W', "STOP"});
        out.fail(m_failure.message);
        return false;
    }
    const auto at = static_cast<std::int64_t>(m_stopLine.offset);
    if (line.size() > old.size())
        return growInPlace(out, at, static_cast<std::int64_t>(old.size()), line);
    line.append(old.size() - line.size(), ' ');
    return out.seek(at) && out.write(line) && out.seekToEnd();
}

Result Repair::run(const std::string& input, std::string& output)
{
    m_input = input;
    const int paramCount = readSectionToGrid(m_state.sectionRows, input, 'P');
    if (paramCount == 0)
        m_state.sectionRows.redim(4, 0);

    platform::LineReader in;
    if (!in.open(input))
        return Result::failure("The file could not be read: " + in.error(), input);
    m_in = &in;

    if (sameFile(output, input)) {
        std::string extension = "las";
        std::string folder = folderOfPath(output);
        const std::string answer = platform::getFileName(m_dialogs, platform::FileMode::SaveLas, extension, "Save LAS",
                                                         folder, fileNameOfPath(output), m_pump, m_state.quietMode);
        // Both failures carry no message: the user chose the first, and the second was just told.
        if (answer.empty())
            return Result::failure({});
        if (sameFile(answer, input)) {
            m_dialogs.msgBox("Must supply different file name or different path for new file. Try again.",
                             platform::MsgStyle::OkOnly + platform::MsgStyle::Critical, "Duplicate Filename");
            return Result::failure({});
        }
        output = answer;
    }

    m_curves = readCurves(in);
    if (m_curves.empty()) // no curve, so no data line can be read
        return Result::failure("The file has no ~Curve item, so its data cannot be read", input);

    m_strt = rangeValue(readHeaderValue(in, "STRT", 'W'));
    m_stop = rangeValue(readHeaderValue(in, "STOP", 'W'));
    const double sign = m_strt < m_stop ? 1.0 : -1.0;
    const double step = std::fabs(rangeValue(readHeaderValue(in, "STEP", 'W')));
    m_step = step == 0 ? 0.0 : step * sign;
    m_depthUnit = depthUnitOf(in);

    const bool neutron =
        std::any_of(m_curves.begin(), m_curves.end(), [](const CurveRow& c) { return isNeutronCurve(c.mnem); });
    bool hasMatrix = false;
    for (int row = 0; row < paramCount; ++row)
        hasMatrix = hasMatrix || equalsNoCase(trimBlanks(m_state.sectionRows(0, row)), "MATR");
    std::optional<std::string> matrix;
    if (neutron && !hasMatrix)
        matrix = m_dialogs
                     .inputBox("A Neutron tool was found, but the parameter MATR was not found. Please supply the "
                               "correct matrix, SAND, LIME or DOLO, and I will add MATR.",
                               "Neutron Matrix Parameter Missing!", "SAND")
                     .text;

    std::string header;
    if (!buildHeader(in, paramCount, matrix, header))
        return m_failure;
    if (seekSection(in, 'A') == 0)
        return Result::failure("The file has no ~A section", input);

    Result written = writeFileReplacing(output, [&](File& out) { return writeData(in, out, header); });
    if (m_cancelled)
        return Result::cancellation();
    if (!written)
        return m_failure.failed() ? m_failure : written;

    if (m_badLines > 0)
        m_dialogs.msgBox(
            std::to_string(m_badLines) + " bad lines were discarded during processing! Visually inspect and repair the "
                                         "original and try again!",
            platform::MsgStyle::OkOnly + platform::MsgStyle::Exclamation, "Bad Lines found and Discarding");
    Result done;
    done.file = output;
    return done;
}

} // namespace

Result repairQV25Las(AppState& state, platform::Dialogs& dialogs, const std::string& input, std::string& output,
                     [[maybe_unused]] int exportVersion, platform::EventPump* pump, platform::PointerDisplay* pointer)
{
    std::optional<platform::BusyPointer> busy;
    if (pointer)
        busy.emplace(*pointer);
    state.userCancelled = false;
    Result result;
    try {
        Repair repair(state, dialogs, pump);
        result = repair.run(input, output);
    } catch (const std::exception& e) {
        logError("repairQV25Las", "The repair of " + input + " stopped: " + platform::describeError(e));
        result = Result::failure("The repair stopped: " + platform::describeError(e), input);
    } catch (...) {
        logError("repairQV25Las", "The repair of " + input + " stopped on an unknown error");
        result = Result::failure("The repair stopped on an unexpected error", input);
    }
    if (!result.ok())
        state.userCancelled = false;
    return result;
}

} // namespace corvalet::core

/*
 * Reads a filter file, a LAS-style header text, into a FilterFile, or refuses it with one message
 * that locates the fault. readFilterFile scans the lines and keeps the items of the ~V, ~W, ~C and
 * ~P sections as RawItems, stopping at ~A. readSettings then checks the well-level settings and
 * copies them into the filter. After that, the ~W and ~P items are checked for bracketed table
 * requests and stored, and each ~C item becomes a channel carrying either a function request
 * (parseFunction) or alias words. The out parameter is emptied first and filled only when every
 * check passes; filterItemTable lays FilterItems out as text-table rows.
 */
#include "manipulate/FilterFile.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/HeaderWriter.h"
#include "core/LasText.h"
#include "functions/FunctionRecord.h"
#include "manipulate/FilterLookups.h"
#include "platform/Fields.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace corvalet::manipulate {

using platform::equalsNoCase;
using platform::trimBlanks;

namespace {

// The data width and decimals the program falls back to, as it does at start-up.
constexpr int kFallbackDataWidth = 13;
constexpr int kFallbackDataDecimals = 5;

// One item as read: the section letter it stood under, the split item, and the trimmed original
// line (in its original case) for fault messages.
struct RawItem {
    char section = 0;
    FilterItem item;
    std::string valueIn12; // the value as a LAS 1.2 ~W item holds it: the description field
    std::string raw;
};

// Where a fault was found, for the one message that refuses the filter.
class Faults {
public:
    explicit Faults(std::string path) : m_path(std::move(path)) { }

    // file() is for faults of the whole file; at() adds the line number, the section shown as "~X"
    // (nothing when the section letter is 0) and the trimmed raw text.
    [[nodiscard]] core::Result file(std::string message) const { return core::Result::failure(message, m_path); }
    [[nodiscard]] core::Result at(const RawItem& item, std::string message) const
    {
        return at(item.item.line, item.section, item.raw, std::move(message));
    }
    [[nodiscard]] core::Result at(std::int64_t line, char section, std::string_view raw, std::string message) const
    {
        core::Result result = core::Result::failure(std::move(message), m_path);
        result.at(line, section != 0 ? std::string("~") + section : std::string(), trimBlanks(raw));
        return result;
    }

private:
    std::string m_path;
};

// Only these four letters are read as header sections; the lines under any other title are
// skipped.
bool isHeaderSection(char letter)
{
    return letter == 'V' || letter == 'W' || letter == 'C' || letter == 'P';
}

// A blank counts as acceptable so that optional parameters may be left out: "  " passes and "abc"
// fails.
bool numericOrEmpty(std::string_view text)
{
    return trimBlanks(text).empty() || platform::isNumeric(text);
}

// The finest step a filter can give: the step is kept to eight decimals.
constexpr double kFinestFilterStep = 0.00000001;

std::string quotedText(std::string_view text)
{
    return platform::quotedValue(text);
}

// The first item `mnem` of the section, or nullptr.
const RawItem* findItem(const std::vector<RawItem>& items, char section, std::string_view mnem)
{
    // The match on the mnemonic ignores case. A later item with the same mnemonic in the same
    // section is never returned, so the settings lookups use the first one only.
    for (const RawItem& item : items)
        if (item.section == section && equalsNoCase(item.item.mnem, mnem))
            return &item;
    return nullptr;
}

// SAND, LIME and DOLO as the rock numbers of a matrix request.
std::optional<int> rockNumber(std::string_view word)
{
    // The word is trimmed and compared without regard to case, so " lime " gives 1; any other word
    // gives nullopt.
    const std::string_view w = trimBlanks(word);
    if (equalsNoCase(w, "SAND"))
        return 0;
    if (equalsNoCase(w, "LIME"))
        return 1;
    if (equalsNoCase(w, "DOLO"))
        return 2;
    return std::nullopt;
}

// "FUN=RHOB,BULKDEN2PORO,2650,1000": the input curve, the function key and up to four parameters.
core::Result parseFunction(const Faults& faults, const RawItem& raw, FilterFunction& out)
{
    using P = functions::FunctionParameters;
    // The settings are the text after the first "|" of the description, already upper-cased and
    // cut to kFilterSettingsLength when the line was read.
    const std::string& settings = raw.item.settings;
    // A "|" would shift every later field of the request record.
    if (settings.find('|') != std::string::npos || raw.item.mnem.find('|') != std::string::npos)
        return faults.at(raw, "A function request may hold only one \"|\"");
    // Fields are numbered from 1. For "FUN=RHOB,BULKDEN2PORO,2650,1000", field 1 is "FUN=RHOB",
    // field 2 is the key, and fields 3 to 6 become f[0] to f[3], so f[0] is "2650" and f[1] is
    // "1000".
    const platform::Fields fields(settings, ",");
    if (fields.count() > 6)
        return faults.at(raw, "A function request has at most six fields: FUN=input curve, function, and four "
                              "parameters");
    const std::string_view first = trimBlanks(fields.field(1));
    if (!platform::startsWithNoCase(first, "FUN="))
        return faults.at(raw, "A function request begins with FUN= and the input curve");
    // Because first begins with "FUN=", find returns 3, and the input curve is whatever follows
    // that first "=".
    out.input = std::string(trimBlanks(first.substr(first.find('=') + 1)));
    if (out.input.empty())
        return faults.at(raw, "FUN= names no input curve");
    const std::string key(trimBlanks(fields.field(2)));
    if (key.empty())
        return faults.at(raw, "The function request names no function; the functions are " + functions::functionKeys());
    // A negative index means the key names no known curve function.
    out.function = functions::curveFunctionIndex(key);
    if (out.function < 0)
        return faults.at(raw,
                         quotedText(key) + " is not a curve function; the functions are " + functions::functionKeys());

    std::array<std::string, 4> f;
    for (int i = 0; i < 4; ++i)
        f[std::size_t(i)] = std::string(trimBlanks(fields.field(i + 3)));
    functions::FunctionRequestInput input;
    input.function = out.function;
    input.inputCurveText = out.input;

    // The parameter kind of the chosen function decides which fields are checked. Every kind
    // except the two matrix kinds goes on to store f and build its description below.
    switch (functions::curveFunction(out.function)->parameters) {
    case P::DensityMatrix:
    case P::NeutronMatrix: {
        // The matrix kinds read only fields 5 and 6 and store the rock numbers behind two "0"
        // texts: SAND and DOLO give {"0","0","0","2"}. They return early with a description of
        // their own.
        const std::optional<int> in = rockNumber(f[2]);
        const std::optional<int> outRock = rockNumber(f[3]);
        if (!in || !outRock)
            return faults.at(raw,
                             key + " needs the input and output matrix in fields 5 and 6, each SAND, LIME or DOLO");
        out.parameters = {"0", "0", std::to_string(*in), std::to_string(*outRock)};
        out.description = "Matrix In=" + f[2] + " Matrix Out=" + f[3];
        return core::Result::done();
    }
    case P::Density:
    case P::Slowness: {
        double matrix = 0;
        double fluid = 0;
        if (!platform::strictNumber(f[0], matrix) || !platform::strictNumber(f[1], fluid))
            return faults.at(raw, key + " needs the matrix and the fluid value as numbers in fields 3 and 4");
        if (matrix == fluid)
            return faults.at(raw, key + " cannot work with equal matrix and fluid values");
        if (!numericOrEmpty(f[2]) || !numericOrEmpty(f[3]))
            return faults.at(raw, "Fields 5 and 6 of " + key + " must be numbers or empty");
        input.parT = {f[0], f[1]};
        break;
    }
    case P::CountRates: {
        // A count rate is accepted when it is FROM_LOG in any case or when it is a number.
        auto rate = [](const std::string& text) {
            return equalsNoCase(text, functions::fromLogText) || platform::isNumeric(text);
        };
        double high = 0;
        double low = 0;
        double poroHigh = 0;
        double poroLow = 0;
        if (!rate(f[0]) || !rate(f[1]) || !platform::strictNumber(f[2], poroHigh) ||
            !platform::strictNumber(f[3], poroLow))
            return faults.at(raw, key + " needs the high and low count rates (numbers or FROM_LOG) and the high and "
                                        "low porosities in fields 3 to 6");
        // The order is checked only when both rates are numbers, so a FROM_LOG rate skips it; a
        // high of 50 with a low of 80 is refused.
        if (platform::strictNumber(f[0], high) && platform::strictNumber(f[1], low) && low >= high)
            return faults.at(raw, "Count rates must not be equal and High must be greater than Low");
        // The low porosity must be above 0 and below the high one: 5 and 40 pass, while 0 and 40
        // are refused.
        if (poroLow >= poroHigh || poroLow <= 0)
            return faults.at(raw, "Porosities must not be equal and High must be greater than Low, and neither can be "
                                  "less than 0");
        // The function reads "From_Log" as the program writes it.
        for (int i = 0; i < 2; ++i)
            if (equalsNoCase(f[std::size_t(i)], functions::fromLogText))
                f[std::size_t(i)] = std::string(functions::fromLogText);
        input.ncr = f;
        break;
    }
    case P::CurvePair:
        input.parT = {f[0], f[1]};
        break;
    case P::None:
        break;
    case P::Coefficients:
    case P::Limits:
    case P::Replacement:
    case P::Averaging:
    case P::Scale: // numbers
        // Each of the four texts must be a number or blank. The same texts then fill every
        // parameter slot of input, and weightedAverage is set when the first one begins with the
        // number 1.
        for (const std::string& p : f)
            if (!numericOrEmpty(p))
                return faults.at(raw, "The parameters of " + key + " must be numbers: " + quotedText(p) + " is not");
        input.parT = {f[0], f[1]};
        input.fT = f;
        input.linlogT = f;
        input.aveT = f[1];
        input.weightedAverage = platform::leadingNumber(f[0]) == 1;
        break;
    }
    out.parameters = f;
    // A function that gives no description leaves the description empty.
    out.description = functions::functionDescription(input).value_or(std::string());
    return core::Result::done();
}

core::Result checkNumber(const Faults& faults, const RawItem* item, const std::string& value, std::string_view what)
{
    // A missing item or a blank value passes; only a non-blank value that is not numeric is
    // refused.
    if (item && !trimBlanks(value).empty() && !platform::isNumeric(value))
        return faults.at(*item, std::string(what) + " must be a number, not " + quotedText(trimBlanks(value)));
    return core::Result::done();
}

// A bracketed value whose table cannot be found would leave the item empty in every file of a batch.
core::Result checkRequest(const Faults& faults, const RawItem& raw, const std::string& filterPath)
{
    // Only a value that is one bracket pair as a whole, starting with "[" with its first "]" as
    // the last character, and that isFilterRequest accepts, is checked; "[x] y" passes unchecked.
    const std::string_view value = trimBlanks(raw.item.value);
    if (value.empty() || value.front() != '[' || value.find(']') != value.size() - 1 || !isFilterRequest(value))
        return core::Result::done();
    const FilterRequest request = parseFilterRequest(value);
    // A request naming no file, or one whose table path resolves, needs nothing more.
    if (request.file.empty() || !requestTablePath(filterPath, request).empty())
        return core::Result::done();
    // "File" points to the filter's own ~Filter item File, so its message tells an absent item
    // apart from a table that is missing.
    if (equalsNoCase(request.file, "File")) {
        std::string status;
        std::string unit;
        const std::string named(trimBlanks(core::getHeaderItem(filterPath, "File", "Filter", status, unit)));
        if (named.empty())
            return faults.at(raw, "The value asks for the filter's own table, but the filter has no item File");
        return faults.at(raw, "The table " + quotedText(named) + " named by the filter's item File cannot be found");
    }
    return faults.at(raw, "The table " + quotedText(request.file) + " cannot be found");
}

core::Result readSettings(const std::vector<RawItem>& items, const Faults& faults, FilterFile& f)
{
    const RawItem* vers = findItem(items, 'V', "VERS");
    // A VERS below 2, such as 1.2, turns on LAS 1.2 reading of ~W values; without a VERS item the
    // values are read as given.
    const bool version12 = vers && platform::leadingNumber(vers->item.value) < 2.0;
    // A LAS 1.2 ~W item other than the range items holds its value in the description field.
    auto wellValue = [version12](const RawItem& item) {
        return version12 && !core::isRangeMnemonic(item.item.mnem) ? item.valueIn12 : item.item.value;
    };

    // A missing or blank STRT or STOP leaves that field unset; the ternaries pick the strt or stop
    // fields by the mnemonic's name.
    for (const char* mnem : {"STRT", "STOP"}) {
        const RawItem* item = findItem(items, 'W', mnem);
        if (!item || item->item.value.empty())
            continue;
        // A Result that converts to false is a failure, so !bad returns the fault unchanged.
        if (auto bad = checkNumber(faults, item, item->item.value, mnem); !bad)
            return bad;
        (std::string_view(mnem) == "STRT" ? f.strt : f.stop) = item->item.value;
        (std::string_view(mnem) == "STRT" ? f.strtUnit : f.stopUnit) = item->item.unit;
    }
    if (const RawItem* step = findItem(items, 'W', "STEP")) {
        if (auto bad = checkNumber(faults, step, step->item.value, "STEP"); !bad)
            return bad;
        // The step is kept to eight decimals: a finer one would become a step of 0 and be taken
        // for none at all.
        if (const double value = std::fabs(platform::leadingNumber(step->item.value));
            value > 0 && value < kFinestFilterStep / 2)
            return faults.at(*step, "STEP " + quotedText(trimBlanks(step->item.value)) +
                                        " is finer than a new file's step can be: it is kept to eight decimals, "
                                        "0.00000001 at the finest");
        // A STEP item sets hasStep even when its value is blank.
        f.hasStep = true;
        f.step = step->item.value;
        f.stepUnit = step->item.unit;
    }
    if (const RawItem* offset = findItem(items, 'W', "DO_FILTER")) {
        const std::string value = wellValue(*offset);
        if (auto bad = checkNumber(faults, offset, value, "DO_FILTER"); !bad)
            return bad;
        if (!value.empty()) {
            f.depthOffset = value;
            f.depthOffsetUnit = offset->item.unit;
        }
    }
    if (const RawItem* wrap = findItem(items, 'V', "WRAP"); wrap && !wrap->item.value.empty()) {
        // The comparison is exact, but lines were upper-cased when read, so "yes" in the file
        // passes as "YES".
        if (wrap->item.value != "YES" && wrap->item.value != "NO")
            return faults.at(*wrap, "WRAP must be YES or NO, not " + quotedText(wrap->item.value));
        f.wrap = wrap->item.value;
    }
    double versNumber = 0;
    // vers is "1.2" only when VERS parses as exactly the number 1.2, so "1.20" qualifies; any
    // other value, or no VERS at all, gives "2.0".
    f.vers = vers && platform::strictNumber(vers->item.value, versNumber) && versNumber == 1.2 ? "1.2" : "2.0";
    if (const RawItem* null = findItem(items, 'W', "NULL"); null && !null->item.value.empty()) {
        if (auto bad = checkNumber(faults, null, null->item.value, "NULL"); !bad)
            return bad;
        f.nullValue = null->item.value;
    }

    if (const RawItem* layout = findItem(items, 'W', "DVCP_FILTER")) {
        // The value is split on spaces into up to four column numbers from 0 to 1000. Each is
        // rounded half-even into the next layout slot, so "2.5" becomes 2; slots with no number
        // keep their defaults.
        const platform::Fields fields(wellValue(*layout), " ");
        if (fields.count() > 4)
            return faults.at(*layout, "DVCP_FILTER holds at most four column numbers");
        for (int i = 1; i <= fields.count(); ++i) {
            double column = 0;
            if (!platform::strictNumber(fields.field(i), column) || column < 0 || column > 1000)
                return faults.at(*layout,
                                 "DVCP_FILTER holds column numbers; " + quotedText(fields.field(i)) + " is none");
            f.layout[std::size_t(i - 1)] = int(platform::roundHalfEven(column));
        }
    }
    if (const RawItem* format = findItem(items, 'W', "FMT_FILTER")) {
        const std::string value = wellValue(*format);
        if (!trimBlanks(value).empty()) {
            // A dot anywhere makes the dot the separator, otherwise a space is used; "12.4" and
            // "12 4" both give width 12 and decimals 4.
            const platform::Fields fields(value, value.find('.') != std::string::npos ? "." : " ");
            double width = 0;
            double decimals = 0;
            if (fields.count() != 2 || !platform::strictNumber(fields.field(1), width) ||
                !platform::strictNumber(fields.field(2), decimals) || width < 0 || decimals < 0 || width > 1000 ||
                decimals > 1000)
                return faults.at(*format, "FMT_FILTER holds the data width and decimals, as 12.4 or 12 4");
            int w = int(platform::roundHalfEven(width));
            int d = int(platform::roundHalfEven(decimals));
            // A column of no width, or with no room before the decimals, cannot be written; the
            // program falls back as it does at start-up.
            if (w == 0)
                w = kFallbackDataWidth;
            // Examples: "0.4" gives width 13 with 4 decimals, while "4.6" has no room before the
            // decimals and becomes 13 with 5.
            if (w <= d) {
                w = kFallbackDataWidth;
                d = kFallbackDataDecimals;
            }
            f.dataWidth = w;
            f.dataDecimals = d;
        }
    }
    return core::Result::done();
}

} // namespace

core::TextTable filterItemTable(const std::vector<FilterItem>& items)
{
    // Row i holds items[i]; its columns hold, in order, the mnemonic, unit, value, description and
    // settings.
    core::TextTable table(4, std::max(int(items.size()) - 1, 0));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = int(i);
        table(0, row) = items[i].mnem;
        table(1, row) = items[i].unit;
        table(2, row) = items[i].value;
        table(3, row) = items[i].descr;
        table(4, row) = items[i].settings;
    }
    return table;
}

core::Result readFilterFile(const std::string& path, FilterFile& filter)
{
    // The filter is reset first so that every early return leaves it empty; the new filter is
    // built in f and moved in only at the end.
    filter = FilterFile{};
    const Faults faults(path);
    if (path.empty())
        return faults.file("No filter file is named");
    if (!core::fileExists(path))
        return faults.file("The filter file does not exist");
    // UTF-16 text would read as binary data.
    if (const core::Result text = core::checkTextEncoding(path); !text)
        return text;
    platform::LineReader reader;
    if (!reader.open(path))
        return faults.file("The filter file could not be read");

    FilterFile f;
    f.path = path;
    std::vector<RawItem> items;
    // Indexed by letter minus 'A', and set only for the four header-section letters, to refuse a
    // repeated section.
    std::array<bool, 26> seen{};
    bool anyHeaderSection = false;
    char section = 0;
    std::int64_t lineNumber = 0;
    platform::Line line;
    core::HeaderParts parts;
    while (reader.next(line)) {
        ++lineNumber;
        // A NUL byte anywhere in a line means the file is taken as binary.
        if (line.text.find('\0') != std::string_view::npos)
            return faults.at(lineNumber, section, {}, "This is not a filter file: it holds binary data");
        const std::string_view text = trimBlanks(line.text);
        const core::LineClass kind = core::classifyLasLine(text);
        if (kind == core::LineClass::Title) {
            // The letter is the character after "~", upper-cased. A bare "~" gives '\0', which is
            // no header section, so its lines are skipped.
            const char letter = text.size() > 1 ? platform::upperAscii(text[1]) : '\0';
            // The samples of a LAS file used as a filter are no part of the filter.
            if (letter == 'A')
                break;
            section = letter;
            if (!isHeaderSection(letter))
                continue;
            bool& once = seen[std::size_t(letter - 'A')];
            if (once)
                return faults.at(lineNumber, section, text,
                                 "The filter holds a second ~" + std::string(1, letter) + " section");
            once = true;
            anyHeaderSection = true;
            f.hasCurveSection = f.hasCurveSection || letter == 'C';
            f.hasParameterSection = f.hasParameterSection || letter == 'P';
            f.hasWellSection = f.hasWellSection || letter == 'W';
            continue;
        }
        if (kind == core::LineClass::Blank || kind == core::LineClass::Comment)
            continue;
        // A content line before any title is refused; blank and comment lines there are allowed.
        if (section == 0)
            return faults.at(lineNumber, section, text,
                             "This is not a filter file: text stands before its first section");
        // ~Other and the filter's own sections (a ~Filter section naming its table) hold free text.
        if (!isHeaderSection(section))
            continue;
        if (kind != core::LineClass::Item)
            return faults.at(lineNumber, section, text,
                             "This line of the filter is no header item (MNEM.UNIT  VALUE : DESCRIPTION)");
        // The whole line is upper-cased before it is split, so the mnemonics, units, values and
        // settings are all upper-case; raw keeps the original text for messages.
        std::string upper = platform::toUpper(text);
        core::splitHeaderLine(upper, parts);
        RawItem raw;
        raw.section = section;
        raw.raw = std::string(text);
        // valueIn12 is the whole trimmed description, including any "|" settings after it.
        raw.valueIn12 = std::string(trimBlanks(parts[3]));
        FilterItem& item = raw.item;
        item.line = lineNumber;
        item.mnem = std::string(trimBlanks(parts[0]));
        item.unit = std::string(trimBlanks(parts[1]));
        item.value = std::string(trimBlanks(parts[2]));
        const std::string& description = parts[3];
        // Text after the first "|" becomes the settings, trimmed and cut to kFilterSettingsLength;
        // the description keeps only the text before it.
        const std::size_t bar = description.find('|');
        item.descr = std::string(trimBlanks(std::string_view(description).substr(0, bar)));
        if (bar != std::string::npos)
            item.settings =
                std::string(trimBlanks(std::string_view(description).substr(bar + 1))).substr(0, kFilterSettingsLength);
        items.push_back(std::move(raw));
    }
    if (!anyHeaderSection)
        return faults.file("This is not a filter file: it has no ~Version, ~Well, ~Curve or ~Parameter section");

    if (auto bad = readSettings(items, faults, f); !bad)
        return bad;

    // Items keep their file order. ~V items are used only through readSettings and are not stored
    // themselves.
    for (const RawItem& raw : items) {
        if (raw.section == 'W' || raw.section == 'P') {
            if (auto bad = checkRequest(faults, raw, path); !bad)
                return bad;
            (raw.section == 'W' ? f.well : f.parameters).push_back(raw.item);
            continue;
        }
        if (raw.section != 'C')
            continue;
        // Channel mnemonics are compared without regard to case; the message names the line of the
        // first use.
        for (const FilterChannel& earlier : f.channels)
            if (equalsNoCase(earlier.item.mnem, raw.item.mnem))
                return faults.at(raw, "The channel " + platform::shownValue(raw.item.mnem) +
                                          " is named twice; it is already named on line " +
                                          std::to_string(earlier.item.line));
        FilterChannel channel;
        channel.item = raw.item;
        // "FUN=" anywhere in the settings makes the channel a function; otherwise each
        // space-separated word is an alias, so "GR GAPI" gives two aliases.
        if (platform::containsNoCase(raw.item.settings, "FUN=")) {
            FilterFunction function;
            if (auto bad = parseFunction(faults, raw, function); !bad)
                return bad;
            channel.function = std::move(function);
        } else {
            const platform::Fields words(raw.item.settings, " ");
            for (int i = 1; i <= words.count(); ++i)
                channel.aliases.emplace_back(words.field(i));
        }
        f.channels.push_back(std::move(channel));
    }
    filter = std::move(f);
    return core::Result::done();
}

} // namespace corvalet::manipulate

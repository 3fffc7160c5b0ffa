// The header of the new file: the sections in the order of the section grid ord, each from its
// source (~V and ~W from the header file or the editor's ~W grid, ~C from the output-channel list,
// ~P from the editor's parameter grids, ~O from its ~Other text), the ~A title, and the fix-ups of
// the ~V and ~W items that describe the data. Plain ASCII output has a column header instead.
#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/HeaderWriter.h"
#include "core/SectionGrid.h"
#include "core/SectionIndex.h"
#include "core/TextUtils.h"
#include "engine/CombineParts.h"
#include "functions/Library.h"
#include "manipulate/Editor.h"
#include "manipulate/HeaderGrids.h"
#include "manipulate/InputSlots.h"
#include "manipulate/SettingsGrid.h"
#include "platform/ByteOrderMark.h"
#include "platform/Dialogs.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace corvalet::engine::combine {

using core::HeaderParts;
using core::LineClass;
using core::Result;

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kDepthValue = "00 001 00 00";
constexpr std::string_view kDepthDescription = "Depth Index";
constexpr std::string_view kOneLinePerStep = "ONE LINE PER DEPTH STEP";
constexpr std::string_view kLinesPerStep = "MULTIPLE LINES PER DEPTH STEP";

// A "#" line of the ~Other text is a remark worth keeping when it holds one of these words.
constexpr std::array<std::string_view, 8> kKeptCommentWords{"REMARK",  "REMARKS",  "NOTE",    "NOTES",
                                                            "COMMENT", "COMMENTS", "WARNING", "CAUTION"};

void addLine(std::string& out, std::string_view line)
{
    // LAS separates with blanks: a TAB that a line copied from an input carries (a comment, a
    // description) would be the new file's defect.
    const std::size_t from = out.size();
    out += line;
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\t', ' ');
    out += kCrLf;
}

// The texts the ~W range items and the ~V items get: the first and last depth as written, the
// step with the sign of the written order, and the NULL.
struct ItemTexts {
    std::string strt, stop, step, null;
};

ItemTexts itemTexts(const Run& run)
{
    const Settings& s = run.settings;
    ItemTexts t;
    t.strt = numberText(run.depths[std::size_t(run.firstRow())], s.decimals);
    t.stop = numberText(run.depths[std::size_t(run.lastRow())], s.decimals);
    const int stepDigits = std::max(5, stepDecimals(s.writtenStep));
    t.step = platform::formatMask(s.deepToShallow ? -s.writtenStep : s.writtenStep,
                                  "0." + std::string(std::size_t(stepDigits), '0'));
    t.null = platform::formatMask(s.nullValue, "0.00000");
    return t;
}

// The sections of an input's header that the new file, LAS 2.0 or 1.2, has no place for: every
// titled section before the data but ~V, ~W, ~C, ~P and ~O, and a second section of one of those
// letters (the first is the one read). LAS 3.0 files hold many (~Tops_Definition, ~Log_Parameter
// …).
std::vector<std::string> sectionsLeftOut(const core::LasHeader& header)
{
    std::vector<std::string> titles;
    std::string seen;
    platform::LineReader lines = header.lines();
    platform::Line line;
    while (lines.next(line)) {
        const std::string_view title = platform::trimBlanks(line.text);
        if (!core::isSectionTitle(title) || title.size() < 2 || !std::isalpha(static_cast<unsigned char>(title[1])))
            continue;
        const char letter = platform::upperAscii(title[1]);
        if (letter == 'A')
            break;
        if (std::string_view("VWCPO").find(letter) != std::string_view::npos &&
            seen.find(letter) == std::string::npos) {
            seen += letter;
            continue;
        }
        std::string association;
        const std::string name = core::splitBySeparators(title, association);
        titles.push_back("~" + (name.size() > 60 ? name.substr(0, 57) + "..." : name));
    }
    return titles;
}

std::string sectionName(char letter);

// The header lines of a section that the new file does not hold: lines that are neither items
// nor comments (kept as comments only when headComF says so), and items without a mnemonic. The
// user is told how many there are and which is the first, so that no line is lost unsaid.
struct DroppedLines {
    long long count = 0;
    std::int64_t firstLine = 0;
    std::string firstText;

    void add(std::int64_t line, std::string_view text)
    {
        if (count++ == 0) {
            firstLine = line;
            firstText = std::string(platform::trimBlanks(text));
        }
    }
};

// The 1-based number of the line of `text` that begins at 1-based byte `position`.
std::int64_t lineNumberAt(std::string_view text, std::int64_t position)
{
    const std::string_view before = text.substr(0, static_cast<std::size_t>(std::max<std::int64_t>(position - 1, 0)));
    return 1 + static_cast<std::int64_t>(std::count(before.begin(), before.end(), '\n'));
}

void noteDroppedLines(Run& run, const std::string& path, char letter, const DroppedLines& dropped)
{
    if (dropped.count == 0 || !run.services.reportInputs)
        return;
    // A line of any length is quoted by its beginning; its number finds the rest.
    run.notes.push_back(std::to_string(dropped.count) + (dropped.count == 1 ? " line" : " lines") + " of the " +
                        sectionName(letter) + " section of " + core::fileNameOfPath(path) +
                        (dropped.count == 1 ? " is no header item and is" : " are no header items and are") +
                        " not in the new file; the first is line " + std::to_string(dropped.firstLine) + ": " +
                        platform::quotedValue(dropped.firstText) + ".");
}

// The lines of section `letter` of an input's header that its grid of items does not hold.
DroppedLines linesNoGridHolds(const core::FileInfoRec& input, char letter)
{
    DroppedLines dropped;
    platform::LineReader lines = input.header.lines();
    if (core::seekSection(lines, letter) == 0)
        return dropped;
    platform::Line line;
    std::int64_t number = 0;
    while (lines.next(line)) {
        if (number == 0)
            number = lineNumberAt(input.header.text, line.start);
        else
            ++number;
        if (core::isSectionTitle(line.text))
            break;
        const LineClass kind = core::classifyLasLine(line.text);
        if (kind == LineClass::Other || kind == LineClass::NoMnemonic)
            dropped.add(number, line.text);
    }
    return dropped;
}

class HeaderComposer {
public:
    HeaderComposer(Run& run, std::string& out) : m_run(run), m_state(run.state), m_out(out), m_items(itemTexts(run)) { }

    Result compose();

private:
    // A header item line at the format positions; false when it cannot be laid out in a line.
    bool item(HeaderParts parts)
    {
        const std::string line = core::buildHeaderLine(parts, m_state.dotPos, m_state.colonPos, m_state.valuePos);
        if (line.empty())
            return false;
        addLine(m_out, line);
        return true;
    }
    // An item of one of the editor's grids, in section `letter`: it must be one line and fit in
    // one. A cell may hold what a paste put there, a line break too.
    Result itemOrFail(HeaderParts parts, char letter)
    {
        if (Result line = oneLine(parts, letter); !line)
            return line;
        const std::string mnemonic = parts[0];
        if (item(std::move(parts)))
            return Result::done();
        return m_run.fail(runError::InvalidSetting, std::string("The ~") + letter + " item " +
                                                        platform::shownValue(platform::trimBlanks(mnemonic)) +
                                                        " is too long for a header line of " +
                                                        std::to_string(core::maxHeaderLineLength) + " characters.");
    }
    // A line break in a field would start another item where it stands, a NUL or a Ctrl-Z would
    // end the text for some readers: such an item is refused, never written broken.
    Result oneLine(const HeaderParts& parts, char letter)
    {
        static constexpr std::string_view breakers("\r\n\0\x1a", 4);
        static constexpr std::array<const char*, 4> fields = {"mnemonic", "unit", "value", "description"};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::size_t at = parts[i].find_first_of(breakers);
            if (at == std::string::npos)
                continue;
            const char c = parts[i][at];
            const char* what = c == '\0'     ? "a NUL byte"
                               : c == '\x1a' ? "a Ctrl-Z (an end-of-file mark)"
                                             : "a line break";
            return m_run.fail(runError::InvalidSetting,
                              std::string("The ~") + letter + " item " +
                                  platform::shownValue(platform::trimBlanks(parts[0])) + " holds " + what + " in its " +
                                  fields[i] + ", " + platform::quotedValue(parts[i]) +
                                  ": a header item is one line. Mend the item and process again.");
        }
        return Result::done();
    }
    void captions()
    {
        item({"#MNEM", "UNIT", "VALUE", "DESCRIPTION"});
        item({"#----", "----", "---------------", "-------------------"});
    }

    Result plainAsciiHeader();
    Result lasSections();
    Result section(char letter, const std::string& title);
    bool copySection(char letter, const std::string& title, bool rangeItems);
    Result wellFromGrid(const std::string& title);
    void addMissingItems(char letter, const std::vector<std::string>& seen);
    Result curveSection(const std::string& title);
    void placeInInput(Result& failure, const manipulate::OutputChannel& channel) const;
    Result parameterSection(const std::string& title);
    void otherSection(const std::string& title);
    void wrapQuestion();
    Result fixUps();
    void noteSectionsLeftOut();
    [[nodiscard]] std::string versionItem(std::string_view mnemonic) const { return headerItem('V', mnemonic); }
    // The line of the item in the section of the header composed so far; "" when it has none.
    [[nodiscard]] std::string headerItem(char section, std::string_view mnemonic) const;

    struct CurveRow {
        std::string mnemonic, unit, value, description;
    };
    std::vector<CurveRow> curveTable() const;

    Run& m_run;
    core::AppState& m_state;
    std::string& m_out;
    ItemTexts m_items;
    platform::LineReader m_source;
};

Result HeaderComposer::compose()
{
    m_state.progressText = "Writing new header sections ...";
    const core::FileInfoRec& headerFile = m_state.fileInfo[std::size_t(m_run.settings.headerSlot)];
    const std::string& path = headerFile.filePath;
    if (!core::fileExists(path))
        return m_run.fail(runError::FileNotFound,
                          "The header file " + core::fileNameOfPath(path) +
                              " cannot be read. It was moved or deleted after it was loaded; load it again.",
                          path);
    // The header file's sections are copied from the header read when it was loaded, with the
    // records the rest of the run goes by; the file is not read again for them.
    m_source = headerFile.header.lines();
    if (m_run.settings.plainAscii)
        return plainAsciiHeader();
    wrapQuestion();
    Result r = lasSections();
    m_source.close();
    if (!r)
        return r;
    if (r = fixUps(); !r)
        return r;
    noteSectionsLeftOut();
    return Result::done();
}

// Each input's sections the new file has no place for are named, so that nobody looks for them
// in it.
void HeaderComposer::noteSectionsLeftOut()
{
    if (!m_run.services.reportInputs)
        return;
    constexpr std::size_t kNamed = 8;
    for (const core::FileInfoRec& input : m_state.fileInfo) {
        if (input.filePath.empty())
            continue;
        const std::vector<std::string> titles = sectionsLeftOut(input.header);
        if (titles.empty())
            continue;
        std::string list;
        for (std::size_t i = 0; i < titles.size() && i < kNamed; ++i)
            list += (i == 0 ? "" : ", ") + titles[i];
        if (titles.size() > kNamed)
            list += " and " + std::to_string(titles.size() - kNamed) + " more";
        const double version = platform::leadingNumber(input.header.item("VERS", "V"));
        const std::string name = core::fileNameOfPath(input.filePath);
        const std::string written = m_run.settings.vers == "1.2" ? "1.2" : "2.0";
        m_run.notes.push_back(
            (version >= 3 ? name + " is LAS " + platform::formatMask(version, "0.0") + ": its" : "The") +
            (titles.size() == 1 ? " section " : " sections ") + list + (version >= 3 ? "" : " of " + name) +
            (titles.size() == 1 ? " has" : " have") + " no place in the new file, which is LAS " + written + ", and " +
            (titles.size() == 1 ? "was" : "were") + " left out.");
    }
}

// The output curve table: the index channel, then every channel of the list.
std::vector<HeaderComposer::CurveRow> HeaderComposer::curveTable() const
{
    const Settings& s = m_run.settings;
    std::vector<CurveRow> rows;
    if (s.lengthIndex)
        rows.push_back({s.indexMnemonic, s.depthUnit, std::string(kDepthValue), std::string(kDepthDescription)});
    else
        rows.push_back({s.indexMnemonic, s.depthUnit, s.indexValue, s.indexDescription});
    for (const manipulate::OutputChannel& channel : m_run.channels) {
        CurveRow row{channel.mnemonic, channel.unit, channel.value, channel.description};
        // A unit "source^written" names the unit written after the "^".
        if (const std::size_t caret = row.unit.find('^'); caret != std::string::npos)
            row.unit = row.unit.substr(caret + 1);
        // The input curve's own value and description stand where the grid leaves them empty.
        for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
            const manipulate::ChannelFeed& feed = channel.feeds[std::size_t(k)];
            const auto& curves = m_state.curveInfo[std::size_t(k)];
            if (feed.curve < 1 || feed.curve >= int(curves.size()) || m_run.slotCurves[std::size_t(k)] == 0)
                continue;
            const core::CurveInfoRec& input = curves[std::size_t(feed.curve)];
            if (platform::trimBlanks(row.value).empty())
                row.value = input.value;
            if (platform::trimBlanks(row.description).empty())
                row.description = input.descr;
            break;
        }
        if (m_state.fillCVal && platform::trimBlanks(row.value).empty())
            row.value = functions::libKeyOf(row.mnemonic, m_state.curveGroups, m_state.curveLibrary);
        if (m_state.fillCDESC && platform::trimBlanks(row.description).empty())
            row.description = functions::libDescription(row.mnemonic, m_state.curveLibrary);
        rows.push_back(std::move(row));
    }
    return rows;
}

Result HeaderComposer::plainAsciiHeader()
{
    const std::string& style = m_run.settings.asciiStyle;
    if (style.empty() || platform::equalsNoCase(style, "No Header"))
        return Result::done();
    const std::vector<CurveRow> rows = curveTable();
    // Each heading as wide as its column, which a long value may have widened.
    const auto width = [&](std::size_t column) {
        return column < m_run.fieldWidths.size() ? m_run.fieldWidths[column] : m_run.settings.width;
    };
    std::string line;
    if (platform::equalsNoCase(style, "MNEM") || platform::equalsNoCase(style, "One line each")) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            line += core::padLeft(rows[i].mnemonic, width(i));
        addLine(m_out, line);
        if (platform::equalsNoCase(style, "One line each")) {
            line.clear();
            for (std::size_t i = 0; i < rows.size(); ++i)
                line += core::padLeft(rows[i].unit, width(i));
            addLine(m_out, line);
        }
    } else if (platform::equalsNoCase(style, "MNEM.UNIT")) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            line += core::padLeft(rows[i].mnemonic + "." + rows[i].unit, width(i));
        addLine(m_out, line);
    } else {
        addLine(m_out, "");
    }
    return Result::done();
}

void HeaderComposer::wrapQuestion()
{
    Settings& s = m_run.settings;
    const int channels = static_cast<int>(m_run.channels.size());
    if (!s.wrap || recordWidth(m_run) > 80)
        return;
    const int answer = m_run.services.dialogs.msgBox(wrapUnnecessaryText(channels, s.width),
                                                     platform::MsgStyle::YesNo + platform::MsgStyle::Question,
                                                     std::string(kWrapUnnecessaryTitle));
    if (answer == platform::MsgResult::No) {
        s.wrap = false;
        m_run.prd.setText(manipulate::prdRow::Wrap, manipulate::kPrdSettingCol, "No");
    }
}

Result HeaderComposer::lasSections()
{
    const platform::Grid& ord = m_run.editor.sectionOrderGrid();
    const int nameRow = static_cast<int>(core::SectionGridRow::Name);
    const int includeRow = static_cast<int>(core::SectionGridRow::Include);
    std::string asciiTitle = "~A";
    bool any = false;
    for (int c = 1; c < ord.cols(); ++c) {
        std::string key(platform::trimBlanks(ord.cellData(nameRow, c)));
        const std::string title(platform::trimBlanks(ord.text(nameRow, c)));
        if (key.size() < 2)
            key = title;
        if (key.size() < 2 || key[0] != '~')
            continue;
        any = true;
        const char letter = platform::upperAscii(key[1]);
        if (letter == 'A') {
            // What follows "~A" in an input's title names the input's columns, not these.
            const std::size_t blank = title.find_first_of(" \t");
            asciiTitle = title.substr(0, blank);
            if (asciiTitle.size() < 2)
                asciiTitle = "~A";
            continue;
        }
        if (ord.checkState(includeRow, c) != platform::CheckState::Checked)
            continue;
        if (Result r = section(letter, title); !r)
            return r;
    }
    if (!any) {
        // A section grid never set up: the sections in their standard order.
        for (const auto& [letter, title] : {std::pair{'V', "~Version Information"},
                                            {'W', "~Well Information"},
                                            {'C', "~Curve Information"},
                                            {'P', "~Parameter Information"},
                                            {'O', "~Other Information"}})
            if (Result r = section(letter, title); !r)
                return r;
    }
    addLine(m_out, asciiTitle);
    return Result::done();
}

Result HeaderComposer::section(char letter, const std::string& title)
{
    switch (letter) {
    case 'V':
        copySection('V', title, false);
        return Result::done();
    case 'W': {
        const platform::Grid& frd = m_run.editor.filterGrid();
        const bool filterRoad =
            frd.checkState(manipulate::kFrdSettingsRow, manipulate::frdCol::ApplyWhenProcessing) ==
                platform::CheckState::Checked &&
            !platform::trimBlanks(frd.text(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile)).empty();
        if (filterRoad)
            return wellFromGrid(title);
        copySection('W', title, true);
        return Result::done();
    }
    case 'C':
        return curveSection(title);
    case 'P':
        return parameterSection(title);
    case 'O':
        otherSection(title);
        return Result::done();
    default:
        return Result::done();
    }
}

// ~V or ~W from the header file: items laid out at the format positions, comments as they are,
// other lines as comments when headComF says so. A section the file lacks still has its title
// and the items that describe the data, for a LAS file cannot be read without them.
bool HeaderComposer::copySection(char letter, const std::string& title, bool rangeItems)
{
    if (core::seekSection(m_source, letter) == 0) {
        addLine(m_out, title);
        addMissingItems(letter, {});
        return false;
    }
    addLine(m_out, title);
    std::vector<std::string> seen;
    DroppedLines dropped;
    const core::FileInfoRec& source = m_state.fileInfo[std::size_t(m_run.settings.headerSlot)];
    platform::Line line;
    std::int64_t number = 0;
    while (m_source.next(line)) {
        const std::string_view text = line.text;
        number = number == 0 ? lineNumberAt(source.header.text, line.start) : number + 1;
        if (core::isSectionTitle(text))
            break;
        switch (core::classifyLasLine(text)) {
        case LineClass::Item: {
            HeaderParts parts;
            core::splitHeaderLine(text, parts);
            const std::string mnem = platform::toUpper(platform::trimBlanks(parts[0]));
            // The new file's values are separated by blanks, whatever delimiter the input's
            // data had: its DLM item would make them read wrong.
            if (letter == 'V' && mnem == "DLM")
                break;
            seen.push_back(mnem);
            if (rangeItems && core::isRangeMnemonic(mnem)) {
                if (mnem == "STRT")
                    parts[2] = m_items.strt;
                else if (mnem == "STOP")
                    parts[2] = m_items.stop;
                else if (mnem == "STEP")
                    parts[2] = m_items.step;
                else
                    parts[2] = m_items.null;
                if (mnem != "NULL")
                    parts[1] = m_run.settings.depthUnit;
            }
            if (!item(parts))
                addLine(m_out, platform::trimBlanks(text)); // too long to lay out: as it stands
            break;
        }
        case LineClass::Comment:
            addLine(m_out, text);
            break;
        case LineClass::Other:
        case LineClass::Blank:
            if (m_state.headComF)
                addLine(m_out, "#" + std::string(text));
            else if (core::classifyLasLine(text) == LineClass::Other)
                dropped.add(number, text);
            break;
        default:
            dropped.add(number, text);
            break;
        }
    }
    addMissingItems(letter, seen);
    noteDroppedLines(m_run, source.filePath, letter, dropped);
    return true;
}

// The ~W items as the editor's ~W grid holds them (a filter is applied while processing); its
// hidden rows are never written. An item too long for a header line is left out, and told.
Result HeaderComposer::wellFromGrid(const std::string& title)
{
    namespace col = manipulate::headerCol;
    addLine(m_out, title);
    addLine(m_out, "");
    const platform::Grid& wrd = m_run.editor.wellGrid();
    std::vector<std::string> seen;
    for (int r = 1; r < wrd.rows(); ++r) {
        if (wrd.rowHidden(r))
            continue;
        const std::string mnem(platform::trimBlanks(wrd.text(r, col::Mnem)));
        if (mnem.empty())
            continue;
        seen.push_back(platform::toUpper(mnem));
        HeaderParts parts{mnem, wrd.text(r, col::Unit), wrd.text(r, col::Value), wrd.text(r, col::Desc)};
        if (Result line = oneLine(parts, 'W'); !line)
            return line;
        if (!item(parts))
            m_run.notes.push_back("The ~W item " + platform::shownValue(mnem) +
                                  " is not in the new file: its line would be longer than " +
                                  std::to_string(core::maxHeaderLineLength) + " characters (its value is " +
                                  platform::quotedValue(platform::trimBlanks(parts[2])) + ").");
    }
    addMissingItems('W', seen);
    return Result::done();
}

// A new file states its version, wrap and depth range whatever its header file lacked.
void HeaderComposer::addMissingItems(char letter, const std::vector<std::string>& seen)
{
    const auto missing = [&](const char* mnem) { return std::find(seen.begin(), seen.end(), mnem) == seen.end(); };
    const Settings& s = m_run.settings;
    if (letter == 'V') {
        if (missing("VERS"))
            item({"VERS", "", s.vers, "CWLS LOG ASCII STANDARD - VERSION " + s.vers});
        if (missing("WRAP"))
            item({"WRAP", "", s.wrap ? "YES" : "NO",
                  s.wrap ? "MULTIPLE LINES PER DEPTH STEP" : "ONE LINE PER DEPTH STEP"});
        return;
    }
    if (missing("STRT"))
        item({"STRT", s.depthUnit, m_items.strt, s.lengthIndex ? "START DEPTH" : "START INDEX"});
    if (missing("STOP"))
        item({"STOP", s.depthUnit, m_items.stop, s.lengthIndex ? "STOP DEPTH" : "STOP INDEX"});
    if (missing("STEP"))
        item({"STEP", s.depthUnit, m_items.step, "STEP"});
    if (missing("NULL"))
        item({"NULL", "", m_items.null, "NULL VALUE"});
}

// ~C: one item per channel written, the index channel first, from the one output-channel list.
// It is written whenever it is included, for the ~A columns need it even when the header file
// had no ~C section.
Result HeaderComposer::curveSection(const std::string& title)
{
    addLine(m_out, title);
    captions();
    const std::vector<CurveRow> rows = curveTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CurveRow& row = rows[i];
        if (Result r = itemOrFail({row.mnemonic, row.unit, row.value, row.description}, 'C'); !r) {
            if (i > 0)
                placeInInput(r, m_run.channels[i - 1]);
            return r;
        }
    }
    return Result::done();
}

// A channel's item that cannot be written as its input names it: the failure names the input's
// file and the line of its ~C item, so that the user finds it there.
void HeaderComposer::placeInInput(Result& failure, const manipulate::OutputChannel& channel) const
{
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        const manipulate::ChannelFeed& feed = channel.feeds[std::size_t(k)];
        const core::FileInfoRec& input = m_state.fileInfo[std::size_t(k)];
        const auto& curves = m_state.curveInfo[std::size_t(k)];
        if (feed.curve < 1 || feed.curve >= int(curves.size()) || input.filePath.empty() ||
            !platform::equalsNoCase(curves[std::size_t(feed.curve)].mnem, platform::trimBlanks(channel.gridMnemonic)))
            continue;
        platform::LineReader lines = input.header.lines();
        if (core::seekSection(lines, 'C') == 0)
            return;
        platform::Line line;
        int item = -1; // the index curve's item is the first
        while (lines.next(line) && !core::isSectionTitle(line.text)) {
            if (core::classifyLasLine(line.text) != LineClass::Item || ++item != feed.curve)
                continue;
            failure.file = input.filePath;
            failure.at(lineNumberAt(input.header.text, line.start), "~C", line.text);
            return;
        }
        return;
    }
}

// ~P from the parameter grids. Merged, it holds every input as a run: "RUNS" with their count,
// then per run its "RUN" item and its items, each description ending " | RUN" and the run's
// number. Otherwise it holds the header file's items as they are.
Result HeaderComposer::parameterSection(const std::string& title)
{
    namespace col = manipulate::headerCol;
    addLine(m_out, title);
    captions();
    const auto items = [&](int slot, const std::string& suffix) -> Result {
        const platform::Grid& parg = m_run.editor.parameterGrid(slot);
        for (int r = 1; r < parg.rows(); ++r) {
            const std::string mnem(platform::trimBlanks(parg.text(r, col::Mnem)));
            if (parg.rowHidden(r) || mnem.empty())
                continue;
            if (Result done = itemOrFail({mnem, parg.text(r, col::Unit), parg.text(r, col::Value),
                                          std::string(platform::trimBlanks(parg.text(r, col::Desc))) + suffix},
                                         'P');
                !done)
                return done;
        }
        return Result::done();
    };
    const auto noteDropped = [&](int slot) {
        const core::FileInfoRec& input = m_state.fileInfo[std::size_t(slot)];
        noteDroppedLines(m_run, input.filePath, 'P', linesNoGridHolds(input, 'P'));
    };
    if (!m_run.settings.mergeParameters) {
        noteDropped(m_run.settings.headerSlot);
        return items(m_run.settings.headerSlot, {});
    }
    std::vector<int> runs;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k)
        if (manipulate::slotUsed(m_state, k))
            runs.push_back(k);
    for (const int k : runs)
        noteDropped(k);
    item({"RUNS", "", std::to_string(runs.size()), "Number of runs available"});
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        item({"RUN", "", number, "Run Identification mnemonic for Run #" + number});
        if (Result r = items(runs[i], " | RUN" + number); !r)
            return r;
    }
    return Result::done();
}

// ~O from the editor's ~Other text, its line ends made CR LF. A "#" line stays only when one of
// its words marks a remark; a "~" would start a section in the middle of the text, so it is
// written as "-".
void HeaderComposer::otherSection(const std::string& title)
{
    addLine(m_out, title);
    const std::string& text = m_run.editor.otherSectionText().text();
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", p);
        std::string line = text.substr(p, end == std::string::npos ? std::string::npos : end - p);
        std::replace(line.begin(), line.end(), '~', '-');
        const std::string_view trimmed = platform::trimBlanks(line);
        bool keep = true;
        if (!trimmed.empty() && trimmed.front() == '#') {
            keep = false;
            std::string word;
            for (std::size_t i = 0; i <= trimmed.size() && !keep; ++i) {
                const char c = i < trimmed.size() ? trimmed[i] : ' ';
                if (std::isalnum(static_cast<unsigned char>(c))) {
                    word += platform::upperAscii(c);
                    continue;
                }
                keep = std::find(kKeptCommentWords.begin(), kKeptCommentWords.end(), word) != kKeptCommentWords.end();
                word.clear();
            }
        }
        if (keep)
            lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        p = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    while (!lines.empty() && platform::trimBlanks(lines.back()).empty())
        lines.pop_back();
    for (const std::string& line : lines)
        addLine(m_out, line);
}

// The items that describe the data, set as the data are written: the first and last depth, the
// step and NULL, the version and the wrap, and the depth unit of STRT, STOP and STEP. An item the
// header lacks stays out; one that is there but cannot be set fails the run, for the new file
// would state a range or a layout that its data do not have.
Result HeaderComposer::fixUps()
{
    const Settings& s = m_run.settings;
    const bool quiet = m_run.quiet();
    platform::Dialogs& dialogs = m_run.services.dialogs;
    const core::ShowMessage show = [quiet, &dialogs](const std::string& title, const std::string& text) {
        if (!quiet)
            dialogs.msgBox(text, platform::MsgStyle::OkOnly + platform::MsgStyle::Exclamation, title);
    };
    const struct {
        const char* mnem;
        char field;
        std::string text;
        const char* section;
    } edits[] = {
        {"STRT", 'V', m_items.strt, "W"}, {"STOP", 'V', m_items.stop, "W"}, {"STEP", 'V', m_items.step, "W"},
        {"NULL", 'V', m_items.null, "W"}, {"VERS", 'V', s.vers, "V"},       {"WRAP", 'V', s.wrap ? "YES" : "NO", "V"},
        {"STRT", 'U', s.depthUnit, "W"},  {"STOP", 'U', s.depthUnit, "W"},  {"STEP", 'U', s.depthUnit, "W"},
    };
    const auto set = [&](std::string_view mnem, char field, std::string_view text, std::string_view section) {
        Result edited = core::editHeaderText(m_out, mnem, field, text, section, show);
        if (!edited.failed())
            return Result::done();
        // A line the edit cannot take may hold what it was to be given already.
        HeaderParts parts;
        const std::size_t part = std::string_view("MUVD").find(field);
        if (core::splitHeaderLine(headerItem(section.front(), mnem), parts) && part < parts.size() &&
            platform::trimBlanks(parts[part]) == platform::trimBlanks(text))
            return Result::done();
        return m_run.fail(runError::InvalidSetting, std::move(edited));
    };
    for (const auto& e : edits)
        if (Result r = set(e.mnem, e.field, e.text, e.section); !r)
            return r;
    // A description that says how the data are laid out is told the layout written.
    const std::string description = core::getDescr(versionItem("WRAP"));
    if (platform::equalsNoCase(description, kOneLinePerStep) || platform::equalsNoCase(description, kLinesPerStep))
        if (Result r = set("WRAP", 'D', s.wrap ? kLinesPerStep : kOneLinePerStep, "V"); !r)
            return r;
    // So is one that names another version than the one written ("... - VERSION 3.0").
    std::string versDescription = core::getDescr(versionItem("VERS"));
    const std::string upper = platform::toUpper(versDescription);
    if (const std::size_t at = upper.find("VERSION"); at != std::string::npos) {
        std::size_t from = at + 7;
        while (from < upper.size() && (upper[from] == ' ' || upper[from] == '-' || upper[from] == ':'))
            ++from;
        std::size_t to = from;
        while (to < upper.size() && (std::isdigit(static_cast<unsigned char>(upper[to])) || upper[to] == '.'))
            ++to;
        const std::string written = s.vers == "1.2" ? "1.2" : "2.0";
        if (to > from && platform::leadingNumber(upper.substr(from, to - from)) != platform::leadingNumber(written)) {
            versDescription.replace(from, to - from, written);
            return set("VERS", 'D', versDescription, "V");
        }
    }
    return Result::done();
}

// The line of a ~V item of the header composed so far ("" without it).
std::string HeaderComposer::headerItem(char section, std::string_view mnemonic) const
{
    platform::LineReader header{std::string_view(m_out)};
    if (core::seekSection(header, section) != 0) {
        platform::Line line;
        while (header.next(line) && !core::isSectionTitle(line.text))
            if (platform::equalsNoCase(platform::trimBlanks(core::getMnem(line.text)), mnemonic))
                return std::string(line.text);
    }
    return {};
}

std::string sectionName(char letter)
{
    switch (letter) {
    case 'V':
        return "~Version";
    case 'W':
        return "~Well";
    case 'C':
        return "~Curve";
    case 'P':
        return "~Parameter";
    case 'O':
        return "~Other";
    default:
        return std::string("~") + letter;
    }
}

} // namespace

Result checkSectionOrder(Run& run)
{
    if (run.settings.plainAscii)
        return Result::done();
    const platform::Grid& ord = run.editor.sectionOrderGrid();
    const int nameRow = static_cast<int>(core::SectionGridRow::Name);
    const int includeRow = static_cast<int>(core::SectionGridRow::Include);
    std::string written; // the letters of the included header sections, in order
    bool any = false;
    for (int c = 1; c < ord.cols(); ++c) {
        std::string key(platform::trimBlanks(ord.cellData(nameRow, c)));
        if (key.size() < 2)
            key = platform::trimBlanks(ord.text(nameRow, c));
        if (key.size() < 2 || key[0] != '~')
            continue;
        any = true;
        const char letter = platform::upperAscii(key[1]);
        if (letter != 'A' && ord.checkState(includeRow, c) == platform::CheckState::Checked)
            written += letter;
    }
    if (!any) // a grid never set up: the sections are written in their standard order
        return Result::done();
    for (const char letter : {'V', 'W', 'C'})
        if (written.find(letter) == std::string::npos)
            return run.fail(runError::InvalidSetting,
                            "The section order leaves out " + sectionName(letter) +
                                ", which every LAS file needs. Include it in the section order and process again.");
    if (written.front() != 'V')
        return run.fail(runError::InvalidSetting,
                        "The section order puts " + sectionName(written.front()) +
                            " before ~Version, but a LAS file begins with its ~Version section. Move ~Version to the "
                            "first place of the section order and process again.");
    return Result::done();
}

namespace {

bool holdsNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether the new file's header is UTF-8 text that a reader must be told is UTF-8: it holds bytes
// outside ASCII, taken from inputs that began with the UTF-8 mark, and no input without the mark
// holds any (whose bytes would be another encoding's). Readers that go by the mark read such a
// header without it as Windows-1252, so that a mnemonic "ºᶟ" comes back as "Âºá¶Ÿ".
bool headerIsMarkedUtf8(const core::AppState& state, std::string_view header)
{
    if (!holdsNonAscii(header))
        return false;
    bool marked = false;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
        if (input.filePath.empty())
            continue;
        if (input.utf8Mark)
            marked = true;
        else if (holdsNonAscii(input.header.text))
            return false;
    }
    return marked;
}

} // namespace

Result composeHeader(Run& run, std::string& header)
{
    header.clear();
    HeaderComposer composer(run, header);
    Result composed = composer.compose();
    // The new file keeps the mark its UTF-8 text came with (the checker names it, as it names the
    // bytes outside ASCII); ASCII text needs none, and plain ASCII output is no LAS text.
    if (composed && !run.settings.plainAscii && headerIsMarkedUtf8(run.state, header))
        header.insert(0, platform::kUtf8ByteOrderMark);
    return composed;
}

} // namespace corvalet::engine::combine

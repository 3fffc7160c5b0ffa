// Applying a filter file to the editor's grids, choosing the filter file, and the "Apply Filter
// Now" and "Remove Filter" buttons. The filter is read and checked whole (FilterFile.h) before
// any grid changes.
#include "core/FileUtils.h"
#include "core/HeaderWriter.h"
#include "core/Records.h"
#include "core/SectionGrid.h"
#include "core/SectionReaders.h"
#include "core/SettingsKeys.h"
#include "core/TextUtils.h"
#include "functions/CurveFunctions.h"
#include "functions/FunctionRecord.h"
#include "functions/Library.h"
#include "functions/UnitConversion.h"
#include "manipulate/Editor.h"
#include "manipulate/FilterFile.h"
#include "manipulate/FilterLookups.h"
#include "manipulate/HeaderGrids.h"
#include "manipulate/SettingsGrid.h"
#include "platform/FileDialogs.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"

#include <algorithm>
#include <exception>

namespace corvalet::manipulate {

using platform::CheckState;
using platform::equalsNoCase;
using platform::Grid;
using platform::RedrawPause;
using platform::trimBlanks;

namespace {

constexpr int kUseCurveBox = 2;
constexpr int kUseParameterBox = 3;
constexpr const char* kSettingsTabCaption = "New File &Properties";
constexpr const char* kParametersTabCaption = "~&Parameters";

// The header-layout values the program falls back to when a layout cannot work.
constexpr int kDefaultDot = 6, kDefaultValue = 15, kDefaultColon = 60;

std::string beforeBar(std::string_view text)
{
    return std::string(trimBlanks(text.substr(0, text.find('|'))));
}

int decimalsOf(std::string_view number)
{
    const std::string_view t = trimBlanks(number);
    const std::size_t point = t.find('.');
    if (point == std::string_view::npos)
        return 0;
    std::size_t end = point + 1;
    while (end < t.size() && t[end] >= '0' && t[end] <= '9')
        ++end;
    return int(end - point - 1);
}

// An input's value expressed in the filter's unit. The input's own text stays whenever no
// conversion is needed (the same unit, or units the library cannot relate), so that no digit of
// it is lost; a converted value keeps at least as many decimals as the input wrote, and two at
// the least.
std::string valueInUnit(const std::string& text, const std::string& fromUnit, const std::string& toUnit,
                        const core::TextTable& unitLibrary)
{
    double value = 0;
    if (!platform::strictNumber(text, value))
        return text;
    if (value == core::internalNull)
        return {};
    if (equalsNoCase(trimBlanks(fromUnit), trimBlanks(toUnit)))
        return text;
    const auto from = functions::findUnit(fromUnit, unitLibrary);
    const auto to = functions::findUnit(toUnit, unitLibrary);
    if (!from || !to || !equalsNoCase(from->group, to->group))
        return text;
    const double converted = functions::convertUnitValue(value, fromUnit, toUnit, unitLibrary);
    if (converted == value)
        return text;
    const int decimals = std::clamp(decimalsOf(text), 2, 10);
    return platform::formatMask(converted, "0." + std::string(std::size_t(decimals), '0'));
}

// The filter's items completed from one input file's own section, as the header it holds since it
// was loaded has it: an item the filter leaves empty takes the input's value (in the filter's
// unit) and, when the filter names no unit, the input's unit. What the filter states itself stays
// exactly as it wrote it.
core::TextTable completedFromInput(const core::TextTable& filterItems, const core::FileInfoRec& inputFile, char letter,
                                   const core::TextTable& unitLibrary)
{
    core::TextTable items = filterItems;
    core::TextTable input(3, 0);
    platform::LineReader header = inputFile.header.lines();
    core::readSectionToArray(input, header, letter);
    // One item is enough: the reader's row count, not its last index, says whether there is one.
    if (trimBlanks(input(0, 0)).empty())
        return items;
    std::vector<int> rows;
    core::resolveBracketRefs(items, input, rows);
    for (int r = 0; r <= items.rowUpper(); ++r) {
        const int ref = rows[std::size_t(r)] - 1;
        if (ref < 0 || !trimBlanks(filterItems(2, r)).empty())
            continue;
        const std::string& filterUnit = filterItems(1, r);
        if (trimBlanks(filterUnit).empty()) {
            items(1, r) = input(1, ref);
            items(2, r) = valueInUnit(input(2, ref), {}, {}, unitLibrary);
        } else {
            items(2, r) = valueInUnit(input(2, ref), input(1, ref), filterUnit, unitLibrary);
        }
    }
    return items;
}

// The ~A column of the section order goes last and is checked: the data follows every header
// section, and a filter usually has no ~A section of its own.
void asciiLastAndIncluded(Grid& ord)
{
    const int name = int(core::SectionGridRow::Name);
    const int include = int(core::SectionGridRow::Include);
    const int last = ord.cols() - 1;
    for (int c = 1; c <= last; ++c) {
        if (!equalsNoCase(ord.cellData(name, c), "~A"))
            continue;
        if (c != last) {
            ord.moveColumn(c, last);
            core::ordAfterMoveColumn(ord);
        }
        ord.setCheckState(include, last, CheckState::Checked);
        return;
    }
}

bool isFilterColumn(const Grid& grid, int col)
{
    return grid.cellData(srdRow::Heading, col) == kFilterChannel;
}

// The ~C item that claims a channel of this name: the item of the name, or else the first item
// that lists the name among its input mnemonics; -1 for none. A name is matched to item names
// before aliases, so that a channel that already carries an item's name keeps it when the filter
// is applied again.
int claimingItem(const FilterFile& filter, std::string_view mnemonic)
{
    if (mnemonic.empty())
        return -1;
    for (std::size_t j = 0; j < filter.channels.size(); ++j)
        if (equalsNoCase(filter.channels[j].item.mnem, mnemonic))
            return int(j);
    for (std::size_t j = 0; j < filter.channels.size(); ++j)
        for (const std::string& alias : filter.channels[j].aliases)
            if (equalsNoCase(alias, mnemonic))
                return int(j);
    return -1;
}

// The channel column (not one a filter made) whose input slot `slot` reads the curve `input`;
// 0 for none.
int columnReading(const Grid& grid, std::string_view input, int& slot)
{
    for (int col = 1; col < grid.cols(); ++col) {
        if (isFilterColumn(grid, col))
            continue;
        for (int k = 0; k < kInputSlotCount; ++k) {
            if (equalsNoCase(trimBlanks(grid.text(srdRow::curve(k), col)), input)) {
                slot = k;
                return col;
            }
        }
    }
    return 0;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

// --------------------------------------------------------------- applying

core::Result Editor::openFilter()
{
    const platform::BusyPointer busy(m_services.pointer);
    FilterFile filter;
    core::Result result = readFilterFile(m_state.filterFile, filter);
    if (result)
        result = checkFilterMeetsInputs(filter);
    if (result) {
        try {
            applyFilter(filter);
        } catch (const std::exception& error) {
            result = core::Result::failure("The filter could not be applied: " + platform::describeError(error),
                                           m_state.filterFile);
        }
    }
    if (!result)
        m_services.dialogs.notify("The filter was not applied. " + result.describe(), platform::MsgStyle::Exclamation,
                                  kFilterRefusedTitle);
    m_lastFilterResult = result;
    return result;
}

core::Result Editor::checkFilterMeetsInputs(const FilterFile& filter) const
{
    // A filter that shapes no channels, or one applied before any file is loaded, is not checked.
    if (m_filterGrid.checkState(1, kUseCurveBox) != CheckState::Checked || !filter.hasCurveSection ||
        filter.channels.empty() || !anySlotUsed())
        return core::Result::done();
    const Grid& grid = m_srd[4];
    std::vector<std::string> loaded;
    for (int c = 1; c < grid.cols(); ++c) {
        if (isFilterColumn(grid, c))
            continue;
        const std::string mnemonic(trimBlanks(grid.text(srdRow::Mnem, c)));
        if (claimingItem(filter, mnemonic) >= 0)
            return core::Result::done();
        if (!mnemonic.empty())
            loaded.push_back(mnemonic);
    }
    std::vector<std::string> named;
    for (const FilterChannel& channel : filter.channels) {
        int slot = -1;
        if (channel.function && columnReading(grid, channel.function->input, slot) > 0)
            return core::Result::done();
        named.push_back(channel.function ? channel.item.mnem + " (from " + channel.function->input + ")"
                                         : channel.item.mnem);
    }
    return core::Result::failure("None of the curves the filter names (" + joined(named) +
                                     ") is a curve of the loaded files (" + joined(loaded) +
                                     "), so a new file would hold its depths alone.",
                                 m_state.filterFile);
}

void Editor::applyFilter(const FilterFile& filter)
{
    if (!m_formatBeforeFilter)
        m_formatBeforeFilter = std::array<int, 6>{m_state.dotPos,       m_state.valuePos,  m_state.colonPos,
                                                  m_state.colonPlusPos, m_state.dataWidth, m_state.dataDecimals};
    if (m_services.setToolState)
        m_services.setToolState("ID_Multiple", 1);
    applyOutputSettings(filter);
    if (m_filterGrid.checkState(1, kUseCurveBox) == CheckState::Checked)
        applyChannels(filter);
    applyHeaderItems(filter);
    m_filterApplied = true;
    std::vector<std::string> captions = m_tabb.captions();
    if (captions.size() > std::size_t(editorTab::Parameters)) {
        captions[std::size_t(editorTab::Properties)] = kSettingsFromFilterCaption;
        captions[std::size_t(editorTab::Parameters)] = kParametersFromFilterCaption;
        m_tabb.setCaptions(std::move(captions));
    }
}

void Editor::applyOutputSettings(const FilterFile& filter)
{
    Grid& prd = m_settingsGrid;
    auto set = [&prd](int row, std::string text) { prd.setText(row, kPrdSettingCol, std::move(text)); };
    auto value = [&prd](int row) { return platform::leadingNumber(prd.text(row, kPrdSettingCol)); };

    // The range and the depth offset are given in the unit of the inputs' depths; a STRT, STOP or
    // DO_FILTER in another length unit (its own, else the STEP's) is converted into it. An offset
    // is a distance: it takes the scale alone.
    const auto depthText = [&](const std::string& text, const std::string& unit, bool distance = false) {
        const std::string& from = trimBlanks(unit).empty() ? filter.stepUnit : unit;
        const functions::UnitConversion conversion =
            functions::unitConversion(from, runDepthUnit(), m_state.unitLibrary);
        double depth = 0;
        if (!conversion.converts || !platform::strictNumber(text, depth))
            return text;
        const double converted = depth * conversion.scale + (distance ? 0.0 : conversion.shift);
        return core::trimZeros(platform::formatMask(converted, "0.000000000"));
    };
    if (filter.strt)
        set(prdRow::From, depthText(*filter.strt, filter.strtUnit));
    if (filter.stop)
        set(prdRow::To, depthText(*filter.stop, filter.stopUnit));

    core::loadSectionGrid(m_state, m_sectionOrderGrid, filter.path, core::IndexExtent::ThroughAsciiTitle);
    asciiLastAndIncluded(m_sectionOrderGrid);

    // A STEP without a unit is taken in the depth unit the new file has now.
    const bool stepUnit = filter.hasStep && !trimBlanks(filter.stepUnit).empty();
    if (filter.hasStep && !trimBlanks(filter.step).empty()) {
        const double step = platform::leadingNumber(filter.step);
        std::string rate = step == 0 ? std::string("0.5") : core::trimZeros(platform::formatMask(step, "0.00000000"));
        std::string unit = stepUnit ? filter.stepUnit : prd.text(prdRow::DepthUnits, kPrdSettingCol);
        set(prdRow::SampleRate, core::formatDepthFtM(rate, unit));
        chooseSampleRate(prd);
    }
    set(prdRow::DepthOffset,
        filter.depthOffset ? depthText(*filter.depthOffset, filter.depthOffsetUnit, true) : std::string("0"));
    // The STEP's unit is the unit the new file is written in; the inputs' depths stay in theirs
    // (the cell data), so that the run converts them. Without a STEP unit the depth unit stays:
    // the sample rate is read in it.
    if (stepUnit)
        set(prdRow::DepthUnits, platform::toUpper(trimBlanks(filter.stepUnit)));
    const double step = filter.hasStep ? platform::leadingNumber(filter.step) : 0;
    const bool swap =
        (step < 0 && value(prdRow::From) < value(prdRow::To)) || (step > 0 && value(prdRow::To) < value(prdRow::From));
    set(prdRow::Direction, step < 0 ? "Deep to Shallow" : "Shallow to Deep");
    if (swap) {
        std::string from = prd.text(prdRow::From, kPrdSettingCol);
        set(prdRow::From, prd.text(prdRow::To, kPrdSettingCol));
        set(prdRow::To, std::move(from));
    }

    // A range still the inputs' stands on the rows of the filter's step.
    followRangeFromInputs(prd, m_state.unitLibrary);

    if (!filter.wrap.empty())
        set(prdRow::Wrap, filter.wrap);
    else if (prd.text(prdRow::Wrap, kPrdSettingCol).empty())
        set(prdRow::Wrap, "NO");
    set(prdRow::Vers, filter.vers);
    set(prdRow::Null, filter.nullValue.value_or("-999.25"));

    for (int i = 0; i < 4; ++i)
        if (filter.layout[std::size_t(i)])
            set(prdRow::FormatDot + i, std::to_string(*filter.layout[std::size_t(i)]));
    const double d = value(prdRow::FormatDot);
    const double v = value(prdRow::FormatValue);
    const double c = value(prdRow::FormatColon);
    if (!(d >= 4 && d < v && v < c && v > d + 6)) {
        set(prdRow::FormatDot, std::to_string(kDefaultDot));
        set(prdRow::FormatValue, std::to_string(kDefaultValue));
        set(prdRow::FormatColon, std::to_string(kDefaultColon));
    }
    if (filter.dataWidth && filter.dataDecimals) {
        set(prdRow::DataWidth, std::to_string(*filter.dataWidth));
        set(prdRow::DataDecimals, std::to_string(*filter.dataDecimals));
        m_state.dataWidth = *filter.dataWidth;
        m_state.dataDecimals = *filter.dataDecimals;
    }
    // The run writes with the format settings, as after a typed edit of these rows.
    m_state.dotPos = int(platform::roundHalfEven(value(prdRow::FormatDot)));
    m_state.valuePos = int(platform::roundHalfEven(value(prdRow::FormatValue)));
    m_state.colonPos = int(platform::roundHalfEven(value(prdRow::FormatColon)));
    if (filter.layout[3])
        m_state.colonPlusPos = *filter.layout[3];
    checkFormatSpec(prd, m_state);
}

void Editor::applyChannels(const FilterFile& filter)
{
    // No ~Curve item: the filter says nothing about the channels, and they stay as they are.
    if (!filter.hasCurveSection || filter.channels.empty())
        return;
    Grid& grid = m_srd[4];
    const RedrawPause pause(grid);

    // The function channels of an earlier application go, so that they are made once.
    for (int c = grid.cols() - 1; c >= 1; --c) {
        if (!isFilterColumn(grid, c))
            continue;
        grid.moveColumn(c, grid.cols() - 1);
        grid.setCols(grid.cols() - 1);
    }

    for (std::size_t i = 0; i < filter.channels.size(); ++i) {
        const FilterChannel& channel = filter.channels[i];
        if (!channel.function)
            continue;
        const FilterFunction& function = *channel.function;
        const int c = grid.cols();
        grid.setCols(c + 1);
        grid.setCellData(srdRow::Heading, c, std::string(kFilterChannel));
        grid.setText(srdRow::Heading, c, platform::numberText(c));
        // The channel reads the input curve the request names, over the same intervals as the
        // channel that curve feeds, from every input that feeds it.
        int sourceSlot = -1;
        const int source = columnReading(grid, function.input, sourceSlot);
        if (source > 0) {
            for (int r = srdRow::Mnem; r <= srdRow::Desc; ++r)
                grid.setCellData(r, c, grid.cellData(r, source));
            grid.setText(srdRow::SourceUnit, c, grid.text(srdRow::SourceUnit, source));
            for (int r = srdRow::curve(0); r <= srdRow::to(kInputSlotCount - 1); ++r)
                grid.setText(r, c, grid.text(r, source));
        }
        grid.setText(srdRow::Mnem, c, channel.item.mnem);
        grid.setText(srdRow::Unit, c, channel.item.unit);
        grid.setText(srdRow::Value, c, channel.item.value);
        grid.setText(srdRow::Desc, c, channel.item.descr);
        grid.setCheckState(srdRow::Use, c, CheckState::Checked);
        grid.setCellData(srdRow::Use, c, std::to_string(i));

        functions::FunctionRecord record;
        record.function = function.function;
        record.parameters = function.parameters;
        record.inputCurve =
            source > 0 ? int(platform::leadingNumber(grid.text(srdRow::curveNumber(sourceSlot), source))) : 0;
        record.mnemonic = channel.item.mnem;
        record.history = "was :" + function.input + " " + function.description;
        m_state.funRecord = functions::formatFunctionRecord(record);
        grid.setCellData(srdRow::Function, c, m_state.funRecord);
        grid.setText(srdRow::Function, c, std::string(functions::curveFunction(function.function)->caption));
        grid.setColAlignment(c, platform::Align::LeftCenter);
        if (m_state.gridColWidth > 0)
            grid.setColWidth(c, m_state.gridColWidth);
        paintChannelColumn(c);
    }

    // Each channel is claimed by the ~C item of its name, or else by the first item that lists
    // its name among its input mnemonics.
    const std::string unclaimed = std::to_string(grid.rows() + 10);
    std::vector<std::pair<int, int>> keys; // key, column
    for (int c = 1; c < grid.cols(); ++c) {
        const std::string mnemonic(trimBlanks(grid.text(srdRow::Mnem, c)));
        const int claim = claimingItem(filter, mnemonic);
        if (claim < 0) {
            if (!mnemonic.empty())
                grid.setCheckState(srdRow::Use, c, CheckState::Unchecked);
            grid.setCellData(srdRow::Use, c, unclaimed);
            keys.emplace_back(grid.rows() + 10, c);
            continue;
        }
        const FilterItem& item = filter.channels[std::size_t(claim)].item;
        grid.setText(srdRow::Mnem, c, item.mnem);
        // What the item leaves empty, the channel keeps of its own.
        if (!item.unit.empty())
            grid.setText(srdRow::Unit, c, item.unit);
        if (!item.value.empty())
            grid.setText(srdRow::Value, c, item.value);
        grid.setText(srdRow::Desc, c, !item.descr.empty() ? item.descr : beforeBar(grid.text(srdRow::Desc, c)));
        grid.setCheckState(srdRow::Use, c, CheckState::Checked);
        grid.setCellData(srdRow::Use, c, std::to_string(claim));
        keys.emplace_back(claim, c);
    }

    // The channels follow the filter's order; channels it does not name come last, unwritten.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> at(std::size_t(grid.cols()));
    for (int c = 0; c < grid.cols(); ++c)
        at[std::size_t(c)] = c;
    for (std::size_t p = 0; p < keys.size(); ++p) {
        const int target = int(p) + 1;
        const int from = int(std::find(at.begin(), at.end(), keys[p].second) - at.begin());
        if (from == target)
            continue;
        grid.moveColumn(from, target);
        const int moved = at[std::size_t(from)];
        at.erase(at.begin() + from);
        at.insert(at.begin() + target, moved);
    }
    renumberChannels();

    // A function whose input curve no input holds has nothing to compute from.
    for (int c = 1; c < grid.cols(); ++c) {
        if (!isFilterColumn(grid, c))
            continue;
        bool fed = false;
        for (int k = 0; k < kInputSlotCount; ++k)
            fed = fed || !trimBlanks(grid.text(srdRow::curve(k), c)).empty();
        if (fed)
            continue;
        grid.setCheckState(srdRow::Use, c, CheckState::Unchecked);
        const functions::FunctionRecord record = functions::parseFunctionRecord(grid.cellData(srdRow::Function, c));
        platform::logError("openFilter", "the channel " + grid.text(srdRow::Mnem, c) + " is not written: its input " +
                                             functions::historyInputMnemonic(record) + " is in no loaded file");
    }
}

void Editor::applyHeaderItems(const FilterFile& filter)
{
    const core::TextTable& units = m_state.unitLibrary;
    // A section the filter lacks, or holds no item in, leaves the items of the inputs as they are.
    if (m_filterGrid.checkState(1, kUseParameterBox) == CheckState::Checked && !filter.parameters.empty()) {
        const core::TextTable items = filterItemTable(filter.parameters);
        m_state.fileParams = items;
        for (int s = 0; s < kInputSlotCount; ++s) {
            if (!slotUsed(s))
                continue;
            Grid& parg = m_parameterGrids[std::size_t(s)];
            parg.setVisible(true);
            showHeaderTable(parg, completedFromInput(items, m_state.fileInfo[std::size_t(s)], 'P', units), false);
        }
    }
    if (!filter.well.empty()) {
        const core::TextTable items = filterItemTable(filter.well);
        m_state.wellParams = items;
        showHeaderTable(m_wellGrid, slotUsed(0) ? completedFromInput(items, m_state.fileInfo[0], 'W', units) : items,
                        true);
    }
    std::vector<std::string> notes;
    resolveBracketedValues(m_wellGrid, 0, 'W', notes);
    for (int s = 0; s < kInputSlotCount; ++s)
        if (slotUsed(s) && m_parameterGrids[std::size_t(s)].cols() > 3)
            resolveBracketedValues(m_parameterGrids[std::size_t(s)], s, 'P', notes);
    if (!notes.empty()) {
        std::string text;
        for (const std::string& note : notes)
            text += (text.empty() ? "" : "\n\n") + note;
        m_services.dialogs.notify(text, platform::MsgStyle::Exclamation, kFilterLookupTitle);
    }
}

void Editor::resolveBracketedValues(Grid& grid, int slot, char section, std::vector<std::string>& notes)
{
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string& value = grid.text(r, headerCol::Value);
        if (value.empty() || value.front() != '[' || value.find(']') != value.size() - 1)
            continue;
        FilterAnswer answer = answerFilterRequest(m_state, m_state.filterFile, value, slot);
        const std::string item =
            std::string("The ~") + section + " item " + platform::shownValue(trimBlanks(grid.text(r, headerCol::Mnem)));
        const std::string table = core::fileNameOfPath(answer.table);
        if (!answer.failure.empty())
            notes.push_back(item + " is left empty: its value is looked up in " + answer.table + ", and " +
                            answer.failure + ".");
        const std::string found(trimBlanks(answer.value));
        // A value whose item cannot be laid out in a header line cannot be written as it is: the
        // user hears where the value came from.
        core::HeaderParts parts{grid.text(r, headerCol::Mnem), grid.text(r, headerCol::Unit), found,
                                grid.text(r, headerCol::Desc)};
        if (core::buildHeaderLine(parts, m_state.dotPos, m_state.colonPos, m_state.valuePos).empty())
            notes.push_back(item + " takes " + platform::quotedValue(found) +
                            (answer.line > 0 ? " from " + table + ", line " + std::to_string(answer.line) : "") +
                            ": its line would be longer than " + std::to_string(core::maxHeaderLineLength) +
                            " characters, so it cannot be written to the new file as it stands.");
        grid.setText(r, headerCol::Value, found);
    }
    grid.autoSizeCols(0, grid.cols() - 1);
}

// --------------------------------------------------------------- removing

void Editor::forgetFilter()
{
    if (m_formatBeforeFilter) {
        const std::array<int, 6>& f = *m_formatBeforeFilter;
        m_state.dotPos = f[0];
        m_state.valuePos = f[1];
        m_state.colonPos = f[2];
        m_state.colonPlusPos = f[3];
        m_state.dataWidth = f[4];
        m_state.dataDecimals = f[5];
        m_formatBeforeFilter.reset();
    }
    m_filterApplied = false;
    std::vector<std::string> captions = m_tabb.captions();
    if (captions.size() > std::size_t(editorTab::Parameters) &&
        (captions[std::size_t(editorTab::Properties)] != kSettingsTabCaption ||
         captions[std::size_t(editorTab::Parameters)] != kParametersTabCaption)) {
        captions[std::size_t(editorTab::Properties)] = kSettingsTabCaption;
        captions[std::size_t(editorTab::Parameters)] = kParametersTabCaption;
        m_tabb.setCaptions(std::move(captions));
    }
}

void Editor::removeFilter()
{
    bool reloaded = false;
    for (int k = 0; k < kInputSlotCount; ++k)
        if (slotUsed(k))
            reloaded = loadSlot(k, m_state.fileInfo[std::size_t(k)].filePath) || reloaded;
    if (!reloaded)
        rebuildFromInputs(-1);
}

// --------------------------------------------------------------- the user's side

bool Editor::doOpenFilter()
{
    m_state.filterFile = core::readSetting(m_services.settings, core::key::filterFile, m_state.filterFile);
    std::string extension = "las";
    std::string folder = core::folderOfPath(m_state.filterFile);
    const std::string path =
        platform::getFileName(m_services.dialogs, platform::FileMode::OpenTyped, extension, kOpenFilterTitle, folder,
                              m_state.filterFile, &m_services.eventPump, quiet());
    if (path.empty())
        return false;
    m_state.filterFile = path;
    core::saveSetting(m_services.settings, core::key::filterFile, path);
    return true;
}

void Editor::filBut_Click(int index)
{
    using namespace platform;
    if (index == filterButton::Apply) {
        if (m_services.dialogs.msgBox(kConfirmFilterText, MsgStyle::YesNo + MsgStyle::Question, kConfirmFilterTitle) ==
            MsgResult::Yes)
            static_cast<void>(openFilter()); // it tells its own failure
    } else if (index == filterButton::Remove) {
        if (m_services.dialogs.msgBox(kConfirmRemoveFilterText, MsgStyle::YesNo + MsgStyle::Question) == MsgResult::Yes)
            removeFilter();
    }
}

} // namespace corvalet::manipulate

#include "manipulate/SettingsGrid.h"

#include "core/AppState.h"
#include "core/SettingsKeys.h"
#include "core/TextUtils.h"
#include "functions/UnitConversion.h"
#include "manipulate/InputSlots.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace corvalet::manipulate {

using platform::CheckState;
using platform::Grid;

namespace {

constexpr int kInputSlots = 4;

// Labels of column 0 by row; rows 17 and 23 have none.
constexpr std::array<const char*, kPrdRows> kLabels{
    "Item",
    "From",
    "To",
    "Sample Rate",
    "Depth Units",
    "Depth Offset",
    "Direction",
    "WRAP",
    "VERS",
    "Null",
    "Header File",
    "Format: Dot @",
    "Value @",
    "Colon @",
    "+ in Well  @",
    "Data Width",
    "Data # decimals",
    "",
    "Processing Options",
    "Apply TVD",
    "Null Fill",
    "Rename Duplicates?",
    "Parsing Options",
    "",
    "Divide File",
    "Fill Empty VALU and DESC",
    "Merge ~P sections",
    "Make into Plain Ascii",
    "Keep Input Details",
    "Apply KVZ Filter",
};

CheckState checkedIf(bool on)
{
    return on ? CheckState::Checked : CheckState::Unchecked;
}

// "1" and "2" are the two check states; anything else (a non-number reads as 0) keeps the row
// checked.
CheckState storedRenameDups(const platform::Settings& settings)
{
    const double value =
        platform::leadingNumber(core::readSetting(settings, core::key::renameDups, core::defaults::renameDups));
    if (value == 2)
        return CheckState::Unchecked;
    return CheckState::Checked;
}

void shadeAppearance(Grid& prd)
{
    prd.setRangeBold(prdRow::Heading, 0, prdRow::Heading, kPrdCols - 1, true);
    prd.setRangeBold(prdRow::ProcessingOptions, 0, prdRow::ProcessingOptions, kPrdCols - 1, true);
    prd.setRangeBackColor(prdRow::ProcessingOptions, kPrdSettingCol, prdRow::ProcessingOptions, kPrdOptionCol,
                          kShadeColor);
    for (int r = 1; r < kPrdRows; ++r) {
        // The rows whose column 2 carries an option keep the normal background there.
        const bool hasOption = r == prdRow::From || r == prdRow::To || r == prdRow::HeaderFile ||
                               r == prdRow::FormatDot || r == prdRow::FilterFile;
        if (!hasOption)
            prd.setBackColor(r, kPrdOptionCol, kShadeColor);
    }
    prd.setRangeBackColor(1, kPrdExtraCol, prdRow::PlainAscii, kPrdExtraCol, kShadeColor);
}

std::string joinSampleRates()
{
    std::string list;
    for (const SampleRateChoice& choice : kSampleRateChoices) {
        if (!list.empty())
            list += '|';
        list += choice.text;
    }
    return list;
}

std::string usedSlotPaths(const core::AppState& state)
{
    std::string list;
    for (int k = 0; k < kInputSlots; ++k) {
        if (!slotUsed(state, k))
            continue;
        if (!list.empty())
            list += '|';
        list += state.fileInfo[std::size_t(k)].filePath;
    }
    return list;
}

std::string formatSources(const core::AppState& state)
{
    std::string list = "User|";
    for (int k = 0; k < kInputSlots; ++k)
        if (slotUsed(state, k))
            list += "File " + std::to_string(k + 1) + "|";
    return list;
}

std::string settingColumnList(const core::AppState& state, int row)
{
    switch (row) {
    case prdRow::SampleRate:
        return joinSampleRates();
    case prdRow::DepthUnits:
        return "F|M|FT";
    case prdRow::Direction:
        return "Deep to Shallow|Shallow to Deep";
    case prdRow::Wrap:
        return "No|Yes";
    case prdRow::Vers:
        return "1.2|2.0";
    // The leading "|" makes the list editable: any null value may be typed.
    case prdRow::Null:
        return "|-999.25|-99999";
    case prdRow::HeaderFile:
        return usedSlotPaths(state);
    case prdRow::NullFill:
        return "None|Linear|Flat Top";
    case prdRow::ParsingOptions:
        return "Auto (preferred)|Column width of:";
    case prdRow::FilterFile:
        return "...";
    case prdRow::DivideFile:
        return "None|By Depth|By Curve";
    default:
        return {};
    }
}

// The format setting a header-format row feeds.
int* formatSetting(core::FormatSettings& format, int row)
{
    switch (row) {
    case prdRow::FormatDot:
        return &format.dotPos;
    case prdRow::FormatValue:
        return &format.valuePos;
    case prdRow::FormatColon:
        return &format.colonPos;
    case prdRow::FormatColonPlus:
        return &format.colonPlusPos;
    case prdRow::DataWidth:
        return &format.dataWidth;
    case prdRow::DataDecimals:
        return &format.dataDecimals;
    default:
        return nullptr;
    }
}

// The typed number as a whole column count; a number beyond any line length is held at a bound
// instead of overflowing.
int typedPosition(const std::string& text)
{
    const double value = std::clamp(platform::leadingNumber(text), -1.0e6, 1.0e6);
    return int(platform::roundHalfEven(value));
}

// The run writes its headers and data with the format settings, not with the grid's text, so an
// edit takes effect there. A data width and decimals that cannot make a column (no width, or no
// room left for the integer digits) are refused: the cell shows the setting still in force.
void takeFormatSetting(Grid& prd, core::AppState& state, int row)
{
    int* setting = formatSetting(state, row);
    if (!setting)
        return;
    const int typed = typedPosition(prd.text(row, kPrdSettingCol));
    if (row == prdRow::DataWidth || row == prdRow::DataDecimals) {
        const int width = row == prdRow::DataWidth ? typed : state.dataWidth;
        const int decimals = row == prdRow::DataDecimals ? typed : state.dataDecimals;
        if (width < 1 || decimals < 0 || width <= decimals) {
            prd.setText(row, kPrdSettingCol, std::to_string(*setting));
            return;
        }
    }
    *setting = typed;
}

// The unit the range and the offset are given in: that of the inputs' depths (the cell data of
// the Depth Units row), else the unit shown.
std::string rangeUnit(const Grid& prd)
{
    const std::string_view data = platform::trimBlanks(prd.cellData(prdRow::DepthUnits, kPrdSettingCol));
    return std::string(data.empty() ? platform::trimBlanks(prd.text(prdRow::DepthUnits, kPrdSettingCol)) : data);
}

// A typed From or To depth is put on the new file's sample grid: the nearest multiple of the
// Sample Rate, which is given in the unit written while the range is in the inputs' unit. It
// happens when the edit ends, so that a depth can be typed digit by digit. A text that is no
// number, or a Sample Rate of 0, is left as typed.
void snapDepthSetting(Grid& prd, const core::AppState& state, int row)
{
    double typed = 0;
    if (!platform::strictNumber(prd.text(row, kPrdSettingCol), typed))
        return;
    const std::string& written = prd.text(prdRow::DepthUnits, kPrdSettingCol);
    // In the range's unit to the nine decimals a depth is kept with: a rate converted into the
    // unit written (0.410104987 ft for 0.125 m) reads back as the length it was.
    const double step = platform::leadingNumber(
        core::formatDepthOrStep(std::abs(parseSampleRate(prd.text(prdRow::SampleRate, kPrdSettingCol), written)) *
                                functions::depthUnitFactor(written, rangeUnit(prd), state.unitLibrary)));
    if (step == 0 || !std::isfinite(step))
        return;
    prd.setText(row, kPrdSettingCol,
                core::trimZeros(platform::formatMask(nearestStepMultiple(typed, step), "0.00000000")));
}

// The row of the new file nearest `deepest` on the rows that run from `top` by the Sample Rate
// (read in the unit written, taken into the range's unit); a half step rounds away from the top.
double rowNearest(const Grid& prd, const core::TextTable& unitLibrary, double top, double deepest)
{
    const std::string& written = prd.text(prdRow::DepthUnits, kPrdSettingCol);
    const double step = std::abs(parseSampleRate(prd.text(prdRow::SampleRate, kPrdSettingCol), written)) *
                        functions::depthUnitFactor(written, rangeUnit(prd), unitLibrary);
    if (!(step > 0) || !std::isfinite(step) || !(deepest > top))
        return deepest;
    const double rows = std::floor((deepest - top) / step + 0.5 + 1e-9);
    return std::isfinite(rows) ? top + std::max(rows, 0.0) * step : deepest;
}

// The To row's cell data while To is the inputs': the text written, "|", the deepest depth.
std::string rangeMark(const std::string& written, double deepest)
{
    return written + "|" + depthCellText(deepest);
}

// The Sample Rate is a length in the unit written: when that unit changes, the rate is converted
// with it, so that the new file keeps the rows it had (0.1 m becomes 0.328084 ft, not 0.1 ft).
// Units the library cannot relate leave the rate as it stands.
void convertSampleRate(Grid& prd, const core::AppState& state, std::string_view unitBefore)
{
    const std::string& unit = prd.text(prdRow::DepthUnits, kPrdSettingCol);
    const functions::UnitConversion conversion = functions::unitConversion(unitBefore, unit, state.unitLibrary);
    if (!conversion.converts)
        return;
    const double rate = parseSampleRate(prd.text(prdRow::SampleRate, kPrdSettingCol), unitBefore);
    const double converted = rate * conversion.scale;
    if (rate == 0 || !std::isfinite(converted))
        return;
    const std::string text = core::formatDepthOrStep(converted);
    if (sampleRateChosen(prd))
        prd.setText(prdRow::SampleRate, kPrdSettingCol, text);
    else
        setSampleRateFromInputs(prd, text);
}

} // namespace

void setRangeFromInputs(Grid& prd, const core::TextTable& unitLibrary, double top, double deepest)
{
    prd.setText(prdRow::From, kPrdSettingCol, depthCellText(top));
    const std::string to = depthCellText(rowNearest(prd, unitLibrary, top, deepest));
    prd.setText(prdRow::To, kPrdSettingCol, to);
    prd.setCellData(prdRow::To, kPrdSettingCol, rangeMark(to, deepest));
}

void followRangeFromInputs(Grid& prd, const core::TextTable& unitLibrary)
{
    const std::string& mark = prd.cellData(prdRow::To, kPrdSettingCol);
    const std::size_t bar = mark.find('|');
    const std::string& to = prd.text(prdRow::To, kPrdSettingCol);
    double deepest = 0;
    double top = 0;
    if (bar == std::string::npos || mark.compare(0, bar, to) != 0 ||
        !platform::strictNumber(std::string_view(mark).substr(bar + 1), deepest) ||
        !platform::strictNumber(prd.text(prdRow::From, kPrdSettingCol), top))
        return;
    const std::string moved = depthCellText(rowNearest(prd, unitLibrary, top, deepest));
    prd.setText(prdRow::To, kPrdSettingCol, moved);
    prd.setCellData(prdRow::To, kPrdSettingCol, rangeMark(moved, deepest));
}

void setSampleRateFromInputs(Grid& prd, const std::string& text)
{
    prd.setText(prdRow::SampleRate, kPrdSettingCol, text);
    prd.setCellData(prdRow::SampleRate, kPrdSettingCol, text);
}

bool sampleRateChosen(const Grid& prd)
{
    const std::string& mark = prd.cellData(prdRow::SampleRate, kPrdSettingCol);
    return mark.empty() || mark != prd.text(prdRow::SampleRate, kPrdSettingCol);
}

void chooseSampleRate(Grid& prd)
{
    prd.setCellData(prdRow::SampleRate, kPrdSettingCol, {});
}

std::string_view sampleRateInches(std::string_view text)
{
    for (const SampleRateChoice& choice : kSampleRateChoices)
        if (choice.text == text)
            return choice.inches;
    return {};
}

double parseSampleRate(std::string_view text, std::string_view depthUnit)
{
    const std::size_t f = text.find_first_of("fF");
    if (f == std::string_view::npos)
        return platform::leadingNumber(text);
    const std::string unit = platform::toUpper(platform::trimBlanks(depthUnit));
    const bool metres = !unit.empty() && unit.find('F') == std::string::npos;
    if (metres) {
        if (const std::size_t open = text.find('(', f); open != std::string_view::npos)
            return platform::leadingNumber(text.substr(open + 1));
    }
    // The number token that ends just before the "f".
    std::size_t end = f;
    while (end > 0 && text[end - 1] == ' ')
        --end;
    std::size_t begin = end;
    while (begin > 0 && std::string_view("0123456789.+-eE").find(text[begin - 1]) != std::string_view::npos)
        --begin;
    const double feet = platform::leadingNumber(text.substr(begin, end - begin));
    return metres ? feet * 0.3048 : feet;
}

void fillPrd(Grid& prd, const core::AppState& state, const platform::Settings& settings)
{
    const platform::RedrawPause pause(prd);
    prd.clearAll();
    prd.setRows(kPrdRows);
    prd.setCols(kPrdCols);
    prd.setFixedRows(1);
    prd.setFixedCols(1);
    for (int r = 0; r < kPrdRows; ++r)
        prd.setRowHidden(r, false);

    for (int r = 0; r < kPrdRows; ++r)
        prd.setText(r, kPrdLabelCol, kLabels[std::size_t(r)]);
    prd.setText(prdRow::Heading, kPrdSettingCol, "Setting");
    prd.setText(prdRow::Heading, kPrdOptionCol, "Options");
    // The last column holds only the plain ASCII separator (row 27); it is named after it, so
    // that no column of the grid goes without a heading.
    prd.setText(prdRow::Heading, kPrdExtraCol, "Separator");

    prd.setText(prdRow::FormatDot, kPrdOptionCol, "User");
    prd.setText(prdRow::NullFill, kPrdSettingCol, "None");
    prd.setText(prdRow::ParsingOptions, kPrdSettingCol, "Auto (preferred)");
    prd.setText(prdRow::DivideFile, kPrdSettingCol, "None");

    prd.setCheckState(prdRow::ApplyTvd, kPrdSettingCol, CheckState::Unchecked);
    prd.setCheckState(prdRow::RenameDuplicates, kPrdSettingCol, storedRenameDups(settings));
    prd.setCheckState(prdRow::FillEmptyValDesc, kPrdSettingCol, checkedIf(state.fillCVal || state.fillCDESC));
    prd.setCheckState(prdRow::MergeParameters, kPrdSettingCol, checkedIf(slotUsed(state, 1)));
    for (int r : {prdRow::PlainAscii, prdRow::KeepInputDetails, prdRow::ApplyKvzFilter})
        prd.setCheckState(r, kPrdSettingCol, CheckState::Unchecked);

    prd.setRowHidden(prdRow::FilterFile, true);
    shadeAppearance(prd);
    prd.autoSizeCols(0, kPrdCols - 1, 100);
}

void checkFormatSpec(Grid& prd, const core::FormatSettings& format)
{
    prd.setRangeBackColor(prdRow::FormatDot, kPrdSettingCol, prdRow::DataDecimals, kPrdSettingCol, kWhite);
    const int dot = format.dotPos;
    const int value = format.valuePos;
    const int colon = format.colonPos;
    struct Rule {
        bool applies;
        int row;
        platform::Color color;
    };
    // In this order: the first rule that applies decides, so a warning never hides an error.
    const Rule rules[] = {
        {dot < 1, prdRow::FormatDot, kFormatErrorColor},
        {value < 1, prdRow::FormatValue, kFormatErrorColor},
        {colon < 1, prdRow::FormatColon, kFormatErrorColor},
        {value < dot + 2, prdRow::FormatValue, kFormatErrorColor},
        {colon < value + 2, prdRow::FormatColon, kFormatErrorColor},
        {dot < 5, prdRow::FormatDot, kFormatWarningColor},
        {value < 7, prdRow::FormatValue, kFormatWarningColor},
        {colon < 9, prdRow::FormatColon, kFormatWarningColor},
    };
    for (const Rule& rule : rules) {
        if (rule.applies) {
            prd.setBackColor(rule.row, kPrdSettingCol, rule.color);
            return;
        }
    }
}

std::string prdChoiceList(const Grid& prd, const core::AppState& state, int row, int col)
{
    if (col == kPrdSettingCol)
        return settingColumnList(state, row);
    const bool plainAscii = prd.checkState(prdRow::PlainAscii, kPrdSettingCol) == CheckState::Checked;
    if (col == kPrdOptionCol) {
        if (row == prdRow::From || row == prdRow::To)
            return "Min|Max|Fit";
        if (row == prdRow::FormatDot)
            return formatSources(state);
        if (row == prdRow::PlainAscii && plainAscii)
            return "No Header|MNEM|MNEM.UNIT|One line each";
    }
    if (col == kPrdExtraCol && row == prdRow::PlainAscii && plainAscii)
        return "Space|Tab|Comma";
    return {};
}

void prdBeforeEdit(Grid& prd, const core::AppState& state, int row, int col)
{
    prd.setEditList(prdChoiceList(prd, state, row, col));
}

void prdAfterEdit(Grid& prd, core::AppState& state, platform::Settings& settings, int row, int col,
                  std::string_view depthUnitBefore)
{
    if ((row == prdRow::From || row == prdRow::To) && col == kPrdSettingCol) {
        snapDepthSetting(prd, state, row);
        followRangeFromInputs(prd, state.unitLibrary);
    } else if (row == prdRow::DepthUnits && col == kPrdSettingCol) {
        convertSampleRate(prd, state, depthUnitBefore);
        followRangeFromInputs(prd, state.unitLibrary);
    } else if (row == prdRow::SampleRate && col == kPrdSettingCol) {
        followRangeFromInputs(prd, state.unitLibrary);
    } else if (row >= prdRow::FormatDot && row <= prdRow::DataDecimals) {
        if (col == kPrdSettingCol)
            takeFormatSetting(prd, state, row);
        checkFormatSpec(prd, state);
    } else if (row == prdRow::RenameDuplicates && col == kPrdSettingCol) {
        const bool checked = prd.checkState(row, col) == CheckState::Checked;
        core::saveSetting(settings, core::key::renameDups, checked ? "1" : "2");
    }
}

std::vector<platform::Connection> connectSettingsGrid(Grid& prd, core::AppState& state, platform::Settings& settings)
{
    std::vector<platform::Connection> links;
    // The depth unit as the edit found it, for the Sample Rate to be converted from.
    auto unitBefore = std::make_shared<std::string>();
    links.push_back(prd.beforeEdit.connect([&prd, &state, unitBefore](int row, int col, bool&) {
        *unitBefore = prd.text(prdRow::DepthUnits, kPrdSettingCol);
        prdBeforeEdit(prd, state, row, col);
    }));
    links.push_back(prd.afterEdit.connect([&prd, &state, &settings, unitBefore](int row, int col) {
        prdAfterEdit(prd, state, settings, row, col, *unitBefore);
    }));
    return links;
}

} // namespace corvalet::manipulate

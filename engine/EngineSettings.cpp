// Reading the combine run's settings from the output-settings grid prd, and the depths of the new
// file's grid.
#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "engine/ChannelSteps.h"
#include "engine/CombineParts.h"
#include "engine/DepthMapping.h"
#include "functions/UnitConversion.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/Editor.h"
#include "manipulate/InputSlots.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Grid.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace corvalet::engine {

namespace prdRow = manipulate::prdRow;
using manipulate::kPrdSettingCol;
using platform::CheckState;

double depthLimitFromText(std::string_view text, double low, double high)
{
    if (low > high)
        std::swap(low, high);
    const bool greater = text.find('>') != std::string_view::npos;
    const bool less = text.find('<') != std::string_view::npos;
    std::string rest;
    for (char c : text)
        if (c != '=' && c != '>' && c != '<')
            rest += c;
    const std::string_view number = platform::trimBlanks(rest);
    double value = 0;
    const bool hasNumber = platform::strictNumber(number, value);
    if (!hasNumber)
        value = platform::leadingNumber(number);
    if (greater == less) // no bounding operator ("=", none, or both)
        return value;
    if (greater)
        return hasNumber ? std::clamp(value, low, high) : low;
    return hasNumber ? std::clamp(value, low, high) : high;
}

int stepDecimals(double step)
{
    return platform::decimalPlaces(std::fabs(step));
}

int columnWidthFor(double value, int decimals)
{
    std::string text;
    platform::appendFixed(text, value, decimals);
    return static_cast<int>(text.size()) + 1;
}

namespace combine {

namespace {

const std::string& cell(const platform::Grid& prd, int row, int col = kPrdSettingCol)
{
    return prd.text(row, col);
}

bool checked(const platform::Grid& prd, int row)
{
    return prd.checkState(row, kPrdSettingCol) == CheckState::Checked;
}

bool metric(std::string_view unit)
{
    const std::string u = platform::toUpper(platform::trimBlanks(unit));
    return !u.empty() && u.find('F') == std::string::npos;
}

} // namespace

core::Result readSettings(Run& run)
{
    core::AppState& state = run.state;
    const platform::Grid& prd = run.prd;
    Settings& s = run.settings;

    s.headerSlot = manipulate::headerSourceSlot(state, cell(prd, prdRow::HeaderFile));
    if (s.headerSlot < 0)
        return run.fail(runError::InvalidSetting, "There is no input file to combine: load a LAS file first.");
    s.depthUnit = std::string(platform::trimBlanks(cell(prd, prdRow::DepthUnits)));
    s.runDepthUnit = std::string(platform::trimBlanks(prd.cellData(prdRow::DepthUnits, kPrdSettingCol)));
    if (s.runDepthUnit.empty())
        s.runDepthUnit = s.depthUnit;

    // The operators bound the range by the header file's data, in the unit the range is given in.
    const core::FileInfoRec& header = state.fileInfo[std::size_t(s.headerSlot)];
    const double headerFactor = manipulate::inputDepthFactor(header, s.runDepthUnit, state.unitLibrary);
    const double low = std::min(header.firstDataDepth, header.lastDataDepth) / headerFactor;
    const double high = std::max(header.firstDataDepth, header.lastDataDepth) / headerFactor;
    s.from = depthLimitFromText(cell(prd, prdRow::From), low, high);
    s.to = depthLimitFromText(cell(prd, prdRow::To), low, high);
    s.low = std::min(s.from, s.to);
    s.high = std::max(s.from, s.to);
    s.depthFactor = functions::depthUnitFactor(s.depthUnit, s.runDepthUnit, state.unitLibrary);
    // The inclinometry table keeps its depths in feet.
    s.tvdFactor = metric(s.runDepthUnit) ? 0.3048 : 1.0;

    // The Sample Rate is in the unit written; it is kept as a number text and read back from
    // there, with every decimal the step has (a step cut to four decimals would move the rows).
    // A step the user chose may leave samples out, as chosen; the inputs' default may not.
    s.stepChosen = manipulate::sampleRateChosen(prd);
    const double rate = std::fabs(manipulate::parseSampleRate(cell(prd, prdRow::SampleRate), s.depthUnit));
    if (s.stepChosen)
        run.prd.setText(prdRow::SampleRate, kPrdSettingCol, core::formatDepthOrStep(rate));
    else
        manipulate::setSampleRateFromInputs(run.prd, core::formatDepthOrStep(rate));
    s.writtenStep = std::fabs(platform::leadingNumber(cell(prd, prdRow::SampleRate)));
    s.step = s.writtenStep * s.depthFactor;

    s.deepToShallow = platform::equalsNoCase(platform::trimBlanks(cell(prd, prdRow::Direction)), "Deep to Shallow");
    s.depthOffset = platform::leadingNumber(cell(prd, prdRow::DepthOffset));
    s.wrap = platform::equalsNoCase(platform::trimBlanks(cell(prd, prdRow::Wrap)), "Yes");
    // The ~W keeps the header file's layout: LAS 1.2's for a 1.2 file, LAS 2.0's (the value
    // before the colon) for any other, whose readers must be told so.
    const double version = platform::leadingNumber(cell(prd, prdRow::Vers));
    s.vers = version >= 1 && version < 2 ? "1.2" : "2.00";

    s.nullText = std::string(platform::trimBlanks(cell(prd, prdRow::Null)));
    if (s.nullText.empty())
        s.nullText = "-999.25";
    if (!platform::strictNumber(s.nullText, s.nullValue))
        return run.fail(runError::InvalidSetting, "The Null setting " + platform::quotedValue(s.nullText) +
                                                      " is not a number; the new file needs a number for its "
                                                      "missing samples.");

    const std::string& parsing = cell(prd, prdRow::ParsingOptions);
    if (platform::startsWithNoCase(platform::trimBlanks(parsing), "Auto"))
        s.columnWidth = 0;
    else
        s.columnWidth =
            int(std::max<std::int64_t>(0, platform::roundHalfEven(platform::leadingNumber(
                                              cell(prd, prdRow::ParsingOptions, manipulate::kPrdParsingWidthCol)))));

    s.technique = nullFillTechniqueFromName(platform::trimBlanks(cell(prd, prdRow::NullFill)));
    s.plainAscii = checked(prd, prdRow::PlainAscii);
    s.asciiStyle = std::string(platform::trimBlanks(cell(prd, prdRow::PlainAscii, manipulate::kPrdAsciiHeaderCol)));
    s.asciiSeparator =
        std::string(platform::trimBlanks(cell(prd, prdRow::PlainAscii, manipulate::kPrdAsciiSeparatorCol)));
    s.fixedColumns = !s.plainAscii || platform::equalsNoCase(s.asciiSeparator, "Space");
    s.mergeParameters = checked(prd, prdRow::MergeParameters);
    s.kvz = kvzFilterRequested(prd);
    s.tvd = checked(prd, prdRow::ApplyTvd) && state.tvdTable.contains(0, 0) && state.tvdTable(0, 0) > 0;
    s.width = state.dataWidth;
    s.decimals = state.dataDecimals;

    const std::string indexKind = manipulate::indexKind(s.runDepthUnit, state.unitLibrary);
    s.lengthIndex = indexKind == manipulate::kLengthIndexKind;
    if (!s.lengthIndex) {
        // The header file's index curve as it is: its unit, value and description, and its
        // mnemonic where LAS allows it to an index; an index of another name (ETIM) is TIME, or
        // INDEX when it is no time, which readers take for the index it is.
        s.indexMnemonic = indexKind == manipulate::kTimeIndexKind ? "TIME" : "INDEX";
        const std::vector<core::CurveInfoRec>& curves = state.curveInfo[std::size_t(s.headerSlot)];
        if (!curves.empty()) {
            const std::string mnemonic = platform::toUpper(manipulate::writtenMnemonic(curves.front().mnem));
            for (const char* allowed : {"DEPT", "DEPTH", "TIME", "INDEX"})
                if (mnemonic == allowed)
                    s.indexMnemonic = mnemonic;
            s.indexValue = curves.front().value;
            s.indexDescription = curves.front().descr;
        }
    }

    run.channels = manipulate::outputChannels(run.srd4, prd, s.indexMnemonic);
    return core::Result::done();
}

namespace {

// "ETIM (S) of time.las": an input's index curve, its unit and its file.
std::string indexOf(const core::AppState& state, int slot)
{
    const core::FileInfoRec& input = state.fileInfo[std::size_t(slot)];
    const std::vector<core::CurveInfoRec>& curves = state.curveInfo[std::size_t(slot)];
    std::string mnemonic = curves.empty() ? std::string() : std::string(platform::trimBlanks(curves.front().mnem));
    if (mnemonic.empty())
        mnemonic = "index";
    const std::string_view unit = platform::trimBlanks(input.rangeUnit);
    return mnemonic + (unit.empty() ? std::string() : " (" + std::string(unit) + ")") + " of " +
           core::fileNameOfPath(input.filePath);
}

std::string kindText(const std::string& kind)
{
    return kind == manipulate::kLengthIndexKind ? "a depth"
           : kind == manipulate::kTimeIndexKind ? "a time"
                                                : "measured in " + kind;
}

} // namespace

core::Result checkIndexKinds(Run& run)
{
    const core::AppState& state = run.state;
    const Settings& s = run.settings;
    int first = -1;
    std::string kind;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
        if (input.filePath.empty())
            continue;
        const std::string its =
            manipulate::indexKind(manipulate::inputDepthUnit(input, state.unitLibrary), state.unitLibrary);
        if (first < 0) {
            first = k;
            kind = its;
            continue;
        }
        if (its != kind)
            return run.fail(runError::InvalidSetting,
                            "A new file has one index, and the inputs' indexes measure different things: " +
                                indexOf(state, first) + " is " + kindText(kind) + ", " + indexOf(state, k) + " is " +
                                kindText(its) + ". Combine files of one kind of index only.");
    }
    // The unit written and the unit the range is given in are both of the index's kind.
    for (const std::string& unit : {s.depthUnit, s.runDepthUnit}) {
        const std::string its = manipulate::indexKind(unit, state.unitLibrary);
        if (first < 0 || its == kind)
            continue;
        return run.fail(runError::InvalidSetting,
                        "The index of " + indexOf(state, first) + " is " + kindText(kind) +
                            ", but the new file's index unit " + unit + " is " + kindText(its) +
                            ". Give the new file a unit of its index's kind (" +
                            manipulate::inputDepthUnit(state.fileInfo[std::size_t(first)], state.unitLibrary) + ").");
    }
    if (s.tvd && !s.lengthIndex)
        return run.fail(runError::InvalidSetting, "True vertical depths are made from measured depths, but the index "
                                                  "of " +
                                                      indexOf(state, first) + " is " + kindText(kind) +
                                                      ". Uncheck Apply TVD for this file.");
    return core::Result::done();
}

void computeDepths(Run& run)
{
    const Settings& s = run.settings;
    run.depths.assign(static_cast<std::size_t>(run.rows) + 1, 0.0);
    for (int r = 1; r <= run.rows; ++r)
        run.depths[std::size_t(r)] = s.low + (r - 1) * s.step + s.depthOffset;
    const std::span<double> depths(run.depths.data() + 1, static_cast<std::size_t>(run.rows));
    if (s.tvd)
        mapOutputDepths(run.state.tvdTable, depths, s.tvdFactor);
    functions::applyDepthUnitFactor(depths, s.depthFactor);
}

} // namespace combine

} // namespace corvalet::engine

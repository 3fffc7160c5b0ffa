#include "manipulate/InputSlots.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "functions/Library.h"
#include "functions/UnitConversion.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace corvalet::manipulate {

namespace {

bool slotUsed(const core::InputData& inputs, int slot)
{
    return slot >= 0 && slot < kInputSlotCount && !inputs.fileInfo[std::size_t(slot)].filePath.empty();
}

// A quotient that floating point leaves a hair off a whole number still counts as whole.
bool isWhole(double q)
{
    return std::abs(q - std::round(q)) <= 1e-9 * std::max(1.0, std::abs(q));
}

} // namespace

platform::Color slotColor(const core::ConstantTables& constants, int slot)
{
    return platform::Color(std::uint32_t(constants.fileColors[std::size_t(slot)]));
}

int curveCount(const std::vector<core::CurveInfoRec>& curves)
{
    return curves.empty() ? 0 : int(curves.size()) - 1;
}

int slotCurveCount(const core::InputData& inputs, int slot)
{
    return slotUsed(inputs, slot) ? curveCount(inputs.curveInfo[std::size_t(slot)]) : 0;
}

int slotColumnOffset(const core::InputData& inputs, int slot)
{
    int offset = 0;
    for (int k = 0; k < slot && k < kInputSlotCount; ++k)
        offset += slotCurveCount(inputs, k);
    return offset;
}

int totalCurveCount(const core::InputData& inputs)
{
    return slotColumnOffset(inputs, kInputSlotCount);
}

int headerSourceSlot(const core::InputData& inputs, std::string_view namedPath)
{
    const std::string_view wanted = platform::trimBlanks(namedPath);
    if (!wanted.empty())
        for (int k = 0; k < kInputSlotCount; ++k)
            if (slotUsed(inputs, k) && core::sameFile(inputs.fileInfo[std::size_t(k)].filePath, std::string(wanted)))
                return k;
    for (int k = 0; k < kInputSlotCount; ++k)
        if (slotUsed(inputs, k))
            return k;
    return -1;
}

std::string outputDepthUnit(std::string_view rangeUnit)
{
    for (std::string_view kept : {"FT", "F", "M"})
        if (platform::equalsNoCase(rangeUnit, kept))
            return std::string(rangeUnit);
    if (!rangeUnit.empty() && (rangeUnit.front() == 'M' || rangeUnit.front() == 'm'))
        return "M";
    return "F";
}

std::string inputDepthUnit(const core::FileInfoRec& file, const core::TextTable& unitLibrary)
{
    const std::string_view unit = platform::trimBlanks(file.rangeUnit);
    const auto entry = functions::findUnit(unit, unitLibrary);
    const auto metre = functions::findUnit("M", unitLibrary);
    if (entry && metre && platform::equalsNoCase(entry->group, metre->group))
        return std::string(unit);
    return outputDepthUnit(unit);
}

double inputDepthFactor(const core::FileInfoRec& file, std::string_view runUnit, const core::TextTable& unitLibrary)
{
    // depthUnitFactor gives what a depth in its second unit is divided by to be in its first.
    return functions::depthUnitFactor(runUnit, inputDepthUnit(file, unitLibrary), unitLibrary);
}

bool overallDepthRangeIn(const core::AppState& state, std::string_view runUnit, double& top, double& bottom)
{
    bool any = false;
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(state, k))
            continue;
        const core::FileInfoRec& f = state.fileInfo[std::size_t(k)];
        const double factor = inputDepthFactor(f, runUnit, state.unitLibrary);
        const double low = f.lowDepth / factor;
        const double high = f.highDepth / factor;
        top = any ? std::min(top, low) : low;
        bottom = any ? std::max(bottom, high) : high;
        any = true;
    }
    return any;
}

double finestInputStep(const core::AppState& state, std::string_view runUnit)
{
    double finest = 0;
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(state, k))
            continue;
        const core::FileInfoRec& f = state.fileInfo[std::size_t(k)];
        const double step = std::abs(f.step / inputDepthFactor(f, runUnit, state.unitLibrary));
        if (step > 0 && std::isfinite(step) && (finest == 0 || step < finest))
            finest = step;
    }
    return finest;
}

std::string loadedDepthUnit(const core::InputData& inputs)
{
    std::string shared;
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(inputs, k))
            continue;
        const std::string unit = outputDepthUnit(inputs.fileInfo[std::size_t(k)].rangeUnit);
        const std::string letter = platform::equalsNoCase(unit.substr(0, 1), "M") ? "M" : "F";
        if (!shared.empty() && shared != letter)
            return {};
        shared = letter;
    }
    return shared;
}

std::string outputVersText(std::string_view versText)
{
    const double version = platform::leadingNumber(versText);
    if (version == 2.0)
        return "2.0";
    if (version == 1.2)
        return "1.2";
    return std::string(versText);
}

std::string outputDirection(const core::FileInfoRec& file)
{
    return file.strt - file.stop >= 0 ? "Deep to Shallow" : "Shallow to Deep";
}

double computeNearestDepth(double depth, const core::FileInfoRec& file)
{
    double result = depth;
    if (file.step != 0 && !isWhole((depth - file.strt) / file.step))
        result = double(platform::roundHalfEven(depth / file.step)) * file.step;
    if (result < file.lowDepth)
        result = file.lowDepth;
    if (result > file.highDepth)
        result = file.highDepth;
    return result;
}

double nearestStepMultiple(double x, double step)
{
    if (step == 0)
        return x;
    const double lo = double(platform::intFloor(x / step)) * step;
    const double hi = lo + step;
    return std::abs(x - hi) < std::abs(x - lo) ? hi : lo;
}

CoveragePicture coveragePicture(const core::AppState& state)
{
    CoveragePicture picture;
    double top = 0;
    double bottom = 0;
    bool any = false;
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(state, k))
            continue;
        const core::FileInfoRec& f = state.fileInfo[std::size_t(k)];
        top = any ? std::min(top, f.lowDepth) : f.lowDepth;
        bottom = any ? std::max(bottom, f.highDepth) : f.highDepth;
        any = true;
    }
    if (!any)
        return picture;
    picture.scaleTop = top;
    picture.scaleHeight = bottom > top ? bottom - top : 1.0;
    constexpr double bands[kInputSlotCount][2] = {{1, 9}, {10, 19}, {20, 29}, {30, 39}};
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(state, k))
            continue;
        const core::FileInfoRec& f = state.fileInfo[std::size_t(k)];
        const std::int32_t color = state.fileColors[std::size_t(k)];
        picture.lines.push_back({k, f.lowDepth, 0, 40, color});
        picture.lines.push_back({k, f.highDepth, 0, 40, color});
    }
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(state, k))
            continue;
        const core::FileInfoRec& f = state.fileInfo[std::size_t(k)];
        picture.boxes.push_back(
            {k, bands[k][0], bands[k][1], f.lowDepth, f.highDepth, state.fileColors[std::size_t(k)], 0});
    }
    return picture;
}

} // namespace corvalet::manipulate

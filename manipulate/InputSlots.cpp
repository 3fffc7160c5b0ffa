#include "manipulate/InputSlots.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/IndexUnits.h"
#include "core/TextUtils.h"
#include "functions/Library.h"
#include "functions/UnitConversion.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvalet::manipulate {

namespace {

// A quotient that floating point leaves a hair off a whole number still counts as whole.
bool isWhole(double q)
{
    return std::abs(q - std::round(q)) <= 1e-9 * std::max(1.0, std::abs(q));
}

} // namespace

bool slotUsed(const core::InputData& inputs, int slot)
{
    return slot >= 0 && slot < kInputSlotCount && !inputs.fileInfo[std::size_t(slot)].filePath.empty();
}

bool anySlotUsed(const core::InputData& inputs)
{
    for (int k = 0; k < kInputSlotCount; ++k)
        if (slotUsed(inputs, k))
            return true;
    return false;
}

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

std::string lengthUnit(std::string_view unit, const core::TextTable& unitLibrary)
{
    unit = platform::trimBlanks(unit);
    if (unit.empty())
        return {};
    const auto metre = functions::findUnit("M", unitLibrary);
    const auto libraryLength = [&](std::string_view name) {
        const auto entry = functions::findUnit(name, unitLibrary);
        return entry && metre && platform::equalsNoCase(entry->group, metre->group);
    };
    if (libraryLength(unit))
        return std::string(unit);
    // A spelling that files write for a length the library names otherwise: "FEET" is its "F".
    const core::IndexUnit known = core::indexUnitOf(unit);
    if (known.isLength() && libraryLength(known.symbol))
        return known.symbol;
    return {};
}

std::string indexKind(std::string_view unit, const core::TextTable& unitLibrary)
{
    unit = platform::trimBlanks(unit);
    if (unit.empty() || !lengthUnit(unit, unitLibrary).empty())
        return std::string(kLengthIndexKind);
    if (core::indexUnitOf(unit).isTime())
        return std::string(kTimeIndexKind);
    if (const auto entry = functions::findUnit(unit, unitLibrary))
        return platform::toUpper(entry->group);
    return platform::toUpper(unit);
}

double unitRatio(std::string_view from, std::string_view to, const core::TextTable& unitLibrary)
{
    from = platform::trimBlanks(from);
    to = platform::trimBlanks(to);
    if (from.empty() || platform::equalsNoCase(from, to))
        return 1.0;
    const std::string fromLength = lengthUnit(from, unitLibrary);
    const std::string toLength = lengthUnit(to, unitLibrary);
    const auto a = functions::findUnit(fromLength.empty() ? from : std::string_view(fromLength), unitLibrary);
    const auto b = functions::findUnit(toLength.empty() ? to : std::string_view(toLength), unitLibrary);
    if (!a || !b || !platform::equalsNoCase(a->group, b->group) || a->offset != 0 || b->offset != 0)
        return 0;
    // The library holds how many of a unit make its group's own: a value in `from` is that many
    // of `from` over the group's unit.
    const double ratio = b->factor / a->factor;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 0;
}

std::string inputDepthUnit(const core::FileInfoRec& file, const core::TextTable& unitLibrary)
{
    const std::string_view unit = platform::trimBlanks(file.rangeUnit);
    if (unit.empty())
        return outputDepthUnit(unit);
    if (std::string length = lengthUnit(unit, unitLibrary); !length.empty())
        return length;
    return std::string(unit);
}

double inputDepthFactor(const core::FileInfoRec& file, std::string_view runUnit, const core::TextTable& unitLibrary)
{
    // depthUnitFactor gives what a depth in its second unit is divided by to be in its first.
    return functions::depthUnitFactor(runUnit, inputDepthUnit(file, unitLibrary), unitLibrary);
}

bool overallDepthRangeIn(const core::InputData& inputs, const core::TextTable& unitLibrary, std::string_view runUnit,
                         double& top, double& bottom)
{
    bool any = false;
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(inputs, k))
            continue;
        const core::FileInfoRec& f = inputs.fileInfo[std::size_t(k)];
        const double factor = inputDepthFactor(f, runUnit, unitLibrary);
        const double low = f.lowDepth / factor;
        const double high = f.highDepth / factor;
        top = any ? std::min(top, low) : low;
        bottom = any ? std::max(bottom, high) : high;
        any = true;
    }
    return any;
}

double finestInputStep(const core::InputData& inputs, const core::TextTable& unitLibrary, std::string_view runUnit)
{
    double finest = 0;
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(inputs, k))
            continue;
        const core::FileInfoRec& f = inputs.fileInfo[std::size_t(k)];
        const double step = std::abs(f.step / inputDepthFactor(f, runUnit, unitLibrary));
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
    return version >= 1 && version < 2 ? "1.2" : "2.0";
}

std::string laterVersionRemark(std::string_view versText)
{
    const double version = platform::leadingNumber(versText);
    if (version < 3)
        return {};
    return " It is a LAS " + platform::formatMask(version, "0.0") +
           " file: Corvalet reads LAS 1.2 and 2.0, and of a later version what it shares with them (the ~Version, "
           "~Well, ~Curve, ~Parameter and ~Other sections and numbers in ~A).";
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

std::string depthCellText(double depth)
{
    return core::trimZeros(platform::formatMask(depth, "0.000000000"));
}

double nearestStepMultiple(double x, double step)
{
    if (step == 0)
        return x;
    const double lo = double(platform::intFloor(x / step)) * step;
    const double hi = lo + step;
    return std::abs(x - hi) < std::abs(x - lo) ? hi : lo;
}

CoveragePicture coveragePicture(const core::InputData& inputs, const core::ConstantTables& constants)
{
    CoveragePicture picture;
    double top = 0;
    double bottom = 0;
    bool any = false;
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(inputs, k))
            continue;
        const core::FileInfoRec& f = inputs.fileInfo[std::size_t(k)];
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
        if (!slotUsed(inputs, k))
            continue;
        const core::FileInfoRec& f = inputs.fileInfo[std::size_t(k)];
        const std::int32_t color = constants.fileColors[std::size_t(k)];
        picture.lines.push_back({k, f.lowDepth, 0, 40, color});
        picture.lines.push_back({k, f.highDepth, 0, 40, color});
    }
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (!slotUsed(inputs, k))
            continue;
        const core::FileInfoRec& f = inputs.fileInfo[std::size_t(k)];
        picture.boxes.push_back(
            {k, bands[k][0], bands[k][1], f.lowDepth, f.highDepth, constants.fileColors[std::size_t(k)], 0});
    }
    return picture;
}

} // namespace corvalet::manipulate

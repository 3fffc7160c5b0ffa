#include "functions/UnitConversion.h"

#include "functions/Library.h"
#include "functions/Samples.h"
#include "platform/Text.h"

#include <cmath>

namespace corvalet::functions {

namespace {

using platform::equalsNoCase;
using platform::trimBlanks;

// The factor and offset of `from` and `to` when both are known units of one group.
bool sameGroupUnits(std::string_view from, std::string_view to, const core::TextTable& unitLibrary, UnitEntry& a,
                    UnitEntry& b)
{
    const auto fromEntry = findUnit(from, unitLibrary);
    const auto toEntry = findUnit(to, unitLibrary);
    if (!fromEntry || !toEntry || !equalsNoCase(fromEntry->group, toEntry->group))
        return false;
    a = *fromEntry;
    b = *toEntry;
    return true;
}

} // namespace

UnitConversion unitConversion(std::string_view fromUnit, std::string_view toUnit, const core::TextTable& unitLibrary)
{
    fromUnit = trimBlanks(fromUnit);
    toUnit = trimBlanks(toUnit);
    if (fromUnit.empty() || toUnit.empty() || equalsNoCase(toUnit, "<none>") || equalsNoCase(fromUnit, toUnit))
        return {};
    UnitEntry from;
    UnitEntry to;
    if (!sameGroupUnits(fromUnit, toUnit, unitLibrary, from, to))
        return {};
    // written = ((value - offset(from)) / factor(from)) x factor(to) + offset(to), folded into one
    // multiply and add per sample.
    const double scale = to.factor / from.factor;
    const double shift = to.offset - from.offset * scale;
    if (!std::isfinite(scale) || !std::isfinite(shift) || (scale == 1.0 && shift == 0.0))
        return {};
    return {scale, shift, true};
}

void convertSamples(const UnitConversion& conversion, std::span<double> samples)
{
    if (!conversion.converts)
        return;
    const double scale = conversion.scale;
    const double shift = conversion.shift;
    for (double& x : samples) {
        if (!isNullSample(x))
            x = finiteOrNull(x * scale + shift);
    }
}

double depthUnitFactor(std::string_view writtenUnitText, std::string_view runDepthUnit,
                       const core::TextTable& unitLibrary)
{
    const std::size_t caret = writtenUnitText.rfind('^');
    const std::string_view written =
        trimBlanks(caret == std::string_view::npos ? writtenUnitText : writtenUnitText.substr(caret + 1));
    const std::string_view run = trimBlanks(runDepthUnit);
    if (written.empty() || run.empty() || equalsNoCase(written, run))
        return 1.0;
    UnitEntry runEntry;
    UnitEntry writtenEntry;
    if (!sameGroupUnits(run, written, unitLibrary, runEntry, writtenEntry))
        return 1.0;
    const double factor = 1.0 / (writtenEntry.factor / runEntry.factor);
    return std::isfinite(factor) && factor != 0 ? factor : 1.0;
}

void applyDepthUnitFactor(std::span<double> depths, double factor)
{
    if (factor == 1.0 || factor == 0 || !std::isfinite(factor))
        return;
    for (double& d : depths)
        d /= factor;
}

} // namespace corvalet::functions

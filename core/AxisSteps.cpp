#include "core/AxisSteps.h"

#include <cmath>

namespace corvalet::core {

namespace {

// What a sum of decimal steps may be off by, relative to the step.
constexpr double kSlack = 1e-9;

} // namespace

double roundStep(double span, int parts, StepRounding rounding)
{
    if (!(span > 0) || !std::isfinite(span) || parts < 1)
        return 1;
    const double raw = span / parts;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    if (rounding == StepRounding::Nearest) {
        const double fraction = raw / decade;
        return (fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10) * decade;
    }
    // A span that came out a hair above a round multiple (0.1 + 0.2) still takes that step.
    for (const double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw * (1 - kSlack))
            return m * decade;
    return 10 * decade;
}

std::vector<double> stepMultiples(double low, double high, double step)
{
    std::vector<double> out;
    if (!(step > 0) || !std::isfinite(low) || !std::isfinite(high))
        return out;
    const double last = std::floor(high / step + kSlack);
    // Adding 0.0 makes a multiple that came out as -0 a plain 0.
    for (double k = std::ceil(low / step - kSlack); k <= last; ++k)
        out.push_back(k * step + 0.0);
    return out;
}

std::vector<double> roundTicks(double low, double high, int wanted)
{
    if (!(high > low) || wanted < 1)
        return {};
    return stepMultiples(low, high, roundStep(high - low, wanted));
}

} // namespace corvalet::core

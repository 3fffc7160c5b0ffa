/*
 * Maps curve values onto a track's width and picks a track's default scale, its grid lines and the
 * texts of its scale ends and axis labels. ValueRange gathers the extent of the samples,
 * defaultScale turns that extent into a linear or logarithmic TrackScale, and gridLines and the
 * plot place values through TrackScale::fraction. The texts come from std::to_chars, so they do
 * not depend on the locale.
 */
#include "viewer/TrackScale.h"

#include "core/AxisSteps.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace corvalet::viewer {

namespace {

// fraction returns this for a gap, and for any value that has no place on the scale.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Drops separators and upper-cases the unit, so "ohm.m" and "Ohm-M" both become "OHMM".
std::string normalisedUnit(std::string_view unit)
{
    std::string out;
    for (const char c : unit)
        if (c != '.' && c != '-' && c != '_' && c != '/' && c != ' ')
            out += platform::upperAscii(c);
    return out;
}

} // namespace

double TrackScale::fraction(double value) const
{
    if (std::isnan(value))
        return kNaN;
    if (kind == ScaleKind::Logarithmic) {
        // Example: left 0.1, right 1000, value 10 gives log10(100)/log10(10000) = 2/4 = 0.5.
        if (!(value > 0) || !(left > 0) || !(right > left))
            return kNaN;
        return std::log10(value / left) / std::log10(right / left);
    }
    if (!(right > left))
        return kNaN;
    return (value - left) / (right - left);
}

bool isResistivityCurve(std::string_view mnem, std::string_view unit)
{
    // The unit is checked before the mnemonic: an ohm unit always wins, and a conductivity unit
    // rules out a resistivity mnemonic.
    if (normalisedUnit(unit).starts_with("OHM"))
        return true;
    if (platform::containsNoCase(unit, "MHO") || platform::containsNoCase(unit, "S/M"))
        return false;
    static constexpr std::array<std::string_view, 11> prefixes{"RES", "ILD", "ILM", "LLD",  "LLS", "MSFL",
                                                               "SFL", "MLL", "RXO", "RILD", "RILM"};
    static constexpr std::array<std::string_view, 6> whole{"RT", "RD", "RS", "RM", "LN", "SN"};
    const std::string_view m = platform::trimBlanks(mnem);
    for (const std::string_view p : prefixes)
        if (platform::startsWithNoCase(m, p))
            return true;
    for (const std::string_view w : whole)
        if (platform::equalsNoCase(m, w))
            return true;
    return false;
}

void ValueRange::include(double value)
{
    if (std::isnan(value))
        return;
    if (!any) {
        any = true;
        low = high = value;
    } else {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // A lowPositive of 0 means no positive value has been seen, so the first positive value sets
    // it.
    if (value > 0 && (lowPositive == 0 || value < lowPositive))
        lowPositive = value;
}

void ValueRange::include(const ValueRange& other)
{
    if (!other.any)
        return;
    include(other.low);
    include(other.high);
    // The other range's low may be negative, so its smallest positive value is passed on by
    // itself.
    if (other.lowPositive > 0)
        include(other.lowPositive);
}

ValueRange valueRange(const std::vector<double>& values)
{
    ValueRange r;
    for (const double v : values)
        r.include(v);
    return r;
}

TrackScale defaultScale(ScaleKind kind, const ValueRange& range)
{
    TrackScale s;
    s.kind = kind;
    if (kind == ScaleKind::Logarithmic) {
        if (!(range.lowPositive > 0)) {
            s.left = 0.1;
            s.right = 1000;
            return s;
        }
        // The tolerances keep exact powers of ten in their own decade. Example: lowPositive 0.2
        // and high 50 give a = -1 and b = 2, so the scale runs from 0.1 to 100.
        const double a = std::floor(std::log10(range.lowPositive) + 1e-9);
        double b = std::ceil(std::log10(range.high) - 1e-9);
        // A single value such as 10 gives a = b = 1, which widens to 10 to 100.
        if (b <= a)
            b = a + 1;
        s.left = std::pow(10.0, a);
        s.right = std::pow(10.0, b);
        return s;
    }
    if (!range.any) {
        s.left = 0;
        s.right = 1;
        return s;
    }
    double low = range.low;
    double high = range.high;
    if (!(high > low)) {
        // A flat curve at 50 becomes 45 to 55. One at 0 becomes -1 to 1, because a tenth of zero
        // would still be flat.
        const double half = low == 0 ? 1 : std::abs(low) * 0.1;
        low -= half;
        high += half;
    }
    const double step = core::roundStep(high - low, 5);
    // Example: with a step of 10, low 3 and high 47 become 0 and 50.
    s.left = std::floor(low / step + 1e-9) * step;
    s.right = std::ceil(high / step - 1e-9) * step;
    if (!(s.right > s.left))
        s.right = s.left + step;
    return s;
}

std::vector<GridLine> gridLines(const TrackScale& scale)
{
    std::vector<GridLine> lines;
    if (!(scale.right > scale.left))
        return lines;
    if (scale.kind == ScaleKind::Logarithmic) {
        if (!(scale.left > 0))
            return lines;
        // Covers every decade that touches the scale. Marks past the ends are dropped by the
        // fraction test below; for example, 2000 on a 0.1 to 1000 scale.
        const double first = std::floor(std::log10(scale.left));
        const double last = std::ceil(std::log10(scale.right));
        for (double d = first; d <= last; ++d) {
            const double decade = std::pow(10.0, d);
            for (int m = 1; m <= 9; ++m) {
                const double f = scale.fraction(m * decade);
                // The tolerance keeps the edge marks despite log rounding, and the clamp pins them
                // to 0 or 1.
                if (f >= -1e-9 && f <= 1 + 1e-9)
                    lines.push_back({std::clamp(f, 0.0, 1.0), m == 1});
            }
        }
        return lines;
    }
    for (const double v : core::stepMultiples(scale.left, scale.right, core::roundStep(scale.right - scale.left, 5)))
        lines.push_back({std::clamp(scale.fraction(v), 0.0, 1.0), true});
    return lines;
}

namespace {

constexpr double kPlainBelow = 1e15; // larger magnitudes take the exponent form
constexpr double kPlainFrom = 1e-4;  // and so do smaller ones (but zero)

std::string charsOf(double value, std::chars_format format, int precision = -1)
{
    char buf[400];
    const auto [end, ec] = precision < 0 ? std::to_chars(buf, buf + sizeof buf, value, format)
                                         : std::to_chars(buf, buf + sizeof buf, value, format, precision);
    // A failed conversion shows as "?".
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

} // namespace

std::string scaleText(double value)
{
    // Snaps rounding residue such as -1e-17 to zero, so it prints as "0" and not as a tiny
    // exponent.
    if (std::abs(value) < 1e-12)
        value = 0;
    const std::string general = charsOf(value, std::chars_format::general, 6);
    const double magnitude = std::abs(value);
    if (value == 0 || !std::isfinite(value) || magnitude < kPlainFrom || magnitude >= kPlainBelow)
        return general;
    // The six-digit value in its shortest plain form: "17134000", not "1.7134e+07".
    double rounded = value;
    // Reading the six-digit text back rounds the value; for example, 17134012 prints as
    // "1.7134e+07" and reads back as 17134000. The fixed form then prints it without the exponent.
    std::from_chars(general.data(), general.data() + general.size(), rounded);
    return charsOf(rounded, std::chars_format::fixed);
}

std::string axisText(double value, double step)
{
    if (!std::isfinite(value) || std::abs(value) >= kPlainBelow)
        return scaleText(value);
    if (std::abs(value) < std::abs(step) * 1e-9)
        value = 0;
    int decimals = 0;
    if (step > 0 && std::isfinite(step))
        decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 12);
    std::string text = charsOf(value, std::chars_format::fixed, decimals);
    if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // "-0.0" is 0
    return text;
}

double depthTickStep(double top, double bottom, int wanted)
{
    return core::roundStep(bottom - top, wanted);
}

std::vector<double> depthTicks(double top, double bottom, int wanted)
{
    return core::roundTicks(top, bottom, wanted);
}

} // namespace corvalet::viewer

// The function table: one row per curve function, with the coefficient builder and the
// per-sample formula the row names. A function is added here (README_developers.md).
#include "functions/CurveFunctionTable.h"

#include "core/AppState.h"
#include "core/TextUtils.h"
#include "functions/CurveFunctions.h"
#include "functions/MatrixConversions.h"
#include "functions/Samples.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace corvalet::functions {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double noLimit = core::internalNull; // MINMAX: no lower or upper limit

// ------------------------------------------------------------------ helpers of the builders

// The base-10 logarithm, not a number for a value that has none.
double log10OrNan(double x)
{
    const auto value = core::log10(x);
    return value ? *value : nan;
}

// A rock list index (0 sand, 1 lime, 2 dolomite) as the request stores it; -1 for anything else.
int rockIndex(double value)
{
    for (int rock = Rock::Sand; rock <= Rock::Dolo; ++rock)
        if (value == rock)
            return rock;
    return -1;
}

struct Parameters {
    double p1, p2, p3, p4;
};

Parameters parametersOf(const FunctionRecord& record)
{
    return {record.parameterValue(0), record.parameterValue(1), record.parameterValue(2), record.parameterValue(3)};
}

void set(CurveCoefficients& out, double c1, double c2, double c3, double c4)
{
    out.c = {0, c1, c2, c3, c4};
    out.built = true;
}

// ------------------------------------------------------------------ coefficient builders

void reciprocalCoefficients(const FunctionRecord&, CurveCoefficients& out)
{
    set(out, 1000, 0, -1, 1);
}

void bulkDensityToPorosity(const FunctionRecord& record, CurveCoefficients& out)
{
    const auto [p1, p2, p3, p4] = parametersOf(record);
    set(out, -1 / (p1 - p2), p1 / (p1 - p2), 0, 1);
}

// PORO2BULKDEN and PORO2DT: the matrix value at porosity 0, the fluid value at 1.
void porosityToMatrixFluid(const FunctionRecord& record, CurveCoefficients& out)
{
    const auto [p1, p2, p3, p4] = parametersOf(record);
    set(out, p2 - p1, p1, 0, 1);
}

void slownessToPorosity(const FunctionRecord& record, CurveCoefficients& out)
{
    const auto [p1, p2, p3, p4] = parametersOf(record);
    set(out, 1 / (p2 - p1), -p1 / (p2 - p1), 0, 1);
}

// The matrix conversion code from the matrix in (p3) and out (p4).
void matrixCoefficients(const FunctionRecord& record, CurveCoefficients& out)
{
    const auto [p1, p2, p3, p4] = parametersOf(record);
    set(out, 1, 0, matrixConversionCode(rockIndex(p3), rockIndex(p4)), 1);
}

// The line log10(porosity) = c1 x count rate + c2 through (high rate, low porosity) and (low
// rate, high porosity). c2 takes c1 through its text form, as it always has.
void countRateCoefficients(const FunctionRecord& record, CurveCoefficients& out)
{
    const auto [p1, p2, p3, p4] = parametersOf(record);
    const double c1 = (log10OrNan(p3) - log10OrNan(p4)) / (p2 - p1);
    const double c1Read = std::isfinite(c1) ? platform::leadingNumber(platform::plainText(c1)) : c1;
    set(out, c1, log10OrNan(p4) - c1Read * p1, 0, 1);
}

void parametersAsTheyAre(const FunctionRecord& record, CurveCoefficients& out)
{
    const auto [p1, p2, p3, p4] = parametersOf(record);
    set(out, p1, p2, p3, p4);
}

// SCALE: c1..c4 as given, and the line that takes the old track position c3 to the new left
// scale c1 and |c4| to the new right scale c2.
void scaleCoefficients(const FunctionRecord& record, CurveCoefficients& out)
{
    parametersAsTheyAre(record, out);
    const std::array<double, 5>& c = out.c;
    out.slope = (c[2] - c[1]) / (std::fabs(c[4]) - c[3]);
    out.intercept = c[1] - out.slope * c[3];
}

void limitCoefficients(const FunctionRecord& record, CurveCoefficients& out)
{
    const auto [p1, p2, p3, p4] = parametersOf(record);
    set(out, record.parameterEmpty(0) ? noLimit : p1, record.parameterEmpty(1) ? noLimit : p2, 0, 0);
}

void firstTwoParameters(const FunctionRecord& record, CurveCoefficients& out)
{
    const auto [p1, p2, p3, p4] = parametersOf(record);
    set(out, p1, p2, 0, 0);
}

void noCoefficients(const FunctionRecord&, CurveCoefficients& out)
{
    set(out, 0, 0, 0, 0);
}

// ------------------------------------------------------------------ helpers of the formulas

// The loops below keep the function's choice outside the per-sample work, so that each is one
// tight pass over the samples.
template<class Kernel> std::size_t applyFormula(std::span<double> samples, Kernel kernel)
{
    std::size_t failed = 0;
    for (double& x : samples) {
        if (isNullSample(x))
            continue;
        const double y = kernel(x);
        if (std::isfinite(y)) {
            x = y;
        } else {
            x = core::internalNull;
            ++failed;
        }
    }
    return failed;
}

// The matrix and chart conversions run over all the channel's values at once (x / f into
// `scratch`, converted there, NaN where a value has none), then y = converted x c4 goes back
// into every sample that is not NULL. NULL samples go along but are never written.
template<class Convert>
std::size_t convertOverChannel(std::span<double> samples, std::vector<double>& scratch, double f, double c4,
                               Convert convert)
{
    if (f == 1) {
        scratch.assign(samples.begin(), samples.end()); // x / 1 is x
    } else {
        scratch.resize(samples.size());
        for (std::size_t k = 0; k < samples.size(); ++k)
            scratch[k] = samples[k] / f;
    }
    convert(std::span<double>(scratch));
    std::size_t failed = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (isNullSample(samples[k]))
            continue;
        const double y = scratch[k] * c4;
        failed += std::isfinite(y) ? 0 : 1;
        samples[k] = finiteOrNull(y);
    }
    return failed;
}

std::int16_t conversionCode(const ChannelFunction& function)
{
    return static_cast<std::int16_t>(platform::roundHalfEven(function.coefficients.c[3]));
}

// AVERAGE mode 1: weights 1/4, 1/2, 1/4 of the sample and its neighbours, the first and last
// sample standing in for their missing neighbour; a NULL among the three leaves the sample.
void weightedAverage(std::span<double> samples, const std::vector<double>& source)
{
    const std::size_t n = source.size();
    for (std::size_t k = 0; k < n; ++k) {
        const double x = source[k];
        if (isNullSample(x))
            continue;
        const double before = source[k == 0 ? 0 : k - 1];
        const double after = source[k + 1 >= n ? n - 1 : k + 1];
        if (isNullSample(before) || isNullSample(after))
            continue;
        samples[k] = (before / 2 + x + after / 2) / 2;
    }
}

// AVERAGE mode 2: the mean of the samples that are not NULL within `halfWidth` samples either
// side, the window shortened at both ends. The window's sum slides along the channel and is
// summed afresh at regular steps, so rounding cannot build up over a long channel.
void windowAverage(std::span<double> samples, const std::vector<double>& source, std::size_t halfWidth)
{
    const std::size_t n = source.size();
    if (n == 0)
        return;
    constexpr std::size_t resumEvery = 1024;
    double sum = 0;
    std::size_t count = 0;
    std::size_t lo = 0; // the window is [lo, hi)
    std::size_t hi = 0;
    auto add = [&](std::size_t i) {
        if (!isNullSample(source[i])) {
            sum += source[i];
            ++count;
        }
    };
    auto remove = [&](std::size_t i) {
        if (!isNullSample(source[i])) {
            sum -= source[i];
            --count;
        }
    };
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t newLo = k > halfWidth ? k - halfWidth : 0;
        const std::size_t newHi = std::min(n, k + halfWidth + 1);
        if (k % resumEvery == 0) {
            sum = 0;
            count = 0;
            for (std::size_t i = newLo; i < newHi; ++i)
                add(i);
        } else {
            while (hi < newHi)
                add(hi++);
            while (lo < newLo)
                remove(lo++);
        }
        lo = newLo;
        hi = newHi;
        if (isNullSample(source[k]))
            continue;
        samples[k] = count == 0 ? core::internalNull : sum / static_cast<double>(count);
    }
}

// ------------------------------------------------------------------ formulas

std::size_t reciprocal(const ChannelFunction&, std::span<double> samples, const FunctionTables&, std::vector<double>&)
{
    return applyFormula(samples, [](double x) { return 1000 / x; });
}

// BULKDEN2PORO, PORO2BULKDEN, DT2PORO, PORO2DT: (c1 x / f + c2) c4.
std::size_t linearInUnits(const ChannelFunction& function, std::span<double> samples, const FunctionTables&,
                          std::vector<double>&)
{
    const std::array<double, 5>& c = function.coefficients.c;
    const double c1 = c[1];
    const double c2 = c[2];
    const double c4 = c[4];
    const double f = function.sourceFactor;
    return applyFormula(samples, [=](double x) { return (c1 * x / f + c2) * c4; });
}

std::size_t densityMatrix(const ChannelFunction& function, std::span<double> samples, const FunctionTables& tables,
                          std::vector<double>& scratch)
{
    const std::int16_t code = conversionCode(function);
    return convertOverChannel(samples, scratch, function.sourceFactor, function.coefficients.c[4],
                              [&](std::span<double> values) { densityMatrixConvert(values, code, tables.units); });
}

std::size_t neutronMatrix(const ChannelFunction& function, std::span<double> samples, const FunctionTables&,
                          std::vector<double>& scratch)
{
    const std::int16_t code = conversionCode(function);
    return convertOverChannel(samples, scratch, function.sourceFactor, function.coefficients.c[4],
                              [&](std::span<double> values) { neutronMatrixConvert(values, code); });
}

std::size_t porosityChart(const ChannelFunction& function, std::span<double> samples, const FunctionTables& tables,
                          std::vector<double>& scratch)
{
    const std::int16_t code = conversionCode(function);
    return convertOverChannel(samples, scratch, function.sourceFactor, function.coefficients.c[4],
                              [&](std::span<double> values) { porosityChartConvert(values, code, tables.constants); });
}

std::size_t countRateToPorosity(const ChannelFunction& function, std::span<double> samples, const FunctionTables&,
                                std::vector<double>&)
{
    const std::array<double, 5>& c = function.coefficients.c;
    const double c1 = c[1];
    const double c2 = c[2];
    const double c4 = c[4];
    return applyFormula(samples, [=](double x) { return std::pow(10.0, c1 * x + c2) * c4; });
}

// (A x)^n + B x + C; the common exponents 1 and 2 are multiplications rather than the general
// power.
std::size_t math(const ChannelFunction& function, std::span<double> samples, const FunctionTables&,
                 std::vector<double>&)
{
    const std::array<double, 5>& c = function.coefficients.c;
    const double c1 = c[1];
    const double c2 = c[2];
    const double c3 = c[3];
    const double c4 = c[4];
    if (c4 == 1)
        return applyFormula(samples, [=](double x) { return c1 * x + c2 * x + c3; });
    if (c4 == 2)
        return applyFormula(samples, [=](double x) {
            const double ax = c1 * x;
            return ax * ax + c2 * x + c3;
        });
    return applyFormula(samples, [=](double x) { return std::pow(c1 * x, c4) + c2 * x + c3; });
}

std::size_t minMax(const ChannelFunction& function, std::span<double> samples, const FunctionTables&,
                   std::vector<double>&)
{
    const double c1 = function.coefficients.c[1];
    const double c2 = function.coefficients.c[2];
    return applyFormula(samples, [=](double x) {
        double y = x;
        if (c1 != noLimit && y < c1)
            y = c1;
        if (c2 != noLimit && y > c2)
            y = c2;
        return y;
    });
}

// AVEPORO computes nothing: the channel keeps the samples it was assembled with.
std::size_t leaveSamples(const ChannelFunction&, std::span<double>, const FunctionTables&, std::vector<double>&)
{
    return 0;
}

std::size_t replace(const ChannelFunction& function, std::span<double> samples, const FunctionTables&,
                    std::vector<double>&)
{
    const double c1 = function.coefficients.c[1];
    const double c2 = function.coefficients.c[2];
    return applyFormula(samples, [=](double x) { return x == c1 ? c2 : x; });
}

// Mode 1 smooths, mode 2 averages over c2 samples either side; any other mode leaves the channel.
std::size_t average(const ChannelFunction& function, std::span<double> samples, const FunctionTables&,
                    std::vector<double>& scratch)
{
    const double c1 = function.coefficients.c[1];
    const double c2 = function.coefficients.c[2];
    if (c1 != 1 && c1 != 2)
        return 0;
    scratch.assign(samples.begin(), samples.end());
    if (c1 == 1) {
        weightedAverage(samples, scratch);
    } else {
        // A negative number of points makes an empty window; it counts as the sample alone.
        const double points = std::isfinite(c2) ? std::clamp(c2, 0.0, 1e15) : 0.0;
        const auto halfWidth = static_cast<std::size_t>(platform::roundHalfEven(points));
        windowAverage(samples, scratch, std::min(halfWidth, samples.size()));
    }
    return 0;
}

// The line of the coefficients; for a logarithmic new scale (c4 < 0) its value is taken along
// the logarithm between the new scale's ends.
std::size_t scale(const ChannelFunction& function, std::span<double> samples, const FunctionTables&,
                  std::vector<double>&)
{
    const std::array<double, 5>& c = function.coefficients.c;
    const double m = function.coefficients.slope;
    const double b = function.coefficients.intercept;
    if (!(c[4] < 0))
        return applyFormula(samples, [=](double x) { return m * x + b; });
    const double c1 = c[1];
    const double c2 = c[2];
    const double l1 = log10OrNan(c1);
    const double l2 = log10OrNan(c2);
    return applyFormula(samples, [=](double x) {
        const double y = m * x + b;
        return std::pow(10.0, l1 + (l2 - l1) * (y - c1) / (c2 - c1));
    });
}

// ------------------------------------------------------------------ the table

using P = FunctionParameters;
using L = LastCoefficient;
namespace fn = FunctionNumber;

constexpr CurveFunction kRows[] = {
    {.number = fn::Res2Cond,
     .caption = "Create Conductivity from selected Resistivity",
     .mnemonic = "CILD",
     .key = "RES2COND",
     .page = funcPage::None,
     .parameters = P::None,
     .coefficients = reciprocalCoefficients,
     .formula = reciprocal},
    {.number = fn::Cond2Res,
     .caption = "Create Resistivity from selected Conductivity",
     .mnemonic = "ILD",
     .key = "COND2RES",
     .page = funcPage::None,
     .parameters = P::None,
     .coefficients = reciprocalCoefficients,
     .formula = reciprocal,
     .newName = NewName::Text,
     .proposedName = "RILD"},
    {.number = fn::BulkDen2Poro,
     .caption = "Create Porosity from selected Bulk Density",
     .mnemonic = "DPHI",
     .key = "BULKDEN2PORO",
     .parameters = P::Density,
     .coefficients = bulkDensityToPorosity,
     .formula = linearInUnits,
     .unitsInFormula = true,
     .prompts = {"Matrix Value ", "Fluid Value"}},
    {.number = fn::Poro2BulkDen,
     .caption = "Create Bulk Density from selected Porosity",
     .mnemonic = "RHOB",
     .key = "PORO2BULKDEN",
     .parameters = P::Density,
     .coefficients = porosityToMatrixFluid,
     .formula = linearInUnits,
     .unitsInFormula = true,
     .prompts = {"Matrix Value ", "Fluid Value "},
     .selectsFirstMatrixIn = true},
    {.number = fn::DenMatrix,
     .caption = "Change Density Porosity Matrix",
     .mnemonic = "DPHI",
     .key = "DENMATRIX",
     .page = funcPage::Matrix,
     .parameters = P::DensityMatrix,
     .coefficients = matrixCoefficients,
     .formula = densityMatrix,
     .unitsInFormula = true},
    {.number = fn::Dt2Poro,
     .caption = "Create Porosity from selected Sonic Transit Time",
     .mnemonic = "SPHI",
     .key = "DT2PORO",
     .parameters = P::Slowness,
     .coefficients = slownessToPorosity,
     .formula = linearInUnits,
     .unitsInFormula = true,
     .prompts = {"Matrix Value  ", "Fluid Value  "}},
    {.number = fn::Poro2Dt,
     .caption = "Create Sonic Transit Time from selected Porosity",
     .mnemonic = "DT",
     .key = "PORO2DT",
     .parameters = P::Slowness,
     .coefficients = porosityToMatrixFluid,
     .formula = linearInUnits,
     .unitsInFormula = true,
     .prompts = {"Matrix Value  ", "Fluid Value  "}},
    {.number = fn::NporCp1e,
     .caption = "Change Neutron Porosity Matrix (TNPH CP 1e)",
     .mnemonic = "NPHI",
     .key = "NPORCP1E",
     .page = funcPage::Matrix,
     .parameters = P::NeutronMatrix,
     .coefficients = matrixCoefficients,
     .formula = neutronMatrix,
     .unitsInFormula = true},
    {.number = fn::NphiCp1c,
     .caption = "Change Neutron Porosity Matrix (NPHI CP 1c)",
     .mnemonic = "NPHI",
     .key = "NPHICP1c",
     .page = funcPage::Matrix,
     .parameters = P::NeutronMatrix,
     .coefficients = matrixCoefficients,
     .formula = porosityChart,
     .unitsInFormula = true},
    {.number = fn::NeutCr2Poro,
     .caption = "Create Neutron Porosity from Neutron Count Rates",
     .mnemonic = "NPHI",
     .key = "NEUTCR2PORO",
     .page = funcPage::Neutron,
     .parameters = P::CountRates,
     .coefficients = countRateCoefficients,
     .formula = countRateToPorosity,
     .lastCoefficient = L::One},
    {.number = fn::Math,
     .caption = "Apply Math Function",
     .key = "MATH",
     .page = funcPage::General,
     .parameters = P::Coefficients,
     .coefficients = parametersAsTheyAre,
     .formula = math,
     .lastCoefficient = L::Kept,
     .newName = NewName::InputCurve},
    {.number = fn::MinMax,
     .caption = "Min/Max",
     .key = "MINMAX",
     .parameters = P::Limits,
     .coefficients = limitCoefficients,
     .formula = minMax,
     .newName = NewName::Unset,
     .prompts = {"Min Value", "Max Value"},
     .defaults = {"0", "100"}},
    {.number = fn::AvePoro,
     .caption = "Compute Porosity Average (PHIT)",
     .key = "AVEPORO",
     .parameters = P::CurvePair,
     .coefficients = noCoefficients,
     .formula = leaveSamples,
     .newName = NewName::Unset},
    {.number = fn::Replace,
     .caption = "Replace one value with another",
     .key = "REPLACE",
     .parameters = P::Replacement,
     .coefficients = firstTwoParameters,
     .formula = replace,
     .newName = NewName::Unset,
     .prompts = {"Old Value", "New Value"},
     .defaults = {"", "-999.25"}},
    {.number = fn::Average,
     .caption = "Average the Data",
     .key = "AVERAGE",
     .page = funcPage::Average,
     .parameters = P::Averaging,
     .coefficients = firstTwoParameters,
     .formula = average,
     .newName = NewName::InputCurve},
    {.number = fn::Scale,
     .caption = "Scale Conversions",
     .key = "SCALE",
     .page = funcPage::LinLog,
     .parameters = P::Scale,
     .coefficients = scaleCoefficients,
     .formula = scale,
     .lastCoefficient = L::Kept,
     .newName = NewName::Unset},
};

static_assert(std::size(kRows) == functionCount, "funTable holds one row for every function number");

// Every row stands at its number and has what every reader of the table takes from it.
constexpr bool rowsComplete()
{
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const CurveFunction& f = kRows[i];
        if (f.number != static_cast<int>(i) || f.caption.empty() || f.key.empty() || !f.coefficients || !f.formula)
            return false;
        if (f.newName == NewName::Text && f.proposedName.empty())
            return false;
    }
    return true;
}
static_assert(rowsComplete(), "each row of funTable stands at its number with a caption, a key, a builder and a "
                              "formula");

} // namespace

bool storesMatrixChoices(FunctionParameters kind)
{
    switch (kind) {
    case FunctionParameters::None:
    case FunctionParameters::Density:
    case FunctionParameters::Slowness:
    case FunctionParameters::DensityMatrix:
    case FunctionParameters::NeutronMatrix:
        return true;
    default:
        return false;
    }
}

std::span<const CurveFunction> funTable()
{
    return kRows;
}

const CurveFunction* curveFunction(int number)
{
    return number >= 0 && number < functionCount ? &kRows[number] : nullptr;
}

int curveFunctionIndex(std::string_view key)
{
    const std::string_view k = platform::trimBlanks(key);
    if (k.empty())
        return -1;
    for (const CurveFunction& f : kRows)
        if (platform::equalsNoCase(f.key, k))
            return f.number;
    return -1;
}

std::string functionKeys()
{
    std::string keys;
    for (const CurveFunction& f : kRows) {
        if (!keys.empty())
            keys += ", ";
        keys += f.key;
    }
    return keys;
}

} // namespace corvalet::functions

#include "functions/MatrixConversions.h"

#include "core/AppState.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define CORVALET_SAND_TO_LIME_AVX2 1
#endif

namespace corvalet::functions {

namespace {

constexpr float nullValue = static_cast<float>(core::internalNull);

struct RockPair {
    int in;
    int out;
};

// Codes 1..6 in order; index 0 stands for "none".
constexpr RockPair codePairs[7] = {{-1, -1},
                                   {Rock::Sand, Rock::Lime},
                                   {Rock::Sand, Rock::Dolo},
                                   {Rock::Lime, Rock::Sand},
                                   {Rock::Lime, Rock::Dolo},
                                   {Rock::Dolo, Rock::Sand},
                                   {Rock::Dolo, Rock::Lime}};

// One branch of the neutron chart quadratic phi = a t^2 + b t + c.
struct Quadratic {
    double a, b, c;
    [[nodiscard]] double at(double t) const { return a * t * t + b * t + c; }
};

// A rock's chart: the lower branch up to the break, the upper branch past it. Lime switches branches
// at the break itself; sand and dolomite keep the lower branch at the break.
struct RockChart {
    Quadratic lower, upper;
    double tBreak;
    double phiBreak;
    bool lowerIncludesBreak;

    [[nodiscard]] const Quadratic& branchForPorosity(double phi) const
    {
        const bool lowerBranch = lowerIncludesBreak ? phi <= phiBreak : phi < phiBreak;
        return lowerBranch ? lower : upper;
    }
    [[nodiscard]] const Quadratic& branchForVariable(double t) const
    {
        const bool lowerBranch = lowerIncludesBreak ? t <= tBreak : t < tBreak;
        return lowerBranch ? lower : upper;
    }
};

const RockChart& rockChart(int rock)
{
    static const RockChart sand{
        {0.0040514, 0.13226, -0.081409}, {0.18785, -1.3406, 2.8694}, 4.0152, 0.5151088408642, true};
    static const RockChart lime{
        {0.013803, 0.08562, -0.077296}, {0.18149, -1.261, 2.6261}, 4.01507245439747, 0.48899, false};
    static const RockChart dolo{
        {0.0086505, 0.0908, -0.084268}, {0.25786, -1.9104, 3.9333}, 4.0152, 0.419837271974399, true};
    switch (rock) {
    case Rock::Sand:
        return sand;
    case Rock::Lime:
        return lime;
    default:
        return dolo;
    }
}

std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// A neutron chart as the conversions read it: column 0 and column 1 of points 0 to 12, the
// single-precision chart values held as doubles.
struct ChartColumns {
    std::array<double, 13> col0{};
    std::array<double, 13> col1{};
    bool rising = false; // column 1 rises from point to point, as the start-up charts do
};

ChartColumns chartColumns(const core::Table<float>& chart)
{
    // The chart tables are indexed (point, column).
    ChartColumns c;
    for (int k = 0; k <= 12; ++k) {
        c.col0[static_cast<std::size_t>(k)] = chart.contains(k, 0) ? chart(k, 0) : 0.0f;
        c.col1[static_cast<std::size_t>(k)] = chart.contains(k, 1) ? chart(k, 1) : 0.0f;
    }
    c.rising = true;
    for (std::size_t k = 1; k <= 12; ++k)
        c.rising = c.rising && c.col1[k] > c.col1[k - 1];
    return c;
}

struct NeutronCharts {
    ChartColumns sandLime; // neutronChart1: sand (column 0) and lime (column 1)
    ChartColumns doloLime; // neutronChart2: dolomite (column 0) and lime (column 1)

    explicit NeutronCharts(const core::ConstantTables& constants)
        : sandLime(chartColumns(constants.neutronChart1)), doloLime(chartColumns(constants.neutronChart2))
    {
    }
};

// Lime porosity (column 1) to the porosity of column 0 by linear interpolation between the chart's
// points 0 to 12. Where two intervals hold the value (at a chart point) the later one gives the
// (equal) result. On a rising chart that interval is the one beginning at the last point at or
// below the value, which a count of those points finds without a branch per point; any other
// chart is searched from the top for the first interval that holds the value.
double interpolateChart(const ChartColumns& chart, double value)
{
    // The value is compared at the charts' own single precision, so that a value clamped to the
    // chart's first point (-0.02) meets it.
    const double v = static_cast<float>(value);
    std::size_t k = 0;
    if (chart.rising) {
        for (std::size_t j = 0; j < 12; ++j)
            k += chart.col1[j] <= v ? 1 : 0;
        if (k == 0 || !(v <= chart.col1[k]))
            return 0;
    } else {
        for (k = 12; k >= 1; --k) {
            const double lo = chart.col1[k - 1];
            const double hi = chart.col1[k];
            if ((lo <= v && v <= hi) || (hi <= v && v <= lo))
                break;
        }
        if (k == 0)
            return 0;
        if (chart.col1[k] == chart.col1[k - 1])
            return chart.col0[k - 1];
    }
    const double lo = chart.col1[k - 1];
    const double hi = chart.col1[k];
    const float fraction = static_cast<float>((v - lo) / (hi - lo));
    return chart.col0[k - 1] + (chart.col0[k] - chart.col0[k - 1]) * fraction;
}

// Sand to lime: solve value = g + 0.125 sqrt(g + 0.04) (1 - g)^1.5 for g by damped iteration,
// stopping when a round moves the estimate by no more than 0.00005. It converges within a few
// dozen rounds over the clamped range; the cap only guards odd inputs.
constexpr int maxSandToLimeRounds = 1000;
constexpr double sandToLimeTolerance = 0.00005;

// One round's new estimate t at g; sqrt(g + 0.04) (1 - g)^1.5 taken with one root.
double sandToLimeStep(double value, double g)
{
    const double u = 1 - g;
    return value - 0.125 * u * std::sqrt((g + 0.04) * u);
}

double sandToLimeEstimate(double value)
{
    double g = value;
    double t = 100;
    for (int round = 0; round < maxSandToLimeRounds && std::fabs(t - g) > sandToLimeTolerance; ++round) {
        t = sandToLimeStep(value, g);
        g = (t + g) / 2;
    }
    return g;
}

std::optional<double> sandToLime(double value)
{
    return finite(sandToLimeEstimate(value));
}

// The same iteration on `laneCount` values side by side: every lane does the rounds its value would
// do alone (a lane that has converged keeps its estimate) with the same operations in the same
// order, so each lane ends with exactly the single value's result. The square root bounds the
// work: with 32 values in flight the roots of a round follow one another without waiting on the
// round before. A processor without AVX2 iterates the values one after the other.
constexpr std::size_t laneCount = 32;

#if defined(CORVALET_SAND_TO_LIME_AVX2)
// Four values to a register where the processor has AVX2: twice the values per root. No fused
// multiply-add is asked of the compiler here, so every operation rounds as the scalar iteration's
// does and the lanes still end on exactly the single value's result.
[[gnu::target("avx2")]] void sandToLimeLanesAvx2(const double* values, double* out)
{
    constexpr std::size_t quads = laneCount / 4;
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d shift = _mm256_set1_pd(0.04);
    const __m256d eighth = _mm256_set1_pd(0.125);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d tolerance = _mm256_set1_pd(sandToLimeTolerance);
    const __m256d signBit = _mm256_set1_pd(-0.0);
    // A lane goes on while the estimate it holds is more than the tolerance from the round's t.
    // That test is made at the end of the round that moved it, on the same t and g the next
    // round would compare, so only g and the lane's go-on mask stay in registers. Every lane
    // starts with t = 100, far from any clamped value, so every lane goes into the first round.
    __m256d g[quads];
    __m256d go[quads];
    for (std::size_t q = 0; q < quads; ++q) {
        g[q] = _mm256_loadu_pd(values + 4 * q);
        go[q] =
            _mm256_cmp_pd(_mm256_andnot_pd(signBit, _mm256_sub_pd(_mm256_set1_pd(100.0), g[q])), tolerance, _CMP_GT_OQ);
    }
    for (int round = 0; round < maxSandToLimeRounds; ++round) {
        int moving = 0;
        for (std::size_t q = 0; q < quads; ++q) {
            const __m256d u = _mm256_sub_pd(one, g[q]);
            const __m256d root = _mm256_sqrt_pd(_mm256_mul_pd(_mm256_add_pd(g[q], shift), u));
            const __m256d value = _mm256_loadu_pd(values + 4 * q);
            const __m256d tNext = _mm256_sub_pd(value, _mm256_mul_pd(_mm256_mul_pd(eighth, u), root));
            const __m256d gNext = _mm256_mul_pd(_mm256_add_pd(tNext, g[q]), half);
            g[q] = _mm256_blendv_pd(g[q], gNext, go[q]);
            const __m256d distance = _mm256_andnot_pd(signBit, _mm256_sub_pd(tNext, gNext));
            go[q] = _mm256_and_pd(go[q], _mm256_cmp_pd(distance, tolerance, _CMP_GT_OQ));
            moving |= _mm256_movemask_pd(go[q]);
        }
        if (moving == 0)
            break;
    }
    for (std::size_t q = 0; q < quads; ++q)
        _mm256_storeu_pd(out + 4 * q, g[q]);
}

bool processorHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

void sandToLimeLanes(const double* values, double* out)
{
#if defined(CORVALET_SAND_TO_LIME_AVX2)
    if (processorHasAvx2()) {
        sandToLimeLanesAvx2(values, out);
        return;
    }
#endif
    for (std::size_t k = 0; k < laneCount; ++k)
        out[k] = sandToLimeEstimate(values[k]);
}

double clampPorosity(double value)
{
    value = std::min(value, 1.0);
    return std::max(value, -0.02);
}

double doloToLime(double x)
{
    if (x < 0.1)
        return -5.3 * x * x + 2.06 * x + 0.025;
    if (x < 0.35)
        return -0.6 * x * x + 1.12 * x + 0.072;
    return 0.9377 * x + 0.0623;
}

} // namespace

std::int16_t matrixConversionCode(int matrixIn, int matrixOut)
{
    if (matrixIn == matrixOut)
        return MatrixCode::None;
    for (std::int16_t code = 1; code <= 6; ++code) {
        if (codePairs[code].in == matrixIn && codePairs[code].out == matrixOut)
            return code;
    }
    return MatrixCode::None;
}

std::optional<float> densityMatrixConvert(float value, std::int16_t code, const core::UnitSettings& units)
{
    if (value == nullValue)
        return nullValue;
    if (code < 1 || code > 6)
        return value;
    const RockPair pair = codePairs[code];
    const float rin = units.matrixValues[static_cast<std::size_t>(4 + pair.in)];
    const float rout = units.matrixValues[static_cast<std::size_t>(7 + pair.out)];
    const float rf = units.matrixValues[0];
    if (rout == rf)
        return std::nullopt;
    const float bulk =
        static_cast<float>(static_cast<double>(rin) - static_cast<double>(value) * (static_cast<double>(rin) - rf));
    const double result = (static_cast<double>(rout) - bulk) / (static_cast<double>(rout) - rf);
    if (!std::isfinite(result))
        return std::nullopt;
    return static_cast<float>(result);
}

namespace {

// NPHICP1c for one value. `sandLime`, when given, is the sand-to-lime result of the clamped value,
// already computed side by side with others.
std::optional<double> convertChart(double value, std::int16_t code, const NeutronCharts& charts, const double* sandLime)
{
    if (value == static_cast<double>(nullValue))
        return static_cast<double>(nullValue);
    if (code == MatrixCode::None)
        return value;
    if (!std::isfinite(value))
        return std::nullopt;
    value = clampPorosity(value);
    switch (code) {
    case MatrixCode::SandToLime:
        return sandLime ? finite(*sandLime) : sandToLime(value);
    case MatrixCode::SandToDolo: {
        const auto lime = sandLime ? finite(*sandLime) : sandToLime(value);
        if (!lime)
            return std::nullopt;
        return convertChart(*lime, MatrixCode::LimeToDolo, charts, nullptr);
    }
    case MatrixCode::LimeToSand:
        return interpolateChart(charts.sandLime, value);
    case MatrixCode::LimeToDolo:
        return interpolateChart(charts.doloLime, value);
    case MatrixCode::DoloToSand:
        return convertChart(doloToLime(value), MatrixCode::LimeToSand, charts, nullptr);
    case MatrixCode::DoloToLime:
        return doloToLime(value);
    default:
        return 0.0;
    }
}

} // namespace

std::optional<double> porosityChartConvert(double value, std::int16_t code, const core::ConstantTables& constants)
{
    return convertChart(value, code, NeutronCharts(constants), nullptr);
}

void porosityChartConvert(std::span<double> values, std::int16_t code, const core::ConstantTables& constants)
{
    const NeutronCharts charts(constants);
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    if (code == MatrixCode::LimeToSand || code == MatrixCode::LimeToDolo) {
        // What convertChart does for these two codes, in one loop over the values.
        const ChartColumns& chart = code == MatrixCode::LimeToSand ? charts.sandLime : charts.doloLime;
        for (double& v : values) {
            if (v == static_cast<double>(nullValue))
                continue;
            v = std::isfinite(v) ? interpolateChart(chart, clampPorosity(v)) : none;
        }
        return;
    }
    if (code != MatrixCode::SandToLime && code != MatrixCode::SandToDolo) {
        for (double& v : values) {
            const auto result = convertChart(v, code, charts, nullptr);
            v = result ? *result : none;
        }
        return;
    }
    double lanes[laneCount];
    double limes[laneCount];
    for (std::size_t i = 0; i < values.size(); i += laneCount) {
        const std::size_t n = std::min(laneCount, values.size() - i);
        // Lanes whose value needs no iteration (NULL, not finite, past the end) iterate on a
        // harmless value and are not read.
        for (std::size_t k = 0; k < laneCount; ++k) {
            const double v = k < n ? values[i + k] : 0.0;
            lanes[k] = std::isfinite(v) ? clampPorosity(v) : 0.0;
        }
        sandToLimeLanes(lanes, limes);
        // What convertChart does with a lane's result, written out here to keep the call out of
        // the loop.
        for (std::size_t k = 0; k < n; ++k) {
            double& v = values[i + k];
            if (v == static_cast<double>(nullValue))
                continue;
            const double lime = limes[k];
            if (!std::isfinite(v) || !std::isfinite(lime))
                v = none;
            else if (code == MatrixCode::SandToLime || lime == static_cast<double>(nullValue))
                v = lime;
            else
                v = interpolateChart(charts.doloLime, clampPorosity(lime));
        }
    }
}

namespace {

// NPORCP1E between two rocks' charts; not a number when the porosity has no chart variable. Kept
// inline in the loop over many values: as a call per value its root and division could not
// overlap with the next value's and the loop ran three times slower.
[[gnu::always_inline]] inline double neutronBetween(const RockChart& from, const RockChart& to, double phi)
{
    const Quadratic& in = from.branchForPorosity(phi);
    const double discriminant = in.b * in.b - 4 * in.a * (in.c - phi);
    if (!(discriminant >= 0))
        return std::numeric_limits<double>::quiet_NaN();
    const double t = (-in.b + std::sqrt(discriminant)) / (2 * in.a);
    return to.branchForVariable(t).at(t);
}

} // namespace

std::optional<double> neutronMatrixConvert(float value, std::int16_t code)
{
    if (code == MatrixCode::None)
        return static_cast<double>(value);
    if (code < 0 || code > 6)
        return 0.0;
    const RockPair pair = codePairs[code];
    return finite(neutronBetween(rockChart(pair.in), rockChart(pair.out), value));
}

void densityMatrixConvert(std::span<double> values, std::int16_t code, const core::UnitSettings& units)
{
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    for (double& v : values) {
        const auto result = densityMatrixConvert(static_cast<float>(v), code, units);
        v = result ? static_cast<double>(*result) : none;
    }
}

void neutronMatrixConvert(std::span<double> values, std::int16_t code)
{
    if (code < 1 || code > 6) {
        for (double& v : values)
            v = code == MatrixCode::None ? static_cast<double>(static_cast<float>(v)) : 0.0;
        return;
    }
    // The two charts are looked up once for the whole array.
    const RockChart& from = rockChart(codePairs[code].in);
    const RockChart& to = rockChart(codePairs[code].out);
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    for (double& v : values) {
        const double result = neutronBetween(from, to, static_cast<float>(v));
        v = std::isfinite(result) ? result : none;
    }
}

} // namespace corvalet::functions

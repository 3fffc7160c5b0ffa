// Times the per-sample steps of a combine run over one channel of 500,000 samples: each of the
// sixteen curve functions, two unit conversions and the KVZ filter, each beside a floor measured
// in the same run (one plain multiply-add pass over the same array). Then maps 500,000 depths
// through a 5,000-station TVD table, depth by depth and in one walk, beside a floor pass over the
// same depths.
//   FunctionBench
#include "FloorPasses.h"
#include "core/AppState.h"
#include "engine/ChannelSteps.h"
#include "engine/DepthMapping.h"
#include "functions/CurveFunctions.h"
#include "functions/Library.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace corvalet;

// Every case, floor and depth list in this file has this length.
constexpr std::size_t sampleCount = 500000;
// Each figure is the best of 15 passes, which keeps one-off stalls out of it.
constexpr int rounds = 15;
constexpr double limitMs = 10.0;
// The depth mapping has its own limit, 50 ms, against 10 ms for each per-sample step.
constexpr double depthLimitMs = 50.0;

double ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The best of `rounds` passes of `step` over a fresh copy of `input`.
double bestOf(const std::vector<double>& input, std::vector<double>& work,
              const std::function<void(std::vector<double>&)>& step)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        // The copy is outside the timed span and gives every pass the same starting samples, since
        // each step changes the array in place.
        work = input;
        const auto t0 = std::chrono::steady_clock::now();
        step(work);
        best = std::min(best, ms(t0));
    }
    return best;
}

// The floor: one multiply-add per sample over the same array.
double floorOf(const std::vector<double>& input, std::vector<double>& work)
{
    return bestOf(input, work, [](std::vector<double>& s) {
        for (double& x : s)
            x = x * 1.0000001 + 0.5;
    });
}

// A log-like channel between `low` and `high`, with a NULL every 97 samples.
std::vector<double> channel(double low, double high)
{
    std::vector<double> s(sampleCount);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // t always lies between 0 and 1 (0.5 ± 0.45 ± 0.05), so every value lies between low and
        // high: with low 0.2 and high 2000, t = 0.5 gives 1000.1.
        const double t = 0.5 + 0.45 * std::sin(static_cast<double>(i) * 0.00071) + 0.05 * std::sin(i * 0.37);
        // i % 97 == 0 holds for i = 0, so the first sample is NULL, and 5,155 of the 500,000 are.
        s[i] = (i % 97 == 0) ? core::internalNull : low + (high - low) * t;
    }
    return s;
}

double checksum(const std::vector<double>& s)
{
    // Sums every sample, NULLs included; the sum is printed, so each pass's result is used and two
    // runs can be compared.
    double sum = 0;
    for (double x : s)
        sum += x;
    return sum;
}

// A limit below 0 marks a reference figure that no limit applies to.
void report(const char* name, double best, double floor, double limit, const std::vector<double>& work)
{
    // Only the printed verdict depends on the limit; main returns 0 whatever the verdicts.
    const char* verdict = limit < 0 ? "reference" : best <= limit ? "within limit" : "OVER LIMIT";
    std::printf("%-34s %8.3f ms   floor %6.3f ms   %s   (checksum %.6g)\n", name, best, floor, verdict, checksum(work));
    // The table row's name carries the sample count, " (500,000 values)", after the case name.
    corvalet::bench::tableRow(std::string(name) + " (500,000 values)", best, limit, floor);
}

} // namespace

int main()
{
    core::AppState state;
    core::initGlobals(state);
    // CORVALET_SOURCE_DIR comes from the build; the unit library must load before anything else,
    // since the conversion cases and the function tables read state.unitLibrary.
    const std::string units = std::string(CORVALET_SOURCE_DIR) + "/data/units.ini";
    if (!functions::loadUnitLibrary(units, state.unitGroups, state.unitLibrary)) {
        std::fprintf(stderr, "cannot read %s\n", units.c_str());
        return 1;
    }

    struct Case {
        const char* name;
        const char* record;
        const char* sourceUnit;
        const char* outputUnit;
        double low, high;
    };
    // Each record starts with the same function number as its name, and low and high give the
    // range that channel() spreads that case's input over.
    const Case cases[] = {
        {"0 RES2COND", " 0||||| 1|CILD|was :RILD ", "OHMM", "MMHO/M", 0.2, 2000},
        {"1 COND2RES", " 1||||| 1|RILD|was :CILD ", "MMHO/M", "OHMM", 0.5, 5000},
        {"2 BULKDEN2PORO", " 2|2650.00|1000.00| 0| 0| 1|DPHI|was :RHOB ", "G/C3", "V/V", 1.9, 2.9},
        {"3 PORO2BULKDEN", " 3|2650.00|1000.00| 0| 0| 1|RHOB|was :DPHI ", "V/V", "G/C3", 0, 0.45},
        {"4 DENMATRIX", " 4||| 0| 1| 1|DPHL|was :DPHI ", "V/V", "V/V", -0.05, 0.45},
        {"5 DT2PORO", " 5|55.50|189.00| 0| 0| 1|SPHI|was :DT ", "US/F", "V/V", 50, 140},
        {"6 PORO2DT", " 6|55.50|189.00| 0| 0| 1|DT|was :SPHI ", "V/V", "US/F", 0, 0.45},
        {"7 NPORCP1E", " 7||| 0| 1| 1|NPHL|was :NPHI ", "V/V", "V/V", -0.05, 0.6},
        {"8 NPHICP1c sand to lime", " 8||| 0| 1| 1|NPHL|was :NPHI ", "V/V", "V/V", -0.05, 0.6},
        {"8 NPHICP1c lime to sand", " 8||| 1| 0| 1|NPHS|was :NPHI ", "V/V", "V/V", -0.05, 0.6},
        {"8 NPHICP1c dolomite to lime", " 8||| 2| 1| 1|NPHL|was :NPHI ", "V/V", "V/V", -0.05, 0.6},
        {"9 NEUTCR2PORO", " 9|1000|100|0.4|0.02| 2|NPHI|was :CNC ", "CPS", "V/V", 100, 1000},
        {"10 MATH n=1", " 10|2|0|5|1| 3|GRN|was :GR ", "GAPI", "GAPI", 0, 150},
        {"10 MATH n=1.5", " 10|2|0|5|1.5| 3|GRN|was :GR ", "GAPI", "GAPI", 0, 150},
        {"11 MINMAX", " 11|20|120||| 1|GR|was :GR ", "GAPI", "GAPI", 0, 150},
        {"12 AVEPORO", " 12|RHOB|NPHI||| 1|PHIT|was :RHOB ", "V/V", "V/V", 0, 0.45},
        {"13 REPLACE", " 13|0|7||| 1|GR|was :GR ", "GAPI", "GAPI", 0, 150},
        {"14 AVERAGE weighted", " 14|1|3||| 1|GR|was :GR ", "GAPI", "GAPI", 0, 150},
        {"14 AVERAGE window of 2 x 5 + 1", " 14|2|5||| 1|GR|was :GR ", "GAPI", "GAPI", 0, 150},
        {"14 AVERAGE window of 2 x 200 + 1", " 14|2|200||| 1|GR|was :GR ", "GAPI", "GAPI", 0, 150},
        {"15 SCALE linear", " 15|0|150|0|10| 1|GR|was :GR ", "", "", 0, 10},
        {"15 SCALE logarithmic", " 15|0.2|2000|3.25|-5.75| 1|RES|was :RT ", "", "", 3.25, 5.75},
    };

    std::vector<double> work;
    std::vector<double> scratch;
    // Built once and shared by every case, as is scratch, which applyFunctionToChannel is given on
    // every pass.
    const functions::FunctionTables tables{state.unitLibrary, state, state};
    std::printf("%zu samples per channel, best of %d passes; limit %.0f ms\n", sampleCount, rounds, limitMs);
    for (const Case& c : cases) {
        const std::vector<double> input = channel(c.low, c.high);
        engine::OutputChannelSettings settings;
        settings.mnemonic = "OUT";
        settings.sourceUnit = c.sourceUnit;
        settings.outputUnit = c.outputUnit;
        settings.functionRecord = c.record;
        // Measured per case, in the same run and on the same input as the step, so both figures
        // see the same machine state.
        const double floor = floorOf(input, work);
        // The result of applyFunctionToChannel is dropped; only its time and the samples it leaves
        // in work are reported.
        const double best = bestOf(input, work, [&](std::vector<double>& s) {
            (void)engine::applyFunctionToChannel(settings, s, tables, nullptr, scratch);
        });
        report(c.name, best, floor, limitMs, work);
    }

    const struct {
        const char* name;
        const char* from;
        const char* to;
    } conversions[] = {{"unit conversion M to FT", "M", "FT"}, {"unit conversion DEGC to DEGF", "DEGC", "DEGF"}};
    for (const auto& u : conversions) {
        // Both conversions run on the same 0 to 3000 channel, so their figures differ only by the
        // units.
        const std::vector<double> input = channel(0, 3000);
        engine::OutputChannelSettings settings;
        settings.sourceUnit = u.from;
        settings.outputUnit = u.to;
        const double floor = floorOf(input, work);
        const double best = bestOf(
            input, work, [&](std::vector<double>& s) { engine::convertChannelUnits(settings, s, state.unitLibrary); });
        report(u.name, best, floor, limitMs, work);
    }
    {
        const std::vector<double> input = channel(0, 150);
        const double floor = floorOf(input, work);
        const double best = bestOf(input, work, [](std::vector<double>& s) { engine::applyKvzFilter(s); });
        report("KVZ filter", best, floor, limitMs, work);
    }

    // A 5,000-station well that builds angle, and 500,000 output depths down its whole length.
    core::Table<float>& t = state.tvdTable;
    if (t.rowUpper() < 5000)
        t.redimPreserve(5000);
    double tvd = 1000;
    for (int r = 1; r <= 5000; ++r) {
        // Measured depth goes from 1002 at station 1 to 11000 at station 5000, 2 per station; TVD
        // starts at 1000 and grows by 2·cos(r·0.0003), from about 2 down to about 0.14 at r = 5000
        // (1.5 rad), so deeper stations add less TVD per station.
        t(0, r) = static_cast<float>(1000 + 2 * r);
        t(1, r) = static_cast<float>(tvd);
        tvd += 2 * std::cos(r * 0.0003);
    }
    // Row 0, column 0 is set to 5000, matching the 5,000 stations filled above.
    t(0, 0) = 5000;
    // Depths step by 10010 / 500000 = 0.02002 from 995 to about 11004.98, so they start shallower
    // than station 1 (1002) and end deeper than station 5000 (11000), crossing both ends of the
    // table.
    std::vector<double> depths(sampleCount);
    for (std::size_t i = 0; i < depths.size(); ++i)
        depths[i] = 995 + static_cast<double>(i) * (10010.0 / sampleCount);

    const double depthFloor = floorOf(depths, work);
    // Timed once rather than as a best of rounds, and including the copy of depths; it is reported
    // as a reference with no limit.
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<double> single = depths;
    for (double& d : single)
        d = engine::convertDepth(t, d);
    const double oneByOne = ms(t0);
    // convertDepths maps the whole array in one call, and its result left in work is checked
    // against the per-depth result below.
    const double walk = bestOf(depths, work, [&](std::vector<double>& s) { engine::convertDepths(t, s); });
    std::printf("%zu depths through %d stations; limit %.0f ms\n", depths.size(), 5000, depthLimitMs);
    report("depth mapping, per depth (reference)", oneByOne, depthFloor, -1, single);
    report("depth mapping, one walk", walk, depthFloor, depthLimitMs, work);
    // Compared with ==, so every mapped depth must match exactly; a mismatch prints NO but leaves
    // the exit status at 0.
    std::printf("walk and one-by-one agree: %s\n", work == single ? "yes" : "NO");
    return 0;
}

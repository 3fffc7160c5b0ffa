#pragma once
// The curve functions as the combine run applies them to one output channel: the coefficients
// built from the channel's function request record, the unit factors of the channel's source and
// output units, and the per-sample formulas. What each function does is its row of funTable
// (CurveFunctionTable.h); this is the one way every row is applied.
//
// A channel's samples are one contiguous array (the channel's rows 1..last of the assembled output
// array; a row 0 that the run keeps unused is left out by the caller). The function reads and
// writes that same array: its input is the channel's own assembled samples. A NULL sample stays
// NULL for every function; a sample whose formula has no finite answer (a division by zero, the
// logarithm of a value that is not positive, an overflow, an even root of a negative number)
// becomes NULL, and the other samples are computed as usual.
#include "core/Result.h"
#include "core/Table.h"
#include "functions/CurveFunctionTable.h"
#include "functions/FunctionRecord.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::functions {

// c1..c4 in slots 1..4; slot 0 is never used. `built` is false when the record names no function.
// SCALE also keeps the line from the old track to the new scale.
struct CurveCoefficients {
    std::array<double, 5> c{};
    double slope = 0;
    double intercept = 0;
    bool built = false;
};

// Builds c1..c4 from the record's function number (field 1) and parameters p1..p4 (fields 2..5,
// each its leading number: "" and non-numbers read 0) with the function's coefficient builder:
//   0, 1 RES2COND, COND2RES     1000, 0, True (-1), 1
//   2 BULKDEN2PORO (pm, pf)     -1/(pm-pf), pm/(pm-pf), 0, 1
//   3 PORO2BULKDEN (pm, pf)     pf-pm, pm, 0, 1
//   4, 7, 8 (-, -, in, out)     1, 0, matrix conversion code, 1
//   5 DT2PORO (tm, tf)          1/(tf-tm), -tm/(tf-tm), 0, 1
//   6 PORO2DT (tm, tf)          tf-tm, tm, 0, 1
//   9 NEUTCR2PORO (hi, lo, phiHi, phiLo)  (log phiHi - log phiLo)/(lo-hi), log phiLo - c1 hi, 0, 1
//   10 MATH (A, B, C, n)        A, B, C, n
//   11 MINMAX (min, max)        min or -999.25 when empty, max or -999.25 when empty, 0, 0
//   12 AVEPORO                  0, 0, 0, 0
//   13 REPLACE (old, new)       old, new, 0, 0
//   14 AVERAGE (mode, points)   mode, points, 0, 0
//   15 SCALE (left, right, old left track, old right track) p1, p2, p3, p4
// A zero divisor (equal matrix and fluid values, equal count rates) or the logarithm of a
// porosity that is not positive leaves a coefficient that is not finite; every sample computed
// from it is then NULL. False (nothing built) when the record names no function of funTable,
// and for a NEUTCR2PORO whose count rates still read "From_Log": resolve those first
// (resolveCountRatesFromLog), for "From_Log" would otherwise read as a count rate of 0.
bool applyCurveFunction(const FunctionRecord& record, CurveCoefficients& c);
bool applyCurveFunction(std::string_view record, CurveCoefficients& c);

// The count-rate range of a curve in the file being processed, for NEUTCR2PORO requests whose
// count rates are "From_Log". The analysis loader provides it.
struct CountRateRange {
    double minimum = 0;
    double maximum = 0;
};

class CountRateSource {
public:
    virtual ~CountRateSource() = default;
    // The minimum and maximum of the input curve `mnemonic`; a failure carries the message to show
    // (countRateStatsFailure for a file that could not be analysed).
    virtual core::Result countRateRange(std::string_view mnemonic, CountRateRange& range) = 0;
};

// The failure a count-rate source reports when the file could not be analysed (shown with the
// title "Error" and the critical icon).
[[nodiscard]] core::Result countRateStatsFailure(const std::string& path);

// True when the record is a NEUTCR2PORO whose high (p1) or low (p2) count rate is "From_Log".
[[nodiscard]] bool needsCountRatesFromLog(const FunctionRecord& record);

// Puts the curve's minimum in place of a "From_Log" low count rate and its maximum in place of a
// "From_Log" high count rate, each formatted "0.0000"; a rate typed as a number stays. Done at once when the record needs nothing
// from the log. Fails, with the record unchanged, when there is no source (its message names the
// channel and the curve) or when the source fails (its message).
core::Result resolveCountRatesFromLog(FunctionRecord& record, std::string_view inputMnemonic, CountRateSource* source);

// The input curve named in the record's history ("was :GR A=2 …" gives GR); "" when it names none.
[[nodiscard]] std::string historyInputMnemonic(const FunctionRecord& record);

// One channel's function, ready for its samples.
struct ChannelFunction {
    int function = -1; // its number in funTable; -1: the channel computes nothing
    CurveCoefficients coefficients;
    double sourceFactor = 1.0; // f: factor of the unit the samples are in

    [[nodiscard]] bool active() const { return function >= 0; }
};

// What the run knows of the channel for its function.
struct ChannelFunctionRequest {
    std::string_view record;          // the "Function" cell data; "" when none
    std::string_view sourceUnit;      // the unit the channel's samples are in
    std::string_view outputUnit;      // the unit the channel is written in
    std::string_view inputMnemonic;   // the input curve, for "From_Log" count rates ("": from the record)
    std::string_view channelMnemonic; // the channel's name, for messages
};

// Builds the channel's function once: coefficients from the record, c4 as the function's row says
// (the output unit's factor; 1 for NEUTCR2PORO; MATH and SCALE keep theirs), and f from the source
// unit. A record that names no function gives an inactive function and succeeds. Fails only when
// "From_Log" count rates cannot be resolved.
core::Result prepareChannelFunction(const ChannelFunctionRequest& request, const core::TextTable& unitLibrary,
                                    CountRateSource* countRates, ChannelFunction& out);

// Applies the function's formula to every sample. `scratch` holds AVERAGE's copy of the samples,
// so that a run reuses one buffer for all its channels. Returns how many samples became NULL
// because their formula had no finite answer. AVEPORO, and AVERAGE with a mode other than 1 or 2,
// leave the samples as they are.
std::size_t applyChannelFunction(const ChannelFunction& function, std::span<double> samples,
                                 const FunctionTables& tables, std::vector<double>& scratch);

} // namespace corvalet::functions

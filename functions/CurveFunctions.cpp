/*
 * Turns one channel's function request record into ready coefficients and then runs that
 * function's per-sample formula over the channel's samples; everything specific to a function
 * comes from the funTable row that the record's number picks. prepareChannelFunction is called
 * once per channel. It parses the record and swaps any "From_Log" count rates for the input
 * curve's range from the CountRateSource. It then builds c1..c4 with the row's coefficient
 * builder, sets c4 as the row's LastCoefficient says, and keeps the source unit's factor.
 * applyChannelFunction later hands the samples to the row's formula; an inactive ChannelFunction
 * leaves them untouched.
 */
#include "functions/CurveFunctions.h"

#include "core/AppState.h"
#include "core/TextUtils.h"
#include "functions/Library.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace corvalet::functions {

namespace {

bool isFromLog(std::string_view text)
{
    // Blanks around the text and ASCII case are ignored, so " from_log " also counts as the
    // marker.
    return platform::equalsNoCase(platform::trimBlanks(text), fromLogText);
}

// The channel's unit factor: 1.0 for a unit the library does not hold.
double unitFactor(std::string_view unit, const core::TextTable& unitLibrary)
{
    const auto entry = findUnit(unit, unitLibrary);
    return entry ? entry->factor : 1.0;
}

} // namespace

bool applyCurveFunction(const FunctionRecord& record, CurveCoefficients& out)
{
    // Reset first, so a failed call leaves built false and zero coefficients rather than a
    // previous channel's.
    out = CurveCoefficients{};
    const CurveFunction* function = record.function ? curveFunction(*record.function) : nullptr;
    // Unresolved "From_Log" rates would read as a count rate of 0 in the builder, so nothing is
    // built until they are replaced.
    if (!function || needsCountRatesFromLog(record))
        return false;
    function->coefficients(record, out);
    return out.built;
}

bool applyCurveFunction(std::string_view record, CurveCoefficients& c)
{
    return applyCurveFunction(parseFunctionRecord(record), c);
}

core::Result countRateStatsFailure(const std::string& path)
{
    return core::Result::failure(
        "Error determining min/max stats for " + path + ". Unable to perform conversion properly.", path);
}

bool needsCountRatesFromLog(const FunctionRecord& record)
{
    // A record with no function number, or one outside the table, never needs rates from the log.
    const CurveFunction* function = record.function ? curveFunction(*record.function) : nullptr;
    return function && function->parameters == FunctionParameters::CountRates &&
           (isFromLog(record.parameters[0]) || isFromLog(record.parameters[1]));
}

std::string historyInputMnemonic(const FunctionRecord& record)
{
    constexpr std::string_view was = "was :";
    std::string_view history = record.history;
    // The prefix "was :" is matched in any case; the mnemonic runs up to the first blank, so "WAS
    // :NPHI A=1" gives NPHI and "was :GR" gives GR, because find returns npos and substr then
    // takes the rest.
    if (history.size() < was.size() || !platform::equalsNoCase(history.substr(0, was.size()), was))
        return {};
    history.remove_prefix(was.size());
    return std::string(history.substr(0, history.find(' ')));
}

core::Result resolveCountRatesFromLog(FunctionRecord& record, std::string_view inputMnemonic, CountRateSource* source)
{
    if (!needsCountRatesFromLog(record))
        return core::Result::done();
    // A mnemonic passed by the caller wins over the one recorded in the history.
    const std::string curve = inputMnemonic.empty() ? historyInputMnemonic(record) : std::string(inputMnemonic);
    if (!source) {
        const std::string named = curve.empty() ? std::string("the input curve") : curve;
        return core::Result::failure("The count rates of NEUTCR2PORO are taken \"From_Log\", but the count-rate "
                                     "statistics of " +
                                     named + " are not available. Unable to perform conversion properly.");
    }
    CountRateRange range;
    core::Result found = source->countRateRange(curve, range);
    // The source's own failure is returned as it is, and the record stays unchanged because its
    // parameters are only rewritten after this point.
    if (!found)
        return found;
    // The high rate p1 takes the curve's maximum and the low rate p2 its minimum; for a range of
    // 120.5 to 980, a "From_Log" p1 becomes "980.0000".
    if (isFromLog(record.parameters[0]))
        record.parameters[0] = platform::formatMask(range.maximum, "0.0000");
    if (isFromLog(record.parameters[1]))
        record.parameters[1] = platform::formatMask(range.minimum, "0.0000");
    return core::Result::done();
}

core::Result prepareChannelFunction(const ChannelFunctionRequest& request, const core::TextTable& unitLibrary,
                                    CountRateSource* countRates, ChannelFunction& out)
{
    out = ChannelFunction{};
    FunctionRecord record = parseFunctionRecord(request.record);
    // No record or no function number leaves out inactive (function -1), and the call still
    // succeeds.
    if (request.record.empty() || !record.function)
        return core::Result::done();
    core::Result resolved = resolveCountRatesFromLog(record, request.inputMnemonic, countRates);
    if (!resolved) {
        // The channel's name is put before the message so the user can tell which channel failed.
        if (!request.channelMnemonic.empty())
            resolved.message = std::string(request.channelMnemonic) + ": " + resolved.message;
        return resolved;
    }
    CurveCoefficients c;
    if (!applyCurveFunction(record, c))
        return core::Result::done();

    // curveFunction is non-null here, because applyCurveFunction only succeeds for a number inside
    // the table.
    const CurveFunction& row = *curveFunction(*record.function);
    // With Kept, c4 stays as the builder set it, for example MATH's n.
    if (row.lastCoefficient == LastCoefficient::One)
        c.c[4] = 1;
    else if (row.lastCoefficient == LastCoefficient::OutputFactor)
        c.c[4] = unitFactor(request.outputUnit, unitLibrary);
    out.function = row.number;
    out.coefficients = c;
    out.sourceFactor = unitFactor(request.sourceUnit, unitLibrary);

    // Slot 0 is skipped because it is never used. Coefficients that are not finite are only
    // logged; the channel still runs and its formula turns the samples to NULL.
    const bool usable = std::all_of(c.c.begin() + 1, c.c.end(), [](double v) { return std::isfinite(v); }) &&
                        std::isfinite(c.slope) && std::isfinite(c.intercept);
    if (!usable)
        core::logError("curve functions",
                       std::string(request.channelMnemonic) + ": the parameters of \"" + std::string(request.record) +
                           "\" leave no finite coefficients (equal values divide by zero, or a porosity is not "
                           "above 0); every sample of the channel is written as NULL");
    return core::Result::done();
}

std::size_t applyChannelFunction(const ChannelFunction& function, std::span<double> samples,
                                 const FunctionTables& tables, std::vector<double>& scratch)
{
    const CurveFunction* row = function.active() ? curveFunction(function.function) : nullptr;
    // An inactive function, or a number outside the table, leaves the samples alone and reports 0
    // new NULLs.
    return row ? row->formula(function, samples, tables, scratch) : 0;
}

} // namespace corvalet::functions

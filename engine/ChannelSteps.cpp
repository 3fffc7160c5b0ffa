#include "engine/ChannelSteps.h"

#include "functions/CurveFunctionTable.h"
#include "functions/CurveFunctions.h"
#include "functions/FunctionRecord.h"
#include "functions/Samples.h"
#include "functions/UnitConversion.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Grid.h"
#include "platform/Numbers.h"

namespace corvalet::engine {

namespace {

using functions::isNullSample;

// The functions whose formula takes the samples out of the source unit (x / f) and into the
// output unit (x c4) by itself.
bool functionWritesOutputUnit(const std::string& record)
{
    if (record.empty())
        return false;
    const auto number = functions::parseFunctionRecord(record).function;
    const functions::CurveFunction* function = number ? functions::curveFunction(*number) : nullptr;
    return function && function->unitsInFormula;
}

} // namespace

OutputChannelSettings outputChannelSettings(const platform::Grid& srd4, int column)
{
    OutputChannelSettings settings;
    settings.mnemonic = srd4.text(functions::channelMnemRow, column);
    settings.inputMnemonic = srd4.cellData(functions::channelMnemRow, column);
    settings.outputUnit = srd4.text(functions::channelUnitRow, column);
    settings.sourceUnit = srd4.cellData(functions::channelUnitRow, column);
    settings.functionRecord = functions::channelFunctionRecord(srd4, column);
    return settings;
}

core::Result applyFunctionToChannel(const OutputChannelSettings& channel, std::span<double> samples,
                                    const functions::FunctionTables& tables, functions::CountRateSource* countRates,
                                    std::vector<double>& scratch)
{
    if (channel.functionRecord.empty())
        return core::Result::done();
    functions::ChannelFunctionRequest request;
    request.record = channel.functionRecord;
    request.sourceUnit = channel.sourceUnit;
    request.outputUnit = channel.outputUnit;
    // A hand-added channel names no input curve in its cell data; its record's history does.
    if (channel.inputMnemonic != "Added")
        request.inputMnemonic = channel.inputMnemonic;
    request.channelMnemonic = channel.mnemonic;
    functions::ChannelFunction function;
    core::Result prepared = functions::prepareChannelFunction(request, tables.unitLibrary, countRates, function);
    if (!prepared)
        return prepared;
    const std::size_t failed = functions::applyChannelFunction(function, samples, tables, scratch);
    if (failed > 0)
        core::logError("curve functions", channel.mnemonic + ": " + platform::plainText(static_cast<double>(failed)) +
                                              " sample(s) had no finite value and were written as NULL");
    return core::Result::done();
}

bool convertChannelUnits(const OutputChannelSettings& channel, std::span<double> samples,
                         const core::TextTable& unitLibrary)
{
    if (functionWritesOutputUnit(channel.functionRecord))
        return false;
    const functions::UnitConversion conversion =
        functions::unitConversion(channel.sourceUnit, channel.outputUnit, unitLibrary);
    functions::convertSamples(conversion, samples);
    return conversion.converts;
}

void applyKvzFilter(std::span<double> s)
{
    if (s.size() < 3)
        return;
    for (std::size_t j = 1; j + 1 < s.size(); ++j) {
        const double previous = s[j - 1];
        const double sample = s[j];
        const double next = s[j + 1];
        if (isNullSample(previous) || isNullSample(sample) || isNullSample(next))
            continue;
        s[j] = functions::finiteOrNull((next / 2 + sample + previous / 2) / 2);
    }
}

bool kvzFilterRequested(const platform::Grid& prd)
{
    return prd.checkState(manipulate::prdRow::ApplyKvzFilter, manipulate::kPrdSettingCol) ==
           platform::CheckState::Checked;
}

core::Result processChannelSamples(const OutputChannelSettings& channel, std::span<double> samples,
                                   const functions::FunctionTables& tables, const ChannelStepOptions& options,
                                   std::vector<double>& scratch)
{
    core::Result done = applyFunctionToChannel(channel, samples, tables, options.countRates, scratch);
    if (!done)
        return done;
    convertChannelUnits(channel, samples, tables.unitLibrary);
    if (options.kvzFilter)
        applyKvzFilter(samples);
    return core::Result::done();
}

} // namespace corvalet::engine

#include "engine/ChannelSteps.h"

#include "core/AppState.h"
#include "functions/CurveFunctions.h"
#include "functions/FunctionRecord.h"
#include "functions/Library.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Grid.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvalet::engine {
namespace {

constexpr double N = core::internalNull;

class ChannelStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::initGlobals(state);
        ASSERT_TRUE(functions::loadUnitLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/units.ini", state.unitGroups,
                                               state.unitLibrary));
    }

    static OutputChannelSettings channel(std::string sourceUnit, std::string outputUnit, std::string record = {})
    {
        OutputChannelSettings settings;
        settings.mnemonic = "OUT";
        settings.inputMnemonic = "IN";
        settings.sourceUnit = std::move(sourceUnit);
        settings.outputUnit = std::move(outputUnit);
        settings.functionRecord = std::move(record);
        return settings;
    }

    std::vector<double> process(const OutputChannelSettings& settings, std::vector<double> samples, bool kvz = false)
    {
        ChannelStepOptions options;
        options.kvzFilter = kvz;
        const core::Result result = processChannelSamples(settings, samples, tables, options, scratch);
        EXPECT_TRUE(result.ok()) << result.describe();
        return samples;
    }

    core::AppState state;
    functions::FunctionTables tables{state.unitLibrary, state, state};
    std::vector<double> scratch;
};

void expectSamples(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        if (expected[i] == N)
            EXPECT_EQ(actual[i], N);
        else
            EXPECT_NEAR(actual[i], expected[i], tolerance);
    }
}

TEST_F(ChannelStepsTest, TheChannelGridColumnGivesNameUnitsAndFunction)
{
    platform::Grid srd(22, 4);
    srd.setText(functions::channelMnemRow, 2, "NPHI");
    srd.setCellData(functions::channelMnemRow, 2, "CNC");
    srd.setText(functions::channelUnitRow, 2, "V/V");
    srd.setCellData(functions::channelUnitRow, 2, "CPS");
    srd.setText(functions::channelFunctionRow, 2, "Neutron Count Rate to Porosity");
    srd.setCellData(functions::channelFunctionRow, 2, " 9|1000|100|0.4|0.02| 2|NPHI|was :CNC ");
    const OutputChannelSettings settings = outputChannelSettings(srd, 2);
    EXPECT_EQ(settings.mnemonic, "NPHI");
    EXPECT_EQ(settings.inputMnemonic, "CNC");
    EXPECT_EQ(settings.outputUnit, "V/V");
    EXPECT_EQ(settings.sourceUnit, "CPS");
    EXPECT_EQ(settings.functionRecord, " 9|1000|100|0.4|0.02| 2|NPHI|was :CNC ");

    // A cell that shows "<none>" carries no function, whatever its data says.
    srd.setText(functions::channelFunctionRow, 2, "<none>");
    EXPECT_EQ(outputChannelSettings(srd, 2).functionRecord, "");
}

TEST_F(ChannelStepsTest, MetresAreWrittenInFeetAndCelsiusInFahrenheit)
{
    expectSamples(process(channel("M", "FT"), {1, 10.5, N, -3}), {3.28084, 34.44882, N, -9.84252}, 1e-5);
    expectSamples(process(channel("DEGC", "DEGF"), {100, 0, N, -40, 25}), {212, 32, N, -40, 77}, 1e-9);
    expectSamples(process(channel("degc ", "DEGC"), {25, 30}), {25, 30}, 0);
    expectSamples(process(channel("DEGC", "<none>"), {25}), {25}, 0);
}

TEST_F(ChannelStepsTest, AFunctionThatWritesTheOutputUnitIsNotConvertedTwice)
{
    // BULKDEN2PORO divides by the source factor (G/C3) and multiplies by the output factor (PU).
    const std::string record = " 2|2650.00|1000.00| 0| 0| 1|DPHI|was :RHOB Matrix=2.65 Fluid=1";
    expectSamples(process(channel("G/C3", "PU", record), {2.65, 1.0, 2.32, N}), {0, 100, 20, N}, 1e-5);
    // DENMATRIX read in p.u. and written as a fraction: divided by 100 once, not twice.
    expectSamples(process(channel("PU", "V/V", " 4||| 0| 1| 1|DPHL|was :DPHI"), {20}), {0.228070}, 1e-5);
    // MINMAX keeps the source unit, so the samples are converted after it.
    expectSamples(process(channel("M", "FT", " 11|0|10||| 1|A|was :A "), {-1, 5, 20}), {0, 16.4042, 32.8084}, 1e-4);
}

TEST_F(ChannelStepsTest, ResistivityToConductivityOfAZeroSampleIsNullAndTheRunGoesOn)
{
    platform::RecordingLog log;
    platform::ScopedLogSink sink(log);
    const std::vector<double> out = process(channel("OHMM", "MMHO/M", " 0||||| 1|CILD|was :RILD "), {2, 0, N, 4, 0});
    expectSamples(out, {500, N, N, 250, N}, 1e-12);
    EXPECT_TRUE(log.contains("OUT: 2 sample(s) had no finite value"));
}

// Filtered by hand, from the first sample down, each sample from its already filtered
// predecessor: (next / 2 + sample + previous / 2) / 2 wherever the three are not NULL.
TEST_F(ChannelStepsTest, KvzFilterGoldenVector)
{
    const std::vector<double> in{1, 5, 3, 10, N, 4, 6, 8, 9};
    // row 2: (3/2 + 5 + 1/2)/2 = 3.5; row 3: (10/2 + 3 + 3.5/2)/2 = 4.875; row 4 has a NULL below;
    // rows 5 and 6 are or touch the NULL; row 7: (8/2 + 6 + 4/2)/2 = 6; row 8: (9/2 + 8 + 6/2)/2 =
    // 7.75; the first and the last sample are never filtered.
    const std::vector<double> expected{1, 3.5, 4.875, 10, N, 4, 6, 7.75, 9};
    std::vector<double> samples = in;
    applyKvzFilter(samples);
    EXPECT_EQ(samples, expected);

    // Through the channel steps, only when the settings ask for it.
    EXPECT_EQ(process(channel("", ""), in, true), expected);
    EXPECT_EQ(process(channel("", ""), in, false), in);
}

TEST_F(ChannelStepsTest, KvzFilterLeavesShortAndIsolatedChannelsAlone)
{
    const std::vector<std::vector<double>> unchanged{
        {}, {7}, {7, 9}, {N, N, N, N}, {N, 3, N, 5, N, 8, N}, {1, N, 2, N, 3},
    };
    for (const auto& in : unchanged) {
        SCOPED_TRACE(in.size());
        std::vector<double> samples = in;
        applyKvzFilter(samples);
        EXPECT_EQ(samples, in);
    }
}

TEST_F(ChannelStepsTest, KvzFilterFollowsTheSettingsGrid)
{
    platform::Grid prd(manipulate::kPrdRows, manipulate::kPrdCols);
    EXPECT_FALSE(kvzFilterRequested(prd));
    prd.setCheckState(manipulate::prdRow::ApplyKvzFilter, manipulate::kPrdSettingCol, platform::CheckState::Unchecked);
    EXPECT_FALSE(kvzFilterRequested(prd));
    prd.setCheckState(manipulate::prdRow::ApplyKvzFilter, manipulate::kPrdSettingCol, platform::CheckState::Checked);
    EXPECT_TRUE(kvzFilterRequested(prd));
}

TEST_F(ChannelStepsTest, FromLogCountRatesWithoutStatisticsFailTheChannelWithItsMessage)
{
    OutputChannelSettings settings = channel("CPS", "V/V", " 9|From_Log|From_Log|0.4|0.02| 2|NPHI|was :CNC ");
    settings.mnemonic = "NPHI";
    settings.inputMnemonic = "CNC";
    std::vector<double> samples{1000, 100};
    const core::Result result = processChannelSamples(settings, samples, tables, ChannelStepOptions{}, scratch);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.message, "NPHI: The count rates of NEUTCR2PORO are taken \"From_Log\", but the count-rate "
                              "statistics of CNC are not available. Unable to perform conversion properly.");
    EXPECT_EQ(samples, (std::vector<double>{1000, 100}));
}

TEST_F(ChannelStepsTest, FromLogCountRatesOfTheInputCurve)
{
    struct Rates : functions::CountRateSource {
        core::Result countRateRange(std::string_view mnemonic, functions::CountRateRange& range) override
        {
            curve = std::string(mnemonic);
            range = {100, 1000};
            return core::Result::done();
        }
        std::string curve;
    } rates;
    OutputChannelSettings settings = channel("CPS", "V/V", " 9|From_Log|From_Log|0.4|0.02| 2|NPHI|was :CNC ");
    settings.inputMnemonic = "CNC";
    ChannelStepOptions options;
    options.countRates = &rates;
    std::vector<double> samples{1000, 100, N};
    ASSERT_TRUE(processChannelSamples(settings, samples, tables, options, scratch).ok());
    EXPECT_EQ(rates.curve, "CNC");
    expectSamples(samples, {0.02, 0.4, N}, 1e-9);

    // A hand-added channel names its input curve in the record's history only.
    settings.inputMnemonic = "Added";
    samples = {1000};
    ASSERT_TRUE(processChannelSamples(settings, samples, tables, options, scratch).ok());
    EXPECT_EQ(rates.curve, "CNC");
}

} // namespace
} // namespace corvalet::engine

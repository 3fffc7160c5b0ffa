/*
 * Checks the sixteen curve functions from record text to rewritten samples. applyCurveFunction
 * parses a record into coefficients, prepareChannelFunction adds the unit factors and any count
 * rates looked up from a log, and applyChannelFunction rewrites the samples in place. The fixture
 * loads the unit library into its own AppState before each test, and run() chains preparation and
 * application using the fixture's tables and scratch buffer. A record is pipe-separated: the
 * function number, four parameters, then a count, the new name and a "was :" history. Count-rate
 * lookups go through a CountRateSource, which the tests replace with a source that returns a fixed
 * range.
 */
#include "functions/CurveFunctions.h"

#include "core/AppState.h"
#include "functions/Library.h"
#include "platform/Log.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace corvalet::functions {
namespace {

// A short alias so the case tables can write NULL samples inline. expectSamples compares these
// exactly, never within a tolerance.
constexpr double N = core::internalNull;

class CurveFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals are reset first so each test starts from the same state. The unit library read
        // next supplies the factors behind every unit-bearing case, such as G/C3 and PU.
        core::initGlobals(state);
        // The ASSERT stops the test when the library file cannot be read, so no case runs without
        // unit factors.
        ASSERT_TRUE(
            loadUnitLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/units.ini", state.unitGroups, state.unitLibrary));
    }

    // Prepares the record for a channel in `sourceUnit` written in `outputUnit`, applies it to the
    // samples and returns them.
    std::vector<double> run(const std::string& record, std::vector<double> samples, const std::string& sourceUnit = "",
                            const std::string& outputUnit = "", CountRateSource* countRates = nullptr)
    {
        // The mnemonic only names the output channel. The From_Log lookups name their curve from
        // the record's "was :" history (CNC in the count-rate test).
        ChannelFunctionRequest request;
        request.record = record;
        request.sourceUnit = sourceUnit;
        request.outputUnit = outputUnit;
        request.channelMnemonic = "OUT";
        ChannelFunction function;
        // Preparation must succeed even for records that name no function. Those records still go
        // through applyChannelFunction and must leave the samples as they were.
        const core::Result prepared = prepareChannelFunction(request, state.unitLibrary, countRates, function);
        EXPECT_TRUE(prepared.ok()) << prepared.describe();
        // The samples vector is a copy taken by value, rewritten in place and returned. scratch is
        // a fixture member, so its contents carry over between calls within one test.
        applyChannelFunction(function, samples, tables, scratch);
        return samples;
    }

    core::AppState state;
    // Built from the fixture's own state during construction, before SetUp runs. It is therefore
    // used only through run(), after SetUp has loaded the unit library.
    FunctionTables tables{state.unitLibrary, state, state};
    std::vector<double> scratch;
};

// A size mismatch stops the comparison at once. Otherwise each NULL expectation demands an exact
// NULL, and every other value must lie within tolerance.
void expectSamples(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Names the failing index, so one bad sample in a long vector can be found.
        SCOPED_TRACE(testing::Message() << "sample " << i);
        if (expected[i] == N)
            EXPECT_EQ(actual[i], N);
        else
            EXPECT_NEAR(actual[i], expected[i], tolerance);
    }
}

// Every worked number of the sixteen functions and of the matrix and chart conversions they call,
// through the coefficients, the unit factors and the per-sample formulas together.
TEST_F(CurveFunctionsTest, WorkedNumbersOfEveryFunction)
{
    // One row per worked number: the record exactly as a channel stores it, the units it is read
    // and written in, and the samples before and after.
    struct Case {
        const char* name;
        // For BULKDEN2PORO with matrix 2650 and fluid 1000, a density of 2320 gives (2650 − 2320)
        // / 1650 = 0.2, and 2650 and 1000 give the ends 0 and 1.
        std::string record;
        // Empty units mean no conversion. The g/cc rows give the same porosities as the kg/m3 row
        // for the same rock, and writing in PU multiplies by 100: 2.32 g/cc gives 0.2 and is
        // written as 20.
        std::string sourceUnit, outputUnit;
        // DENMATRIX traced: porosity 0.2 on sand (2.65) is a density of 2.65 − 0.2 × 1.65 = 2.32,
        // which read on lime (2.71) is (2.71 − 2.32) / 1.71 = 0.228070. DT2PORO maps 55.5 to 0 and
        // 189 to 1 over the span 133.5.
        std::vector<double> in, expected;
    };
    // MATH rows follow (A·x)^n + B·x + C. With A=3, B=1, C=−2 and n=2, the sample 2 gives 36 + 2 −
    // 2 = 36 and −1 gives 9 − 1 − 2 = 6. The logarithmic SCALE row has a negative right track; its
    // 4.5, midway between 3.25 and 5.75, lands at √(0.2 × 2000) = 20.
    const Case cases[] = {
        {"RES2COND", " 0||||| 1|CILD|was :RILD ", "OHMM", "MMHO/M", {2, 4, -8}, {500, 250, -125}},
        {"COND2RES", " 1||||| 1|RILD|was :CILD ", "MMHO/M", "OHMM", {500}, {2}},
        {"BULKDEN2PORO in kg/m3",
         " 2|2650.00|1000.00| 0| 0| 1|DPHI|was :RHOB Matrix=2650 Fluid=1000",
         "K/M3",
         "V/V",
         {2650, 1000, 2320},
         {0, 1, 0.2}},
        {"BULKDEN2PORO in g/cc",
         " 2|2650.00|1000.00| 0| 0| 1|DPHI|was :RHOB Matrix=2.65 Fluid=1",
         "G/C3",
         "V/V",
         {2.65, 1.0},
         {0, 1}},
        {"BULKDEN2PORO written in p.u.", " 2|2650.00|1000.00| 0| 0| 1|DPHI|was :RHOB", "G/C3", "PU", {2.32}, {20}},
        {"PORO2BULKDEN", " 3|2650.00|1000.00| 0| 0| 1|RHOB|was :DPHI", "V/V", "G/C3", {0, 1, 0.2}, {2.65, 1, 2.32}},
        {"DENMATRIX sand to lime",
         " 4||| 0| 1| 1|DPHL|was :DPHI Matrix In=Sand: 2.650 Matrix Out=Lime: 2.710",
         "V/V",
         "V/V",
         {0.2},
         {0.228070}},
        {"DENMATRIX same rock", " 4||| 1| 1| 1|DPHL|was :DPHI", "V/V", "V/V", {0.137}, {0.137}},
        {"DT2PORO", " 5|55.50|189.00| 0| 0| 1|SPHI|was :DT Matrix=55.5 Fluid=189", "US/F", "V/V", {55.5, 189}, {0, 1}},
        {"PORO2DT", " 6|55.50|189.00| 0| 0| 1|DT|was :SPHI", "V/V", "US/F", {0, 1}, {55.5, 189}},
        {"NPORCP1E sand to lime",
         " 7||| 0| 1| 1|NPHL|was :NPHI Matrix In=Sand Matrix Out=Lime",
         "V/V",
         "V/V",
         {0.3},
         {0.24908}},
        {"NPORCP1E same rock", " 7||| 2| 2| 1|NPHL|was :NPHI", "V/V", "V/V", {0.3}, {0.3}},
        {"NPHICP1c dolomite to lime",
         " 8||| 2| 1| 1|NPHL|was :NPHI",
         "V/V",
         "V/V",
         {0.05, 0.2, 0.4},
         {0.11475, 0.272, 0.43738}},
        {"NPHICP1c sand to lime", " 8||| 0| 1| 1|NPHL|was :NPHI", "V/V", "V/V", {0.2}, {0.15709}},
        {"NPHICP1c lime to sand", " 8||| 1| 0| 1|NPHS|was :NPHI", "V/V", "V/V", {0.0636, 0.98}, {0.1, 0}},
        {"NPHICP1c lime to dolomite", " 8||| 1| 2| 1|NPHD|was :NPHI", "V/V", "V/V", {1.2, -0.5}, {1.0, -0.02}},
        {"NPHICP1c same rock", " 8||| 0| 0| 1|NPHS|was :NPHI", "V/V", "V/V", {1.7}, {1.7}},
        {"NEUTCR2PORO",
         " 9|1000|100|0.4|0.02| 2|NPHI|was :CNC Low Count=100 Hi Count=1000 Low Poro=0.02 Hi poro=0.4",
         "CPS",
         "V/V",
         {1000, 100},
         {0.02, 0.4}},
        {"MATH", " 10|2|0|5|1| 3|GRN|was :GR A=2 B=0 C=5 n=1", "GAPI", "GAPI", {10, -3}, {25, -1}},
        {"MATH squared", " 10|3|1|-2|2| 3|GRN|was :GR", "", "", {2, -1}, {36, 6}},
        {"MATH square root", " 10|1|0|0|0.5| 3|GRN|was :GR", "", "", {16}, {4}},
        {"MINMAX minimum only", " 11|0|||| 1|GR|was :GR Min =0", "", "", {-5, 0.5, 1e6}, {0, 0.5, 1e6}},
        {"MINMAX maximum only", " 11||100||| 1|GR|was :GR Max =100", "", "", {-5, 150}, {-5, 100}},
        {"MINMAX both", " 11|0|100||| 1|GR|was :GR Min =0. Max = 100", "", "", {-5, 50, 150}, {0, 50, 100}},
        {"AVEPORO",
         " 12|RHOB|NPHI||| 1|PHIT|was :RHOB Compute PHIT from RHOB and NPHI",
         "",
         "",
         {0.1, 0.2},
         {0.1, 0.2}},
        {"REPLACE zeros", " 13||7||| 1|GR|was :GR Replace  with 7", "", "", {0, 1, 0}, {7, 1, 7}},
        {"REPLACE a value", " 13|1.5|-2||| 1|GR|was :GR Replace 1.5 with -2", "", "", {1.5, 1.50001}, {-2, 1.50001}},
        // Weights 1/4, 1/2, 1/4 from a copy of the samples: the first and last sample stand in for
        // their missing neighbour, and a NULL among the three leaves the sample as it is.
        {"AVERAGE weighted", " 14|1|3||| 1|GR|was :GR", "", "", {2, 4, 8, N, 6, 10}, {2.5, 4.5, 8, N, 6, 9}},
        // Mean over two samples either side, the window shortened at both ends.
        {"AVERAGE window", " 14|2|2||| 1|GR|was :GR", "", "", {1, 2, 3, 4, 5, 6}, {2, 2.5, 3, 4, 4.5, 5}},
        {"AVERAGE window skips NULL", " 14|2|1||| 1|GR|was :GR", "", "", {1, N, 3, 5}, {1, N, 4, 4}},
        {"AVERAGE other mode", " 14|3|2||| 1|GR|was :GR", "", "", {1, 5, 3}, {1, 5, 3}},
        {"SCALE logarithmic", " 15|0.2|2000|3.25|-5.75| 1|RES|was :RT", "", "", {3.25, 5.75, 4.5}, {0.2, 2000, 20}},
        {"SCALE linear", " 15|0|150|0|10| 1|GR|was :GR", "", "", {0, 5, 10}, {0, 75, 150}},
    };
    // AVERAGE weighted traced: the first sample is (2 + 2·2 + 4) / 4 = 2.5 and the last (6 + 2·10
    // + 10) / 4 = 9. The values 8 and 6 stay because the NULL is their neighbour. With half-width
    // 2, the window row gives mean(1, 2, 3) = 2 at the start and mean(4, 5, 6) = 5 at the end.
    for (const Case& c : cases) {
        // Names the case in any failure, since all rows share one loop.
        SCOPED_TRACE(c.name);
        // A tolerance of 1e-5 fits the chart conversions, whose expected values are written to
        // five or six decimals.
        expectSamples(run(c.record, c.in, c.sourceUnit, c.outputUnit), c.expected, 1e-5);
    }
}

TEST_F(CurveFunctionsTest, NullStaysNullForEveryFunction)
{
    // One valid record for each function number from 0 to 15. The non-NULL samples 0.25 and 0.3
    // are not checked, because their results differ from function to function.
    const std::string records[16] = {
        " 0||||| 1|A|was :A ",
        " 1||||| 1|A|was :A ",
        " 2|2650|1000| 0| 0| 1|A|was :A ",
        " 3|2650|1000| 0| 0| 1|A|was :A ",
        " 4||| 0| 1| 1|A|was :A ",
        " 5|55.5|189| 0| 0| 1|A|was :A ",
        " 6|55.5|189| 0| 0| 1|A|was :A ",
        " 7||| 0| 1| 1|A|was :A ",
        " 8||| 0| 1| 1|A|was :A ",
        " 9|1000|100|0.4|0.02| 1|A|was :A ",
        " 10|2|1|5|1| 1|A|was :A ",
        " 11|0|100||| 1|A|was :A ",
        " 12|||| | 1|A|was :A ",
        " 13|-999.25|5||| 1|A|was :A ",
        " 14|2|3||| 1|A|was :A ",
        " 15|0.2|2000|3.25|-5.75| 1|A|was :A ",
    };
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(records[n]);
        // NULLs at both ends and a run of two in the middle reach the boundary and neighbour
        // handling of AVERAGE as well as the per-sample formulas.
        const std::vector<double> out = run(records[n], {N, 0.25, N, N, 0.3, N});
        EXPECT_EQ(out[0], N);
        EXPECT_EQ(out[2], N);
        EXPECT_EQ(out[3], N);
        EXPECT_EQ(out[5], N);
    }
    // A NULL that went through single precision on its way in is a NULL too.
    EXPECT_EQ(run(" 10|2|1|5|1| 1|A|was :A ", {-999.2500000001})[0], -999.2500000001);
}

TEST_F(CurveFunctionsTest, ASampleWithoutAFiniteResultBecomesNullAndTheOthersAreComputed)
{
    // Captures log output for this test's scope, so the message about unusable coefficients can be
    // checked after the cases run.
    platform::RecordingLog log;
    platform::ScopedLogSink sink(log);
    struct Case {
        const char* name;
        std::string record;
        std::vector<double> in, expected;
    };
    // RES2COND of 0 and zero raised to −1 divide by zero. 1e200 squared overflows, while 1e-200 ×
    // 1e200 = 1 squares to 1. The last three rows have coefficients that are not finite (a
    // logarithmic scale from 0, matrix equal to fluid, log10 of a zero porosity), so each of their
    // samples is NULL.
    const Case cases[] = {
        {"RES2COND of zero", " 0||||| 1|A|was :A ", {2, 0, 4}, {500, N, 250}},
        {"COND2RES of zero", " 1||||| 1|A|was :A ", {0, 500}, {N, 2}},
        {"MATH even root of a negative", " 10|1|0|0|0.5| 1|A|was :A ", {-4, 9}, {N, 3}},
        {"MATH zero to a negative power", " 10|1|0|0|-1| 1|A|was :A ", {0, 2}, {N, 0.5}},
        {"MATH overflow", " 10|1e200|0|0|2| 1|A|was :A ", {1e200, 1e-200}, {N, 1}},
        {"NEUTCR2PORO overflow", " 9|1000|100|0.4|0.02| 1|A|was :A ", {-1e6, 1000}, {N, 0.02}},
        {"NPORCP1E far outside the chart", " 7||| 1| 0| 1|A|was :A ", {-5, 0.3}, {N, 0.348305}},
        {"SCALE logarithmic to a scale from zero", " 15|0|2000|3.25|-5.75| 1|A|was :A ", {3.25, 5}, {N, N}},
        {"BULKDEN2PORO with matrix equal to fluid", " 2|1000|1000| 0| 0| 1|A|was :A ", {2650, 1000}, {N, N}},
        {"NEUTCR2PORO with a low porosity of zero", " 9|1000|100|0.4|0| 1|A|was :A ", {500}, {N}},
    };
    // Units are left empty here, so only the formulas and coefficients decide which samples fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSamples(run(c.record, c.in), c.expected, 1e-4);
    }
    // At least one of the coefficient failures above must have logged this text.
    EXPECT_TRUE(log.contains("no finite coefficients"));
}

TEST_F(CurveFunctionsTest, ARecordWithoutTheNumberOfAFunctionComputesNothing)
{
    // Five records that name no function: one past the last number, a negative number, an empty
    // field, a fraction and an empty string.
    for (const std::string& record :
         {platform::numberText(functionCount) + "|1|2|3|4| 1|A|was :A ", std::string(" -1|1|2||| 1|A|was :A "),
          std::string("|1|2||| 1|A|was :A "), std::string(" 2.5|2650|1000||| 1|A|was :A "), std::string("")}) {
        SCOPED_TRACE(record);
        CurveCoefficients c;
        // The builder refuses each record and leaves built unset. The full preparation still
        // succeeds and passes the samples through unchanged, with tolerance 0.
        EXPECT_FALSE(applyCurveFunction(record, c));
        EXPECT_FALSE(c.built);
        expectSamples(run(record, {0, 2650, N}), {0, 2650, N}, 0);
    }
}

TEST_F(CurveFunctionsTest, CoefficientsOfTheRecord)
{
    struct Case {
        std::string record;
        double c1, c2, c3, c4;
    };
    // Each two-parameter conversion holds a slope in c1 and an intercept in c2. DT2PORO holds
    // 1/133.5 and −55.5/133.5, so 189 gives 1. PORO2BULKDEN holds −1650 and 2650, so porosity 1
    // gives 1000. c4 is 1 in every row numbered 0 to 10 and 0 in rows 11 to 14. Empty MINMAX
    // limits read as −999.25.
    const Case cases[] = {
        {" 0|||||", 1000, 0, -1, 1},
        {" 2|2650.00|1000.00| 0| 0|", -1 / 1650.0, 2650 / 1650.0, 0, 1},
        {" 3|2650|1000|||", -1650, 2650, 0, 1},
        {" 4|2.65|2.71| 2| 0|", 1, 0, 5, 1},
        {" 7||| 1| 2|", 1, 0, 4, 1},
        {" 8||| 3| 0|", 1, 0, 0, 1}, // a rock the lists do not hold: no conversion
        {" 5|55.5|189|||", 1 / 133.5, -55.5 / 133.5, 0, 1},
        {" 6|55.5|189|||", 133.5, 55.5, 0, 1},
        {" 10|2|0|5|1|", 2, 0, 5, 1},
        {" 11|||||", -999.25, -999.25, 0, 0},
        {" 11|abc|-3|||", 0, -3, 0, 0}, // a text that is not a number reads 0 but is not empty
        {" 12|RHOB|NPHI|||", 0, 0, 0, 0},
        {" 13||7|||", 0, 7, 0, 0},
        {" 14|2|5|||", 2, 5, 0, 0},
        {" 15|0.2|2000|3.25|-5.75|", 0.2, 2000, 3.25, -5.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        CurveCoefficients k;
        // Every row is completed with the same count, name and history fields, so only the number
        // and parameters vary.
        ASSERT_TRUE(applyCurveFunction(c.record + " 1|A|was :A ", k));
        EXPECT_DOUBLE_EQ(k.c[1], c.c1);
        EXPECT_DOUBLE_EQ(k.c[2], c.c2);
        EXPECT_DOUBLE_EQ(k.c[3], c.c3);
        EXPECT_DOUBLE_EQ(k.c[4], c.c4);
    }
    // NEUTCR2PORO: the line through (high rate, low porosity) and (low rate, high porosity).
    CurveCoefficients k;
    ASSERT_TRUE(applyCurveFunction(" 9|1000|100|0.4|0.02| 1|A|was :A ", k));
    // NEUTCR2PORO is linear in log10 porosity. The slope is the change from log10 0.02 to log10
    // 0.4 over the count change from 1000 to 100 (−900). c2 makes 1000 counts give exactly log10
    // 0.02.
    EXPECT_NEAR(k.c[1], (std::log10(0.4) - std::log10(0.02)) / -900, 1e-15);
    EXPECT_NEAR(k.c[2], std::log10(0.02) - k.c[1] * 1000, 1e-12);
}

TEST_F(CurveFunctionsTest, OutputFactorReplacesC4ExceptForNeutronCountRateMathAndScale)
{
    struct Case {
        std::string record;
        double c4;
    };
    // Written in PU (factor 100).
    const Case cases[] = {{" 0|||||", 100},    {" 2|2650|1000|||", 100}, {" 9|1000|100|0.4|0.02|", 1},
                          {" 10|2|0|5|3|", 3}, {" 11|0||||", 100},       {" 15|0.2|2000|3.25|-5.75|", -5.75}};
    // PU replaces c4 with the unit factor 100 for RES2COND, BULKDEN2PORO and MINMAX. NEUTCR2PORO
    // keeps 1, MATH keeps its exponent n = 3 and SCALE keeps its right track −5.75. The G/C3
    // source gives sourceFactor 0.001 in every row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        ChannelFunctionRequest request;
        const std::string record = c.record + " 1|A|was :A ";
        request.record = record;
        request.sourceUnit = "G/C3";
        request.outputUnit = "PU";
        ChannelFunction function;
        ASSERT_TRUE(prepareChannelFunction(request, state.unitLibrary, nullptr, function).ok());
        EXPECT_DOUBLE_EQ(function.coefficients.c[4], c.c4);
        EXPECT_DOUBLE_EQ(function.sourceFactor, 0.001);
    }
}

// A count-rate source that records each mnemonic it is asked for. With path empty it answers the
// range 100 to 1000; otherwise it fails with the statistics failure for that path.
class FixedCountRates : public CountRateSource {
public:
    core::Result countRateRange(std::string_view mnemonic, CountRateRange& range) override
    {
        asked.emplace_back(mnemonic);
        // A non-empty path switches the source to failure before range is touched.
        if (!path.empty())
            return countRateStatsFailure(path);
        range = {100, 1000};
        return core::Result::done();
    }
    std::vector<std::string> asked;
    std::string path;
};

TEST_F(CurveFunctionsTest, FromLogCountRatesWithoutASourceFailWithTheirMessage)
{
    const std::string record = " 9|From_Log|from_log|0.4|0.02| 2|NPHI|was :CNC Low Count=From_Log";
    ChannelFunctionRequest request;
    request.record = record;
    request.channelMnemonic = "NPHI";
    ChannelFunction function;
    // No source is passed, so the From_Log parameter cannot be resolved. The message names the
    // channel (NPHI), the function and the history curve (CNC).
    const core::Result result = prepareChannelFunction(request, state.unitLibrary, nullptr, function);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.message, "NPHI: The count rates of NEUTCR2PORO are taken \"From_Log\", but the count-rate "
                              "statistics of CNC are not available. Unable to perform conversion properly.");
    // The failed preparation leaves the function inactive, so nothing would be applied to samples.
    EXPECT_FALSE(function.active());

    // The builder alone never reads "From_Log" as a count rate of 0.
    CurveCoefficients c;
    EXPECT_FALSE(applyCurveFunction(record, c));
}

TEST_F(CurveFunctionsTest, FromLogCountRatesComeFromTheInputCurveRange)
{
    FixedCountRates source;
    // The low count rate is taken from the log, the high one as typed; the curve is named by the
    // record's history when the run names none.
    const std::vector<double> out =
        run(" 9|1000|From_Log|0.4|0.02| 2|NPHI|was :CNC Low Count=From_Log", {1000, 100}, "CPS", "V/V", &source);
    // The source is asked exactly once, for CNC from the record's history, since the run passes no
    // curve of its own.
    ASSERT_EQ(source.asked, std::vector<std::string>{"CNC"});
    // With the low count filled in as 100, the line through (1000, 0.02) and (100, 0.4) reproduces
    // both porosities.
    expectSamples(out, {0.02, 0.4}, 1e-9);

    // resolveCountRatesFromLog can also take a curve name directly. It writes the source's range
    // into the first two parameters as text with four decimals: 1000 first, then 100.
    FunctionRecord record = parseFunctionRecord(" 9|From_Log|From_Log|0.4|0.02| 2|NPHI|was :CNC");
    ASSERT_TRUE(resolveCountRatesFromLog(record, "CNC2", &source).ok());
    EXPECT_EQ(record.parameters[0], "1000.0000");
    EXPECT_EQ(record.parameters[1], "100.0000");
    EXPECT_EQ(source.asked.back(), "CNC2");
}

TEST_F(CurveFunctionsTest, AFailedCountRateLookUpFailsWithTheSourceMessage)
{
    FixedCountRates source;
    // A non-empty path makes the source fail. Preparation then returns the source's message and
    // file as they are.
    source.path = "/wells/a.las";
    ChannelFunctionRequest request;
    const std::string record = " 9|From_Log|100|0.4|0.02| 2|NPHI|was :CNC ";
    request.record = record;
    ChannelFunction function;
    const core::Result result = prepareChannelFunction(request, state.unitLibrary, &source, function);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.message,
              "Error determining min/max stats for /wells/a.las. Unable to perform conversion properly.");
    EXPECT_EQ(result.file, "/wells/a.las");
}

TEST_F(CurveFunctionsTest, AverageOverAWideWindowMatchesThePlainMean)
{
    // A window that slides over many refreshes of its running sum still gives the plain mean.
    std::vector<double> in(5000);
    // Every 97th sample is NULL and the rest follow a slow sine around 2000. Each 81-sample window
    // therefore holds NULLs to skip, and the values are large enough for rounding in a running sum
    // to matter.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = (i % 97 == 0) ? N : std::sin(static_cast<double>(i) * 0.01) * 1000 + 2000;
    const std::vector<double> out = run(" 14|2|40||| 1|A|was :A ", in);
    // Checks every 37th sample, which reaches NULL and non-NULL positions in both the clipped ends
    // and the middle.
    for (std::size_t k = 0; k < in.size(); k += 37) {
        SCOPED_TRACE(k);
        if (in[k] == N) {
            EXPECT_EQ(out[k], N);
            continue;
        }
        double sum = 0;
        int count = 0;
        // The reference mean covers up to 40 samples on each side, clipped at both ends, and
        // counts only non-NULL samples. 40 matches the record's second parameter.
        for (std::size_t i = (k > 40 ? k - 40 : 0); i <= std::min(in.size() - 1, k + 40); ++i)
            if (in[i] != N) {
                sum += in[i];
                ++count;
            }
        EXPECT_NEAR(out[k], sum / count, 1e-9);
    }
}

} // namespace
} // namespace corvalet::functions

/*
 * Tests how a function request is built from dialog box values into a pipe-separated record, how
 * such records are parsed and written back, and how a record is stored on and read from a channel
 * grid column. buildFunctionRequest takes the request fields, the density and slowness unit pairs
 * and a scripted dialog recorder; it either returns a record or refuses with one critical message
 * box. parseFunctionRecord and formatFunctionRecord must round-trip every built record.
 * storeFunctionRecord and channelFunctionRecord link a record to the function and mnemonic rows of
 * a grid column.
 */
#include "functions/FunctionRecord.h"

#include "core/AppState.h"
#include "functions/CurveFunctionTable.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

namespace corvalet::functions {
namespace {

using core::UnitPair;

// A shown value is divided by the factor to get the stored value: 2.65 G/C3 divided by 0.001 is
// stored as 2650.00.
const UnitPair kgPerM3{1, "K/M3"};
const UnitPair gPerCc{0.001, "G/C3"};
const UnitPair usPerFt{1, "us/f"};
// With a factor of 1/0.3048, 182.09 us/m times 0.3048 gives 55.50 us/ft, as the slowness case
// expects.
const UnitPair usPerM{1 / 0.3048, "us/m"};

// An empty newName leaves newMnemonic empty; the built record then falls back to the input curve
// text as its mnemonic.
FunctionRequestInput request(int function, int curveIndex, std::string curve, std::string newName = {})
{
    FunctionRequestInput in;
    in.function = function;
    in.inputCurveIndex = curveIndex;
    in.inputCurveText = std::move(curve);
    in.newMnemonic = std::move(newName);
    return in;
}

struct BuildCase {
    const char* name;
    FunctionRequestInput input;
    UnitPair density;
    UnitPair sonic;
    // The expected record: function number, four parameter fields, one-based input curve, new
    // mnemonic, then free history text.
    const char* record;
};

std::vector<BuildCase> buildCases()
{
    std::vector<BuildCase> cases;
    // Cases default to K/M3 density and us/ft slowness, whose factors of 1 leave the typed values
    // unchanged.
    auto add = [&](const char* name, FunctionRequestInput in, const char* record, UnitPair density = kgPerM3,
                   UnitPair sonic = usPerFt) {
        cases.push_back({name, std::move(in), density, sonic, record});
    };

    auto neutron = request(9, 1, "CNC", "NPHI");
    neutron.ncr = {"1200", "300", "45", "2"};
    // The input curve index 1 is written as " 2", because records count curves from one.
    add("count rates", neutron, " 9|1200|300|45|2| 2|NPHI|was :CNC Low Count=300 Hi Count=1200 Low Poro=2 Hi poro=45");

    auto fromLog = neutron;
    // "From_Log" in place of a count rate is copied into the record and the history as typed.
    fromLog.ncr = {"From_Log", "300", "45", "2"};
    add("high count rate from the log", fromLog,
        " 9|From_Log|300|45|2| 2|NPHI|was :CNC Low Count=300 Hi Count=From_Log Low Poro=2 Hi poro=45");

    add("no parameters, input name as new name", request(0, 0, "RILD"), " 0||||| 1|RILD|was :RILD ");

    auto density = request(2, 3, "RHOB", "DPHI");
    density.parT = {"2.65", "1"};
    density.matrixIndex = {0, 1};
    // The matrix indexes fill the third and fourth parameter fields, and the converted densities
    // are formatted with two decimals.
    add("density shown in G/C3 stored in K/M3", density,
        " 2|2650.00|1000.00| 0| 1| 4|DPHI|was :RHOB Matrix=2.65 Fluid=1", gPerCc);
    density.parT = {"2650", "1000"};
    add("density shown in K/M3", density, " 2|2650.00|1000.00| 0| 1| 4|DPHI|was :RHOB Matrix=2650 Fluid=1000");

    auto sonic = request(5, 0, "DT", "SPHI");
    sonic.parT = {"182.09", "620.08"};
    // No matrixIndex is set here, so both index fields come out as -1.
    add("slowness shown in us/m stored in us/ft", sonic,
        " 5|55.50|189.00|-1|-1| 1|SPHI|was :DT Matrix=182.09 Fluid=620.08", kgPerM3, usPerM);

    auto denMatrix = request(4, 1, "DPHI", "DPHL");
    denMatrix.parT = {"2.65", "1.00"};
    denMatrix.matrixIndex = {0, 1};
    denMatrix.matrixEntry = {"Sand: 2.650", "Lime: 2.710"};
    // Function 4 keeps the typed parameters and writes each whole matrix entry into the history.
    add("density matrix: whole entries", denMatrix,
        " 4|2.65|1.00| 0| 1| 2|DPHL|was :DPHI Matrix In=Sand: 2.650 Matrix Out=Lime: 2.710");
    auto chart = denMatrix;
    chart.function = 8;
    chart.matrixIndex = {2, 0};
    chart.matrixEntry = {"Dolo: 2.870", "Sand: 2.650"};
    // Function 8 writes only the rock name before the colon of each entry, so "Dolo: 2.870"
    // becomes "Dolo".
    add("neutron chart: rock names", chart, " 8|2.65|1.00| 2| 0| 2|DPHL|was :DPHI Matrix In=Dolo Matrix Out=Sand");

    auto math = request(10, 2, "GR", "GRN");
    math.fT = {"2", "0", "5", "1"};
    add("math", math, " 10|2|0|5|1| 3|GRN|was :GR A=2 B=0 C=5 n=1");

    auto clip = request(11, 0, "GR");
    clip.parT = {"", "100"};
    // The clip history names only the limits that were typed; with both limits it reads "Min =0.
    // Max = 100".
    add("maximum only", clip, " 11||100||| 1|GR|was :GR Max =100");
    clip.parT = {"0", "100"};
    add("both limits", clip, " 11|0|100||| 1|GR|was :GR Min =0. Max = 100");
    clip.parT = {"0", ""};
    add("minimum only", clip, " 11|0|||| 1|GR|was :GR Min =0");
    clip.parT = {"", ""};
    add("no limits", clip, " 11||||| 1|GR|was :GR ");

    auto average = request(14, 0, "GR");
    average.aveT = "5";
    // The first parameter field records the averaging kind: 1 for weighted, 2 for plain; aveT
    // fills the second.
    add("weighted average", average,
        " 14|1|5||| 1|GR|was :GR Averaged 1 * point , 0.5 * point before,  0.5 * point after");
    average.weightedAverage = false;
    add("plain average", average, " 14|2|5||| 1|GR|was :GR Averaged over Point");

    auto replace = request(13, 0, "GR");
    replace.parT = {"0", "1"};
    add("replace", replace, " 13|0|1||| 1|GR|was :GR Replace 0 with 1");
    auto avePoro = request(12, 0, "NPHI", "PHIT");
    avePoro.parT = {"1", "2"};
    add("average porosity", avePoro, " 12|1|2||| 1|PHIT|was :NPHI Compute PHIT from 1 and 2");

    auto scale = request(15, 0, "RT");
    scale.linlogT = {"0.2", "2000", "3.25", "5.75"};
    scale.logScale = true;
    // With logScale set, the old right track is written negated (5.75 becomes -5.75), while the
    // history keeps the typed value and joins its parts with no separator.
    add("logarithmic scale: right track negative, description as typed", scale,
        " 15|0.2|2000|3.25|-5.75| 1|RT|was :RT New Left Scale=0.2New Right Scale=2000 Old Left Track =3.25Old Right "
        "Track =5.75");

    // An index of -1 becomes curve 0, with an empty mnemonic and history "was : ".
    add("no input curve selected", request(1, -1, ""), " 1||||| 0||was : ");
    return cases;
}

TEST(FunctionRequest, BuildsTheRecordFromTheBoxes)
{
    for (const BuildCase& c : buildCases()) {
        SCOPED_TRACE(c.name);
        platform::ScriptedDialogs dialogs;
        const RequestResult result = buildFunctionRequest(c.input, c.density, c.sonic, dialogs);
        EXPECT_EQ(result.outcome, RequestOutcome::Built);
        EXPECT_EQ(result.record, c.record);
        // A built record never shows a message box.
        EXPECT_TRUE(dialogs.calls().empty());
        // Every record reads back into the same fields and is written again unchanged.
        const FunctionRecord parsed = parseFunctionRecord(result.record);
        EXPECT_EQ(parsed.function, c.input.function);
        // The parsed input curve is one more than the zero-based index in the request.
        EXPECT_EQ(parsed.inputCurve, c.input.inputCurveIndex + 1);
        EXPECT_EQ(formatFunctionRecord(parsed), result.record);
    }
}

TEST(FunctionRequest, CountRateAndPorosityChecks)
{
    const char* const countTitle = "Invalid Court Rate Values";
    const char* const poroTitle = "Invalid Porosity Values";
    struct Case {
        // "From_Log" in either count field, in any letter case, skips the count check; the
        // porosity check still applies to every case.
        std::array<std::string, 4> ncr; // high CR, low CR, high porosity, low porosity
        const char* refusedBy;          // nullptr: accepted
    };
    // The last case shows that fractional porosities are accepted as long as high exceeds low and
    // low is above zero.
    const Case cases[] = {
        {{"500", "500", "45", "2"}, countTitle},
        {{"500", "600", "45", "2"}, countTitle},
        {{"1200", "300", "0", "0"}, poroTitle},
        {{"1200", "300", "45", "-1"}, poroTitle},
        {{"1200", "300", "2", "45"}, poroTitle},
        {{"1200", "300", "45", "0"}, poroTitle}, // a zero porosity has no logarithm
        {{"From_Log", "300", "45", "2"}, nullptr},
        {{"1200", "from_log", "45", "2"}, nullptr},
        {{"From_Log", "From_Log", "0", "0"}, poroTitle},
        {{"1200", "300", "0.4", "0.02"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ncr[0] + "/" + c.ncr[1] + "/" + c.ncr[2] + "/" + c.ncr[3]);
        auto in = request(9, 0, "CNC");
        in.ncr = c.ncr;
        platform::ScriptedDialogs dialogs;
        const RequestResult result = buildFunctionRequest(in, kgPerM3, usPerFt, dialogs);
        if (!c.refusedBy) {
            EXPECT_EQ(result.outcome, RequestOutcome::Built);
            EXPECT_TRUE(dialogs.calls().empty());
            continue;
        }
        EXPECT_EQ(result.outcome, RequestOutcome::Refused);
        EXPECT_EQ(result.record, "");
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const platform::DialogCall& call = dialogs.calls()[0];
        EXPECT_EQ(call.title, c.refusedBy);
        // A refusal always shows exactly one OK-only critical box, whose title names the check
        // that failed.
        EXPECT_EQ(call.style, platform::MsgStyle::OkOnly + platform::MsgStyle::Critical);
        EXPECT_EQ(call.text, c.refusedBy == countTitle
                                 ? "Count rates must not be equal and High must be greater than Low"
                                 : "Porosities must not be equal and High must be greater than Low, and neither can be "
                                   "less than 0. ");
    }
}

// Equal matrix and fluid values would make a channel of NULLs (a division by zero) or of one
// value: the request is refused with a message, as a calibration that cannot work is.
TEST(FunctionRequest, EqualMatrixAndFluidValuesAreRefused)
{
    struct Case {
        int function;
        std::array<std::string, 2> parT;
        bool refused;
    };
    // Values are compared as numbers, so "55.5" equals "55.50" and an empty box equals "0"; MinMax
    // and Replace have no such check.
    const Case cases[] = {
        {FunctionNumber::BulkDen2Poro, {"2.65", "2.65"}, true},
        {FunctionNumber::Poro2BulkDen, {"0.00", "0.00"}, true},
        {FunctionNumber::Dt2Poro, {"55.5", "55.50"}, true},
        {FunctionNumber::Poro2Dt, {"", "0"}, true},
        {FunctionNumber::BulkDen2Poro, {"2.65", "1"}, false},
        {FunctionNumber::Poro2Dt, {"55.5", "189"}, false},
        {FunctionNumber::MinMax, {"5", "5"}, false},
        {FunctionNumber::Replace, {"0", "0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.function) + ": " + c.parT[0] + " / " + c.parT[1]);
        auto in = request(c.function, 0, "X");
        in.parT = c.parT;
        platform::ScriptedDialogs dialogs;
        // G/C3 is passed so the density cases are converted before they are compared.
        const RequestResult result = buildFunctionRequest(in, gPerCc, usPerFt, dialogs);
        if (!c.refused) {
            EXPECT_EQ(result.outcome, RequestOutcome::Built);
            EXPECT_TRUE(dialogs.calls().empty());
            continue;
        }
        EXPECT_EQ(result.outcome, RequestOutcome::Refused);
        EXPECT_EQ(result.record, "");
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].title, "Invalid Matrix Values");
        EXPECT_EQ(dialogs.calls()[0].text, "Matrix and Fluid values must not be equal");
        EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::OkOnly + platform::MsgStyle::Critical);
    }
}

TEST(FunctionRequest, RequestsThatMakeNoRecord)
{
    struct Case {
        const char* name;
        FunctionRequestInput input;
        RequestOutcome outcome;
    };
    auto chartWithoutColon = request(7, 0, "NPHI");
    chartWithoutColon.matrixEntry = {"Sand", "Lime: 2.710"};
    auto pastedSeparator = request(10, 0, "GR", "GR|N");
    auto separatorInBox = request(13, 0, "GR");
    separatorInBox.parT = {"1|2", "3"};
    // None of these outcomes shows a message box, unlike the refusals above.
    const Case cases[] = {
        {"no function chosen", request(-1, 0, "GR"), RequestOutcome::NoFunction},
        {"function past the list", request(functionCount, 0, "GR"), RequestOutcome::NoFunction},
        {"matrix entry without a colon", chartWithoutColon, RequestOutcome::Failed},
        {"separator in the new name", pastedSeparator, RequestOutcome::Failed},
        {"separator in a box", separatorInBox, RequestOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScriptedDialogs dialogs;
        const RequestResult result = buildFunctionRequest(c.input, kgPerM3, usPerFt, dialogs);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.record, "");
        EXPECT_TRUE(dialogs.calls().empty());
    }
    // A shown unit without a usable factor can not give the internal value.
    auto density = request(2, 0, "RHOB");
    density.parT = {"2.65", "1"};
    platform::ScriptedDialogs dialogs;
    // A zero unit factor cannot convert the shown density, so the request fails instead of
    // dividing by zero.
    EXPECT_EQ(buildFunctionRequest(density, UnitPair{0, ""}, usPerFt, dialogs).outcome, RequestOutcome::Failed);
}

TEST(FunctionRecordText, ParsesRecordsOfEveryOrigin)
{
    struct Case {
        std::string text;
        std::optional<int> function;
        std::array<std::string, 4> parameters;
        int inputCurve;
        const char* mnemonic;
        const char* history;
    };
    // Fields are split by position, so a record without a function number shifts every later field
    // one place left: " 1" becomes the first parameter and the curve reads 0. A function number
    // that is negative, not whole or not below functionCount gives no function, but the other
    // fields are still read. Spaces inside parameters are kept, and the history is the rest of the
    // text, separators included.
    const Case cases[] = {
        {" 9|From_Log|300|45|2| 2|NPHI|was :CNC Low Count=300",
         9,
         {"From_Log", "300", "45", "2"},
         2,
         "NPHI",
         "was :CNC Low Count=300"},
        {"4| 0 | 0 |0|1|3|DPHI|", 4, {" 0 ", " 0 ", "0", "1"}, 3, "DPHI", ""}, // as filter files write it
        {" 15|0.2|2000|3.25|-5.75| 1|RT", 15, {"0.2", "2000", "3.25", "-5.75"}, 1, "RT", ""},
        {" 10|2|0|5|1| 3|GRN|was :a|b", 10, {"2", "0", "5", "1"}, 3, "GRN", "was :a|b"},
        {"| 1|RILD|was :RILD ", std::nullopt, {" 1", "RILD", "was :RILD ", ""}, 0, "", ""},
        {platform::numberText(functionCount) + "||||| 1|X|h", std::nullopt, {}, 1, "X", "h"},
        {"-1||||| 1|X|h", std::nullopt, {}, 1, "X", "h"},
        {"2.5||||| 1|X|h", std::nullopt, {}, 1, "X", "h"},
        {"", std::nullopt, {}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FunctionRecord r = parseFunctionRecord(c.text);
        EXPECT_EQ(r.function, c.function);
        EXPECT_EQ(r.parameters, c.parameters);
        EXPECT_EQ(r.inputCurve, c.inputCurve);
        EXPECT_EQ(r.mnemonic, c.mnemonic);
        EXPECT_EQ(r.history, c.history);
    }
}

TEST(FunctionRecordText, ParametersReadAsLeadingNumbers)
{
    // parameterValue reads the leading number of a field and gives 0 when there is none, as for ""
    // and "From_Log"; parameterEmpty is true only for an empty field.
    const FunctionRecord r = parseFunctionRecord(" 11|2650.00|| 7abc|From_Log| 1|X|h");
    EXPECT_DOUBLE_EQ(r.parameterValue(0), 2650.0);
    EXPECT_DOUBLE_EQ(r.parameterValue(1), 0.0);
    EXPECT_DOUBLE_EQ(r.parameterValue(2), 7.0);
    EXPECT_DOUBLE_EQ(r.parameterValue(3), 0.0);
    EXPECT_FALSE(r.parameterEmpty(0));
    EXPECT_TRUE(r.parameterEmpty(1));
    EXPECT_FALSE(r.parameterEmpty(3));
}

class ChannelRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from freshly initialised globals, with column 2 holding a CNC channel
        // that has no function.
        core::initGlobals(state);
        channels.setText(channelMnemRow, 2, "CNC");
        channels.setText(channelFunctionRow, 2, std::string(noFunctionText));
    }
    core::AppState state;
    // A grid of 22 rows and 4 columns, of which only column 2 is filled.
    platform::Grid channels{22, 4};
};

TEST_F(ChannelRecordTest, StoredRecordShowsItsFunctionAndNewName)
{
    const std::string record = " 9|1200|300|45|2| 2|NPHI|was :CNC Low Count=300 Hi Count=1200 Low Poro=2 Hi poro=45";
    // Storing puts the whole record in the cell data of the function row, the function's caption
    // in its text and the record's new name in the mnemonic row.
    storeFunctionRecord(channels, 2, record);
    EXPECT_EQ(channels.cellData(channelFunctionRow, 2), record);
    EXPECT_EQ(channels.text(channelFunctionRow, 2), std::string(functions::curveFunction(9)->caption));
    EXPECT_EQ(channels.text(channelMnemRow, 2), "NPHI");
    EXPECT_EQ(channelFunctionRecord(channels, 2), record);
    // A column that never got a record gives an empty record.
    EXPECT_EQ(channelFunctionRecord(channels, 1), "");
}

TEST_F(ChannelRecordTest, EmptyOrFunctionlessRecordClearsTheChannel)
{
    for (const std::string& record : {std::string(), std::string("| 1|RILD|was :RILD ")}) {
        SCOPED_TRACE(record);
        // A function 0 record is stored first so that each record under test must clear existing
        // data.
        storeFunctionRecord(channels, 2, " 0||||| 1|RILD|was :RILD ");
        storeFunctionRecord(channels, 2, record);
        EXPECT_EQ(channels.cellData(channelFunctionRow, 2), "");
        EXPECT_EQ(channels.text(channelFunctionRow, 2), noFunctionText);
        EXPECT_EQ(channelFunctionRecord(channels, 2), "");
    }
}

TEST_F(ChannelRecordTest, RecordBehindNoneComputesNothing)
{
    // The cell data holds a record, but the shown text is the no-function text;
    // channelFunctionRecord follows the text and returns nothing.
    channels.setCellData(channelFunctionRow, 3, " 0||||| 1|RILD|was :RILD ");
    channels.setText(channelFunctionRow, 3, std::string(noFunctionText));
    EXPECT_EQ(channelFunctionRecord(channels, 3), "");
}

} // namespace
} // namespace corvalet::functions

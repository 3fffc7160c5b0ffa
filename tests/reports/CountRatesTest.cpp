// Count rates taken from the log: the input curve's range in the file being processed.
#include "reports/CountRates.h"

#include "core/AppState.h"
#include "engine/CombineTestSupport.h"
#include "functions/CurveFunctionTable.h"
#include "reports/LasBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

using namespace corvalet;
using namespace corvalet::reports;
using namespace corvalet::reports::test;

namespace {

const std::string kNeutron = std::string(CORVALET_FIXTURES) + "/countrate/neutron.las";
const std::string kWrapped = std::string(CORVALET_FIXTURES) + "/countrate/neutron-wrapped.las";

// The NEUT curve of neutron.las, depth 1000.0 to 1004.5 by 0.5 (a NULL at 1001.0).
const std::vector<double> kNeut = {1850.0, 1720.0, -999.25, 1310.0, 980.0, 640.0, 455.0, 390.0, 520.0, 700.0};

struct CountRatesTest : ::testing::Test {
    ScratchDir temp;
    platform::ScriptedDialogs dialogs;

    AnalysisContext context()
    {
        AnalysisContext c;
        c.dialogs = &dialogs;
        return c;
    }
};

struct RangeCase {
    const char* name;
    std::string path;
    const char* top;
    double minimum;
    double maximum;
};

TEST_F(CountRatesTest, TheInputCurvesRangeOverTheWholeDataOrATop)
{
    const std::vector<RangeCase> cases = {
        {"whole data", kNeutron, "", 390, 1850},
        {"the interval of a top", kNeutron, "shale", 455, 980},
        {"a top the file does not list", kNeutron, "NOWHERE", 390, 1850},
        {"a wrapped twin", kWrapped, "", 390, 1850},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LasCountRateSource source(c.path, c.top, context());
        functions::CountRateRange range;
        const core::Result found = source.countRateRange("neut", range);
        ASSERT_TRUE(found.ok()) << found.describe();
        EXPECT_DOUBLE_EQ(range.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(range.maximum, c.maximum);
        EXPECT_EQ(source.path(), c.path) << "the path is never moved onto the unwrapped copy";
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(CountRatesTest, FailuresSayWhatIsMissing)
{
    functions::CountRateRange range;
    const std::string missing = temp.file("gone.las");
    LasCountRateSource unreadable(missing, {}, context());
    const core::Result r = unreadable.countRateRange("NEUT", range);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.message, "Error determining min/max stats for " + missing + ". Unable to perform conversion properly.");

    LasCountRateSource source(kNeutron, {}, context());
    const core::Result absent = source.countRateRange("CNC", range);
    EXPECT_TRUE(absent.failed());
    EXPECT_EQ(absent.message,
              "The count-rate curve CNC is not in " + kNeutron + ". Unable to perform conversion properly.");
    // A range of NULLs would divide by zero in the calibration.
    const core::Result empty = source.countRateRange("EMPT", range);
    EXPECT_TRUE(empty.failed());
    EXPECT_NE(empty.message.find("holds no value"), std::string::npos);
}

TEST_F(CountRatesTest, OneRunAnalysesTheFileOnce)
{
    const std::string path = temp.file("copy.las");
    std::filesystem::copy_file(kNeutron, path);
    LasCountRateSource source(path, {}, context());
    functions::CountRateRange range;
    ASSERT_TRUE(source.countRateRange("NEUT", range).ok());
    std::filesystem::remove(path);
    ASSERT_TRUE(source.countRateRange("GR", range).ok()) << "taken from the first pass";
    EXPECT_DOUBLE_EQ(range.minimum, 45);
    EXPECT_DOUBLE_EQ(range.maximum, 90);
}

TEST_F(CountRatesTest, TheDialogsReaderListsEveryCurve)
{
    const functions::CurveRangeReader reader = lasCurveRangeReader(context());
    std::vector<functions::CurveRange> curves;
    ASSERT_TRUE(reader(kWrapped, curves).ok());
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].mnemonic, "GR");
    EXPECT_EQ(curves[1].mnemonic, "NEUT");
    EXPECT_DOUBLE_EQ(curves[1].minimum, 390);
    EXPECT_DOUBLE_EQ(curves[1].maximum, 1850);
    EXPECT_EQ(curves[1].samples, 9);
    EXPECT_EQ(curves[2].samples, 0);
    EXPECT_FALSE(reader(temp.file("gone.las"), curves).ok());
}

TEST_F(CountRatesTest, ANeutronRequestFromTheLogWritesThePorosityCurve)
{
    core::AppState state;
    core::initGlobals(state);
    LasCountRateSource source(kNeutron, {}, context());
    // High porosity 0.45 at the lowest count rate, low porosity 0.02 at the highest.
    const std::string record = " 9|From_Log|From_Log|0.45|0.02| 3|NPHI|was :NEUT Low Count=From_Log";
    functions::ChannelFunction function;
    functions::ChannelFunctionRequest request;
    request.record = record;
    request.channelMnemonic = "NPHI";
    ASSERT_TRUE(functions::prepareChannelFunction(request, state.unitLibrary, &source, function).ok());

    std::vector<double> samples = kNeut;
    std::vector<double> scratch;
    functions::applyChannelFunction(function, samples, {state.unitLibrary, state, state}, scratch);
    // log10(phi) is linear in the count rate through (1850, 0.02) and (390, 0.45).
    const double slope = (std::log10(0.45) - std::log10(0.02)) / (390.0 - 1850.0);
    for (std::size_t k = 0; k < kNeut.size(); ++k) {
        SCOPED_TRACE(k);
        if (kNeut[k] == -999.25) {
            EXPECT_EQ(samples[k], -999.25);
            continue;
        }
        EXPECT_NEAR(samples[k], std::pow(10.0, std::log10(0.02) + slope * (kNeut[k] - 1850.0)), 1e-6);
    }
    EXPECT_NEAR(samples[0], 0.02, 1e-9);
    EXPECT_NEAR(samples[7], 0.45, 1e-6);
}

// A combine run of the neutron well whose NEUT channel carries a NEUTCR2PORO request with both
// count rates "From_Log": the run takes them from the first input's statistics, over the top
// named in the function dialog when there is one, and writes the porosity curve.
struct NeutronRun : engine::test::CombineFixture {
    ScratchDir temp;

    std::vector<double> porosityWritten(const std::string& topName)
    {
        open(true);
        const std::string input = fixture("countrate/neutron.las");
        EXPECT_TRUE(editor->loadSlot(0, input));
        functionDialog.answer = " 9|From_Log|From_Log|0.45|0.02| 2|NPHI|was :NEUT Low Count=From_Log Hi "
                                "Count=From_Log Low Poro=0.02 Hi poro=0.45";
        edit(engine::test::srdRow::Function, 2, std::string(functions::curveFunction(9)->caption));
        EXPECT_EQ(srd(4).text(engine::test::srdRow::Mnem, 2), "NPHI");
        srd(4).setText(engine::test::srdRow::Unit, 2, "V/V");
        setPrd(engine::test::prdRow::Wrap, "No");
        state.countRateTopName = topName;

        AnalysisContext analysis;
        analysis.dialogs = &dialogs;
        // The run's source of count rates: the first slot's file over the dialog's top.
        LasCountRateSource countRates(state.fileInfo[0].filePath, state.countRateTopName, analysis);
        const std::string output = dir.file("porosity.las");
        bool tvd = false;
        const core::Result written = engine::doitmastnew(
            engine::CombineServices{state, dialogs, pump, pointer, &countRates}, *editor, output, false, tvd);
        EXPECT_TRUE(written.ok()) << written.describe();
        const engine::test::ReadBack back = engine::test::readBack(output, 3);
        std::vector<double> nphi;
        for (int r = 1; r <= back.samples.rowUpper(); ++r)
            nphi.push_back(back.samples(1, r));
        return nphi;
    }
};

TEST_F(NeutronRun, CountRatesFromTheLogWriteThePorosityCurve)
{
    struct Case {
        const char* top;
        double lowCount, highCount; // the NEUT range the run must have taken
    };
    const Case cases[] = {{"", 390, 1850}, {"shale", 455, 980}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        const std::vector<double> nphi = porosityWritten(c.top);
        ASSERT_EQ(nphi.size(), kNeut.size());
        // log10(porosity) runs linearly from 0.02 at the high count rate to 0.45 at the low one.
        const double slope = (std::log10(0.45) - std::log10(0.02)) / (c.lowCount - c.highCount);
        for (std::size_t k = 0; k < kNeut.size(); ++k) {
            SCOPED_TRACE(k);
            if (kNeut[k] == -999.25) {
                EXPECT_EQ(nphi[k], -999.25);
                continue;
            }
            const double expected = std::pow(10.0, std::log10(0.02) + slope * (kNeut[k] - c.highCount));
            EXPECT_NEAR(nphi[k], expected, 5e-4) << "written with the file's decimals";
        }
        EXPECT_EQ(state.fileInfo[0].filePath, dir.file("neutron.las")) << "the slot keeps its own file";
    }
}

} // namespace

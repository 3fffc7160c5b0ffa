// Curve functions, unit conversions, the KVZ filter and true vertical depths through real combine
// runs: an input curve in a file, its channel given a function and units in the editor's channel
// grid, the new file written, and the written samples and depths read back.
#include "CombineTestSupport.h"

#include "core/HeaderLines.h"
#include "manipulate/Editor.h"
#include "platform/Log.h"
#include "platform/Numbers.h"

#include <charconv>

namespace corvalet::engine::test {
namespace {

// An input with one curve X in `unit`, one sample per foot from 1000 (or from `start` by `step`).
std::string inputFile(const std::vector<double>& samples, const std::string& unit, double start = 1000, double step = 1,
                      const std::string& depthUnit = "FT")
{
    const auto text = [](double v) {
        char buf[40];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        (void)ec;
        return std::string(buf, p);
    };
    const double stop = start + step * static_cast<double>(samples.size() - 1);
    std::string f = "~VERSION INFORMATION\r\n VERS.  2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
                    " WRAP.  NO : ONE LINE PER DEPTH STEP\r\n~WELL INFORMATION\r\n";
    f += " STRT." + depthUnit + "   " + text(start) + " : START DEPTH\r\n";
    f += " STOP." + depthUnit + "   " + text(stop) + " : STOP DEPTH\r\n";
    f += " STEP." + depthUnit + "   " + text(step) + " : STEP\r\n";
    f += " NULL.   -999.25 : NULL VALUE\r\n COMP.   TEST CO : COMPANY\r\n";
    f += "~CURVE INFORMATION\r\n DEPT." + depthUnit + " : DEPTH\r\n X   ." + unit + " : INPUT CURVE\r\n~A\r\n";
    for (std::size_t i = 0; i < samples.size(); ++i)
        f += " " + text(start + step * static_cast<double>(i)) + "  " + text(samples[i]) + "\r\n";
    return f;
}

struct FunctionRun {
    core::Result result;
    std::vector<double> written; // the new channel's samples read back from the file
    std::vector<std::string> depths;
};

class FunctionsFixture : public CombineFixture {
protected:
    void SetUp() override
    {
        CombineFixture::SetUp();
        state.dataWidth = 18;
        state.dataDecimals = 7;
    }

    // The input loaded into slot 1, the channel given `record` (through the function dialog)
    // and the units, then a run; returns what the file holds.
    FunctionRun runFunction(const std::string& record, const std::vector<double>& samples,
                            const std::string& sourceUnit, const std::string& outputUnit, bool kvz = false)
    {
        open(true);
        const std::string input = write("input.las", inputFile(samples, sourceUnit.empty() ? "NONE" : sourceUnit));
        EXPECT_TRUE(editor->loadSlot(0, input));
        if (!record.empty()) {
            const int n = std::atoi(record.c_str());
            functionDialog.answer = record;
            edit(srdRow::Function, 1, caption(n));
        }
        srd(4).setText(srdRow::Unit, 1, outputUnit);
        srd(4).setCellData(srdRow::Unit, 1, sourceUnit);
        checkPrd(prdRow::ApplyKvzFilter, kvz);
        // A one-sample input is taken for one laid out either way; the new file is not.
        setPrd(prdRow::Wrap, "No");
        setPrd(prdRow::Direction, "Shallow to Deep");
        return finish(static_cast<int>(samples.size()));
    }

    FunctionRun finish(int samples)
    {
        FunctionRun out;
        const std::string path = dir.file("out.las");
        std::filesystem::remove(path);
        out.result = run(path);
        if (!out.result.ok())
            return out;
        const ReadBack back = readBack(path, 1);
        for (int r = 1; r <= samples && r <= back.samples.rowUpper(); ++r)
            out.written.push_back(back.samples(0, r));
        const std::vector<std::string> lines = fileLines(path);
        for (auto it = std::find(lines.begin(), lines.end(), "~A") + 1; it < lines.end(); ++it)
            out.depths.emplace_back(platform::trimBlanks(it->substr(0, std::size_t(state.dataWidth))));
        return out;
    }

    std::string caption(int function)
    {
        std::vector<std::string> entries;
        const std::string& list = editor->functionChoiceList();
        std::size_t p = 0;
        while (true) {
            const std::size_t bar = list.find('|', p);
            entries.push_back(list.substr(p, bar == std::string::npos ? std::string::npos : bar - p));
            if (bar == std::string::npos)
                break;
            p = bar + 1;
        }
        return entries.at(std::size_t(function + 1)); // "<none>" comes first
    }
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

using RunFunctions = FunctionsFixture;

// Every worked number of the sixteen functions and of the matrix and chart conversions they call,
// written into a new file and read back from it.
TEST_F(RunFunctions, EveryWorkedNumberReachesTheFile)
{
    struct Case {
        const char* name;
        std::string record;
        std::string sourceUnit, outputUnit;
        std::vector<double> in, expected;
    };
    const Case cases[] = {
        {"RES2COND", " 0||||| 1|CILD|was :RILD ", "OHMM", "MMHO/M", {2, 4, -8}, {500, 250, -125}},
        {"COND2RES", " 1||||| 1|RILD|was :CILD ", "MMHO/M", "OHMM", {500}, {2}},
        {"BULKDEN2PORO in kg/m3",
         " 2|2650.00|1000.00| 0| 0| 1|DPHI|was :RHOB",
         "K/M3",
         "V/V",
         {2650, 1000, 2320},
         {0, 1, 0.2}},
        {"BULKDEN2PORO in g/cc", " 2|2650.00|1000.00| 0| 0| 1|DPHI|was :RHOB", "G/C3", "V/V", {2.65, 1.0}, {0, 1}},
        {"BULKDEN2PORO written in p.u.", " 2|2650.00|1000.00| 0| 0| 1|DPHI|was :RHOB", "G/C3", "PU", {2.32}, {20}},
        {"PORO2BULKDEN", " 3|2650.00|1000.00| 0| 0| 1|RHOB|was :DPHI", "V/V", "G/C3", {0, 1, 0.2}, {2.65, 1, 2.32}},
        {"DENMATRIX sand to lime", " 4||| 0| 1| 1|DPHL|was :DPHI", "V/V", "V/V", {0.2}, {0.228070}},
        {"DENMATRIX same rock", " 4||| 1| 1| 1|DPHL|was :DPHI", "V/V", "V/V", {0.137}, {0.137}},
        {"DT2PORO", " 5|55.50|189.00| 0| 0| 1|SPHI|was :DT", "US/F", "V/V", {55.5, 189}, {0, 1}},
        {"PORO2DT", " 6|55.50|189.00| 0| 0| 1|DT|was :SPHI", "V/V", "US/F", {0, 1}, {55.5, 189}},
        {"NPORCP1E sand to lime", " 7||| 0| 1| 1|NPHL|was :NPHI", "V/V", "V/V", {0.3}, {0.24908}},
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
        {"NEUTCR2PORO", " 9|1000|100|0.4|0.02| 2|NPHI|was :CNC", "CPS", "V/V", {1000, 100}, {0.02, 0.4}},
        {"MATH", " 10|2|0|5|1| 3|GRN|was :GR A=2 B=0 C=5 n=1", "GAPI", "GAPI", {10, -3}, {25, -1}},
        {"MATH squared", " 10|3|1|-2|2| 3|GRN|was :GR", "", "", {2, -1}, {36, 6}},
        {"MATH square root", " 10|1|0|0|0.5| 3|GRN|was :GR", "", "", {16}, {4}},
        {"MINMAX minimum only", " 11|0|||| 1|GR|was :GR Min =0", "", "", {-5, 0.5, 1e6}, {0, 0.5, 1e6}},
        {"MINMAX maximum only", " 11||100||| 1|GR|was :GR Max =100", "", "", {-5, 150}, {-5, 100}},
        {"MINMAX both", " 11|0|100||| 1|GR|was :GR", "", "", {-5, 50, 150}, {0, 50, 100}},
        {"AVEPORO", " 12|RHOB|NPHI||| 1|PHIT|was :RHOB", "", "", {0.1, 0.2}, {0.1, 0.2}},
        {"REPLACE zeros", " 13||7||| 1|GR|was :GR Replace  with 7", "", "", {0, 1, 0}, {7, 1, 7}},
        {"REPLACE a value", " 13|1.5|-2||| 1|GR|was :GR", "", "", {1.5, 1.50001}, {-2, 1.50001}},
        {"AVERAGE weighted", " 14|1|3||| 1|GR|was :GR", "", "", {2, 4, 8, N, 6, 10}, {2.5, 4.5, 8, N, 6, 9}},
        {"AVERAGE window", " 14|2|2||| 1|GR|was :GR", "", "", {1, 2, 3, 4, 5, 6}, {2, 2.5, 3, 4, 4.5, 5}},
        {"AVERAGE window skips NULL", " 14|2|1||| 1|GR|was :GR", "", "", {1, N, 3, 5}, {1, N, 4, 4}},
        {"SCALE logarithmic", " 15|0.2|2000|3.25|-5.75| 1|RES|was :RT", "", "", {3.25, 5.75, 4.5}, {0.2, 2000, 20}},
        {"SCALE linear", " 15|0|150|0|10| 1|GR|was :GR", "", "", {0, 5, 10}, {0, 75, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FunctionRun r = runFunction(c.record, c.in, c.sourceUnit, c.outputUnit);
        ASSERT_TRUE(r.result.ok()) << r.result.describe();
        expectSamples(r.written, c.expected, 1e-5);
    }
}

TEST_F(RunFunctions, NullStaysNullForEveryFunction)
{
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
        const FunctionRun r = runFunction(records[n], {N, 0.25, N, N, 0.3, N}, "", "");
        ASSERT_TRUE(r.result.ok()) << r.result.describe();
        ASSERT_EQ(r.written.size(), 6u);
        for (std::size_t i : {0u, 2u, 3u, 5u})
            EXPECT_EQ(r.written[i], N) << "sample " << i;
    }
}

TEST_F(RunFunctions, AResistivityOfZeroIsWrittenAsNullAndTheRunGoesOn)
{
    platform::RecordingLog log;
    platform::ScopedLogSink sink(log);
    const FunctionRun r = runFunction(" 0||||| 1|CILD|was :RILD ", {2, 0, 4}, "OHMM", "MMHO/M");
    ASSERT_TRUE(r.result.ok()) << r.result.describe();
    expectSamples(r.written, {500, N, 250}, 1e-9);
    const std::vector<std::string> lines = fileLines(dir.file("out.las"));
    EXPECT_EQ(lines[lines.size() - 2].substr(18), "           -999.25") << "the NULL text, not a number made up";
    ASSERT_EQ(log.entries().size(), 1u) << "the sample is reported once";
}

TEST_F(RunFunctions, UnitConversionsMultiplyAndAddTheirOffsets)
{
    const struct {
        const char* from;
        const char* to;
        std::vector<double> in, expected;
    } cases[] = {
        {"M", "FT", {1, 2.5, N}, {3.28084, 8.2021, N}},
        {"DEGC", "DEGF", {0, 100, -40}, {32, 212, -40}},
        {"FT", "FT", {1.25}, {1.25}},
        {"M", "<none>", {1.25}, {1.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const FunctionRun r = runFunction("", c.in, c.from, c.to);
        ASSERT_TRUE(r.result.ok()) << r.result.describe();
        expectSamples(r.written, c.expected, 1e-5);
    }
}

TEST_F(RunFunctions, TheKvzFilterSmoothsInPlaceAndLeavesTheEndsAndNullNeighbours)
{
    FunctionRun r = runFunction("", {1, 2, 3, 10, 6, 4}, "", "", true);
    ASSERT_TRUE(r.result.ok());
    expectSamples(r.written, {1, 2, 4.5, 7.625, 5.90625, 4}, 1e-9);
    r = runFunction("", {1, 2, N, 5, 6, 7}, "", "", true);
    expectSamples(r.written, {1, 2, N, 5, 6, 7}, 1e-9);
    r = runFunction("", {1, 2, 3, 10, 6, 4}, "", "", false);
    expectSamples(r.written, {1, 2, 3, 10, 6, 4}, 1e-9);
}

TEST_F(RunFunctions, CountRatesFromTheLogWithoutTheirSourceFailTheRunWithAMessage)
{
    const FunctionRun r = runFunction(" 9|From_Log|From_Log|0.4|0.02| 1|NPHI|was :CNC", {500, 600}, "CPS", "V/V");
    EXPECT_EQ(r.result.outcome, core::Outcome::Failed);
    EXPECT_NE(r.result.message.find("From_Log"), std::string::npos) << r.result.message;
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_EQ(dialogs.calls().back().title, kRunFailedTitle);
    EXPECT_EQ(dialogs.calls().back().text, r.result.describe());
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.las")));
}

// ----------------------------------------------------------------- true vertical depth

class TvdRuns : public FunctionsFixture {
protected:
    void SetUp() override
    {
        FunctionsFixture::SetUp();
        state.dataWidth = 12;
        state.dataDecimals = 4;
    }

    void stations(const std::vector<std::pair<float, float>>& rows)
    {
        for (int r = 1; r <= 5000; ++r)
            for (int f = 0; f <= 3; ++f)
                state.tvdTable(f, r) = core::tvdEmpty;
        state.tvdTable(0, 0) = static_cast<float>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            state.tvdTable(0, int(i) + 1) = rows[i].first;
            state.tvdTable(1, int(i) + 1) = rows[i].second;
        }
    }

    // 900 to 1300 ft every 50 ft, mapped through the stations.
    FunctionRun tvdRun(double start = 900, double step = 50, int count = 9, const std::string& unit = "FT")
    {
        open();
        std::vector<double> samples(std::size_t(count), 1.0);
        EXPECT_TRUE(editor->loadSlot(0, write("survey-well.las", inputFile(samples, "GAPI", start, step, unit))));
        checkPrd(prdRow::ApplyTvd, true); // loading clears it
        return finish(count);
    }
};

TEST_F(TvdRuns, TheDepthMappingCasesThroughARunWithApplyTvd)
{
    const struct {
        const char* name;
        std::vector<std::pair<float, float>> table;
        std::vector<std::string> depths;
    } cases[] = {
        // Inside interpolated, equal keys exact; above the tie point along MD (key = value there);
        // below along the line through the last two stations.
        {"worked table",
         {{1000, 1000}, {1100, 1090}, {1200, 1170}},
         {"900.0000", "950.0000", "1000.0000", "1045.0000", "1090.0000", "1130.0000", "1170.0000", "1210.0000",
          "1250.0000"}},
        // Above a tie point whose TVD differs from its MD: the line through stations 1 and 3.
        {"tie point deviated",
         {{1000, 990}, {1100, 1080}, {1200, 1160}},
         {"905.0000", "947.5000", "990.0000", "1035.0000", "1080.0000", "1120.0000", "1160.0000", "1200.0000",
          "1240.0000"}},
        // Two stations: above along stations 1 and 2.
        {"two stations",
         {{1000, 990}, {1200, 1170}},
         {"900.0000", "945.0000", "990.0000", "1035.0000", "1080.0000", "1125.0000", "1170.0000", "1215.0000",
          "1260.0000"}},
        // Two stations at the same measured depth: no line above them, no interval between them;
        // inside and below the others map as usual.
        {"equal first keys",
         {{1000, 990}, {1000, 995}, {1200, 1160}},
         {"900.0000", "950.0000", "1000.0000", "1036.2500", "1077.5000", "1118.7500", "1160.0000", "1201.2500",
          "1242.5000"}},
        // One station maps nothing.
        {"one station",
         {{1000, 990}},
         {"900.0000", "950.0000", "1000.0000", "1050.0000", "1100.0000", "1150.0000", "1200.0000", "1250.0000",
          "1300.0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stations(c.table);
        const FunctionRun r = tvdRun();
        ASSERT_TRUE(r.result.ok()) << r.result.describe();
        EXPECT_TRUE(needTvd) << "the driver runs its second pass";
        EXPECT_EQ(r.depths, c.depths);
        const std::string out = dir.file("out.las");
        std::string status;
        std::string unit;
        EXPECT_EQ(platform::trimBlanks(core::getHeaderItem(out, "STRT", "W", status, unit)), c.depths.front());
        EXPECT_EQ(platform::trimBlanks(core::getHeaderItem(out, "STOP", "W", status, unit)), c.depths.back());
    }
}

TEST_F(TvdRuns, MetreDepthsAreMappedThroughTheTableInFeet)
{
    stations({{1000, 1000}, {1100, 1090}, {1200, 1170}});
    const FunctionRun r = tvdRun(304.8, 30.48, 3, "M");
    ASSERT_TRUE(r.result.ok()) << r.result.describe();
    // 1000, 1100 and 1200 ft measured are 1000, 1090 and 1170 ft vertical.
    EXPECT_EQ(r.depths, (std::vector<std::string>{"304.8000", "332.2320", "356.6160"}));
}

TEST_F(TvdRuns, WithoutStationsOrWithTheBoxClearedNothingIsMapped)
{
    stations({});
    FunctionRun r = tvdRun();
    ASSERT_TRUE(r.result.ok());
    EXPECT_FALSE(needTvd);
    EXPECT_EQ(r.depths.at(1), "950.0000");
    stations({{1000, 1000}, {1100, 1090}, {1200, 1170}});
    open();
    ASSERT_TRUE(editor->loadSlot(0, write("plain.las", inputFile({1, 1, 1}, "GAPI", 1050, 50))));
    r = finish(3);
    ASSERT_TRUE(r.result.ok());
    EXPECT_FALSE(needTvd);
    EXPECT_EQ(r.depths, (std::vector<std::string>{"1050.0000", "1100.0000", "1150.0000"}));
}

TEST_F(TvdRuns, ATableThatCannotMapTheDepthsFailsTheRunWithItsProblem)
{
    stations({{1100, 1090}, {1000, 1000}});
    const FunctionRun r = tvdRun();
    EXPECT_EQ(r.result.outcome, core::Outcome::Failed);
    EXPECT_NE(r.result.message.find("inclinometry table"), std::string::npos) << r.result.message;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.las")));
}

} // namespace
} // namespace corvalet::engine::test

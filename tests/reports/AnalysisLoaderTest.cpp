#include "reports/AnalysisLoader.h"

#include "reports/LasBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

using namespace corvalet;
using namespace corvalet::reports;
using namespace corvalet::reports::test;

namespace {

constexpr double kNull = -999.25;

struct LoaderFixture : ::testing::Test {
    ScratchDir dir;
    ScratchDir temp;
    platform::ScriptedDialogs dialogs;

    AnalysisContext context()
    {
        AnalysisContext c;
        c.dialogs = &dialogs;
        c.tempFolder = temp.path();
        return c;
    }
    std::string write(const LasShape& shape, const std::string& name = "well.las")
    {
        const std::string path = dir.file(name);
        writeFile(path, buildLas(shape));
        return path;
    }
    Analysis analyse(const std::string& path, const std::string& top = {})
    {
        Analysis a;
        const platform::Result r = analyseLas(path, top, context(), a);
        EXPECT_TRUE(r.ok()) << r.describe();
        return a;
    }
    [[nodiscard]] std::vector<std::string> notified() const
    {
        std::vector<std::string> out;
        for (const auto& call : dialogs.calls())
            if (call.kind == platform::DialogKind::Notify)
                out.push_back(call.title + ": " + call.text);
        return out;
    }
};

} // namespace

TEST_F(LoaderFixture, RunsAndFootageOfACurveWithAGap)
{
    // Non-NULL from 1000.0 to 1200.0, NULL to 1350.0, non-NULL again to the end at 1402.0.
    LasShape shape;
    shape.strt = "1000.0";
    shape.stop = "1402.0";
    shape.data = dataRows(1000.0, 1402.0, 0.5, {[](double d) { return d > 1200.0 && d <= 1350.0 ? kNull : 50.0; }});
    const Analysis a = analyse(write(shape));
    ASSERT_EQ(a.columns, 2);
    EXPECT_EQ(a.curves(curveField::runs, 2), "1000.0  - 1200.5   /1350.5  - 1402.0");
    EXPECT_EQ(a.curves(curveField::footage, 2), "252.0000");
    EXPECT_EQ(a.curves(curveField::mnemonic, 2), "GR");
    EXPECT_EQ(a.stats(statRow::count, 2), 401 + 104);
    EXPECT_EQ(a.stats(statRow::deviation, 2), 0.0);
    EXPECT_DOUBLE_EQ(a.fromDepth, 1000.0);
    EXPECT_DOUBLE_EQ(a.toDepth, 1402.0);
    EXPECT_EQ(a.depthUnit, "F");
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(LoaderFixture, StatisticsOfOneCurve)
{
    struct Case {
        const char* name;
        std::vector<double> samples; // at 1000.0, 1000.5, ...
        double minimum, minimumDepth, maximum, maximumDepth, average, deviation, count;
        const char* footage;
        const char* runs;
    };
    const Case cases[] = {
        // An extreme that occurs twice keeps its first depth.
        {"mixed", {3, 1, 4, 1, 5}, 1, 1000.5, 5, 1002.0, 2.8, std::sqrt(3.2), 5, "2.0000", "1000.0  - 1002.0"},
        {"one sample", {kNull, 7, kNull}, 7, 1000.5, 7, 1000.5, 7, 0, 1, "0.5000", "1000.5  - 1001.0"},
        {"all equal", {2.5, 2.5, 2.5, 2.5}, 2.5, 1000.0, 2.5, 1000.0, 2.5, 0, 4, "1.5000", "1000.0  - 1001.5"},
        {"all NULL", {kNull, kNull, kNull}, 0, 0, 0, 0, 0, 0, 0, "0.0000", ""},
        {"negatives",
         {-4, -2, -9, -2},
         -9,
         1001.0,
         -2,
         1000.5,
         -4.25,
         std::sqrt(32.75 / 3),
         4,
         "1.5000",
         "1000.0  - 1001.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LasShape shape;
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            rows.push_back(fixedText(1000.0 + 0.5 * double(i)) + " " + fixedText(c.samples[i]));
        shape.data = rows;
        const Analysis a = analyse(write(shape));
        ASSERT_EQ(a.columns, 2);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 2), c.minimum);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimumDepth, 2), c.minimumDepth);
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 2), c.maximum);
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximumDepth, 2), c.maximumDepth);
        EXPECT_NEAR(a.stats(statRow::average, 2), c.average, 1e-9);
        EXPECT_NEAR(a.stats(statRow::deviation, 2), c.deviation, 1e-9);
        EXPECT_FALSE(std::isnan(a.stats(statRow::deviation, 2)));
        EXPECT_EQ(a.stats(statRow::count, 2), c.count);
        EXPECT_EQ(a.curves(curveField::footage, 2), c.footage);
        EXPECT_EQ(a.curves(curveField::runs, 2), c.runs);
        for (int row = 0; row <= 6; ++row) {
            EXPECT_EQ(a.stats(row, 0), 0.0);
            EXPECT_EQ(a.stats(row, 1), 0.0);
        }
    }
}

// A sample that is not wholly a number is missing, as the combine reads it: it is no sample of the
// statistics and breaks its curve's run like a NULL, never the number its text may begin with.
// A line whose depth is not wholly a number lies in no interval.
TEST_F(LoaderFixture, ValuesThatAreNotWhollyNumbersAreMissing)
{
    const std::vector<std::string> notNumbers{"-",   "--",    "(null)",   "ERR",    "1.#IND", "NaN",
                                              "inf", "1e400", "12:00:00", "123,42", "+-1",    "0x10"};
    const struct {
        const char* name;
        const char* dlm; // "" for blank-separated values
        char separator;
    } cases[] = {{"blanks", "", ' '}, {"commas", "COMMA", ','}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LasShape shape;
        shape.curves = {{"GR", "GAPI"}, {"DT", "US/F"}};
        shape.stop = "1007.0";
        const std::string s(1, c.separator);
        shape.data = {"1000.0" + s + "10.0" + s + "1"};
        for (const std::string& text : notNumbers) {
            if (c.separator == ',' && text == "123,42")
                continue; // two values there
            shape.data.push_back("1000.5" + s + text + s + "2");
        }
        shape.data.push_back("1001.0" + s + "30.0" + s + "3");
        shape.data.push_back("1001.5x" + s + "99.0" + s + "99"); // its depth is no number
        shape.data.push_back("1007.0" + s + "20.0" + s + "4");
        std::string text = buildLas(shape);
        if (*c.dlm)
            text.insert(text.find("~WELL"), std::string(" DLM .   ") + c.dlm + " : DELIMITING CHARACTER\r\n");
        const std::string path = dir.file(std::string(c.name) + ".las");
        writeFile(path, text);
        const Analysis a = analyse(path);
        ASSERT_EQ(a.columns, 3);
        EXPECT_EQ(a.stats(statRow::count, 2), 3);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 2), 10.0);
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 2), 30.0);
        EXPECT_DOUBLE_EQ(a.stats(statRow::average, 2), 20.0);
        EXPECT_EQ(a.curves(curveField::runs, 2), "1000.0  - 1000.5   /1001.0  - 1007.0");
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 3), 4.0);
        EXPECT_EQ(a.stats(statRow::count, 3), static_cast<double>(shape.data.size() - 1));
    }

    // Values that run together are read in their fixed columns of nine characters, by the same rule.
    LasShape fixed;
    fixed.curves = {{"GR", "GAPI"}, {"SP", "MV"}};
    for (int i = 0; i <= 20; ++i) {
        const std::string depth = fixedText(1000.0 + 0.5 * i);
        fixed.data.push_back(std::string(9 - depth.size(), ' ') + depth + "  47.0000" +
                             (i == 10 ? "-12.50ERR" : "  12.5000"));
    }
    ASSERT_EQ(fixed.data[10], "1005.0000  47.0000-12.50ERR");
    const Analysis a = analyse(write(fixed, "fixed.las"));
    ASSERT_EQ(a.columns, 3);
    EXPECT_EQ(a.stats(statRow::count, 2), 21);
    EXPECT_EQ(a.stats(statRow::count, 3), 20);
    EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 3), 12.5);
    EXPECT_EQ(a.curves(curveField::runs, 3), "1000.0  - 1005.0   /1005.5  - 1010.0");
}

TEST_F(LoaderFixture, TopIntervals)
{
    LasShape shape;
    shape.strt = "1000.0";
    shape.stop = "1100.0";
    shape.tops = {"1020|UPPER", "1050|  Middle  ", "1080|LOWER"};
    // NULL inside the middle interval at 1060..1065 and outside it at 1030.
    shape.data =
        dataRows(1000.0, 1100.0, 1.0, {[](double d) { return (d >= 1060 && d <= 1065) || d == 1030 ? kNull : d; }});
    const std::string path = write(shape);
    struct Case {
        const char* top;
        const char* topBack;
        bool found;
        double from, to, minimum, maximum;
        const char* footage;
        const char* runs;
    };
    const Case cases[] = {
        // Names are compared trimmed and without regard to case. The run still open at the end of
        // the interval ends at the interval's last depth, not at the file's.
        {"MIDDLE", "MIDDLE", true, 1050, 1080, 1050, 1080, "24.0000", "1050.0  - 1060.0   /1066.0  - 1080.0"},
        {"  lower ", "lower", true, 1080, 1100, 1080, 1100, "20.0000", "1080.0  - 1100.0"},
        {"UPPER", "UPPER", true, 1020, 1050, 1020, 1050, "29.0000", "1020.0  - 1030.0   /1031.0  - 1050.0"},
        {"BASE", "BASE ", false, 1000, 1100, 1000, 1100, "93.0000",
         "1000.0  - 1030.0   /1031.0  - 1060.0   /1066.0  - 1100.0"},
        {"", "", false, 1000, 1100, 1000, 1100, "93.0000", "1000.0  - 1030.0   /1031.0  - 1060.0   /1066.0  - 1100.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        const Analysis a = analyse(path, c.top);
        EXPECT_EQ(a.topName, c.topBack);
        EXPECT_EQ(a.topFound, c.found);
        EXPECT_DOUBLE_EQ(a.fromDepth, c.from);
        EXPECT_DOUBLE_EQ(a.toDepth, c.to);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 2), c.minimum);
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 2), c.maximum);
        EXPECT_EQ(a.curves(curveField::footage, 2), c.footage);
        EXPECT_EQ(a.curves(curveField::runs, 2), c.runs);
    }
}

TEST_F(LoaderFixture, TopsAfterTheDataAreNeverFound)
{
    LasShape shape;
    shape.curves.clear();
    shape.data = {"1000.0", "1000.5", "1001.0", "[TOPS]", "1000.5|MIDDLE", "1001.0"};
    const std::string path = write(shape);
    core::TextTable tops;
    ASSERT_TRUE(readTopsSection(path, tops));
    EXPECT_EQ(tops.rowUpper(), 0);
    const Analysis a = analyse(path, "MIDDLE");
    EXPECT_FALSE(a.topFound);
    EXPECT_EQ(a.topName, "MIDDLE ");
    EXPECT_DOUBLE_EQ(a.fromDepth, 1000.0);
}

TEST_F(LoaderFixture, MetricFileWithTopsInMetres)
{
    LasShape shape;
    shape.depthUnit = "M";
    shape.strt = "300.0";
    shape.stop = "330.0";
    shape.tops = {"310.0|A", "320.0|B"};
    shape.data = dataRows(300.0, 330.0, 0.5, {[](double d) { return d * 2; }});
    const Analysis a = analyse(write(shape), "A");
    EXPECT_EQ(a.depthUnit, "M");
    EXPECT_TRUE(a.topFound);
    EXPECT_DOUBLE_EQ(a.fromDepth, 310.0);
    EXPECT_DOUBLE_EQ(a.toDepth, 320.0);
    EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 2), 620.0);
    EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 2), 640.0);
    EXPECT_EQ(a.curves(curveField::footage, 2), "10.0000");
    // The whole data of a metric file comes back in metres.
    const Analysis whole = analyse(write(shape), "");
    EXPECT_DOUBLE_EQ(whole.fromDepth, 300.0);
    EXPECT_DOUBLE_EQ(whole.toDepth, 330.0);
}

TEST_F(LoaderFixture, HeaderWarnings)
{
    struct Case {
        const char* name;
        std::optional<std::string> null;
        std::string unit;
        std::vector<std::string> expected;
        const char* unitBack;
        double count; // -999.25 stays NULL when assumed
    };
    const Case cases[] = {
        {"complete", std::string("-999.25"), "F", {}, "F", 2},
        {"no NULL item",
         std::nullopt,
         "F",
         {"Null Value Absent!: Null Value not specified in header of this LAS. Assuming -999.25."},
         "F",
         2},
        {"empty NULL",
         std::string(" "),
         "M",
         {"Null Value Absent!: Null Value not specified in header of this LAS. Assuming -999.25."},
         "M",
         2},
        {"no depth unit",
         std::string("-999.25"),
         "",
         {"Depth Units Absent!: Depth Units not specifed in header of this LAS. Assuming FT."},
         "FT",
         2},
        {"unusual unit",
         std::string("-999.25"),
         "S",
         {"Unusual Depth Units: Depth Units, S, are not as expected (F or M). Using FT"},
         "FT",
         2},
        {"another NULL", std::string("-1"), "FT", {}, "FT", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearCalls();
        LasShape shape;
        shape.null = c.null;
        shape.depthUnit = c.unit;
        shape.data = {"1000.0 10.0", "1000.5 -999.25", "1001.0 12.0"};
        const Analysis a = analyse(write(shape));
        EXPECT_EQ(notified(), c.expected);
        EXPECT_EQ(a.depthUnit, c.unitBack);
        EXPECT_EQ(a.stats(statRow::count, 2), c.count);
    }
}

TEST_F(LoaderFixture, QuietRunsWriteTheWarningsToStandardError)
{
    std::ostringstream errors;
    platform::QuietDialogs quiet(errors);
    LasShape shape;
    shape.null.reset();
    shape.depthUnit = "S";
    shape.data = {"1000.0 10.0", "1000.5 11.0", "1001.0 12.0"};
    AnalysisContext c = context();
    c.dialogs = &quiet;
    Analysis a;
    ASSERT_TRUE(analyseLas(write(shape), "", c, a).ok());
    EXPECT_NE(errors.str().find("Null Value Absent!"), std::string::npos);
    EXPECT_NE(errors.str().find("Depth Units, S, are not as expected (F or M). Using FT"), std::string::npos);
}

TEST_F(LoaderFixture, WrappedFileIsReadThroughAOneLineCopyOfItsOwn)
{
    LasShape plain;
    plain.curves = {{"GR", "GAPI"}, {"CALI", "MM"}, {"RHOB", "K/M3"}};
    plain.data = dataRows(1000.0, 1005.0, 0.5,
                          {[](double d) { return d < 1002 ? kNull : d / 10; }, [](double d) { return d * 2; },
                           [](double d) { return d > 1004 ? kNull : 2400 + d; }});
    LasShape wrapped = plain;
    wrapped.wrap = "YES";
    wrapped.data.clear();
    for (const std::string& row : plain.data) {
        wrapped.data.push_back(row.substr(0, 10));        // the depth alone
        wrapped.data.push_back(row.substr(10, 22));       // two values
        wrapped.data.push_back(row.substr(32) + "     "); // the last one, with trailing blanks
    }
    const std::string wrappedPath = write(wrapped, "wrapped.las");
    const std::string before = readFile(wrappedPath);
    const Analysis fromWrapped = analyse(wrappedPath);
    const Analysis fromPlain = analyse(write(plain, "plain.las"));
    EXPECT_EQ(fromWrapped.columns, 4);
    EXPECT_EQ(fromWrapped.curves, fromPlain.curves);
    EXPECT_EQ(fromWrapped.stats, fromPlain.stats);
    EXPECT_EQ(fromWrapped.curves(curveField::runs, 2), "1002.0  - 1005.0");
    // The file itself is untouched and its copy is gone.
    EXPECT_EQ(readFile(wrappedPath), before);
    EXPECT_EQ(temp.entryCount(), 0);
}

// A wrapped file whose lines end in their delimiter reads as the same samples as its one-line form.
TEST_F(LoaderFixture, AWrappedFileWhoseLinesEndInTheDelimiterReadsLikeItsOneLineForm)
{
    const auto withDlm = [](const LasShape& shape, const char* dlm) {
        std::string text = buildLas(shape);
        text.insert(text.find("~WELL"), std::string(" DLM .   ") + dlm + " : DELIMITING CHARACTER\r\n");
        return text;
    };
    LasShape plain;
    plain.stop = "1001.0";
    plain.curves = {{"GR", "GAPI"}, {"CALI", "MM"}};
    plain.data = {"1000.0,10.0,200.0", "1000.5,,210.0", "1001.0,12.0,-999.25"};
    LasShape wrapped = plain;
    wrapped.wrap = "YES";
    wrapped.data = {"1000.0,", "10.0,200.0,", "1000.5, ", ",210.0 ,", "1001.0,", "12.0,-999.25"};
    writeFile(dir.file("plain.las"), withDlm(plain, "COMMA"));
    writeFile(dir.file("wrapped.las"), withDlm(wrapped, "COMMA"));
    const Analysis fromPlain = analyse(dir.file("plain.las"));
    const Analysis fromWrapped = analyse(dir.file("wrapped.las"));
    ASSERT_EQ(fromWrapped.columns, 3);
    EXPECT_EQ(fromWrapped.curves, fromPlain.curves);
    EXPECT_EQ(fromWrapped.stats, fromPlain.stats);
    EXPECT_DOUBLE_EQ(fromWrapped.stats(statRow::maximum, 3), 210.0);
}

TEST_F(LoaderFixture, ValuesRunTogetherAreReadInFixedColumns)
{
    // Nine characters a value. At 1150.0 the NULL of SP runs into the GR value before it.
    const auto nine = [](double v) {
        const std::string t = fixedText(v);
        return std::string(9 - t.size(), ' ') + t;
    };
    LasShape shape;
    shape.strt = "1000.0";
    shape.stop = "1200.0";
    shape.curves = {{"GR", "GAPI"}, {"SP", "MV"}};
    for (int i = 0; i <= 400; ++i) {
        const double depth = 1000.0 + 0.5 * i;
        shape.data.push_back(nine(depth) + nine(47.0) + nine(depth == 1150.0 ? kNull : 12.5));
    }
    ASSERT_EQ(shape.data[300], "1150.0000  47.0000-999.2500");
    const Analysis a = analyse(write(shape));
    ASSERT_EQ(a.columns, 3);
    EXPECT_EQ(a.stats(statRow::count, 2), 401);
    EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 2), 47.0);
    EXPECT_EQ(a.stats(statRow::count, 3), 400);
    EXPECT_EQ(a.curves(curveField::runs, 3), "1000.0  - 1150.0   /1150.5  - 1200.0");
    EXPECT_EQ(a.curves(curveField::footage, 3), "199.5000");
}

TEST_F(LoaderFixture, BlankSeparatedValuesAreReadAsFieldsWhateverTheFirstLineLength)
{
    // The first line's 15 characters divide evenly among its three values, yet the values are
    // separated by blanks and must be read as such.
    LasShape shape;
    shape.curves = {{"GR", "GAPI"}, {"SP", "MV"}};
    shape.data = {"1000.0 1.5 2.25", "1000.5 12.5 2.25", "1001.0 123.5 2.25"};
    const Analysis a = analyse(write(shape));
    EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 2), 123.5);
    EXPECT_DOUBLE_EQ(a.stats(statRow::maximumDepth, 2), 1001.0);
    EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 3), 2.25);
    EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 3), 2.25);
}

TEST_F(LoaderFixture, BlankLinesInTheDataArePassedOver)
{
    LasShape shape;
    shape.data = {"1000.0 10.0", "   ", "1000.5 11.0", "", "1001.0 12.0", "", "  "};
    const Analysis a = analyse(write(shape));
    EXPECT_EQ(a.stats(statRow::count, 2), 3);
    EXPECT_EQ(a.curves(curveField::runs, 2), "1000.0  - 1001.0");
}

TEST_F(LoaderFixture, EveryLineEndReadsTheSame)
{
    LasShape shape;
    shape.data = dataRows(1000.0, 1010.0, 0.5, {[](double d) { return d > 1004 && d < 1006 ? kNull : d; }});
    const Analysis crlf = analyse(write(shape, "crlf.las"));
    shape.lineEnd = "\n";
    const Analysis lf = analyse(write(shape, "lf.las"));
    shape.lineEnd = "\r";
    const Analysis cr = analyse(write(shape, "cr.las"));
    EXPECT_EQ(crlf.curves(curveField::runs, 2), "1000.0  - 1004.5   /1006.0  - 1010.0");
    EXPECT_EQ(lf.curves, crlf.curves);
    EXPECT_EQ(lf.stats, crlf.stats);
    EXPECT_EQ(cr.curves, crlf.curves);
    EXPECT_EQ(cr.stats, crlf.stats);
}

TEST_F(LoaderFixture, DepthOnlyFile)
{
    LasShape shape;
    shape.curves.clear();
    shape.data = {"1000.0", "1000.5", "1001.0"};
    const Analysis a = analyse(write(shape));
    EXPECT_EQ(a.columns, 1);
    EXPECT_DOUBLE_EQ(a.toDepth, 1001.0);
}

TEST_F(LoaderFixture, FilesThatCannotBeAnalysedSayWhy)
{
    LasShape noData;
    noData.data.clear();
    std::string noTitle = buildLas(noData);
    noTitle.erase(noTitle.find("~A"));
    writeFile(dir.file("notitle.las"), noTitle);
    struct Case {
        const char* name;
        std::string path;
        const char* fragment;
    };
    ASSERT_EQ(::mkfifo(dir.file("pipe.las").c_str(), 0644), 0);
    // A good header and the zero-filled tail a crash leaves behind (sparse here): refused at the
    // line where the tail begins, never read whole.
    const std::string zeroTail = write(noData, "tail.las");
    const std::string tailLine = "line " + std::to_string(std::count(noTitle.begin(), noTitle.end(), '\n') + 2) +
                                 " is longer than 64 MB, which no line of a text file is";
    std::filesystem::resize_file(zeroTail, std::filesystem::file_size(zeroTail) + (std::uintmax_t(1) << 30));
    const Case cases[] = {
        {"zero-filled tail", zeroTail, tailLine.c_str()},
        {"missing", dir.file("missing.las"), "cannot be opened"},
        // Told for what it is, and never opened: a named pipe without a writer would block.
        {"named pipe", dir.file("pipe.las"), "The file cannot be opened for reading: it is a named pipe, not a file."},
        {"device", "/dev/zero", "The file cannot be opened for reading: it is a device, not a file."},
        {"no data lines", write(noData, "nodata.las"), "cannot be determined"},
        {"no ~A", dir.file("notitle.las"), "no ~A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Analysis a;
        const platform::Result r = analyseLas(c.path, "", context(), a);
        EXPECT_TRUE(r.failed());
        EXPECT_NE(r.message.find(c.fragment), std::string::npos) << r.message;
        EXPECT_EQ(r.file, c.path);
        for (int row = 0; row <= a.stats.fieldUpper(); ++row)
            for (int col = 0; col <= a.stats.rowUpper(); ++col)
                EXPECT_FALSE(std::isnan(a.stats(row, col)));
        // The callers of the curve functions get 0.
        core::TextTable curves;
        core::Table<double> stats;
        std::string unit;
        std::string top;
        double from = 0;
        double to = 0;
        EXPECT_EQ(loadLasForAnalysis(c.path, curves, unit, stats, from, to, top, context()), 0);
    }
}

TEST_F(LoaderFixture, WrappedFileWhoseStepsDoNotCloseFails)
{
    LasShape shape;
    shape.wrap = "YES";
    shape.curves = {{"GR", "GAPI"}, {"SP", "MV"}};
    shape.data = {"1000.0", "1.0 2.0", "1000.5", "3.0"};
    Analysis a;
    const platform::Result r = analyseLas(write(shape), "", context(), a);
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.message.find("incomplete"), std::string::npos) << r.message;
    EXPECT_EQ(temp.entryCount(), 0);
}

// A row with more values than the curves, early in the file or far beyond the lines the layout is
// judged from, fails the listing with its line and counts rather than losing the values past them.
TEST_F(LoaderFixture, ARowWithMoreValuesThanCurvesFailsNamingItsLineAndCounts)
{
    for (const std::size_t row : {std::size_t(3), std::size_t(350)}) {
        SCOPED_TRACE("data row " + std::to_string(row));
        LasShape shape;
        shape.strt = "1000.0";
        shape.stop = "1200.0";
        shape.data = dataRows(1000.0, 1200.0, 0.5, {[](double d) { return d / 10; }});
        shape.data[row] += "   7.0000";
        const std::string path = write(shape);
        Analysis a;
        const platform::Result r = analyseLas(path, "", context(), a);
        ASSERT_TRUE(r.failed());
        EXPECT_EQ(r.message, "A data line holds 3 values, but ~C lists 2 curves (one value each, the depth included)");
        // The ~A title is line 13 of the file.
        EXPECT_EQ(r.line, 14 + static_cast<std::int64_t>(row));
        EXPECT_EQ(r.rawLine, shape.data[row]);
        EXPECT_EQ(r.file, path);
    }
}

TEST_F(LoaderFixture, CancelStopsThePass)
{
    LasShape shape;
    shape.data = dataRows(1000.0, 1600.0, 0.25, {[](double d) { return d; }});
    AnalysisContext c = context();
    int asked = 0;
    c.cancelled = [&asked] { return ++asked >= 1; };
    Analysis a;
    EXPECT_TRUE(analyseLas(write(shape), "", c, a).cancelled());
    EXPECT_EQ(asked, 1);
    core::TextTable curves;
    core::Table<double> stats;
    std::string unit;
    std::string top;
    double from = 0;
    double to = 0;
    asked = 0;
    EXPECT_EQ(loadLasForAnalysis(dir.file("well.las"), curves, unit, stats, from, to, top, c), 1);
}

TEST_F(LoaderFixture, PartShapedEntryTakesThePathByValue)
{
    LasShape shape;
    shape.wrap = "YES";
    shape.tops = {"1000.5|TOP A"};
    shape.data = {"1000.0", "10.0", "1000.5", "11.0", "1001.0", "12.0"};
    const std::string path = write(shape);
    std::string caller = path; // NOLINT(performance-unnecessary-copy-initialization): a record's own path field
    core::TextTable curves;
    core::Table<double> stats;
    std::string unit;
    std::string top = "  top a ";
    double from = 0;
    double to = 0;
    EXPECT_EQ(loadLasForAnalysis(caller, curves, unit, stats, from, to, top, context()), -1);
    EXPECT_EQ(caller, path);
    EXPECT_EQ(top, "top a");
    EXPECT_DOUBLE_EQ(from, 1000.5);
    EXPECT_DOUBLE_EQ(to, 1001.0);
    EXPECT_DOUBLE_EQ(stats(statRow::minimum, 2), 11.0);
    EXPECT_EQ(curves(curveField::mnemonic, 2), "GR");
    top = "missing";
    EXPECT_EQ(loadLasForAnalysis(caller, curves, unit, stats, from, to, top, context()), -1);
    EXPECT_EQ(top, "missing ");
}

TEST_F(LoaderFixture, TopsSectionTable)
{
    LasShape shape;
    shape.tops = {"1020.5|UPPER SAND", "no bar here", " 1050 |  Middle  ", "1080|LOWER|extra"};
    shape.parameters = {" RUN .     ONE     : RUN NUMBER"};
    shape.data = {"1000.0 1.0"};
    core::TextTable tops;
    ASSERT_TRUE(readTopsSection(write(shape), tops));
    ASSERT_EQ(tops.rowUpper(), 3);
    EXPECT_EQ(tops(0, 1), "1020.5");
    EXPECT_EQ(tops(1, 1), "UPPER SAND");
    EXPECT_EQ(tops(0, 2), "1050 ");
    EXPECT_EQ(tops(1, 2), "  Middle  ");
    EXPECT_EQ(tops(1, 3), "LOWER");
    EXPECT_FALSE(readTopsSection(dir.file("missing.las"), tops));
    EXPECT_EQ(tops.rowUpper(), 0);
}

#include "reports/AnalysisLoader.h"

#include "reports/BlockLines.h"
#include "reports/LasBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>

using namespace corvalet;
using namespace corvalet::reports;
using namespace corvalet::reports::test;

namespace {

constexpr double kNull = -999.25;

struct LoaderFixture : ::testing::Test {
    ScratchDir dir;
    platform::ScriptedDialogs dialogs;

    AnalysisContext context()
    {
        AnalysisContext c;
        c.dialogs = &dialogs;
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
        for (int row = 0; row <= 6; ++row)
            EXPECT_EQ(a.stats(row, 0), 0.0);
        // The depth has statistics of its own, over every row: its extremes lie at themselves.
        const auto n = static_cast<double>(c.samples.size());
        const double last = 1000.0 + 0.5 * (n - 1);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 1), 1000.0);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimumDepth, 1), 1000.0);
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 1), last);
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximumDepth, 1), last);
        EXPECT_DOUBLE_EQ(a.stats(statRow::average, 1), (1000.0 + last) / 2);
        EXPECT_EQ(a.stats(statRow::count, 1), n);
        // The sample standard deviation of n depths 0.5 apart: 0.5 * sqrt(n (n + 1) / 12).
        EXPECT_NEAR(a.stats(statRow::deviation, 1), 0.5 * std::sqrt(n * (n + 1) / 12), 1e-12);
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
         "UNKN",
         {"Unusual Depth Units: Depth Units, UNKN, are not as expected (F or M). Using FT"},
         "FT",
         2},
        // A time and a length in another unit are what they are: neither is taken for feet.
        {"a time", std::string("-999.25"), "MS", {}, "MS", 2},
        {"inches", std::string("-999.25"), "IN", {}, "IN", 2},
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
    shape.depthUnit = "UNKN";
    shape.data = {"1000.0 10.0", "1000.5 11.0", "1001.0 12.0"};
    AnalysisContext c = context();
    c.dialogs = &quiet;
    Analysis a;
    ASSERT_TRUE(analyseLas(write(shape), "", c, a).ok());
    EXPECT_NE(errors.str().find("Null Value Absent!"), std::string::npos);
    EXPECT_NE(errors.str().find("Depth Units, UNKN, are not as expected (F or M). Using FT"), std::string::npos);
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
        {"no data lines", write(noData, "nodata.las"), "hold no row of numbers"},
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

// Wrapped steps hold one value per curve. The last step, cut short, is listed with what it holds
// (its missing values as NULL, and told); a line that runs past its step's values cannot be
// placed and fails the listing, naming it.
// A file that is no 8-bit text is refused for what it is: UTF-16 text without its byte-order
// mark (NUL bytes near its start), or a good header whose data run on without a line end.
TEST_F(LoaderFixture, AFileThatIsNoTextIsRefusedForWhatItIs)
{
    std::string utf16;
    for (const char c : buildLas(LasShape{}))
        utf16 += std::string(1, c) + '\0';
    writeFile(dir.file("utf16.las"), utf16);
    Analysis a;
    platform::Result r = analyseLas(dir.file("utf16.las"), "", context(), a);
    ASSERT_TRUE(r.failed());
    EXPECT_NE(r.message.find("holds NUL bytes near its start"), std::string::npos) << r.message;

    LasShape shape;
    shape.parameters.assign(100, " NOTE.   " + std::string(60, 'x') + " : A LONG PARAMETER");
    shape.data = {"1000.0 1.0"};
    const std::string path = write(shape, "tail.las");
    std::filesystem::resize_file(path, BlockLines::kLongestLine + (std::size_t(1) << 20));
    r = analyseLas(path, "", context(), a);
    ASSERT_TRUE(r.failed());
    EXPECT_NE(r.message.find("is longer than 64 MB, which no line of a text file is"), std::string::npos) << r.message;
    EXPECT_EQ(r.line, 116);
}

TEST_F(LoaderFixture, WrappedStepsThatDoNotCloseAreToldOrRefused)
{
    LasShape shape;
    shape.wrap = "YES";
    shape.curves = {{"GR", "GAPI"}, {"SP", "MV"}};
    shape.data = {"1000.0", "1.0 2.0", "1000.5", "3.0"};
    const Analysis cut = analyse(write(shape, "cut.las"));
    ASSERT_EQ(cut.columns, 3);
    EXPECT_EQ(cut.stats(statRow::count, 2), 2);
    EXPECT_DOUBLE_EQ(cut.stats(statRow::maximum, 2), 3.0);
    EXPECT_EQ(cut.stats(statRow::count, 3), 1);
    EXPECT_DOUBLE_EQ(cut.toDepth, 1000.5);
    // The ~A title is line 14; the cut step begins on line 17.
    EXPECT_EQ(cut.notes.shortRows.count, 1);
    EXPECT_EQ(cut.notes.shortRows.line, 17);
    EXPECT_EQ(cut.notes.shortRows.values, 2);

    shape.data = {"1000.0", "1.0 2.0", "1000.5", "3.0 4.0 5.0", "1001.0", "6.0 7.0"};
    Analysis a;
    const platform::Result r = analyseLas(write(shape, "overrun.las"), "", context(), a);
    ASSERT_TRUE(r.failed());
    EXPECT_NE(r.message.find("do not fill whole depth steps of 3 values"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("begins on line 17 holds 4 values"), std::string::npos) << r.message;
    EXPECT_EQ(r.line, 18);
    EXPECT_EQ(r.rawLine, "3.0 4.0 5.0");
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

// The interval is the depths the data hold: from the first row on, in the direction most of the
// rows take, to the furthest row along it. A stray row (before the first depth, or leaping ahead
// of the rows around it) lies outside them: it is left out of every statistic, and told with its
// line; the other rows all count, so one stray row never leaves the rest out.
TEST_F(LoaderFixture, AStrayRowIsLeftOutAndToldAndTheRestAllCount)
{
    const auto rows = [](double first, double last, double step) {
        return dataRows(first, last, step, {[](double d) { return d / 100; }});
    };
    struct Case {
        const char* name;
        std::vector<std::string> data;
        double from, to;     // the interval
        double count;        // GR samples listed
        std::int64_t stray;  // rows left out
        std::size_t line;    // data row (from 0) of the first of them
        double strayDepth;   // and its depth
        std::int64_t repeat; // rows listed that repeat a depth or go back
    };
    std::vector<Case> cases;
    {
        Case c{"a stray last row", rows(8165, 8420, 1), 8165, 8420, 256, 1, 256, 69.69, 0};
        c.data.push_back("     69.69      1.2345");
        cases.push_back(c);
    }
    {
        // A lone value after the data: a depth of 59 and no sample.
        Case c{"a lone trailing value", rows(1000, 1627.3, 0.1), 1000, 1627.3, 6274, 1, 6274, 59, 0};
        c.data.push_back("59");
        cases.push_back(c);
    }
    {
        Case c{"a NULL depth last", rows(1000, 1010, 0.5), 1000, 1010, 21, 1, 21, -999.25, 0};
        c.data.push_back("-999.2500     12.0000");
        cases.push_back(c);
    }
    {
        // Depths that fall: their interval runs from the shallowest to the deepest.
        std::vector<std::string> falling = rows(1000, 1010, 0.5);
        std::reverse(falling.begin(), falling.end());
        Case c{"falling depths with a stray last row", falling, 1000, 1010, 21, 1, 21, 1200, 0};
        c.data.push_back("1200.0000     12.0000");
        cases.push_back(c);
    }
    {
        // A row that leaps ahead while the next goes on from the rows before it.
        Case c{"a row leaping ahead", rows(1000, 1010, 0.5), 1000, 1010, 21, 1, 11, 99999, 0};
        c.data.insert(c.data.begin() + 11, "99999.0000     12.0000");
        cases.push_back(c);
    }
    {
        Case c{"a stray first row", rows(1000, 1010, 0.5), 1000, 1010, 21, 1, 0, 99999, 0};
        c.data.insert(c.data.begin(), "99999.0000     12.0000");
        cases.push_back(c);
    }
    {
        // A depth repeated inside the data is data: it is listed, and told.
        Case c{"a repeated depth", rows(1000, 1010, 0.5), 1000, 1010, 22, 0, 0, 0, 1};
        c.data.insert(c.data.begin() + 5, c.data[4]);
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LasShape shape;
        shape.data = c.data;
        const Analysis a = analyse(write(shape));
        EXPECT_DOUBLE_EQ(a.fromDepth, c.from);
        EXPECT_DOUBLE_EQ(a.toDepth, c.to);
        EXPECT_EQ(a.stats(statRow::count, 2), c.count);
        EXPECT_EQ(a.stats(statRow::count, 1), c.count);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 1), c.from);
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 1), c.to);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 2), c.from / 100);
        EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 2), c.to / 100);
        EXPECT_EQ(a.notes.outside.count, c.stray);
        if (c.stray > 0) {
            EXPECT_EQ(a.notes.outside.line, 14 + static_cast<std::int64_t>(c.line));
            EXPECT_DOUBLE_EQ(a.notes.outside.depth, c.strayDepth);
        }
        EXPECT_EQ(a.notes.unordered.count, c.repeat);
        EXPECT_EQ(a.notes.notRows.count, 0);
        EXPECT_EQ(a.notes.shortRows.count, 0); // a row left out is not also told as short
        EXPECT_EQ(dataNoteLines(a).size(), (c.stray > 0 ? 1u : 0u) + (c.repeat > 0 ? 1u : 0u));
    }
}

TEST_F(LoaderFixture, TheNotesNameTheFirstLineOfEachKind)
{
    LasShape shape;
    shape.curves = {{"GR", "GAPI"}, {"SP", "MV"}};
    shape.data = {"DEPT GR SP",     "1000.0 1.0 2.0", "1000.5 1.0 2.0",    "1000.5 1.0 2.0", "1001.0 1.0",
                  "1001.5 1.0 2.0", "TEXT",           "    69.69 1.0 2.0", "~Tops",          "1200 TOP A"};
    Analysis a = analyse(write(shape));
    // The ~A title is line 14.
    std::vector<std::string> expected;
    expected.emplace_back(
        "2 lines of ~A are not rows of numbers and were passed over (the first: line 15, \"DEPT GR SP\").");
    expected.emplace_back("1 data line lies outside the data's depths (1000 to 1001.5), out of the order of the rows "
                          "around it, and was left out (the first: line 22, depth 69.69).");
    expected.emplace_back("1 data line repeats a depth or goes back within the data's depths; it is listed with the "
                          "others (the first: line 18, depth 1000.5).");
    expected.emplace_back("1 data line holds fewer than the 3 values of a depth step; the missing values count as "
                          "NULL (the first: line 19, depth 1001, 2 values).");
    expected.emplace_back("The data end at line 23, where a section (\"~Tops\") stands after them; the ~A data must "
                          "come last, so the lines after it were not read.");
    EXPECT_EQ(dataNoteLines(a), expected);
    EXPECT_EQ(a.stats(statRow::count, 1), 5);
    EXPECT_EQ(a.stats(statRow::count, 2), 5);
    EXPECT_EQ(a.stats(statRow::count, 3), 4);
}

// A row with fewer values than a depth step holds keeps them in their curves where every row is
// that short (the last ~C curves have no data) or where it is the wrapped data's last step; a row
// shorter than the rows before it lost a value somewhere (two ran together), so none of its
// values is put into a curve it may not belong to. Both are told.
TEST_F(LoaderFixture, ShortRowsNeverPutAValueIntoAnotherCurve)
{
    LasShape shape;
    shape.curves = {{"GR", "GAPI"}, {"SP", "MV"}, {"CALI", "IN"}};
    shape.data = {"1000.0 1.0 -20.0 8.5", "1000.5 1.5-21.0 8.6", "1001.0 2.0 -22.0 8.7"};
    const Analysis runOn = analyse(write(shape, "runon.las"));
    EXPECT_EQ(runOn.stats(statRow::count, 1), 3);
    for (int j = 2; j <= 4; ++j)
        EXPECT_EQ(runOn.stats(statRow::count, j), 2) << j;
    EXPECT_DOUBLE_EQ(runOn.stats(statRow::maximum, 3), -20.0); // never CALI's 8.6
    EXPECT_EQ(runOn.notes.unplaced.count, 1);
    EXPECT_EQ(runOn.notes.unplaced.line, 17);
    EXPECT_EQ(runOn.notes.shortRows.count, 0);

    // Where the values stand in columns, a line whose values run together or overflow into
    // asterisks is read by the columns of the first row.
    shape.data = {"  1000.0    1.0  -20.0    8.5", "  1000.512345.6  -21.0    8.6", "  1001.0    2.0 *************"};
    const Analysis columns = analyse(write(shape, "columns.las"));
    EXPECT_EQ(columns.stats(statRow::count, 1), 3);
    EXPECT_DOUBLE_EQ(columns.stats(statRow::maximum, 2), 12345.6);
    EXPECT_EQ(columns.stats(statRow::count, 2), 3);
    EXPECT_DOUBLE_EQ(columns.stats(statRow::minimum, 3), -21.0);
    EXPECT_EQ(columns.stats(statRow::count, 3), 2);
    EXPECT_DOUBLE_EQ(columns.stats(statRow::maximum, 4), 8.6);
    EXPECT_EQ(columns.stats(statRow::count, 4), 2);
    EXPECT_TRUE(dataNoteLines(columns).empty());

    shape.data = {"1000.0 1.0 -20.0", "1000.5 1.5 -21.0", "1001.0 2.0 -22.0"};
    const Analysis noCali = analyse(write(shape, "nocali.las"));
    EXPECT_EQ(noCali.stats(statRow::count, 2), 3);
    EXPECT_DOUBLE_EQ(noCali.stats(statRow::minimum, 3), -22.0);
    EXPECT_EQ(noCali.stats(statRow::count, 4), 0);
    EXPECT_EQ(noCali.notes.shortRows.count, 3);
    EXPECT_EQ(noCali.notes.unplaced.count, 0);
}

// A line that is not a row of numbers (a heading row that an export wrote inside ~A) is never a
// depth: it is passed over and told, and every row of numbers is listed.
TEST_F(LoaderFixture, AHeadingRowInsideTheDataIsNoDepth)
{
    for (const std::size_t at : {std::size_t(0), std::size_t(40)}) {
        SCOPED_TRACE("heading before data row " + std::to_string(at));
        LasShape shape;
        shape.curves = {{"GR", "GAPI"}, {"NPHI", "V/V"}};
        shape.data = dataRows(1580, 1660, 1, {[](double d) { return d / 20; }, [](double) { return 0.25; }});
        shape.data.insert(shape.data.begin() + static_cast<std::ptrdiff_t>(at), "DEPT        GR        NPHI");
        const Analysis a = analyse(write(shape));
        EXPECT_DOUBLE_EQ(a.fromDepth, 1580);
        EXPECT_DOUBLE_EQ(a.toDepth, 1660);
        EXPECT_EQ(a.stats(statRow::count, 2), 81);
        EXPECT_DOUBLE_EQ(a.stats(statRow::minimum, 1), 1580);
        EXPECT_EQ(a.curves(curveField::runs, 2), "1580.0  - 1660.0");
        EXPECT_EQ(a.notes.notRows.count, 1);
        EXPECT_EQ(a.notes.notRows.line, 15 + static_cast<std::int64_t>(at));
        EXPECT_EQ(a.notes.notRows.text, "\"DEPT        GR        NPHI\"");
        EXPECT_EQ(a.notes.outside.count, 0);
    }
}

// The standard deviation keeps its digits where the values are large and their spread small: a
// UTM northing, a time of day in seconds, a depth. It is checked against a two-pass reckoning.
TEST_F(LoaderFixture, TheStandardDeviationKeepsItsDigits)
{
    const std::vector<std::function<double(double)>> curves = {
        [](double d) { return 6510405 + std::fmod(d * 7, 5) + 0.01 * std::fmod(d * 13, 7); }, // northing
        [](double d) { return 86000 + std::fmod(d * 37, 320); },                              // time of day
        [](double d) { return 1e9 + std::fmod(d * 3, 2); },
    };
    LasShape shape;
    shape.curves = {{"NORTH", "M"}, {"TOD", "S"}, {"BIG", "NONE"}};
    for (double d = 1000; d < 2000; d += 0.5) {
        std::string row = fixedText(d);
        for (const auto& f : curves)
            row += " " + fixedText(f(d));
        shape.data.push_back(row);
    }
    const Analysis a = analyse(write(shape));
    ASSERT_EQ(a.columns, 4);
    for (int j = 2; j <= 4; ++j) {
        SCOPED_TRACE(j);
        // The samples as written (four decimals), reckoned in two passes with long doubles.
        std::vector<long double> x;
        for (const std::string& row : shape.data) {
            std::istringstream fields(row);
            long double v = 0;
            for (int k = 1; k <= j; ++k)
                fields >> v;
            x.push_back(v);
        }
        long double mean = 0;
        for (const long double v : x)
            mean += v;
        mean /= static_cast<long double>(x.size());
        long double squares = 0;
        for (const long double v : x)
            squares += (v - mean) * (v - mean);
        const auto deviation = static_cast<double>(std::sqrt(squares / static_cast<long double>(x.size() - 1)));
        EXPECT_GT(deviation, 0.5);
        EXPECT_NEAR(a.stats(statRow::deviation, j), deviation, deviation * 1e-9);
        EXPECT_NEAR(a.stats(statRow::average, j), static_cast<double>(mean), 1e-6);
    }
}

// The index curve's own unit is the unit of its values, whatever unit ~W gives its range in.
TEST_F(LoaderFixture, TheIndexCurvesUnitIsTheDepthUnit)
{
    LasShape shape;
    shape.data = {"1000.0 1.0", "1000.5 2.0"};
    std::string text = buildLas(shape);
    text.replace(text.find(" DEPT.F "), 8, " DEPT.M ");
    writeFile(dir.file("mixed.las"), text);
    const Analysis a = analyse(dir.file("mixed.las"));
    EXPECT_EQ(a.depthUnit, "M");
    EXPECT_TRUE(a.index.isLength());
    EXPECT_NEAR(a.index.feet, 1 / 0.3048, 1e-12);
}

// A Ctrl-Z after the last value ends the data, with or without a line end after it.
TEST_F(LoaderFixture, AnEndOfFileMarkerAfterTheLastValueEndsTheData)
{
    LasShape shape;
    shape.data = {"1000.0 10.0", "1000.5 50.000\x1a"};
    std::string text = buildLas(shape);
    text.erase(text.size() - 2); // no line end after the marker
    writeFile(dir.file("marker.las"), text);
    const Analysis a = analyse(dir.file("marker.las"));
    EXPECT_EQ(a.stats(statRow::count, 2), 2);
    EXPECT_DOUBLE_EQ(a.stats(statRow::maximum, 2), 50.0);
    EXPECT_TRUE(dataNoteLines(a).empty());
}

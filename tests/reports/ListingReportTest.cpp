#include "reports/ListingReport.h"

#include "platform/WindowHost.h"
#include "reports/LasBuilder.h"
#include "reports/Listing.h"
#include "support/ExpectGolden.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvalet;
using namespace corvalet::reports;
using namespace corvalet::reports::test;
namespace MsgStyle = platform::MsgStyle;

namespace {

const std::string kFixtures = std::string(CORVALET_FIXTURES) + "/listing";

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct ReportFixture : ::testing::Test {
    ScratchDir dir;
    core::AppState state;
    platform::ScriptedDialogs dialogs;
    core::JobPacer pacer{state, {}};
    ListingContext context;

    ReportFixture()
    {
        context.dialogs = &dialogs;
        context.pacer = &pacer;
        context.date = "14-Mar-2025";
    }
    std::string report(const std::vector<std::string>& files, const ListingOptions& options,
                       ListingSummary* summaryOut = nullptr)
    {
        ListingSummary summary;
        const platform::Result r = writeListingReport(files, options, dir.file("report.txt"), context, summary);
        EXPECT_TRUE(r.ok()) << r.describe();
        if (summaryOut)
            *summaryOut = summary;
        return readFile(dir.file("report.txt"));
    }
    std::string well(const std::string& name, LasShape shape)
    {
        writeFile(dir.file(name), buildLas(shape));
        return dir.file(name);
    }
    static ListingOptions allOff()
    {
        ListingOptions o;
        o.curveUnitListings = o.footageStats = o.intervalListings = o.minMaxStats = o.priceInListing = false;
        return o;
    }
};

} // namespace

TEST_F(ReportFixture, GoldenReportOfAMetricWellAndAWellWithTops)
{
    ListingOptions o;
    o.generalComment = "Listing for the spring data review.";
    o.pricingComment = "Other charges are for media.";
    o.listDef = "WELL|comp| uwi |RUN";
    o.topName = " milk river ";
    o.rate = 5.0;
    o.minimum = 150;
    o.otherCharges = 25;
    o.discount = 10;
    ListingSummary summary;
    const std::string text = replaceAll(
        report({kFixtures + "/metric-well.las", kFixtures + "/tops-well.las"}, o, &summary), kFixtures, "<fixtures>");
    corvalet::test::expectGoldenBytes(text, kFixtures + "/report.golden.txt");
    EXPECT_EQ(summary.unitWord, "ft");
    // 13.5 m of the metric well and 23 ft of the other, told in feet, the last well's unit.
    EXPECT_DOUBLE_EQ(summary.nonNullTotal, 13.5 / 0.3048 + 23);
    EXPECT_TRUE(summary.topUsed);
    EXPECT_EQ(summary.topName, "MILK RIVER");
    EXPECT_EQ(summary.statsRows, 4 + 1 + 4 + 1);
}

TEST_F(ReportFixture, OneFileWithEveryOptionOff)
{
    LasShape shape;
    shape.data = {"1000.0 1.0", "1000.5 2.0", "1001.0 3.0"};
    const std::string path = well("one.las", shape);
    ListingOptions o = allOff();
    o.listDef = "WELL||STRT";
    EXPECT_EQ(report({path}, o), "Multi LAS Listing Report from Corvalet:          Date : 14-Mar-2025\r\n"
                                 "\r\n" +
                                     std::string(80, '-') +
                                     "\r\n"
                                     "SUMMARY LISTINGS\r\n"
                                     "\r\n" +
                                     std::string(80, '_') + "\r\nLISTING for : " + path +
                                     "\r\n"
                                     "\r\n"
                                     "Mnemonics\r\n"
                                     "\r\n"
                                     "WELL: TEST WELL 1 \r\n"
                                     "STRT: 1000.0 F\r\n"
                                     "\r\n");
}

TEST_F(ReportFixture, TopNotFoundListsTheWholeFile)
{
    LasShape shape;
    shape.data = {"1000.0 1.0", "1000.5 2.0", "1001.0 3.0"};
    ListingOptions o = allOff();
    o.curveUnitListings = true;
    o.topName = "Viking";
    const std::string text = report({well("one.las", shape)}, o);
    EXPECT_NE(text.find("\r\nTOP, VIKING  not found. Using entire LAS interval\r\n\r\n"), std::string::npos) << text;
}

TEST_F(ReportFixture, ChannelsOfTheSameMnemonicAreOne)
{
    LasShape a;
    a.curves = {{"GR", "GAPI"}, {"SP", "MV"}};
    a.data = {"1000.0 1.0 2.0", "1001.0 1.0 2.0", "1002.0 1.0 -999.25"};
    LasShape b;
    b.curves = {{"gr", "gapi"}, {"CALI", "MM"}};
    b.data = {"2000.0 1.0 200", "2000.5 1.0 201", "2001.0 1.0 202"};
    ListingOptions o;
    o.priceInListing = false;
    const std::string text = report({well("a.las", a), well("b.las", b)}, o);
    EXPECT_NE(text.find("\r\n2      - GR    .GAPI     3.0000              \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n2      - DEPT  .F        3.0000              \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n1      - SP    .MV       2.0000              \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n1      - CALI  .MM       1.0000              \r\n"), std::string::npos) << text;
    // Two data curves over 2.0 and over 1.0 feet; SP has a value up to its NULL at 1002.0.
    EXPECT_NE(text.find("\r\nTotal Curve-FT = 6.0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nTotal Non-Null Curve-FT = 6.0\r\n"), std::string::npos) << text;
}

TEST_F(ReportFixture, PricesOfTheWellsAndTheTotal)
{
    LasShape shape;
    shape.data = {"1000.0 1.0", "1010.0 1.0", "1020.0 1.0"}; // 20 curve feet
    struct Case {
        const char* name;
        double rate, minimum, other, discount;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"below the minimum",
         1.0,
         150,
         0,
         0,
         {"Price Estimate this well: $150.00\r\n", "   TOTAL                          =      $300.00\r\n"},
         {"*Other Charges", "PRICING COMMENTS"}},
        {"no minimum",
         1.0,
         0,
         0,
         0,
         {"Price Estimate this well: $20.00\r\n", "   TOTAL                          =       $40.00\r\n",
          "       40.0 cu-ft @ $1.00000/cu-ft\r\n"},
         {"*Other Charges"}},
        {"other charges and a discount",
         1.0,
         0,
         60,
         10,
         {"  *Other Charges                  =       $60.00\r\n",
          "   Discount                       -       10.00%\r\n",
          "   TOTAL                          =       $90.00\r\n", "PRICING COMMENTS*\r\n\r\n\r\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListingOptions o;
        o.rate = c.rate;
        o.minimum = c.minimum;
        o.otherCharges = c.other;
        o.discount = c.discount;
        const std::string text = report({well("a.las", shape), well("b.las", shape)}, o);
        for (const std::string& s : c.present)
            EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        for (const std::string& s : c.absent)
            EXPECT_EQ(text.find(s), std::string::npos) << s;
    }
}

TEST_F(ReportFixture, MetricRateAndFootageInFeet)
{
    LasShape shape;
    shape.depthUnit = "M";
    shape.data = {"100.0 1.0", "130.48 1.0"}; // 30.48 m = 100 ft
    ListingOptions o;
    o.rate = 0.3048; // per metre: 0.3048 * 0.3048 per foot
    o.ratePerMetre = true;
    o.minimum = 0;
    const std::string text = report({well("m.las", shape)}, o);
    EXPECT_NE(text.find("Price Estimate this well: $9.29\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("       30.5 cu-m @ $0.30480/cu-m\r\n"), std::string::npos) << text;
}

// The summary speaks the unit the price is reckoned in, whichever file comes last: the window
// shows these very figures beside the rate.
TEST_F(ReportFixture, FootagesOfFeetAndMetresAddUpInTheUnitOfThePrice)
{
    LasShape feet;
    feet.data = {"1000.0 1.0", "1005.0 1.0", "1010.0 1.0"}; // 10 ft of GR
    LasShape metres = feet;
    metres.depthUnit = "M";
    metres.data = {"300.0 1.0", "303.048 1.0"}; // 3.048 m = 10 ft of GR
    const std::string inFeet = well("feet.las", feet);
    const std::string inMetres = well("metres.las", metres);
    struct Case {
        const char* name;
        bool perMetre;
        const char* unit;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"priced per foot",
         false,
         "ft",
         {"\r\nTotal Curve-FT = 20.0\r\n", "\r\nTotal Non-Null Curve-FT = 20.0\r\n",
          "\r\n2      - GR    .GAPI     20.0000             \r\n", "       20.0 cu-ft @ $1.00000/cu-ft\r\n",
          "   TOTAL                          =       $20.00\r\n"}},
        {"priced per metre",
         true,
         "m",
         {"\r\nTotal Curve-M = 6.1\r\n", "\r\nTotal Non-Null Curve-M = 6.1\r\n",
          "\r\n2      - GR    .GAPI     6.0960              \r\n", "        6.1 cu-m @ $1.00000/cu-m\r\n",
          "   TOTAL                          =        $6.10\r\n"}},
    };
    for (const Case& c : cases) {
        ListingOptions o;
        o.rate = 1;
        o.ratePerMetre = c.perMetre;
        for (const auto& files :
             {std::vector<std::string>{inFeet, inMetres}, std::vector<std::string>{inMetres, inFeet}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + files.back() + " last");
            ListingSummary summary;
            const std::string text = report(files, o, &summary);
            EXPECT_EQ(summary.unitWord, c.unit);
            EXPECT_NEAR(summary.nonNullTotal, c.perMetre ? 6.096 : 20.0, 1e-9);
            ASSERT_EQ(summary.wellFootages.size(), 2u);
            EXPECT_NEAR(summary.wellFootages[0], c.perMetre ? 3.048 : 10.0, 1e-9);
            for (const std::string& line : c.lines)
                EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        }
    }
}

// What the pass over a file's data left out or read in part is told in the file's block, before
// its figures: a stray last row (69.69 after 1010) leaves the other rows in every statistic.
TEST_F(ReportFixture, TheFileBlockTellsWhatTheDataPassLeftOut)
{
    LasShape shape;
    shape.data = {"DEPT GR", "1000.0 1.0", "1005.0 2.0", "1010.0 3.0", "69.69 9.0"};
    const std::string path = well("stray.las", shape);
    ListingSummary summary;
    const std::string text = report({path}, ListingOptions{}, &summary);
    EXPECT_NE(text.find("LISTING for : " + path +
                        "\r\n\r\n"
                        "Note: 1 line of ~A is not a row of numbers and was passed over (the first: line 14, "
                        "\"DEPT GR\").\r\n"
                        "Note: 1 data line lies outside the data's depths (1000 to 1010), out of the order of the rows "
                        "around it, and was left out (the first: line 18, depth 69.69).\r\n\r\n\r\n"
                        "Curves      Non-Null Curve f"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nGR    .GAPI        10.0 c-f : (1000.0  - 1010.0)\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nGR    .GAPI    1.0000      1000.0000   3.0000      1010.0000   2.0000      1.0000    "),
              std::string::npos)
        << text;
    EXPECT_DOUBLE_EQ(summary.nonNullTotal, 10.0);
}

// An index that is not a length has no footage: its file is listed with its statistics and its
// runs in the index's own unit, but adds nothing to the footage totals and gets no price; the
// report says why, in the file's block and under the cost estimate.
TEST_F(ReportFixture, ATimeIndexHasNoFootageAndNoPrice)
{
    LasShape feet;
    feet.data = {"1000.0 1.0", "1010.0 2.0", "1020.0 3.0"}; // 20 ft
    LasShape time;
    time.depthUnit = "MS";
    time.data = {"0 1.0", "500000 2.0", "1000000 3.0"};
    ListingOptions o;
    o.rate = 1;
    o.minimum = 150;
    ListingSummary summary;
    const std::string text = report({well("feet.las", feet), well("time.las", time)}, o, &summary);
    const std::string why = "its index DEPT is in MS, a time, not a depth: it has no footage to price";
    EXPECT_NE(text.find("\r\nPrice Estimate this well: none, " + why + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n   Not priced: time.las: " + why + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nGR    .GAPI    1000000.0 c-ms : (0.0     - 1000000.0)\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nTotal Non-Null Curve-FT = 20.0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n2      - GR    .GAPI     20.0000             \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n   TOTAL                          =      $150.00\r\n"), std::string::npos) << text;
    EXPECT_EQ(summary.wellFootages, std::vector<double>{20.0});
    // Without a warning that would call the time feet.
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ReportFixture, AFileThatCannotBeReadIsListedWithItsReason)
{
    LasShape shape;
    shape.data = {"1000.0 1.0", "1001.0 2.0", "1002.0 3.0"};
    LasShape noData;
    noData.data.clear();
    const std::vector<std::string> files = {dir.file("missing.las"), well("nodata.las", noData), well("ok.las", shape)};
    ListingSummary summary;
    const std::string text = report(files, ListingOptions{}, &summary);
    EXPECT_NE(text.find("LISTING for : " + files[0] +
                        "\r\n\r\nThis file could not be read: The file cannot be opened for reading: No such file or "
                        "directory.\r\n\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("LISTING for : " + files[1] +
                        "\r\n\r\nThis file could not be read: The ~A data hold no row of numbers"),
              std::string::npos);
    EXPECT_NE(text.find("LISTING for : " + files[2] + "\r\n\r\n\r\nCurves      Non-Null Curve f"), std::string::npos);
    EXPECT_EQ(summary.filesListed, 1);
    EXPECT_EQ(summary.filesNotRead, 2);
}

TEST_F(ReportFixture, StatisticsGridRows)
{
    LasShape shape;
    shape.well = "WELL A";
    shape.curves = {{"GR", "GAPI"}};
    shape.data = {"1000.0 10.0", "1000.5 30.0", "1001.0 20.0"};
    ListingSummary summary;
    report({well("a.las", shape)}, ListingOptions{}, &summary);
    // The depth's row holds its own statistics; its extremes lie at themselves.
    EXPECT_EQ(summary.statsText,
              "WELL A\tDEPT.F\t1000.0000\t1001.0000\t1000.5000\t0.5000\t1.0000\t1000.0000\t1001.0000\r"
              "a.las\tGR.GAPI\t10.0000\t30.0000\t20.0000\t10.0000\t1.0000\t1000.0000\t1000.5000\r"
              "\r");
    EXPECT_EQ(summary.statsRows, 3);
}

TEST_F(ReportFixture, CancelLeavesTheEarlierReportUntouched)
{
    writeFile(dir.file("report.txt"), "the earlier report");
    LasShape shape;
    shape.data = {"1000.0 1.0", "1001.0 2.0", "1002.0 3.0"};
    const std::vector<std::string> files = {well("a.las", shape), well("b.las", shape), well("c.las", shape)};
    int yields = 0;
    core::JobPacer eager(
        state, [&] { state.userCancelled = ++yields == 2; }, std::chrono::milliseconds(0));
    context.pacer = &eager;
    ListingSummary summary;
    const platform::Result r = writeListingReport(files, ListingOptions{}, dir.file("report.txt"), context, summary);
    EXPECT_TRUE(r.cancelled());
    EXPECT_EQ(yields, 2);
    EXPECT_EQ(readFile(dir.file("report.txt")), "the earlier report");
    EXPECT_EQ(dir.entryCount(), 4);
    EXPECT_EQ(state.progressText, "Listing b.las");
    EXPECT_FLOAT_EQ(state.progressFraction, 2.0f / 3.0f);
}

TEST_F(ReportFixture, ReportNeverReplacesAListedFile)
{
    LasShape shape;
    shape.data = {"1000.0 1.0", "1001.0 2.0", "1002.0 3.0"};
    const std::string path = well("a.las", shape);
    ListingSummary summary;
    const platform::Result r = writeListingReport({path}, ListingOptions{}, path, context, summary);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(readFile(path), buildLas(shape));
}

TEST(ReportFormats, DatesAndMoney)
{
    std::tm date{};
    date.tm_year = 2024 - 1900;
    date.tm_mon = 5;
    date.tm_mday = 7;
    EXPECT_EQ(reportDate(date), "07-Jun-2024");
    date.tm_mon = 11;
    date.tm_mday = 31;
    EXPECT_EQ(reportDate(date), "31-Dec-2024");
    EXPECT_EQ(dollarText(42, "0.00"), "$42.00");
    EXPECT_EQ(dollarText(-5.5, "0.00"), "-$5.50");
    EXPECT_EQ(dollarText(0.042, "0.00000"), "$0.04200");
    EXPECT_EQ(percentText(10), "10.00%");
    EXPECT_EQ(percentText(2.5), "2.50%");
    EXPECT_EQ(todayDate().size(), 11u);
}

// ---- the listing job

namespace {

struct JobFixture : ReportFixture {
    platform::MemorySettings settings;
    platform::HeadlessWindowHost host;
    Listing list{state, settings, dialogs};
    ListingJob job{state, dialogs, settings, pacer, "14-Mar-2025", nullptr, nullptr, false, {}};

    JobFixture() { host.show(list); }
    std::vector<std::string> twoWells()
    {
        LasShape shape;
        shape.well = "WELL A";
        shape.data = {"1000.0 1.0", "1010.0 2.0", "1020.0 3.0"};
        LasShape other = shape;
        other.well = "WELL B";
        other.tops = {"1005|VIKING"};
        return {well("a.las", shape), well("b.las", other)};
    }
};

} // namespace

TEST_F(JobFixture, ResultsPageWritesTheReportAndFillsTheWindow)
{
    settings.saveSetting("Corvalet", "Startup", "mwLFile", dir.file("old.txt"));
    list.ord.setText(ordRow::topName, 1, "viking");
    list.ord.setText(12, 1, "UWI");
    dialogs.answerFile(dir.file("listing.txt"));
    const platform::Result r = runListingJob(list, twoWells(), job);
    ASSERT_TRUE(r.ok()) << r.describe();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Select New Name for LAS Properties Listing File");
    EXPECT_EQ(dialogs.calls()[0].fileName, dir.file("old.txt"));
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "mwLFile"), dir.file("listing.txt"));
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "listdef"), "COMP|WELL|STRT|STOP|STEP|UWI");
    EXPECT_EQ(state.listingFile, dir.file("listing.txt"));
    EXPECT_FALSE(state.jobRunning);
    const std::string text = readFile(dir.file("listing.txt"));
    EXPECT_EQ(text.rfind("Multi LAS Listing Report from Corvalet:          Date : 14-Mar-2025\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nUsing TOP interval: VIKING from 1005.00 to 1020.00f\r\n"), std::string::npos);

    // 20 curve feet, and 10 below the top (its first value is at 1010.0); each well at the
    // default rate stays at the minimum, and the window's total is the report's.
    EXPECT_EQ(list.ord.text(priceRow::totalFootage, 5), "30.0");
    EXPECT_NE(text.find("\r\nTotal Non-Null Curve-FT = 30.0\r\n"), std::string::npos) << text;
    EXPECT_EQ(list.ord.text(priceRow::total, 5), "$300.00");
    EXPECT_NE(text.find("\r\n   TOTAL                          =      $300.00\r\n"), std::string::npos) << text;
    ASSERT_EQ(list.srd.rows(), 3 + 3 + 5);
    EXPECT_EQ(list.srd.text(1, 0), "WELL A");
    EXPECT_EQ(list.srd.text(2, 0), "a.las");
    EXPECT_EQ(list.srd.text(2, 1), "GR.GAPI");
    EXPECT_EQ(list.srd.text(3, 1), "");
    EXPECT_EQ(list.srd.text(4, 0), "Top");
    EXPECT_EQ(list.srd.text(5, 0), "VIKING");
    EXPECT_EQ(list.srd.text(5, 1), "GR.GAPI");
}

namespace {

// The figure after "= " on the report's line that begins with `label` (blanks before it aside).
std::string reportFigure(const std::string& report, const std::string& label)
{
    const std::size_t at = report.find("\r\n" + label);
    if (at == std::string::npos)
        return "(no " + label + ")";
    const std::size_t value = report.find_first_not_of(' ', report.find('=', at) + 1);
    return report.substr(value, report.find('\r', value) - value);
}

} // namespace

// The window's footage and total are the report's, in the rate's unit: after the listing, after a
// pricing cell changes (the wells are priced again as a new report prices them), and a footage
// typed over the listed one is priced as one well. A well whose index is a time has no price.
TEST_F(JobFixture, TheWindowShowsTheReportsFootageAndTotal)
{
    LasShape feet;
    feet.data = {"1000.0 1.0", "1100.0 1.0", "1200.0 1.0"}; // 200 ft
    LasShape metres = feet;
    metres.depthUnit = "M";
    metres.data = {"500.0 1.0", "530.48 1.0"}; // 100 ft
    LasShape time = feet;
    time.depthUnit = "MS";
    time.data = {"0 1.0", "5000 1.0"};
    const std::vector<std::string> files = {well("feet.las", feet), well("metres.las", metres), well("time.las", time)};
    struct Case {
        const char* name;
        const char* country;
        const char *rate, *other, *discount, *minimum;
        const char* footage;
        const char* total;
    };
    const Case cases[] = {
        {"each well at the minimum", "", "0.5", "", "", "150", "300.0", "$300.00"},
        {"above the minimum", "", "2", "", "", "150", "300.0", "$600.00"},
        {"other charges and a discount", "", "2", "40", "10", "150", "300.0", "$576.00"},
        {"per metre", "Canada", "2", "", "", "0", "91.4", "$182.88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.country = c.country;
        host.unload(list);
        host.show(list);
        list.ord.setText(priceRow::rate, 5, c.rate);
        list.ord.setText(priceRow::otherCharges, 5, c.other);
        list.ord.setText(priceRow::discount, 5, c.discount);
        list.ord.setText(priceRow::minimum, 5, c.minimum);
        const std::string unit = *c.country ? "M" : "FT";
        const auto listAgain = [&] {
            dialogs.answerFile(dir.file("listing.txt"));
            EXPECT_TRUE(runListingJob(list, files, job).ok());
            return readFile(dir.file("listing.txt"));
        };
        std::string text = listAgain();
        EXPECT_EQ(list.ord.text(priceRow::totalFootage, 5), c.footage);
        EXPECT_EQ(reportFigure(text, "Total Non-Null Curve-" + unit), c.footage);
        EXPECT_EQ(list.ord.text(priceRow::total, 5), c.total);
        EXPECT_EQ(reportFigure(text, "   TOTAL"), c.total);
        EXPECT_NE(text.find("\r\n   Not priced: time.las: its index DEPT is in MS, a time, not a depth: it has no "
                            "footage to price\r\n"),
                  std::string::npos)
            << text;

        // A new minimum prices the listed wells again, as a new report does.
        list.ord.setText(priceRow::minimum, 5, "500");
        list.CalcPrice();
        const std::string repriced = list.ord.text(priceRow::total, 5);
        text = listAgain();
        EXPECT_EQ(reportFigure(text, "   TOTAL"), repriced);
        EXPECT_EQ(list.ord.text(priceRow::total, 5), repriced);

        // A footage typed in is one well.
        list.ord.setText(priceRow::minimum, 5, "0");
        list.ord.setText(priceRow::totalFootage, 5, "1000");
        list.CalcPrice();
        const float oneWell = 1000 * static_cast<float>(std::atof(c.rate)) + static_cast<float>(std::atof(c.other));
        EXPECT_EQ(list.ord.text(priceRow::total, 5),
                  dollarText(oneWell - static_cast<float>(std::atof(c.discount)) * oneWell / 100, "0.00"));
    }
}

TEST_F(JobFixture, FootageCellInTheRateLabelsUnit)
{
    state.country = "Canada";
    host.unload(list);
    host.show(list);
    dialogs.answerFile(dir.file("listing.txt"));
    ASSERT_TRUE(runListingJob(list, twoWells(), job).ok());
    EXPECT_EQ(list.ord.text(priceRow::totalFootage, 5), "12.2"); // 40 ft in metres
}

TEST_F(JobFixture, CancelSaysSoAndKeepsTheEarlierReport)
{
    writeFile(dir.file("listing.txt"), "earlier");
    dialogs.answerFile(dir.file("listing.txt"));
    core::JobPacer cancelling(
        state, [this] { state.userCancelled = true; }, std::chrono::milliseconds(0));
    ListingJob withCancel{state, dialogs, settings, cancelling, "14-Mar-2025", nullptr, nullptr, false, {}};
    const platform::Result r = runListingJob(list, twoWells(), withCancel);
    EXPECT_TRUE(r.cancelled());
    EXPECT_EQ(readFile(dir.file("listing.txt")), "earlier");
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].title, "Cancel Pressed");
    EXPECT_EQ(dialogs.calls()[1].text, "Multi-well listing cancelled by user. Listing file may be incomplete.");
    EXPECT_EQ(dialogs.calls()[1].style, MsgStyle::Exclamation);
    EXPECT_FALSE(state.jobRunning);
}

TEST_F(JobFixture, AFailedReportIsToldWithItsPath)
{
    const std::vector<std::string> files = twoWells();
    dialogs.answerFile(files[0]);
    const platform::Result r = runListingJob(list, files, job);
    EXPECT_TRUE(r.failed());
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].kind, platform::DialogKind::Notify);
    EXPECT_EQ(dialogs.calls()[1].title, "Listing Not Written");
    EXPECT_NE(dialogs.calls()[1].text.find(files[0]), std::string::npos);
}

TEST_F(JobFixture, NoNameNoReport)
{
    dialogs.cancelFile();
    EXPECT_TRUE(runListingJob(list, twoWells(), job).cancelled());
    EXPECT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dir.entryCount(), 2);
    EXPECT_TRUE(runListingJob(list, {}, job).ok());
}

TEST_F(JobFixture, WithNoFileToListTheUserIsToldHowToChooseThem)
{
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "interactive");
        dialogs.clearCalls();
        state.quietMode = quiet;
        int finished = 0;
        ListingJob told = job;
        told.finished = [&finished] { ++finished; };
        for (const int page : {0, 1}) {
            list.tabb.setCurrentTab(page);
            EXPECT_TRUE(runListingJob(list, {}, told).ok());
        }
        EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "listdef"), "COMP|WELL|STRT|STOP|STEP");
        if (quiet) {
            EXPECT_TRUE(dialogs.calls().empty());
            continue;
        }
        ASSERT_EQ(dialogs.calls().size(), 2u);
        EXPECT_EQ(dialogs.calls()[0].title, "Nothing to List");
        EXPECT_NE(dialogs.calls()[0].text.find("file browser"), std::string::npos);
        EXPECT_EQ(finished, 2) << "the progress steps aside before the box";
    }
}

TEST_F(JobFixture, VisualizationPageFillsTheChart)
{
    list.tabb.setCurrentTab(1);
    ASSERT_TRUE(runListingJob(list, twoWells(), job).ok());
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(list.vrd.cols(), 3);
    EXPECT_EQ(list.vrd.text(0, 2), "b.las");
    EXPECT_EQ(list.pic.picture().bars.size(), 2u);
}

// A file whose header cannot be read is no file without a depth range: its empty column is
// explained, naming the file, and the other files still fill theirs.
TEST_F(JobFixture, AChartFileWhoseHeaderCannotBeReadIsTold)
{
    list.tabb.setCurrentTab(1);
    std::vector<std::string> files = twoWells();
    const std::string gone = dir.file("gone.las");
    files.insert(files.begin() + 1, gone);
    ASSERT_TRUE(runListingJob(list, files, job).ok());
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Files Not Read");
    EXPECT_NE(dialogs.calls()[0].text.find(gone), std::string::npos) << dialogs.calls()[0].text;
    EXPECT_EQ(dialogs.calls()[0].text.find("a.las"), std::string::npos) << "only the file that failed is named";
    EXPECT_EQ(list.vrd.cols(), 4);
    EXPECT_EQ(list.vrd.text(0, 2), "gone.las");
    EXPECT_EQ(list.vrd.text(1, 2), "");
    EXPECT_FALSE(list.vrd.text(1, 3).empty()) << "the file after it still shows its range";
}

#include "engine/SampleReader.h"

#include "core/AppState.h"
#include "core/FileAnalysis.h"
#include "core/Records.h"
#include "core/TestFiles.h"
#include "platform/BusyPointer.h"
#include "platform/EventPump.h"

#include <cstdio>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace corvalet::engine {
namespace {

using core::test::ScratchDir;
using core::test::writeFile;

constexpr double N = core::internalNull;

// A LAS 2.0 file with CR LF line ends: the ~W range and NULL, the curves after DEPT and the data
// lines as given.
std::string lasText(const std::string& strt, const std::string& stop, const std::string& step, const std::string& null,
                    const std::vector<std::string>& curves, const std::vector<std::string>& data,
                    const std::string& wrap = "NO")
{
    std::string s;
    auto put = [&s](const std::string& line) { s += line + "\r\n"; };
    put("~Version Information");
    put(" VERS.                  2.0 :   CWLS LOG ASCII STANDARD - VERSION 2.0");
    put(" WRAP.                  " + wrap + " :   LINES PER DEPTH STEP");
    put("~Well Information");
    put(" STRT.M        " + strt + " :    START DEPTH");
    put(" STOP.M        " + stop + " :    STOP DEPTH");
    put(" STEP.M        " + step + " :    STEP");
    put(" NULL.         " + null + " :    NULL VALUE");
    put("~Curve Information");
    put(" DEPT.M                      :   DEPTH");
    for (const std::string& c : curves)
        put(" " + c + "                 :   CURVE");
    put("~A");
    for (const std::string& d : data)
        put(d);
    return s;
}

// The number of the line of `text` (from 1) that `data` line `i` (from 0) of lasText lands on.
std::int64_t dataLine(std::size_t curves, std::size_t i)
{
    return static_cast<std::int64_t>(11 + curves + i + 1);
}

class SampleReaderTest : public ::testing::Test {
protected:
    SampleReaderTest() { core::initGlobals(state); }

    // Writes the file, analyses it as loading does and returns its record.
    core::FileInfoRec load(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file(name);
        writeFile(path, text);
        core::FileInfoRec rec;
        const auto scanned = core::scanLasFile(rec, path);
        EXPECT_TRUE(scanned.ok()) << scanned.describe();
        return rec;
    }

    // Loads `good`, then puts `bad` in its place: the analysis refuses a file whose data it can
    // see are broken, so the reader meets such lines only in a file changed after loading (or
    // beyond what the analysis looks at). Both texts share their header.
    core::FileInfoRec loadThenChange(const std::string& name, const std::string& good, const std::string& bad)
    {
        core::FileInfoRec rec = load(name, good);
        writeFile(rec.filePath, bad);
        return rec;
    }

    // Reads the input onto the grid strt..stop by step into channels first.. of a fresh array of
    // `channels` channels, telling what it found in `report` when one is given.
    core::Result read(const core::FileInfoRec& rec, double strt, double stop, double step, int first, int last,
                      int channels, int columnWidth = 0, SampleReadReport* report = nullptr)
    {
        const auto rowUpper = static_cast<int>(std::llround(std::fabs((strt - stop) / step))) + 1;
        matrix.redim(channels - 1, rowUpper, N);
        SampleReadRequest rq;
        rq.firstChannel = first;
        rq.lastChannel = last;
        rq.strt = strt;
        rq.stop = stop;
        rq.step = step;
        rq.columnWidth = columnWidth;
        return readFileIntoArray(services, rec, rq, matrix, report);
    }

    // Rows 1..rowUpper of one channel.
    std::vector<double> rows(int channel) const
    {
        const auto all = matrix.channel(channel);
        return {all.begin() + 1, all.end()};
    }

    ScratchDir dir;
    core::AppState state;
    platform::NullEventPump pump;
    platform::RecordingPointerDisplay pointer;
    SampleReadServices services{state, pump, pointer};
    core::SampleMatrix matrix;
};

// An unwrapped input on its own step, blank-separated, with one NULL sample.
std::string plainHalfStep()
{
    return lasText("100.0", "102.0", "0.5", "-999.25", {"GR  .GAPI", "RHOB.K/M3"},
                   {"100.0 10.0 2000", "100.5 11.0 2010", "101.0 12.0 -999.25", "101.5 13.0 2030", "102.0 14.0 2040"});
}

TEST_F(SampleReaderTest, DirectReadPutsEachStepOnItsRow)
{
    const core::FileInfoRec rec = load("plain.las", plainHalfStep());
    ASSERT_EQ(rec.wrapText, "NO");
    const core::Result r = read(rec, 100.0, 102.0, 0.5, 0, 1, 2);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{10, 11, 12, 13, 14}));
    EXPECT_EQ(rows(1), (std::vector<double>{2000, 2010, N, 2030, 2040}));
    EXPECT_EQ(matrix(0, 0), N) << "row 0 is never written";
    EXPECT_EQ(state.progressText, "Reading plain.las into array...");
    EXPECT_EQ(pointer.changes(), (std::vector<bool>{true, false}));
}

TEST_F(SampleReaderTest, DirectReadFillsItsOwnChannelsOnly)
{
    const core::FileInfoRec rec = load("plain.las", plainHalfStep());
    // The new grid starts deeper and ends shallower than the input: steps outside it are dropped,
    // never piled into the end rows.
    const core::Result r = read(rec, 100.5, 101.5, 0.5, 1, 2, 4);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{N, N, N}));
    EXPECT_EQ(rows(1), (std::vector<double>{11, 12, 13}));
    EXPECT_EQ(rows(2), (std::vector<double>{2010, N, 2030}));
    EXPECT_EQ(rows(3), (std::vector<double>{N, N, N}));
}

TEST_F(SampleReaderTest, AnArrayHoldingFewRowsTakesInEveryRowASampleFallsOn)
{
    // Steps in no order: the first and last depth (100 and 101) do not bound the data.
    const core::FileInfoRec rec =
        load("unordered.las",
             lasText("100.0", "101.0", "0.5", "-999.25", {"GR  .GAPI", "RHOB.K/M3"},
                     {"100.0 10 2000", "104.0 11 -999.25", "98.0 12 2020", "100.5 13 2030", "101.0 14 -999.25"}));
    struct Case {
        const char* name;
        double step; // 0.5 reads direct, 1.0 averages
    };
    for (const Case c : {Case{"direct", 0.5}, Case{"averaged", 1.0}}) {
        SCOPED_TRACE(c.name);
        // What an array that holds every row gets, against one whose channels hold one row
        // each, and one whose second channel was released.
        ASSERT_TRUE(read(rec, 97.0, 105.0, c.step, 0, 1, 2).ok());
        const core::SampleMatrix full = matrix;
        core::SampleMatrix few;
        few.reshape(1, full.rowUpper(), N);
        few.holdRows(0, 3, 3);
        few.holdRows(1, 3, 3);
        SampleReadRequest rq;
        rq.firstChannel = 0;
        rq.lastChannel = 1;
        rq.strt = 97.0;
        rq.stop = 105.0;
        rq.step = c.step;
        ASSERT_TRUE(readFileIntoArray(services, rec, rq, few).ok());
        EXPECT_EQ(few, full);
        few.reshape(1, full.rowUpper(), N);
        few.release(1);
        ASSERT_TRUE(readFileIntoArray(services, rec, rq, few).ok());
        EXPECT_EQ(few.heldRowCount(1), 0);
        for (int row = 0; row <= full.rowUpper(); ++row)
            EXPECT_EQ(std::as_const(few)(0, row), full(0, row)) << "row " << row;
    }
}

TEST_F(SampleReaderTest, AveragingReadFillsEveryRowToTheLast)
{
    const core::FileInfoRec rec = load("plain.las", plainHalfStep());
    // R = 2, H = 1: output row o takes the mean of input rows 2o - 2 and 2o - 1 that hold a
    // sample (row 0 never does). The NULL at 101.0 is left out of its mean.
    const core::Result r = read(rec, 100.0, 102.0, 1.0, 0, 1, 2);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{10, 11.5, 13.5}));
    EXPECT_EQ(rows(1), (std::vector<double>{2000, 2010, 2035}));
}

TEST_F(SampleReaderTest, AveragingOverFourInputRows)
{
    // Input step 0.25 onto 1.0: R = 4, H = 2, windows of the rows i - 2 .. i + 1 for i = 2, 6, 10.
    std::vector<std::string> data;
    for (int k = 0; k <= 8; ++k)
        data.push_back(std::to_string(100.0 + 0.25 * k) + " " + std::to_string(k));
    const core::FileInfoRec rec = load("quarter.las", lasText("100.0", "102.0", "0.25", "-999.25", {"GR.GAPI"}, data));
    const core::Result r = read(rec, 100.0, 102.0, 1.0, 0, 0, 1);
    ASSERT_TRUE(r.ok()) << r.describe();
    // i = 2: rows 0..3 = NULL, 0, 1, 2; i = 6: rows 4..7 = 3..6; i = 10: rows 8, 9 (9 is the last
    // input row of the range) = 7, 8.
    EXPECT_EQ(rows(0), (std::vector<double>{1, 4.5, 7.5}));
}

TEST_F(SampleReaderTest, WrappedInputWithItsOwnNullOnAFinerGrid)
{
    // A coarser input (step 1.0) onto a 0.5 grid: the steps land on every other row, the rows
    // between keep NULL for the gap filling that follows. Its own NULL -9999 becomes the
    // internal one. One wrapped line starts in column 1, the other after a blank.
    const core::FileInfoRec rec = load(
        "wrapped.las",
        lasText("100.0", "103.0", "1.0", "-9999", {"GR.GAPI", "DT.US/F"},
                {"100.0", " 20.0 -9999", "101.0", "21.0  300", "102.0", "-9999 310", "103.0", " 23.0 320"}, "YES"));
    ASSERT_EQ(rec.wrapText, "YES");
    ASSERT_EQ(rec.linesPerStep, 2);
    const core::Result r = read(rec, 100.0, 103.0, 0.5, 0, 1, 2);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{20, N, 21, N, N, N, 23}));
    EXPECT_EQ(rows(1), (std::vector<double>{N, N, 300, N, 310, N, 320}));
}

TEST_F(SampleReaderTest, OwnNullIsNeverAveraged)
{
    const core::FileInfoRec rec =
        load("null.las", lasText("10.0", "12.0", "0.5", "-9999.00", {"GR.GAPI"},
                                 {"10.0 1", "10.5 -9999", "11.0 3", "11.5 -9999.0", "12.0 -9999"}));
    const core::Result r = read(rec, 10.0, 12.0, 1.0, 0, 0, 1);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{1, 3, N}));
}

TEST_F(SampleReaderTest, FixedColumnsUnwrappedAndWrapped)
{
    // Columns 10 characters wide that touch: only the width separates them.
    const core::FileInfoRec plain =
        load("fixed.las", lasText("100.0", "101.0", "1.0", "-999.25", {"A.", "B."},
                                  {"  100.0000    1.5000-999.25000", "  101.0000   -2.2500 3.1000000"}));
    core::Result r = read(plain, 100.0, 101.0, 1.0, 0, 1, 2, 10);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{1.5, -2.25}));
    EXPECT_EQ(rows(1), (std::vector<double>{N, 3.1}));

    // Wrapped fixed columns are joined as they stand, each line keeping its leading blanks.
    const core::FileInfoRec wrapped =
        load("fixedwrap.las", lasText("100.0", "102.0", "1.0", "-999.25", {"A.", "B."},
                                      {"  100.0000", "    7.0000    8.0000", "  101.0000", "    7.5000    8.5000",
                                       "  102.0000", "    7.7500    8.7500"},
                                      "YES"));
    ASSERT_EQ(wrapped.linesPerStep, 2);
    r = read(wrapped, 100.0, 102.0, 1.0, 0, 1, 2, 10);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{7, 7.5, 7.75}));
    EXPECT_EQ(rows(1), (std::vector<double>{8, 8.5, 8.75}));

    // The averaging read honours the width too.
    r = read(wrapped, 100.0, 102.0, 2.0, 0, 1, 2, 10);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{7, 7.625}));
}

// Depths half a step off the rows (another start than the new file's) each keep a row: a half
// goes to the row further along the grid. With halves to even, 99.5 and 100.5 both went to row 1
// and the later one took the earlier one's place, so every other sample was lost.
TEST_F(SampleReaderTest, HalfWayDepthsEachKeepARow)
{
    const struct {
        const char* name;
        std::vector<std::string> data;
        double strt, stop, step;
        std::vector<double> rows;
    } cases[] = {
        {"whole steps", {"99.5 1", "100.5 2", "101.5 3"}, 100.0, 102.0, 1.0, {1, 2, 3}},
        // (1347.1 - 1347.05) / 0.1 is 0.4999999999999 in binary: it is a half all the same.
        {"decimal steps", {"1347.0 1", "1347.1 2", "1347.2 3", "1347.3 4"}, 1347.05, 1347.35, 0.1, {1, 2, 3, 4}},
        {"a quarter step off a half step", {"100.25 1", "100.75 2", "101.25 3"}, 100.0, 101.5, 0.5, {N, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const core::FileInfoRec rec = load("half.las", lasText(c.data.front().substr(0, c.data.front().find(' ')),
                                                               c.data.back().substr(0, c.data.back().find(' ')), "0",
                                                               "-999.25", {"GR.GAPI"}, c.data));
        const core::Result r = read(rec, c.strt, c.stop, c.step, 0, 0, 1);
        ASSERT_TRUE(r.ok()) << r.describe();
        EXPECT_EQ(rows(0), c.rows);
    }
}

TEST(SampleRowOf, NearestThenOne)
{
    struct Case {
        double depth;
        long long row;
    };
    const Case cases[] = {{100.0, 1},  {100.49, 1}, {100.5, 2},
                          {100.51, 2}, {101.5, 3},  {99.5, 1},
                          {99.49, 0},  {102.0, 3},  {2e300, std::numeric_limits<long long>::min()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(sampleRowOf(c.depth, 100.0, 1.0), c.row);
    }
}

TEST(PlanSampleRead, AveragesWhenTheNewStepHoldsTheInputStepTwice)
{
    struct Case {
        double in, out;
        bool averaging;
        int ratio, half;
    };
    const Case cases[] = {
        {0.5, 1.0, true, 2, 1}, {0.25, 1.0, true, 4, 2}, {0.1, 0.3, true, 3, 1},
        {0.3, 1.0, true, 3, 1}, {-0.5, 1.0, true, 2, 1}, {0.1, 0.15, false, 0, 0},
        {0, 1.0, false, 0, 0},  {2.0, 1.0, false, 0, 0}, {0.5, 0.5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in) + " -> " + std::to_string(c.out));
        const ReadPlan p = planSampleRead(c.in, c.out);
        EXPECT_EQ(p.averaging, c.averaging);
        EXPECT_EQ(p.ratio, c.ratio);
        EXPECT_EQ(p.halfWindow, c.half);
    }
}

TEST_F(SampleReaderTest, IrregularInputReadsDirectOntoTheGrid)
{
    // STEP 0: no constant step, so every sample goes to its nearest row.
    const core::FileInfoRec rec = load(
        "irregular.las", lasText("100.0", "101.0", "0", "-999.25", {"GR.GAPI"}, {"100.0 1", "100.26 2", "101.0 3"}));
    const core::Result r = read(rec, 100.0, 101.0, 0.25, 0, 0, 1);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{1, 2, N, N, 3}));
}

TEST_F(SampleReaderTest, BadInputsFailNamingTheirLine)
{
    const std::vector<std::string> curves{"GR.GAPI", "DT.US/F"};
    struct Case {
        const char* name;
        std::vector<std::string> data;
        std::string wrap;
        double step;      // of the new grid
        int columnWidth;  // 0 blank-separated
        std::size_t line; // data line (from 0) named
        std::string message;
    };
    const std::vector<Case> cases{
        {"too-few",
         {"100.0 1 2", "100.5 3", "101.0 5 6"},
         "NO",
         0.5,
         0,
         1,
         "The depth step has 2 of the 3 values (the depth and one per curve) that the file's curves need."},
        {"depth-text", {"100.0 1 2", "TOP 3 4", "101.0 5 6"}, "NO", 0.5, 0, 1, "\"TOP\" is not a number."},
        {"depth-text-averaged",
         {"100.0 1 2", "100.5x 3 4", "101.0 5 6"},
         "NO",
         1.0,
         0,
         1,
         "\"100.5x\" is not a number."},
        {"too-many",
         {"100.0 1 2", "100.5 3 4 5 6", "101.0 5 6"},
         "NO",
         0.5,
         0,
         1,
         "The depth step has 5 values where the file's curves need 3 (the depth and one per curve)."},
        {"too-many-averaged",
         {"100.0 1 2", "100.5 3 4", "101.0 5 6 7"},
         "NO",
         1.0,
         0,
         2,
         "The depth step has 4 values where the file's curves need 3 (the depth and one per curve)."},
        {"too-few-averaged",
         {"100.0 1 2", "100.5 3 4", "101.0 5"},
         "NO",
         1.0,
         0,
         2,
         "The depth step has 2 of the 3 values (the depth and one per curve) that the file's curves need."},
        {"too-short-fixed",
         {"     100.0       1.0       2.0", "     100.5       3.0", "     101.0       5.0       6.0"},
         "NO",
         0.5,
         10,
         1,
         "The depth step has 2 of the 3 values (the depth and one per curve) that the file's curves need."},
        // Fixed columns read a step's values by the same rules as separated fields: a depth is
        // wholly a number, and text beyond the last column is a value too many.
        {"depth-text-fixed",
         {"     100.0       1.0       2.0", "       TOP       3.0       4.0", "     101.0       5.0       6.0"},
         "NO",
         0.5,
         10,
         1,
         "\"TOP\" is not a number."},
        {"depth-text-fixed-averaged",
         {"     100.0       1.0       2.0", "    100.5x       3.0       4.0", "     101.0       5.0       6.0"},
         "NO",
         1.0,
         10,
         1,
         "\"100.5x\" is not a number."},
        {"too-many-fixed",
         {"     100.0       1.0       2.0", "     100.5       3.0       4.0       7.0",
          "     101.0       5.0       6.0"},
         "NO",
         0.5,
         10,
         1,
         "The depth step has 4 values where the file's curves need 3 (the depth and one per curve)."},
        {"wrap-slips",
         {"100.0", "1 2", "100.5", "3 4", "101.0", "5 6", "101.5", "7 8", "102.0", "9 10", "12 13", "102.5", "1 1"},
         "YES",
         0.5,
         0,
         10,
         "The depth steps of the wrapped data lose their order here: a step should begin with 1 value(s) on its "
         "first line, this one has 2. A line is missing or one too many above."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = lasText("100.0", "102.5", "0.5", "-999.25", curves, c.data, c.wrap);
        std::vector<std::string> good = c.data;
        if (c.wrap == "YES") {
            good.erase(good.begin() + static_cast<std::ptrdiff_t>(c.line));
        } else {
            const double d = 100.0 + 0.5 * static_cast<double>(c.line);
            char row[64];
            if (c.columnWidth > 0)
                std::snprintf(row, sizeof row, "%10.1f%10.1f%10.1f", d, 3.0, 4.0);
            else
                std::snprintf(row, sizeof row, "%.1f 3 4", d);
            good[c.line] = row;
        }
        const std::string goodText = lasText("100.0", "102.5", "0.5", "-999.25", curves, good, c.wrap);
        const core::FileInfoRec rec = loadThenChange(std::string(c.name) + ".las", goodText, text);
        const core::Result r = read(rec, 100.0, 102.5, c.step, 0, 1, 2, c.columnWidth);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.file, rec.filePath);
        EXPECT_EQ(r.line, dataLine(curves.size(), c.line));
        EXPECT_EQ(r.rawLine, c.data[c.line]);
        EXPECT_FALSE(pointer.busy());
    }
}

// A sample that is not wholly a number is missing, never the number its text begins with: it is
// read as NULL, on every road of the reader, and the first one is told with its line.
TEST_F(SampleReaderTest, SamplesThatAreNotNumbersAreReadAsNullAndCounted)
{
    const std::vector<std::string> notNumbers{"-",   "--",    "(null)",   "ERR",    "1.#IND", "NaN",
                                              "inf", "1e400", "12:00:00", "123,42", "+-1",    "0x10"};
    std::vector<std::string> data;
    std::vector<std::string> fixedData;
    for (std::size_t i = 0; i < notNumbers.size(); ++i) {
        const std::string depth = std::to_string(100 + static_cast<int>(i)) + ".0";
        data.push_back(depth + " " + notNumbers[i] + " " + std::to_string(i));
        char row[64];
        std::snprintf(row, sizeof row, "%10s%10s%10zu", depth.c_str(), notNumbers[i].c_str(), i);
        fixedData.push_back(row);
    }
    data.push_back("112.0 7.5 12");
    fixedData.push_back("     112.0       7.5        12");
    const std::vector<std::string> curves{"GR.GAPI", "DT.US/F"};
    const struct {
        const char* name;
        const std::vector<std::string>* data;
        double step;
        int columnWidth;
    } cases[] = {{"direct", &data, 1.0, 0}, {"fixed columns", &fixedData, 1.0, 10}, {"averaged", &data, 2.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const core::FileInfoRec rec =
            load(std::string("text-") + std::to_string(c.columnWidth) + std::to_string(int(c.step)) + ".las",
                 lasText("100.0", "112.0", "1.0", "-999.25", curves, *c.data));
        SampleReadReport report;
        const core::Result r = read(rec, 100, 112, c.step, 0, 1, 2, c.columnWidth, &report);
        ASSERT_TRUE(r.ok()) << r.describe();
        EXPECT_EQ(report.notNumbers, static_cast<long long>(notNumbers.size()));
        EXPECT_EQ(report.firstNotNumber, "-");
        EXPECT_EQ(report.firstNotNumberLine, dataLine(curves.size(), 0));
        const std::vector<double> gr = rows(0);
        for (std::size_t i = 0; i + 1 < gr.size(); ++i)
            EXPECT_EQ(gr[i], N) << "row " << i + 1;
        EXPECT_EQ(gr.back(), 7.5);
        EXPECT_NE(rows(1).front(), N) << "the numbers beside them are read";
    }
}

// A DOS end-of-file marker (Ctrl-Z) after the last data line ends the file wherever it stands:
// on a line of its own, glued to the last line, with or without line ends and blank lines around
// it. It is no depth step, and the file's last depth is that of its last line.
TEST_F(SampleReaderTest, AnEndOfFileMarkerAfterTheLastLineEndsTheData)
{
    const std::vector<std::string> curves{"GR.GAPI"};
    // Each tail follows the last data line, whose line end is the tail's business.
    const std::vector<std::string> tails{"\r\n\x1a", "\r\n\x1a\x1a",     "\r\n\x1a\r\n",     "\n\x1a\n",
                                         "\r\x1a\r", "\r\n\r\n\x1a\r\n", "\r\n \x1a \r\n",   "\x1a",
                                         "\x1a\r\n", "  \x1a\r\n",       "\r\n\x1a\r\n\r\n", "\r\n\x1a\r\n\x1a"};
    const struct {
        const char* name;
        std::vector<std::string> data;
        const char* wrap;
    } layouts[] = {{"one line a step", {"100.0 1", "101.0 2", "102.0 3"}, "NO"},
                   {"wrapped", {"100.0", "1", "101.0", "2", "102.0", "3"}, "YES"}};
    int n = 0;
    for (const auto& layout : layouts) {
        for (const std::string& tail : tails) {
            SCOPED_TRACE(layout.name + std::string(", tail ") + testing::PrintToString(tail));
            std::string text = lasText("100.0", "102.0", "1.0", "-999.25", curves, layout.data, layout.wrap);
            text.resize(text.size() - 2);
            const core::FileInfoRec rec = load("marker" + std::to_string(++n) + ".las", text + tail);
            EXPECT_DOUBLE_EQ(rec.lastDataDepth, 102);
            SampleReadReport report;
            const core::Result r = read(rec, 100, 102, 1, 0, 0, 1, 0, &report);
            EXPECT_TRUE(r.ok()) << r.describe();
            EXPECT_EQ(rows(0), (std::vector<double>{1, 2, 3}));
            EXPECT_EQ(report.steps, 3);
            EXPECT_EQ(report.notNumbers, 0);
        }
    }
}

// A marker right after the ~A line leaves the data empty; the header before it stays whole.
TEST_F(SampleReaderTest, AnEndOfFileMarkerRightAfterTheDataTitleLeavesNoStep)
{
    const std::vector<std::string> curves{"GR.GAPI"};
    const std::string good = lasText("100.0", "102.0", "1.0", "-999.25", curves, {"100.0 1", "101.0 2"});
    for (const std::string& tail : {std::string("\x1a"), std::string("\x1a\r\n"), std::string("\r\n\x1a\r\n")}) {
        SCOPED_TRACE(testing::PrintToString(tail));
        const core::FileInfoRec rec =
            loadThenChange("title.las", good, lasText("100.0", "102.0", "1.0", "-999.25", curves, {}) + tail);
        SampleReadReport report;
        const core::Result r = read(rec, 100, 102, 1, 0, 0, 1, 0, &report);
        EXPECT_TRUE(r.ok()) << r.describe();
        EXPECT_EQ(report.steps, 0);
        EXPECT_EQ(rows(0), (std::vector<double>{N, N, N}));
    }
}

// The marker's line may end exactly where the reader's first block of the file ends, with the
// line ends after it in the next block.
TEST_F(SampleReaderTest, AnEndOfFileMarkerAtTheEndOfABlockEndsTheData)
{
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    std::vector<std::string> data;
    for (int i = 0; i < 40000; ++i)
        data.push_back(std::to_string(1000 + i) + ".0 " + std::to_string(i % 97));
    const std::string marker = "\x1a\r\n";
    const std::size_t size = lasText("1000.0", "40999.0", "1.0", "-999.25", {"GR.GAPI"}, data).size() + marker.size();
    ASSERT_LT(size, kBlock);
    // Blanks between the values of a line in the middle fill the file up to the block's end.
    data[20000].insert(data[20000].find(' '), kBlock - size, ' ');
    std::string text = lasText("1000.0", "40999.0", "1.0", "-999.25", {"GR.GAPI"}, data) + marker;
    ASSERT_EQ(text.size(), kBlock);
    text += "\r\n\r\n";
    const core::FileInfoRec rec = load("block.las", text);
    EXPECT_DOUBLE_EQ(rec.lastDataDepth, 40999);
    const core::Result r = read(rec, 1000.0, 40999.0, 1.0, 0, 0, 1);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0).back(), 39999 % 97);
    EXPECT_EQ(rows(0)[20000], 20000 % 97);
}

// What the read tells besides the samples: the steps on the new grid, the first and furthest depth,
// and the steps whose depth repeats or runs back, with the first of them.
TEST_F(SampleReaderTest, TheReportCountsStepsOnTheGridAndStepsThatGoBack)
{
    const std::vector<std::string> curves{"GR.GAPI"};
    const core::FileInfoRec rec =
        load("back.las", lasText("100.0", "104.0", "1.0", "-999.25", curves,
                                 {"100.0 1", "101.0 2", "102.0 3", "102.0 4", "101.5 5", "103.0 6", "104.0 7"}));
    SampleReadReport report;
    ASSERT_TRUE(read(rec, 100, 104, 1, 0, 0, 1, 0, &report).ok());
    EXPECT_EQ(report.steps, 7);
    EXPECT_EQ(report.orderedSteps, 5);
    EXPECT_EQ(report.stepsOnGrid, 7);
    EXPECT_EQ(report.merged, 2);
    EXPECT_EQ(report.firstMergedLine, dataLine(curves.size(), 3));
    EXPECT_DOUBLE_EQ(report.firstMergedDepth, 102);
    EXPECT_DOUBLE_EQ(report.firstDepth, 100);
    EXPECT_DOUBLE_EQ(report.lastDepth, 104);
    // 101.5 went to row 3 (nearest 1.5 is 2, halves to even) after 102.0's two steps.
    EXPECT_EQ(rows(0), (std::vector<double>{1, 2, 5, 6, 7}));

    // On a grid that none of the steps reaches, none is on it.
    ASSERT_TRUE(read(rec, 200, 202, 1, 0, 0, 1, 0, &report).ok());
    EXPECT_EQ(report.steps, 7);
    EXPECT_EQ(report.stepsOnGrid, 0);
    EXPECT_EQ(report.merged, 0) << "only steps that share a row of the new file are merged";
}

TEST_F(SampleReaderTest, ValuesAreSeparatedAsTheFileDeclaresAndCommentsHoldNone)
{
    const auto withDlm = [](std::string text, const std::string& dlm) {
        text.insert(text.find("~Well Information"), " DLM .   " + dlm + " : DELIMITING CHARACTER\r\n");
        return text;
    };
    const std::vector<std::string> curves{"GR.GAPI", "DT.US/F"};
    // Wrapped values separated by commas, with blanks and a comment line inside a step.
    const core::FileInfoRec comma =
        load("comma.las", withDlm(lasText("100.0", "101.0", "0.5", "-999.25", curves,
                                          {"#  DEPT", "100.0", "10.0,300", "100.5", "# tool change", "11.0, 310",
                                           "101.0", "12.0 ,-999.25"},
                                          "YES"),
                                  "COMMA"));
    ASSERT_EQ(comma.linesPerStep, 2);
    ASSERT_TRUE(read(comma, 100.0, 101.0, 0.5, 0, 1, 2).ok());
    EXPECT_EQ(rows(0), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(rows(1), (std::vector<double>{300, 310, N}));
    // TABs between the values, with and without a DLM that says so.
    for (const char* dlm : {"TAB", ""}) {
        SCOPED_TRACE(*dlm ? "DLM TAB" : "no DLM");
        std::string text = lasText("100.0", "101.0", "0.5", "-999.25", curves,
                                   {"100.0\t10.0\t300", "100.5\t11.0\t310", "\t# comment", "101.0\t12.0\t320"});
        const core::FileInfoRec tabs = load("tabs.las", *dlm ? withDlm(text, dlm) : text);
        for (const double step : {0.5, 1.0}) {
            ASSERT_TRUE(read(tabs, 100.0, 101.0, step, 0, 1, 2).ok());
            EXPECT_EQ(rows(1), step == 0.5 ? (std::vector<double>{300, 310, 320}) : (std::vector<double>{300, 315}));
        }
    }
    // A value left empty between two commas is no number: it is read as NULL, never as 0, and
    // counted like any other sample that is not a number.
    std::vector<std::string> bad{"100.0,10.0,300", "100.5,,310", "101.0,12.0,320"};
    const core::FileInfoRec rec =
        load("empty.las", withDlm(lasText("100.0", "101.0", "0.5", "-999.25", curves, bad), "COMMA"));
    SampleReadReport report;
    const core::Result r = read(rec, 100, 101, 0.5, 0, 1, 2, 0, &report);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(0), (std::vector<double>{10, N, 12}));
    EXPECT_EQ(rows(1), (std::vector<double>{300, 310, 320}));
    EXPECT_EQ(report.notNumbers, 1);
    EXPECT_EQ(report.firstNotNumber, "");
    EXPECT_EQ(report.firstNotNumberLine, dataLine(curves.size(), 1) + 1);
}

// A delimiter at the end of a line of a wrapped step ends that line's last value: it starts no
// empty value across the line break. The step then holds the values its lines hold each on its
// own, as an unwrapped line ending in its delimiter does; a value left empty between two
// delimiters on one line stays a value, read as NULL.
TEST_F(SampleReaderTest, AWrappedLineEndingInItsDelimiterAddsNoValue)
{
    const auto withDlm = [](std::string text, const std::string& dlm) {
        text.insert(text.find("~Well Information"), " DLM .   " + dlm + " : DELIMITING CHARACTER\r\n");
        return text;
    };
    const std::vector<std::string> curves{"GR.GAPI", "DT.US/F"};
    const struct {
        const char* dlm;
        std::vector<std::string> data;
    } cases[] = {
        {"COMMA", {"100.0,", "10.0,300,", "100.5 , ", ",310 ,", "101.0", "12.0,-999.25"}},
        {"TAB", {"100.0\t", "10.0\t300\t", "100.5 \t ", "\t310\t", "101.0", "12.0\t-999.25"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dlm);
        const core::FileInfoRec rec =
            load(std::string("ends-") + c.dlm + ".las",
                 withDlm(lasText("100.0", "101.0", "0.5", "-999.25", curves, c.data, "YES"), c.dlm));
        ASSERT_EQ(rec.linesPerStep, 2);
        for (const double step : {0.5, 1.0}) {
            SCOPED_TRACE(step);
            SampleReadReport report;
            const core::Result r = read(rec, 100, 101, step, 0, 1, 2, 0, &report);
            ASSERT_TRUE(r.ok()) << r.describe();
            EXPECT_EQ(report.steps, 3);
            EXPECT_EQ(report.notNumbers, 1);
            EXPECT_EQ(report.firstNotNumber, "");
            EXPECT_EQ(report.firstNotNumberLine, dataLine(curves.size(), 3) + 1) << "the DLM line comes first";
            if (step == 0.5) {
                EXPECT_EQ(rows(0), (std::vector<double>{10, N, 12}));
                EXPECT_EQ(rows(1), (std::vector<double>{300, 310, N}));
            } else {
                EXPECT_EQ(rows(0), (std::vector<double>{10, 12}));
                EXPECT_EQ(rows(1), (std::vector<double>{300, 310}));
            }
        }
    }
}

TEST_F(SampleReaderTest, UndeterminedWrapIsAnErrorNotALoop)
{
    // Field counts 1, 2, 1, 3, 2, ... repeat in no pattern: the analysis finds no lines per step.
    const std::vector<std::string> data{"100.0", "1 2", "100.5", "3 4 5", "6 7", "101.0", "8", "9 10 11", "12"};
    const std::string bad = lasText("100.0", "101.0", "0.5", "-999.25", {"GR.GAPI", "DT.US/F"}, data, "YES");
    core::FileInfoRec refused;
    EXPECT_FALSE(core::scanLasFile(refused, dir.file("refused.las")).ok());
    writeFile(dir.file("refused.las"), bad);
    EXPECT_FALSE(core::scanLasFile(refused, dir.file("refused.las")).ok()) << "the analysis refuses such a file";
    // The reader must not loop on a record whose layout is undetermined, whatever gave it one.
    const std::vector<std::string> good{"100.0", "1 2", "100.5", "3 4", "101.0", "5 6"};
    core::FileInfoRec rec = loadThenChange(
        "nowrap.las", lasText("100.0", "101.0", "0.5", "-999.25", {"GR.GAPI", "DT.US/F"}, good, "YES"), bad);
    rec.linesPerStep = 0;
    const core::Result r = read(rec, 100.0, 101.0, 0.5, 0, 1, 2);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.message, "The lines of one depth step of the wrapped data in nowrap.las could not be found: the data "
                         "lines do not repeat in a constant pattern.");
    EXPECT_EQ(r.line, dataLine(2, 0));
}

TEST_F(SampleReaderTest, VanishedOrChangedInputFails)
{
    const core::FileInfoRec rec = load("gone.las", plainHalfStep());
    std::filesystem::remove(rec.filePath);
    core::Result r = read(rec, 100.0, 102.0, 0.5, 0, 1, 2);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.message, "The input file gone.las cannot be found. It was moved or deleted after it was loaded; load "
                         "it again.");
    EXPECT_EQ(r.file, rec.filePath);
    EXPECT_TRUE(pointer.changes().empty()) << "a missing file changes no pointer";

    // Cut short above where its data began.
    const core::FileInfoRec cut = load("cut.las", plainHalfStep());
    writeFile(cut.filePath, plainHalfStep().substr(0, 40));
    r = read(cut, 100.0, 102.0, 0.5, 0, 1, 2);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.message, "The input file cut.las has changed since it was loaded: its data no longer begin where they "
                         "did. Load it again.");
}

TEST_F(SampleReaderTest, LineEndsOfEveryKindKeepTheLineNumbers)
{
    std::string text = plainHalfStep();
    // Bare LF and bare CR line ends, and the bad line still named by its number.
    std::string lf;
    for (char c : text)
        if (c != '\r')
            lf += c;
    std::string cr;
    for (char c : text)
        if (c != '\n')
            cr += c;
    for (const std::string& body : {lf, cr}) {
        std::string broken = body;
        broken.replace(broken.find("101.5 13.0 2030"), 15, "101.5 13.0");
        const core::FileInfoRec rec = loadThenChange(body == lf ? "lf.las" : "cr.las", body, broken);
        const core::Result r = read(rec, 100.0, 102.0, 0.5, 0, 1, 2);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.line, dataLine(2, 3));
        EXPECT_EQ(rows(0), (std::vector<double>{10, 11, 12, N, N})) << "the rows read before stay";
    }
}

TEST_F(SampleReaderTest, CancelStopsAfterTheStepInHand)
{
    const core::FileInfoRec rec = load("plain.las", plainHalfStep());
    state.userCancelled = true;
    const core::Result r = read(rec, 100.0, 102.0, 0.5, 0, 1, 2);
    EXPECT_TRUE(r.cancelled());
    EXPECT_EQ(rows(0), (std::vector<double>{10, N, N, N, N}));
    EXPECT_FALSE(pointer.busy());
}

TEST_F(SampleReaderTest, SlotReadUsesTheSlotRecord)
{
    writeFile(dir.file("slot.las"), plainHalfStep());
    ASSERT_TRUE(core::scanLasFile(state, dir.file("slot.las"), 2).ok());
    matrix.redim(1, 5, N);
    SampleReadRequest rq{0, 1, 100.0, 102.0, 0.5, 0};
    const core::Result r = readFileIntoArray(services, 2, rq, matrix);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(rows(1), (std::vector<double>{2000, 2010, N, 2030, 2040}));
    EXPECT_TRUE(readFileIntoArray(services, 4, rq, matrix).failed());
}

} // namespace
} // namespace corvalet::engine

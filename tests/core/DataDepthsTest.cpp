// The data correct what a file's ~W section says of them: the step they are read at (their own
// spacing where ~W STEP is 0, missing, no number or another step), the range they lie over (their
// first and last depth where the ~W range leaves some of them out), and where they end (not at a
// stray last line that runs back or holds the NULL value as its depth).
#include "core/DataDepths.h"
#include "core/FileAnalysis.h"
#include "core/Records.h"
#include "core/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace corvalet::core {
namespace {

using test::ScratchDir;
using test::writeFile;

// A LAS 2.0 file of one curve: its ~W lines as given, then the data rows as given.
std::string las(const std::string& wellItems, const std::vector<std::string>& rows, bool wrapped = false)
{
    std::string text = std::string("~VERSION INFORMATION\r\n VERS. 2.0 : CWLS LOG ASCII STANDARD\r\n") +
                       (wrapped ? " WRAP. YES : MULTIPLE LINES\r\n" : " WRAP. NO : ONE LINE\r\n") +
                       "~WELL INFORMATION\r\n" + wellItems + " NULL. -999.25 : NULL VALUE\r\n" +
                       "~CURVE INFORMATION\r\n DEPT.M : DEPTH\r\n GR.GAPI : GAMMA\r\n" +
                       (wrapped ? " RHOB.G/C3 : DENSITY\r\n" : "") + "~A\r\n";
    for (const std::string& row : rows)
        text += row + "\r\n";
    return text;
}

// Rows from `start` on, `count` of them, each `spacing` deeper (to four decimals) with the value 1, 2, ...
std::vector<std::string> rows(double start, double spacing, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f %d", start + spacing * i, i + 1);
        out.emplace_back(buf);
    }
    return out;
}

FileInfoRec scanned(ScratchDir& dir, const std::string& text)
{
    const std::string path = dir.file("depths.las");
    writeFile(path, text);
    FileInfoRec record;
    EXPECT_TRUE(scanLasFile(record, path).ok());
    return record;
}

std::string rangeItems(const std::string& strt, const std::string& stop, const std::string& stepLine)
{
    return " STRT.M " + strt + " : START DEPTH\r\n STOP.M " + stop + " : STOP DEPTH\r\n" + stepLine;
}

// Exporters write STEP 0 over regular data, or a STEP the data do not follow: read at the header's
// step the data lost most of their rows, or were refused. Data whose every spacing lies within 1 %
// of their median are read at their spacing; the header's STEP stands where the data agree with it
// or are not regular, and a STEP of 0 over irregular data gives the true reason there is no step.
TEST(DataDepths, TheDataSpacingStandsForAStepTheyDoNotFollow)
{
    // 0.1524 +- 0.0003, as depths of half a foot written to four decimals come out.
    std::vector<std::string> jittered;
    for (int i = 0; i < 40; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f %d", 1000 + 0.1524 * i + (i % 3 == 1 ? 0.0003 : 0), i);
        jittered.emplace_back(buf);
    }
    std::vector<std::string> irregular = rows(1000, 0.1524, 10);
    irregular.emplace_back("1001.6000 11");
    const struct {
        const char* name;
        std::string stepLine;
        std::vector<std::string> data;
        double step;
        bool fromData;
        std::string problem;
    } cases[] = {
        {"STEP 0 over data every 0.1", " STEP.M 0 : STEP\r\n", rows(1000, 0.1, 50), 0.1, true, ""},
        {"STEP 0.125 over data every 0.1", " STEP.M 0.125 : STEP\r\n", rows(1000, 0.1, 50), 0.1, true, ""},
        {"STEP 0.01 over data every 0.1", " STEP.M 0.01 : STEP\r\n", rows(1000, 0.1, 50), 0.1, true, ""},
        {"STEP that is no number", " STEP.M NaN : STEP\r\n", rows(1000, 0.5, 9), 0.5, true, ""},
        {"no STEP", "", rows(1000, 0.25, 9), 0.25, true, ""},
        {"STEP 0 over spacings within 1 %", " STEP.M 0 : STEP\r\n", jittered, 0.1524, true, ""},
        {"a STEP the data follow", " STEP.M 0.1524 : STEP\r\n", jittered, 0.1524, false, ""},
        {"depths logged upwards", " STEP.M 0 : STEP\r\n", rows(1010, -0.5, 9), -0.5, true, ""},
        {"STEP 0 over irregular data", " STEP.M 0 : STEP\r\n", irregular, 0, false,
         "its depths are not evenly spaced: they lie from 0.1524 to 0.2284 M apart"},
        {"a STEP over irregular data stays", " STEP.M 0.1524 : STEP\r\n", irregular, 0.1524, false, ""},
        {"one row", " STEP.M 0 : STEP\r\n", rows(1000, 0.1, 1), 0, false, "it holds a single depth step"},
        {"a depth that never goes on",
         " STEP.M 0 : STEP\r\n",
         {"1000.0 1", "1000.0 2", "1000.0 3"},
         0,
         false,
         "its depths never go on from its first, 1000 M"},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double first = std::stod(c.data.front());
        const double last = std::stod(c.data.back());
        const FileInfoRec r =
            scanned(dir, las(rangeItems(std::to_string(first), std::to_string(last), c.stepLine), c.data));
        EXPECT_DOUBLE_EQ(r.step, c.step);
        EXPECT_EQ(r.stepFromData, c.fromData);
        EXPECT_EQ(r.stepProblem, c.problem);
    }
}

// Rows from `start` on, `spacing` apart, with the depths of `missing` (their indexes) left out.
std::vector<std::string> rowsWithout(double start, double spacing, int count, std::vector<int> missing)
{
    std::vector<std::string> out;
    const std::vector<std::string> all = rows(start, spacing, count);
    for (int i = 0; i < count; ++i)
        if (std::find(missing.begin(), missing.end(), i) == missing.end())
            out.push_back(all[std::size_t(i)]);
    return out;
}

// A step's rows may be missing from the data (a gap, a run without samples): the depths still
// lie on the rows of one step, and every sample keeps a row of its own at it. A STEP of 0 over
// such data was refused as "not evenly spaced", and a STEP the data follow with gaps was said not
// to be theirs. Depths of irregular spacing that would share a row at ~W STEP, and depths that
// never go on, give no step, whatever STEP says: the record names why and the first line that
// would share a row.
TEST(DataDepths, RowsTheDataMissKeepTheirStepAndIrregularDataGiveNone)
{
    // A twelfth of a foot, written to two decimals: 1000.00, 1000.08, 1000.17, 1000.25 ...
    std::vector<std::string> twelfths;
    for (int i = 0; i < 60; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f %d", 1000 + i / 12.0, i);
        twelfths.emplace_back(buf);
    }
    // Two interleaved runs, as a tool with two sensors a millimetre apart writes them.
    std::vector<std::string> interleaved;
    for (int i = 0; i < 30; ++i) {
        char buf[64];
        const int pair = i / 2;
        std::snprintf(buf, sizeof buf, "%.3f %d", 100 + 0.025 * pair + (i % 2 ? 0.002 : 0), i);
        interleaved.emplace_back(buf);
    }
    const struct {
        const char* name;
        std::string stepLine;
        std::vector<std::string> data;
        double step;
        bool fromData;
        std::string problem;
        std::int64_t sharedRowLine;
    } cases[] = {
        {"STEP 0 over data with rows missing", " STEP.M 0 : STEP\r\n", rowsWithout(1000, 0.5, 40, {3, 4, 5, 20}), 0.5,
         true, "", 0},
        {"a STEP the data follow with rows missing", " STEP.M 0.5 : STEP\r\n", rowsWithout(1000, 0.5, 40, {3, 4, 5}),
         0.5, false, "", 0},
        // Two decimals tell a twelfth from 0.0834 no better than that: every depth is on its row.
        {"STEP 0 over a twelfth of a foot to two decimals", " STEP.M 0 : STEP\r\n", twelfths, 0.0834, true, "", 0},
        {"STEP 0.0833333 over a twelfth of a foot to two decimals", " STEP.M 0.0833333 : STEP\r\n", twelfths, 0.0833333,
         false, "", 0},
        // The data start on line 13 of these files.
        {"a STEP irregular data share rows at", " STEP.M 0.025 : STEP\r\n", interleaved, 0.025, false,
         "its depths are not evenly spaced: they lie from 0.002 to 0.023 M apart", 14},
        {"a STEP over depths that never go on",
         " STEP.M 0.5 : STEP\r\n",
         {"1000.0 1", "1000.0 2", "1000.0 3"},
         0.5,
         false,
         "its depths never go on from its first, 1000 M",
         14},
        {"a STEP over one depth step", " STEP.M 0.5 : STEP\r\n", {"1000.0 1"}, 0.5, false, "", 0},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double first = std::stod(c.data.front());
        const double last = std::stod(c.data.back());
        const FileInfoRec r =
            scanned(dir, las(rangeItems(std::to_string(first), std::to_string(last), c.stepLine), c.data));
        EXPECT_NEAR(r.step, c.step, 1e-12);
        EXPECT_EQ(r.stepFromData, c.fromData);
        EXPECT_EQ(r.stepProblem, c.problem);
        EXPECT_EQ(r.sharedRowLine, c.sharedRowLine);
    }
}

// The data's depths may be wrapped: the depth is the first value of each step.
TEST(DataDepths, WrappedDataAreJudgedByTheDepthOfEachStep)
{
    std::vector<std::string> data;
    for (int i = 0; i < 12; ++i) {
        data.push_back(std::to_string(2000 + 0.25 * i));
        data.push_back(std::to_string(10 + i) + " 2.5");
    }
    ScratchDir dir;
    const FileInfoRec r = scanned(dir, las(rangeItems("2000", "2002.75", " STEP.M 0 : STEP\r\n"), data, true));
    EXPECT_EQ(r.wrapText, "YES");
    EXPECT_DOUBLE_EQ(r.step, 0.25);
    EXPECT_TRUE(r.stepFromData);
}

// The step taken is the span of the depths over the whole number of spacings in it, to the fewest
// decimals (not fewer than the depths are written with) that keep every row within 1 % of a step
// of where that step puts it over the whole span.
TEST(DataDepths, TheStepOfRegularDataHasTheDecimalsItsSpanNeeds)
{
    const struct {
        double span;
        double median;
        int decimals;
        double step;
    } cases[] = {
        {4.9, 0.1, 4, 0.1},                            // 0.1 exactly, whatever the binary digits
        {319.2778, 0.1524, 4, 0.1524},                 // 2095 spacings of 0.1524 +- 0.0003
        {29.030671295, 29.030671295, 9, 29.030671295}, // one spacing written to nine decimals
        {10000.0, 1.0 / 3.0, 4, 0.3333333},            // 30000 spacings of a third: seven decimals hold the rows
        {0.3, 0.1, 1, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_NEAR(stepOfRegularData(c.span, c.median, c.decimals), c.step, 1e-12);
    }
}

// A last line that runs back against the order of the depths, or whose depth is the NULL value,
// is a stray line: the data end at the step before it, their range and their direction too. Read
// up to it, the data seemed to end at 69.69 and to run upwards, and every step was told as one
// that runs back.
TEST(DataDepths, AStrayLastLineIsNotWhereTheDataEnd)
{
    const std::vector<std::string> good = rows(8420, 1, 5); // 8420 to 8424
    const struct {
        const char* name;
        std::vector<std::string> tail;
        double last;
    } cases[] = {
        {"a depth that runs back", {"69.69 7"}, 8424},
        {"the NULL value as depth", {"-999.25 7"}, 8424},
        {"two stray lines", {"69.69 7", "70.00 8"}, 8424},
        {"a last step that goes on", {"8430.0 7"}, 8430},
        {"no stray line", {}, 8424},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> data = good;
        data.insert(data.end(), c.tail.begin(), c.tail.end());
        const FileInfoRec r = scanned(dir, las(rangeItems("8420", "8424", " STEP.M 1 : STEP\r\n"), data));
        EXPECT_DOUBLE_EQ(r.firstDataDepth, 8420);
        EXPECT_DOUBLE_EQ(r.lastDataDepth, c.last);
        EXPECT_DOUBLE_EQ(r.step, 1);
    }

    // Descending data: the same line runs back the other way.
    std::vector<std::string> down = rows(8424, -1, 5);
    down.emplace_back("9000.0 7");
    const FileInfoRec r = scanned(dir, las(rangeItems("8424", "8420", " STEP.M -1 : STEP\r\n"), down));
    EXPECT_DOUBLE_EQ(r.lastDataDepth, 8420);
}

// A ~W range that ends short of the data, begins after their first depth or has STOP before STRT
// gives way to the data's first and last depth, and the record says why: read over the ~W range,
// the samples beyond it never reached a new file.
TEST(DataDepths, AWellRangeThatLeavesOutDataGivesWayToTheData)
{
    const std::vector<std::string> data = rows(1000, 0.5, 10); // 1000 to 1004.5
    const struct {
        const char* name;
        std::string strt, stop;
        std::string note;
    } cases[] = {
        {"STOP short of the data", "1000.0", "1002.0", "from 1000 to 1002 leaves out part of its data"},
        {"STRT after the first depth", "1001.0", "1004.5", "from 1001 to 1004.5 leaves out part of its data"},
        {"STOP before STRT", "1000.0", "999.0", "from 1000 to 999 leaves out part of its data"},
        {"a range that holds the data", "1000.0", "1004.5", ""},
        {"a range wider than the data", "999.0", "1010.0", ""},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileInfoRec r = scanned(dir, las(rangeItems(c.strt, c.stop, " STEP.M 0.5 : STEP\r\n"), data));
        EXPECT_EQ(r.rangeNote, c.note);
        if (c.note.empty()) {
            EXPECT_DOUBLE_EQ(r.strt, std::stod(c.strt));
            EXPECT_DOUBLE_EQ(r.stop, std::stod(c.stop));
        } else {
            EXPECT_DOUBLE_EQ(r.lowDepth, 1000);
            EXPECT_DOUBLE_EQ(r.highDepth, 1004.5);
        }
    }
}

} // namespace
} // namespace corvalet::core

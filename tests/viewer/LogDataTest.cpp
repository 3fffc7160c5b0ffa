#include "viewer/LogData.h"

#include "LasText.h"
#include "core/LasText.h"
#include "core/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalet::viewer {
namespace {

using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;
using namespace corvalet::viewer::test;

constexpr double gap = std::numeric_limits<double>::quiet_NaN();

const std::vector<LasCurve> threeCurves{{"DEPT", "M"}, {"GR", "GAPI"}, {"ILD", "OHMM"}};

// Equal as samples: both gaps, or the same number.
bool sameSample(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

void expectSameData(const LogData& a, const LogData& b)
{
    ASSERT_EQ(a.depths, b.depths);
    ASSERT_EQ(a.curves.size(), b.curves.size());
    for (std::size_t c = 0; c < a.curves.size(); ++c) {
        SCOPED_TRACE(a.curves[c].mnem);
        EXPECT_EQ(a.curves[c].mnem, b.curves[c].mnem);
        EXPECT_EQ(a.curves[c].unit, b.curves[c].unit);
        ASSERT_EQ(a.curves[c].values.size(), b.curves[c].values.size());
        for (std::size_t r = 0; r < a.curves[c].values.size(); ++r)
            ASSERT_TRUE(sameSample(a.curves[c].values[r], b.curves[c].values[r])) << "row " << r;
    }
}

TEST(LogData, ReadsTheCurvesAndTheirSamples)
{
    ScratchDir dir;
    const std::string path = dir.file("well.las");
    writeFile(path, lasHeader(threeCurves, standardNull) + "~A  DEPTH   GR   ILD\r\n"
                                                           " 1000.0000   61.0902    9.5430\r\n"
                                                           " 1000.5000   65.5307   +9.0832\r\n"
                                                           "\r\n"
                                                           "\t1001.0000\t52.3603\t1.5E1\r\n");
    LogData data;
    const core::Result r = loadLogFile(path, data);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(data.path, path);
    EXPECT_EQ(data.wellName, "TEST WELL 1-1");
    EXPECT_EQ(data.depthMnem, "DEPT");
    EXPECT_EQ(data.depthUnit, "M");
    EXPECT_EQ(data.depths, (std::vector<double>{1000.0, 1000.5, 1001.0}));
    ASSERT_EQ(data.curves.size(), 2u);
    EXPECT_EQ(data.curves[0].mnem, "GR");
    EXPECT_EQ(data.curves[0].unit, "GAPI");
    EXPECT_EQ(data.curves[1].mnem, "ILD");
    EXPECT_EQ(data.curves[1].values, (std::vector<double>{9.5430, 9.0832, 15.0}));
}

// Each file's own NULL, and only that, becomes a gap; a NULL line without a number means the
// usual -999.25 (never 0).
TEST(LogData, TheFilesNullBecomesAGap)
{
    struct Case {
        const char* name;
        const char* nullLine;
        const char* sample;
        double expected;
    };
    const Case cases[] = {
        {"usual NULL", " NULL.   -999.2500 : NULL VALUE", "-999.2500", gap},
        {"same number, other digits", " NULL.   -999.25 : NULL VALUE", "-999.250000", gap},
        {"own NULL", " NULL.   -9999 : NULL VALUE", "-9999.000", gap},
        {"-999.25 is data beside another NULL", " NULL.   -9999 : NULL VALUE", "-999.2500", -999.25},
        {"NULL line without a value", " NULL.         : NULL VALUE", "-999.2500", gap},
        {"zero stays data without a NULL value", " NULL.         : NULL VALUE", "0.0000", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("null.las");
        writeFile(path,
                  lasHeader(threeCurves, c.nullLine) + "~A\r\n 1000.0  " + c.sample + "  5.0\r\n 1000.5  7.0  5.0\r\n");
        LogData data;
        const core::Result r = loadLogFile(path, data);
        ASSERT_TRUE(r.ok()) << r.describe();
        EXPECT_TRUE(sameSample(data.curves[0].values[0], c.expected)) << data.curves[0].values[0];
        EXPECT_EQ(data.curves[0].values[1], 7.0);
    }
}

// The same samples written one line per step and wrapped over several lines read the same.
TEST(LogData, WrappedAndUnwrappedFilesReadTheSame)
{
    std::vector<LasCurve> curves{{"DEPT", "M"}};
    for (int c = 1; c < 8; ++c)
        curves.push_back({"C" + std::to_string(c), "U"});
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 260; ++r) {
        std::vector<double> row{1000.0 + 0.25 * r};
        for (int c = 1; c < 8; ++c)
            row.push_back((r >= 40 && r < 55 && c == 3) || (r % 37 == 0 && c == 6) ? gap : r * 0.5 + c * 10.125);
        rows.push_back(row);
    }
    ScratchDir dir;
    const std::string plain = dir.file("plain.las");
    const std::string wrapped = dir.file("wrapped.las");
    writeFile(plain, lasHeader(curves, standardNull, "NO") + dataLines(rows, false));
    writeFile(wrapped, lasHeader(curves, standardNull, "YES") + dataLines(rows, true));

    LogData a;
    LogData b;
    ASSERT_TRUE(loadLogFile(plain, a).ok());
    const core::Result r = loadLogFile(wrapped, b);
    ASSERT_TRUE(r.ok()) << r.describe();
    ASSERT_EQ(a.rows(), 260u);
    expectSameData(a, b);
    EXPECT_TRUE(std::isnan(b.curves[2].values[40]));
    EXPECT_EQ(b.curves[2].values[55], 55 * 0.5 + 3 * 10.125);
}

TEST(LogData, EveryLineEndReadsTheSame)
{
    std::vector<std::vector<double>> rows{{1000, 1, 2}, {1000.5, gap, 4}, {1001, 5, 6}};
    LogData reference;
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(eol[0] == '\r' && eol[1] ? "CR LF" : eol[0] == '\n' ? "LF" : "CR");
        ScratchDir dir;
        const std::string path = dir.file("ends.las");
        writeFile(path, lasHeader(threeCurves, standardNull, "NO", eol) + dataLines(rows, false, "-999.2500", eol));
        LogData data;
        const core::Result r = loadLogFile(path, data);
        ASSERT_TRUE(r.ok()) << r.describe();
        if (reference.empty())
            reference = data;
        else
            expectSameData(reference, data);
    }
    EXPECT_EQ(reference.rows(), 3u);
}

// A log written from the bottom up is shown from the top down all the same.
TEST(LogData, DepthsDecreasingInTheFileAreStoredAscending)
{
    ScratchDir dir;
    const std::string path = dir.file("up.las");
    writeFile(path,
              lasHeader(threeCurves, standardNull) + "~A\r\n 1001.0 1 10\r\n 1000.5 2 -999.25\r\n 1000.0 3 30\r\n");
    LogData data;
    ASSERT_TRUE(loadLogFile(path, data).ok());
    EXPECT_EQ(data.depths, (std::vector<double>{1000.0, 1000.5, 1001.0}));
    EXPECT_EQ(data.curves[0].values, (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(data.curves[1].values[0], 30);
    EXPECT_TRUE(std::isnan(data.curves[1].values[1]));
}

// A file the viewer cannot show is refused with the reason and the place, and what was loaded
// before stays as it was.
TEST(LogData, RejectedFilesNameTheLineAndLeaveTheDataAlone)
{
    const std::string header = lasHeader(threeCurves, standardNull);
    const int dataLine = 15; // the first line after "~A" in these files
    struct Case {
        const char* name;
        std::string contents;
        const char* fragment;
        std::int64_t line;
        const char* raw;
    };
    const Case cases[] = {
        {"text for a depth", header + "~A\r\n 1000.0 1 2\r\n 1000x5 1 2\r\n", "\"1000x5\" is not a number",
         dataLine + 1, " 1000x5 1 2"},
        {"a value too few", header + "~A\r\n 1000.0 1 2\r\n 1000.5 1\r\n 1001.0 1 2\r\n 1001.5 1 2\r\n",
         "holds 2 values where 3 were expected", dataLine + 1, " 1000.5 1"},
        {"one value where three belong", header + "~A\r\n 1000.0 1 2\r\n 1000.5\r\n 1001.0 1 2\r\n 1001.5 1 2\r\n",
         "holds 1 value where 3 were expected", dataLine + 1, " 1000.5"},
        {"a value too many", header + "~A\r\n 1000.0 1 2\r\n 1000.5 1 2 3\r\n", "more than the 3 values", dataLine + 1,
         " 1000.5 1 2 3"},
        {"depths turn back", header + "~A\r\n 1000.0 1 2\r\n 1000.5 1 2\r\n 1000.25 1 2\r\n", "turn back", dataLine + 2,
         " 1000.25 1 2"},
        {"NULL depth", header + "~A\r\n 1000.0 1 2\r\n -999.25 1 2\r\n", "NULL value as its depth", dataLine + 1,
         " -999.25 1 2"},
        {"curves and steps differ", header + "~A\r\n 1000.0 1\r\n 1000.5 1\r\n", "names 3 curves", dataLine,
         " 1000.0 1"},
        {"no samples", header + "~A\r\n\r\n", "holds no data line", 0, ""},
        {"no data section", header, "has no ~A", 0, ""},
        {"no curve section",
         "~VERSION INFORMATION\r\n VERS. 2.0 : V\r\n~WELL INFORMATION\r\n STRT.M 1 : S\r\n~A\r\n 1 2\r\n",
         "no ~Curve section", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("bad.las");
        writeFile(path, c.contents);
        LogData data;
        data.path = "shown before";
        data.depths = {5.0};
        const core::Result r = loadLogFile(path, data);
        EXPECT_TRUE(r.failed());
        EXPECT_NE(r.message.find(c.fragment), std::string::npos) << r.message;
        EXPECT_EQ(r.file, path);
        EXPECT_EQ(r.line, c.line) << r.describe();
        EXPECT_EQ(r.rawLine, c.raw);
        if (c.line > 0) {
            EXPECT_EQ(r.section, "~A");
        }
        EXPECT_EQ(data.path, "shown before");
        EXPECT_EQ(data.depths, std::vector<double>{5.0});
    }
}

// Every sample is read by the one rule all readers of ~A data share: whatever it takes as a
// number is that number, anything else is a missing sample (a gap, counted), never the number
// its text begins with and never a reason to refuse the whole file.
TEST(LogData, SamplesAreReadByTheRuleEveryReaderShares)
{
    const std::vector<std::string> fields{"12.5",   "+9.0832", "1.5E1",  "-3",     ".5",    "5.",
                                          "-",      "ERR",     "1.#IND", "NaN",    "inf",   "1e400",
                                          "1e-400", "1.5D+02", "0x1A",   "123,42", "12.5x", "-999.25"};
    std::string text = lasHeader(threeCurves, standardNull) + "~A\r\n";
    for (std::size_t r = 0; r < fields.size(); ++r)
        text += " " + std::to_string(1000 + r) + "  " + fields[r] + "  7\r\n";
    ScratchDir dir;
    const std::string path = dir.file("fields.las");
    writeFile(path, text);
    LogData data;
    const core::Result result = loadLogFile(path, data);
    ASSERT_TRUE(result.ok()) << result.describe();
    ASSERT_EQ(data.rows(), fields.size());
    std::int64_t notNumbers = 0;
    std::string first;
    for (std::size_t r = 0; r < fields.size(); ++r) {
        SCOPED_TRACE(fields[r]);
        double expected = 0;
        if (!core::readDataNumber(fields[r], expected)) {
            expected = gap;
            if (notNumbers++ == 0)
                first = fields[r];
        } else if (expected == -999.25) {
            expected = gap;
        }
        EXPECT_TRUE(sameSample(data.curves[0].values[r], expected)) << data.curves[0].values[r];
        EXPECT_EQ(data.curves[1].values[r], 7);
    }
    ASSERT_GT(notNumbers, 1);
    EXPECT_EQ(data.notNumbers, notNumbers);
    const std::string note = notNumbersNote(data);
    EXPECT_NE(note.find(std::to_string(notNumbers) + " samples are not numbers"), std::string::npos) << note;
    EXPECT_NE(note.find("\"" + first + "\""), std::string::npos) << note;
    EXPECT_NE(note.find("line " + std::to_string(data.firstNotNumberLine)), std::string::npos) << note;
    EXPECT_EQ(data.firstNotNumberLine,
              15 + static_cast<std::int64_t>(std::find(fields.begin(), fields.end(), first) - fields.begin()));
}

// A DOS end-of-file marker (Ctrl-Z) after the last value, glued to it or on a line of its own,
// with or without line ends around it, ends the data: the last value reads as the number it is.
TEST(LogData, ACtrlZAfterTheLastValueEndsTheData)
{
    struct Case {
        const char* name;
        const char* tail;
    };
    const Case cases[] = {
        {"glued, no line end", " 1001.0 5 50.000\x1a"},
        {"glued, then a line end", " 1001.0 5 50.000\x1a\r\n"},
        {"glued, then blank lines", " 1001.0 5 50.000\x1a\r\n\r\n  \r\n"},
        {"after a blank, twice", " 1001.0 5 50.000 \x1a\x1a"},
        {"on its own line", " 1001.0 5 50.000\r\n\x1a"},
        {"on its own line with a line end", " 1001.0 5 50.000\r\n\x1a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("marker.las");
        writeFile(path, lasHeader(threeCurves, standardNull) + "~A\r\n 1000.0 1 10\r\n 1000.5 3 30\r\n" + c.tail);
        LogData data;
        const core::Result r = loadLogFile(path, data);
        ASSERT_TRUE(r.ok()) << r.describe();
        EXPECT_EQ(data.depths, (std::vector<double>{1000.0, 1000.5, 1001.0}));
        EXPECT_EQ(data.curves[1].values, (std::vector<double>{10, 30, 50}));
        EXPECT_EQ(data.notNumbers, 0);
    }

    // A marker with more data after it ends nothing: its value is no number, as for every reader.
    ScratchDir dir;
    const std::string path = dir.file("inside.las");
    writeFile(path, lasHeader(threeCurves, standardNull) + "~A\r\n 1000.0 1 10\x1a\r\n 1000.5 3 30\r\n");
    LogData data;
    ASSERT_TRUE(loadLogFile(path, data).ok());
    EXPECT_EQ(data.rows(), 2u);
    EXPECT_TRUE(std::isnan(data.curves[1].values[0]));
    EXPECT_EQ(data.notNumbers, 1);
}

// What is wrong is said as it is, in words that agree with their numbers.
TEST(LogData, MessagesSayWhatIsThere)
{
    const std::string header = lasHeader(threeCurves, standardNull);
    std::string manyRows;
    for (int r = 0; r < 300; ++r)
        manyRows += " " + std::to_string(1000 + r) + " 1 2\r\n";
    const std::string las3 = "~VERSION INFORMATION\r\n VERS.   3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0\r\n"
                             " WRAP.   NO : ONE LINE PER DEPTH STEP\r\n"
                             "~WELL INFORMATION\r\n STRT.M 1000 : START\r\n STOP.M 1001 : STOP\r\n"
                             " STEP.M 0.5 : STEP\r\n NULL. -999.25 : NULL\r\n"
                             "~Log_Definition\r\n DEPT.M : DEPTH\r\n GR.GAPI : GAMMA\r\n"
                             "~Log_Data | Log_Definition\r\n 1000 1\r\n 1000.5 2\r\n 1001 3\r\n";
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> fragments;
        std::int64_t line;
    };
    const Case cases[] = {
        {"LAS 3.0 without the sections of 2.0", las3, {"LAS 3.0", "does not read", "~Curve"}, 0},
        {"a section after a few rows of data",
         header + "~A\r\n 1000.0 1 2\r\n 1000.5 3 4\r\n~Tops\r\n TOP1 1000.2\r\n",
         {"The ~Tops section stands after the ~A data", "must be the last section"},
         17},
        {"a section after many rows of data",
         header + "~A\r\n" + manyRows + "~Tops_Definition\r\n TOP.M : TOP\r\n",
         {"The ~Tops_Definition section stands after the ~A data"},
         15 + 300},
        {"a second file joined to the first",
         header + "~A\r\n 1000.0 1 2\r\n 1000.5 3 4\r\n" + header + "~A\r\n 1000.0 1 2\r\n",
         {"A second ~VERSION section", "two LAS files"},
         17},
        {"a value where a step needs three", header + "~A\r\n 1000.0\r\n", {"1 value"}, 15},
        // Told from the first block before any line is read: a file of NUL bytes (a crash's
        // leftover) may have no line end in gigabytes.
        {"NUL bytes without a line end",
         std::string(std::size_t(1) << 20, '\0'),
         {"holds NUL bytes near its start"},
         0},
        {"UTF-16 text without its mark",
         std::string("~\0V\0\r\0\n\0", 8) + std::string(1000, '\0'),
         {"holds NUL bytes"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("odd.las");
        writeFile(path, c.contents);
        LogData data;
        const core::Result r = loadLogFile(path, data);
        ASSERT_TRUE(r.failed());
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(r.message.find(fragment), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find("data line"), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find("1 values"), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find("1 curves"), std::string::npos) << r.message;
        EXPECT_EQ(r.line, c.line) << r.describe();
        EXPECT_TRUE(data.empty());
    }

    // A folder named as the file is told as a folder.
    ScratchDir dir;
    LogData data;
    const core::Result folder = loadLogFile(dir.path(), data);
    ASSERT_TRUE(folder.failed());
    EXPECT_NE(folder.message.find("folder"), std::string::npos) << folder.message;
    EXPECT_EQ(folder.message.find("does not exist"), std::string::npos) << folder.message;
}

// A LAS 3.0 file laid out as LAS 2.0 lays out its log (~Curve, then ~A last) is shown.
TEST(LogData, ALas3FileInTheLayoutOf2IsShown)
{
    ScratchDir dir;
    const std::string path = dir.file("las3.las");
    std::string text = lasHeader(threeCurves, standardNull) + "~A\r\n 1000.0 1 2\r\n 1000.5 3 4\r\n";
    text.replace(text.find("2.0 :"), 3, "3.0");
    writeFile(path, text);
    LogData data;
    const core::Result r = loadLogFile(path, data);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(data.rows(), 2u);
}

TEST(LogData, AnIncompleteLastWrappedStepIsRefused)
{
    std::vector<LasCurve> curves{{"DEPT", "M"}};
    for (int c = 1; c < 8; ++c)
        curves.push_back({"C" + std::to_string(c), "U"});
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 5; ++r)
        rows.push_back({1000.0 + r, 1, 2, 3, 4, 5, 6, 7});
    std::string text = lasHeader(curves, standardNull, "YES") + dataLines(rows, true);
    text += " 1005.0000\r\n 1 2 3\r\n"; // the step is cut short
    ScratchDir dir;
    const std::string path = dir.file("cut.las");
    writeFile(path, text);
    LogData data;
    const core::Result r = loadLogFile(path, data);
    ASSERT_TRUE(r.failed());
    EXPECT_NE(r.message.find("incomplete"), std::string::npos) << r.message;
    EXPECT_EQ(r.line, 20 + 5 * 3); // the line holding the cut step's depth
}

TEST(LogData, AMissingFileIsNamed)
{
    ScratchDir dir;
    LogData data;
    const core::Result r = loadLogFile(dir.file("absent.las"), data);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.file, dir.file("absent.las"));
    EXPECT_NE(r.describe().find("absent.las"), std::string::npos);
}

// What is not a file is told for what it is, never as missing, and never opened: a named pipe
// without a writer would block the viewer for ever.
TEST(LogData, WhatIsNotAFileIsToldForWhatItIs)
{
    ScratchDir dir;
    const std::string pipe = dir.file("pipe.las");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string loop = dir.file("loop.las");
    std::filesystem::create_symlink(loop, loop);
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {pipe, "The file cannot be read: it is a named pipe, not a file."},
        {"/dev/zero", "The file cannot be read: it is a device, not a file."},
        {loop, "The file cannot be read: it is a loop of symbolic links."},
        {dir.path().string(), "This is a folder, not a file: open a LAS file in it."},
    };
    ::alarm(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogData data;
        const core::Result r = loadLogFile(c.path, data);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.file, c.path);
    }
    ::alarm(0);
}

TEST(LogData, ReadingLeavesTheFileUntouched)
{
    ScratchDir dir;
    const std::string path = dir.file("shown.las");
    writeFile(path, lasHeader(threeCurves, standardNull) + "~A\r\n 1000.0 1 2\r\n 1000.5 3 4\r\n");
    const std::string before = readFile(path);
    const auto stamp = std::filesystem::last_write_time(path);
    LogData data;
    ASSERT_TRUE(loadLogFile(path, data).ok());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
    EXPECT_EQ(dir.entryCount(), 1); // nothing written beside it either
}

TEST(LogData, ProgressIsToldAndCanCancel)
{
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 10000; ++r)
        rows.push_back({1000.0 + 0.5 * r, r * 1.0, 2.0});
    ScratchDir dir;
    const std::string path = dir.file("long.las");
    writeFile(path, lasHeader(threeCurves, standardNull) + dataLines(rows, false));

    std::vector<double> told;
    LogData data;
    ASSERT_TRUE(loadLogFile(path, data, [&](double f) {
                    told.push_back(f);
                    return true;
                }).ok());
    ASSERT_FALSE(told.empty());
    EXPECT_GT(told.front(), 0.0);
    EXPECT_LT(told.front(), 1.0);

    LogData kept;
    const core::Result r = loadLogFile(path, kept, [](double) { return false; });
    EXPECT_TRUE(r.cancelled());
    EXPECT_TRUE(kept.empty());
}

} // namespace
} // namespace corvalet::viewer

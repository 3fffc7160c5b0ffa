#include "core/FileAnalysis.h"
#include "core/AppState.h"
#include "core/Records.h"
#include "platform/LineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace corvalet::core;
namespace fs = std::filesystem;

namespace {

fs::path tempDir()
{
    const auto dir = fs::temp_directory_path() / ("corvalet-analysis-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

std::string write(const std::string& name, const std::string& text)
{
    const auto path = (tempDir() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A header whose ~C lists `curves` curves (the depth included), so that data lines of that many
// values are one depth step each.
std::string header(const std::string& strtLine = " STRT.M        1000.0000 : START DEPTH",
                   const std::string& stop = "1012.0000", const std::string& vers = "2.0", int curves = 2)
{
    std::string curveItems = " DEPT.M : DEPTH\r\n GR.GAPI : GAMMA\r\n";
    for (int k = 3; k <= curves; ++k)
        curveItems += " C" + std::to_string(k) + ".V : CURVE\r\n";
    return "~VERSION INFORMATION\r\n VERS.   " + vers +
           " : CWLS LOG ASCII STANDARD\r\n WRAP.   NO : ONE LINE\r\n"
           "~WELL INFORMATION\r\n" +
           strtLine + "\r\n STOP.FT       " + stop +
           " : STOP DEPTH\r\n STEP.M        0.2500 : STEP\r\n"
           " NULL.         -999.25 : NULL VALUE\r\n~CURVE INFORMATION\r\n" +
           curveItems + "~A  DEPTH GR\r\n";
}

std::string header(int curves)
{
    return header(" STRT.M        1000.0000 : START DEPTH", "1012.0000", "2.0", curves);
}

// The line of the ~A title in a header of `curves` curves.
std::int64_t asciiTitleLine(int curves)
{
    return 10 + std::max(curves, 2);
}

// One line per step: depth then `values - 1` values.
std::string unwrappedData(int steps, int values, double start = 1000.0, double step = 0.25)
{
    std::string s;
    char buf[64];
    for (int i = 0; i < steps; ++i) {
        std::snprintf(buf, sizeof buf, "%10.4f", start + step * i);
        s += buf;
        for (int v = 1; v < values; ++v) {
            std::snprintf(buf, sizeof buf, "%12.4f", 10.0 * v + i * 0.01);
            s += buf;
        }
        s += "\r\n";
    }
    return s;
}

// Depth alone on a line, then lines of the given value counts.
std::string wrappedData(int steps, const std::vector<int>& lineValues, double start = 1000.0, double step = 0.5)
{
    std::string s;
    char buf[64];
    for (int i = 0; i < steps; ++i) {
        std::snprintf(buf, sizeof buf, "%.4f\r\n", start + step * i);
        s += buf;
        for (int n : lineValues) {
            for (int v = 0; v < n; ++v) {
                std::snprintf(buf, sizeof buf, "%11.4f", 1.5 * v + i);
                s += buf;
            }
            s += "\r\n";
        }
    }
    return s;
}

// The value lines of a wrapped step of 1,700 curves besides the depth: 212 lines of 8 and one of 4.
std::vector<int> manyLinesOfEight()
{
    std::vector<int> lines(212, 8);
    lines.push_back(4);
    return lines;
}

// The text with each CR LF replaced by `end`.
std::string withLineEnds(std::string text, const std::string& end)
{
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
        text.replace(at, 2, end);
    return text;
}

std::string lineAt(const std::string& path, std::int64_t pos)
{
    corvalet::platform::LineReader r;
    EXPECT_TRUE(r.open(path));
    r.seek(pos);
    corvalet::platform::Line l;
    return r.next(l) ? std::string(l.text) : std::string("<end>");
}

} // namespace

TEST(DetectDataWrap, JudgesTheLayoutFromTheData)
{
    struct Case {
        const char* name;
        std::string data;
        int curves;
        WrapKind kind;
        std::int64_t lines, values;
    } const cases[] = {
        {"500 lines of 6 values", unwrappedData(500, 6), 6, WrapKind::OneLine, 1, 6},
        {"depth + 5 + 3", wrappedData(40, {5, 3}), 9, WrapKind::Wrapped, 3, 9},
        // A step of wrapped data opens with its depth alone: a period opening with 12 values is
        // no wrapped layout, whatever digit its count begins with.
        {"period opening with 12 values",
         [] {
             std::string s;
             for (int i = 0; i < 30; ++i)
                 s += "   1 2 3 4 5 6 7 8 9 10 11 12\r\n4 5\r\n";
             return s;
         }(),
         2, WrapKind::Undetermined, 0, 0},
        {"two lines only", unwrappedData(2, 4), 4, WrapKind::OneLine, 1, 4},
        {"irregular", "1 2 3\r\n4 5\r\n6 7 8 9\r\n1\r\n2 3\r\n4 5 6 7 8\r\n9 9\r\n", 2, WrapKind::Undetermined, 0, 0},
        {"period not opening with 1", "1 2 3\r\n4 5\r\n1 2 3\r\n4 5\r\n1 2 3\r\n4 5\r\n", 2, WrapKind::Undetermined, 0,
         0},
        // A step of 1,700 curves at 8 values a line takes 214 lines, more than the first lines
        // that are enough to judge any other layout.
        {"depth + 1700 values at 8 a line", wrappedData(3, manyLinesOfEight()), 1701, WrapKind::Wrapped, 214, 1701},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = write("wrap.las", header(c.curves) + c.data);
        DataWrap w;
        EXPECT_EQ(detectDataWrap(path, w), c.kind);
        EXPECT_EQ(w.linesPerStep, c.lines);
        EXPECT_EQ(w.valuesPerStep, c.values);
    }
}

// Unwrapped data of `curves` values per line whose line `shortLine` (from 1) lacks its last value.
std::string oneShortRow(int curves, int shortLine, int lines = 30)
{
    std::string data = unwrappedData(lines, curves);
    std::size_t at = 0;
    for (int i = 1; i < shortLine; ++i)
        at = data.find("\r\n", at) + 2;
    const std::size_t end = data.find("\r\n", at);
    data.erase(end - 12, 12);
    return data;
}

TEST(DetectDataWrap, OneShortRowIsThatRowsProblemNotAnotherLayout)
{
    // Data line k is file line k after the ~A title.
    for (const int curves : {6, 10, 12, 20}) {
        for (const int shortLine : {1, 5}) {
            SCOPED_TRACE(std::to_string(curves) + " curves, short data line " + std::to_string(shortLine));
            const auto path = write("short.las", header(curves) + oneShortRow(curves, shortLine));
            DataWrap w;
            Result problem;
            EXPECT_EQ(detectDataWrap(path, w, &problem), WrapKind::OneLine);
            EXPECT_EQ(w.linesPerStep, 1);
            EXPECT_EQ(w.valuesPerStep, curves);
            ASSERT_TRUE(problem.failed());
            EXPECT_EQ(problem.message, "A data line holds " + std::to_string(curves - 1) + " values where " +
                                           std::to_string(curves) + " were expected");
            EXPECT_EQ(problem.line, asciiTitleLine(curves) + shortLine);
            EXPECT_EQ(problem.section, "~A");

            FileInfoRec r;
            const Result scanned = scanLasFile(r, path);
            EXPECT_TRUE(scanned.failed());
            EXPECT_EQ(scanned.line, asciiTitleLine(curves) + shortLine) << scanned.describe();
        }
    }
}

TEST(DetectDataWrap, ALineBreakingTheWrappedPatternIsThatLinesProblem)
{
    std::string data = wrappedData(30, {5, 3});
    // Step 4's last line loses a value.
    std::size_t at = 0;
    for (int i = 0; i < 3 * 3 + 2; ++i)
        at = data.find("\r\n", at) + 2;
    data.erase(data.find("\r\n", at) - 11, 11);
    DataWrap w;
    Result problem;
    EXPECT_EQ(detectDataWrap(write("wrapshort.las", header(9) + data), w, &problem), WrapKind::Wrapped);
    EXPECT_EQ(w.linesPerStep, 3);
    EXPECT_EQ(problem.line, asciiTitleLine(9) + 12);
    EXPECT_EQ(problem.message, "A data line holds 2 values where 3 were expected");
}

// However many lines a wrapped step takes, its first one is read whole before the layout is judged;
// data that truly end inside it are told so.
TEST(DetectDataWrap, AWrappedStepOfManyLinesIsReadWhole)
{
    const auto path = write("manylines.las", header(1701) + wrappedData(40, manyLinesOfEight(), 1000.0, 0.5));
    FileInfoRec r;
    const Result scanned = scanLasFile(r, path);
    ASSERT_TRUE(scanned.ok()) << scanned.describe();
    EXPECT_EQ(r.wrapText, "YES");
    EXPECT_EQ(r.linesPerStep, 214);
    EXPECT_EQ(r.valuesPerStep, 1701);
    EXPECT_DOUBLE_EQ(r.firstDataDepth, 1000.0);
    EXPECT_DOUBLE_EQ(r.lastDataDepth, 1019.5);
    EXPECT_EQ(lineAt(path, r.lastStepPos), "1019.5000");

    std::vector<int> cut = manyLinesOfEight();
    cut.pop_back();
    DataWrap w;
    Result problem;
    EXPECT_EQ(detectDataWrap(write("cutstep.las", header(1701) + wrappedData(1, cut)), w, &problem),
              WrapKind::Undetermined);
    EXPECT_EQ(problem.message, "The layout of the wrapped data could not be determined: its data end before the "
                               "first depth step is complete: it holds 1697 of the 1701 values the ~C curves need");
}

TEST(DetectDataWrap, CountsBytesWithACrLfPerLine)
{
    const std::string data = wrappedData(20, {5, 3});
    DataWrap w;
    ASSERT_EQ(detectDataWrap(write("wrapbytes.las", header(9) + data), w), WrapKind::Wrapped);
    // The first step's three lines, each with two line-end bytes.
    std::size_t third = 0;
    for (int i = 0; i < 3; ++i)
        third = data.find("\r\n", third) + 2;
    EXPECT_EQ(w.bytesPerStep, static_cast<std::int64_t>(third));

    DataWrap u;
    const std::string lf = "1000.0 1 2\n1000.5 3 4\n1001.0 5 6\n";
    ASSERT_EQ(detectDataWrap(write("lf.las", header(3) + lf), u), WrapKind::OneLine);
    EXPECT_EQ(u.bytesPerStep, 12);

    DataWrap none;
    EXPECT_EQ(detectDataWrap(write("noa.las", "~V\r\n VERS. 2.0 :\r\n"), none), WrapKind::Undetermined);
    EXPECT_EQ(detectDataWrap("/nonexistent/x.las", none), WrapKind::Error);
}

TEST(ScanLasFile, FailsWithAReasonForWhatIsNoReadableLasFile)
{
    std::string noise(1 << 20, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } const cases[] = {
        {"empty file", "", "The file has no ~Version section"},
        {"1 MB of random bytes", noise, ""},
        {"a 10 MB line of text", std::string(10 << 20, 'x'), "The file has no ~Version section"},
        {"no ~Curve", "~Version\r\n VERS. 2.0 :\r\n~Well\r\n STRT.M 1 :\r\n~A\r\n1 2\r\n1 2\r\n",
         "The file has no ~Curve section"},
        {"no ~A", "~Version\r\n VERS. 2.0 :\r\n~Curve\r\n DEPT.M :\r\n", "The file has no ~A (data) section"},
        {"undetermined layout", header() + "1 2 3\r\n4 5\r\n6 7 8 9\r\n1\r\n2 3\r\n4 5 6 7 8\r\n9 9\r\n",
         "The layout of the data lines could not be determined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = write("notlas.las", c.bytes);
        FileInfoRec r;
        const Result scanned = scanLasFile(r, path);
        EXPECT_TRUE(scanned.failed());
        EXPECT_NE(scanned.message.find(c.reason), std::string::npos) << scanned.describe();
        EXPECT_EQ(scanned.file, path);
    }
    AppState state;
    EXPECT_TRUE(scanLasFile(state, (tempDir() / "missing.las").string(), 0).failed());

    // A file of NUL bytes (sparse here) is told from its first bytes, before any line is read.
    const auto zeros = write("zeros.las", "");
    std::filesystem::resize_file(zeros, corvalet::platform::LineReader::lineLimit + (1 << 20));
    FileInfoRec r;
    Result scanned = scanLasFile(r, zeros);
    EXPECT_NE(scanned.message.find("holds NUL bytes near its start"), std::string::npos) << scanned.message;
    EXPECT_EQ(scanned.file, zeros);

    // After a first line of text, a line far longer than any of a text file (the zero-filled tail
    // a crash leaves) stops the search for the sections: that is told, not a section that might
    // be there after it.
    const auto tail = write("tail.las", "~Version\r\n");
    std::filesystem::resize_file(tail, corvalet::platform::LineReader::lineLimit + (1 << 20));
    scanned = scanLasFile(r, tail);
    EXPECT_EQ(scanned.message, "The file could not be read: " + corvalet::platform::lineTooLongText(2));
    EXPECT_EQ(scanned.file, tail);
}

TEST(ScanLasFile, FillsTheRecordOfAnUnwrappedFile)
{
    const auto path = write("plain.las", header() + unwrappedData(49, 2));
    AppState state;
    ASSERT_TRUE(scanLasFile(state, path, 1).ok());
    const FileInfoRec& r = state.fileInfo[1];
    EXPECT_EQ(r.filePath, path);
    EXPECT_EQ(r.indexMnem, "DEPT");
    EXPECT_DOUBLE_EQ(r.strt, 1000.0);
    EXPECT_DOUBLE_EQ(r.stop, 1012.0);
    EXPECT_DOUBLE_EQ(r.step, 0.25);
    EXPECT_DOUBLE_EQ(r.lowDepth, 1000.0);
    EXPECT_DOUBLE_EQ(r.highDepth, 1012.0);
    EXPECT_EQ(r.nullText, "-999.25");
    EXPECT_EQ(r.rangeUnit, "FT");
    EXPECT_EQ(r.versText, "2.0");
    EXPECT_EQ(r.wrapText, "NO");
    EXPECT_EQ(r.linesPerStep, 1);
    EXPECT_EQ(r.valuesPerStep, 2);
    EXPECT_EQ(r.bytesPerStep, 24);
    EXPECT_DOUBLE_EQ(r.firstDataDepth, 1000.0);
    EXPECT_DOUBLE_EQ(r.lastDataDepth, 1012.0);
    EXPECT_EQ(r.firstColWidth, 10);
    EXPECT_EQ(r.firstColDecimals, 4);
    EXPECT_EQ(r.dotCol, 6);
    EXPECT_EQ(r.valueCol, 16);
    EXPECT_EQ(r.colonCol, 26);
    EXPECT_EQ(lineAt(path, r.dataStartPos), " 1000.0000     10.0000");
    EXPECT_EQ(lineAt(path, r.lastStepPos), " 1012.0000     10.4800");
}

TEST(ScanLasFile, FindsTheLastStepOfWrappedData)
{
    const auto path = write("wrapped.las", header(9) + wrappedData(30, {5, 3}, 2000.0, 0.5));
    FileInfoRec r;
    ASSERT_TRUE(scanLasFile(r, path).ok());
    EXPECT_EQ(r.wrapText, "YES");
    EXPECT_EQ(r.linesPerStep, 3);
    EXPECT_EQ(r.valuesPerStep, 9);
    EXPECT_DOUBLE_EQ(r.firstDataDepth, 2000.0);
    EXPECT_DOUBLE_EQ(r.lastDataDepth, 2014.5);
    EXPECT_EQ(lineAt(path, r.lastStepPos), "2014.5000");
    EXPECT_EQ(r.firstColWidth, 9);
    EXPECT_EQ(r.firstColDecimals, 4);
}

TEST(ScanLasFile, LayoutAndRangeEdgeCases)
{
    {
        SCOPED_TRACE("STRT line without leading blanks");
        FileInfoRec r;
        ASSERT_TRUE(
            scanLasFile(r, write("strt.las", header("STRT.M 1000.0 : x", "1012.0000", "2.0", 3) + unwrappedData(5, 3)))
                .ok());
        EXPECT_EQ(r.dotCol, 5);
        EXPECT_EQ(r.valueCol, 8);
        EXPECT_EQ(r.colonCol, 15);
    }
    {
        SCOPED_TRACE("no STRT line");
        FileInfoRec r;
        ASSERT_TRUE(
            scanLasFile(r, write("nostrt.las", header(" XXXX.M 1 : y", "1012.0000", "2.0", 3) + unwrappedData(5, 3)))
                .ok());
        EXPECT_EQ(r.dotCol, 7);
        EXPECT_EQ(r.valueCol, 15);
        EXPECT_EQ(r.colonCol, 50);
    }
    {
        SCOPED_TRACE("logged upwards");
        FileInfoRec r;
        ASSERT_TRUE(
            scanLasFile(r, write("up.las", header(" STRT.M 1500.0 : x", "1000.0", "2.0", 3) + unwrappedData(5, 3)))
                .ok());
        EXPECT_DOUBLE_EQ(r.lowDepth, 1000.0);
        EXPECT_DOUBLE_EQ(r.highDepth, 1500.0);
    }
    {
        SCOPED_TRACE("first value of 100000 or more");
        FileInfoRec r;
        ASSERT_TRUE(scanLasFile(r, write("big.las", header(3) + unwrappedData(5, 3, 123456.5, 1.0))).ok());
        EXPECT_EQ(r.firstColDecimals, 6);
    }
}

// A ~W range that cannot place the data gives way to the data's own first and last depth, and the
// record says why; a range that holds the data stays as it is.
TEST(ScanLasFile, AWellRangeThatPlacesNoDataGivesWayToTheData)
{
    const std::string data = unwrappedData(5, 3); // 1000 to 1001
    const struct {
        const char* name;
        std::string text;
        double strt, stop;
        const char* note;
        const char* unit;
    } cases[] = {
        {"a range that holds the data", header(3) + data, 1000, 1012, "", "FT"},
        {"STRT no number", header(" STRT.M   abc : START DEPTH", "1012.0000", "2.0", 3) + data, 1000, 1001,
         "has STRT \"abc\", which is not a number", "FT"},
        {"no STRT", header(" XXXX.M 1 : y", "1012.0000", "2.0", 3) + data, 1000, 1001, "has no STRT", "FT"},
        {"a range beside the data", header(" STRT.M 2000.0 : START DEPTH", "2010.0", "2.0", 3) + data, 1000, 1001,
         "from 2000 to 2010 holds none of its data", "FT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileInfoRec r;
        ASSERT_TRUE(scanLasFile(r, write("range.las", c.text)).ok());
        EXPECT_DOUBLE_EQ(r.strt, c.strt);
        EXPECT_DOUBLE_EQ(r.stop, c.stop);
        EXPECT_DOUBLE_EQ(r.lowDepth, std::min(c.strt, c.stop));
        EXPECT_DOUBLE_EQ(r.highDepth, std::max(c.strt, c.stop));
        EXPECT_EQ(r.rangeNote, c.note);
        EXPECT_EQ(r.rangeUnit, c.unit);
    }

    // Without STOP and STRT the unit of the depths is the STEP's.
    std::string noRange = header(3) + data;
    for (const char* item : {" STRT.M        1000.0000 : START DEPTH\r\n", " STOP.FT       1012.0000 : STOP DEPTH\r\n"})
        noRange.erase(noRange.find(item), std::string(item).size());
    FileInfoRec r;
    ASSERT_TRUE(scanLasFile(r, write("norange.las", noRange)).ok());
    EXPECT_EQ(r.rangeNote, "has no STRT and no STOP");
    EXPECT_EQ(r.rangeUnit, "M");
    EXPECT_DOUBLE_EQ(r.highDepth, 1001);
}

// A DOS end-of-file marker after the last line is no value: the last depth is the last line's.
TEST(ScanLasFile, AnEndOfFileMarkerIsNoValueOfTheLastStep)
{
    FileInfoRec r;
    ASSERT_TRUE(scanLasFile(r, write("marker.las", header(3) + unwrappedData(5, 3) + "\x1a")).ok());
    EXPECT_DOUBLE_EQ(r.lastDataDepth, 1001);
}

// The last depth step is found however much text without values follows it (comment lines, blank
// lines, blanks, a Ctrl-Z) and however long its lines are against the first step's.
TEST(ScanLasFile, FindsTheLastStepWhateverFollowsIt)
{
    const std::string plain = header(3) + unwrappedData(5, 3);                    // 1000 to 1001
    const std::string wrapped = header(9) + wrappedData(30, {5, 3}, 2000.0, 0.5); // 2000 to 2014.5
    std::string comments;
    for (int i = 0; i < 3000; ++i)
        comments += "# " + std::string(78, '=') + "\r\n";
    std::string blankLines;
    for (int i = 0; i < 60; ++i)
        blankLines += i % 2 ? "\r\n" : "   \r\n";
    std::string widening = header(3) + "1000 10 20\r\n";
    for (int i = 1; i <= 4; ++i)
        widening += std::string(30, ' ') + std::to_string(1000 + i) + std::string(40, ' ') + "11" +
                    std::string(40, ' ') + "21\r\n";
    const struct {
        const char* name;
        std::string text;
        double last;
        std::string line; // how the last step's first line begins
    } cases[] = {
        {"a long comment line", plain + "# end of data " + std::string(80, '-') + "\r\n", 1001, " 1001.0000"},
        {"blank lines", plain + blankLines, 1001, " 1001.0000"},
        {"blanks and TABs without a line end", plain + std::string(150, ' ') + "\t\t", 1001, " 1001.0000"},
        {"blanks after the last value", plain.substr(0, plain.size() - 2) + std::string(200, ' ') + "\r\n", 1001,
         " 1001.0000"},
        {"comments longer than a block", plain + comments, 1001, " 1001.0000"},
        {"a comment and a Ctrl-Z", plain + "# end\r\n\x1a", 1001, " 1001.0000"},
        {"line ends of every kind", plain + "\n\r" + "# end\r\r\n" + "\r" + " \n", 1001, " 1001.0000"},
        {"a Ctrl-Z right after the last value", plain.substr(0, plain.size() - 2) + "\x1a", 1001, " 1001.0000"},
        {"lines far longer than the first", widening, 1004, std::string(30, ' ') + "1004"},
        {"a line longer than a block", header(9000) + unwrappedData(3, 9000), 1000.5, " 1000.5000"},
        {"falling depths that begin alike", header(3) + "1000.5 1 2\r\n1000.25 1 2\r\n1000 1 2\r\n", 1000, "1000 1 2"},
        {"wrapped, a long comment line", wrapped + "# " + std::string(300, '-') + "\r\n", 2014.5, "2014.5000"},
        {"wrapped, comments longer than a block", wrapped + comments, 2014.5, "2014.5000"},
        {"wrapped, the last step cut short", wrapped + "2015.0000\r\n" + "  1.0  2.0  3.0  4.0  5.0\r\n", 2014.5,
         "2014.5000"},
        {"wrapped, CR line ends", withLineEnds(wrapped + "#\r\n\r\n", "\r"), 2014.5, "2014.5000"},
        {"wrapped, LF line ends", withLineEnds(wrapped + "#\r\n\r\n", "\n"), 2014.5, "2014.5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = write("tail.las", c.text);
        FileInfoRec r;
        const Result scanned = scanLasFile(r, path);
        ASSERT_TRUE(scanned.ok()) << scanned.describe();
        EXPECT_DOUBLE_EQ(r.lastDataDepth, c.last);
        EXPECT_EQ(lineAt(path, r.lastStepPos).substr(0, c.line.size()), c.line);
    }
}

TEST(ScanLasFile, IrregularDataKeepNothingOfThePreviousFile)
{
    FileInfoRec r;
    ASSERT_TRUE(scanLasFile(r, write("first.las", header(3) + unwrappedData(10, 3))).ok());
    ASSERT_EQ(r.wrapText, "NO");
    const std::string irregular = "1 2 3\r\n4 5\r\n6 7 8 9\r\n1\r\n2 3\r\n4 5 6 7 8\r\n9 9\r\n";
    // An undetermined layout fails the scan (nothing could read its steps)...
    ASSERT_TRUE(scanLasFile(r, write("irregular.las", header() + irregular)).failed());
    // ...and the record holds nothing of the file scanned before.
    EXPECT_EQ(r.wrapText, "");
    EXPECT_EQ(r.linesPerStep, 0);
    EXPECT_EQ(r.bytesPerStep, 0);
    EXPECT_EQ(r.valuesPerStep, 0);
    EXPECT_EQ(r.firstColWidth, 0);
    EXPECT_EQ(r.firstColDecimals, 0);
    EXPECT_DOUBLE_EQ(r.lastDataDepth, 0);
    EXPECT_EQ(r.lastStepPos, 0);
}

TEST(ScanLasFile, WideFilesAnalyseWithoutOverflow)
{
    // 3000 curves: one data line of about 36,000 characters per step.
    const auto path = write("wide.las", header(3000) + unwrappedData(20, 3000));
    FileInfoRec r;
    ASSERT_TRUE(scanLasFile(r, path).ok());
    EXPECT_EQ(r.valuesPerStep, 3000);
    EXPECT_EQ(r.bytesPerStep, 10 + 12 * 2999 + 2);
    EXPECT_DOUBLE_EQ(r.lastDataDepth, 1000.0 + 0.25 * 19);
    EXPECT_EQ(lineAt(path, r.lastStepPos).substr(0, 10), " 1004.7500");
}

TEST(FileAnalysisSplitters, ColumnEndsMasksAndNumericFields)
{
    std::vector<std::int64_t> ends;
    std::vector<std::string> masks;
    ASSERT_TRUE(splitFieldsToArray("  12.5   3", ends, masks));
    EXPECT_EQ(ends, (std::vector<std::int64_t>{6, 10}));
    EXPECT_EQ(masks, (std::vector<std::string>{"0.0", "0"}));
    EXPECT_FALSE(splitFieldsToArray("    ", ends, masks));

    const auto f = awkSplitLine("  ABC 1.50  -2 ", " ");
    EXPECT_EQ(f, (std::vector<std::string>{"", "0", "1.5", "-2"}));
}

TEST(FileAnalysis, OverallDepthRangeSkipsFreeSlots)
{
    AppState state;
    double lo = 0;
    double hi = 0;
    overallDepthRange(state, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 1e13);
    EXPECT_DOUBLE_EQ(hi, -1e12);
    state.fileInfo[0].filePath = "a.las";
    state.fileInfo[0].lowDepth = 100;
    state.fileInfo[0].highDepth = 200;
    state.fileInfo[2].filePath = "b.las";
    state.fileInfo[2].lowDepth = 50;
    state.fileInfo[2].highDepth = 150;
    state.fileInfo[3].lowDepth = -1000; // a free slot
    overallDepthRange(state, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 50);
    EXPECT_DOUBLE_EQ(hi, 200);
}

/*
 * Tests the header-line helpers of core/HeaderLines: classifying a line, splitting an item line
 * into mnemonic, unit, value and description, and the getters that take one part. It also tests
 * the file queries: finding an item, a section's text, a section's start and the well range, plus
 * readHeaderValue on an open LineReader. Case tables cover the pure line functions. The file tests
 * read fixtures from the CORVALET_FIXTURES folder or files written to a ScratchDir, many with CR
 * LF line ends. The last test uses the kernel's read count to show that the queries stop after the
 * header of a huge sparse file.
 */
#include "core/HeaderLines.h"

#include "TestFiles.h"
#include "platform/LineReader.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvalet::core {
namespace {

using test::ScratchDir;
using test::writeFile;

// Builds a path into the fixture folder the build defines. The file need not exist, as the
// missing.las queries show.
std::string fixture(const char* name)
{
    return std::string(CORVALET_FIXTURES) + "/" + name;
}

TEST(HeaderLinesTest, ClassifiesLines)
{
    struct Case {
        const char* line;
        LineClass expected;
    };
    // Blank means empty or spaces only, so a lone TAB falls to Other. A line with a "." and a
    // later ":" but nothing before the "." is NoMnemonic. A "." with no ":" after it makes Other.
    const Case cases[] = {
        {"", LineClass::Blank},
        {"    ", LineClass::Blank},
        {"# comment . with : both", LineClass::Comment},
        {"  ~Well Information", LineClass::Title},
        {"~A  DEPTH  GR", LineClass::Title},
        {"DEPT.M 100.0 : Depth", LineClass::Item},
        {"  .M 100.0 : no mnemonic", LineClass::NoMnemonic},
        {"TIME : 12.30", LineClass::Other}, // the first ":" before the first "."
        {"no separators at all", LineClass::Other},
        {"DEPT.M 100.0", LineClass::Other},
        {"\t# MNEM.UNIT : x", LineClass::Item}, // TAB is not trimmed: no comment
        {"\t", LineClass::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(classifyLasLine(c.line), c.expected);
    }
}

TEST(HeaderLinesTest, SplitsItemLinesIntoTheirFourParts)
{
    struct Case {
        const char* line;
        const char* mnem;
        const char* unit;
        const char* value;
        const char* descr;
    };
    // The mnemonic is the trimmed text before the first ".". The unit runs from there to the first
    // space or TAB, so a space right after the "." gives an empty unit. The value runs to the last
    // ":", and the rest is the description. The description is trimmed and its TABs become spaces,
    // but runs of spaces inside it stay, as "2  GAMMA RAY" shows.
    const Case cases[] = {
        {"DEPT.M 100.0 : Depth", "DEPT", "M", "100.0", "Depth"},
        {"WELL. MY WELL : Well name", "WELL", "", "MY WELL", "Well name"},
        {"NULL.  -999.25 : x", "NULL", "", "-999.25", "x"},
        {"UNIT.KG : mass", "UNIT", "KG", "", "mass"},
        {"DATE. 12:30:45 : Date", "DATE", "", "12:30:45", "Date"},
        {"TIME.S 10:20 : t", "TIME", "S", "10:20", "t"},
        {"DEPT.M\t100.0\t: Depth", "DEPT", "M", "100.0", "Depth"},
        {"  GR  .GAPI   45 310 01 00 :  2  GAMMA RAY", "GR", "GAPI", "45 310 01 00", "2  GAMMA RAY"},
        {"STRT.M 1000.0:", "STRT", "M", "1000.0", ""},
        {"VERS.  2.0 : a|b", "VERS", "", "2.0", "a|b"},
        {"RUN.|1 : pipe", "RUN", "|1", "", "pipe"},
        {"MNEM.  : empty value", "MNEM", "", "", "empty value"},
        {"DEPT.M:", "DEPT", "M", "", ""},
        // Every ":" but the last belongs to the unit and the value, which keep them.
        {"TIME.HH:MM 12:30 : t", "TIME", "HH:MM", "12:30", "t"},
        {"CLK.HH:MM:SS : clock", "CLK", "HH:MM:SS", "", "clock"},
        {"WELL. A|B : name", "WELL", "", "A|B", "name"},
        {"\tBHT\t.DEGC\t85\t:\tbottom\thole", "BHT", "DEGC", "85", "bottom hole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HeaderParts parts;
        EXPECT_TRUE(splitHeaderLine(c.line, parts));
        EXPECT_EQ(parts, (HeaderParts{c.mnem, c.unit, c.value, c.descr}));
    }
    // Each refused line must also clear all four parts, so a caller never sees values left from an
    // earlier line.
    for (const char* other : {".M 100 : x", "TIME : 12.30", "# c.x : y", "", "~W"}) {
        SCOPED_TRACE(other);
        HeaderParts parts{"a", "b", "c", "d"};
        EXPECT_FALSE(splitHeaderLine(other, parts));
        EXPECT_EQ(parts, (HeaderParts{"", "", "", ""}));
    }
}

TEST(HeaderLinesTest, EveryCurveItemLineIsReadAsACurve)
{
    const struct {
        const char* line;
        bool curve;
        HeaderParts parts;
    } cases[] = {
        {" GR  .GAPI   45 : GAMMA RAY", true, {"GR", "GAPI", "45", "GAMMA RAY"}},
        {"\tGR\t.GAPI\t:\tGAMMA RAY", true, {"GR", "GAPI", "", "GAMMA RAY"}},
        // No mnemonic before the "."; the caller names the curve.
        {"  .OHMM  : curve 1,2,3", true, {"", "OHMM", "", "curve 1,2,3"}},
        {" . : no unit either", true, {"", "", "", "no unit either"}},
        {" .OHMM  .5 : a value that begins with its point",
         true,
         {"", "OHMM", ".5", "a value that begins with its point"}},
        // A mnemonic that begins with a ".": the unit's "." opens the next word or follows in the first.
        {" .ILM .OHMM : MEDIUM", true, {".ILM", "OHMM", "", "MEDIUM"}},
        {" .ILM.OHMM   1 : MEDIUM", true, {".ILM", "OHMM", "1", "MEDIUM"}},
        {" .ILM . : no unit", true, {".ILM", "", "", "no unit"}},
        // No ":" before a description: an item without one.
        {" DT  .US/M", true, {"DT", "US/M", "", ""}},
        {" DT  .US/M  140", true, {"DT", "US/M", "140", ""}},
        {"ILD.OHMM", true, {"ILD", "OHMM", "", ""}},
        // No item at all.
        {"", false, {}},
        {"   ", false, {}},
        {"# DEPT.M : comment", false, {}},
        {"\t# DEPT.M : comment", false, {}},
        {"~A DEPT", false, {}},
        {"GR GAPI GAMMA RAY", false, {}},
        {"TIME : 12.30", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The parts start as "x" so each case shows what a call writes. Every accepted line must
        // fill exactly the listed parts, and every refused one must leave the default parts.
        HeaderParts parts{"x", "x", "x", "x"};
        EXPECT_EQ(splitCurveLine(c.line, parts), c.curve);
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(HeaderLinesTest, GettersLeaveTheLineAsItIsAndAgreeInAnyOrder)
{
    const std::string lines[] = {
        "DATE. 12:30:45 : Date",     "TIME.HH:MM 12:30 : clock time",
        "GR.GAPI\t45\t: gamma\tray", "WELL. A|B : name",
        "  just a remark. ",         "TIME : 12.30",
        " .M 100 : no mnemonic",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::string_view view = line;
        // Each getter parses the line on its own. Called on the same view in either order, they
        // must give the same four parts that parseHeaderLine returns together.
        const HeaderParts fields = parseHeaderLine(view);
        // Value and description first, then the unit and mnemonic, then again the other way round.
        const HeaderParts valueFirst{std::string(), std::string(), getValue(view), getDescr(view)};
        const HeaderParts unitAfter{getMnem(view), getUnit(view), valueFirst[2], valueFirst[3]};
        const HeaderParts unitFirst{getMnem(view), getUnit(view), getValue(view), getDescr(view)};
        EXPECT_EQ(unitAfter, fields);
        EXPECT_EQ(unitFirst, fields);
    }

    EXPECT_EQ(parseHeaderLine("DATE. 12:30:45 : Date"), (HeaderParts{"DATE", "", "12:30:45", "Date"}));
    // A unit holding a ":" keeps it, and the value after it is whole.
    EXPECT_EQ(parseHeaderLine("TIME.HH:MM 12:30 : clock time"), (HeaderParts{"TIME", "HH:MM", "12:30", "clock time"}));
    EXPECT_EQ(parseHeaderLine("GR.GAPI\t45\t: gamma\tray"), (HeaderParts{"GR", "GAPI", "45", "gamma ray"}));
    // A "|" the file holds in a value stays a "|".
    EXPECT_EQ(parseHeaderLine("WELL. A|B : name"), (HeaderParts{"WELL", "", "A|B", "name"}));
    // Lines that are no item: the mnemonic and the description only.
    EXPECT_EQ(parseHeaderLine("  just a remark. "), (HeaderParts{"just a remark", "", "", "just a remark."}));
    EXPECT_EQ(parseHeaderLine("TIME : 12.30"), (HeaderParts{"TIME : 12", "", "", "12.30"}));
    EXPECT_EQ(parseHeaderLine(" .M 100 : no mnemonic"), (HeaderParts{"", "", "", "no mnemonic"}));
    // getMnem needs a "." and getUnit needs a ":" too: "no colon.M here" gives no unit. A mnemonic
    // between spaces and TABs is trimmed of both.
    EXPECT_EQ(getMnem("no dot here"), "");
    EXPECT_EQ(getMnem("\t GR \t.GAPI 45 : x"), "GR");
    EXPECT_EQ(getUnit("no colon.M here"), "");
}

TEST(HeaderLinesTest, QueriesOfALas20File)
{
    const std::string path = fixture("las20.las");
    std::string status = "x";
    std::string unit = "keep";
    // A found item without a unit clears both status and unit. The mnemonic and the section letter
    // both match without regard to case, as "date" with "w" shows.
    EXPECT_EQ(getHeaderItem(path, "WELL", "W", status, unit), "NORTH RIDGE 7-12");
    EXPECT_EQ(status, "");
    EXPECT_EQ(unit, "");
    EXPECT_EQ(getHeaderItem(path, "date", "w", status, unit), "12:30:45");
    EXPECT_EQ(getHeaderItem(path, "STRT", "W", status, unit), "1670.0000");
    EXPECT_EQ(unit, "M");
    EXPECT_EQ(getHeaderItem(path, "GR", "C", status, unit), "45 310 01 00");
    EXPECT_EQ(unit, "GAPI");
    EXPECT_EQ(getHeaderItem(path, "BHT", "P", status, unit), "35.5000");
    EXPECT_EQ(unit, "DEGC");
    // An empty letter searches every section, and so does "Q", a letter of no section the file
    // has.
    EXPECT_EQ(getHeaderItem(path, "UWI", "", status, unit), "100091604920W300");
    EXPECT_EQ(getHeaderItem(path, "GR", "Q", status, unit), "45 310 01 00"); // any section

    unit = "keep";
    // An item outside the named section (BHT sits in ~P, not ~W) or absent everywhere returns a
    // single space, sets status to "NOT" and keeps unit. A file that can't be read returns an
    // empty string and clears status.
    EXPECT_EQ(getHeaderItem(path, "BHT", "W", status, unit), " ");
    EXPECT_EQ(status, "NOT");
    EXPECT_EQ(unit, "keep");
    EXPECT_EQ(getHeaderItem(path, "XXXX", "", status, unit), " ");
    EXPECT_EQ(status, "NOT");
    EXPECT_EQ(getHeaderItem(fixture("missing.las"), "WELL", "W", status, unit), "");
    EXPECT_EQ(status, "");

    // getHeaderValue takes no section. It returns a space for an absent item and empty text for a
    // missing file, and keeps unit in both cases.
    EXPECT_EQ(getHeaderValue(path, "NULL", unit), "-999.25");
    EXPECT_EQ(unit, "");
    EXPECT_EQ(getHeaderValue(path, "ILD", unit), "07 120 46 00");
    EXPECT_EQ(unit, "OHMM");
    EXPECT_EQ(getHeaderValue(path, "VERS", unit), "2.0");
    unit = "keep";
    EXPECT_EQ(getHeaderValue(path, "XXXX", unit), " ");
    EXPECT_EQ(unit, "keep");
    EXPECT_EQ(getHeaderValue(fixture("missing.las"), "VERS", unit), "");
    EXPECT_EQ(unit, "keep");
}

TEST(HeaderLinesTest, Las12WellItemsHoldTheirValueInTheDescription)
{
    const std::string path = fixture("las12.las");
    std::string status;
    std::string unit;
    // With the letter "W", COMP yields its description text. With an empty letter, the same items
    // come back differently ("" and "WELL"), so the two paths must not be swapped.
    EXPECT_EQ(getHeaderItem(path, "COMP", "W", status, unit), "ACME");
    EXPECT_EQ(getHeaderValue(path, "COMP", unit), "ACME");
    EXPECT_EQ(getHeaderItem(path, "COMP", "", status, unit), ""); // no version pre-scan
    EXPECT_EQ(getHeaderItem(path, "WELL", "W", status, unit), "WILDCAT 1");
    EXPECT_EQ(getHeaderItem(path, "WELL", "", status, unit), "WELL");
    EXPECT_EQ(getHeaderItem(path, "SRVC", "W", status, unit), "LOGGERS INC");
    // The range items keep their value field.
    EXPECT_EQ(getHeaderItem(path, "STRT", "W", status, unit), "100.0000");
    EXPECT_EQ(unit, "FT");
    EXPECT_EQ(getHeaderValue(path, "NULL", unit), "-999.2500");
    EXPECT_EQ(getHeaderValue(path, "VERS", unit), "1.20");
}

TEST(HeaderLinesTest, AbsentItemsOfAFileWithoutData)
{
    const std::string path = fixture("noascii.las");
    std::string status = "x";
    std::string unit = "keep";
    // In a file with no data section, an absent item gives an empty string instead of the single
    // space, with status cleared and unit kept. Present items are still found.
    EXPECT_EQ(getHeaderItem(path, "XXXX", "W", status, unit), "");
    EXPECT_EQ(status, "");
    EXPECT_EQ(unit, "keep");
    EXPECT_EQ(getHeaderValue(path, "XXXX", unit), "");
    EXPECT_EQ(getHeaderItem(path, "COMP", "W", status, unit), "ACME OIL LTD");
    // This holds even though the ~W items are found above.
    EXPECT_EQ(getSectionText(path, 'W'), ""); // no ~A line
}

TEST(HeaderLinesTest, OddFilesWithCrLineEnds)
{
    const std::string path = fixture("oddities.las");
    std::string status;
    std::string unit;
    // ~V lacks VERS: the ~W items are still found.
    EXPECT_EQ(getHeaderItem(path, "WELL", "W", status, unit), "TEST WELL A");
    EXPECT_EQ(getHeaderValue(path, "WELL", unit), "TEST WELL A");
    // ~P stands after the data.
    EXPECT_EQ(getHeaderItem(path, "BHT", "P", status, unit), " ");
    // getSectionText joins the body lines with CR LF and drops the final line end. A section
    // placed after the data, like ~P here, is never reached.
    EXPECT_EQ(status, "NOT");
    EXPECT_EQ(getSectionText(path, 'O'), "");
    EXPECT_EQ(getSectionText(path, 'W'),
              " STRT.M        10.0000 :    START DEPTH\r\n WELL.     TEST WELL A   :    WELL");
    EXPECT_EQ(getSectionText(path, 'P'), "");
}

TEST(HeaderLinesTest, TabIndentedItemsAreFound)
{
    ScratchDir dir;
    const std::string path = dir.file("tabs.las");
    writeFile(path, "~V\r\n\tVERS.\t2.0\t: version\r\n~W\r\n\tWELL.\tTAB WELL\t:\twell\r\n"
                    "\tSTRT.M\t5.0\t: start\r\n~A\r\n5.0\r\n");
    std::string status;
    std::string unit;
    // Items indented and separated by TABs are found alike by the file queries and by
    // readHeaderValue on an open reader.
    EXPECT_EQ(getHeaderItem(path, "WELL", "W", status, unit), "TAB WELL");
    EXPECT_EQ(getHeaderValue(path, "STRT", unit), "5.0");
    EXPECT_EQ(unit, "M");
    platform::LineReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(readHeaderValue(reader, "VERS", 'V'), "2.0");
}

TEST(HeaderLinesTest, SectionTextIsTheBodyWithoutItsTitle)
{
    const std::string path = fixture("las20.las");
    // The letter matches without regard to case ('p'), and the title line is left out. ~A, whose
    // body is data, gives an empty string, as do an absent section and a missing file.
    EXPECT_EQ(getSectionText(path, 'O'), "Logged with the hole full of fresh mud.\r\nSecond remark line.");
    EXPECT_EQ(getSectionText(path, 'p'), " BHT .DEGC      35.5000      :   BOTTOM HOLE TEMPERATURE\r\n"
                                         " RUN .          1            :   RUN NUMBER");
    EXPECT_EQ(getSectionText(path, 'A'), "");
    EXPECT_EQ(getSectionText(path, 'X'), "");
    EXPECT_EQ(getSectionText(fixture("missing.las"), 'V'), "");
}

TEST(HeaderLinesTest, SeekSectionPositionsAfterTheTitle)
{
    platform::LineReader reader;
    ASSERT_TRUE(reader.open(fixture("las20.las")));
    // seekSection returns the file offset just past the title line, where the next read line
    // starts. A later call searches on from there, so ~A comes back at a larger offset.
    const std::int64_t pos = seekSection(reader, 'w');
    platform::Line line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.start, pos);
    EXPECT_EQ(line.text, "#MNEM.UNIT       DATA                    DESCRIPTION");
    EXPECT_GT(seekSection(reader, 'A'), pos);
    // A letter that is never found returns 0 and leaves reader.position() at 1.
    EXPECT_EQ(seekSection(reader, 'Z'), 0);
    EXPECT_EQ(reader.position(), 1);

    ScratchDir dir;
    struct Case {
        const char* text;
        char letter;
        bool found;
    };
    // The search gives up at the data section, so a ~W after ~A is not found. Only a "~" that
    // begins a line, after any spaces, is a title: "~A" in a comment or "~a" in a description
    // neither stops the search nor matches it. A title letter may be lower case.
    const Case cases[] = {
        {"~V\r\n~A\r\n1 2\r\n~W\r\nSTRT.M 1 : x\r\n", 'W', false}, // data before ~W
        {"~V\r\n# see ~A below\r\n~W\r\n", 'W', false},            // "~A" in a comment
        {"~V\r\nX.  1 : ~approx\r\n~W\r\n", 'W', false},           // "~a" in a description
        {"~V\r\n# see ~A below\r\n~A\r\n", 'A', true},
        {"~V\r\n  ~well\r\nX.  1 : y\r\n", 'W', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(dir.file("s.las"), c.text);
        platform::LineReader r;
        ASSERT_TRUE(r.open(dir.file("s.las")));
        EXPECT_EQ(seekSection(r, c.letter) != 0, c.found);
    }
}

TEST(HeaderLinesTest, WellRangeAndFormatColumns)
{
    WellRange range;
    std::string columns;
    EXPECT_EQ(getWellRange(fixture("las20.las"), range, columns), "DEPT");
    // The four range entries are the STRT, STOP, STEP and NULL items, each as value and unit. The
    // call returns "DEPT" for both fixtures.
    EXPECT_EQ(range, (WellRange{{{"1670.0000", "M"}, {"1669.7500", "M"}, {"-0.1250", "M"}, {"-999.25", ""}}}));
    EXPECT_EQ(columns, "6|16|26");

    EXPECT_EQ(getWellRange(fixture("las12.las"), range, columns), "DEPT");
    EXPECT_EQ(range[0], (std::array<std::string, 2>{"100.0000", "FT"}));
    EXPECT_EQ(range[3], (std::array<std::string, 2>{"-999.2500", ""}));
    EXPECT_EQ(columns, "6|16|24");

    ScratchDir dir;
    writeFile(dir.file("tilde.las"), "~W\r\n STRT.M  5.0 : start ~ here\r\n STOP.M  9.0 : stop\r\n~A\r\n");
    getWellRange(dir.file("tilde.las"), range, columns);
    // A "~" inside a description is text: the scan goes on to the next section's title.
    EXPECT_EQ(range[0][0], "5.0");
    EXPECT_EQ(range[1][0], "9.0");
    // Worked example: in " STRT.M  5.0 : start ~ here" the "." is at column 6, the value begins at
    // column 10 and the ":" is at column 14. That gives "6|10|14".
    EXPECT_EQ(columns, "6|10|14");

    writeFile(dir.file("nostrt.las"), "~W\r\nSTOP.F 9.0 : stop\r\nSTEP.F 0.5 : step\r\n~A\r\n");
    getWellRange(dir.file("nostrt.las"), range, columns);
    EXPECT_EQ(range[1], (std::array<std::string, 2>{"9.0", "F"}));
    EXPECT_EQ(range[2], (std::array<std::string, 2>{"0.5", "F"}));
    // Without a STRT line the other entries are still filled, but the columns stay "0|0|0", as
    // they do for a missing file.
    EXPECT_EQ(columns, "0|0|0");

    getWellRange(fixture("missing.las"), range, columns);
    EXPECT_EQ(range[0][0], "");
    EXPECT_EQ(columns, "0|0|0");
}

TEST(HeaderLinesTest, ReadHeaderValueInAnOpenFile)
{
    platform::LineReader reader;
    ASSERT_TRUE(reader.open(fixture("las20.las")));
    // The mnemonic is trimmed before matching, and the DATE value comes back as "123045", without
    // the ":" that getHeaderItem keeps.
    EXPECT_EQ(readHeaderValue(reader, " date ", 'W'), "123045");
    EXPECT_EQ(readHeaderValue(reader, "BHT", 'W'), "35.5000"); // later sections too
    EXPECT_EQ(readHeaderValue(reader, "VERS", 'W'), "");       // before the section
    // STRT belongs to ~W, which comes before ~P, so starting from ~P never reaches it. An absent
    // section 'X' gives an empty string as well.
    EXPECT_EQ(readHeaderValue(reader, "STRT", 'P'), "");
    EXPECT_EQ(readHeaderValue(reader, "STRT", 'X'), "");
}

// Bytes this process has read through system calls so far, or -1 where Linux does not tell.
long long bytesReadSoFar()
{
    // /proc/self/io holds "key: value" pairs. The loop reads them in turn until "rchar:", the byte
    // count of the process's read calls.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    // -1 comes back when the file can't be opened or has no rchar entry, and the test below then
    // skips.
    return -1;
}

TEST(HeaderLinesTest, HeaderQueriesOfAHugeFileReadOnlyItsHeader)
{
    if (bytesReadSoFar() < 0)
        GTEST_SKIP() << "no read accounting on this system";
    ScratchDir dir;
    const std::string path = dir.file("huge.las");
    writeFile(path, test::readFile(fixture("las20.las")));
    // The extension is a hole that takes no disk space, yet a query that read to the end would add
    // about 500 MB to rchar.
    std::filesystem::resize_file(path, 500LL * 1024 * 1024); // sparse: 500 MB after the data start

    const long long before = bytesReadSoFar();
    std::string status;
    std::string unit;
    EXPECT_EQ(getHeaderItem(path, "WELL", "W", status, unit), "NORTH RIDGE 7-12");
    // Absent items are the costly case: their search must still stop at the header's end instead
    // of running through the whole file.
    EXPECT_EQ(getHeaderItem(path, "NOPE", "W", status, unit), " ");
    EXPECT_EQ(getHeaderValue(path, "NOPE", unit), " ");
    WellRange range;
    std::string columns;
    getWellRange(path, range, columns);
    EXPECT_EQ(range[0][0], "1670.0000");
    EXPECT_EQ(getSectionText(path, 'O'), "Logged with the hole full of fresh mud.\r\nSecond remark line.");
    platform::LineReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(readHeaderValue(reader, "NOPE", 'W'), "");
    // The 16 MiB bound leaves room for the header reads and any buffering, far below what a full
    // read of the file would count.
    EXPECT_LT(bytesReadSoFar() - before, 16LL * 1024 * 1024);
}

} // namespace
} // namespace corvalet::core

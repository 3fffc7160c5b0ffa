/*
 * Loads delimited text through loadAsciiToGrid and loadPlatformAsciiToGrid onto a TestTab and
 * checks the grid that results. Row 0 holds the "Chan #n" labels, row 1 the mnemonics, row 2 the
 * units, and rows from kGrdFirstSampleRow on hold the samples, with column 0 numbering them from
 * 1. Each case builds a fresh TestTab, so the recorded dialogs, the event pump's call count and
 * the pointer's changes start empty. Those three show what the user was told, whether the import
 * yielded, and how the pointer was set. The heading, unit, field and missing-sample helpers are
 * also checked directly on their own inputs.
 */
#include "ConversionGridTestTab.h"

#include "core/TestFiles.h"
#include "manipulate/AsciiImport.h"
#include "manipulate/AsciiImportRows.h"
#include "manipulate/TableHeading.h"
#include "manipulate/TableNotes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace corvalet::manipulate {
namespace {

using core::test::ScratchDir;
using core::test::writeFile;
using test::fixture;
using test::TestTab;
using ::testing::ElementsAre;
using Rows = std::vector<std::vector<std::string>>;

// The sample rows of the grid, row 4 to the last.
Rows sampleRows(const TestTab& t)
{
    // Collects t.row(r), which starts at column 1, for each row from kGrdFirstSampleRow down; a
    // grid with no rows past the headings gives an empty list.
    Rows rows;
    for (int r = kGrdFirstSampleRow; r < t.grd.rows(); ++r)
        rows.push_back(t.row(r));
    return rows;
}

// The delimiter goes in empty, so the loader has to detect it and write back the one it chose.
TEST(AsciiImport, FixtureTablesWithAutomaticDelimiter)
{
    struct Case {
        const char* file;
        const char* delimiter;
        std::vector<std::string> names;
        std::vector<std::string> units;
        Rows rows;
        std::vector<std::string> titles; // of the notes shown
    };
    const Case cases[] = {
        // The heading line names the channels and the units line gives their units; the title and
        // the comment have other field counts and are told. A comma table keeps the blanks inside
        // its fields.
        {"table.csv",
         ",",
         {"DEPT", "GR", "RHOB", "NPHI", "DT"},
         {"FT", "GAPI", "G/CM3", "V/V", "US/F"},
         {{"1000.0", "45.2", "2.35", "0.21", "88.1"},
          {"1000.5", "47.9", "2.37", "0.20", "87.4"},
          {"1001.0", "50.1", "2.40", "0.19", "86.9"},
          {" 1001.5", " ", "2.41", "0.18", "86.2"}},
         {kTableNotesTitle}},
        // The tab wins over the blanks inside values; the text column is told.
        {"table.tsv",
         "\t",
         {"DEPT", "LITHO", "GR"},
         {"FT", "", ""},
         {{"1000.0", "sand stone", "45.2"}, {"1000.5", "shaly sand", "60.1"}, {"1001.0", "lime stone", "30.5"}},
         {kTableNotesTitle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new tab per case keeps one file's dialogs and pointer changes out of the next case's
        // checks.
        TestTab t;
        std::string path = fixture(c.file);
        std::string delimiter;
        EXPECT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Done);
        EXPECT_EQ(delimiter, c.delimiter);
        EXPECT_EQ(t.row(1), c.names);
        EXPECT_EQ(t.row(2), c.units);
        EXPECT_EQ(sampleRows(t), c.rows);
        EXPECT_EQ(t.dialogs.titles(), c.titles);
        // The channel count is taken from the first expected sample row; the grid has one more
        // column, column 0, which holds the row numbers.
        const int channels = int(c.rows.front().size());
        EXPECT_EQ(t.grd.cols(), channels + 1);
        // The last column's label is built from the count: table.csv has 5 channels, so the grid
        // has 6 columns and column 5 reads "Chan #5".
        EXPECT_EQ(t.grd.text(0, channels), "Chan #" + std::to_string(channels));
        EXPECT_EQ(t.grd.text(4, 0), "1") << "the data rows are numbered";
        EXPECT_EQ(t.nChanT.text(), std::to_string(channels));
        EXPECT_TRUE(t.grd.redraw());
        // The pointer is changed exactly twice, to true and then back to false, so the load leaves
        // it as it was.
        EXPECT_EQ(t.pointer.changes(), (std::vector<bool>{true, false}));
    }
}

// An empty delimiter going in means the loader detects one, while a given delimiter is kept;
// delimiterAfter is what the loader leaves in the string.
TEST(AsciiImport, GenericTables)
{
    struct Case {
        const char* name;
        std::string content;
        std::string delimiter;
        std::string delimiterAfter;
        Rows rows;
    };
    // In the skipped-lines case, "x y" and "4 5" have 2 fields but the last line of data, "6 7 8",
    // has 3, so the table has 3 fields and both 2-field lines are dropped. A single column comes
    // back with an empty delimiter.
    const Case cases[] = {
        {"a blank delimiter ignores blanks around lines",
         "  1  2  3  \r\n 4 5 6\r\n",
         " ",
         " ",
         {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"a tab delimiter keeps them", " a \t b \r\n c \t d \r\n", "\t", "\t", {{" a ", " b "}, {" c ", " d "}}},
        {"lines with another field count are skipped",
         "x y\r\n1 2 3\r\n4 5\r\n6 7 8\r\n",
         "",
         " ",
         {{"1", "2", "3"}, {"6", "7", "8"}}},
        {"a comma wins over blanks", "1, 2\r\n3, 4\r\n", "", ",", {{"1", " 2"}, {"3", " 4"}}},
        {"one column has no delimiter", "1.0\r\n2.0\r\n", "", "", {{"1.0"}, {"2.0"}}},
        {"empty lines at the end do not count", "1,2\r\n3,4\r\n\r\n   \r\n", "", ",", {{"1", "2"}, {"3", "4"}}},
        // The last tenth of this file begins inside its last line: the field count comes from
        // the whole line, not from a fragment of it.
        {"a last line longer than the tail", "1 2 3\n4 5 6\n", "", " ", {{"1", "2", "3"}, {"4", "5", "6"}}},
        // A closing line does not decide the table's shape: the last line of data does.
        {"a closing line", "1,2\r\n3,4\r\nEND\r\n", "", ",", {{"1", "2"}, {"3", "4"}}},
        {"a closing total with blanks", "1,2\r\n3,4\r\nTotal of 2 rows\r\n", "", ",", {{"1", "2"}, {"3", "4"}}},
        // Without any line of data the heading cannot be told from the table: every line is a row.
        {"no line of data", "a,b\r\nc,d\r\n", "", ",", {{"a", "b"}, {"c", "d"}}},
        {"bare LF and CR line ends", "1;2\n3;4\r5;6", ";", ";", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
    };
    // All cases write the same file name in one scratch folder, so each case overwrites the file
    // of the one before.
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTab t;
        std::string path = dir.file("table.txt");
        writeFile(path, c.content);
        std::string delimiter = c.delimiter;
        EXPECT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Done);
        EXPECT_EQ(delimiter, c.delimiterAfter);
        EXPECT_EQ(sampleRows(t), c.rows);
        // The grid has one column per field of the first sample row plus the row-number column.
        EXPECT_EQ(t.grd.cols(), int(c.rows.front().size()) + 1);
    }
}

// Text lines above the first line of data become the mnemonic and unit rows instead of sample
// rows.
TEST(AsciiImport, HeadingLinesNameTheChannelsInsteadOfBecomingRows)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> names;
        std::vector<std::string> units;
        Rows rows;
    };
    // The depth column is always named DEPT, and it gets FT when no unit is found ("depth", the
    // empty depth cell). A unit from a units line beats one in parentheses in the name: "MD (m)"
    // over "(ft)" gives FT. Blanks inside a name become "_", and "-" as a unit becomes empty.
    const Case cases[] = {
        {"a heading line",
         "depth,GR,RHOB\r\n1000,45.2,2.35\r\n1000.5,47.9,2.37\r\n",
         {"DEPT", "GR", "RHOB"},
         {"FT", "", ""},
         {{"1000", "45.2", "2.35"}, {"1000.5", "47.9", "2.37"}}},
        {"names and units",
         "Depth,Gamma Ray,RHOB\r\nm,gAPI,g/cm3\r\n1000,45.2,2.35\r\n",
         {"DEPT", "Gamma_Ray", "RHOB"},
         {"M", "gAPI", "g/cm3"},
         {{"1000", "45.2", "2.35"}}},
        {"units inside the names",
         "Depth (feet),GR [API],Bulk Dens. (g/cc),TEMP\r\n1000,45.2,2.35,60\r\n",
         {"DEPT", "GR", "Bulk_Dens", "TEMP"},
         {"FT", "API", "g/cc", ""},
         {{"1000", "45.2", "2.35", "60"}}},
        {"a units line beats the unit in a name",
         "MD (m),DT (us/m)\r\n(ft),us/ft\r\n100,88\r\n",
         {"DEPT", "DT"},
         {"FT", "us/ft"},
         {{"100", "88"}}},
        {"quoted names",
         "\"DEPTH\",\"GR\",\"PE\"\r\n\"M\",\"API\",\"-\"\r\n1,2,3\r\n",
         {"DEPT", "GR", "PE"},
         {"M", "API", ""},
         {{"1", "2", "3"}}},
        {"a units line with an empty depth cell",
         "DEPTH\tGR\r\n\tGAPI\r\n1000\t45\r\n",
         {"DEPT", "GR"},
         {"FT", "GAPI"},
         {{"1000", "45"}}},
        {"a rule under names and units",
         "DEPT GR\r\nM GAPI\r\n---- ----\r\n1500 60\r\n",
         {"DEPT", "GR"},
         {"M", "GAPI"},
         {{"1500", "60"}}},
        // A sample row whose depth is missing still holds numbers: it is data, for the writer to
        // name.
        {"a row of data without its depth",
         "DEPTH,GR\r\n,45\r\n1000,46\r\n",
         {"DEPT", "GR"},
         {"FT", ""},
         {{"", "45"}, {"1000", "46"}}},
        // Below the first line of data no line is heading.
        {"text further down stays a row",
         "DEPTH,GR\r\n1000,45\r\nDEPTH,GR\r\n1001,46\r\n",
         {"DEPT", "GR"},
         {"FT", ""},
         {{"1000", "45"}, {"DEPTH", "GR"}, {"1001", "46"}}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTab t;
        const std::string path = dir.file("table.txt");
        writeFile(path, c.content);
        // The delimiter is left to detection in every case here.
        std::string delimiter;
        EXPECT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Done);
        EXPECT_EQ(t.row(1), c.names);
        EXPECT_EQ(t.row(2), c.units);
        EXPECT_EQ(sampleRows(t), c.rows);
    }
}

// Checks the two cell cleaners on their own, as pairs of heading cell and expected result.
TEST(AsciiImport, HeadingCellsAsMnemonicsAndUnits)
{
    // Blank runs collapse to one underscore ("  Gamma  Ray " gives Gamma_Ray), and a leading '#'
    // or '~' is dropped. Punctuation between words becomes '_' ("K.air: md" gives K_air_md),
    // trailing punctuation goes, and a cell of nothing but dots comes out empty.
    const std::pair<const char*, const char*> mnemonics[] = {{"GR", "GR"},
                                                             {" Gamma  Ray ", "Gamma_Ray"},
                                                             {"#DEPTH", "DEPTH"},
                                                             {"~A", "A"},
                                                             {"K.air: md", "K_air_md"},
                                                             {"Por.", "Por"},
                                                             {"a,b", "a_b"},
                                                             {"...", ""},
                                                             {"", ""}};
    for (const auto& [cell, mnemonic] : mnemonics)
        EXPECT_EQ(mnemonicOfHeading(cell), mnemonic) << cell;
    // Surrounding brackets or parentheses are removed and inner blanks dropped ("[deg C]" gives
    // degC), and a lone dash or dashes mean no unit. An unpaired "(" is kept as it stands.
    const std::pair<const char*, const char*> units[] = {{"g/cm3", "g/cm3"}, {" (m) ", "m"}, {"[deg C]", "degC"},
                                                         {"-", ""},          {"--", ""},     {"(", "("},
                                                         {"ohm m", "ohmm"},  {"[]", ""}};
    for (const auto& [cell, unit] : units)
        EXPECT_EQ(unitOfHeading(cell), unit) << cell;
}

// A quoted field is taken whole, so separators inside it do not split it.
TEST(AsciiImport, TableFieldsTakeAQuotedFieldWhole)
{
    struct Case {
        const char* line;
        const char* separators;
        std::vector<std::string> fields;
    };
    // Inside quotes a doubled quote gives one quote, and a quote that does not open a field is
    // literal ("5\" casing"). An unclosed quote runs to the line's end. Text after a closing quote
    // is kept up to the separator ("a, b "). A trailing comma adds an empty field, and blank
    // separators merge runs and ignore leading and trailing blanks.
    const Case cases[] = {
        {"1000.5,\"fine, well sorted\",12", ",", {"1000.5", "fine, well sorted", "12"}},
        {"1,\"say \"\"hi\"\"\",2", ",", {"1", "say \"hi\"", "2"}},
        {"1, \"a, b\" ,2", ",", {"1", "a, b ", "2"}},
        {"\"\",1,", ",", {"", "1", ""}},
        {"5\" casing,1", ",", {"5\" casing", "1"}},
        {"\"unclosed, to the end", ",", {"unclosed, to the end"}},
        {"  \"Well A\"   1000  \"x y\"  ", " ", {"Well A", "1000", "x y"}},
        {"\"a\tb\"\t2", "\t", {"a\tb", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        detail::TableFields fields;
        fields.split(c.line, c.separators);
        std::vector<std::string> got;
        // Fields are numbered from 1 to count(), inclusive.
        for (int i = 1; i <= fields.count(); ++i)
            got.emplace_back(fields.field(i));
        EXPECT_EQ(got, c.fields);
    }
    // Without quotes, and with quotes taken literally, the fields are those of the shared splitter.
    for (const char* line : {"1,,2,", " a  b ", "x\t\ty", "1 , 2", "", "   ", "\"a b\" c"}) {
        for (const char* separators : {",", " ", "\t", " ,"}) {
            SCOPED_TRACE(std::string(line) + " | " + separators);
            const platform::Fields plain(line, separators);
            detail::TableFields fields;
            fields.split(line, separators, detail::Quotes::Literal);
            // ASSERT stops the case on a count mismatch, so the field loop below never indexes
            // past the shorter list.
            ASSERT_EQ(fields.count(), plain.count());
            for (int i = 1; i <= plain.count(); ++i)
                EXPECT_EQ(fields.field(i), plain.field(i));
        }
    }
}

// The fixture has a heading, a units line, 5 data rows and a closing remark line that has a
// different field count.
TEST(AsciiImport, SkippedLinesAndTextColumnsAreToldWithLineColumnAndCount)
{
    TestTab t;
    std::string delimiter;
    ASSERT_EQ(loadAsciiToGrid(t.tab, fixture("core-analysis.csv"), delimiter).outcome, core::Outcome::Done);
    EXPECT_EQ(delimiter, ",");
    EXPECT_EQ(t.row(1), (std::vector<std::string>{"DEPT", "Porosity", "Permeability", "Grain_Density", "Formation",
                                                  "Description"}));
    EXPECT_EQ(t.row(2), (std::vector<std::string>{"M", "%", "mD", "g/cm3", "", ""}));
    // Quoted descriptions keep their commas: no line of data is lost to them.
    EXPECT_EQ(sampleRows(t), (Rows{{"2101.20", "18.4", "145", "2.65", "Cardium", "Sandstone, fine-grained"},
                                   {"2101.50", "17.9", "120", "2.66", "Cardium", "Sandstone, fine, well sorted"},
                                   {"2101.80", "12.1", "< LOD", "2.68", "Cardium", "Siltstone"},
                                   {"2102.10", "9.6", "3.2", "2.70", "Cardium", "Shale, \"laminated\""},
                                   {"2102.40", "", "0.8", "2.71", "Kaskapau", "Shale"}}));
    // Exactly one dialog is shown for this file, and it carries both the skipped-line note and the
    // text-column note.
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    const platform::DialogCall& call = t.dialogs.calls()[0];
    EXPECT_EQ(call.title, kTableNotesTitle);
    EXPECT_EQ(call.style, platform::MsgStyle::OkOnly | platform::MsgStyle::Exclamation);
    EXPECT_EQ(call.text,
              "1 line of the 8 of core-analysis.csv was skipped because the number of fields was different from "
              "the table's 6; the first is line 8: \"Core 3 ends at 2102.6 m\".\n\n"
              "Text among the samples, which a LAS file cannot hold: the new file will have the NULL value there. "
              "Untick a column's Use? box to leave it out.\n"
              "- column 3 (Permeability): 1 row of 5, the first in data row 3: \"< LOD\"\n"
              "- column 5 (Formation): 5 rows of 5, the first in data row 1: \"Cardium\"\n"
              "- column 6 (Description): 5 rows of 5, the first in data row 1: \"Sandstone, fine-grained\"");
}

TEST(AsciiImport, ManySkippedLinesAndATextDepthAreCountedNotListed)
{
    // The file holds 1 heading line, 78 lines of 3 fields and 3 lines of 2 fields, 82 lines in
    // all. The last line has 2 fields, so all 78 three-field lines are skipped.
    std::string content = "DEPTH GR\r\n";
    for (int i = 0; i < 78; ++i)
        content += std::to_string(1000 + i) + " 45 extra\r\n";
    content += "1078 46\r\nshallow 47\r\n1080 48\r\n";
    ScratchDir dir;
    const std::string path = dir.file("mixed.txt");
    writeFile(path, content);
    TestTab t;
    std::string delimiter;
    ASSERT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Done);
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    // Past a few lines only the count and the first skipped line are given. A text depth
    // ("shallow", data row 2 of 3) gets its own paragraph, which asks the user to fix that row
    // before processing.
    EXPECT_EQ(t.dialogs.calls()[0].text,
              "78 lines of the 82 of mixed.txt were skipped because the number of fields was different from the "
              "table's 2; the first is line 2: \"1000 45 extra\".\n\n"
              "The depth (column 1) is not a number in 1 row of 3, the first in data row 2: \"shallow\". Every depth "
              "must be a number: delete those rows or correct them before Process!");
}

// A file that cannot be opened fails without touching cells already in the grid.
TEST(AsciiImport, MissingFileLeavesTheGridAlone)
{
    TestTab t;
    // The grid is set up and marked first, so the check below can prove the load left it alone.
    setupChannelGrid(t.tab);
    t.grd.setText(1, 1, "KEEP");
    std::string path = "/nonexistent/folder/table.txt";
    std::string delimiter;
    EXPECT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Failed);
    EXPECT_EQ(t.grd.text(1, 1), "KEEP");
    // The pointer is still set and restored when the load fails.
    EXPECT_EQ(t.pointer.changes(), (std::vector<bool>{true, false}));
}

// 120000 lines sit between 2 heading lines and a closing line, so the file spans many read blocks;
// the load should yield to the event pump unless quiet mode is on.
TEST(AsciiImport, LargeTableSpanningReadBlocksYieldsUnlessQuiet)
{
    ScratchDir dir;
    const std::string path = dir.file("large.txt");
    std::string content = "DEPTH GR\r\nFT GAPI\r\n";
    const int lines = 120000;
    for (int i = 0; i < lines; ++i)
        content += std::to_string(1000 + i) + ".25 " + std::to_string(i % 150) + ".5\r\n";
    // The closing line is told, not taken for the shape of the table.
    content += "END OF DATA\r\n";
    writeFile(path, content);
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        TestTab t;
        // Quiet mode is set before the load; the pump counter then tells whether the import
        // yielded.
        t.state.quietMode = quiet;
        std::string delimiter;
        EXPECT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Done);
        ASSERT_EQ(t.grd.rows(), kGrdHeaderRows + lines);
        EXPECT_THAT(t.row(1), ElementsAre("DEPT", "GR"));
        EXPECT_THAT(t.row(2), ElementsAre("FT", "GAPI"));
        EXPECT_THAT(t.row(4), ElementsAre("1000.25", "0.5"));
        // Column 0 numbers the data rows, so the last row reads "120000".
        EXPECT_EQ(t.grd.text(t.grd.rows() - 1, 0), std::to_string(lines));
        EXPECT_EQ(t.dialogs.titles(), std::vector<std::string>{kTableNotesTitle});
        // The last line is i = 119999: 1000 + 119999 gives 120999.25, and 119999 % 150 is 149,
        // which gives "149.5".
        EXPECT_THAT(t.row(t.grd.rows() - 1), ElementsAre(std::to_string(1000 + lines - 1) + ".25", "149.5"));
        if (quiet)
            EXPECT_EQ(t.pump.calls, 0);
        else
            EXPECT_GT(t.pump.calls, 0);
    }
}

// A survey report with heading lines between rules; the delimiter is given as ",".
TEST(AsciiImport, SurveyReportHeadingsBecomeNamesAndUnits)
{
    TestTab t;
    std::string path = fixture("survey.txt");
    std::string delimiter = ",";
    EXPECT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Done);
    EXPECT_THAT(t.row(1), ElementsAre("Measured_Depth", "Incl", "Azimuth", "Vertical_Depth"));
    EXPECT_THAT(t.row(2), ElementsAre("ft", "deg", "deg", "ft"));
    // Only lines of four fields that begin with a number, between the rules and after them.
    EXPECT_EQ(sampleRows(t), (Rows{{"0.00", "0.00", "0.00", "0.00"},
                                   {"100.00", "0.50", "45.00", "99.99"},
                                   {"200.00", "1.25", "47.50", "199.97"},
                                   {"300.00", "2.00", "50.00", "299.90"}}));
    EXPECT_EQ(t.grd.text(0, 4), "Chan #4");
    // Row 3 of the fourth channel column is checked after the load.
    EXPECT_EQ(t.grd.checkState(3, 4), platform::CheckState::Checked);
}

// Each file has a title, a "=====" rule, the heading lines, a second rule and one data line, so
// the headings are the lines between the two rules.
TEST(AsciiImport, SurveyHeadingForms)
{
    struct Case {
        const char* name;
        std::string headings;
        std::vector<std::string> names;
        std::vector<std::string> units;
    };
    // Units in parentheses split off the names, and a blank line among the headings is ignored. A
    // shorter second line adds its words to the leftmost names: "Measured" plus "Depth(ft)" gives
    // Measured_Depth with unit ft.
    const Case cases[] = {
        {"one heading line", "MD(m) Dip(deg) Az\r\n", {"MD", "Dip", "Az"}, {"m", "deg", ""}},
        {"a blank line among the headings",
         "\r\nMD Dip Az\r\n\r\n(m) (deg) (deg)\r\n",
         {"MD", "Dip", "Az"},
         {"m", "deg", "deg"}},
        {"a short second line", "Measured Incl Az\r\nDepth(ft)\r\n", {"Measured_Depth", "Incl", "Az"}, {"ft", "", ""}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTab t;
        std::string path = dir.file("survey.txt");
        writeFile(path, "KESTROVANDER Survey Report\r\n=====\r\n" + c.headings + "=====\r\n 10.0 1.5 20\r\n");
        std::string delimiter;
        EXPECT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Done);
        EXPECT_EQ(t.row(1), c.names);
        EXPECT_EQ(t.row(2), c.units);
        EXPECT_EQ(sampleRows(t), (Rows{{"10.0", "1.5", "20"}}));
    }
}

// A platform export read by the general loader with a blank delimiter.
TEST(AsciiImport, PlatformExportThroughTheFileLoader)
{
    TestTab t;
    std::string path = fixture("platform.txt");
    std::string delimiter = " ";
    // One line of five fields among lines of four is skipped and reported.
    EXPECT_EQ(loadAsciiToGrid(t.tab, path, delimiter).outcome, core::Outcome::Failed);
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    const platform::DialogCall& call = t.dialogs.calls()[0];
    EXPECT_EQ(call.title, "Lines Skipped!");
    EXPECT_EQ(call.style, platform::MsgStyle::OkOnly | platform::MsgStyle::Exclamation);
    EXPECT_EQ(call.text, "A total of 1 lines were skipped because the number of columns was different from the one "
                         "specified as the starting line. Do not trust this file!");

    EXPECT_THAT(t.row(0), ElementsAre("Chan #1", "Chan #2", "Chan #3", "Chan #4"));
    EXPECT_THAT(t.row(1), ElementsAre("DEPT", "GR", "RHOB", "ILD"));
    EXPECT_THAT(t.row(2), ElementsAre("FT", "GAPI", "G/CM3", "OHMM"));
    // The NaN samples of the first data line do not hide it: it is row 4, not the unit line.
    EXPECT_THAT(t.row(4), ElementsAre("1000.00", "-999.25", "-999.25", "12.50"));
    EXPECT_THAT(t.row(5), ElementsAre("1000.50", "46.50", "2.310", "10.50"));
    EXPECT_THAT(t.row(14), ElementsAre("1005.00", "-999.25", "2.300", "-999.25"));
    EXPECT_THAT(t.row(15), ElementsAre("1005.50", "51.00", "-999.25", "11.00"));
    // 60 data lines; the blank line is neither a row nor a skipped line.
    EXPECT_EQ(t.grd.rows(), kGrdHeaderRows + 60);
    EXPECT_THAT(t.row(t.grd.rows() - 1), ElementsAre("1029.50", "49.50", "2.340", "12.50"));
    EXPECT_TRUE(t.grd.redraw());
    // The pointer is back at depth 0 after the load.
    EXPECT_EQ(t.pointer.depth(), 0);
}

// A PrimaryIndex export long enough for the kind test: the heading, an optional unit line and
// `rows` data lines of `columns` fields, 10 characters each.
std::string platformExport(const std::string& before, const std::string& unitLine, int columns, int rows)
{
    // unitLine is appended right after the heading and may be empty or hold blank lines.
    std::string text = before + unitLine;
    for (int r = 0; r < rows; ++r) {
        // The first field is the index, 2000 + r with ".0", padded to 10 characters, so row 3
        // begins "2003.0" and four blanks.
        std::string line = std::to_string(2000 + r) + ".0";
        line.resize(10, ' ');
        for (int c = 1; c < columns; ++c) {
            // Column c holds c.(r % 10), so on the first data row, r = 0, the last column reads
            // (columns - 1) + ".0".
            std::string value = std::to_string(c) + "." + std::to_string(r % 10);
            value.resize(10, ' ');
            line += value;
        }
        text += line + "\r\n";
    }
    return text;
}

// loadPlatformAsciiToGrid takes no delimiter: the file's own heading sets the channels.
TEST(AsciiImport, PlatformHeadingAndUnitForms)
{
    struct Case {
        const char* name;
        std::string heading;
        std::string unitLine;
        std::vector<std::string> names;
        std::vector<std::string> units;
    };
    // The index column is always named DEPT. Units come only from the unit line, so with none they
    // stay empty despite the brackets. Some units are renamed: ft3/ft3 and M3/m3 become V/V, and
    // ohm.m becomes OHMM. A bracketed unit with no name adds no channel, and blank lines around
    // the heading and the units are passed over.
    const Case cases[] = {
        {"data right after the heading",
         "PrimaryIndex [FT] GR [API] RHOB [G/CM3]\r\n",
         "",
         {"DEPT", "GR", "RHOB"},
         {"", "", ""}},
        {"unit renames",
         "PrimaryIndex [FT] NPHI [FT3/FT3] TNPH [M3/M3] RT [ohm.m] GR [API]\r\n",
         "ft        ft3/ft3   M3/m3     ohm.m     API       \r\n",
         {"DEPT", "NPHI", "TNPH", "RT", "GR"},
         {"ft", "V/V", "V/V", "OHMM", "API"}},
        {"blank lines before the heading",
         "\r\n  \r\nPrimaryIndex [M] SP [MV] GR [API]\r\n",
         "M         MV        API       \r\n",
         {"DEPT", "SP", "GR"},
         {"M", "MV", "API"}},
        {"a last channel without a name",
         "PrimaryIndex [FT] GR [API]  [X]\r\n",
         "FT        API       \r\n",
         {"DEPT", "GR"},
         {"FT", "API"}},
        {"a blank line between units and data",
         "PrimaryIndex [FT] GR [API]\r\n",
         "FT        API       \r\n\r\n",
         {"DEPT", "GR"},
         {"FT", "API"}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTab t;
        // The export gets one field per expected name, so the field count always matches the
        // channels.
        const int columns = int(c.names.size());
        const std::string path = dir.file("export.txt");
        writeFile(path, platformExport(c.heading, c.unitLine, columns, 150));
        EXPECT_EQ(loadPlatformAsciiToGrid(t.tab, path).outcome, core::Outcome::Done);
        // None of these forms shows a dialog.
        EXPECT_TRUE(t.dialogs.calls().empty());
        EXPECT_EQ(t.row(1), c.names);
        EXPECT_EQ(t.row(2), c.units);
        EXPECT_EQ(t.grd.rows(), kGrdHeaderRows + 150);
        EXPECT_EQ(t.grd.text(4, 1), "2000.0");
        // With a single column the last column is the index itself, so it reads "2000.0".
        EXPECT_EQ(t.grd.text(4, columns), columns > 1 ? std::to_string(columns - 1) + ".0" : "2000.0");
    }
}

TEST(AsciiImport, PlatformImportRefusesOtherFiles)
{
    TestTab t;
    setupChannelGrid(t.tab);
    t.grd.setText(1, 1, "KEEP");
    // table.csv is not a platform export, so the import fails without touching the marked cell,
    // though it still asks for a redraw.
    EXPECT_EQ(loadPlatformAsciiToGrid(t.tab, fixture("table.csv")).outcome, core::Outcome::Failed);
    EXPECT_EQ(t.grd.text(1, 1), "KEEP");
    EXPECT_TRUE(t.grd.redraw());
}

TEST(AsciiImport, CancelledPlatformImportKeepsRowsReadWithoutHeader)
{
    ScratchDir dir;
    const std::string path = dir.file("export.txt");
    writeFile(path, platformExport("PrimaryIndex [FT] GR [API]\r\n", "FT        API\r\n", 2, 3000));

    TestTab t;
    // The pump sets the cancel flag at its first yield, as a user's cancel would.
    t.pump.onEvents = [&] { t.state.userCancelled = true; };
    EXPECT_EQ(loadPlatformAsciiToGrid(t.tab, path).outcome, core::Outcome::Cancelled);
    // The import clears the cancel flag when it stops, so the next job starts without it.
    EXPECT_FALSE(t.state.userCancelled);
    EXPECT_EQ(t.pump.calls, 1);
    // The rows read before the single yield, kLinesPerYield of them, stay in the grid. The labels
    // and names are never written: cells (0,0) and (1,1) stay empty.
    EXPECT_EQ(t.grd.rows(), kGrdHeaderRows + detail::kLinesPerYield);
    EXPECT_EQ(t.grd.text(4, 1), "2000.0");
    EXPECT_EQ(t.grd.text(0, 0), "");
    EXPECT_EQ(t.grd.text(1, 1), "");
    EXPECT_TRUE(t.grd.redraw());
    EXPECT_EQ(t.pointer.depth(), 0);

    // A cancel left over from an earlier job does not stop the next import.
    TestTab again;
    // The cancel flag is already set before this import starts.
    again.state.userCancelled = true;
    // The stale flag does not stop the import, which reads all 3000 rows and writes the names.
    EXPECT_EQ(loadPlatformAsciiToGrid(again.tab, path).outcome, core::Outcome::Done);
    EXPECT_EQ(again.grd.rows(), kGrdHeaderRows + 3000);
    EXPECT_EQ(again.grd.text(1, 2), "GR");
}

// NaN and inf are missing samples in any letter case and with an optional sign. Longer words, an
// empty text, a dash or a number such as -999.25 are not.
TEST(AsciiImport, MissingSampleTexts)
{
    for (const char* text : {"NaN", "nan", "nAn", "inf", "INF", "-inf", "+Inf", "-NaN"})
        EXPECT_TRUE(detail::isMissingSample(text)) << text;
    for (const char* text : {"", "-", "1.5", "infinity", "nana", "-999.25", "Na"})
        EXPECT_FALSE(detail::isMissingSample(text)) << text;
}

} // namespace
} // namespace corvalet::manipulate

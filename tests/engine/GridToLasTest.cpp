/*
 * Tests turning a grid of text cells into a LAS file. Each test builds a Tab, which is the
 * conversion tab over the test services. It fills the grid by hand through fillGrid, through the
 * ASCII importers or by a clipboard paste, then writes it with writeGridAsLas. The grid always has
 * names in row 1, units in row 2, ticks in row 3 and samples from row 4, with the depth in column
 * 1. The tests check the written lines or a golden file, the dialogs raised, and the grid and
 * target file left behind. A refusal, a cancel or a failed write must leave an older file under
 * the target name as it was.
 */
#include "ConversionTestSupport.h"

#include "core/TestFiles.h"
#include "engine/GridToLas.h"
#include "manipulate/AsciiImport.h"
#include "manipulate/ConversionGrid.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace corvalet::engine {
namespace {

using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;
using platform::CheckState;
using test::expectCheckerClean;
using test::expectGolden;
using Rows = std::vector<std::vector<std::string>>;

// The conversion tab of the editor over the test services: its importers fill the grid.
struct Tab : test::Services {
    // The grid the importers and fillGrid write into; these tests never fill row 0 or column 0,
    // and gridTexts still compares them.
    platform::Grid grd{4, 2, 1, 1, "grd"};
    platform::TextBox nChanT{"nChanT"};
    platform::MemoryClipboard clipboard;
    // Members are built in declaration order, so grd, nChanT and clipboard must stay above tab,
    // which is handed all of them along with the services of the base.
    manipulate::ConversionTab tab{grd, nChanT, state, dialogs, clipboard, pump, pointer};

    // With no template the writer builds the generic header itself; the null text is written into
    // the header as given, so a test passing "-9999" sees exactly that in the NULL item.
    core::Result write(const std::string& output, const std::string& templ = {}, const std::string& null = "-999.25")
    {
        return writeGridAsLas(services, grd, GridToLasRequest{output, templ, null});
    }
};

// A grid as the importers leave it: header rows, every column ticked, the samples from row 4.
void fillGrid(platform::Grid& grd, const std::vector<std::string>& names, const std::vector<std::string>& units,
              const Rows& rows)
{
    // Rows 0 to 3 are header rows, so samples start at row 4, and column 0 stays aside: five names
    // and three sample rows give a grid of 7 rows by 6 columns.
    grd.setRows(4 + int(rows.size()));
    grd.setCols(int(names.size()) + 1);
    // `units` must be at least as long as `names`; each column from 1 on takes its name, its unit
    // and a tick, the depth column included.
    for (int c = 1; c < grd.cols(); ++c) {
        grd.setText(1, c, names[std::size_t(c - 1)]);
        grd.setText(2, c, units[std::size_t(c - 1)]);
        grd.setCheckState(3, c, CheckState::Checked);
    }
    // A row shorter than the names leaves its last cells empty, and an empty row such as {{}} sets
    // no cell at all.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grd.setText(int(r) + 4, int(c) + 1, rows[r][c]);
}

// Flattens every cell row by row, row 0 and column 0 included, so comparing two results catches
// any changed cell and any change in grid size.
std::vector<std::string> gridTexts(const platform::Grid& grd)
{
    std::vector<std::string> texts;
    for (int r = 0; r < grd.rows(); ++r)
        for (int c = 0; c < grd.cols(); ++c)
            texts.push_back(grd.text(r, c));
    return texts;
}

// The lines of a file written with CR LF line ends.
std::vector<std::string> fileLines(const std::string& path)
{
    // Only CR LF ends a line, so a bare LF stays inside a line. A last piece without CR LF is
    // tagged "<no line end>" so that it cannot match an expected line, and a file that ends with
    // CR LF gives no empty last element.
    const std::string text = readFile(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string lineStarting(const std::vector<std::string>& lines, const std::string& start)
{
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0)
            return line;
    return "<none>";
}

TEST(GridToLas, EveryImportedTableWritesItsGoldenFileAndPassesTheChecker)
{
    struct Case {
        const char* name;
        std::function<void(Tab&)> fill;
        const char* golden;
    };
    // `whole`: every line of the file reached the grid (a skipped line is told as a failure).
    const auto importFile = [](const char* file, bool whole = true) {
        return [file, whole](Tab& t) {
            std::string delimiter;
            const core::Result loaded = manipulate::loadAsciiToGrid(t.tab, test::asciiFixture(file), delimiter);
            EXPECT_EQ(loaded.ok(), whole) << loaded.describe();
        };
    };
    // The text is captured by value because the closure runs after the loop has built every case.
    const auto paste = [](std::string text) {
        return [text](Tab& t) {
            t.clipboard.setText(text);
            ASSERT_TRUE(manipulate::pasteClipboardToGrid(t.tab));
        };
    };
    const Case cases[] = {
        // NaN and inf samples of the export arrive as -999.25; its short line was skipped.
        {"platform export", importFile("platform.txt", false), "grid-platform.las"},
        // The user names the survey's index curve as LAS wants it.
        {"survey report",
         [&](Tab& t) {
             // Runs the import step at once and then renames the first channel. Row 1 column 1
             // holds the depth column's name.
             importFile("survey.txt")(t);
             t.grd.setText(1, 1, "DEPT");
         },
         "grid-survey.las"},
        // The table's own heading and unit lines name the channels; the blank GR sample becomes
        // the NULL value.
        {"comma table", importFile("table.csv"), "grid-table-csv.las"},
        // A text column cannot go into a LAS file: the user unticks it.
        {"tab table",
         [&](Tab& t) {
             importFile("table.tsv")(t);
             // Row 3 holds the ticks, so this leaves grid column 2 out of the file.
             t.grd.setCheckState(3, 2, CheckState::Unchecked);
         },
         "grid-table-tsv.las"},
        // A blank-separated survey with its units under the names.
        {"survey stations", importFile("survey-stations.txt"), "grid-survey-stations.las"},
        {"clipboard with CR LF", paste("1000.0\t45.2\t2.35\r\n1000.5\t47.9\t2.37\r\n1001.0\t50.1\t2.40\r\n"),
         "grid-clipboard.las"},
        {"clipboard with LF", paste("1000.0\t45.2\t2.35\n1000.5\t47.9\t2.37\n1001.0\t50.1\t2.40\n"),
         "grid-clipboard.las"},
        {"clipboard with CR", paste("1000.0\t45.2\t2.35\r1000.5\t47.9\t2.37\r1001.0\t50.1\t2.40"),
         "grid-clipboard.las"},
    };
    // One scratch directory serves every case, and out.las is written over each time.
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tab t;
        c.fill(t);
        // Dialogs raised by the import are cleared, so an empty list below means the write itself
        // told nothing.
        t.dialogs.clearCalls();
        const std::string out = dir.file("out.las");
        const core::Result r = t.write(out);
        EXPECT_TRUE(r.ok()) << r.describe();
        EXPECT_TRUE(t.dialogs.calls().empty());
        expectGolden(out, c.golden);
        expectCheckerClean(dir, out, false);
        // The busy pointer taken during the write must be released by the time it returns.
        EXPECT_FALSE(t.pointer.busy());
    }
}

TEST(GridToLas, TheClipboardTextsLandInTheGridAlike)
{
    // Each text holds two rows of two cells, which gives 4 header rows plus 2 sample rows and
    // column 0 plus 2 columns. The CR-only text has no line end after its last row and must still
    // give the second row.
    for (const char* text :
         {"1000.0\t45.2\r\n1000.5\t47.9\r\n", "1000.0\t45.2\n1000.5\t47.9\n", "1000.0\t45.2\r1000.5\t47.9"}) {
        SCOPED_TRACE(text);
        Tab t;
        t.clipboard.setText(text);
        ASSERT_TRUE(manipulate::pasteClipboardToGrid(t.tab));
        ASSERT_EQ(t.grd.rows(), 6);
        ASSERT_EQ(t.grd.cols(), 3);
        EXPECT_EQ(t.grd.text(4, 1), "1000.0");
        EXPECT_EQ(t.grd.text(4, 2), "45.2");
        EXPECT_EQ(t.grd.text(5, 1), "1000.5");
        EXPECT_EQ(t.grd.text(5, 2), "47.9");
    }
}

TEST(GridToLas, RefusedTablesShowTheirMessageAndWriteNothing)
{
    struct Case {
        const char* name;
        int cols;
        Rows rows;
        const char* title;
        std::string text;
        // The grid row the cursor moves to is the data row plus 3: data row 2 of "a blank depth"
        // is grid row 5, and data row 1 of a heading is grid row 4.
        int currentRow; // the cell the user is taken to, in column 1; 0 for none
    };
    // The trailing blank is part of the expected message, so it must be kept.
    const char* insufficient = "You must have at least 2 columns and one row of data to create a new LAS file. ";
    const std::string fill = " All Depths must have numeric values. Remove empty rows, and fill in missing depths, "
                             "then try again.";
    const std::string deleteRows =
        ". All Depths must have numeric values. Delete the rows that are not data (select them and press Delete, "
        "or put the cursor on the first row of data and click \"Data Starts Here\"), fill in missing depths, then "
        "try again.";
    const Case cases[] = {
        {"no sample row", 3, {}, "Insufficient Data to Convert", insufficient, 0},
        {"no channel column", 0, {{}}, "Insufficient Data to Convert", insufficient, 0},
        {"a blank depth",
         3,
         {{"100", "1", "2"}, {"", "1", "2"}, {"101", "1", "2"}},
         "Empty Depth Sample",
         "The depth (column 1) of data row 2 is empty." + fill,
         5},
        {"depths of blanks",
         3,
         {{"100", "1", "2"}, {"   ", "1", "2"}, {" ", "1", "2"}},
         "Empty Depth Sample",
         "The depth (column 1) of data row 2 (and 1 more row) is empty." + fill,
         5},
        // The heading of a table left in the samples is named with its row and text.
        {"a heading left as data",
         3,
         {{"depth", "GR", "RHOB"}, {"100", "1", "2"}},
         "Depth Not a Number",
         "The depth (column 1) of data row 1 reads \"depth\", which is not a number" + deleteRows,
         4},
        {"a heading and a units line",
         3,
         {{"DEPTH", "GR", "RHOB"}, {"FT", "API", "G/C3"}, {"100", "1", "2"}},
         "Depth Not a Number",
         "The depth (column 1) of data row 1 reads \"DEPTH\", which is not a number (and 1 more row)" + deleteRows,
         4},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tab t;
        std::vector<std::string> names;
        std::vector<std::string> units;
        for (int k = 1; k <= c.cols; ++k) {
            names.push_back(k == 1 ? "DEPT" : "C" + std::to_string(k));
            units.push_back(k == 1 ? "FT" : "");
        }
        // With no columns asked for, fillGrid cannot run because its column loop needs names, so
        // the grid is sized by hand.
        if (c.cols == 0) {
            t.grd.setCols(1);
            t.grd.setRows(5);
        } else {
            fillGrid(t.grd, names, units, c.rows);
            t.grd.setCheckState(3, 2, CheckState::Unchecked); // a refusal drops no column either
        }
        const std::vector<std::string> before = gridTexts(t.grd);
        const int colsBefore = t.grd.cols();
        const std::string out = dir.file("kept.las");
        // An older file sits under the target name so the test can see a refusal neither truncates
        // nor replaces it.
        writeFile(out, "an older file");
        const core::Result r = t.write(out);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.message, c.text);
        // Messages come as "title|text", and exactly one must be raised, in the critical style.
        EXPECT_EQ(t.messages(), std::vector<std::string>{std::string(c.title) + "|" + c.text});
        ASSERT_EQ(t.dialogs.calls().size(), 1u);
        EXPECT_EQ(t.dialogs.calls()[0].style, platform::MsgStyle::Critical);
        EXPECT_EQ(readFile(out), "an older file");
        // A count of one entry means no temporary or partial file was left beside the older one.
        EXPECT_EQ(dir.entryCount(), 1);
        // Column count and cells must match, so an unticked column that a successful write would
        // drop stays in the grid.
        EXPECT_EQ(t.grd.cols(), colsBefore);
        EXPECT_EQ(gridTexts(t.grd), before);
        if (c.currentRow > 0) {
            EXPECT_EQ(t.grd.row(), c.currentRow);
            EXPECT_EQ(t.grd.col(), 1);
        }
        EXPECT_FALSE(t.pointer.busy());
    }
}

TEST(GridToLas, ColumnsCurveLinesAndTheRangeOfTheNewFile)
{
    // Column 2 has no name, and "rhob" is in lower case, so the header has to name the first and
    // match the second without regard to case.
    Tab t;
    fillGrid(t.grd, {"DEPT", "", "GR", "XX", "rhob"}, {"FT", "MV", "GAPI", "", "G/C3"},
             {{"1000", "1", "40", "9", "2.3"}, {"1000.5", "2", "41", "9", "2.4"}, {"1001", "3", "42", "9", "2.5"}});
    // The depth column stays even unticked; an unticked curve leaves the grid itself.
    t.grd.setCheckState(3, 1, CheckState::Unchecked);
    t.grd.setCheckState(3, 4, CheckState::Unchecked);
    ScratchDir dir;
    const std::string out = dir.file("new.las");
    ASSERT_TRUE(t.write(out).ok());
    // XX is gone, so rhob moves from grid column 5 to column 4. Row 6 is the third sample row,
    // which holds rhob's 2.5.
    ASSERT_EQ(t.grd.cols(), 5);
    EXPECT_EQ(t.grd.text(1, 1), "DEPT");
    EXPECT_EQ(t.grd.text(1, 2), "");
    EXPECT_EQ(t.grd.text(1, 3), "GR");
    EXPECT_EQ(t.grd.text(1, 4), "rhob");
    EXPECT_EQ(t.grd.text(6, 4), "2.5");

    const std::vector<std::string> lines = fileLines(out);
    // A nameless column is named after its grid column; the library gives its unique value and
    // description to a mnemonic it knows, in any case.
    EXPECT_EQ(lineStarting(lines, "~Curve"), "~Curve Section");
    EXPECT_EQ(lineStarting(lines, " DEPT"), " DEPT.FT                                         :Depth");
    // The nameless column is named CHN2 after its grid column and keeps its unit MV, with no
    // description.
    EXPECT_EQ(lineStarting(lines, " CHN2"), " CHN2.MV                                         :");
    EXPECT_EQ(lineStarting(lines, "   GR"), "   GR.GAPI    00 310 01 00                       :Gamma ray");
    EXPECT_EQ(lineStarting(lines, " rhob"), " rhob.G/C3    45 350 02 00                       :Bulk density");
    EXPECT_EQ(lineStarting(lines, "   XX"), "<none>");
    EXPECT_EQ(lineStarting(lines, "~A"), "~Ascii   DEPT         CHN2           GR         rhob");
    // The last line is the last sample, each field 13 characters wide with five decimals.
    EXPECT_EQ(lines[lines.size() - 1], "   1001.00000      3.00000     42.00000      2.50000");
    EXPECT_EQ(lineStarting(lines, "  STRT"), "  STRT.FT           1000.0000                            :START DEPTH");
    EXPECT_EQ(lineStarting(lines, "  STOP"), "  STOP.FT          1001.0000                             :STOP DEPTH");
    EXPECT_EQ(lineStarting(lines, "  STEP"), "  STEP.FT             0.5000                             :STEP LENGTH");
    EXPECT_EQ(lineStarting(lines, " WRAP"), " WRAP.             No                  :One line per depth step");
    EXPECT_EQ(lineStarting(lines, " NULL"), " NULL .           -999.25000                            :Null value");
}

TEST(GridToLas, OneDepthStepHasNoIntervalAndEmptyOrTextCellsAreTheNull)
{
    Tab t;
    // The depth cell has blanks around it, and the one row has an empty GR cell and a text LITH
    // cell.
    fillGrid(t.grd, {"DEPT", "GR", "LITH"}, {"M", "GAPI", ""}, {{" 1500.25 ", "", "sand"}});
    ScratchDir dir;
    const std::string out = dir.file("one.las");
    ASSERT_TRUE(t.write(out, "", "-9999").ok());
    const std::vector<std::string> lines = fileLines(out);
    // With a single depth there is no interval, and STEP is written as -999.2500 even though the
    // NULL passed is -9999.
    EXPECT_EQ(lineStarting(lines, "  STEP"), "  STEP.M             -999.2500                          :STEP LENGTH");
    EXPECT_EQ(lineStarting(lines, "  STRT"), "  STRT.M           1500.2500                            :START DEPTH");
    // The header's NULL says what the empty cells were written as.
    EXPECT_EQ(lineStarting(lines, "  NULL"), "  NULL.           -9999                                 :Null value");
    // Both the empty GR cell and the LITH text come out as the null, written with five decimals
    // like every sample.
    EXPECT_EQ(lines.back(), "   1500.25000  -9999.00000  -9999.00000");
    // The text cell is told in the window, with its column, row and text; the empty one is not.
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    const platform::DialogCall& call = t.dialogs.calls()[0];
    EXPECT_EQ(call.kind, platform::DialogKind::Notify);
    EXPECT_EQ(call.title, "Check the New File");
    EXPECT_EQ(call.style, platform::MsgStyle::Exclamation);
    EXPECT_EQ(call.text, "1 cell of column 3 (LITH) is not a number and was written as the NULL value -9999, the "
                         "first in data row 1: \"sand\".");
}

TEST(GridToLas, TextColumnsAreToldPerColumnAfterTheFileIsWritten)
{
    Tab t;
    std::string delimiter;
    ASSERT_TRUE(manipulate::loadAsciiToGrid(t.tab, test::asciiFixture("core-analysis.csv"), delimiter).ok());
    // Column 6 is unticked, so its text cells are never looked at and never told.
    t.grd.setCheckState(3, 6, CheckState::Unchecked); // the descriptions are left out
    t.dialogs.clearCalls();
    ScratchDir dir;
    const std::string out = dir.file("core.las");
    ASSERT_TRUE(t.write(out).ok());
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    // One dialog lists every column that held text, one line each, in singular or plural. It gives
    // the count, the column number and name, and the first data row with its text.
    EXPECT_EQ(t.dialogs.calls()[0].text,
              "1 cell of column 3 (Permeability) is not a number and was written as the NULL value -999.25, the "
              "first in data row 3: \"< LOD\".\n"
              "5 cells of column 5 (Formation) are not numbers and were written as the NULL value -999.25, the "
              "first in data row 1: \"Cardium\".");
    expectGolden(out, "grid-core-analysis.las");
    expectCheckerClean(dir, out, false);
}

TEST(GridToLas, AChangingStepIsToldAndWrittenAsAVariableStep)
{
    const char* text = "The depth interval between depths is not constant. If you don't expect this, try "
                       "sorting the depth. The STEP will be written as 0 (= variable STEP) for now. ";
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        {"a changing step", {{"100", "1", "2"}, {"100.5", "1", "2"}, {"101.5", "1", "2"}}},
        {"a reversal", {{"100", "1", "2"}, {"100.5", "1", "2"}, {"100", "1", "2"}}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tab t;
        fillGrid(t.grd, {"DEPT", "C2", "C3"}, {"FT", "", ""}, c.rows);
        const std::string out = dir.file(std::string(c.name) + ".las");
        ASSERT_TRUE(t.write(out).ok());
        EXPECT_EQ(t.messages(), std::vector<std::string>{std::string("STEP Not Constant!|") + text});
        EXPECT_EQ(lineStarting(fileLines(out), "  STEP"),
                  "  STEP.FT             0.0000                             :STEP LENGTH");
    }
}

TEST(GridToLas, FieldsNeverTouchTheirNeighbours)
{
    Tab t;
    // A width of 8 with 3 decimals is too narrow for 123456.500, which takes 10 characters, and
    // the value must still be written whole.
    t.state.dataWidth = 8;
    t.state.dataDecimals = 3;
    fillGrid(t.grd, {"DEPT", "BIGVALUE"}, {"FT", ""}, {{"1000", "123456.5"}, {"1001", "-12345.25"}});
    ScratchDir dir;
    const std::string out = dir.file("wide.las");
    ASSERT_TRUE(t.write(out).ok());
    const std::vector<std::string> lines = fileLines(out);
    EXPECT_EQ(lineStarting(lines, "~A"), "~Ascii DEPT BIGVALUE");
    // The first field is " 1000.000" and the wide value follows after one blank, so nothing runs
    // into its neighbour.
    EXPECT_EQ(lines[lines.size() - 2], " 1000.000 123456.500");
    EXPECT_EQ(lines[lines.size() - 1], " 1001.000 -12345.250");

    // No decimals: the mask "0." keeps its point.
    t.state.dataDecimals = 0;
    // With no decimals, -0.4 rounds to "0." without a sign, and 1001 keeps its point as "1001.".
    fillGrid(t.grd, {"DEPT", "GR"}, {"FT", ""}, {{"1000", "45.5"}, {"1001", "-0.4"}});
    ASSERT_TRUE(t.write(out).ok());
    EXPECT_EQ(fileLines(out).back(), "   1001.      0.");
}

TEST(GridToLas, TheTemplateGivesTheHeaderSections)
{
    Tab t;
    fillGrid(t.grd, {"DEPT", "GR"}, {"M", "GAPI"}, {{"500", "40"}, {"500.25", "41"}, {"500.5", "42"}});
    ScratchDir dir;
    const std::string out = dir.file("templ.las");
    // The template fixture gives the ~Version, ~Well, ~Parameter and ~Other sections, and the
    // dialog below names all four and the template's path.
    ASSERT_TRUE(t.write(out, test::asciiFixture("template.las")).ok());
    expectGolden(out, "grid-template.las");
    expectCheckerClean(dir, out, true);
    // Another well's items in the new file are told, with the file they came from.
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    EXPECT_EQ(t.dialogs.calls()[0].kind, platform::DialogKind::Notify);
    EXPECT_EQ(t.dialogs.calls()[0].title, "Check the New File");
    EXPECT_EQ(t.dialogs.calls()[0].style, platform::MsgStyle::Information);
    EXPECT_EQ(t.dialogs.calls()[0].text,
              "The ~Version, ~Well, ~Parameter and ~Other sections of the new file were taken from the header "
              "template " +
                  test::asciiFixture("template.las") +
                  ", not from the table. Check that they describe the table's well, or "
                  "empty the header template box for a generic header.");
    // Cleared so the second write's single dialog can be counted on its own.
    t.dialogs.clearCalls();

    // A template without ~Parameter and ~Other sections gives a file without them.
    const std::string bare = dir.file("bare-template.las");
    writeFile(bare, "~VERSION INFORMATION\r\n VERS.   2.0 : VERSION\r\n WRAP.   NO : ONE LINE\r\n"
                    "~WELL INFORMATION\r\n STRT.M   1.0 : START DEPTH\r\n STOP.M   2.0 : STOP DEPTH\r\n"
                    " STEP.M   1.0 : STEP\r\n NULL.  -999.25 : NULL VALUE\r\n~A\r\n1 2\r\n");
    ASSERT_TRUE(t.write(out, bare).ok());
    // The range and WRAP are set where the template had them, in the template's layout.
    const std::string head = "~Version Information\r\n VERS.   2.0 : VERSION\r\n WRAP.   No :ONE LINE \r\n"
                             "~Well Information\r\n STRT.M   500.0000  :START DEPTH\r\n"
                             " STOP.M   500.5000  :STOP DEPTH\r\n STEP.M   0.2500  :STEP\r\n";
    EXPECT_EQ(readFile(out).substr(0, head.size()), head);
    const std::vector<std::string> lines = fileLines(out);
    // The bare template has no ~Parameter or ~Other, so neither appears, and the note then names
    // only ~Version and ~Well.
    EXPECT_EQ(lineStarting(lines, "~Param"), "<none>");
    EXPECT_EQ(lineStarting(lines, "~Other"), "<none>");
    EXPECT_EQ(lineStarting(lines, "~Curve"), "~Curve Section");
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    EXPECT_NE(t.dialogs.calls()[0].text.find("The ~Version and ~Well sections of the new file were taken from the "
                                             "header template " +
                                             bare + ", not from the table."),
              std::string::npos)
        << t.dialogs.calls()[0].text;

    // The template is an input: it is never written over.
    const std::string before = readFile(bare);
    // Writing onto the template's own path is refused with a "Duplicate File Name!" dialog, and
    // the template is left as it was.
    const core::Result same = t.write(bare, bare);
    EXPECT_TRUE(same.failed());
    EXPECT_EQ(readFile(bare), before);
    EXPECT_EQ(t.dialogs.calls().back().title, "Duplicate File Name!");
}

TEST(GridToLas, ATemplatesRangeTakesTheTablesDepthUnit)
{
    struct Case {
        const char* unit;
        const char* strt;
    };
    const Case cases[] = {
        {"FT", " STRT.FT            500.0000          :START DEPTH"},
        {"M", " STRT.M             500.0000          :START DEPTH"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        Tab t;
        // The template well is in metres.
        fillGrid(t.grd, {"DEPT", "GR"}, {c.unit, "GAPI"}, {{"500", "40"}, {"500.5", "41"}, {"501", "42"}});
        const std::string out = dir.file("templ.las");
        ASSERT_TRUE(t.write(out, test::asciiFixture("template.las")).ok());
        const std::vector<std::string> lines = fileLines(out);
        EXPECT_EQ(lineStarting(lines, " STRT"), c.strt);
        const std::string step = std::string(" STEP.") + c.unit + " ";
        const std::string dept = std::string(" DEPT.") + c.unit + " ";
        EXPECT_EQ(lineStarting(lines, " STEP").substr(0, step.size()), step);
        EXPECT_EQ(lineStarting(lines, " DEPT").substr(0, dept.size()), dept);
        expectCheckerClean(dir, out, true);
    }
}

TEST(GridToLas, ACancelOrAFailedWriteLeavesNoFileUnderTheTargetName)
{
    ScratchDir dir;
    Rows rows;
    // 500 rows make the write pump events at least once, which gives the cancel below a chance to
    // happen.
    for (int k = 0; k < 500; ++k)
        rows.push_back({std::to_string(1000 + k), "1"});
    {
        Tab t;
        fillGrid(t.grd, {"DEPT", "GR"}, {"FT", ""}, rows);
        // Every pump sets the cancel flag; the write must return cancelled and clear the flag
        // again.
        t.pump.onEvents = [&] { t.state.userCancelled = true; };
        const std::string out = dir.file("cancelled.las");
        writeFile(out, "an older file");
        const core::Result r = t.write(out);
        EXPECT_TRUE(r.cancelled());
        EXPECT_FALSE(t.state.userCancelled);
        EXPECT_GE(t.pump.calls, 1);
        EXPECT_EQ(readFile(out), "an older file");
        EXPECT_EQ(dir.entryCount(), 1);
        EXPECT_TRUE(t.dialogs.calls().empty());
    }
    {
        Tab t;
        fillGrid(t.grd, {"DEPT", "GR"}, {"FT", ""}, rows);
        // The folder does not exist, so the write fails with the system's reason and the path, and
        // no folder is created.
        const std::string out = dir.file("no-such-folder/new.las");
        const core::Result r = t.write(out);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(t.messages(), std::vector<std::string>{
                                    "Corvalet|The file could not be written: No such file or directory (" + out + ")"});
        EXPECT_EQ(dir.entryCount(), 1);
    }
    {
        // A file system that fills up part way through.
        Tab t;
        fillGrid(t.grd, {"DEPT", "GR"}, {"FT", ""}, rows);
        // Reuses the name that already holds "an older file" from the first block.
        const std::string out = dir.file("cancelled.las");
        // 4096 bytes is less than the 500 rows need, so the write fails part way, yet the older
        // file must survive whole.
        core::test::FileSizeLimit limit(4096);
        EXPECT_TRUE(t.write(out).failed());
        EXPECT_EQ(readFile(out), "an older file");
        EXPECT_EQ(dir.entryCount(), 1);
    }
}

TEST(GridToLas, GenericHeaderForEachCountry)
{
    core::AppState state;
    state.country = "canada";
    // The depth unit given here turns up in the generic header's items, such as "STEP .M" and
    // "STRT .FT".
    const std::string canada = buildGenericLasHeader(state, "M");
    state.country = "Other";
    const std::string other = buildGenericLasHeader(state, "FT");
    const std::string head = "~Version Information\r\n"
                             " VERS.             2.00                :CWLS LOG ASCII STANDARD - VERSION 2.00\r\n"
                             " WRAP.             NO                  :One line per depth step\r\n";
    EXPECT_EQ(canada.substr(0, head.size()), head);
    EXPECT_NE(canada.find("\r\n STEP .M             0.5                                :STEP LENGTH\r\n"),
              std::string::npos);
    EXPECT_NE(other.find("\r\n STRT .FT           100.00000                            :START DEPTH\r\n"),
              std::string::npos);
    // The "canada" country setting, given in lower case, gets PROV, UWI and LIC. Any other setting
    // gets STAT, CNTY, CTRY and API instead, and neither set appears in the other header.
    for (const char* item : {" PROV .", " UWI  .", " LIC  ."}) {
        EXPECT_NE(canada.find(item), std::string::npos) << item;
        EXPECT_EQ(other.find(item), std::string::npos) << item;
    }
    for (const char* item : {" STAT .", " CNTY .", " CTRY .", " API  ."}) {
        EXPECT_EQ(canada.find(item), std::string::npos) << item;
        EXPECT_NE(other.find(item), std::string::npos) << item;
    }
    const std::string last = " SRVC .         Kestrovander Pellorim                 :SERVICE COMPANY";
    // The SRVC item is the header's last line, with no line end after it.
    EXPECT_EQ(other.substr(other.size() - last.size()), last);
}

} // namespace
} // namespace corvalet::engine

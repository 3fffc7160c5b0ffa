// The new LAS file end to end: inputs composed through the editor, written by the combine run,
// compared with golden files and read back by the project's readers and checker.
#include "CombineTestSupport.h"

#include "core/HeaderLines.h"
#include "core/SectionReaders.h"
#include "core/Table.h"
#include "manipulate/Editor.h"
#include "manipulate/HeaderGrids.h"
#include "platform/Files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace corvalet::engine::test {
namespace {

namespace MsgResult = platform::MsgResult;
using Combine = CombineFixture;

// Reads the value of the item `mnemonic` in the section whose letter is `section`, trimmed of
// blanks. The status and unit that getHeaderItem also fills are thrown away, so the tests compare
// the value alone.
std::string item(const std::string& path, const char* mnemonic, const char* section)
{
    std::string status;
    std::string unit;
    return std::string(platform::trimBlanks(core::getHeaderItem(path, mnemonic, section, status, unit)));
}

// Counts the dialogs whose title matches exactly, over every call the scripted dialogs have
// recorded since they were last cleared; the count is 0 when no box with that title was shown.
int callsTitled(const platform::ScriptedDialogs& dialogs, std::string_view title)
{
    int n = 0;
    for (const platform::DialogCall& call : dialogs.calls())
        n += call.title == title ? 1 : 0;
    return n;
}

// Worked range: 1000 to 1006 ft at 0.5 ft is (1006 - 1000) / 0.5 + 1 = 13 rows. Rows 1-6
// (1000-1002.5) come from input 1 and rows 7-13 (1003-1006) from input 2.
TEST_F(Combine, TwoInputsSplicedMakeTheGoldenFile)
{
    loadSpliceInputs();
    splice();
    // The ~O text mixes LF, CR LF and lone CR line ends and ends in an empty line, so the golden
    // file fixes how each kind of line end is written out.
    editor->otherSectionText().setText(
        "Spliced from the upper and lower runs.\n# NOTE: the lower run was logged wrapped\r\n"
        "# checked by hand\rSee ~A for the samples\r\n\r\n");
    const std::string out = dir.file("spliced.las");
    const core::Result r = run(out);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_FALSE(needTvd);
    // The lower run, one foot apart, fills the rows between its samples at the new file's half
    // foot: the user is told, since those values are not the run's own.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, kInputNotesTitle);
    EXPECT_EQ(dialogs.calls()[0].text,
              "lower-run.las, whose depths lie 1 FT apart, was read at the new file's finer step of 0.5 FT: the rows "
              "between its samples were filled along straight lines from one sample to the next.");
    expectGolden(out, "spliced.las");
    expectCheckerClean(out);

    // The project's readers read it back whole: its range, its items and every sample.
    const ReadBack back = readBack(out, 2);
    // The scan of the written header must give the whole spliced range, not that of either input.
    EXPECT_DOUBLE_EQ(back.info.strt, 1000);
    EXPECT_DOUBLE_EQ(back.info.stop, 1006);
    EXPECT_DOUBLE_EQ(back.info.step, 0.5);
    EXPECT_DOUBLE_EQ(back.info.firstDataDepth, 1000);
    EXPECT_DOUBLE_EQ(back.info.lastDataDepth, 1006);
    EXPECT_EQ(back.info.wrapText, "NO");
    EXPECT_EQ(item(out, "COMP", "W"), "NORTHWIND RESOURCES");
    EXPECT_EQ(item(out, "UWI", "W"), "100072203112W400");
    EXPECT_EQ(item(out, "VERS", "V"), "2.00");
    // The NULL is written with the five decimals of the header's number format, not as the user
    // typed it.
    EXPECT_EQ(item(out, "NULL", "W"), "-999.25000");
    core::TextTable curves;
    // readCurveSection returns 3 entries: the depth index plus GR and RHOB. Cells are addressed as
    // (column, row), with column 0 the mnemonic, column 1 the unit and row 0 the depth.
    ASSERT_EQ(core::readCurveSection(curves, out, 'C'), 3);
    EXPECT_EQ(curves(0, 1), "GR");
    EXPECT_EQ(curves(1, 2), "G/C3");
    // GR at 1003.5 ft is 66, halfway along the straight line from 62 at 1003 to 70 at 1004. That
    // is the filling the note describes; the N at row 3 is input 1's own missing sample at 1001.
    const std::vector<double> gr{45.12, 47.8, N, 52.25, 60, 58.125, 62, 66, 70, 68, 66, 65, 64};
    // The lower run's own NULL at 1004 stays a missing sample, with the rows either side of it.
    const std::vector<double> rhob{2.351, 2.362, 2.37, 2.415, 2.44, 2.438, 2.45, N, N, N, 2.51, 2.5, 2.49};
    // Row 0 of the matrix is not a depth step; rows 1..13 map to 1000 + 0.5 * (row - 1) ft.
    for (int row = 1; row <= 13; ++row) {
        SCOPED_TRACE(row);
        // Channel 0 is the first curve after the index, GR; channel 1 is RHOB, since readBack was
        // asked for 2 curves.
        EXPECT_DOUBLE_EQ(back.samples(0, row), gr[std::size_t(row - 1)]);
        EXPECT_DOUBLE_EQ(back.samples(1, row), rhob[std::size_t(row - 1)]);
    }
}

// The data width is the least width of a column: a value wider than it widens its own column,
// keeps every digit and its sign, and is no reason for a message.
TEST_F(Combine, AValueWiderThanTheDataWidthWidensItsColumnAndKeepsItsDigits)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/wide-values.las")));
    state.dataWidth = 13;
    state.dataDecimals = 5;
    const std::string out = dir.file("wide.las");
    ASSERT_TRUE(run(out).ok());
    expectGolden(out, "width13-decimals5.las");
    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only when the list is not empty.
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().title;
    // The depth and RHOB columns are 13 wide; GR's widest values take 13 characters and a blank.
    const std::vector<std::string> lines = fileLines(out);
    // Every data line after the ~A title must be 13 + 14 + 13 = 40 characters: the depth, GR
    // widened by one blank, then RHOB.
    for (auto it = std::find(lines.begin(), lines.end(), "~A") + 1; it < lines.end(); ++it)
        EXPECT_EQ(it->size(), 40u) << *it;
    // Both wide GR values, one positive and one negative, are 13 characters long and keep all five
    // decimals. The blank in front of each is the one that widens their column.
    EXPECT_EQ(lines[lines.size() - 4], "   1001.00000 1234567.50000      2.37000");
    EXPECT_EQ(lines[lines.size() - 2], "   1002.00000 -999999.99990      2.44000");
    // sampleAt parses the written fields back, so no digit was lost to the column width.
    EXPECT_DOUBLE_EQ(sampleAt(out, 1001, 2), 1234567.5);
    EXPECT_DOUBLE_EQ(sampleAt(out, 1002, 2), -999999.9999);
    expectCheckerClean(out);
}

// A step with more decimals than the data's, or with float noise, never makes a value narrower:
// the step is written as the decimal it stands for, and a column the decimals widen is widened.
TEST_F(Combine, AStepsDecimalsNeverMaskAValue)
{
    // Each case gives an input whose step has more decimals than the data, or float noise, plus
    // what the run must write and the decimals it must end with.
    const struct {
        const char* fixture;
        const char* step;         // ~W STEP as written
        int decimals;             // of the data
        std::vector<double> tens; // at each depth
        const char* firstLine;
    } cases[] = {
        {"engine/twelfth-foot.las",
         "0.0833333",
         7,
         {12050, 12051.5, 12049, 12052, 12050.5},
         " 2000.0000000 12050.0000000"},
        {"engine/float-step.las", "0.15240", 5, {23050, 23051, 23052, 23053, 23054}, "    800.00000  23050.00000"},
    };
    // Each case opens the editor again, loads its own fixture and resets width and decimals, so no
    // case inherits the last one's state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture(c.fixture)));
        state.dataWidth = 13;
        state.dataDecimals = 5;
        const std::string out = dir.file("step-decimals.las");
        ASSERT_TRUE(run(out).ok());
        // The step is compared as text: it must read as the short decimal it stands for, not as a
        // long binary expansion.
        EXPECT_EQ(item(out, "STEP", "W"), c.step);
        const std::vector<std::string> lines = fileLines(out);
        const auto data = std::find(lines.begin(), lines.end(), "~A");
        ASSERT_NE(data, lines.end());
        // Worked case: "0.0833333" has 7 decimals, so data decimals rise from 5 to 7.
        // 12050.0000000 then fills all 13 characters, and its column widens to 14 to keep a blank
        // before it.
        EXPECT_EQ(*(data + 1), c.firstLine);
        const std::vector<double> depths = writtenDepths(out);
        ASSERT_EQ(depths.size(), 5u);
        for (std::size_t i = 0; i < depths.size(); ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, depths[i], 2), c.tens[i]);
        // The run itself raises state.dataDecimals to the step's decimals (7 for the twelfth
        // foot). For 0.15240 it stays at 5.
        EXPECT_EQ(state.dataDecimals, c.decimals);
        expectCheckerClean(out);
    }
}

TEST_F(Combine, TabAndCommaDelimitTheDataOfAPlainAsciiFile)
{
    const struct {
        const char* separator;
        const char* golden;
    } cases[] = {{"Tab", "plain-tab.txt"}, {"Comma", "plain-comma.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
        // Ticking the plain-ASCII row makes the run write a delimited text file. The header style
        // and separator come from two more cells of the same row.
        checkPrd(prdRow::PlainAscii, true);
        settingsGrid().setText(prdRow::PlainAscii, manipulate::kPrdAsciiHeaderCol, "MNEM.UNIT");
        settingsGrid().setText(prdRow::PlainAscii, manipulate::kPrdAsciiSeparatorCol, c.separator);
        const std::string out = dir.file(c.golden);
        ASSERT_TRUE(run(out).ok());
        expectGolden(out, c.golden);
    }
}

// Each style differs only in the lines before the data; the data lines that follow are the same in
// every case.
TEST_F(Combine, TheFourPlainAsciiHeaderStyles)
{
    const struct {
        const char* style;
        const char* golden;
        int headerLines;
    } cases[] = {
        {"No Header", "plain-no-header.txt", 0},
        {"MNEM", "plain-mnem.txt", 1},
        {"MNEM.UNIT", "plain-mnem-unit.txt", 1},
        {"One line each", "plain-one-line-each.txt", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
        checkPrd(prdRow::PlainAscii, true);
        settingsGrid().setText(prdRow::PlainAscii, manipulate::kPrdAsciiHeaderCol, c.style);
        settingsGrid().setText(prdRow::PlainAscii, manipulate::kPrdAsciiSeparatorCol, "Space");
        const std::string out = dir.file(c.golden);
        ASSERT_TRUE(run(out).ok());
        expectGolden(out, c.golden);
        const std::vector<std::string> lines = fileLines(out);
        // upper-run.las has (1002.5 - 1000) / 0.5 + 1 = 6 depth steps, so the file holds six data
        // lines after 0, 1 or 2 header lines.
        ASSERT_EQ(lines.size(), std::size_t(6 + c.headerLines));
        // With the Space separator, each field is right-aligned in the fixture's 10-character
        // width with 4 decimals, so the first data line is three 10-wide fields.
        EXPECT_EQ(lines[std::size_t(c.headerLines)], " 1000.0000   45.1200    2.3510") << "fixed columns for Space";
    }
    // Any other style gives one empty line.
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    checkPrd(prdRow::PlainAscii, true);
    // An unknown header style, with no separator set, still writes the data but puts one empty
    // line before it.
    settingsGrid().setText(prdRow::PlainAscii, manipulate::kPrdAsciiHeaderCol, "Fancy");
    const std::string out = dir.file("plain-other.txt");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(fileLines(out).front(), "");
    // That is one empty line plus the six data lines.
    EXPECT_EQ(fileLines(out).size(), 7u);
}

TEST_F(Combine, WrappedDataPutTheDepthAloneAndNoLineOver80)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/five-logs.las")));
    state.dataWidth = 16;
    state.dataDecimals = 4;
    setPrd(prdRow::Wrap, "Yes");
    const std::string out = dir.file("wrapped.las");
    ASSERT_TRUE(run(out).ok());
    // The depth plus five curves at width 16 take 96 characters, more than one line, so no
    // question about unneeded wrap is asked.
    EXPECT_EQ(callsTitled(dialogs, kWrapUnnecessaryTitle), 0) << "six fields of 16 need more than a line";
    expectGolden(out, "wrapped.las");
    const std::vector<std::string> lines = fileLines(out);
    const auto data = std::find(lines.begin(), lines.end(), "~A") + 1;
    // Five depth steps, each laid out as the depth alone, then 4 × 16 = 64 characters (five would
    // be 80, past 78), then the last value.
    ASSERT_EQ(lines.end() - data, 5 * 3) << "three lines per depth step: the depth, four values, one";
    for (auto it = data; it != lines.end(); it += 3) {
        EXPECT_EQ(it->size(), 16u) << *it;
        EXPECT_EQ(platform::trimBlanks(*it).find(' '), std::string_view::npos) << "the depth alone: " << *it;
        EXPECT_EQ((it + 1)->size(), 64u);
        EXPECT_EQ((it + 2)->size(), 16u);
    }
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(item(out, "WRAP", "V"), "YES");
    expectCheckerClean(out);
    const ReadBack back = readBack(out, 5);
    EXPECT_EQ(back.info.wrapText, "YES");
    // Channel 4 is the fifth curve and row 5 the fifth depth step, so the last value of the last
    // wrapped step is read back across its line break.
    EXPECT_DOUBLE_EQ(back.samples(4, 5), 8.7);
}

// A column a wide value widens takes its width on the wrapped lines too: every step is laid out
// alike, as many values on a line as fit in 78 columns.
TEST_F(Combine, AWidenedColumnKeepsWrappedLinesWithin80)
{
    open();
    // Builds a six-curve input from wide-values.las. Four curve lines go in just before
    // ~PARAMETER, and four more values are appended to every data line.
    std::string text = core::test::readFile(std::string(CORVALET_FIXTURES) + "/engine/wide-values.las");
    const std::size_t curves = text.find("~PARAMETER");
    text.insert(curves, " CALI.IN                                  : CALIPER\r\n"
                        " DT  .US/F                                : SONIC\r\n"
                        " NPHI.V/V                                 : NEUTRON\r\n"
                        " SP  .MV                                  : SPONTANEOUS POTENTIAL\r\n");
    std::string data = text.substr(text.find("~A"));
    // Keeps everything before ~A and then the ~A title line itself with its CR LF. The loop below
    // copies each data line with the four new values added.
    std::string wide = text.substr(0, text.find("~A")) + data.substr(0, data.find("\r\n") + 2);
    for (std::size_t p = data.find("\r\n") + 2; p < data.size();) {
        const std::size_t end = data.find("\r\n", p);
        wide += data.substr(p, end - p) + "    8.5    90.0    0.25    -12.0\r\n";
        p = end + 2;
    }
    const std::string input = dir.file("six-logs.las");
    core::test::writeFile(input, wide);
    ASSERT_TRUE(editor->loadSlot(0, input));
    state.dataWidth = 13;
    state.dataDecimals = 5;
    setPrd(prdRow::Wrap, "Yes");
    const std::string out = dir.file("wrapped-wide.las");
    ASSERT_TRUE(run(out).ok());
    const std::vector<std::string> lines = fileLines(out);
    const auto first = std::find(lines.begin(), lines.end(), "~A") + 1;
    // Six depth steps of three lines each: the depth alone, five values, then SP.
    ASSERT_EQ(lines.end() - first, 6 * 3) << "the depth, five values (one of them 14 wide), one";
    for (auto it = first; it != lines.end(); it += 3) {
        EXPECT_EQ(it->size(), 13u) << *it;
        // 14 for the widened GR plus 4 × 13 gives 66 characters. A sixth value would reach 79,
        // past 78, so SP goes on its own line.
        EXPECT_EQ((it + 1)->size(), 66u) << *(it + 1);
        EXPECT_EQ((it + 2)->size(), 13u) << *(it + 2);
    }
    // first + 7 is the value line of the third step (2 × 3 + 1), the step holding the wide GR
    // value.
    EXPECT_EQ(*(first + 7), " 1234567.50000      2.37000      8.50000     90.00000      0.25000");
    expectCheckerClean(out);
    const ReadBack back = readBack(out, 6);
    // Row 3 of channel 0 is that same wide value. Channel 5 is SP, the last appended curve, which
    // sits on the third line of each step.
    EXPECT_DOUBLE_EQ(back.samples(0, 3), 1234567.5);
    EXPECT_DOUBLE_EQ(back.samples(5, 3), -12);
}

TEST_F(Combine, WrapThatIsNotNeededIsAskedAboutAndNoWritesOneLinePerStep)
{
    for (const int answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer);
        open();
        // Cleared on each pass so that calls()[0] is the wrap question of this run alone.
        dialogs.clearCalls();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
        setPrd(prdRow::Wrap, "Yes");
        // The scripted answer given to the question about unneeded wrap; No and Yes are both
        // tried.
        dialogs.answerMsg(answer);
        const std::string out = dir.file("wrap-question.las");
        ASSERT_TRUE(run(out).ok());
        ASSERT_EQ(callsTitled(dialogs, kWrapUnnecessaryTitle), 1);
        EXPECT_EQ(dialogs.calls()[0].text, wrapUnnecessaryText(2, 10));
        const std::vector<std::string> lines = fileLines(out);
        // Answering No sets the grid's wrap cell back to No and writes one line per step. Yes
        // keeps the wrap, so the last step is the depth alone followed by its values.
        if (answer == MsgResult::No) {
            EXPECT_EQ(settingsGrid().text(prdRow::Wrap, kPrdSettingCol), "No");
            EXPECT_EQ(item(out, "WRAP", "V"), "NO");
            EXPECT_EQ(lines.back(), " 1002.5000   58.1250    2.4380");
        } else {
            EXPECT_EQ(item(out, "WRAP", "V"), "YES");
            EXPECT_EQ(lines[lines.size() - 2], " 1002.5000");
            EXPECT_EQ(lines.back(), "   58.1250    2.4380");
        }
        expectCheckerClean(out);
    }
}

TEST_F(Combine, TheNullOfTheUsersChoiceIsWrittenForEveryMissingSample)
{
    loadSpliceInputs();
    splice();
    // The user's NULL replaces the -999.25 that splice() set.
    setPrd(prdRow::Null, "-99999");
    const std::string out = dir.file("own-null.las");
    ASSERT_TRUE(run(out).ok());
    expectGolden(out, "user-null.las");
    // The header carries the chosen NULL in the header's five-decimal format.
    EXPECT_EQ(item(out, "NULL", "W"), "-99999.00000");
    expectCheckerClean(out);
    const ReadBack back = readBack(out, 2);
    // Row 3 is 1001 ft, where input 1's GR is missing. The written -99999 must read back as the
    // internal null, compared exactly.
    EXPECT_EQ(back.samples(0, 3), N) << "read back as the missing sample it stands for";
}

TEST_F(Combine, DeepToShallowWritesTheRowsFromTheBottomUp)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    // Deep to Shallow swaps STRT and STOP and makes STEP negative, so the last data line is the
    // shallowest depth.
    setPrd(prdRow::Direction, "Deep to Shallow");
    const std::string out = dir.file("upward.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(item(out, "STRT", "W"), "1002.5000");
    EXPECT_EQ(item(out, "STOP", "W"), "1000.0000");
    EXPECT_EQ(item(out, "STEP", "W"), "-0.50000");
    const std::vector<std::string> lines = fileLines(out);
    EXPECT_EQ(lines.back(), " 1000.0000   45.1200    2.3510");
    expectCheckerClean(out);
}

TEST_F(Combine, TheSectionsFollowTheSectionGridAndAnExcludedOneIsLeftOut)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    // Row 1 holds each section's title and row 2 its include check box. Column 0 is skipped by the
    // loop.
    platform::Grid& ord = editor->sectionOrderGrid();
    // ~P before ~C, ~O excluded.
    ASSERT_TRUE(ord.userMoveColumn(4, 3));
    for (int c = 1; c < ord.cols(); ++c)
        if (ord.cellData(1, c) == "~O")
            ord.setCheckState(2, c, platform::CheckState::Unchecked);
    const std::string out = dir.file("ordered.las");
    ASSERT_TRUE(run(out).ok());
    std::vector<std::string> titles;
    for (const std::string& line : fileLines(out))
        if (!line.empty() && line[0] == '~')
            titles.push_back(line.substr(0, 2));
    EXPECT_EQ(titles, (std::vector<std::string>{"~V", "~W", "~P", "~C", "~A"}));
    expectCheckerClean(out);
}

// Applying a filter when processing makes the run take the ~W items from the well grid, with its
// edits and hidden rows. The file given is never opened here.
TEST_F(Combine, TheWellSectionComesFromTheGridWhenAFilterIsApplied)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    platform::Grid& frd = editor->filterGrid();
    frd.setText(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile, dir.file("some.fil"));
    frd.setCheckState(manipulate::kFrdSettingsRow, manipulate::frdCol::ApplyWhenProcessing,
                      platform::CheckState::Checked);
    platform::Grid& wrd = editor->wellGrid();
    // A changed value in row 5 must reach the file.
    wrd.setText(5, manipulate::headerCol::Value, "EDITED IN THE GRID");
    wrd.setRowHidden(6, true);
    // Taken before the run, since the hidden row's mnemonic is what must be missing from the file.
    const std::string hiddenMnem = wrd.text(6, manipulate::headerCol::Mnem);
    const std::string out = dir.file("from-grid.las");
    ASSERT_TRUE(run(out).ok());
    const std::vector<std::string> lines = fileLines(out);
    const auto w = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("~W", 0) == 0; });
    ASSERT_NE(w, lines.end());
    EXPECT_EQ(*(w + 1), "") << "the title is followed by one empty line";
    EXPECT_EQ(item(out, wrd.text(5, manipulate::headerCol::Mnem).c_str(), "W"), "EDITED IN THE GRID");
    EXPECT_EQ(item(out, hiddenMnem.c_str(), "W"), "") << "a hidden row never reaches the file";
    EXPECT_EQ(item(out, "STRT", "W"), "1000.0000");
    EXPECT_EQ(item(out, "STEP", "W"), "0.50000");
}

TEST_F(Combine, DepthsAreWrittenInTheDepthUnitChosen)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    // The inputs are in feet; the new file is to be in metres at the metre step of the choice.
    setPrd(prdRow::DepthUnits, "M");
    // The rate text gives feet with its metre equivalent in parentheses; the run writes the step
    // as 0.15240 m.
    setPrd(prdRow::SampleRate, " 0.5    f ( 0.1524 m)");
    const std::string out = dir.file("metres.las");
    ASSERT_TRUE(run(out).ok());
    // 1000 ft × 0.3048 = 304.8 m and 1002.5 ft × 0.3048 = 305.562 m.
    EXPECT_EQ(item(out, "STRT", "W"), "304.8000");
    EXPECT_EQ(item(out, "STOP", "W"), "305.5620");
    EXPECT_EQ(item(out, "STEP", "W"), "0.15240");
    const std::vector<std::string> lines = fileLines(out);
    // lines.size() - 5 is the second of six data lines: 1000.5 ft × 0.3048 = 304.9524 m.
    EXPECT_EQ(lines[lines.size() - 5], "  304.9524   47.8000    2.3620");
    core::TextTable curves;
    ASSERT_EQ(core::readCurveSection(curves, out, 'C'), 3);
    // The unit cell of the depth curve's row.
    EXPECT_EQ(curves(1, 0), "M");
    expectCheckerClean(out);
}

// A folder that nothing may be written into, even by the super-user: read-only and, where the
// file system allows it, immutable.
class ReadOnlyFolder {
public:
    // Leaves the owner only read and search rights. The effective user 0 ignores those bits, so
    // for it the immutable flag is tried as well.
    explicit ReadOnlyFolder(std::string path) : m_path(std::move(path))
    {
        std::filesystem::create_directories(m_path);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (::geteuid() == 0)
            m_immutable = setImmutable(true);
    }
    // Clears the immutable flag first, because an immutable directory's permissions cannot be
    // changed. It then gives the owner full rights back so the scratch folder can be removed.
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            setImmutable(false);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Probes by creating a file. On success it removes the probe again, so a writable folder is
    // still left empty.
    [[nodiscard]] bool writable() const
    {
        const std::string probe = m_path + "/probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

private:
    // Reads the inode flags, then sets or clears FS_IMMUTABLE_FL. It returns false if the folder
    // cannot be opened or either ioctl fails, for example on a file system without the flag or
    // without the needed privilege.
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::string m_path;
    // True only when the flag was set, so the destructor clears only what the constructor set.
    bool m_immutable = false;
};

TEST_F(Combine, ARunOntoAReadOnlyFolderFailsWithAMessageAndLeavesNothing)
{
    loadSpliceInputs();
    splice();
    const std::string folder = dir.file("locked");
    const ReadOnlyFolder locked(folder);
    // Some setups still let the test's user write, and then the failure cannot be provoked.
    if (locked.writable())
        GTEST_SKIP() << "this file system lets the test's user write into a read-only folder";
    const std::string out = folder + "/new.las";
    const core::Result r = run(out);
    EXPECT_EQ(r.outcome, core::Outcome::Failed);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    // The single box shown is the run's own error text, built from the returned result.
    EXPECT_EQ(dialogs.calls()[0].text, runErrorText(r));
    EXPECT_NE(r.message.find(out), std::string::npos) << r.message;
    // Nothing may be left behind in the folder: no new file and no partial file.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// An earlier new file the user write-protected stays as it is, and the message says why in one
// sentence that names the file once.
TEST_F(Combine, AWriteProtectedEarlierFileStaysAndTheMessageSaysItIsReadOnly)
{
    loadSpliceInputs();
    splice();
    const std::string out = dir.file("kept.las");
    core::test::writeFile(out, "the earlier file");
    std::filesystem::permissions(out, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
    const core::Result r = run(out);
    // Write access is given back right after the run, before the checks.
    std::filesystem::permissions(out, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(r.outcome, core::Outcome::Failed);
    // The whole message is one sentence that names the file once and gives the read-only reason.
    EXPECT_EQ(r.message, "The new file " + out + " could not be written: " + platform::kReadOnlyReason + ".");
    EXPECT_EQ(core::test::readFile(out), "the earlier file");
}

TEST_F(Combine, AFullDiskLeavesNoFileAndTheEarlierOneAsItWas)
{
    loadSpliceInputs();
    splice();
    const std::string out = dir.file("full.las");
    core::test::writeFile(out, "the earlier file");
    {
        // The limit holds only inside this block, so the earlier file is read back without it.
        const core::test::FileSizeLimit limit(600);
        const core::Result r = run(out);
        EXPECT_EQ(r.outcome, core::Outcome::Failed);
    }
    EXPECT_EQ(core::test::readFile(out), "the earlier file");
    // The scratch folder holds three entries: the two copied inputs and the earlier full.las. No
    // partial or extra file is left.
    EXPECT_EQ(dir.entryCount(), 3);
}

} // namespace
} // namespace corvalet::engine::test

/*
 * Tests the editor's survey (TVD), conversion and section-order tabs by opening a headless editor
 * through EditorFixture and driving it as a user would: typing cells, clicking buttons, loading
 * wells into slots and answering scripted dialogs. Assertions read back grid text, the shared
 * AppState (tvdTable, asciiInputFile), the in-memory settings and the recorded dialog calls.
 * Several tests connect to surveyChanged and count its emissions to check that a user action
 * reports a change exactly once, or not at all when it fails or is cancelled.
 */
#include "EditorTestSupport.h"
#include "core/SectionGrid.h"
#include "manipulate/Inclinometry.h"
#include "platform/Numbers.h"

namespace corvalet::manipulate {
namespace {

using platform::CheckState;
using platform::DialogKind;
using test::EditorFixture;
namespace MsgResult = platform::MsgResult;

using EditorTabs = EditorFixture;

// Writes cells into one row starting at column 1, so cells[0] lands in column 1 and column 0 is
// untouched; put(g, 2, {"1000", "1000", "0", "0"}) fills columns 1 to 4 of row 2.
void put(platform::Grid& trd, int row, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        trd.setText(row, int(i) + 1, cells[i]);
}

TEST_F(EditorTabs, TheTvdAndConversionTabsTakeTheDepthUnitOfTheLoadedWells)
{
    // Each case gives the country set before opening, the wells loaded into slots 0, 1, ...,
    // whether a station row is typed first, and the unit text expected in the survey grid and in
    // the conversion grid's depth column, which spell feet differently ("F" against "FT").
    const struct Case {
        const char* name;
        const char* country;
        std::vector<const char*> wells;
        bool surveyTyped;
        const char* tvdUnit;
        const char* grdUnit;
    } cases[] = {
        {"metric wells under the default country", "Other", {"las20.las", "sections.las"}, false, "M", "M"},
        {"feet wells under Canada", "Canada", {"five-curves.las", "las12.las"}, false, "F", "FT"},
        // Wells in two units name no unit: the tabs keep what they had.
        {"metres, then feet", "Other", {"las20.las", "las12.las"}, false, "M", "M"},
        {"feet, then metres", "Canada", {"las12.las", "las20.las"}, false, "F", "FT"},
        {"a survey typed before keeps its unit", "Other", {"las20.las"}, true, "F", "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.country = c.country;
        Editor& e = open();
        // A typed station gives the survey data before any well loads; the last case expects that
        // survey to keep "F" although a metric well follows.
        if (c.surveyTyped)
            put(e.surveyGrid(), kTrdFirstStationRow, {"1100.00", "", "2.50", "45.00"});
        for (std::size_t k = 0; k < c.wells.size(); ++k)
            ASSERT_TRUE(e.loadSlot(int(k), fixture(c.wells[k])));
        // The expected option value is 1 when the unit is "M" and 0 otherwise.
        EXPECT_EQ(e.surveyUnitOption().value(), std::string(c.tvdUnit) == "M" ? 1 : 0);
        EXPECT_EQ(e.surveyGrid().text(kTrdUnitRow, trdCol::MD), c.tvdUnit);
        EXPECT_EQ(e.surveyGrid().text(kTrdUnitRow, trdCol::TVD), c.tvdUnit);
        EXPECT_EQ(e.conversionGrid().text(kGrdUnitRow, kGrdDepthCol), c.grdUnit);
        // Unloading ends the case's window; the next open() builds a new Editor and replaces the
        // fixture's one.
        host.unload(e);
    }
}

TEST_F(EditorTabs, AConversionGridHoldingATableKeepsItsDepthUnit)
{
    Editor& e = open();
    // Growing the grid past its header rows and typing a sample gives it a table, which is
    // expected to keep the default "FT" when the metric well loads.
    e.conversionGrid().setRows(kGrdFirstSampleRow + 2);
    e.conversionGrid().setText(kGrdFirstSampleRow, 1, "100");
    ASSERT_EQ(e.conversionGrid().text(kGrdUnitRow, kGrdDepthCol), "FT");
    ASSERT_TRUE(e.loadSlot(0, fixture("las20.las")));
    EXPECT_EQ(e.conversionGrid().text(kGrdUnitRow, kGrdDepthCol), "FT");
    // A unit typed by hand is the user's too.
    e.conversionGrid().setRows(kGrdHeaderRows);
    e.conversionGrid().setText(kGrdUnitRow, kGrdDepthCol, "S");
    ASSERT_TRUE(e.loadSlot(1, fixture("las20.las")));
    EXPECT_EQ(e.conversionGrid().text(kGrdUnitRow, kGrdDepthCol), "S");
}

TEST_F(EditorTabs, SectionOrderGridAnswersTheUser)
{
    Editor& e = open();
    // Row 1 of the filled grid carries each section's code as cell data, "~W" in column 2 here,
    // and row 2 carries its include check.
    core::loadSectionGrid(state, e.sectionOrderGrid(), fixture("las20.las"));
    platform::Grid& ord = e.sectionOrderGrid();
    const std::string wellTitle = ord.text(1, 2);
    ASSERT_EQ(ord.cellData(1, 2), "~W");

    // Excluding ~W asks first; No keeps it.
    dialogs.answerMsg(MsgResult::No);
    // The toggle raises the confirmation, and the scripted No leaves the check set.
    ASSERT_TRUE(ord.userToggleCheck(2, 2));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Warning!");
    EXPECT_EQ(dialogs.calls()[0].text, "Choosing not to include this section, " + wellTitle +
                                           ", will produce a LAS Certification error. Proceed?");
    EXPECT_EQ(ord.checkState(2, 2), CheckState::Checked);

    // The ~A column stays where it is; other columns move and the order row follows.
    EXPECT_FALSE(ord.userMoveColumn(6, 2));
    EXPECT_FALSE(ord.userMoveColumn(3, 6));
    EXPECT_TRUE(ord.userMoveColumn(5, 1));
    EXPECT_EQ(ord.cellData(1, 1), "~O");
    EXPECT_EQ(ord.cellData(1, 6), "~A");
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(ord.text(0, c), std::to_string(c));

    // Hovering the header row shows the drag hint, and editing a row-1 cell offers the section's
    // code and names joined by "|".
    ord.userMouseMove(0, 0, 0, 3);
    EXPECT_EQ(ord.toolTipText(), "Drag header cell left or right");
    ASSERT_TRUE(ord.beginEdit(1, 1));
    EXPECT_EQ(ord.editList(), "~O|~Other|~Other Information");
    ord.cancelEdit();
}

TEST_F(EditorTabs, SurveySurvivesClosingAndReopeningTheWindow)
{
    Editor& e = open();
    // A fresh survey grid has 5002 rows with the column title in row 0 and the unit in row 1, so
    // stations start at row 2.
    EXPECT_EQ(e.surveyGrid().rows(), 5002);
    EXPECT_EQ(e.surveyGrid().text(0, 1), "MD");
    EXPECT_EQ(e.surveyGrid().text(1, 1), "F");
    put(e.surveyGrid(), 2, {"1000", "1000", "0", "0"});
    // Row 3 leaves TVD empty; with zero inclination Compute fills it with the MD, 1100, and emits
    // surveyChanged once.
    put(e.surveyGrid(), 3, {"1100", "", "0", ""});
    int changed = 0;
    const platform::Connection link = e.surveyChanged.connect([&] { ++changed; });
    e.tvdBut(tvdButton::Compute).userClick();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(e.surveyGrid().text(3, 2), "1100");

    // Unloading and showing again rebuilds the grid from the kept table, so the values return with
    // two decimals.
    host.unload(e);
    host.show(e);
    EXPECT_EQ(e.surveyGrid().text(2, 1), "1000.00");
    EXPECT_EQ(e.surveyGrid().text(3, 2), "1100.00") << "the computed column was kept in tvdTable";
}

TEST_F(EditorTabs, ImportAsksForTheFileAndKeepsIt)
{
    // A stored tvdFile inside the scratch folder is expected to steer the open dialog to that
    // folder.
    settings.saveSetting("Corvalet", "Startup", "tvdFile", dir.file("old-survey.txt"));
    Editor& e = open();
    // A unit and tie-point line, one station with inclination 1.9 and azimuth 45, then a -1 line;
    // the test expects a detection prompt and answers it with Yes so the TVD is computed at once.
    const std::string path = write("quorl.txt", "F, 1000, 1000\r\n1100, 1.9, 45\r\n-1\r\n");
    dialogs.answerFile(path);
    dialogs.answerMsg(MsgResult::Yes); // compute now
    int changed = 0;
    const platform::Connection link = e.surveyChanged.connect([&] { ++changed; });
    e.tvdBut(tvdButton::Import).userClick();
    ASSERT_GE(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.calls()[0].title, "Open Inclinometry File");
    EXPECT_EQ(dialogs.calls()[0].folder, dir.path().string());
    EXPECT_EQ(dialogs.calls()[1].title, "Quorl TVD Data File Detected!");
    double tvd = 0;
    ASSERT_TRUE(platform::strictNumber(e.surveyGrid().text(3, 2), tvd));
    EXPECT_NEAR(tvd, 1099.9816732238548, 1e-9);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(e.tvdFile(), path);
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "tvdFile", ""), path);

    // A file that cannot be read is told, and neither the table nor the setting changes.
    dialogs.clearCalls();
    dialogs.answerFile(dir.file("missing.txt"));
    e.tvdBut(tvdButton::Import).userClick();
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].text, "The inclinometry file missing.txt cannot be opened.");
    // The row still shows the station imported earlier, formatted as before.
    EXPECT_EQ(e.surveyGrid().text(3, 1), "1100.00");
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "tvdFile", ""), path);

    // Cancelling the dialog changes nothing and draws nothing anew.
    dialogs.cancelFile();
    e.tvdBut(tvdButton::Import).userClick();
    EXPECT_EQ(changed, 1) << "neither a failed read nor a cancel changed the survey";
}

TEST_F(EditorTabs, PastedSurveyByButtonAndByCtrlV)
{
    Editor& e = open();
    // The first row is split on spaces and the second on tabs, with an empty TVD between two tabs;
    // pasting starts at the current cell, row 2 column 1.
    clipboard.setText("1000 1000 0 0\n1100\t\t2.5\t90\n");
    e.surveyGrid().setRow(2);
    e.surveyGrid().setCol(1);
    e.tvdBut(tvdButton::Paste).userClick();
    EXPECT_EQ(e.surveyGrid().text(3, 3), "2.5");
    // tvdTable(0, 0) reads 2 after two station rows and 3 once a third arrives.
    EXPECT_EQ(state.tvdTable(0, 0), 2.0f);

    // A non-number in the TVD column still lets the row paste its MD.
    clipboard.setText("1200 x 3 95");
    e.surveyGrid().setRow(4);
    e.surveyGrid().setCol(1);
    // Key code 86 with the Ctrl flag is handled as Ctrl+V, and the handler returns 0 to consume
    // the key.
    EXPECT_EQ(e.surveyGrid().userKeyDown(86, platform::keys::CtrlFlag), 0);
    EXPECT_EQ(e.surveyGrid().text(4, 1), "1200");
    EXPECT_EQ(state.tvdTable(0, 0), 3.0f);
}

TEST_F(EditorTabs, UnitOptionRelabelsTheDepthColumns)
{
    Editor& e = open();
    int changed = 0;
    const platform::Connection link = e.surveyChanged.connect([&] { ++changed; });
    // Choosing option 1 relabels both the MD and TVD unit cells to "M" and reports one change.
    e.surveyUnitOption().userChoose(1);
    EXPECT_EQ(e.surveyGrid().text(1, 1), "M");
    EXPECT_EQ(e.surveyGrid().text(1, 2), "M");
    EXPECT_EQ(changed, 1);
}

TEST_F(EditorTabs, ProfileFollowsTheCurvatureOfTheSurvey)
{
    Editor& e = open();
    put(e.surveyGrid(), 2, {"1000", "950", "1.0", "10"});
    put(e.surveyGrid(), 3, {"1100", "", "2.9", "12"});
    put(e.surveyGrid(), 4, {"1200", "", "5.0", "14"});
    put(e.surveyGrid(), 5, {"1300", "", "3.0", "15"});
    put(e.surveyGrid(), 6, {"1450", "", "13.0", "15"});
    // Before Compute only the tie row carries a TVD, so the profile holds one point.
    EXPECT_EQ(surveyProfile(e.surveyGrid()).size(), 1u) << "only the tie point has a TVD before the computation";
    ASSERT_TRUE(buildTVDTable(e.inclinometryTab()));
    const std::vector<ProfilePoint> points = surveyProfile(e.surveyGrid());
    ASSERT_EQ(points.size(), 5u);
    // By hand: each step adds f x sin(m) x (MD2 - MD1), f and m as for the TVD.
    const double departures[] = {0, 3.4025762722834307, 10.290775744415459, 17.26606310086563, 38.11552431270273};
    const double tvds[] = {950, 1049.9375110712158, 1149.6943819675594, 1249.4457229001416, 1397.7974746944294};
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].departure, departures[i], 1e-9);
        EXPECT_NEAR(points[i].tvd, tvds[i], 1e-9);
    }
    // The last point's MD is the last station's MD, 1450.
    EXPECT_EQ(points[4].md, 1450);

    // A vertical well goes straight down.
    put(e.surveyGrid(), 2, {"1000", "950", "0", "0"});
    // With every inclination zero, each point has departure 0 and a TVD that grows one for one
    // with MD; MD 1300 gives 950 + 300 = 1250.
    for (int r = 3; r <= 6; ++r)
        e.surveyGrid().setText(r, 3, "0");
    ASSERT_TRUE(buildTVDTable(e.inclinometryTab()));
    for (const ProfilePoint& p : surveyProfile(e.surveyGrid())) {
        EXPECT_EQ(p.departure, 0);
        EXPECT_EQ(p.tvd, 950 + (p.md - 1000));
    }
    // Clearing the tie row's inclination leaves no profile at all, not even the tie point.
    e.surveyGrid().setText(2, 3, "");
    EXPECT_TRUE(surveyProfile(e.surveyGrid()).empty());
}

TEST_F(EditorTabs, ConversionButtonsFillTheGridAndAllowEditing)
{
    Editor& e = open();
    EXPECT_EQ(e.delimiterOption().value(), 3) << "Auto";
    // Two tab-separated lines grow the grid to 6 rows, with the second line's second field in row
    // 5.
    clipboard.setText("100\t1\r\n101\t2\r\n");
    e.asciiClipboardButton().userClick();
    EXPECT_EQ(e.conversionGrid().rows(), 6);
    EXPECT_EQ(e.conversionGrid().text(5, 2), "2");
    EXPECT_TRUE(toolEnabled("ID_EditLAS"));
    EXPECT_TRUE(e.editLasButton().enabled());

    const std::string table = write("table.txt", "1,2,3\r\n4,5,6\r\n");
    dialogs.answerFile(table);
    // Delimiter option 2 is chosen before reading the comma-separated file; its three fields per
    // line give four grid columns.
    e.delimiterOption().userChoose(2);
    e.asciiFileButton().userClick();
    EXPECT_EQ(dialogs.calls().back().title, "Find ASCII file To Load");
    EXPECT_EQ(e.conversionGrid().cols(), 4);
    EXPECT_EQ(e.conversionGrid().text(5, 3), "6");
    EXPECT_EQ(state.asciiInputFile, table);
}

TEST_F(EditorTabs, ChannelCountBoxTakesDigitsAndEnter)
{
    Editor& e = open();
    // The box returns 0 to swallow a non-digit and the character itself to let a digit through.
    EXPECT_EQ(e.channelCountBox().userKeyPress('x'), 0);
    EXPECT_EQ(e.channelCountBox().userKeyPress('.'), 0);
    EXPECT_EQ(e.channelCountBox().userKeyPress('3'), '3');
    e.channelCountBox().userEdit("3");
    // The Yes answers the prompt raised by Enter, after which the grid has four columns with the
    // third headed "Chan #3".
    dialogs.answerMsg(MsgResult::Yes);
    EXPECT_EQ(e.channelCountBox().userKeyPress(platform::keys::Enter), 0);
    EXPECT_EQ(e.conversionGrid().cols(), 4);
    EXPECT_EQ(e.conversionGrid().text(0, 3), "Chan #3");
}

TEST_F(EditorTabs, HeaderTemplateChooser)
{
    Editor& e = open();
    const std::string templ = fixture("las20.las");
    dialogs.answerFile(templ);
    // The chosen path is shown in the template box, and a later cancel leaves it there.
    e.headerTemplateButton().userClick();
    EXPECT_EQ(e.headerTemplateBox().text(), templ);
    dialogs.cancelFile();
    e.headerTemplateButton().userClick();
    EXPECT_EQ(e.headerTemplateBox().text(), templ) << "a cancel keeps the template";
}

} // namespace
} // namespace corvalet::manipulate

/*
 * Tests for the LAS property listing window: its options and pricing grid, the statistics grid and
 * the visualization grid with its depth chart. The fixture wires a Listing to in-memory settings,
 * scripted dialogs, a memory clipboard and a headless window host, so every test drives the window
 * through grid edits, key presses and clicks and then reads back cells, settings, dialog calls and
 * the files on disk. Settings live in the fixture, so a second open() sees what the first Listing
 * saved. Each visualization test first writes small LAS files through well() or buildLas and then
 * passes their paths to fillVisualizationGrid.
 */
#include "reports/Listing.h"

#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "platform/WindowHost.h"
#include "reports/LasBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace corvalet;
using namespace corvalet::reports;
using namespace corvalet::reports::test;
using platform::CheckState;
namespace MsgResult = platform::MsgResult;
namespace MsgStyle = platform::MsgStyle;

namespace {

// One fixture per test: the scratch folder, settings, dialogs and clipboard outlive any Listing
// that open() replaces, so later openings and file checks see what earlier ones left.
struct ListingFixture : ::testing::Test {
    ScratchDir dir;
    core::AppState state;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::MemoryClipboard clipboard;
    platform::NullEventPump pump;
    platform::HeadlessWindowHost host;
    // Records each bool the Listing passes to its third hook; loading is expected to push a single
    // true.
    std::vector<bool> jobTools;
    std::unique_ptr<Listing> list;

    // Fills the globals from this test's AppState before any Listing reads them.
    ListingFixture() { core::initGlobals(state); }

    // Builds a fresh Listing and shows it through the host, as the application would on load; a
    // test that calls this twice gets the second window back.
    Listing& open()
    {
        // The previous window is unloaded first, so its close handling (listOpen, cancellation)
        // runs before the new one is made.
        if (list)
            host.unload(*list);
        list = std::make_unique<Listing>(state, settings, dialogs, &clipboard, &pump,
                                         ListingHooks{{}, {}, [this](bool on) { jobTools.push_back(on); }});
        host.show(*list);
        return *list;
    }
    void store(const std::string& key, const std::string& value)
    {
        // Uses the same application and section that the Listing reads its startup values from, so
        // a value stored before open() becomes its starting value.
        settings.saveSetting("Corvalet", "Startup", key, value);
    }
    [[nodiscard]] std::string stored(const std::string& key) const
    {
        return settings.getSetting("Corvalet", "Startup", key, "<none>");
    }
    void editCell(platform::Grid& grid, int row, int col, const std::string& text)
    {
        // A fatal failure here ends only this helper, not the calling test, so later expectations
        // still run and report their own failures.
        ASSERT_TRUE(grid.beginEdit(row, col));
        grid.setEditText(text);
        grid.commitEdit();
    }
    // A header-only well with its depths and RUN.
    std::string well(const std::string& name, const std::string& strt, const std::string& stop, const std::string& run)
    {
        // STRT and STOP go both into the header and into the two data lines, so the file's depths
        // agree with its header whatever their order.
        LasShape shape;
        shape.strt = strt;
        shape.stop = stop;
        // An empty run leaves the parameter section out entirely, which gives a well with no RUN
        // line at all for the error cases.
        if (!run.empty())
            shape.parameters = {" RUN .              " + run + "       : RUN NUMBER",
                                " BS  .MM          222.0000  : BIT SIZE"};
        shape.data = {strt + " 1.0", stop + " 2.0"};
        // Names such as "north/well.las" need their sub-folder to exist before writing.
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        writeFile(dir.file(name), buildLas(shape));
        return dir.file(name);
    }
    [[nodiscard]] std::vector<std::string> runRow() const
    {
        std::vector<std::string> out;
        // Column 0 holds the row labels, so the run values of the files start at column 1.
        for (int c = 1; c < list->vrd.cols(); ++c)
            out.push_back(list->vrd.text(vrdRow::run, c));
        return out;
    }
};

} // namespace

TEST_F(ListingFixture, LoadBuildsTheOptionsAndPricingGrid)
{
    Listing& l = open();
    EXPECT_TRUE(state.listOpen);
    EXPECT_EQ(l.caption(), "LAS Property Listing Options");
    // Opening the window switches the job tools on once through the hook.
    EXPECT_EQ(jobTools, std::vector<bool>{true});
    EXPECT_EQ(l.tabb.currentTab(), 0);
    EXPECT_EQ(l.tabb.captions(), (std::vector<std::string>{"Results", "Visualization"}));
    ASSERT_EQ(l.ord.rows(), 100);
    ASSERT_EQ(l.ord.cols(), 6);
    struct Cell {
        int row, col;
        const char* text;
    };
    const Cell cells[] = {
        {0, 0, "Statistics"},
        {0, 1, "Settings"},
        {0, 4, "Pricing Details"},
        {0, 5, "Settings"},
        {1, 0, "Include Curve.Unit Listings"},
        {2, 0, "Include Curve Footage Stats"},
        {3, 0, "Include Non-Null Interval listings"},
        {4, 0, "Include Min/Max/Ave Stats"},
        {5, 0, "Over Top Named..."},
        {6, 0, "General Comment"},
        {7, 0, "Mnemonics List"},
        {7, 1, "COMP"},
        {8, 1, "WELL"},
        {9, 1, "STRT"},
        {10, 1, "STOP"},
        {11, 1, "STEP"},
        {12, 1, ""},
        {1, 4, "Total Curve-Ft"},
        {2, 4, "$/Curve-Ft"},
        {3, 4, "Other $"},
        {4, 4, "% Discount"},
        {5, 4, "Minimum"},
        {6, 4, "Total"},
        {7, 4, "Include In Listing"},
        {8, 4, "Pricing Comments"},
        {1, 5, ""},
        {2, 5, "0.0420"},
        {5, 5, "150.0000"},
        {6, 5, ""},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(l.ord.text(c.row, c.col), c.text);
    }
    // The four option rows of the Settings column start ticked.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(l.ord.checkState(row, 1), CheckState::Checked);
    EXPECT_EQ(l.ord.checkState(7, 5), CheckState::Checked);
    EXPECT_TRUE(l.ord.bold(0, 0));
    EXPECT_TRUE(l.ord.bold(0, 4));
    EXPECT_TRUE(l.ord.bold(6, 4));
    EXPECT_EQ(l.ord.backColor(6, 5), 65280u);
    // Column 3 is laid out but kept hidden.
    EXPECT_TRUE(l.ord.colHidden(3));
    EXPECT_EQ(l.srd.rows(), 7);
    EXPECT_EQ(l.srd.cols(), 11);
    EXPECT_EQ(l.srd.text(0, 0), "WellName");
    EXPECT_EQ(l.srd.text(0, 8), "Max @");
    // Column 9 has no header text, though the grid is 11 columns wide.
    EXPECT_EQ(l.srd.text(0, 9), "");
}

TEST_F(ListingFixture, CountryAndSavedSettings)
{
    state.country = "Canada";
    // Leading and trailing spaces are trimmed and the items are uppercased; the empty item between
    // the two pipes becomes a blank row, which listDefFromGrid then skips.
    store("listdef", " well|uwi||comp ");
    // A stored rate of 0 is expected to fall back to the default rate instead of pricing at
    // nothing.
    store("pricepercurvefoot", "0");
    store("minPrice", "75.5");
    Listing& l = open();
    EXPECT_EQ(l.ord.text(1, 4), "Total Curve-M");
    EXPECT_EQ(l.ord.text(2, 4), "$/Curve-M");
    // With the country set to Canada only the labels change to metres; the default rate itself
    // stays the same.
    EXPECT_EQ(l.ord.text(2, 5), "0.0420"); // a stored rate of 0 is the default rate
    EXPECT_EQ(l.ord.text(5, 5), "75.5000");
    EXPECT_EQ(l.ord.text(7, 1), "WELL");
    EXPECT_EQ(l.ord.text(8, 1), "UWI");
    EXPECT_EQ(l.ord.text(9, 1), "");
    EXPECT_EQ(l.ord.text(10, 1), "COMP");
    EXPECT_EQ(l.listDefFromGrid(), "WELL|UWI|COMP");
}

TEST_F(ListingFixture, PriceEstimate)
{
    Listing& l = open();
    struct Case {
        const char *footage, *rate, *other, *discount, *minimum, *total;
    };
    // The minimum is the least price of the footage part; Other $ is then added and the discount
    // comes off the sum, e.g. 1000 ft at 0.042 is $42, raised to the $150 minimum, plus $50 is
    // $200, less 10% is $180.
    const Case cases[] = {
        {"", "0.042", "", "", "150.00", "$150.00"}, // no footage: the minimum
        {"1000", "0.042", "", "", "150", "$150.00"},
        {"1000", "0.042", "", "", "0", "$42.00"},
        {"", "0.042", "", "", "0", "$0.00"},
        {"10000", "0.042", "50", "10", "150", "$423.00"},
        // The minimum is the well's least price; the discount comes off the whole, as the report
        // reckons its total.
        {"10000", "0.042", "", "100", "0", "$0.00"},
        {"10000", "0.042", "", "100", "150", "$0.00"},
        {"1000", "0.042", "50", "10", "150", "$180.00"},
        {"1000", "0.042", "", "", "-5", "$42.00"}, // a minimum below 0 is never applied
        {"abc", "0.042", "x", "", "0", "$0.00"},   // text counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.footage) + " " + c.discount + " " + c.minimum);
        l.ord.setText(1, 5, c.footage);
        l.ord.setText(2, 5, c.rate);
        l.ord.setText(3, 5, c.other);
        l.ord.setText(4, 5, c.discount);
        l.ord.setText(5, 5, c.minimum);
        // CalcPrice is called directly here; the edit test below checks that committing a cell
        // does the same.
        l.CalcPrice();
        EXPECT_EQ(l.ord.text(6, 5), c.total);
    }
}

TEST_F(ListingFixture, EditingAPriceRowRecalculatesAndPersists)
{
    Listing& l = open();
    l.ord.setText(1, 5, "10000");
    // Committing a rate cell both saves it with four decimals and refreshes the total: 10000 ft at
    // 0.05 is $500.
    editCell(l.ord, 2, 5, "0.05");
    EXPECT_EQ(stored("pricepercurvefoot"), "0.0500");
    EXPECT_EQ(l.ord.text(6, 5), "$500.00");
    // $600 is above the $500 footage price, so the minimum wins.
    editCell(l.ord, 5, 5, "600");
    EXPECT_EQ(stored("minPrice"), "600.0000");
    EXPECT_EQ(l.ord.text(6, 5), "$600.00");
    editCell(l.ord, 4, 5, "50");
    EXPECT_EQ(l.ord.text(6, 5), "$300.00"); // half of the well's least price
    editCell(l.ord, 5, 5, "0");
    // With no minimum the footage price of $500 stands, and the 50% discount set above halves it
    // to $250.
    EXPECT_EQ(l.ord.text(6, 5), "$250.00");
    EXPECT_EQ(stored("minPrice"), "0.0000");
    // The next opening shows the saved values.
    Listing& again = open();
    EXPECT_EQ(again.ord.text(2, 5), "0.0500");
    EXPECT_EQ(again.ord.text(5, 5), "0.0000");
    EXPECT_FLOAT_EQ(again.pricePerCurveFoot(), 0.05f);
}

TEST_F(ListingFixture, WhatEachCellAcceptsFromTheKeyboard)
{
    Listing& l = open();
    struct Case {
        int row, col, key, kept;
    };
    // A kept value of 0 means the key was swallowed. Pricing rows take only digits and the dot,
    // the comment row takes text, the option rows take text, and every cell that takes text still
    // drops '|', the separator of the stored mnemonics list. Labels, tick boxes and rows past the
    // pricing block take nothing.
    const Case cases[] = {
        {2, 5, '7', '7'}, {2, 5, '.', '.'}, {2, 5, 'a', 0},   {2, 5, '|', 0},   {6, 5, '1', '1'},
        {8, 5, 'a', 'a'}, {8, 5, '|', 0},   {5, 1, 'x', 'x'}, {6, 1, ' ', ' '}, {7, 1, 'G', 'G'},
        {40, 1, '|', 0},  {1, 1, 'x', 0},   {1, 0, 'x', 0},   {2, 4, '1', 0},   {9, 5, '1', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " key " + std::to_string(c.key));
        int key = c.key;
        // The handler may change key in place; what is left in it is what the cell receives.
        l.ord.keyPressEdit.send(c.row, c.col, key);
        EXPECT_EQ(key, c.kept);
    }
    // Labels are never edited; option and pricing cells are.
    EXPECT_FALSE(l.ord.beginEdit(3, 0));
    EXPECT_FALSE(l.ord.beginEdit(2, 4));
    EXPECT_FALSE(l.ord.beginEdit(9, 5));
    EXPECT_TRUE(l.ord.beginEdit(5, 1));
    l.ord.cancelEdit();
}

TEST_F(ListingFixture, HeaderItemChoicesComeFromTheCurrentFile)
{
    Listing& l = open();
    // A well with a RUN parameter, so its ~P items (RUN, BS) come before the ~W items built in.
    const std::string path = well("current.las", "1000.0", "1010.0", "2");
    state.currentLASFile = path;
    ASSERT_TRUE(l.ord.beginEdit(8, 1));
    // The choices are the header mnemonics of the current LAS file, and the list also lets the
    // user type a value of their own.
    EXPECT_EQ(l.ord.editChoices(), (std::vector<std::string>{"RUN", "BS", "STRT", "STOP", "STEP", "NULL", "WELL"}));
    EXPECT_TRUE(l.ord.editListIsEditable());
    l.ord.cancelEdit();
    // Rows without a list.
    ASSERT_TRUE(l.ord.beginEdit(5, 1));
    // Row 5 takes free text and gets no drop-down list.
    EXPECT_EQ(l.ord.editList(), "");
    l.ord.cancelEdit();

    // A path that does not exist falls back to a fixed default list, which starts with an empty
    // entry.
    state.currentLASFile = dir.file("gone.las");
    ASSERT_TRUE(l.ord.beginEdit(7, 1));
    EXPECT_EQ(l.ord.editList(), "|STRT|STOP|STEP|COMP|WELL|FL|LOC|DATE|SRVC|STAT|CNTY|CTRY|API");
    l.ord.cancelEdit();
    state.country = "CANADA"; // the same missing file again: its list follows the country
    ASSERT_TRUE(l.ord.beginEdit(7, 1));
    // The Canadian default list swaps the state, county, country and API items for PROV, UWI and
    // LIC.
    EXPECT_EQ(l.ord.editList(), "|STRT|STOP|STEP|COMP|WELL|FL|LOC|DATE|SRVC|PROV|UWI|LIC");
    l.ord.cancelEdit();
    // Back on an existing file, its own items again.
    state.currentLASFile = path;
    ASSERT_TRUE(l.ord.beginEdit(7, 1));
    // The list built from the file also starts with an empty entry and here ends with a trailing
    // separator.
    EXPECT_EQ(l.ord.editList(), "|RUN|BS|STRT|STOP|STEP|NULL|WELL|");
    l.ord.cancelEdit();
}

TEST_F(ListingFixture, StatisticsGridCopiesAndExplainsItsColumns)
{
    Listing& l = open();
    l.srd.setText(1, 0, "WELL A");
    l.srd.setText(1, 1, "GR.GAPI");
    l.srd.setText(2, 1, "SP.MV");
    // Selects two rows of the first two columns; blank cells are still copied as empty fields.
    l.srd.select(1, 0, 2, 1);
    // Ctrl+V copies the selection: cells are joined by tabs, rows by a bare carriage return, with
    // no end-of-line after the last row.
    l.srd.userKeyDown('V', platform::keys::CtrlFlag);
    EXPECT_EQ(clipboard.text(), "WELL A\tGR.GAPI\r\tSP.MV");
    clipboard.setText("");
    // Without Ctrl the same key leaves the clipboard as it is.
    l.srd.userKeyDown('V', 0);
    EXPECT_EQ(clipboard.text(), "");

    const std::pair<int, const char*> tips[] = {
        {0, "Well Name and file name"}, {1, "Each Channel "}, {6, "None Null Curve Feet"},
        {8, "Depth at Max Value"},      {9, "Hi!"},           {10, "Hi!"}};
    for (const auto& [col, tip] : tips) {
        // Only the header row has tips; each column has its own, and the last two share one.
        l.srd.userMouseMove(0, 0, 0, col);
        EXPECT_EQ(l.srd.toolTipText(), tip);
    }
    // A cell below the header clears the tip.
    l.srd.userMouseMove(0, 0, 3, 1);
    EXPECT_EQ(l.srd.toolTipText(), "");
}

TEST_F(ListingFixture, ClosingTheWindowCancelsOnlyARunningListing)
{
    open();
    // Closing while no job is running only marks the window closed.
    host.unload(*list);
    EXPECT_FALSE(state.listOpen);
    EXPECT_FALSE(state.userCancelled);
    open();
    // With a job running, closing the window also asks that job to stop.
    state.jobRunning = true;
    host.unload(*list);
    EXPECT_TRUE(state.userCancelled);
}

TEST_F(ListingFixture, VisualizationGridOfTheFiles)
{
    Listing& l = open();
    const std::vector<std::string> files = {well("a.las", "1000.0", "1500.0", "Three"),
                                            well("b.las", "2000.0", "1200.0", "16"),
                                            well("c.las", "900.0", "900.0", "")};
    // An empty return means every file was read.
    EXPECT_EQ(l.fillVisualizationGrid(files), "");
    ASSERT_EQ(l.vrd.cols(), 4);
    // One label column plus one per file, and the five rows File, STRT, STOP, Run and Curves.
    ASSERT_EQ(l.vrd.rows(), 5);
    EXPECT_EQ(l.vrd.text(0, 0), "File");
    EXPECT_EQ(l.vrd.text(4, 0), "Curves");
    EXPECT_EQ(l.vrd.text(0, 1), "a.las");
    // columnFile keeps the full path while row 0 shows only the file name.
    EXPECT_EQ(l.columnFile(1), files[0]);
    // Depths written bottom-up show the shallower one as STRT.
    EXPECT_EQ(l.vrd.text(1, 2), "1200.0");
    EXPECT_EQ(l.vrd.text(2, 2), "2000.0");
    EXPECT_EQ(l.vrd.text(1, 3), "900.0");
    // "Three" is shown as the digit 3, so words and digits give the same run value.
    EXPECT_EQ(runRow(), (std::vector<std::string>{"3", "16", ""}));
    // The run value picks the column colour from fileColors, so run 3 takes entry 3 and an empty
    // run takes entry 0.
    EXPECT_EQ(l.vrd.backColor(3, 1), static_cast<platform::Color>(state.fileColors[3]));
    EXPECT_EQ(l.vrd.backColor(3, 2), 0u); // beyond the colour table: black
    EXPECT_EQ(l.vrd.backColor(3, 3), static_cast<platform::Color>(state.fileColors[0]));

    const ChartPicture& p = l.pic.picture();
    ASSERT_EQ(p.bars.size(), 3u);
    // The second file's bar keeps its depths in order, 1200 above 2000, although the header gave
    // them the other way round.
    EXPECT_EQ(p.bars[1], (ChartBar{2, 1.25, 1.75, 1200, 2000, 0}));
    EXPECT_DOUBLE_EQ(p.scaleLeft, -1);
    EXPECT_DOUBLE_EQ(p.scaleWidth, 4);
    // The chart reaches from 800 to 2100, which leaves 100 around the depths of the files, 900 to
    // 2000.
    EXPECT_DOUBLE_EQ(p.scaleTop, 800);
    EXPECT_DOUBLE_EQ(p.scaleHeight, 1300);
}

TEST_F(ListingFixture, ChartScale)
{
    struct Case {
        const char *strt, *stop;
        double top, height, step, firstTick, lastTick;
    };
    // In the first two cases the top sits 100 above STRT and the height adds 100 at each end, e.g.
    // 1000 to 1500 gives 900 and 700; ticks fall on whole steps outside that range.
    const Case cases[] = {
        {"1000", "1500", 900, 700, 100, 800, 1700},
        {"0", "5000", -100, 5200, 1000, -2000, 6000},
        {"12000", "40250", 11900, 28400, 1000, 10000, 41000}, // deeper than a 16-bit depth
    };
    Listing& l = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        // Each pass overwrites the same w.las and refills the grid, so the picture shows only that
        // one well.
        l.fillVisualizationGrid({well("w.las", c.strt, c.stop, "1")});
        const ChartPicture& p = l.pic.picture();
        EXPECT_DOUBLE_EQ(p.scaleTop, c.top);
        EXPECT_DOUBLE_EQ(p.scaleHeight, c.height);
        EXPECT_DOUBLE_EQ(p.tickStep, c.step);
        ASSERT_FALSE(p.ticks.empty());
        EXPECT_DOUBLE_EQ(p.ticks.front().depth, c.firstTick);
        EXPECT_DOUBLE_EQ(p.ticks.back().depth, c.lastTick);
        // The ticks must be evenly spaced with none missing: 800 to 1700 by 100 is 10 ticks.
        EXPECT_EQ(p.ticks.size(), static_cast<std::size_t>((c.lastTick - c.firstTick) / c.step) + 1);
    }
    // After the last case the ticks run from 10000 by 1000, so the second one is 11000, with its
    // label padded by a leading space.
    EXPECT_EQ(l.pic.picture().ticks[1].label, " 11000");
}

TEST_F(ListingFixture, AutoSortByRun)
{
    struct Case {
        std::vector<std::string> runs;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {{"3", "1", "2"}, {"1", "2", "3"}},
        {{"2", "3", "1", "4"}, {"1", "2", "3", "4"}},
        {{"Two", "One"}, {"1", "2"}},
        {{"5"}, {"5"}},
    };
    Listing& l = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs.size());
        std::vector<std::string> files;
        for (std::size_t i = 0; i < c.runs.size(); ++i)
            files.push_back(well("f" + std::to_string(i) + ".las", "1000", "1100", c.runs[i]));
        // Clearing the box first means the click below always ticks it and so always sorts.
        l.sChk.setValue(0);
        l.fillVisualizationGrid(files);
        l.sChk.userClick(); // ticked: sorts and redraws
        EXPECT_EQ(runRow(), c.sorted);
        // Each column keeps its own file.
        for (int col = 1; col < l.vrd.cols(); ++col)
            EXPECT_EQ(core::fileNameOfPath(l.columnFile(col)), l.vrd.text(0, col));
    }
    // Clearing the box redraws nothing.
    int redraws = 0;
    // Counts picture redraws, so unticking can be shown to leave the chart alone.
    auto watch = l.pic.changed.connect([&redraws] { ++redraws; });
    l.vrd.setText(3, 1, "9");
    // The box is ticked from the last case, so this click clears it.
    l.sChk.userClick();
    EXPECT_EQ(redraws, 0);
    // Unticking does not re-sort either, so the hand-typed 9 stays where it was put.
    EXPECT_EQ(l.vrd.text(3, 1), "9");
}

TEST_F(ListingFixture, ColumnsFitTheWidthOrShareOne)
{
    Listing& l = open();
    l.fillVisualizationGrid(
        {well("a.las", "1000", "1100", "1"), well("longer-name-of-a-well.las", "1000", "1100", "2")});
    // With default fitting every column, the labels included, gets the same width whatever the
    // length of its file name.
    EXPECT_EQ(l.vrd.colWidth(0), l.vrd.colWidth(2));
    EXPECT_EQ(l.vrd.colWidth(1), l.vrd.colWidth(2));
    l.setVrdClientWidth(9000);
    // After the click the 9000 client width is shared out: three columns of 3000.
    l.fwChk.userClick();
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(l.vrd.colWidth(c), 3000);
}

TEST_F(ListingFixture, MovingAColumnRedrawsWithItsFile)
{
    Listing& l = open();
    const std::vector<std::string> files = {well("a.las", "1000", "1100", "1"), well("b.las", "2000", "2100", "2")};
    l.fillVisualizationGrid(files);
    // A move into the label column is refused.
    EXPECT_FALSE(l.vrd.userMoveColumn(1, 0)); // the labels stay first
    ASSERT_TRUE(l.vrd.userMoveColumn(2, 1));
    // The moved column takes its file with it, and the chart follows the new order: the first bar
    // is now b.las, which starts at 2000.
    EXPECT_EQ(l.columnFile(1), files[1]);
    EXPECT_EQ(l.pic.picture().bars[0].top, 2000);
}

TEST_F(ListingFixture, CurvesRowOffersTheColumnFilesCurves)
{
    Listing& l = open();
    LasShape shape;
    shape.curves = {{"GR", "GAPI"}, {"NPHI", "V/V"}};
    shape.data = {"1000.0 1 2", "1000.5 1 2"};
    writeFile(dir.file("curves.las"), buildLas(shape));
    l.fillVisualizationGrid({dir.file("curves.las")});
    ASSERT_TRUE(l.vrd.beginEdit(4, 1));
    // The choices come from that column's own file: the depth curve, then each curve of the file.
    EXPECT_EQ(l.vrd.editChoices(), (std::vector<std::string>{"DEPT", "GR", "NPHI"}));
    l.vrd.cancelEdit();
    // The STRT and STOP rows cannot be edited.
    EXPECT_FALSE(l.vrd.beginEdit(1, 1));
    EXPECT_FALSE(l.vrd.beginEdit(2, 1));
}

TEST_F(ListingFixture, EditingRunWritesTheColumnsOwnFile)
{
    Listing& l = open();
    // Two files of the same name in different folders: only the column's own file changes.
    const std::string first = well("north/well.las", "1000", "1100", "1");
    const std::string second = well("south/well.las", "1000", "1100", "1");
    const std::string before = readFile(second);
    l.fillVisualizationGrid({first, second});

    dialogs.answerMsg(MsgResult::Yes);
    // Committing a run asks first, with No as the default button, and the new value recolours the
    // cell even before the file is written.
    editCell(l.vrd, 3, 2, "2");
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Run Changed!");
    EXPECT_EQ(dialogs.calls()[0].text, "Update LAS file with this run value?");
    EXPECT_EQ(dialogs.calls()[0].style, MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2);
    EXPECT_EQ(l.vrd.backColor(3, 2), static_cast<platform::Color>(state.fileColors[2]));

    std::string status;
    std::string unit;
    // The two files share a name, so the write must go to the column's path: only the south file
    // holds the new run.
    EXPECT_EQ(core::getHeaderItem(second, "RUN", "P", status, unit), "2");
    EXPECT_EQ(core::getHeaderItem(first, "RUN", "P", status, unit), "1");
    // Every byte but those of the RUN line is as it was.
    const std::string after = readFile(second);
    const std::size_t runAt = before.find(" RUN .");
    const std::size_t runEnd = before.find("\r\n", runAt);
    EXPECT_EQ(after.substr(0, runAt), before.substr(0, runAt));
    EXPECT_EQ(after.substr(after.find("\r\n", runAt)), before.substr(runEnd));
    // Replacing 1 by 2 keeps the line's length, so the whole file keeps its size.
    EXPECT_EQ(after.size(), before.size());

    // No leaves the file alone.
    const std::string edited = readFile(second);
    dialogs.answerMsg(MsgResult::No);
    editCell(l.vrd, 3, 2, "4");
    // Answering No leaves the file alone but keeps the new text in the grid.
    EXPECT_EQ(readFile(second), edited);
    EXPECT_EQ(l.vrd.text(3, 2), "4");
}

TEST_F(ListingFixture, ARunOfAnyLengthChangesOnlyTheRunLine)
{
    Listing& l = open();
    const std::string path = well("well.las", "1000", "1100", "1");
    l.fillVisualizationGrid({path});
    const std::string before = readFile(path);
    const std::size_t runAt = before.find(" RUN .");
    const std::string head = before.substr(0, runAt);
    const std::string tail = before.substr(before.find("\r\n", runAt));
    // Runs both longer and shorter than the old value must fit without moving a byte before or
    // after the RUN line.
    for (const char* run : {"7", "11", "Twelve", "3"}) {
        SCOPED_TRACE(run);
        dialogs.answerMsg(MsgResult::Yes);
        editCell(l.vrd, 3, 1, run);
        const std::string after = readFile(path);
        std::string status;
        std::string unit;
        EXPECT_EQ(core::getHeaderItem(path, "RUN", "P", status, unit), run);
        EXPECT_EQ(after.substr(0, runAt), head);
        EXPECT_EQ(after.substr(after.find("\r\n", runAt)), tail);
        // The line itself is laid out anew, its description kept.
        EXPECT_NE(after.substr(runAt, after.find("\r\n", runAt) - runAt).find("RUN NUMBER"), std::string::npos);
    }
    // The scratch folder should hold only this one well once every edit is done.
    EXPECT_EQ(dir.entryCount(), 1) << "no temporary file is left beside the well";
}

TEST_F(ListingFixture, RunThatCannotBeWritten)
{
    Listing& l = open();
    // A well with no RUN parameter, and a second whose file is deleted before the edit.
    const std::string noRun = well("norun.las", "1000", "1100", "");
    const std::string gone = well("gone.las", "1000", "1100", "1");
    l.fillVisualizationGrid({noRun, gone});
    std::filesystem::remove(gone);
    const std::string before = readFile(noRun);
    struct Case {
        int col;
        std::string text;
    };
    const Case cases[] = {
        {1, "Unable to replace RUN Value, as no RUN parameter exists in the ~P section. Edit manually and add RUN "
            "to the ~Parameter section"},
        {2, "Unable to replace RUN Value. Edit manually. \r\n\r\nThe file does not exist (" + gone + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        dialogs.clearCalls();
        dialogs.answerMsg(MsgResult::Yes);
        editCell(l.vrd, 3, c.col, "2");
        // Each failed edit shows two dialogs: the Yes/No question, then the critical error.
        ASSERT_EQ(dialogs.calls().size(), 2u);
        EXPECT_EQ(dialogs.calls()[1].title, "Problem Replacing Value");
        EXPECT_EQ(dialogs.calls()[1].text, c.text);
        EXPECT_EQ(dialogs.calls()[1].style, MsgStyle::Critical);
        // The grid keeps the new run although the file was not changed.
        EXPECT_EQ(l.vrd.text(3, c.col), "2");
    }
    EXPECT_EQ(readFile(noRun), before);
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// A rename needs only the folder's rights: the edit must still leave a write-protected file as it
// is, and say which file and why.
TEST_F(ListingFixture, RunOfAWriteProtectedFileIsNotWrittenAndTheMessageSaysWhy)
{
    Listing& l = open();
    const std::string path = well("locked.las", "1000", "1100", "1");
    const auto readOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    // The file is made read-only for all, while its folder stays writable.
    std::filesystem::permissions(path, readOnly);
    l.fillVisualizationGrid({path});
    const std::string before = readFile(path);
    // A shorter value and one that makes the line longer.
    for (const char* run : {"2", "a much longer run value"}) {
        SCOPED_TRACE(run);
        dialogs.clearCalls();
        dialogs.answerMsg(MsgResult::Yes);
        editCell(l.vrd, 3, 1, run);
        ASSERT_EQ(dialogs.calls().size(), 2u);
        EXPECT_EQ(dialogs.calls()[1].title, "Problem Replacing Value");
        const std::string& text = dialogs.calls()[1].text;
        EXPECT_EQ(text.rfind("Unable to replace RUN Value. Edit manually. ", 0), 0u) << text;
        EXPECT_NE(text.find("read-only"), std::string::npos) << text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_EQ(readFile(path), before);
        // The read-only rights must be exactly as set before the edit.
        EXPECT_EQ(std::filesystem::status(path).permissions(), readOnly);
        EXPECT_EQ(dir.entryCount(), 1) << "no temporary file is left beside the well";
    }
}

TEST_F(ListingFixture, ARunLineTooShortToEditIsToldWithTheCriticalIcon)
{
    Listing& l = open();
    LasShape shape;
    shape.strt = "1000";
    shape.stop = "1100";
    // A RUN line too short to lay out anew, so it cannot be rewritten.
    shape.parameters = {" RUN.  1 : R"};
    shape.data = {"1000 1.0", "1100 2.0"};
    const std::string path = dir.file("short.las");
    writeFile(path, buildLas(shape));
    const std::string before = readFile(path);
    l.fillVisualizationGrid({path});
    dialogs.clearCalls();
    dialogs.answerMsg(MsgResult::Yes);
    editCell(l.vrd, 3, 1, "2");
    // Three dialogs: the question, a critical notice that quotes the short line, and the general
    // error that follows it.
    ASSERT_EQ(dialogs.titles(),
              (std::vector<std::string>{"Run Changed!", "Header Line Too Short to edit", "Problem Replacing Value"}));
    EXPECT_EQ(dialogs.calls()[1].style, MsgStyle::OkOnly + MsgStyle::Critical);
    EXPECT_EQ(dialogs.calls()[1].text.rfind("This header line  RUN.  1 : R\r\n\r\n", 0), 0u) << dialogs.calls()[1].text;
    EXPECT_EQ(readFile(path), before);
}

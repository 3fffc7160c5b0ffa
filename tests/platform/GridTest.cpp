#include "platform/Grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

using namespace corvalet::platform;

namespace {

// Counts every view notice of a grid.
struct NoticeRecorder {
    explicit NoticeRecorder(Grid& g)
    {
        conns.push_back(g.cellsChanged.connect([this](int r1, int c1, int r2, int c2) {
            ranges.push_back({r1, c1, r2, c2});
        }));
        conns.push_back(g.structureChanged.connect([this] { ++structure; }));
        conns.push_back(g.geometryChanged.connect([this] { ++geometry; }));
        conns.push_back(g.selectionChanged.connect([this] { ++selection; }));
    }
    std::vector<std::vector<int>> ranges;
    int structure = 0, geometry = 0, selection = 0;
    std::vector<Connection> conns;
};

// Every cell holds "row,col".
void fill(Grid& g)
{
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            g.setText(r, c, std::to_string(r) + "," + std::to_string(c));
}

} // namespace

TEST(GridTest, ClipOfSelectionUsesTabsAndCarriageReturns)
{
    Grid g(4, 4, 1, 1);
    g.setText(1, 1, "a");
    g.setText(1, 2, "b");
    g.setText(2, 1, "c");
    g.setText(2, 2, "");
    // The other corner may be above/left of the current cell.
    g.select(2, 2, 1, 1);
    EXPECT_EQ(g.clip(), "a\tb\rc\t");
}

TEST(GridTest, PasteAcceptsEveryLineEndAndStaysInsideTheSelection)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {{"CR", "x\ty\tz\rp\tq\tr\rm\tn\to"},
                          {"LF", "x\ty\tz\np\tq\tr\nm\tn\to\n"},
                          {"CR LF", "x\ty\tz\r\np\tq\tr\r\nm\tn\to\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g(5, 5, 1, 1);
        g.setText(3, 3, "keep");
        g.select(1, 1, 2, 2); // a 2x2 selection takes the top-left 2x2 of the 3x3 block
        NoticeRecorder rec(g);
        g.setClip(c.text);
        EXPECT_EQ(g.text(1, 1), "x");
        EXPECT_EQ(g.text(1, 2), "y");
        EXPECT_EQ(g.text(2, 1), "p");
        EXPECT_EQ(g.text(2, 2), "q");
        EXPECT_EQ(g.text(1, 3), "");
        EXPECT_EQ(g.text(3, 3), "keep");
        ASSERT_EQ(rec.ranges.size(), 1u);
        EXPECT_EQ(rec.ranges[0], (std::vector<int>{1, 1, 2, 2}));
        EXPECT_EQ(rec.structure, 0);
    }
}

TEST(GridTest, ShortPasteLeavesTheRestOfTheSelectionAlone)
{
    Grid g(4, 4, 1, 1);
    fill(g);
    g.select(1, 1, 3, 3);
    g.setClip("A\r\n"); // one cell, with a line end that must not blank row 2
    EXPECT_EQ(g.text(1, 1), "A");
    EXPECT_EQ(g.text(1, 2), "1,2");
    EXPECT_EQ(g.text(2, 1), "2,1");
}

TEST(GridTest, CellAttributesAreKeptApartAndCleared)
{
    Grid g(3, 3, 1, 1);
    g.setCheckState(1, 1, CheckState::Checked);
    g.setCellData(1, 2, "~V");
    g.setBold(2, 2, true);
    g.setBackColor(2, 1, rgb(255, 0, 0));
    g.setColAlignment(2, Align::RightCenter);
    g.setAlignment(2, 2, Align::CenterCenter);
    EXPECT_EQ(g.checkState(1, 1), CheckState::Checked);
    EXPECT_EQ(g.checkState(1, 2), CheckState::None);
    EXPECT_EQ(g.cellData(1, 2), "~V");
    EXPECT_TRUE(g.bold(2, 2));
    EXPECT_EQ(g.backColor(2, 1), 0x0000FFu);
    EXPECT_EQ(g.alignment(1, 2), Align::RightCenter);
    EXPECT_EQ(g.alignment(2, 2), Align::CenterCenter);
    g.clearRange(1, 1, 2, 2, ClearWhat::Formatting);
    EXPECT_EQ(g.checkState(1, 1), CheckState::None);
    EXPECT_EQ(g.cellData(1, 2), "");
    EXPECT_FALSE(g.bold(2, 2));
    EXPECT_EQ(g.backColor(2, 1), kDefaultColor);
}

TEST(GridTest, UserCheckClickTogglesBetweenCheckedAndUnchecked)
{
    Grid g(3, 2, 1, 1);
    g.setCheckState(1, 1, CheckState::Unchecked);
    std::vector<std::string> events;
    auto before = g.beforeEdit.connect(
        [&](int r, int c, bool&) { events.push_back("before " + std::to_string(r) + std::to_string(c)); });
    auto after = g.afterEdit.connect(
        [&](int r, int c) { events.push_back("after " + std::to_string(int(g.checkState(r, c)))); });
    EXPECT_TRUE(g.userToggleCheck(1, 1));
    EXPECT_TRUE(g.userToggleCheck(1, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"before 11", "after 1", "before 11", "after 2"}));
    // A cell without a check box does not toggle.
    EXPECT_FALSE(g.userToggleCheck(2, 1));
    EXPECT_EQ(g.checkState(2, 1), CheckState::None);
}

TEST(GridTest, EditRunsTheOwnerEventsInOrder)
{
    Grid g(4, 3, 1, 1);
    g.setText(2, 1, "old");
    std::vector<std::string> events;
    auto c1 = g.beforeEdit.connect([&](int r, int c, bool&) {
        events.push_back("before");
        g.setEditList(r == 2 && c == 1 ? "F|M|FT" : "");
    });
    auto c2 = g.startEdit.connect([&](int r, int c, bool&) { events.push_back("start " + g.text(r, c)); });
    auto c3 = g.changeEdit.connect([&](int, int) { events.push_back("change " + g.editText()); });
    auto c4 = g.afterEdit.connect([&](int r, int c) { events.push_back("after " + g.text(r, c)); });
    ASSERT_TRUE(g.beginEdit(2, 1));
    EXPECT_EQ(g.editChoices(), (std::vector<std::string>{"F", "M", "FT"}));
    EXPECT_EQ(g.editText(), "old");
    g.setEditText("old"); // no change, no event
    g.setEditText("M");
    g.commitEdit();
    EXPECT_EQ(events, (std::vector<std::string>{"before", "start old", "change M", "after M"}));
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 1);
}

TEST(GridTest, CancelledOrFixedCellsDoNotEdit)
{
    Grid g(3, 3, 1, 1);
    int afters = 0;
    auto a = g.afterEdit.connect([&](int, int) { ++afters; });
    EXPECT_FALSE(g.beginEdit(0, 1)); // header row
    auto b = g.beforeEdit.connect([](int, int, bool& cancel) { cancel = true; });
    EXPECT_FALSE(g.beginEdit(1, 1));
    EXPECT_FALSE(g.isEditing());
    b.disconnect();
    ASSERT_TRUE(g.beginEdit(1, 1));
    g.setEditText("typed");
    g.cancelEdit();
    EXPECT_EQ(g.text(1, 1), "");
    EXPECT_EQ(afters, 0);
}

TEST(GridTest, ChoiceListForms)
{
    Grid g;
    g.setEditList("|~V|~Version|");
    EXPECT_TRUE(g.editListIsEditable());
    EXPECT_EQ(g.editChoices(), (std::vector<std::string>{"~V", "~Version"}));
    g.setEditList("|-999.25|-99999");
    EXPECT_EQ(g.editChoices(), (std::vector<std::string>{"-999.25", "-99999"}));
    g.setEditList("...");
    EXPECT_TRUE(g.editListIsButton());
    EXPECT_TRUE(g.editChoices().empty());
}

TEST(GridTest, RefusedColumnDragLeavesTheOrder)
{
    Grid g(3, 7, 1, 1);
    fill(g);
    g.setCellData(1, 6, "~A");
    g.setColWidth(2, 555);
    // The owner keeps the last column in place and lets nothing move onto it.
    auto refuse = g.beforeMoveColumn.connect([](int col, int& position) {
        if (col == 6 || position == 6)
            position = col;
    });
    int afters = 0;
    auto after = g.afterMoveColumn.connect([&](int, int) { ++afters; });
    NoticeRecorder rec(g);
    EXPECT_FALSE(g.userMoveColumn(6, 2));
    EXPECT_FALSE(g.userMoveColumn(2, 6));
    EXPECT_EQ(g.text(1, 6), "1,6");
    EXPECT_EQ(afters, 0);
    EXPECT_EQ(rec.structure, 0);

    EXPECT_TRUE(g.userMoveColumn(2, 4));
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(rec.structure, 1);
    EXPECT_EQ(g.text(1, 2), "1,3");
    EXPECT_EQ(g.text(1, 3), "1,4");
    EXPECT_EQ(g.text(1, 4), "1,2");
    EXPECT_EQ(g.colWidth(4), 555);
    EXPECT_EQ(g.cellData(1, 6), "~A");
    EXPECT_TRUE(g.userMoveColumn(5, 1));
    EXPECT_EQ(g.text(0, 1), "0,5");
    EXPECT_EQ(g.text(0, 2), "0,1");
}

// A header drag moves the column's cells; the current cell is one of them and moves along, so a
// key press after the drag edits the text the user was on.
TEST(GridTest, TheCurrentCellFollowsAMovedColumn)
{
    struct Case {
        int current, from, to, after;
    } const cases[] = {
        {2, 2, 4, 4}, // the moved column itself
        {3, 2, 4, 2}, // a column that shifts left to make room
        {4, 5, 1, 5}, // a column between the ends shifts right
        {1, 5, 1, 2}, // the column at the drop place shifts right
        {6, 2, 4, 6}, // a column outside the move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to) + " at " + std::to_string(c.current));
        Grid g(3, 7, 1, 1);
        fill(g);
        g.select(1, c.current, 2, c.current);
        const std::string text = g.text(1, c.current);
        ASSERT_TRUE(g.userMoveColumn(c.from, c.to));
        EXPECT_EQ(g.col(), c.after);
        EXPECT_EQ(g.colSel(), c.after);
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.rowSel(), 2);
        EXPECT_EQ(g.text(1, g.col()), text);
    }
}

TEST(GridTest, HiddenRowsAndWidthsNotifyOnlyOnChange)
{
    Grid g(30, 3, 1, 1);
    fill(g);
    NoticeRecorder rec(g);
    g.setRowHidden(23, true);
    g.setRowHidden(23, true);
    g.setColWidth(1, 1500);
    g.setColWidth(1, 1500);
    EXPECT_TRUE(g.rowHidden(23));
    EXPECT_FALSE(g.rowHidden(22));
    EXPECT_EQ(rec.geometry, 2);
    g.setText(1, 1, "1,1"); // same text
    EXPECT_TRUE(rec.ranges.empty());
    g.setRows(40);
    EXPECT_TRUE(g.rowHidden(23));
    EXPECT_EQ(g.text(29, 2), "29,2");
    EXPECT_EQ(rec.structure, 1);
    g.setCols(2);
    EXPECT_EQ(g.text(29, 1), "29,1");
    EXPECT_EQ(g.text(29, 2), "");
}

TEST(GridTest, RedrawOffCollectsOneNotice)
{
    Grid g(10, 5, 1, 1);
    NoticeRecorder rec(g);
    g.setRedraw(false);
    g.setText(2, 3, "a");
    g.setText(7, 1, "b");
    g.setBold(4, 4, true);
    EXPECT_TRUE(rec.ranges.empty());
    g.setRedraw(true);
    ASSERT_EQ(rec.ranges.size(), 1u);
    EXPECT_EQ(rec.ranges[0], (std::vector<int>{2, 1, 7, 4}));

    // A structural change among the edits: one structure notice, no cell notices.
    g.setRedraw(false);
    g.setText(1, 1, "x");
    g.setRows(20);
    g.setRowHidden(3, true);
    g.setRedraw(true);
    EXPECT_EQ(rec.ranges.size(), 1u);
    EXPECT_EQ(rec.structure, 1);
    EXPECT_EQ(rec.geometry, 0);
}

TEST(GridTest, RedrawPauseInsideAnotherLeavesTheNoticeToTheOuterOne)
{
    Grid g(10, 5, 1, 1);
    NoticeRecorder rec(g);
    {
        const RedrawPause outer(g);
        g.setText(2, 2, "a");
        {
            const RedrawPause inner(g);
            g.setText(5, 3, "b");
        }
        EXPECT_FALSE(g.redraw()) << "the inner pause gives back what it found: off";
        EXPECT_TRUE(rec.ranges.empty());
        g.setText(6, 1, "c");
    }
    EXPECT_TRUE(g.redraw());
    ASSERT_EQ(rec.ranges.size(), 1u);
    EXPECT_EQ(rec.ranges[0], (std::vector<int>{2, 1, 6, 3}));

    // Redrawing comes back however the work ends.
    try {
        const RedrawPause pause(g);
        g.setText(1, 1, "d");
        throw std::runtime_error("fill failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(g.redraw());
    EXPECT_EQ(rec.ranges.size(), 2u);
}

TEST(GridTest, SettingRowOrColCollapsesTheSelection)
{
    Grid g(10, 10, 1, 1);
    g.select(2, 2, 5, 5);
    g.setCol(3);
    EXPECT_EQ(g.colSel(), 3);
    EXPECT_EQ(g.rowSel(), 5);
    g.setRow(4);
    EXPECT_EQ(g.rowSel(), 4);
}

TEST(GridTest, AutoSizeFitsTheWidestTextPlusExtra)
{
    Grid g(3, 2, 1, 1);
    g.setText(1, 1, "abcd");
    g.setText(2, 1, "ab");
    const auto measure = g.setTextMeasure([](std::string_view t, bool) { return int(t.size()) * 100; });
    g.autoSizeCols(1, 1, 50);
    EXPECT_EQ(g.colWidth(1), 400 + 8 * Grid::kTwipsPerPixel + 50);
}

TEST(GridTest, AHugeValueFitsTheWidestColumnAndTallestRow)
{
    // A header value of many megabytes (18 MB passes where 8 pixels a character in twips
    // overflows an int): the column is as wide as a fitted column gets, the row as tall, and a
    // measure is never handed more text than could fit.
    const std::string huge(18'000'000, 'x');
    const std::string lines(12'000'000, '\n');
    Grid g(2, 3, 1, 0);
    g.setText(1, 0, huge);
    g.setText(1, 1, "short");
    g.setText(1, 2, lines);
    g.autoSizeCols(0, 2, 30);
    EXPECT_EQ(g.colWidth(0), Grid::kMaxFittedTwips);
    EXPECT_EQ(g.colWidth(1), 5 * 8 * Grid::kTwipsPerPixel + 8 * Grid::kTwipsPerPixel + 30);
    std::size_t longestMeasured = 0;
    const auto measure = g.setTextMeasure([&](std::string_view t, bool) {
        longestMeasured = std::max(longestMeasured, t.size());
        return int(std::min<std::size_t>(t.size(), 1'000'000)) * 2000;
    });
    EXPECT_EQ(g.colWidth(0), Grid::kMaxFittedTwips);
    EXPECT_LE(longestMeasured, std::size_t(Grid::kMaxFittedTwips / Grid::kTwipsPerPixel));
    g.autoSizeRows(1, 1);
    EXPECT_GT(g.rowHeight(1), 0);
    EXPECT_LE(g.rowHeight(1), Grid::kMaxFittedTwips + 4 * Grid::kTwipsPerPixel);
}

TEST(GridTest, WidthsEstimatedBeforeAViewAreMeasuredWhenOneComes)
{
    // A window sizes its grids when it loads, before its view can measure any text.
    Grid g(2, 4, 1, 0);
    g.setText(0, 0, "MNEM");
    g.setText(0, 1, "DESC");
    g.setText(0, 2, "UNIT");
    g.setText(0, 3, "VALUE");
    g.autoSizeCols(0, 2, 30);
    g.setColWidth(1, 999); // set by hand: kept
    g.moveColumn(2, 3);    // an estimated column keeps its mark where it goes
    auto measure = g.setTextMeasure([](std::string_view t, bool) { return int(t.size()) * 200; });
    EXPECT_EQ(g.colWidth(0), 800 + 8 * Grid::kTwipsPerPixel + 30);
    EXPECT_EQ(g.colWidth(1), 999);
    EXPECT_EQ(g.colWidth(3), 800 + 8 * Grid::kTwipsPerPixel + 30);
    EXPECT_EQ(g.colWidth(2), 1000); // never sized: the default width
    // Measured once: a later measure changes nothing that was not sized again.
    g.setColWidth(0, 1234);
    measure = g.setTextMeasure([](std::string_view t, bool) { return int(t.size()) * 300; });
    EXPECT_EQ(g.colWidth(0), 1234);
    EXPECT_EQ(g.colWidth(3), 800 + 8 * Grid::kTwipsPerPixel + 30);
}

TEST(GridTest, AMeasureEndsWithItsConnection)
{
    // The grid outlives the views that measure for it: a view that has gone is never asked, the
    // one before it that is still there answers again, and with none left the grid estimates
    // and measures once a view comes back.
    Grid g(2, 2, 1, 1);
    g.setText(1, 1, "abcd");
    int firstCalls = 0;
    int secondCalls = 0;
    auto first = g.setTextMeasure([&](std::string_view t, bool) {
        ++firstCalls;
        return int(t.size()) * 100;
    });
    {
        const auto second = g.setTextMeasure([&](std::string_view t, bool) {
            ++secondCalls;
            return int(t.size()) * 200;
        });
        g.autoSizeCols(1, 1);
        EXPECT_EQ(g.colWidth(1), 800 + 8 * Grid::kTwipsPerPixel);
    }
    const int secondBefore = secondCalls;
    g.autoSizeCols(1, 1);
    EXPECT_EQ(secondCalls, secondBefore);
    EXPECT_GT(firstCalls, 0);
    EXPECT_EQ(g.colWidth(1), 400 + 8 * Grid::kTwipsPerPixel);
    first.disconnect();
    g.autoSizeCols(1, 1);
    EXPECT_EQ(g.colWidth(1), 4 * 8 * Grid::kTwipsPerPixel + 8 * Grid::kTwipsPerPixel);
    const auto third = g.setTextMeasure([](std::string_view t, bool) { return int(t.size()) * 300; });
    EXPECT_EQ(g.colWidth(1), 1200 + 8 * Grid::kTwipsPerPixel);
}

TEST(GridTest, RowRemovalShiftsAttributes)
{
    Grid g(5, 2, 1, 1);
    fill(g);
    g.setCheckState(3, 1, CheckState::Checked);
    g.setRowHidden(4, true);
    g.removeRow(2);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.text(2, 1), "3,1");
    EXPECT_EQ(g.checkState(2, 1), CheckState::Checked);
    EXPECT_TRUE(g.rowHidden(3));
}

TEST(GridTest, RemovingARangeOfRowsShiftsTheRowsBelowInOneMove)
{
    Grid g(8, 2, 1, 1);
    fill(g);
    g.setCheckState(6, 1, CheckState::Checked);
    g.setCheckState(2, 1, CheckState::Checked); // inside the range: it goes with its row
    g.setRowHidden(7, true);
    g.select(7, 1, 7, 1);
    int structures = 0;
    const auto link = g.structureChanged.connect([&] { ++structures; });
    g.removeRows(2, 3);
    EXPECT_EQ(structures, 1);
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.text(1, 1), "1,1");
    EXPECT_EQ(g.text(2, 1), "5,1");
    EXPECT_EQ(g.text(4, 1), "7,1");
    EXPECT_EQ(g.checkState(2, 1), CheckState::None);
    EXPECT_EQ(g.checkState(3, 1), CheckState::Checked);
    EXPECT_TRUE(g.rowHidden(4));
    EXPECT_EQ(g.row(), 4) << "the cursor stays inside the grid";

    // A range that runs past the last row stops there; an empty or outside range does nothing.
    g.removeRows(3, 100);
    EXPECT_EQ(g.rows(), 3);
    g.removeRows(3, 1);
    g.removeRows(-1, 2);
    g.removeRows(1, 0);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(structures, 2);
}

#include "ConversionGridTestTab.h"

#include "manipulate/ConversionRows.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvalet::manipulate {
namespace {

namespace MsgResult = platform::MsgResult;
using test::TestTab;
using Rows = std::vector<std::vector<std::string>>;

// A tab whose grid holds a table as the importers leave it: a heading and a units line that the
// user has to pass over, then the samples.
struct RowsTab : TestTab {
    ConversionRows rows{tab};

    explicit RowsTab(const Rows& samples)
    {
        grd.setRows(kGrdFirstSampleRow + int(samples.size()));
        grd.setCols(int(samples.front().size()) + 1);
        for (std::size_t r = 0; r < samples.size(); ++r)
            for (std::size_t c = 0; c < samples[r].size(); ++c)
                grd.setText(kGrdFirstSampleRow + int(r), int(c) + 1, samples[r][c]);
        setupChannelGrid(tab);
        dialogs.clearCalls();
    }

    [[nodiscard]] Rows samples() const
    {
        Rows out;
        for (int r = kGrdFirstSampleRow; r < grd.rows(); ++r)
            out.push_back(row(r));
        return out;
    }
    [[nodiscard]] std::vector<std::string> numbers() const
    {
        std::vector<std::string> out;
        for (int r = kGrdFirstSampleRow; r < grd.rows(); ++r)
            out.push_back(grd.text(r, 0));
        return out;
    }
    [[nodiscard]] bool enabled(int button) { return rows.button(button).enabled(); }
};

const Rows kTable{{"DEPTH", "GR"}, {"FT", "API"}, {"100", "1"}, {"101", "2"}, {"102", "3"}};

TEST(ConversionRows, DataStartsHereDeletesTheRowsAboveAfterTheQuestion)
{
    RowsTab t(kTable);
    t.grd.select(6, 2, 6, 2);
    t.dialogs.answerMsg(MsgResult::No);
    t.rows.button(grdButton::DataStartsHere).userClick();
    EXPECT_EQ(t.samples(), kTable) << "No keeps every row";
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    EXPECT_EQ(t.dialogs.calls()[0].title, kConfirmRowsTitle);
    EXPECT_EQ(t.dialogs.calls()[0].text,
              "Delete data rows 1 to 2 above this row, so that the data start with data row 3?");
    EXPECT_EQ(t.dialogs.calls()[0].style,
              platform::MsgStyle::YesNo | platform::MsgStyle::Question | platform::MsgStyle::DefaultButton2);

    t.dialogs.answerMsg(MsgResult::Yes);
    t.rows.button(grdButton::DataStartsHere).userClick();
    EXPECT_EQ(t.samples(), (Rows{{"100", "1"}, {"101", "2"}, {"102", "3"}}));
    EXPECT_EQ(t.numbers(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(t.grd.row(), kGrdFirstSampleRow);
    EXPECT_EQ(t.grd.text(1, 1), "DEPT") << "the header rows stay";
    // On the first row of data there is nothing above to pass over.
    EXPECT_FALSE(t.enabled(grdButton::DataStartsHere));
}

TEST(ConversionRows, DataStartsHereOnTheFirstRowExplainsItself)
{
    RowsTab t(kTable);
    t.grd.select(kGrdFirstSampleRow, 1, kGrdFirstSampleRow, 1);
    EXPECT_EQ(dataStartsHere(t.tab), 0);
    ASSERT_EQ(t.dialogs.calls().size(), 1u);
    EXPECT_EQ(t.dialogs.calls()[0].style, platform::MsgStyle::Information);
    EXPECT_EQ(t.samples(), kTable);
}

TEST(ConversionRows, TheDeleteKeyDeletesTheSelectedRowsOfData)
{
    struct Case {
        const char* name;
        int top, bottom;
        Rows left;
        const char* question;
    };
    const Case cases[] = {
        {"one row",
         5,
         5,
         {{"DEPTH", "GR"}, {"100", "1"}, {"101", "2"}, {"102", "3"}},
         "Delete data row 2 from the table?"},
        {"a block", 4, 5, {{"100", "1"}, {"101", "2"}, {"102", "3"}}, "Delete data rows 1 to 2 from the table?"},
        // A selection that begins in the header rows deletes only rows of data.
        {"from the names down",
         1,
         4,
         {{"FT", "API"}, {"100", "1"}, {"101", "2"}, {"102", "3"}},
         "Delete data row 1 from the table?"},
        {"every row", 4, 8, {}, "Delete data rows 1 to 5 from the table?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowsTab t(kTable);
        t.grd.select(c.top, 1, c.bottom, 2);
        t.dialogs.answerMsg(MsgResult::Yes);
        EXPECT_EQ(t.grd.userKeyDown(platform::keys::Delete, 0), 0) << "the key is taken";
        EXPECT_EQ(t.samples(), c.left);
        ASSERT_EQ(t.dialogs.calls().size(), 1u);
        EXPECT_EQ(t.dialogs.calls()[0].text, c.question);
        std::vector<std::string> numbers;
        for (std::size_t i = 1; i <= c.left.size(); ++i)
            numbers.push_back(std::to_string(i));
        EXPECT_EQ(t.numbers(), numbers);
        EXPECT_EQ(t.grd.rows(), kGrdFirstSampleRow + int(c.left.size()));
        EXPECT_GE(t.grd.row(), 0);
        EXPECT_LT(t.grd.row(), t.grd.rows());
    }
}

TEST(ConversionRows, DeleteOverTheHeaderRowsOrAnsweredNoKeepsEveryRow)
{
    RowsTab t(kTable);
    t.grd.select(1, 1, 3, 2);
    EXPECT_EQ(t.grd.userKeyDown(platform::keys::Delete, 0), platform::keys::Delete) << "not a row command there";
    EXPECT_FALSE(t.enabled(grdButton::DeleteRows));
    EXPECT_TRUE(t.dialogs.calls().empty());

    t.grd.select(5, 1, 6, 1);
    EXPECT_TRUE(t.enabled(grdButton::DeleteRows));
    t.dialogs.answerMsg(MsgResult::No);
    t.rows.button(grdButton::DeleteRows).userClick();
    EXPECT_EQ(t.samples(), kTable);
}

TEST(ConversionRows, AddRowGoesBelowTheCurrentRowOrAtTheEnd)
{
    RowsTab t(Rows{{"100", "1"}, {"101", "2"}});
    t.grd.select(4, 2, 4, 2);
    t.rows.button(grdButton::AddRow).userClick();
    EXPECT_EQ(t.samples(), (Rows{{"100", "1"}, {"", ""}, {"101", "2"}}));
    EXPECT_EQ(t.numbers(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(t.grd.row(), 5);
    EXPECT_EQ(t.grd.col(), kGrdDepthCol);

    t.grd.select(1, 1, 1, 1);
    addSampleRow(t.tab);
    EXPECT_EQ(t.grd.rows(), 8);
    EXPECT_EQ(t.grd.row(), 7);
    EXPECT_EQ(t.grd.text(7, 0), "4");

    // An empty grid gets its first row of data.
    RowsTab empty(Rows{{"1"}});
    empty.grd.setRows(kGrdHeaderRows);
    addSampleRow(empty.tab);
    EXPECT_EQ(empty.grd.rows(), kGrdHeaderRows + 1);
    EXPECT_EQ(empty.grd.text(4, 0), "1");
}

TEST(ConversionRows, SortOrdersByDepthAsNumbersWithTextLast)
{
    RowsTab t(Rows{{"DEPTH", "h"}, {"100.5", "b"}, {"99", "a"}, {"1e3", "d"}, {"", "e"}, {"100.5", "c"}});
    EXPECT_TRUE(t.enabled(grdButton::SortByDepth));
    t.rows.button(grdButton::SortByDepth).userClick();
    // Numbers by value (not as text), equal depths in their order, then the rest in theirs.
    EXPECT_EQ(t.samples(),
              (Rows{{"99", "a"}, {"100.5", "b"}, {"100.5", "c"}, {"1e3", "d"}, {"DEPTH", "h"}, {"", "e"}}));
    EXPECT_EQ(t.numbers(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_FALSE(sortByDepth(t.tab)) << "sorted rows stay as they are";

    RowsTab one(Rows{{"5", "x"}});
    EXPECT_FALSE(one.enabled(grdButton::SortByDepth));
}

TEST(ConversionRows, TheRightButtonOpensTheMenuOnTheRowUnderTheMouse)
{
    RowsTab t(kTable);
    int menus = 0;
    const auto link = t.rows.popupRequested.connect([&] { ++menus; });
    t.grd.select(4, 1, 5, 2);
    // Inside the selection the selection stays, so the menu acts on all of it.
    t.grd.userMouseDown(2, 0, 5, 1);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(t.grd.selTop(), 4);
    EXPECT_EQ(t.grd.selBottom(), 5);
    // Outside it the cursor moves to the row under the mouse first.
    t.grd.userMouseDown(2, 0, 7, 2);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(t.grd.row(), 7);
    EXPECT_EQ(t.grd.selBottom(), 7);
    EXPECT_TRUE(t.enabled(grdButton::DataStartsHere));
    EXPECT_TRUE(t.enabled(grdButton::DeleteRows));
    t.grd.userMouseDown(1, 0, 6, 2);
    EXPECT_EQ(menus, 2) << "the left button opens no menu";
}

} // namespace
} // namespace corvalet::manipulate

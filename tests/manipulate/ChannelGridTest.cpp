/*
 * Checks the channel grid's row-layout helpers and outputChannels, which turns a grid's checked,
 * named columns into OutputChannel records in column order. The channelGrid helper builds a Grid
 * with one column per channel after column 0, setting each column's mnemonic, Use check and the
 * "no function" text. The tests then fill units, source rows and function cells, call
 * outputChannels, and compare the records and their names.
 */
#include "manipulate/ChannelGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvalet::manipulate {
namespace {

using platform::CheckState;
using platform::Grid;

// A channel grid with one column per (mnemonic, checked).
std::unique_ptr<Grid> channelGrid(const std::vector<std::pair<std::string, bool>>& channels)
{
    auto made = std::make_unique<Grid>(kChannelGridRows, int(channels.size()) + 1, 1, 0, "srd", 4);
    Grid& grid = *made;
    for (int c = 1; c <= int(channels.size()); ++c) {
        grid.setText(srdRow::Mnem, c, channels[std::size_t(c - 1)].first);
        grid.setCheckState(srdRow::Use, c,
                           channels[std::size_t(c - 1)].second ? CheckState::Checked : CheckState::Unchecked);
        // Each Function cell starts as kNoFunction, so a column's function record is empty unless
        // a test sets cell data.
        grid.setText(srdRow::Function, c, std::string(kNoFunction));
    }
    return made;
}

std::vector<std::string> names(const std::vector<OutputChannel>& channels)
{
    std::vector<std::string> out;
    for (const OutputChannel& c : channels)
        out.push_back(c.mnemonic);
    return out;
}

TEST(ChannelGrid, RowLayout)
{
    // Fixed row numbers of the layout: curve(0) is row 8 and to(3) is row 23. slotOf maps rows 12
    // and 19 to slots 1 and 2 and gives -1 for row 7.
    EXPECT_EQ(srdRow::curve(0), 8);
    EXPECT_EQ(srdRow::to(3), 23);
    EXPECT_EQ(srdRow::slotOf(12), 1);
    EXPECT_EQ(srdRow::slotOf(19), 2);
    EXPECT_EQ(srdRow::slotOf(7), -1);
    EXPECT_EQ(channelRowLabel(0), "New -->");
    EXPECT_EQ(channelRowLabel(5), "Description");
    EXPECT_EQ(channelRowLabel(13), "Curve");
    EXPECT_EQ(channelRowLabel(22), "From");
    // Slots are shown counting from 1, followed by the file's name without its folder, or nothing
    // for an empty path.
    EXPECT_EQ(slotRowLabel(1, ""), "File 2 :");
    EXPECT_EQ(slotRowLabel(0, "/wells/a b.las"), "File 1 :a b.las");
}

TEST(ChannelGrid, OutputChannelsAreTheCheckedNamedColumnsInOrder)
{
    // Column 2 has no name and column 3 is unchecked, so only columns 1 and 4 give channels. "
    // RHOB " comes out trimmed.
    const auto made = channelGrid({{"GR", true}, {"", true}, {"ILD", false}, {" RHOB ", true}});
    Grid& grid = *made;
    grid.setText(srdRow::Unit, 4, "K/M3");
    // The shown text becomes unit and the cell data becomes sourceUnit.
    grid.setCellData(srdRow::Unit, 4, "G/C3");
    grid.setText(srdRow::curve(2), 4, "RHOB");
    grid.setText(srdRow::curveNumber(2), 4, "3");
    grid.setText(srdRow::from(2), 4, "100.5");
    grid.setText(srdRow::to(2), 4, "0");
    grid.setText(srdRow::Function, 1, "RES2COND");
    // A function record is read from the Function row's cell data.
    grid.setCellData(srdRow::Function, 1, " 0|||||1|COND|was :GR");
    const std::vector<OutputChannel> channels = outputChannels(grid, true);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].column, 1);
    EXPECT_EQ(channels[0].functionRecord, " 0|||||1|COND|was :GR");
    const OutputChannel& rhob = channels[1];
    EXPECT_EQ(rhob.column, 4);
    EXPECT_EQ(rhob.mnemonic, "RHOB");
    EXPECT_EQ(rhob.unit, "K/M3");
    EXPECT_EQ(rhob.sourceUnit, "G/C3");
    EXPECT_EQ(rhob.functionRecord, "") << "\"<none>\" computes nothing";
    // The from and to texts are also parsed into numbers ("100.5" gives 100.5). A slot with
    // nothing set has curve 0.
    EXPECT_EQ(rhob.feeds[2], (ChannelFeed{3, "RHOB", "100.5", "0", 100.5, 0}));
    EXPECT_EQ(rhob.feeds[0].curve, 0);
}

TEST(ChannelGrid, DuplicateNamesFollowTheRenameChoice)
{
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, bool>> columns;
        bool rename;
        std::vector<std::string> expected;
        const char* index = "DEPT";
    };
    // Names are compared without regard to case, and a renamed column keeps its own spelling: "gr"
    // gives gr_1. Once GR_1 is taken, a later literal GR_1 becomes GR_1_1. A column named like the
    // index, DEPT by default or TIME when given, is suffixed even with renaming off.
    const std::vector<Case> cases = {
        {"renamed", {{"GR", true}, {"gr", true}, {"GR", true}}, true, {"GR", "gr_1", "GR_2"}},
        {"kept", {{"GR", true}, {"GR", true}}, false, {"GR", "GR"}},
        {"suffix taken", {{"GR", true}, {"GR_1", true}, {"GR", true}}, true, {"GR", "GR_1", "GR_2"}},
        {"unchecked is no duplicate", {{"GR", false}, {"GR", true}}, true, {"GR"}},
        {"suffix named later", {{"GR", true}, {"GR", true}, {"GR_1", true}}, true, {"GR", "GR_1", "GR_1_1"}},
        {"suffix in another case", {{"GR", true}, {"gr_1", true}, {"Gr", true}}, true, {"GR", "gr_1", "Gr_2"}},
        {"renamed name renamed again",
         {{"GR", true}, {"GR", true}, {"GR_1", true}, {"GR", true}, {"GR_1", true}},
         true,
         {"GR", "GR_1", "GR_1_1", "GR_2", "GR_1_2"}},
        // The index's name is the new file's own: a curve of that name is always told apart.
        {"the index's name", {{"DEPT", true}, {"GR", true}}, true, {"DEPT_1", "GR"}},
        {"the index's name, renaming off", {{"dept", true}, {"GR", true}, {"GR", true}}, false, {"dept_1", "GR", "GR"}},
        {"a time index", {{"TIME", true}, {"DEPT", true}}, true, {"TIME_1", "DEPT"}, "TIME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto grid = channelGrid(c.columns);
        const std::vector<OutputChannel> channels = outputChannels(*grid, c.rename, c.index);
        EXPECT_EQ(names(channels), c.expected);
        for (const OutputChannel& ch : channels)
            EXPECT_EQ(ch.gridMnemonic, grid->text(srdRow::Mnem, ch.column)) << "the grid keeps the name it shows";
    }
}

// Many curves of one name are told apart in one pass over them.
TEST(ChannelGrid, ManyDuplicatesAreRenamedInOrder)
{
    // 2000 columns all named GR become GR, GR_1 and so on up to GR_1999, in column order.
    const auto grid = channelGrid(std::vector<std::pair<std::string, bool>>(2000, {"GR", true}));
    const std::vector<OutputChannel> channels = outputChannels(*grid, true);
    ASSERT_EQ(channels.size(), 2000u);
    EXPECT_EQ(channels[0].mnemonic, "GR");
    EXPECT_EQ(channels[1].mnemonic, "GR_1");
    EXPECT_EQ(channels[1999].mnemonic, "GR_1999");
}

} // namespace
} // namespace corvalet::manipulate

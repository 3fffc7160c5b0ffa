/*
 * Tests of the editor window, each built by the fixture's open() over shared state: four file
 * slots, their colours, the settings store, the dialogs and the tool bar. Each test drives the
 * window as a user or another window would, through grid edits, timer fires, tab choices and the
 * load calls. It then checks the grids, the slot state and the saved settings. Loading and freeing
 * slots rebuild every grid from what the slots hold, so most checks read the grids after the call.
 */
#include "EditorTestSupport.h"
#include "functions/CurveFunctionTable.h"
#include "manipulate/SettingsGrid.h"

namespace corvalet::manipulate {
namespace {

using platform::CheckState;
using test::EditorFixture;

using EditorFrame = EditorFixture;

TEST_F(EditorFrame, OpeningLaysOutTheWindow)
{
    Editor& e = open();
    EXPECT_TRUE(state.mmmOpen);
    EXPECT_EQ(e.tabb().captions(),
              (std::vector<std::string>{"Fi&les/Channels", "&Visualization", "New File &Properties", "~&Parameters",
                                        "~Other", "&Make LAS From...", "TVD"}));
    EXPECT_EQ(e.tabb().currentTab(), editorTab::Files);
    // The combined grid srd(4) has 24 rows, while each slot's grid srd(0)..srd(3) has 6.
    EXPECT_EQ(srd(4).rows(), 24);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(srd(k).rows(), 6);
        EXPECT_EQ(srd(k).cols(), 2);
        EXPECT_EQ(srd(k).text(1, 0), "Mnem");
        EXPECT_EQ(srd(k).text(5, 0), "Index");
        EXPECT_EQ(srd(k).backColor(), platform::Color(std::uint32_t(state.fileColors[std::size_t(k)])));
        // Depth labels come two per slot, and the odd one (1, 3, 5, 7 for slots 0 to 3) shares the
        // slot's colour.
        EXPECT_EQ(e.depthLabel(2 * k + 1).backColor(), srd(k).backColor());
    }
    // "<none>" first: the chosen entry less one is the function number.
    EXPECT_TRUE(platform::startsWithNoCase(e.functionChoiceList(),
                                           "<none>|" + std::string(functions::curveFunction(0)->caption) + "|"));
    EXPECT_TRUE(platform::endsWithNoCase(
        e.functionChoiceList(), "|" + std::string(functions::curveFunction(functions::functionCount - 1)->caption)));
    EXPECT_EQ(settingsGrid().rows(), kPrdRows);
    EXPECT_EQ(settingsGrid().text(prdRow::RenameDuplicates, 0), "Rename Duplicates?");
    EXPECT_EQ(e.filterGrid().text(0, 0), "Apply when\r\nProcessing?");
    EXPECT_EQ(e.filterGrid().text(0, 3), "Use\r\n~Parameter");
    EXPECT_EQ(e.filterGrid().checkState(1, 0), CheckState::Unchecked);
    EXPECT_EQ(e.sectionOrderGrid().cols(), 7);
    for (const char* id : {"ID_Process", "ID_SAVE", "ID_SpliceEM", "ID_OpenFilter", "ID_SaveAsFilter", "ID_EditLAS"})
        EXPECT_TRUE(toolEnabled(id)) << id;
    // Opening arms the deferred load unless quiet mode is on, as a later test shows.
    EXPECT_TRUE(e.deferredLoadTimer().timerEnabled());
}

TEST_F(EditorFrame, EveryGridNamesItsColumnsBeforeAFileIsLoaded)
{
    Editor& e = open();
    const std::vector<std::string> header{"MNEM", ".", "UNIT", "VALUE", ":", "DESC"};
    const auto headings = [](const platform::Grid& g) {
        std::vector<std::string> texts;
        for (int c = 0; c < g.cols(); ++c)
            texts.push_back(g.text(0, c));
        return texts;
    };
    EXPECT_EQ(headings(e.wellGrid()), header);
    // The well grid keeps a blank row under its heading, while each parameter grid is the heading
    // alone.
    EXPECT_EQ(e.wellGrid().rows(), 2);
    EXPECT_EQ(e.wellGrid().text(1, 0), "");
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(headings(e.parameterGrid(k)), header);
        EXPECT_EQ(e.parameterGrid(k).rows(), 1);
    }
    EXPECT_EQ(headings(settingsGrid()), (std::vector<std::string>{"Item", "Setting", "Options", "Separator"}));
}

// Both paths are saved before open() so the window reads them while it opens; a committed edit of
// filter cell (1, 1) then updates state.filterFile.
TEST_F(EditorFrame, FilterFileAndInclinometryFileComeFromTheSettings)
{
    settings.saveSetting("Corvalet", "Startup", "filFile", "/data/wells.fil");
    settings.saveSetting("Corvalet", "Startup", "tvdFile", "/data/survey.txt");
    Editor& e = open();
    EXPECT_EQ(e.filterGrid().text(1, 1), "/data/wells.fil");
    EXPECT_EQ(state.filterFile, "/data/wells.fil");
    EXPECT_EQ(e.tvdFile(), "/data/survey.txt");
    ASSERT_TRUE(e.filterGrid().beginEdit(1, 1));
    e.filterGrid().setEditText("/data/other.fil");
    e.filterGrid().commitEdit();
    EXPECT_EQ(state.filterFile, "/data/other.fil");
}

TEST_F(EditorFrame, DeferredLoadTakesTheBrowsersFileIntoSlotZeroOnce)
{
    state.currentLASFile = fixture("las20.las");
    Editor& e = open();
    // The browser's file is not loaded by open() itself, only when the timer fires.
    EXPECT_TRUE(state.fileInfo[0].filePath.empty()) << "not inside the load handler";
    e.deferredLoadTimer().fire();
    EXPECT_EQ(state.fileInfo[0].filePath, state.currentLASFile);
    // The timer turns itself off after the load, so it cannot take the file a second time.
    EXPECT_FALSE(e.deferredLoadTimer().timerEnabled());
}

TEST_F(EditorFrame, QuietModeStartsNoDeferredLoad)
{
    state.quietMode = true;
    Editor& e = open();
    EXPECT_FALSE(e.deferredLoadTimer().timerEnabled());
}

// Slots a caller freed by emptying their paths take the next files from the lowest up, and the
// channels are rebuilt from what is loaded then.
TEST_F(EditorFrame, FreedSlotsTakeTheNextFilesAndTheChannelsFollow)
{
    Editor& e = open();
    const std::string a = fixture("las20.las");
    const std::string b = fixture("las12.las");
    const std::string c = fixture("five-curves.las");
    // Slot 1 is filled first, so the next free slot is 0 and not the one after the last used slot.
    ASSERT_TRUE(e.loadSlot(1, b));
    EXPECT_TRUE(e.loadIntoNextFreeSlot(a));
    EXPECT_EQ(state.fileInfo[0].filePath, a) << "slot 0 free and slot 1 used: slot 0";
    EXPECT_TRUE(e.loadIntoNextFreeSlot(c));
    EXPECT_EQ(state.fileInfo[2].filePath, c);

    // Emptying every path frees all four slots without unloading anything through the window.
    for (int k = 0; k < 4; ++k)
        state.fileInfo[std::size_t(k)].filePath.clear();
    EXPECT_TRUE(e.loadIntoNextFreeSlot(b));
    EXPECT_EQ(state.fileInfo[0].filePath, b);
    // The channels come only from las12.las now: the depth column plus its one curve makes 2
    // columns.
    EXPECT_EQ(srd(4).cols(), 2) << "las12 alone: one channel";
}

// The named road of the other windows: the lowest free slot takes the file, and the answer says
// whether it did.
TEST_F(EditorFrame, LoadIntoNextFreeSlotTakesTheLowestFreeSlotAndSaysWhetherItLoaded)
{
    Editor& e = open();
    const std::string a = fixture("las20.las");
    const std::string b = fixture("las12.las");
    const std::string c = fixture("five-curves.las");
    ASSERT_TRUE(e.loadSlot(1, b));
    EXPECT_TRUE(e.loadIntoNextFreeSlot(a));
    EXPECT_EQ(state.fileInfo[0].filePath, a) << "slot 0 free and slot 1 used: slot 0";
    EXPECT_EQ(e.lastRefusal(), LoadRefusal::None);

    // A file that does not load leaves the lowest free slot free and says why.
    const std::string noData = write("no-data.las", "~Version\r\n VERS. 2.0 : V\r\n~Well\r\n"
                                                    " STRT.M 10.0 : START\r\n~Curve\r\n DEPT.M : DEPTH\r\n");
    // The text has ~Version, ~Well and ~Curve but no ~A, so it is refused as NoData and slot 2
    // stays free for the next file.
    EXPECT_FALSE(e.loadIntoNextFreeSlot(noData));
    EXPECT_EQ(e.lastRefusal(), LoadRefusal::NoData);
    EXPECT_TRUE(state.fileInfo[2].filePath.empty());

    EXPECT_TRUE(e.loadIntoNextFreeSlot(c));
    EXPECT_EQ(state.fileInfo[2].filePath, c);
    // A slot whose path a caller emptied counts as free.
    state.fileInfo[0].filePath.clear();
    EXPECT_TRUE(e.loadIntoNextFreeSlot(c));
    EXPECT_EQ(state.fileInfo[0].filePath, c);

    ASSERT_TRUE(e.loadSlot(3, a));
    EXPECT_FALSE(e.loadIntoNextFreeSlot(b)) << "all four slots in use";
    // After the reload into the emptied slot 0, slots 0 to 3 hold c, b, c and a, and the refused b
    // changed none of them.
    const std::vector<std::string> held{c, b, c, a};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(state.fileInfo[std::size_t(k)].filePath, held[std::size_t(k)]) << k;
}

TEST_F(EditorFrame, FourUsedSlotsTakeNoFurtherFile)
{
    Editor& e = open();
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(e.loadSlot(k, fixture("las12.las")));
    EXPECT_FALSE(e.loadIntoNextFreeSlot(fixture("las20.las")));
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(platform::endsWithNoCase(state.fileInfo[std::size_t(k)].filePath, "las12.las"));
}

// A filter is due only when both are true: row 1's box is checked and its file cell is not blank.
// A single space counts as blank.
TEST_F(EditorFrame, FilterIsDueOnlyWhenCheckedAndNamed)
{
    Editor& e = open();
    struct Case {
        CheckState check;
        const char* file;
        bool due;
    } cases[] = {{CheckState::Checked, "/f.fil", true},
                 {CheckState::Checked, " ", false},
                 {CheckState::Unchecked, "/f.fil", false},
                 {CheckState::Unchecked, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        e.filterGrid().setCheckState(1, 0, c.check);
        e.filterGrid().setText(1, 1, c.file);
        EXPECT_EQ(e.filterDueOnLoad(), c.due);
    }
}

TEST_F(EditorFrame, ColumnsFitTheirTextsWithTheWidthSettingAsTheLeastAndHalfTheWindowAsTheMost)
{
    Editor& e = open();
    e.move(0, 0, 12000, 9000);
    // Every character 100 twips wide, so that what fits is plain to see.
    const auto measure = [](std::string_view text, bool) { return int(text.size()) * 100; };
    std::vector<platform::Connection> measures;
    for (int k = 0; k < 5; ++k)
        measures.push_back(srd(k).setTextMeasure(measure));
    // GR with the value "45 310 01 00", ILD with the description "3  DEEP RESISTIVITY".
    ASSERT_TRUE(e.loadSlot(0, fixture("las20.las")));
    const auto widths = [&](int grid) {
        std::vector<int> out;
        for (int c = 1; c < srd(grid).cols(); ++c)
            out.push_back(srd(grid).colWidth(c));
        return out;
    };
    // Text width, the grid's own 120 twips of padding and 100 to spare, but never below the setting.
    const int gammaRay = 12 * 100 + 220;
    const int deepResistivity = 19 * 100 + 220;
    // A width of -5 is stored and saved as 600, the least width. The -1 set at the end is saved as
    // given.
    e.setGridColWid(-5);
    EXPECT_EQ(state.gridColWidth, 600);
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "gridFontWidth"), "600");
    EXPECT_EQ(widths(4), (std::vector<int>{gammaRay, deepResistivity}));
    EXPECT_EQ(widths(0), (std::vector<int>{gammaRay, deepResistivity}));
    // A setting wider than every text is the width of every column.
    e.setGridColWid(2500);
    EXPECT_EQ(widths(4), (std::vector<int>{2500, 2500}));
    // A description longer than half the window is cut there.
    srd(4).setText(srdRow::Desc, 2, std::string(200, 'X'));
    e.setGridColWid(600);
    EXPECT_EQ(widths(4), (std::vector<int>{gammaRay, 6000}));
    // Loading a file sizes the columns anew, and so does pairing the curves of the inputs, which
    // moves them into other columns. The second run of the well goes one sample deeper, so that
    // the two overlap and are spliced.
    std::string deeper = core::test::readFile(fixture("las20.las"));
    // Each row is rewritten one step of 0.125 shallower, carrying the value of the row before it,
    // and START and STOP move the same way. The pairs run from the lowest depth up, so no text
    // written by one replacement is found again by a later search. If the 1669.875 pair ran first,
    // its output "1669.750   47.500" would be caught by the 1669.750 pair.
    for (const auto& [from, to] : {std::pair{"1669.750   47.500", "1669.625   48.750"},
                                   {"1669.875   46.250", "1669.750   47.500"},
                                   {"1670.000   45.000", "1669.875   46.250"},
                                   {"1670.0000 :    START", "1669.8750 :    START"},
                                   {"1669.7500 :    STOP", "1669.6250 :    STOP"}}) {
        const std::size_t at = deeper.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        deeper.replace(at, std::string(from).size(), to);
    }
    ASSERT_TRUE(e.loadSlot(1, write("las20-deeper.las", deeper)));
    // Unpaired, the two inputs give GR, ILD, GR, ILD, each sized by its own text.
    EXPECT_EQ(widths(4), (std::vector<int>{gammaRay, deepResistivity, gammaRay, deepResistivity}));
    e.spliceGuess();
    // Pairing leaves the depth column and one column each for GR and ILD.
    ASSERT_EQ(srd(4).cols(), 3); // the two inputs' GR and ILD paired
    EXPECT_EQ(widths(4), (std::vector<int>{gammaRay, deepResistivity}));
    EXPECT_EQ(widths(1), widths(4));
    e.setGridColWid(-1);
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "gridFontWidth"), "-1");
    // Refitting the columns must not show the Index row of a slot grid.
    EXPECT_TRUE(srd(0).rowHidden(slotRow::Index)) << "fitting keeps the curve-number row hidden";
}

// With only slot 1 loaded, the first visit to Visualization asks for a single redraw and draws one
// box. Make LAS then offers that file's path as the header template.
TEST_F(EditorFrame, TabsDrawTheCoverageAndOfferATemplate)
{
    Editor& e = open();
    const std::string a = fixture("las20.las");
    ASSERT_TRUE(e.loadSlot(1, a));
    int repaints = 0;
    const platform::Connection counting = e.coverageArea().redrawRequested.connect([&] { ++repaints; });
    e.tabb().userChoose(editorTab::Visualization);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(e.coverage().boxes.size(), 1u);
    e.tabb().userChoose(editorTab::MakeLas);
    EXPECT_EQ(e.headerTemplateBox().text(), a);
}

TEST_F(EditorFrame, ClosingFreesEverySlotAndTheTools)
{
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, fixture("las20.las")));
    // Unloading through the host closes the window and clears every slot, not only the one loaded.
    ASSERT_TRUE(host.unload(e));
    EXPECT_FALSE(state.mmmOpen);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(state.fileInfo[std::size_t(k)].filePath.empty());
        // Each slot keeps a single curve entry after closing, not an empty list.
        EXPECT_EQ(state.curveInfo[std::size_t(k)].size(), 1u);
    }
    for (const char* id : {"ID_Process", "ID_AddChannel", "ID_DeleteChannel", "ID_EditLAS"})
        EXPECT_FALSE(toolEnabled(id)) << id;

    // Opened again, the window shows nothing of the files it had.
    host.show(e);
    EXPECT_EQ(srd(0).text(1, 1), "");
    EXPECT_EQ(srd(4).cols(), 1);
    EXPECT_EQ(e.wellGrid().text(1, 0), "");
    EXPECT_TRUE(e.coverage().boxes.empty());
    EXPECT_EQ(srd(0).text(1, 0), "Mnem");
}

TEST_F(EditorFrame, AllowStuffSwitchesTheEditControls)
{
    Editor& e = open();
    // Turning the edit controls off disables both the Edit LAS button and its tool, and gives the
    // conversion grid the tip "New Channels". Turning them on clears that tip again.
    e.allowStuff(false);
    EXPECT_FALSE(e.editLasButton().enabled());
    EXPECT_FALSE(toolEnabled("ID_EditLAS"));
    EXPECT_EQ(e.conversionGrid().toolTipText(), "New Channels");
    e.allowStuff(true);
    EXPECT_TRUE(e.editLasButton().enabled());
    EXPECT_TRUE(toolEnabled("ID_EditLAS"));
    EXPECT_EQ(e.conversionGrid().toolTipText(), "");
}

} // namespace
} // namespace corvalet::manipulate

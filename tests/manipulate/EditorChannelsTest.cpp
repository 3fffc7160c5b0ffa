#include "EditorTestSupport.h"

#include "core/FileUtils.h"
#include "functions/CurveFunctionTable.h"
#include "functions/FunctionRecord.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Numbers.h"

namespace corvalet::manipulate {
namespace {

using platform::CheckState;
using platform::DialogKind;
using platform::Grid;

// Slots 0 and 2 loaded: las20.las (GR, ILD in metres, 1669.75 to 1670) and five-curves.las
// (GR, RHOB, NPHI, DT, CALI in feet, 100.25 to 102.25); small curve and unit libraries.
struct EditorChannels : test::EditorFixture {
    std::string a, c;

    void SetUp() override
    {
        EditorFixture::SetUp();
        state.unitLibrary.redim(3, 5);
        const char* units[5][4] = {{"LENGTH", "M", "1", "0"},
                                   {"LENGTH", "FT", "3.28084", "0"},
                                   {"LENGTH", "CM", "100", "0"},
                                   {"GAMMA", "GAPI", "1", "0"},
                                   {"GAMMA", "API", "1", "0"}};
        for (int r = 1; r <= 5; ++r)
            for (int f = 0; f < 4; ++f)
                state.unitLibrary(f, r) = units[r - 1][f];
        state.curveLibrary.redim(2, 4);
        const char* curves[4][3] = {{"GAMMA", "GR", "Gamma Ray"},
                                    {"GAMMA", "SGR", "Spectral Gamma Ray"},
                                    {"GAMMA", "CGR", "Computed Gamma Ray"},
                                    {"CONDUCTIVITY", "COND", "Conductivity"}};
        for (int r = 1; r <= 4; ++r)
            for (int f = 0; f < 3; ++f)
                state.curveLibrary(f, r) = curves[r - 1][f];
        state.curveGroups.redim(3, 2);
        const char* groups[2][4] = {{"GAMMA", "45 310 01 00", "API", "GAPI"},
                                    {"CONDUCTIVITY", "07 110 44 00", "MS/M", "MMHO"}};
        for (int r = 1; r <= 2; ++r)
            for (int f = 0; f < 4; ++f)
                state.curveGroups(f, r) = groups[r - 1][f];
    }

    Editor& openWithSlots0And2(bool withFunctionDialog = false)
    {
        Editor& e = open(withFunctionDialog);
        a = fixture("las20.las");
        c = fixture("five-curves.las");
        EXPECT_TRUE(e.loadSlot(0, a));
        EXPECT_TRUE(e.loadSlot(2, c));
        return e;
    }
    Grid& channels() { return srd(4); }
    // Starts an edit and chooses entry `index` of the cell's list; the edit stays open.
    void choose(int row, int col, int index)
    {
        ASSERT_TRUE(channels().beginEdit(row, col));
        const std::vector<std::string> choices = channels().editChoices();
        ASSERT_LT(std::size_t(index), choices.size());
        channels().setEditText(choices[std::size_t(index)]);
    }
};

TEST_F(EditorChannels, EachInputCurveStartsAsAChannelFedByItsOwnFile)
{
    openWithSlots0And2();
    Grid& g = channels();
    ASSERT_EQ(g.cols(), 8);
    EXPECT_EQ(g.text(0, 0), "New -->");
    EXPECT_EQ(g.text(srdRow::curve(0), 0), "File 1 :las20.las");
    EXPECT_EQ(g.text(srdRow::curve(1), 0), "File 2 :");
    EXPECT_EQ(g.text(srdRow::curve(2), 0), "File 3 :five-curves.las");
    EXPECT_EQ(g.cellData(srdRow::curve(2), 0), c);
    for (int r : {2, 9, 13, 17, 21})
        EXPECT_TRUE(g.rowHidden(r)) << r;

    // Channels 1-2 from slot 0 alone.
    EXPECT_EQ(g.text(srdRow::Heading, 1), " 1");
    EXPECT_EQ(g.text(srdRow::Mnem, 1), "GR");
    EXPECT_EQ(g.cellData(srdRow::Mnem, 1), "GR");
    EXPECT_EQ(g.text(srdRow::Unit, 2), "OHMM");
    EXPECT_EQ(g.cellData(srdRow::Unit, 2), "OHMM") << "the source unit the run converts from";
    EXPECT_EQ(g.text(srdRow::SourceUnit, 2), "OHMM");
    EXPECT_EQ(g.text(srdRow::Function, 1), "<none>");
    EXPECT_EQ(g.text(srdRow::curve(0), 2), "ILD");
    EXPECT_EQ(g.text(srdRow::curveNumber(0), 2), "2");
    // Slot 0 is in metres; the new file's range is given in feet, the unit of slot 2, which was
    // loaded last: slot 0's interval is its 1669.75-1670 m in feet.
    EXPECT_NEAR(platform::leadingNumber(g.text(srdRow::from(0), 2)), 1669.75 / 0.3048, 1e-3);
    EXPECT_NEAR(platform::leadingNumber(g.text(srdRow::to(0), 2)), 1670.0 / 0.3048, 1e-3);
    EXPECT_EQ(g.text(srdRow::curve(2), 2), "");
    // Channels 3-7 from slot 2 alone.
    EXPECT_EQ(g.text(srdRow::Mnem, 4), "RHOB");
    EXPECT_EQ(g.text(srdRow::curve(2), 4), "RHOB");
    EXPECT_EQ(g.text(srdRow::curveNumber(2), 4), "2");
    EXPECT_EQ(g.text(srdRow::from(2), 7), "100.25");
    EXPECT_EQ(g.text(srdRow::to(2), 7), "102.25");
    EXPECT_EQ(g.text(srdRow::curve(0), 4), "");
    for (int col = 1; col < 8; ++col)
        EXPECT_EQ(g.checkState(srdRow::Use, col), CheckState::Checked);
    EXPECT_EQ(g.backColor(srdRow::to(2), 3), platform::Color(std::uint32_t(state.fileColors[2])));

    const std::vector<OutputChannel> out = editor->outputChannels();
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[1].feeds[0].curve, 2);
    EXPECT_NEAR(out[1].feeds[0].from, 1669.75 / 0.3048, 1e-3);
    EXPECT_EQ(out[6].mnemonic, "CALI");
    EXPECT_EQ(out[6].feeds[2].curve, 5);
    EXPECT_DOUBLE_EQ(out[6].feeds[2].to, 102.25);
}

TEST_F(EditorChannels, WithoutInputsEveryChannelIsEmptyAndUnused)
{
    Editor& e = open();
    // Before any file the rows are named and each slot's label offers its "..." button.
    ASSERT_EQ(channels().cols(), 1);
    EXPECT_EQ(channels().text(srdRow::Mnem, 0), "Mnem");
    EXPECT_EQ(channels().text(srdRow::curve(0), 0), "File 1 :");
    EXPECT_TRUE(channels().rowHidden(srdRow::curveNumber(2)));
    ASSERT_TRUE(channels().beginEdit(srdRow::curve(0), 0));
    EXPECT_TRUE(channels().editListIsButton());
    channels().cancelEdit();
    e.AddChannel();
    e.AddChannel();
    e.fillNewGrid();
    Grid& g = channels();
    ASSERT_EQ(g.cols(), srd(0).cols());
    ASSERT_GT(g.cols(), 2);
    for (int col = 1; col < g.cols(); ++col) {
        for (int r = 0; r <= srdRow::Function; ++r) {
            if (r != srdRow::Use) {
                EXPECT_EQ(g.text(r, col), "") << "row " << r;
            }
        }
        EXPECT_EQ(g.checkState(srdRow::Use, col), CheckState::Unchecked);
    }
    EXPECT_EQ(g.text(srdRow::curve(3), 0), "File 4 :");
}

TEST_F(EditorChannels, AddedChannelGoesAfterTheCurrentColumnAndOnlyItCanBeDeleted)
{
    Editor& e = openWithSlots0And2();
    Grid& g = channels();
    settingsGrid().setText(prdRow::From, kPrdSettingCol, "1669.8");
    settingsGrid().setText(prdRow::To, kPrdSettingCol, "1670");
    g.select(1, 2, 1, 2);
    e.AddChannel();
    ASSERT_EQ(g.cols(), 9);
    EXPECT_EQ(g.cellData(srdRow::Mnem, 3), "Added");
    EXPECT_EQ(g.text(srdRow::Mnem, 3), "");
    EXPECT_EQ(g.text(srdRow::Function, 3), "<none>");
    EXPECT_EQ(g.text(srdRow::from(0), 3), "1669.8");
    EXPECT_EQ(g.text(srdRow::to(0), 3), "1670");
    EXPECT_EQ(g.checkState(srdRow::Use, 3), CheckState::Checked);
    EXPECT_EQ(g.text(srdRow::Mnem, 4), "GR") << "slot 2's first channel moved right";
    EXPECT_EQ(g.text(srdRow::Heading, 3), " 3");
    EXPECT_EQ(g.text(srdRow::Heading, 4), " 4");
    EXPECT_EQ(g.row(), srdRow::curve(0));
    EXPECT_EQ(g.col(), 3);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(srd(k).cols(), 9);
        EXPECT_EQ(srd(k).text(1, 8), "") << "the input grids grow by an empty column at their end";
    }
    EXPECT_EQ(srd(2).text(1, 3), "GR");

    // A channel that stands for an input curve is not deleted, by the pop-up or a stale tool.
    g.select(1, 2, 1, 2);
    e.DeleteChannel();
    EXPECT_EQ(g.cols(), 9);
    g.select(1, 0, 1, 0);
    e.DeleteChannel();
    EXPECT_EQ(g.cols(), 9);

    // The pop-up on the added channel deletes it; every grid gives up the spare column.
    g.userMouseDown(2, 0, srdRow::Function, 3);
    ASSERT_TRUE(e.pop3(popupItem::DeleteChannel).enabled());
    EXPECT_TRUE(toolEnabled("ID_DeleteChannel"));
    e.pop3(popupItem::DeleteChannel).userClick();
    EXPECT_EQ(g.cols(), 8);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(srd(k).cols(), 8);
    EXPECT_EQ(g.text(srdRow::Mnem, 3), "GR");
}

TEST_F(EditorChannels, PopupStatesFollowTheCellUnderTheMouse)
{
    Editor& e = openWithSlots0And2();
    std::vector<std::string> shown;
    const platform::Connection seen = e.popupRequested.connect([&](const std::string& m) { shown.push_back(m); });
    Grid& g = channels();
    g.userMouseDown(2, 0, srdRow::Mnem, 2);
    EXPECT_EQ(shown.back(), "pop3");
    EXPECT_TRUE(e.pop3(popupItem::AddChannel).enabled());
    EXPECT_TRUE(toolEnabled("ID_AddChannel"));
    EXPECT_FALSE(e.pop3(popupItem::DeleteChannel).enabled());
    EXPECT_FALSE(toolEnabled("ID_DeleteChannel"));
    EXPECT_TRUE(e.pop3(popupItem::DeleteFile).enabled());
    EXPECT_TRUE(e.pop3(popupItem::ViewAsLog).enabled());
    e.pop3(popupItem::ViewAsLog).userClick();
    EXPECT_EQ(viewed, std::vector<std::string>{a});
    g.userMouseDown(2, 0, srdRow::Mnem, 0);
    EXPECT_FALSE(e.pop3(popupItem::AddChannel).enabled());
    EXPECT_FALSE(toolEnabled("ID_AddChannel"));
    g.userMouseDown(2, 0, srdRow::Value, 3);
    EXPECT_EQ(shown.back(), "pop4");
    EXPECT_TRUE(e.pop4(popupItem::FillEmptyValue).enabled());
    EXPECT_FALSE(e.pop4(popupItem::FillEmptyDesc).enabled());
    g.userMouseDown(2, 0, srdRow::Desc, 3);
    EXPECT_FALSE(e.pop4(popupItem::FillEmptyValue).enabled());
    EXPECT_TRUE(e.pop4(popupItem::FillEmptyDesc).enabled());
    g.userMouseDown(2, 0, srdRow::Use, 3);
    EXPECT_EQ(shown.back(), "pop2");
    EXPECT_EQ(g.row(), srdRow::Use);

    e.pop2(popupItem::None).userClick();
    EXPECT_TRUE(e.outputChannels().empty());
    e.pop2(popupItem::All).userClick();
    EXPECT_EQ(e.outputChannels().size(), 7u);

    // Fill Empty VALUE from the curve library's group value.
    g.setText(srdRow::Value, 3, "");
    g.userMouseDown(2, 0, srdRow::Value, 3);
    e.pop4(popupItem::FillEmptyValue).userClick();
    EXPECT_EQ(g.text(srdRow::Value, 3), "45 310 01 00");
    g.setText(srdRow::Desc, 3, "");
    g.userMouseDown(2, 0, srdRow::Desc, 3);
    e.pop4(popupItem::FillEmptyDesc).userClick();
    EXPECT_EQ(g.text(srdRow::Desc, 3), "Gamma Ray");

    // A left click on the Value label selects the whole row.
    g.userMouseDown(1, 0, srdRow::Value, 0);
    EXPECT_EQ(g.selLeft(), 0);
    EXPECT_EQ(g.selRight(), 7);
}

TEST_F(EditorChannels, ClearingTheFunctionOfAnAddedChannelShowsAddedAgain)
{
    Editor& e = openWithSlots0And2();
    channels().select(1, 1, 1, 1);
    e.AddChannel();
    channels().setText(srdRow::Mnem, 2, "NEW");
    e.clearFunction(2);
    EXPECT_EQ(channels().text(srdRow::Mnem, 2), "Added");
}

TEST_F(EditorChannels, CurveStringOffersTheCurvesAfterTheIndexCurve)
{
    Editor& e = openWithSlots0And2();
    std::string units = "stale";
    EXPECT_EQ(e.CurveString(2, units), "<none>|GR|RHOB|NPHI|DT|CALI");
    EXPECT_EQ(units, "GAPI|G/C3|V/V|US/F|IN");
    EXPECT_EQ(e.CurveString(1, units), "<none>|");
    EXPECT_EQ(units, "");
    EXPECT_EQ(e.CurveString(7, units), "<none>|");
}

TEST_F(EditorChannels, RenamingADuplicateFollowsTheRenameDuplicatesSetting)
{
    Editor& e = openWithSlots0And2();
    Grid& g = channels();
    ASSERT_TRUE(g.beginEdit(srdRow::Mnem, 2));
    EXPECT_EQ(g.editList(), "") << "ILD is in no library group";
    EXPECT_EQ(g.filterEditKey('.'), 0);
    EXPECT_EQ(g.filterEditKey(' '), 0);
    EXPECT_EQ(g.filterEditKey(':'), 0);
    EXPECT_EQ(g.filterEditKey('|'), 0);
    EXPECT_EQ(g.filterEditKey('G'), 'G');
    g.setEditText("GR");
    g.commitEdit();
    EXPECT_EQ(g.text(srdRow::Mnem, 2), "GR");
    EXPECT_EQ(g.cellData(srdRow::Mnem, 2), "ILD") << "the input item stays in the cell data";

    ASSERT_TRUE(g.beginEdit(srdRow::Mnem, 1));
    EXPECT_EQ(g.editList(), "|GR|SGR|CGR|") << "related mnemonics, and typing allowed";
    g.cancelEdit();

    auto names = [&] {
        std::vector<std::string> out;
        for (const OutputChannel& ch : e.outputChannels())
            out.push_back(ch.mnemonic);
        return out;
    };
    EXPECT_EQ(settingsGrid().checkState(prdRow::RenameDuplicates, kPrdSettingCol), CheckState::Checked);
    EXPECT_EQ(names(), (std::vector<std::string>{"GR", "GR_1", "GR_2", "RHOB", "NPHI", "DT", "CALI"}));
    ASSERT_TRUE(settingsGrid().userToggleCheck(prdRow::RenameDuplicates, kPrdSettingCol));
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "renamedups"), "2");
    EXPECT_EQ(names(), (std::vector<std::string>{"GR", "GR", "GR", "RHOB", "NPHI", "DT", "CALI"}));
}

TEST_F(EditorChannels, UnitCellOffersTheUnitsOfItsGroupAndKeepsTheSourceUnit)
{
    Editor& e = openWithSlots0And2();
    Grid& g = channels();
    ASSERT_TRUE(g.beginEdit(srdRow::Unit, 1));
    EXPECT_EQ(g.editList(), "|GAPI|API");
    EXPECT_EQ(g.filterEditKey(' '), 0);
    EXPECT_EQ(g.filterEditKey(':'), 0);
    EXPECT_EQ(g.filterEditKey('/'), '/');
    g.setEditText("API");
    g.commitEdit();
    EXPECT_EQ(g.text(srdRow::Unit, 1), "API");
    EXPECT_EQ(g.cellData(srdRow::Unit, 1), "GAPI");
    EXPECT_EQ(e.outputChannels()[0].unit, "API");
    EXPECT_EQ(e.outputChannels()[0].sourceUnit, "GAPI");

    // An empty output unit starts its edit from the source unit.
    g.setText(srdRow::Unit, 2, "");
    ASSERT_TRUE(g.beginEdit(srdRow::Unit, 2));
    EXPECT_EQ(g.editText(), "OHMM");
    EXPECT_EQ(g.editList(), "") << "OHMM is in no group of the library";
}

TEST_F(EditorChannels, KeysTheRowsAccept)
{
    openWithSlots0And2();
    Grid& g = channels();
    struct Case {
        int row, col, key, expected;
    } cases[] = {
        {srdRow::from(0), 1, 'a', 0}, {srdRow::from(0), 1, '-', '-'},
        {srdRow::to(2), 4, '.', '.'}, {srdRow::to(3), 4, '7', '7'},
        {srdRow::Value, 1, ' ', ' '}, {srdRow::Desc, 1, '|', 0},
        {srdRow::Desc, 1, 300, 300},  {srdRow::Value, 1, platform::keys::Backspace, platform::keys::Backspace},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(testing::Message() << "row " << one.row << " key " << one.key);
        ASSERT_TRUE(g.beginEdit(one.row, one.col));
        EXPECT_EQ(g.filterEditKey(one.key), one.expected);
        g.cancelEdit();
    }
    // The input grids are not typed into at all.
    EXPECT_FALSE(srd(0).beginEdit(1, 1));
    int key = 'x';
    srd(2).keyPressEdit.send(1, 3, key);
    EXPECT_EQ(key, 0);
}

TEST_F(EditorChannels, DoubleClickEditsOnlyTheFreeTextRows)
{
    openWithSlots0And2();
    Grid& g = channels();
    for (int row : {srdRow::Function, srdRow::curve(2), srdRow::Use}) {
        g.select(row, 3, row, 3);
        g.userDblClick();
        EXPECT_FALSE(g.isEditing()) << row;
    }
    g.select(srdRow::from(2), 3, srdRow::from(2), 3);
    g.userDblClick();
    EXPECT_TRUE(g.isEditing());
}

TEST_F(EditorChannels, DoubleClickOnAFileRowAsksForTheSlotsFileWhereItHasNoCurveToOffer)
{
    openWithSlots0And2();
    Grid& g = channels();
    const struct {
        int row, col;
        bool asks;
    } cases[] = {
        {srdRow::curve(1), 1, true},  // a free slot's channel cell
        {srdRow::curve(3), 4, true},  // another free slot's
        {srdRow::curve(1), 0, true},  // a free slot's label
        {srdRow::curve(2), 0, true},  // the label of a slot with a file
        {srdRow::curve(2), 3, false}, // a curve of slot 2 is chosen there
        {srdRow::from(1), 1, false},  // the From row of a free slot is typed into
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(testing::Message() << "row " << one.row << " col " << one.col);
        dialogs.clearCalls();
        if (one.asks)
            dialogs.cancelFile();
        g.select(one.row, one.col, one.row, one.col);
        g.userDblClick();
        EXPECT_EQ(editor->fileRowOffersDialog(one.row, one.col), one.asks);
        EXPECT_EQ(dialogs.titles(),
                  one.asks ? std::vector<std::string>{kSpecifyFileTitle} : std::vector<std::string>{});
        EXPECT_EQ(dialogs.pendingAnswers(), 0u);
        if (g.isEditing())
            g.cancelEdit();
    }
    // The dialog loads the chosen file into the slot of the row.
    const std::string chosen = fixture("las12.las");
    dialogs.clearCalls();
    dialogs.answerFile(chosen);
    g.select(srdRow::curve(1), 2, srdRow::curve(1), 2);
    g.userDblClick();
    EXPECT_EQ(state.fileInfo[1].filePath, chosen);
    EXPECT_EQ(state.currentLASFile, chosen);
}

TEST_F(EditorChannels, FunctionDialogCancelLeavesTheCellAsItWas)
{
    Editor& e = openWithSlots0And2(); // no function dialog yet: it answers Cancel
    Grid& g = channels();
    choose(srdRow::Function, 2, 1);
    EXPECT_EQ(g.editText(), "<none>");
    g.commitEdit();
    EXPECT_EQ(g.text(srdRow::Function, 2), "<none>");
    EXPECT_EQ(g.cellData(srdRow::Function, 2), "");
    EXPECT_EQ(g.text(srdRow::Mnem, 2), "ILD");
    EXPECT_EQ(e.outputChannels()[1].functionRecord, "");
}

TEST_F(EditorChannels, FunctionRequestIsStoredEditedAndCleared)
{
    Editor& e = openWithSlots0And2(true);
    Grid& g = channels();
    ASSERT_TRUE(g.beginEdit(srdRow::Function, 2));
    EXPECT_EQ(g.editChoices().front(), "<none>");
    EXPECT_EQ(g.editChoices().size(), std::size_t(functions::functionCount) + 1) << "\"<none>\" and every function";
    g.cancelEdit();

    // "<none>" opens no dialog.
    choose(srdRow::Function, 2, 0);
    g.commitEdit();
    EXPECT_TRUE(functionDialog.columns.empty());

    const std::string record = " 0|1|0||| 2|COND|was :ILD DEEP RESISTIVITY";
    functionDialog.answer = record;
    choose(srdRow::Function, 2, 1);
    g.commitEdit();
    ASSERT_EQ(functionDialog.received, std::vector<std::string>{""});
    EXPECT_EQ(functionDialog.columns, std::vector<int>{2});
    EXPECT_EQ(g.cellData(srdRow::Function, 2), record);
    EXPECT_EQ(g.text(srdRow::Function, 2), std::string(functions::curveFunction(0)->caption));
    EXPECT_EQ(g.text(srdRow::Mnem, 2), "COND");
    EXPECT_EQ(g.text(srdRow::Value, 2), "07 110 44 00");
    EXPECT_EQ(g.text(srdRow::Desc, 2), "Conductivity");
    EXPECT_EQ(g.text(srdRow::Unit, 2), "MMHO");
    EXPECT_EQ(g.cellData(srdRow::Unit, 2), "OHMM") << "the function reads the input's samples in their own unit";
    EXPECT_EQ(e.outputChannels()[1].functionRecord, record);

    // Editing hands the dialog the channel's record; Cancel keeps it.
    functionDialog.answer = "";
    choose(srdRow::Function, 2, 3);
    EXPECT_EQ(g.editText(), std::string(functions::curveFunction(0)->caption));
    g.commitEdit();
    EXPECT_EQ(functionDialog.received.back(), record);
    EXPECT_EQ(g.cellData(srdRow::Function, 2), record);
    EXPECT_EQ(g.text(srdRow::Function, 2), std::string(functions::curveFunction(0)->caption));

    // The dialog may answer another function than the one chosen: the cell shows the record's.
    functionDialog.answer = " 1|1|0||| 2|RES|was :COND";
    choose(srdRow::Function, 2, 5);
    g.commitEdit();
    EXPECT_EQ(g.text(srdRow::Function, 2), std::string(functions::curveFunction(1)->caption));

    // "<none>" takes the function away and restores the input item.
    choose(srdRow::Function, 2, 0);
    g.commitEdit();
    EXPECT_EQ(g.text(srdRow::Function, 2), "<none>");
    EXPECT_EQ(g.cellData(srdRow::Function, 2), "");
    EXPECT_EQ(g.text(srdRow::Mnem, 2), "ILD");
    EXPECT_EQ(g.text(srdRow::Unit, 2), "OHMM");
    EXPECT_EQ(g.cellData(srdRow::Unit, 2), "OHMM");
    EXPECT_EQ(g.text(srdRow::Desc, 2), "3  DEEP RESISTIVITY");
}

TEST_F(EditorChannels, ChoosingAFeedingCurveFillsItsIntervalAndUse)
{
    Editor& e = openWithSlots0And2();
    Grid& g = channels();
    g.select(1, 7, 1, 7);
    e.AddChannel(); // column 8
    ASSERT_TRUE(g.beginEdit(srdRow::curve(2), 8));
    EXPECT_EQ(g.editList(), "<none>|GR|RHOB|NPHI|DT|CALI");
    g.setEditText("RHOB");
    g.commitEdit();
    EXPECT_EQ(g.text(srdRow::curve(2), 8), "RHOB");
    EXPECT_EQ(g.text(srdRow::curveNumber(2), 8), "2");
    EXPECT_EQ(g.text(srdRow::from(2), 8), "100.25");
    EXPECT_EQ(g.text(srdRow::to(2), 8), "102.25");
    EXPECT_EQ(g.text(srdRow::Mnem, 8), "RHOB");
    EXPECT_EQ(g.cellData(srdRow::Mnem, 8), "Added");
    EXPECT_EQ(g.cellData(srdRow::Unit, 8), "G/C3");
    EXPECT_EQ(g.checkState(srdRow::Use, 8), CheckState::Checked);
    // Without "Allow Multiple Channel Connections" the channel that had RHOB gives it up.
    EXPECT_EQ(g.text(srdRow::curve(2), 4), "");
    EXPECT_EQ(g.text(srdRow::curveNumber(2), 4), "");

    toolStates["ID_MULTIPLE"] = 1;
    ASSERT_TRUE(g.beginEdit(srdRow::curve(2), 5));
    g.setEditText("RHOB");
    g.commitEdit();
    EXPECT_EQ(g.text(srdRow::curveNumber(2), 8), "2") << "with multiple connections both keep it";
    EXPECT_EQ(g.text(srdRow::curveNumber(2), 5), "2");

    // "<none>" disconnects the slot.
    ASSERT_TRUE(g.beginEdit(srdRow::curve(2), 8));
    g.setEditText("<none>");
    g.commitEdit();
    EXPECT_EQ(g.text(srdRow::curve(2), 8), "");
    EXPECT_EQ(g.text(srdRow::curveNumber(2), 8), "");
    EXPECT_EQ(g.text(srdRow::from(2), 8), "0");
    EXPECT_EQ(e.outputChannels().back().feeds[2].curve, 0);

    // A free slot's curve row offers nothing; its label offers the "..." button.
    ASSERT_TRUE(g.beginEdit(srdRow::curve(1), 3));
    EXPECT_EQ(g.editList(), "");
    g.cancelEdit();
    ASSERT_TRUE(g.beginEdit(srdRow::curve(1), 0));
    EXPECT_TRUE(g.editListIsButton());
    g.cancelEdit();
    EXPECT_FALSE(g.beginEdit(srdRow::Mnem, 0)) << "labels are not edited";
}

TEST_F(EditorChannels, SlotButtonLoadsTheChosenFileAndCancelChangesNothing)
{
    Editor& e = openWithSlots0And2();
    state.currentLASFile = a;
    Grid& g = channels();
    dialogs.cancelFile();
    ASSERT_TRUE(g.beginEdit(srdRow::curve(1), 0));
    g.userCellButton();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.calls()[0].title, "Specify File to Load");
    EXPECT_EQ(dialogs.calls()[0].folder + "/", core::folderOfPath(a));
    EXPECT_TRUE(state.fileInfo[1].filePath.empty());
    g.cancelEdit();

    const std::string b = fixture("las12.las");
    dialogs.answerFile(b);
    ASSERT_TRUE(g.beginEdit(srdRow::curve(1), 0));
    g.userCellButton();
    EXPECT_EQ(state.fileInfo[1].filePath, b);
    EXPECT_EQ(state.currentLASFile, b);
    EXPECT_EQ(g.text(srdRow::curve(1), 0), "File 2 :las12.las");
    EXPECT_EQ(g.cols(), 9);
    EXPECT_EQ(g.text(srdRow::curve(1), 3), "SP");
    (void)e;
}

TEST_F(EditorChannels, HoverShowsTheSlotsPathOverItsLabel)
{
    openWithSlots0And2();
    Grid& g = channels();
    g.userMouseMove(0, 0, srdRow::curve(0), 0);
    EXPECT_EQ(g.toolTipText(), a);
    g.userMouseMove(0, 0, srdRow::curve(1), 0);
    EXPECT_EQ(g.toolTipText(), "");
    g.userMouseMove(0, 0, srdRow::curve(2), 0);
    EXPECT_EQ(g.toolTipText(), c);
    g.userMouseMove(0, 0, srdRow::Mnem, 3);
    EXPECT_EQ(g.toolTipText(), "");
}

TEST_F(EditorChannels, DroppedFileLoadsIntoTheSlotUnderTheMouse)
{
    Editor& e = openWithSlots0And2();
    const std::string b = fixture("las12.las");
    e.srdOLEDragDrop(4, srdRow::from(1), {b});
    EXPECT_EQ(state.fileInfo[1].filePath, b);
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "lasfile"), b);
    // Onto an occupied slot: the dropped file replaces it.
    e.srdOLEDragDrop(2, 0, {b});
    EXPECT_EQ(state.fileInfo[2].filePath, b);
    // Above the slots' rows nothing loads.
    const std::string other = fixture("las20.las");
    e.srdOLEDragDrop(4, srdRow::Mnem, {dir.file("five-curves.las")});
    EXPECT_EQ(state.fileInfo[3].filePath, "");
    EXPECT_EQ(state.fileInfo[0].filePath, other);
}

TEST_F(EditorChannels, CopyKeysWorkOnEveryGrid)
{
    openWithSlots0And2();
    srd(2).select(1, 3, 2, 4);
    EXPECT_EQ(srd(2).userKeyDown('C', platform::keys::CtrlFlag), 0);
    EXPECT_EQ(clipboard.text(), "GR\tRHOB\rGAPI\tG/C3");
    clipboard.setText("X");
    srd(2).userKeyDown('V', platform::keys::CtrlFlag);
    EXPECT_EQ(srd(2).text(1, 3), "GR") << "an input grid is never pasted over";
}

} // namespace
} // namespace corvalet::manipulate

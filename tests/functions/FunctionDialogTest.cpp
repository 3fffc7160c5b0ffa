/*
 * Drives the function dialog the way a user would, through a headless window host, scripted
 * message boxes and in-memory settings, and checks the record it leaves in state.funRecord. open()
 * puts a request into funRecord and picks a function entry before building the dialog; the tests
 * then edit boxes, and ok() presses OK and requires the dialog to close. The Corvalet/Startup
 * settings keep the chosen function index and the count-rate calibration CRPORO, which the dialog
 * rewrites as its boxes change. The Neutron page reads tools and calibration rows from a fixture
 * file, and curve ranges through an injectable reader. runFunctionDialog wraps one modal run with
 * presenter hooks.
 */
#include "functions/FunctionDialog.h"

#include "core/AppState.h"
#include "core/TextUtils.h"
#include "functions/CountRateCalibration.h"
#include "functions/CurveFunctionTable.h"
#include "functions/Library.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/WindowHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvalet::functions {
namespace {

const std::string kFixtures = CORVALET_FIXTURES;
const std::string kToolFile = kFixtures + "/countrate/crnphi.ini";
// The CRPORO text expected once the first tool row is chosen: the high count, low count, high
// porosity and low porosity, then seven zero fields. Each field has four decimals and ends with a
// bar.
const std::string kFirstRowCrPoro =
    "2400.0000|260.0000|0.4000|0.0200|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|";

// The channels of a new file as the grid offers them; the channel's slot-1 curve is the second.
FunctionDialogChannels fiveChannels(int chosenEntry)
{
    FunctionDialogChannels c;
    c.names = {"GR", "RESISTIVITY", "CNC", "RHOB", "DT"};
    // Each curveRows entry is a one-based row into names. Slot 1's "2" makes RESISTIVITY the input
    // curve, which is where the default new names and the "2|RESISTIVITY|was :RESISTIVITY" fields
    // of many expected records come from.
    c.curveRows = {"2", "0", "0", "0"};
    // open() overwrites this with its own function argument.
    c.chosenEntry = chosenEntry;
    return c;
}

struct FunctionDialogTest : ::testing::Test {
    core::AppState state;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    std::string toolFile = kToolFile;
    CurveRangeReader curveRanges;
    std::unique_ptr<FunctionDialog> dialog;

    void SetUp() override
    {
        core::initGlobals(state);
        // The unit pairs of any country but Canada.
        state.densityUnit = {0.001, "G/C3"};
        state.sonicUnit = {1, "us/f"};
        // The curve library supplies the new-name suggestion lists checked in the choice test.
        ASSERT_TRUE(loadCurveLibrary(CORVALET_SOURCE_DIR "/data/curves.ini", state.curveGroups, state.curveLibrary));
    }

    // Built again at each open(), so a change a test makes to toolFile or curveRanges before
    // opening reaches that dialog.
    FunctionDialogServices services() { return {settings, dialogs, toolFile, curveRanges}; }

    // Opens the dialog as the grid does: the channel's request in funRecord, the function chosen
    // in its cell (`function` + 1; -1 for "<none>").
    FunctionDialog& open(int function, const std::string& record = {},
                         std::optional<FunctionDialogChannels> channels = std::nullopt)
    {
        // The request is set before the dialog is built, because the dialog reads it while
        // opening. An empty request means the channel has none.
        state.funRecord = record;
        FunctionDialogChannels c = channels ? *channels : fiveChannels(function + 1);
        c.chosenEntry = function + 1;
        // Each call replaces the previous dialog, so a reference returned earlier is no longer
        // valid after the next open().
        dialog = std::make_unique<FunctionDialog>(state, services(), std::move(c), &host);
        host.show(*dialog);
        return *dialog;
    }

    // OK, as the user presses it: the record the dialog leaves and whether it closed.
    std::string ok()
    {
        // but(1) is OK and but(0) is Cancel. The record is read only after the click, once the
        // dialog has unloaded.
        dialog->but(1).userClick();
        EXPECT_FALSE(dialog->loaded()) << "OK closes the dialog";
        return state.funRecord;
    }

    [[nodiscard]] std::string stored(const std::string& key) const
    {
        // "<missing>" marks a key the dialog never wrote.
        return settings.getSetting("Corvalet", "Startup", key, "<missing>");
    }
};

// --------------------------------------------------------------- choosing a function

struct ChoiceCase {
    int function;
    // The page is compared to the funcPage constants only when the tabs are visible.
    int page; // -1: the tab control is hidden
    const char* newName;
    // Only the listed leading entries are compared; an empty list demands that conTL holds none.
    std::vector<std::string> newNameList; // the first entries of conTL's list
    // Absent when the function's page does not use the two parameter boxes, so their text is not
    // checked.
    std::optional<std::array<std::string, 2>> parT;
    std::optional<std::array<std::string, 2>> parTPrompts;
};

TEST_F(FunctionDialogTest, ChoosingEachFunctionSetsItsPageNewNamePromptsAndDefaults)
{
    using P = std::array<std::string, 2>;
    // The pages and texts each function shows when opened without a request. Prompts are compared
    // character for character, spacing included.
    const std::vector<ChoiceCase> cases = {
        {0, -1, "CILD", {"CILD", "CILM", "COND"}, {}, {}},
        {1, -1, "RILD", {"ILD", "RILD", "LLD"}, {}, {}},
        {2,
         funcPage::Pd,
         "DPHI",
         {"DPHI", "DPOR", "PHID"},
         P{"2.65", "1.00"},
         P{"Matrix Value G/C3", "Fluid ValueG/C3"}},
        // The opening put no usable pair there (the stored calibration, 0 and 0): sandstone and
        // fresh water stand in.
        {3,
         funcPage::Pd,
         "RHOB",
         {"RHOB", "DEN", "RHOZ"},
         P{"2.65", "1.00"},
         P{"Matrix Value G/C3", "Fluid Value G/C3"}},
        {4, funcPage::Matrix, "DPHI", {"DPHI"}, {}, P{"Matrix Value", "Fluid Value"}},
        {5, funcPage::Pd, "SPHI", {"SPHI", "PHIS"}, P{"55.50", "189.00"}, P{"Matrix Value  us/f", "Fluid Value  us/f"}},
        {6, funcPage::Pd, "DT", {"DT", "DTC"}, P{"55.50", "189.00"}, P{"Matrix Value  us/f", "Fluid Value  us/f"}},
        {7, funcPage::Matrix, "NPHI", {"NPHI", "NPOR", "TNPH"}, {}, {}},
        {8, funcPage::Matrix, "NPHI", {"NPHI", "NPOR", "TNPH"}, {}, {}},
        {9, funcPage::Neutron, "NPHI", {"NPHI"}, {}, {}},
        {10, funcPage::General, "RESISTIVITY", {}, {}, {}},
        {11, funcPage::Pd, "", {}, P{"0", "100"}, P{"Min Value", "Max Value"}},
        {12, funcPage::Pd, "", {}, P{"0.00", "0.00"}, P{"Matrix Value", "Fluid Value"}},
        {13, funcPage::Pd, "", {}, P{"", "-999.25"}, P{"Old Value", "New Value"}},
        {14, funcPage::Average, "RESISTIVITY", {}, {}, {}},
        {15, funcPage::LinLog, "", {}, {}, {}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE("function " + std::to_string(c.function));
        FunctionDialog& d = open(c.function);
        // The list index equals the function number, and the list holds one entry per function.
        EXPECT_EQ(d.funLst().listIndex(), c.function);
        EXPECT_EQ(d.funLst().listCount(), functionCount);
        EXPECT_EQ(d.tabb().visible(), c.page >= 0);
        if (c.page >= 0) {
            EXPECT_EQ(d.tabb().currentTab(), c.page);
        }
        EXPECT_EQ(d.conTL().text(), c.newName);
        for (std::size_t i = 0; i < c.newNameList.size(); ++i)
            EXPECT_EQ(d.conTL().list(int(i)), c.newNameList[i]);
        if (c.newNameList.empty()) {
            EXPECT_EQ(d.conTL().listCount(), 0);
        }
        if (c.parT) {
            EXPECT_EQ(d.parT(0).text(), (*c.parT)[0]);
            EXPECT_EQ(d.parT(1).text(), (*c.parT)[1]);
        }
        if (c.parTPrompts) {
            EXPECT_EQ(d.parT(0).tag(), (*c.parTPrompts)[0]);
            EXPECT_EQ(d.parT(1).tag(), (*c.parTPrompts)[1]);
        }
        // All six page headings carry the chosen function's caption, whichever page is showing.
        for (int page = 0; page < 6; ++page)
            EXPECT_EQ(d.funLab(page).caption(), std::string(functions::curveFunction(c.function)->caption));
        // The choice is stored as soon as it is made, with a leading space, as the function number
        // is written in a record.
        EXPECT_EQ(stored("funLstIndex"), " " + std::to_string(c.function));

        switch (c.function) {
        case FunctionNumber::Poro2BulkDen:
            // PORO2BULKDEN selects a rock only in the first matrix list. The second stays without
            // a selection.
            EXPECT_EQ(d.matr(0).listIndex(), 0);
            EXPECT_EQ(d.matr(1).listIndex(), -1);
            break;
        case FunctionNumber::DenMatrix:
        case FunctionNumber::NporCp1e:
        case FunctionNumber::NphiCp1c:
            EXPECT_EQ(d.matr(0).listIndex(), 0);
            EXPECT_EQ(d.matr(1).listIndex(), 0);
            EXPECT_EQ(d.matr(0).tag(), "Matrix In:  Sand");
            EXPECT_EQ(d.matr(1).tag(), "Matrix Out: Sand");
            break;
        case FunctionNumber::NeutCr2Poro:
            // The Neutron defaults come from the tool file's first row (2400, 260, 0.40, 0.02),
            // the same values kFirstRowCrPoro expects in the settings.
            EXPECT_EQ(d.ncr(0).text(), "2400");
            EXPECT_EQ(d.ncr(1).text(), "260");
            EXPECT_EQ(d.ncr(2).text(), "0.40");
            EXPECT_EQ(d.ncr(3).text(), "0.02");
            break;
        case FunctionNumber::Math:
            EXPECT_EQ(d.fT(0).text(), "1");
            EXPECT_EQ(d.fT(1).text(), "0");
            EXPECT_EQ(d.fT(2).text(), "0");
            EXPECT_EQ(d.fT(3).text(), "1");
            // The formula labels use the first four characters of the input name (RESISTIVITY
            // gives RESI). The exponent N sits in a label of its own.
            EXPECT_EQ(d.mflab(0).caption(), "New Channel =  (A x RESI)^");
            EXPECT_EQ(d.mflab(1).caption(), "N");
            EXPECT_EQ(d.mflab(2).caption(), " + (B x RESI) + C");
            break;
        case FunctionNumber::Average:
            EXPECT_EQ(d.funOpt().value(), 0);
            EXPECT_EQ(d.aveT().text(), "1") << "its option handler set 3 on the way";
            break;
        case FunctionNumber::Scale: {
            const std::array<const char*, 4> prompts{"Left Scale", "Right Scale", "Left Track (in)",
                                                     "Right Track (in)"};
            // The right track shows 5.75 without a sign. The sign appears only in the record, when
            // the logarithmic box is checked.
            const std::array<const char*, 4> texts{"0.2", "2000", "3.25", "5.75"};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(d.linlogT(i).tag(), prompts[std::size_t(i)]);
                EXPECT_EQ(d.linlogT(i).text(), texts[std::size_t(i)]);
            }
            break;
        }
        default:
            break;
        }
    }
}

TEST_F(FunctionDialogTest, ChoosingAgainInTheDialogResetsTheBoxesAndTheTabs)
{
    FunctionDialog& d = open(FunctionNumber::MinMax);
    d.parT(0).userEdit("5");
    d.parT(1).userEdit("50");
    // Choosing REPLACE throws away the edited 5 and 50 for that function's defaults.
    d.funLst().userChoose(FunctionNumber::Replace);
    EXPECT_EQ(d.parT(0).text(), "");
    EXPECT_EQ(d.parT(1).text(), "-999.25");
    // Choosing MINMAX again brings back its defaults, not the edits made before leaving it.
    d.funLst().userChoose(FunctionNumber::MinMax);
    EXPECT_EQ(d.parT(0).text(), "0");
    EXPECT_EQ(d.parT(1).text(), "100");

    d.linlogT(3).userEdit("9");
    // COND2RES has no page and hides the tabs. Choosing SCALE shows them again with the default
    // 5.75 in place of the edited 9.
    d.funLst().userChoose(FunctionNumber::Cond2Res);
    EXPECT_FALSE(d.tabb().visible());
    d.funLst().userChoose(FunctionNumber::Scale);
    EXPECT_TRUE(d.tabb().visible());
    EXPECT_EQ(d.linlogT(3).text(), "5.75");
    EXPECT_EQ(d.funLab(5).caption(), "Scale Conversions") << "the headings follow the function";
    EXPECT_EQ(stored("funLstIndex"), " 15");
}

TEST_F(FunctionDialogTest, TheInputCurveGivesTheNewNameAndTheFormula)
{
    FunctionDialog& d = open(FunctionNumber::Math);
    // Entry 4 is DT, which becomes the new name and replaces RESI in both formula labels. The
    // labels use a fixed-width font.
    d.fNamT().userChoose(4);
    EXPECT_EQ(d.conTL().text(), "DT");
    EXPECT_EQ(d.mflab(0).caption(), "New Channel =  (A x DT)^");
    EXPECT_EQ(d.mflab(2).caption(), " + (B x DT) + C");
    EXPECT_EQ(d.mflab(0).fontName(), "Courier New");
    EXPECT_EQ(d.mflab(0).fontSize(), 10);
}

TEST_F(FunctionDialogTest, PickingAMatrixEntrySetsItsPromptAndValue)
{
    FunctionDialog& d = open(FunctionNumber::DenMatrix);
    ASSERT_EQ(d.matr(1).list(1), "Lime: 2.710");
    // A value off by more than three decimals shows that choosing the entry writes 2.710 back into
    // slot 8, the slot the Lime entry maps to.
    state.matrixValues[8] = 2.7123f;
    d.matr(1).userChoose(1);
    EXPECT_EQ(d.matr(1).tag(), "Matrix Out: Lime");
    // Floats are compared with FLOAT_EQ because matrixValues holds single precision.
    EXPECT_FLOAT_EQ(state.matrixValues[8], 2.71f) << "the entry's three decimals";
    d.matr(0).userChoose(2);
    EXPECT_EQ(d.matr(0).tag(), "Matrix In:  Dolo");
}

TEST_F(FunctionDialogTest, EnterInAMatrixListStoresTheValueOfTheRockItNames)
{
    FunctionDialog& d = open(FunctionNumber::DenMatrix);
    d.matr(1).userChoose(1);
    d.matr(0).userChoose(2);
    // "Lime: 2.71" edited to "Lime: 2.72", then Enter (which the list takes for itself).
    d.matr(1).userEdit("Lime: 2.72");
    // Enter returns 0: the list takes the key for itself. It parses the number after the colon
    // into the rock's slot and rewrites the entry with three decimals.
    EXPECT_EQ(d.matr(1).userKeyPress(13), 0);
    EXPECT_FLOAT_EQ(state.matrixValues[8], 2.72f);
    EXPECT_EQ(d.matr(1).list(1), "Lime: 2.720");
    EXPECT_EQ(d.matr(1).listIndex(), 1) << "the list keeps its rock";
    // The edit in the second list leaves the first list's rock untouched.
    EXPECT_EQ(d.matr(0).listIndex(), 2);

    // A bare number belongs to the rock last picked in that list.
    d.matr(0).userEdit("2.9");
    d.matr(0).userKeyPress(13);
    // Dolo maps to slot 6, the rock last picked in the first list.
    EXPECT_FLOAT_EQ(state.matrixValues[6], 2.9f);
    EXPECT_EQ(d.matr(0).list(2), "Dolo: 2.900");
    // The record carries the matrix indexes 2 and 1 in its fourth and fifth fields, and both
    // edited values in the description.
    EXPECT_EQ(ok(), " 4|0.00|0.00| 2| 1| 2|DPHI|was :RESISTIVITY Matrix In=Dolo: 2.900 Matrix Out=Lime: 2.720");
}

struct KeyCase {
    const char* box;
    char key;
    bool passes;
};

TEST_F(FunctionDialogTest, EveryBoxFiltersItsKeys)
{
    FunctionDialog& d = open(FunctionNumber::Math);
    // Sends one key to one representative box and returns what the box lets through. Zero means
    // the key was swallowed.
    auto press = [&](const std::string& box, char key) {
        const int k = static_cast<unsigned char>(key);
        if (box == "fNamT")
            return d.fNamT().userKeyPress(k);
        if (box == "conTL")
            return d.conTL().userKeyPress(k);
        if (box == "aveT")
            return d.aveT().userKeyPress(k);
        if (box == "parT")
            return d.parT(0).userKeyPress(k);
        if (box == "fT")
            return d.fT(0).userKeyPress(k);
        if (box == "matr")
            return d.matr(0).userKeyPress(k);
        if (box == "linlogScale")
            return d.linlogT(0).userKeyPress(k);
        if (box == "linlogTrack")
            return d.linlogT(3).userKeyPress(k);
        if (box == "countRate")
            return d.ncr(1).userKeyPress(k);
        return d.ncr(3).userKeyPress(k); // porosity
    };
    // The input-name box takes only letters and digits. The new-name box adds '-' and '_'. Number
    // boxes take '.'. The key '-' passes in the MATH, scale-end and count-rate boxes, but not in
    // parT, aveT, the track boxes or the porosity boxes.
    const std::vector<KeyCase> cases = {
        {"fNamT", 'G', true},      {"fNamT", '7', true},       {"fNamT", '-', false},       {"fNamT", '.', false},
        {"fNamT", ' ', false},     {"conTL", 'N', true},       {"conTL", '-', true},        {"conTL", '_', true},
        {"conTL", ':', false},     {"conTL", '.', false},      {"conTL", ' ', false},       {"conTL", '|', false},
        {"aveT", '5', true},       {"aveT", '.', false},       {"aveT", '-', false},        {"parT", '.', true},
        {"parT", '-', false},      {"fT", '-', true},          {"fT", 'x', false},          {"matr", '2', true},
        {"matr", ':', false},      {"linlogScale", '-', true}, {"linlogTrack", '-', false}, {"countRate", '-', true},
        {"countRate", 'F', false}, {"porosity", '-', false},   {"porosity", '4', true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.key + "'");
        EXPECT_EQ(press(c.box, c.key) != 0, c.passes);
    }
    EXPECT_EQ(d.parT(0).userKeyPress(8), 8) << "Backspace always passes";
}

TEST_F(FunctionDialogTest, ABoxThatGetsTheFocusSelectsItsText)
{
    FunctionDialog& d = open(FunctionNumber::Scale);
    d.linlogT(1).userFocus(true);
    EXPECT_EQ(d.linlogT(1).selStart(), 0);
    // "2000" is four characters long, so the whole text is selected.
    EXPECT_EQ(d.linlogT(1).selLength(), 4);
}

// --------------------------------------------------------------- OK and Cancel

TEST_F(FunctionDialogTest, OkBuildsTheRecordFromTheBoxes)
{
    {
        SCOPED_TRACE("count rates");
        FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
        // Entry 2 is CNC, so the count field becomes 3, the one-based row of the input curve, and
        // the history reads "was :CNC".
        d.fNamT().userChoose(2);
        d.conTL().userEdit("NPHI");
        d.ncr(0).userEdit("1200");
        d.ncr(1).userEdit("300");
        d.ncr(2).userEdit("45");
        d.ncr(3).userEdit("2");
        // ncr(0) is the high count and ncr(1) the low one, as "Low Count=300 Hi Count=1200" shows.
        // The porosities are written exactly as typed.
        EXPECT_EQ(ok(), " 9|1200|300|45|2| 3|NPHI|was :CNC Low Count=300 Hi Count=1200 Low Poro=2 Hi poro=45");
    }
    {
        SCOPED_TRACE("a count rate from the log");
        FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
        // Clearing a count-rate box fills it with From_Log, which the record keeps in place of a
        // number.
        d.ncr(0).userEdit("");
        EXPECT_EQ(d.ncr(0).text(), "From_Log");
        d.ncr(1).userEdit("300");
        d.ncr(2).userEdit("45");
        d.ncr(3).userEdit("2");
        EXPECT_EQ(
            ok(),
            " 9|From_Log|300|45|2| 2|NPHI|was :RESISTIVITY Low Count=300 Hi Count=From_Log Low Poro=2 Hi poro=45");
    }
    {
        SCOPED_TRACE("no parameters, the input name as the new name");
        FunctionDialogChannels channels;
        channels.names = {"RILD", "GR"};
        FunctionDialog& d = open(FunctionNumber::Res2Cond, {}, channels);
        // An empty new name takes the input's name. RES2COND writes no parameters and nothing
        // after the history but a space.
        d.conTL().userEdit("");
        EXPECT_EQ(ok(), " 0||||| 1|RILD|was :RILD ");
    }
    {
        SCOPED_TRACE("density shown in G/C3, kept in K/M3");
        FunctionDialog& d = open(FunctionNumber::BulkDen2Poro);
        d.parT(0).userEdit("2.65");
        d.parT(1).userEdit("1");
        // 2.65 G/C3 is stored as 2650.00 kg/m3, and the two fields after the parameters hold −1
        // for this function.
        EXPECT_EQ(ok(), " 2|2650.00|1000.00|-1|-1| 2|DPHI|was :RESISTIVITY Matrix=2.65 Fluid=1");
    }
    {
        SCOPED_TRACE("density matrix, sand in and lime out");
        FunctionDialog& d = open(FunctionNumber::DenMatrix);
        d.matr(1).userChoose(1);
        // The description names each rock with its value to three decimals, while the parameters
        // stay 0.00.
        EXPECT_EQ(ok(), " 4|0.00|0.00| 0| 1| 2|DPHI|was :RESISTIVITY Matrix In=Sand: 2.650 Matrix Out=Lime: 2.710");
    }
    {
        SCOPED_TRACE("neutron chart: the rock names");
        FunctionDialog& d = open(FunctionNumber::NphiCp1c);
        d.matr(1).userChoose(1);
        // The neutron chart functions name the rocks without values.
        EXPECT_EQ(ok(), " 8|0.00|0.00| 0| 1| 2|NPHI|was :RESISTIVITY Matrix In=Sand Matrix Out=Lime");
    }
    {
        SCOPED_TRACE("logarithmic scale");
        FunctionDialog& d = open(FunctionNumber::Scale);
        // Checking the box makes the right track negative in the record, which is the form the
        // function reads as logarithmic.
        d.llChk().userClick();
        EXPECT_EQ(ok(), " 15|0.2|2000|3.25|-5.75| 2|RESISTIVITY|was :RESISTIVITY New Left Scale=0.2New Right "
                        "Scale=2000 Old Left Track =3.25Old Right Track =5.75");
    }
    {
        SCOPED_TRACE("only a maximum");
        FunctionDialog& d = open(FunctionNumber::MinMax);
        // An empty minimum leaves its field empty and drops "Min" from the description.
        d.parT(0).userEdit("");
        EXPECT_EQ(ok(), " 11||100||| 2|RESISTIVITY|was :RESISTIVITY Max =100");
    }
    {
        SCOPED_TRACE("both limits");
        open(FunctionNumber::MinMax);
        EXPECT_EQ(ok(), " 11|0|100||| 2|RESISTIVITY|was :RESISTIVITY Min =0. Max = 100");
    }
    {
        SCOPED_TRACE("plain average");
        FunctionDialog& d = open(FunctionNumber::Average);
        // Option 1 sets the window box to 3 before the edit to 5, and the record writes the option
        // as 2.
        d.funOpt().userChoose(1);
        EXPECT_EQ(d.aveT().text(), "3");
        d.aveT().userEdit("5");
        EXPECT_EQ(ok(), " 14|2|5||| 2|RESISTIVITY|was :RESISTIVITY Averaged over Point");
    }
    {
        SCOPED_TRACE("no input curve chosen");
        FunctionDialog& d = open(FunctionNumber::Math);
        // A typed name that is not in the list gives 0 as the input row. The history takes the
        // typed name, and the new name stays RESISTIVITY.
        d.fNamT().userEdit("GRX");
        EXPECT_EQ(ok(), " 10|1|0|0|1| 0|RESISTIVITY|was :GRX A=1 B=0 C=0 n=1");
    }
    // None of the records above raised a message box.
    EXPECT_TRUE(dialogs.calls().empty());
}

struct RefusalCase {
    std::array<const char*, 4> ncr;
    const char* title;
};

TEST_F(FunctionDialogTest, RefusedCalibrationsShowTheirMessageAndCloseWithNothing)
{
    const char* countRates = "Count rates must not be equal and High must be greater than Low";
    const char* porosities =
        "Porosities must not be equal and High must be greater than Low, and neither can be less than 0. ";
    // From_Log in the high box skips the count-rate check, so only the zero porosities are
    // refused.
    const std::vector<RefusalCase> cases = {
        {{"500", "500", "45", "2"}, "Invalid Court Rate Values"},
        {{"500", "600", "45", "2"}, "Invalid Court Rate Values"},
        {{"1200", "300", "0", "0"}, "Invalid Porosity Values"},
        {{"1200", "300", "45", "-1"}, "Invalid Porosity Values"},
        {{"From_Log", "300", "0", "0"}, "Invalid Porosity Values"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::string(c.ncr[0]) + "/" + c.ncr[1] + "/" + c.ncr[2] + "/" + c.ncr[3]);
        const std::size_t before = dialogs.calls().size();
        // A valid request is given so that only the values forced in below can cause the refusal.
        FunctionDialog& d = open(FunctionNumber::NeutCr2Poro, " 9|1000|100|40|2| 2|NPHI|was :RESISTIVITY");
        for (int i = 0; i < 4; ++i)
            d.ncr(i).setText(c.ncr[std::size_t(i)]);
        // A refused calibration closes the dialog and leaves funRecord empty, just as Cancel does.
        EXPECT_EQ(ok(), "");
        ASSERT_EQ(dialogs.calls().size(), before + 1);
        const platform::DialogCall& call = dialogs.calls().back();
        EXPECT_EQ(call.title, c.title);
        EXPECT_EQ(call.text, std::string(c.title) == "Invalid Porosity Values" ? porosities : countRates);
        // The message box shows an OK button and the critical icon.
        EXPECT_EQ(call.style, platform::MsgStyle::OkOnly + platform::MsgStyle::Critical);
    }
}

TEST_F(FunctionDialogTest, CancelAndTheCloseBoxAnswerNothing)
{
    const std::string record = " 10|2|0|5|1| 2|GRN|was :RESISTIVITY A=2 B=0 C=5 n=1";
    FunctionDialog& d = open(FunctionNumber::Math, record);
    // Cancel clears the request the dialog was opened with.
    d.but(0).userClick();
    EXPECT_FALSE(d.loaded());
    EXPECT_EQ(state.funRecord, "");

    open(FunctionNumber::Math, record);
    // unload returning true means the close box was accepted. The record is cleared as with
    // Cancel.
    EXPECT_TRUE(host.unload(*dialog)); // the frame's close box
    EXPECT_EQ(state.funRecord, "");
}

// --------------------------------------------------------------- reloading a request

TEST_F(FunctionDialogTest, AChannelWithoutARequestShowsTheChosenFunctionsDefaults)
{
    FunctionDialog& d = open(FunctionNumber::Replace);
    // With no request, REPLACE shows its defaults: no old value and −999.25 as the new one.
    EXPECT_EQ(d.parT(0).text(), "");
    EXPECT_EQ(d.parT(1).text(), "-999.25");
}

TEST_F(FunctionDialogTest, ARequestReopensWithItsOwnValues)
{
    {
        SCOPED_TRACE("count rates from the log");
        // From_Log is shown as it is written and stored in CRPORO as 0. The other three values are
        // stored with four decimals.
        FunctionDialog& d = open(FunctionNumber::NeutCr2Poro, " 9|From_Log|300|45|2| 3|NPHI|was :CNC");
        EXPECT_EQ(d.ncr(0).text(), "From_Log");
        EXPECT_EQ(d.ncr(1).text(), "300");
        EXPECT_EQ(d.ncr(2).text(), "45");
        EXPECT_EQ(d.ncr(3).text(), "2");
        EXPECT_EQ(stored("CRPORO"), "0.0000|300.0000|45.0000|2.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|");
    }
    {
        SCOPED_TRACE("logarithmic scale");
        FunctionDialog& d = open(FunctionNumber::Scale, " 15|0.2|2000|3.25|-5.75| 2|ILD|was :ILD");
        EXPECT_EQ(d.linlogT(3).text(), "5.75");
        // A negative right track reopens as 5.75 with the logarithmic box checked. The positive
        // one below leaves it unchecked.
        EXPECT_EQ(d.llChk().value(), 1);
    }
    {
        SCOPED_TRACE("linear scale");
        FunctionDialog& d = open(FunctionNumber::Scale, " 15|0.2|2000|3.25|5.75| 2|ILD|was :ILD");
        EXPECT_EQ(d.linlogT(3).text(), "5.75");
        EXPECT_EQ(d.llChk().value(), 0);
    }
    {
        SCOPED_TRACE("density matrix");
        // Matrix fields 2 and 0 select Dolo in and Sand out.
        FunctionDialog& d = open(FunctionNumber::DenMatrix, " 4|||  2| 0| 2|DPHI|was :DPHI");
        EXPECT_EQ(d.matr(0).listIndex(), 2);
        EXPECT_EQ(d.matr(1).listIndex(), 0);
        EXPECT_EQ(d.matr(0).tag(), "Matrix In:  Dolo");
    }
    {
        SCOPED_TRACE("limits of MINMAX");
        FunctionDialog& d = open(FunctionNumber::MinMax, " 11|5|50||| 2|GRC|was :GR Min =5. Max = 50");
        EXPECT_EQ(d.parT(0).text(), "5");
        EXPECT_EQ(d.parT(1).text(), "50");
        // A request for the chosen function restores its limits and its new name.
        EXPECT_EQ(d.conTL().text(), "GRC") << "the channel keeps its name";
    }
    {
        SCOPED_TRACE("a request for another function");
        // The request's number differs from the chosen function, so it is ignored. The boxes show
        // defaults and the stored calibration, and the new name is left empty.
        FunctionDialog& d = open(FunctionNumber::MinMax, " 10|2|0|5|1| 2|GRN|was :GR A=2 B=0 C=5 n=1");
        EXPECT_EQ(d.parT(0).text(), "0");
        EXPECT_EQ(d.fT(0).text(), "0.00") << "the stored calibration, not the request";
        EXPECT_EQ(d.conTL().text(), "");
    }
}

struct UnitCase {
    core::UnitPair density;
    const char* shown0;
    const char* shown1;
};

TEST_F(FunctionDialogTest, DensityRequestsReopenInTheUnitShown)
{
    // The record holds kg/m3. Factor 1 shows 2650.00 as it is, and factor 0.001 shows 2.65.
    const std::vector<UnitCase> cases = {{{0.001, "G/C3"}, "2.65", "1.00"}, {{1, "K/M3"}, "2650.00", "1000.00"}};
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.density.unit);
        state.densityUnit = c.density;
        const std::string record = " 2|2650.00|1000.00|-1|-1| 2|DPHI|was :RESISTIVITY Matrix=x Fluid=y";
        FunctionDialog& d = open(FunctionNumber::BulkDen2Poro, record);
        EXPECT_EQ(d.parT(0).text(), c.shown0);
        EXPECT_EQ(d.parT(1).text(), c.shown1);
        const std::string again = ok();
        // The first 20 characters cover both parameters and the start of the next field, so the
        // round trip must keep kg/m3 whichever unit was shown.
        EXPECT_EQ(again.substr(0, 20), " 2|2650.00|1000.00|-");
    }
}

// The density and slowness functions under the unit pairs of both unit settings: the defaults
// shown in the unit of the setting, the prompts naming it, and the request holding kg/m3 and
// us/ft whichever unit was shown.
struct UnitSettingCase {
    const char* setting;
    core::UnitPair density;
    core::UnitPair sonic;
    int function;
    std::array<const char*, 2> shown;
    std::array<const char*, 2> prompts;
    const char* stored; // the record up to field 5
};

TEST_F(FunctionDialogTest, DensityAndSlownessDefaultsFollowTheUnitSetting)
{
    const core::UnitPair gcc{0.001, "G/C3"};
    const core::UnitPair kgm3{1, "K/M3"};
    const core::UnitPair usft{1, "us/f"};
    const core::UnitPair usm{1 / 0.3048, "us/m"};
    // us/m has factor 1/0.3048. 55.5 / 0.3048 shows as 182.09 and 189 / 0.3048 as 620.08, while
    // the record keeps 55.50 and 189.00 in us/ft.
    const std::vector<UnitSettingCase> cases = {
        {"other",
         gcc,
         usft,
         FunctionNumber::BulkDen2Poro,
         {"2.65", "1.00"},
         {"Matrix Value G/C3", "Fluid ValueG/C3"},
         " 2|2650.00|1000.00|-1|-1"},
        {"Canada",
         kgm3,
         usm,
         FunctionNumber::BulkDen2Poro,
         {"2650.00", "1000.00"},
         {"Matrix Value K/M3", "Fluid ValueK/M3"},
         " 2|2650.00|1000.00|-1|-1"},
        {"other",
         gcc,
         usft,
         FunctionNumber::Dt2Poro,
         {"55.50", "189.00"},
         {"Matrix Value  us/f", "Fluid Value  us/f"},
         " 5|55.50|189.00|-1|-1"},
        {"Canada",
         kgm3,
         usm,
         FunctionNumber::Dt2Poro,
         {"182.09", "620.08"},
         {"Matrix Value  us/m", "Fluid Value  us/m"},
         " 5|55.50|189.00|-1|-1"},
        {"Canada",
         kgm3,
         usm,
         FunctionNumber::Poro2Dt,
         {"182.09", "620.08"},
         {"Matrix Value  us/m", "Fluid Value  us/m"},
         " 6|55.50|189.00|-1|-1"},
    };
    for (const UnitSettingCase& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " function " + std::to_string(c.function));
        state.densityUnit = c.density;
        state.sonicUnit = c.sonic;
        FunctionDialog& d = open(c.function);
        EXPECT_EQ(d.parT(0).text(), c.shown[0]);
        EXPECT_EQ(d.parT(1).text(), c.shown[1]);
        EXPECT_EQ(d.parT(0).tag(), c.prompts[0]);
        EXPECT_EQ(d.parT(1).tag(), c.prompts[1]);
        const std::string record = ok();
        // Only the record up to its fifth field is compared, since the description differs from
        // case to case.
        EXPECT_EQ(record.substr(0, std::string(c.stored).size()), c.stored) << record;
        // Reopened under the same setting, the boxes show what they showed.
        FunctionDialog& again = open(c.function, record);
        EXPECT_EQ(again.parT(0).text(), c.shown[0]);
        EXPECT_EQ(again.parT(1).text(), c.shown[1]);
    }
}

TEST_F(FunctionDialogTest, TheHighestSlotThatFeedsTheChannelPicksTheInputCurve)
{
    FunctionDialogChannels channels = fiveChannels(0);
    // Slot 2 names row 5 (DT, index 4) and outranks slot 1's row 3.
    channels.curveRows = {"3", "5", "0", "0"};
    EXPECT_EQ(open(FunctionNumber::Math, {}, channels).fNamT().listIndex(), 4);
    // A row past the five names falls back to the first entry, as does an empty row.
    channels.curveRows = {"3", "6", "0", "0"};
    EXPECT_EQ(open(FunctionNumber::Math, {}, channels).fNamT().listIndex(), 0);
    channels.curveRows = {"0", "", "0", "0"};
    EXPECT_EQ(open(FunctionNumber::Math, {}, channels).fNamT().listIndex(), 0);
}

TEST_F(FunctionDialogTest, TheStoredCalibrationFillsTheBoxesUntilAFunctionReplacesThem)
{
    // Plain numbers without decimals. The dialog shows them with two decimals and stores them back
    // with four.
    settings.saveSetting("Corvalet", "Startup", "CRPORO", "1500|300|45|2|0|0|0|0|0|0|0");
    FunctionDialog& d = open(-1); // "<none>" chosen: nothing selected, no defaults
    EXPECT_EQ(d.funLst().listIndex(), -1);
    EXPECT_EQ(d.ncr(0).text(), "1500.00");
    EXPECT_EQ(d.ncr(1).text(), "300.00");
    EXPECT_EQ(d.ncr(2).text(), "45.00");
    EXPECT_EQ(d.ncr(3).text(), "2.00");
    // With no function chosen, the parameter and MATH boxes show 0.00.
    EXPECT_EQ(d.parT(0).text(), "0.00");
    EXPECT_EQ(d.fT(3).text(), "0.00");
    EXPECT_EQ(d.funLab(0).caption(), "");
    EXPECT_EQ(stored("CRPORO"), "1500.0000|300.0000|45.0000|2.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|");
}

// Build, reopen with the record, build again: the same record for every function.
struct RoundTripCase {
    int function;
    std::function<void(FunctionDialog&)> edit;
};

TEST_F(FunctionDialogTest, ReopeningARequestAndPressingOkStoresTheSameRecord)
{
    // Each function gets a small edit, so the round trips cover changed values, From_Log, an empty
    // limit, the average option and the logarithmic scale.
    const std::vector<RoundTripCase> cases = {
        {0, [](FunctionDialog& d) { d.conTL().userEdit("COND"); }},
        {1, [](FunctionDialog&) {}},
        {2, [](FunctionDialog& d) { d.parT(0).userEdit("2.70"), d.parT(1).userEdit("1.10"); }},
        {3, [](FunctionDialog& d) { d.parT(0).userEdit("2.65"), d.parT(1).userEdit("1.00"); }},
        {4, [](FunctionDialog& d) { d.matr(0).userChoose(1), d.matr(1).userChoose(2); }},
        {5, [](FunctionDialog& d) { d.parT(0).userEdit("47.60"); }},
        {6, [](FunctionDialog&) {}},
        {7, [](FunctionDialog& d) { d.matr(1).userChoose(1); }},
        {8, [](FunctionDialog& d) { d.matr(0).userChoose(2); }},
        {9, [](FunctionDialog& d) { d.ncr(0).userEdit(""), d.ncr(3).userEdit("0.03"); }},
        {10, [](FunctionDialog& d) { d.fT(0).userEdit("2"), d.fT(2).userEdit("-5"), d.conTL().userEdit("GRN"); }},
        {11, [](FunctionDialog& d) { d.parT(0).userEdit("10"), d.parT(1).userEdit(""); }},
        {12, [](FunctionDialog& d) { d.parT(0).userEdit("1"), d.parT(1).userEdit("2"); }},
        {13, [](FunctionDialog& d) { d.parT(0).userEdit("0"), d.parT(1).userEdit("5"); }},
        {14, [](FunctionDialog& d) { d.funOpt().userChoose(1), d.aveT().userEdit("7"); }},
        {15, [](FunctionDialog& d) { d.linlogT(1).userEdit("200"), d.llChk().userClick(); }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE("function " + std::to_string(c.function));
        c.edit(open(c.function));
        const std::string first = ok();
        // An empty first record would mean OK refused the edits, which would make the comparison
        // below meaningless.
        ASSERT_FALSE(first.empty());
        open(c.function, first);
        // The record built after reopening must match the first one character for character.
        EXPECT_EQ(ok(), first);
    }
}

// --------------------------------------------------------------- the Neutron page

TEST_F(FunctionDialogTest, TheToolFileGivesTheToolsAndTheRowsOfTheChosenTool)
{
    FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
    ASSERT_TRUE(d.ttLst(0).visible());
    // Section headers are listed as written, brackets and trailing text included, and the first
    // tool is selected on opening.
    const std::vector<std::string> tools = {"[Thermal]", "[Thermal] second run", "[No rows]", "[Epithermal]",
                                            "[Thermal] casing 9"};
    ASSERT_EQ(d.ttLst(0).listCount(), int(tools.size()));
    for (int i = 0; i < d.ttLst(0).listCount(); ++i)
        EXPECT_EQ(d.ttLst(0).list(i), tools[std::size_t(i)]);
    EXPECT_EQ(d.ttLst(0).listIndex(), 0);

    // The six-field line is left out; the section right after the rows is used up by them, the
    // later one that names the tool adds its rows.
    const std::vector<std::string> rows = {std::string(countRateRowHeader), "4.50  0.02  2400  0.40  260",
                                           "5.50   0.03   2150   0.45   235", "8.00  0.05  1800  0.35  200"};
    ASSERT_EQ(d.ttLst(1).listCount(), int(rows.size()));
    for (int i = 0; i < d.ttLst(1).listCount(); ++i)
        EXPECT_EQ(d.ttLst(1).list(i), rows[std::size_t(i)]);
    // The first data row, below the header, is selected on opening, and its values are stored at
    // once.
    EXPECT_EQ(d.ttLst(1).listIndex(), 1);
    EXPECT_EQ(stored("CRPORO"), kFirstRowCrPoro);

    // A row's columns fill the boxes as follows: the third is the high count, the fifth the low
    // count, the fourth the high porosity and the second the low porosity. The first column fills
    // no box.
    d.ttLst(1).userClick(2);
    EXPECT_EQ(d.ncr(0).text(), "2150");
    EXPECT_EQ(d.ncr(1).text(), "235");
    EXPECT_EQ(d.ncr(2).text(), "0.45");
    EXPECT_EQ(d.ncr(3).text(), "0.03");

    d.ttLst(0).userClick(1);
    // The second tool's list holds the header and one row, and choosing the tool also loads that
    // row into the boxes.
    ASSERT_EQ(d.ttLst(1).listCount(), 2);
    EXPECT_EQ(d.ttLst(1).list(1), "7.00  0.02  1900  0.40  210");
    EXPECT_EQ(d.ncr(0).text(), "1900");

    // A tool without rows: the header alone, the boxes keep their values.
    d.ttLst(0).userClick(2);
    EXPECT_EQ(d.ttLst(1).listCount(), 1);
    EXPECT_EQ(d.ttLst(1).listIndex(), -1);
    EXPECT_EQ(d.ncr(0).text(), "1900");
}

TEST_F(FunctionDialogTest, TheHeaderLineTakesBothCountRatesFromTheLog)
{
    FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
    // Row 0 is the header line.
    d.ttLst(1).userClick(0);
    EXPECT_EQ(d.ncr(0).text(), "From_Log");
    EXPECT_EQ(d.ncr(1).text(), "From_Log");
    EXPECT_EQ(d.ncr(2).text(), "");
    EXPECT_EQ(d.ncr(3).text(), "");
    // Both counts from the log and both porosities empty are stored as zeros.
    EXPECT_EQ(stored("CRPORO"), "0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|");
}

TEST_F(FunctionDialogTest, EveryCalibrationBoxThatChangesIsStored)
{
    FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
    d.ncr(0).userEdit("1500");
    // Cleared counts become From_Log and are stored as 0. Cleared porosities stay empty.
    d.ncr(1).userEdit("");
    d.ncr(2).userEdit("");
    d.ncr(3).userEdit("");
    EXPECT_EQ(d.ncr(1).text(), "From_Log");
    EXPECT_EQ(d.ncr(2).text(), "");
    // crPoroValues is single precision, mirroring the boxes as they change.
    EXPECT_EQ(state.crPoroValues[0], 1500.0f);
    EXPECT_EQ(state.crPoroValues[1], 0.0f);
    EXPECT_EQ(stored("CRPORO"), "1500.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|");
    // Cancel keeps the calibration for the next opening.
    d.but(0).userClick();
    // 1500 comes back with two decimals in a fresh dialog with no function chosen.
    EXPECT_EQ(open(-1).ncr(0).text(), "1500.00");
}

TEST_F(FunctionDialogTest, WithoutTheToolFileTheListsAreHiddenAndTheBoxesKeepTheirValues)
{
    // A missing tool file hides both lists. A CRPORO with only four fields still fills the boxes.
    toolFile = kFixtures + "/countrate/missing.ini";
    settings.saveSetting("Corvalet", "Startup", "CRPORO", "1500|300|45|2|");
    FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
    EXPECT_FALSE(d.ttLst(0).visible());
    EXPECT_FALSE(d.ttLst(1).visible());
    EXPECT_EQ(d.ncr(0).text(), "1500.00");
    EXPECT_EQ(d.ncr(3).text(), "2.00");
}

TEST_F(FunctionDialogTest, GetCountRatesNowTakesTheInputCurvesRangeInTheFirstSlotsFile)
{
    std::vector<std::string> asked;
    // Records each path asked for and fails on an empty one. Otherwise it answers two curves as
    // name, minimum, maximum and a fourth value. The name "cnc" still matches CNC.
    curveRanges = [&](const std::string& path, std::vector<CurveRange>& curves) {
        asked.push_back(path);
        if (path.empty())
            return core::Result::failure("no file");
        curves = {{"GR", 10, 150, 9}, {"cnc", 312.5, 2468.25, 9}};
        return core::Result::done();
    };
    state.fileInfo[0].filePath = "/wells/first.las";
    FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
    // The button is enabled only because a reader is supplied.
    EXPECT_TRUE(d.but1().enabled());
    d.fNamT().userChoose(2); // CNC
    d.but1().userClick();
    // The maximum fills the high box and the minimum the low box, with four decimals, and both are
    // stored at once.
    EXPECT_EQ(d.ncr(0).text(), "2468.2500");
    EXPECT_EQ(d.ncr(1).text(), "312.5000");
    EXPECT_EQ(stored("CRPORO").substr(0, 20), "2468.2500|312.5000|0");
    EXPECT_EQ(asked, std::vector<std::string>{"/wells/first.las"});
    // The first slot's file is only read, never replaced.
    EXPECT_EQ(state.fileInfo[0].filePath, "/wells/first.las");

    // A curve the file does not hold: nothing changes, nothing is said.
    d.fNamT().userChoose(3);
    d.but1().userClick();
    EXPECT_EQ(d.ncr(0).text(), "2468.2500");
    EXPECT_TRUE(dialogs.calls().empty());

    // With no path the reader fails, and a critical box titled Error is shown once.
    state.fileInfo[0].filePath.clear();
    d.but1().userClick();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Error");
    EXPECT_EQ(dialogs.calls()[0].text, "Error doing Statistics listing");
    EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::Critical);
}

TEST_F(FunctionDialogTest, WithoutStatisticsTheButtonIsDisabled)
{
    // The default-constructed reader leaves nothing to ask, so the button is disabled.
    EXPECT_FALSE(open(FunctionNumber::NeutCr2Poro).but1().enabled());
}

TEST_F(FunctionDialogTest, TheTopNamedIsKeptForTheRun)
{
    state.countRateTopName = "SHALE";
    FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
    EXPECT_EQ(d.topT().text(), "SHALE");
    // The edited name is written back to the state trimmed of spaces, for the rest of the run.
    d.topT().userEdit("  SAND ");
    EXPECT_EQ(state.countRateTopName, "SAND");
}

TEST_F(FunctionDialogTest, TheToolListsUseTheFixedFont)
{
    state.fixedFontName = "Liberation Mono";
    state.uiFontName = "DejaVu Sans";
    state.uiFontSize = 9;
    FunctionDialog& d = open(FunctionNumber::NeutCr2Poro);
    // Only the tool lists use the fixed font. The count-rate boxes take the interface font and its
    // size.
    EXPECT_EQ(d.ttLst(1).fontName(), "Liberation Mono");
    EXPECT_EQ(d.ncr(0).fontName(), "DejaVu Sans");
    EXPECT_EQ(d.ncr(0).fontSize(), 9);
}

// --------------------------------------------------------------- one modal run

TEST_F(FunctionDialogTest, ARunAnswersWhatTheDialogLeft)
{
    FunctionDialogPresenter presenter;
    presenter.host = &host;
    int opened = 0;
    int closed = 0;
    // opening runs before the dialog loads and closed after it unloads. Each runs once per run.
    presenter.opening = [&](FunctionDialog& d) {
        ++opened;
        EXPECT_FALSE(d.loaded());
    };
    presenter.closed = [&](FunctionDialog& d) {
        ++closed;
        EXPECT_FALSE(d.loaded());
    };
    // Plays the user during the modal run: it edits the maximum and presses OK.
    host.onModal = [](platform::Window& window) {
        auto& d = dynamic_cast<FunctionDialog&>(window);
        d.parT(1).userEdit("75");
        d.but(1).userClick();
    };
    state.funRecord = "";
    // Entry MinMax + 1 selects MINMAX, so the record keeps the default minimum 0 and the edited
    // maximum 75.
    runFunctionDialog(state, services(), presenter, fiveChannels(FunctionNumber::MinMax + 1));
    EXPECT_EQ(state.funRecord, " 11|0|75||| 2|RESISTIVITY|was :RESISTIVITY Min =0. Max = 75");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);

    // Dismissed without a button.
    host.onModal = nullptr;
    runFunctionDialog(state, services(), presenter, fiveChannels(FunctionNumber::MinMax + 1));
    EXPECT_EQ(state.funRecord, "");

    state.funRecord = "kept?";
    // A presenter without a host cannot show the dialog, and the earlier value is cleared.
    runFunctionDialog(state, services(), FunctionDialogPresenter{}, fiveChannels(1));
    EXPECT_EQ(state.funRecord, "") << "no host: as Cancel";
}

} // namespace
} // namespace corvalet::functions

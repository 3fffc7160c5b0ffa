#include "functions/LibraryEditor.h"

#include "FileFaults.h"
#include "functions/Library.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace corvalet;
namespace fs = std::filesystem;

namespace {

struct LibraryEditorTest : ::testing::Test {
    core::AppState state;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    platform::MemorySettings settings;
    core::WindowContext context{state, dialogs, settings};
    fs::path dir = fs::temp_directory_path() / ("libedit-" + std::to_string(::getpid()));

    void SetUp() override
    {
        core::initGlobals(state);
        context.setHost(&host);
        fs::create_directories(dir);
        functions::parseCurveLibrary("[GR|1|GAPI|API]\r\nGR. :Gamma Ray\r\n\r\n[RES|2|OHMM|OHMM]\r\n",
                                     state.curveGroups, state.curveLibrary);
        functions::parseUnitLibrary("[DEPTH|M]\r\nFT|3.28084|0\r\n", state.unitGroups, state.unitLibrary);
        state.curvesIniPath = (dir / "curves.ini").string();
        state.unitsIniPath = (dir / "units.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

} // namespace

TEST_F(LibraryEditorTest, GroupAndMemberButtonsEditTheTablesAndExitSavesThem)
{
    functions::LibraryEditor editor(context);
    host.show(editor);
    EXPECT_TRUE(state.curvLibOpen);
    // No group row current: the new group goes last.
    editor.lrd.setRow(1);
    editor.pressButton(0);
    EXPECT_EQ(state.curveGroups.rowUpper(), 3);
    // A unit added under a chosen group with no unit row current becomes entry 1.
    editor.ugd.select(2, 0, 2, 0);
    editor.urd.setRow(0);
    editor.pressButton(7);
    EXPECT_EQ(state.unitLibrary(0, 1), "DEPTH");
    EXPECT_EQ(state.unitLibrary(2, 1), "1");
    EXPECT_EQ(state.unitLibrary(1, 2), "FT");
    // Renaming a group keeps its members with it.
    editor.lrd.beginEdit(2, 0);
    editor.lrd.setEditText("GAMMA");
    editor.lrd.commitEdit();
    EXPECT_EQ(state.curveLibrary(0, 1), "GAMMA");
    EXPECT_TRUE(editor.libraryChanged());
    editor.fileExit.press();
    EXPECT_FALSE(state.curvLibOpen);
    core::TextTable groups;
    core::TextTable library;
    ASSERT_TRUE(functions::loadCurveLibrary(state.curvesIniPath, groups, library));
    EXPECT_EQ(groups(0, 1), "GAMMA");
    EXPECT_EQ(library(0, 1), "GAMMA");
}

TEST_F(LibraryEditorTest, LasChannelsAreMarkedAndAddedToTheirChosenGroup)
{
    const fs::path las = dir / "well.las";
    std::ofstream(las) << "~V\r\nVERS. 2.0 :v\r\n~W\r\nNULL. -999.25 :n\r\n~C\r\nDEPT.M :Depth\r\nGR.GAPI :Gamma\r\n"
                          "ILD.OHMM :Deep\r\n~A\r\n1 2 3\r\n";
    functions::LibraryEditor editor(context);
    host.show(editor);
    ASSERT_TRUE(editor.openLASLibAdd(las.string()));
    ASSERT_EQ(editor.ard.rows(), 4);
    EXPECT_EQ(editor.ard.text(2, 5), "GR");
    EXPECT_EQ(editor.ard.backColor(2, 5), functions::kGroupFound);
    EXPECT_EQ(editor.ard.text(1, 5), "<none>");
    EXPECT_EQ(editor.ard.backColor(1, 5), functions::kGroupMissing);
    // RES has no members yet: its first member is appended.
    editor.ard.setText(3, 5, "RES");
    editor.addToLibrary();
    ASSERT_EQ(state.curveLibrary.rowUpper(), 2);
    EXPECT_EQ(state.curveLibrary(1, 2), "ILD");
    EXPECT_EQ(functions::findLibRow("ILD", state.curveGroups, state.curveLibrary), 2);
}

TEST_F(LibraryEditorTest, CloseBoxAsksAndNoDropsTheEdits)
{
    functions::LibraryEditor editor(context);
    host.show(editor);
    ASSERT_TRUE(functions::saveCurveLibrary(state));
    ASSERT_TRUE(functions::saveUnitLibrary(state));
    editor.lrd.setRow(2);
    editor.pressButton(1);
    EXPECT_EQ(state.curveGroups.rowUpper(), 1);
    dialogs.answerMsg(platform::MsgResult::No);
    host.unload(editor);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Save Changes?");
    EXPECT_EQ(state.curveGroups.rowUpper(), 2);
}

// Dropping the edits reads the files again; a file that cannot be read then is told, with its
// name and the reason, and is not saved over afterwards.
TEST_F(LibraryEditorTest, DroppedEditsWhoseFileCannotBeReadAgainAreTold)
{
    functions::LibraryEditor editor(context);
    host.show(editor);
    ASSERT_TRUE(functions::saveCurveLibrary(state));
    ASSERT_TRUE(functions::saveUnitLibrary(state));
    std::string saved;
    ASSERT_TRUE(platform::readWholeFile(state.curvesIniPath, saved));
    editor.lrd.setRow(2);
    editor.pressButton(1);
    fs::permissions(state.curvesIniPath, fs::perms::none);
    dialogs.answerMsg(platform::MsgResult::No);
    {
        const corvalet::test::Unprivileged nobody;
        host.unload(editor);
    }
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].title, "Save Changes?");
    const platform::DialogCall& told = dialogs.calls()[1];
    EXPECT_EQ(told.title, functions::libraryEditorCaption);
    EXPECT_EQ(told.text.rfind(functions::reloadFailedText, 0), 0u) << told.text;
    EXPECT_NE(told.text.find(state.curvesIniPath), std::string::npos) << told.text;
    EXPECT_EQ(told.text.find(state.unitsIniPath), std::string::npos) << told.text;
    EXPECT_TRUE(state.curvesIniUnread);
    EXPECT_FALSE(state.unitsIniUnread);
    // The file that could not be read is never written over by a later save.
    fs::permissions(state.curvesIniPath, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(functions::saveCurveLibrary(state));
    std::string after;
    ASSERT_TRUE(platform::readWholeFile(state.curvesIniPath, after));
    EXPECT_EQ(after, saved);
}

TEST_F(LibraryEditorTest, AnExitWhoseSaveFailsNamesTheFileAndTheReasonAndStaysOpen)
{
    // The library file stands in a folder that is a plain file: nothing can be written there.
    std::ofstream(dir / "not-a-folder") << "x";
    state.curvesIniPath = (dir / "not-a-folder" / "curves.ini").string();
    functions::LibraryEditor editor(context);
    host.show(editor);
    editor.lrd.setRow(1);
    editor.pressButton(0);
    editor.fileExit.press();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const platform::DialogCall& told = dialogs.calls()[0];
    EXPECT_EQ(told.title, functions::libraryEditorCaption);
    EXPECT_EQ(told.text.rfind("The library could not be saved to " + state.curvesIniPath +
                                  ". The window stays open so that the changes are not lost.",
                              0),
              0u)
        << told.text;
    EXPECT_NE(told.text.find(platform::errorText(ENOTDIR)), std::string::npos) << "the reason: " << told.text;
    EXPECT_TRUE(state.curvLibOpen);
    EXPECT_TRUE(editor.libraryChanged());
    EXPECT_EQ(state.curveGroups.rowUpper(), 3) << "the edit is still there to save again";
    EXPECT_TRUE(fs::exists(state.unitsIniPath)) << "the library that could be saved was";
}

TEST_F(LibraryEditorTest, OpenLasAsksForAFileAndFillsTheAddFromPage)
{
    const fs::path las = dir / "well.las";
    std::ofstream(las) << "~V\r\nVERS. 2.0 :v\r\n~W\r\nNULL. -999.25 :n\r\n~C\r\nDEPT.M :Depth\r\nGR.GAPI :Gamma\r\n"
                          "~A\r\n1 2\r\n";
    state.currentLASFile = (dir / "current.las").string();
    functions::LibraryEditor editor(context);
    host.show(editor);

    // Cancelled: the page and its grid stay as they were.
    dialogs.cancelFile();
    editor.fileOpen.press();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, functions::openLasTitle);
    EXPECT_EQ(fs::path(dialogs.calls()[0].folder), dir);
    EXPECT_EQ(editor.tabb.currentTab(), functions::libPage::channels);
    EXPECT_EQ(editor.ard.rows(), 1);
    EXPECT_EQ(editor.ard.tag(), "LAS Channels");

    dialogs.answerFile(las.string());
    editor.fileOpen.press();
    EXPECT_EQ(editor.tabb.currentTab(), functions::libPage::addFrom);
    ASSERT_EQ(editor.ard.rows(), 3);
    EXPECT_EQ(editor.ard.text(2, 1), "GR");
    EXPECT_EQ(editor.ard.tag(), "LAS Channels from :" + las.string());
    EXPECT_TRUE(editor.but[2].enabled());
    // Nothing was added to the library by looking.
    EXPECT_FALSE(editor.libraryChanged());
}

TEST_F(LibraryEditorTest, FileMenuOffersTheCurrentFileOnlyWhenItExists)
{
    functions::LibraryEditor editor(context);
    host.show(editor);
    const struct {
        std::string current;
        bool create;
        bool enabled;
    } cases[] = {
        {"", false, false},
        {(dir / "gone.las").string(), false, false},
        {dir.string(), false, false}, // a folder is no file
        {(dir / "here.las").string(), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        if (c.create)
            std::ofstream(c.current) << "~V\r\n";
        state.currentLASFile = c.current;
        editor.fileMenuOpened();
        EXPECT_EQ(editor.fileAddCurrent.enabled(), c.enabled);
    }
}

TEST_F(LibraryEditorTest, MnemonicListingsAskBeforeTheirPageIsOpened)
{
    std::vector<std::string> opened;
    functions::LibraryEditor editor(context, dir, [&](const std::string& address) {
        opened.push_back(address);
        return 0;
    });
    host.show(editor);
    // The entries as the menu shows them; without a page none of them can act.
    const std::array<const char*, 6> captions{"Kestrovander", "Tucker Wireline", "Atlas Wireline",
                                              "Halliburton",  "Reeves 9BPB)",    "SPWLA listing"};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(editor.mnem[i].caption(), captions[i]);
        EXPECT_FALSE(editor.mnem[i].enabled());
    }

    const struct {
        int entry;
        const char* company;
        int answer;
        bool opens;
    } cases[] = {
        {5, "SPWLA", platform::MsgResult::No, false},
        {5, "SPWLA", platform::MsgResult::Yes, true},
        {4, "Reeves (BPB)", platform::MsgResult::Yes, true},
        {3, "", platform::MsgResult::Yes, true}, // an entry the question names no company for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string address = "https://mnemonics.example/" + std::to_string(c.entry);
        editor.setListingAddress(c.entry, address);
        ASSERT_TRUE(editor.mnem[std::size_t(c.entry)].enabled());
        dialogs.clearCalls();
        opened.clear();
        dialogs.answerMsg(c.answer);
        editor.mnem[std::size_t(c.entry)].press();
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].title, "Please Confirm");
        EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::YesNo + platform::MsgStyle::Question);
        EXPECT_EQ(dialogs.calls()[0].text, "Open the " + std::string(c.company) + " mnenonics web page (" + address +
                                               ") to generate a listing of all mnemonics? ");
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{address} : std::vector<std::string>{});
    }
    // Taking the page away greys the entry again.
    editor.setListingAddress(5, "");
    EXPECT_FALSE(editor.mnem[5].enabled());
}

TEST_F(LibraryEditorTest, TheEditMenusGroupEntriesActOnTheGroupsOfTheCurrentPage)
{
    functions::LibraryEditor editor(context);
    host.show(editor);
    // The clipboard entries have nothing to do.
    for (const platform::Button& clip : editor.editClip)
        EXPECT_FALSE(clip.enabled()) << clip.caption();
    // The menu pops up on a right-button press on either group grid, and on nothing else.
    int popups = 0;
    const platform::Connection popup = editor.popupEditMenu.connect([&] { ++popups; });
    editor.lrd.mouseDown.send(2, 0, 2, 0);
    editor.ugd.mouseDown.send(2, 0, 2, 0);
    editor.lrd.mouseDown.send(1, 0, 2, 0);
    editor.crd.mouseDown.send(2, 0, 2, 0);
    EXPECT_EQ(popups, 2);

    const int curveGroups = state.curveGroups.rowUpper();
    const int unitGroups = state.unitGroups.rowUpper();
    const struct {
        int page;
        bool add;
        int curveGroups;
        int unitGroups;
    } steps[] = {
        {functions::libPage::channels, true, curveGroups + 1, unitGroups},
        {functions::libPage::units, true, curveGroups + 1, unitGroups + 1},
        {functions::libPage::units, false, curveGroups + 1, unitGroups},
        {functions::libPage::channels, false, curveGroups, unitGroups},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.page) + (s.add ? " add" : " delete"));
        editor.tabb.setCurrentTab(s.page);
        // The group pressed on is the first data row of its grid.
        platform::Grid& groups = s.page == functions::libPage::channels ? editor.lrd : editor.ugd;
        groups.select(2, 0, 2, 0);
        (s.add ? editor.editAddGroup : editor.editDeleteGroup).press();
        EXPECT_EQ(state.curveGroups.rowUpper(), s.curveGroups);
        EXPECT_EQ(state.unitGroups.rowUpper(), s.unitGroups);
    }
    // The empty groups added in place of the row pressed on went again; the first groups are back.
    EXPECT_EQ(state.curveGroups(0, 1), "GR");
    EXPECT_EQ(state.unitGroups(0, 1), "DEPTH");
    EXPECT_TRUE(editor.libraryChanged());
}

// The main window's commands as a user sees them act, headless: the tools that have no window or
// job stay grey, the column width and font of the grids, opening and editing files, the clipboard
// commands on the active grid, the editor's commands and their menus, and the file list's menu.
#include "ShellFixture.h"

#include "core/DocumentOpener.h"
#include "core/FileUtils.h"
#include "core/WindowHelpers.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/Editor.h"
#include "platform/Clipboard.h"
#include "platform/Printer.h"
#include "platform/Text.h"
#include "reports/Certify.h"
#include "reports/Listing.h"
#include "reports/Toolbox.h"
#include "shell/Commands.h"
#include "shell/FileListMenu.h"
#include "shell/Startup.h"
#include "shell/WindowSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace corvalet;
using namespace corvalet::shell::test;
namespace fs = std::filesystem;
namespace MsgResult = platform::MsgResult;

namespace {

// A small unwrapped LAS 2.0 file with CRLF line ends: depths 1000 to 1001 by 0.5 feet, null value
// -999.25, curves DEPT and GR, and three data rows. put writes it by default.
const std::string kLas = "~Version\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~Well\r\n STRT.FT 1000 :\r\n STOP.FT 1001 :\r\n"
                         " STEP.FT 0.5 :\r\n NULL. -999.25 :\r\n~Curve\r\n DEPT.FT :\r\n GR.GAPI :\r\n"
                         "~A\r\n1000 10\r\n1000.5 11\r\n1001 12\r\n";

// Builds an installation with its default files, memory settings, scripted dialogs, a headless
// host, a memory clipboard and a recording printer, then starts the App interactively. Its
// document openers only record paths, so no outside program starts.
struct Program : ::testing::Test {
    Installation inst;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    platform::MemoryClipboard clipboard;
    platform::RecordingPrinter printer;
    std::unique_ptr<shell::App> app;
    std::unique_ptr<manipulate::Editor> editor;
    std::vector<std::string> opened;
    // source is built from inst, which is declared above it, so inst is constructed first.
    fs::path source = inst.root.path() / "source";
    // The active-grid hook returns this pointer; tests point it at a grid to give the clipboard
    // commands a target.
    platform::Grid* active = nullptr;
    // The connection from setActiveGrid is kept for the life of the fixture.
    platform::Connection activeGridHook;

    void SetUp() override
    {
        inst.shipDefaults();
        fs::create_directories(source);
        shell::Services services = inst.services(settings, dialogs, &host);
        // The clipboard and printer are placed into the services before these move into the App.
        services.clipboard = &clipboard;
        services.printer = &printer;
        app = std::make_unique<shell::App>(std::move(services));
        // ASSERT in SetUp stops the test if the app does not start in interactive mode.
        ASSERT_EQ(app->start({}).mode, shell::StartMode::Interactive);
        // The opener returns 0, which the commands take as a successful open; one test returns 3
        // instead, to act as a file kind with no program set.
        commands().setDocumentOpener([this](const std::string& path) {
            opened.push_back(path);
            return 0;
        });
        windows().fileMenu().setDocumentOpener([this](const std::string& path) {
            opened.push_back(path);
            return 0;
        });
        activeGridHook = commands().setActiveGrid([this] { return active; });
    }

    shell::WindowSet& windows() { return app->windows(); }
    shell::Commands& commands() { return windows().commands(); }
    shell::Toolbar& toolbar() { return windows().toolbar(); }
    core::AppState& state() { return app->state(); }

    // The editor "mmm" as the program composes it: its tools are the toolbar's.
    manipulate::Editor& openEditor()
    {
        // The editor is kept in a member so TearDown can release it.
        editor = showToolbarEditor(*app, settings, clipboard);
        return *editor;
    }
    void TearDown() override
    {
        // editor is declared after host and is destroyed before it, so the host first unloads and
        // forgets the editor.
        if (editor) {
            host.unload(*editor);
            host.forget(*editor);
        }
    }
    // Writes the bytes to a file of that name in the source folder and returns its full path.
    std::string put(const std::string& name, const std::string& bytes = kLas)
    {
        const std::string path = (source / name).string();
        writeFile(path, bytes);
        return path;
    }
    void listSource()
    {
        host.show(windows().browser());
        // The browser is shown before its file list is pointed at the source folder.
        windows().browser().file1.setPath(source.string());
    }
};

// An empty or blank answer gives no value, so nothing changes. "fit" in any case gives -1. Leading
// digits are read, so "12abc" gives 12 and " 1500 " gives 1500. Zero, a negative number or text
// with no number gives 600.
TEST(CommandRules, ColumnWidthAnswers)
{
    const struct {
        const char* answer;
        std::optional<int> width;
    } cases[] = {{"", std::nullopt}, {"  ", std::nullopt}, {"fit", -1},   {"FIT", -1},  {"0", 600},
                 {"-5", 600},        {"250", 250},         {"12abc", 12}, {"abc", 600}, {" 1500 ", 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(shell::columnWidthAnswer(c.answer), c.width);
    }
}

TEST(CommandRules, ChannelGridRowsBelongToTheirSlots)
{
    // Rows 8 to 23 form four slots of four rows each, so (row - 8) / 4 gives the slot: 19 gives 11
    // / 4 = 2. Rows below 8 or from 24 on belong to no slot (-1).
    const std::pair<int, int> cases[] = {{0, -1}, {7, -1}, {8, 0}, {11, 0}, {12, 1}, {19, 2}, {23, 3}, {24, -1}};
    for (const auto& [row, slot] : cases) {
        SCOPED_TRACE(row);
        EXPECT_EQ(shell::slotOfChannelRow(row), slot);
    }
}

TEST_F(Program, CommandsWithoutTheirWindowOrJobAndThoseWithoutAnActionAreGrey)
{
    for (const char* id :
         {"ID_Print", "ID_Wizard", "ID_MakeLAS", "ID_LAStoASCII", "ID_OpenFilter", "ID_SaveAsFilter", "ID_Zip",
          "ID_Un-Zip", "ID_Help", "ID_SpliceEm", "ID_AddChannel", "ID_DeleteChannel", "ID_Cut", "ID_Copy", "ID_Paste"})
        EXPECT_FALSE(toolbar().enabled(id)) << id;
    // The editor and the checking window are the program's own: opening a file,
    // "Manipulate/Combine" and "Certify" reach them.
    for (const char* id :
         {"ID_Open", "ID_MMM", "ID_Certify", "ID_editLAS", "ID_Size", "ID_Font", "ID_OpenMany", "ID_Toolbox",
          "ID_CurveLibrary", "ID_prop", "ID_Preferences", "ID_About", "ID_ArrangeAll", "ID_Exit", "ID_Multiple"})
        EXPECT_TRUE(toolbar().enabled(id)) << id;

    // The editor enables what it serves, but a tool without an action stays grey.
    openEditor();
    // The open editor enables the tools it serves, but these two have no action, so they stay
    // grey.
    EXPECT_FALSE(toolbar().enabled("ID_SaveAsFilter"));
    EXPECT_FALSE(toolbar().enabled("ID_OpenFilter"));

    // Hooks given take the place of the set's own windows; one not given keeps the set's.
    int editors = 0;
    int listings = 0;
    windows().setCommandHooks({[&] { ++editors; }, [&] { ++listings; }, {}, {}});
    EXPECT_TRUE(toolbar().enabled("ID_MMM"));
    EXPECT_TRUE(toolbar().enabled("ID_Open"));
    EXPECT_TRUE(toolbar().enabled("ID_prop"));
    EXPECT_TRUE(toolbar().enabled("ID_Certify"));
    toolbar().click("ID_MMM");
    toolbar().click("ID_PROP");
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(listings, 1);
    // The third hook is left empty, so Certify still opens the set's own checking window, which
    // loads it and sets certifyOpen.
    toolbar().click("ID_Certify");
    EXPECT_TRUE(windows().certify().loaded());
    EXPECT_TRUE(state().certifyOpen);
}

TEST_F(Program, ColumnWidthGoesToTheOpenEditorOrIsKeptForIt)
{
    // The stored -1 is set first so the check below shows it being replaced by 250.
    store(settings, "gridFontWidth", "-1");
    dialogs.answerInput("250");
    toolbar().click("ID_Size");
    // Size asks for the width once, through the input dialog with its title and prompt.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, shell::kColumnWidthTitle);
    EXPECT_EQ(dialogs.calls()[0].text, shell::kColumnWidthPrompt);
    EXPECT_EQ(state().gridColWidth, 250);
    EXPECT_EQ(stored(settings, "gridFontWidth"), "250");

    // An empty answer changes nothing.
    dialogs.answerInput("");
    toolbar().click("ID_Size");
    EXPECT_EQ(stored(settings, "gridFontWidth"), "250");

    manipulate::Editor& mmm = openEditor();
    ASSERT_TRUE(mmm.loadSlot(0, put("one.las")));
    // "0" becomes 600 by the rules of columnWidthAnswer.
    dialogs.answerInput("0");
    toolbar().click("ID_Size");
    // The open editor takes it as the least width of its columns.
    EXPECT_EQ(state().gridColWidth, 600);
    EXPECT_GE(mmm.srd(0).colWidth(1), 600);
    EXPECT_EQ(stored(settings, "gridFontWidth"), "600");
}

TEST_F(Program, TheFontGoesToEveryOpenWindow)
{
    host.show(windows().toolbox());
    // The scripted font dialog answers name, size and a flag; the toolbox's grid takes the name
    // and size.
    dialogs.answerFont({"DejaVu Sans Mono", 13, true});
    toolbar().click("ID_Font");
    EXPECT_EQ(windows().toolbox().asd.fontName(), "DejaVu Sans Mono");
    EXPECT_EQ(windows().toolbox().asd.fontSize(), 13);
    // The gridSize setting holds the font name and size joined by "|".
    EXPECT_NE(stored(settings, "gridSize").find("DejaVu Sans Mono|13"), std::string::npos);
}

TEST_F(Program, OpeningAFileSavesItsNameAndGivesItToTheWindowThatTakesIt)
{
    int editors = 0;
    windows().setCommandHooks({[&] { ++editors; }, {}, {}, {}});
    // A name that is not a LAS name is remembered and nothing else happens.
    dialogs.answerFile(put("notes.txt", "x"));
    toolbar().click("ID_Open");
    EXPECT_EQ(stored(settings, "lasfile"), (source / "notes.txt").string());
    EXPECT_EQ(editors, 0);
    EXPECT_EQ(dialogs.calls().back().title, shell::kSelectLasTitle);

    // Nothing open: the editor opens on it.
    const std::string one = put("one.LAS");
    // The upper-case ".LAS" extension still counts as a LAS name.
    dialogs.answerFile(one);
    toolbar().click("ID_Open");
    EXPECT_EQ(state().currentLASFile, one);
    EXPECT_EQ(editors, 1);

    // The open editor loads it into its free slot.
    manipulate::Editor& mmm = openEditor();
    const std::string two = put("two.las");
    dialogs.answerFile(two);
    toolbar().click("ID_Open");
    // The empty editor takes the file into slot 0; no new editor is opened, so editors stays 1.
    EXPECT_EQ(state().fileInfo[0].filePath, two);
    EXPECT_EQ(editors, 1);
    // The editor is closed so the next open goes to the toolbox.
    host.unload(mmm);

    // The open toolbox shows it.
    host.show(windows().toolbox());
    dialogs.answerFile(one);
    toolbar().click("ID_Open");
    EXPECT_EQ(state().searchFile, one);
    EXPECT_EQ(state().viewFile, one);
    EXPECT_EQ(windows().toolbox().repLab.caption(), one);
    // Its first byte page, "~" first.
    const std::string first = windows().toolbox().asd.text(0, 0);
    // The first cell is accepted either as the character or as its byte value, 126 being "~" in
    // ASCII.
    EXPECT_TRUE(first == "~" || first == "126") << first;
}

TEST_F(Program, AFileOpenedWhileTheListingWindowIsOpenIsListed)
{
    int editors = 0;
    int processed = 0;
    windows().setCommandHooks({[&] { ++editors; }, {}, {}, [&] { ++processed; }});
    // The listing window is built here, outside the window set; showing it sets listOpen.
    reports::Listing listing(state(), settings, app->dialogs());
    host.show(listing);
    ASSERT_TRUE(state().listOpen);

    // The file becomes the current file and the listing runs on it; no editor opens.
    const std::string one = put("one.las");
    dialogs.answerFile(one);
    toolbar().click("ID_Open");
    EXPECT_EQ(state().currentLASFile, one);
    // The fourth hook counts the listing's processing run.
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(editors, 0);

    // Once it is closed, the next file goes to the editor again.
    host.unload(listing);
    // Unloading and forgetting the listing clears listOpen, so the next open goes to the editor
    // hook.
    host.forget(listing);
    dialogs.answerFile(one);
    toolbar().click("ID_Open");
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(editors, 1);
}

TEST_F(Program, AFileOpenedWhileTheCheckingWindowIsOpenIsCheckedAndItsResultsPrint)
{
    int processed = 0;
    // The editor hook does nothing, so an open cannot reach an editor; only the processing hook is
    // counted.
    windows().setCommandHooks({[] {}, {}, {}, [&] { ++processed; }});
    toolbar().click("ID_Certify");
    reports::Certify& certify = windows().certify();
    ASSERT_TRUE(certify.loaded());
    // Opening the File menu runs its handler, which enables Print only when there are checking
    // results to print.
    toolbar().menuOpened("ID_FileMN");
    EXPECT_FALSE(toolbar().enabled("ID_Print")); // no results yet

    const std::string one = put("one.las");
    dialogs.answerFile(one);
    toolbar().click("ID_Open");
    // rowUpper 1 means rows 0 and 1: column 1 of row 0 holds the checked file's path, and row 1
    // holds the summary.
    ASSERT_EQ(state().certifyResults.rowUpper(), 1);
    EXPECT_EQ(state().certifyResults(0, 1), one);
    EXPECT_EQ(processed, 1);

    // The summary cell is filled in by hand; Print sends it as the first line of the first page.
    state().certifyResults(1, 1) = "Summary: passed";
    toolbar().menuOpened("ID_FileMN");
    ASSERT_TRUE(toolbar().enabled("ID_Print"));
    toolbar().click("ID_Print");
    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_EQ(printer.documents()[0].pages.at(0).at(0), "Summary: passed");
    // Once the checking window is closed, the next opening of the File menu greys Print.
    host.unload(certify);
    toolbar().menuOpened("ID_FileMN");
    EXPECT_FALSE(toolbar().enabled("ID_Print"));
}

TEST_F(Program, EditLasOpensTheSelectionAfterAskingForMoreThanTen)
{
    // Creates w10.las to w20.las, eleven files whose names sort so that w10 comes first.
    for (int i = 0; i < 11; ++i)
        put("w" + std::to_string(10 + i) + ".las");
    listSource();
    platform::FileList& list = windows().browser().file1;
    std::vector<int> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(i);
    // Ten rows are selected with row 0 current; ten or fewer files open without a question.
    list.userSelect(rows, 0);
    toolbar().click("ID_editLAS");
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(opened.size(), 10u);
    EXPECT_EQ(opened.front(), (source / "w10.las").string());

    opened.clear();
    rows.push_back(10);
    list.userSelect(rows, 0);
    // Eleven files bring the question. No opens none, and the Yes below opens all eleven, ending
    // with w20.
    dialogs.answerMsg(MsgResult::No);
    toolbar().click("ID_editLAS");
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, shell::kManyFilesTitle);
    EXPECT_EQ(dialogs.calls()[0].text, shell::kManyFilesText);
    EXPECT_TRUE(opened.empty());
    dialogs.answerMsg(MsgResult::Yes);
    toolbar().click("ID_editLAS");
    EXPECT_EQ(opened.size(), 11u);
    EXPECT_EQ(opened.back(), (source / "w20.las").string());

    // Nothing selected: the user is told instead of nothing happening.
    opened.clear();
    list.userSelect({}, -1);
    // Calls are cleared so the count below sees only the dialog from this click.
    dialogs.clearCalls();
    toolbar().click("ID_editLAS");
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, shell::kNothingToEditTitle);
}

TEST_F(Program, EditLasTellsOnceWhichFileNoProgramOpensAndOffersToChooseOne)
{
    for (const char* name : {"a.las", "b.las", "c.las"})
        put(name);
    listSource();
    windows().browser().file1.userSelect({0, 1, 2}, 0);
    // No program is set to open LAS files.
    commands().setDocumentOpener([this](const std::string& path) {
        opened.push_back(path);
        // Returning 3 makes every open fail as a file kind that no program is set to open.
        return 3;
    });
    // Running the command twice shows the question comes once for each command, not once for the
    // program's life.
    for (int command = 0; command < 2; ++command) {
        SCOPED_TRACE(command);
        opened.clear();
        dialogs.clearCalls();
        dialogs.answerMsg(MsgResult::No);
        toolbar().click("ID_editLAS");
        // Each selected file is still tried after the first one fails.
        EXPECT_EQ(opened.size(), 3u) << "every file was tried";
        // One question a command, naming the first file and saying why.
        ASSERT_EQ(dialogs.titles(), std::vector<std::string>{core::kOpenWithTitle});
        const std::string& text = dialogs.calls()[0].text;
        EXPECT_NE(text.find((source / "a.las").string()), std::string::npos) << text;
        EXPECT_NE(text.find("No program is set to open files of this kind."), std::string::npos) << text;
        EXPECT_NE(text.find("Choose a program"), std::string::npos) << text;
    }
}

TEST_F(Program, EditLasInTheEditorOpensTheFileOfTheChannelGridRow)
{
    manipulate::Editor& mmm = openEditor();
    const std::string one = put("one.las");
    const std::string two = put("two.las");
    ASSERT_TRUE(mmm.loadSlot(0, one));
    ASSERT_TRUE(mmm.loadSlot(1, two));
    // Rows outside a slot, and slots with no file, fall back to the current LAS file. Row 7 gives
    // two, row 8 gives slot 0's one, row 12 gives slot 1's two, and row 16, in the empty slot 2,
    // falls back to two.
    state().currentLASFile = two;
    const std::pair<int, std::string> cases[] = {{7, two}, {8, one}, {12, two}, {16, two}};
    for (const auto& [row, expected] : cases) {
        SCOPED_TRACE(row);
        opened.clear();
        mmm.srd(4).setRow(row);
        // The tool is enabled before each click so the command runs whatever the editor last
        // enabled.
        toolbar().setEnabled("ID_editLAS", true);
        toolbar().click("ID_editLAS");
        EXPECT_EQ(opened, std::vector<std::string>{expected});
    }
}

TEST_F(Program, CutAndCopyCopyTheActiveGridAndPasteFillsAnEditableOne)
{
    toolbar().menuOpened("ID_Editmn");
    // With no active grid, opening the Edit menu leaves the clipboard commands grey.
    EXPECT_FALSE(toolbar().enabled("ID_Copy"));

    platform::Grid grid{3, 3, 0, 0, "g"};
    grid.setText(0, 0, "a");
    grid.setText(0, 1, "b");
    grid.setText(1, 0, "c");
    grid.setText(1, 1, "d");
    // Selects rows 0 to 1 and columns 0 to 1, the four cells set above.
    grid.select(0, 0, 1, 1);
    active = &grid;
    toolbar().menuOpened("ID_Editmn");
    for (const char* id : {"ID_Cut", "ID_Copy", "ID_Paste"})
        EXPECT_TRUE(toolbar().enabled(id)) << id;
    toolbar().click("ID_Cut");
    // Cells are joined by tabs and rows by "\r", with no separator after the last cell.
    EXPECT_EQ(clipboard.text(), "a\tb\rc\td");
    EXPECT_EQ(grid.text(0, 0), "a"); // Cut leaves the grid as it was
    clipboard.setText("");
    toolbar().click("ID_Copy");
    EXPECT_EQ(clipboard.text(), "a\tb\rc\td");

    clipboard.setText("x\ty\rz\tw");
    // The paste starts at the selection's top-left cell (1,1) and fills the 2 by 2 block through
    // (2,2) of the 3 by 3 grid.
    grid.select(1, 1, 2, 2);
    toolbar().click("ID_Paste");
    EXPECT_EQ(grid.text(1, 1), "x");
    EXPECT_EQ(grid.text(2, 2), "w");

    // A grid that cannot be edited is only copied from.
    grid.setEditable(false);
    toolbar().menuOpened("ID_Editmn");
    EXPECT_FALSE(toolbar().enabled("ID_Paste"));
    EXPECT_TRUE(toolbar().enabled("ID_Copy"));
}

TEST_F(Program, TheEditorsCommandsFollowItsStateWhenTheirMenusOpen)
{
    // With no editor open, both menus leave the editor's commands grey.
    toolbar().menuOpened("ID_Toolsmn");
    toolbar().menuOpened("ID_Editmn");
    EXPECT_FALSE(toolbar().enabled("ID_SpliceEm"));
    EXPECT_FALSE(toolbar().enabled("ID_AddChannel"));

    manipulate::Editor& mmm = openEditor();
    toolbar().menuOpened("ID_Toolsmn");
    EXPECT_FALSE(toolbar().enabled("ID_SpliceEm")); // no input yet
    ASSERT_TRUE(mmm.loadSlot(0, put("one.las")));
    // The second run lies half a foot deeper: the two overlap and are spliced.
    std::string deeper = kLas;
    // "STRT.FT 1000" and "STOP.FT 1001" are 12 characters each. Dropping the 9-character first
    // data row and adding a row at 1001.5 makes the run cover 1000.5 to 1001.5.
    deeper.replace(deeper.find("STRT.FT 1000"), 12, "STRT.FT 1000.5");
    deeper.replace(deeper.find("STOP.FT 1001"), 12, "STOP.FT 1001.5");
    deeper.replace(deeper.find("1000 10\r\n"), 9, "");
    deeper += "1001.5 13\r\n";
    ASSERT_TRUE(mmm.loadSlot(1, put("two.las", deeper)));
    toolbar().menuOpened("ID_Toolsmn");
    EXPECT_TRUE(toolbar().enabled("ID_SpliceEm"));
    const int before = mmm.srd(4).cols();
    // The identifier is spelled in another case here and is still found.
    toolbar().click("ID_SpliceEM");
    EXPECT_LT(mmm.srd(4).cols(), before); // the two GR curves went into one channel

    // With column 1 current, Add Channel is offered but Delete Channel is not; with column 2, the
    // one just added, Delete is offered.
    mmm.srd(4).setCol(1);
    toolbar().menuOpened("ID_Editmn");
    EXPECT_TRUE(toolbar().enabled("ID_AddChannel"));
    EXPECT_FALSE(toolbar().enabled("ID_DeleteChannel"));
    const int cols = mmm.srd(4).cols();
    toolbar().click("ID_AddChannel");
    EXPECT_EQ(mmm.srd(4).cols(), cols + 1);
    mmm.srd(4).setCol(2);
    toolbar().menuOpened("ID_Editmn");
    EXPECT_TRUE(toolbar().enabled("ID_DeleteChannel"));
    toolbar().click("ID_DeleteChannel");
    EXPECT_EQ(mmm.srd(4).cols(), cols);

    // Once the editor is closed, opening the Edit menu greys both channel commands.
    host.unload(mmm);
    toolbar().menuOpened("ID_Editmn");
    EXPECT_FALSE(toolbar().enabled("ID_AddChannel"));
    EXPECT_FALSE(toolbar().enabled("ID_DeleteChannel"));
}

TEST_F(Program, TheFileListMenuEditsViewsAndSwitchesFolders)
{
    put("one.las");
    listSource();
    shell::FileListMenu& menu = windows().fileMenu();
    int popups = 0;
    const platform::Connection c = menu.popupRequested.connect([&] { ++popups; });
    // Index -1 means no current entry, so Edit is greyed.
    windows().browser().file1.setListIndex(-1);
    menu.popup();
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(menu.pop_1(shell::fileMenuItem::EditFile).enabled());
    // The checking window takes the selection, not the current entry.
    EXPECT_TRUE(menu.pop_1(shell::fileMenuItem::Certify).enabled());

    windows().browser().file1.setListIndex(0);
    menu.popup();
    ASSERT_TRUE(menu.pop_1(shell::fileMenuItem::EditFile).enabled());
    // Edit opens the current entry through the recording opener.
    menu.pop_1(shell::fileMenuItem::EditFile).userClick();
    EXPECT_EQ(opened, std::vector<std::string>{(source / "one.las").string()});

    // No viewer set: the user is told where to set it.
    state().log_prog.clear();
    menu.pop_1(shell::fileMenuItem::ViewAsLog).userClick();
    EXPECT_EQ(dialogs.calls().back().title, "Log Viewing Program Not Found");

    // To the destination and back.
    const fs::path destination = inst.root.path() / "dest";
    fs::create_directories(destination);
    // dir2 holds the destination folder. Each Switch Folder click moves the list to the other
    // folder and changes its caption to name the way back.
    windows().browser().dir2.setPath(destination.string());
    menu.pop_1(shell::fileMenuItem::SwitchFolder).userClick();
    EXPECT_EQ(menu.pop_1(shell::fileMenuItem::SwitchFolder).caption(), shell::kToSourceCaption);
    EXPECT_EQ(fs::path(windows().browser().file1.path()), destination);
    menu.pop_1(shell::fileMenuItem::SwitchFolder).userClick();
    EXPECT_EQ(menu.pop_1(shell::fileMenuItem::SwitchFolder).caption(), shell::kToDestinationCaption);
    EXPECT_EQ(fs::path(windows().browser().file1.path()), source);

    // A source folder that went away is told, and the list stays where it is.
    menu.pop_1(shell::fileMenuItem::SwitchFolder).userClick();
    fs::remove_all(source);
    menu.pop_1(shell::fileMenuItem::SwitchFolder).userClick();
    EXPECT_EQ(dialogs.calls().back().title, shell::kPathInvalidTitle);
    EXPECT_EQ(fs::path(windows().browser().file1.path()), destination);

    // "&Certify" opens the checking window on the list's selection.
    const std::string two = (destination / "two.las").string();
    writeFile(two, kLas);
    // The list is refreshed so the file just written appears at index 0 before it is selected.
    core::refreshFileList(windows().browser().file1);
    windows().browser().file1.setSelected(0, true);
    menu.pop_1(shell::fileMenuItem::Certify).userClick();
    ASSERT_TRUE(windows().certify().loaded());
    ASSERT_EQ(state().certifyResults.rowUpper(), 1);
    EXPECT_EQ(fs::path(state().certifyResults(0, 1)), fs::path(two));
    // The checking grid has two rows, matching result rows 0 and 1.
    EXPECT_EQ(windows().certify().crd().rows(), 2);
}

TEST_F(Program, TheExtensionMenuSetsTheListsPatternAndRemembersIt)
{
    put("one.las");
    put("two.txt", "x");
    put("three", "x");
    listSource();
    shell::FileListMenu& menu = windows().fileMenu();
    platform::FileList& list = windows().browser().file1;
    // Item 1 of the extension menu sets "*.txt", so only two.txt is listed, and the extension is
    // stored without "*.".
    menu.pop_11(1).userClick();
    EXPECT_EQ(list.pattern(), "*.txt");
    EXPECT_EQ(list.listCount(), 1);
    EXPECT_EQ(stored(settings, "fileExt"), "txt");

    // "*.*" lists all three files, including the one with no extension, and is stored as "*".
    dialogs.answerInput("*.*");
    menu.pop_11(shell::fileMenuItem::SetExtension).userClick();
    EXPECT_EQ(dialogs.calls().back().text, shell::kExtensionPrompt);
    EXPECT_EQ(list.listCount(), 3); // every file, as the prompt promises
    EXPECT_EQ(stored(settings, "fileExt"), "*");

    // An empty answer leaves the pattern and the count as they were.
    dialogs.answerInput("");
    menu.pop_11(shell::fileMenuItem::SetExtension).userClick();
    EXPECT_EQ(list.listCount(), 3);

    // A slash in the answer shows the extension error, and the stored value stays "*".
    dialogs.answerInput("a/b");
    menu.pop_11(shell::fileMenuItem::SetExtension).userClick();
    EXPECT_EQ(dialogs.calls().back().title, shell::kExtensionErrorTitle);
    EXPECT_EQ(stored(settings, "fileExt"), "*");
}

} // namespace

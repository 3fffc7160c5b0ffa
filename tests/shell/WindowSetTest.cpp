// The program's whole window-model graph, built and driven without Qt: the same App, window set
// and wiring the desktop program shows, in the headless host.
#include "shell/WindowSet.h"

#include "ShellFixture.h"
#include "engine/CombineRun.h"
#include "functions/FunctionDialog.h"
#include "functions/FunctionRecord.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/Editor.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Printer.h"
#include "platform/Settings.h"
#include "platform/WindowHost.h"
#include "reports/Certify.h"
#include "shell/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace corvalet;
using shell::test::writeFile;
namespace fs = std::filesystem;

namespace {

// The event loop as a job lets it run: whatever the test wants to happen there.
struct SteppingPump final : platform::EventPump {
    std::function<void()> step;
    void doEvents() override
    {
        if (step)
            step();
    }
};

struct Program {
    shell::test::Installation install;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    platform::RecordingPrinter printer;
    SteppingPump pump;
    std::unique_ptr<shell::App> app;

    explicit Program(std::vector<std::string> arguments = {})
    {
        install.shipDefaults();
        shell::Services services = install.services(settings, dialogs, &host);
        services.printer = &printer;
        services.eventPump = &pump;
        app = std::make_unique<shell::App>(std::move(services));
        started = app->start(arguments);
        // The modal progress window runs its job as its start timer would.
        host.onModal = [this](platform::Window& window) {
            if (&window == &app->windows().progress())
                app->windows().progress().procTimer.fire();
        };
    }
    shell::StartupResult started;
    shell::WindowSet& windows() { return app->windows(); }
    [[nodiscard]] bool loaded(const std::string& name) const
    {
        const auto& open = host.loadedWindows();
        return std::any_of(open.begin(), open.end(), [&](const platform::Window* w) { return w->name() == name; });
    }
};

// The editor behind its port, recording what the other windows ask of it.
struct RecordingEditor final : shell::EditorPort {
    int tab = filesTab;
    int shows = 0;
    void show() override { ++shows; }
    void loadIntoNextFreeSlot(const std::string&) override { }
    [[nodiscard]] int currentTab() const override { return tab; }
    void setTab(int t) override { tab = t; }
    void loadAsciiToGrid(const std::string&) override { }
};

} // namespace

TEST(WindowSet, TheWholeGraphIsBuiltAndWiredWithoutAToolkit)
{
    Program p;
    ASSERT_EQ(p.started.mode, shell::StartMode::Interactive);
    shell::Toolbar& toolbar = p.windows().toolbar();
    for (const char* id :
         {"ID_OpenMany", "ID_Toolbox", "ID_CurveLibrary", "ID_Preferences", "ID_About", "ID_ArrangeAll", "ID_Exit",
          "ID_certAfter", "ID_EditAfter", "ID_ViewAfter", "ID_Multiple", "ID_Open", "ID_MMM"})
        EXPECT_TRUE(toolbar.enabled(id)) << id;
    // Process! waits for a window that has a job.
    for (const char* id : {"ID_Save", "ID_Process", "ID_Wizard", "ID_Zip"})
        EXPECT_FALSE(toolbar.enabled(id)) << id;
    // The toggles are as start-up read them (an empty store: check and edit after, no viewer).
    EXPECT_EQ(toolbar.state("ID_certAfter"), 1);
    EXPECT_EQ(toolbar.state("ID_ViewAfter"), 0);

    toolbar.click("ID_OpenMany");
    EXPECT_TRUE(p.loaded("main"));
    EXPECT_TRUE(p.app->state().mainOpen);
    toolbar.click("ID_CurveLibrary");
    EXPECT_TRUE(p.loaded("curvLib"));
    // The toolbox closes the other windows but the browser.
    toolbar.click("ID_Toolbox");
    EXPECT_TRUE(p.loaded("tools"));
    EXPECT_TRUE(p.loaded("main"));
    EXPECT_FALSE(p.loaded("curvLib"));
    EXPECT_EQ(p.windows().toolbox().asd.tag(), reports::toolsNoFileHint);

    // A file chosen in the browser shows in the open toolbox.
    const std::string well = (p.install.root.path() / "well.las").string();
    writeFile(well, "~Version\r\n VERS. 2.0 :\r\n~Well\r\n STRT.M 1 :\r\n~A\r\n1 2\r\n");
    shell::FileBrowser& browser = p.windows().browser();
    browser.refreshMainFileList(well);
    browser.file1.mouseUp.send(1, 0);
    EXPECT_EQ(p.app->state().currentLASFile, well);
    EXPECT_EQ(p.windows().toolbox().repLab.caption(), well);
    EXPECT_EQ(p.windows().toolbox().asd.tag(), "Text or Ascii codes for: " + well);
    EXPECT_EQ(p.windows().toolbox().asd.text(0, 0), "~");

    // The preferences window is made for its command, shown modally, and gone afterwards.
    std::string modal;
    p.host.onModal = [&](platform::Window& w) { modal = w.name(); };
    toolbar.click("ID_Preferences");
    EXPECT_EQ(modal, "prefs");
    EXPECT_FALSE(p.loaded("prefs"));
    toolbar.click("ID_About");
    EXPECT_EQ(modal, "intro");

    // Exit without a main window runs the exit clean-up: every window closes.
    toolbar.click("ID_Exit");
    EXPECT_TRUE(p.host.loadedWindows().empty());
    EXPECT_FALSE(p.app->state().mainOpen);
}

TEST(WindowSet, DecliningTheLicenceAsksTheMainWindowToEndTheProgram)
{
    Program p;
    int ended = 0;
    int closed = 0;
    platform::Connection mainWindow = p.windows().setMainWindowActions([&] { ++closed; }, [&] { ++ended; });
    p.host.onModal = [&](platform::Window&) { p.windows().about().command1.userClick(); };
    p.windows().toolbar().click("ID_About");
    EXPECT_EQ(ended, 1);
    p.windows().toolbar().click("ID_Exit");
    EXPECT_EQ(closed, 1);
    // Once the main window has gone its actions are never asked for again: Exit runs the
    // clean-up itself.
    mainWindow.disconnect();
    p.windows().toolbar().click("ID_Exit");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(p.app->state().mainOpen);
}

TEST(WindowSet, DoNotAcceptAsksFirstWhenAJobIsSetUpInAnOpenWindow)
{
    Program p;
    int ended = 0;
    platform::Connection mainWindow = p.windows().setMainWindowActions([] {}, [&] { ++ended; });
    p.windows().showEditor();
    const std::string well = (p.install.root.path() / "hillcrest-2-9.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", well);
    ASSERT_TRUE(p.windows().editor().loadSlot(0, well));
    p.host.onModal = [&](platform::Window&) { p.windows().about().command1.userClick(); };

    // "No" keeps the program and the job.
    p.dialogs.clearCalls();
    p.dialogs.answerMsg(platform::MsgResult::No);
    p.windows().toolbar().click("ID_About");
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(p.dialogs.titles(), std::vector<std::string>{"Do Not Accept"});
    const platform::DialogCall& asked = p.dialogs.calls()[0];
    EXPECT_NE(asked.text.find("Manipulate/Combine with 1 input file"), std::string::npos) << asked.text;
    EXPECT_EQ(asked.style & platform::MsgStyle::DefaultMask, platform::MsgStyle::DefaultButton2);
    EXPECT_EQ(p.app->state().fileInfo[0].filePath, well);

    // "Yes" ends it.
    p.dialogs.answerMsg(platform::MsgResult::Yes);
    p.windows().toolbar().click("ID_About");
    EXPECT_EQ(ended, 1);
}

TEST(WindowSet, VettrixWithNothingToCheckOffersTheFileBrowserAndTellsWhereARepairGoes)
{
    Program p;
    p.windows().toolbar().click("ID_Certify");
    reports::Certify& certify = p.windows().certify();
    ASSERT_TRUE(certify.loaded());
    ASSERT_FALSE(p.loaded("main"));
    EXPECT_EQ(certify.crd().rows(), 1);
    // The batch is chosen in the browser: the window shows it on request.
    ASSERT_TRUE(certify.browseBut().visible());
    certify.browseBut().userClick();
    EXPECT_TRUE(p.loaded("main"));

    // "Attempt Repair" says where its copies go while it is ticked.
    EXPECT_FALSE(certify.repairNote().visible());
    certify.fixChk().userClick();
    ASSERT_EQ(certify.fixChk().value(), 1);
    EXPECT_TRUE(certify.repairNote().visible());
    EXPECT_NE(certify.repairNote().caption().find("beside its file"), std::string::npos);
    EXPECT_NE(certify.repairNote().caption().find("_repaired.las"), std::string::npos);
    certify.fixChk().userClick();
    EXPECT_FALSE(certify.repairNote().visible());
}

TEST(WindowSet, TheBrowserKeepsTheAttachedEditorInStep)
{
    Program p;
    RecordingEditor editor;
    p.windows().attachEditor(&editor);
    shell::FileBrowser& browser = p.windows().browser();
    p.windows().toolbar().click("ID_OpenMany");
    browser.file1.dblClick.send();
    EXPECT_EQ(editor.shows, 1);
    p.app->state().mmmOpen = true;
    browser.file1.setPattern("*.txt");
    EXPECT_EQ(editor.tab, shell::EditorPort::makeLasTab);
    browser.file1.setPattern("*.las");
    EXPECT_EQ(editor.tab, shell::EditorPort::filesTab);

    // Without an editor the same events ask nothing of anyone.
    p.windows().attachEditor(nullptr);
    browser.file1.dblClick.send();
    browser.file1.setPattern("*.txt");
    EXPECT_EQ(editor.shows, 1);
    EXPECT_EQ(editor.tab, shell::EditorPort::filesTab);
}

// Every window was made before start-up knew the run is a command-line run; each of them must
// still be quiet then, never showing a dialog of the desktop.
TEST(WindowSet, ACommandLineRunIsQuietInEveryWindow)
{
    Program p({"File1=nothing.las"});
    ASSERT_EQ(p.started.mode, shell::StartMode::CommandLine);
    p.dialogs.clearCalls();
    const std::string file = (p.install.root.path() / "clean.las").string();
    writeFile(file, "~Version\r\n");
    p.app->state().searchFile = file;
    p.windows().toolbox().findBadTermination();             // "Termination Okay"
    p.windows().libraryEditor().fileAddCurrent.userClick(); // no current file: a message
    EXPECT_TRUE(p.dialogs.calls().empty());
}

TEST(WindowSet, ManipulateCombineOpensTheEditorOnTheFileAndTheBrowserLoadsMoreIntoIt)
{
    Program p;
    const fs::path folder = p.install.root.path() / "wells";
    fs::create_directories(folder);
    const std::string first = (folder / "five-curves.las").string();
    const std::string second = (folder / "las20.las").string();
    fs::copy_file(std::string(CORVALET_FIXTURES) + "/five-curves.las", first);
    fs::copy_file(std::string(CORVALET_FIXTURES) + "/las20.las", second);
    core::AppState& state = p.app->state();
    state.currentLASFile = first;

    shell::Toolbar& toolbar = p.windows().toolbar();
    toolbar.click("ID_MMM");
    manipulate::Editor& editor = p.windows().editor();
    ASSERT_TRUE(p.loaded("mmm"));
    EXPECT_TRUE(toolbar.enabled("ID_Process"));
    // The deferred load after the window opened takes the current file into slot 0.
    editor.deferredLoadTimer().fire();
    EXPECT_EQ(state.fileInfo[0].filePath, first);

    // A double click in the browser while the editor is open loads the chosen file into the next slot.
    toolbar.click("ID_OpenMany");
    state.currentLASFile = second;
    p.windows().browser().file1.dblClick.send();
    EXPECT_EQ(state.fileInfo[1].filePath, second);
    EXPECT_EQ(editor.srd(1).text(1, 6), "GR");

    // Closing the editor frees its slots and greys its tools.
    p.host.unload(editor);
    EXPECT_TRUE(state.fileInfo[0].filePath.empty());
    EXPECT_FALSE(toolbar.enabled("ID_Process"));
}

TEST(WindowSet, PropertiesListingsOpensTheListingWindowAndProcessListsTheChosenFiles)
{
    Program p;
    shell::Toolbar& toolbar = p.windows().toolbar();
    const fs::path source = p.install.root.path() / "source";
    fs::create_directories(source);
    const auto well = [&](const std::string& name, const std::string& strt, const std::string& stop) {
        const std::string path = (source / name).string();
        writeFile(path, "~Version\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~Well\r\n STRT.M " + strt + " :\r\n STOP.M " +
                            stop + " :\r\n NULL. -999.25 :\r\n~Curve\r\n DEPT.M :\r\n GR.GAPI :\r\n~A\r\n" + strt +
                            " 10\r\n" + stop + " 20\r\n");
        return path;
    };
    const std::vector<std::string> wells = {well("a.las", "100", "200"), well("b.las", "300", "350")};

    toolbar.click("ID_OpenMany");
    shell::FileBrowser& browser = p.windows().browser();
    browser.file1.setPath(source.string());
    ASSERT_EQ(browser.file1.listCount(), 2);
    browser.file1.setSelected(0, true);
    browser.file1.setSelected(1, true);
    EXPECT_FALSE(toolbar.enabled("ID_Process"));

    toolbar.click("ID_prop");
    reports::Listing& list = p.windows().listing();
    EXPECT_TRUE(p.loaded("list"));
    EXPECT_TRUE(p.loaded("main")) << "the browser stays beside it";
    EXPECT_TRUE(p.app->state().listOpen);
    EXPECT_TRUE(toolbar.enabled("ID_Process"));
    EXPECT_TRUE(toolbar.enabled("ID_Save"));

    // The Visualization page charts the browser's chosen files, in list order.
    list.tabb.setCurrentTab(1);
    toolbar.click("ID_Save");
    ASSERT_EQ(list.vrd.cols(), 3);
    EXPECT_EQ(list.columnFile(1), wells[0]);
    EXPECT_EQ(list.columnFile(2), wells[1]);
    EXPECT_TRUE(p.dialogs.calls().empty());
    EXPECT_TRUE(toolbar.enabled("ID_Process")) << "ready for the next run";

    // The Results page asks for the report and writes it.
    list.tabb.setCurrentTab(0);
    const std::string report = (p.install.root.path() / "wells.txt").string();
    p.dialogs.answerFile(report);
    toolbar.click("ID_Process");
    ASSERT_EQ(p.dialogs.calls().size(), 1u);
    EXPECT_EQ(p.dialogs.calls()[0].title, "Select New Name for LAS Properties Listing File");
    ASSERT_TRUE(fs::exists(report));
    EXPECT_EQ(shell::test::stored(p.settings, "listdef"), "COMP|WELL|STRT|STOP|STEP");
    EXPECT_EQ(list.srd.text(2, 0), "a.las");

    // With the browser closed the current file alone is listed.
    p.host.unload(browser);
    p.app->state().currentLASFile = wells[1];
    list.tabb.setCurrentTab(1);
    toolbar.click("ID_Process");
    ASSERT_EQ(list.vrd.cols(), 2);
    EXPECT_EQ(list.columnFile(1), wells[1]);

    // Closed, the window leaves Process! nothing to run: it goes grey.
    p.host.unload(list);
    EXPECT_FALSE(p.app->state().listOpen);
    EXPECT_FALSE(toolbar.enabled("ID_Process"));
    EXPECT_FALSE(toolbar.enabled("ID_Save"));
}

namespace {

// What the progress window shows at one moment: its status line and its two file labels.
struct Shown {
    std::string status;
    std::string input;
    std::string output;
    bool operator==(const Shown&) const = default;
};

} // namespace

TEST(WindowSet, CertifyOpensFromItsCommandAndProcessGradesTheSelectionThroughTheProgressWindow)
{
    Program p;
    core::AppState& state = p.app->state();
    // Our own checker, with the Canadian well items the example wells carry.
    state.cert_prog = CORVALET_CHECKER_EXE;
    state.country = "Canada";
    shell::Toolbar& toolbar = p.windows().toolbar();
    const fs::path source = p.install.root.path() / "source";
    fs::create_directories(source);
    // In list order: a wrapped example well, a plain one, and a file whose depths skip a step.
    const struct {
        std::string from;
        const char* grade;
        platform::Color color;
    } batch[] = {
        {std::string(CORVALET_SOURCE_DIR) + "/examples/bonnie-11-30-wrapped.las", "Passed", 65280},
        {std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", "Passed", 65280},
        {std::string(CORVALET_FIXTURES) + "/checker/step-gap.las", "Failed", 255},
    };
    std::vector<std::string> paths;
    std::vector<std::string> bytes;
    for (const auto& file : batch) {
        paths.push_back((source / fs::path(file.from).filename()).string());
        fs::copy_file(file.from, paths.back());
        bytes.push_back(shell::test::readFile(paths.back()));
    }

    toolbar.click("ID_OpenMany");
    shell::FileBrowser& browser = p.windows().browser();
    browser.file1.setPath(source.string());
    ASSERT_EQ(browser.file1.listCount(), 3);
    for (int i = 0; i < 3; ++i)
        browser.file1.setSelected(i, true);

    ASSERT_TRUE(toolbar.enabled("ID_Certify"));
    toolbar.click("ID_Certify");
    reports::Certify& certify = p.windows().certify();
    ASSERT_TRUE(p.loaded("certify"));
    EXPECT_TRUE(p.loaded("main")) << "the browser stays beside it";
    ASSERT_EQ(certify.crd().rows(), 4);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(certify.crd().text(i, 0), paths[std::size_t(i - 1)]);
    EXPECT_TRUE(toolbar.enabled("ID_Process"));

    // Each time the job lets the event loop run, the progress window's display timer shows
    // where it is.
    std::vector<Shown> shown;
    p.pump.step = [&] {
        shell::ProgressWindow& proc = p.windows().progress();
        if (!proc.loaded())
            return;
        proc.timer1.fire();
        const Shown now{proc.procLab.caption(), proc.fLab[0].caption(), proc.fLab[1].caption()};
        if (shown.empty() || !(shown.back() == now))
            shown.push_back(now);
    };
    toolbar.click("ID_Process");

    EXPECT_FALSE(p.loaded("proc")) << "the progress window closes when the batch ends";
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(paths[std::size_t(i - 1)]);
        EXPECT_EQ(certify.crd().text(i, 1), batch[i - 1].grade);
        EXPECT_EQ(certify.crd().backColor(i, 1), batch[i - 1].color);
        // The inputs are untouched and no result file is left beside them.
        EXPECT_EQ(shell::test::readFile(paths[std::size_t(i - 1)]), bytes[std::size_t(i - 1)]);
        EXPECT_FALSE(fs::exists(fs::path(paths[std::size_t(i - 1)]).replace_extension(".log")));
    }
    // The file whose data cannot be read as intended opens in the details box.
    EXPECT_TRUE(certify.certText().visible());
    EXPECT_NE(certify.certText().text().find("Error:"), std::string::npos);
    EXPECT_EQ(certify.certText().tag(), "Detailed Results for :" + paths[2]);
    EXPECT_TRUE(p.dialogs.calls().empty());
    // The progress window named each file and its result file in turn.
    for (const std::string& path : paths) {
        const Shown running{"Running Vettrix....", path, fs::path(path).replace_extension(".log").string()};
        EXPECT_NE(std::find(shown.begin(), shown.end(), running), shown.end()) << path;
    }
    EXPECT_TRUE(toolbar.enabled("ID_Process")) << "ready for the next batch";

    // Print: all three results.
    toolbar.menuOpened("ID_FileMN");
    ASSERT_TRUE(toolbar.enabled("ID_Print"));
    p.dialogs.answerMsg(platform::MsgResult::Yes);
    toolbar.click("ID_Print");
    ASSERT_EQ(p.printer.documents().size(), 1u);
    std::string printed;
    for (const auto& page : p.printer.documents()[0].pages)
        for (const std::string& line : page)
            printed += line + "\n";
    EXPECT_EQ(p.printer.documents()[0].name, "Certify Results");
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(printed.find(state.certifyResults(1, i).substr(0, 40)), std::string::npos) << i;

    // A new selection is the next batch: the earlier grades and details go.
    browser.file1.setSelected(0, false);
    browser.file1.setSelected(1, false);
    browser.file1.mouseUp.send(1, 0);
    ASSERT_EQ(certify.crd().rows(), 2);
    EXPECT_EQ(certify.crd().text(1, 0), paths[2]);
    EXPECT_EQ(certify.crd().text(1, 1), "");
    EXPECT_FALSE(certify.certText().visible());

    // With the browser closed, a file opened while the window is open is listed and checked.
    p.host.unload(browser);
    p.dialogs.answerFile(paths[1]);
    toolbar.click("ID_Open");
    ASSERT_EQ(certify.crd().rows(), 2);
    EXPECT_EQ(certify.crd().text(1, 0), paths[1]);
    EXPECT_EQ(certify.crd().text(1, 1), "Passed");

    // Closed, the window leaves Process! nothing to run.
    p.host.unload(certify);
    EXPECT_FALSE(state.certifyOpen);
    EXPECT_FALSE(toolbar.enabled("ID_Process"));
    EXPECT_FALSE(toolbar.enabled("ID_Print"));
}

namespace {

// The values of one curve of a written LAS file, by its mnemonic, in depth order.
std::vector<double> curveValues(const std::string& text, const std::string& mnemonic)
{
    std::istringstream in(text);
    std::string line;
    std::string section;
    int column = -1;
    int index = 0;
    std::vector<double> values;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '~') {
            section = line.substr(0, 2);
            continue;
        }
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first) || first[0] == '#')
            continue;
        if (section == "~C") {
            if (first.substr(0, first.find('.')) == mnemonic)
                column = index;
            ++index;
        } else if (section == "~A" && column >= 0) {
            std::string field = first;
            for (int c = 0; c < column; ++c)
                fields >> field;
            values.push_back(std::stod(field));
        }
    }
    return values;
}

} // namespace

TEST(WindowSet, TheEditorsFunctionCellRunsTheCurveFunctionDialogAndProcessTakesCountRatesOverItsTop)
{
    Program p;
    core::AppState& state = p.app->state();
    const fs::path folder = p.install.root.path() / "wells";
    fs::create_directories(folder);
    const std::string well = (folder / "neutron.las").string();
    fs::copy_file(std::string(CORVALET_FIXTURES) + "/countrate/neutron.las", well);
    state.currentLASFile = well;
    p.windows().toolbar().click("ID_MMM");
    manipulate::Editor& editor = p.windows().editor();
    editor.deferredLoadTimer().fire();
    ASSERT_EQ(state.fileInfo[0].filePath, well);

    // The dialog as the user works it: what it shows, the count rates read from the log now,
    // then both count rates left "From_Log" for the run, over the shale only.
    std::vector<std::string> tools;
    std::string input;
    std::string readNow;
    const auto workTheDialog = [&](functions::FunctionDialog& dialog) {
        EXPECT_EQ(dialog.funLst().listIndex(), functions::FunctionNumber::NeutCr2Poro);
        input = dialog.fNamT().text();
        for (const platform::ListEntry& tool : dialog.ttLst(0).items())
            tools.push_back(tool.text);
        dialog.but1().userClick();
        readNow = dialog.ncr(1).text() + " " + dialog.ncr(0).text();
        dialog.ncr(0).userEdit("");
        dialog.ncr(1).userEdit("");
        dialog.ncr(2).userEdit("0.45");
        dialog.ncr(3).userEdit("0.02");
        dialog.topT().userEdit("shale");
        dialog.conTL().userEdit("NPHI");
        dialog.but(1).userClick();
    };
    p.host.onModal = [&](platform::Window& window) {
        if (&window == &p.windows().progress())
            p.windows().progress().procTimer.fire();
        else if (auto* dialog = dynamic_cast<functions::FunctionDialog*>(&window))
            workTheDialog(*dialog);
        else
            ADD_FAILURE() << "unexpected modal window " << window.name();
    };
    platform::Grid& channels = editor.srd(4);
    const int column = 2; // NEUT
    ASSERT_TRUE(channels.beginEdit(manipulate::srdRow::Function, column));
    channels.setEditText(channels.editChoices()[std::size_t(functions::FunctionNumber::NeutCr2Poro + 1)]);
    channels.commitEdit();

    EXPECT_EQ(input, "NEUT") << "the curve that feeds the channel";
    // The tool list comes from the shipped count-rate tool file.
    ASSERT_FALSE(tools.empty());
    EXPECT_EQ(tools[0].front(), '[');
    // "Get CR Min/Max Now!" read the whole curve of the loaded file.
    EXPECT_EQ(readNow, "390.0000 1850.0000");
    const std::string record = channels.cellData(manipulate::srdRow::Function, column);
    EXPECT_EQ(record.rfind(" 9|From_Log|From_Log|0.45|0.02|", 0), 0u) << record;
    EXPECT_EQ(channels.text(manipulate::srdRow::Mnem, column), "NPHI");
    EXPECT_EQ(state.countRateTopName, "shale");
    EXPECT_FALSE(p.loaded("func")) << "the dialog is gone after its run";
    EXPECT_TRUE(p.dialogs.calls().empty());

    // Process! writes the porosity from the count-rate range over the shale: 455 to 980. (No
    // check or edit of the new file afterwards.)
    shell::Toolbar& toolbar = p.windows().toolbar();
    toolbar.setState("ID_certAfter", 0);
    toolbar.setState("ID_EditAfter", 0);
    const std::string output = (folder / "porosity.las").string();
    p.dialogs.answerFile(output);
    toolbar.click("ID_Process");
    // The new file's name is asked for; then the user is told that the tops table of ~P, which is
    // no list of header items, is not in the new file.
    ASSERT_EQ(p.dialogs.calls().size(), 2u);
    EXPECT_EQ(p.dialogs.calls()[1].title, engine::kInputNotesTitle);
    EXPECT_EQ(p.dialogs.calls()[1].text, "3 lines of the ~Parameter section of neutron.las are no header items and are "
                                         "not in the new file; the first is line 17: \"[TOPS]\".");
    ASSERT_TRUE(fs::exists(output));
    const std::vector<double> neutron = curveValues(shell::test::readFile(well), "NEUT");
    const std::vector<double> porosity = curveValues(shell::test::readFile(output), "NPHI");
    ASSERT_EQ(porosity.size(), neutron.size());
    const double slope = (std::log10(0.45) - std::log10(0.02)) / (455.0 - 980.0);
    for (std::size_t k = 0; k < neutron.size(); ++k) {
        SCOPED_TRACE(k);
        if (neutron[k] == -999.25)
            EXPECT_EQ(porosity[k], -999.25);
        else
            EXPECT_NEAR(porosity[k], std::pow(10.0, std::log10(0.02) + slope * (neutron[k] - 980.0)), 5e-4);
    }
}

// The jobs "Process!" runs for the editor and the checking window, through the program as it is
// composed headless: the conversion tab's grid written as LAS and checked after the processing,
// the driver over the editor's file with the after-processing check, the platform exports of a
// selection, and the checking window's batch.
#include "ShellFixture.h"

#include "core/DocumentOpener.h"
#include "core/FileUtils.h"
#include "manipulate/Editor.h"
#include "platform/Clipboard.h"
#include "reports/Certify.h"
#include "shell/WindowJobs.h"
#include "shell/WindowSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace corvalet;
using namespace corvalet::shell::test;
namespace fs = std::filesystem;

namespace {

struct Jobs : ::testing::Test {
    Installation inst;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    platform::MemoryClipboard clipboard;
    std::unique_ptr<shell::App> app;
    std::unique_ptr<manipulate::Editor> editor;
    fs::path source = inst.root.path() / "source";
    fs::path destination = inst.root.path() / "destination";

    void SetUp() override
    {
        inst.shipDefaults();
        fs::create_directories(source);
        fs::create_directories(destination);
        shell::Services services = inst.services(settings, dialogs, &host);
        services.clipboard = &clipboard;
        app = std::make_unique<shell::App>(std::move(services));
        ASSERT_EQ(app->start({}).mode, shell::StartMode::Interactive);
        state().cert_prog = CORVALET_CHECKER_EXE;
        state().country = "Canada";
        state().outDir = core::addBackslash(destination.string());
        // "Certify After Process" on; nothing is opened in the desktop's programs.
        app->windows().toolbar().setState("ID_EditAfter", 0);
        app->windows().toolbar().setState("ID_CertAfter", 1);
        app->windows().toolbar().setState("ID_ViewAfter", 0);
        dialogs.clearCalls();
    }
    void TearDown() override
    {
        if (editor) {
            host.unload(*editor);
            host.forget(*editor);
        }
    }

    core::AppState& state() { return app->state(); }

    manipulate::Editor& openEditor()
    {
        editor = shell::test::showToolbarEditor(*app, settings, clipboard);
        return *editor;
    }
};

TEST_F(Jobs, TheConversionTabWritesItsGridThenChecksTheNewFile)
{
    manipulate::Editor& mmm = openEditor();
    mmm.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    clipboard.setText("1000\t10\t2.45\r\n1000.5\t11\t2.46\r\n1001\t12\t2.47\r\n");
    mmm.but_Click(5);
    state().outputFile = (destination / "pasted.las").string();

    const core::Result r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_TRUE(fs::exists(state().outputFile));
    EXPECT_EQ(state().procOutFile, state().outputFile);
    // Checked after the processing and found clean: no message, its result beside it.
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.titles().front() << ": " << dialogs.calls().front().text;
    const std::string result = readFile((destination / "pasted.log").string());
    EXPECT_NE(result.find("passed"), std::string::npos) << result;
}

TEST_F(Jobs, TheEditorsFileIsProcessedAndABadNewFileIsReportedAfterwards)
{
    manipulate::Editor& mmm = openEditor();
    // The example well that carries the Canadian well items only.
    const std::string input = (source / "hillcrest-2-9.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", input);
    ASSERT_TRUE(mmm.loadSlot(0, input));
    state().outputFile = (destination / "hillcrest-2-9.las").string();

    core::Result r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.titles().front() << ": " << dialogs.calls().front().text;
    EXPECT_TRUE(fs::exists(destination / "hillcrest-2-9.log"));

    // The same file written for the United States lacks the state and county items it then needs.
    state().country = "Other";
    state().outputFile = (destination / "hillcrest-us.las").string();
    r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    ASSERT_EQ(dialogs.titles(), std::vector<std::string>{"File Failed Vettrix!"});
    EXPECT_NE(dialogs.calls()[0].text.find("Failed: line "), std::string::npos) << dialogs.calls()[0].text;
    EXPECT_NE(dialogs.calls()[0].text.find("STAT"), std::string::npos) << dialogs.calls()[0].text;
    EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::Critical);
}

TEST_F(Jobs, ViewAfterProcessShowsTheNewFileInTheLogViewer)
{
    const fs::path viewer = inst.root.path() / "viewer";
    fs::create_directories(viewer);
    state().log_prog = writeRecordingViewer(viewer).string();
    shell::Toolbar& toolbar = app->windows().toolbar();
    toolbar.setState("ID_CertAfter", 0);
    toolbar.setState("ID_ViewAfter", 1);
    manipulate::Editor& mmm = openEditor();
    const std::string input = (source / "redwater-6-14.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/redwater-6-14.las", input);
    ASSERT_TRUE(mmm.loadSlot(0, input));
    // A folder with a blank in its name: the path reaches the viewer as one argument.
    fs::create_directories(destination / "new wells");
    state().outputFile = (destination / "new wells" / "redwater viewed.las").string();

    const core::Result r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    ASSERT_TRUE(fs::exists(state().outputFile));
    const std::optional<std::string> argv = waitForFile(viewer / "argv.txt");
    ASSERT_TRUE(argv.has_value()) << "the log viewer was not started";
    EXPECT_EQ(*argv, "1\n" + state().outputFile + "\n");
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.titles().front();
    // The viewer only reads: the new file is as the run wrote it, and the input as it was.
    EXPECT_EQ(readFile(input), readFile(std::string(CORVALET_SOURCE_DIR) + "/examples/redwater-6-14.las"));
}

TEST_F(Jobs, ASelectionOfPlatformExportsOnTheConversionTabIsConvertedFileByFile)
{
    manipulate::Editor& mmm = openEditor();
    shell::FileBrowser& browser = app->windows().browser();
    host.show(browser);
    for (const char* name : {"platform2.txt", "survey.txt"})
        fs::copy_file(std::string(CORVALET_FIXTURES) + "/ascii/" + name, source / name);
    browser.file1.setPattern("*.txt");
    browser.file1.setPath(source.string());
    browser.dir2.setPath(destination.string());
    ASSERT_EQ(browser.file1.listCount(), 2);
    browser.file1.setSelected(0, true);
    browser.file1.setSelected(1, true);
    mmm.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    dialogs.clearCalls();

    const core::Result r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_TRUE(fs::exists(destination / "platform2.las"));
    EXPECT_FALSE(fs::exists(destination / "survey.las")) << "the survey listing is no platform export";
    EXPECT_FALSE(fs::exists(destination / "platform2.log")) << "no after-processing in a batch";
}

TEST_F(Jobs, EditAfterProcessTellsWhichNewFileNoProgramOpensOnceARun)
{
    shell::Toolbar& toolbar = app->windows().toolbar();
    toolbar.setState("ID_EditAfter", 1);
    toolbar.setState("ID_CertAfter", 0);
    inst.openerCode = 3; // no program is set for LAS files
    manipulate::Editor& mmm = openEditor();
    const std::string input = (source / "redwater-6-14.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/redwater-6-14.las", input);
    ASSERT_TRUE(mmm.loadSlot(0, input));
    // Each run is told anew: the program may have been set up in between.
    for (const char* name : {"first.las", "second.las"}) {
        SCOPED_TRACE(name);
        state().outputFile = (destination / name).string();
        inst.opened.clear();
        dialogs.clearCalls();
        dialogs.answerMsg(platform::MsgResult::No);
        const core::Result r = shell::runEditorJob(*app, mmm);
        ASSERT_TRUE(r.ok()) << r.describe();
        EXPECT_TRUE(fs::exists(state().outputFile));
        EXPECT_EQ(inst.opened, std::vector<std::string>{state().outputFile});
        ASSERT_EQ(dialogs.titles(), std::vector<std::string>{core::kOpenWithTitle});
        const std::string& text = dialogs.calls().front().text;
        EXPECT_NE(text.find(state().outputFile), std::string::npos) << text;
        EXPECT_NE(text.find("No program is set to open files of this kind."), std::string::npos) << text;
    }
}

TEST_F(Jobs, TheCheckingWindowsBatchRunsUnlessQuiet)
{
    const std::string good = (source / "good.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", good);
    state().mainOpen = false;
    state().currentLASFile = good;
    reports::Certify certify(state(), reports::CertifyServices{});
    certify.fillCr();

    state().quietMode = true;
    ASSERT_TRUE(shell::runCertifyJob(*app, certify).ok());
    EXPECT_EQ(certify.crd().text(1, 1), "");
    state().quietMode = false;
    ASSERT_TRUE(shell::runCertifyJob(*app, certify).ok());
    EXPECT_EQ(certify.crd().text(1, 1), reports::gradePassed);
}

} // namespace

namespace {

TEST_F(Jobs, ProcessOnTheProgramsConversionTabWritesThePastedTableThroughTheProgressWindow)
{
    shell::WindowSet& windows = app->windows();
    windows.showEditor();
    manipulate::Editor& mmm = windows.editor();
    mmm.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    clipboard.setText("1000\t10\t2.45\r\n1000.5\t11\t2.46\r\n1001\t12\t2.47\r\n");
    mmm.but_Click(5);
    host.onModal = [&windows](platform::Window& window) {
        if (&window == &windows.progress())
            windows.progress().procTimer.fire();
    };
    const std::string output = (destination / "pasted.las").string();
    dialogs.answerFile(output);
    ASSERT_TRUE(windows.toolbar().enabled("ID_Process"));
    windows.toolbar().click("ID_Process");

    // The name is asked once; the new file is written, then checked clean (nothing more shown).
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{shell::kNewLasTitle});
    ASSERT_TRUE(fs::exists(output));
    const std::string written = readFile(output);
    EXPECT_NE(written.find("1000.5"), std::string::npos) << written;
    EXPECT_NE(readFile((destination / "pasted.log").string()).find("passed"), std::string::npos);
    EXPECT_FALSE(windows.progress().loaded());
    EXPECT_FALSE(state().jobRunning);
    EXPECT_TRUE(windows.toolbar().enabled("ID_Process"));
}

TEST_F(Jobs, ATableConvertedUnderTheLoadedWellsHeaderIsToldWhichFileGaveIt)
{
    shell::WindowSet& windows = app->windows();
    shell::FileBrowser& browser = windows.browser();
    host.show(browser);
    const std::string well = (source / "hillcrest-2-9.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", well);
    browser.file1.setPattern("*.las");
    browser.file1.setPath(source.string());
    windows.showEditor();
    manipulate::Editor& mmm = windows.editor();
    ASSERT_TRUE(mmm.loadSlot(0, well));
    // The conversion tab takes the loaded well as its header template, as it always has.
    mmm.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    ASSERT_EQ(mmm.hTxt().text(), well);
    // A table of another well, with its heading line.
    clipboard.setText("DEPTH\tGR\r\n1000\t10\r\n1000.5\t11\r\n1001\t12\r\n");
    mmm.but_Click(5);
    ASSERT_EQ(mmm.grd().text(1, 2), "GR");
    host.onModal = [&windows](platform::Window& window) {
        if (&window == &windows.progress())
            windows.progress().procTimer.fire();
    };
    const std::string output = (destination / "table.las").string();
    dialogs.clearCalls();
    dialogs.answerFile(output);
    windows.toolbar().click("ID_Process");

    ASSERT_TRUE(fs::exists(output));
    EXPECT_NE(readFile(output).find("WBR HILLCREST 2-9"), std::string::npos) << "the template's ~Well was taken";
    // ... and the user is told so, with the file it came from, once the file is written.
    const std::vector<std::string> titles = dialogs.titles();
    ASSERT_EQ(titles.size(), 2u) << titles.back();
    EXPECT_EQ(titles[0], shell::kNewLasTitle);
    EXPECT_EQ(titles[1], "Check the New File");
    EXPECT_EQ(dialogs.calls()[1].text, "The ~Version, ~Well and ~Parameter sections of the new file were taken from "
                                       "the header template " +
                                           well +
                                           ", not from the table. Check that they describe the table's well, or "
                                           "empty the header template box for a generic header.");
}

} // namespace

// The processing request and the progress window, headless: which job runs for which open
// windows, the output name settled with the user before, the clean-up after any job (also one
// that throws), the display of the shared progress and the Cancel confirmation.
#include "ShellFixture.h"

#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Grid.h"
#include "reports/Toolbox.h"
#include "shell/FileBrowser.h"
#include "shell/ProgressWindow.h"
#include "shell/WindowSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace corvalet;
using namespace corvalet::shell::test;
namespace fs = std::filesystem;
namespace MsgResult = platform::MsgResult;

namespace {

// Records each job it is asked to run, with what the program showed at that moment.
struct RecordingJobs final : shell::ProcessJobs {
    std::vector<std::string> calls;
    std::function<void()> during;
    bool listingGoesOn = true;
    std::vector<std::string> listed;

    void run(const std::string& name)
    {
        calls.push_back(name);
        if (during)
            during();
    }
    void batchChecks() override { run("batchChecks"); }
    void editorJob() override { run("editor"); }
    bool listing(const std::vector<std::string>& files) override
    {
        listed = files;
        run("listing");
        return listingGoesOn;
    }
    void searchReplace() override { run("searchReplace"); }
};

struct Processing : ::testing::Test {
    Installation inst;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    std::unique_ptr<shell::App> app;
    RecordingJobs jobs;
    std::unique_ptr<shell::ProgressWindow> proc;
    fs::path source = inst.root.path() / "source";
    fs::path destination = inst.root.path() / "destination";

    void SetUp() override
    {
        inst.shipDefaults();
        fs::create_directories(source);
        fs::create_directories(destination);
        app = std::make_unique<shell::App>(inst.services(settings, dialogs, &host));
        ASSERT_EQ(app->start({}).mode, shell::StartMode::Interactive);
        proc = std::make_unique<shell::ProgressWindow>(app->context(), toolbar(), browser(), jobs);
        // The modal window runs its job as its start timer would.
        host.onModal = [this](platform::Window& window) {
            if (&window == proc.get())
                proc->procTimer.fire();
        };
    }
    void TearDown() override
    {
        if (proc->loaded())
            host.unload(*proc);
        host.forget(*proc);
    }

    shell::WindowSet& windows() { return app->windows(); }
    shell::Toolbar& toolbar() { return windows().toolbar(); }
    shell::FileBrowser& browser() { return windows().browser(); }
    core::AppState& state() { return app->state(); }

    // The browser open over the source folder with `count` LAS files, the first `selected` selected.
    void browse(int count, int selected, const std::string& pattern = "*.las")
    {
        // Files of the pattern's extension ("*.las" lists "well0.las" …).
        for (int i = 0; i < count; ++i)
            writeFile((source / ("well" + std::to_string(i) + pattern.substr(1))).string(), "~Version\r\n");
        host.show(browser());
        browser().file1.setPattern(pattern);
        browser().file1.setPath(source.string());
        browser().dir2.setPath(destination.string());
        for (int i = 0; i < selected; ++i)
            browser().file1.setSelected(i, true);
        state().currentLASFile = (source / "well0.las").string();
    }
    manipulate::Editor& openEditor()
    {
        windows().showEditor();
        return windows().editor();
    }
};

TEST_F(Processing, TheOpenWindowsDecideWhichJobRuns)
{
    const struct {
        const char* name;
        bool certify, editor, listing, tools, quiet, listingGoesOn;
        std::vector<std::string> calls;
    } cases[] = {
        {"checking window in quiet mode", true, true, true, true, true, true, {}},
        {"checking window", true, true, true, true, false, true, {"batchChecks"}},
        {"editor and toolbox", false, true, false, true, false, true, {"editor"}},
        {"listing then toolbox", false, false, true, true, false, true, {"listing", "searchReplace"}},
        {"listing cancelled", false, false, true, true, false, false, {"listing"}},
        {"toolbox alone", false, false, false, true, false, true, {"searchReplace"}},
        {"listing alone", false, false, true, false, false, true, {"listing"}},
        {"nothing open", false, false, false, false, false, true, {}},
    };
    state().currentLASFile = (source / "a.las").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.calls.clear();
        jobs.listingGoesOn = c.listingGoesOn;
        core::AppState& s = state();
        s.certifyOpen = c.certify, s.mmmOpen = c.editor, s.listOpen = c.listing, s.toolsOpen = c.tools;
        s.quietMode = c.quiet;
        proc->process();
        EXPECT_EQ(jobs.calls, c.calls);
    }
}

TEST_F(Processing, TheListingTakesTheSelectedFilesOrTheCurrentFile)
{
    state().listOpen = true;
    state().currentLASFile = "/data/current.las";
    proc->process();
    EXPECT_EQ(jobs.listed, std::vector<std::string>{"/data/current.las"});

    browse(3, 0);
    browser().file1.setSelected(0, true);
    browser().file1.setSelected(2, true);
    proc->process();
    EXPECT_EQ(jobs.listed,
              (std::vector<std::string>{(source / "well0.las").string(), (source / "well2.las").string()}));

    // With nothing selected the listing only keeps its selection, and the toolbox's turn never comes.
    browser().file1.setSelected(0, false);
    browser().file1.setSelected(2, false);
    state().toolsOpen = true;
    jobs.calls.clear();
    proc->process();
    EXPECT_TRUE(jobs.listed.empty());
    EXPECT_EQ(jobs.calls, std::vector<std::string>{"listing"});
}

TEST_F(Processing, WithTheBrowserOpenOneFileIsNamedInTheSaveDialogAndSeveralNeedNoName)
{
    browse(2, 1);
    openEditor();
    const std::string chosen = (destination / "chosen.las").string();
    dialogs.answerFile(chosen);
    proc->doProcess();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, shell::kNewLasTitle);
    EXPECT_EQ(dialogs.calls()[0].fileName, "well0.las");
    EXPECT_EQ(state().outputFile, chosen);
    EXPECT_EQ(jobs.calls, std::vector<std::string>{"editor"});
    EXPECT_FALSE(proc->loaded());

    // Two selected: no dialog, and each file names its own output inside the job.
    browser().file1.setSelected(1, true);
    dialogs.clearCalls();
    jobs.calls.clear();
    proc->doProcess();
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(state().outputFile, "");
    EXPECT_EQ(jobs.calls, std::vector<std::string>{"editor"});

    // Cancel in the save dialog runs nothing.
    browser().file1.setSelected(1, false);
    dialogs.cancelFile();
    jobs.calls.clear();
    proc->doProcess();
    EXPECT_TRUE(jobs.calls.empty());
    EXPECT_FALSE(proc->loaded());
}

// The save dialog proposes what the job at hand writes: a name after its first input, in the
// folder of the last new file (or, before any, the input's own), never the last job's name.
TEST_F(Processing, TheSaveDialogOffersTheFirstInputsNameInTheLastOutputFolder)
{
    manipulate::Editor& editor = openEditor();
    const std::string well = (source / "bonnie.las").string();
    writeFile(well, "~Version\r\n");
    state().currentLASFile = well;
    state().outputFile.clear();
    state().outDir = (inst.root.path() / "user").string() + "/";

    // No new file yet: the input's folder, where the input's own name would be refused.
    dialogs.answerFile((destination / "bonnie-spliced.las").string());
    proc->doProcess();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].folder, source.string());
    EXPECT_EQ(dialogs.calls()[0].fileName, "bonnie-new.las");

    // A table on the conversion tab: its name, in the folder the last new file went to.
    const std::string table = (source / "dphi.csv").string();
    writeFile(table, "DEPT,DPHI\r\n");
    state().asciiInputFile = table;
    editor.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    dialogs.clearCalls();
    dialogs.answerFile((destination / "dphi.las").string());
    proc->doProcess();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].folder, destination.string());
    EXPECT_EQ(dialogs.calls()[0].fileName, "dphi.las");

    // Back on the combine: the well's name again, not the table's.
    editor.tabb().setCurrentTab(manipulate::editorTab::Files);
    dialogs.clearCalls();
    dialogs.cancelFile();
    proc->doProcess();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].folder, destination.string());
    EXPECT_EQ(dialogs.calls()[0].fileName, "bonnie.las");
}

TEST_F(Processing, AGenericAsciiOutputRefusesALasNameUnlessTheUserInsists)
{
    manipulate::Editor& editor = openEditor();
    editor.settingsGrid().setCheckState(manipulate::prdRow::PlainAscii, manipulate::kPrdSettingCol,
                                        platform::CheckState::Checked);
    state().currentLASFile = "/wells/input.las";
    state().outDir = destination.string() + "/";

    // Cancel in the box: nothing runs.
    dialogs.answerFile("/out/table.LAS");
    dialogs.answerMsg(MsgResult::Cancel);
    proc->doProcess();
    EXPECT_EQ(dialogs.titles(), (std::vector<std::string>{shell::kNewAsciiTitle, shell::kLasNameTitle}));
    EXPECT_EQ(dialogs.calls()[0].fileName, "input.txt");
    EXPECT_TRUE(jobs.calls.empty());

    // OK in the box: the job runs with the name the user insisted on.
    dialogs.clearCalls();
    dialogs.answerFile("/out/table.LAS");
    dialogs.answerMsg(MsgResult::Ok);
    proc->doProcess();
    EXPECT_EQ(state().outputFile, "/out/table.LAS");
    EXPECT_EQ(jobs.calls, std::vector<std::string>{"editor"});

    // A name that is not LAS is taken as it is; a LAS output gets the LAS dialog.
    dialogs.clearCalls();
    dialogs.answerFile("/out/table.txt");
    proc->doProcess();
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{shell::kNewAsciiTitle});
    editor.settingsGrid().setCheckState(manipulate::prdRow::PlainAscii, manipulate::kPrdSettingCol,
                                        platform::CheckState::Unchecked);
    dialogs.clearCalls();
    dialogs.answerFile("/out/new.LAS");
    proc->doProcess();
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{shell::kNewLasTitle});
    EXPECT_EQ(state().outputFile, "/out/new.LAS");
}

TEST_F(Processing, QuietModeRunsTheEditorJobWithoutAnyWindow)
{
    state().quietMode = true;
    state().mmmOpen = true;
    int shown = 0;
    host.onModal = [&](platform::Window&) { ++shown; };
    proc->doProcess();
    EXPECT_EQ(jobs.calls, std::vector<std::string>{"editor"});
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(Processing, TheCleanUpRunsAfterEveryJobEvenOneThatThrows)
{
    state().toolsOpen = true;
    toolbar().setEnabled("ID_Process", true);
    toolbar().setEnabled("ID_SAVE", true);
    // A Cancel confirmed in an earlier job.
    state().userCancelled = true;
    const struct {
        const char* name;
        bool throws;
    } cases[] = {{"a job that ends", false}, {"a job that throws", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool toolsDuring = true;
        bool cancelledDuring = true;
        jobs.during = [&] {
            toolsDuring = toolbar().enabled("ID_Process") || toolbar().enabled("ID_SAVE");
            cancelledDuring = state().userCancelled;
            state().jobRunning = true;
            state().userCancelled = true;
            state().progressFraction = 0.5f;
            if (c.throws)
                throw std::runtime_error("disk gone");
        };
        proc->doProcess();
        EXPECT_FALSE(toolsDuring);
        EXPECT_FALSE(cancelledDuring);
        EXPECT_TRUE(toolbar().enabled("ID_Process"));
        EXPECT_TRUE(toolbar().enabled("ID_SAVE"));
        EXPECT_FALSE(state().jobRunning);
        EXPECT_FALSE(state().userCancelled);
        EXPECT_EQ(state().progressFraction, 0.0f);
        EXPECT_FALSE(proc->loaded());
        EXPECT_EQ(app->context().pointer().depth(), 0);
    }
}

// A job that stops on an error it does not handle is told as stopped, never passed over as if it
// had finished: a box on screen, one line on standard error in quiet mode, whatever was thrown.
TEST_F(Processing, AJobThatThrowsIsToldOnScreenAndInQuietMode)
{
    const struct {
        const char* name;
        std::function<void()> fault;
        const char* reason;
    } faults[] = {
        {"a runtime error", [] { throw std::runtime_error("disk gone"); }, "disk gone"},
        {"no memory", [] { throw std::bad_alloc(); }, "there was not enough memory"},
        {"no exception at all", [] { throw 42; }, "an unknown error"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        const std::string told = std::string(shell::kJobStoppedText) + f.reason;

        state().quietMode = false;
        state().toolsOpen = true;
        state().mmmOpen = false;
        dialogs.clearCalls();
        jobs.during = f.fault;
        proc->doProcess();
        EXPECT_FALSE(proc->loaded());
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].kind, platform::DialogKind::Notify);
        EXPECT_EQ(dialogs.calls()[0].title, shell::kJobStoppedTitle);
        EXPECT_EQ(dialogs.calls()[0].text, told);

        // The command line runs the editor's job at once, with no window to close.
        std::ostringstream errors;
        platform::QuietDialogs quiet(errors);
        app->context().setDialogs(quiet);
        state().quietMode = true;
        state().toolsOpen = false;
        state().mmmOpen = true;
        proc->doProcess();
        app->context().setDialogs(dialogs);
        EXPECT_EQ(errors.str(), std::string(shell::kJobStoppedTitle) + ": " + told + "\n");
    }
    // A job that ends tells nothing.
    state().quietMode = false;
    state().toolsOpen = true;
    state().mmmOpen = false;
    dialogs.clearCalls();
    jobs.during = nullptr;
    proc->doProcess();
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(Processing, TheDisplayShowsTheClampedShareAndTheJobsTexts)
{
    host.show(*proc);
    const struct {
        float fraction;
        int percent;
        float stored;
    } cases[] = {{1.7f, 100, 1.0f}, {-0.2f, 0, 0.0f}, {0.375f, 38, 0.375f}, {0.625f, 62, 0.625f}, {0.0f, 0, 0.0f}};
    // The design texts stand until the display first shows the job's files.
    EXPECT_EQ(proc->fLab[0].caption(), shell::kUsingCaption);
    EXPECT_EQ(proc->fLab[1].caption(), shell::kCreatingCaption);
    state().progressText = "Reading well0.las";
    state().procInFile = "/in/well0.las";
    state().procOutFile = "/out/well0.las";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        state().progressFraction = c.fraction;
        proc->timer1.fire();
        EXPECT_EQ(proc->pbarEL.value(), c.percent);
        EXPECT_EQ(state().progressFraction, c.stored);
    }
    EXPECT_EQ(proc->procLab.caption(), "Reading well0.las");
    EXPECT_EQ(proc->fLab[0].caption(), "/in/well0.las");
    EXPECT_EQ(proc->fLab[1].caption(), "/out/well0.las");
    EXPECT_EQ(shell::progressPercent(0.125), 12);
    EXPECT_EQ(shell::progressPercent(0.135), 14);
}

TEST_F(Processing, CancelAsksAndADeclinedSecondConfirmationWithdrawsTheFirst)
{
    host.show(*proc);
    dialogs.answerMsg(MsgResult::Ok);
    proc->but.userClick();
    EXPECT_TRUE(state().userCancelled);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, shell::kCancelProcessTitle);
    EXPECT_EQ(dialogs.calls()[0].text, shell::kCancelProcessText);
    EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::OkCancel);

    // Esc asks the same, and Cancel there withdraws the earlier OK.
    dialogs.answerMsg(MsgResult::Cancel);
    int key = 27;
    proc->keyDown(key);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(state().userCancelled);

    // Another key is left to the window.
    key = 13;
    proc->keyDown(key);
    EXPECT_EQ(key, 13);
    EXPECT_EQ(dialogs.calls().size(), 2u);

    // The close box asks too, and the window stays until the job has ended.
    dialogs.answerMsg(MsgResult::Ok);
    EXPECT_FALSE(host.unload(*proc));
    EXPECT_TRUE(proc->loaded());
    EXPECT_TRUE(state().userCancelled);
    EXPECT_EQ(dialogs.calls().size(), 3u);
}

TEST_F(Processing, TheProgramsProcessCommandsRunTheOpenToolboxThroughTheWindow)
{
    // Through the program's own jobs: Process! with the toolbox open runs its search and replace,
    // which asks for the new file's name.
    toolbar().click("ID_Toolbox");
    ASSERT_TRUE(state().toolsOpen);
    windows().toolbox().tabb.setCurrentTab(1);
    windows().toolbox().repT[0].setText("a");
    windows().toolbox().repT[1].setText("b");
    EXPECT_TRUE(toolbar().enabled("ID_Process"));
    EXPECT_TRUE(toolbar().enabled("ID_SAVE"));
    host.onModal = [this](platform::Window& window) {
        if (&window == &windows().progress())
            windows().progress().procTimer.fire();
    };
    dialogs.cancelFile();
    toolbar().click("ID_Process");
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{"Specify File to Save"});
    EXPECT_FALSE(windows().progress().loaded());
    EXPECT_TRUE(toolbar().enabled("ID_Process"));
}

TEST_F(Processing, TheToolboxsSearchAndReplaceBesideTheBrowserAsksOneQuestion)
{
    // The search and replace asks for its own output file: the program asks nothing before it,
    // and the answer is the file written.
    browse(1, 1);
    const std::string searched = state().currentLASFile;
    writeFile(searched, "~Version\r\n VERS. 2.0 : old\r\n");
    toolbar().click("ID_Toolbox");
    ASSERT_TRUE(state().toolsOpen);
    ASSERT_TRUE(state().mainOpen);
    reports::Toolbox& tools = windows().toolbox();
    tools.tabb.setCurrentTab(1);
    tools.repT[0].setText("old");
    tools.repT[1].setText("new");
    host.onModal = [this](platform::Window& window) {
        if (&window == &windows().progress())
            windows().progress().procTimer.fire();
    };
    const std::string replaced = (destination / "replaced.las").string();
    dialogs.clearCalls();
    dialogs.answerFile(replaced);
    toolbar().click("ID_Process");
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{"Specify File to Save"});
    EXPECT_EQ(readFile(replaced), "~Version\r\n VERS. 2.0 : new\r\n");
    EXPECT_EQ(readFile(searched), "~Version\r\n VERS. 2.0 : old\r\n");
}

} // namespace

namespace {

TEST_F(Processing, TheProgramsEditorJobWritesTheNewFileOfTheLoadedInput)
{
    const std::string input = (source / "five-curves.las").string();
    fs::copy_file(std::string(CORVALET_FIXTURES) + "/five-curves.las", input);
    windows().showEditor();
    manipulate::Editor& editor = windows().editor();
    ASSERT_TRUE(editor.loadSlot(0, input));
    state().currentLASFile = input;
    state().outDir = destination.string() + "/";
    // No after-processing actions: the run alone.
    toolbar().setState("ID_certAfter", 0);
    toolbar().setState("ID_EditAfter", 0);
    host.onModal = [this](platform::Window& window) {
        if (&window == &windows().progress())
            windows().progress().procTimer.fire();
    };
    ASSERT_TRUE(toolbar().enabled("ID_Process"));
    const std::string output = (destination / "new.las").string();
    dialogs.answerFile(output);
    toolbar().click("ID_Process");
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{shell::kNewLasTitle});
    ASSERT_TRUE(fs::exists(output));
    const std::string written = readFile(output);
    EXPECT_EQ(written.rfind("~V", 0), 0u);
    EXPECT_NE(written.find("RHOB"), std::string::npos);
    EXPECT_FALSE(windows().progress().loaded());
    EXPECT_FALSE(state().jobRunning);
}

} // namespace

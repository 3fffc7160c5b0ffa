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

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace corvalet;
using namespace corvalet::shell::test;
namespace fs = std::filesystem;

namespace {

// The lines of the ~A section.
int dataLines(const std::string& bytes)
{
    // Finds the newline before "~A", so a "~A" at the very start of the bytes, with no newline
    // before it, is not seen and the count is 0.
    const std::size_t ascii = bytes.find("\n~A");
    if (ascii == std::string::npos)
        return 0;
    // Counts each newline from the one ending the ~A line onward that still has a byte after it.
    // For "\n~A\r\n1 2\r\n3 4\r\n" those are the newlines after "~A" and after "1 2", giving 2
    // data lines; the count is also 2 when the last line has no newline.
    int lines = 0;
    for (std::size_t at = bytes.find('\n', ascii + 1); at != std::string::npos && at + 1 < bytes.size();
         at = bytes.find('\n', at + 1))
        ++lines;
    return lines;
}

// 4999 as "4,999".
std::string groupedSteps(int n)
{
    // Commas go in from the right, every three digits, so the positions still to come are not
    // shifted. For 1234567 the loop inserts at 4 ("1234,567") then at 1 ("1,234,567"); three
    // digits or fewer get none.
    std::string digits = std::to_string(n);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

// Each test gets a fresh installation, settings store, scripted dialogs, headless host and
// in-memory clipboard, with an App built over them. inst is declared first, so source and
// destination can take its root.
struct Jobs : ::testing::Test {
    Installation inst;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    platform::MemoryClipboard clipboard;
    std::unique_ptr<shell::App> app;
    std::unique_ptr<manipulate::Editor> editor;
    // Input copies go under source and every job writes into destination, both inside the
    // installation's root.
    fs::path source = inst.root.path() / "source";
    fs::path destination = inst.root.path() / "destination";

    void SetUp() override
    {
        // Defaults are shipped before the services are built from the installation. The clipboard
        // is then added to the services by hand, before the App takes them.
        inst.shipDefaults();
        fs::create_directories(source);
        fs::create_directories(destination);
        shell::Services services = inst.services(settings, dialogs, &host);
        services.clipboard = &clipboard;
        app = std::make_unique<shell::App>(std::move(services));
        // Started with no arguments, the program must come up interactive; an ASSERT in SetUp
        // stops the test if it does not.
        ASSERT_EQ(app->start({}).mode, shell::StartMode::Interactive);
        // The checker is the one built with the tests, and "Canada" selects the well items the
        // example wells carry.
        state().cert_prog = CORVALET_CHECKER_EXE;
        state().country = "Canada";
        state().outDir = core::addBackslash(destination.string());
        // "Certify After Process" on; nothing is opened in the desktop's programs.
        app->windows().toolbar().setState("ID_EditAfter", 0);
        app->windows().toolbar().setState("ID_CertAfter", 1);
        app->windows().toolbar().setState("ID_ViewAfter", 0);
        // Start-up boxes are dropped, so each test sees only the boxes its own job shows.
        dialogs.clearCalls();
    }
    void TearDown() override
    {
        // Only an editor made by openEditor is unloaded and forgotten here, while host is still
        // alive; an editor a test takes from the window set is not touched.
        if (editor) {
            host.unload(*editor);
            host.forget(*editor);
        }
    }

    core::AppState& state() { return app->state(); }

    manipulate::Editor& openEditor()
    {
        // Kept in the fixture so TearDown can unload it from the host.
        editor = shell::test::showToolbarEditor(*app, settings, clipboard);
        return *editor;
    }
};

TEST_F(Jobs, TheConversionTabWritesItsGridThenChecksTheNewFile)
{
    manipulate::Editor& mmm = openEditor();
    mmm.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    clipboard.setText("1000\t10\t2.45\r\n1000.5\t11\t2.46\r\n1001\t12\t2.47\r\n");
    // Button 5 is clicked while the clipboard holds three tab-separated rows of a depth and two
    // values; the job then has that grid to write.
    mmm.but_Click(5);
    // The output name is set on the state directly, so no save dialog is scripted.
    state().outputFile = (destination / "pasted.las").string();

    const core::Result r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_TRUE(fs::exists(state().outputFile));
    // procOutFile must name the file the job wrote.
    EXPECT_EQ(state().procOutFile, state().outputFile);
    // Checked after the processing and found clean: no message, its result beside it.
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.titles().front() << ": " << dialogs.calls().front().text;
    // The checker's result takes the output's name with ".log" and sits beside it in destination.
    const std::string result = readFile((destination / "pasted.log").string());
    EXPECT_NE(result.find("passed"), std::string::npos) << result;
}

TEST_F(Jobs, TheEditorsFileIsProcessedAndABadNewFileIsReportedAfterwards)
{
    manipulate::Editor& mmm = openEditor();
    // The example well that carries the Canadian well items only.
    const std::string input = (source / "hillcrest-2-9.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", input);
    // Slot 0 holds the input, and runEditorJob processes the editor's loaded file into
    // state().outputFile.
    ASSERT_TRUE(mmm.loadSlot(0, input));
    state().outputFile = (destination / "hillcrest-2-9.las").string();

    core::Result r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.titles().front() << ": " << dialogs.calls().front().text;
    EXPECT_TRUE(fs::exists(destination / "hillcrest-2-9.log"));
    // The status line says what was written, how much and that it passed its check.
    const platform::Label& status = app->windows().toolbar().status;
    // The expected count comes from the written file itself, through dataLines and groupedSteps,
    // so the check holds for any length of the example well.
    EXPECT_EQ(status.caption(), "Wrote " + groupedSteps(dataLines(readFile(state().outputFile))) + " depth steps to " +
                                    state().outputFile + "; check passed");

    // The same file written for the United States lacks the state and county items it then needs.
    state().country = "Other";
    state().outputFile = (destination / "hillcrest-us.las").string();
    r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    // Exactly one box, the failure report, is shown for the second run, after none for the first.
    ASSERT_EQ(dialogs.titles(), std::vector<std::string>{"File Failed Vettrix!"});
    // Only the tail of the status line is compared, since its start names the new file and its
    // step count.
    EXPECT_EQ(status.caption().substr(status.caption().size() - std::string("; the check found errors").size()),
              "; the check found errors");
    // The report must quote a failing line, name the STAT item and be shown as a critical box.
    EXPECT_NE(dialogs.calls()[0].text.find("Failed: line "), std::string::npos) << dialogs.calls()[0].text;
    EXPECT_NE(dialogs.calls()[0].text.find("STAT"), std::string::npos) << dialogs.calls()[0].text;
    EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::Critical);
}

TEST_F(Jobs, ViewAfterProcessShowsTheNewFileInTheLogViewer)
{
    const fs::path viewer = inst.root.path() / "viewer";
    fs::create_directories(viewer);
    // The recording viewer is installed as the log viewer program and writes what it was given
    // into argv.txt in its folder.
    state().log_prog = writeRecordingViewer(viewer).string();
    shell::Toolbar& toolbar = app->windows().toolbar();
    // Check after is off and view after is on, so the viewer is the only thing run on the new
    // file.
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
    // The viewer is started apart from the job, so the test waits for its record to appear.
    const std::optional<std::string> argv = waitForFile(viewer / "argv.txt");
    ASSERT_TRUE(argv.has_value()) << "the log viewer was not started";
    // The record must be "1", then the whole output path with its blank, on its own line.
    EXPECT_EQ(*argv, "1\n" + state().outputFile + "\n");
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.titles().front();
    // The viewer only reads: the new file is as the run wrote it, and the input as it was.
    EXPECT_EQ(readFile(input), readFile(std::string(CORVALET_SOURCE_DIR) + "/examples/redwater-6-14.las"));
}

TEST_F(Jobs, ASelectionOfPlatformExportsOnTheConversionTabIsConvertedFileByFile)
{
    manipulate::Editor& mmm = openEditor();
    shell::FileBrowser& browser = app->windows().browser();
    // The browser must be shown, since the job takes its selection from file1 and its output
    // folder from dir2.
    host.show(browser);
    for (const char* name : {"platform2.txt", "survey.txt"})
        fs::copy_file(std::string(CORVALET_FIXTURES) + "/ascii/" + name, source / name);
    browser.file1.setPattern("*.txt");
    browser.file1.setPath(source.string());
    browser.dir2.setPath(destination.string());
    // Only the two copied .txt files match the pattern in source.
    ASSERT_EQ(browser.file1.listCount(), 2);
    browser.file1.setSelected(0, true);
    browser.file1.setSelected(1, true);
    mmm.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    dialogs.clearCalls();

    const core::Result r = shell::runEditorJob(*app, mmm);
    ASSERT_TRUE(r.ok()) << r.describe();
    // Each selected file is converted on its own, and the platform export gives a LAS file of the
    // same stem.
    EXPECT_TRUE(fs::exists(destination / "platform2.las"));
    EXPECT_FALSE(fs::exists(destination / "survey.las")) << "the survey listing is no platform export";
    // Although "Certify After Process" is on from SetUp, a batch leaves no result file beside its
    // output.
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
        // opened and the calls are cleared, and a No is queued, on each turn, so each run must
        // record its own open and show its own box.
        inst.opened.clear();
        dialogs.clearCalls();
        dialogs.answerMsg(platform::MsgResult::No);
        const core::Result r = shell::runEditorJob(*app, mmm);
        ASSERT_TRUE(r.ok()) << r.describe();
        EXPECT_TRUE(fs::exists(state().outputFile));
        // The desktop is asked to open exactly the new file, once per run.
        EXPECT_EQ(inst.opened, std::vector<std::string>{state().outputFile});
        ASSERT_EQ(dialogs.titles(), std::vector<std::string>{core::kOpenWithTitle});
        const std::string& text = dialogs.calls().front().text;
        EXPECT_NE(text.find(state().outputFile), std::string::npos) << text;
        // The box names the new file and says why it was not opened.
        EXPECT_NE(text.find("No program is set to open files of this kind."), std::string::npos) << text;
    }
}

TEST_F(Jobs, TheCheckingWindowsBatchRunsUnlessQuiet)
{
    const std::string good = (source / "good.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", good);
    // With mainOpen false the job cannot take a selection from the browser, so the batch is the
    // current file alone.
    state().mainOpen = false;
    state().currentLASFile = good;
    // The checking window is made directly over the state with empty services, and fillCr fills
    // its grid from the current file.
    reports::Certify certify(state(), reports::CertifyServices{});
    certify.fillCr();

    // In quiet mode the batch runs and succeeds, but it leaves the grade cell of row 1 empty.
    state().quietMode = true;
    ASSERT_TRUE(shell::runCertifyJob(*app, certify).ok());
    EXPECT_EQ(certify.crd().text(1, 1), "");
    state().quietMode = false;
    ASSERT_TRUE(shell::runCertifyJob(*app, certify).ok());
    // Not quiet, the same row is graded as passed.
    EXPECT_EQ(certify.crd().text(1, 1), reports::gradePassed);
}

} // namespace

namespace {

TEST_F(Jobs, ProcessOnTheProgramsConversionTabWritesThePastedTableThroughTheProgressWindow)
{
    shell::WindowSet& windows = app->windows();
    // Here the editor comes from the window set, not from openEditor, so TearDown leaves it alone.
    windows.showEditor();
    manipulate::Editor& mmm = windows.editor();
    mmm.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    clipboard.setText("1000\t10\t2.45\r\n1000.5\t11\t2.46\r\n1001\t12\t2.47\r\n");
    mmm.but_Click(5);
    // Opening the progress window modally fires its start timer at once. The job therefore runs
    // inside the click and is done when click returns.
    host.onModal = [&windows](platform::Window& window) {
        if (&window == &windows.progress())
            windows.progress().procTimer.fire();
    };
    const std::string output = (destination / "pasted.las").string();
    // The scripted answer goes to the save dialog that asks for the new file's name.
    dialogs.answerFile(output);
    ASSERT_TRUE(windows.toolbar().enabled("ID_Process"));
    windows.toolbar().click("ID_Process");

    // The name is asked once; the new file is written, then checked clean (nothing more shown).
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{shell::kNewLasTitle});
    ASSERT_TRUE(fs::exists(output));
    const std::string written = readFile(output);
    EXPECT_NE(written.find("1000.5"), std::string::npos) << written;
    EXPECT_NE(readFile((destination / "pasted.log").string()).find("passed"), std::string::npos);
    // After the job the progress window is unloaded, jobRunning is cleared and Process! is enabled
    // again for the next run.
    EXPECT_FALSE(windows.progress().loaded());
    EXPECT_FALSE(state().jobRunning);
    EXPECT_TRUE(windows.toolbar().enabled("ID_Process"));
}

TEST_F(Jobs, ATableConvertedUnderTheLoadedWellsHeaderIsToldWhichFileGaveIt)
{
    shell::WindowSet& windows = app->windows();
    shell::FileBrowser& browser = windows.browser();
    // The browser is shown, listing the well, before the editor loads it.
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
    // Switching to the conversion tab fills the header template box with the loaded well's path.
    ASSERT_EQ(mmm.headerTemplateBox().text(), well);
    // A table of another well, with its heading line.
    clipboard.setText("DEPTH\tGR\r\n1000\t10\r\n1000.5\t11\r\n1001\t12\r\n");
    mmm.but_Click(5);
    // The heading line stays as text in the grid: row 1, column 2 holds "GR".
    ASSERT_EQ(mmm.conversionGrid().text(1, 2), "GR");
    host.onModal = [&windows](platform::Window& window) {
        if (&window == &windows.progress())
            windows.progress().procTimer.fire();
    };
    const std::string output = (destination / "table.las").string();
    dialogs.clearCalls();
    dialogs.answerFile(output);
    windows.toolbar().click("ID_Process");

    ASSERT_TRUE(fs::exists(output));
    // The well name from the template's ~Well section must appear in the new file.
    EXPECT_NE(readFile(output).find("WBR HILLCREST 2-9"), std::string::npos) << "the template's ~Well was taken";
    // ... and the user is told so, with the file it came from, once the file is written.
    const std::vector<std::string> titles = dialogs.titles();
    // Two boxes, in order: the new file's name, then the note on its header. The message shows the
    // last title if the count is wrong.
    ASSERT_EQ(titles.size(), 2u) << titles.back();
    EXPECT_EQ(titles[0], shell::kNewLasTitle);
    EXPECT_EQ(titles[1], "Check the New File");
    EXPECT_EQ(dialogs.calls()[1].text, "The ~Version, ~Well and ~Parameter sections of the new file were taken from "
                                       "the header template " +
                                           well +
                                           ", not from the table. Check that they describe the table's well, or "
                                           "empty the header template box for a generic header.");
}

TEST(EditorJobStatus, SaysWhatTheJobWroteOrWhyItDidNot)
{
    using reports::AfterCheck;
    // Builds a report with a fixed last file and destination, varying only the counts, the batch
    // flag and the after-processing check.
    const auto report = [](int files, int steps, bool batch, AfterCheck check) {
        shell::EditorJobReport r;
        r.files = files;
        r.steps = steps;
        r.lastFile = "/wells/new.las";
        r.batch = batch;
        r.destination = "/wells/out";
        r.check = check;
        return r;
    };
    // Each row is a worked case for editorJobStatus. 4999 steps read "4,999", one step takes the
    // singular, and 0 steps drops the count. A batch names its files and destination. A failure
    // keeps only the text before its first "\r\n", or points to the message when that text is
    // empty.
    const struct {
        const char* name;
        core::Result result;
        shell::EditorJobReport report;
        std::string status;
    } cases[] = {
        {"passed", core::Result::done(), report(1, 4999, false, AfterCheck::Passed),
         "Wrote 4,999 depth steps to /wells/new.las; check passed"},
        {"no check", core::Result::done(), report(1, 1234567, false, AfterCheck::NotRun),
         "Wrote 1,234,567 depth steps to /wells/new.las"},
        {"one step", core::Result::done(), report(1, 1, false, AfterCheck::Failed),
         "Wrote 1 depth step to /wells/new.las; the check found errors"},
        {"no checker", core::Result::done(), report(1, 12, false, AfterCheck::Incomplete),
         "Wrote 12 depth steps to /wells/new.las; the check could not run"},
        {"steps unknown", core::Result::done(), report(1, 0, false, AfterCheck::Passed),
         "Wrote /wells/new.las; check passed"},
        {"batch", core::Result::done(), report(3, 200, true, AfterCheck::Passed), "Wrote 3 new files to /wells/out."},
        {"cancelled", core::Result::cancellation(), report(0, 0, false, AfterCheck::NotRun), "Process! cancelled."},
        {"batch cancelled", core::Result::cancellation(), report(1, 10, true, AfterCheck::NotRun),
         "Process! cancelled after 1 new file."},
        {"failed", core::Result::failure("The new file could not be written: disk full.\r\nmore"),
         report(0, 0, false, AfterCheck::NotRun), "Process! failed: The new file could not be written: disk full."},
        {"batch failed", core::Result::failure(""), report(2, 10, true, AfterCheck::NotRun),
         "Process! failed after 2 new files: see the message"},
    };
    // SCOPED_TRACE names the case in each mismatch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::editorJobStatus(c.result, c.report), c.status);
    }
}

// The program's dialogs, watched: whether the progress window shows at each box.
struct WatchedDialogs final : platform::Dialogs {
    // The scripted answers and the record of calls stay with answers; this type only adds the
    // watching.
    platform::ScriptedDialogs answers;
    // Set by watchProgress; until then no box is noted.
    std::function<bool()> progressShows;
    std::vector<std::string> behind; // titles of the boxes shown over the progress window
    // A title is noted only when progressShows is set and reports the progress window as visible
    // when the box is asked for.
    void watch(const std::string& title)
    {
        if (progressShows && progressShows())
            behind.push_back(title);
    }
    int msgBox(const std::string& text, int style, const std::string& title, int quiet) override
    {
        watch(title);
        return answers.msgBox(text, style, title, quiet);
    }
    int notify(const std::string& text, int style, const std::string& title, int quiet) override
    {
        watch(title);
        return answers.notify(text, style, title, quiet);
    }
    // Input, file, folder and font dialogs are passed on unwatched; only message and notify boxes
    // are noted.
    platform::InputResult inputBox(const std::string& p, const std::string& t, const std::string& d) override
    {
        return answers.inputBox(p, t, d);
    }
    platform::FileResult openFile(const platform::FileRequest& r) override { return answers.openFile(r); }
    platform::FileResult saveFile(const platform::FileRequest& r) override { return answers.saveFile(r); }
    std::string pickFolder(const std::string& t, const std::string& s) override { return answers.pickFolder(t, s); }
    bool chooseFont(platform::FontChoice& f) override { return answers.chooseFont(f); }
};

// Runs each job's progress window the moment it opens, counting the jobs and noting whether the
// window showed while its job ran; the dialogs note the boxes shown over it.
struct ProgressWatch {
    // The number of times the progress window was shown modally.
    int jobs = 0;
    // The progress window's visibility as its latest job began; each job overwrites it.
    bool shownDuringJob = false;
};
void watchProgress(WatchedDialogs& dialogs, platform::HeadlessWindowHost& host, shell::WindowSet& windows,
                   ProgressWatch& watch)
{
    // The dialogs ask for the progress window's visibility each time a box is shown.
    dialogs.progressShows = [&windows] { return windows.progress().isVisible(); };
    host.onModal = [&windows, &watch](platform::Window& window) {
        // Other modal windows pass through untouched and are not counted.
        if (&window != &windows.progress())
            return;
        ++watch.jobs;
        // Recorded before the job runs, so it tells whether the window was visible while its job
        // ran.
        watch.shownDuringJob = window.isVisible();
        // Firing the start timer runs the job inside the modal call, so every box the job shows is
        // asked for from here.
        windows.progress().procTimer.fire();
    };
}

// Once the new file is written the progress window no longer stands, with its Cancel, behind
// what is told of the file: every box after the write shows with the window gone.
TEST(EditorJobProgress, TheProgressWindowStepsAsideBeforeTheBoxesAboutTheNewFile)
{
    Installation inst;
    inst.shipDefaults();
    platform::MemorySettings settings;
    // The watched dialogs are the program's own dialogs, so every box the job shows passes through
    // watch.
    WatchedDialogs dialogs;
    platform::HeadlessWindowHost host;
    shell::App app(inst.services(settings, dialogs, &host));
    ASSERT_EQ(app.start({}).mode, shell::StartMode::Interactive);
    shell::WindowSet& windows = app.windows();
    app.state().cert_prog = CORVALET_CHECKER_EXE;
    // A file written for the United States lacks the state and county items: the check after
    // the processing fails and says so in a box.
    app.state().country = "Other";
    // Only the check after processing is on, so its failure box is the box that follows the write.
    windows.toolbar().setState("ID_EditAfter", 0);
    windows.toolbar().setState("ID_CertAfter", 1);
    windows.toolbar().setState("ID_ViewAfter", 0);
    const fs::path folder = inst.root.path() / "wells";
    fs::create_directories(folder);
    const std::string input = (folder / "hillcrest-2-9.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", input);
    // currentLASFile is set as well as slot 0 being loaded.
    app.state().currentLASFile = input;
    windows.showEditor();
    ASSERT_TRUE(windows.editor().loadSlot(0, input));
    ProgressWatch watch;
    watchProgress(dialogs, host, windows, watch);
    const std::string output = (folder / "hillcrest-us.las").string();
    // The save dialog takes the output name from answers, which also keeps the titles.
    dialogs.answers.answerFile(output);
    windows.toolbar().click("ID_Process");

    ASSERT_TRUE(fs::exists(output));
    // This proves the window was up during the job, so an empty behind list means the boxes came
    // after it went, not that it never showed.
    EXPECT_TRUE(watch.shownDuringJob);
    const std::vector<std::string> titles = dialogs.answers.titles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), "File Failed Vettrix!"), titles.end());
    // No box title was noted while the progress window was visible.
    EXPECT_EQ(dialogs.behind, std::vector<std::string>{}) << "boxes over the progress window";
    EXPECT_FALSE(windows.progress().loaded());
    // rfind at position 0 tests that the status line starts with "Wrote ".
    EXPECT_EQ(windows.toolbar().status.caption().rfind("Wrote ", 0), 0u) << windows.toolbar().status.caption();
}

// The listing job tells of its end in boxes too (nothing chosen to list; the new report that the
// desktop cannot open): the progress window, with its Cancel, never stands behind them.
TEST(ListingJobProgress, TheProgressWindowStepsAsideBeforeTheBoxesAfterTheListing)
{
    Installation inst;
    inst.shipDefaults();
    inst.openerCode = 3; // no program is set for text files
    platform::MemorySettings settings;
    WatchedDialogs dialogs;
    platform::HeadlessWindowHost host;
    shell::App app(inst.services(settings, dialogs, &host));
    ASSERT_EQ(app.start({}).mode, shell::StartMode::Interactive);
    shell::WindowSet& windows = app.windows();
    // Edit after is on, so the written report is offered to the desktop's opener.
    windows.toolbar().setState("ID_EditAfter", 1);
    windows.toolbar().setState("ID_CertAfter", 0);
    windows.toolbar().setState("ID_ViewAfter", 0);
    const fs::path folder = inst.root.path() / "wells";
    fs::create_directories(folder);
    const std::string input = (folder / "hillcrest-2-9.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", input);
    // ID_prop opens the listing window, which makes the listing the job that Process! runs.
    windows.toolbar().click("ID_prop");
    ASSERT_TRUE(app.state().listOpen);
    ProgressWatch watch;
    watchProgress(dialogs, host, windows, watch);

    // Nothing chosen: no file browser and no current file.
    app.state().currentLASFile.clear();
    windows.toolbar().click("ID_Process");
    // The progress window still opens once before the job tells that nothing was chosen.
    EXPECT_EQ(watch.jobs, 1);
    EXPECT_EQ(dialogs.answers.titles(), std::vector<std::string>{"Nothing to List"});

    // The current file listed, and the report offered to the desktop, which cannot open it.
    app.state().currentLASFile = input;
    const std::string report = (folder / "listing.txt").string();
    // Answers for the second run: the report's name, then No to the box about the opener.
    dialogs.answers.answerFile(report);
    dialogs.answers.answerMsg(platform::MsgResult::No);
    windows.toolbar().click("ID_Process");
    EXPECT_EQ(watch.jobs, 2);
    ASSERT_TRUE(fs::exists(report));
    EXPECT_EQ(inst.opened, std::vector<std::string>{report});
    // answers is never cleared, so titles holds the boxes of both runs and is searched rather than
    // compared whole.
    const std::vector<std::string> titles = dialogs.answers.titles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), core::kOpenWithTitle), titles.end());
    EXPECT_EQ(dialogs.behind, std::vector<std::string>{}) << "boxes over the progress window";
    EXPECT_FALSE(windows.progress().loaded());
}

// A table converted under a well's header is told of once it is written: that box too shows with
// the progress window gone.
TEST(ConversionJobProgress, TheProgressWindowStepsAsideBeforeTheNotesOnTheNewFile)
{
    Installation inst;
    inst.shipDefaults();
    platform::MemorySettings settings;
    WatchedDialogs dialogs;
    platform::HeadlessWindowHost host;
    platform::MemoryClipboard clipboard;
    shell::Services services = inst.services(settings, dialogs, &host);
    services.clipboard = &clipboard;
    shell::App app(std::move(services));
    ASSERT_EQ(app.start({}).mode, shell::StartMode::Interactive);
    shell::WindowSet& windows = app.windows();
    // All after-processing toggles are off, so the only box after the write is the note on the
    // header template.
    windows.toolbar().setState("ID_EditAfter", 0);
    windows.toolbar().setState("ID_CertAfter", 0);
    windows.toolbar().setState("ID_ViewAfter", 0);
    const fs::path folder = inst.root.path() / "wells";
    fs::create_directories(folder);
    const std::string well = (folder / "hillcrest-2-9.las").string();
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las", well);
    windows.showEditor();
    manipulate::Editor& mmm = windows.editor();
    ASSERT_TRUE(mmm.loadSlot(0, well));
    mmm.tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    ASSERT_EQ(mmm.headerTemplateBox().text(), well);
    clipboard.setText("DEPTH\tGR\r\n1000\t10\r\n1000.5\t11\r\n1001\t12\r\n");
    mmm.but_Click(5);
    // The watch is set after the paste, so only the Process! job is watched.
    ProgressWatch watch;
    watchProgress(dialogs, host, windows, watch);
    const std::string output = (folder / "table.las").string();
    dialogs.answers.answerFile(output);
    windows.toolbar().click("ID_Process");

    ASSERT_TRUE(fs::exists(output));
    EXPECT_TRUE(watch.shownDuringJob);
    const std::vector<std::string> titles = dialogs.answers.titles();
    // The header note must be among the boxes shown, and the next check requires that none came
    // while the progress window was visible.
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Check the New File"), titles.end());
    EXPECT_EQ(dialogs.behind, std::vector<std::string>{}) << "boxes over the progress window";
    EXPECT_FALSE(windows.progress().loaded());
}

} // namespace

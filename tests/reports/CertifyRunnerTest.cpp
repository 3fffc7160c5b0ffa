/*
 * Tests the certify runner: how the checker's command line and argv are built from five option
 * slots, how result text is graded for "Failed:" and "Error:" lines, how one check runs through a
 * CertifyJob, and which after-processing actions the tool toggles choose. RunnerFixture owns a
 * scratch folder, the app state and scripted dialogs, and builds a job over them that collects
 * each command it starts in `started`. Each test copies an example LAS file into the scratch
 * folder and calls runCertifyCheck through `check`. It then inspects the returned text, the result
 * name written back through the reference, the files left on disk and the dialogs shown.
 * AfterFixture adds hooks that read three toggles and record the files opened and viewed.
 */
#include "reports/CertifyRunner.h"

#include "CheckerFiles.h"
#include "core/CheckResult.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace corvalet;
using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;
using platform::DialogKind;
using reports::CertifyCommand;
using reports::CertifyJob;
using reports::CertifyOptions;
namespace option = reports::certifyOption;
namespace cert = reports::test;

namespace {

struct RunnerFixture : ::testing::Test {
    ScratchDir dir;
    core::AppState state;
    platform::ScriptedDialogs dialogs;
    std::vector<CertifyCommand> started;
    // The job holds the state, the dialogs and `started`, so those members must stay declared
    // above it: members are built in declaration order.
    CertifyJob job{state, dialogs, {}, {}, &started};

    // Tests that want a missing program, or the shell's true and false, overwrite state.cert_prog
    // after this.
    RunnerFixture() { cert::useOurChecker(state); }

    // A checking program of the test's own: writes `text` as the result file and ends with `code`.
    void fakeChecker(std::string text, int code = 1)
    {
        // argv[2] is the result path in every argv the command-line test shows, so the fake writes
        // exactly where the job will read. at() throws if fewer than three arguments arrive, which
        // fails the test loudly.
        job.runProgram = [text = std::move(text), code](const std::vector<std::string>& argv) {
            writeFile(argv.at(2), text);
            return code;
        };
    }
    // resultFile is in and out: empty asks for the default name, and on return it holds the name
    // used, e.g. "well one.las" gives "well one.log".
    [[nodiscard]] std::string check(const std::string& file, std::string& resultFile, CertifyOptions options = {})
    {
        return reports::runCertifyCheck(job, file, resultFile, options);
    }
};

} // namespace

// Worked line: program, blank, quoted file, then the quoted result only when named, then a blank
// and the option slots joined as given. With no options that leaves a trailing blank, and with an
// unnamed result two blanks before "/R". The argv always carries the result and drops each
// option's leading blank.
TEST(CertifyCommandLine, TheTextNamesTheResultOnlyWhenAskedAndTheArgvAlways)
{
    struct Case {
        const char* name;
        std::string result;
        bool named;
        CertifyOptions options;
        std::string line;
        std::vector<std::string> argv;
    };
    // Slots 1 to 3 hold the WRAP, repair and country switches. Slots 0 and 4 never reach the line,
    // even as " " in the second case.
    const Case cases[] = {
        {"result named, WRAP checks",
         "/d/a b.log",
         true,
         {"", " /W", "", " /C", ""},
         R"(/opt/check "/d/a b.las" "/d/a b.log"  /W /C)",
         {"/opt/check", "/d/a b.las", "/d/a b.log", "/W", "/C"}},
        {"default result, repair",
         "/d/a b.log",
         false,
         {"", "", " /R", " /U", " "},
         R"(/opt/check "/d/a b.las"  /R /U)",
         {"/opt/check", "/d/a b.las", "/d/a b.log", "/R", "/U"}},
        {"no options: the line ends in a blank",
         "/d/a b.log",
         false,
         {},
         R"(/opt/check "/d/a b.las" )",
         {"/opt/check", "/d/a b.las", "/d/a b.log"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CertifyCommand command =
            reports::certifyCommand("/opt/check", "/d/a b.las", c.result, c.named, c.options);
        EXPECT_EQ(command.commandLine, c.line);
        EXPECT_EQ(command.argv, c.argv);
    }
}

// Both checks ignore case, and a line counts wherever the word stands in it, as the "Check of
// /d/Error: old/x.las" case shows. Only the first line that is the shipped checker's heading is
// passed over.
TEST(CertifyGrading, ProblemsAndErrorsIgnoreCase)
{
    EXPECT_TRUE(reports::reportsProblems("x\r\nFAILED: line 3"));
    EXPECT_TRUE(reports::reportsProblems("error: line 3"));
    EXPECT_FALSE(reports::reportsProblems("Summary: no problems"));
    EXPECT_TRUE(reports::reportsErrors("x\r\neRRoR: y"));
    EXPECT_FALSE(reports::reportsErrors("Failed: line 4"));

    // The shipped checker's heading names the checked file, whose folders may hold either word;
    // the heading is never a problem line, and every other line counts as ever.
    const struct {
        const char* result;
        bool problems, errors;
    } cases[] = {
        {"Corvalet LAS check of /d/Error: old/Failed: x.las with /C\r\nSummary: passed; no problems", false, false},
        {"Corvalet LAS check of /d/Error: old/x.las\nSummary: passed", false, false},
        {"Corvalet LAS check of /d/Error: x.las", false, false},
        {"Corvalet LAS check of /d/Error: x.las\r\nFailed: line 3: a TAB\r\nSummary", true, false},
        {"Corvalet LAS check of /d/x.las\r\nError: the file is empty\r\nSummary", true, true},
        // Another program's first line may be a problem line.
        {"Error: this heading is the only problem line\r\nSummary", true, true},
        {"Check of /d/Error: old/x.las\r\nSummary", true, true},
        {"Summary\r\nCorvalet LAS check of /d/Error: x.las", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(reports::reportsProblems(c.result), c.problems);
        EXPECT_EQ(reports::reportsErrors(c.result), c.errors);
    }
    // The country maps to slot 3's switch, leading blank included, ready for certifyCommand.
    core::AppState state;
    state.country = "canada";
    EXPECT_EQ(reports::countryOption(state), " /C");
    state.country = "Other";
    EXPECT_EQ(reports::countryOption(state), " /U");
}

// No result name asked: the result goes beside the file with a .log extension and is left off the
// command line, giving one quoted path and two blanks before "/C".
TEST_F(RunnerFixture, AnEmptyResultFileTakesTheDefaultNameAndTheResultIsTheFilesText)
{
    const std::string file = cert::copyInto(dir, cert::checkerFixture("no-srvc.las"), "well one.las");
    const std::string before = readFile(file);
    std::string resultFile;
    const std::string text = check(file, resultFile, {"", "", "", " /C", ""});

    EXPECT_EQ(resultFile, dir.file("well one.log"));
    ASSERT_EQ(started.size(), 1u);
    // One quoted path: the result is not named on the command line.
    EXPECT_EQ(started[0].commandLine, state.cert_prog + " \"" + file + "\"  /C");
    // The checker exits 1 for the problems it found; its result counts all the same.
    EXPECT_NE(text.find("Failed: line"), std::string::npos);
    EXPECT_EQ(text, readFile(resultFile)); // option 4 empty: the result file stays
    EXPECT_EQ(readFile(file), before);
    // A checker that ran, even one that exited 1, shows no dialog.
    EXPECT_TRUE(dialogs.calls().empty());
}

// Each entry breaks a different rule: an unknown switch, text without a switch, a trailing blank,
// a missing leading blank, and a WRAP switch in the country slot. Every one returns "" before
// anything starts.
TEST_F(RunnerFixture, InvalidOptionsRunNothingAndSayNothing)
{
    const std::string file = cert::copyInto(dir, cert::examplePath("hillcrest-2-9.las"), "w.las");
    const CertifyOptions invalid[] = {
        {"", " /X", "", "", ""}, {"", "", "junk", "", ""}, {"", "", " /R ", "", ""},
        {"", "", "", "/U", ""},  {"", "", "", " /W", ""},
    };
    for (const CertifyOptions& options : invalid) {
        SCOPED_TRACE(options[1] + "|" + options[2] + "|" + options[3]);
        std::string resultFile;
        EXPECT_EQ(check(file, resultFile, options), "");
    }
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(dialogs.calls().empty());

    // The accepted values, in any case.
    std::string resultFile;
    // Lower case is accepted, and argv keeps the switch as given ("/c"), not upper-cased.
    EXPECT_NE(check(file, resultFile, {"", " /w", " /r", " /c", ""}), "");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].argv.back(), "/c");
}

// A program that cannot be started gives the same Critical notify whether or not quiet mode is on,
// and the check returns "".
TEST_F(RunnerFixture, AProgramThatCannotBeStartedGivesTheMessageInEveryMode)
{
    const std::string file = cert::copyInto(dir, cert::examplePath("hillcrest-2-9.las"), "w.las");
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "interactive");
        dialogs.clearCalls();
        state.quietMode = quiet;
        state.cert_prog = dir.file("no-such-checker");
        std::string resultFile;
        EXPECT_EQ(check(file, resultFile, {"", "", "", " /C", ""}), "");
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::Notify);
        EXPECT_EQ(dialogs.calls()[0].title, "Unable to Run Vettrix");
        EXPECT_EQ(dialogs.calls()[0].text, "Unable to locate Vettrix.exe. Path to Vettrix Not Set, or path is "
                                           "incorrect. Please check Preferences and try again");
        EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::Critical);
    }
    // No path set at all is the same case.
    dialogs.clearCalls();
    // An empty path takes the same branch as a path to nothing.
    state.cert_prog.clear();
    std::string resultFile;
    EXPECT_EQ(check(file, resultFile), "");
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Unable to Run Vettrix");
}

// The stale w.log must be gone before the checker's result is read; otherwise its "passed" would
// stand for a run that wrote nothing.
TEST_F(RunnerFixture, AStaleResultNeverCounts)
{
    const std::string file = cert::copyInto(dir, cert::examplePath("hillcrest-2-9.las"), "w.las");
    const std::string stale = dir.file("w.log");

    // A program that writes no result and ends well: no result, no message, the stale file gone.
    writeFile(stale, core::checkHeading(file, "") + "\r\nSummary: passed; no problems (an earlier run)\r\n");
    // Exit 0 with no result file gives "" and no dialog.
    state.cert_prog = "true";
    std::string resultFile;
    EXPECT_EQ(check(file, resultFile), "");
    EXPECT_FALSE(core::fileExists(stale));
    EXPECT_TRUE(dialogs.calls().empty());

    // One that ends badly without a result: "Certify Not Possible".
    writeFile(stale, core::checkHeading(file, "") + "\r\nSummary: passed; no problems (an earlier run)\r\n");
    // A nonzero exit with no result gives the "Certify Not Possible" notify. Its text has two
    // blanks before "are".
    state.cert_prog = "false";
    resultFile.clear();
    EXPECT_EQ(check(file, resultFile), "");
    EXPECT_FALSE(core::fileExists(stale));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::Notify);
    EXPECT_EQ(dialogs.calls()[0].title, "Certify Not Possible");
    EXPECT_EQ(dialogs.calls()[0].text,
              "Error while running, or unable to run Vettrix. No results for " + file + "  are available.");
}

// A file of the user's own under the result's name (a drilling report called w.log) is neither
// deleted as a stale result nor read as the result: the check writes beside it, the caller is
// given the name, and the report's own "Error:" never grades the well.
TEST_F(RunnerFixture, AUsersOwnLogFileIsNeverDeletedNorReadAsTheResult)
{
    // The notes contain "Error:"; the test passes only if that text is neither read as the result
    // nor deleted.
    const std::string file = cert::copyInto(dir, cert::examplePath("hillcrest-2-9.las"), "w.las");
    const std::string report = dir.file("w.log");
    const std::string notes = "Drilling report, day 3: Error: mud loss at 1200 m.\r\n";
    platform::RecordingLog log;
    platform::ScopedLogSink logTo(log);
    // Named or default, a w.log that is no check result turns the result name into w-check.log,
    // leaves w.log untouched, and writes one log line naming it.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "result named" : "default result");
        writeFile(report, notes);
        std::string resultFile = named ? report : std::string();
        const std::string text = check(file, resultFile, {"", "", "", " /C", ""});
        EXPECT_EQ(readFile(report), notes);
        EXPECT_EQ(resultFile, dir.file("w-check.log"));
        EXPECT_NE(text.find("Summary: passed"), std::string::npos) << text;
        EXPECT_FALSE(reports::reportsProblems(text));
        EXPECT_EQ(readFile(resultFile), text);
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back().argv.at(2), resultFile);
        EXPECT_TRUE(log.contains(report + " is no result of the checking program and stays as it is"));
    }
    // Once the user's file is gone, an earlier result at the name is replaced as before.
    std::filesystem::remove(report);
    // With w.log gone, the default name is w.log again and the checker's output there is
    // recognised as a check result.
    std::string resultFile;
    (void)check(file, resultFile, {"", "", "", " /C", ""});
    EXPECT_EQ(resultFile, report);
    EXPECT_TRUE(core::isCheckResultFile(report));
}

// A checked file named notes.log has itself as its default result name. Whether the result is left
// empty or named explicitly, nothing runs and "" comes back. resultFile still reports the clashing
// name, and option 4's " " deletes nothing.
TEST_F(RunnerFixture, AResultFileThatIsTheCheckedFileIsNeverRunIntoReadOrDeleted)
{
    const std::string file = cert::copyInto(dir, cert::examplePath("hillcrest-2-9.las"), "notes.log");
    const std::string before = readFile(file);
    for (const std::string& asked : {std::string(), file}) {
        SCOPED_TRACE(asked.empty() ? "default result" : "named result");
        std::string resultFile = asked;
        EXPECT_EQ(check(file, resultFile, {"", "", "", " /C", " "}), "");
        EXPECT_EQ(resultFile, file);
    }
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(readFile(file), before);
}

// Option 4 set to " " deletes the result file after its text is read. A named result is quoted on
// the command line after the file.
TEST_F(RunnerFixture, OptionFourDeletesTheResultOnceRead)
{
    const std::string file = cert::copyInto(dir, cert::examplePath("redwater-6-14.las"), "w.las");
    std::string resultFile = dir.file("chosen result.txt");
    const std::string text = check(file, resultFile, {"", "", "", " /C", " "});
    EXPECT_NE(text.find("Summary:"), std::string::npos);
    EXPECT_FALSE(reports::reportsProblems(text));
    EXPECT_FALSE(core::fileExists(resultFile));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, state.cert_prog + " \"" + file + "\" \"" + resultFile + "\"  /C");
}

// Worked text: a header naming the file and a blank line, then each later "Error:" or "failed:"
// line with CR LF, in any case. The first line is skipped even when it is a problem line, and
// "note" is dropped.
TEST(AfterCheckText, CollectsTheProblemLinesAfterTheFirst)
{
    EXPECT_EQ(reports::afterCheckText("/o/new.las", "Error: only the heading\r\nSummary: 1"),
              "The Vettrix check run on /o/new.las after the processing indicated these error(s).\r\n\r\n");
    EXPECT_EQ(reports::afterCheckText("/o/new.las", "Check of x\r\nError: line 4: a\r\nnote\r\nfailed: line 9: b"),
              "The Vettrix check run on /o/new.las after the processing indicated these error(s).\r\n\r\n"
              "Error: line 4: a\r\nfailed: line 9: b\r\n");
}

namespace {

// The first hook maps tool ids to the three ints, and any other id reads 0. The second records
// files opened and the third records files viewed.
struct AfterFixture : RunnerFixture {
    std::vector<std::string> opened, viewed;
    int editAfter = 0, certAfter = 0, viewAfter = 0;
    reports::AfterProcessingHooks hooks{
        [this](std::string_view id) -> int {
            if (id == reports::toolEditAfter)
                return editAfter;
            if (id == reports::toolCertAfter)
                return certAfter;
            if (id == reports::toolViewAfter)
                return viewAfter;
            return 0;
        },
        [this](const std::string& path) { opened.push_back(path); },
        [this](const std::string& path) { viewed.push_back(path); },
    };
    void after(const std::string& file) { reports::doAfterProcessing(job, hooks, file); }
};

} // namespace

// The good file runs first, so the bad file's command is started[1]. With the toggle on, the
// result stays beside each new file as a .log and is named on the command line. Only the bad file
// gives a Critical "File Failed Vettrix!" message.
TEST_F(AfterFixture, CertifyAfterProcessShowsFileFailedOnlyForABadFile)
{
    certAfter = 1;
    const std::string good = cert::copyInto(dir, cert::examplePath("redwater-6-14.las"), "good.las");
    after(good);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_TRUE(core::fileExists(dir.file("good.log"))); // the result stays beside the new file

    const std::string bad = cert::copyInto(dir, cert::checkerFixture("step-gap.las"), "bad.las");
    const std::string badBefore = readFile(bad);
    after(bad);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const platform::DialogCall& call = dialogs.calls()[0];
    EXPECT_EQ(call.kind, DialogKind::Message);
    EXPECT_EQ(call.title, "File Failed Vettrix!");
    EXPECT_EQ(call.style, platform::MsgStyle::Critical);
    const std::string result = readFile(dir.file("bad.log"));
    EXPECT_EQ(call.text, reports::afterCheckText(bad, core::trimCrLf(result)));
    EXPECT_NE(call.text.find("\r\n\r\nError: line "), std::string::npos);
    EXPECT_EQ(readFile(bad), badBefore);
    // No WRAP checks and no repair; the country's items only.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].commandLine, state.cert_prog + " \"" + bad + "\" \"" + dir.file("bad.log") + "\"  /C");
}

// A new file is judged by the check, never by where it was written.
TEST_F(AfterFixture, CertifyAfterProcessIsSilentForACleanFileInAFolderNamedError)
{
    // Every folder and file name here contains "Error:" or "Failed:", yet the clean file gives no
    // dialog and its result reports no problems.
    certAfter = 1;
    std::filesystem::create_directories(dir.path() / "Failed: earlier" / "Error: output");
    const std::string good =
        cert::copyInto(dir, cert::examplePath("redwater-6-14.las"), "Failed: earlier/Error: output/Error: new.las");
    after(good);
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text;
    const std::string result = readFile(core::changeExtension(good, "log"));
    EXPECT_NE(result.find("Summary: passed"), std::string::npos) << result;
    EXPECT_FALSE(reports::reportsProblems(result));
}

// reportsErrors counts this first line, because it is no shipped heading, so the message is shown.
// afterCheckText skips the first line, so the message lists no lines.
TEST_F(AfterFixture, AResultWhoseOnlyErrorIsItsFirstLineShowsNoLines)
{
    certAfter = 1;
    fakeChecker("Error: this heading is the only problem line\r\nSummary\r\n");
    after(cert::copyInto(dir, cert::examplePath("redwater-6-14.las"), "n.las"));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].text, "The Vettrix check run on " + dir.file("n.las") +
                                           " after the processing indicated these error(s).\r\n\r\n");
}

// The fake checker exits 1 with a "Failed:" line, so the files need not exist. Any check found
// problems and shows a message unless quiet mode is on. Quiet mode also stops the open and view
// actions.
TEST_F(AfterFixture, TheTogglesChooseTheActionsAndOnlyLasFilesAreChecked)
{
    fakeChecker("Check\r\nFailed: line 2: x\r\n");
    struct Case {
        const char* name;
        int edit, cert, view;
        bool quiet;
        bool checked, shown, opened, viewed;
    };
    const Case cases[] = {
        {"out.las", 1, 1, 1, false, true, true, true, true},
        {"OUT.LAS", 0, 1, 0, false, true, true, false, false},
        {"a.las.las", 0, 1, 1, false, true, true, false, true},
        // Not a LAS name: the actions end before the check, the view included.
        {"a.las.bak", 0, 1, 1, false, false, false, false, false},
        // Without the check the viewer is still started for any file.
        {"table.txt", 0, 0, 1, false, false, false, false, true},
        {"quiet.las", 1, 1, 1, true, true, false, false, false},
        {"none.las", 0, 0, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearCalls();
        started.clear();
        opened.clear();
        viewed.clear();
        editAfter = c.edit, certAfter = c.cert, viewAfter = c.view;
        state.quietMode = c.quiet;
        const std::string file = dir.file(c.name);
        after(file);
        // A command in `started` is the sign that a check ran.
        EXPECT_EQ(!started.empty(), c.checked);
        EXPECT_EQ(!dialogs.calls().empty(), c.shown);
        EXPECT_EQ(opened == std::vector<std::string>{file}, c.opened);
        EXPECT_EQ(viewed == std::vector<std::string>{file}, c.viewed);
    }
}

// An empty tool-state hook counts every toggle as off: nothing is checked, opened or viewed.
TEST_F(AfterFixture, AMissingToolCountsAsOff)
{
    hooks.toolState = {};
    after(cert::copyInto(dir, cert::examplePath("redwater-6-14.las"), "n.las"));
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(viewed.empty());
}

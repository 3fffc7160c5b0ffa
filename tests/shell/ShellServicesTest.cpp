/*
 * Tests the shell services: recognising LAS files, starting the log viewer, running a program and
 * waiting for it, building command text, mapping window styles and printing certify results.
 * Dialogs, printers and the event pump are replaced by scripted or recording fakes. Each test
 * reads what those fakes recorded to check what the user would have been asked or shown. It also
 * checks which documents were printed and how often the event loop was given a turn.
 */
#include "shell/ShellServices.h"

#include "ShellFixture.h"
#include "core/AppState.h"
#include "core/TestFiles.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Printer.h"
#include "platform/ProcessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using namespace corvalet;
using namespace corvalet::shell;
using core::test::readFile;
using core::test::ScratchDir;
namespace MsgResult = platform::MsgResult;
namespace MsgStyle = platform::MsgStyle;
namespace fs = std::filesystem;
using shell::test::waitForFile;
using shell::test::writeRecordingViewer;

namespace {

// Counts each doEvents call, so a test can tell whether shellAndWait yielded to the event loop
// while it waited.
class CountingPump final : public platform::EventPump {
public:
    void doEvents() override { ++calls; }
    int calls = 0;
};

} // namespace

// Only the last path component's extension decides, and letter case is ignored. Both ".las.bak"
// and a ".las" folder followed by another name or a trailing separator are rejected. A name that
// is nothing but ".las" still counts, and an empty path does not.
TEST(LasExtension, OnlyTheFileNamesOwnExtensionCounts)
{
    const struct {
        const char* path;
        bool las;
    } cases[] = {
        {"/w/well.las", true},
        {"/w/WELL.LAS", true},
        {"C:\\logs\\a b.LaS", true},
        {"/w/well.txt", false},
        {"/w/run.las/well.txt", false},
        {"/w/well.las.bak", false},
        {"/w/run.las/", false},
        {"", false},
        {"/w/.las", true},
    };
    for (const auto& c : cases) {
        // Tags any failure with the path of the case being checked.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(hasLasExtension(c.path), c.las);
    }
}

// The blank, semicolon and "$(x)" in the file name would be split or expanded if a shell read the
// command. The recording viewer writes its argument count and then each argument to argv.txt, so
// "1" followed by the exact path proves the path arrived as one untouched argument.
TEST(ViewAsLog, APathWithBlanksReachesTheViewerAsOneArgument)
{
    ScratchDir folder;
    core::AppState state;
    state.log_prog = writeRecordingViewer(folder.path()).string();
    platform::ScriptedDialogs dialogs;
    const std::string path = (folder.path() / "deep folder" / "my well; $(x).LAS").string();

    EXPECT_EQ(viewAsLog(state, dialogs, path), ViewResult::Started);

    // The viewer is started and not waited for, so the file is polled for until it appears rather
    // than read at once.
    const std::optional<std::string> argv = waitForFile(folder.path() / "argv.txt");
    ASSERT_TRUE(argv.has_value()) << "the viewer did not run";
    EXPECT_EQ(*argv, "1\n" + path + "\n");
    // A viewer that starts shows no dialog at all.
    EXPECT_TRUE(dialogs.calls().empty());
}

// A path that is not LAS returns NotLas before the viewer setting is even looked at, so an empty
// viewer causes no message there. An empty, missing or folder viewer path gives ViewerMissing with
// a fixed text. An existing file that cannot run gives StartFailed.
TEST(ViewAsLog, NotLasFilesAreIgnoredAndAMissingViewerIsReported)
{
    ScratchDir folder;
    const fs::path notProgram = folder.path() / "viewer.txt";
    core::test::writeFile(notProgram.string(), "not a program\n");
    // Leaving only read and write permission makes a file that exists but cannot be started, which
    // separates StartFailed from ViewerMissing.
    fs::permissions(notProgram, fs::perms::owner_read | fs::perms::owner_write);
    const struct {
        const char* name;
        std::string logProg;
        std::string path;
        ViewResult result;
        const char* title; // nullptr: no message
    } cases[] = {
        {"not las, no viewer", "", "/w/well.txt", ViewResult::NotLas, nullptr},
        {"no viewer set", "", "/w/well.las", ViewResult::ViewerMissing, "Log Viewing Program Not Found"},
        {"viewer path names nothing", (folder.path() / "gone").string(), "/w/WELL.LAS", ViewResult::ViewerMissing,
         "Log Viewing Program Not Found"},
        {"viewer path is a folder", folder.path().string(), "/w/well.las", ViewResult::ViewerMissing,
         "Log Viewing Program Not Found"},
        {"viewer is no program", notProgram.string(), "/w/well.las", ViewResult::StartFailed,
         "Log Viewing Program Not Started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::AppState state;
        state.log_prog = c.logProg;
        platform::ScriptedDialogs dialogs;
        EXPECT_EQ(viewAsLog(state, dialogs, c.path), c.result);
        // A null title marks a case in which no dialog may appear.
        if (!c.title) {
            EXPECT_TRUE(dialogs.calls().empty());
            continue;
        }
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const platform::DialogCall& call = dialogs.calls().front();
        EXPECT_EQ(call.title, c.title);
        EXPECT_EQ(call.style, MsgStyle::Critical);
        // The missing-viewer text is fixed, while the start-failure text must quote the command as
        // the viewer path, a blank and the file path.
        if (c.result == ViewResult::ViewerMissing)
            EXPECT_EQ(call.text, "Set Log viewing program path on Preferences, and try again.");
        else
            EXPECT_NE(call.text.find(c.logProg + " " + c.path), std::string::npos) << call.text;
    }
}

// shellAndWait blocks until the child exits, and 340 ms allows 10 ms of timer slack against the
// 0.35 s sleep. In interactive mode the pump must be called at least three times during the wait,
// and in quiet mode never.
TEST(ShellAndWait, KeepsTheEventLoopRunningWhileItWaitsUnlessQuiet)
{
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "interactive");
        core::AppState state;
        state.quietMode = quiet;
        CountingPump pump;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(shellAndWait(state, &pump, shellCommand({"sleep", "0.35"})), 0);
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(340));
        if (quiet)
            EXPECT_EQ(pump.calls, 0);
        else
            EXPECT_GE(pump.calls, 3);
    }
}

// The child's exit code is returned, and platform::programNotFound is returned for a program that
// does not exist or an empty argument list. The sh case passes the blank-laden path as $1 and the
// output file as $2, and printf copies $1 into that file.
TEST(ShellAndWait, ReturnsTheExitCodeOr53AndKeepsEachArgumentWhole)
{
    ScratchDir folder;
    const fs::path out = folder.path() / "seen.txt";
    const std::string blanks = (folder.path() / "a b" / "c d.las").string();
    const struct {
        std::vector<std::string> argv;
        int code;
    } cases[] = {
        {{"sh", "-c", "exit 3"}, 3},
        {{"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", blanks, out.string()}, 0},
        {{(folder.path() / "no such checker").string(), blanks}, platform::programNotFound},
        {{}, platform::programNotFound},
    };
    core::AppState state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.empty() ? std::string("<empty>") : c.argv.front());
        // A null pump is passed, so these runs give the event loop no turns.
        EXPECT_EQ(shellAndWait(state, nullptr, shellCommand(c.argv)), c.code);
    }
    // Checked after the loop, since only the second case writes the file; equal content proves the
    // path with blanks reached the child as one argument.
    EXPECT_EQ(readFile(out.string()), blanks);
}

// commandLine is only the arguments joined by single blanks with no quoting, so a program path
// with a blank reads ambiguously there, while argv keeps all three elements apart. No arguments
// give an empty line.
TEST(ShellCommandText, JoinsTheArgumentsWithSingleBlanksUnquoted)
{
    const ShellCommand command = shellCommand({"/opt/check tool/check", "/w/a b.las", "/R"});
    EXPECT_EQ(command.commandLine, "/opt/check tool/check /w/a b.las /R");
    EXPECT_EQ(command.argv.size(), 3u);
    EXPECT_EQ(shellCommand({}).commandLine, "");
}

// No value, a negative value, 6, 7 and 9 all map to MinimisedNoFocus, while 0, 1 and 5 map to
// Hidden, NormalFocus and Shown. The closing loop requires entry i of windowStyles to hold the
// style whose enum value is i.
TEST(WindowStyles, MissingOrOutOfRangeBecomesMinimisedWithoutFocus)
{
    const struct {
        std::optional<int> given;
        WindowStyle style;
    } cases[] = {
        {std::nullopt, WindowStyle::MinimisedNoFocus},
        {-1, WindowStyle::MinimisedNoFocus},
        {7, WindowStyle::MinimisedNoFocus},
        {9, WindowStyle::MinimisedNoFocus},
        {0, WindowStyle::Hidden},
        {1, WindowStyle::NormalFocus},
        {5, WindowStyle::Shown},
        {6, WindowStyle::MinimisedNoFocus},
    };
    for (const auto& c : cases) {
        // A missing value is labelled -100 in the trace.
        SCOPED_TRACE(c.given.value_or(-100));
        EXPECT_EQ(windowStyleFor(c.given), c.style);
    }
    for (std::size_t i = 0; i < windowStyles.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(windowStyles[i].style), i);
}

namespace {

// Fills the certify results table: the first index 0 holds a made-up file path and 1 holds the
// result text, while the second index runs from 1 to the number of results. open sets whether the
// certify window counts as open.
core::AppState certifyState(const std::vector<std::string>& results, bool open = true)
{
    core::AppState state;
    state.certifyOpen = open;
    state.certifyResults.redim(1, static_cast<int>(results.size()));
    for (std::size_t i = 0; i < results.size(); ++i) {
        state.certifyResults(0, static_cast<int>(i) + 1) = "/w/file" + std::to_string(i + 1) + ".las";
        state.certifyResults(1, static_cast<int>(i) + 1) = results[i];
    }
    return state;
}

} // namespace

// One result prints at once, even with current row 7, which is out of range. A closed window or an
// empty table prints nothing and asks nothing. Several results ask Yes/No/Cancel: Yes prints all,
// No prints the current row only if it lies in 1..n, and Cancel prints nothing. The call returns
// true only when a document was printed. Each result is split at CR LF without a trailing empty
// piece and followed by two blank lines, so "Error: two\r\nFailed: two b\r\n" prints four lines.
// An empty result still prints one empty line.
TEST(PrintCertifyResults, AsksForSeveralResultsAndPrintsWhatWasChosen)
{
    using Lines = std::vector<std::string>;
    const std::vector<std::string> three = {"Failed: one", "Error: two\r\nFailed: two b\r\n", "three ok"};
    const struct {
        const char* name;
        std::vector<std::string> results;
        bool open;
        int currentRow;
        std::optional<int> answer; // nullopt: no question expected
        std::optional<Lines> printed;
    } cases[] = {
        {"one result prints without asking", {"Failed: alone"}, true, 7, std::nullopt, Lines{"Failed: alone", "", ""}},
        {"window closed", {"Failed: alone"}, false, 1, std::nullopt, std::nullopt},
        {"no results", {}, true, 1, std::nullopt, std::nullopt},
        {"three, Cancel", three, true, 2, MsgResult::Cancel, std::nullopt},
        {"three, Yes prints all", three, true, 2, MsgResult::Yes,
         Lines{"Failed: one", "", "", "Error: two", "Failed: two b", "", "", "three ok", "", ""}},
        {"three, No prints the current row", three, true, 2, MsgResult::No,
         Lines{"Error: two", "Failed: two b", "", ""}},
        {"three, No without a current row", three, true, 0, MsgResult::No, std::nullopt},
        {"three, No past the last row", three, true, 4, MsgResult::No, std::nullopt},
        {"an empty result keeps its line", {"", "b"}, true, 1, MsgResult::No, Lines{"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const core::AppState state = certifyState(c.results, c.open);
        platform::ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.answerMsg(*c.answer);
        platform::RecordingPrinter printer;

        EXPECT_EQ(printCertifyResults(state, dialogs, printer, c.currentRow), c.printed.has_value());

        if (c.answer) {
            ASSERT_EQ(dialogs.calls().size(), 1u);
            const platform::DialogCall& call = dialogs.calls().front();
            EXPECT_EQ(call.title, "Print Certify Results");
            // The question box combines the YesNoCancel buttons with the Question icon.
            EXPECT_EQ(call.style, MsgStyle::YesNoCancel + MsgStyle::Question);
            EXPECT_EQ(call.text, printCertifyQuestion(static_cast<int>(c.results.size())));
        } else {
            EXPECT_TRUE(dialogs.calls().empty());
        }
        // Whatever path was taken, no document may be left open.
        EXPECT_FALSE(printer.inDocument());
        if (!c.printed) {
            EXPECT_TRUE(printer.documents().empty());
            continue;
        }
        ASSERT_EQ(printer.documents().size(), 1u);
        // All printed lines land on one page of a single document.
        EXPECT_EQ(printer.documents().front().pages, std::vector<Lines>{*c.printed});
    }
}

TEST(PrintCertifyResults, TheQuestionNamesTheNumberOfFiles)
{
    EXPECT_EQ(printCertifyQuestion(3),
              "Do you want to print the certify results of all 3 files (Yes), or the currently selected file (No) ?");
}

namespace {

// A printer whose document cannot start (no printer, print dialog closed) or cannot be sent.
class FailingPrinter final : public platform::Printer {
public:
    // startFails makes startDoc refuse the document; otherwise the start succeeds and only endDoc
    // fails.
    explicit FailingPrinter(bool startFails) : m_startFails(startFails) { }
    bool startDoc(const std::string&) override { return !m_startFails; }
    void printLine(const std::string& line) override { lines.push_back(line); }
    void newPage() override { }
    // Counts every close and always reports failure, so a started document fails when it is sent.
    bool endDoc() override
    {
        ++ends;
        return false;
    }
    std::vector<std::string> lines;
    int ends = 0;

private:
    bool m_startFails;
};

} // namespace

// Both kinds of failure return false and close the document exactly once, even after a refused
// start. A refused start prints no lines and shows no message. A failure when sending shows one
// Critical box titled "Print Certify Results".
TEST(PrintCertifyResults, APrinterThatFailsIsReportedOneThatDeclinesIsNot)
{
    for (const bool startFails : {true, false}) {
        SCOPED_TRACE(startFails ? "declined at start" : "failed at the end");
        const core::AppState state = certifyState({"Failed: x"});
        platform::ScriptedDialogs dialogs;
        FailingPrinter printer(startFails);
        EXPECT_FALSE(printCertifyResults(state, dialogs, printer, 1));
        EXPECT_EQ(printer.ends, 1); // the document is always closed
        if (startFails) {
            EXPECT_TRUE(printer.lines.empty());
            EXPECT_TRUE(dialogs.calls().empty());
        } else {
            ASSERT_EQ(dialogs.calls().size(), 1u);
            EXPECT_EQ(dialogs.calls().front().title, "Print Certify Results");
            EXPECT_EQ(dialogs.calls().front().style, MsgStyle::Critical);
        }
    }
}

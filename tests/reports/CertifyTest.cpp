#include "reports/Certify.h"

#include "CheckerFiles.h"
#include "core/CheckResult.h"
#include "core/FileUtils.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/WindowHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace corvalet;
using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;
using platform::DialogKind;
using reports::Certify;
using reports::CertifyCommand;
using reports::CertifyJob;
namespace cert = reports::test;
namespace fs = std::filesystem;

namespace {

struct Progress {
    std::string text;
    std::string inFile;
    std::string outFile;
    float fraction;
    bool operator==(const Progress&) const = default;
};

struct CertifyFixture : ::testing::Test {
    ScratchDir dir;
    core::AppState state;
    platform::ScriptedDialogs dialogs;
    platform::RecordingPointerDisplay pointer;
    std::vector<std::string> selection;
    std::map<std::string, bool> tools;
    std::vector<Progress> progress;
    std::function<void()> onYield;
    std::vector<CertifyCommand> started;
    Certify certify{state, reports::CertifyServices{
                               &pointer,
                               [this] { return selection; },
                               [this](std::string_view id, bool on) { tools[std::string(id)] = on; },
                               {},
                               {},
                           }};
    CertifyJob job{
        state,
        dialogs,
        [this] {
            // The wait for the checker yields too; what counts is each new state.
            const Progress now{state.progressText, state.procInFile, state.procOutFile, state.progressFraction};
            if (progress.empty() || !(progress.back() == now))
                progress.push_back(now);
            if (onYield)
                onYield();
        },
        {},
        &started};

    CertifyFixture()
    {
        cert::useOurChecker(state);
        state.mainOpen = true;
    }

    // Copies the sources into the scratch folder under their own names and selects them.
    void select(const std::vector<std::string>& sources)
    {
        selection.clear();
        for (const std::string& source : sources)
            selection.push_back(cert::copyInto(dir, source, fs::path(source).filename().string()));
        certify.fillCr();
    }
    [[nodiscard]] std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const std::string& path : selection)
            files[path] = readFile(path);
        return files;
    }
    [[nodiscard]] std::set<std::string> folderNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    [[nodiscard]] const std::string& grade(int row) { return certify.crd().text(row, 1); }
    [[nodiscard]] platform::Color gradeColor(int row) { return certify.crd().backColor(row, 1); }
    // After a batch that opened no result the details box is back, empty and white, under its
    // plain caption: the window keeps its details pane.
    void expectEmptyDetails()
    {
        EXPECT_TRUE(certify.certText().visible());
        EXPECT_EQ(certify.certText().text(), "");
        EXPECT_EQ(certify.certText().backColor(), 16777215u);
        EXPECT_EQ(certify.certText().tag(), "Detailed Results");
    }
};

} // namespace

TEST_F(CertifyFixture, ABatchGradesEachFileAndOpensTheFirstErroneousOne)
{
    select({cert::examplePath("hillcrest-2-9.las"), cert::checkerFixture("no-srvc.las"),
            cert::examplePath("bonnie-11-30-wrapped.las"), cert::checkerFixture("step-gap.las"),
            cert::examplePath("redwater-6-14.las"), cert::checkerFixture("value-count.las"),
            cert::checkerFixture("clean.las")});
    const auto before = snapshot();

    ASSERT_EQ(certify.crd().rows(), 8);
    EXPECT_EQ(certify.crd().text(0, 0), "File Names");
    EXPECT_EQ(certify.crd().text(0, 1), "Standard Checks");
    EXPECT_TRUE(certify.crd().bold(0, 1));
    EXPECT_EQ(certify.crd().text(2, 0), selection[1]);

    const platform::Result result = certify.doBatchChecks(job);
    EXPECT_TRUE(result.ok());

    struct Expected {
        const char* grade;
        platform::Color color;
    };
    const Expected expected[] = {
        {"Passed", 65280}, {"Failed", 255}, {"Passed", 65280}, {"Failed", 255},
        {"Passed", 65280}, {"Failed", 255}, {"Passed", 65280},
    };
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(selection[std::size_t(i - 1)]);
        EXPECT_EQ(grade(i), expected[i - 1].grade);
        EXPECT_EQ(gradeColor(i), expected[i - 1].color);
        EXPECT_NE(state.certifyResults(1, i).find("Summary:"), std::string::npos);
    }
    // The first file with an "Error:" line, not the first that failed (its lines are "Failed:").
    EXPECT_EQ(certify.crd().row(), 4);
    EXPECT_EQ(certify.crd().col(), 1);
    EXPECT_TRUE(certify.certText().visible());
    EXPECT_EQ(certify.certText().text(), state.certifyResults(1, 4));
    EXPECT_EQ(certify.certText().backColor(), 255u);
    EXPECT_EQ(certify.certText().tag(), "Detailed Results for :" + selection[3]);

    // Inputs untouched, and "Save Log Files" unticked leaves no result behind.
    EXPECT_EQ(snapshot(), before);
    std::set<std::string> names;
    for (const std::string& path : selection)
        names.insert(fs::path(path).filename().string());
    EXPECT_EQ(folderNames(), names);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(pointer.busy());

    // Progress: the start, then per file its name, its result file and its share of the batch.
    ASSERT_EQ(progress.size(), 8u);
    EXPECT_EQ(progress[0].text, "Doing Vettrix checks...");
    EXPECT_EQ(progress[0].inFile, selection[0]);
    for (std::size_t i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(progress[i].text, "Running Vettrix....");
        EXPECT_EQ(progress[i].inFile, selection[i - 1]);
        EXPECT_EQ(progress[i].outFile, core::changeExtension(selection[i - 1], "log"));
        EXPECT_FLOAT_EQ(progress[i].fraction, float(i) / 7.0f);
    }
}

TEST_F(CertifyFixture, SaveLogFilesKeepsOneResultBesideEachFile)
{
    select({cert::examplePath("hillcrest-2-9.las"), cert::checkerFixture("bad-vers.las")});
    certify.svfChk().userClick();
    ASSERT_TRUE(certify.doBatchChecks(job).ok());
    for (int i = 1; i <= 2; ++i) {
        const std::string log = core::changeExtension(selection[std::size_t(i - 1)], "log");
        ASSERT_TRUE(core::fileExists(log));
        EXPECT_EQ(readFile(log), state.certifyResults(1, i));
    }
    EXPECT_EQ(folderNames().size(), 4u);
}

TEST_F(CertifyFixture, TheOptionsReachTheCheckerAndTheHeader)
{
    select({cert::checkerFixture("wrapped-long-line.las"), cert::checkerFixture("tab.las")});
    const auto before = snapshot();

    ASSERT_TRUE(certify.doBatchChecks(job).ok());
    EXPECT_EQ(grade(1), "Passed");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].commandLine,
              state.cert_prog + " \"" + selection[0] + "\" \"" + core::changeExtension(selection[0], "log") + "\"  /C");

    started.clear();
    certify.cOpt().userChoose(1);
    EXPECT_EQ(certify.crd().text(0, 1), "Do WRAP Checks");
    certify.fixChk().userClick();
    state.country = "Other";
    ASSERT_TRUE(certify.doBatchChecks(job).ok());
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].argv,
              (std::vector<std::string>{state.cert_prog, selection[0], core::changeExtension(selection[0], "log"), "/W",
                                        "/R", "/U"}));
    // The wrap rules find the long line now.
    EXPECT_EQ(grade(1), "Failed");
    // The repair goes to a copy beside the file, never into it.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(core::fileExists(dir.file("tab_repaired.las")));

    certify.cOpt().userChoose(0);
    EXPECT_EQ(certify.crd().text(0, 1), "Standard Checks");
}

TEST_F(CertifyFixture, AMissingCheckerGradesCheckIncompleteWithItsMessage)
{
    select({cert::examplePath("hillcrest-2-9.las"), cert::examplePath("redwater-6-14.las")});
    state.cert_prog = dir.file("no-such-checker");
    ASSERT_TRUE(certify.doBatchChecks(job).ok());
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(grade(i), "Check Incomplete");
        EXPECT_EQ(gradeColor(i), 255u);
    }
    ASSERT_EQ(dialogs.calls().size(), 2u);
    for (const platform::DialogCall& call : dialogs.calls()) {
        EXPECT_EQ(call.kind, DialogKind::Notify);
        EXPECT_EQ(call.title, "Unable to Run Vettrix");
    }
    expectEmptyDetails();
}

TEST_F(CertifyFixture, StaleResultsAreDeletedButASelectedLogFileNever)
{
    // b.log is a stale result of b.las; a.log is a LAS file the user chose to check, and is also
    // the result name of a.las.
    const std::string las = cert::examplePath("hillcrest-2-9.las");
    selection = {cert::copyInto(dir, las, "a.las"), cert::copyInto(dir, las, "a.log"),
                 cert::copyInto(dir, las, "b.las")};
    writeFile(dir.file("b.log"),
              core::checkHeading(dir.file("b.las"), "") + "\r\nSummary: passed (an earlier run)\r\n");
    certify.fillCr();
    const auto before = snapshot();
    platform::RecordingLog log;
    platform::ScopedLogSink logTo(log);

    state.cert_prog = "true"; // ends well and writes no result
    ASSERT_TRUE(certify.doBatchChecks(job).ok());
    EXPECT_FALSE(core::fileExists(dir.file("b.log")));
    EXPECT_EQ(grade(3), "Check Incomplete");
    EXPECT_EQ(snapshot(), before);

    certify.svfChk().setValue(1);
    cert::useOurChecker(state);
    started.clear();
    ASSERT_TRUE(certify.doBatchChecks(job).ok());
    // Only b.las was checked: the result of a.las would replace the selected a.log, and a.log
    // would be its own result.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].argv.at(1), selection[2]);
    EXPECT_EQ(grade(1), "Check Incomplete");
    EXPECT_EQ(grade(2), "Check Incomplete");
    EXPECT_EQ(grade(3), "Passed");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(readFile(dir.file("b.log")), state.certifyResults(1, 3));
    EXPECT_TRUE(log.contains("a.log is one of the selected files"));
}

// A file is graded by what the checker finds in it, never by its path: a clean file in a folder
// whose name holds "Error:" or "Failed:" passes, and a name with double quotes, or blanks and
// quotes together, is the file checked; the files its name would give without the quotes (a
// failing quote.las, the user's quote.log) are neither checked nor written.
TEST_F(CertifyFixture, AFileIsGradedByItsContentsWhateverItsPath)
{
    fs::create_directories(dir.path() / "Error: first run" / "Failed: second");
    const std::string folder = "Error: first run/Failed: second/";
    const std::string clean = cert::examplePath("hillcrest-2-9.las");
    const std::string decoy = cert::copyInto(dir, cert::checkerFixture("value-count.las"), "quote.las");
    writeFile(dir.file("quote.log"), "the user's own notes\r\n");
    selection = {cert::copyInto(dir, clean, folder + "Error: well.las"), cert::copyInto(dir, clean, "q\"uote.las"),
                 cert::copyInto(dir, clean, "two  \"x\" y.las"),
                 cert::copyInto(dir, cert::checkerFixture("step-gap.las"), folder + "Failed: gap.las")};
    certify.fillCr();
    const auto before = snapshot();
    certify.svfChk().setValue(1);

    ASSERT_TRUE(certify.doBatchChecks(job).ok());
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(selection[std::size_t(i - 1)]);
        EXPECT_EQ(grade(i), "Passed") << state.certifyResults(1, i);
        EXPECT_EQ(gradeColor(i), reports::kGradeGreen);
        // The stored result is read the same way.
        EXPECT_STREQ(reports::gradeOf(readFile(core::changeExtension(selection[std::size_t(i - 1)], "log"))), "Passed");
    }
    EXPECT_EQ(grade(4), "Failed");
    // The details open on the one file with an "Error:" line, the step gap.
    EXPECT_EQ(certify.crd().row(), 4);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(readFile(decoy), readFile(cert::checkerFixture("value-count.las")));
    EXPECT_EQ(readFile(dir.file("quote.log")), "the user's own notes\r\n");
}

TEST_F(CertifyFixture, CancelStopsAfterTheCurrentFile)
{
    select({cert::checkerFixture("bad-vers.las"), cert::examplePath("hillcrest-2-9.las"),
            cert::examplePath("redwater-6-14.las"), cert::checkerFixture("no-strt.las")});
    onYield = [this] {
        if (state.progressText == "Running Vettrix...." && state.procInFile == selection[1])
            state.userCancelled = true; // Cancel pressed while the second file is checked
    };
    const platform::Result result = certify.doBatchChecks(job);
    EXPECT_TRUE(result.cancelled());
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(grade(1), "Failed");
    for (int i = 2; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grade(i), "");
        EXPECT_EQ(gradeColor(i), 16777215u);
        EXPECT_EQ(state.certifyResults(1, i), "");
    }
    // The first file's "Error:" result still opens.
    EXPECT_TRUE(certify.certText().visible());
    EXPECT_EQ(certify.crd().row(), 1);
    EXPECT_FALSE(core::fileExists(core::changeExtension(selection[1], "log")));

    // The next batch starts afresh: earlier grades cleared, the cancel forgotten.
    onYield = {};
    EXPECT_TRUE(certify.doBatchChecks(job).ok());
    EXPECT_EQ(grade(4), "Failed");
}

TEST_F(CertifyFixture, ClickingShowsAGradedFilesResultOnly)
{
    select({cert::examplePath("hillcrest-2-9.las"), cert::checkerFixture("no-srvc.las"),
            cert::examplePath("redwater-6-14.las")});
    certify.crd().setRow(2);
    certify.crd().setCol(1);
    certify.crd().userClick();
    EXPECT_EQ(certify.certText().text(), ""); // nothing checked yet
    EXPECT_EQ(certify.certText().tag(), "Detailed Results");

    onYield = [this] {
        if (state.procInFile == selection[2] && state.progressText == "Running Vettrix....")
            state.userCancelled = true;
    };
    ASSERT_TRUE(certify.doBatchChecks(job).cancelled());
    expectEmptyDetails(); // no "Error:" result to open

    certify.crd().setRow(1);
    certify.crd().setCol(1);
    certify.crd().userClick();
    EXPECT_TRUE(certify.certText().visible());
    EXPECT_EQ(certify.certText().text(), state.certifyResults(1, 1));
    EXPECT_EQ(certify.certText().backColor(), 65280u);
    EXPECT_EQ(certify.certText().tag(), "Detailed Results for :" + selection[0]);

    // A file-name cell and a row without a result leave the box as it was.
    for (const auto& [row, col] : {std::pair{2, 0}, std::pair{3, 1}}) {
        certify.crd().setRow(row);
        certify.crd().setCol(col);
        certify.crd().userClick();
        EXPECT_EQ(certify.certText().text(), state.certifyResults(1, 1));
    }
    certify.crd().setRow(2);
    certify.crd().setCol(1);
    certify.crd().userClick();
    EXPECT_EQ(certify.certText().backColor(), 255u); // "Failed:" lines only: red, opened by a click
}

TEST_F(CertifyFixture, TheTableFollowsTheSelectionOrTheCurrentFile)
{
    select({cert::examplePath("hillcrest-2-9.las"), cert::examplePath("redwater-6-14.las")});
    EXPECT_EQ(state.certifyResults.rowUpper(), 2);
    EXPECT_TRUE(tools["ID_Process"] && tools["ID_SAVE"] && tools["ID_Print"]);

    state.mainOpen = false;
    state.currentLASFile = selection[1];
    certify.fillCr();
    ASSERT_EQ(state.certifyResults.rowUpper(), 1);
    EXPECT_EQ(state.certifyResults(0, 1), selection[1]);
    EXPECT_EQ(certify.crd().rows(), 2);

    // No current file: nothing to check, no row without a name.
    state.currentLASFile.clear();
    certify.fillCr();
    EXPECT_EQ(certify.crd().rows(), 1);
    EXPECT_TRUE(certify.doBatchChecks(job).ok());
    EXPECT_TRUE(started.empty());
}

TEST_F(CertifyFixture, LoadAndUnloadSetTheFlagAndTheTools)
{
    select({cert::examplePath("hillcrest-2-9.las")});
    platform::HeadlessWindowHost host;
    tools.clear();
    host.show(certify);
    EXPECT_TRUE(state.certifyOpen);
    EXPECT_EQ(state.certifyResults.rowUpper(), 1);
    EXPECT_TRUE(tools["ID_Print"]);

    for (const bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen ? "editor open" : "editor closed");
        tools.clear();
        state.mmmOpen = editorOpen;
        host.show(certify);
        host.unload(certify);
        EXPECT_FALSE(state.certifyOpen);
        EXPECT_EQ(state.certifyResults.rowUpper(), 0);
        EXPECT_FALSE(tools.at("ID_Print"));
        EXPECT_FALSE(tools.at("ID_SAVE"));
        EXPECT_EQ(tools.count("ID_Process") == 1 && tools.at("ID_Process"), editorOpen);
    }
}

// "Process!" through the editor window model: one file, a batch of the main window's selection, a
// run with true vertical depths, the refusals, and the platform exports of the conversion tab.
#include "CombineTestSupport.h"

#include "core/FileUtils.h"
#include "engine/ProcessDriver.h"
#include "manipulate/Editor.h"
#include "platform/Text.h"

#include "functions/CurveFunctions.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace corvalet::engine::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kWells{"bonnie-11-30-wrapped.las", "hillcrest-2-9.las", "redwater-6-14.las"};

std::string exampleWell(const std::string& name)
{
    return std::string(CORVALET_SOURCE_DIR) + "/examples/" + name;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> folderContents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = core::test::readFile(entry.path().string());
    return files;
}

class ProcessDriverFixture : public CombineFixture {
protected:
    fs::path source;
    fs::path destination;
    FileSelection selection;
    std::vector<std::string> afterProcessed;
    int refreshes = 0;

    void SetUp() override
    {
        CombineFixture::SetUp();
        source = dir.path() / "source";
        destination = dir.path() / "destination";
        fs::create_directories(source);
        fs::create_directories(destination);
        selection.folder = source.string();
        selection.pattern = "*.las";
        selection.destination = destination.string();
        state.outDir = core::addBackslash(destination.string());
    }

    ProcessServices processServices()
    {
        ProcessServices s{services()};
        s.selection = [this] { return selection; };
        s.afterProcessing = [this](const std::string& path) { afterProcessed.push_back(path); };
        s.refreshFileList = [this] { ++refreshes; };
        return s;
    }

    core::Result process() { return processMMM(processServices(), *editor, state.outputFile); }

    // The example wells copied into the source folder and selected there.
    void selectWells(const std::vector<std::string>& names)
    {
        state.mainOpen = true;
        for (const std::string& name : names) {
            fs::copy_file(exampleWell(name), source / name, fs::copy_options::overwrite_existing);
            selection.names.push_back(name);
        }
    }
};

TEST_F(ProcessDriverFixture, OneFileIsWrittenAsTheEditorShowsItThenTheAfterProcessingActionsRun)
{
    open();
    const std::string input = (source / "redwater-6-14.las").string();
    fs::copy_file(exampleWell("redwater-6-14.las"), input);
    ASSERT_TRUE(editor->loadSlot(0, input));
    state.outputFile = (destination / "redwater-6-14.las").string();

    const core::Result r = process();
    ASSERT_TRUE(r.ok()) << r.describe();
    expectGolden(state.outputFile, "process-redwater-6-14.las");
    expectCheckerClean(state.outputFile);
    EXPECT_EQ(afterProcessed, std::vector<std::string>{state.outputFile});
    EXPECT_FALSE(state.jobRunning);
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.titles().front();
    EXPECT_EQ(core::test::readFile(input), core::test::readFile(exampleWell("redwater-6-14.las")));
}

TEST_F(ProcessDriverFixture, ABatchWritesEachSelectedFileUnderItsNameIntoTheDestinationOnly)
{
    open();
    selectWells(kWells);
    const auto before = folderContents(source);
    // The wrapped well's channels fit on one line: the run asks whether to keep it wrapped.
    dialogs.answerMsg(platform::MsgResult::Yes);

    const core::Result r = process();
    ASSERT_TRUE(r.ok()) << r.describe();
    for (const std::string& name : kWells) {
        SCOPED_TRACE(name);
        const std::string output = (destination / name).string();
        ASSERT_TRUE(fs::exists(output));
        expectGolden(output, "process-batch-" + name);
        expectCheckerClean(output);
    }
    EXPECT_EQ(folderContents(source), before) << "the source folder is only read";
    EXPECT_EQ(folderContents(destination).size(), kWells.size());
    EXPECT_TRUE(afterProcessed.empty()) << "no after-processing actions in a batch";
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(state.jobRunning);
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{std::string(kWrapUnnecessaryTitle)});
}

TEST_F(ProcessDriverFixture, EachFileOfABatchIsLoadedAfreshAndShapedByTheFilter)
{
    open();
    const std::string filter = fixture("cmdline/density.fil");
    state.filterFile = filter;
    editor->filterGrid().setText(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile, filter);
    editor->filterGrid().setCheckState(manipulate::kFrdSettingsRow, manipulate::frdCol::ApplyWhenProcessing,
                                       platform::CheckState::Checked);
    editor->filterGrid().setCheckState(manipulate::kFrdSettingsRow, manipulate::frdCol::UseCurve,
                                       platform::CheckState::Checked);
    selectWells({"redwater-6-14.las", "bonnie-11-30-wrapped.las"});

    const core::Result r = process();
    ASSERT_TRUE(r.ok()) << r.describe();
    // The filter's 0.5 m step is coarser than either well's own: each is told how its samples
    // were combined, and nothing else is asked or told.
    ASSERT_EQ(dialogs.calls().size(), 2u);
    for (const platform::DialogCall& call : dialogs.calls()) {
        EXPECT_EQ(call.title, kInputNotesTitle);
        EXPECT_NE(call.text.find("was read at the new file's step of 0.5 M, coarser than its own"), std::string::npos)
            << call.text;
    }
    for (const std::string& name : selection.names) {
        SCOPED_TRACE(name);
        const std::string output = (destination / name).string();
        const std::vector<std::string> lines = fileLines(output);
        std::vector<std::string> curves;
        std::string well;
        std::string step;
        bool inCurves = false;
        for (const std::string& line : lines) {
            if (!line.empty() && line[0] == '~')
                inCurves = line.rfind("~C", 0) == 0;
            const std::string item(platform::trimBlanks(line.substr(0, line.find('.'))));
            if (inCurves && line[0] != '~' && line[0] != '#')
                curves.push_back(item);
            if (item == "WELL")
                well = line;
            if (item == "STEP")
                step = line;
        }
        EXPECT_EQ(curves, (std::vector<std::string>{"DEPT", "GR", "RHOB", "PHID"}));
        EXPECT_NE(step.find("0.5"), std::string::npos) << step;
        // The well's own name: its header came from this file, not from the one before it.
        const std::string wellName = name == "redwater-6-14.las" ? "NPE REDWATER" : "LKP BONNIE";
        EXPECT_NE(well.find(wellName), std::string::npos) << well;
        expectCheckerClean(output);
    }
}

TEST_F(ProcessDriverFixture, ABatchNeverWritesIntoItsSourceFolder)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"the destination list shows the source folder",
         [&] {
             selection.destination = source.string() + "/";
             state.outDir = core::addBackslash(source.string());
         }},
        {"the source folder under another spelling",
         [&] {
             selection.destination = (destination / ".." / "source" / ".").string();
             state.outDir = core::addBackslash(selection.destination);
         }},
        {"the files would go to the source folder though the list shows another",
         [&] { state.outDir = core::addBackslash(source.string()); }},
        {"a link to the source folder",
         [&] {
             fs::create_directory_symlink(source, dir.path() / "link");
             selection.destination = (dir.path() / "link").string();
             state.outDir = core::addBackslash(selection.destination);
         }},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection.names.clear();
        selection.destination = destination.string();
        state.outDir = core::addBackslash(destination.string());
        selectWells({kWells[1], kWells[2]});
        c.arrange();
        const auto before = folderContents(source);
        dialogs.clearCalls();

        const core::Result r = process();
        EXPECT_TRUE(r.failed());
        ASSERT_EQ(dialogs.titles(), std::vector<std::string>{std::string(kCantContinueTitle)});
        EXPECT_EQ(dialogs.calls()[0].text, kCantContinueText);
        EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::Information);
        EXPECT_EQ(folderContents(source), before);
        EXPECT_TRUE(folderContents(destination).empty());
        EXPECT_EQ(refreshes, 0);
        fs::remove(dir.path() / "link");
    }
}

TEST_F(ProcessDriverFixture, ABatchStopsAtTheFirstFileThatCannotBeWritten)
{
    open();
    selectWells({kWells[1]});
    // The second entry is no LAS file: it does not load, and its run has nothing to write.
    core::test::writeFile((source / "not-a-well.las").string(), "nothing to see here\r\n");
    selection.names.emplace_back("not-a-well.las");
    selectWells({kWells[2]});

    const core::Result r = process();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(fs::exists(destination / kWells[1]));
    EXPECT_FALSE(fs::exists(destination / "not-a-well.las"));
    EXPECT_FALSE(fs::exists(destination / kWells[2])) << "the files after the failure are not attempted";
    const std::vector<std::string> t = dialogs.titles();
    EXPECT_NE(std::find(t.begin(), t.end(), kProblemWritingTitle), t.end());
    EXPECT_TRUE(state.jobRunning) << "the progress window clears it";
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ProcessDriverFixture, AnOutputThatIsAnInputIsRefusedInEveryMode)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    ASSERT_TRUE(editor->loadSlot(1, fixture("engine/lower-run.las")));
    const std::string lower = state.fileInfo[1].filePath;
    const std::string bytes = core::test::readFile(lower);
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "interactive");
        state.quietMode = quiet;
        state.outputFile = (fs::path(lower).parent_path() / "." / "lower-run.las").string();
        dialogs.clearCalls();

        const core::Result r = process();
        EXPECT_FALSE(r.ok());
        ASSERT_EQ(dialogs.titles(), std::vector<std::string>{std::string(kDuplicateNameTitle)});
        EXPECT_EQ(dialogs.calls()[0].kind, platform::DialogKind::Notify) << "told in every mode";
        EXPECT_EQ(core::test::readFile(lower), bytes);
        EXPECT_TRUE(afterProcessed.empty());
    }
}

// The request writes the new file it is given, in every mode; the one state.outputFile names is
// not written.
TEST_F(ProcessDriverFixture, TheRequestWritesTheNewFileItIsGiven)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "interactive");
        state.quietMode = quiet;
        afterProcessed.clear();
        state.outputFile = (destination / "stale.las").string();
        const std::string given = (destination / (quiet ? "quiet.las" : "given.las")).string();

        const core::Result r = processMMM(processServices(), *editor, given);
        ASSERT_TRUE(r.ok()) << r.describe();
        expectCheckerClean(given);
        EXPECT_FALSE(fs::exists(state.outputFile));
        EXPECT_EQ(afterProcessed, quiet ? std::vector<std::string>{} : std::vector<std::string>{given});
    }
}

TEST_F(ProcessDriverFixture, AnUnexpectedErrorEndsTheRequestWithItsOwnMessage)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    state.outputFile = (destination / "new.las").string();
    ProcessServices s = processServices();
    s.countRatesFor = [](const std::string&) -> std::unique_ptr<functions::CountRateSource> {
        throw std::runtime_error("the count rates broke");
    };

    const core::Result r = processMMM(s, *editor, state.outputFile);
    EXPECT_TRUE(r.failed());
    ASSERT_EQ(dialogs.calls().size(), 1U);
    // What went wrong in words, with the file it concerns: no routine's name, no error number.
    EXPECT_EQ(dialogs.calls()[0].text, "The new file " + state.outputFile + " was not written: the count rates broke.");
    EXPECT_EQ(dialogs.calls()[0].title, kRunFailedTitle);
    EXPECT_FALSE(fs::exists(state.outputFile));
    EXPECT_TRUE(afterProcessed.empty());
    EXPECT_FALSE(pointer.busy());
}

TEST_F(ProcessDriverFixture, QuietModeRunsTheCurrentRequestOnlyAndShowsNothing)
{
    open();
    selectWells(kWells);
    ASSERT_TRUE(editor->loadSlot(0, (source / kWells[2]).string()));
    state.quietMode = true;
    state.outputFile = (destination / "quiet.las").string();

    const core::Result r = process();
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(folderContents(destination).size(), 1U) << "the selection is not processed";
    EXPECT_TRUE(fs::exists(state.outputFile));
    EXPECT_TRUE(afterProcessed.empty());
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(state.jobRunning);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProcessDriverFixture, TrueVerticalDepthsLeaveOneFileAtARegularStepAndNoTemporaryFile)
{
    state.dataWidth = 12;
    open();
    // 1000 to 1200 ft every 10 ft, through a survey that shortens each 100 ft of hole.
    std::string las = "~VERSION INFORMATION\r\n VERS.  2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
                      " WRAP.  NO : ONE LINE PER DEPTH STEP\r\n~WELL INFORMATION\r\n"
                      " STRT.FT   1000 : START DEPTH\r\n STOP.FT   1200 : STOP DEPTH\r\n STEP.FT   10 : STEP\r\n"
                      " NULL.   -999.25 : NULL VALUE\r\n COMP.   TEST CO : COMPANY\r\n WELL.   TEST 1 : WELL\r\n"
                      " FLD .   TEST : FIELD\r\n LOC .   1-1-1-1W4 : LOCATION\r\n SRVC.   TEST : SERVICE COMPANY\r\n"
                      " DATE.   1-JAN-2026 : LOG DATE\r\n UWI .   100010100101W400 : UNIQUE WELL ID\r\n"
                      "~CURVE INFORMATION\r\n DEPT.FT : DEPTH\r\n GR  .GAPI : GAMMA RAY\r\n~A\r\n";
    for (int i = 0; i <= 20; ++i)
        las += " " + std::to_string(1000 + 10 * i) + "  " + std::to_string(50 + i) + "\r\n";
    const std::string input = (source / "deviated.las").string();
    core::test::writeFile(input, las);
    ASSERT_TRUE(editor->loadSlot(0, input));
    for (int r = 1; r <= 5000; ++r)
        for (int f = 0; f <= 3; ++f)
            state.tvdTable(f, r) = core::tvdEmpty;
    const std::vector<std::pair<float, float>> stations{{1000, 1000}, {1100, 1090}, {1200, 1170}};
    state.tvdTable(0, 0) = static_cast<float>(stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        state.tvdTable(0, int(i) + 1) = stations[i].first;
        state.tvdTable(1, int(i) + 1) = stations[i].second;
    }
    checkPrd(prdRow::ApplyTvd, true);
    setPrd(prdRow::NullFill, "Flat Top");
    state.currentLASFile = input;
    state.outputFile = (destination / "deviated-tvd.las").string();
    const std::string output = state.outputFile;

    const core::Result r = process();
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(folderContents(destination).size(), 1U) << "one file, no temporary file beside it";
    EXPECT_FALSE(fs::exists(destination / std::string(kTvdTempName)));
    expectGolden(output, "process-tvd.las");
    expectCheckerClean(output);
    // The depths are the survey's true vertical depths, at a regular step.
    const ReadBack back = readBack(output, 1);
    EXPECT_DOUBLE_EQ(back.info.strt, 1000.0);
    EXPECT_DOUBLE_EQ(back.info.stop, 1170.0);
    EXPECT_DOUBLE_EQ(back.info.step, 10.0);
    // The samples of the stations' measured depths 1000, 1100 and 1200 ft at their true ones.
    EXPECT_DOUBLE_EQ(back.samples(0, 1), 50.0);
    EXPECT_DOUBLE_EQ(back.samples(0, 10), 60.0);
    EXPECT_DOUBLE_EQ(back.samples(0, 18), 70.0);
    EXPECT_EQ(state.currentLASFile, input);
    EXPECT_EQ(state.outputFile, output);
    EXPECT_EQ(settingsGrid().text(prdRow::NullFill, kPrdSettingCol), "Flat Top") << "the user's gap filling is kept";
    EXPECT_EQ(afterProcessed, std::vector<std::string>{output});
    EXPECT_TRUE(dialogs.calls().empty()) << "the second pass asks nothing: " << dialogs.titles().front();
    EXPECT_EQ(core::test::readFile(input), las);
}

TEST_F(ProcessDriverFixture, TheConversionTabConvertsTheSelectedPlatformExports)
{
    open();
    state.mainOpen = true;
    state.country = "Canada";
    editor->tabb().setCurrentTab(manipulate::editorTab::MakeLas);
    selection.pattern = "*.txt";
    for (const char* name : {"platform.txt", "platform2.txt", "table.csv"}) {
        fs::copy_file(std::string(CORVALET_FIXTURES) + "/ascii/" + name, source / name);
        selection.names.emplace_back(name);
    }

    // The first export has a short line, which is skipped and reported: its file is written and
    // the others are still converted, but the request tells that something went wrong.
    core::Result r = process();
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(dialogs.titles(), (std::vector<std::string>{"Lines Skipped!", std::string(kProblemWritingTitle)}));
    EXPECT_EQ(folderContents(destination).size(), 2U) << "the table that is no export is passed over";
    expectGolden((destination / "platform.las").string(), "export-platform-canada.las");
    expectGolden((destination / "platform2.las").string(), "export-platform2-canada.las");
    EXPECT_EQ(state.outputFile, (destination / "platform2.las").string());
    EXPECT_TRUE(afterProcessed.empty());

    // A selection without an export writes nothing and says so.
    selection.names = {"table.csv", "platform.txt"};
    fs::remove(source / "platform.txt");
    fs::remove_all(destination);
    fs::create_directories(destination);
    dialogs.clearCalls();
    r = process();
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{std::string(kProblemWritingTitle)});
    EXPECT_TRUE(folderContents(destination).empty());
}

} // namespace
} // namespace corvalet::engine::test

// What the run tells about its inputs once the new file is written (a box after an interactive
// run, one line each on standard error in quiet mode), and the inputs it refuses with the reason:
// samples that are not numbers, a ~W range or STEP the data do not follow, depths that repeat or
// run back, an input none of whose steps lies on the new rows, a STEP that is no number, and a
// depth range that would not fit in memory.
#include "CombineTestSupport.h"

#include "manipulate/Editor.h"

namespace corvalet::engine::test {
namespace {

using InputNotes = CombineFixture;

TEST_F(InputNotes, SamplesThatAreNotNumbersAreWrittenAsNullAndToldOnceWithTheFirst)
{
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "interactive");
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/not-numbers.las")));
        state.quietMode = quiet;
        dialogs.clearCalls();
        const std::string out = dir.file("not-numbers-out.las");
        ASSERT_TRUE(run(out).ok());
        // "-", "--", "(null)", "ERR", "1.#IND", "NaN", "inf", "1e400", "12:00:00" and "123,42" are
        // missing samples, not 0, -1, 1, 12 or 123; the Ctrl-Z after the last line is no sample.
        const std::vector<double> depths = writtenDepths(out);
        ASSERT_EQ(depths.size(), 12u);
        EXPECT_DOUBLE_EQ(sampleAt(out, 1000, 2), 10);
        for (double d = 1001; d <= 1010; ++d)
            EXPECT_DOUBLE_EQ(sampleAt(out, d, 2), N) << d;
        EXPECT_DOUBLE_EQ(sampleAt(out, 1011, 2), 55);
        EXPECT_EQ(notes(dialogs), std::vector<std::string>{"10 samples of not-numbers.las are not numbers and were "
                                                           "written as NULL; the first is \"-\" on line 15."});
        state.quietMode = false;
    }
}

// A Fortran exponent ("1.5D+02", "1.5d-03") is a number, the depth too, and so is an underflow
// ("1e-400"), which is 0; only a number too large for a double is missing.
TEST_F(InputNotes, FortranExponentsAndUnderflowsAreNumbers)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/fortran-numbers.las")));
    dialogs.clearCalls();
    const std::string out = dir.file("fortran-out.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(writtenDepths(out), (std::vector<double>{1000, 1001, 1002, 1003}));
    const struct {
        double depth;
        double rt, cn;
    } rows[] = {{1000, 150, 0.0015}, {1001, 25, 0}, {1002, -32.5, 0}, {1003, N, 7.5}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.depth);
        EXPECT_DOUBLE_EQ(sampleAt(out, r.depth, 2), r.rt);
        EXPECT_DOUBLE_EQ(sampleAt(out, r.depth, 3), r.cn);
    }
    EXPECT_EQ(notes(dialogs), std::vector<std::string>{"1 sample of fortran-numbers.las is not a number and was "
                                                       "written as NULL; the first is \"1.0E+400\" on line 24."});
    expectCheckerClean(out);
}

// Only the samples the new file takes are counted: none of an input whose curve feeds no channel
// (a splice that did not use it), and of a curve fed over an interval only those within it.
TEST_F(InputNotes, OnlySamplesTheNewFileTakesAreToldAsNotNumbers)
{
    const struct {
        const char* name;
        bool used;        // the second input's GR feeds its channel
        const char* from; // over this interval ("" open)
        const char* to;
        std::vector<std::string> notes;
    } cases[] = {
        {"not used", false, "", "", {}},
        {"the interval",
         true,
         "1010",
         "1011",
         {"1 sample of not-numbers.las is not a number and was written as NULL; the first is \"123,42\" on line 24."}},
        {"all of it",
         true,
         "",
         "",
         {"10 samples of not-numbers.las are not numbers and were written as NULL; the first is \"-\" on line 15."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
        ASSERT_TRUE(editor->loadSlot(1, fixture("engine/not-numbers.las")));
        int column = 0;
        for (int col = 1; col < srd(4).cols(); ++col)
            if (srd(4).text(srdRow::curve(1), col) == "GR")
                column = col;
        ASSERT_GT(column, 0);
        use(column, c.used);
        srd(4).setText(srdRow::from(1), column, c.from);
        srd(4).setText(srdRow::to(1), column, c.to);
        dialogs.clearCalls();
        const std::string out = dir.file("used-out.las");
        ASSERT_TRUE(run(out).ok());
        EXPECT_EQ(notes(dialogs), c.notes);
    }
}

TEST_F(InputNotes, AWellRangeThatPlacesNoDataGivesWayToTheDatasOwnAndIsTold)
{
    const struct {
        const char* fixture;
        const char* note;
    } cases[] = {
        {"engine/no-range.las", "The ~W range of no-range.las has no STRT and no STOP: the first and last depth of its "
                                "data, 1000 and 1005, stood in its place."},
        {"engine/range-off-data.las", "The ~W range of range-off-data.las from 2000 to 2005 holds none of its data: "
                                      "the first and last depth of its data, 1000 and 1005, stood in its place."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture(c.fixture)));
        dialogs.clearCalls();
        const std::string out = dir.file("range-out.las");
        ASSERT_TRUE(run(out).ok());
        EXPECT_EQ(writtenDepths(out), (std::vector<double>{1000, 1001, 1002, 1003, 1004, 1005}));
        for (int i = 0; i <= 5; ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, 1000 + i, 2), 10 + i);
        EXPECT_EQ(notes(dialogs), std::vector<std::string>{c.note});
    }
}

// A comment line after the data longer than a few of their lines hides neither their last step
// nor their order: a missing STOP gives way to the last step's depth, every step keeps its
// sample, and steps that follow one another are told as nothing.
TEST_F(InputNotes, TextAfterTheLastStepHidesNeitherItsDepthNorTheOrderOfTheSteps)
{
    const struct {
        const char* name;
        std::string stopLine;
        std::vector<std::string> notes;
    } cases[] = {
        {"no STOP",
         "",
         {"The ~W range of tail-comment.las has no STOP: the first and last depth of its data, 100 and 101, stood in "
          "its place."}},
        {"a STOP", " STOP.M            101.0 : STOP DEPTH\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = dir.file("tail-comment.las");
        core::test::writeFile(input,
                              "~VERSION INFORMATION\r\n VERS.   2.0 : CWLS LOG ASCII STANDARD\r\n"
                              " WRAP.   NO : ONE LINE PER DEPTH STEP\r\n~WELL INFORMATION\r\n"
                              " STRT.M            100.0 : START DEPTH\r\n" +
                                  c.stopLine +
                                  " STEP.M              0.5 : STEP\r\n NULL.           -999.25 : NULL VALUE\r\n"
                                  " COMP.   ACME : COMPANY\r\n WELL.   TAIL 1 : WELL\r\n FLD.    NORTH : FIELD\r\n"
                                  " LOC.    1-2-3 : LOCATION\r\n SRVC.   LOGGERS : SERVICE COMPANY\r\n"
                                  " DATE.   2024-01-01 : LOG DATE\r\n UWI.    100000000001 : UNIQUE WELL ID\r\n"
                                  "~CURVE INFORMATION\r\n DEPT.M : DEPTH\r\n GR.GAPI : GAMMA RAY\r\n"
                                  "~A  DEPTH  GR\r\n100.0 10\r\n100.5 11\r\n101.0 12\r\n# end of data " +
                                  std::string(80, '-') + "\r\n");
        open();
        ASSERT_TRUE(editor->loadSlot(0, input));
        dialogs.clearCalls();
        const std::string out = dir.file("tail-comment-out.las");
        ASSERT_TRUE(run(out).ok());
        EXPECT_EQ(writtenDepths(out), (std::vector<double>{100, 100.5, 101}));
        EXPECT_DOUBLE_EQ(sampleAt(out, 100, 2), 10);
        EXPECT_DOUBLE_EQ(sampleAt(out, 100.5, 2), 11);
        EXPECT_DOUBLE_EQ(sampleAt(out, 101, 2), 12);
        EXPECT_DOUBLE_EQ(readBack(out, 1).info.stop, 101);
        EXPECT_EQ(notes(dialogs), c.notes);
        expectCheckerClean(out);
    }
}

TEST_F(InputNotes, AnInputWithNoStepOnTheNewRowsIsToldAndFailsAQuietRun)
{
    const std::string note = "Not one depth step of metre-well.las lies within the new file's depths from 305.1048 "
                             "to 305.7144 M (its data run from 1000 to 1005 M), so the new file holds none of its "
                             "samples.";
    // Interactive: the file the user asked for is written, and the user is told.
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
    ASSERT_TRUE(applyFilter(fixture("engine/filter-feet-shallow.fil")).ok());
    dialogs.clearCalls();
    const std::string out = dir.file("shallow.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(writtenDepths(out), (std::vector<double>{1001, 1002, 1003}));
    EXPECT_EQ(notes(dialogs), std::vector<std::string>{note});

    // Quiet: the run fails with the reason, so that the command line ends non-zero, and writes
    // nothing.
    std::filesystem::remove(out);
    state.quietMode = true;
    dialogs.clearCalls();
    const core::Result r = run(out);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.message, note);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(notes(dialogs).empty());
}

// Data whose depths are all one step apart are read at that step, whatever ~W STEP says, and the
// note names both: read at the STEP of the header they lost most of their rows.
TEST_F(InputNotes, AStepTheDataDoNotFollowGivesWayToTheirsAndIsToldWithBoth)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/step-off-data.las")));
    dialogs.clearCalls();
    const std::string out = dir.file("step-out.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(notes(dialogs), std::vector<std::string>{"The ~W STEP of step-off-data.las is 0.0254 M, but its depths "
                                                       "lie 0.025 M apart: it was read at that step."});
    const std::vector<double> depths = writtenDepths(out);
    ASSERT_EQ(depths.size(), 41u) << "every one of its 41 depth steps has its row";
    for (std::size_t i = 0; i < depths.size(); ++i)
        EXPECT_NEAR(depths[i], 100 + 0.025 * double(i), 1e-9) << i;
    EXPECT_DOUBLE_EQ(readBack(out, 1).info.wellStep, 0.025) << "the new file states the step it holds";

    // A file that follows its STEP says nothing.
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
    dialogs.clearCalls();
    ASSERT_TRUE(run(dir.file("plain-out.las")).ok());
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(InputNotes, StepsWhoseDepthRepeatsOrRunsBackAreToldWithTheFirst)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/repeated-depths.las")));
    dialogs.clearCalls();
    const std::string out = dir.file("repeated-out.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_DOUBLE_EQ(sampleAt(out, 1002, 2), 5) << "1001.5 went to the row of 1002 last";
    EXPECT_EQ(notes(dialogs), std::vector<std::string>{"2 depth steps of repeated-depths.las repeat a depth or run "
                                                       "against the order of its depths and shared a row of the new "
                                                       "file with an earlier step (the last one stays); the first is "
                                                       "on line 17, at 1002 M."});
}

// A depth off the spacing its STEP gives, in a file that otherwise follows it, went to the nearest
// row without a word; where that row was the next step's, its sample was lost.
TEST_F(InputNotes, StepsOffTheSpacingOfTheirStepAreToldWithTheFirst)
{
    const struct {
        const char* name;
        std::vector<const char*> rows; // depth and GR
        std::vector<double> gr;        // written at 100, 100.5, .. 102
        std::vector<std::string> notes;
    } cases[] = {
        {"crowded",
         {"100.0 1", "100.5 2", "101.3 3", "101.5 4", "102.0 5"},
         {1, 2, N, 4, 5},
         {"1 depth step of crowded.las lies closer to the step before than the new file's step of 0.5 M and shared "
          "its row (the last one stays); the first is on line 16, at 101.5 M.",
          "1 depth step of crowded.las lies between the rows of its STEP and went to the nearest row of the new "
          "file; the first is on line 15, at 101.3 M."}},
        {"moved",
         {"100.0 1", "100.5 2", "101.2 3", "101.5 4", "102.0 5"},
         {1, 2, 3, 4, 5},
         {"1 depth step of moved.las lies between the rows of its STEP and went to the nearest row of the new file; "
          "the first is on line 15, at 101.2 M."}},
        // Depths that all lie the same way off the new rows keep their spacing, and are told once
        // as lying off the rows, every sample at a row that is not its depth.
        {"another-start",
         {"100.1 1", "100.6 2", "101.1 3", "101.6 4", "102.1 5"},
         {1, 2, 3, 4, 5},
         {"The depth steps of another-start.las lie 0.1 M off the rows of the new file, from its first depth 100.1 M "
          "on the row of 100 M: each sample went to the nearest row, not to its own depth."}},
        {"on-the-rows", {"100.0 1", "100.5 2", "101.0 3", "101.5 4", "102.0 5"}, {1, 2, 3, 4, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        std::string text = "~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL INFORMATION\r\n"
                           " STRT.M 100.0 :\r\n STOP.M 102.0 :\r\n STEP.M 0.5 :\r\n NULL. -999.25 :\r\n"
                           "~CURVE INFORMATION\r\n DEPT.M :\r\n GR.GAPI :\r\n~A\r\n"; // the data from line 13
        for (const char* row : c.rows)
            text += std::string(row) + "\r\n";
        const std::string in = dir.file(std::string(c.name) + ".las");
        core::test::writeFile(in, text);
        ASSERT_TRUE(editor->loadSlot(0, in));
        dialogs.clearCalls();
        // Asked first whether to read an input off the rows at that step: yes; its rows between
        // samples, which are not evenly spaced, stay empty.
        const bool shares = std::string(c.name) == "crowded" || std::string(c.name) == "moved";
        if (shares) {
            dialogs.answerMsg(platform::MsgResult::Yes);
            dialogs.answerMsg(platform::MsgResult::No);
        }
        const std::string out = dir.file(std::string(c.name) + "-out.las");
        ASSERT_TRUE(run(out).ok());
        if (shares) {
            EXPECT_EQ(dialogs.titles().front(), kSharedRowsTitle) << "asked before the file was written";
        }
        EXPECT_EQ(writtenDepths(out), (std::vector<double>{100, 100.5, 101, 101.5, 102}));
        for (std::size_t i = 0; i < c.gr.size(); ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, 100 + 0.5 * double(i), 2), c.gr[i]) << i;
        std::string joined;
        for (const std::string& note : c.notes)
            joined += (joined.empty() ? "" : "\n\n") + note;
        EXPECT_EQ(notes(dialogs), c.notes.empty() ? std::vector<std::string>{} : std::vector<std::string>{joined});
    }
}

// Data that run beyond the ~W range are read where they stand: the range gives way to the data's
// first and last depth, and the note says so. Read over the ~W range, those steps were left out.
TEST_F(InputNotes, DataBeyondTheWellRangeAreReadWhereTheyStandAndTheRangeIsTold)
{
    const struct {
        const char* name;
        const char* range; // STRT and STOP
        std::string note;
    } cases[] = {
        {"beyond-stop", " STRT.M 100.0 :\r\n STOP.M 101.0 :\r\n",
         "The ~W range of beyond-stop.las from 100 to 101 leaves out part of its data: the first and last depth of its "
         "data, 100 and 101.5, stood in its place."},
        {"before-strt", " STRT.M 100.5 :\r\n STOP.M 101.0 :\r\n",
         "The ~W range of before-strt.las from 100.5 to 101 leaves out part of its data: the first and last depth of "
         "its data, 100 and 101.5, stood in its place."},
        // STOP before STRT: the range holds one of the steps.
        {"stop-before-strt", " STRT.M 100.0 :\r\n STOP.M 99.0 :\r\n",
         "The ~W range of stop-before-strt.las from 100 to 99 leaves out part of its data: the first and last depth "
         "of its data, 100 and 101.5, stood in its place."},
        {"within", " STRT.M 100.0 :\r\n STOP.M 101.5 :\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const std::string text = std::string("~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL\r\n") +
                                 c.range +
                                 " STEP.M 0.5 :\r\n NULL. -999.25 :\r\n~CURVE\r\n DEPT.M :\r\n GR.GAPI :\r\n~A\r\n"
                                 "100.0 1\r\n100.5 2\r\n101.0 3\r\n101.5 4\r\n";
        const std::string in = dir.file(std::string(c.name) + ".las");
        core::test::writeFile(in, text);
        ASSERT_TRUE(editor->loadSlot(0, in));
        dialogs.clearCalls();
        const std::string out = dir.file(std::string(c.name) + "-out.las");
        ASSERT_TRUE(run(out).ok());
        EXPECT_EQ(writtenDepths(out), (std::vector<double>{100, 100.5, 101, 101.5}));
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, 100 + 0.5 * i, 2), 1 + i) << i;
        EXPECT_EQ(notes(dialogs), c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
    }
}

TEST_F(InputNotes, AStepThatIsNoNumberIsNamedWithItsLineAndTheCommandLineIsToldHowToGiveOne)
{
    const std::string part = std::string(kInvalidStepText);
    // Its depths are not evenly spaced either, so neither gives the new file a step.
    const std::string why = " The STEP of nan-step.las on line 7 is \"NaN\", which is not a number, and its depths "
                            "are not evenly spaced: they lie from 1 to 1.5 M apart.";
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "interactive");
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/nan-step.las")));
        state.quietMode = quiet;
        dialogs.clearCalls();
        const std::string out = dir.file("nan-step-out.las");
        EXPECT_TRUE(run(out).cancelled());
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].title, kInvalidStepTitle);
        EXPECT_EQ(dialogs.calls()[0].text,
                  part + why + (quiet ? " " + std::string(kStepOnTheCommandLineText) : std::string()));
        EXPECT_FALSE(std::filesystem::exists(out));
        state.quietMode = false;
    }
}

TEST_F(InputNotes, ADepthRangeThatWouldNotFitInMemoryIsRefusedBeforeAnythingIsRead)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
    setPrd(prdRow::From, "0");
    setPrd(prdRow::To, "1000000");
    setPrd(prdRow::SampleRate, "0.01");
    state.dataMatrix.redim(0, 0);
    dialogs.clearCalls();
    const std::string out = dir.file("huge.las");
    // 100,000,001 rows of 1 channel and the depths take 1.5 GB (the input curve holds only the
    // rows of its own data); let 1 GB be free.
    CombineServices limited = services();
    limited.memoryLimit = std::uint64_t(1) << 30;
    needTvd = false;
    const core::Result r = doitmastnew(limited, *editor, out, false, needTvd);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.message, "The new file's depths from 0 to 1000000 M at a step of 0.01 M make 100000001 rows, which "
                         "for 1 input curve and 1 new channel need 1.5 GB of memory; the machine has 1.0 GB "
                         "available. Choose a shorter depth range or a larger step.");
    EXPECT_EQ(state.dataMatrix.rowCount(), 1) << "the sample array was never made";
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(InputNotes, TheMemoryARunNeedsCountsEachInputCurveOverTheRowsOfItsOwnDataOnly)
{
    // A splice of two short pieces onto a grid of 100,000,001 rows: the pieces' four curves hold
    // a few rows each; the two channels made from them and the depths hold every row, 2.2 GB.
    loadSpliceInputs();
    splice();
    setPrd(prdRow::From, "0");
    setPrd(prdRow::To, "1000000");
    setPrd(prdRow::SampleRate, "0.01");
    state.dataMatrix.redim(0, 0);
    dialogs.clearCalls();
    const std::string out = dir.file("huge-splice.las");
    CombineServices limited = services();
    limited.memoryLimit = std::uint64_t(1) << 30;
    needTvd = false;
    const core::Result r = doitmastnew(limited, *editor, out, false, needTvd);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.message, "The new file's depths from 0 to 1000000 FT at a step of 0.01 FT make 100000001 rows, "
                         "which for 4 input curves and 2 new channels need 2.2 GB of memory; the machine has 1.0 GB "
                         "available. Choose a shorter depth range or a larger step.");
    EXPECT_EQ(state.dataMatrix.rowCount(), 1) << "the sample array was never made";
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace corvalet::engine::test

// The frame of the combine run and the gathering of the inputs: settings and their checks, the
// result codes, cancel and refusal, the gathered sample array, the gap and limit treatment, and
// bad input that fails the run with one message and leaves no file.
#include "CombineTestSupport.h"

#include "engine/NullFill.h"

#include "manipulate/Editor.h"
#include "platform/Log.h"

namespace corvalet::engine::test {
namespace {

namespace MsgResult = platform::MsgResult;
using CombineRun = CombineFixture;

// Copies one channel into a vector, reading rows 1 through rowUpper(), so the matrix rows are
// 1-based and the channel index comes first in the call operator.
std::vector<double> channelRows(const core::SampleMatrix& m, int c)
{
    std::vector<double> out;
    for (int r = 1; r <= m.rowUpper(); ++r)
        out.push_back(m(c, r));
    return out;
}

// The size is asserted first so that a length mismatch stops the check before any row is indexed.
// A NULL row must match N exactly, while a real value only has to fall within 1e-9. The trace
// names rows from 1 so they line up with the matrix rows.
void expectRows(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1);
        if (expected[i] == N)
            EXPECT_EQ(actual[i], N);
        else
            EXPECT_NEAR(actual[i], expected[i], 1e-9);
    }
}

// Counts the recorded dialog calls whose title matches exactly. The tests use it to show that a
// question was asked once, or was never asked.
int callsTitled(const platform::ScriptedDialogs& dialogs, const std::string& title)
{
    int n = 0;
    for (const platform::DialogCall& call : dialogs.calls())
        n += call.title == title ? 1 : 0;
    return n;
}

// True as soon as any recorded dialog carries the run-failed title. Refusals and cancels are
// expected to leave it false.
bool anyErrorBox(const platform::ScriptedDialogs& dialogs)
{
    for (const platform::DialogCall& call : dialogs.calls())
        if (call.title == kRunFailedTitle)
            return true;
    return false;
}

TEST(DepthLimitFromText, OperatorsBoundTheDepthByTheHeaderFilesData)
{
    // Each case pairs a limit text with the depth it should give when the second and third
    // arguments are 2000 and 1000.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1200", 1200},   {"=1200", 1200},  {" 950.5 ", 950.5}, {">=1200", 1200}, {"=>1200", 1200}, {">1200", 1200},
        {">=900", 1000},  {">=2500", 2000}, {">", 1000},        {"<=1500", 1500}, {"=<1500", 1500}, {"<1500", 1500},
        {"<=2500", 2000}, {"<", 2000},      {"<=", 2000},       {"", 0},
    };
    // With an operator, the number is held inside 1000..2000, so ">=900" gives 1000 and "<=2500"
    // gives 2000. A lone ">" gives 1000, a lone "<" or "<=" gives 2000, and empty text gives 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(depthLimitFromText(c.text, 2000, 1000), c.expected);
    }
}

TEST(StepDecimals, TheDigitsTheStepNeeds)
{
    // Trailing digits decide the count: 0.125 needs 3 decimals, 0.0833 and 0.1524 need 4, and a
    // whole step of 1 needs none.
    EXPECT_EQ(stepDecimals(0.5), 1);
    EXPECT_EQ(stepDecimals(0.125), 3);
    EXPECT_EQ(stepDecimals(0.0833), 4);
    EXPECT_EQ(stepDecimals(1), 0);
    EXPECT_EQ(stepDecimals(0.1524), 4);
}

TEST_F(CombineRun, TheGatheredArrayHoldsEveryInputOnTheNewGridLastRowIncluded)
{
    // Two inputs are loaded and spliced before gathering, so the new grid spans both. The first
    // input covers rows 1..6 and the second starts at row 7, which is 1003.
    loadSpliceInputs();
    splice();
    ASSERT_TRUE(gather().ok());
    const core::SampleMatrix& m = state.dataMatrix;
    ASSERT_EQ(m.channelCount(), 4) << "two curves of each input";
    // (1006 - 1000) / 0.5 + 1 gives 13 rows.
    ASSERT_EQ(m.rowUpper(), 13) << "1000 to 1006 at 0.5";
    // Input 1, unwrapped at the new step, NULL Fill "None": its gap stays.
    expectRows(channelRows(m, 0), {45.12, 47.8, N, 52.25, 60, 58.125, N, N, N, N, N, N, N});
    // Channels 0 and 1 belong to the first input. Below its last depth of 1002.5, which is row 6,
    // every row is NULL.
    expectRows(channelRows(m, 1), {2.351, 2.362, 2.37, 2.415, 2.44, 2.438, N, N, N, N, N, N, N});
    // Input 2, wrapped at a coarser step: the rows between its samples filled Linear without
    // asking; its own NULL -9999 at 1004 is a sample of its own, not a gap, and no value is made up
    // around it.
    expectRows(channelRows(m, 2), {N, N, N, N, N, N, 62, 66, 70, 68, 66, 65, 64});
    // The second input steps by 1 ft, with samples at 1003, 1004, 1005 and 1006. Channel 2 gets
    // the midpoint 66 at 1003.5 from (62 + 70) / 2. Channel 3 has its own NULL at 1004, row 9, so
    // rows 8 and 10 next to it stay NULL. Only 1005.5 is filled, as 2.5.
    expectRows(channelRows(m, 3), {N, N, N, N, N, N, 2.45, N, N, N, 2.51, 2.5, 2.49});
    // The fill between the wrapped input's samples happens without the fill-in-samples question.
    EXPECT_EQ(callsTitled(dialogs, std::string(fillInSamplesTitle)), 0);
    // The curve records know their channels and intervals.
    EXPECT_TRUE(state.curveInfo[1][1].selected);
    EXPECT_EQ(state.curveInfo[1][2].outChannel, 3);
    EXPECT_FLOAT_EQ(state.curveInfo[1][1].fromDepth, 1003);
    EXPECT_FLOAT_EQ(state.curveInfo[1][1].toDepth, 1006);
}

TEST_F(CombineRun, AnAveragedInputFillsTheLastRowToo)
{
    open();
    // A single input is gathered at a 1 ft step over the 6-row, 0.5 ft data, which gives rows
    // 1000, 1001 and 1002.
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    setPrd(prdRow::SampleRate, "1");
    setPrd(prdRow::From, "1000");
    setPrd(prdRow::To, "1002");
    ASSERT_TRUE(gather().ok());
    // Means of two input rows each, a NULL left out of its mean.
    expectRows(channelRows(state.dataMatrix, 0), {45.12, 47.8, 56.125});
    // Row 1001 averages the input rows at 1000.5 and 1001. For GR, the NULL at 1001 drops out and
    // leaves 47.8. Row 1002 averages 1001.5 and 1002, giving 56.125. Row 1000 has no row above it,
    // so it keeps 45.12 and 2.351 unchanged.
    expectRows(channelRows(state.dataMatrix, 1), {2.351, (2.362 + 2.37) / 2, (2.415 + 2.44) / 2});
}

TEST_F(CombineRun, ASameStepInputKeepsItsGapsWithNoneAndFillsThemWithLinear)
{
    // The editor is reopened for each technique, so no setting carries over from one pass to the
    // next.
    for (const char* technique : {"None", "Linear", "Flat Top"}) {
        SCOPED_TRACE(technique);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
        setPrd(prdRow::NullFill, technique);
        ASSERT_TRUE(gather().ok());
        // The gap at 1001 lies between 47.8 and 52.25. None keeps the NULL, Linear gives the
        // midpoint 50.025, and Flat Top repeats the value above it.
        const double filled = std::string(technique) == "None"     ? N
                              : std::string(technique) == "Linear" ? (47.8 + 52.25) / 2
                                                                   : 47.8;
        expectRows(channelRows(state.dataMatrix, 0), {45.12, 47.8, filled, 52.25, 60, 58.125});
    }
}

TEST_F(CombineRun, AnIrregularInputAsksFillInSamplesOnce)
{
    // The question must be asked exactly once whichever way it is answered, and only the sample
    // array differs between the two answers.
    for (const int answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer);
        open();
        dialogs.clearCalls();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/irregular.las")));
        setPrd(prdRow::SampleRate, "0.5");
        dialogs.answerMsg(answer);
        ASSERT_TRUE(gather().ok());
        ASSERT_EQ(callsTitled(dialogs, std::string(fillInSamplesTitle)), 1);
        for (const platform::DialogCall& call : dialogs.calls()) {
            if (call.title == fillInSamplesTitle) {
                // The question text names the input file and the new step.
                EXPECT_EQ(call.text, fillInSamplesText("irregular.las", 0.5));
            }
        }
        // Samples at 1000, 1000.5, 1001.5 and 1003, each on its nearest row.
        if (answer == MsgResult::No)
            expectRows(channelRows(state.dataMatrix, 0), {40, 42, N, 46, N, N, 52});
        else
            expectRows(channelRows(state.dataMatrix, 0), {40, 42, 44, 46, 48, 50, 52});
    }
}

TEST_F(CombineRun, AFromAboveTheNewStartClearsOnlyTheRowsOutsideTheLimits)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    // GR limited to 900 .. 1001.5: the start lies above the new file's 1000.
    edit(srdRow::from(0), 1, "900");
    edit(srdRow::to(0), 1, "1001.5");
    setPrd(prdRow::NullFill, "Linear");
    ASSERT_TRUE(gather().ok());
    // Rows 1002 and 1002.5 lie past the 1001.5 limit and are cleared even though Linear is set.
    // The gap at 1001, which lies inside the limit, is still filled. RHOB has no limit and keeps
    // every row.
    expectRows(channelRows(state.dataMatrix, 0), {45.12, 47.8, 50.025, 52.25, N, N});
    expectRows(channelRows(state.dataMatrix, 1), {2.351, 2.362, 2.37, 2.415, 2.44, 2.438});
    const std::string out = dir.file("limited.las");
    ASSERT_TRUE(run(out).ok());
    const ReadBack back = readBack(out, 2);
    // Reading the written file back gives the same GR column, so the limit survives into the
    // output.
    expectRows(channelRows(back.samples, 0), {45.12, 47.8, 50.025, 52.25, N, N});
}

TEST_F(CombineRun, OnlyTheFirstInputIsReadWhenAsked)
{
    loadSpliceInputs();
    splice();
    // Passing true gathers only the first input. The second input's channel 2 stays NULL on all 13
    // rows.
    ASSERT_TRUE(gather(true).ok());
    expectRows(channelRows(state.dataMatrix, 2), std::vector<double>(13, N));
    // Row 3 is the first input's own gap at 1001, which None leaves NULL.
    EXPECT_EQ(state.dataMatrix(0, 3), N);
}

TEST_F(CombineRun, ADepthOffsetMovesACurveByWholeRows)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    // The offset of a curve record moves its samples; the run keeps it while it prepares the
    // records.
    state.curveInfo[0][1].depthOffset = 1.0f;
    ASSERT_TRUE(gather().ok());
    // Each GR sample moves two rows down: 45.12 moves from row 1 to row 3, and the gap moves from
    // row 3 to row 5. The last two input samples fall past row 6 and are lost.
    expectRows(channelRows(state.dataMatrix, 0), {N, N, 45.12, 47.8, N, 52.25});
    state.curveInfo[0][1].depthOffset = -0.5f;
    ASSERT_TRUE(gather().ok());
    // An offset of -0.5 moves the samples one row up. The sample at 1000 would land at 999.5,
    // above row 1, and is dropped. Row 6 is left NULL.
    expectRows(channelRows(state.dataMatrix, 0), {47.8, N, 52.25, 60, 58.125, N});
}

TEST_F(CombineRun, ADepthOffsetMovesSamplesPastTheRowsOfTheInputsData)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    // The new file runs 1.5 ft deeper than the data, and GR, which feeds it down to its end,
    // moves 1.5 ft (three rows) down: its last sample lands on the last row, below any row the
    // input's own depths reach.
    setPrd(prdRow::To, "1004");
    edit(srdRow::to(0), 1, "1004");
    state.curveInfo[0][1].depthOffset = 1.5f;
    ASSERT_TRUE(gather().ok());
    // 1.5 ft is three rows, so 58.125 from 1002.5 lands on row 9 at 1004. That depth is one the
    // input never reached. RHOB has no offset and stays NULL past 1002.5.
    expectRows(channelRows(state.dataMatrix, 0), {N, N, N, 45.12, 47.8, N, 52.25, 60, 58.125});
    expectRows(channelRows(state.dataMatrix, 1), {2.351, 2.362, 2.37, 2.415, 2.44, 2.438, N, N, N});
    const std::string out = dir.file("offset-deeper.las");
    ASSERT_TRUE(run(out).ok());
    // In sampleAt, column 2 is GR and column 3 is RHOB. 1002.5 carries the input's NULL from 1001,
    // written as -999.25.
    EXPECT_EQ(sampleAt(out, 1004, 2), 58.125);
    EXPECT_EQ(sampleAt(out, 1003, 2), 52.25);
    EXPECT_EQ(sampleAt(out, 1002.5, 2), -999.25);
    expectCheckerClean(out);
}

TEST_F(CombineRun, FlatTopFillsACurveDownToTheEndOfItsIntervalBelowTheInputsData)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    // The data end at 1002.5; GR is limited to 1004, RHOB is not limited at all.
    setPrd(prdRow::To, "1005");
    setPrd(prdRow::NullFill, "Flat Top");
    edit(srdRow::to(0), 1, "1004");
    edit(srdRow::to(0), 2, "");
    ASSERT_TRUE(gather().ok());
    // Flat Top fills the gap at 1001 with 47.8 and repeats 58.125 down to GR's 1004 limit. The two
    // rows below the limit stay NULL.
    expectRows(channelRows(state.dataMatrix, 0), {45.12, 47.8, 47.8, 52.25, 60, 58.125, 58.125, 58.125, 58.125, N, N});
    expectRows(channelRows(state.dataMatrix, 1),
               {2.351, 2.362, 2.37, 2.415, 2.44, 2.438, 2.438, 2.438, 2.438, 2.438, 2.438});
    const std::string out = dir.file("flat-top-deeper.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(sampleAt(out, 1004, 2), 58.125);
    EXPECT_EQ(sampleAt(out, 1004.5, 2), -999.25);
    EXPECT_EQ(sampleAt(out, 1005, 3), 2.438);
    expectCheckerClean(out);
}

TEST_F(CombineRun, ASampleBeyondTheFirstAndLastDepthOfItsInputStillGoesOnItsRow)
{
    open();
    // The data begin at 1000 and end at 1001.5, but one step in between lies at 1004.
    std::string text = core::test::readFile(fixture("engine/upper-run.las"));
    text = text.substr(0, text.find("~A"));
    // The third data line is out of order at 1004, between 1000.5 and 1001. The file's first and
    // last depths therefore do not bound its samples.
    text += "~A\r\n 1000.0000   45.0000    2.3500\r\n 1000.5000   46.0000    2.3600\r\n"
            " 1004.0000   47.0000    2.3700\r\n 1001.0000   48.0000    2.3800\r\n 1001.5000   49.0000    2.3900\r\n";
    const std::string path = dir.file("stray-step.las");
    core::test::writeFile(path, text);
    ASSERT_TRUE(editor->loadSlot(0, path));
    setPrd(prdRow::From, "1000");
    setPrd(prdRow::To, "1005");
    edit(srdRow::to(0), 1, "1005");
    ASSERT_TRUE(gather().ok());
    // Each sample is placed by its own depth. Rows 1..4 hold 1000..1001.5, and the value 47 lands
    // on row 9, since 1000 + 0.5 * 8 = 1004.
    expectRows(channelRows(state.dataMatrix, 0), {45, 46, 48, 49, N, N, N, N, 47, N, N});
    const std::string out = dir.file("stray-step-out.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(sampleAt(out, 1004, 2), 47);
    EXPECT_EQ(sampleAt(out, 1001.5, 2), 49);
}

// Two pieces of one well, 2,000 steps of 0.5 ft each, the second below the first.
std::string longPiece(double strt, int steps)
{
    // STOP is the last step's depth, strt + 0.5 * (steps - 1). For 1000 and 2000 steps that is
    // 1999.5.
    std::string text = "~VERSION INFORMATION\r\n VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
                       " WRAP.    NO : ONE LINE PER DEPTH STEP\r\n~WELL INFORMATION\r\n";
    text += " STRT.FT  " + platform::formatMask(strt, "0.0000") + " : START DEPTH\r\n";
    text += " STOP.FT  " + platform::formatMask(strt + 0.5 * (steps - 1), "0.0000") + " : STOP DEPTH\r\n";
    text += " STEP.FT  0.5000 : STEP\r\n NULL.  -999.2500 : NULL VALUE\r\n COMP.  NORTHWIND RESOURCES : COMPANY\r\n"
            " WELL.  NORTHWIND 7-22 : WELL\r\n FLD .  HARROW FLATS : FIELD\r\n LOC .  07-22-031-12W4 : LOCATION\r\n"
            " SRVC.  KESTREL WIRELINE : SERVICE COMPANY\r\n DATE.  14-MAR-2026 : LOG DATE\r\n"
            " UWI .  100072203112W400 : UNIQUE WELL ID\r\n~CURVE INFORMATION\r\n DEPT.FT : DEPTH\r\n"
            " GR  .GAPI : GAMMA RAY\r\n RHOB.G/C3 : BULK DENSITY\r\n~A\r\n";
    // GR is depth / 10 and RHOB is 2 + (depth - 1000) / 5000, so any row's expected value follows
    // from its depth alone.
    for (int i = 0; i < steps; ++i) {
        const double depth = strt + 0.5 * i;
        text += platform::formatMask(depth, "0.0000") + " " + platform::formatMask(depth / 10, "0.0000") + " " +
                platform::formatMask(2 + (depth - 1000) / 5000, "0.0000") + "\r\n";
    }
    return text;
}

TEST_F(CombineRun, ASpliceHoldsEachInputOverItsOwnDepthsOnlyAndGivesItBackOnceItsChannelsAreBuilt)
{
    open();
    const std::string upper = dir.file("long-upper.las");
    const std::string lower = dir.file("long-lower.las");
    // The lower piece starts at 2000, one step below the upper piece's 1999.5, so the two meet
    // with no gap or overlap.
    core::test::writeFile(upper, longPiece(1000, 2000));
    core::test::writeFile(lower, longPiece(2000, 2000));
    ASSERT_TRUE(editor->loadSlot(0, upper));
    ASSERT_TRUE(editor->loadSlot(1, lower));
    splice();
    ASSERT_TRUE(gather().ok());
    const core::SampleMatrix& m = state.dataMatrix;
    ASSERT_EQ(m.channelCount(), 4);
    // (2999.5 - 1000) / 0.5 + 1 gives 4000 rows.
    ASSERT_EQ(m.rowUpper(), 4000) << "1000 to 2999.5 ft at 0.5";
    // Each input's curves hold its own 2,000 rows, a few more for the rounding of its depths:
    // not the 4,000 rows of the new file.
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // Each channel stores only about its own input's 2000 rows, with a margin of up to six for
        // the rounding of depths. It does not store all 4000 rows of the grid.
        EXPECT_LE(m.heldRowCount(c), 2000 + 6);
        EXPECT_GE(m.heldRowCount(c), 2000);
    }
    EXPECT_EQ(m(0, 1), 100);
    // Row 2000 is 1999.5, the upper piece's last depth, so GR there is 199.95. Row 2001 is 2000,
    // where only the lower piece has data.
    EXPECT_EQ(m(0, 2000), 199.95);
    EXPECT_EQ(m(0, 2001), N);
    EXPECT_EQ(m(2, 2000), N);
    EXPECT_EQ(m(2, 2001), 200);
    // Row 4000 is 2999.5, and 2 + 1999.5 / 5000 gives 2.3999.
    EXPECT_EQ(m(3, 4000), 2.3999);

    const std::string out = dir.file("long-splice.las");
    ASSERT_TRUE(run(out).ok());
    // After a full run no channel still holds input rows.
    EXPECT_EQ(state.dataMatrix.heldSamples(), 0u) << "every input curve was given back";
    const ReadBack back = readBack(out, 2);
    ASSERT_EQ(back.samples.rowUpper(), 4000);
    for (int r = 1; r <= 4000; ++r) {
        const double depth = 1000 + 0.5 * (r - 1);
        // Every row of the written file is checked against the formula from its depth.
        ASSERT_NEAR(back.samples(0, r), depth / 10, 1e-9) << depth;
        ASSERT_NEAR(back.samples(1, r), 2 + (depth - 1000) / 5000, 1e-9) << depth;
    }
    expectCheckerClean(out);
}

// ----------------------------------------------------------------- checks and exits

TEST_F(CombineRun, AStepOfZeroIsRefusedWithItsMessageAndNoErrorBox)
{
    // A step of 0 counts as a refusal and not a failure. The outcome is Cancelled, one critical
    // notice is shown even on an unattended run, and no run-failed box appears.
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
    setPrd(prdRow::SampleRate, "0");
    const std::string out = dir.file("zero.las");
    const core::Result r = run(out);
    EXPECT_EQ(r.outcome, core::Outcome::Cancelled);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, kInvalidStepTitle);
    EXPECT_EQ(dialogs.calls()[0].text, kInvalidStepText);
    EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::Critical);
    EXPECT_EQ(dialogs.calls()[0].kind, platform::DialogKind::Notify) << "an unattended run tells it too";
    // The bad step is cleared from the settings grid, and the editor returns to the Properties
    // tab.
    EXPECT_EQ(settingsGrid().text(prdRow::SampleRate, kPrdSettingCol), "");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(state.userCancelled);
    EXPECT_EQ(editor->tabb().currentTab(), manipulate::editorTab::Properties);
}

TEST_F(CombineRun, TooFewDecimalsForTheStepAskAndOkWritesThemBack)
{
    // Both answers to the same question are checked in one loop. The output is removed before each
    // pass, so the existence check only reflects that pass.
    for (const int answer : {MsgResult::Cancel, MsgResult::Ok}) {
        SCOPED_TRACE(answer);
        open();
        dialogs.clearCalls();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
        // A step of 0.125 needs three decimals, which is one more than the two set.
        state.dataDecimals = 2;
        setPrd(prdRow::SampleRate, "0.125");
        dialogs.answerMsg(answer);
        const std::string out = dir.file("decimals.las");
        std::filesystem::remove(out);
        const core::Result r = run(out);
        ASSERT_GE(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].title, kFormatTooNarrowTitle);
        EXPECT_EQ(dialogs.calls()[0].text, decimalsTooFewText(2, 0.125));
        // The question offers OK and Cancel, and no run-failed box appears with either answer.
        EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::OkCancel + platform::MsgStyle::Critical);
        EXPECT_FALSE(anyErrorBox(dialogs));
        if (answer == MsgResult::Cancel) {
            EXPECT_EQ(r.outcome, core::Outcome::Cancelled);
            EXPECT_FALSE(std::filesystem::exists(out));
            // Cancel leaves no file and keeps the decimals setting at 2.
            EXPECT_EQ(state.dataDecimals, 2);
        } else {
            EXPECT_TRUE(r.ok()) << r.describe();
            EXPECT_EQ(state.dataDecimals, 3);
            EXPECT_EQ(settingsGrid().text(prdRow::DataDecimals, kPrdSettingCol), "3");
            // OK raises the decimals to 3 in the state and in the grid, and the last data line is
            // written with three decimals.
            EXPECT_EQ(fileLines(out).back(), "  1002.500    58.125     2.438");
        }
    }
}

TEST_F(CombineRun, AColumnTooNarrowForTheDepthsAsksAndOkWidensIt)
{
    for (const int answer : {MsgResult::Cancel, MsgResult::Ok}) {
        SCOPED_TRACE(answer);
        open();
        dialogs.clearCalls();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
        // A width of 8 is too narrow for the depths, which need four decimals.
        state.dataWidth = 8;
        dialogs.answerMsg(answer);
        const std::string out = dir.file("width.las");
        std::filesystem::remove(out);
        const core::Result r = run(out);
        ASSERT_GE(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].title, kFormatTooNarrowTitle);
        // "1002.5000" needs nine characters and a blank.
        EXPECT_EQ(dialogs.calls()[0].text, widthTooNarrowText(10, 4));
        if (answer == MsgResult::Cancel) {
            EXPECT_EQ(r.outcome, core::Outcome::Cancelled);
            EXPECT_FALSE(std::filesystem::exists(out));
        } else {
            EXPECT_TRUE(r.ok());
            // OK writes both the width of 10 and the decimals of 4 back into the settings grid.
            EXPECT_EQ(state.dataWidth, 10);
            EXPECT_EQ(settingsGrid().text(prdRow::DataWidth, kPrdSettingCol), "10");
            EXPECT_EQ(settingsGrid().text(prdRow::DataDecimals, kPrdSettingCol), "4");
        }
        EXPECT_FALSE(anyErrorBox(dialogs));
    }
}

TEST_F(CombineRun, ACancelLeavesNoFileAndAnEarlierFileUntouchedWithoutAnErrorBox)
{
    loadSpliceInputs();
    splice();
    const std::string out = dir.file("cancelled.las");
    // An existing file at the output path must keep its contents when the run is cancelled.
    core::test::writeFile(out, "an earlier file");
    CancellingPump cancelling(state);
    // The run is given a pump that cancels, and the test expects the pump to have been called at
    // least once.
    const core::Result r = run(out, cancelling);
    EXPECT_EQ(r.outcome, core::Outcome::Cancelled);
    EXPECT_GE(cancelling.calls, 1);
    EXPECT_EQ(core::test::readFile(out), "an earlier file");
    EXPECT_FALSE(anyErrorBox(dialogs));
    // The three entries are the two inputs and the earlier file, so no temporary file is left
    // behind.
    EXPECT_EQ(dir.entryCount(), 3) << "the two inputs and the earlier file, no temporary file";
}

TEST_F(CombineRun, ACancelWhileTheDataAreWrittenLeavesNoFile)
{
    loadSpliceInputs();
    splice();
    const std::string out = dir.file("late-cancel.las");
    CancellingPump cancelling(state);
    // With the fourth call to the event loop the cancel falls during the writing of the data
    // section. Even then, neither the output file nor a leftover file remains.
    cancelling.cancelAt = 4; // after the phases before the ~A section let the event loop run
    const core::Result r = run(out, cancelling);
    EXPECT_EQ(r.outcome, core::Outcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(dir.entryCount(), 2);
}

TEST_F(CombineRun, ANewFileNeverTakesThePlaceOfAnInput)
{
    loadSpliceInputs();
    splice();
    const std::string input = state.fileInfo[0].filePath;
    const std::string before = core::test::readFile(input);
    // An output path equal to a loaded input is refused as Cancelled before anything is written.
    // The input's bytes stay the same, and the last dialog shown is the duplicate-name one.
    const core::Result r = run(input);
    EXPECT_EQ(r.outcome, core::Outcome::Cancelled);
    EXPECT_EQ(core::test::readFile(input), before);
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_EQ(dialogs.calls().back().title, kDuplicateNameTitle);
}

TEST_F(CombineRun, TheProgressEndsOnTheAsciiSection)
{
    loadSpliceInputs();
    splice();
    ASSERT_TRUE(run(dir.file("progress.las")).ok());
    // A completed run leaves the last phase's text and a fraction of 1.0 in the state.
    EXPECT_EQ(state.progressText, "Writing ~Ascii section ...");
    EXPECT_FLOAT_EQ(state.progressFraction, 1.0f);
    // The busy pointer must be fully released, so its depth is back to 0.
    EXPECT_EQ(pointer.depth(), 0) << "the pointer is normal again";
}

// Each phase shows its own text while the event loop runs: the texts the user sees, in turn.
TEST_F(CombineRun, TheProgressNamesEachPhaseInTurn)
{
    // Records the progress the state holds at each event-loop call. A text is only recorded when
    // it differs from the one before it, and every fraction is kept.
    class RecordingPump final : public platform::EventPump {
    public:
        explicit RecordingPump(const core::AppState& state) : m_state(state) { }
        void doEvents() override
        {
            if (seen.empty() || seen.back() != m_state.progressText)
                seen.push_back(m_state.progressText);
            fractions.push_back(m_state.progressFraction);
        }
        std::vector<std::string> seen;
        std::vector<float> fractions;

    private:
        const core::AppState& m_state;
    };
    loadSpliceInputs();
    splice();
    RecordingPump recording(state);
    ASSERT_TRUE(run(dir.file("phases.las"), recording).ok());
    const std::vector<std::string> phases{"Reading upper-run.las into array...", "Reading lower-run.las into array...",
                                          "Null filling as required...",
                                          "Applying curve functions and unit conversions ..."};
    // Each search starts from the previous match, so the phases must appear in the listed order.
    // Once one phase is missing, every later phase fails too.
    auto at = recording.seen.begin();
    for (const std::string& phase : phases) {
        SCOPED_TRACE(phase);
        at = std::find(at, recording.seen.end(), phase);
        EXPECT_NE(at, recording.seen.end()) << "seen in this order";
    }
    // No phase may report a fraction outside 0..1.
    for (const float f : recording.fractions) {
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(state.progressText, "Writing ~Ascii section ...");
}

// ----------------------------------------------------------------- bad input

// Loading refuses a file whose broken lines its analysis sees, so the run meets them only in a
// file changed after it was loaded: the good upper run is loaded, then the broken copy (the same
// header) takes its place.
std::string loadThenBreak(manipulate::Editor& editor, core::test::ScratchDir& dir, const std::string& broken)
{
    // The broken file's bytes are read first, then the good upper run is copied to a scratch path
    // and loaded there. The broken bytes are written over that file only after loading succeeds,
    // so loading never sees them.
    const std::string bytes = core::test::readFile(broken);
    const std::string path = dir.file("changed-" + std::filesystem::path(broken).filename().string());
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/engine/upper-run.las", path,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(editor.loadSlot(0, path));
    core::test::writeFile(path, bytes);
    return path;
}

TEST_F(CombineRun, BadInputFailsTheRunWithOneMessageNamingTheFileAndLine)
{
    // Each case gives a fixture, a part of the failing file's name, and the line where the failure
    // is expected.
    const struct {
        const char* fixture;
        const char* message; // a part of the text
        int line;            // 0: no line
        int number;
    } cases[] = {
        {"engine/too-few-values.las", "too-few-values.las", 30, 62},
        {"engine/not-a-number.las", "not-a-number.las", 30, 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        open();
        dialogs.clearCalls();
        // Dialogs are cleared again after loading, so the single dialog that is counted comes from
        // the run.
        loadThenBreak(*editor, dir, fixture(c.fixture));
        dialogs.clearCalls();
        const std::string out = dir.file("bad-out.las");
        const core::Result r = run(out);
        EXPECT_EQ(r.outcome, core::Outcome::Failed);
        // The failing file is reported in the result, the message in the dialog is built from that
        // result, and the dialog mentions the line.
        EXPECT_NE(r.file.find(c.message), std::string::npos) << r.describe();
        EXPECT_EQ(r.line, c.line) << r.describe();
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].title, kRunFailedTitle);
        EXPECT_EQ(dialogs.calls()[0].text, runErrorText(r));
        EXPECT_NE(dialogs.calls()[0].text.find("line " + std::to_string(c.line)), std::string::npos);
        // What went wrong in words: never the routine's name or an error number.
        for (const char* internal : {"doitmastnew", "#="})
            EXPECT_EQ(dialogs.calls()[0].text.find(internal), std::string::npos) << dialogs.calls()[0].text;
        // A failed run leaves no output file and returns the editor to the Properties tab.
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(editor->tabb().currentTab(), manipulate::editorTab::Properties);
    }
}

// The wrapped input: its data lose their order when a line goes missing after loading, and a
// record whose lines per step were never found is refused rather than read in a loop.
TEST_F(CombineRun, BadWrappedInputFailsTheRunWithOneMessageNamingTheFileAndLine)
{
    const struct {
        const char* name;
        // The two flags break the second, wrapped input in different ways: one after loading and
        // one in the record itself.
        bool dropLine;       // the value line of the second step is gone from the file
        bool noLinesPerStep; // the record knows no lines per step
        const char* message; // a part of the text
        int line;
    } cases[] = {
        {"a line missing", true, false, "has 2 of the 3 values", 25},
        {"lines per step unknown", false, true, "could not be found", 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadSpliceInputs();
        splice();
        const std::string lower = state.fileInfo[1].filePath;
        if (c.dropLine) {
            std::string bytes = core::test::readFile(lower);
            // This is the value line of the second step. Erasing it shifts every later value of
            // that input.
            const std::string gone = "   70.0000 -9999.0000\r\n";
            ASSERT_NE(bytes.find(gone), std::string::npos);
            bytes.erase(bytes.find(gone), gone.size());
            core::test::writeFile(lower, bytes);
        }
        // With zero lines per step, the record must be refused rather than read in a loop.
        if (c.noLinesPerStep)
            state.fileInfo[1].linesPerStep = 0;
        dialogs.clearCalls();
        const std::string out = dir.file("bad-wrapped-out.las");
        const core::Result r = run(out);
        EXPECT_EQ(r.outcome, core::Outcome::Failed);
        // The Failed outcome has the underlying value 0.
        EXPECT_EQ(static_cast<int>(r.outcome), 0);
        EXPECT_EQ(r.file, lower);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.describe();
        EXPECT_EQ(r.line, c.line) << r.describe();
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].text, runErrorText(r));
        EXPECT_NE(dialogs.calls()[0].text.find("lower-run.las"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(out));
        // No output or temporary file is left beside the two inputs.
        EXPECT_EQ(dir.entryCount(), 2) << "the two inputs and nothing else";
    }
}

TEST_F(CombineRun, AFileWhoseDataCannotBeReadIsNotLoaded)
{
    // Each of these three fixtures is refused at load, with a single dialog that names a line.
    for (const char* name : {"engine/too-few-values.las", "engine/wrap-undetermined.las", "engine/wrap-broken.las"}) {
        SCOPED_TRACE(name);
        open();
        dialogs.clearCalls();
        EXPECT_FALSE(editor->loadSlot(0, fixture(name)));
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_NE(dialogs.calls()[0].text.find("line "), std::string::npos) << dialogs.calls()[0].text;
    }
}

TEST_F(CombineRun, AnInputThatVanishedSinceLoadingFailsTheRun)
{
    loadSpliceInputs();
    splice();
    const std::string lower = state.fileInfo[1].filePath;
    // The file is removed after it has been loaded and spliced, so the run is the first step to
    // find it missing.
    std::filesystem::remove(lower);
    const std::string out = dir.file("vanished.las");
    const core::Result r = run(out);
    EXPECT_EQ(r.outcome, core::Outcome::Failed);
    // The result names the vanished input, and one dialog repeats the result's text.
    EXPECT_EQ(r.file, lower);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].text, runErrorText(r));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CombineRun, AQuietRunShowsNothingAndLogsItsFailure)
{
    // The scoped sink captures log entries for the rest of the test.
    platform::RecordingLog log;
    platform::ScopedLogSink sink(log);
    open();
    loadThenBreak(*editor, dir, fixture("engine/too-few-values.las"));
    // In quiet mode the failure shows no dialog. The last log entry still names the broken file.
    state.quietMode = true;
    const core::Result r = run(dir.file("quiet.las"));
    EXPECT_EQ(r.outcome, core::Outcome::Failed);
    EXPECT_TRUE(dialogs.calls().empty());
    ASSERT_FALSE(log.entries().empty());
    EXPECT_NE(log.entries().back().text.find("too-few-values.las"), std::string::npos);
}

} // namespace
} // namespace corvalet::engine::test

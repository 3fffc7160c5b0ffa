// The new file's step is the inputs' default (the finest of their steps) until the user chooses
// one: typed into the Sample Rate, or a filter's ~W STEP. Read at a step nobody chose, an input's
// samples never share a row (where all but the last would be lost): unattended the run stops
// with the reason and how to choose a step; at the desk the user is asked first. Before, irregular
// depths under a ~W STEP that was not theirs were resampled onto it, and most of their samples
// lost with a note.
#include "CombineTestSupport.h"

#include "engine/NullFill.h"
#include "manipulate/Editor.h"

#include <cmath>

namespace corvalet::engine::test {
namespace {

using UnchosenStep = CombineFixture;

// Why interleaved-runs.las (two runs 2 mm apart under STEP 0.0254) cannot be read at its STEP: the
// STEP on line 7, the spacings its depths have, the first line whose step would share a row (its
// second data line).
const std::string kInterleavedWhy =
    "The STEP of interleaved-runs.las on line 7 is 0.0254 M, but its depths are not evenly spaced: they lie from "
    "0.002 to 0.023 M apart. At the new file's step of 0.0254 M, depth steps of it closer together than that share "
    "a row, and only the last of them is written; the first to share one is on line 21.";

// The depths and GR samples of interleaved-runs.las.
const std::vector<std::pair<double, double>> kInterleaved{{100.000, 1}, {100.002, 2},  {100.025, 3},  {100.027, 4},
                                                          {100.050, 5}, {100.052, 6},  {100.075, 7},  {100.077, 8},
                                                          {100.100, 9}, {100.102, 10}, {100.125, 11}, {100.127, 12}};

TEST_F(UnchosenStep, IrregularDepthsAreNotResampledOntoAStepNobodyChose)
{
    // Unattended: refused with the reason and how to give a step, and nothing written.
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/interleaved-runs.las")));
    state.quietMode = true;
    dialogs.clearCalls();
    const std::string out = dir.file("interleaved-out.las");
    const core::Result refused = run(out);
    EXPECT_TRUE(refused.cancelled());
    EXPECT_EQ(refused.message, kInterleavedWhy);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, kSharedRowsTitle);
    EXPECT_EQ(dialogs.calls()[0].text, kInterleavedWhy + " " + std::string(kStepOnTheCommandLineText));
    EXPECT_FALSE(std::filesystem::exists(out));

    // At the desk the user is asked before anything is read: No leaves the run and writes nothing.
    state.quietMode = false;
    dialogs.clearCalls();
    dialogs.answerMsg(platform::MsgResult::No);
    EXPECT_TRUE(run(out).cancelled());
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, kSharedRowsTitle);
    EXPECT_EQ(dialogs.calls()[0].text, kInterleavedWhy + " " + std::string(kShareRowsQuestion));
    EXPECT_EQ(dialogs.calls()[0].style,
              platform::MsgStyle::YesNo + platform::MsgStyle::Exclamation + platform::MsgStyle::DefaultButton2);
    EXPECT_FALSE(std::filesystem::exists(out));

    // Yes reads it at that step, as asked, and the note counts what shared a row. Its samples
    // are not evenly spaced, so whether to fill the rows between them is asked as for any input
    // of a non-constant sample rate.
    dialogs.clearCalls();
    dialogs.answerMsg(platform::MsgResult::Yes);
    dialogs.answerMsg(platform::MsgResult::No);
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(dialogs.titles(),
              (std::vector<std::string>{std::string(kSharedRowsTitle), std::string(fillInSamplesTitle),
                                        std::string(kInputNotesTitle)}))
        << "asked once whether to share rows";
    EXPECT_NE(notes(dialogs).front().find("6 depth steps of interleaved-runs.las lie closer to the step before than "
                                          "the new file's step of 0.0254 M and shared their row (the last one stays)"),
              std::string::npos)
        << notes(dialogs).front();
    expectCheckerClean(out);
}

// A step the user chose leaves samples out as chosen, without a question: a Sample Rate typed, or
// a filter's ~W STEP. A step fine enough to hold every depth keeps every sample at its depth.
TEST_F(UnchosenStep, AStepTheUserChoseIsReadAsChosen)
{
    const struct {
        const char* name;
        const char* rate; // typed; "" for the filter
        bool everySample;
    } cases[] = {
        {"a coarser Sample Rate typed", "0.025", false},
        {"a Sample Rate typed that holds every depth", "0.001", true},
        {"a filter's STEP", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/interleaved-runs.las")));
        if (*c.rate) {
            setPrd(prdRow::SampleRate, c.rate);
        } else {
            const std::string filter = dir.file("step.fil");
            core::test::writeFile(filter, "~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL INFORMATION\r\n"
                                          " STEP.M 0.001 : STEP\r\n~CURVE INFORMATION\r\n DEPT.M : DEPTH\r\n"
                                          " GR.GAPI : GAMMA RAY\r\n~A\r\n");
            ASSERT_TRUE(applyFilter(filter).ok());
        }
        state.quietMode = true;
        dialogs.clearCalls();
        const std::string out = dir.file("chosen-out.las");
        std::filesystem::remove(out);
        ASSERT_TRUE(run(out).ok());
        for (const platform::DialogCall& call : dialogs.calls())
            EXPECT_NE(call.title, kSharedRowsTitle);
        if (c.everySample) {
            for (const auto& [depth, gr] : kInterleaved)
                EXPECT_DOUBLE_EQ(sampleAt(out, depth, 2), gr) << depth;
            EXPECT_TRUE(notes(dialogs).empty()) << notes(dialogs).front();
        } else {
            EXPECT_FALSE(notes(dialogs).empty()) << "what shared a row is told";
        }
        state.quietMode = false;
    }
}

// Data that follow their STEP for the steps read when the file is loaded and leave it later: the
// read finds the steps that share a row, or lie between two rows, and an unattended run stops
// before anything is written. Before, a depth between the rows was written at the nearest row
// with a note, away from its own depth.
TEST_F(UnchosenStep, StepsOffTheRowsFurtherOnStopAnUnattendedRun)
{
    const struct {
        const char* name;
        const char* tail; // lines 264 and 265
        const char* why;
    } cases[] = {
        {"sharing a row", "225.2 500\r\n225.4 501\r\n",
         "1 depth step of late.las lies closer to the step before than the new file's step of 0.5 M, so that each "
         "shares a row with the step before it and only the last of them is written; the first is on line 264, at "
         "225.2 M."},
        {"between two rows", "225.7 500\r\n226.5 501\r\n",
         "1 depth step of late.las lies between the rows of the new file's step of 0.5 M, so that each is written at "
         "the nearest row, not at its own depth; the first is on line 264, at 225.7 M."},
    };
    for (const auto& c : cases) {
        std::string text = "~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL INFORMATION\r\n"
                           " STRT.M 100.0 :\r\n STOP.M 225.0 :\r\n STEP.M 0.5 :\r\n NULL. -999.25 :\r\n"
                           "~CURVE INFORMATION\r\n DEPT.M :\r\n GR.GAPI :\r\n~A\r\n"; // the data from line 13
        for (int i = 0; i <= 250; ++i)
            text += platform::plainText(100 + 0.5 * i) + " " + std::to_string(i) + "\r\n";
        text += c.tail;
        for (const bool quiet : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? ", unattended" : ", at the desk"));
            open();
            const std::string in = dir.file("late.las");
            core::test::writeFile(in, text);
            ASSERT_TRUE(editor->loadSlot(0, in));
            state.quietMode = quiet;
            dialogs.clearCalls();
            if (!quiet)
                dialogs.answerMsg(platform::MsgResult::No);
            const std::string out = dir.file("late-out.las");
            EXPECT_TRUE(run(out).cancelled());
            EXPECT_FALSE(std::filesystem::exists(out));
            ASSERT_FALSE(dialogs.calls().empty());
            EXPECT_EQ(dialogs.calls()[0].title, kSharedRowsTitle);
            EXPECT_EQ(dialogs.calls()[0].text,
                      std::string(c.why) + " " + std::string(quiet ? kStepOnTheCommandLineText : kShareRowsQuestion));
            state.quietMode = false;
        }
    }
}

// Depths that never go on from their first share one row at any step: the unattended run stops
// with the reason and names no step to choose, for none would keep them apart.
TEST_F(UnchosenStep, DepthsThatNeverGoOnAreRefusedWithoutAStepToChoose)
{
    std::string text = "~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL INFORMATION\r\n"
                       " STRT.M 0.0 :\r\n STOP.M 1.0 :\r\n STEP.M 0.05 :\r\n NULL. -999.25 :\r\n"
                       "~CURVE INFORMATION\r\n DEPT.M :\r\n GR.GAPI :\r\n~A\r\n";
    for (int i = 0; i < 20; ++i)
        text += "0.00 " + std::to_string(i) + "\r\n";
    open();
    const std::string in = dir.file("still.las");
    core::test::writeFile(in, text);
    ASSERT_TRUE(editor->loadSlot(0, in));
    state.quietMode = true;
    dialogs.clearCalls();
    const std::string out = dir.file("still-out.las");
    const core::Result refused = run(out);
    EXPECT_TRUE(refused.cancelled());
    EXPECT_FALSE(std::filesystem::exists(out));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, kSharedRowsTitle);
    EXPECT_NE(dialogs.calls()[0].text.find("its depths never go on from its first, 0 M"), std::string::npos)
        << dialogs.calls()[0].text;
    EXPECT_EQ(dialogs.calls()[0].text, refused.message) << "no step to choose is suggested";
    state.quietMode = false;
}

// Two inputs of one step whose depths lie half a step off each other's rows: every sample of the
// second keeps a row, the one after its depth, and the move is told. Half way between two rows, a
// depth went to the even one, so every other pair shared a row and 4 of its 10 samples were lost.
TEST_F(UnchosenStep, InputsOffEachOthersRowsByHalfAStepLoseNoSample)
{
    open();
    const auto las = [](const std::string& curve, double first, int value) {
        std::string text = "~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL INFORMATION\r\n STRT.M " +
                           platform::plainText(first) + " :\r\n STOP.M " + platform::plainText(first + 4.5) +
                           " :\r\n STEP.M 0.5 :\r\n NULL. -999.25 :\r\n~CURVE INFORMATION\r\n DEPT.M :\r\n " + curve +
                           " :\r\n~A\r\n";
        for (int i = 0; i < 10; ++i)
            text += platform::plainText(first + 0.5 * i) + " " + std::to_string(value + i) + "\r\n";
        return text;
    };
    const std::string upper = dir.file("upper.las");
    const std::string lower = dir.file("lower.las");
    core::test::writeFile(upper, las("GR.GAPI", 100, 1));
    core::test::writeFile(lower, las("RHOB.G/C3", 100.25, 21));
    ASSERT_TRUE(editor->loadSlot(0, upper));
    ASSERT_TRUE(editor->loadSlot(1, lower));
    state.quietMode = true;
    dialogs.clearCalls();
    const std::string out = dir.file("halves-out.las");
    ASSERT_TRUE(run(out).ok());
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(sampleAt(out, 100 + 0.5 * i, 2), 1 + i);
        EXPECT_DOUBLE_EQ(sampleAt(out, 100.5 + 0.5 * i, 3), 21 + i) << "the sample at " << 100.25 + 0.5 * i;
    }
    EXPECT_EQ(notes(dialogs),
              std::vector<std::string>{"The depth steps of lower.las lie 0.25 M off the rows of the new "
                                       "file, from its first depth 100.25 M on the row of 100.5 M: "
                                       "each sample went to the nearest row, not to its own depth."});
    state.quietMode = false;
}

} // namespace
} // namespace corvalet::engine::test

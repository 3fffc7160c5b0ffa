/*
 * Checks how JobPacer's poll decides between yielding to the event loop, staying silent and
 * reporting a stop, and how PaceClock rations its clock reads. The yield callback counts turns,
 * reads RunState, or sets its cancel flag mid-poll. poll returns true once RunState::userCancelled
 * is set, whether before the first poll or during a yield. A yield only happens when the clock is
 * due and quiet mode is off. A share passed to poll reaches RunState::progressFraction only on a
 * turn that yields.
 */
#include "core/JobPacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace corvalet::core {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

TEST(JobPacer, YieldsWhenDueUnlessQuietAndStopsOnACancelWithoutYielding)
{
    struct Case {
        const char* what;
        bool quiet;
        bool cancelledBefore;
        milliseconds interval;
        int yields;   // after three polls
        bool stopped; // what the polls answer
    };
    // An interval of zero makes each poll due, while an hour never comes due within the three
    // polls. A cancel set beforehand makes every poll answer true with no yield at all.
    const Case cases[] = {
        {"due at every poll", false, false, milliseconds(0), 3, false},
        {"not yet due", false, false, hours(1), 0, false},
        {"quiet", true, false, milliseconds(0), 0, false},
        {"cancelled", false, true, milliseconds(0), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunState run;
        run.quietMode = c.quiet;
        run.userCancelled = c.cancelledBefore;
        int yields = 0;
        JobPacer pacer(
            run, [&] { ++yields; }, c.interval);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pacer.poll(), c.stopped);
        EXPECT_EQ(yields, c.yields);
    }
}

TEST(JobPacer, ACancelArrivingDuringTheYieldStopsThatPoll)
{
    RunState run;
    int yields = 0;
    // The callback raises the cancel flag on its second call only. The first poll yields and
    // answers false, the second yields and then answers true. The third answers true without a
    // third yield, which the count of 2 confirms.
    JobPacer pacer(
        run, [&] { run.userCancelled = ++yields == 2; }, milliseconds(0));
    EXPECT_FALSE(pacer.poll());
    EXPECT_TRUE(pacer.poll());
    EXPECT_TRUE(pacer.poll());
    EXPECT_EQ(yields, 2);
    // A loop that runs to its end regardless keeps the window alive.
    pacer.pace();
    // pace() yields even after the cancel, taking the count from 2 to 3, so a loop that ignores
    // the stop still pumps events.
    EXPECT_EQ(yields, 3);
}

TEST(JobPacer, TheShareDoneIsPublishedWhenTheEventLoopRuns)
{
    RunState run;
    float seen = -1;
    JobPacer pacer(
        run, [&] { seen = run.progressFraction; }, hours(1));
    EXPECT_FALSE(pacer.poll(0.25));
    // With an hour's interval, poll(0.25) does not yield, and the share is not written either.
    EXPECT_EQ(run.progressFraction, 0.0f) << "nothing is due yet";
    pacer.yieldAtNextPoll();
    EXPECT_FALSE(pacer.poll(0.5));
    // yieldAtNextPoll forces the next poll due. The callback reads 0.5, so the share is stored
    // before the yield runs.
    EXPECT_EQ(seen, 0.5f);
    EXPECT_FALSE(pacer.poll(0.75));
    EXPECT_EQ(seen, 0.5f) << "the next turn waits for the interval again";
}

TEST(PaceClock, LooksAtTheClockOnlyEveryFewCalls)
{
    PaceClock clock(milliseconds(0));
    clock.lookEvery(4);
    int due = 0;
    // With lookEvery(4) and a zero interval, only each fourth call reads the clock, so 12 calls
    // give 3 due answers.
    for (int i = 0; i < 12; ++i)
        due += clock.due() ? 1 : 0;
    EXPECT_EQ(due, 3);
    // dueAtNextCall makes only the very next call due: the call after it is back to counting
    // toward the fourth.
    clock.dueAtNextCall();
    EXPECT_TRUE(clock.due());
    EXPECT_FALSE(clock.due());
}

} // namespace
} // namespace corvalet::core

#pragma once
// The pace of a long loop on the user-interface thread: about every 50 ms of work it lets the
// event loop run once, so that the windows redraw and a Cancel can arrive, and it tells the loop
// when the user has cancelled. A quiet run never yields. Every long job of the program keeps
// this one pace.
#include "core/AppState.h"

#include <chrono>
#include <functional>
#include <string>

namespace corvalet::platform {
class EventPump;
}

namespace corvalet::core {

// Tells a long loop when it is due to look up from its work: once the interval has passed since
// it last was.
class PaceClock {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{50};

    explicit PaceClock(std::chrono::milliseconds interval = kInterval) : m_interval(interval), m_last(Clock::now()) { }

    // True when the interval has passed since the clock was last due (or started); the clock
    // starts over from then.
    bool due()
    {
        if (m_dueNow) {
            m_dueNow = false;
            m_calls = 0;
            m_last = Clock::now();
            return true;
        }
        if (++m_calls < m_callsPerLook)
            return false;
        m_calls = 0;
        const Clock::time_point now = Clock::now();
        if (now - m_last < m_interval)
            return false;
        m_last = now;
        return true;
    }
    // The interval starts over now.
    void restart() { m_last = Clock::now(); }
    // The next call of due() is true, however little time has passed.
    void dueAtNextCall() { m_dueNow = true; }
    // For a loop whose steps take well under a microsecond: the clock is looked at only every
    // `calls` calls of due(). Reading it costs little, but not nothing.
    void lookEvery(int calls) { m_callsPerLook = calls > 1 ? calls : 1; }

private:
    std::chrono::milliseconds m_interval;
    Clock::time_point m_last;
    int m_callsPerLook = 1;
    int m_calls = 0;
    bool m_dueNow = false;
};

class JobPacer {
public:
    static constexpr std::chrono::milliseconds kInterval = PaceClock::kInterval;

    // `yield` lets the event loop run once (empty: nothing to run, as in a headless run).
    JobPacer(RunState& run, std::function<void()> yield, std::chrono::milliseconds interval = kInterval);
    // The same with the event pump's doEvents (null: nothing to pump).
    JobPacer(RunState& run, platform::EventPump* pump, std::chrono::milliseconds interval = kInterval);

    // Cheap enough to call per step: true when the user has cancelled (and then it does not
    // yield); otherwise it lets the event loop run once the interval has passed since it last ran.
    bool poll()
    {
        return pollWith([] {});
    }
    // The same, and when the event loop is due the share done goes to progressFraction first.
    bool poll(double fractionDone)
    {
        return pollWith([this, fractionDone] { m_run.progressFraction = static_cast<float>(fractionDone); });
    }
    // The same; `beforeYield` runs just before the event loop does (to publish progress), also in
    // a quiet run.
    template<class BeforeYield> bool pollWith(BeforeYield&& beforeYield)
    {
        if (m_run.userCancelled)
            return true;
        if (!m_clock.due())
            return false;
        beforeYield();
        return yieldNow();
    }
    // Lets the event loop run when it is due, cancelled or not: for a loop that runs to its end.
    void pace()
    {
        if (m_clock.due())
            yieldNow();
    }
    // Lets the event loop run now (unless quiet); true when the user has cancelled.
    bool yieldNow();
    [[nodiscard]] bool cancelled() const { return m_run.userCancelled; }

    // See PaceClock::lookEvery.
    void lookEvery(int calls) { m_clock.lookEvery(calls); }
    // The next poll (or pace) yields, however little time has passed: a job shows itself at once.
    void yieldAtNextPoll() { m_clock.dueAtNextCall(); }

    // progressText and progressFraction (clamped to 0..1).
    void publish(std::string text, double fraction);

    // A poll hook for routines that take one (true: stop).
    [[nodiscard]] std::function<bool()> pollHook()
    {
        return [this] { return poll(); };
    }

private:
    RunState& m_run;
    std::function<void()> m_yield;
    PaceClock m_clock;
};

} // namespace corvalet::core

#include "core/JobPacer.h"

#include "platform/EventPump.h"

#include <algorithm>

namespace corvalet::core {

JobPacer::JobPacer(RunState& run, std::function<void()> yield, std::chrono::milliseconds interval)
    : m_run(run), m_yield(std::move(yield)), m_clock(interval)
{
}

JobPacer::JobPacer(RunState& run, platform::EventPump* pump, std::chrono::milliseconds interval)
    : JobPacer(run, pump ? std::function<void()>([pump] { pump->doEvents(); }) : std::function<void()>(), interval)
{
}

bool JobPacer::yieldNow()
{
    if (!m_run.quietMode && m_yield)
        m_yield();
    // The interval counts work: the time the event loop took is no part of it.
    m_clock.restart();
    return m_run.userCancelled;
}

void JobPacer::publish(std::string text, double fraction)
{
    m_run.progressText = std::move(text);
    m_run.progressFraction = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

} // namespace corvalet::core

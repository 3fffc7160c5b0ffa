/*
 * Sends errors the program passes over to one sink at a time. A process-wide atomic pointer starts
 * at a static standard-error sink; ScopedLogSink swaps in another and puts the earlier one back
 * when it ends, so nested guards restore correctly only when they end in reverse order. StderrLog
 * flushes each line at once; RecordingLog keeps entries under a mutex.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdio>

namespace corvalet::platform {

namespace {

StderrLog& stderrLog()
{
    static StderrLog log;
    return log;
}

std::atomic<LogSink*>& current()
{
    static std::atomic<LogSink*> sink{&stderrLog()};
    return sink;
}

} // namespace

void StderrLog::write(std::string_view /*where*/, std::string_view text)
{
    // The user reads what went wrong; where in the program it was found is for a recorder.
    std::string line = "Corvalet: ";
    line.append(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void RecordingLog::write(std::string_view where, std::string_view text)
{
    const std::lock_guard lock(m_mutex);
    m_entries.push_back({std::string(where), std::string(text)});
}

std::vector<RecordingLog::Entry> RecordingLog::entries() const
{
    const std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, so callers read it without holding the mutex.
    return m_entries;
}

bool RecordingLog::contains(std::string_view fragment) const
{
    const std::lock_guard lock(m_mutex);
    for (const auto& e : m_entries)
        if (e.text.find(fragment) != std::string::npos || e.where.find(fragment) != std::string::npos)
            return true;
    return false;
}

void RecordingLog::clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

LogSink& logSink()
{
    return *current().load();
}

// exchange installs the new sink and yields the old one in one step.
ScopedLogSink::ScopedLogSink(LogSink& sink) : m_previous(current().exchange(&sink))
{
}

ScopedLogSink::~ScopedLogSink()
{
    current().store(m_previous);
}

void logError(std::string_view where, std::string_view text)
{
    logSink().write(where, text);
}

} // namespace corvalet::platform

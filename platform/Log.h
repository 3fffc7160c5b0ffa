#pragma once
// The one place where errors go that the program is meant to pass over (a failing step skipped,
// a clean-up that could not delete a file): they are never swallowed in silence. The sink writes
// to standard error unless a run installs another (the GUI may keep a record, tests a recorder).
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::platform {

class LogSink {
public:
    virtual ~LogSink() = default;
    // `where` names the procedure or step ("startup", "fileBrowser.selectionChanged") for a
    // recorder; `text` says in words what went wrong, the file it concerns included.
    virtual void write(std::string_view where, std::string_view text) = 0;
};

// Writes "Corvalet: text" to standard error: the user never reads a routine's name.
class StderrLog final : public LogSink {
public:
    void write(std::string_view where, std::string_view text) override;
};

// Keeps every entry; tests read them back.
class RecordingLog final : public LogSink {
public:
    struct Entry {
        std::string where;
        std::string text;
    };
    void write(std::string_view where, std::string_view text) override;
    [[nodiscard]] std::vector<Entry> entries() const;
    [[nodiscard]] bool contains(std::string_view fragment) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// The sink in use; standard error until one is installed.
[[nodiscard]] LogSink& logSink();
// Installs a sink for the life of the guard and puts the earlier one back after it.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink& sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink* m_previous;
};

// Reports an error that the program passes over.
void logError(std::string_view where, std::string_view text);

} // namespace corvalet::platform

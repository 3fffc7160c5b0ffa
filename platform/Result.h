#pragma once
// The one outcome of every job, reader and writer, and the result that carries its message. The
// numbers are the program's own: Done -1, Failed 0, Cancelled 1. A reading error names where it
// happened (file, 1-based line, section and the raw line) so the user can find it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace corvalet::platform {

enum class Outcome : int { Done = -1, Failed = 0, Cancelled = 1 };

// The number a caller of the program's own conventions expects (-1, 0, 1).
[[nodiscard]] constexpr int outcomeNumber(Outcome outcome)
{
    return static_cast<int>(outcome);
}

struct [[nodiscard]] Result {
    Outcome outcome = Outcome::Done;
    std::string message;   // what went wrong, for the user; empty when done
    std::string file;      // the file it concerns, when known
    std::int64_t line = 0; // 1-based line in that file; 0 when not known
    std::string section;   // "~A", "~Curve" … when known
    std::string rawLine;   // the offending line as read, when known

    [[nodiscard]] bool ok() const { return outcome == Outcome::Done; }
    [[nodiscard]] bool failed() const { return outcome == Outcome::Failed; }
    [[nodiscard]] bool cancelled() const { return outcome == Outcome::Cancelled; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] static Result done() { return {}; }
    [[nodiscard]] static Result cancellation(std::string message = {})
    {
        Result r;
        r.outcome = Outcome::Cancelled;
        r.message = std::move(message);
        return r;
    }
    [[nodiscard]] static Result failure(std::string message, std::string file = {})
    {
        Result r;
        r.outcome = Outcome::Failed;
        r.message = std::move(message);
        r.file = std::move(file);
        return r;
    }
    // The place of a reading error; returns *this so it chains after failure().
    Result& at(std::int64_t lineNumber, std::string_view sectionName = {}, std::string_view raw = {})
    {
        line = lineNumber;
        section = std::string(sectionName);
        rawLine = std::string(raw);
        return *this;
    }

    // One line for a message box or standard error: the message, then the file, line, section and
    // the raw line where known ("Too few values (file.las, line 42, ~A: \"1000.5 2.3\")").
    [[nodiscard]] std::string describe() const;
};

} // namespace corvalet::platform

#pragma once
// Starts outside programs from an argv, never through a shell, so every argument (a path with
// blanks included) reaches the program exactly as given.
#include <chrono>
#include <string>
#include <vector>

namespace corvalet::platform {

class EventPump;

// The error number when a program cannot be started (missing, not executable).
inline constexpr int programNotFound = 53;

// How often a wait for a program lets the event loop run.
inline constexpr std::chrono::milliseconds kWaitInterval{50};

// Runs argv[0] (looked up on PATH when it has no "/") and waits for its end, returning as soon
// as it ends and calling `pump->doEvents()` about every kWaitInterval meanwhile, unless `quiet`
// or no pump. Returns the program's exit code, 128 + the signal number when a signal ended it,
// or programNotFound. There is no time-out: it returns when the program ends.
[[nodiscard]] int runAndWait(const std::vector<std::string>& argv, EventPump* pump, bool quiet);

// What runAndWatch returns for a program that is still running when the watch ends.
inline constexpr int stillRunning = -1;
// How long the desktop's opener is watched for a failure before it counts as started.
inline constexpr std::chrono::milliseconds kOpenerWatch{2000};

// Starts argv[0] and waits as runAndWait does, but at most `watch`: returns the exit code of a
// program that ended by then, stillRunning for one that goes on (its end is collected in the
// background), or programNotFound.
[[nodiscard]] int runAndWatch(const std::vector<std::string>& argv, EventPump* pump, std::chrono::milliseconds watch);

// Starts argv[0] and does not wait; the program's end is collected in the background so it
// leaves no zombie. Returns 0, or programNotFound when it could not be started.
int startDetached(const std::vector<std::string>& argv);

// Opens a document with the desktop's program for its type (xdg-open), watching the opener for
// a moment (the event loop runs meanwhile through `pump`). Returns 0 when a program took the
// file, programNotFound when there is no opener, else the opener's failure code.
int shellOpenDoc(const std::string& path, EventPump* pump = nullptr);
// Why the desktop could not open a file, for the user, from shellOpenDoc's code; "" for 0.
[[nodiscard]] std::string openFailureReason(int code);

} // namespace corvalet::platform

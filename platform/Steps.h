#pragma once
// Sequences whose steps stand on their own (start-up, a window's load, the exit clean-up): a step
// that fails is reported to the log and skipped, and the next step still runs. One rule, in one
// place, so that no failure is passed over in silence.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace corvalet::platform {

// Runs `step`; anything it throws goes to logError(where, what) and ends only this step.
// Returns false when the step failed.
bool runStep(std::string_view where, const std::function<void()>& step);

// The same, and `failed` is told the error after it was logged, for a sequence in which some
// failures mean more than a skipped step.
bool runStep(std::string_view where, const std::function<void()>& step,
             const std::function<void(std::exception_ptr)>& failed);

// What went wrong, in words a user reads: "there was not enough memory", the system's reason for a
// file that could not be reached, "an internal error of the program" for a fault of the program
// itself (a position out of range), what() of any other standard exception (the program's own
// texts), else "an unknown error". The names of the library's routines that some what() texts
// hold ("basic_string::_M_create", "stoi") never reach the user.
[[nodiscard]] std::string describeError(std::exception_ptr error);
[[nodiscard]] std::string describeError(const std::exception& error);

} // namespace corvalet::platform

#pragma once
// The result text of the shipped checking program as the grading reads it. The convention: a
// result reports problems when it holds "Failed:" or "Error:", and the lines holding either word
// are its problem lines. The program's first line is a heading that names the checked file, and a
// path may hold either word (a folder called "Error: first runs"), so that heading, known by its
// fixed opening, is never read as a problem line; no other line of the program names a path.
#include <string>
#include <string_view>

namespace corvalet::core {

inline constexpr std::string_view kCheckHeadingOpening = "Corvalet LAS check of ";

// The heading line for the checked file and the options it was checked with (" /W /C", or ""):
// the opening, the path with each control character shown as "?" so that the heading stays one
// line, then " with" and the options.
[[nodiscard]] std::string checkHeading(std::string_view path, std::string_view options);

// The part of a result the grading reads: without its first line when that line is the shipped
// program's heading, else the whole text (another program's first line may be a problem line).
[[nodiscard]] std::string_view gradedPart(std::string_view result);

// True when `path` is a file that opens with the shipped program's heading: an earlier result,
// which a new result may replace. Any other file of that name (a drilling report called
// well.log) is the user's own and is never replaced or deleted for a result.
[[nodiscard]] bool isCheckResultFile(const std::string& path);

// Where a result goes that `preferred` names: `preferred` itself when nothing is there or an
// earlier result is; else the first of "<name>-check.log", "<name>-check-2.log", … beside it
// that is free or an earlier result; "" when none of the first thousand is.
[[nodiscard]] std::string checkResultPath(const std::string& preferred);

} // namespace corvalet::core

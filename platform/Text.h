#pragma once
// ASCII text helpers. Case folding is ASCII only; bytes above 127 pass unchanged. Trimming
// removes blanks only, never TAB.
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::platform {

[[nodiscard]] constexpr char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}
[[nodiscard]] constexpr char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

[[nodiscard]] std::string toUpper(std::string_view text);
[[nodiscard]] std::string toLower(std::string_view text);
void upperInPlace(std::string& text);

[[nodiscard]] bool equalsNoCase(std::string_view a, std::string_view b);
// Comparison for sorting: <0, 0, >0, ASCII case folded.
[[nodiscard]] int compareNoCase(std::string_view a, std::string_view b);
[[nodiscard]] bool startsWithNoCase(std::string_view text, std::string_view prefix);
[[nodiscard]] bool endsWithNoCase(std::string_view text, std::string_view suffix);
// Position of the first match at or after `from`, or std::string_view::npos. An empty needle
// matches at `from`.
[[nodiscard]] std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from = 0);
[[nodiscard]] bool containsNoCase(std::string_view hay, std::string_view needle);
// Replaces every match of `search` (ASCII case ignored) with `replacement`; an empty search
// changes nothing. Returns the number of replacements.
std::size_t replaceAllNoCase(std::string& text, std::string_view search, std::string_view replacement);

[[nodiscard]] std::string_view trimBlanks(std::string_view text);
[[nodiscard]] std::string_view trimLeftBlanks(std::string_view text);
[[nodiscard]] std::string_view trimRightBlanks(std::string_view text);

// The words of the text: the runs of characters between blanks (never TAB).
[[nodiscard]] std::vector<std::string_view> blankWords(std::string_view text);

// Whether a file name matches one glob: "*" any run of characters, "?" any one; ASCII case
// ignored.
[[nodiscard]] bool globMatch(std::string_view name, std::string_view glob);

// The most characters of a value that a message shows.
inline constexpr std::size_t kShownChars = 60;
// A value of a file or of the user as a message shows it: at most kShownChars characters, a longer
// one cut there with "..." and its length after it, and every control character but TAB (a line
// break, a NUL, a Ctrl-Z) as "?", so that a value of megabytes or of many lines gives a message of one
// short line. shownValue("GR") is GR, quotedValue("GR") is "GR" in double quotes; a value of
// 100 characters is quoted as "<its first 60>..." (100 characters).
[[nodiscard]] std::string shownValue(std::string_view value);
[[nodiscard]] std::string quotedValue(std::string_view value);

} // namespace corvalet::platform

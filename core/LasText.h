#pragma once
// What the readers of LAS data take as text: the encodings they read, the lines of ~A that hold
// no values, how the values of a data line are told apart and which of them are numbers. Every
// reader of ~A data (the analysis, the sample reader, the listing loader, the log viewer, the
// checker) splits its lines here, so that a file reads as the same samples whichever of them
// reads it.
//
// Blanks separate the values, and so does a TAB, which many programs write between columns. A
// file whose ~V declares DLM COMMA or DLM TAB separates them by that character instead: each one
// ends a value, blanks around a value are no part of it, two in a row enclose an empty value, and
// one at the end of a line ends the line's last value. A "#" line inside ~A is a comment.
#include "core/Result.h"
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvalet::platform {
class LineReader;
}

namespace corvalet::core {

enum class DataDelimiter : char { Blanks = ' ', Comma = ',', Tab = '\t' };

[[nodiscard]] constexpr bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// The delimiter that a ~V DLM value names: COMMA, TAB or SPACE, in any case. Blanks for an empty
// value and for any other (a reader then finds the values by blanks and TABs, and a line that
// holds another number of them is reported as it stands).
[[nodiscard]] DataDelimiter dataDelimiterNamed(std::string_view name);
// The delimiter of a LAS file as its ~V DLM item names it (Blanks without one).
[[nodiscard]] DataDelimiter readDataDelimiter(platform::LineReader& reader);
[[nodiscard]] DataDelimiter readDataDelimiter(const std::string& path);

// True for a comment line: "#" is its first character after blanks and TABs.
[[nodiscard]] bool isCommentLine(std::string_view line);
// True for a line of ~A that holds no value: empty, blanks and TABs only, or a comment.
[[nodiscard]] bool isNoDataLine(std::string_view line);
// True for a line that holds DOS end-of-file markers (Ctrl-Z) and nothing else but blanks: the
// data end before it.
[[nodiscard]] bool isEndMarkerLine(std::string_view line);
// Where the text of the file open in `in` ends when a DOS end-of-file marker (Ctrl-Z) follows its
// last line that holds anything else: the 1-based position of the first line end or marker after
// that line's last character, so that a marker glued to the last value is no part of it. Line
// ends, blank lines and more markers after it are no text either. -1 when no marker stands there:
// the text runs to the end of the file. Only the bytes after that line are looked at, from the end
// backwards; the reader reads its next line from where it stood.
[[nodiscard]] std::int64_t textEndBeforeEndMarker(platform::LineReader& in);

// True for a section title line: "~" is its first character after blanks and TABs. Inside ~A such
// a line is no data: it begins a section after the data, which LAS wants last.
[[nodiscard]] bool isSectionTitleLine(std::string_view line);
// What is wrong when the section title `title` stands after the ~A data, in words: a second
// ~Version is told as a second file joined to the first.
[[nodiscard]] std::string sectionAfterDataMessage(std::string_view title);

// True for a character that pads a value of a line whose values the delimiter separates: a blank,
// and a TAB unless TAB is the delimiter.
[[nodiscard]] constexpr bool isPadding(char c, DataDelimiter delimiter)
{
    return c == ' ' || (c == '\t' && delimiter != DataDelimiter::Tab);
}

// Takes the next value of a data line at `p`, which moves past it (and past its delimiter);
// false, with `p` at `end`, when the line holds no more value. A value between two delimiters
// may be empty.
inline bool nextDataField(const char*& p, const char* end, DataDelimiter delimiter, std::string_view& field)
{
    if (delimiter == DataDelimiter::Blanks) {
        while (p < end && isBlankOrTab(*p))
            ++p;
        if (p == end)
            return false;
        const char* begin = p;
        while (p < end && !isBlankOrTab(*p))
            ++p;
        field = std::string_view(begin, static_cast<std::size_t>(p - begin));
        return true;
    }
    const char d = static_cast<char>(delimiter);
    const auto padding = [delimiter](char c) { return isPadding(c, delimiter); };
    while (p < end && padding(*p))
        ++p;
    if (p == end)
        return false;
    const char* begin = p;
    while (p < end && *p != d)
        ++p;
    const char* last = p;
    while (last > begin && padding(last[-1]))
        --last;
    field = std::string_view(begin, static_cast<std::size_t>(last - begin));
    if (p < end)
        ++p;
    return true;
}

// Most samples are plain decimals of at most 15 digits ("-999.25", "2450.1234"): their digits
// and their power of ten are exact doubles, so one division gives the correctly rounded value
// that from_chars gives, at a fraction of its cost. Reads such a decimal (a minus, digits, a point
// and digits) at `p` up to the first character that cannot continue it, and moves `p` there;
// false when there is none, or more than 15 digits (`p` is then left anywhere). Whether the
// character at `p` ends the value is the caller's to say.
[[gnu::always_inline]] inline bool scanPlainDecimal(const char*& p, const char* end, double& value)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    for (; p < end && static_cast<unsigned>(*p - '0') < 10; ++p, ++count)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p < end && *p == '.')
        for (++p; p < end && static_cast<unsigned>(*p - '0') < 10; ++p, ++count, ++decimals)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (count == 0 || count > 15)
        return false;
    const double v = static_cast<double>(digits) / kPow10[decimals];
    value = negative ? -v : v;
    return true;
}

// A value of a data line as a number: true, with the number, only when the whole value is one
// finite number. A value that is not wholly a number ("-", "ERR", "1.#IND", "NaN", "inf", "1e400",
// "123,42", an empty one between two delimiters) is a missing sample: every reader of ~A data
// reads it as NULL, never as the number its text may begin with. from_chars takes the common
// case; anything it does not read as a whole finite number goes through the program's own number
// rules, which decide.
[[nodiscard]] inline bool readDataNumber(std::string_view field, double& value)
{
    const char* p = field.data();
    const char* end = p + field.size();
    if (double plain = 0; scanPlainDecimal(p, end, plain) && p == end) {
        value = plain;
        return true;
    }
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    if (ec == std::errc() && ptr == end && std::isfinite(value))
        return true;
    return platform::strictNumber(field, value);
}

// Takes the next value of a data line at `p` as nextDataField does and reads it as readDataNumber
// does, in one scan for the common case: a plain decimal that blanks separate. `isNumber` tells
// whether the value is wholly a number (then `value` holds it). Inlined into the readers' loops.
[[gnu::always_inline]] inline bool nextDataValue(const char*& p, const char* end, DataDelimiter delimiter,
                                                 std::string_view& field, double& value, bool& isNumber)
{
    if (delimiter == DataDelimiter::Blanks) {
        while (p < end && isBlankOrTab(*p))
            ++p;
        if (p == end)
            return false;
        const char* begin = p;
        if (double plain = 0; scanPlainDecimal(p, end, plain) && (p == end || isBlankOrTab(*p))) {
            value = plain;
            isNumber = true;
            field = std::string_view(begin, static_cast<std::size_t>(p - begin));
            return true;
        }
        p = begin;
    }
    if (!nextDataField(p, end, delimiter, field))
        return false;
    isNumber = readDataNumber(field, value);
    return true;
}

// The number of values of a data line.
[[nodiscard]] int countDataFields(std::string_view line, DataDelimiter delimiter);

// Readies the text of a wrapped depth step's lines joined so far for its next line: the delimiter
// (a blank for values separated by blanks) goes between them, so that the last value of one line
// and the first of the next stay two values, unless the text already ends in the delimiter
// (padding after it aside). A delimiter at the end of a line ended that line's last value there;
// it starts no empty value across the line break. The joined text then holds the values that its
// lines hold each on its own, as countDataFields counts them.
void joinNextStepLine(std::string& joined, DataDelimiter delimiter);

// Done for a file the readers can take as text; Failed, saying what the file is, for a UTF-16
// file (by its byte-order mark), which would otherwise read as a file without any section.
[[nodiscard]] Result checkTextEncoding(const std::string& path);
// The same for the file open in `in` (named by `path`).
[[nodiscard]] Result checkTextEncoding(platform::LineReader& in, const std::string& path);
// The same for the file whose first bytes (at least the three of a byte-order mark, where the
// file has them) are `head`, for a reader that reads the file in blocks of its own.
[[nodiscard]] Result checkTextEncodingOfHead(std::string_view head, const std::string& path);

} // namespace corvalet::core

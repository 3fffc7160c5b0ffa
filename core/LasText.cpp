#include "core/LasText.h"

#include "core/HeaderLines.h"
#include "platform/ByteOrderMark.h"
#include "platform/LineReader.h"
#include "platform/Text.h"

#include <algorithm>

namespace corvalet::core {

DataDelimiter dataDelimiterNamed(std::string_view name)
{
    const std::string_view n = platform::trimBlanks(name);
    if (platform::equalsNoCase(n, "COMMA"))
        return DataDelimiter::Comma;
    if (platform::equalsNoCase(n, "TAB"))
        return DataDelimiter::Tab;
    return DataDelimiter::Blanks;
}

DataDelimiter readDataDelimiter(platform::LineReader& reader)
{
    std::string status;
    std::string unit;
    return dataDelimiterNamed(getHeaderItem(reader, "DLM", "V", status, unit));
}

DataDelimiter readDataDelimiter(const std::string& path)
{
    platform::LineReader reader;
    if (!reader.open(path))
        return DataDelimiter::Blanks;
    return readDataDelimiter(reader);
}

bool isCommentLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && isBlankOrTab(line[i]))
        ++i;
    return i < line.size() && line[i] == '#';
}

bool isNoDataLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && isBlankOrTab(line[i]))
        ++i;
    return i == line.size() || line[i] == '#';
}

bool isEndMarkerLine(std::string_view line)
{
    const std::size_t marker = line.find('\x1a');
    return marker != std::string_view::npos && line.find_first_not_of(" \t\x1a") == std::string_view::npos;
}

std::int64_t textEndBeforeEndMarker(platform::LineReader& in)
{
    constexpr std::int64_t kChunk = 4096;
    const std::int64_t resume = in.position();
    bool marker = false;
    std::int64_t end = -1; // the first line end or marker after the last other character
    bool text = false;
    for (std::int64_t at = in.size() + 1; at > 1 && !text;) {
        const std::int64_t from = std::max<std::int64_t>(1, at - kChunk);
        const std::string_view bytes = in.bytesAt(from, static_cast<std::size_t>(at - from));
        if (static_cast<std::int64_t>(bytes.size()) != at - from) {
            marker = false; // unreadable: the text is taken to run to the end, as the reader finds it
            break;
        }
        for (std::size_t i = bytes.size(); i-- > 0;) {
            const char c = bytes[i];
            if (c == '\x1a' || c == '\r' || c == '\n') {
                marker = marker || c == '\x1a';
                end = from + static_cast<std::int64_t>(i);
            } else if (!isBlankOrTab(c)) {
                text = true;
                break;
            }
        }
        at = from;
    }
    in.seek(resume);
    return marker ? end : -1;
}

bool isSectionTitleLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && isBlankOrTab(line[i]))
        ++i;
    return i < line.size() && line[i] == '~';
}

std::string sectionAfterDataMessage(std::string_view title)
{
    std::size_t begin = 0;
    while (begin < title.size() && isBlankOrTab(title[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < title.size() && !isBlankOrTab(title[end]) && end - begin < 40)
        ++end;
    const std::string name(title.substr(begin, end - begin));
    if (name.size() > 1 && (name[1] == 'V' || name[1] == 'v'))
        return "A second " + name +
               " section stands after the ~A data: the file seems to hold two LAS files one after the other. The "
               "~A data must be the last section of a LAS file.";
    return "The " + name + " section stands after the ~A data, which must be the last section of a LAS file.";
}

int countDataFields(std::string_view line, DataDelimiter delimiter)
{
    const char* p = line.data();
    const char* end = p + line.size();
    std::string_view field;
    int n = 0;
    while (nextDataField(p, end, delimiter, field))
        ++n;
    return n;
}

void joinNextStepLine(std::string& joined, DataDelimiter delimiter)
{
    const char d = static_cast<char>(delimiter);
    if (delimiter != DataDelimiter::Blanks) {
        std::size_t n = joined.size();
        while (n > 0 && isPadding(joined[n - 1], delimiter))
            --n;
        if (n > 0 && joined[n - 1] == d)
            return;
    }
    joined += d;
}

namespace {

// The bytes at a file's start that every reader looks at for what the file is before it reads a
// line: a file of NUL bytes may have no line end in gigabytes.
constexpr std::size_t kHeadBytes = 4096;

Result encodingOfMark(platform::ByteOrderMark mark, const std::string& path)
{
    if (!platform::isUtf16(mark))
        return Result::done();
    return Result::failure("The file is " + platform::byteOrderMarkText(mark) +
                               ", not the 8-bit text of a LAS file. Save it as ANSI or UTF-8 text and open it again.",
                           path);
}

} // namespace

Result checkTextEncoding(const std::string& path)
{
    platform::LineReader in;
    if (!in.open(path, kHeadBytes))
        return Result::done(); // the reader that opens it next tells why it cannot
    return checkTextEncoding(in, path);
}

Result checkTextEncoding(platform::LineReader& in, const std::string& path)
{
    return checkTextEncodingOfHead(in.bytesAt(1, kHeadBytes), path);
}

Result checkTextEncodingOfHead(std::string_view head, const std::string& path)
{
    if (Result text = encodingOfMark(platform::byteOrderMarkOf(head), path); !text)
        return text;
    // NUL bytes in the first line: UTF-16 text without its byte-order mark, or no text at all. (A
    // good header followed by the zero-filled tail a crash leaves is told at the line where the
    // tail begins, by the reader's longest line.)
    if (head.substr(0, head.find_first_of("\r\n")).find('\0') != std::string_view::npos)
        return Result::failure("The file holds NUL bytes near its start, so it is not the 8-bit text of a LAS file "
                               "(it may be UTF-16 text without a byte-order mark, or binary data).",
                               path);
    return Result::done();
}

} // namespace corvalet::core

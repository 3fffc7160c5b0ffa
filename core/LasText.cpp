#include "core/LasText.h"

#include "core/HeaderLines.h"
#include "platform/ByteOrderMark.h"
#include "platform/LineReader.h"
#include "platform/Text.h"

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
    return encodingOfMark(platform::fileByteOrderMark(path), path);
}

Result checkTextEncoding(platform::LineReader& in, const std::string& path)
{
    return encodingOfMark(platform::byteOrderMarkOf(in.bytesAt(1, platform::kUtf8ByteOrderMark.size())), path);
}

Result checkTextEncodingOfHead(std::string_view head, const std::string& path)
{
    return encodingOfMark(platform::byteOrderMarkOf(head), path);
}

} // namespace corvalet::core

#include "core/LasHeader.h"

#include "core/HeaderLines.h"
#include "core/SectionReaders.h"
#include "platform/Text.h"

namespace corvalet::core {

namespace {

// Headers are small: a small block keeps a header read of a large file short.
constexpr std::size_t kHeaderBlock = std::size_t(64) << 10;

} // namespace

bool isDataTitle(std::string_view line)
{
    const std::string_view t = platform::trimLeftBlanks(line);
    return t.size() >= 2 && t[0] == '~' && platform::upperAscii(t[1]) == 'A';
}

std::string LasHeader::item(std::string_view mnemonic, std::string_view section, std::string& unit) const
{
    platform::LineReader reader = lines();
    std::string status;
    return getHeaderItem(reader, mnemonic, section, status, unit);
}

std::string LasHeader::item(std::string_view mnemonic, std::string_view section) const
{
    std::string unit;
    return item(mnemonic, section, unit);
}

std::string LasHeader::value(std::string_view mnemonic, std::string& unit) const
{
    platform::LineReader reader = lines();
    return getHeaderValue(reader, mnemonic, unit);
}

int LasHeader::curveSection(TextTable& table) const
{
    platform::LineReader reader = lines();
    return readCurveSection(table, reader, 'C');
}

std::string LasHeader::sectionText(char letter) const
{
    platform::LineReader reader = lines();
    return getSectionText(reader, letter);
}

bool readLasHeader(platform::LineReader& in, LasHeader& header)
{
    header = LasHeader{};
    in.seek(1);
    platform::Line line;
    while (in.next(line)) {
        header.text.append(line.text);
        header.text += "\r\n";
        if (isDataTitle(line.text)) {
            header.hasData = true;
            return true;
        }
    }
    return !in.failed();
}

Result readLasHeader(const std::string& path, LasHeader& header)
{
    platform::LineReader in;
    header = LasHeader{};
    if (!in.open(path, kHeaderBlock))
        return Result::failure("The file cannot be opened for reading.", path);
    if (!readLasHeader(in, header))
        return Result::failure("Reading the file failed.", path);
    return Result::done();
}

} // namespace corvalet::core

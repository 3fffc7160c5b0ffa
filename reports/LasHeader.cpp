#include "reports/LasHeader.h"

#include "core/HeaderLines.h"
#include "core/SectionReaders.h"
#include "platform/LineReader.h"
#include "platform/Text.h"

namespace corvalet::reports {

bool isDataTitle(std::string_view line)
{
    const std::string_view t = platform::trimLeftBlanks(line);
    return t.size() >= 2 && t[0] == '~' && platform::upperAscii(t[1]) == 'A';
}

std::string LasHeader::item(std::string_view mnemonic, std::string_view section, std::string& unit) const
{
    platform::LineReader reader(text);
    std::string status;
    return core::getHeaderItem(reader, mnemonic, section, status, unit);
}

std::string LasHeader::item(std::string_view mnemonic, std::string_view section) const
{
    std::string unit;
    return item(mnemonic, section, unit);
}

std::string LasHeader::value(std::string_view mnemonic, std::string& unit) const
{
    platform::LineReader reader(text);
    return core::getHeaderValue(reader, mnemonic, unit);
}

int LasHeader::curveSection(core::TextTable& table) const
{
    platform::LineReader reader(text);
    return core::readCurveSection(table, reader, 'C');
}

bool readLasHeader(BlockLines& in, LasHeader& header)
{
    header = LasHeader{};
    std::string_view line;
    while (in.next(line)) {
        header.text.append(line);
        header.text += "\r\n";
        if (isDataTitle(line)) {
            header.hasData = true;
            return true;
        }
    }
    return !in.failed();
}

platform::Result readLasHeader(const std::string& path, LasHeader& header)
{
    // Headers are small: a small block keeps a header read of a large file short.
    BlockLines in(std::size_t(64) << 10);
    header = LasHeader{};
    if (!in.open(path))
        return platform::Result::failure("The file cannot be opened for reading.", path);
    if (!readLasHeader(in, header))
        return platform::Result::failure("Reading the file failed.", path);
    return platform::Result::done();
}

} // namespace corvalet::reports

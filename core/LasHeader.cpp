#include "core/LasHeader.h"

#include "core/HeaderLines.h"
#include "core/SectionReaders.h"
#include "platform/Text.h"

#include <cctype>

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

namespace {

// An item of ~V, ~W or ~P written without its colon ("COMP.   SUNCOR ENERGY RESOURCES
// PARTNERSHIP"), often because its description went onto the next line: a mnemonic of one word
// that begins with a letter before the line's first ".", and no ":" anywhere. Free text ("Logged
// by A. Smith") has blanks before its first "."; a table row ("3004.0|BELLY RIVER") begins with a
// number and holds "|".
bool isItemWithoutColon(std::string_view line)
{
    if (classifyLasLine(line) != LineClass::Other || line.find_first_of(":|") != std::string_view::npos)
        return false;
    const std::string_view t = platform::trimBlanks(line);
    const std::size_t dot = t.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view mnemonic = platform::trimBlanks(t.substr(0, dot));
    return !mnemonic.empty() && std::isalpha(static_cast<unsigned char>(mnemonic.front())) != 0 &&
           mnemonic.find_first_of(" \t") == std::string_view::npos;
}

// A line that holds only the description of the item before it: ": COMPANY".
bool isDescriptionOnly(std::string_view line)
{
    const std::string_view t = platform::trimBlanks(line);
    return !t.empty() && t.front() == ':';
}

} // namespace

bool readLasHeader(platform::LineReader& in, LasHeader& header)
{
    header = LasHeader{};
    in.seek(1);
    platform::Line line;
    char section = 0;
    // An item without its colon, held until the next line tells whether that holds its
    // description. The header keeps the item whole, with its colon, so that every reader of the
    // header (the editor's grids, the new file's ~V and ~W, the queries of single items) takes
    // it; a line that held only a description stays as an empty line, so that every later line
    // keeps its number.
    std::string pending;
    const auto endLine = [&header] { header.text += "\r\n"; };
    while (in.next(line)) {
        const std::string_view text = line.text;
        if (!pending.empty()) {
            if (isDescriptionOnly(text)) {
                header.text += pending + " " + std::string(platform::trimBlanks(text));
                endLine();
                endLine();
                pending.clear();
                continue;
            }
            header.text += pending + " :";
            endLine();
            pending.clear();
        }
        const std::string_view t = platform::trimLeftBlanks(text);
        if (!t.empty() && t.front() == '~')
            section = t.size() > 1 ? platform::upperAscii(t[1]) : '\0';
        if ((section == 'V' || section == 'W' || section == 'P') && isItemWithoutColon(text)) {
            pending = std::string(text);
            continue;
        }
        header.text.append(text);
        endLine();
        if (isDataTitle(text)) {
            header.hasData = true;
            return true;
        }
    }
    if (!pending.empty()) {
        header.text += pending + " :";
        endLine();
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

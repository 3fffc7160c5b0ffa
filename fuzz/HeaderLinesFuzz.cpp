// The header-line grammar: every line of the input through the line queries, and the whole input
// as a header through the section and item queries, over memory and over a file (both must give
// the same answers).
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "core/HeaderLines.h"
#include "platform/LineReader.h"

#include <string>

namespace {

using namespace corvalet;

void lineQueries(std::string_view text)
{
    const core::LineClass kind = core::classifyLasLine(text);
    (void)core::getMnem(text);
    (void)core::getUnit(text);
    std::string forValue(text);
    const std::string value = core::getValue(forValue);
    FUZZ_EXPECT(forValue.size() == text.size());
    // The value's reading turns TABs into blanks and inner colons into "|": the unit read from
    // the changed line must still be one token without a blank.
    const std::string unit = core::getUnit(forValue);
    FUZZ_EXPECT(unit.find(' ') == std::string::npos);
    std::string forDescr(text);
    (void)core::getDescr(forDescr);
    FUZZ_EXPECT(forDescr.find('\t') == std::string::npos);
    core::HeaderParts parts;
    const bool item = core::splitHeaderLine(text, parts);
    if (!item) {
        for (const std::string& p : parts)
            FUZZ_EXPECT(p.empty());
    }
    if (kind != core::LineClass::Item && kind != core::LineClass::NoMnemonic)
        FUZZ_EXPECT(value.empty());
}

} // namespace

CORVALET_FUZZ_TARGET(HeaderLines)
{
    auto& env = fuzz::environment();
    corvalet::fuzz::FuzzInput provider(data, size);
    const char letter = "VWCPOAvwcpoa~X"[provider.pick(0, 13)];
    static const char* const kMnemonics[] = {"STRT", "STOP", "STEP", "NULL", "VERS", "WRAP", "UWI", "DEPT", "gr", ""};
    const std::string mnemonic = kMnemonics[provider.pick(0, 9)];
    const std::string section(1, "VWCPO "[provider.pick(0, 5)]);
    const std::string text = provider.rest();

    platform::LineReader lines(text);
    platform::Line line;
    while (lines.next(line))
        lineQueries(line.text);

    platform::LineReader memory(text);
    const std::int64_t at = core::seekSection(memory, letter);
    FUZZ_EXPECT(at >= 0 && at <= std::int64_t(text.size()) + 1);
    if (at == 0)
        FUZZ_EXPECT(memory.position() == 1);

    const std::string path = env.scratch.put("header.las", text);
    std::string status;
    std::string unit;
    const std::string fromFile = core::getHeaderItem(path, mnemonic, section, status, unit);
    std::string memStatus;
    std::string memUnit;
    platform::LineReader again(text);
    const std::string fromMemory = core::getHeaderItem(again, mnemonic, section, memStatus, memUnit);
    FUZZ_EXPECT(fromFile == fromMemory);
    FUZZ_EXPECT(status == memStatus);

    std::string valueUnit;
    const std::string value = core::getHeaderValue(path, mnemonic, valueUnit);
    std::string memValueUnit;
    FUZZ_EXPECT(value == core::getHeaderValue(again, mnemonic, memValueUnit));

    platform::LineReader third(text);
    (void)core::readHeaderValue(third, mnemonic, letter);
    (void)core::getSectionText(path, letter);
    core::WellRange range;
    std::string columns;
    FUZZ_EXPECT(core::getWellRange(path, range, columns) == "DEPT");
    return 0;
}

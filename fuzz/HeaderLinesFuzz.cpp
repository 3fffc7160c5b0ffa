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
    const core::HeaderParts fields = core::parseHeaderLine(text);
    // Each getter answers its field of the one reading, whatever was asked before.
    FUZZ_EXPECT(core::getDescr(text) == fields[3]);
    FUZZ_EXPECT(core::getValue(text) == fields[2]);
    FUZZ_EXPECT(core::getUnit(text) == fields[1]);
    FUZZ_EXPECT(core::getMnem(text) == fields[0]);
    // The unit is one word; no field holds a TAB.
    FUZZ_EXPECT(fields[1].find(' ') == std::string::npos);
    for (const std::string& field : fields)
        FUZZ_EXPECT(field.find('\t') == std::string::npos);
    core::HeaderParts parts;
    const bool item = core::splitHeaderLine(text, parts);
    FUZZ_EXPECT(item == (kind == core::LineClass::Item));
    if (item) {
        FUZZ_EXPECT(parts == fields);
    } else {
        for (const std::string& p : parts)
            FUZZ_EXPECT(p.empty());
        FUZZ_EXPECT(fields[1].empty() && fields[2].empty());
    }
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

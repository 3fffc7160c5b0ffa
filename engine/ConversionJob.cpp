/*
 * Shared helpers of the conversion writers: a pacer for long loops, fixed-width ~A fields and
 * title line, and lookups in LAS header text held in memory. headerItemValue and headerItemUnit
 * share one scan that seeks the section, stops at the next "~" line and returns a field of the
 * first matching item. alignHeaderNull uses that value lookup to rewrite the ~W NULL item only
 * when the item exists and its value differs from the data's NULL.
 */
#include "engine/ConversionJob.h"

#include "core/HeaderLines.h"
#include "core/HeaderWriter.h"
#include "core/Result.h"
#include "platform/EventPump.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace corvalet::engine {

core::JobPacer conversionPacer(ConversionServices& services)
{
    // A clock read costs little, but there is no need for one per line.
    constexpr int kCallsPerClockRead = 64;
    services.state.userCancelled = false;
    core::JobPacer pacer(services.state, &services.pump);
    pacer.lookEvery(kCallsPerClockRead);
    pacer.yieldAtNextPoll();
    return pacer;
}

void appendField(std::string& out, std::string_view text, int width)
{
    // A zero or negative width counts as 0, so every text then gets one blank. Example: width 8
    // and "DEPT" give four blanks and "DEPT"; width 3 gives " DEPT".
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    out.append(text.size() < w ? w - text.size() : 1, ' ');
    out.append(text);
}

std::string asciiTitleLine(const std::string* mnemonics, std::size_t count, int width)
{
    std::string line;
    for (std::size_t i = 0; i < count; ++i)
        appendField(line, mnemonics[i], width);
    // Zero mnemonics give an empty line and end here too.
    if (line.size() < 6)
        return "~Ascii";
    // "~Ascii" takes the place of the blanks before the first mnemonic; a column too narrow for
    // that keeps its mnemonic whole after the title word.
    if (line.find_first_not_of(' ') >= 6)
        line.replace(0, 6, "~Ascii");
    else
        line.replace(0, line.find_first_not_of(' '), "~Ascii ");
    return line;
}

namespace {

// A field of the first item `mnemonic` of section "~" + letter in header text held in memory.
template<class Field>
std::string headerItemField(const std::string& header, std::string_view mnemonic, char section, Field&& field)
{
    platform::LineReader reader{std::string_view(header)};
    if (core::seekSection(reader, section) == 0)
        return {};
    platform::Line line;
    while (reader.next(line)) {
        const std::string_view t = platform::trimBlanks(line.text);
        // A trimmed line starting with "~" opens the next section, so an item of a later section
        // is never matched.
        if (!t.empty() && t.front() == '~')
            break;
        if (core::classifyLasLine(line.text) == core::LineClass::Item &&
            platform::equalsNoCase(core::getMnem(line.text), mnemonic)) {
            return field(line.text);
        }
    }
    return {};
}

} // namespace

std::string headerItemValue(const std::string& header, std::string_view mnemonic, char section)
{
    return headerItemField(header, mnemonic, section, [](std::string_view line) { return core::getValue(line); });
}

std::string headerItemUnit(const std::string& header, std::string_view mnemonic, char section)
{
    return headerItemField(header, mnemonic, section, [](std::string_view line) { return core::getUnit(line); });
}

void alignHeaderNull(std::string& header, double nullValue, std::string_view nullText)
{
    platform::LineReader reader{std::string_view(header)};
    if (core::seekSection(reader, 'W') == 0)
        return;
    bool present = false;
    platform::Line line;
    while (!present && reader.next(line)) {
        const std::string_view t = platform::trimBlanks(line.text);
        if (!t.empty() && t.front() == '~')
            break;
        present = core::classifyLasLine(line.text) == core::LineClass::Item &&
                  platform::equalsNoCase(core::getMnem(line.text), "NULL");
    }
    if (!present)
        return;
    double stated = 0;
    // A value that is no number fails strictNumber and is rewritten; an equal number, such as
    // -999.25 against -999.25, leaves the header untouched.
    if (platform::strictNumber(headerItemValue(header, "NULL", 'W'), stated) && stated == nullValue)
        return;
    // A failed edit is only logged; the caller gets no error back.
    if (const core::Result edited = core::editHeaderText(header, "NULL", 'V', nullText, "W"); !edited)
        core::logError("alignHeaderNull", "the NULL item of the new header could not be set to " +
                                              std::string(nullText) + ": " + edited.describe());
}

} // namespace corvalet::engine

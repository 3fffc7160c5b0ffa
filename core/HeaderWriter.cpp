#include "core/HeaderWriter.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/Result.h"
#include "core/TextUtils.h"
#include "platform/Fields.h"
#include "platform/LineReader.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace corvalet::core {

using platform::equalsNoCase;
using platform::quotedValue;
using platform::shownValue;
using platform::trimBlanks;
using platform::trimRightBlanks;

namespace {

// Copies `count` bytes (all that remain when count < 0) from `in` to `out`; `out` may be null to
// skip them. False when a read or a write failed, or the input ended before `count` bytes.
bool copyBytes(File& in, File* out, std::int64_t count)
{
    static constexpr std::size_t chunk = 1 << 20;
    std::string buffer(chunk, '\0');
    while (count != 0) {
        const std::size_t want = count < 0 ? chunk : static_cast<std::size_t>(std::min<std::int64_t>(count, chunk));
        const std::size_t got = in.read(buffer.data(), want);
        if (got == 0)
            return count < 0 && in.good();
        if (out && !out->write(std::string_view(buffer.data(), got)))
            return false;
        if (count > 0)
            count -= static_cast<std::int64_t>(got);
    }
    return true;
}

int findRow(const TextTable& references, std::string_view name)
{
    for (int row = 0; row <= references.rowUpper(); ++row)
        if (equalsNoCase(trimBlanks(references(0, row)), name))
            return row;
    return -1;
}

} // namespace

std::string buildHeaderLine(HeaderParts& parts, int dotPos, int colonPos, int valuePos, std::size_t* descriptionDropped)
{
    if (descriptionDropped)
        *descriptionDropped = 0;
    for (auto& part : parts)
        part = std::string(trimBlanks(part));
    const int mnemLen = static_cast<int>(parts[0].size());
    const int unitLen = static_cast<int>(parts[1].size());
    const int valueLen = static_cast<int>(parts[2].size());
    for (;;) {
        if (mnemLen >= dotPos) {
            dotPos = mnemLen + 1;
        } else if (valuePos - dotPos - 2 < unitLen) {
            valuePos = dotPos + unitLen + 2;
        } else if (colonPos - valuePos - 1 < valueLen) {
            colonPos = valuePos + valueLen + 2;
        } else {
            break;
        }
    }

    constexpr int width = maxHeaderLineLength;
    std::string line(width, ' ');
    bool fits = true;
    // Puts text at a 1-based column; characters past the last column are dropped, and a
    // non-empty text that would begin beyond it makes the line impossible.
    auto put = [&](std::string_view text, int column) {
        if (text.empty())
            return;
        if (column > width || column < 1) {
            fits = false;
            return;
        }
        const std::size_t room = static_cast<std::size_t>(width - column + 1);
        line.replace(static_cast<std::size_t>(column - 1), std::min(room, text.size()), text.substr(0, room));
    };
    put(parts[0], dotPos - mnemLen);
    put(".", dotPos);
    put(parts[1], dotPos + 1);
    put(parts[2], valuePos);
    put(":", colonPos);
    put(parts[3], colonPos + 1);
    if (!fits)
        return {};
    if (descriptionDropped && colonPos + 1 <= width)
        *descriptionDropped = parts[3].size() - std::min(parts[3].size(), static_cast<std::size_t>(width - colonPos));
    return std::string(trimRightBlanks(line));
}

namespace {

// Where an edit goes and what it writes: the old line starts at 1-based byte lineStart and is
// oldLength bytes long; newLine replaces it.
struct LineEdit {
    std::int64_t lineStart = 0;
    std::int64_t oldLength = 0;
    std::string newLine;
};

// The answer of an edit that was refused or found no item: nothing was written.
Result notEdited(std::string message)
{
    return Result::cancellation(std::move(message));
}

// Finds the item of the edit in the text the reader is open on and composes its new line. Done
// when `edit` is ready; otherwise what editHeaderLine answers.
Result composeEdit(platform::LineReader& reader, std::string_view mnemonic, char field, std::string_view newText,
                   std::string_view section, const ShowMessage& showMessage, LineEdit& edit)
{
    const std::string mnem = platform::toUpper(trimBlanks(mnemonic));
    const std::string sec = platform::toUpper(trimBlanks(section));
    if (!sec.empty() && (sec.size() != 1 || std::string_view("VWPOC").find(sec[0]) == std::string_view::npos))
        return notEdited("No header item can be edited in the section " + quotedValue(sec));
    if (mnem.empty())
        return notEdited("No mnemonic was given for the header item to edit");
    static constexpr std::string_view fields = "MUVD";
    const std::size_t partIndex = fields.find(platform::upperAscii(field));
    if (partIndex == std::string_view::npos)
        return notEdited("A header item has no field " + quotedValue(std::string_view(&field, 1)));
    // A header item is one line: a line break would start another item, a NUL or a Ctrl-Z ends
    // the text for some readers. Such a text (a grid cell's paste can carry one) is never written.
    static constexpr std::string_view lineBreakers("\r\n\0\x1a", 4);
    if (const std::size_t at = newText.find_first_of(lineBreakers); at != std::string_view::npos) {
        static constexpr std::array<std::string_view, 4> names = {"mnemonic", "unit", "value", "description"};
        const char c = newText[at];
        const char* what = c == '\0' ? "a NUL byte" : c == '\x1a' ? "a Ctrl-Z (an end-of-file mark)" : "a line break";
        return Result::failure("The new " + std::string(names[partIndex]) + " of " + shownValue(mnem) + ", " +
                               quotedValue(newText) + ", holds " + what +
                               ": a header item is one line, so it was not written");
    }

    const std::string sectionName = sec.empty() ? std::string() : "~" + sec;
    const std::string where = sec.empty() ? std::string("the header") : sectionName;
    const std::string missing = "The header item " + shownValue(mnem) + " was not found in " + where;
    if (!sec.empty() && seekSection(reader, sec[0]) == 0)
        return notEdited(missing);

    std::string oldLine;
    std::int64_t lineStart = 0;
    bool anyLine = false;
    bool found = false;
    platform::Line line;
    while (!found && reader.next(line)) {
        anyLine = true;
        const bool sectionEnds = sec.empty() ? platform::containsNoCase(line.text, "~A") : isSectionTitle(line.text);
        // The file's last line is never taken as the item line: a LAS header is followed by data.
        if (sectionEnds || line.last)
            return notEdited(missing);
        if (classifyLasLine(line.text) == LineClass::Item && equalsNoCase(getMnem(line.text), mnem)) {
            oldLine.assign(line.text);
            lineStart = line.start;
            found = true;
        }
    }
    if (reader.failed())
        return Result::failure("The file could not be read: " + reader.error());
    if (!found)
        return anyLine ? notEdited(missing) : Result::failure("The file holds no header");

    if (oldLine.size() < 20) {
        if (showMessage)
            showMessage("Header Line Too Short to edit",
                        "This header line " + oldLine + "\r\n\r\n" + oldLine + "\r\n\r\n" +
                            "is too short for reliable editing. Increase the Format positions for the Dot, Value "
                            "and Colon on the properties tab (try 6, 15 and 50) and try again. ");
        return Result::failure("The header line of " + shownValue(mnem) + " is too short to edit")
            .at(0, sectionName, oldLine);
    }

    HeaderParts parts = parseHeaderLine(oldLine);
    const std::string oldValue = parts[2];
    parts[partIndex] = std::string(newText);

    // The new line keeps the old one's columns: its "." and the ":" before the description, and
    // the value where the old value stood. A value holding a ":" is not looked for and goes to
    // the section's own column.
    std::string work = oldLine;
    std::replace(work.begin(), work.end(), '\t', ' ');
    const int dotPos = static_cast<int>(work.find('.')) + 1;
    const int colonPos = static_cast<int>(work.rfind(':')) + 1;
    int valuePos = (sec == "W" || sec == "P") ? 16 : 17;
    if (!trimBlanks(parts[2]).empty() && !oldValue.empty() && oldValue.find(':') == std::string::npos) {
        if (const std::size_t at = work.find(oldValue); at != std::string::npos)
            valuePos = static_cast<int>(at) + 1;
    }
    std::size_t dropped = 0;
    std::string newLine = buildHeaderLine(parts, dotPos, colonPos, valuePos, &dropped);
    // A value too long for any header line: write nothing rather than blank the item.
    if (newLine.empty())
        return Result::failure("The header item " + shownValue(mnem) +
                               " cannot be written: its line would be longer than " +
                               std::to_string(maxHeaderLineLength) + " characters")
            .at(0, sectionName, oldLine);
    Result composed = Result::done();
    if (dropped > 0) {
        // The edit is kept; the description's end cannot be, and the user is told which part.
        const std::string_view lost = std::string_view(parts[3]).substr(parts[3].size() - dropped);
        composed.message = "The header line of " + shownValue(mnem) + " would be longer than " +
                           std::to_string(maxHeaderLineLength) + " characters: the end of its description, " +
                           quotedValue(lost) + ", was left out";
        if (showMessage)
            showMessage("Header Line Too Long", composed.message + ".");
    }
    if (newLine.size() < oldLine.size())
        newLine.append(oldLine.size() - newLine.size(), ' ');
    edit.lineStart = lineStart;
    edit.oldLength = static_cast<std::int64_t>(oldLine.size());
    edit.newLine = std::move(newLine);
    return composed;
}

} // namespace

Result editHeaderLine(const std::string& path, std::string_view mnemonic, char field, std::string_view newText,
                      std::string_view section, const ShowMessage& showMessage)
{
    platform::LineReader reader;
    if (!reader.open(path)) {
        return fileExists(path) ? Result::failure("The file could not be read: " + reader.error(), path)
                                : Result::failure("The file does not exist", path);
    }
    LineEdit edit;
    Result found = composeEdit(reader, mnemonic, field, newText, section, showMessage, edit);
    reader.close();
    if (!found.ok()) {
        found.file = path;
        return found;
    }

    File in = File::openRead(path);
    if (!in.isOpen())
        return Result::failure("The file could not be read: " + in.error(), path);
    Result written = writeFileReplacing(path, [&](File& out) {
        const bool copied = copyBytes(in, &out, edit.lineStart - 1) && out.write(edit.newLine) &&
                            copyBytes(in, nullptr, edit.oldLength) && copyBytes(in, &out, -1);
        if (!in.good())
            out.fail("the file could not be read: " + in.error());
        return copied;
    });
    written.file = path;
    if (written.ok())
        written.message = std::move(found.message);
    return written;
}

Result editHeaderText(std::string& text, std::string_view mnemonic, char field, std::string_view newText,
                      std::string_view section, const ShowMessage& showMessage)
{
    LineEdit edit;
    Result found;
    {
        platform::LineReader reader{std::string_view(text)};
        found = composeEdit(reader, mnemonic, field, newText, section, showMessage, edit);
    }
    if (found.ok())
        text.replace(static_cast<std::size_t>(edit.lineStart - 1), static_cast<std::size_t>(edit.oldLength),
                     edit.newLine);
    return found;
}

std::string wrapWords(std::string_view record, int width, std::string_view prefix)
{
    if (width <= 0)
        return std::string(record);
    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<std::string> values;
    if (record.size() % w == 0) {
        for (std::size_t at = 0; at < record.size(); at += w)
            values.emplace_back(record.substr(at, w));
    } else {
        // Not laid out in columns of the width: rebuild it so, keeping any longer value whole.
        platform::Fields fields(trimBlanks(record), " ");
        for (int i = 1; i <= fields.count(); ++i)
            values.push_back(padRight(fields.field(i), width));
    }
    if (values.empty())
        return {};
    const std::size_t perLine = static_cast<std::size_t>(std::max(1, 78 / width));
    std::string out = values[0];
    for (std::size_t i = 1; i < values.size(); i += perLine) {
        std::string chunk;
        for (std::size_t k = i; k < std::min(values.size(), i + perLine); ++k)
            chunk += values[k];
        out += "\r\n";
        if (!prefix.empty()) {
            // The prefix takes the place of the chunk's leading blank; a chunk whose first value
            // fills its column keeps all its characters.
            out += prefix[0];
            out.append(chunk, !chunk.empty() && chunk[0] == ' ' ? 1 : 0);
        } else {
            out += chunk;
        }
    }
    return out;
}

std::string wrapFixed(std::string_view record, int width, int valuesPerLine, [[maybe_unused]] int lineCount)
{
    if (width <= 0)
        return std::string(record);
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t perLine = w * static_cast<std::size_t>(std::max(1, valuesPerLine));
    std::string out(record.substr(0, w));
    std::string_view rest = record.size() > w ? record.substr(w) : std::string_view();
    while (!rest.empty()) {
        out += "\r\n";
        out.append(rest.substr(0, perLine));
        rest.remove_prefix(std::min(perLine, rest.size()));
    }
    return out;
}

void resolveBracketRefs(TextTable& items, const TextTable& references, std::vector<int>& rows)
{
    rows.assign(static_cast<std::size_t>(std::max(0, items.rowCount())), -1);
    if (items.fieldUpper() < 2 || references.fieldUpper() < 2)
        return;
    for (int row = 0; row <= items.rowUpper(); ++row) {
        const std::string mnem(trimBlanks(items(0, row)));
        if (isRangeMnemonic(mnem))
            continue;
        const std::string_view value = trimBlanks(items(2, row));
        const bool bracketed = value.size() >= 2 && value.front() == '[' && value.back() == ']';
        const bool emptyValue = value.empty();
        if (!bracketed && !mnem.empty()) {
            if (const int ref = findRow(references, mnem); ref >= 0) {
                items(0, row) = references(0, ref);
                if (emptyValue)
                    items(2, row) = references(2, ref);
                rows[static_cast<std::size_t>(row)] = ref + 1;
                continue;
            }
        }
        if (items.fieldUpper() < 4 || trimBlanks(items(4, row)).empty())
            continue;
        platform::Fields aliases(items(4, row), " ");
        for (int i = 1; i <= aliases.count(); ++i) {
            if (const int ref = findRow(references, aliases.field(i)); ref >= 0) {
                if (emptyValue)
                    items(2, row) = references(2, ref);
                rows[static_cast<std::size_t>(row)] = ref + 1;
                break;
            }
        }
    }
}

} // namespace corvalet::core

// The line reader, over memory and over a file. The memory reader is the reference: the file
// reader must hand out the very same lines with the same positions, also when the input straddles
// the reader's block boundary (the last input byte places one input in four just before it).
// Every line must be the bytes between its positions, without a line end inside, and seeking back
// to a line's start must read that line again. Only a UTF-8 byte-order mark before the first line
// lies between no positions.
#include "FuzzSupport.h"
#include "platform/ByteOrderMark.h"
#include "platform/LineReader.h"

#include <string>
#include <vector>

namespace {

using corvalet::platform::Line;
using corvalet::platform::LineReader;

struct Seen {
    std::string text;
    std::int64_t start;
    std::int64_t next;
    bool last;
};

std::vector<Seen> readAll(LineReader& reader)
{
    std::vector<Seen> lines;
    Line line;
    while (reader.next(line))
        lines.push_back({std::string(line.text), line.start, line.next, line.last});
    return lines;
}

void checkLines(std::string_view bytes, const std::vector<Seen>& lines)
{
    // The first line starts after a UTF-8 byte-order mark, which is no text of it.
    std::int64_t expected = 1 + std::int64_t(bytes.size() - corvalet::platform::withoutUtf8Mark(bytes).size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Seen& l = lines[i];
        FUZZ_EXPECT(l.start == expected);
        FUZZ_EXPECT(l.next > l.start);
        FUZZ_EXPECT(l.text == bytes.substr(std::size_t(l.start - 1), l.text.size()));
        FUZZ_EXPECT(l.text.find_first_of("\r\n") == std::string::npos);
        const std::size_t endLen = std::size_t(l.next - l.start) - l.text.size();
        FUZZ_EXPECT(endLen <= 2);
        FUZZ_EXPECT(l.last == (i + 1 == lines.size()));
        expected = l.next;
    }
    FUZZ_EXPECT(expected == std::int64_t(bytes.size()) + 1);
}

} // namespace

CORVALET_FUZZ_TARGET(LineReader)
{
    auto& env = corvalet::fuzz::environment();
    if (size == 0)
        return 0;
    // The last byte places the input in the file; the others are the input.
    const std::size_t lead = data[size - 1];
    const std::string_view input = corvalet::fuzz::bytesOf(data, size - 1);

    LineReader memory(input);
    const std::vector<Seen> reference = readAll(memory);
    checkLines(input, reference);

    // Seeking back to any line reads it again.
    for (std::size_t i = 0; i < reference.size(); i += 1 + reference.size() / 8) {
        memory.seek(reference[i].start);
        Line again;
        FUZZ_EXPECT(memory.next(again));
        FUZZ_EXPECT(again.text == reference[i].text && again.next == reference[i].next);
    }

    // The same bytes in a file, placed so that they end up across the first block boundary: a
    // prefix of long CR LF lines brings them to `lead` bytes before it.
    std::string file;
    if (lead % 4 == 1) {
        const std::size_t prefix = LineReader::blockSize - lead;
        file.reserve(prefix + input.size());
        const std::string longLine = std::string(1022, 'a') + "\r\n";
        while (file.size() + longLine.size() <= prefix)
            file += longLine;
        file.append(prefix - file.size(), 'c');
    }
    const std::size_t offset = file.size();
    file.append(input);
    const std::string path = env.scratch.put("lines", file);
    LineReader reader;
    FUZZ_EXPECT(reader.open(path));
    FUZZ_EXPECT(reader.size() == std::int64_t(file.size()));
    // Line by line against the same bytes in memory.
    LineReader whole(file);
    Line fromFile;
    Line fromMemory;
    while (whole.next(fromMemory)) {
        FUZZ_EXPECT(reader.next(fromFile));
        FUZZ_EXPECT(fromFile.text == fromMemory.text);
        FUZZ_EXPECT(fromFile.start == fromMemory.start);
        FUZZ_EXPECT(fromFile.next == fromMemory.next);
        FUZZ_EXPECT(fromFile.last == fromMemory.last);
    }
    FUZZ_EXPECT(!reader.next(fromFile));
    FUZZ_EXPECT(!reader.failed());
    FUZZ_EXPECT(reader.atEnd());
    // Seeking in the file to where the input begins reads what the memory reader reads from the
    // same place of the same bytes. A byte-order mark is one only at the very start of a file:
    // behind a prefix, a mark the input begins with is text of its first line, so the input read
    // on its own (where the mark is skipped) is the reference for the positions and for the text
    // of every line but the first.
    reader.seek(std::int64_t(offset) + 1);
    LineReader same(file);
    same.seek(std::int64_t(offset) + 1);
    const std::size_t mark = input.size() - corvalet::platform::withoutUtf8Mark(input).size();
    Line a;
    Line b;
    for (std::size_t i = 0; same.next(b); ++i) {
        FUZZ_EXPECT(reader.next(a));
        FUZZ_EXPECT(a.text == b.text && a.start == b.start && a.next == b.next && a.last == b.last);
        if (offset == 0 || mark == 0) {
            FUZZ_EXPECT(i < reference.size());
            FUZZ_EXPECT(a.text == reference[i].text);
            FUZZ_EXPECT(a.next == reference[i].next + std::int64_t(offset));
        } else if (i == 0) {
            FUZZ_EXPECT(a.start == std::int64_t(offset) + 1);
            FUZZ_EXPECT(a.text.substr(0, mark) == input.substr(0, mark));
            FUZZ_EXPECT(reference.empty() || a.text.substr(mark) == reference[0].text);
        } else {
            FUZZ_EXPECT(i < reference.size());
            FUZZ_EXPECT(a.text == reference[i].text && a.next == reference[i].next + std::int64_t(offset));
        }
    }
    FUZZ_EXPECT(!reader.next(a));
    return 0;
}

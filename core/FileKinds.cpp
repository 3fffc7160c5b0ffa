#include "core/FileKinds.h"

#include "core/FileUtils.h"
#include "core/Result.h"
#include "platform/Dialogs.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <cstring>
#include <filesystem>

namespace corvalet::core {

using platform::containsNoCase;

namespace {

File openRead(const std::string& path)
{
    return File::openRead(path);
}

// Up to `count` bytes from `offset`; false when the file cannot be read.
bool readBytes(const std::string& path, std::int64_t offset, std::size_t count, std::string& out)
{
    File f = openRead(path);
    if (!f.isOpen() || (offset > 0 && !f.seek(offset)))
        return false;
    out.resize(count);
    out.resize(f.read(out.data(), count));
    return f.good();
}

// Up to `count` bytes from `offset` of the file open in `in`; false when it cannot be read.
bool readBytes(platform::LineReader& in, std::int64_t offset, std::size_t count, std::string& out)
{
    if (!in.isOpen())
        return false;
    out.assign(in.bytesAt(offset + 1, count));
    return !in.failed();
}

// The checks that read only the first and last bytes of a file, or scan it for one byte, open it
// with small blocks.
constexpr std::size_t kProbeBlock = std::size_t(64) << 10;

std::int64_t fileLength(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

// The character just before and just after the first occurrence of `pattern`, each kept only
// when it is CR or LF.
struct Neighbours {
    char before = 0;
    char after = 0;
};

Neighbours neighboursOf(std::string_view text, std::string_view pattern)
{
    Neighbours n;
    const auto at = text.find(pattern);
    if (at == std::string_view::npos)
        return n;
    const auto isEnd = [](char c) { return c == '\r' || c == '\n'; };
    if (at > 0 && isEnd(text[at - 1]))
        n.before = text[at - 1];
    const auto past = at + pattern.size();
    if (past < text.size() && isEnd(text[past]))
        n.after = text[past];
    return n;
}

bool cleanCrLf(std::string_view text)
{
    const Neighbours n = neighboursOf(text, "\r\n");
    return n.before != '\r' && n.after != '\n';
}

bool bareLf(std::string_view text)
{
    const Neighbours n = neighboursOf(text, "\n");
    return n.before != '\r' && n.after != '\r';
}

bool isDefectLine(std::string_view line)
{
    return containsNoCase(line, "~C") && containsNoCase(line, "YWELL") && containsNoCase(line, "XWELL");
}

} // namespace

std::string_view fileKindLabel(FileKind kind)
{
    switch (kind) {
    case FileKind::Las:
        return "LAS File";
    case FileKind::Unusable:
        return "Unusable File!";
    case FileKind::UnixTermination:
        return "Unix Termination";
    case FileKind::Ostrelle2x:
        return "Ostrelle 2.X LAS";
    case FileKind::Ostrelle35:
        return "Ostrelle 3.5 or earlier LAS";
    case FileKind::NotBasicLas:
        return "Not Basic LAS!";
    }
    return "Unusable File!";
}

int sniffLas(const std::string& path)
{
    // Only the file name's own extension counts ("x.las/data" or "data.las.bak" are not LAS).
    if (!hasLasExtension(path))
        return 1;
    platform::LineReader in;
    if (fileLength(path) < 0 || !in.open(path, kProbeBlock))
        return 0;
    return sniffLas(in, path);
}

int sniffLas(platform::LineReader& in, const std::string& path)
{
    if (!hasLasExtension(path))
        return 1;
    if (!in.isOpen())
        return 0;
    const std::int64_t length = in.size();
    // Files over 32000 bytes are judged on their first half: both titles belong near the top.
    const std::int64_t n = length > 32000 ? platform::roundHalfEven(static_cast<double>(length) / 2.0) : length;
    std::int64_t remaining = n + 1;
    std::int64_t position = 1;
    bool foundV = false;
    bool foundW = false;
    char carry = 0; // the last byte of the previous block, whose successor is now known
    constexpr std::int64_t blockBytes = std::int64_t(1) << 16;
    while (remaining > 0 && !(foundV && foundW)) {
        const std::string_view block = in.bytesAt(position, static_cast<std::size_t>(std::min(remaining, blockBytes)));
        if (block.empty())
            break;
        remaining -= static_cast<std::int64_t>(block.size());
        position += static_cast<std::int64_t>(block.size());
        const auto mark = [&](char next) {
            if (next == 'V' || next == 'v')
                foundV = true;
            else if (next == 'W' || next == 'w')
                foundW = true;
        };
        if (carry == '~')
            mark(block[0]);
        const char* p = block.data();
        const char* end = block.data() + block.size();
        while ((p = static_cast<const char*>(std::memchr(p, '~', static_cast<std::size_t>(end - p)))) != nullptr) {
            if (p + 1 < end)
                mark(p[1]);
            ++p;
        }
        carry = block.back();
    }
    if (in.failed())
        return 0;
    return (foundV && foundW) ? -1 : 2;
}

int sniffAsciiSaveType(const std::string& path)
{
    platform::LineReader in;
    if (!in.open(path, kProbeBlock))
        return 0;
    return sniffAsciiSaveType(in);
}

int sniffAsciiSaveType(platform::LineReader& in)
{
    std::string head;
    if (!readBytes(in, 0, 2048, head))
        return 0;
    const std::string_view text = platform::trimBlanks(head);
    if (text.empty() || text[0] != '#' || !containsNoCase(head, "Ascii save"))
        return -1;
    if (!containsNoCase(head, "~C"))
        return 1;
    return head.find('\t') != std::string::npos ? 2 : 3;
}

bool isPrimaryIndexFile(const std::string& path)
{
    std::string head;
    if (!readBytes(path, 0, 2048, head) || head.size() < 2048)
        return false;
    // Blank lines before the title are allowed, so line ends are trimmed with the blanks.
    std::string_view text = head;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    return platform::startsWithNoCase(text, "PrimaryIndex") && containsNoCase(text, "[A");
}

bool isSurveyReport(const std::string& path)
{
    std::string head;
    if (!readBytes(path, 0, 8192, head))
        return false;
    return containsNoCase(head, "KESTROVANDER Survey Report");
}

LineEnds checkLineEnds(const std::string& path)
{
    const std::int64_t length = fileLength(path);
    if (length < 0 || !fileExists(path))
        return LineEnds::Missing;
    if (length == 0)
        return LineEnds::Empty;
    platform::LineReader in;
    if (!in.open(path, kProbeBlock))
        return LineEnds::Missing;
    return checkLineEnds(in);
}

LineEnds checkLineEnds(platform::LineReader& in)
{
    if (!in.isOpen())
        return LineEnds::Missing;
    const std::int64_t length = in.size();
    if (length == 0)
        return LineEnds::Empty;
    std::string head;
    std::string tail;
    if (!readBytes(in, 0, 4096, head))
        return LineEnds::Missing;
    if (length <= 4096)
        tail = head;
    else if (!readBytes(in, length - 4096, 4096, tail))
        return LineEnds::Missing;
    if (head.find('\0') != std::string::npos)
        return LineEnds::Binary;
    if (head.find("\r\n") != std::string::npos) {
        if (!cleanCrLf(tail))
            return LineEnds::Undetermined;
        if (cleanCrLf(head))
            return LineEnds::Clean;
        return bareLf(tail) ? LineEnds::BareLf : LineEnds::Undetermined;
    }
    if (head.find('\n') == std::string::npos && tail.find('\n') == std::string::npos &&
        head.find('\r') != std::string::npos)
        return LineEnds::CrOnly;
    return bareLf(tail) ? LineEnds::BareLf : LineEnds::Undetermined;
}

Result fixQVBadLas(const std::string& path, platform::Dialogs& dialogs)
{
    platform::LineReader in;
    if (!in.open(path))
        return Result::cancellation();
    return fixQVBadLas(in, path, dialogs);
}

Result fixQVBadLas(platform::LineReader& in, const std::string& path, platform::Dialogs& dialogs)
{
    if (!in.isOpen())
        return Result::cancellation();
    in.seek(1);
    platform::Line line;
    bool defect = false;
    while (in.next(line)) {
        if (containsNoCase(line.text, "~A"))
            break;
        if (isDefectLine(line.text)) {
            defect = true;
            break;
        }
    }
    if (!defect)
        return Result::cancellation();
    const int answer =
        dialogs.msgBox("LAS found to have a common Ostrelle error (XWELL/YWELL/~Curve all on same line). Do you want "
                       "to repair it now?",
                       platform::MsgStyle::YesNo | platform::MsgStyle::Question, {}, platform::MsgResult::No);
    if (answer != platform::MsgResult::Yes)
        return Result::cancellation();
    std::string original;
    if (Result read = readWholeFile(path, original); !read)
        return read;
    // The defect line becomes the ~Curve title; every other ~Curve title of the header is left out,
    // so the file has one ~Curve section. Every other line, data included, keeps its bytes and its
    // own line end.
    std::string repaired;
    repaired.reserve(original.size());
    platform::LineReader lines(original);
    bool replaced = false;
    bool inData = false;
    while (lines.next(line)) {
        // The first line starts after a byte-order mark; the mark is kept with it.
        if (repaired.empty() && line.start > 1)
            repaired.append(original, 0, static_cast<std::size_t>(line.start - 1));
        const auto begin = static_cast<std::size_t>(line.start - 1);
        const auto end = static_cast<std::size_t>(line.next - 1);
        const std::string_view title = platform::trimLeftBlanks(line.text);
        inData = inData || platform::startsWithNoCase(title, "~A");
        if (!inData && !replaced && isDefectLine(line.text)) {
            repaired.append("~Curve");
            repaired.append(original, begin + line.text.size(), end - begin - line.text.size());
            replaced = true;
            continue;
        }
        if (!inData && platform::startsWithNoCase(title, "~C"))
            continue;
        repaired.append(original, begin, end - begin);
    }
    return writeFileReplacing(path, repaired);
}

std::int64_t hasLfOnlyLines(const std::string& path)
{
    platform::LineReader in;
    if (!in.open(path))
        return 0;
    return hasLfOnlyLines(in);
}

std::int64_t hasLfOnlyLines(platform::LineReader& in)
{
    if (!in.isOpen())
        return 0;
    std::int64_t offset = 0;
    char previous = 0;
    while (true) {
        const std::string_view block = in.bytesAt(offset + 1, std::size_t(1) << 20);
        const std::size_t got = block.size();
        if (got == 0)
            return 0;
        const char* base = block.data();
        const char* p = base;
        const char* end = base + got;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
            const char before = p == base ? previous : p[-1];
            if (before != '\r')
                return offset + (p - base) + 1;
            ++p;
        }
        previous = block[got - 1];
        offset += static_cast<std::int64_t>(got);
    }
}

Result convertBareLf(const std::string& source, const std::string& target)
{
    std::string s;
    if (Result read = readWholeFile(source, s); !read)
        return read;
    std::string out;
    out.reserve(s.size() + s.size() / 32);
    std::size_t done = 0;
    std::size_t lf = s.find('\n');
    while (lf != std::string::npos) {
        out.append(s, done, lf - done);
        if (lf == 0 || s[lf - 1] != '\r')
            out += '\r';
        out += '\n';
        done = lf + 1;
        lf = s.find('\n', done);
    }
    out.append(s, done, std::string::npos);
    return writeFileReplacing(target, out);
}

FileKind detectFileKind(const std::string& path, platform::Dialogs& dialogs)
{
    // A file that cannot be opened is judged as one whose bytes cannot be read.
    platform::LineReader in;
    (void)in.open(path, kProbeBlock);
    return detectFileKind(in, path, dialogs);
}

FileKind detectFileKind(platform::LineReader& in, const std::string& path, platform::Dialogs& dialogs)
{
    const Result repair = fixQVBadLas(in, path, dialogs);
    if (repair.failed())
        dialogs.msgBox("The file was not repaired. " + repair.describe(),
                       platform::MsgStyle::OkOnly + platform::MsgStyle::Critical, repairFailedTitle);
    // The repair replaced the file: what is judged from here on is the repaired one.
    if (repair.ok())
        (void)in.open(path);
    const LineEnds ends = checkLineEnds(in);
    // Readers accept CR line ends as they accept CR LF, so such a file is judged like a clean one.
    if (ends != LineEnds::Clean && ends != LineEnds::CrOnly)
        return FileKind::UnixTermination;
    const int l = sniffLas(in, path);
    const int a = sniffAsciiSaveType(in);
    if (l == 0 || a == 0)
        return FileKind::Unusable;
    if (l == -1 && a == -1)
        return FileKind::Las;
    FileKind kind = FileKind::Unusable;
    if (l == 1 || l == 2)
        kind = FileKind::NotBasicLas;
    if (a == 2 || a == 3)
        kind = static_cast<FileKind>(a);
    return kind;
}

} // namespace corvalet::core

#include "checker/LasChecker.h"

#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/IndexUnits.h"
#include "core/LasText.h"
#include "platform/ByteOrderMark.h"
#include "platform/Files.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace corvalet::checker {

using platform::equalsNoCase;
using platform::trimBlanks;
using platform::upperAscii;

namespace {

std::int64_t countOf(const std::vector<Problem>& problems, Severity severity)
{
    std::int64_t n = 0;
    for (const Problem& p : problems)
        if (p.severity == severity)
            n += p.count;
    return n;
}

} // namespace

std::int64_t CheckReport::errors() const
{
    return countOf(problems, Severity::Error);
}

std::int64_t CheckReport::failures() const
{
    return countOf(problems, Severity::Failed);
}

namespace {

enum class LineEnd { CrLf, Lf, Cr, None };

// Hands every complete line of [p, e) to `emit` and returns where the unfinished rest begins.
// CR LF, a bare LF and a bare CR each end a line. A CR at the very end of the bytes may be the
// first half of a CR LF, so it waits for more unless `final`; with `final` the rest is the last
// line, without a line end.
template<class Emit> const char* splitLines(const char* p, const char* e, bool final, Emit&& emit)
{
    while (p < e) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(e - p)));
        const char* limit = lf ? lf : e;
        while (p < limit) {
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(limit - p)));
            if (!cr)
                break;
            if (cr + 1 == limit) {
                if (lf)
                    break; // the CR of a CR LF
                if (!final)
                    return p;
            }
            emit(p, cr, LineEnd::Cr);
            p = cr + 1;
        }
        if (!lf) {
            if (p == e || !final)
                return p;
            emit(p, e, LineEnd::None);
            return e;
        }
        const bool crlf = lf > p && lf[-1] == '\r';
        emit(p, crlf ? lf - 1 : lf, crlf ? LineEnd::CrLf : LineEnd::Lf);
        p = lf + 1;
    }
    return p;
}

// Reads a file in large blocks and hands out its lines; a line may run across blocks, up to the
// line reader's limit: a longer one (a zero-filled tail has no line end) is refused, not held.
class BlockFile {
public:
    static constexpr std::size_t blockSize = 8u << 20;

    // Only a regular file is opened: a named pipe would block the check, a device never end.
    bool open(const std::string& path, std::string& why)
    {
        m_file.reset(platform::openInputStream(path, why));
        if (!m_file)
            return false;
        // A small file gets a block of its own size: a batch checks many of them, one program
        // start each, and zeroing a full block every time would cost more than the check.
        if (std::fseek(m_file.get(), 0, SEEK_END) == 0) {
            const long size = std::ftell(m_file.get());
            if (size >= 0 && static_cast<unsigned long>(size) < blockSize)
                m_blockSize = std::max<std::size_t>(4096, static_cast<std::size_t>(size) + 1);
        }
        if (std::fseek(m_file.get(), 0, SEEK_SET) != 0) {
            why = std::strerror(errno);
            return false;
        }
        std::clearerr(m_file.get());
        return true;
    }

    // The first bytes of the file, read before its lines; the lines are read from the start.
    bool head(std::string& bytes, std::size_t count, std::string& why)
    {
        bytes.assign(count, '\0');
        bytes.resize(std::fread(bytes.data(), 1, count, m_file.get()));
        if (std::ferror(m_file.get()) || std::fseek(m_file.get(), 0, SEEK_SET) != 0) {
            why = "a read error";
            return false;
        }
        return true;
    }

    template<class Emit> bool forEachLine(Emit&& emit, std::string& why)
    {
        constexpr std::size_t limit = platform::LineReader::lineLimit;
        std::int64_t lines = 0;
        bool tooLong = false;
        const auto counted = [&](const char* b, const char* e, LineEnd end) {
            tooLong = tooLong || static_cast<std::size_t>(e - b) > limit;
            if (tooLong)
                return;
            ++lines;
            emit(b, e, end);
        };
        std::string buffer(m_blockSize, '\0');
        std::size_t carry = 0;
        for (;;) {
            if (tooLong || carry > limit) {
                why = platform::lineTooLongText(lines + 1);
                return false;
            }
            if (carry == buffer.size()) // one line longer than a block
                buffer.resize(std::min(buffer.size() * 2, limit + blockSize));
            const std::size_t want = buffer.size() - carry;
            const std::size_t got = std::fread(buffer.data() + carry, 1, want, m_file.get());
            if (got < want && std::ferror(m_file.get())) {
                why = "a read error";
                return false;
            }
            const bool final = got < want;
            const char* begin = buffer.data();
            const char* end = begin + carry + got;
            const char* rest = splitLines(begin, end, final, counted);
            carry = static_cast<std::size_t>(end - rest);
            if (final && !tooLong)
                return true;
            std::memmove(buffer.data(), rest, carry);
        }
    }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
    std::size_t m_blockSize = blockSize;
};

// How much of a file's start is looked at for what it is before its lines are read.
constexpr std::size_t kHeadBytes = 65536;

// Why a file whose first bytes are `head` is no text to check, before any line of it is read (a
// file of NUL bytes may have no line end in gigabytes); "" when it is text.
std::string headVerdict(std::string_view head)
{
    if (head.empty())
        return "the file is empty";
    const platform::ByteOrderMark mark = platform::byteOrderMarkOf(head);
    if (platform::isUtf16(mark))
        return "the file is " + platform::byteOrderMarkText(mark) + ", not the 8-bit text of a LAS file";
    if (std::memchr(head.data(), 0, head.size()))
        return "the file holds NUL bytes: it is no text file";
    return {};
}

// The power of ten of the last digit written: "850.0000" -4, "850" 0, "1.5E+02" 1.
int lastDigitExponent(const char* b, const char* e)
{
    const char* p = b;
    if (p < e && (*p == '+' || *p == '-'))
        ++p;
    while (p < e && *p >= '0' && *p <= '9')
        ++p;
    int decimals = 0;
    if (p < e && *p == '.') {
        const char* d = ++p;
        while (p < e && *p >= '0' && *p <= '9')
            ++p;
        decimals = static_cast<int>(p - d);
    }
    int exponent = 0;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < e && *p == '+')
            ++p;
        std::from_chars(p, e, exponent);
    }
    return exponent - decimals;
}

double pow10(int exponent)
{
    static const auto table = [] {
        std::array<double, 61> t{};
        for (int i = 0; i < 61; ++i)
            t[static_cast<std::size_t>(i)] = std::pow(10.0, i - 30);
        return t;
    }();
    if (exponent < -30 || exponent > 30)
        return std::pow(10.0, exponent);
    return table[static_cast<std::size_t>(exponent + 30)];
}

// Rounding noise of the double arithmetic, far below any digit a LAS file writes.
double noise(double a, double b)
{
    return 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Two numbers agree to the precision written when they differ by no more than half a unit of the
// coarser one's last digit.
bool sameToPrecision(double a, int aExp, double b, int bExp)
{
    return std::fabs(a - b) <= 0.5 * pow10(std::max(aExp, bExp)) + noise(a, b);
}

std::string fixedText(double value, int lastExp)
{
    const int decimals = std::clamp(-lastExp, 0, 12);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string("?");
}

std::string quotedText(std::string_view text)
{
    return platform::quotedValue(text);
}

std::string lineRef(std::int64_t line)
{
    return "line " + std::to_string(line);
}

std::string plural(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A header value read as a number with the precision it is written to.
struct HeaderNumber {
    bool ok = false;
    double value = 0;
    int lastExp = 0;
};

HeaderNumber headerNumber(std::string_view text)
{
    HeaderNumber n;
    text = trimBlanks(text);
    n.ok = platform::strictNumber(text, n.value) && std::isfinite(n.value);
    if (n.ok)
        n.lastExp = lastDigitExponent(text.data(), text.data() + text.size());
    return n;
}

// An index unit written several ways is one unit: F, FT and FEET; M, METER and METRE; S and
// SEC. Any other unit stands as written, in capitals.
std::string canonicalUnit(std::string_view unit)
{
    const core::IndexUnit known = core::indexUnitOf(unit);
    return known.kind != core::IndexKind::Unknown ? known.symbol : platform::toUpper(trimBlanks(unit));
}

// The units LAS names for a depth index: metres and feet, in any letter case.
bool isDepthIndexUnit(std::string_view unit)
{
    const std::string u = platform::toUpper(trimBlanks(unit));
    return u == "M" || u == "F" || u == "FT";
}

// What each kind of problem that can repeat on many lines lists before it only counts.
enum Kind : int {
    KindHeader, // one-off problems, never capped
    KindLineEndLf,
    KindLineEndCr,
    KindTab,
    KindNonAscii,
    KindControl,
    KindTextBefore,
    KindNotItem,
    KindValueCount,
    KindNotNumber,
    KindBlankInData,
    KindBlankAfterData,
    KindDepthNotAlone,
    KindLongLine,
    KindStep,
    KindDataComment,
    KindExponent,
    KindCount
};

struct KindInfo {
    Severity severity;
    int listed;       // how many are listed one by one
    const char* more; // the tail of the "N more …" line
};

constexpr std::array<KindInfo, KindCount> kinds = {{
    {Severity::Error, std::numeric_limits<int>::max(), ""},
    {Severity::Failed, 1, "more lines end with a bare LF"},
    {Severity::Failed, 1, "more lines end with a bare CR"},
    {Severity::Failed, 1, "more lines hold a TAB"},
    {Severity::Failed, 20, "more lines hold bytes outside ASCII"},
    {Severity::Error, 20, "more lines hold control characters"},
    {Severity::Error, 20, "more lines of text before the first section"},
    {Severity::Error, 20, "more header lines that are not items"},
    {Severity::Error, 20, "more depth steps whose value count differs from the curve count"},
    {Severity::Error, 20, "more ~A lines with values that are not numbers"},
    {Severity::Error, 20, "more blank lines inside ~A"},
    {Severity::Failed, 1, "more blank lines after the last data row"},
    {Severity::Error, 20, "more wrapped depth steps whose depth does not stand alone on its line"},
    {Severity::Error, 20, "more wrapped ~A lines longer than 80 characters"},
    {Severity::Error, 20, "more depth steps that differ from STEP"},
    {Severity::Failed, 1, "more comment lines inside ~A"},
    {Severity::Failed, 20, "more ~A lines with values written with an exponent"},
}};

struct Item {
    std::int64_t line = 0; // 0: absent
    std::string unit;
    std::string value;
    [[nodiscard]] bool present() const { return line > 0; }
};

struct Depth {
    std::int64_t line = 0;
    double value = 0;
    int lastExp = 0;
    std::array<char, 40> text{};
    std::size_t length = 0;

    void set(std::int64_t ln, double v, int exp, const char* b, const char* e)
    {
        line = ln;
        value = v;
        lastExp = exp;
        length = std::min(static_cast<std::size_t>(e - b), text.size());
        std::memcpy(text.data(), b, length);
    }
    [[nodiscard]] std::string written() const { return std::string(text.data(), length); }
};

constexpr std::string_view sectionLetters = "VWCPOA";

class Checker {
public:
    explicit Checker(const CheckOptions& options) : m_options(options) { }

    void line(const char* b, const char* e, LineEnd end)
    {
        if (end == LineEnd::None && b < e && e[-1] == 0x1a) {
            // A DOS end-of-file marker after the last line: it is no text of the file.
            while (e > b && e[-1] == 0x1a)
                --e;
            m_report.repairs.dropEndOfFileMarker = true;
            addProblem(KindHeader, m_line + (b < e ? 1 : 0), Severity::Failed,
                       "an end-of-file marker (Ctrl-Z) follows the last line");
            if (b == e)
                return;
        }
        if (m_line == 0)
            b = byteOrderMark(b, e);
        ++m_line;

        switch (end) {
        case LineEnd::CrLf:
            break;
        case LineEnd::Lf:
            noteLineEnd(KindLineEndLf, "the line ends with a bare LF, not CR LF");
            break;
        case LineEnd::Cr:
            noteLineEnd(KindLineEndCr, "the line ends with a bare CR, not CR LF");
            break;
        case LineEnd::None:
            // LAS asks CR LF after every line but the last: a last line without one is sound.
            // A repaired copy ends every line, this one too.
            m_report.repairs.lastLineEnd = b < e;
            break;
        }

        const char* t = b;
        while (t < e && *t == ' ')
            ++t;
        if (t < e && *t == '~') {
            headerCharacters(b, e);
            title(std::string_view(t, static_cast<std::size_t>(e - t)));
            return;
        }
        lineAfterData(t, e);
        if (m_section == 'A')
            dataLine(b, e);
        else
            headerLine(b, e, t);
    }

    CheckReport finish()
    {
        if (m_section == 'A')
            endData();
        closeSectionAfterData();
        m_report.lines = m_line;
        if (m_line == 0) {
            m_report.usable = false;
            m_report.unusable = "the file is empty";
        } else if (!m_anyTitle) {
            m_report.usable = false;
            m_report.unusable = "no section title (~V, ~W, ~C, ~A) anywhere: this is no LAS file";
        }
        if (!m_report.usable) {
            m_report.problems.clear();
            m_report.repairs = {};
            return std::move(m_report);
        }
        finishHeader();
        finishData();
        // Turning TABs into blanks would join the values of a file whose DLM is TAB.
        if (m_delimiter == core::DataDelimiter::Tab)
            m_report.repairs.tabs = false;
        // Each kind that repeats beyond its listed lines ends with one line that counts the rest.
        for (std::size_t k = 1; k < KindCount; ++k) {
            const KindInfo& info = kinds[k];
            const KindState& state = m_kinds[k];
            if (state.count <= info.listed)
                continue;
            const std::int64_t more = state.count - info.listed;
            m_report.problems.push_back(
                {info.severity, state.firstUnlisted, std::to_string(more) + " " + info.more + " (not listed)", more});
        }
        std::stable_sort(m_report.problems.begin(), m_report.problems.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
        std::sort(m_report.repairs.values.begin(), m_report.repairs.values.end(),
                  [](const auto& a, const auto& b) { return a.line < b.line; });
        return std::move(m_report);
    }

private:
    struct KindState {
        std::int64_t count = 0;
        std::int64_t firstUnlisted = 0;
    };

    // True when the problem of this kind at the current line is to be listed; it is counted in
    // any case. The text is built only for listed problems, so a defect repeated on every line of
    // a large file costs no allocation.
    bool admit(Kind kind, std::int64_t line)
    {
        KindState& s = m_kinds[static_cast<std::size_t>(kind)];
        ++s.count;
        if (s.count <= kinds[static_cast<std::size_t>(kind)].listed)
            return true;
        if (s.firstUnlisted == 0)
            s.firstUnlisted = line;
        return false;
    }

    void addProblem(Kind kind, std::int64_t line, Severity severity, std::string text)
    {
        if (kind == KindHeader || admit(kind, line))
            m_report.problems.push_back({severity, std::max<std::int64_t>(line, 1), std::move(text)});
    }

    void add(Kind kind, std::int64_t line, std::string text)
    {
        addProblem(kind, line, kinds[static_cast<std::size_t>(kind)].severity, std::move(text));
    }

    void noteLineEnd(Kind kind, const char* text)
    {
        m_report.repairs.lineEnds = true;
        ++m_report.repairs.lineEndsChanged;
        if (admit(kind, m_line))
            m_report.problems.push_back({Severity::Failed, m_line, text});
    }

    void noteTab()
    {
        if (m_tabLine == m_line)
            return;
        m_tabLine = m_line;
        m_report.repairs.tabs = true;
        if (admit(KindTab, m_line))
            m_report.problems.push_back({Severity::Failed, m_line, "a TAB where LAS separates with blanks"});
    }

    // TABs, control characters and bytes outside ASCII in a header line.
    void headerCharacters(const char* b, const char* e)
    {
        bool control = false;
        bool high = false;
        int code = 0;
        for (const char* p = b; p < e; ++p) {
            const auto u = static_cast<unsigned char>(*p);
            if (u == '\t')
                noteTab();
            else if (u < 0x20 || u == 0x7f) {
                if (!control)
                    code = u;
                control = true;
            } else if (u >= 0x80)
                high = true;
        }
        if (control && admit(KindControl, m_line))
            m_report.problems.push_back(
                {Severity::Error, m_line, "a control character (code " + std::to_string(code) + ") in the text"});
        if (high && admit(KindNonAscii, m_line))
            m_report.problems.push_back({Severity::Failed, m_line, "bytes outside ASCII in the text"});
    }

    // The first line without a byte-order mark. Readers pass over a UTF-8 mark, but LAS text
    // has none; a UTF-16 file is no LAS text at all.
    const char* byteOrderMark(const char* b, const char* e)
    {
        if (platform::byteOrderMarkOf(std::string_view(b, static_cast<std::size_t>(e - b))) !=
            platform::ByteOrderMark::Utf8)
            return b;
        addProblem(KindHeader, 1, Severity::Failed,
                   "the file begins with a UTF-8 byte-order mark (EF BB BF); LAS files are ASCII text without one");
        return b + platform::kUtf8ByteOrderMark.size();
    }

    // ---- header ----

    void title(std::string_view t)
    {
        const char letter = t.size() > 1 ? upperAscii(t[1]) : '\0';
        const std::size_t index = letter ? sectionLetters.find(letter) : std::string_view::npos;
        if (m_section == 'A')
            endData();
        closeSectionAfterData();
        const std::string name = index == std::string_view::npos ? titleName(t) : std::string("~") + letter;
        if (!m_anyTitle) {
            m_firstName = name;
            m_firstTitle = m_line;
        }
        m_anyTitle = true;
        if (index == std::string_view::npos) {
            m_section = '?';
            if (letter == '\0' || letter == ' ' || letter == '\t')
                add(KindHeader, m_line, "a section title without its letter after \"~\"");
            else if (m_titles[5] != 0)
                openSectionAfterData(name);
            else if (m_version == 12)
                // LAS 2.0 lets a file carry sections of its own between ~V and ~A; LAS 1.2 does not.
                addProblem(KindHeader, m_line, Severity::Failed,
                           "an unknown section " + name + "; LAS 1.2 knows only ~V, ~W, ~C, ~P, ~O and ~A");
            return;
        }
        std::int64_t& seen = m_titles[index];
        if (seen != 0)
            add(KindHeader, m_line,
                std::string("a second ~") + letter + " section (the first begins at " + lineRef(seen) + ")");
        else
            seen = m_line;
        if (letter != 'A' && m_titles[5] != 0)
            openSectionAfterData(name);
        m_section = letter;
        if (letter == 'A')
            beginData();
    }

    // A section title as a message names it: its first word, cut short, control characters as "?".
    static std::string titleName(std::string_view t)
    {
        std::string name;
        for (char c : t) {
            if (c == ' ' || c == '\t' || name.size() == 24)
                break;
            const auto u = static_cast<unsigned char>(c);
            name += (u < 0x20 || u == 0x7f) ? '?' : c;
        }
        return name;
    }

    // A section after ~A: readers take ~A for the last section, so whatever follows it is lost to
    // them or, worse, read as data. Its lines are counted for the message.
    void openSectionAfterData(const std::string& name) { m_after = {m_line, name, 0, 0}; }

    void lineAfterData(const char* b, const char* e)
    {
        if (m_after.line == 0 || trimBlanks(std::string_view(b, static_cast<std::size_t>(e - b))).empty())
            return;
        ++m_after.lines;
        m_after.last = m_line;
    }

    void closeSectionAfterData()
    {
        if (m_after.line == 0)
            return;
        std::string text = m_after.name + " follows ~A; ~A must be the last section";
        if (m_after.lines > 0)
            text += ", and the " + plural(m_after.lines, "line", "lines") + " of " + m_after.name + " (to " +
                    lineRef(m_after.last) + ") are no data";
        add(KindHeader, m_after.line, std::move(text));
        m_after = {};
    }

    void headerLine(const char* b, const char* e, const char* t)
    {
        headerCharacters(b, e);
        const std::string_view text(b, static_cast<std::size_t>(e - b));
        if (m_section == 0) {
            if (t < e && *t != '#' && !trimBlanks(std::string_view(t, static_cast<std::size_t>(e - t))).empty())
                add(KindTextBefore, m_line, "text before the first section; a LAS file opens with ~V");
            return;
        }
        if (m_section == 'O' || m_section == '?')
            return;
        if (m_section == 'C' && curveLine(text))
            return;
        switch (core::classifyLasLine(text)) {
        case core::LineClass::Blank:
        case core::LineClass::Comment:
        case core::LineClass::Title:
            return;
        case core::LineClass::NoMnemonic:
            add(KindNotItem, m_line, "an item without a mnemonic before its \".\"");
            brokenCurve();
            return;
        case core::LineClass::Other:
            add(KindNotItem, m_line, std::string("not an item line (MNEM.UNIT  VALUE : DESCRIPTION) in ~") + m_section);
            brokenCurve();
            return;
        case core::LineClass::Item:
            break;
        }
        core::HeaderParts parts;
        core::splitHeaderLine(text, parts);
        const std::string mnem = platform::toUpper(parts[0]);
        switch (m_section) {
        case 'V':
            if (mnem == "VERS")
                versionItem(parts);
            else if (mnem == "WRAP")
                wrapItem(parts);
            else if (mnem == "DLM")
                delimiterItem(parts);
            break;
        case 'W':
            wellItem(mnem, parts);
            break;
        default:
            break;
        }
    }

    // A ~C item line stands for a data column, and readers read it as a curve even when it
    // breaks the grammar: such a line is a rule not met, not data lost. False for a line that is
    // no item at all.
    bool curveLine(std::string_view text)
    {
        core::HeaderParts parts;
        if (!core::splitCurveLine(text, parts))
            return false;
        const core::LineClass kind = core::classifyLasLine(text);
        if (parts[0].empty())
            addProblem(KindHeader, m_line, Severity::Failed,
                       "a ~C item without a mnemonic before its \".\"; readers give the curve a made-up name");
        else if (parts[0][0] == '.')
            addProblem(KindHeader, m_line, Severity::Failed,
                       "the mnemonic " + quotedText(parts[0]) + " begins with a \".\"");
        if (kind == core::LineClass::Other)
            addProblem(KindHeader, m_line, Severity::Failed, "a ~C item without the \":\" before its description");
        if (++m_report.curves == 1) {
            m_index.line = m_line;
            m_index.value = parts[0];
            m_index.unit = parts[1];
        }
        return true;
    }

    // DLM is no LAS 1.2 or 2.0 item: their values are separated by blanks. Readers split the data
    // by the delimiter it names.
    void delimiterItem(const core::HeaderParts& parts)
    {
        const std::string value(trimBlanks(parts[2]));
        m_delimiter = core::dataDelimiterNamed(value);
        if (m_delimiter != core::DataDelimiter::Blanks)
            addProblem(KindHeader, m_line, Severity::Failed,
                       "DLM " + quotedText(value) +
                           ": LAS 1.2 and 2.0 separate the ~A values with blanks; they are read as DLM says");
        else if (!equalsNoCase(value, "SPACE"))
            addProblem(KindHeader, m_line, Severity::Failed,
                       "DLM " + quotedText(value) +
                           " names no delimiter (SPACE, TAB or COMMA); the ~A values are "
                           "read as separated by blanks");
    }

    // A broken line in ~C still stands for a curve: counting it keeps the value counts of the
    // data rows from being reported wrong as well.
    void brokenCurve()
    {
        if (m_section == 'C' && ++m_report.curves == 1)
            m_index.line = m_line;
    }

    // Records the first of a header item that must be unique; a second one makes the header
    // ambiguous.
    bool record(Item& item, const core::HeaderParts& parts, const char* name)
    {
        if (item.present()) {
            add(KindHeader, m_line,
                std::string("a second ") + name + " item (the first is at " + lineRef(item.line) + ")");
            return false;
        }
        item.line = m_line;
        item.unit = parts[1];
        item.value = parts[2];
        return true;
    }

    void versionItem(const core::HeaderParts& parts)
    {
        if (!record(m_vers, parts, "VERS"))
            return;
        m_report.version = std::string(trimBlanks(parts[2]));
        const HeaderNumber n = headerNumber(parts[2]);
        if (n.ok && std::fabs(n.value - 1.2) < 1e-9)
            m_version = 12;
        else if (n.ok && std::fabs(n.value - 2.0) < 1e-9)
            m_version = 20;
        else
            add(KindHeader, m_line, "VERS is " + quotedText(m_report.version) + "; a LAS file is version 1.2 or 2.0");
    }

    void wrapItem(const core::HeaderParts& parts)
    {
        if (!record(m_wrap, parts, "WRAP"))
            return;
        m_report.wrap = std::string(trimBlanks(parts[2]));
        if (equalsNoCase(m_report.wrap, "YES"))
            m_wrapped = 1;
        else if (equalsNoCase(m_report.wrap, "NO"))
            m_wrapped = 0;
        else
            add(KindHeader, m_line, "WRAP is " + quotedText(m_report.wrap) + "; it must be YES or NO");
    }

    void wellItem(const std::string& mnem, const core::HeaderParts& parts)
    {
        Item* range = mnem == "STRT"   ? &m_strt
                      : mnem == "STOP" ? &m_stop
                      : mnem == "STEP" ? &m_step
                      : mnem == "NULL" ? &m_null
                                       : nullptr;
        if (!range) {
            if (std::find(m_wellItems.begin(), m_wellItems.end(), mnem) == m_wellItems.end())
                m_wellItems.push_back(mnem);
            return;
        }
        if (!record(*range, parts, mnem.c_str()))
            return;
        if (!headerNumber(parts[2]).ok)
            add(KindHeader, m_line, mnem + " is " + quotedText(trimBlanks(parts[2])) + ", not a number");
    }

    [[nodiscard]] std::int64_t titleLine(char letter, std::int64_t otherwise) const
    {
        const std::int64_t l = m_titles[sectionLetters.find(letter)];
        return l != 0 ? l : otherwise;
    }

    void finishHeader()
    {
        const std::int64_t dataLine = titleLine('A', m_line);
        if (m_titles[0] == 0) {
            add(KindHeader, 1, "the file has no ~V section");
        } else {
            if (m_firstName != "~V")
                add(KindHeader, m_firstTitle, "the first section is " + m_firstName + "; ~V must come first");
            if (!m_vers.present())
                add(KindHeader, m_titles[0], "~V has no VERS item (the LAS version)");
            if (!m_wrap.present())
                add(KindHeader, m_titles[0], "~V has no WRAP item (YES or NO)");
        }
        if (m_titles[1] == 0) {
            add(KindHeader, dataLine, "the file has no ~W section");
        } else {
            const std::int64_t w = m_titles[1];
            for (const auto& [item, name] : {std::pair<const Item*, const char*>{&m_strt, "STRT"},
                                             {&m_stop, "STOP"},
                                             {&m_step, "STEP"},
                                             {&m_null, "NULL"}})
                if (!item->present())
                    add(KindHeader, w, std::string("~W has no ") + name + " item");
            wellItemsPresent(w);
        }
        if (m_titles[2] == 0)
            add(KindHeader, dataLine, "the file has no ~C section");
        else if (m_report.curves == 0)
            add(KindHeader, m_titles[2], "~C lists no curves");
        if (m_titles[5] == 0)
            add(KindHeader, m_line, "the file has no ~A section");
        indexCurve();
        stepDirection();
    }

    void wellItemsPresent(std::int64_t w)
    {
        const auto has = [this](const char* m) {
            return std::find(m_wellItems.begin(), m_wellItems.end(), m) != m_wellItems.end();
        };
        const auto need = [&](const char* m, const char* what) {
            if (!has(m))
                addProblem(KindHeader, w, Severity::Failed, std::string("~W has no ") + m + " item (" + what + ")");
        };
        need("COMP", "company");
        need("WELL", "well name");
        need("FLD", "field");
        need("LOC", "location");
        if (m_options.country == Country::Canada)
            need("PROV", "province");
        if (m_options.country == Country::UnitedStates) {
            need("STAT", "state");
            need("CNTY", "county");
        }
        need("SRVC", "service company");
        need("DATE", "log date");
        if (m_options.country == Country::UnitedStates) {
            if (!has("UWI") && !has("API"))
                addProblem(KindHeader, w, Severity::Failed, "~W has no UWI or API item (well identifier)");
        } else {
            need("UWI", "unique well identifier");
        }
    }

    void indexCurve()
    {
        if (!m_index.present())
            return;
        const std::string mnem = platform::toUpper(trimBlanks(m_index.value));
        if (mnem.empty())
            return; // the first ~C line is broken, and listed as such
        if (mnem != "DEPT" && mnem != "DEPTH" && mnem != "TIME" && mnem != "INDEX") {
            add(KindHeader, m_index.line,
                "the first curve is " + mnem + "; the index curve (DEPT, DEPTH, TIME or INDEX) must come first");
            return; // its unit is no depth unit to compare
        }
        const std::string writtenUnit(trimBlanks(m_index.unit));
        // An index in a unit of time is a time index, whatever its mnemonic: the program writes its
        // index as DEPT and keeps the unit of a time-indexed input.
        const bool depthIndex = (mnem == "DEPT" || mnem == "DEPTH") && !core::indexUnitOf(writtenUnit).isTime();
        const bool rangeUnits =
            !trimBlanks(m_strt.unit).empty() || !trimBlanks(m_stop.unit).empty() || !trimBlanks(m_step.unit).empty();
        if (depthIndex && !writtenUnit.empty() && !isDepthIndexUnit(writtenUnit))
            addProblem(KindHeader, m_index.line, Severity::Failed,
                       "the depth index " + mnem + " is in " + quotedText(writtenUnit) +
                           "; a depth index is in M, F or FT");
        else if (depthIndex && writtenUnit.empty() && !rangeUnits) // with them, the lines below say it
            addProblem(KindHeader, m_index.line, Severity::Failed,
                       "the depth index " + mnem + " has no unit; a depth index is in M, F or FT");
        const std::string indexUnit = canonicalUnit(m_index.unit);
        // STRT, STOP and STEP in one unit that is not the index curve's: the curve's unit is the
        // one at odds, and it is listed once.
        if (m_strt.present() && m_stop.present() && m_step.present() && !indexUnit.empty()) {
            const std::string u = canonicalUnit(m_strt.unit);
            if (!u.empty() && u != indexUnit && canonicalUnit(m_stop.unit) == u && canonicalUnit(m_step.unit) == u) {
                add(KindHeader, m_index.line,
                    "the index curve " + mnem + " is in " + m_index.unit + ", STRT, STOP and STEP in " + m_strt.unit);
                return;
            }
        }
        for (const auto& [item, name] :
             {std::pair<const Item*, const char*>{&m_strt, "STRT"}, {&m_stop, "STOP"}, {&m_step, "STEP"}}) {
            if (!item->present())
                continue;
            const std::string unit = canonicalUnit(item->unit);
            if (unit.empty() && !indexUnit.empty())
                addProblem(KindHeader, item->line, Severity::Failed,
                           std::string(name) + " has no unit; the index curve " + mnem + " is in " + m_index.unit);
            else if (!unit.empty() && indexUnit.empty())
                addProblem(KindHeader, m_index.line, Severity::Failed,
                           "the index curve " + mnem + " has no unit; " + name + " is in " + item->unit);
            else if (unit != indexUnit)
                add(KindHeader, item->line,
                    std::string(name) + " is in " + item->unit + ", the index curve " + mnem + " (" +
                        lineRef(m_index.line) + ") in " + m_index.unit);
        }
    }

    void stepDirection()
    {
        const HeaderNumber strt = headerNumber(m_strt.value);
        const HeaderNumber stop = headerNumber(m_stop.value);
        const HeaderNumber step = headerNumber(m_step.value);
        if (!strt.ok || !stop.ok || !step.ok || step.value == 0)
            return;
        if ((stop.value - strt.value) * step.value < 0)
            add(KindHeader, m_step.line,
                "STEP " + std::string(trimBlanks(m_step.value)) +
                    " leads away from STOP; its sign must follow STRT to STOP");
    }

    // ---- data ----

    void beginData()
    {
        if (m_dataBegun)
            return;
        m_dataBegun = true;
        m_dataTitle = m_line;
        m_curves = m_report.curves;
        const HeaderNumber step = headerNumber(m_step.value);
        m_stepOk = step.ok && step.value != 0;
        m_stepValue = step.value;
        m_stepExp = step.lastExp;
    }

    void endData()
    {
        if (m_open > 0) {
            stepValueCount(m_open);
            m_open = 0;
        }
    }

    void stepValueCount(int values)
    {
        if (admit(KindValueCount, m_stepLine))
            m_report.problems.push_back({Severity::Error, m_stepLine,
                                         "the depth step holds " + std::to_string(values) + " values; ~C lists " +
                                             std::to_string(m_curves) + " curves"});
    }

    void dataLine(const char* b, const char* e)
    {
        if (core::isCommentLine(std::string_view(b, static_cast<std::size_t>(e - b)))) {
            if (admit(KindDataComment, m_line))
                m_report.problems.push_back(
                    {Severity::Failed, m_line, "a comment line inside ~A, where LAS has data lines only"});
            return;
        }
        // One pass over the line: blanks and TABs separate (or the delimiter DLM names), every
        // value must be a number.
        int count = 0;
        double first = std::numeric_limits<double>::quiet_NaN();
        const char* firstB = nullptr;
        const char* firstE = nullptr;
        const char* badB = nullptr; // the first value that is no number for another reason than
        const char* badE = nullptr; // the control characters in it
        int control = -1;           // the code of the first control character in a value
        const char* expB = nullptr; // the first number written with an exponent
        const char* expE = nullptr;
        const char* p = b;
        const bool blanks = m_delimiter == core::DataDelimiter::Blanks;
        for (;;) {
            const char* tb = nullptr;
            const char* fe = nullptr; // end of the value's text
            if (blanks) {
                while (p < e && (*p == ' ' || *p == '\t')) {
                    if (*p == '\t')
                        noteTab();
                    ++p;
                }
                if (p == e)
                    break;
                tb = p;
                fe = p;
                while (fe < e && *fe != ' ' && *fe != '\t')
                    ++fe;
                p = fe;
            } else {
                std::string_view field;
                if (!core::nextDataField(p, e, m_delimiter, field))
                    break;
                tb = field.data();
                fe = tb + field.size();
            }
            double v = 0;
            const char* nb = tb < fe && *tb == '+' ? tb + 1 : tb;
            auto r = std::from_chars(nb, fe, v, std::chars_format::fixed);
            const char* te = fe;
            if (tb == fe || r.ec != std::errc{} || r.ptr != fe || !std::isfinite(v)) {
                // A plain decimal reads whole without an exponent: only a value that stops at an
                // "e" is read again with one, so the check costs the other values nothing.
                const bool exponent = r.ec == std::errc{} && r.ptr < fe && (*r.ptr == 'e' || *r.ptr == 'E');
                if (exponent)
                    r = std::from_chars(nb, fe, v);
                if (exponent && r.ec == std::errc{} && r.ptr == fe && std::isfinite(v)) {
                    if (!expB) {
                        expB = tb;
                        expE = fe;
                    }
                } else {
                    const int code = controlCode(tb, fe);
                    if (code >= 0 && control < 0)
                        control = code;
                    // Without its control characters a value may still be no number ("S" and
                    // Ctrl-A glued together): that is told as well.
                    if (!badB && (code < 0 || !numberWithoutControls(tb, fe))) {
                        badB = tb;
                        badE = fe;
                    }
                    v = std::numeric_limits<double>::quiet_NaN();
                }
            }
            if (count == 0) {
                first = v;
                firstB = tb;
                firstE = te;
            }
            ++count;
        }

        if (count == 0) {
            m_report.repairs.dropLines.push_back(m_line);
            return;
        }
        ++m_dataRows;
        if (m_blankRun < m_report.repairs.dropLines.size()) {
            // Blank lines that data rows follow lie inside ~A, where a reader stops.
            for (std::size_t i = m_blankRun; i < m_report.repairs.dropLines.size(); ++i) {
                const std::int64_t l = m_report.repairs.dropLines[i];
                if (admit(KindBlankInData, l))
                    m_report.problems.push_back({Severity::Error, l, "a blank line inside ~A"});
            }
        }
        m_blankRun = m_report.repairs.dropLines.size();

        if (control >= 0 && admit(KindControl, m_line))
            m_report.problems.push_back(
                {Severity::Error, m_line, "a control character (code " + std::to_string(control) + ") in the data"});
        if (badB && admit(KindNotNumber, m_line))
            m_report.problems.push_back(
                {Severity::Error, m_line,
                 quotedText(std::string_view(badB, static_cast<std::size_t>(badE - badB))) + " is not a number"});
        if (expB && admit(KindExponent, m_line))
            m_report.problems.push_back({Severity::Failed, m_line,
                                         quotedText(std::string_view(expB, static_cast<std::size_t>(expE - expB))) +
                                             " is written with an exponent; LAS data are plain decimal numbers"});
        if (m_wrapped < 0) // WRAP unreadable: the first row shows the layout
            m_wrapped = (m_curves > 0 && count < m_curves) ? 1 : 0;
        if (m_wrapped == 1 && m_options.wrapChecks && e - b > 80 && admit(KindLongLine, m_line))
            m_report.problems.push_back(
                {Severity::Error, m_line,
                 "a wrapped ~A line of " + std::to_string(e - b) + " characters; wrapped lines hold at most 80"});

        if (m_wrapped != 1) {
            startStep(first, firstB, firstE);
            if (m_curves > 0 && count != m_curves && admit(KindValueCount, m_line))
                m_report.problems.push_back({Severity::Error, m_line,
                                             "the row holds " + std::to_string(count) + " values; ~C lists " +
                                                 std::to_string(m_curves) + " curves"});
            return;
        }
        if (m_curves == 0)
            return; // without curves a wrapped step cannot be told apart; only the values are checked
        if (m_open > 0 && count == 1 && looksLikeNextDepth(first, firstB, firstE)) {
            stepValueCount(m_open); // a short step, and this line is the next depth
            m_open = 0;
        }
        if (m_open == 0) {
            startStep(first, firstB, firstE);
            if (m_options.wrapChecks && count > 1 && admit(KindDepthNotAlone, m_line))
                m_report.problems.push_back(
                    {Severity::Error, m_line, "the depth of a wrapped step does not stand alone on its line"});
            m_open = count;
        } else {
            m_open += count;
        }
        if (m_open == m_curves) {
            m_open = 0;
        } else if (m_open > m_curves) {
            stepValueCount(m_open);
            m_open = 0;
        }
    }

    // The code of the first control character in [b, e); -1 when there is none.
    static int controlCode(const char* b, const char* e)
    {
        for (const char* p = b; p < e; ++p) {
            const auto u = static_cast<unsigned char>(*p);
            if (u < 0x20 || u == 0x7f)
                return u;
        }
        return -1;
    }

    // True when [b, e) is a number once its control characters are left out, or holds nothing else.
    static bool numberWithoutControls(const char* b, const char* e)
    {
        std::string text;
        for (const char* p = b; p < e; ++p)
            if (controlCode(p, p + 1) < 0)
                text += *p;
        double v = 0;
        return text.empty() || (platform::strictNumber(text, v) && std::isfinite(v));
    }

    // In a wrapped file a lone value where a step is still open is taken for the next depth when
    // it lies one STEP after the last depth; a step that came up short is then found where it is.
    bool looksLikeNextDepth(double v, const char* b, const char* e) const
    {
        if (!m_stepOk || !m_havePrevious || !std::isfinite(v))
            return false;
        const int exp = lastDigitExponent(b, e);
        const double tol =
            0.5 * (pow10(m_previous.lastExp) + pow10(exp)) + 0.5 * pow10(m_stepExp) + noise(v, m_previous.value);
        return std::fabs(v - m_previous.value - m_stepValue) <= tol;
    }

    void startStep(double v, const char* b, const char* e)
    {
        ++m_report.steps;
        m_stepLine = m_line;
        m_lastDepthRead = std::isfinite(v);
        if (!m_lastDepthRead) {
            m_havePrevious = false; // the reason is listed already; the chain of steps restarts
            return;
        }
        const int exp = lastDigitExponent(b, e);
        if (m_report.steps == 1)
            m_first.set(m_line, v, exp, b, e);
        if (m_havePrevious) {
            const double delta = v - m_previous.value;
            const double tol = 0.5 * (pow10(m_previous.lastExp) + pow10(exp));
            if (!m_haveDelta) {
                m_haveDelta = true;
                m_firstDelta = delta;
                m_deltaTol = tol;
            } else if (std::fabs(delta - m_firstDelta) > tol + m_deltaTol + noise(delta, m_firstDelta)) {
                m_constantStep = false;
            }
            // A STEP written to no more decimals than the depths must be met exactly at their
            // precision; a finer one lets the depths be rounded to their last digit.
            const int depthExp = std::max(m_previous.lastExp, exp);
            const double stepTol =
                m_stepExp >= depthExp ? 0.5 * pow10(depthExp) : pow10(depthExp) + 0.5 * pow10(m_stepExp);
            if (m_stepOk && std::fabs(delta - m_stepValue) > stepTol + noise(v, m_previous.value)) {
                ++m_stepMismatches;
                if (m_mismatches.size() < static_cast<std::size_t>(kinds[KindStep].listed))
                    m_mismatches.push_back({m_line, m_previous.value, m_previous.lastExp, v, exp});
                else if (m_firstUnlistedMismatch == 0)
                    m_firstUnlistedMismatch = m_line;
            }
            ++m_deltas;
        }
        m_previous.set(m_line, v, exp, b, e);
        m_havePrevious = true;
    }

    void finishData()
    {
        if (!m_dataBegun)
            return;
        if (m_dataRows == 0)
            add(KindHeader, m_dataTitle, "~A holds no data");
        for (std::size_t i = m_blankRun; i < m_report.repairs.dropLines.size(); ++i) {
            const std::int64_t l = m_report.repairs.dropLines[i];
            if (admit(KindBlankAfterData, l))
                m_report.problems.push_back({Severity::Failed, l, "a blank line after the last data row"});
        }
        rangeAgainstData(m_strt, "STRT", m_first, "the first depth");
        // A depth that is no number is listed already; STRT and STOP are not judged against another.
        if (m_lastDepthRead)
            rangeAgainstData(m_stop, "STOP", m_previous, "the last depth");
        stepsAgainstData();
    }

    void rangeAgainstData(const Item& item, const char* name, const Depth& depth, const char* what)
    {
        if (!item.present() || depth.line == 0)
            return;
        const HeaderNumber n = headerNumber(item.value);
        if (n.ok && sameToPrecision(n.value, n.lastExp, depth.value, depth.lastExp))
            return;
        if (n.ok)
            add(KindHeader, item.line,
                std::string(name) + " " + std::string(trimBlanks(item.value)) + " does not match " + what + ", " +
                    depth.written() + " (" + lineRef(depth.line) + ")");
        m_report.repairs.values.push_back({item.line, name, depth.written(), what});
    }

    void stepsAgainstData()
    {
        const bool regular = m_constantStep && m_deltas > 0 && m_first.line != 0 && m_lastDepthRead;
        const auto dataStepText = [&] {
            const double dataStep = (m_previous.value - m_first.value) / static_cast<double>(m_deltas);
            return fixedText(dataStep, std::max(m_first.lastExp, m_previous.lastExp));
        };
        if (m_step.present() && !headerNumber(m_step.value).ok && regular)
            m_report.repairs.values.push_back({m_step.line, "STEP", dataStepText(), "the step of the data"});
        if (!m_stepOk || m_stepMismatches == 0)
            return;
        const std::string step(trimBlanks(m_step.value));
        if (regular && m_stepMismatches == m_deltas) {
            // Every step of the data is the same and STEP is not: one header value is wrong.
            const std::string text = dataStepText();
            add(KindHeader, m_step.line,
                "STEP " + step + " does not match the step of the data, " + text + " (every step from " +
                    lineRef(m_first.line) + " to " + lineRef(m_previous.line) + ")");
            m_report.repairs.values.push_back({m_step.line, "STEP", text, "the step of the data"});
            return;
        }
        for (const Mismatch& m : m_mismatches) {
            const double delta = m.depth - m.previous;
            admit(KindStep, m.line);
            m_report.problems.push_back({Severity::Error, m.line,
                                         "the depth " + fixedText(m.depth, m.depthExp) + " lies " +
                                             fixedText(delta, std::max(m.depthExp, m.previousExp)) +
                                             " after the one before; STEP is " + step});
        }
        KindState& s = m_kinds[KindStep];
        s.count = m_stepMismatches;
        s.firstUnlisted = m_firstUnlistedMismatch;
    }

    struct Mismatch {
        std::int64_t line;
        double previous;
        int previousExp;
        double depth;
        int depthExp;
    };

    CheckOptions m_options;
    CheckReport m_report;
    std::array<KindState, KindCount> m_kinds{};
    std::int64_t m_line = 0;
    core::DataDelimiter m_delimiter = core::DataDelimiter::Blanks;
    std::int64_t m_tabLine = 0;

    char m_section = 0; // 0 before the first title, '?' in an unknown section
    bool m_anyTitle = false;
    std::string m_firstName; // of the first section title: "~W", "~Tops"
    std::int64_t m_firstTitle = 0;
    int m_version = 0; // 12 or 20 from a valid VERS, else 0
    struct AfterData {
        std::int64_t line = 0; // the title of a section after ~A; 0 when none is open
        std::string name;
        std::int64_t lines = 0; // its lines that hold anything
        std::int64_t last = 0;
    } m_after;
    std::array<std::int64_t, 6> m_titles{}; // title lines of ~V ~W ~C ~P ~O ~A
    Item m_vers, m_wrap, m_strt, m_stop, m_step, m_null;
    Item m_index; // the first ~C item; its mnemonic in `value`
    std::vector<std::string> m_wellItems;
    int m_wrapped = -1; // from WRAP: 1 YES, 0 NO, -1 unknown

    bool m_dataBegun = false;
    std::int64_t m_dataTitle = 0;
    int m_curves = 0;
    bool m_stepOk = false;
    double m_stepValue = 0;
    int m_stepExp = 0;
    std::size_t m_blankRun = 0; // index of the first blank line after the last data row
    int m_open = 0;             // values of the open wrapped step; 0 when none is open
    std::int64_t m_stepLine = 0;
    std::int64_t m_dataRows = 0;
    bool m_lastDepthRead = false; // the depth of the last step was a number
    Depth m_first, m_previous;
    bool m_havePrevious = false;
    bool m_haveDelta = false;
    double m_firstDelta = 0;
    double m_deltaTol = 0;
    bool m_constantStep = true;
    std::int64_t m_deltas = 0;
    std::int64_t m_stepMismatches = 0;
    std::vector<Mismatch> m_mismatches;
    std::int64_t m_firstUnlistedMismatch = 0;
};

} // namespace

CheckReport checkLasBuffer(std::string_view bytes, const CheckOptions& options)
{
    if (std::string verdict = headVerdict(bytes.substr(0, kHeadBytes)); !verdict.empty()) {
        CheckReport unusable;
        unusable.usable = false;
        unusable.unusable = std::move(verdict);
        return unusable;
    }
    Checker checker(options);
    splitLines(bytes.data(), bytes.data() + bytes.size(), true,
               [&](const char* b, const char* e, LineEnd end) { checker.line(b, e, end); });
    return checker.finish();
}

CheckReport checkLasFile(const std::string& path, const CheckOptions& options)
{
    CheckReport failed;
    failed.usable = false;
    BlockFile file;
    std::string why;
    if (!file.open(path, why)) {
        failed.unusable = "the file cannot be opened: " + why;
        return failed;
    }
    std::string head;
    if (!file.head(head, kHeadBytes, why)) {
        failed.unusable = "the file cannot be read: " + why;
        return failed;
    }
    if (std::string verdict = headVerdict(head); !verdict.empty()) {
        failed.unusable = std::move(verdict);
        return failed;
    }
    Checker checker(options);
    if (!file.forEachLine([&](const char* b, const char* e, LineEnd end) { checker.line(b, e, end); }, why)) {
        failed.unusable = "the file cannot be read: " + why;
        return failed;
    }
    return checker.finish();
}

std::string replaceItemValue(std::string_view line, std::string_view value)
{
    if (core::classifyLasLine(line) != core::LineClass::Item)
        return std::string(line);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const std::string_view oldValue = core::headerLineFields(line).value;
    const std::size_t vb = static_cast<std::size_t>(oldValue.data() - line.data());
    const std::size_t ve = vb + oldValue.size();
    const std::size_t colon = line.rfind(':');
    std::string out(line.substr(0, vb));
    if (vb == ve) {
        // No value yet: it goes between the unit and the ":" with a blank on either side.
        if (out.empty() || !blank(out.back()))
            out += ' ';
        out += value;
        out += ' ';
        out += line.substr(colon);
        return out;
    }
    const std::size_t oldLength = ve - vb;
    out += value;
    if (value.size() <= oldLength) {
        out.append(oldLength - value.size(), ' ');
        out += line.substr(ve);
        return out;
    }
    // A longer value takes blanks from before the ":", keeping one where there was one.
    const std::size_t gap = colon - ve;
    const std::size_t spare = gap > 1 ? gap - 1 : 0;
    out += line.substr(ve + std::min(value.size() - oldLength, spare));
    return out;
}

bool writeRepairedCopy(const std::string& source, const std::string& target, const RepairPlan& plan, std::string& why)
{
    BlockFile file;
    if (!file.open(source, why)) {
        why = "the file cannot be opened: " + why;
        return false;
    }
    bool readOk = true;
    const core::Result result = core::writeFileReplacing(target, [&](platform::File& out) {
        std::int64_t line = 0;
        std::size_t drop = 0;
        std::size_t edit = 0;
        bool ok = true;
        std::string buffer;
        const auto emit = [&](const char* b, const char* e, LineEnd end) {
            if (end == LineEnd::None && plan.dropEndOfFileMarker) {
                while (e > b && e[-1] == 0x1a)
                    --e;
                if (b == e)
                    return;
            }
            ++line;
            while (drop < plan.dropLines.size() && plan.dropLines[drop] < line)
                ++drop;
            if (drop < plan.dropLines.size() && plan.dropLines[drop] == line)
                return;
            while (edit < plan.values.size() && plan.values[edit].line < line)
                ++edit;
            std::string_view text(b, static_cast<std::size_t>(e - b));
            if (edit < plan.values.size() && plan.values[edit].line == line) {
                buffer = replaceItemValue(text, plan.values[edit].value);
                text = buffer;
            }
            if (plan.tabs && text.find('\t') != std::string_view::npos) {
                if (text.data() != buffer.data())
                    buffer.assign(text);
                std::replace(buffer.begin(), buffer.end(), '\t', ' ');
                text = buffer;
            }
            ok = ok && out.write(text) && out.write("\r\n");
        };
        readOk = file.forEachLine(emit, why);
        return ok && readOk;
    });
    const bool written = result.ok();
    // The writer's reason ("No space left on device") tells the user what to mend.
    if (!written && readOk) {
        std::string_view reason = result.message;
        if (const std::size_t colon = reason.find(": "); colon != std::string_view::npos)
            reason.remove_prefix(colon + 2);
        why = "the copy cannot be written: " + std::string(reason);
    } else if (!readOk)
        why = "the file cannot be read: " + why;
    return written;
}

} // namespace corvalet::checker

#include "core/FileAnalysis.h"

#include "core/AppState.h"
#include "core/DataDepths.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/LasHeader.h"
#include "core/LasText.h"
#include "core/Records.h"
#include "core/SectionReaders.h"
#include "core/TextUtils.h"
#include "platform/ByteOrderMark.h"
#include "platform/Fields.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace corvalet::core {

using platform::Fields;
using platform::leadingNumber;
using platform::Line;
using platform::LineReader;
using platform::trimBlanks;

namespace {

// The 1-based number of the line that begins at byte `position`; 0 when none does.
std::int64_t lineNumberAt(LineReader& in, std::int64_t position)
{
    in.seek(1);
    Line line;
    for (std::int64_t n = 1; in.next(line); ++n) {
        if (line.start == position)
            return n;
        if (line.start > position)
            break;
    }
    return 0;
}

struct Sample {
    std::int64_t count = 0;  // values on the line
    std::int64_t length = 0; // characters of the line
    std::int64_t start = 0;  // 1-based byte position where it begins
    std::string text;
};

// A failure told as the problem of one data line, which it names with its number and text.
Result failureAt(LineReader& in, const std::string& path, const Sample& line, std::string message)
{
    Result r = Result::failure(std::move(message), path);
    r.at(lineNumberAt(in, line.start), "~A", line.text);
    return r;
}

// A data line whose value count breaks the layout.
// "1 value", "2 values".
std::string valuesText(std::int64_t n)
{
    return std::to_string(n) + (n == 1 ? " value" : " values");
}

Result badLine(LineReader& in, const std::string& path, const Sample& line, std::int64_t expected)
{
    return failureAt(in, path, line,
                     "A data line holds " + valuesText(line.count) + " where " + std::to_string(expected) +
                         (expected == 1 ? " was" : " were") + " expected");
}

// A data line with more values than the ~C curves: the values past them belong to no curve.
Result tooManyValues(LineReader& in, const std::string& path, const Sample& line, std::int64_t curves)
{
    return failureAt(in, path, line,
                     "A data line holds " + valuesText(line.count) + ", but ~C lists " + std::to_string(curves) +
                         (curves == 1 ? " curve" : " curves") + " (one value each, the depth included)");
}

Result layoutFailure(LineReader& in, const std::string& path, const Sample& line, std::string message)
{
    return failureAt(in, path, line, "The layout of the wrapped data could not be determined: " + std::move(message));
}

// Wrapped data as the ~C section and the standard lay them out: a depth step begins with the
// depth alone on its line, and its lines hold one value per curve, so the lines of the first
// step give the lines of every step, whatever the number of steps. `judged` lines are held
// against that pattern (the file's last line may be cut short and is left to the readers).
WrapKind wrappedByCurves(LineReader& in, const std::string& path, const std::vector<Sample>& samples,
                         std::int64_t judged, std::int64_t curves, DataWrap& wrap, Result& why)
{
    const Sample& first = samples.front();
    if (first.count != 1) {
        why = layoutFailure(in, path, first,
                            "its first line holds " + std::to_string(first.count) +
                                " values, where a wrapped depth step begins with its depth alone on its line");
        return WrapKind::Undetermined;
    }
    DataWrap w;
    w.curves = curves;
    std::size_t k = 0;
    while (k < samples.size() && w.valuesPerStep < curves) {
        w.valuesPerStep += samples[k].count;
        w.bytesPerStep += samples[k].length + 2;
        ++k;
    }
    if (w.valuesPerStep > curves) {
        why = layoutFailure(in, path, samples[k - 1],
                            "its first depth step holds " + std::to_string(w.valuesPerStep) +
                                " values up to this line, where ~C lists " + std::to_string(curves) + " curves");
        return WrapKind::Undetermined;
    }
    if (w.valuesPerStep < curves) {
        why = layoutFailure(in, path, first,
                            "its data end before the first depth step is complete: it holds " +
                                std::to_string(w.valuesPerStep) + " of the " + std::to_string(curves) +
                                " values the ~C curves need");
        return WrapKind::Undetermined;
    }
    w.linesPerStep = static_cast<std::int64_t>(k);
    wrap = w;
    // Every later step has the first one's lines; a line that breaks them is that line's problem.
    for (std::size_t i = k; i < static_cast<std::size_t>(judged); ++i) {
        const std::int64_t expected = samples[i % k].count;
        if (samples[i].count != expected) {
            why = badLine(in, path, samples[i], expected);
            break;
        }
    }
    return WrapKind::Wrapped;
}

} // namespace

WrapKind detectDataWrap(const std::string& path, DataWrap& wrap, Result* problem)
{
    LineReader in;
    if (!in.open(path)) {
        if (problem)
            *problem = Result::failure("The file could not be read: " + in.error(), path);
        return WrapKind::Error;
    }
    return detectDataWrap(in, path, wrap, problem);
}

WrapKind detectDataWrap(LineReader& in, const std::string& path, DataWrap& wrap, Result* problem)
{
    Result ignored;
    Result& why = problem ? *problem : ignored;
    why = Result::done();
    // What the header says of the data: how their values are separated, whether they are
    // wrapped, and how many values a depth step holds (one per ~C curve).
    const DataDelimiter delimiter = readDataDelimiter(in);
    std::string status;
    std::string unit;
    const bool wrapDeclared = platform::equalsNoCase(trimBlanks(getHeaderItem(in, "WRAP", "V", status, unit)), "YES");
    TextTable curveItems;
    const std::int64_t curves = readCurveSection(curveItems, in, 'C');
    wrap.curves = curves;
    if (seekSection(in, 'A') == 0) {
        why = Result::failure("The file has no ~A section", path);
        return WrapKind::Undetermined;
    }

    // Value counts and lengths of up to 200 data lines; blank and comment lines hold none. Data
    // that are read by their ~C curves (a first line that is the depth alone, or wrapping
    // declared) are read on until their first depth step is whole, however many lines it takes.
    constexpr int sampleLimit = 200;
    std::vector<Sample> samples;
    samples.reserve(sampleLimit);
    bool endSampled = false; // the last of them is the file's last line
    bool byCurves = false;
    std::int64_t firstStepValues = 0; // the values of the lines sampled, up to the curves' count
    Line line;
    while (in.next(line)) {
        if (isNoDataLine(line.text))
            continue;
        // A Ctrl-Z on a line of its own ends the data; the line before it ended whole.
        if (isEndMarkerLine(line.text))
            break;
        // A section title is no data line: the data end before it, where LAS wants them last.
        if (isSectionTitleLine(line.text)) {
            const std::string title(line.text); // the reader's block moves when the line is counted
            why = Result::failure(sectionAfterDataMessage(title), path);
            why.at(lineNumberAt(in, line.start), "~A", title);
            return WrapKind::Error;
        }
        if (static_cast<int>(samples.size()) >= sampleLimit && !(byCurves && firstStepValues < curves))
            break;
        samples.push_back({countDataFields(line.text, delimiter), static_cast<std::int64_t>(line.text.size()),
                           line.start, std::string(line.text)});
        if (samples.size() == 1)
            byCurves = curves > 0 && (samples[0].count == 1 || (wrapDeclared && samples[0].count != curves));
        if (firstStepValues < curves)
            firstStepValues += samples.back().count;
        if (line.last) {
            endSampled = true;
            break;
        }
    }
    if (in.failed()) {
        why = Result::failure("The file could not be read: " + in.error(), path);
        return WrapKind::Error;
    }
    if (samples.empty()) {
        why = Result::failure("The ~A section holds no data line that can be judged", path);
        why.section = "~A";
        return WrapKind::Undetermined;
    }
    // The file's last line may be cut short: a layout is never judged by it, unless it is all
    // the data there is.
    const auto n = static_cast<std::int64_t>(samples.size()) - (endSampled && samples.size() > 1 ? 1 : 0);
    const auto count = [&](std::int64_t i) { return samples[static_cast<std::size_t>(i)].count; };

    // A file that declares its data wrapped has them wrapped unless its first line holds one
    // value per curve.
    if (curves > 0 && wrapDeclared && count(0) != curves)
        return wrappedByCurves(in, path, samples, n, curves, wrap, why);

    if (std::all_of(samples.begin(), samples.begin() + n, [&](const Sample& s) { return s.count == count(0); })) {
        wrap.linesPerStep = 1;
        wrap.bytesPerStep = samples[0].length + 2;
        wrap.valuesPerStep = count(0);
        if (curves > 0 && count(0) > curves)
            why = tooManyValues(in, path, samples[0], curves);
        return WrapKind::OneLine;
    }
    // Wrapped data begin each step with the depth alone on its line; the ~C curves tell how
    // many values make a step, whatever the number of steps.
    if (curves > 0 && count(0) == 1)
        return wrappedByCurves(in, path, samples, n, curves, wrap, why);

    // Without the curves to go by: the value counts of wrapped lines repeat with the shortest
    // period whose first two repeats agree. Counts compare as numbers.
    const std::int64_t maxPeriod = n < sampleLimit ? n / 2 : 50;
    std::int64_t period = 0;
    for (std::int64_t k = 1; k <= maxPeriod && period == 0; ++k) {
        bool same = true;
        for (std::int64_t i = 0; i < k && same; ++i)
            same = count(i) == count(k + i);
        if (same)
            period = k;
    }
    if (period >= 2 && count(0) == 1) {
        DataWrap w;
        w.linesPerStep = period;
        w.curves = curves;
        for (std::int64_t i = 0; i < period; ++i) {
            w.bytesPerStep += samples[static_cast<std::size_t>(i)].length + 2;
            w.valuesPerStep += count(i);
        }
        wrap = w;
        // A later line that breaks the pattern is that line's problem, not another layout.
        for (std::int64_t i = 2 * period; i < n; ++i)
            if (count(i) != count(i % period)) {
                why = badLine(in, path, samples[static_cast<std::size_t>(i)], count(i % period));
                break;
            }
        return WrapKind::Wrapped;
    }
    if (period >= 2) {
        why = Result::failure("The layout of the data lines could not be determined: they repeat in groups of " +
                                  std::to_string(period) + " lines that do not begin with the depth alone",
                              path);
        why.at(lineNumberAt(in, samples[0].start), "~A", samples[0].text);
        return WrapKind::Undetermined;
    }

    // One line per step when most lines hold the same number of values: a line that holds
    // another number is a bad line of that layout.
    std::vector<std::int64_t> sorted;
    sorted.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
        sorted.push_back(count(i));
    std::sort(sorted.begin(), sorted.end());
    const std::int64_t usual = sorted[sorted.size() / 2];
    const auto holding = std::count(sorted.begin(), sorted.end(), usual);
    if (2 * holding > n) {
        const auto judged = samples.begin() + n;
        const auto first = std::find_if(samples.begin(), judged, [&](const Sample& s) { return s.count == usual; });
        const auto odd = std::find_if(samples.begin(), judged, [&](const Sample& s) { return s.count != usual; });
        wrap.linesPerStep = 1;
        wrap.bytesPerStep = first->length + 2;
        wrap.valuesPerStep = usual;
        why = curves > 0 && usual > curves ? tooManyValues(in, path, *first, curves) : badLine(in, path, *odd, usual);
        return WrapKind::OneLine;
    }
    why = Result::failure("The layout of the data lines could not be determined: their value counts follow no pattern",
                          path);
    why.at(lineNumberAt(in, samples[0].start), "~A", samples[0].text);
    return WrapKind::Undetermined;
}

bool splitFieldsToArray(std::string_view line, std::vector<std::int64_t>& columnEnds, std::vector<std::string>& masks,
                        DataDelimiter delimiter)
{
    while (!line.empty() && isBlankOrTab(line.back()))
        line.remove_suffix(1);
    if (std::all_of(line.begin(), line.end(), isBlankOrTab))
        return false;
    columnEnds.clear();
    masks.clear();
    // A field ends at the column before each separator that follows it: a blank or TAB after a
    // character that is neither, or the delimiter the file declares. The last field ends with
    // the line.
    const bool blanks = delimiter == DataDelimiter::Blanks;
    const char d = static_cast<char>(delimiter);
    for (std::size_t i = 1; i < line.size(); ++i)
        if (blanks ? (isBlankOrTab(line[i]) && !isBlankOrTab(line[i - 1])) : line[i] == d)
            columnEnds.push_back(static_cast<std::int64_t>(i));
    columnEnds.push_back(static_cast<std::int64_t>(line.size()));
    std::int64_t from = 0;
    for (const std::int64_t end : columnEnds) {
        const std::int64_t begin = (!blanks && from > 0) ? from + 1 : from; // the delimiter is no part of it
        masks.push_back(numFormatMask(line.substr(static_cast<std::size_t>(begin),
                                                  static_cast<std::size_t>(std::max<std::int64_t>(end - begin, 0)))));
        from = end;
    }
    return true;
}

Result countDataCols(const std::string& path, std::int64_t lines, std::vector<std::int64_t>& columnEnds,
                     std::vector<std::string>& masks, DataDelimiter delimiter)
{
    LineReader in;
    if (!in.open(path))
        return Result::failure("The file could not be read: " + in.error(), path);
    return countDataCols(in, path, lines, columnEnds, masks, delimiter);
}

Result countDataCols(LineReader& in, const std::string& path, std::int64_t lines, std::vector<std::int64_t>& columnEnds,
                     std::vector<std::string>& masks, DataDelimiter delimiter)
{
    if (seekSection(in, 'A') == 0)
        in.seek(1);
    std::string joined;
    Line line;
    for (std::int64_t taken = 0; taken < lines && in.next(line);) {
        if (line.text.empty() || isCommentLine(line.text))
            continue;
        joined.append(line.text);
        ++taken;
    }
    columnEnds.assign(1, 0);
    masks.clear();
    splitFieldsToArray(joined, columnEnds, masks, delimiter);
    if (in.failed())
        return Result::failure("The data lines could not be read: " + in.error(), path);
    return Result::done();
}

void readDataDepthRange(const std::string& path, std::int64_t valuesPerStep, std::string_view wrapText,
                        double depths[2], std::int64_t positions[3], DataDelimiter delimiter, std::string_view nullText)
{
    LineReader in;
    if (in.open(path)) {
        readDataDepthRange(in, valuesPerStep, wrapText, depths, positions, delimiter, nullText);
        return;
    }
    depths[0] = depths[1] = 0;
    positions[0] = positions[1] = positions[2] = 0;
}

namespace {

// The lines of a file from its end backwards, read in blocks from the end only as far as they are
// asked for: whatever follows the data (comment lines, blank lines, a long last line) costs the
// blocks it takes, not a read of the file. CR LF, CR and a bare LF each end a line, as they do
// for LineReader.
class LinesFromTheEnd {
public:
    // No line begins before `floor`, the 1-based position of the first byte that may be read.
    LinesFromTheEnd(LineReader& in, std::int64_t floor)
        : m_in(in), m_floor(std::max<std::int64_t>(floor, 1)), m_end(in.size() + 1), m_heldStart(m_end)
    {
    }

    // The line before the one handed out last, the file's last line first: its text without its
    // line end (valid until the next call) and its 1-based start. False at the floor, and when
    // the file cannot be read (the reader then tells why).
    bool previous(std::string_view& text, std::int64_t& start)
    {
        // The line handed out last is no longer needed.
        m_held.resize(static_cast<std::size_t>(m_end - m_heldStart));
        if (m_end <= m_floor)
            return false;
        // The line end of the line wanted, if it has one (the file's last line may not).
        if (!hold(2))
            return false;
        std::int64_t textEnd = m_end;
        const auto byteBefore = [&](std::int64_t position) {
            return m_held[static_cast<std::size_t>(position - 1 - m_heldStart)];
        };
        // An LF, a CR before it (CR LF is one line end), or a CR alone.
        if (textEnd > m_heldStart && byteBefore(textEnd) == '\n')
            --textEnd;
        if (textEnd > m_heldStart && byteBefore(textEnd) == '\r')
            --textEnd;
        // Its start: after the line end before it, or at the floor.
        std::int64_t searched = textEnd; // no line end stands from here to textEnd
        for (;;) {
            const std::string_view before(m_held.data(), static_cast<std::size_t>(searched - m_heldStart));
            const std::size_t at = before.find_last_of("\r\n");
            if (at != std::string_view::npos) {
                start = m_heldStart + static_cast<std::int64_t>(at) + 1;
                break;
            }
            if (m_heldStart <= m_floor) {
                start = m_heldStart;
                break;
            }
            searched = m_heldStart;
            if (!hold(static_cast<std::size_t>(m_end - m_heldStart) + 1))
                return false;
        }
        text = std::string_view(m_held).substr(static_cast<std::size_t>(start - m_heldStart),
                                               static_cast<std::size_t>(textEnd - start));
        m_end = start;
        return true;
    }

private:
    // Holds at least `count` bytes before m_end (all down to the floor when fewer stand there),
    // reading a block at a time, larger ones for a long line.
    bool hold(std::size_t count)
    {
        while (m_end - m_heldStart < static_cast<std::int64_t>(count) && m_heldStart > m_floor) {
            const std::int64_t from = std::max(m_floor, m_heldStart - static_cast<std::int64_t>(m_blockBytes));
            const auto want = static_cast<std::size_t>(m_heldStart - from);
            const std::string_view block = m_in.bytesAt(from, want);
            if (block.size() != want)
                return false;
            m_held.insert(0, block);
            m_heldStart = from;
            m_blockBytes = std::min<std::size_t>(m_blockBytes * 2, LineReader::blockSize);
        }
        return true;
    }

    LineReader& m_in;
    std::int64_t m_floor;
    std::int64_t m_end;       // 1-based position after the bytes not yet handed out
    std::int64_t m_heldStart; // 1-based position of m_held's first byte
    std::string m_held;       // the bytes from m_heldStart up to m_end (and the line handed out last)
    std::size_t m_blockBytes = std::size_t(1) << 13; // grows to LineReader's block for a long line
};

// The text of the file's last line without a DOS end-of-file marker (Ctrl-Z) at its end, blanks
// around it included; a line that ends without one stays as it is.
std::string_view withoutEndMarker(std::string_view text)
{
    const std::size_t keep = text.find_last_not_of(" \t\x1a") + 1; // 0 when none
    if (text.find('\x1a', keep) != std::string_view::npos)
        text = text.substr(0, keep);
    return text;
}

// One whole depth step found from the file's end: its depth and the position of its first line.
struct TailStep {
    double depth = 0;
    std::int64_t position = 0;
};

// The last few whole depth steps of the data, the last one first, found from the file's end
// backwards past the lines that hold no value and a trailing Ctrl-Z: the last data lines when
// every step is one line; for wrapped data each line that holds a depth alone and, with the lines
// after it, exactly `valuesPerStep` values, so that a last step cut short gives way to the one
// before it. Empty when the data hold no such step within the last few steps' worth of their
// lines.
std::vector<TailStep> lastSteps(LineReader& in, std::int64_t dataStart, std::int64_t valuesPerStep, bool wrapped,
                                DataDelimiter delimiter, std::size_t wanted)
{
    std::vector<TailStep> found;
    LinesFromTheEnd lines(in, dataStart);
    std::string_view text;
    std::int64_t start = 0;
    std::string_view field;
    bool last = true; // no data line read yet: the next one is the file's last, which a Ctrl-Z may end
    // Values from each data line read to the file's end: sums[k] for the k + 1 lines read last.
    std::vector<std::int64_t> sums;
    // Once a whole wrapped step is found, the one before it begins where the values from the
    // file's end reach this many (its first line the depth alone).
    std::int64_t nextStepAt = 0;
    const auto take = [&](std::string_view line, std::int64_t at) {
        const char* p = line.data();
        nextDataField(p, p + line.size(), delimiter, field);
        found.push_back({leadingNumber(platform::plainText(leadingNumber(field))), at});
    };
    while (found.size() < wanted && lines.previous(text, start)) {
        if (isNoDataLine(text))
            continue;
        if (last) {
            text = withoutEndMarker(text);
            if (isNoDataLine(text))
                continue;
            last = false;
        }
        const std::int64_t count = countDataFields(text, delimiter);
        const std::int64_t after = sums.empty() ? 0 : sums.back();
        sums.push_back(after + count);
        if (!wrapped) {
            take(text, start);
            continue;
        }
        if (!found.empty()) {
            if (after + count < nextStepAt)
                continue;
            // A step that does not begin where the one after it ends: the steps lose their shape
            // here, and the steps found are all there is to go by.
            if (after + count > nextStepAt || count != 1)
                break;
            take(text, start);
            nextStepAt += valuesPerStep;
            continue;
        }
        // A step read whole ends where the values from the lines after it reach a line's end.
        const bool whole = count == 1 && (after + 1 == valuesPerStep ||
                                          std::binary_search(sums.begin(), sums.end() - 1, after + 1 - valuesPerStep));
        if (whole) {
            take(text, start);
            nextStepAt = after + count + valuesPerStep;
            continue;
        }
        // Three steps' worth of values and none of them whole: the data have no such step.
        if (after + count > 3 * valuesPerStep)
            break;
    }
    return found;
}

// The last step of the data that goes on from the steps before it: a last line that runs back
// against the order of the depths (a depth of 69.69 after 8420 to 8424) or holds the NULL value as
// its depth is a stray line, not where the data end. `first` is the data's first depth.
std::size_t lastStepThatGoesOn(const std::vector<TailStep>& steps, double first, double nullDepth)
{
    const std::size_t n = steps.size();
    if (n < 2)
        return 0;
    // The data's direction is the way most of the last steps lie from the first: a stray line or
    // two among them do not turn it.
    std::vector<double> from;
    for (const TailStep& step : steps)
        if (step.depth != first)
            from.push_back(step.depth - first);
    double direction = 1;
    if (!from.empty()) {
        std::nth_element(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(from.size() / 2), from.end());
        direction = from[from.size() / 2] < 0 ? -1 : 1;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double furthest = steps[i + 1].depth;
        for (std::size_t j = i + 2; j < n; ++j)
            if ((steps[j].depth - furthest) * direction > 0)
                furthest = steps[j].depth;
        const double depth = steps[i].depth;
        const bool stray = (depth - furthest) * direction <= 0 || depth == nullDepth || depth == internalNull;
        if (!stray)
            return i;
    }
    return n - 1;
}

} // namespace

void readDataDepthRange(LineReader& in, std::int64_t valuesPerStep, std::string_view wrapText, double depths[2],
                        std::int64_t positions[3], DataDelimiter delimiter, std::string_view nullText)
{
    depths[0] = depths[1] = 0;
    positions[0] = positions[1] = positions[2] = 0;
    positions[0] = seekSection(in, 'A');

    Line line;
    std::string_view field;
    while (in.next(line)) {
        if (isNoDataLine(line.text))
            continue;
        const char* p = line.text.data();
        nextDataField(p, p + line.text.size(), delimiter, field);
        depths[0] = leadingNumber(platform::formatMask(leadingNumber(field), "0.0000"));
        break;
    }

    if (valuesPerStep < 1)
        return;
    const bool wrapped = platform::equalsNoCase(wrapText, "YES");
    // A few steps more than the stray lines a file may end with.
    constexpr std::size_t kTailSteps = 8;
    const std::vector<TailStep> steps = lastSteps(in, positions[0], valuesPerStep, wrapped, delimiter, kTailSteps);
    if (steps.empty())
        return;
    double nullDepth = internalNull;
    if (!platform::strictNumber(trimBlanks(nullText), nullDepth))
        nullDepth = internalNull;
    const TailStep& last = steps[lastStepThatGoesOn(steps, depths[0], nullDepth)];
    depths[1] = last.depth;
    positions[1] = last.position;
}

namespace {

// A header value that begins with a number (the leading-number reading finds one).
bool beginsWithNumber(std::string_view text)
{
    text = trimBlanks(text);
    std::size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// The ~W range says where the data lie; where it is missing, is no number or does not hold the
// data as they stand (a STOP never updated, a STRT past the first depth, a range of another well)
// the data's own first and last depth stand for it, and the record says why. A range that holds
// none of the data would place none of them; one that ends short of them would leave samples out
// of every new file. A range that holds the data stays as it is. `lastFound`: the data's last
// depth step was found.
void settleDepthRange(FileInfoRec& rec, const WellRange& range, bool lastFound)
{
    const std::string_view strt = trimBlanks(range[0][0]);
    const std::string_view stop = trimBlanks(range[1][0]);
    const double dataLow = std::min(rec.firstDataDepth, rec.lastDataDepth);
    const double dataHigh = std::max(rec.firstDataDepth, rec.lastDataDepth);
    // Depths within half a step of their row are on it; the first depth was kept to four decimals.
    const double tolerance = std::max(std::fabs(rec.step) / 2, 0.0001);
    const std::string wellRange = "from " + platform::plainText(rec.strt) + " to " + platform::plainText(rec.stop);
    std::string why;
    if (strt.empty() && stop.empty())
        why = "has no STRT and no STOP";
    else if (strt.empty() || stop.empty())
        why = std::string("has no ") + (strt.empty() ? "STRT" : "STOP");
    else if (!beginsWithNumber(strt))
        why = "has STRT " + platform::quotedValue(strt) + ", which is not a number";
    else if (!beginsWithNumber(stop))
        why = "has STOP " + platform::quotedValue(stop) + ", which is not a number";
    else if (dataHigh < rec.lowDepth || dataLow > rec.highDepth)
        why = wellRange + " holds none of its data";
    else if (lastFound && (dataLow < rec.lowDepth - tolerance || dataHigh > rec.highDepth + tolerance))
        why = wellRange + " leaves out part of its data";
    if (why.empty())
        return;
    rec.rangeNote = why;
    rec.strt = rec.firstDataDepth;
    rec.stop = rec.lastDataDepth;
    rec.lowDepth = std::min(rec.strt, rec.stop);
    rec.highDepth = std::max(rec.strt, rec.stop);
}

} // namespace

Result scanLasFile(FileInfoRec& rec, const std::string& path)
{
    LineReader in;
    (void)in.open(path);
    return scanLasFile(rec, in, path);
}

namespace {

// The index curve's own ~C unit governs the index values, whatever unit the ~W range items are
// given in. Items in another unit are converted to the index's, unless their numbers as they
// stand lie nearer the data's first and last depth than converted: then only the label was
// wrong, and the numbers stand. Either way the record says what was done.
void rangeInIndexUnit(FileInfoRec& rec, const WellRange& range, const UnitRatio& unitRatio)
{
    TextTable curves;
    if (rec.header.curveSection(curves) < 1)
        return;
    const std::string indexUnit(trimBlanks(curves(1, 0)));
    if (indexUnit.empty())
        return;
    const std::string index(trimBlanks(curves(0, 0)));
    static constexpr const char* kNames[] = {"STRT", "STOP", "STEP"};
    double* const values[] = {&rec.strt, &rec.stop, &rec.step};
    const double data[] = {rec.firstDataDepth, rec.lastDataDepth, 0};
    const auto unitOf = [&](int k) { return std::string(trimBlanks(range[std::size_t(k)][1])); };
    const auto other = [&](const std::string& unit) {
        return !unit.empty() && !platform::equalsNoCase(unit, indexUnit);
    };
    std::vector<std::string> notes;
    std::string done; // the units already dealt with, each followed by "|"
    for (int k = 0; k < 3; ++k) {
        const std::string unit = unitOf(k);
        if (!other(unit) || done.find("|" + platform::toUpper(unit) + "|") != std::string::npos)
            continue;
        done += "|" + platform::toUpper(unit) + "|";
        // The items in this unit, and how far its STRT and STOP lie from the data's first and
        // last depth as they stand and converted.
        const double ratio = unitRatio(unit, indexUnit);
        if (ratio == 1) // two names of one unit (F, FT)
            continue;
        const bool convertible = ratio > 0 && std::isfinite(ratio);
        std::vector<int> items;
        bool placed = false;
        double asTheyStand = 0;
        double converted = 0;
        for (int j = 0; j < 3; ++j) {
            if (!platform::equalsNoCase(unitOf(j), unit))
                continue;
            items.push_back(j);
            if (j < 2) {
                placed = true;
                asTheyStand += std::fabs(*values[j] - data[j]);
                converted += std::fabs(*values[j] * ratio - data[j]);
            }
        }
        std::string named;
        for (std::size_t i = 0; i < items.size(); ++i)
            named += std::string(i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + kNames[items[std::size_t(i)]];
        const std::string subject = (items.size() == 3 ? "is given in " : "gives " + named + " in ") + unit +
                                    ", but its index " + index + " is in " + indexUnit;
        if (placed && convertible && asTheyStand <= converted) {
            notes.push_back(subject + ": " + (items.size() == 1 ? "its number fits" : "their numbers fit") +
                            " the data as " + (items.size() == 1 ? "it stands and was" : "they stand and were") +
                            " taken as " + indexUnit);
        } else if (convertible) {
            const int first = items.front();
            const double before = *values[first];
            for (const int j : items)
                *values[j] *= ratio;
            notes.push_back(subject + ": it was converted to " + indexUnit + " (" + kNames[first] + " " +
                            platform::decimalText(before) + " " + unit + " is " +
                            platform::decimalText(*values[first]) + " " + indexUnit + ")");
        } else {
            notes.push_back(subject + ", which cannot be converted from it: " +
                            (items.size() == 1 ? "its number was" : "their numbers were") + " taken as " + indexUnit);
        }
    }
    rec.rangeUnit = indexUnit;
    rec.lowDepth = std::min(rec.strt, rec.stop);
    rec.highDepth = std::max(rec.strt, rec.stop);
    for (std::size_t i = 0; i < notes.size(); ++i)
        rec.indexUnitNote += (i == 0 ? "" : "; ") + notes[i];
}

} // namespace

Result scanLasFile(FileInfoRec& rec, LineReader& in, const std::string& path, const UnitRatio* unitRatio)
{
    if (!in.isOpen())
        return Result::failure(fileExists(path) ? "The file could not be read: " + in.error()
                                                : std::string("The file does not exist"),
                               path);
    // A UTF-16 file reads as text without any section: it is told as what it is.
    if (Result text = checkTextEncoding(in, path); !text)
        return text;
    // A file without its version, curve or data section is no LAS file that can be combined.
    static constexpr std::pair<char, const char*> required[] = {{'V', "~Version"}, {'C', "~Curve"}, {'A', "~A (data)"}};
    for (const auto& [letter, name] : required) {
        if (seekSection(in, letter) != 0)
            continue;
        // A search that could not read on (a line far longer than any of a text file) is no
        // proof that the section is not there.
        if (in.failed())
            return Result::failure("The file could not be read: " + in.error(), path);
        return Result::failure(std::string("The file has no ") + name + " section", path);
    }
    LasHeader header;
    if (in.failed() || !readLasHeader(in, header))
        return Result::failure("The file could not be read: " + in.error(), path);
    // A record scanned for a new file keeps nothing of the file it held before; it keeps the
    // header it was analysed from, which the editor and the new file's header read again.
    rec = FileInfoRec{};
    rec.header = std::move(header);
    rec.utf8Mark =
        platform::byteOrderMarkOf(in.bytesAt(1, platform::kUtf8ByteOrderMark.size())) == platform::ByteOrderMark::Utf8;
    LineReader headerLines = rec.header.lines();
    WellRange range;
    std::string formatColumns;
    getWellRange(headerLines, range, formatColumns);
    rec.dotCol = 7;
    rec.valueCol = 15;
    rec.colonCol = 50;
    if (formatColumns.find('|') != std::string::npos) {
        Fields cols(formatColumns, "|");
        const auto col = [&](int k, int fallback) {
            const auto v = static_cast<int>(platform::roundHalfEven(leadingNumber(cols.field(k))));
            return v == 0 ? fallback : v;
        };
        rec.dotCol = col(1, 7);
        rec.valueCol = col(2, 15);
        rec.colonCol = col(3, 50);
    }
    rec.indexMnem = "DEPT";
    rec.filePath = path;
    rec.strt = leadingNumber(range[0][0]);
    rec.stop = leadingNumber(range[1][0]);
    // A step read with float noise (0.15240000188350677) is the step it stands for (0.1524): the
    // run compares it with the new file's step, which is written as that decimal.
    rec.wellStepText = std::string(trimBlanks(range[2][0]));
    rec.wellStep = platform::decimalValue(leadingNumber(range[2][0]));
    rec.step = rec.wellStep;
    rec.lowDepth = std::min(rec.strt, rec.stop);
    rec.highDepth = std::max(rec.strt, rec.stop);
    rec.nullText = range[3][0];
    rec.rangeUnit = range[1][1];
    if (trimBlanks(rec.rangeUnit).empty())
        rec.rangeUnit = !trimBlanks(range[0][1]).empty() ? range[0][1] : range[2][1];
    rec.delimiter = readDataDelimiter(headerLines);

    DataWrap wrap;
    Result layout;
    switch (detectDataWrap(in, path, wrap, &layout)) {
    case WrapKind::OneLine:
    case WrapKind::Error:
        rec.wrapText = "NO";
        break;
    case WrapKind::Wrapped:
        rec.wrapText = "YES";
        break;
    case WrapKind::Undetermined:
        break;
    }
    rec.linesPerStep = wrap.linesPerStep;
    rec.bytesPerStep = wrap.bytesPerStep;
    rec.valuesPerStep = static_cast<int>(wrap.valuesPerStep);
    // A layout that is not known (or a data line that breaks it) would have the combine read the
    // wrong lines as one step, or none at all.
    if (!layout)
        return layout;

    std::vector<std::int64_t> ends;
    std::vector<std::string> masks;
    if (Result columns = countDataCols(in, path, rec.linesPerStep, ends, masks, rec.delimiter); !columns)
        return columns;
    rec.firstColWidth = ends.empty() ? 0 : static_cast<int>(ends[0]);
    rec.firstColDecimals = 0;
    if (!masks.empty()) {
        const auto dot = masks[0].find('.');
        if (dot != std::string::npos)
            rec.firstColDecimals = static_cast<int>(masks[0].size() - (dot + 1));
    }

    double depths[2];
    std::int64_t positions[3];
    readDataDepthRange(in, rec.valuesPerStep, rec.wrapText, depths, positions, rec.delimiter, rec.nullText);
    rec.dataStartPos = positions[0];
    rec.lastStepPos = positions[1];
    rec.firstDataDepth = depths[0];
    rec.lastDataDepth = depths[1];
    if (unitRatio && *unitRatio) {
        rangeInIndexUnit(rec, range, *unitRatio);
        // The header's step, as the data are measured, is what the data's own step is held to.
        rec.wellStep = rec.step;
    }
    // The data correct what the header says of them: first their step, which tells how near
    // their depths must come to the ~W range to be on it, then the range.
    settleDataStep(in, rec);
    settleDepthRange(rec, range, rec.lastStepPos != 0);

    std::string unit;
    rec.versText = rec.header.value("VERS", unit);
    Result done;
    done.file = path;
    return done;
}

Result scanLasFile(InputData& inputs, const std::string& path, int index)
{
    if (index < 0 || index >= static_cast<int>(inputs.fileInfo.size()))
        return Result::failure("No input slot " + std::to_string(index + 1), path);
    return scanLasFile(inputs.fileInfo[static_cast<std::size_t>(index)], path);
}

void overallDepthRange(const InputData& inputs, double& lo, double& hi)
{
    lo = 1e13;
    hi = -1e12;
    for (int i = 0; i < 4 && i < static_cast<int>(inputs.fileInfo.size()); ++i) {
        const FileInfoRec& r = inputs.fileInfo[static_cast<std::size_t>(i)];
        if (r.filePath.empty())
            continue;
        lo = std::min(lo, r.lowDepth);
        hi = std::max(hi, r.highDepth);
    }
}

std::vector<std::string> awkSplitLine(std::string_view line, std::string_view separator)
{
    if (separator == " ")
        line = trimBlanks(line);
    Fields fields(line, separator);
    std::vector<std::string> out(static_cast<std::size_t>(fields.count()) + 1);
    for (int i = 1; i <= fields.count(); ++i)
        out[static_cast<std::size_t>(i)] = platform::plainText(leadingNumber(fields.field(i)));
    return out;
}

} // namespace corvalet::core

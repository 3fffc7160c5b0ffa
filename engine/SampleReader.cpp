#include "engine/SampleReader.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/JobPacer.h"
#include "core/LasText.h"
#include "platform/BusyPointer.h"
#include "platform/EventPump.h"
#include "platform/Files.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

namespace corvalet::engine {

using core::Result;

namespace {

constexpr int kStepsPerClock = 256;
constexpr std::size_t kBlockSize = std::size_t(1) << 20;
constexpr long long kOutside = std::numeric_limits<long long>::min();
constexpr char kEndOfFileMarker = '\x1a';

// The lines of a file read in large blocks. CR LF, CR and a bare LF each end a line; a last line
// without an end still counts. Lines are numbered from 1 exactly as an editor shows them. A line
// is a view into the block, valid until the next call.
class BlockLines {
public:
    BlockLines() = default;
    BlockLines(const BlockLines&) = delete;
    BlockLines& operator=(const BlockLines&) = delete;
    ~BlockLines()
    {
        if (m_file)
            std::fclose(m_file);
    }

    // False with the reason in `error` when the file cannot be opened. `dataStart` is the 1-based
    // byte position where the data begin: an end-of-file marker ends no header line.
    bool open(const std::string& path, std::int64_t dataStart, std::string& error)
    {
        m_file = platform::openInputStream(path, error);
        if (!m_file)
            return false;
        // The blocks are large; a second buffer inside the stream would only copy them again.
        std::setvbuf(m_file, nullptr, _IONBF, 0);
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        m_size = ec ? 0 : static_cast<std::int64_t>(size);
        m_textEnd = textEndBeforeMarker();
        if (m_textEnd >= 0)
            m_textEnd = std::max(m_textEnd, dataStart - 1);
        m_buf.resize(kBlockSize);
        return true;
    }

    // The next line; false at the end of the file or when reading failed (see readError()).
    bool next(std::string_view& text)
    {
        for (;;) {
            const std::size_t lf = nextOf('\n', m_lf);
            const std::size_t cr = nextOf('\r', m_cr);
            const std::size_t end = std::min(lf, cr);
            if (end < m_end) {
                if (end == lf)
                    return take(end, 1, text);
                if (end + 1 < m_end)
                    return take(end, m_buf[end + 1] == '\n' ? 2 : 1, text);
                if (m_eof)
                    return take(end, 1, text);
                // A CR at the end of what is held: the next byte tells whether it is CR LF.
            } else if (m_eof) {
                if (m_begin == m_end)
                    return false;
                return take(m_end, 0, text);
            }
            if (!refill())
                return false;
        }
    }

    [[nodiscard]] std::int64_t lineNumber() const { return m_line; }
    // 1-based byte position of the next line.
    [[nodiscard]] std::int64_t position() const { return m_bufStart + static_cast<std::int64_t>(m_begin) + 1; }
    [[nodiscard]] std::int64_t size() const { return m_size; }
    [[nodiscard]] const std::string& readError() const { return m_error; }

private:
    struct Cache {
        bool valid = false;
        std::size_t at = 0; // a match at or after m_begin, or m_end for none in what is held
    };

    std::size_t nextOf(char c, Cache& cache)
    {
        if (cache.valid && cache.at >= m_begin)
            return cache.at;
        const void* hit = std::memchr(m_buf.data() + m_begin, c, m_end - m_begin);
        cache.at = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - m_buf.data()) : m_end;
        cache.valid = true;
        return cache.at;
    }

    bool take(std::size_t end, std::size_t endLength, std::string_view& text)
    {
        text = std::string_view(m_buf.data() + m_begin, end - m_begin);
        m_begin = end + endLength;
        ++m_line;
        return true;
    }

    // Where the text of the file ends when a DOS end-of-file marker (Ctrl-Z) follows its last line
    // that holds anything else: at that line's end (or at the marker glued to it). Line ends,
    // blank lines and more markers after it are no text either, whether or not a line end
    // follows the marker. -1 when no marker stands there: the text runs to the end of the file.
    // Only the bytes after the last such line are looked at, from the end of the file backwards.
    std::int64_t textEndBeforeMarker()
    {
        constexpr std::int64_t kChunk = 4096;
        char chunk[kChunk];
        bool marker = false;
        std::int64_t end = -1; // the first line end or marker after the last other character
        for (std::int64_t at = m_size; at > 0;) {
            const std::int64_t from = std::max<std::int64_t>(0, at - kChunk);
            const auto n = static_cast<std::size_t>(at - from);
            if (std::fseek(m_file, static_cast<long>(from), SEEK_SET) != 0 || std::fread(chunk, 1, n, m_file) != n) {
                marker = false;
                break;
            }
            bool text = false;
            for (std::size_t i = n; i-- > 0 && !text;) {
                const char c = chunk[i];
                if (c == kEndOfFileMarker)
                    marker = true;
                if (c == kEndOfFileMarker || c == '\r' || c == '\n')
                    end = from + static_cast<std::int64_t>(i);
                else
                    text = c != ' ' && c != '\t';
            }
            at = text ? 0 : from;
        }
        std::clearerr(m_file);
        std::rewind(m_file);
        return marker ? end : -1;
    }

    bool refill()
    {
        if (m_begin > 0) {
            std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
            m_bufStart += static_cast<std::int64_t>(m_begin);
            m_end -= m_begin;
            m_begin = 0;
        }
        // One line longer than a block makes room for itself, up to the line reader's limit.
        if (m_end > platform::LineReader::lineLimit) {
            m_error = platform::lineTooLongText(m_line + 1);
            return false;
        }
        if (m_end == m_buf.size())
            m_buf.resize(std::min(m_buf.size() * 2, platform::LineReader::lineLimit + kBlockSize));
        std::size_t want = m_buf.size() - m_end;
        bool last = false; // the text ends within this block
        if (m_textEnd >= 0) {
            const std::int64_t left = m_textEnd - (m_bufStart + static_cast<std::int64_t>(m_end));
            if (left <= static_cast<std::int64_t>(want)) {
                want = static_cast<std::size_t>(std::max<std::int64_t>(left, 0));
                last = true;
            }
        }
        const std::size_t got = want > 0 ? std::fread(m_buf.data() + m_end, 1, want, m_file) : 0;
        m_end += got;
        m_lf.valid = m_cr.valid = false;
        if (got < want || last) {
            if (std::ferror(m_file)) {
                m_error = std::generic_category().message(errno ? errno : EIO);
                return false;
            }
            m_eof = true;
            // A DOS end-of-file marker (Ctrl-Z) after the last line is no text of the file.
            while (m_end > m_begin && m_buf[m_end - 1] == kEndOfFileMarker)
                --m_end;
        }
        return true;
    }

    std::FILE* m_file = nullptr;
    std::vector<char> m_buf;
    std::size_t m_begin = 0; // next unread byte in m_buf
    std::size_t m_end = 0;   // end of the bytes held
    std::int64_t m_bufStart = 0;
    std::int64_t m_size = 0;
    std::int64_t m_textEnd = -1; // where an end-of-file marker ends the text; -1: at the end of the file
    std::int64_t m_line = 0;
    bool m_eof = false;
    Cache m_lf, m_cr;
    std::string m_error;
};

std::string countText(long long n)
{
    return platform::plainText(static_cast<double>(n));
}

// One line of a depth step within the step's text.
struct StepLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::int64_t line = 0;
};

// The values of one depth step's text, in order, as the file lays them out: separated by its
// delimiter (blanks and TABs, or its DLM), or in fixed columns `width` characters wide, the
// depth in the first. Every layout reads the same values the same way from here on.
class StepFields {
public:
    StepFields(std::string_view text, int width, core::DataDelimiter delimiter)
        : m_p(text.data()), m_end(text.data() + text.size()), m_width(width > 0 ? std::size_t(width) : 0),
          m_delimiter(delimiter)
    {
    }

    // The next value, blanks around it left out; false when the text holds no more. A fixed
    // column left blank is an empty value.
    bool next(std::string_view& field)
    {
        if (m_width == 0)
            return core::nextDataField(m_p, m_end, m_delimiter, field);
        if (m_p >= m_end)
            return false;
        const std::size_t n = std::min(m_width, static_cast<std::size_t>(m_end - m_p));
        field = platform::trimBlanks(std::string_view(m_p, n));
        m_p += n;
        return true;
    }

    // The values that are left, blank fixed columns not counted.
    long long countLeft()
    {
        long long n = 0;
        std::string_view field;
        while (next(field))
            n += m_width == 0 || !field.empty() ? 1 : 0;
        return n;
    }

    [[nodiscard]] bool fixed() const { return m_width > 0; }

private:
    const char* m_p;
    const char* m_end;
    std::size_t m_width;
    core::DataDelimiter m_delimiter;
};

class Reader {
public:
    Reader(const SampleReadServices& services, const core::FileInfoRec& input, const SampleReadRequest& request,
           core::SampleMatrix& matrix)
        : m_services(services), m_state(services.state), m_input(input), m_request(request), m_matrix(matrix),
          m_path(input.filePath), m_name(core::fileNameOfPath(input.filePath))
    {
        // A depth step takes well under a microsecond: the clock is looked at every few hundred.
        m_pacer.lookEvery(kStepsPerClock);
    }

    Result run();
    [[nodiscard]] const SampleReadReport& report() const { return m_report; }

private:
    Result fail(std::string message) const { return Result::failure(std::move(message), m_path); }
    Result failAt(std::int64_t line, std::string message, std::string_view raw) const
    {
        Result r = Result::failure(std::move(message), m_path);
        r.at(line, "~A", raw);
        return r;
    }
    // The line of the step that holds text offset `offset`.
    [[nodiscard]] const StepLine& stepLineAt(std::size_t offset) const
    {
        for (std::size_t i = m_stepLines.size(); i-- > 1;)
            if (m_stepLines[i].begin <= offset)
                return m_stepLines[i];
        return m_stepLines.front();
    }
    Result notANumber(std::string_view field) const
    {
        const StepLine& stepLine = stepLineAt(static_cast<std::size_t>(field.data() - m_step.data()));
        // A DOS end-of-file mark shows as nothing at all: it is named. One after the last line of
        // the data never comes here, so data follow this one.
        if (field.find(kEndOfFileMarker) != std::string_view::npos)
            return failAt(stepLine.line,
                          "A Ctrl-Z (a DOS end-of-file mark) stands in the data where a depth belongs, and data "
                          "follow it.",
                          stepLineText(stepLine));
        return failAt(stepLine.line, platform::quotedValue(field) + " is not a number.", stepLineText(stepLine));
    }
    Result tooFewValues(long long found) const
    {
        const StepLine& first = m_stepLines.front();
        return failAt(first.line,
                      "The depth step has " + countText(found) + " of the " + countText(m_channels + 1) +
                          " values (the depth and one per curve) that the file's curves need.",
                      stepLineText(first));
    }
    [[nodiscard]] std::string_view stepLineText(const StepLine& stepLine) const
    {
        return m_step.substr(stepLine.begin, stepLine.end - stepLine.begin);
    }

    // A step with values beyond its curves' is no step of this file: no value is dropped unsaid.
    Result tooManyValues(long long extra) const
    {
        const long long found = m_channels + 1 + extra;
        const StepLine& first = m_stepLines.front();
        return failAt(first.line,
                      "The depth step has " + countText(found) + " values where the file's curves need " +
                          countText(m_channels + 1) + " (the depth and one per curve).",
                      stepLineText(first));
    }

    Result skipHeader();
    bool gatherStep(Result& failure); // false at the end of the data
    // The current step into its row: the direct read's rows of the new file, or the averaging
    // read's rows of the input's own step.
    Result readStep();
    void reduce();
    bool poll(); // true when the user cancelled
    // A step's values go into the array only once all of them were read, so that a step that
    // fails leaves no part of itself behind. A channel that does not hold the row takes it in
    // (one the run has released keeps nothing).
    void commitRow(int row)
    {
        share(row);
        for (int j = 0; j < m_channels; ++j)
            m_matrix.put(m_request.firstChannel + j, row, m_values[static_cast<std::size_t>(j)]);
    }
    void commitWork(long long row)
    {
        share(row);
        for (int j = 0; j < m_channels; ++j)
            m_work.put(j, static_cast<int>(row), m_values[static_cast<std::size_t>(j)]);
    }
    // Counts the step about to take `row` when an earlier step of the file took it already: its
    // sample takes the row, the earlier one's is lost. A step that repeats a depth or runs back
    // against the file's direction is counted apart from one that goes on.
    void share(long long row)
    {
        const auto r = static_cast<std::size_t>(row);
        if (r >= m_taken.size())
            return;
        if (m_taken[r]) {
            if (m_goesOn) {
                if (m_report.crowded++ == 0) {
                    m_report.firstCrowdedLine = m_stepLines.front().line;
                    m_report.firstCrowdedDepth = m_stepDepth;
                }
            } else if (m_report.merged++ == 0) {
                m_report.firstMergedLine = m_stepLines.front().line;
                m_report.firstMergedDepth = m_stepDepth;
            }
        }
        m_taken[r] = true;
    }
    [[nodiscard]] double mapNull(double v) const { return (m_hasOwnNull && v == m_ownNull) ? core::internalNull : v; }
    // A sample that is not wholly a number ("-", "ERR", "1.#IND", "NaN", "123,42") is missing:
    // it is read as NULL, never as the number its text may begin with. It is counted for the
    // user when the new file takes it: its curve feeds a channel, at a depth (in the grid's unit)
    // within the curve's interval.
    double sample(std::string_view field, int j, double depth)
    {
        double v = 0;
        if (core::readDataNumber(field, v))
            return mapNull(v);
        if (takesSample(j, depth) && m_report.notNumbers++ == 0) {
            m_report.firstNotNumber = std::string(field);
            m_report.firstNotNumberLine = stepLineAt(static_cast<std::size_t>(field.data() - m_step.data())).line;
        }
        return core::internalNull;
    }
    [[nodiscard]] bool takesSample(int j, double depth) const
    {
        if (m_matrix.released(m_request.firstChannel + j))
            return false;
        const std::vector<core::CurveInfoRec>* curves = m_request.curves;
        if (!curves)
            return true;
        const std::size_t k = static_cast<std::size_t>(j) + 1;
        if (k >= curves->size() || !(*curves)[k].selected)
            return false;
        // The interval's ends, the shallower first, are kept in single precision (0 leaves an
        // end open): a depth on an end counts as within it.
        const double from = (*curves)[k].fromDepth;
        const double to = (*curves)[k].toDepth;
        const auto slack = [this](double end) { return std::max(m_request.step * 1e-3, std::fabs(end) * 1e-6); };
        return (from == 0 || depth >= from - slack(from)) && (to == 0 || depth <= to + slack(to));
    }
    // Counts the step of `depth` (in the input's unit) that falls on `row` of a grid of `gridStep`
    // (in the grid's unit): the first and last depth; whether it goes on in the file's direction
    // (commitRow counts a step that shares its row); a step off the grid whose depth lies outside
    // the data's own extent, a stray line the new file leaves out; and, where the grid's step is
    // the file's own, a step off the spacing of the steps before it (it goes to the nearest row).
    void countStep(double depth, long long row, bool onGrid, double gridStep)
    {
        const bool goesOn = m_report.steps == 0 || (depth - m_furthest) * m_direction > 0;
        m_goesOn = goesOn;
        m_stepDepth = depth;
        if (m_report.steps == 0)
            m_report.firstDepth = depth;
        if (!onGrid && (depth < m_dataLow || depth > m_dataHigh) && m_report.strays++ == 0) {
            m_report.firstStrayLine = m_stepLines.front().line;
            m_report.firstStrayDepth = depth;
        }
        if (onGrid && m_ownGrid && goesOn) {
            // Measured against the first step's place: a file whose depths all lie the same way
            // off the rows (another start) keeps its spacing; one depth out of it does not.
            const double offset = depth / m_depthFactor - (m_request.strt + static_cast<double>(row - 1) * gridStep);
            m_report.furthestOffRow = std::max(m_report.furthestOffRow, std::fabs(offset));
            if (!m_havePhase) {
                m_phase = offset;
                m_havePhase = true;
                if (std::fabs(offset) > gridStep * kBetweenRows) {
                    m_report.offRows = offset;
                    m_report.firstRowDepth = depth / m_depthFactor - offset;
                }
            } else if (std::fabs(offset - m_phase) > gridStep * kBetweenRows && m_report.moved++ == 0) {
                m_report.firstMovedLine = m_stepLines.front().line;
                m_report.firstMovedDepth = depth;
            }
        }
        if (goesOn) {
            m_furthest = depth;
            ++m_report.orderedSteps;
        }
        m_report.lastDepth = m_furthest;
        ++m_report.steps;
        if (onGrid)
            ++m_report.stepsOnGrid;
    }

    const SampleReadServices& m_services;
    core::AppState& m_state;
    const core::FileInfoRec& m_input;
    const SampleReadRequest& m_request;
    core::SampleMatrix& m_matrix;
    std::string m_path;
    std::string m_name;

    BlockLines m_lines;
    bool m_wrapped = false;
    std::int64_t m_linesPerStep = 1;
    int m_channels = 0; // curves besides the depth
    long long m_rowUpper = 0;
    bool m_hasOwnNull = false;
    double m_ownNull = core::internalNull;
    ReadPlan m_plan;
    double m_depthFactor = 1.0;
    SampleReadReport m_report;
    double m_direction = 1; // +1 when the file's depths grow, -1 when they fall
    double m_furthest = 0;  // the depth furthest along the file's direction so far
    bool m_ownGrid = false; // the rows are the file's own step apart
    bool m_goesOn = false;  // the step being read goes on in the file's direction
    double m_stepDepth = 0; // its depth
    // The extent of the data's own depths (in the input's unit), half a step wider each way.
    double m_dataLow = -std::numeric_limits<double>::infinity();
    double m_dataHigh = std::numeric_limits<double>::infinity();
    std::vector<bool> m_taken; // the rows a step of the file has taken
    bool m_havePhase = false;  // m_phase holds the first step's distance from its row
    double m_phase = 0;
    int m_firstLineFields = -1; // fields on the first line of a wrapped step, from the first step

    std::string m_joined;              // a wrapped step's lines joined
    std::string_view m_step;           // the text of the current step
    std::vector<StepLine> m_stepLines; // its lines
    std::vector<double> m_values;      // its values, one per channel

    // Averaging: channel j's input rows 0..m_inRows, of which it holds those of the data.
    core::SampleMatrix m_work;
    long long m_inRows = 0;
    double m_inStep = 0;

    core::JobPacer m_pacer{m_state, &m_services.pump};
};

Result Reader::run()
{
    if (!core::fileExists(m_path))
        return fail("The input file " + m_name +
                    " cannot be found. It was moved or deleted after it was loaded; load it again.");

    const SampleReadRequest& rq = m_request;
    if (rq.firstChannel < 0 || rq.lastChannel >= m_matrix.channelCount() || rq.lastChannel < rq.firstChannel - 1)
        return fail("The channels " + countText(rq.firstChannel) + " to " + countText(rq.lastChannel) + " for " +
                    m_name + " lie outside the sample array.");
    if (!(rq.step > 0) || !std::isfinite(rq.step) || !std::isfinite(rq.strt) || !std::isfinite(rq.stop) ||
        rq.strt > rq.stop)
        return fail("The depth range of the new file is not usable for reading " + m_name + ".");
    m_channels = rq.lastChannel - rq.firstChannel + 1;
    m_rowUpper = m_matrix.rowUpper();
    if (!(rq.depthFactor > 0) || !std::isfinite(rq.depthFactor))
        return fail("The depth unit of " + m_name + " cannot be converted to the new file's.");
    m_depthFactor = rq.depthFactor;
    if (m_input.lastDataDepth != m_input.firstDataDepth)
        m_direction = m_input.lastDataDepth > m_input.firstDataDepth ? 1 : -1;
    else if (m_input.step < 0)
        m_direction = -1;
    if (m_input.lastStepPos > 0) {
        const double half = std::max(std::fabs(m_input.step) / 2, 0.0001);
        m_dataLow = std::min(m_input.firstDataDepth, m_input.lastDataDepth) - half;
        m_dataHigh = std::max(m_input.firstDataDepth, m_input.lastDataDepth) + half;
    }

    m_wrapped = platform::equalsNoCase(platform::trimBlanks(m_input.wrapText), "YES");
    bool unwrapped = platform::equalsNoCase(platform::trimBlanks(m_input.wrapText), "NO");
    if (!m_wrapped && !unwrapped) {
        // The analysis leaves the wrap undetermined when the data lines repeat in no constant
        // pattern. A file that declares WRAP NO has one line per step all the same (its odd line
        // is then reported as such); for any other, guessing a layout would shift every value
        // into the wrong curve.
        const std::string declared = m_input.header.item("WRAP", "V");
        unwrapped = platform::equalsNoCase(platform::trimBlanks(declared), "NO");
        m_wrapped = !unwrapped;
    }
    m_linesPerStep = m_wrapped ? m_input.linesPerStep : 1;
    const bool layoutKnown = unwrapped || m_linesPerStep >= 1;

    double ownNull = 0;
    const std::string_view nullText = platform::trimBlanks(m_input.nullText);
    if (!nullText.empty() && platform::strictNumber(nullText, ownNull) && ownNull != core::internalNull) {
        m_hasOwnNull = true;
        m_ownNull = ownNull;
    }

    platform::BusyPointer busy(m_services.pointer);
    m_state.progressText = readingProgressText(m_path);
    m_state.progressFraction = 0;

    std::string openError;
    if (!m_lines.open(m_path, m_input.dataStartPos, openError))
        return fail("The input file " + m_name + " cannot be opened: " + openError + ".");
    if (Result r = skipHeader(); !r)
        return r;

    m_plan = planSampleRead(core::sampleRateOf(m_input) / m_depthFactor, rq.step);
    // The averaging read lays the file on rows of its own step; the direct one on the new file's
    // rows, which are the file's own when the steps agree (as decimal texts do, to a few parts in
    // a billion).
    m_ownGrid = m_plan.averaging || std::fabs(std::fabs(m_input.step / m_depthFactor) - rq.step) <= rq.step * 1e-9;
    if (m_plan.averaging) {
        m_inStep = std::fabs(m_input.step / m_depthFactor);
        const double rows = std::fabs(std::nearbyint((rq.strt - rq.stop) / m_inStep)) + 1;
        // A step far finer than the new file's (a STEP of 1e-9) would have the new depth range
        // laid out in more rows than any array can have: that is the reason to tell, not memory.
        if (!(rows < std::numeric_limits<int>::max() - 8))
            return fail(m_name + " is read at its own step of " + platform::plainText(m_inStep) +
                        " and averaged onto the new file's step of " + platform::plainText(rq.step) +
                        ", but the new file's depths from " + platform::plainText(rq.strt) + " to " +
                        platform::plainText(rq.stop) + " at its step make " + platform::plainText(rows) +
                        " rows, more than a run can hold. Check the step of " + m_name + ".");
        try {
            m_inRows = static_cast<long long>(rows);
            // Only the rows of the input's own data, from its first to its last depth (a row or
            // two more for the rounding of those depths): the new depth range may reach far
            // beyond them, at the input's finer step. A step outside them is taken in as it comes.
            const double a = std::min(m_input.firstDataDepth, m_input.lastDataDepth) / m_depthFactor - 0.0001;
            const double b = std::max(m_input.firstDataDepth, m_input.lastDataDepth) / m_depthFactor + 0.0001;
            const auto rowOf = [&](double depth) {
                const double x = std::nearbyint((depth - rq.strt) / m_inStep) + 1;
                return std::isnan(x) ? 0.0 : std::clamp(x, -1.0, rows + 2);
            };
            const int first = static_cast<int>(rowOf(a)) - 2;
            const int last = static_cast<int>(rowOf(b)) + 2;
            // A curve whose channel of the array keeps nothing is not averaged either.
            m_work.reshape(m_channels - 1, static_cast<int>(m_inRows), core::internalNull);
            for (int j = 0; j < m_channels; ++j) {
                if (m_matrix.released(rq.firstChannel + j))
                    m_work.release(j);
                else
                    m_work.holdRows(j, first, last);
            }
        } catch (const std::bad_alloc&) {
            return fail("There is not enough memory to average " + m_name + " onto the new depth step.");
        }
    }

    m_values.assign(static_cast<std::size_t>(m_channels), core::internalNull);
    m_taken.assign(static_cast<std::size_t>(m_plan.averaging ? m_inRows : m_rowUpper) + 1, false);
    m_stepLines.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(m_linesPerStep, 1, 64)));
    for (;;) {
        Result failure;
        if (!gatherStep(failure)) {
            if (!failure)
                return failure;
            break;
        }
        if (!layoutKnown)
            return failAt(m_stepLines.front().line,
                          "The lines of one depth step of the wrapped data in " + m_name +
                              " could not be found: the data lines do not repeat in a constant pattern.",
                          stepLineText(m_stepLines.front()));
        Result r = readStep();
        if (!r)
            return r;
        if (poll())
            return Result::cancellation();
    }
    if (!m_lines.readError().empty())
        return fail("Reading the input file " + m_name + " failed: " + m_lines.readError() + ".");

    if (m_plan.averaging) {
        reduce();
        m_work = core::SampleMatrix();
    }
    m_state.progressFraction = 1;
    if (!m_state.quietMode)
        m_services.pump.doEvents();
    return Result::done();
}

Result Reader::skipHeader()
{
    const std::int64_t start = m_input.dataStartPos;
    if (start < 1)
        return fail("The input file " + m_name + " has no ~A data section.");
    std::string_view text;
    while (m_lines.position() < start) {
        if (!m_lines.next(text)) {
            if (!m_lines.readError().empty())
                return fail("Reading the input file " + m_name + " failed: " + m_lines.readError() + ".");
            break;
        }
    }
    if (m_lines.position() != start)
        return fail("The input file " + m_name +
                    " has changed since it was loaded: its data no longer begin where "
                    "they did. Load it again.");
    return Result::done();
}

bool Reader::gatherStep(Result& failure)
{
    m_stepLines.clear();
    std::string_view text;
    if (!m_wrapped || m_linesPerStep < 1) {
        // One line per step; a blank line is no step.
        while (m_lines.next(text)) {
            if (core::isNoDataLine(text))
                continue;
            m_step = text;
            m_stepLines.push_back({0, text.size(), m_lines.lineNumber()});
            return true;
        }
        if (!m_lines.readError().empty())
            failure = fail("Reading the input file " + m_name + " failed: " + m_lines.readError() + ".");
        return false;
    }

    // The lines of a wrapped step are copied, since reading the next one may move the block.
    // Blank and comment lines are skipped, so that a stray one does not shift every later step.
    m_joined.clear();
    const bool fixed = m_request.columnWidth > 0;
    while (static_cast<std::int64_t>(m_stepLines.size()) < m_linesPerStep && m_lines.next(text)) {
        if (core::isNoDataLine(text))
            continue;
        // Separated fields never run together across lines; fixed columns are joined as they
        // stand, each line keeping its leading blanks.
        if (!fixed && !m_joined.empty())
            core::joinNextStepLine(m_joined, m_input.delimiter);
        const std::size_t begin = m_joined.size();
        m_joined.append(text);
        m_stepLines.push_back({begin, m_joined.size(), m_lines.lineNumber()});
    }
    if (!m_lines.readError().empty()) {
        failure = fail("Reading the input file " + m_name + " failed: " + m_lines.readError() + ".");
        return false;
    }
    if (m_stepLines.empty())
        return false;
    m_step = m_joined;
    if (!fixed) {
        // Each step of wrapped data begins with a line of the same shape (the depth alone, in a
        // standard file); one that does not means a line went missing and the steps slipped.
        const int first = core::countDataFields(stepLineText(m_stepLines.front()), m_input.delimiter);
        if (m_firstLineFields < 0)
            m_firstLineFields = first;
        else if (first != m_firstLineFields) {
            failure = failAt(m_stepLines.front().line,
                             "The depth steps of the wrapped data lose their order here: a step should begin with " +
                                 countText(m_firstLineFields) + " value(s) on its first line, this one has " +
                                 countText(first) + ". A line is missing or one too many above.",
                             stepLineText(m_stepLines.front()));
            return false;
        }
    }
    return true;
}

Result Reader::readStep()
{
    StepFields fields(m_step, m_request.columnWidth, m_input.delimiter);
    std::string_view first;
    fields.next(first);
    double depth = 0;
    if (!core::readDataNumber(first, depth))
        return notANumber(first);
    const double gridStep = m_plan.averaging ? m_inStep : m_request.step;
    const long long rows = m_plan.averaging ? m_inRows : m_rowUpper;
    const double gridDepth = depth / m_depthFactor;
    const long long row = sampleRowOf(gridDepth, m_request.strt, gridStep);
    const bool onGrid = row >= 1 && row <= rows;
    countStep(depth, row, onGrid, gridStep);
    if (!onGrid)
        return Result::done();
    for (int j = 0; j < m_channels; ++j) {
        std::string_view field;
        if (!fields.next(field) || (fields.fixed() && field.empty()))
            return tooFewValues(j + 1);
        m_values[static_cast<std::size_t>(j)] = sample(field, j, gridDepth);
    }
    if (const long long extra = fields.countLeft(); extra > 0)
        return tooManyValues(extra);
    if (m_plan.averaging)
        commitWork(row);
    else
        commitRow(static_cast<int>(row));
    return Result::done();
}

void Reader::reduce()
{
    // Input row i (i = H, H + R, ...) stands for the output row its depth falls on; its mean is
    // taken over input rows i - H .. i + H - 1 that hold a sample. The window of the last output
    // rows is cut at the last input row of the new depth range, so the last output row is
    // filled too.
    const long long R = m_plan.ratio;
    const long long H = m_plan.halfWindow;
    for (long long i = H; i - H <= m_inRows; i += R) {
        const double d = m_request.strt + static_cast<double>(i - 1) * m_inStep;
        const long long o = sampleRowOf(d, m_request.strt, m_request.step);
        if (o < 1)
            continue;
        if (o > m_rowUpper)
            break;
        const long long from = std::max<long long>(i - H, 0);
        const long long to = std::min(i + H - 1, m_inRows);
        for (int j = 0; j < m_channels; ++j) {
            // The rows the work array does not hold hold no sample.
            const std::span<const double> work = std::as_const(m_work).channel(j);
            const long long held = m_work.firstHeldRow(j);
            const long long a = std::max(from, held);
            const long long b = std::min<long long>(to, held + static_cast<long long>(work.size()) - 1);
            double sum = 0;
            int count = 0;
            for (long long m = a; m <= b; ++m) {
                const double v = work[static_cast<std::size_t>(m - held)];
                if (v != core::internalNull) {
                    sum += v;
                    ++count;
                }
            }
            m_matrix.put(m_request.firstChannel + j, static_cast<int>(o), count > 0 ? sum / count : core::internalNull);
        }
    }
}

bool Reader::poll()
{
    return m_pacer.pollWith([this] {
        const std::int64_t size = m_lines.size();
        if (size > 0)
            m_state.progressFraction =
                static_cast<float>(static_cast<double>(m_lines.position() - 1) / static_cast<double>(size));
    });
}

} // namespace

ReadPlan planSampleRead(double inputStep, double outputStep)
{
    ReadPlan plan;
    const double in = std::fabs(inputStep);
    if (in == 0 || !std::isfinite(in) || !(in < outputStep) || !std::isfinite(outputStep))
        return plan;
    // Steps are decimal texts; 0.3 / 0.1 is 2.9999999999999996 in binary and must count as 3.
    const double ratio = std::floor(outputStep / in * (1 + 1e-9));
    if (ratio < 2)
        return plan;
    plan.averaging = true;
    plan.ratio = ratio > 1e9 ? 1000000000 : static_cast<int>(ratio);
    plan.halfWindow = plan.ratio / 2;
    return plan;
}

long long sampleRowOf(double depth, double strt, double step)
{
    const double x = (depth - strt) / step;
    if (!std::isfinite(x) || std::fabs(x) > 1e15)
        return kOutside;
    // A depth half way between two rows goes to the one further along the grid, whatever its
    // parity: samples one step apart and half a step off the rows (another start than the new
    // file's) then keep a row each, where halves to even would put every other pair on one row
    // and lose one of them. A depth within a billionth of a row of the half is on it, so that the
    // last binary digits of a decimal depth never decide.
    return static_cast<long long>(std::floor(x + 0.5 + 1e-9)) + 1;
}

std::string readingProgressText(const std::string& path)
{
    return "Reading " + core::fileNameOfPath(path) + " into array...";
}

core::Result readFileIntoArray(const SampleReadServices& services, const core::FileInfoRec& input,
                               const SampleReadRequest& request, core::SampleMatrix& matrix, SampleReadReport* report)
{
    Reader reader(services, input, request, matrix);
    Result result = reader.run();
    if (report)
        *report = reader.report();
    return result;
}

core::Result readFileIntoArray(const SampleReadServices& services, int slot, const SampleReadRequest& request,
                               core::SampleMatrix& matrix, SampleReadReport* report)
{
    if (slot < 0 || slot > 3)
        return Result::failure("There is no input slot " + countText(slot) + ".");
    return readFileIntoArray(services, services.state.fileInfo[static_cast<std::size_t>(slot)], request, matrix,
                             report);
}

} // namespace corvalet::engine

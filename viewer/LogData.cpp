#include "viewer/LogData.h"

#include "core/AppState.h"
#include "core/FileAnalysis.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/JobPacer.h"
#include "core/LasText.h"
#include "core/Records.h"
#include "core/SectionReaders.h"
#include "core/Table.h"
#include "platform/Files.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

namespace corvalet::viewer {

using core::Result;
using platform::Line;
using platform::LineReader;

namespace {

constexpr const char* kDataSection = "~A";
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// The number a file means by its ~Well NULL; -999.25 when it states none that reads as a number
// (a value-less NULL line must not turn every 0 into a gap).
[[nodiscard]] double nullOf(const core::FileInfoRec& rec)
{
    double value = 0;
    if (platform::strictNumber(rec.nullText, value))
        return value;
    return core::internalNull;
}

// A text of the file as a message quotes it: at most 60 characters.
[[nodiscard]] std::string excerpt(std::string_view text)
{
    constexpr std::size_t kMost = 60;
    return text.size() <= kMost ? std::string(text) : std::string(text.substr(0, kMost)) + "...";
}

// "1 value", "2 values": a count with its noun in the number that agrees with it.
[[nodiscard]] std::string counted(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

[[nodiscard]] std::string depthText(double depth)
{
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, depth);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The rows a data section of this many bytes will hold, so the columns grow only once.
[[nodiscard]] std::size_t expectedRows(const core::FileInfoRec& rec, std::int64_t fileSize)
{
    if (rec.bytesPerStep <= 0 || fileSize <= rec.dataStartPos)
        return 0;
    const std::int64_t rows = (fileSize - rec.dataStartPos + 1) / rec.bytesPerStep;
    // A file with bare LF line ends has fewer bytes per step than the analysis counts.
    return static_cast<std::size_t>(std::min<std::int64_t>(rows + rows / 8 + 16, std::int64_t{1} << 28));
}

class SampleReader {
public:
    SampleReader(const std::string& path, const core::FileInfoRec& rec, int valuesPerStep, LogData& data,
                 const LoadProgress& progress)
        : m_path(path), m_rec(rec), m_n(valuesPerStep), m_data(data), m_progress(progress), m_step(valuesPerStep)
    {
        m_pace.dueAtNextCall(); // the first check reports at once
    }

    Result read();

private:
    Result failAt(std::int64_t line, std::string message, std::string_view raw) const
    {
        Result r = Result::failure(std::move(message), m_path);
        r.at(line, kDataSection, raw);
        return r;
    }
    Result commitStep(std::string_view raw);
    [[nodiscard]] bool keepGoing(const Line& line, std::int64_t size);
    // One value of the step being read. The depth must be a number; a sample that is not wholly
    // one is missing, as every reader of ~A data reads it: a gap, counted for the user.
    Result take(std::string_view field, std::int64_t lineNo, std::string_view raw);

    const std::string& m_path;
    const core::FileInfoRec& m_rec;
    const int m_n;
    LogData& m_data;
    const LoadProgress& m_progress;
    const double m_null = nullOf(m_rec);

    std::vector<double> m_step; // the values of the step being read
    int m_have = 0;
    std::int64_t m_stepLine = 0; // line where that step began
    int m_direction = 0;         // +1 depths increase, -1 decrease, 0 not known yet
    core::PaceClock m_pace;
};

bool SampleReader::keepGoing(const Line& line, std::int64_t size)
{
    if (!m_progress || !m_pace.due())
        return true;
    const double span = static_cast<double>(std::max<std::int64_t>(size - m_rec.dataStartPos, 1));
    return m_progress(std::clamp(static_cast<double>(line.next - m_rec.dataStartPos) / span, 0.0, 1.0));
}

Result SampleReader::take(std::string_view field, std::int64_t lineNo, std::string_view raw)
{
    double value = 0;
    if (!core::readDataNumber(field, value)) {
        if (m_have == 0)
            return failAt(lineNo, "\"" + excerpt(field) + "\" is not a number, and a depth step begins with its depth.",
                          raw);
        if (m_data.notNumbers++ == 0) {
            m_data.firstNotNumber = std::string(field);
            m_data.firstNotNumberLine = lineNo;
        }
        value = kGap;
    } else if (m_have > 0 && value == m_null) {
        value = kGap;
    }
    m_step[static_cast<std::size_t>(m_have++)] = value;
    return Result::done();
}

Result SampleReader::commitStep(std::string_view raw)
{
    const double depth = m_step[0];
    if (depth == m_null)
        return failAt(m_stepLine, "This depth step has the file's NULL value as its depth.", raw);
    if (!m_data.depths.empty()) {
        const double previous = m_data.depths.back();
        if (depth != previous) {
            const int direction = depth > previous ? 1 : -1;
            if (m_direction == 0)
                m_direction = direction;
            else if (direction != m_direction)
                return failAt(m_stepLine,
                              "The depths of the data turn back here: " + depthText(depth) + " follows " +
                                  depthText(previous) + ".",
                              raw);
        }
    }
    m_data.depths.push_back(depth);
    for (int c = 1; c < m_n; ++c)
        m_data.curves[static_cast<std::size_t>(c - 1)].values.push_back(m_step[static_cast<std::size_t>(c)]);
    m_have = 0;
    return Result::done();
}

Result SampleReader::read()
{
    LineReader in;
    if (!in.open(m_path))
        return Result::failure("The file could not be opened for reading: " + in.error() + ".", m_path);
    // A Ctrl-Z after the last line (or glued to its last value) ends the text there.
    const std::int64_t textEnd = core::textEndBeforeEndMarker(in);

    // Line numbers for the messages: count the header lines in front of the data.
    Line line;
    std::int64_t lineNo = 0;
    while (in.position() < m_rec.dataStartPos && in.next(line))
        ++lineNo;
    const std::int64_t titleLine = lineNo;

    const std::size_t reserve = expectedRows(m_rec, in.size());
    m_data.depths.reserve(reserve);
    for (LogCurve& curve : m_data.curves)
        curve.values.reserve(reserve);

    // An unwrapped file has one complete step per line, so a line with a value too few or too many
    // is reported where it stands. A wrapped file gathers a step over several lines.
    bool oneLine = platform::equalsNoCase(m_rec.wrapText, "NO");
    bool first = true;
    std::int64_t lines = 0;
    while (in.next(line)) {
        ++lineNo;
        if ((++lines & 4095) == 0 && !keepGoing(line, in.size()))
            return Result::cancellation("Opening the file was cancelled.");
        std::string_view text = line.text;
        if (textEnd >= 0) {
            if (line.start >= textEnd)
                break;
            text = text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(
                                      textEnd - line.start, static_cast<std::int64_t>(text.size()))));
        }
        if (core::isNoDataLine(text))
            continue;
        // A Ctrl-Z on a line of its own ends the data, as it ends them for every reader.
        if (core::isEndMarkerLine(text))
            break;
        if (core::isSectionTitleLine(text))
            return failAt(lineNo, core::sectionAfterDataMessage(text), text);
        const char* p = text.data();
        const char* const end = p + text.size();
        if (m_have == 0)
            m_stepLine = lineNo;
        if (first) {
            first = false;
            if (m_rec.valuesPerStep > 0 && m_rec.valuesPerStep != m_n)
                return failAt(lineNo,
                              "The ~Curve section names " + counted(m_n, "curve", "curves") +
                                  ", but each depth step of the data holds " +
                                  counted(m_rec.valuesPerStep, "value", "values") + ".",
                              text);
            if (m_rec.wrapText.empty()) {
                // The analysis could not tell the layout: a first line with one value per curve
                // means one line per step.
                oneLine = core::countDataFields(text, m_rec.delimiter) == m_n;
            }
        }
        std::string_view field;
        while (core::nextDataField(p, end, m_rec.delimiter, field)) {
            if (m_have == m_n)
                return failAt(lineNo,
                              "This depth step holds more than the " + counted(m_n, "value", "values") +
                                  " the ~Curve section names.",
                              text);
            if (Result r = take(field, lineNo, text); !r)
                return r;
        }
        if (oneLine && m_have != m_n)
            return failAt(lineNo,
                          "This line holds " + counted(m_have, "value", "values") + ", but the ~Curve section names " +
                              counted(m_n, "curve", "curves") + ".",
                          text);
        if (m_have == m_n) {
            if (Result r = commitStep(text); !r)
                return r;
        }
    }
    if (in.failed())
        return Result::failure("The file could not be read to its end: " + in.error() + ".", m_path);
    if (m_have > 0)
        return failAt(m_stepLine,
                      "The last depth step is incomplete: it holds " + std::to_string(m_have) + " of " +
                          counted(m_n, "value", "values") + ".",
                      {});
    if (m_data.depths.empty()) {
        Result r = Result::failure("The ~A section holds no samples.", m_path);
        r.at(titleLine, kDataSection);
        return r;
    }

    if (m_direction < 0) {
        std::reverse(m_data.depths.begin(), m_data.depths.end());
        for (LogCurve& curve : m_data.curves)
            std::reverse(curve.values.begin(), curve.values.end());
    }
    return Result::done();
}

// The LAS version the file's ~V VERS names, when it is one the viewer does not read (3.0 and
// later); "" otherwise.
[[nodiscard]] std::string laterVersion(const std::string& path)
{
    std::string status;
    std::string unit;
    const std::string vers(platform::trimBlanks(core::getHeaderItem(path, "VERS", "V", status, unit)));
    double number = 0;
    if (!platform::strictNumber(vers, number) || number < 3)
        return {};
    return vers;
}

Result readLogFile(const std::string& path, LogData& out, const LoadProgress& progress)
{
    core::FileInfoRec rec;
    // The analysis names what is wrong with a file it refuses (its line too); that is the message.
    if (Result scanned = core::scanLasFile(rec, path); !scanned) {
        if (scanned.file.empty())
            scanned.file = path;
        return scanned;
    }
    core::TextTable items;
    const int itemCount = core::readCurveSection(items, path, 'C');
    if (itemCount == 0)
        return Result::failure("The file has no ~Curve section with curve lines, so there is nothing to plot.", path);
    if (rec.dataStartPos == 0)
        return Result::failure("The file has no ~A section, so it holds no samples.", path);

    LogData data;
    data.path = path;
    data.nullValue = nullOf(rec);
    data.depthMnem = items(0, 0);
    data.depthUnit = items(1, 0);
    for (int row = 1; row < itemCount; ++row)
        data.curves.push_back(LogCurve{items(0, row), items(1, row), items(3, row), {}});
    std::string status;
    std::string unit;
    data.wellName = std::string(platform::trimBlanks(core::getHeaderItem(path, "WELL", "W", status, unit)));

    SampleReader reader(path, rec, itemCount, data, progress);
    if (Result r = reader.read(); !r)
        return r;
    out = std::move(data);
    return Result::done();
}

} // namespace

std::string notNumbersNote(const LogData& data)
{
    if (data.notNumbers == 0)
        return {};
    return counted(data.notNumbers, "sample is not a number", "samples are not numbers") + " and " +
           (data.notNumbers == 1 ? "is" : "are") + " shown as a gap; the first is \"" + excerpt(data.firstNotNumber) +
           "\" on line " + std::to_string(data.firstNotNumberLine) + ".";
}

Result loadLogFile(const std::string& path, LogData& out, const LoadProgress& progress)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return Result::failure("This is a folder, not a file: open a LAS file in it.", path);
    // Only a file is opened: a named pipe would block the reading for ever, a device never end.
    if (const platform::InputCheck input = platform::checkInput(path); !input.isFile())
        return Result::failure(input.kind == platform::InputKind::Missing
                                   ? std::string("The file does not exist.")
                                   : "The file cannot be read: " + input.reason + ".",
                               path);
    // What is no 8-bit text is told from its first bytes, before any line of it is looked for.
    if (Result text = core::checkTextEncoding(path); !text)
        return text;
    Result r = readLogFile(path, out, progress);
    if (r.failed()) {
        // A LAS 3.0 file is told as such: what is wrong with it may be only that it is LAS 3.0.
        if (const std::string vers = laterVersion(path); !vers.empty())
            r.message = "The file is LAS " + vers +
                        ", which the log viewer does not read beyond what LAS 1.2 and 2.0 hold: " + r.message;
    }
    return r;
}

} // namespace corvalet::viewer

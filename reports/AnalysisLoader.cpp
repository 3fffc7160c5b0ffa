#include "reports/AnalysisLoader.h"

#include "core/FileAnalysis.h"
#include "core/LasHeader.h"
#include "core/LasText.h"
#include "core/TextUtils.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "reports/BlockLines.h"
#include "reports/Rewrap.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace corvalet::reports {

using platform::Result;

std::string unusualUnitsText(const std::string& unit)
{
    return "Depth Units, " + unit + ", are not as expected (F or M). Using FT";
}

namespace {

// One curve's running statistics and runs over the lines that passed the interval test.
struct CurveRun {
    float minimum = 1e10f;
    float maximum = -1e10f;
    double minimumDepth = 0, maximumDepth = 0;
    double sum = 0, sumOfSquares = 0;
    std::int64_t count = 0;
    bool previousNull = true;
    double runStart = 0;
    double footage = 0;
    std::string runs;
};

// A depth as the run text shows it: "0.0", then blanks up to 8 characters.
void appendRunDepth(std::string& runs, double depth)
{
    static const platform::NumberMask mask("0.0");
    const std::size_t before = runs.size();
    mask.append(runs, depth);
    const std::size_t length = runs.size() - before;
    if (length < 8)
        runs.append(8 - length, ' ');
}

std::string tidyRuns(std::string_view runs)
{
    std::string_view t = platform::trimBlanks(runs);
    if (!t.empty() && t.back() == '/')
        t.remove_suffix(1);
    return std::string(platform::trimBlanks(t));
}

void warn(const AnalysisContext& context, const std::string& title, const std::string& text, int style)
{
    if (context.dialogs)
        context.dialogs->notify(text, style, title);
    else
        platform::logError("loadLasForAnalysis", title + ": " + text);
}

Result readFailure(const std::string& path, const BlockLines& in)
{
    Result r = Result::failure(in.error().empty() ? std::string("Reading the file failed.")
                                                  : "Reading the file failed: " + in.error() + ".",
                               path);
    r.at(in.lineNumber() + 1);
    return r;
}

} // namespace

bool readTopsSection(platform::LineReader& reader, core::TextTable& tops)
{
    tops.redim(1, 0);
    reader.seek(1);
    platform::Fields fields;
    platform::Line line;
    bool inBlock = false;
    while (reader.next(line)) {
        const std::string_view t = platform::trimLeftBlanks(line.text);
        if (!inBlock) {
            if (platform::startsWithNoCase(t, "~A"))
                break;
            inBlock = platform::startsWithNoCase(t, "[TOPS]");
            continue;
        }
        if (!t.empty() && (t[0] == '[' || t[0] == '~'))
            break;
        if (t.find('|') == std::string_view::npos)
            continue;
        fields.split(t, "|");
        const int k = tops.rowUpper() + 1;
        tops.redimPreserve(k);
        tops(0, k) = std::string(fields.field(1));
        tops(1, k) = std::string(fields.field(2));
    }
    return true;
}

bool readTopsSection(const std::string& path, core::TextTable& tops)
{
    core::LasHeader header;
    if (!core::readLasHeader(path, header)) {
        tops.redim(1, 0);
        return false;
    }
    platform::LineReader reader(header.text);
    return readTopsSection(reader, tops);
}

namespace {

// ---------------------------------------------------------------- the steps of one analysis

// Opens the file and reads its header; Failed when it cannot be read as text or has no ~A data.
Result openLas(const std::string& path, BlockLines& in, core::LasHeader& header)
{
    if (!in.open(path))
        return Result::failure("The file cannot be opened for reading: " + in.error() + ".", path);
    if (Result text = core::checkTextEncoding(path); !text)
        return text;
    if (!readLasHeader(in, header))
        return readFailure(path, in);
    if (!header.hasData)
        return Result::failure("The file has no ~A data section.", path);
    return Result::done();
}

// The row of out.topName in the file's "[TOPS]" block, 0 when it is not there (or none is asked
// for); names are compared without their blanks. A top not found keeps one blank after its name.
int findTop(const core::LasHeader& header, core::TextTable& tops, Analysis& out)
{
    if (out.topName.empty())
        return 0;
    int topRow = 0;
    platform::LineReader headerLines(header.text);
    readTopsSection(headerLines, tops);
    for (int k = 1; k <= tops.rowUpper() && topRow == 0; ++k)
        if (platform::equalsNoCase(platform::trimBlanks(tops(1, k)), out.topName))
            topRow = k;
    out.topFound = topRow != 0;
    if (!out.topFound)
        out.topName += ' ';
    return topRow;
}

// A wrapped file is read through a one-line copy of its own: `in` and `header` then read the
// copy, and `readPath` names it.
Result readThroughOneLineCopy(const std::string& path, const AnalysisContext& context, BlockLines& in,
                              core::LasHeader& header, std::optional<TemporaryFile>& copy, std::string& readPath)
{
    if (!platform::equalsNoCase(platform::trimBlanks(header.item("WRAP", "V")), "YES"))
        return Result::done();
    const std::filesystem::path folder =
        context.tempFolder.empty() ? std::filesystem::temp_directory_path() : context.tempFolder;
    copy = TemporaryFile::create(folder, "~~~", ".l~s");
    if (!copy)
        return Result::failure("No temporary file for the one-line copy can be created in " + folder.string() + ".",
                               path);
    Result unwrapped = rewrapLas(path, copy->path());
    if (!unwrapped.ok())
        return unwrapped;
    readPath = copy->path();
    if (!in.open(readPath) || !readLasHeader(in, header))
        return Result::failure("The one-line copy cannot be read.", path);
    return Result::done();
}

// The NULL of ~W; -999.25, with a warning, when the header gives none.
float nullValueOf(const core::LasHeader& header, const AnalysisContext& context)
{
    std::string unit;
    const std::string nullText = header.value("NULL", unit);
    if (platform::trimBlanks(nullText).empty()) {
        warn(context, nullAbsentTitle, nullAbsentText, platform::MsgStyle::Exclamation);
        return static_cast<float>(-999.25);
    }
    return static_cast<float>(platform::leadingNumber(nullText));
}

// The unit of STRT, else of DEPT; "FT", with a warning, when there is none or it is neither feet
// nor metres.
std::string depthUnitOf(const core::LasHeader& header, const AnalysisContext& context)
{
    std::string depthUnit;
    (void)header.value("STRT", depthUnit);
    if (platform::trimBlanks(depthUnit).empty()) {
        depthUnit.clear();
        (void)header.value("DEPT", depthUnit);
    }
    depthUnit = std::string(platform::trimBlanks(depthUnit));
    if (depthUnit.empty()) {
        warn(context, unitsAbsentTitle, unitsAbsentText, platform::MsgStyle::OkOnly);
        depthUnit = "FT";
    }
    if (!platform::startsWithNoCase(depthUnit, "F") && !platform::startsWithNoCase(depthUnit, "M")) {
        warn(context, unusualUnitsTitle, unusualUnitsText(depthUnit), platform::MsgStyle::OkOnly);
        depthUnit = "FT";
    }
    return depthUnit;
}

// How the ~A data is laid out; Failed when that cannot be told, or when its steps hold values
// past the curves (the file is not read as if they did not exist).
Result dataLayout(const std::string& path, const std::string& readPath, core::DataWrap& wrap, core::WrapKind& kind)
{
    Result layout;
    kind = core::detectDataWrap(readPath, wrap, &layout);
    if (kind == core::WrapKind::Error) {
        // The reader's reason (a line far longer than any of a text file …) is the message.
        if (layout.failed()) {
            layout.file = path;
            return layout;
        }
        return Result::failure("The file cannot be opened for reading.", path);
    }
    if (kind == core::WrapKind::Undetermined || wrap.valuesPerStep <= 0 || wrap.linesPerStep <= 0)
        return Result::failure("The layout of the ~A data cannot be determined: there are no data lines, or no "
                               "number of values repeats from depth step to depth step.",
                               path);
    if (wrap.curves > 0 && wrap.valuesPerStep > wrap.curves && layout.failed()) {
        layout.file = path;
        return layout;
    }
    return Result::done();
}

// What the pass over the data lines needs to know.
struct DataPass {
    int columns = 0; // values per depth step, the depth included
    core::DataDelimiter delimiter = core::DataDelimiter::Blanks;
    double from = 0, to = 0; // the interval, in the file's depth unit
    std::size_t width = 0;   // the fixed column width of a line whose values run together; 0: none
    float nullValue = 0;
};

// The interval: the data's depth range, or from the top to the next top (the tops are in the
// file's depth unit too).
void takeInterval(const std::string& readPath, const core::DataWrap& wrap, core::WrapKind kind,
                  const core::TextTable& tops, int topRow, DataPass& pass)
{
    double depths[2];
    std::int64_t positions[3];
    core::readDataDepthRange(readPath, wrap.valuesPerStep, kind == core::WrapKind::Wrapped ? "YES" : "NO", depths,
                             positions, pass.delimiter);
    pass.from = depths[0];
    pass.to = depths[1];
    if (pass.from > pass.to)
        core::swapDbl(pass.from, pass.to);
    if (topRow != 0) {
        pass.from = platform::leadingNumber(tops(0, topRow));
        if (topRow < tops.rowUpper())
            pass.to = platform::leadingNumber(tops(0, topRow + 1));
    }
}

// Fixed-width columns only for a line whose values run together, when the first step's length
// divides evenly among its values; 0 when it does not.
std::size_t fixedColumnWidth(const core::DataWrap& wrap, int columns)
{
    const double perValue = static_cast<double>(wrap.bytesPerStep - 2 * wrap.linesPerStep) / columns;
    const auto width = static_cast<std::size_t>(std::max<std::int64_t>(0, platform::roundHalfEven(perValue)));
    return perValue == std::floor(perValue) && width > 0 ? width : 0;
}

// A sample as every reader of the data reads it: a value that is not wholly a number is missing,
// the file's NULL here, never the number its text may begin with. A depth that is not wholly a
// number is no depth (NaN), which lies in no interval.
double sampleValue(std::string_view field, const DataPass& pass)
{
    double v = 0;
    return core::readDataNumber(field, v) ? v : static_cast<double>(pass.nullValue);
}

double depthValue(std::string_view field)
{
    double v = 0;
    return core::readDataNumber(field, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

// The values of a data line as the file separates them into values[1..columns] (field 1 is the
// depth); returns how many the line holds, which may be more than `columns`.
int splitValues(std::string_view line, const DataPass& pass, std::vector<double>& values)
{
    const char* lineEnd = line.data() + line.size();
    int count = 0;
    std::string_view field;
    for (const char* p = line.data(); core::nextDataField(p, lineEnd, pass.delimiter, field);)
        if (++count <= pass.columns)
            values[static_cast<std::size_t>(count)] = count == 1 ? depthValue(field) : sampleValue(field, pass);
    return count;
}

// The curve values of a line that holds fewer than `columns` fields: read from the fixed-width
// columns where the data has them, else 0.
void completeShortLine(std::string_view line, int count, const DataPass& pass, std::vector<double>& values)
{
    if (count != pass.columns && pass.width > 0) {
        for (int j = 2; j <= pass.columns; ++j) {
            const std::size_t start = static_cast<std::size_t>(j - 1) * pass.width;
            values[static_cast<std::size_t>(j)] =
                start < line.size() ? sampleValue(platform::trimBlanks(line.substr(start, pass.width)), pass) : 0.0;
        }
    } else {
        for (int j = count + 1; j <= pass.columns; ++j)
            values[static_cast<std::size_t>(j)] = 0.0;
    }
}

// One sample into its curve's statistics and runs.
void addSample(CurveRun& c, float sample, float nullValue, double depth)
{
    const bool isNull = sample == nullValue;
    if (!isNull) {
        if (sample > c.maximum) {
            c.maximum = sample;
            c.maximumDepth = depth;
        }
        if (sample < c.minimum) {
            c.minimum = sample;
            c.minimumDepth = depth;
        }
        c.sum += sample;
        c.sumOfSquares += static_cast<double>(sample) * static_cast<double>(sample);
        ++c.count;
        if (c.previousNull) {
            c.runStart = depth;
            appendRunDepth(c.runs, depth);
            c.runs += "- ";
        }
    } else if (!c.previousNull) {
        appendRunDepth(c.runs, depth);
        c.runs += " /";
        c.footage += std::fabs(depth - c.runStart);
    }
    c.previousNull = isNull;
}

// The one pass over the data lines of the interval into curves[2..columns]. A run still open at
// the end ends at the last depth inside the interval.
Result passOverData(const std::string& path, BlockLines& in, const DataPass& pass, const AnalysisContext& context,
                    std::vector<CurveRun>& curves)
{
    std::vector<double> values(static_cast<std::size_t>(pass.columns) + 1);
    bool anyPassed = false;
    double lastPassed = 0;
    std::int64_t sinceAsked = 0;
    std::string_view line;
    while (in.next(line)) {
        if ((++sinceAsked & 1023) == 0 && context.cancelled && context.cancelled())
            return Result::cancellation("The analysis was cancelled.");
        if (core::isNoDataLine(line))
            continue;
        const int count = splitValues(line, pass, values);
        if (count > pass.columns) {
            // Values past the curves belong to none of them; they are not passed over unsaid.
            Result r =
                Result::failure("A data line holds " + std::to_string(count) + " values, but ~C lists " +
                                    std::to_string(pass.columns) + " curves (one value each, the depth included)",
                                path);
            r.at(in.lineNumber(), "~A", line);
            return r;
        }
        const double depth = values[1];
        if (!core::isBetween(depth, pass.from, pass.to))
            continue;
        completeShortLine(line, count, pass, values);
        anyPassed = true;
        lastPassed = depth;
        for (int j = 2; j <= pass.columns; ++j)
            addSample(curves[static_cast<std::size_t>(j)], static_cast<float>(values[static_cast<std::size_t>(j)]),
                      pass.nullValue, depth);
    }
    if (in.failed())
        return readFailure(path, in);

    if (anyPassed) {
        for (int j = 2; j <= pass.columns; ++j) {
            CurveRun& c = curves[static_cast<std::size_t>(j)];
            if (c.previousNull)
                continue;
            c.footage += std::fabs(lastPassed - c.runStart);
            appendRunDepth(c.runs, lastPassed);
        }
    }
    return Result::done();
}

// Column j of the tables from curve j's statistics and runs.
void storeCurve(const CurveRun& c, int j, const core::TextTable& curveRows, int curveCount, Analysis& out)
{
    static const platform::NumberMask footageMask("0.0000");
    out.curves(curveField::footage, j) = footageMask.format(c.footage);
    if (j - 1 < curveCount)
        out.curves(curveField::mnemonic, j) = curveRows(0, j - 1);
    out.curves(curveField::runs, j) = tidyRuns(c.runs);

    double deviation = 0;
    double average = 0;
    if (c.count != 0) {
        const auto n = static_cast<double>(c.count);
        if (c.count > 1) {
            const double quotient = (n * c.sumOfSquares - c.sum * c.sum) / (n * n - n);
            deviation = quotient > 0 ? std::sqrt(quotient) : 0.0;
        }
        average = c.sum / n;
    }
    const bool noMinimum = c.minimum == 1e10f;
    const bool noMaximum = c.maximum == -1e10f;
    out.stats(statRow::minimum, j) = noMinimum ? 0.0 : c.minimum;
    out.stats(statRow::minimumDepth, j) = noMinimum ? 0.0 : c.minimumDepth;
    out.stats(statRow::maximum, j) = noMaximum ? 0.0 : c.maximum;
    out.stats(statRow::maximumDepth, j) = noMaximum ? 0.0 : c.maximumDepth;
    out.stats(statRow::average, j) = average;
    out.stats(statRow::count, j) = static_cast<double>(c.count);
    out.stats(statRow::deviation, j) = deviation;
}

} // namespace

Result analyseLas(const std::string& path, std::string_view topName, const AnalysisContext& context, Analysis& out)
{
    out = Analysis{};
    out.stats.redim(6, 0);
    std::optional<platform::BusyPointer> busy;
    if (context.pointer)
        busy.emplace(*context.pointer);
    out.topName = std::string(platform::trimBlanks(topName));

    BlockLines in;
    core::LasHeader header;
    if (Result opened = openLas(path, in, header); !opened.ok())
        return opened;
    core::TextTable tops;
    const int topRow = findTop(header, tops, out);
    std::optional<TemporaryFile> copy;
    std::string readPath = path;
    if (Result copied = readThroughOneLineCopy(path, context, in, header, copy, readPath); !copied.ok())
        return copied;

    DataPass pass;
    pass.nullValue = nullValueOf(header, context);
    const std::string depthUnit = depthUnitOf(header, context);
    core::TextTable curveRows;
    const int curveCount = header.curveSection(curveRows);
    pass.delimiter = core::dataDelimiterNamed(header.item("DLM", "V"));

    core::DataWrap wrap;
    core::WrapKind kind = core::WrapKind::Undetermined;
    if (Result layout = dataLayout(path, readPath, wrap, kind); !layout.ok())
        return layout;
    pass.columns = static_cast<int>(wrap.valuesPerStep);
    takeInterval(readPath, wrap, kind, tops, topRow, pass);
    pass.width = fixedColumnWidth(wrap, pass.columns);

    std::vector<CurveRun> curves(static_cast<std::size_t>(pass.columns) + 1);
    if (Result passed = passOverData(path, in, pass, context, curves); !passed.ok())
        return passed;

    out.curves.redim(2, pass.columns);
    out.stats.redim(6, pass.columns);
    for (int j = 2; j <= pass.columns; ++j)
        storeCurve(curves[static_cast<std::size_t>(j)], j, curveRows, curveCount, out);
    out.columns = pass.columns;
    out.depthUnit = depthUnit;
    out.fromDepth = pass.from;
    out.toDepth = pass.to;
    return Result::done();
}

int loadLasForAnalysis(std::string path, core::TextTable& curves, std::string& depthUnit, core::Table<double>& stats,
                       double& fromDepth, double& toDepth, std::string& topName, const AnalysisContext& context)
{
    Analysis analysis;
    const Result result = analyseLas(path, topName, context, analysis);
    topName = analysis.topName;
    stats = std::move(analysis.stats);
    if (result.ok()) {
        curves = std::move(analysis.curves);
        depthUnit = analysis.depthUnit;
        fromDepth = analysis.fromDepth;
        toDepth = analysis.toDepth;
    }
    return platform::outcomeNumber(result.outcome);
}

} // namespace corvalet::reports

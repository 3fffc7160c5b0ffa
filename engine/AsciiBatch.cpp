/*
 * Turns the platform's ASCII exports into LAS 2.0 files. convertAsciiExportBatch walks the given
 * paths, names each output after its input in the output folder, and calls convertAsciiToLasBatch,
 * which runs one Converter and turns exceptions into a failure or a cancellation. Converter::run
 * checks the names and reads the export's layout (names, units, column width, data start), then
 * builds the ~Curve lines and the ~A title. It composes the header from a generic text or a
 * template and finds the first, second and last data depths for STRT, STEP and STOP before one
 * pass writes the header and the reformatted rows. acceptedRow leaves its split in m_fields, and
 * writeData reads the samples from there.
 */
#include "engine/AsciiBatch.h"

#include "core/FileKinds.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/HeaderWriter.h"
#include "engine/NewLasFiles.h"
#include "manipulate/PlatformExportLayout.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/Fields.h"
#include "platform/Files.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

namespace corvalet::engine {

using core::Result;
using platform::Fields;
using platform::Line;
using platform::LineReader;
using platform::trimBlanks;
namespace MsgStyle = platform::MsgStyle;

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kSeparators = " \t,";
constexpr std::string_view kMissing = "-999.25";
// Output is gathered into a 1 MiB buffer before each write. The tail search starts at 64 KiB and
// grows fourfold.
constexpr std::size_t kWriteChunk = 1 << 20;
constexpr std::size_t kFirstTail = 1 << 16;

// "inf" or "NaN" in any case, with or without a sign: a sample the platform could not compute.
bool isMissingSample(std::string_view field)
{
    // The sign is dropped first, so "-INF", "+nan" and "NaN" all count as missing.
    if (!field.empty() && (field.front() == '-' || field.front() == '+'))
        field.remove_prefix(1);
    return platform::equalsNoCase(field, "inf") || platform::equalsNoCase(field, "nan");
}

// A depth as the new header states it: rounded to 4 decimals first, as the depths are compared.
double roundedDepth(double depth)
{
    // The depth makes a round trip through a 4-decimal text, e.g. 1000.00004 becomes "1000.0000"
    // and then 1000.
    std::string text;
    platform::appendFixed(text, depth, 4);
    return platform::leadingNumber(text);
}

std::string fixed5(double value)
{
    // Five decimals, e.g. 0.1524 gives "0.15240".
    std::string text;
    platform::appendFixed(text, value, 5);
    return text;
}

// The depths that give the new file its range: the first and second data rows with the heading's
// number of fields and the last one.
struct DepthRange {
    // A depth that was not found stays empty.
    std::optional<double> first, second, last;
};

class Converter {
public:
    Converter(ConversionServices& services, const std::string& input, const std::string& output,
              std::string& templatePath)
        : m_services(services), m_state(services.state), m_input(input), m_output(output), m_template(templatePath)
    {
    }

    Result run();
    // True once the new file is in place.
    [[nodiscard]] bool wroteFile() const { return m_wroteFile; }

private:
    Result notify(const std::string& title, const std::string& text)
    {
        // The dialog is shown, and a failure naming the output is returned so run can return it at
        // once.
        m_services.dialogs.notify(text, MsgStyle::OkOnly | MsgStyle::Exclamation, title);
        return Result::failure(text, m_output);
    }
    Result cancelled()
    {
        // The flag is cleared so the next job does not start out cancelled.
        m_state.userCancelled = false;
        return Result::cancellation("The conversion of " + m_input + " was cancelled; no file was written.");
    }
    bool acceptedRow(std::string_view line, double& depth);
    void checkTemplate();
    Result composeHeader(std::string& header, core::JobPacer& pacer);
    Result templateHeader(std::string& header, core::JobPacer& pacer);
    Result findRange(DepthRange& range);
    bool writeData(platform::File& file, const std::string& header, core::JobPacer& pacer, const DepthRange& range);

    ConversionServices& m_services;
    core::AppState& m_state;
    const std::string& m_input;
    const std::string& m_output;
    std::string& m_template;

    manipulate::PlatformExportLayout m_layout;
    int m_width = 0;
    std::string m_curveLines; // the ~Curve items, each ended by CR LF
    std::string m_title;
    Fields m_fields;
    long long m_skipped = 0;
    bool m_cancelled = false;
    bool m_readFailed = false;
    bool m_changed = false;
    bool m_wroteFile = false;
};

// A data row the new file takes: its trimmed text splits into the heading's number of fields.
// Blank lines carry no samples and are no row either.
bool Converter::acceptedRow(std::string_view line, double& depth)
{
    // A line of blanks is skipped before splitting, so it is neither a row nor a skipped line.
    const std::string_view text = trimBlanks(line);
    if (text.empty())
        return false;
    // Blanks, tabs and commas separate fields. With a 3-column layout, "1000.5 12 3" is a row with
    // depth 1000.5, and "1000.5 12" is rejected.
    m_fields.split(text, kSeparators);
    if (m_fields.count() != m_layout.columns())
        return false;
    // Fields are numbered from 1, and the first is the depth.
    depth = platform::leadingNumber(trimBlanks(m_fields.field(1)));
    return true;
}

Result Converter::run()
{
    // The busy pointer is held for the whole run and released on every return.
    platform::BusyPointer busy(m_services.pointer);
    m_state.progressText = "Processing ";
    m_state.procInFile = m_input;
    m_state.procOutFile = m_output;
    // A file that is not an export fails without a dialog, unlike the checks after it.
    if (!core::isPrimaryIndexFile(m_input))
        return Result::failure(m_input + " is not an ASCII export of the platform.", m_input);
    if (trimBlanks(m_output).empty())
        return notify("Corvalet", "No name was given for the new LAS file of " + m_input + ".");
    if (core::sameFile(m_input, m_output))
        return notify("Duplicate File Name!", "Input and output files cannot be the same file! Change the new file "
                                              "name or write it to a different directory!");

    LineReader reader;
    if (!reader.open(m_input))
        return notify("Corvalet", "The ASCII export " + m_input + " could not be read.");
    m_layout = manipulate::readPlatformExportLayout(reader);
    reader.close();
    // A dataStart of 0 marks a layout without data lines.
    if (m_layout.dataStart == 0)
        return notify("Corvalet", "The ASCII export " + m_input + " holds no data lines.");
    for (std::string& name : m_layout.names)
        name = platform::toUpper(name);
    // Rounds half to even, so a column width of 12.5 gives 12.
    m_width = static_cast<int>(platform::roundHalfEven(m_layout.columnWidth()));
    for (int i = 0; i < m_layout.columns(); ++i) {
        core::HeaderParts parts{m_layout.names[std::size_t(i)], m_layout.units[std::size_t(i)], "", ""};
        m_curveLines += core::buildHeaderLine(parts, 6, 40, 15);
        m_curveLines += kCrLf;
    }
    m_title = asciiTitleLine(m_layout.names.data(), m_layout.names.size(), m_width);

    checkTemplate();
    core::JobPacer pacer = conversionPacer(m_services);
    std::string header;
    if (Result r = composeHeader(header, pacer); !r)
        return r;

    DepthRange range;
    if (Result r = findRange(range); !r)
        return r;
    // Missing rows leave 0. Rows at 1000 and 1000.1524 give STRT 1000, and STEP becomes the float
    // nearest 0.1524, written "0.15240".
    const double strt = range.first ? roundedDepth(*range.first) : 0;
    // The step is kept in single precision, as the platform states it.
    const float step = range.second ? static_cast<float>(roundedDepth(*range.second) - strt) : 0.0f;
    const double stop = range.last ? roundedDepth(*range.last) : 0;
    // STRT, STOP and STEP are always set. WRAP and VERS are set only in a template's header, since
    // the generic one already states them. A failed edit is logged and does not stop the run.
    const bool fromTemplate = !m_template.empty();
    const struct {
        const char* mnem;
        std::string value;
        const char* section;
        bool always;
    } edits[] = {
        {"STRT", fixed5(strt), "W", true}, {"STOP", fixed5(stop), "W", true}, {"STEP", fixed5(step), "W", true},
        {"WRAP", "NO", "V", false},        {"VERS", "2.0", "V", false},
    };
    for (const auto& e : edits) {
        if (!e.always && !fromTemplate)
            continue;
        if (const Result edited = core::editHeaderText(header, e.mnem, 'V', e.value, e.section); !edited)
            core::logError("convertAsciiToLasBatch", m_output + ": " + edited.describe());
    }
    // The data write every missing sample as -999.25; a template's own NULL must say so.
    alignHeaderNull(header, core::internalNull, "-999.25000");

    const core::Result written =
        core::writeFileReplacing(m_output, [&](platform::File& f) { return writeData(f, header, pacer, range); });
    // writeData can only return false, so these flags tell which message belongs to the outcome,
    // and cancellation comes first.
    if (m_cancelled)
        return cancelled();
    if (m_readFailed)
        return notify("Corvalet",
                      "The ASCII export " + m_input + " could not be read to its end; no file was written.");
    if (m_changed)
        return notify("Corvalet",
                      "The ASCII export " + m_input + " changed while it was converted; no file was written.");
    if (!written)
        return notify("Corvalet", written.describe());
    m_wroteFile = true;
    announceNewLasFile(m_output);
    m_state.progressFraction = 1;
    // Skipped lines still leave the file in place and wroteFile true, but the result is a failure
    // carrying the warning.
    if (m_skipped > 0)
        return notify("Lines Skipped!", "a total of" + platform::numberText(double(m_skipped)) +
                                            " lines were skipped because the number of columns was different from "
                                            "the one specified as the starting line. Do not trust this file!");
    return Result::done();
}

void Converter::checkTemplate()
{
    // The trimmed path goes back to the caller. A path to a file that does not exist is dropped
    // silently, and the generic header is used.
    m_template = std::string(trimBlanks(m_template));
    if (m_template.empty())
        return;
    if (!core::fileExists(m_template)) {
        m_template.clear();
        return;
    }
    // Only -1 from sniffLas is taken as a usable LAS file.
    if (core::sniffLas(m_template) != -1) {
        m_services.dialogs.notify(m_template +
                                      " does not have basic LAS properties. It is unusable. I will use a generic "
                                      "Header",
                                  MsgStyle::OkOnly | MsgStyle::Exclamation, "Un-Usable Header File");
        m_template.clear();
    }
}

Result Converter::composeHeader(std::string& header, core::JobPacer& pacer)
{
    if (!m_template.empty()) {
        // The template gets the same check against the output that the input got.
        if (core::sameFile(m_template, m_output))
            return notify("Duplicate File Name!", "Input and output files cannot be the same file! Change the new "
                                                  "file name or write it to a different directory!");
        return templateHeader(header, pacer);
    }
    // Canada gets province, UWI and licence lines; any other country gets state, county, country
    // and API.
    const bool canada = platform::equalsNoCase(m_state.country, "Canada");
    // The first column's unit is used for the depth lines. Their placeholder numbers are replaced
    // by run.
    const std::string& unit = m_layout.units.front();
    header = "~Version Information\r\n"
             "VERS.             2.00                :CWLS LOG ASCII STANDARD - VERSION 2.00\r\n"
             "WRAP.             NO                  :One line per depth step\r\n"
             "~WELL INFORMATION BLOCK\r\n"
             "#MNEM.UNIT          DATA                                DESCRIPTION\r\n"
             "#---------   -----------------------------------        ------------  \r\n";
    header += " STRT ." + unit + "           100.00000                            :START DEPTH\r\n";
    header += " STOP ." + unit + "          1000.00000                            :STOP DEPTH\r\n";
    header += " STEP ." + unit + "             0.15240                            :STEP LENGTH\r\n";
    header += " NULL .           -999.25000                            :Null value\r\n"
              " COMP .                                                 :Company\r\n"
              " WELL .                                                 :Well\r\n"
              " FLD  .                                                 :Field\r\n"
              " LOC  .                                                 :Location\r\n";
    if (canada)
        header += " PROV .                                               :Province\r\n"
                  " UWI  .                                               :Unique Well ID\r\n"
                  " LIC  .                                               :License Number\r\n";
    else
        header += " STAT .                                               :State\r\n"
                  " CNTY .                                               :County\r\n"
                  " CTRY .                                               :Country\r\n"
                  " API  .                                               :API Number\r\n";
    header += " DATE .                                               :Run Date\r\n"
              " SRVC .         Kestrovander Pellorim                 :SERVICE COMPANY\r\n"
              "~Curve Information\r\n";
    header += m_curveLines;
    header += m_title;
    // The title line ends the header, and the data rows follow directly after it.
    header += kCrLf;
    return Result::done();
}

// The template's header, line by line, with the export's curves in place of its own and the
// export's ~A title line in place of its own; the copy ends there.
Result Converter::templateHeader(std::string& header, core::JobPacer& pacer)
{
    LineReader reader;
    if (!reader.open(m_template))
        return notify("Corvalet", "The header file " + m_template + " could not be read.");
    bool inCurves = false;
    bool curvesWritten = false;
    bool titleWritten = false;
    bool titleWasLast = false;
    long long lines = 0;
    Line line;
    while (reader.next(line)) {
        ++lines;
        // Cancellation is checked on every template line, with a progress fraction of 0.
        if (pacer.poll(0))
            return cancelled();
        // From the template's ~C line up to its next section title, its own curve lines are
        // dropped.
        if (inCurves) {
            if (!core::isSectionTitle(line.text))
                continue; // the template's own curves
            inCurves = false;
        }
        const std::string_view t = platform::trimLeftBlanks(line.text);
        if (platform::startsWithNoCase(t, "~C")) {
            header += "~Curve Information\r\n";
            header += m_curveLines;
            curvesWritten = inCurves = true;
            continue;
        }
        // The copy stops at ~A, and nothing after that line is taken from the template.
        if (platform::startsWithNoCase(t, "~A")) {
            // A template without a curve section still gives the new file one.
            if (!curvesWritten) {
                header += "~Curve Information\r\n";
                header += m_curveLines;
            }
            header += m_title;
            header += kCrLf;
            titleWritten = true;
            // A template whose ~A line is its last line is refused below.
            titleWasLast = line.last;
            break;
        }
        header.append(line.text);
        header += kCrLf;
    }
    // Still in the curves at the end means the template ended inside its curve section with no ~A.
    if (inCurves)
        return notify("End of File!", "The end of the header file, " + m_template +
                                          ", was reached without finding the ~Curve Section. Exiting");
    if (!titleWritten || titleWasLast)
        return notify("End of File!", "The end of " + m_template + "file was reached without finding the " +
                                          std::to_string(lines + 1) + " th line");
    return Result::done();
}

// The first two rows come from the head of the data, the last from its tail, read from the end
// backwards, so the header is complete before the one pass over the data writes it.
Result Converter::findRange(DepthRange& range)
{
    LineReader reader;
    if (!reader.open(m_input))
        return notify("Corvalet", "The ASCII export " + m_input + " could not be read.");
    reader.seek(m_layout.dataStart);
    Line line;
    double depth = 0;
    // The head scan stops at the second accepted row. The first accepted depth fills `first` and
    // the next fills `second`.
    while (!range.second && reader.next(line)) {
        if (!acceptedRow(line.text, depth))
            continue;
        (range.first ? range.second : range.first) = depth;
    }
    // Without a first row the range stays empty, and the header gets zeros.
    if (!range.first)
        return Result::done();
    const std::int64_t size = reader.size();
    for (std::int64_t tail = kFirstTail;; tail *= 4) {
        // Example: for a 1,000,000-byte file the tails start at 934465 and then 737857. A 1 MiB
        // tail is clamped to dataStart, and that pass is the last.
        const std::int64_t from = std::max<std::int64_t>(m_layout.dataStart, size - tail + 1);
        reader.seek(from);
        // A line cut by the start of the tail is no row; it is read whole by a longer tail.
        if (from > m_layout.dataStart && !reader.next(line))
            break;
        while (reader.next(line))
            if (acceptedRow(line.text, depth))
                range.last = depth;
        if (range.last || from == m_layout.dataStart)
            break;
    }
    return Result::done();
}

bool Converter::writeData(platform::File& file, const std::string& header, core::JobPacer& pacer,
                          const DepthRange& range)
{
    DepthRange seen;
    LineReader reader;
    if (!reader.open(m_input)) {
        m_readFailed = true;
        return false;
    }
    // A zero size would divide by zero in the progress fraction, so 1 is used instead.
    const double size = reader.size() > 0 ? double(reader.size()) : 1.0;
    reader.seek(m_layout.dataStart);
    // The header goes out with the first chunk of rows. The reserve leaves room for the row that
    // pushes the buffer past 1 MiB.
    std::string out = header;
    out.reserve(kWriteChunk + 4096);
    std::string number;
    Line line;
    double depth = 0;
    long long accepted = 0;
    while (reader.next(line)) {
        if (pacer.poll(double(line.next - 1) / size)) {
            m_cancelled = true;
            return false;
        }
        // Only non-blank lines with a different field count are counted as skipped.
        if (!acceptedRow(line.text, depth)) {
            if (!trimBlanks(line.text).empty())
                ++m_skipped;
            continue;
        }
        ++accepted;
        // `seen` records the same first, second and last rows that findRange picked, for the check
        // below.
        if (accepted == 1)
            seen.first = depth;
        else if (accepted == 2)
            seen.second = depth;
        seen.last = depth;
        for (int i = 1; i <= m_fields.count(); ++i) {
            const std::string_view field = trimBlanks(m_fields.field(i));
            if (isMissingSample(field)) {
                appendField(out, kMissing, m_width);
                continue;
            }
            number.clear();
            // Each sample is written with 5 decimals, e.g. "12.3" gives "12.30000", in a field of
            // m_width.
            platform::appendFixed(number, platform::leadingNumber(field), 5);
            appendField(out, number, m_width);
        }
        out += kCrLf;
        if (out.size() >= kWriteChunk) {
            // A failed write sets no flag, so run reports the result of the write itself.
            if (!file.write(out))
                return false;
            out.clear();
        }
    }
    // A read that broke off is no end of the data: nothing is written from it.
    if (reader.failed()) {
        m_readFailed = true;
        return false;
    }
    // The header was completed from the rows found before this pass; a file that changed since
    // would get a header that does not describe its data.
    if (seen.first != range.first || seen.second != range.second || seen.last != range.last) {
        m_changed = true;
        return false;
    }
    // The rows left in the buffer after the last full chunk are written here.
    return file.write(out);
}

} // namespace

Result convertAsciiToLasBatch(ConversionServices& services, const std::string& inputPath, const std::string& outputPath,
                              std::string& templatePath, bool* wroteFile)
{
    // The flag is reset first, so it is false after an early return or an exception.
    if (wroteFile)
        *wroteFile = false;
    try {
        Converter converter(services, inputPath, outputPath, templatePath);
        Result r = converter.run();
        if (wroteFile)
            *wroteFile = converter.wroteFile();
        return r;
    } catch (const std::exception& e) {
        core::logError("convertAsciiToLasBatch",
                       "The conversion of " + inputPath + " failed: " + platform::describeError(e));
        // An exception raised after the user asked to stop is treated as a cancellation, and the
        // flag is cleared.
        if (services.state.userCancelled) {
            services.state.userCancelled = false;
            return Result::cancellation();
        }
        return Result::failure("The conversion of " + inputPath + " failed: " + platform::describeError(e), outputPath);
    }
}

Result convertAsciiExportBatch(ConversionServices& services, const std::vector<std::string>& inputPaths,
                               const std::string& outputFolder, const std::string& templatePath,
                               std::vector<std::string>* written)
{
    Result first = Result::done();
    bool anyExport = false;
    // Files that are not exports are skipped without a message. Only when no file at all is an
    // export does the batch fail.
    for (const std::string& input : inputPaths) {
        if (!core::isPrimaryIndexFile(input))
            continue;
        anyExport = true;
        // The output is the input's file name in the output folder, with the extension las.
        const std::string output =
            core::changeExtension(core::addBackslash(outputFolder) + core::fileNameOfPath(input), "las");
        // Each file gets a fresh copy of the template path, so a template dropped for one file is
        // tried again for the next.
        std::string templ = templatePath;
        bool wrote = false;
        Result r = convertAsciiToLasBatch(services, input, output, templ, &wrote);
        // A cancellation stops the whole batch at once.
        if (r.cancelled())
            return r;
        if (wrote && written)
            written->push_back(output);
        // Only the first failure is kept. Later files are still converted, and their failures are
        // not reported.
        if (!r.ok() && first.ok())
            first = std::move(r);
    }
    if (!anyExport)
        return Result::failure("None of the selected files is an ASCII export of the platform.");
    return first;
}

} // namespace corvalet::engine

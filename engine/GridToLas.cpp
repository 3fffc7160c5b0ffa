/*
 * Writes a table held in a grid out as a new LAS file. writeGridAsLas hands the work to a
 * GridWriter and turns any exception into a failure that is logged and shown. GridWriter::run
 * checks the table's size, the output name, the depth column and the header template. It then
 * drops unticked columns, composes the header from a template's sections or a generic one, and
 * writes the header and data rows in chunks through a file replacement. Grid rows 1, 2 and 3 hold
 * each column's mnemonic, unit and Use? box; samples start at row 4, with the depth in column 1.
 */
#include "engine/GridToLas.h"

#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/HeaderWriter.h"
#include "core/TextUtils.h"
#include "engine/CombineRun.h"
#include "engine/NewLasFiles.h"
#include "functions/Library.h"
#include "manipulate/ConversionGrid.h"
#include "manipulate/TableNotes.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Grid.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace corvalet::engine {

using core::Result;
using platform::CheckState;
using platform::trimBlanks;
namespace MsgStyle = platform::MsgStyle;

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Rows 1 to 3 carry the mnemonic, the unit and the Use? box, so this is the first grid row that
// holds a sample.
constexpr int kFirstSampleRow = 4;
// Output is buffered and handed to the file whenever it reaches this size (1 MiB, 1048576 bytes),
// so a large table is never held as one whole string.
constexpr std::size_t kWriteChunk = 1 << 20;

// Gives a value as text with 4 decimals, the form used for STRT, STOP and STEP in the header.
std::string fixed4(double value)
{
    std::string text;
    platform::appendFixed(text, value, 4);
    return text;
}

// The header sections of a template LAS file, each under its own title; "" for a section the
// template lacks (the version part always has its title).
struct HeaderParts {
    std::string version, well, parameter, other;
};

HeaderParts templateParts(const std::string& path)
{
    // A section the template lacks yields "", so the caller can tell a missing section from a
    // present one; a present one gets its title and a line end before its body.
    auto part = [&](std::string_view title, char letter) {
        const std::string body = core::getSectionText(path, letter);
        return body.empty() ? std::string() : std::string(title) + std::string(kCrLf) + body;
    };
    HeaderParts parts;
    parts.version = part("~Version Information", 'V');
    if (parts.version.empty())
        parts.version = "~Version Information";
    parts.well = part("~Well Information", 'W');
    parts.parameter = part("~Parameter Information", 'P');
    parts.other = part("~Other Information", 'O');
    return parts;
}

// One part of the header followed by its line end; a part's own trailing line ends never add an
// empty line.
void appendPart(std::string& header, std::string_view part)
{
    // Strips every trailing line-end pair, not just one: "A\r\n\r\n" becomes "A", which then gets
    // exactly one line end below.
    while (part.size() >= 2 && part.substr(part.size() - 2) == kCrLf)
        part.remove_suffix(2);
    if (part.empty())
        return;
    header.append(part);
    header.append(kCrLf);
}

class GridWriter {
public:
    // Both paths are kept trimmed of blanks, so a name of only blanks counts as no name.
    GridWriter(ConversionServices& services, platform::Grid& grd, const GridToLasRequest& request)
        : m_services(services), m_state(services.state), m_grd(grd), m_request(request),
          m_output(trimBlanks(request.outputPath)), m_template(trimBlanks(request.templatePath))
    {
    }

    Result run();

private:
    // Every refusal shows its text to the user and also returns it as the failure, tied to the
    // output path.
    Result refuse(const std::string& title, const std::string& text, int icon = MsgStyle::Critical)
    {
        m_services.dialogs.msgBox(text, MsgStyle::OkOnly | icon, title);
        return Result::failure(text, m_output);
    }
    Result checkDepths();
    void dropUnusedColumns();
    Result composeHeader(std::string& header);
    bool writeData(platform::File& file, const std::string& header);
    void tellNotes();

    ConversionServices& m_services;
    core::AppState& m_state;
    platform::Grid& m_grd;
    // Held by reference, so the request must outlive the writer; writeGridAsLas keeps the writer
    // for one call only.
    const GridToLasRequest& m_request;
    std::string m_output;
    std::string m_template;
    // Filled by checkDepths with one number per data row; composeHeader reads its first and last
    // entries for STRT and STOP.
    std::vector<double> m_depths;
    double m_step = core::internalNull; // a single depth step has no interval
    // These defaults stand unless the request's null text reads as a number; the pair feeds both
    // the header's NULL line and every null data field.
    double m_nullValue = core::internalNull;
    std::string m_nullText = "-999.25";
    // Set only by writeData when the pacer reports a cancel; run checks it before the write result
    // so a cancel is not reported as a failure.
    bool m_cancelled = false;
    bool m_fromTemplate = false;
    // Always starts with "~Version", then one entry for each of the Well, Parameter and Other
    // parts the template had; tellNotes lists them.
    std::vector<std::string> m_templateSections; // the sections the template gave
    // Per written column (from column 1): the cells that are not numbers, written as the NULL.
    std::vector<manipulate::TextCells> m_textCells;
};

Result GridWriter::run()
{
    // Column 0 is not a data column, so 2 columns means just the depth; rows must reach index 4
    // for one sample, so a grid of 4 rows is refused.
    if (m_grd.cols() < 2 || m_grd.rows() < kFirstSampleRow + 1)
        return refuse("Insufficient Data to Convert",
                      "You must have at least 2 columns and one row of data to create a new LAS file. ");
    // The busy pointer lives until run returns, covering the checks, the header and the whole
    // write.
    platform::BusyPointer busy(m_services.pointer);
    if (m_output.empty())
        return refuse("Corvalet", "No name was given for the new LAS file.");
    if (Result r = checkDepths(); !r)
        return r;

    // A template name that does not point to an existing file is ignored and the generic header is
    // used; composeHeader repeats this same test.
    const bool useTemplate = !m_template.empty() && core::fileExists(m_template);
    if (useTemplate) {
        // Writing over the template would replace the file whose sections are still to be read
        // into the header.
        if (core::sameFile(m_template, m_output))
            return refuse("Duplicate File Name!",
                          "Input and output files cannot be the same file! Change the new file name or write it "
                          "to a different directory!",
                          MsgStyle::Exclamation);
        // Only proves the template can be opened, so a refusal comes before any output is touched.
        platform::LineReader probe;
        if (!probe.open(m_template))
            return refuse("Corvalet", "The header file " + m_template + " could not be read.");
    }
    // An empty or non-numeric null text leaves the defaults in place, with no message.
    const std::string_view nullText = trimBlanks(m_request.nullText);
    if (double v = 0; platform::strictNumber(nullText, v)) {
        m_nullValue = v;
        m_nullText = std::string(nullText);
    }

    // Must come before the header and the data, since both walk m_grd.cols() and must see the same
    // columns.
    dropUnusedColumns();
    std::string header;
    if (Result r = composeHeader(header); !r)
        return r;

    const core::Result written =
        core::writeFileReplacing(m_output, [&](platform::File& f) { return writeData(f, header); });
    // The shared cancel flag is reset so it does not carry over into the next job.
    if (m_cancelled) {
        m_state.userCancelled = false;
        return Result::cancellation("The conversion was cancelled; no file was written.");
    }
    if (!written)
        return refuse("Corvalet", written.describe());
    announceNewLasFile(m_output);
    // Progress is set to complete only after the file was written.
    m_state.progressFraction = 1;
    if (m_services.fileWritten)
        m_services.fileWritten(m_output);
    tellNotes();
    return Result::done();
}

// Every depth must be a number, and the depths must follow each other at one interval (compared as
// the interval's text with 4 decimals, so that the noise of binary fractions does not count). A
// depth that is not a number is named by its data row and text, and becomes the current cell.
Result GridWriter::checkDepths()
{
    const int rows = m_grd.rows();
    m_depths.clear();
    m_depths.reserve(static_cast<std::size_t>(rows - kFirstSampleRow));
    int firstBad = 0;
    int bad = 0;
    for (int r = kFirstSampleRow; r < rows; ++r) {
        double depth = 0;
        // Bad rows are counted rather than reported one by one; only the first is remembered and
        // shown.
        if (platform::strictNumber(m_grd.text(r, 1), depth))
            m_depths.push_back(depth);
        else if (bad++ == 0)
            firstBad = r;
    }
    if (bad > 0) {
        // The first bad depth becomes the current cell, so the user lands on it.
        m_grd.select(firstBad, 1, firstBad, 1);
        const std::string_view text = trimBlanks(m_grd.text(firstBad, 1));
        const std::string where = "data row " + std::to_string(manipulate::dataRowOf(firstBad));
        // With bad = 3 the note reads " (and 2 more rows)"; with bad = 2, " (and 1 more row)".
        const std::string more =
            bad > 1 ? " (and " + std::to_string(bad - 1) + (bad == 2 ? " more row)" : " more rows)") : std::string();
        // A cell of blanks trims to "" and is reported as empty, not as text.
        if (text.empty())
            return refuse("Empty Depth Sample",
                          "The depth (column 1) of " + where + more +
                              " is empty. All Depths must have numeric values. Remove empty rows, and fill in "
                              "missing depths, then try again.");
        return refuse("Depth Not a Number",
                      "The depth (column 1) of " + where + " reads " + manipulate::quotedCell(text) +
                          ", which is not a number" + more +
                          ". All Depths must have numeric values. Delete the rows that are not data (select them "
                          "and press Delete, or put the cursor on the first row of data and click \"Data Starts "
                          "Here\"), fill in missing depths, then try again.");
    }
    // With one depth there is no interval, and m_step keeps its default.
    if (m_depths.size() < 2)
        return Result::done();
    std::string first;
    std::string interval;
    // With depths 100.0, 100.5 and 101.0 both intervals read "0.5000", so the step is constant;
    // 100.0, 100.5 and 101.25 give "0.5000" then "0.7500", a variable step. Falling depths give
    // equal negative intervals and also pass.
    platform::appendFixed(first, m_depths[1] - m_depths[0], 4);
    for (std::size_t i = 2; i < m_depths.size(); ++i) {
        interval.clear();
        platform::appendFixed(interval, m_depths[i] - m_depths[i - 1], 4);
        if (interval != first) {
            // A variable step is legal LAS: the file is written with STEP 0, as the message says.
            m_services.dialogs.msgBox(
                "The depth interval between depths is not constant. If you don't expect this, try "
                "sorting the depth. The STEP will be written as 0 (= variable STEP) for now. ",
                MsgStyle::OkOnly | MsgStyle::Critical, "STEP Not Constant!");
            m_step = 0;
            return Result::done();
        }
    }
    // The step is the raw first difference, not its rounded text; fixed4 rounds it only when it
    // goes into the header.
    m_step = m_depths[1] - m_depths[0];
    return Result::done();
}

// Columns whose Use? box is not ticked leave the grid; the depth column is never one of them.
void GridWriter::dropUnusedColumns()
{
    // Walking from the last column down means moving a column to the end and shrinking the grid
    // only touches columns already checked, so each index still ahead stays valid.
    for (int c = m_grd.cols() - 1; c >= 2; --c) {
        if (m_grd.checkState(3, c) == CheckState::Checked)
            continue;
        m_grd.moveColumn(c, m_grd.cols() - 1);
        m_grd.setCols(m_grd.cols() - 1);
    }
}

Result GridWriter::composeHeader(std::string& header)
{
    HeaderParts parts;
    // The depth unit comes from row 2 of column 1 and is used for the generic header and for the
    // template's range units.
    const std::string depthUnit(trimBlanks(m_grd.text(2, 1)));
    m_fromTemplate = !m_template.empty() && core::fileExists(m_template);
    if (m_fromTemplate) {
        parts = templateParts(m_template);
        // Version is listed even when the template had no version section, since the version part
        // always has its title.
        m_templateSections = {"~Version"};
        for (const auto& [part, name] : {std::pair{&parts.well, "~Well"}, std::pair{&parts.parameter, "~Parameter"},
                                         std::pair{&parts.other, "~Other"}})
            if (!part->empty())
                m_templateSections.emplace_back(name);
    } else
        parts.version = buildGenericLasHeader(m_state, depthUnit);

    std::string curves = "~Curve Section";
    std::vector<std::string> mnemonics;
    // Column 1 is the depth and gets a curve line like any other column.
    for (int c = 1; c < m_grd.cols(); ++c) {
        std::string mnem(trimBlanks(m_grd.text(1, c)));
        if (mnem.empty())
            mnem = "CHN" + std::to_string(c);
        core::HeaderParts item{mnem, std::string(trimBlanks(m_grd.text(2, c))),
                               functions::libKeyOf(mnem, m_state.curveGroups, m_state.curveLibrary),
                               functions::libDescription(mnem, m_state.curveLibrary)};
        // An empty line means the item did not fit the header's dot, colon and value positions.
        std::string line = core::buildHeaderLine(item, m_state.dotPos, m_state.colonPos, m_state.valuePos);
        if (line.empty()) {
            // A library text too long for a header line must not cost the curve its line.
            item = {mnem, std::string(trimBlanks(m_grd.text(2, c))), std::string(), std::string()};
            line = core::buildHeaderLine(item, m_state.dotPos, m_state.colonPos, m_state.valuePos);
        }
        // Even without library text the line did not fit, so the write is refused rather than
        // producing a header that lacks a curve.
        if (line.empty())
            return refuse("Corvalet", "The curve " + mnem + " does not fit on a LAS header line.");
        curves += kCrLf;
        curves += line;
        mnemonics.push_back(std::move(mnem));
    }

    // The section order is Version, Well, Curve, Parameter, Other, with the column title line
    // last.
    appendPart(header, parts.version);
    appendPart(header, parts.well);
    appendPart(header, core::trimCrLf(curves));
    appendPart(header, parts.parameter);
    appendPart(header, parts.other);
    // The title line uses the same data width as the data fields, so titles line up over their
    // columns.
    header += asciiTitleLine(mnemonics.data(), mnemonics.size(), m_state.dataWidth);
    header += kCrLf;

    // The range and the layout of the new file, set in the composed header before it is written.
    const core::ShowMessage show = [this](const std::string& title, const std::string& text) {
        m_services.dialogs.msgBox(text, MsgStyle::OkOnly | MsgStyle::Exclamation, title);
    };
    // STRT and STOP come from the first and last depth; m_depths is never empty here, since run
    // requires a data row and checkDepths refuses any depth that is not a number.
    const struct {
        const char* mnem;
        std::string value;
        const char* section;
    } edits[] = {
        {"STRT", fixed4(m_depths.front()), "W"},
        {"STOP", fixed4(m_depths.back()), "W"},
        {"STEP", fixed4(m_step), "W"},
        {"WRAP", "No", "V"},
    };
    // A failed edit is logged but does not stop the write, so the file can carry the template's or
    // generic values for that item.
    for (const auto& e : edits)
        if (const Result edited = core::editHeaderText(header, e.mnem, 'V', e.value, e.section, show); !edited)
            core::logError("writeGridAsLas", m_output + ": " + edited.describe());
    // A template's range is in the template well's unit; the depths are in the table's.
    if (m_fromTemplate)
        for (const char* mnem : {"STRT", "STOP", "STEP"})
            if (!platform::equalsNoCase(headerItemUnit(header, mnem, 'W'), depthUnit))
                if (const Result edited = core::editHeaderText(header, mnem, 'U', depthUnit, "W", show); !edited)
                    core::logError("writeGridAsLas", m_output + ": " + edited.describe());
    // The NULL line is set last, to the value and text the data fields use.
    alignHeaderNull(header, m_nullValue, m_nullText);
    return Result::done();
}

bool GridWriter::writeData(platform::File& file, const std::string& header)
{
    const int width = m_state.dataWidth;
    // A negative decimal count is treated as 0.
    const int decimals = m_state.dataDecimals < 0 ? 0 : m_state.dataDecimals;
    std::string number;
    // The null field is formatted once with the same width and decimals as the numbers and reused
    // for every empty or text cell.
    platform::appendFixed(number, m_nullValue, decimals, true);
    std::string nullField;
    appendField(nullField, number, width);

    core::JobPacer pacer = conversionPacer(m_services);
    std::string out = header;
    // The extra 4096 bytes give room for the row that pushes the buffer past the chunk size.
    out.reserve(kWriteChunk + 4096);
    const int rows = m_grd.rows();
    const int cols = m_grd.cols();
    // Sized to the column count so a column index reaches its entry directly; entry 0 is never
    // used.
    m_textCells.assign(static_cast<std::size_t>(cols), {});
    for (int r = kFirstSampleRow; r < rows; ++r) {
        for (int c = 1; c < cols; ++c) {
            const std::string_view text = trimBlanks(m_grd.text(r, c));
            double value = 0;
            // An empty cell is written as the NULL without being counted as text.
            if (text.empty()) {
                out += nullField;
            } else if (platform::strictNumber(text, value)) {
                number.clear();
                platform::appendFixed(number, value, decimals, true);
                appendField(out, number, width);
            } else {
                // Text in a data column would break the column count of its depth step.
                out += nullField;
                manipulate::TextCells& cells = m_textCells[static_cast<std::size_t>(c)];
                // Only the first text cell of a column is kept for the note; later ones just raise
                // the count.
                if (cells.count++ == 0) {
                    cells.col = c;
                    cells.firstRow = r;
                    cells.firstText = text;
                }
            }
        }
        out += kCrLf;
        // The buffer is cleared after each write and keeps its capacity for the next chunk.
        if (out.size() >= kWriteChunk) {
            if (!file.write(out))
                return false;
            out.clear();
        }
        // The fraction counts data rows done: with 104 grid rows (100 data rows) it reads 0.5
        // after row 53. A true answer means the user cancelled.
        if (pacer.poll(double(r - kFirstSampleRow + 1) / double(rows - kFirstSampleRow))) {
            m_cancelled = true;
            return false;
        }
    }
    // The rows left since the last chunk are written here, along with the header if the table was
    // small.
    return file.write(out);
}

// What the new file holds that the table did not give as it stood: text cells written as the NULL,
// and a header taken from another well's file. Told once the file is written.
void GridWriter::tellNotes()
{
    std::string text;
    bool textCells = false;
    for (const manipulate::TextCells& cells : m_textCells) {
        if (cells.count == 0)
            continue;
        textCells = true;
        const bool one = cells.count == 1;
        // Each column gets its own line, in column order, with singular or plural wording by its
        // count.
        text += (text.empty() ? "" : "\n") + std::to_string(cells.count) + (one ? " cell of " : " cells of ") +
                manipulate::columnLabel(m_grd, cells.col) +
                (one ? " is not a number and was" : " are not numbers and were") + " written as the NULL value " +
                m_nullText + ", the first in data row " + std::to_string(manipulate::dataRowOf(cells.firstRow)) + ": " +
                manipulate::quotedCell(cells.firstText) + ".";
    }
    if (m_fromTemplate) {
        std::string sections;
        for (std::size_t i = 0; i < m_templateSections.size(); ++i)
            sections += (i == 0 ? "" : i + 1 == m_templateSections.size() ? " and " : ", ") + m_templateSections[i];
        // A blank line separates the template note from the text-cell lines.
        text += std::string(text.empty() ? "" : "\n\n") + "The " + sections +
                " sections of the new file were taken from the header template " + m_template +
                ", not from the table. Check that they describe the table's well, or empty the header template box "
                "for a generic header.";
    }
    if (text.empty())
        return;
    // The note uses a warning icon if data cells were replaced, and an information icon if only
    // the template is told.
    m_services.dialogs.notify(text, MsgStyle::OkOnly | (textCells ? MsgStyle::Exclamation : MsgStyle::Information),
                              std::string(kInputNotesTitle));
}

} // namespace

// Builds a generic LAS 2.0 header whose STRT, STOP and STEP carry the given depth unit. Its sample
// STRT, STOP, STEP and NULL values are replaced by composeHeader before writing. Lines end in CRLF
// except the last, which appendPart ends.
std::string buildGenericLasHeader(const core::UnitSettings& units, std::string_view depthUnit)
{
    const std::string unit(depthUnit);
    std::string lines[] = {
        "~Version Information",
        " VERS.             2.00                :CWLS LOG ASCII STANDARD - VERSION 2.00",
        " WRAP.             NO                  :One line per depth step",
        "~WELL INFORMATION BLOCK",
        "#MNEM.UNIT          DATA                                DESCRIPTION",
        "#---------   -----------------------------------        ------------  ",
        " STRT ." + unit + "           100.00000                            :START DEPTH",
        " STOP ." + unit + "          1000.00000                            :STOP DEPTH",
        " STEP ." + unit + "             0.5                                :STEP LENGTH",
        " NULL .           -999.25000                            :Null value",
        " COMP .                                                 :Company",
        " WELL .                                                 :Well",
        " FLD  .                                                 :Field",
        " LOC  .                                                 :Location",
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += kCrLf;
    }
    // The country is compared without case; Canada gets province, UWI and licence lines, and any
    // other country gets state, county, country and API lines.
    if (platform::equalsNoCase(units.country, "CANADA")) {
        text += " PROV .                                               :Province\r\n"
                " UWI  .                                               :Unique Well ID\r\n"
                " LIC  .                                               :License Number\r\n";
    } else {
        text += " STAT .                                               :State\r\n"
                " CNTY .                                               :County\r\n"
                " CTRY .                                               :Country\r\n"
                " API  .                                               :API Number\r\n";
    }
    text += " DATE .                                               :Run Date\r\n"
            " SRVC .         Kestrovander Pellorim                 :SERVICE COMPANY";
    return text;
}

Result writeGridAsLas(ConversionServices& services, platform::Grid& grd, const GridToLasRequest& request)
{
    // Any std::exception from the writer, the grid or the file is turned into a logged failure
    // that is shown to the user. The writer and its busy pointer are already gone by the time the
    // message appears.
    try {
        return GridWriter(services, grd, request).run();
    } catch (const std::exception& e) {
        const std::string text =
            "The new LAS file " + request.outputPath + " could not be written: " + platform::describeError(e);
        core::logError("writeGridAsLas", text);
        services.dialogs.msgBox(text, MsgStyle::OkOnly | MsgStyle::Critical, "Corvalet");
        return Result::failure(text, request.outputPath);
    }
}

} // namespace corvalet::engine

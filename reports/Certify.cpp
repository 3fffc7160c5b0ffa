/*
 * Runs the batch check behind the certify window. fillCr fills the state's certifyResults table
 * with one row per file, from row 1 on, with the path in field 0. setUpCrd copies those paths into
 * the grid. doBatchChecks, run as a job, passes each file to runCertifyCheck, stores the returned
 * text in field 1 of its row and grades and colours the row's cell. crdClick shows a row's stored
 * text in the details box, so that table in AppState is the state the grid, the batch and the
 * click all share. onLoad fills the table while the main window is open, and onUnload empties it
 * and greys the tools that fillCr enabled.
 */
#include "reports/Certify.h"

#include "core/FileUtils.h"
#include "core/JobPacer.h"
#include "core/WindowHelpers.h"
#include "platform/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace corvalet::reports {

namespace fs = std::filesystem;
using platform::Result;

namespace {

// Padding added to autosized columns, what a capped column 0 leaves free of the grid, and the
// margin taken from the window width when the view has not reported the grid's inner width.
constexpr int kFitExtraTwips = 100;
constexpr int kCappedMarginTwips = 1000;
constexpr int kWindowMarginTwips = 240;

// One name per file on disk as far as the path can tell: the absolute, normalised path with
// every link that exists resolved, so two spellings of one file meet.
std::string diskName(const std::string& path)
{
    // If weakly_canonical fails, the lexically normalised absolute path is used instead, so
    // spellings that differ only by dot segments still meet, though links then stay unresolved.
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec)
        p = fs::absolute(fs::path(path), ec).lexically_normal();
    return p.string();
}

} // namespace

const char* gradeOf(std::string_view result)
{
    // An empty text means no result was read (a skipped file, invalid options or a failed run), so
    // it grades as incomplete rather than passed.
    if (result.empty())
        return gradeIncomplete;
    return reportsProblems(result) ? gradeFailed : gradePassed;
}

std::vector<std::string> selectedFilePaths(const platform::FileList& list)
{
    std::vector<std::string> paths;
    // Each selected entry's name is joined to the list's folder through addBackslash; unselected
    // entries are left out and list order is kept.
    for (int i = 0; i < list.listCount(); ++i)
        if (list.selected(i))
            paths.push_back(core::addBackslash(list.path()) + list.list(i));
    return paths;
}

Certify::Certify(core::AppState& state, CertifyServices services)
    : Window("certify", certifyCaption), m_state(state), m_services(std::move(services))
{
    m_crd.setTag(certifyResultsCaption);
    m_crd.setEditable(false);
    m_certText.setTag(detailsCaption);
    m_certText.setLocked(true);
    m_cOpt.setCaptions({standardChecksCaption, wrapChecksCaption});
    m_cOpt.setValue(0);
    m_fixChk.setCaption(attemptRepairCaption);
    m_svfChk.setCaption(saveLogFilesCaption);
    m_browseBut.setCaption(showBrowserCaption);
    m_repairNote.setCaption(repairNoteText);
    m_repairNote.setVisible(false);

    addControl(m_crd);
    addControl(m_certText);
    addControl(m_cOpt);
    addControl(m_fixChk);
    addControl(m_svfChk);
    addControl(m_browseBut);
    addControl(m_repairNote);

    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(unload.connect([this] { onUnload(); }));
    m_connections.push_back(m_crd.click.connect([this] { crdClick(); }));
    m_connections.push_back(m_cOpt.click.connect([this](int index) { onCOptClick(index); }));
    // The repair note follows the tick box and is shown only while its value is 1.
    m_connections.push_back(m_fixChk.changed.connect([this] { m_repairNote.setVisible(m_fixChk.value() == 1); }));
    m_connections.push_back(m_browseBut.click.connect([this] {
        if (m_services.showFileBrowser)
            m_services.showFileBrowser();
    }));
    // Laid out here so that the grid has its header, and the browse button its visibility, before
    // the window loads.
    setUpCrd();
}

int Certify::crdClientWidth() const
{
    // A width reported through setCrdClientWidth wins; otherwise it is estimated from the window,
    // e.g. a width of 6000 gives 5760, and never less than 0.
    return m_crdWidth > 0 ? m_crdWidth : std::max(0, width() - kWindowMarginTwips);
}

void Certify::setTool(std::string_view id, bool enabled)
{
    if (m_services.setToolEnabled)
        m_services.setToolEnabled(id, enabled);
}

void Certify::fillCr()
{
    core::TextTable& results = m_state.certifyResults;
    // Earlier rows and results are dropped; files are then appended from row 1 on, and field 1
    // waits for the text doBatchChecks stores.
    results.redim(1, 0);
    if (!m_state.mainOpen) {
        // Without a current file there is nothing to check, rather than a row without a name.
        if (!m_state.currentLASFile.empty()) {
            results.redimPreserve(1);
            results(0, 1) = m_state.currentLASFile;
        }
    } else if (m_services.selectedFiles) {
        // Each path is moved into a new last row, so the grid lists the files in the order the
        // hook returns them.
        for (std::string& path : m_services.selectedFiles()) {
            results.redimPreserve(results.rowUpper() + 1);
            results(0, results.rowUpper()) = std::move(path);
        }
    }
    setUpCrd();
    // The tools are enabled even when no file was added; a batch over a table without file rows
    // checks nothing.
    setTool("ID_Process", true);
    setTool("ID_SAVE", true);
    setTool("ID_Print", true);
}

void Certify::setUpCrd()
{
    const core::TextTable& results = m_state.certifyResults;
    // A table without fields counts as empty, and the grid keeps only its header row.
    const int last = results.fieldUpper() >= 0 ? results.rowUpper() : 0;
    m_crd.setRedraw(false);
    m_crd.clearAll();
    m_crd.setCols(2);
    m_crd.setRows(std::max(last, 0) + 1);
    m_crd.setFixedRows(1);
    m_crd.setFixedCols(0);
    m_crd.setText(0, 0, fileNamesHeader);
    m_crd.setText(0, 1, m_cOpt.value() == 0 ? standardChecksCaption : wrapChecksCaption);
    m_crd.setBold(0, 0, true);
    m_crd.setBold(0, 1, true);
    for (int i = 1; i <= last; ++i)
        m_crd.setText(i, 0, results(0, i));
    // e.g. a client width of 5760 twips gives column 0 a width of 4320.
    m_crd.setColWidth(0, crdClientWidth() * 3 / 4);
    // The grade column as wide as its heading, the option it checks with.
    m_crd.autoSizeCols(1, 1, kFitExtraTwips);
    m_crd.setRedraw(true);
    // The batch is chosen in the file browser: while it is empty the window offers to show it.
    m_browseBut.setVisible(bool(m_services.showFileBrowser) && m_crd.rows() <= 1);
}

void Certify::fitColumns()
{
    // Both columns are sized to their texts plus 100 twips. A path column that would outgrow the
    // grid is cut to the grid width less 1000, e.g. 8000 in a 5760 grid becomes 4760.
    m_crd.autoSizeCols(0, 1, kFitExtraTwips);
    const int gridWidth = crdClientWidth();
    if (m_crd.colWidth(0) > gridWidth)
        m_crd.setColWidth(0, gridWidth - kCappedMarginTwips);
}

Result Certify::doBatchChecks(const CertifyJob& job)
{
    core::AppState& state = job.state;
    state.userCancelled = false;
    core::JobPacer pacer(state, job.yield);
    core::TextTable& results = state.certifyResults;
    // Only rows that both the table and the grid hold are checked, and none at all when the table
    // has no result field.
    const int last = results.fieldUpper() >= 1 ? std::min(results.rowUpper(), m_crd.rows() - 1) : 0;

    CertifyOptions options{};
    // Grades and colours left by an earlier batch are wiped before any file runs, so rows a
    // cancelled batch never reached stay blank.
    if (m_crd.rows() > 1) {
        m_crd.setRangeBackColor(1, 0, m_crd.rows() - 1, m_crd.cols() - 1, kCellWhite);
        for (int r = 1; r < m_crd.rows(); ++r)
            m_crd.setText(r, 1, {});
    }
    m_certText.setVisible(false);
    state.progressText = batchStartText;
    if (last >= 1)
        state.procInFile = results(0, 1);
    pacer.yieldNow();

    // Each option is a flag with its leading blank, or empty. deleteResult is non-empty (a blank)
    // exactly when Save Log Files is unticked, and that is what makes runCertifyCheck delete the
    // result file once it has read it.
    options[certifyOption::wrap] = m_cOpt.value() == 0 ? "" : " /W";
    options[certifyOption::repair] = m_fixChk.value() == 1 ? " /R" : "";
    options[certifyOption::country] = countryOption(state);
    options[certifyOption::deleteResult] = m_svfChk.value() == 0 ? " " : "";

    // A result file that is one of the files being checked would be deleted or written over.
    std::unordered_set<std::string> inputs;
    // Example: with a.las and a.log both selected, checking a.las would write a.log, so that check
    // is skipped and its row grades as Check Incomplete.
    for (int i = 1; i <= last; ++i)
        inputs.insert(diskName(results(0, i)));

    bool cancelled = false;
    std::unordered_set<std::string> gradesShown;
    for (int i = 1; i <= last; ++i) {
        const std::string file = results(0, i);
        std::string resultPath = core::changeExtension(file, "log");
        state.procInFile = file;
        state.procOutFile = resultPath;
        state.progressText = batchFileText;
        // e.g. the second of four files shows 0.5; the fraction is set before that file runs.
        state.progressFraction = static_cast<float>(i) / static_cast<float>(last);
        pacer.yieldNow();

        std::string text;
        if (inputs.count(diskName(resultPath)) != 0)
            platform::logError("doBatchChecks",
                               "not checked: its result file " + resultPath + " is one of the selected files");
        else
            text = runCertifyCheck(job, file, resultPath, options);
        results(1, i) = text;
        // Cancellation is seen only after the current check returns; that file's text is dropped,
        // so its row stays without a grade.
        if (state.userCancelled) {
            results(1, i).clear();
            cancelled = true;
            break;
        }

        const char* grade = gradeOf(text);
        m_crd.setBackColor(i, 1, std::string_view(grade) == gradePassed ? kGradeGreen : kGradeRed);
        m_crd.setText(i, 1, grade);
        // The widths depend only on which texts are in the grid, and the paths are there from
        // the start, so a grade seen before changes nothing.
        if (gradesShown.insert(grade).second)
            fitColumns();
        m_crd.requestRedraw();
    }

    // Only an Error: line selects a row here; a result with only Failed: lines grades red but is
    // not opened.
    for (int i = 1; i <= last; ++i) {
        if (reportsErrors(results(1, i))) {
            m_crd.setCol(1);
            m_crd.setRow(i);
            crdClick();
            break;
        }
    }
    // With no result opened the box comes back empty, so that the window does not lose its
    // details pane, and with it the hint that a click on a grade shows the checker's result.
    if (!m_certText.visible()) {
        m_certText.setText({});
        m_certText.setBackColor(kCellWhite);
        m_certText.setTag(detailsCaption);
        m_certText.setVisible(true);
    }
    if (m_services.pointer)
        core::setMousePointer(*m_services.pointer, core::kPointerDefault);
    return cancelled ? Result::cancellation() : Result::done();
}

void Certify::crdClick()
{
    const core::TextTable& results = m_state.certifyResults;
    const int row = m_crd.row();
    // The header row, the path column, rows beyond the table and a table without a result field
    // all leave the details as they are.
    if (m_crd.col() != 1 || results.fieldUpper() < 1 || row < 1 || row > results.rowUpper())
        return;
    const std::string& text = results(1, row);
    // An unchecked or incomplete row has no text, so the box keeps whatever it showed before.
    if (text.empty())
        return;
    m_certText.setBackColor(reportsProblems(text) ? kGradeRed : kGradeGreen);
    m_certText.setText(text);
    m_certText.setVisible(true);
    m_certText.setTag(detailsCaptionFor + results(0, row));
}

void Certify::onCOptClick(int index)
{
    // Any other index leaves the header unchanged; the check flags are taken from cOpt only when a
    // batch starts.
    if (index == 0 || index == 1)
        m_crd.setText(0, 1, m_cOpt.captions()[std::size_t(index)]);
}

void Certify::onLoad()
{
    m_state.certifyOpen = true;
    if (m_services.initForm)
        m_services.initForm(*this);
    if (m_state.mainOpen) {
        fillCr();
        setUpCrd();
    }
    if (m_services.applyGridFonts)
        m_services.applyGridFonts(*this);
}

void Certify::onUnload()
{
    m_state.certifyOpen = false;
    // Results are dropped on unload, so a reopened window starts again from the selection.
    m_state.certifyResults.redim(1, 0);
    setTool("ID_Print", false);
    // ID_Process is re-enabled only while mmmOpen is set.
    if (m_state.mmmOpen)
        setTool("ID_Process", true);
    setTool("ID_SAVE", false);
}

} // namespace corvalet::reports

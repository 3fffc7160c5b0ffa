/*
 * Builds the "Process!" jobs of the editor and the checking window from the App's services.
 * runEditorJob either writes the conversion grid as LAS or hands the editor to the processing
 * driver, and fills an EditorJobReport through callbacks; editorJobStatus then turns that report
 * into the status line. Every new file goes through runAfterProcessing with one DocumentOpener for
 * the whole run. The driver asks fileSelection for the browser's file list each time it needs it,
 * so the selection is read at call time.
 */
#include "shell/WindowJobs.h"

#include "core/FileUtils.h"
#include "core/WindowHelpers.h"
#include "engine/GridToLas.h"
#include "engine/ProcessDriver.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Text.h"
#include "reports/Certify.h"
#include "reports/CertifyRunner.h"
#include "reports/CountRates.h"
#include "shell/App.h"
#include "shell/ProgressWindow.h"
#include "shell/ShellServices.h"
#include "shell/WindowSet.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace corvalet::shell {

namespace {

reports::CertifyJob certifyJob(App& app)
{
    core::WindowContext& context = app.context();
    // The doEvents callback holds a reference to the App's context, so the job is only usable
    // while the App lives.
    return reports::CertifyJob{app.state(), app.dialogs(), [&context] { context.pump().doEvents(); }, {}, nullptr};
}

engine::FileSelection fileSelection(App& app)
{
    const FileBrowser& browser = app.windows().browser();
    engine::FileSelection selection;
    selection.folder = browser.file1.path();
    selection.pattern = browser.file1.pattern();
    selection.destination = browser.dir2.path();
    // Only selected entries are kept, in list order; with none selected, names stays empty.
    for (int i = 0; i < browser.file1.listCount(); ++i)
        if (browser.file1.selected(i))
            selection.names.push_back(browser.file1.list(i));
    return selection;
}

// 4999 as "4,999".
std::string groupedNumber(long long n)
{
    // Commas go in from the right, so earlier positions stay valid: for 1234567 the digits are
    // "1234567", a comma at 4 gives "1234,567" and one at 1 gives "1,234,567". For 4999 there is
    // one pass at 1.
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (auto at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), 1, ',');
    return n < 0 ? "-" + digits : digits;
}

} // namespace

reports::AnalysisContext analysisContext(App& app)
{
    reports::AnalysisContext analysis;
    analysis.dialogs = &app.dialogs();
    analysis.pointer = &app.context().pointer();
    return analysis;
}

reports::AfterCheck runAfterProcessing(App& app, const std::string& path, core::DocumentOpener& opener)
{
    reports::AfterProcessingHooks hooks;
    Toolbar& toolbar = app.windows().toolbar();
    hooks.toolState = [&toolbar](std::string_view id) { return toolbar.state(id); };
    hooks.openDocument = [&opener](const std::string& file) { opener.open(file); };
    hooks.viewAsLog = [&app](const std::string& file) { viewAsLog(app.state(), app.dialogs(), file); };
    return reports::doAfterProcessing(certifyJob(app), hooks, path);
}

std::string editorJobStatus(const core::Result& result, const EditorJobReport& report)
{
    // One file gives "1 new file"; 12000 files give "12,000 new files".
    const auto files = [](int n) { return n == 1 ? std::string("1 new file") : groupedNumber(n) + " new files"; };
    if (result.cancelled())
        return report.files > 0 ? "Process! cancelled after " + files(report.files) + "." : "Process! cancelled.";
    if (!result.ok()) {
        // Only the message's first line is kept. An empty message, or one that starts with a line
        // break, shows "see the message".
        std::string why = result.message.substr(0, result.message.find_first_of("\r\n"));
        if (why.empty())
            why = "see the message";
        return "Process! failed" + (report.files > 0 ? " after " + files(report.files) : std::string()) + ": " + why;
    }
    // A batch returns here, so the check's outcome is added only for a one-file job.
    if (report.batch)
        return "Wrote " + files(report.files) + " to " + report.destination + ".";
    std::string text = "Wrote ";
    if (report.steps > 0)
        text += groupedNumber(report.steps) + (report.steps == 1 ? " depth step to " : " depth steps to ");
    text += report.lastFile;
    switch (report.check) {
    case reports::AfterCheck::Passed:
        return text + "; check passed";
    case reports::AfterCheck::Failed:
        return text + "; the check found errors";
    case reports::AfterCheck::Incomplete:
        return text + "; the check could not run";
    case reports::AfterCheck::NotRun:
        break;
    }
    return text;
}

core::Result runEditorJob(App& app, manipulate::Editor& editor)
{
    core::AppState& state = app.state();
    core::WindowContext& context = app.context();
    state.procInFile = state.currentLASFile;
    state.procOutFile = state.outputFile;

    // Without the main window the selection is empty, so exports and report.batch are both false.
    const engine::FileSelection selection = state.mainOpen ? fileSelection(app) : engine::FileSelection{};
    // One opener for the run: a new file the desktop cannot open is told of once, not per file.
    core::DocumentOpener opener(context);
    // Exports means the browser's pattern is not "*.las" (case ignored) and more than one file is
    // selected, for example "*.txt" with three files chosen. The conversion tab then goes to the
    // processing driver instead of the grid writer.
    const bool exports =
        state.mainOpen && !platform::equalsNoCase(selection.pattern, "*.las") && selection.names.size() > 1;
    EditorJobReport report;
    report.batch = state.mainOpen && selection.names.size() > 1;
    report.destination = selection.destination;
    ProgressWindow& progress = app.windows().progress();
    // Sets the status line unless in quiet mode, and returns the result unchanged so it can wrap
    // each return.
    const auto tell = [&app, &report](const core::Result& result) {
        if (!app.state().quietMode)
            app.windows().toolbar().status.setCaption(editorJobStatus(result, report));
        return result;
    };
    // Captures report and progress by reference: the after-check outcome lands in the same report
    // that tell reads.
    const auto afterProcessing = [&](const std::string& path) {
        progress.stepAside();
        report.check = runAfterProcessing(app, path, opener);
    };
    if (editor.tabb().currentTab() == manipulate::editorTab::MakeLas && !exports) {
        engine::ConversionServices conversion{state, app.dialogs(), context.pump(), context.pointer()};
        conversion.fileWritten = [&progress](const std::string&) { progress.stepAside(); };
        engine::GridToLasRequest request;
        request.outputPath = state.outputFile;
        request.templatePath = std::string(platform::trimBlanks(editor.headerTemplateBox().text()));
        request.nullText = editor.settingsGrid().text(manipulate::prdRow::Null, manipulate::kPrdSettingCol);
        core::Result written = engine::writeGridAsLas(conversion, editor.conversionGrid(), request);
        // A failed write counts no file and runs no after-processing; tell still reports the
        // failure.
        if (written.ok()) {
            report.files = 1;
            report.lastFile = state.outputFile;
            afterProcessing(state.outputFile);
        }
        return tell(written);
    }

    engine::ProcessServices services{engine::CombineServices{state, app.dialogs(), context.pump(), context.pointer()}};
    services.combine.fileComplete = [&report, &progress](const std::string& path, int steps) {
        // The true vertical depths' second pass writes a temporary file that takes the new
        // file's name: the request's file is the one told of.
        if (path.find(engine::kTvdTempName) == std::string::npos) {
            ++report.files;
            report.lastFile = path;
        }
        // Overwritten on every completed file, so the report keeps the step count of the last one.
        report.steps = steps;
        // In a batch the progress window stays in place rather than stepping aside for each file.
        if (!report.batch)
            progress.stepAside();
    };
    // The count rates of a NEUTCR2PORO request "From_Log" come from the file being processed,
    // over the top the curve-function dialog's "Use Top Named:" last held.
    services.countRatesFor = [&app](const std::string& path) -> std::unique_ptr<functions::CountRateSource> {
        // The source is made per request from the path being processed, with the top name held in
        // the state at that moment.
        return std::make_unique<reports::LasCountRateSource>(path, app.state().countRateTopName, analysisContext(app));
    };
    services.selection = [&app] { return fileSelection(app); };
    services.afterProcessing = afterProcessing;
    services.refreshFileList = [&app] { core::refreshFileList(app.windows().browser().file1); };
    return tell(engine::processMMM(services, editor, state.outputFile));
}

core::Result runCertifyJob(App& app, reports::Certify& certify)
{
    // Quiet mode reports done without running any check.
    if (app.state().quietMode)
        return core::Result::done();
    return certify.doBatchChecks(certifyJob(app));
}

} // namespace corvalet::shell

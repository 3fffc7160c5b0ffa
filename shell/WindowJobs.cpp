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
    return reports::CertifyJob{app.state(), app.dialogs(), [&context] { context.pump().doEvents(); }, {}, nullptr};
}

engine::FileSelection fileSelection(App& app)
{
    const FileBrowser& browser = app.windows().browser();
    engine::FileSelection selection;
    selection.folder = browser.file1.path();
    selection.pattern = browser.file1.pattern();
    selection.destination = browser.dir2.path();
    for (int i = 0; i < browser.file1.listCount(); ++i)
        if (browser.file1.selected(i))
            selection.names.push_back(browser.file1.list(i));
    return selection;
}

} // namespace

reports::AnalysisContext analysisContext(App& app)
{
    reports::AnalysisContext analysis;
    analysis.dialogs = &app.dialogs();
    analysis.pointer = &app.context().pointer();
    return analysis;
}

void runAfterProcessing(App& app, const std::string& path, core::DocumentOpener& opener)
{
    reports::AfterProcessingHooks hooks;
    Toolbar& toolbar = app.windows().toolbar();
    hooks.toolState = [&toolbar](std::string_view id) { return toolbar.state(id); };
    hooks.openDocument = [&opener](const std::string& file) { opener.open(file); };
    hooks.viewAsLog = [&app](const std::string& file) { viewAsLog(app.state(), app.dialogs(), file); };
    reports::doAfterProcessing(certifyJob(app), hooks, path);
}

core::Result runEditorJob(App& app, manipulate::Editor& editor)
{
    core::AppState& state = app.state();
    core::WindowContext& context = app.context();
    state.procInFile = state.currentLASFile;
    state.procOutFile = state.outputFile;

    const engine::FileSelection selection = state.mainOpen ? fileSelection(app) : engine::FileSelection{};
    // One opener for the run: a new file the desktop cannot open is told of once, not per file.
    core::DocumentOpener opener(context);
    const bool exports =
        state.mainOpen && !platform::equalsNoCase(selection.pattern, "*.las") && selection.names.size() > 1;
    if (editor.tabb().currentTab() == manipulate::editorTab::MakeLas && !exports) {
        engine::ConversionServices conversion{state, app.dialogs(), context.pump(), context.pointer()};
        engine::GridToLasRequest request;
        request.outputPath = state.outputFile;
        request.templatePath = std::string(platform::trimBlanks(editor.hTxt().text()));
        request.nullText = editor.prd().text(manipulate::prdRow::Null, manipulate::kPrdSettingCol);
        core::Result written = engine::writeGridAsLas(conversion, editor.grd(), request);
        if (written.ok())
            runAfterProcessing(app, state.outputFile, opener);
        return written;
    }

    engine::ProcessServices services{engine::CombineServices{state, app.dialogs(), context.pump(), context.pointer()}};
    // The count rates of a NEUTCR2PORO request "From_Log" come from the file being processed,
    // over the top the curve-function dialog's "Use Top Named:" last held.
    services.countRatesFor = [&app](const std::string& path) -> std::unique_ptr<functions::CountRateSource> {
        return std::make_unique<reports::LasCountRateSource>(path, app.state().countRateTopName, analysisContext(app));
    };
    services.selection = [&app] { return fileSelection(app); };
    services.afterProcessing = [&app, &opener](const std::string& path) { runAfterProcessing(app, path, opener); };
    services.refreshFileList = [&app] { core::refreshFileList(app.windows().browser().file1); };
    return engine::processMMM(services, editor, state.outputFile);
}

core::Result runCertifyJob(App& app, reports::Certify& certify)
{
    if (app.state().quietMode)
        return core::Result::done();
    return certify.doBatchChecks(certifyJob(app));
}

} // namespace corvalet::shell

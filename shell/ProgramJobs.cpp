#include "shell/ProgramJobs.h"

#include "engine/CombineRun.h"
#include "engine/GridToLas.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/ProcessRunner.h"
#include "platform/Text.h"
#include "reports/Certify.h"
#include "reports/CertifyRunner.h"
#include "reports/CountRates.h"
#include "reports/JobPacer.h"
#include "reports/Listing.h"
#include "shell/App.h"
#include "shell/OpenWindows.h"
#include "shell/WindowSet.h"

#include <filesystem>

namespace corvalet::shell {

namespace {

inline constexpr const char* kSeveralFilesTitle = "One File at a Time";
inline constexpr const char* kSeveralFilesText =
    "Several files are selected in the file list. Select the one file to process, or process them one by one.";

} // namespace

void ProgramJobs::batchChecks()
{
    auto* certify =
        m_app.state().certifyOpen ? openWindow<reports::Certify>(m_app.context().host(), "certify") : nullptr;
    if (!certify)
        return;
    core::WindowContext& context = m_app.context();
    reports::CertifyJob job{m_app.state(), m_app.dialogs()};
    job.yield = [&context] { context.pump().doEvents(); };
    certify->doBatchChecks(job);
}

void ProgramJobs::processMMM()
{
    if (m_editorRun) {
        m_editorRun();
        return;
    }
    runEditorOnce();
}

void ProgramJobs::runEditorOnce()
{
    core::AppState& state = m_app.state();
    auto* editor = state.mmmOpen ? openWindow<manipulate::Editor>(m_app.context().host(), "mmm") : nullptr;
    if (!editor)
        return;
    if (state.outputFile.empty()) {
        m_app.dialogs().msgBox(kSeveralFilesText, platform::MsgStyle::Information, kSeveralFilesTitle);
        return;
    }
    state.jobRunning = true;
    core::WindowContext& context = m_app.context();
    // The count rates of a NEUTCR2PORO request "From_Log" come from the first input.
    reports::AnalysisContext analysis;
    analysis.dialogs = &m_app.dialogs();
    reports::LasCountRateSource countRates(state.fileInfo[0].filePath, {}, analysis);
    const engine::CombineServices services{state, m_app.dialogs(), context.pump(), context.pointer(), &countRates};
    bool needTvd = false;
    const core::Result written = engine::doitmastnew(services, *editor, state.outputFile, false, needTvd);
    if (written.ok() && !state.quietMode)
        afterProcessing(state.outputFile);
}

bool ProgramJobs::writeGridAsLas(const std::string& output)
{
    core::AppState& state = m_app.state();
    auto* editor = state.mmmOpen ? openWindow<manipulate::Editor>(m_app.context().host(), "mmm") : nullptr;
    if (!editor)
        return false;
    core::WindowContext& context = m_app.context();
    engine::ConversionServices services{state, m_app.dialogs(), context.pump(), context.pointer()};
    const engine::GridToLasRequest request{output, editor->hTxt().text(),
                                           editor->prd().text(manipulate::prdRow::Null, manipulate::kPrdSettingCol)};
    return engine::writeGridAsLas(services, editor->grd(), request).ok();
}

void ProgramJobs::afterProcessing(const std::string& output)
{
    Toolbar& toolbar = m_app.windows().toolbar();
    core::WindowContext& context = m_app.context();
    reports::CertifyJob job{m_app.state(), m_app.dialogs()};
    job.yield = [&context] { context.pump().doEvents(); };
    reports::AfterProcessingHooks hooks;
    hooks.toolState = [&toolbar](std::string_view id) { return toolbar.state(id); };
    reports::doAfterProcessing(job, hooks, output);
}

bool ProgramJobs::listing(const std::vector<std::string>& files)
{
    core::AppState& state = m_app.state();
    auto* list = state.listOpen ? openWindow<reports::Listing>(m_app.context().host(), "list") : nullptr;
    if (!list)
        return true;
    core::WindowContext& context = m_app.context();
    reports::JobPacer pacer(state, [&context] { context.pump().doEvents(); });
    const reports::ListingJob job{state,
                                  m_app.dialogs(),
                                  m_app.settings(),
                                  pacer,
                                  m_app.folders().userFolderPath(),
                                  {},
                                  &context.pump(),
                                  &context.pointer(),
                                  m_app.windows().toolbar().state(reports::toolEditAfter) == 1,
                                  [](const std::string& path) { platform::shellOpenDoc(path); }};
    const platform::Result result = reports::runListingJob(*list, files, job);
    return !result.cancelled();
}

void ProgramJobs::searchReplace()
{
    if (m_app.state().toolsOpen)
        m_app.windows().toolbox().goSearRep();
}

} // namespace corvalet::shell

#include "shell/ProgramJobs.h"

#include "core/DocumentOpener.h"
#include "core/JobPacer.h"
#include "manipulate/Editor.h"
#include "reports/Certify.h"
#include "reports/CertifyRunner.h"
#include "reports/Listing.h"
#include "shell/App.h"
#include "shell/OpenWindows.h"
#include "shell/WindowJobs.h"
#include "shell/WindowSet.h"

namespace corvalet::shell {

void ProgramJobs::batchChecks()
{
    if (auto* certify =
            m_app.state().certifyOpen ? openWindow<reports::Certify>(m_app.context().host(), "certify") : nullptr)
        static_cast<void>(runCertifyJob(m_app, *certify));
}

void ProgramJobs::editorJob()
{
    // The job reports its own failures to the user; its result is for its callers' tests.
    if (auto* editor = m_app.state().mmmOpen ? openWindow<manipulate::Editor>(m_app.context().host(), "mmm") : nullptr)
        static_cast<void>(runEditorJob(m_app, *editor));
}

bool ProgramJobs::listing(const std::vector<std::string>& files)
{
    core::AppState& state = m_app.state();
    auto* list = state.listOpen ? openWindow<reports::Listing>(m_app.context().host(), "list") : nullptr;
    if (!list)
        return true;
    core::WindowContext& context = m_app.context();
    core::JobPacer pacer(state, [&context] { context.pump().doEvents(); });
    core::DocumentOpener opener(context);
    const reports::ListingJob job{state,
                                  m_app.dialogs(),
                                  m_app.settings(),
                                  pacer,
                                  {},
                                  &context.pump(),
                                  &context.pointer(),
                                  m_app.windows().toolbar().state(reports::toolEditAfter) == 1,
                                  [&opener](const std::string& path) { opener.open(path); },
                                  [this] { m_app.windows().progress().stepAside(); }};
    const platform::Result result = reports::runListingJob(*list, files, job);
    return !result.cancelled();
}

void ProgramJobs::searchReplace()
{
    if (m_app.state().toolsOpen)
        static_cast<void>(m_app.windows().toolbox().goSearRep());
}

} // namespace corvalet::shell

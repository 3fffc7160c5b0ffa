#pragma once
// The program's own long jobs behind the progress window: the checking window's batch check, the
// editor's job (the processing driver, or the conversion tab's grid written as LAS), the listing
// window's report and the toolbox's search and replace. Each window is found by its open flag and
// its name in the window host, so the jobs reach whichever windows are open at the moment.
#include "shell/ProgressWindow.h"

namespace corvalet::shell {

class App;

class ProgramJobs final : public ProcessJobs {
public:
    explicit ProgramJobs(App& app) : m_app(app) { }

    void batchChecks() override;
    void editorJob() override;
    bool listing(const std::vector<std::string>& files) override;
    void searchReplace() override;

private:
    App& m_app;
};

} // namespace corvalet::shell

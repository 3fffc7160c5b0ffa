#pragma once
// The program's own long jobs behind the progress window: the checking window's batch check, the
// editor's combine run and its conversion tab's grid-to-LAS writer with the after-processing
// actions, the listing window's report and the toolbox's search and replace. Each window is
// found by its open flag and its name in the window host, so the jobs reach whichever windows
// are open at the moment.
#include "shell/ProgressWindow.h"

#include <functional>

namespace corvalet::shell {

class App;

class ProgramJobs final : public ProcessJobs {
public:
    explicit ProgramJobs(App& app) : m_app(app) { }

    void batchChecks() override;
    void processMMM() override;
    bool writeGridAsLas(const std::string& output) override;
    void afterProcessing(const std::string& output) override;
    bool listing(const std::vector<std::string>& files) override;
    void searchReplace() override;

    // The driver of the editor's run; while none is set the run builds the one new file named
    // by outputFile from the editor's loaded inputs.
    void setEditorRun(std::function<void()> run) { m_editorRun = std::move(run); }

private:
    void runEditorOnce();

    App& m_app;
    std::function<void()> m_editorRun;
};

} // namespace corvalet::shell

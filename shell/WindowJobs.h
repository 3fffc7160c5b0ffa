#pragma once
// The jobs "Process!" starts for the windows that have one, as the progress window runs them: the
// editor's request (the conversion tab's grid written as LAS and then the after-processing
// actions, or the processing driver over the editor's file or the main window's selection), and
// the batch of the checking window. Each takes the program's services from the App and the main
// window's file list from its browser.
#include "core/DocumentOpener.h"
#include "core/Result.h"
#include "reports/AnalysisLoader.h"
#include "reports/CertifyRunner.h"

#include <string>

namespace corvalet::manipulate {
class Editor;
}
namespace corvalet::reports {
class Certify;
struct CertifyJob;
} // namespace corvalet::reports

namespace corvalet::shell {

class App;

// What an editor's job wrote, for the main window's status line.
struct EditorJobReport {
    int files = 0;           // new files completed
    int steps = 0;           // depth steps of the last one (0: not known)
    std::string lastFile;    // the last new file
    bool batch = false;      // one file per selected file of the main window
    std::string destination; // where a batch writes
    reports::AfterCheck check = reports::AfterCheck::NotRun;
};

// The status line after an editor's job: "Wrote 4,999 depth steps to /data/new.las; check
// passed", the batch's count and folder, or that the job was cancelled or failed.
[[nodiscard]] std::string editorJobStatus(const core::Result& result, const EditorJobReport& report);

// The editor's job: procInFile and procOutFile are set from the current and the output file; on
// the conversion tab the grid is written to outputFile under the template of its header box and,
// when written, the after-processing actions run - unless the main window lists other files
// than LAS files with several selected, which are then converted as platform exports by the
// processing driver. On every other tab the processing driver runs. Once a one-file job has
// written its file the progress window steps aside for what is told of it; the main window's
// status line says what the job did.
core::Result runEditorJob(App& app, manipulate::Editor& editor);

// The checking window's batch (nothing in quiet mode).
core::Result runCertifyJob(App& app, reports::Certify& certify);

// What the analysis loader reads a LAS file with in this run: the run's dialogs for its header
// warnings, the hourglass, and the per-user data folder (when it exists) for the one-line copy of
// a wrapped file. The count rates "From_Log" of a combine run and "Get CR Min/Max Now!" of the
// curve-function dialog both read through it.
[[nodiscard]] reports::AnalysisContext analysisContext(App& app);

// The after-processing actions for a new file, with the toolbar's toggles, `opener` (one for the
// whole run, so that a file the desktop cannot open is told of once) and the log viewer of this
// program.
reports::AfterCheck runAfterProcessing(App& app, const std::string& path, core::DocumentOpener& opener);

} // namespace corvalet::shell

#pragma once
// The jobs "Process!" starts for the windows that have one, as the progress window runs them: the
// editor's request (the conversion tab's grid written as LAS and then the after-processing
// actions, or the processing driver over the editor's file or the main window's selection), and
// the batch of the checking window. Each takes the program's services from the App and the main
// window's file list from its browser.
#include "core/DocumentOpener.h"
#include "core/Result.h"
#include "reports/AnalysisLoader.h"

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

// The editor's job: procInFile and procOutFile are set from the current and the output file; on
// the conversion tab the grid is written to outputFile under the template of its header box and,
// when written, the after-processing actions run - unless the main window lists other files
// than LAS files with several selected, which are then converted as platform exports by the
// processing driver. On every other tab the processing driver runs.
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
void runAfterProcessing(App& app, const std::string& path, core::DocumentOpener& opener);

} // namespace corvalet::shell

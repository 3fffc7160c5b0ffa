#pragma once
// "Process!" of the Manipulate/Combine editor: the driver "processMMM" that decides which files a
// request writes and runs the combine run once per file. With one file (or the main window
// closed) it writes the output path it is given from the editor as it stands and then runs the
// after-processing actions; with several files selected in the main window's file list it loads
// each of them in turn into the editor's first input slot (the filter re-applied by the editor as
// it loads) and writes it under its own name into the destination folder. When the run asks for
// true vertical depths, a second pass reads the new file back and writes it again at a regular
// step, through a temporary file beside it that takes its name only when complete. On the
// conversion tab, with a file list that does not show LAS files, the selected platform exports
// are converted instead.
#include "core/Result.h"
#include "engine/CombineRun.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::functions {
class CountRateSource;
}
namespace corvalet::manipulate {
class Editor;
}

namespace corvalet::engine {

// The main window's file list as the driver reads it.
struct FileSelection {
    std::string folder;             // the source folder (File1's path)
    std::string pattern;            // File1's pattern ("*.las" while it lists LAS files)
    std::vector<std::string> names; // the selected entries, in list order
    std::string destination;        // the destination folder list's path (Dir2)
};

// What the driver needs of the program around it. An empty hook means the service is not there.
struct ProcessServices {
    CombineServices combine;
    // The file list while the main window is open; not asked when it is closed (state.mainOpen).
    std::function<FileSelection()> selection{};
    // The after-processing actions for the one file of a single-file request (not in quiet mode).
    std::function<void(const std::string& path)> afterProcessing{};
    // Re-reads the main window's file list, keeping its selection (only while it is open).
    std::function<void()> refreshFileList{};
    // The count rates of a NEUTCR2PORO request "From_Log" in the file being processed, made
    // afresh for each file of a batch. Empty: those of combine.countRates.
    std::function<std::unique_ptr<functions::CountRateSource>(const std::string& path)> countRatesFor{};
};

// The name of the second pass's temporary file, in the new file's folder.
inline constexpr std::string_view kTvdTempName = "~~tvdtemp~~.las";

// Texts of the driver's messages.
inline constexpr std::string_view kCantContinueTitle = "Can't Continue";
inline constexpr std::string_view kCantContinueText =
    "Source and Destination Folders are the same. They must be different to process multiple files. Change "
    "Destination folder and try again.";
inline constexpr std::string_view kProblemWritingTitle = "Problem writing the OutPut File!";
inline constexpr std::string_view kProblemWritingText =
    "An Error occured while writing the new file. Do not use this file without careful checking! ";

// Runs one "Process!" request. Done when every file was written; Cancelled when the user
// cancelled or a run refused to go on; Failed otherwise (the run stops at the first file that
// failed: the files written before it stay). Every failure has been shown when this returns
// (nothing in quiet mode except what a Part shows in every mode). In quiet mode only the editor's
// current request is run: no file list, no after-processing, no refresh. jobRunning is set, and
// cleared again at the normal end of an interactive request.
//
// A batch never writes into the folder its files come from ("Can't Continue" when the
// destination is that folder on disk), and no request writes over one of the editor's inputs
// ("Duplicate File Name!", in every mode). A batch writes each file under its own name into the
// destination folder, whatever `outputPath` says.
core::Result processMMM(const ProcessServices& services, manipulate::Editor& editor, const std::string& outputPath);

} // namespace corvalet::engine

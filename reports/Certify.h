#pragma once
// The batch checking window "certify" ("Corvalet Certify"): the files selected in the main
// window's file list (or the current LAS file while that window is closed) in the results grid
// crd, each graded by the checking program "Passed" (green), "Failed" or "Check Incomplete"
// (red), and the full result of the file the user clicks in the details box certText. The batch
// itself runs as a job of the progress window, which calls doBatchChecks.
#include "core/AppState.h"
#include "platform/BusyPointer.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Result.h"
#include "platform/Signal.h"
#include "platform/Window.h"
#include "reports/CertifyRunner.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::reports {

inline constexpr const char* certifyCaption = "Corvalet Certify";
inline constexpr const char* certifyResultsCaption = "Certify Results";
inline constexpr const char* detailsCaption = "Detailed Results";
inline constexpr const char* detailsCaptionFor = "Detailed Results for :";
inline constexpr const char* fileNamesHeader = "File Names";
inline constexpr const char* standardChecksCaption = "Standard Checks";
inline constexpr const char* wrapChecksCaption = "Do WRAP Checks";
inline constexpr const char* attemptRepairCaption = "Attempt Repair";
inline constexpr const char* saveLogFilesCaption = "Save Log Files";
inline constexpr const char* showBrowserCaption = "Show the &File Browser";
// Where "Attempt Repair" has its copies written, shown while it is ticked: beside each checked
// file, whatever the file browser's Destination Folder.
inline constexpr const char* repairNoteText =
    "Attempt Repair: Vettrix writes each repaired copy beside its file, named NAME_repaired.las "
    "(not into the Destination Folder).";

inline constexpr const char* gradePassed = "Passed";
inline constexpr const char* gradeFailed = "Failed";
inline constexpr const char* gradeIncomplete = "Check Incomplete";
inline constexpr platform::Color kGradeGreen = 65280;   // "Passed"
inline constexpr platform::Color kGradeRed = 255;       // "Failed", "Check Incomplete"
inline constexpr platform::Color kCellWhite = 16777215; // a cell without a grade

inline constexpr const char* batchStartText = "Doing Vettrix checks...";
inline constexpr const char* batchFileText = "Running Vettrix....";

// The grade of a result text: "Passed" for a result without problems, "Failed" for one with
// problems, "Check Incomplete" for no result at all.
[[nodiscard]] const char* gradeOf(std::string_view result);

// The full paths of the entries selected in a file list, in list order.
[[nodiscard]] std::vector<std::string> selectedFilePaths(const platform::FileList& list);

// What the window needs of the program around it. An empty hook or a null pointer means the
// service is not there, and the window goes without it.
struct CertifyServices {
    // The hourglass, set back to the normal pointer when a batch ends.
    platform::PointerDisplay* pointer = nullptr;
    // The full paths of the entries selected in the main window's file list, in list order
    // (selectedFilePaths of File1). Read while the main window is open.
    std::function<std::vector<std::string>()> selectedFiles{};
    // Enables or greys a toolbar tool ("ID_Process", "ID_SAVE", "ID_Print").
    std::function<void(std::string_view id, bool enabled)> setToolEnabled{};
    // The common set-up of a child window on load, and the shared grid font on its grids.
    std::function<void(platform::Window&)> initForm{};
    std::function<void(platform::Window&)> applyGridFonts{};
    // Shows the file browser, where the files of a batch are chosen. Empty: no such button.
    std::function<void()> showFileBrowser{};
};

class Certify final : public platform::Window {
public:
    Certify(core::AppState& state, CertifyServices services);

    // --- controls, by the names the view binds to
    // Results: column 0 the file paths, column 1 the grades; row 0 the header. Its Tag is the
    // frame caption "Certify Results".
    [[nodiscard]] platform::Grid& crd() { return m_crd; }
    // The chosen file's full result, hidden while a batch runs; its Tag is the caption over it
    // ("Detailed Results", then "Detailed Results for :" and the path) and its back colour green
    // or red by the result.
    [[nodiscard]] platform::TextBox& certText() { return m_certText; }
    // 0 "Standard Checks", 1 "Do WRAP Checks".
    [[nodiscard]] platform::OptionGroup& cOpt() { return m_cOpt; }
    [[nodiscard]] platform::CheckBox& fixChk() { return m_fixChk; }
    [[nodiscard]] platform::CheckBox& svfChk() { return m_svfChk; }
    // "Show the File Browser", where the batch is chosen (shown while the batch is empty).
    [[nodiscard]] platform::Button& browseBut() { return m_browseBut; }
    // Where a repair goes, shown while "Attempt Repair" is ticked.
    [[nodiscard]] platform::Label& repairNote() { return m_repairNote; }

    // --- procedures
    // Rebuilds certifyResults from the file selection (one row per selected file; the current
    // LAS file when the main window is closed), lays out crd and enables "ID_Process",
    // "ID_SAVE" and "ID_Print". Earlier results are discarded.
    void fillCr();
    // Lays crd out from certifyResults: header row, one row per file, column 0 three quarters
    // of the grid's width.
    void setUpCrd();
    // The batch: checks every file of certifyResults in turn with the chosen options, stores
    // each result in certifyResults and grades its row, and afterwards opens the details of the
    // first file whose result holds an "Error:" line. Publishes progressText ("Doing Vettrix
    // checks...", then "Running Vettrix...." per file), progressFraction, procInFile (the file)
    // and procOutFile (its result file), and yields through the job before each file; it stops
    // after the file during which userCancelled was set, leaving that file and the ones after it
    // without a grade. Result files are deleted once read unless "Save Log Files" is ticked; a
    // selected file is never deleted or written. job.state is the state the window was made
    // with. Done, or Cancelled when the user cancelled.
    platform::Result doBatchChecks(const CertifyJob& job);
    // The grid's click: with a grade cell of a checked file current, shows its result.
    void crdClick();

    // The inner width of crd in twips, as its view measures it (column 0 takes three quarters).
    void setCrdClientWidth(int twips) { m_crdWidth = twips; }
    [[nodiscard]] int crdClientWidth() const;
    // The row of crd the print command prints when asked for one file.
    [[nodiscard]] int currentRow() const { return m_crd.row(); }

private:
    void onLoad();
    void onUnload();
    void onCOptClick(int index);
    void setTool(std::string_view id, bool enabled);
    void fitColumns();

    core::AppState& m_state;
    CertifyServices m_services;
    int m_crdWidth = 0;

    platform::Grid m_crd{1, 2, 1, 0, "crd"};
    platform::TextBox m_certText{"certText"};
    platform::OptionGroup m_cOpt{"cOpt"};
    platform::CheckBox m_fixChk{"fixChk"};
    platform::CheckBox m_svfChk{"svfChk"};
    platform::Button m_browseBut{"browseBut"};
    platform::Label m_repairNote{"repairNote"};
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::reports

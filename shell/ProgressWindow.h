#pragma once
// The one road every long job takes: the main window's processing request (doProcess) settles
// the output name with the user, then the modal progress window "proc" starts the job once from
// its start timer, shows progressText and progressFraction every 100 ms while the job yields,
// offers Cancel (and Esc, and the close box) behind a confirmation, and always cleans up: the
// job tools enabled again, jobRunning cleared, the pointer back, the file list re-read.
//
// Which job runs follows the open windows (process): the batch check while the checking window
// is open, else the editor's job, else the listing; the toolbox's search and replace after the
// listing or alone. The jobs themselves are reached through ProcessJobs, so the dispatch runs the
// same with the program's windows and with recording jobs in a test.
#include "core/WindowContext.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "shell/CommandTable.h"

#include <array>
#include <string>
#include <vector>

namespace corvalet::manipulate {
class Editor;
}

namespace corvalet::shell {

class FileBrowser;

inline constexpr const char* kProgressCaption = "Processing";
inline constexpr const char* kCancelProcessTitle = "Cancel Process?";
inline constexpr const char* kCancelProcessText = "User has selected to CANCEL this process. Please Confirm. ";
inline constexpr const char* kNewLasTitle = "Specify New LAS File Name";
inline constexpr const char* kNewAsciiTitle = "Specify New Generic ASCII File Name";
inline constexpr const char* kLasNameTitle = "LAS Name Not Appropriate!";
inline constexpr const char* kLasNameText =
    "Extension must NOT be LAS for a non-LAS file! Click Okay to proceed anyway "
    "or Cancel to supply a new filename.";
// The design texts of the two file labels before a job names its files.
inline constexpr const char* kUsingCaption = "Using...";
inline constexpr const char* kCreatingCaption = "Creating...";
// What a job that stops on an error it did not handle tells the user, followed by the error.
inline constexpr const char* kJobStoppedTitle = "Process Stopped";
inline constexpr const char* kJobStoppedText = "The job stopped on an error before it finished: ";
// The interval of both timers of the window, in milliseconds.
inline constexpr int kProgressTimerMs = 100;

// The long jobs the progress window starts. Each one follows the job protocol: it publishes
// progressText and progressFraction, yields between steps unless quiet, and stops when
// userCancelled is set. A job that throws ends the dispatch, and the error is told to the user (a
// box on screen, a line on standard error in quiet mode); the clean-up still runs.
class ProcessJobs {
public:
    virtual ~ProcessJobs() = default;
    // The checking window's batch check.
    virtual void batchChecks() = 0;
    // The editor's job: on its conversion tab the grid written as the new LAS file and the
    // after-processing actions (or, with several platform exports selected in the main window,
    // their conversion by the processing driver); on every other tab the processing driver
    // (processMMM). In quiet mode doProcess calls it at once, without any window.
    virtual void editorJob() = 0;
    // The listing window's job over the collected files; false when it ended the request (the
    // user cancelled the listing or its save dialog), true when the toolbox's turn follows.
    virtual bool listing(const std::vector<std::string>& files) = 0;
    // The toolbox's search and replace.
    virtual void searchReplace() = 0;
};

// The progress bar of the window: a percentage 0 to 100.
class ProgressBar final : public platform::Control {
public:
    using Control::Control;
    [[nodiscard]] int value() const { return m_value; }
    void setValue(int percent) { assign(m_value, percent < 0 ? 0 : (percent > 100 ? 100 : percent)); }

private:
    int m_value = 0;
};

// The percentage the bar shows for a fraction: clamped to 0..1, times 100, halves to even.
[[nodiscard]] int progressPercent(double fraction);

class ProgressWindow final : public platform::Window {
public:
    ProgressWindow(core::WindowContext& context, Toolbar& toolbar, FileBrowser& browser, ProcessJobs& jobs);
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    platform::Timer procTimer{"procTimer"};
    platform::Timer timer1{"Timer1"};
    ProgressBar pbarEL{"pbarEL"};
    platform::Label procLab{"procLab"};
    std::array<platform::Label, 2> fLab{platform::Label{"fLab", 0}, platform::Label{"fLab", 1}};
    platform::Button but{"but"};

    // The main window's request: settles outputFile (save dialogs, the generic-ASCII check) and
    // runs the job in this window, modally; in quiet mode the editor's job runs at once without
    // any window. Returns once the window is gone.
    void doProcess();
    // The dispatch by the open windows; the start timer calls it once.
    void process();
    // Cancel (the button, Esc, the close box): asks, and sets or withdraws userCancelled.
    void cancelRequest();
    // A key the window sees first (key preview): Esc asks as Cancel does.
    void keyDown(int& keyCode);
    // The job has written what it writes and only tells of it now (the notes on the new file,
    // the check after the processing): the window steps aside, so that it no longer stands with
    // its Cancel behind those boxes. Its clean-up still runs when the job returns.
    void stepAside();
    // The editor while it is open (null otherwise).
    [[nodiscard]] manipulate::Editor* openEditor() const;

private:
    void onLoad();
    void onUnload();
    void onQueryUnload(bool& keep);
    void onStartTimer();
    void onDisplayTimer();
    void setJobTools(bool on);
    // The editor's output-settings grid asks for a generic ASCII file.
    [[nodiscard]] bool plainAsciiOutput() const;
    [[nodiscard]] std::vector<std::string> listingFiles() const;
    // The file the editor's job reads first: the data file of the conversion tab, else the first
    // loaded input, else the current LAS file.
    [[nodiscard]] std::string jobFirstInput() const;
    // The new file's name in the save dialog: the first input's, with `extension`; in the
    // input's own folder a name that is not the input's.
    [[nodiscard]] std::string proposedOutputName(const std::string& folder, const std::string& extension) const;
    // Where the save dialog opens with the file browser closed.
    [[nodiscard]] std::string proposedOutputFolder() const;

    core::WindowContext& m_context;
    core::AppState& m_state;
    Toolbar& m_toolbar;
    FileBrowser& m_browser;
    ProcessJobs& m_jobs;
    // Set while the start timer's clean-up closes the window: the close box asks, this does not.
    bool m_closing = false;
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::shell

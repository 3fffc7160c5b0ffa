#include "shell/ProgressWindow.h"

#include "core/FileUtils.h"
#include "core/WindowHelpers.h"
#include "manipulate/Editor.h"
#include "manipulate/InputSlots.h"
#include "manipulate/SettingsGrid.h"
#include "platform/FileDialogs.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"
#include "shell/FileBrowser.h"
#include "shell/OpenWindows.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

namespace corvalet::shell {

namespace {

namespace MsgStyle = platform::MsgStyle;
namespace MsgResult = platform::MsgResult;

constexpr int kEscKey = 27;
// The window's size in twips (500 by 200 pixels at 96 dpi).
constexpr int kProgressWidth = 7500;
constexpr int kProgressHeight = 3000;

// Runs the job; an error it lets escape ends it and is told, so that a job that stopped is never
// taken for one that finished. notify() reaches the user in quiet mode too.
template<class Job> void runTellingErrors(platform::Dialogs& dialogs, Job&& job)
{
    std::string reason;
    try {
        job();
        return;
    } catch (...) {
        reason = platform::describeError(std::current_exception());
    }
    platform::logError("process", "The job stopped: " + reason);
    dialogs.notify(kJobStoppedText + reason, MsgStyle::OkOnly + MsgStyle::Critical, kJobStoppedTitle);
}

} // namespace

int progressPercent(double fraction)
{
    if (!(fraction > 0))
        return 0;
    if (fraction > 1)
        fraction = 1;
    return int(platform::roundHalfEven(fraction * 100.0));
}

ProgressWindow::ProgressWindow(core::WindowContext& context, Toolbar& toolbar, FileBrowser& browser, ProcessJobs& jobs)
    : platform::Window("proc", kProgressCaption), m_context(context), m_state(context.state()), m_toolbar(toolbar),
      m_browser(browser), m_jobs(jobs)
{
    for (platform::Control* control :
         std::initializer_list<platform::Control*>{&procTimer, &timer1, &pbarEL, &procLab, &fLab[0], &fLab[1], &but})
        addControl(*control);
    but.setCaption("&Cancel");
    fLab[0].setCaption(kUsingCaption);
    fLab[1].setCaption(kCreatingCaption);
    setKeyPreview(true);
    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(unload.connect([this] { onUnload(); }));
    m_connections.push_back(queryUnload.connect([this](bool& keep) { onQueryUnload(keep); }));
    m_connections.push_back(procTimer.tick.connect([this] { onStartTimer(); }));
    m_connections.push_back(timer1.tick.connect([this] { onDisplayTimer(); }));
    m_connections.push_back(but.click.connect([this] { cancelRequest(); }));
}

manipulate::Editor* ProgressWindow::openEditor() const
{
    return m_state.mmmOpen ? openWindow<manipulate::Editor>(m_context.host(), "mmm") : nullptr;
}

bool ProgressWindow::plainAsciiOutput() const
{
    manipulate::Editor* editor = openEditor();
    return editor != nullptr &&
           editor->settingsGrid().checkState(manipulate::prdRow::PlainAscii, manipulate::kPrdSettingCol) ==
               platform::CheckState::Checked;
}

std::string ProgressWindow::jobFirstInput() const
{
    manipulate::Editor* editor = openEditor();
    if (editor && editor->tabb().currentTab() == manipulate::editorTab::MakeLas && !m_state.asciiInputFile.empty())
        return m_state.asciiInputFile;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k)
        if (manipulate::slotUsed(m_state, k))
            return m_state.fileInfo[std::size_t(k)].filePath;
    return m_state.currentLASFile;
}

std::string ProgressWindow::proposedOutputName(const std::string& folder, const std::string& extension) const
{
    const std::string input = jobFirstInput();
    if (input.empty())
        return core::changeExtension(core::fileNameOfPath(m_state.outputFile), extension);
    const std::string name = core::fileNameOfPath(core::changeExtension(input, extension));
    // The name of an input in the input's own folder would be refused: a new name is offered.
    std::vector<std::string> inputs{input, m_state.asciiInputFile};
    for (int k = 0; k < manipulate::kInputSlotCount; ++k)
        inputs.push_back(m_state.fileInfo[std::size_t(k)].filePath);
    const std::string proposed = core::addBackslash(folder) + name;
    for (const std::string& taken : inputs)
        if (!taken.empty() && core::sameFile(taken, proposed))
            return std::filesystem::path(name).stem().string() + "-new." + extension;
    return name;
}

std::string ProgressWindow::proposedOutputFolder() const
{
    // The folder of the last new file while it is there, else the folder of the job's input.
    const std::string last = core::folderOfPath(m_state.outputFile);
    if (!m_state.outputFile.empty() && core::folderExists(last))
        return last;
    const std::string input = core::folderOfPath(jobFirstInput());
    if (core::folderExists(input))
        return input;
    return m_state.outDir;
}

void ProgressWindow::doProcess()
{
    core::AppState& state = m_state;
    if (state.quietMode) {
        runTellingErrors(m_context.dialogs(), [this] { m_jobs.editorJob(); });
        return;
    }
    platform::Dialogs& dialogs = m_context.dialogs();
    // The save dialog offers the new file a name after the job's first input (never the name
    // the last job's file had), in the destination folder the browser shows, else in the
    // folder of the last new file or of the input.
    if (state.mainOpen) {
        // The toolbox's search and replace asks for its own output file: the question is the
        // editor's job's alone, so that one job asks one question.
        if (!state.certifyOpen && state.mmmOpen) {
            const std::string destination = core::addBackslash(m_browser.dir2.path());
            if (core::countSelected(m_browser.file1) > 1) {
                // Each selected file gets its own output name inside the job.
                state.outputFile.clear();
            } else {
                std::string extension = "las";
                std::string folder = destination;
                const std::string answer =
                    platform::getFileName(dialogs, platform::FileMode::SaveLas, extension, kNewLasTitle, folder,
                                          proposedOutputName(destination, "las"), &m_context.pump(), false);
                if (answer.empty())
                    return;
                state.outputFile = answer;
            }
        }
    } else if (!state.certifyOpen && state.mmmOpen) {
        const bool ascii = plainAsciiOutput();
        std::string folder = proposedOutputFolder();
        std::string answer;
        if (ascii) {
            std::string extension = "txt";
            const std::string name = proposedOutputName(folder, extension);
            answer = platform::getFileName(dialogs, platform::FileMode::SaveTyped, extension, kNewAsciiTitle, folder,
                                           name, &m_context.pump(), false);
        } else {
            std::string extension = "las";
            const std::string name = proposedOutputName(folder, extension);
            answer = platform::getFileName(dialogs, platform::FileMode::SaveLas, extension, kNewLasTitle, folder, name,
                                           &m_context.pump(), false);
        }
        if (answer.empty())
            return;
        if (ascii && core::hasLasExtension(answer) &&
            dialogs.msgBox(kLasNameText, MsgStyle::OkCancel + MsgStyle::Information, kLasNameTitle) ==
                MsgResult::Cancel)
            return;
        state.outputFile = answer;
    }

    platform::WindowHost& host = m_context.host();
    host.runModal(*this);
    // A host that let the window go without its start timer (a modal run dismissed at once)
    // still leaves it closed for the next request.
    if (loaded()) {
        m_closing = true;
        host.unload(*this);
    }
}

void ProgressWindow::onLoad()
{
    m_closing = false;
    // A small window in the middle of the working area.
    const platform::Size area = m_context.host().workArea();
    move(std::max(0, (area.width - kProgressWidth) / 2), std::max(0, (area.height - kProgressHeight) / 2),
         kProgressWidth, kProgressHeight);
    procLab.setCaption({});
    fLab[0].setCaption(kUsingCaption);
    fLab[1].setCaption(kCreatingCaption);
    pbarEL.setValue(0);
    procTimer.setInterval(kProgressTimerMs);
    procTimer.setEnabled(true);
    timer1.setInterval(kProgressTimerMs);
    timer1.setEnabled(true);
}

void ProgressWindow::onUnload()
{
    procTimer.setEnabled(false);
    timer1.setEnabled(false);
    m_state.procInFile.clear();
    m_state.procOutFile.clear();
    m_state.progressFraction = 0;
}

void ProgressWindow::onQueryUnload(bool& keep)
{
    if (m_closing)
        return;
    // The close box stops nothing by itself: it asks as Cancel does, and the job, once it sees
    // the flag, ends and the clean-up closes the window.
    cancelRequest();
    keep = true;
}

void ProgressWindow::setJobTools(bool on)
{
    m_toolbar.setEnabled("ID_Process", on);
    m_toolbar.setEnabled("ID_SAVE", on);
}

void ProgressWindow::onStartTimer()
{
    procTimer.setEnabled(false);
    procTimer.setInterval(0);
    setJobTools(false);
    pbarEL.setValue(0);
    // What the last job did no longer stands once the next one runs.
    m_toolbar.status.setCaption({});
    // A Cancel confirmed during an earlier job must not stop this one.
    m_state.userCancelled = false;
    runTellingErrors(m_context.dialogs(), [this] { process(); });
    m_state.userCancelled = false;
    m_state.progressFraction = 0;
    pbarEL.setValue(0);
    if (m_state.mainOpen)
        core::refreshFileList(m_browser.file1);
    setJobTools(true);
    m_state.jobRunning = false;
    core::setMousePointer(m_context.pointer(), core::kPointerDefault);
    m_closing = true;
    m_context.host().unload(*this);
}

void ProgressWindow::stepAside()
{
    if (loaded() && isVisible())
        m_context.host().hide(*this);
}

void ProgressWindow::onDisplayTimer()
{
    float& fraction = m_state.progressFraction;
    if (fraction > 1)
        fraction = 1;
    if (fraction < 0)
        fraction = 0;
    pbarEL.setValue(progressPercent(fraction));
    procLab.setCaption(m_state.progressText);
    fLab[0].setCaption(m_state.procInFile);
    fLab[1].setCaption(m_state.procOutFile);
}

void ProgressWindow::cancelRequest()
{
    const int answer = m_context.dialogs().msgBox(kCancelProcessText, MsgStyle::OkCancel, kCancelProcessTitle);
    // A declined second confirmation withdraws an earlier one.
    m_state.userCancelled = answer == MsgResult::Ok;
}

void ProgressWindow::keyDown(int& keyCode)
{
    if (keyCode != kEscKey)
        return;
    keyCode = 0;
    cancelRequest();
}

std::vector<std::string> ProgressWindow::listingFiles() const
{
    std::vector<std::string> files;
    if (!m_state.mainOpen) {
        if (!m_state.currentLASFile.empty())
            files.push_back(m_state.currentLASFile);
        return files;
    }
    for (int i = 0; i < m_browser.file1.listCount(); ++i)
        if (m_browser.file1.selected(i))
            files.push_back(m_browser.itemPath(i));
    return files;
}

void ProgressWindow::process()
{
    core::AppState& state = m_state;
    if (state.certifyOpen) {
        if (!state.quietMode)
            m_jobs.batchChecks();
        return;
    }
    if (state.mmmOpen) {
        state.procInFile = state.currentLASFile;
        state.procOutFile = state.outputFile;
        m_jobs.editorJob();
        return;
    }
    if (state.listOpen) {
        // The job saves the listing selection even when no file was collected; then nothing
        // more runs.
        const std::vector<std::string> files = listingFiles();
        const bool goOn = m_jobs.listing(files);
        if (files.empty() || !goOn)
            return;
    }
    if (state.toolsOpen)
        m_jobs.searchReplace();
}

} // namespace corvalet::shell

#include "shell/FileBrowser.h"

#include "core/DocumentOpener.h"
#include "core/FileUtils.h"
#include "core/PlatformExport.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/Steps.h"
#include "platform/Text.h"
#include "shell/FolderPicker.h"
#include "shell/Startup.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <system_error>

namespace corvalet::shell {

namespace fs = std::filesystem;
namespace MsgResult = platform::MsgResult;
namespace MsgStyle = platform::MsgStyle;

namespace {

constexpr int kDeleteKey = 46;
constexpr int kRightButton = 2;

// Folders are kept without a trailing separator (inDir is stored so); a root stays "/".
std::string withoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && core::isPathSeparator(folder.back()))
        folder.pop_back();
    return folder;
}

// A regular file with at least one byte.
bool isNonEmptyFile(const std::string& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return false;
    const auto size = fs::file_size(path, error);
    return !error && size > 0;
}

// The first backup name that is not taken: "x.unixterm.las", then "x.unixterm2.las", ... so an
// earlier backup (the original bytes) is never overwritten.
std::string freeBackupName(const std::string& file)
{
    std::string backup = core::changeExtension(file, "unixterm.las");
    std::error_code error;
    for (int n = 2; fs::exists(backup, error) && n < 1000; ++n)
        backup = core::changeExtension(file, "unixterm" + std::to_string(n) + ".las");
    return backup;
}

// Deletes one file by its exact name (never as a pattern). A folder is not deleted. False when a
// file or folder of that name is still there afterwards.
bool deleteExactly(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status))
        return true;
    if (fs::is_directory(status))
        return false;
    fs::remove(path, error);
    return !error && !fs::exists(fs::symlink_status(path, error));
}

} // namespace

FileBrowser::FileBrowser(core::WindowContext& context, Toolbar& toolbar, const platform::Window& flash,
                         BrowserPeers peers)
    : platform::Window("main", "Select LAS File"), m_context(context), m_toolbar(toolbar), m_flash(flash),
      m_peers(std::move(peers))
{
    for (platform::Control* control : std::initializer_list<platform::Control*>{
             &file1, &dir2, &sfLab, &dfLab, &browse0, &browse1, &newFolder, &seqd, &fSizL, &checkL, &list1})
        addControl(*control);
    file1.setMultiSelect(true);
    file1.setPattern("*.las");
    sfLab.setToolTipText("Source Folder");
    dfLab.setToolTipText("Destination Folder");
    // The folder boxes only show folders; they are chosen through the buttons.
    sfLab.setLocked(true);
    dfLab.setLocked(true);
    browse0.setCaption("Set Source Folder");
    browse1.setCaption("Set Destination Folder");
    newFolder.setCaption("Create New Folder");
    seqd.setCaption("Make Destination Same as Source");
    fSizL.setCaption("Total Selected Bytes");
    checkL.setCaption("File Check Info");

    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(activate.connect([this] { onActivate(); }));
    m_connections.push_back(unload.connect([this] { onUnload(); }));
    m_connections.push_back(file1.mouseUp.connect([this](int button, int shift) { onMouseUp(button, shift); }));
    m_connections.push_back(file1.mouseDown.connect([this](int button, int shift) { onMouseDown(button, shift); }));
    m_connections.push_back(file1.dblClick.connect([this] { onDblClick(); }));
    m_connections.push_back(file1.keyDown.connect([this](int& key, int shift) { onKeyDown(key, shift); }));
    m_connections.push_back(file1.keyUp.connect([this](int key, int shift) { onKeyUp(key, shift); }));
    // The list's click handler does nothing else: the handler runs on the release of the mouse
    // button or of the key that moved the selection.
    m_connections.push_back(file1.click.connect([this] { m_selectionMoved = true; }));
    m_connections.push_back(file1.pathChange.connect([this] { onPathChange(); }));
    m_connections.push_back(file1.patternChange.connect([this] { onPatternChange(); }));
    m_connections.push_back(dir2.change.connect([this] { onDir2Change(); }));
    m_connections.push_back(browse0.click.connect([this] { onBrowse(0); }));
    m_connections.push_back(browse1.click.connect([this] { onBrowse(1); }));
    m_connections.push_back(sfLab.dblClick.connect([this] { onBrowse(0); }));
    m_connections.push_back(dfLab.dblClick.connect([this] { onBrowse(1); }));
    m_connections.push_back(newFolder.click.connect([this] { onNewFolder(); }));
    m_connections.push_back(seqd.click.connect([this] { onSameAsSource(); }));
}

std::string FileBrowser::itemPath(int i) const
{
    if (i < 0 || i >= file1.listCount())
        return {};
    return core::addBackslash(file1.path()) + file1.list(i);
}

bool FileBrowser::editorOpen() const
{
    return m_context.state().mmmOpen && m_peers.editor;
}

int FileBrowser::editorTab() const
{
    return m_peers.editor ? m_peers.editor->currentTab() : EditorPort::filesTab;
}

void FileBrowser::setEditorTab(int tab)
{
    if (m_peers.editor)
        m_peers.editor->setTab(tab);
}

int FileBrowser::selectedCurrent() const
{
    const int current = file1.listIndex();
    if (current >= 0 && file1.selected(current))
        return current;
    for (int i = 0; i < file1.listCount(); ++i)
        if (file1.selected(i))
            return i;
    return -1;
}

void FileBrowser::placeAtLeftEdge()
{
    move(0, 0, m_flash.width(), m_context.host().workArea().height);
}

// ---------------------------------------------------------------- life cycle

void FileBrowser::onLoad()
{
    core::AppState& state = m_context.state();
    // Each step on its own: a failing one is logged and skipped, and the next still runs.
    const auto step = [](const std::function<void()>& body) { platform::runStep("fileBrowser.load", body); };
    m_loading = true;
    step([&] {
        dir2.setVisible(false);
        list1.setVisible(false);
        core::FontSettings font;
        if (!state.uiFontName.empty())
            font.name = state.uiFontName;
        if (state.uiFontSize > 0)
            font.size = state.uiFontSize;
        font.bold = state.uiFontBold;
        core::applyFontToControls(*this, font);
        placeAtLeftEdge();
    });
    step([&] {
        m_toolbar.setEnabled("ID_SaveAsFilter", true);
        m_toolbar.setEnabled("ID_MMM", true);
        state.mainOpen = true;
        setKeyPreview(true);
    });
    // Every load starts on the LAS pattern, whatever pattern the list had before.
    step([&] { file1.setPattern("*.las"); });
    m_loading = false;
    step([&] {
        const std::string source = withoutTrailingSeparator(state.inDir);
        // Opened again on the same folder: its files may have changed meanwhile.
        if (file1.path() == source)
            file1.refresh();
        else
            file1.setPath(source);
        sfLab.setText(file1.path());
        if (core::folderExists(state.outDir)) {
            dir2.setPath(withoutTrailingSeparator(state.outDir));
            dfLab.setText(dir2.path());
        }
    });
    step([&] {
        std::string name = core::fileNameOfPath(state.currentLASFile);
        if (name.empty())
            return;
        if (const auto found = core::selectListItemFound(file1, name)) {
            file1.setListIndex(*found);
            m_toolbar.setEnabled("ID_EditLAS", true);
        }
    });
    step([&] { onMouseUp(1, 0); });
}

void FileBrowser::onActivate()
{
    core::refreshFileList(file1);
}

void FileBrowser::onUnload()
{
    m_context.state().mainOpen = false;
    for (const char* id : {"ID_EditLAS", "ID_SaveAsFilter", "ID_MMM"})
        m_toolbar.setEnabled(id, false);
}

// ---------------------------------------------------------------- folders

void FileBrowser::onPathChange()
{
    m_context.state().inDir = file1.path();
    sfLab.setText(file1.path());
    saveSetting(m_context.settings(), key::inDir, file1.path());
}

void FileBrowser::onDir2Change()
{
    m_context.state().outDir = core::addBackslash(dir2.path());
    dfLab.setText(dir2.path());
    saveSetting(m_context.settings(), key::outDir, m_context.state().outDir);
}

void FileBrowser::setFolder(int index, const std::string& folder)
{
    // The change handler runs even when the folder is the one already shown, so a re-chosen
    // folder is re-read and stored like any other.
    if (index == 0) {
        if (file1.path() == folder) {
            core::refreshFileList(file1);
            onPathChange();
        } else {
            file1.setPath(folder);
        }
    } else {
        if (dir2.path() == folder) {
            dir2.refresh();
            onDir2Change();
        } else {
            dir2.setPath(folder);
        }
    }
}

void FileBrowser::onBrowse(int index)
{
    const std::string title = index == 0 ? "Select Source Folder" : "Select Destination Folder";
    const std::string start = index == 0 ? file1.path() : dir2.path();
    const std::string chosen = BrowseForFolder(m_context.dialogs(), title, start);
    if (chosen.empty())
        return;
    setFolder(index, withoutTrailingSeparator(chosen));
}

void FileBrowser::onSameAsSource()
{
    setFolder(1, file1.path());
}

void FileBrowser::onNewFolder()
{
    platform::Dialogs& dialogs = m_context.dialogs();
    // With no destination folder yet the new folder goes into the source folder, and the prompt
    // names the folder it is made in, never an empty one.
    const std::string parent = !dir2.path().empty() ? dir2.path() : file1.path();
    if (parent.empty()) {
        dialogs.msgBox("Choose a destination folder first (Set Destination Folder).", MsgStyle::Exclamation,
                       "Create New Folder");
        return;
    }
    const platform::InputResult answer =
        dialogs.inputBox("Enter new folder name for \n\n" + parent, "Create New Folder", "data");
    if (answer.cancelled || answer.text.empty())
        return;
    std::string name;
    for (char c : answer.text)
        if (c != '"')
            name += c;
    if (name.empty() || !core::isValidFileName(name))
        return;
    const std::string folder = core::addBackslash(parent) + name;
    std::error_code error;
    // A folder that is already there is no new folder: reported like any other failure.
    if (!fs::create_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::file_exists);
    if (error) {
        dialogs.msgBox("Illegal folder name or unable to create the folder \"" + name +
                           "\". Try again. Error was :\n\n" + error.message(),
                       MsgStyle::Critical, "Unable to Create Folder");
        return;
    }
    dir2.setPath(withoutTrailingSeparator(folder));
    dir2.refresh();
}

void FileBrowser::refreshMainFileList(const std::string& path)
{
    const std::string remembered = file1.path();
    try {
        const std::string folder = withoutTrailingSeparator(core::folderOfPath(path));
        if (!core::folderExists(folder)) {
            // Nothing to list there: the list stays on its folder.
            return;
        }
        file1.setPath(folder);
        if (file1.listCount() == 0)
            return;
        const std::string name = core::fileNameOfPath(path);
        file1.userSelect({}, -1);
        for (int i = 0; i < file1.listCount(); ++i) {
            if (platform::equalsNoCase(file1.list(i), name)) {
                file1.userSelect({i}, i);
                file1.setTopIndex(i);
                break;
            }
        }
    } catch (const std::exception& e) {
        platform::logError("refreshMainFileList", "The file list could not be read: " + platform::describeError(e));
        file1.setPath(remembered);
    }
}

// ---------------------------------------------------------------- list events

void FileBrowser::onMouseUp(int, int)
{
    if (!m_context.state().jobRunning)
        fileSelectionChanged();
}

void FileBrowser::onKeyUp(int, int)
{
    if (m_selectionMoved && !m_context.state().jobRunning)
        fileSelectionChanged();
}

void FileBrowser::onMouseDown(int button, int)
{
    if (button == kRightButton && !m_context.state().jobRunning && m_peers.popupFileMenu)
        m_peers.popupFileMenu();
}

void FileBrowser::onDblClick()
{
    if (!m_peers.editor)
        return;
    if (!editorOpen())
        m_peers.editor->show();
    else if (!m_context.state().currentLASFile.empty())
        m_peers.editor->loadIntoNextFreeSlot(m_context.state().currentLASFile);
}

void FileBrowser::onPatternChange()
{
    if (m_loading || !editorOpen())
        return;
    setEditorTab(platform::equalsNoCase(file1.pattern(), "*.las") ? EditorPort::filesTab : EditorPort::makeLasTab);
}

void FileBrowser::onKeyDown(int& keyCode, int)
{
    if (keyCode != kDeleteKey)
        return;
    platform::Dialogs& dialogs = m_context.dialogs();
    const int count = core::countSelected(file1);
    if (count > 0) {
        const std::string text =
            count == 1 ? "Please confirm your wish to delete " + file1.list(selectedCurrent())
                       : "Please confirm your wish to delete these " + std::to_string(count) + " file(s).";
        if (dialogs.msgBox(text, MsgStyle::YesNo + MsgStyle::Question, "Delete File??", MsgResult::No) !=
            MsgResult::Yes)
            return;
        for (int i = 0; i < file1.listCount(); ++i) {
            if (!file1.selected(i))
                continue;
            const std::string path = itemPath(i);
            if (!deleteExactly(path))
                dialogs.msgBox("Unable to delete " + path + ".", MsgStyle::Exclamation, "Can't Delete File!");
        }
    }
    if (m_context.state().mainOpen)
        core::refreshFileList(file1);
    // The files went, and with them the selection: the key's release shows what is left.
    m_selectionMoved = true;
    requestRedrawAll();
}

void FileBrowser::requestRedrawAll()
{
    file1.requestRedraw();
    fSizL.requestRedraw();
    checkL.requestRedraw();
}

// ---------------------------------------------------------------- the selection

void FileBrowser::showCheck(std::string_view text, bool bad)
{
    checkL.setCaption(std::string(text));
    checkL.setBackColor(bad ? kCheckRed : fSizL.backColor());
}

void FileBrowser::fileSelectionChanged()
{
    selectionChanged(true);
}

void FileBrowser::selectionChanged(bool offerRepairs)
{
    core::AppState& state = m_context.state();
    m_lastKind = core::FileKind::Las;
    m_selectionMoved = false;
    try {
        state.inDir = file1.path();
        sfLab.setText(file1.path());
        state.dataMatrix.redim(0, 0);
        const int selected = core::countSelected(file1);
        state.currentLASFile.clear();
        if (selected > 0 && state.certifyOpen) {
            if (m_peers.refreshCertify)
                m_peers.refreshCertify();
        } else if (selected > 1) {
            chooseBatch();
        } else if (selected == 1) {
            chooseOne(itemPath(selectedCurrent()), offerRepairs);
        }
        // The size label follows every selection, also one whose steps ended early: none, a
        // missing file, a repair refused.
        core::showSelectedBytes(file1, fSizL);
        requestRedrawAll();
    } catch (const std::exception& e) {
        // An unexpected failure ends the handler without a message.
        platform::logError("fileBrowser.selectionChanged",
                           "The selected file could not be followed: " + platform::describeError(e));
    }
}

void FileBrowser::chooseBatch()
{
    // A batch: the focus item becomes the current file, but not the first entry.
    if (file1.listIndex() > 0)
        m_context.state().currentLASFile = itemPath(file1.listIndex());
    if (editorOpen() && !(editorTab() == EditorPort::makeLasTab && !platform::equalsNoCase(file1.pattern(), "*.las")))
        setEditorTab(EditorPort::filesTab);
}

void FileBrowser::chooseOne(const std::string& file, bool offerRepairs)
{
    core::AppState& state = m_context.state();
    state.currentLASFile = file;
    saveSetting(m_context.settings(), key::lasFile, file);
    m_toolbar.setEnabled("ID_EditLAS", true);

    if (handToConversionGrid(file))
        return;
    if (!isNonEmptyFile(file)) {
        state.currentLASFile.clear();
        showCheck("File Doesn't Exist", true);
        return;
    }
    // Each file is judged on its own: no label of the previous file stays behind.
    showCheck("", false);
    if (core::hasLasExtension(core::fileNameOfPath(file))) {
        if (!checkLasFile(file, offerRepairs))
            return;
    } else {
        checkOtherFile(file);
    }
    if (state.toolsOpen)
        showInToolbox();
}

bool FileBrowser::handToConversionGrid(const std::string& file)
{
    if (!editorOpen())
        return false;
    core::AppState& state = m_context.state();
    if (editorTab() != EditorPort::makeLasTab || core::sniffLas(file) == -1) {
        setEditorTab(EditorPort::filesTab);
        return false;
    }
    // Not a LAS file: data for the conversion grid.
    if (file == state.asciiInputFile && !state.quietMode &&
        m_context.dialogs().msgBox("Do you want to re-load the file?", MsgStyle::YesNo + MsgStyle::Question,
                                   "Please Confirm") == MsgResult::No)
        return true;
    state.asciiInputFile = file;
    m_peers.editor->loadAsciiToGrid(file);
    return true;
}

bool FileBrowser::checkLasFile(const std::string& file, bool offerRepairs)
{
    core::AppState& state = m_context.state();
    const core::FileKind kind = core::detectFileKind(file, m_context.dialogs());
    m_lastKind = kind;
    const bool bad = kind == core::FileKind::Unusable || kind == core::FileKind::UnixTermination ||
                     kind == core::FileKind::NotBasicLas;
    showCheck(core::fileKindLabel(kind), bad);
    if (kind == core::FileKind::Unusable || kind == core::FileKind::NotBasicLas)
        state.currentLASFile.clear();
    // The offers need the window on screen and the toolbox closed.
    if (!offerRepairs || !isVisible() || state.toolsOpen)
        return true;
    if (kind == core::FileKind::UnixTermination)
        return lineEndRepair(file);
    if (kind == core::FileKind::Ostrelle2x)
        exportRepair(file);
    return true;
}

void FileBrowser::checkOtherFile(const std::string& file)
{
    if (platform::endsWithNoCase(core::fileNameOfPath(file), ".csv"))
        showCheck("CSV File", false);
    if (core::isPrimaryIndexFile(file))
        showCheck("QV ASCII File", false);
}

void FileBrowser::showInToolbox()
{
    core::AppState& state = m_context.state();
    state.viewFile = itemPath(selectedCurrent());
    state.searchFile = state.viewFile;
    if (m_peers.showToolboxFile)
        m_peers.showToolboxFile();
}

bool FileBrowser::lineEndRepair(const std::string& file)
{
    core::AppState& state = m_context.state();
    platform::Dialogs& dialogs = m_context.dialogs();
    // Only bare LF line ends are repaired here (also among CR LF ones); a binary file, or one
    // without any bare LF (CR alone), gets no offer, since converting them cannot make it usable.
    const core::LineEnds ends = core::checkLineEnds(file);
    if ((ends != core::LineEnds::BareLf && ends != core::LineEnds::Undetermined) || core::hasLfOnlyLines(file) == 0) {
        state.currentLASFile.clear();
        return true;
    }
    std::string backup;
    const auto notRepaired = [&](const std::string& reason) {
        const std::string text = "Unix repair attempt of " + file + " was NOT successful. Use this file with caution." +
                                 (reason.empty() ? std::string() : "\r\n\r\n" + reason);
        // A failed repair is told in every mode: quiet runs write it to standard error.
        dialogs.notify(text, MsgStyle::Critical, "Caution!");
        state.currentLASFile.clear();
    };
    if (state.quietMode) {
        if (const core::Result repaired = core::convertBareLf(file, file); !repaired) {
            notRepaired(repaired.describe());
            return false;
        }
    } else {
        const int answer = dialogs.msgBox("Unix Termination found. " + file + " is not usable as is. Repair Now? ",
                                          MsgStyle::YesNo + MsgStyle::Critical, "Unix Termination! ", MsgResult::No);
        if (answer != MsgResult::Yes) {
            state.currentLASFile.clear();
            return true;
        }
        backup = freeBackupName(file);
        // The backup appears complete or not at all; the file itself is not touched either way.
        if (const core::Result copied = core::copyFile(file, backup); !copied) {
            notRepaired("The backup " + backup + " could not be made: " + copied.message);
            return true;
        }
        if (const core::Result repaired = core::convertBareLf(file, file); !repaired) {
            // The file kept its bytes (a write-protected one is never replaced), so the backup
            // made for it would only stand beside it as a second copy.
            if (!deleteExactly(backup))
                platform::logError("lineEndRepair", "the unneeded backup " + backup + " could not be deleted");
            notRepaired(repaired.describe());
            return true;
        }
    }
    if (!core::fileExists(file)) {
        state.currentLASFile.clear();
        return true;
    }
    if (!state.quietMode)
        dialogs.msgBox("Unix repair successful. Original file renamed to" + backup, MsgStyle::Information,
                       "Unix Repair Successful");
    // Classified anew, once and without another offer.
    if (state.jobRunning)
        return false;
    selectionChanged(false);
    if (m_lastKind == core::FileKind::UnixTermination) {
        if (!state.quietMode)
            dialogs.msgBox("Unix repair attempt of " + file + " was NOT successful. Use this file with caution.",
                           MsgStyle::Critical, "Caution!");
        state.currentLASFile.clear();
    }
    return false;
}

void FileBrowser::exportRepair(const std::string& file)
{
    core::AppState& state = m_context.state();
    if (state.quietMode)
        return;
    platform::Dialogs& dialogs = m_context.dialogs();
    if (dialogs.msgBox("QV 2.5 LAS found. " + file + " is not usable as is. Repair Now? ",
                       MsgStyle::YesNo + MsgStyle::Critical, "QV 2.5 LAS (Bad LAS, Bad!)",
                       MsgResult::No) != MsgResult::Yes)
        return;
    std::string output = core::addBackslash(state.outDir) + core::fileNameOfPath(file);
    const core::Result result =
        core::repairQV25Las(state, dialogs, file, output, 2, &m_context.pump(), &m_context.pointer());
    // A failure without a message is one the user chose or was already told of.
    if (result.failed() && !result.message.empty())
        dialogs.msgBox("The file was not repaired. " + result.describe(), MsgStyle::Critical, core::repairFailedTitle);
    if (result.ok() && m_toolbar.state("ID_EditAfter") == 1 && !state.quietMode)
        core::DocumentOpener(m_context).open(output);
}

// ---------------------------------------------------------------- command

void registerBrowserCommand(Toolbar& toolbar, core::WindowContext& context, FileBrowser& browser)
{
    toolbar.setHandler("ID_OpenMany", [&context, &browser] {
        platform::WindowHost& host = context.host();
        host.show(browser);
        browser.placeAtLeftEdge();
        host.activate(browser);
    });
}

} // namespace corvalet::shell

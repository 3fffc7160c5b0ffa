/*
 * Implements the actions behind the main window's tools, plus two free helpers: one parses the
 * column-width answer, the other maps a channel-grid row to an input slot. Commands keeps
 * references to the App, Toolbar, FileBrowser and Toolbox. registerAll attaches each action to its
 * tool identifier, and setHooks replaces the hooks and registers again. Windows are looked up on
 * every call through the App's open flags and the window host, so a handler acts on whichever
 * editor or checking window exists at click time. The three menu handlers recompute the Enabled of
 * their items, and each also runs once during registration.
 */
#include "shell/Commands.h"

#include "core/DocumentOpener.h"
#include "core/FileUtils.h"
#include "core/WindowHelpers.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/ConversionGrid.h"
#include "manipulate/Editor.h"
#include "platform/FileDialogs.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "reports/Certify.h"
#include "reports/Toolbox.h"
#include "shell/App.h"
#include "shell/FileBrowser.h"
#include "shell/OpenWindows.h"
#include "shell/ShellServices.h"
#include "shell/Startup.h"

#include <algorithm>
#include <cmath>

namespace corvalet::shell {

namespace {

namespace MsgStyle = platform::MsgStyle;
namespace MsgResult = platform::MsgResult;

// What the conversion grid's tag holds while its channels were typed in, not loaded from a file.
constexpr std::string_view kNewChannels = "New Channels";
// The column width a width not above 0 becomes.
constexpr int kDefaultColumnWidth = 600;

} // namespace

// Blanks are trimmed first, and "Fit" in any case gives the grid's fit width. Otherwise the
// leading number is rounded: "250.6" gives 251, while "0.4" rounds to 0 and "-5" fails the
// positive test, so both become 600. Anything above a million is clamped, so "5e7" gives 1000000.
std::optional<int> columnWidthAnswer(std::string_view answer)
{
    const std::string_view text = platform::trimBlanks(answer);
    if (text.empty())
        return std::nullopt;
    if (platform::equalsNoCase(text, "Fit"))
        return platform::Grid::kFitWidth;
    const double number = platform::leadingNumber(text);
    const long width = std::lround(number);
    // Written as !(number > 0) so that NaN fails too. The check on the rounded width also sends
    // fractions below 0.5 to the default.
    if (!(number > 0) || width <= 0)
        return kDefaultColumnWidth;
    return static_cast<int>(std::min<long>(width, 1000000));
}

// Rows above the first curve row are not channel rows. Below it, every four rows form one slot:
// row 13 gives 13/4 - 2 = 1, and a row past the last slot fails the range check.
int slotOfChannelRow(int row)
{
    if (row < manipulate::srdRow::curve(0))
        return -1;
    const int slot = row / 4 - 2;
    return slot >= 0 && slot < manipulate::kInputSlotCount ? slot : -1;
}

// The default opener asks the App for its context at each call, so it uses whatever context the
// App holds at that moment.
Commands::Commands(App& app, Toolbar& toolbar, FileBrowser& browser, reports::Toolbox& toolbox)
    : m_app(app), m_toolbar(toolbar), m_browser(browser), m_toolbox(toolbox),
      m_openDocument([&app](const std::string& path) { return app.context().openDocument(path); })
{
}

// The open flag is checked before the host is searched for the window named "mmm"; with the flag
// clear the result is null without a search.
manipulate::Editor* Commands::openEditor() const
{
    return m_app.state().mmmOpen ? openWindow<manipulate::Editor>(m_app.context().host(), "mmm") : nullptr;
}

reports::Certify* Commands::openCertify() const
{
    return m_app.state().certifyOpen ? openWindow<reports::Certify>(m_app.context().host(), "certify") : nullptr;
}

// Wraps a copy of the hook. An empty hook registers nothing, so the tool keeps any handler it
// already had, or stays disabled.
void Commands::registerHook(std::string_view id, const std::function<void()>& hook)
{
    // A command another part of the program registered itself is left as it is.
    if (hook)
        m_toolbar.setHandler(id, [hook] { hook(); });
}

// Replacing the hooks registers every command again; a hook that is now empty leaves any earlier
// handler of its tool in place.
void Commands::setHooks(CommandHooks hooks)
{
    m_hooks = std::move(hooks);
    registerAll();
}

void Commands::registerAll()
{
    Toolbar& t = m_toolbar;
    // Opening a file ends, when no other window takes it, in the editor: without one the
    // command would only remember the name.
    if (m_hooks.showEditor)
        t.setHandler("ID_Open", [this] { openLasFile(); });
    registerHook("ID_MMM", m_hooks.showEditor);
    registerHook("ID_prop", m_hooks.showListing);
    registerHook("ID_Certify", m_hooks.showCertify);

    t.setHandler("ID_editLAS", [this] { editLas(); });
    t.setHandler("ID_Size", [this] { columnWidth(); });
    t.setHandler("ID_Font", [this] { gridFont(); });
    // Checked once, at registration: a clipboard or printer that appears later gets no handler
    // until registerAll runs again.
    if (m_app.context().clipboard()) {
        t.setHandler("ID_Cut", [this] { copySelection(); });
        t.setHandler("ID_Copy", [this] { copySelection(); });
        t.setHandler("ID_Paste", [this] { paste(); });
    }
    if (m_app.context().printer())
        t.setHandler("ID_Print", [this] { printResults(); });

    // The editor's commands act only while it is open; their menus say when.
    t.setHandler("ID_SpliceEm", [this] {
        if (manipulate::Editor* editor = openEditor())
            editor->spliceGuess();
    });
    t.setHandler("ID_AddChannel", [this] {
        if (manipulate::Editor* editor = openEditor())
            editor->AddChannel();
    });
    t.setHandler("ID_DeleteChannel", [this] {
        if (manipulate::Editor* editor = openEditor())
            editor->DeleteChannel();
    });
    // Toolbar::menuOpened runs these just before each menu shows, keeping the Enabled of its items
    // current.
    t.setHandler("ID_FileMN", [this] { fileMenuOpened(); });
    t.setHandler("ID_Editmn", [this] { editMenuOpened(); });
    t.setHandler("ID_Toolsmn", [this] { toolsMenuOpened(); });
    // Until a menu has looked, the state of the moment decides.
    fileMenuOpened();
    editMenuOpened();
    toolsMenuOpened();
}

// Routes the chosen file by precedence: the checking window, then the toolbox, then the editor,
// then the listing window, and otherwise the editor is shown. The setting is saved before the
// extension check, so a non-LAS choice is still remembered but goes nowhere.
void Commands::openLasFile()
{
    core::AppState& state = m_app.state();
    core::WindowContext& context = m_app.context();
    std::string extension = "las";
    std::string folder = core::folderOfPath(state.currentLASFile);
    const std::string answer = platform::getFileName(context.dialogs(), 0, extension, kSelectLasTitle, folder,
                                                     state.currentLASFile, &context.pump(), state.quietMode);
    if (answer.empty())
        return;
    saveSetting(m_app.settings(), key::lasFile, answer);
    if (!core::hasLasExtension(answer))
        return;

    // For the checking window, either the browser list is refreshed or the current file is set;
    // then fillCr runs before doProcess.
    if (state.certifyOpen) {
        if (state.mainOpen)
            m_browser.refreshMainFileList(answer);
        else
            state.currentLASFile = answer;
        if (reports::Certify* certify = openCertify())
            certify->fillCr();
        if (m_hooks.doProcess)
            m_hooks.doProcess();
        return;
    }
    // The toolbox takes the file both as its search file and as its view file, and shows its first
    // page of character codes.
    if (state.toolsOpen) {
        state.searchFile = answer;
        state.viewFile = answer;
        m_toolbox.repLab.setCaption(state.searchFile);
        m_toolbox.showAsciiCodes(reports::pageCode::first);
        return;
    }
    // The browser list is refreshed only for a file that exists.
    if (state.mainOpen && core::fileExists(answer)) {
        state.currentLASFile = answer;
        m_browser.refreshMainFileList(answer);
    }
    state.currentLASFile = answer;
    // An open editor loads the file into its next free input slot rather than showing the editor
    // again.
    if (manipulate::Editor* editor = openEditor()) {
        editor->loadIntoNextFreeSlot(state.currentLASFile);
        return;
    }
    if (state.listOpen) {
        if (m_hooks.doProcess)
            m_hooks.doProcess();
        return;
    }
    if (m_hooks.showEditor)
        m_hooks.showEditor();
}

// Paths come from one source only: the browser selection when the browser is open, else the
// editor's current file, else the current LAS file.
void Commands::editLas()
{
    core::AppState& state = m_app.state();
    std::vector<std::string> paths;
    if (state.mainOpen) {
        const platform::FileList& list = m_browser.file1;
        // Asks before opening more than ten selected files; No ends the command, and any other
        // answer goes on.
        if (list.selCount() > 10 && m_app.dialogs().msgBox(kManyFilesText, MsgStyle::YesNo + MsgStyle::Question,
                                                           kManyFilesTitle) == MsgResult::No)
            return;
        for (int i = 0; i < list.listCount(); ++i)
            if (list.selected(i))
                paths.push_back(m_browser.itemPath(i));
    } else if (manipulate::Editor* editor = openEditor()) {
        if (editor->tabb().currentTab() == manipulate::editorTab::MakeLas) {
            // The grid's source file: its tag, else the file last loaded into it.
            std::string source = editor->conversionGrid().tag();
            if (source.empty())
                source = state.asciiInputFile;
            if (source != kNewChannels)
                paths.push_back(source);
        } else {
            // The channel grid's current row chooses the input slot. For example, row 13 is slot 1
            // and opens fileInfo[1]'s path. The current LAS file is used when the row is outside
            // the slots or the slot has no path.
            const int slot = slotOfChannelRow(editor->srd(4).row());
            const std::string& path = slot >= 0 ? state.fileInfo[std::size_t(slot)].filePath : state.currentLASFile;
            paths.push_back(path.empty() ? state.currentLASFile : path);
        }
    } else {
        paths.push_back(state.currentLASFile);
    }
    // Drops every empty path, such as one from a conversion grid with neither a tag nor a
    // remembered input file.
    paths.erase(std::remove(paths.begin(), paths.end(), std::string()), paths.end());
    // A command that finds nothing to open says so rather than doing nothing.
    if (paths.empty()) {
        m_app.dialogs().msgBox(kNothingToEditText, MsgStyle::OkOnly + MsgStyle::Information, kNothingToEditTitle);
        return;
    }
    // A file the desktop cannot open is told of, once for the command, with the offer to choose
    // a program for it.
    core::DocumentOpener opener(m_app.dialogs(), &m_app.context().pump(), m_openDocument);
    for (const std::string& path : paths)
        opener.open(path);
}

// The stored width is reloaded first so the dialog proposes it, shown as "Fit" for the fit width.
// Cancel or an empty answer changes nothing.
void Commands::columnWidth()
{
    core::AppState& state = m_app.state();
    state.gridColWidth = readGridFontWidth(m_app.settings(), state);
    const std::string proposed =
        state.gridColWidth == platform::Grid::kFitWidth ? std::string("Fit") : std::to_string(state.gridColWidth);
    const platform::InputResult answer = m_app.dialogs().inputBox(kColumnWidthPrompt, kColumnWidthTitle, proposed);
    if (answer.cancelled)
        return;
    const std::optional<int> width = columnWidthAnswer(answer.text);
    if (!width)
        return;
    // An open editor applies the width itself.
    if (manipulate::Editor* editor = openEditor()) {
        editor->setGridColWid(*width);
        return;
    }
    // With the editor closed the width is kept for the next time it opens, as the editor would
    // keep it.
    state.gridColWidth = *width;
    saveSetting(m_app.settings(), key::gridFontWidth, std::to_string(*width));
}

// Nothing changes when chooseGridFont returns false. Otherwise the shared font goes to the grids
// and the controls of every loaded window.
void Commands::gridFont()
{
    if (!chooseGridFont(m_app))
        return;
    core::AppState& state = m_app.state();
    const core::FontSettings font = sharedFont(state);
    // Copy: a window's font handler must not disturb the walk.
    const std::vector<platform::Window*> open = m_app.context().host().loadedWindows();
    for (platform::Window* window : open) {
        applyGridFonts(*window, state);
        core::applyFontToControls(*window, font);
    }
}

void Commands::copySelection()
{
    // Cut copies too: the selection stays where it is.
    platform::Clipboard* clipboard = m_app.context().clipboard();
    // Needs both an active grid and a clipboard; without either, nothing happens.
    if (platform::Grid* grid = activeGrid(); grid && clipboard)
        clipboard->setText(grid->clip());
}

// While the editor is open, a paste goes only to its MakeLas conversion grid, and on any other tab
// it does nothing, even when another grid is active. allowStuff(true) runs only when
// pasteClipboardToGrid reports success.
void Commands::paste()
{
    platform::Clipboard* clipboard = m_app.context().clipboard();
    if (!clipboard)
        return;
    if (manipulate::Editor* editor = openEditor()) {
        if (editor->tabb().currentTab() != manipulate::editorTab::MakeLas)
            return;
        manipulate::ConversionTab tab = editor->conversionTab();
        if (manipulate::pasteClipboardToGrid(tab))
            editor->allowStuff(true);
        return;
    }
    // A grid the user cannot edit keeps what it shows.
    if (platform::Grid* grid = activeGrid(); grid && grid->editable())
        grid->setClip(clipboard->text());
}

// Prints from the checking window's current row; without a printer or an open checking window it
// does nothing.
void Commands::printResults()
{
    platform::Printer* printer = m_app.context().printer();
    reports::Certify* certify = openCertify();
    if (printer && certify)
        printCertifyResults(m_app.state(), m_app.dialogs(), *printer, certify->currentRow());
}

// Print is enabled only when the checking window is open and found, and its results have rowUpper
// above 0.
void Commands::fileMenuOpened()
{
    const core::AppState& state = m_app.state();
    m_toolbar.setEnabled("ID_Print",
                         state.certifyOpen && state.certifyResults.rowUpper() > 0 && openCertify() != nullptr);
}

// Add Channel needs a column past 0 in the channel grid. Delete Channel also needs that column's
// Mnem cell to equal kAddedChannel, so only added channels can be deleted.
void Commands::editMenuOpened()
{
    manipulate::Editor* editor = openEditor();
    if (editor) {
        platform::Grid& channels = editor->srd(4);
        const int col = channels.col();
        m_toolbar.setEnabled("ID_AddChannel", col > 0);
        m_toolbar.setEnabled("ID_DeleteChannel",
                             col > 0 && channels.cellData(manipulate::srdRow::Mnem, col) == manipulate::kAddedChannel);
    } else {
        m_toolbar.setEnabled("ID_AddChannel", false);
        m_toolbar.setEnabled("ID_DeleteChannel", false);
    }
    // The clipboard commands act on a grid: without one they would do nothing.
    const platform::Grid* grid = activeGrid();
    m_toolbar.setEnabled("ID_Cut", grid != nullptr);
    m_toolbar.setEnabled("ID_Copy", grid != nullptr);
    // Paste follows the same rule as paste(): with the editor open, only its MakeLas tab
    // qualifies; otherwise there must be an editable active grid.
    m_toolbar.setEnabled("ID_Paste", editor ? editor->tabb().currentTab() == manipulate::editorTab::MakeLas
                                            : grid != nullptr && grid->editable());
}

// Align Channels needs the editor to be open and a file to be in input slot 0.
void Commands::toolsMenuOpened()
{
    manipulate::Editor* editor = openEditor();
    m_toolbar.setEnabled("ID_SpliceEm", editor && !m_app.state().fileInfo[0].filePath.empty());
}

} // namespace corvalet::shell

#pragma once
// The actions behind the main window's tools: opening a LAS file, editing files with their
// associated program, the column width and font of the grids, the clipboard commands on the
// active control, the editor's channel commands and splice guessing, printing the check results,
// and the menus that grey the commands which cannot act at the moment. Every window is found by
// its open flag and its name in the window host, so a command reaches the editor or the checking
// window whoever composed them; a command whose window or job is missing from the program keeps
// no handler and shows disabled.
#include "platform/Grid.h"
#include "shell/CommandTable.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvalet::manipulate {
class Editor;
}
namespace corvalet::reports {
class Certify;
class Toolbox;
} // namespace corvalet::reports

namespace corvalet::shell {

class App;
class FileBrowser;

// The windows and jobs that the commands start, as the window set composes them. An empty hook
// leaves its commands without a handler (visibly disabled).
struct CommandHooks {
    std::function<void()> showEditor;  // "ID_MMM"; "ID_Open" when no other window takes the file
    std::function<void()> showListing; // "ID_prop"
    std::function<void()> showCertify; // "ID_Certify", the file list menu's "&Certify"
    std::function<void()> doProcess;   // "ID_Open" while the checking or the listing window is open
};

// Texts of the commands' own dialogs.
inline constexpr const char* kSelectLasTitle = "Select LAS File";
inline constexpr const char* kColumnWidthTitle = "Enter Column Width";
inline constexpr const char* kColumnWidthPrompt = "Supply a Column width for the grids. 200 or greater is suggested. "
                                                  "Enter 'Fit' to autosize all columns to fits their contents.";
inline constexpr const char* kManyFilesTitle = "Just Wondering...";
inline constexpr const char* kManyFilesText = "You have selected nore than 10 files for editing. Are you sure?";
inline constexpr const char* kNothingToEditTitle = "Edit LAS";
inline constexpr const char* kNothingToEditText =
    "No file to edit: choose a LAS file in the file list (Open Many LAS) or load one into the editor first.";

// The width an answer of the column-width dialog asks for: nullopt for an empty answer, -1 for
// "Fit" in any case, else its leading number, 600 for a number not above 0.
[[nodiscard]] std::optional<int> columnWidthAnswer(std::string_view answer);
// The input slot a row of the new-file channel grid belongs to (rows 8 to 11 slot 0, 12 to 15
// slot 1, …); -1 for the rows above them and for rows past the last slot.
[[nodiscard]] int slotOfChannelRow(int row);

class Commands {
public:
    Commands(App& app, Toolbar& toolbar, FileBrowser& browser, reports::Toolbox& toolbox);
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // Registers every command this class serves, and those of the hooks that are set.
    void registerAll();
    // Sets the hooks and registers their commands again.
    void setHooks(CommandHooks hooks);
    [[nodiscard]] const CommandHooks& hooks() const { return m_hooks; }
    // Opens a document with its associated program (the desktop's opener unless replaced);
    // returns 0 when it was started, else a code platform::openFailureReason explains.
    void setDocumentOpener(std::function<int(const std::string&)> opener) { m_openDocument = std::move(opener); }
    // The main window's active control when it is a grid (null otherwise), asked at each use for
    // as long as the returned connection is kept.
    [[nodiscard]] platform::Connection setActiveGrid(std::function<platform::Grid*()> activeGrid)
    {
        return m_activeGrid.set(std::move(activeGrid));
    }

    // The commands themselves, as the tools run them.
    void openLasFile();
    void editLas();
    void columnWidth();
    void gridFont();
    void copySelection();
    void paste();
    void printResults();
    void fileMenuOpened();
    void editMenuOpened();
    void toolsMenuOpened();

    // The editor and the checking window while they are open; null otherwise.
    [[nodiscard]] manipulate::Editor* openEditor() const;
    [[nodiscard]] reports::Certify* openCertify() const;
    [[nodiscard]] platform::Grid* activeGrid() const
    {
        const auto active = m_activeGrid.current();
        return active ? (*active)() : nullptr;
    }

private:
    void registerHook(std::string_view id, const std::function<void()>& hook);

    App& m_app;
    Toolbar& m_toolbar;
    FileBrowser& m_browser;
    reports::Toolbox& m_toolbox;
    CommandHooks m_hooks;
    platform::Hook<platform::Grid*()> m_activeGrid;
    std::function<int(const std::string&)> m_openDocument;
};

} // namespace corvalet::shell

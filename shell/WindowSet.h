#pragma once
// The program's window models and the wiring between them: the command table's tools, the
// splash panel, the About box, the file browser, the toolbox, the library editor, the listing
// window and the batch checking window, each made over the App's one context, the editor with its
// curve-function dialog, and the preferences window made afresh for each command. The GUI only
// gives them views; a run without Qt drives the same graph through the headless host.
#include "functions/LibraryEditor.h"
#include "reports/Certify.h"
#include "reports/Listing.h"
#include "reports/Toolbox.h"
#include "shell/About.h"
#include "shell/CommandTable.h"
#include "shell/Commands.h"
#include "shell/EditorPort.h"
#include "shell/FileBrowser.h"
#include "shell/FileListMenu.h"
#include "shell/ProgramJobs.h"
#include "shell/ProgressWindow.h"

#include "platform/Clipboard.h"

#include <functional>
#include <memory>

namespace corvalet::manipulate {
class Editor;
}

namespace corvalet::shell {

class App;

class WindowSet {
public:
    explicit WindowSet(App& app);
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;
    ~WindowSet();

    [[nodiscard]] Toolbar& toolbar() { return m_toolbar; }
    [[nodiscard]] SplashPanel& flash() { return m_flash; }
    [[nodiscard]] AboutBox& about() { return m_about; }
    [[nodiscard]] FileBrowser& browser() { return m_browser; }
    [[nodiscard]] reports::Toolbox& toolbox() { return m_tools; }
    [[nodiscard]] functions::LibraryEditor& libraryEditor() { return m_library; }
    [[nodiscard]] reports::Listing& listing() { return m_list; }
    // The batch checking window "certify"; "Certify" shows it.
    [[nodiscard]] reports::Certify& certify() { return m_certify; }
    [[nodiscard]] Commands& commands() { return m_commands; }
    [[nodiscard]] FileListMenu& fileMenu() { return m_fileMenu; }
    // The Manipulate/Combine editor "mmm", made on first use over the run's dialogs then.
    [[nodiscard]] manipulate::Editor& editor();
    // "Manipulate/Combine": shows the editor, which loads the current LAS file into slot 0.
    void showEditor();
    // The progress window "proc" and the jobs it runs.
    [[nodiscard]] ProgressWindow& progress() { return m_proc; }
    [[nodiscard]] ProgramJobs& jobs() { return m_jobs; }

    // Replaces the windows and jobs the commands start: each hook given takes the place of the
    // set's own and enables its commands (the file list menu's "&Certify" too); one left empty
    // keeps the set's own.
    void setCommandHooks(CommandHooks hooks);

    // The editor behind the browser's port (null: none); the browser keeps it in step. The set
    // attaches its own editor when it is made.
    void attachEditor(EditorPort* editor);
    // What the main window around the windows does: `closeMain` closes it (its close runs the
    // exit clean-up), `endProgram` ends the program at once without unloading anything (the
    // About box's "Do Not Accept"). Headless, "E&xit" runs the clean-up and nothing ends. The
    // actions hold for as long as the returned connection is kept (the main window's life).
    [[nodiscard]] platform::Connection setMainWindowActions(std::function<void()> closeMain,
                                                            std::function<void()> endProgram);
    // Shows the preferences window modally over a fresh model; it is gone when this returns.
    void runPreferences();

private:
    void wireToolbar();
    void wireBrowser();
    [[nodiscard]] reports::ToolboxHooks toolboxHooks();
    void wireListing();
    [[nodiscard]] reports::ListingHooks listingHooks();
    void wireCertify();
    [[nodiscard]] reports::CertifyServices certifyServices();
    [[nodiscard]] CommandHooks ownHooks();
    // A window with a job has closed: Process! goes grey unless another one is still open.
    void jobWindowClosed();
    class EditorLink;
    class FunctionDialogLink;

    App& m_app;
    Toolbar m_toolbar;
    SplashPanel m_flash;
    AboutBox m_about;
    FileBrowser m_browser;
    reports::Toolbox m_tools;
    functions::LibraryEditor m_library;
    reports::Listing m_list;
    reports::Certify m_certify;
    Commands m_commands;
    FileListMenu m_fileMenu;
    ProgramJobs m_jobs;
    ProgressWindow m_proc;
    platform::MemoryClipboard m_noClipboard;
    std::unique_ptr<manipulate::Editor> m_editor;
    std::unique_ptr<EditorLink> m_editorLink;
    std::unique_ptr<FunctionDialogLink> m_functionDialog;
    platform::Connection m_listClosed;
    platform::Connection m_certifyClosed;
    platform::Connection m_browserPlace;
    enum class MainWindowAction { Close, EndProgram };
    void mainWindow(MainWindowAction action) const;
    platform::Hook<void(MainWindowAction)> m_mainWindow;
};

} // namespace corvalet::shell

#include "shell/WindowSet.h"

#include "core/WindowHelpers.h"
#include "functions/CountRateCalibration.h"
#include "functions/FunctionDialog.h"
#include "manipulate/AsciiImport.h"
#include "manipulate/Editor.h"
#include "manipulate/FunctionDialogRunner.h"
#include "platform/ProcessRunner.h"
#include "reports/CountRates.h"
#include "shell/App.h"
#include "shell/Preferences.h"
#include "shell/ShellServices.h"
#include "shell/Startup.h"
#include "shell/WindowJobs.h"

namespace corvalet::shell {

// The browser's port onto the set's editor: the editor is made when the browser first asks.
class WindowSet::EditorLink final : public EditorPort {
public:
    explicit EditorLink(WindowSet& set) : m_set(set) { }
    void show() override { m_set.showEditor(); }
    void loadIntoNextFreeSlot(const std::string& path) override { m_set.editor().loadIntoNextFreeSlot(path); }
    [[nodiscard]] int currentTab() const override { return m_set.editor().tabb().currentTab(); }
    void setTab(int tab) override { m_set.editor().tabb().setCurrentTab(tab); }
    void loadAsciiToGrid(const std::string& path) override
    {
        manipulate::Editor& editor = m_set.editor();
        manipulate::ConversionTab tab = editor.conversionTab();
        // The browser hands over a data file: its delimiter is found from its lines.
        std::string delimiter;
        if (manipulate::loadAsciiToGrid(tab, path, delimiter).ok())
            editor.allowStuff(true);
    }

private:
    WindowSet& m_set;
};

// The curve-function dialog behind the editor's channel grid: a fresh dialog for each opening,
// over the run's settings and dialogs, the count-rate tool file the user keeps or the one shipped,
// and the curve ranges read through the analysis loader; shown in the host of the moment, where
// the view layer gives it its view by window name.
class WindowSet::FunctionDialogLink final : public manipulate::FunctionDialogHost {
public:
    explicit FunctionDialogLink(WindowSet& set) : m_set(set) { }
    void runFunctionDialog(int column) override
    {
        App& app = m_set.m_app;
        const functions::FunctionDialogServices services{app.settings(), app.dialogs(),
                                                         functions::countRateToolFile(app.folders()),
                                                         reports::lasCurveRangeReader(analysisContext(app))};
        functions::runFunctionDialog(app.state(), services, functions::hostedPresenter(app.context().host()),
                                     manipulate::functionDialogChannels(m_set.editor().srd(4), column));
    }

private:
    WindowSet& m_set;
};

WindowSet::WindowSet(App& app)
    : m_app(app), m_flash(app.context()),
      m_about(app.context(), app.folders().dataFolder(), [this] { mainWindow(MainWindowAction::EndProgram); }),
      m_browser(app.context(), m_toolbar, m_flash), m_tools(app.context(), toolboxHooks()),
      m_library(
          app.context(), app.folders().userFolderPath(),
          [](const std::string& path) { return platform::shellOpenDoc(path); },
          [this](platform::Window& window) { core::placeAtLayoutSize(window, m_flash); }),
      m_list(app.state(), app.settings(), app.context().dialogs(), app.context().clipboard(), &app.context().pump(),
             listingHooks()),
      m_certify(app.state(), certifyServices()), m_commands(app, m_toolbar, m_browser, m_tools),
      m_fileMenu(app, m_browser), m_jobs(app), m_proc(app.context(), m_toolbar, m_browser, m_jobs),
      m_editorLink(std::make_unique<EditorLink>(*this)), m_functionDialog(std::make_unique<FunctionDialogLink>(*this))
{
    wireToolbar();
    wireBrowser();
    wireListing();
    wireCertify();
}

WindowSet::~WindowSet()
{
    // The host must not keep windows that are about to go. The editor and the checking window
    // close as they would (slots freed, results dropped, tools greyed); the progress window is
    // open only while a job runs, which cannot outlive the program, and is only forgotten, so
    // that no question is asked at exit.
    platform::WindowHost& host = m_app.context().host();
    if (m_editor) {
        if (m_editor->loaded())
            host.unload(*m_editor);
        host.forget(*m_editor);
    }
    if (m_certify.loaded())
        host.unload(m_certify);
    host.forget(m_certify);
    host.forget(m_proc);
}

manipulate::Editor& WindowSet::editor()
{
    if (m_editor)
        return *m_editor;
    core::WindowContext& context = m_app.context();
    manipulate::EditorServices services{context.settings(), context.dialogs(), context.pointer(), context.pump(),
                                        context.clipboard() ? *context.clipboard() : m_noClipboard};
    services.setToolEnabled = [this](std::string_view id, bool on) { m_toolbar.setEnabled(id, on); };
    services.toolState = [this](std::string_view id) { return m_toolbar.state(id); };
    services.setToolState = [this](std::string_view id, int state) { m_toolbar.setState(id, state); };
    services.initForm = [this](platform::Window& window) {
        initFormCommon(window, m_flash, m_app.state(), m_app.context().host());
    };
    services.applyGridFonts = [this](platform::Window& window) { applyGridFonts(window, m_app.state()); };
    services.fileListPattern = [this] { return m_browser.file1.pattern(); };
    services.viewAsLog = [this](const std::string& path) { viewAsLog(m_app.state(), m_app.dialogs(), path); };
    services.functionDialog = m_functionDialog.get();
    m_editor = std::make_unique<manipulate::Editor>(m_app.state(), std::move(services));
    return *m_editor;
}

void WindowSet::showEditor()
{
    m_app.context().host().show(editor());
}

void WindowSet::wireToolbar()
{
    registerBrowserCommand(m_toolbar, m_app.context(), m_browser);
    m_toolbar.setHandler("ID_Toolbox", [this] { m_app.context().host().show(m_tools); });
    m_toolbar.setHandler("ID_CurveLibrary", [this] { m_app.context().host().show(m_library); });
    m_toolbar.setHandler("ID_prop", [this] { m_app.context().host().show(m_list); });
    m_toolbar.setHandler("ID_Preferences", [this] { runPreferences(); });
    // Process! runs the job of the open window through the progress window.
    m_toolbar.setHandler("ID_Process", [this] { m_proc.doProcess(); });
    m_toolbar.setHandler("ID_SAVE", [this] { m_proc.doProcess(); });
    // Until a window that has a job opens there is nothing to process.
    m_toolbar.setEnabled("ID_Process", false);
    m_toolbar.setEnabled("ID_SAVE", false);
    registerToggleSettings(m_toolbar, m_app.settings());
    CommandHooks hooks = ownHooks();
    m_fileMenu.setShowCertify(hooks.showCertify);
    m_commands.setHooks(std::move(hooks));
    registerWindowCommands(m_toolbar, m_app.context(), m_about, m_flash, [this] {
        if (m_mainWindow)
            mainWindow(MainWindowAction::Close);
        else
            m_app.shutdown();
    });
}

CommandHooks WindowSet::ownHooks()
{
    CommandHooks hooks;
    hooks.showEditor = [this] { showEditor(); };
    hooks.showCertify = [this] { m_app.context().host().show(m_certify); };
    hooks.doProcess = [this] { m_proc.doProcess(); };
    return hooks;
}

void WindowSet::jobWindowClosed()
{
    // Once a window with a job has closed Process! has nothing of it to run, so it goes grey
    // unless another window with a job is open.
    const core::AppState& state = m_app.state();
    if (state.toolsOpen || state.mmmOpen || state.certifyOpen || state.listOpen)
        return;
    m_toolbar.setEnabled("ID_Process", false);
    m_toolbar.setEnabled("ID_SAVE", false);
}

void WindowSet::wireListing()
{
    m_listClosed = m_list.unload.connect([this] { jobWindowClosed(); });
}

void WindowSet::wireCertify()
{
    // The checking window's own unload greys the save tool and hands Process! to an open
    // editor; with no other window that has a job it would leave Process! enabled for nothing.
    m_certifyClosed = m_certify.unload.connect([this] { jobWindowClosed(); });
}

reports::CertifyServices WindowSet::certifyServices()
{
    reports::CertifyServices services;
    services.pointer = &m_app.context().pointer();
    services.selectedFiles = [this] { return reports::selectedFilePaths(m_browser.file1); };
    services.setToolEnabled = [this](std::string_view id, bool on) { m_toolbar.setEnabled(id, on); };
    // Like the editor, the checking window leaves the other windows open.
    services.initForm = [this](platform::Window& window) {
        initFormCommon(window, m_flash, m_app.state(), m_app.context().host());
    };
    services.applyGridFonts = [this](platform::Window& window) { applyGridFonts(window, m_app.state()); };
    // The batch is chosen in the file browser: the window offers to show it, as its command does.
    services.showFileBrowser = [this] { m_toolbar.click("ID_OpenMany"); };
    return services;
}

void WindowSet::wireBrowser()
{
    // A file chosen in the browser shows in the open toolbox: its name, and its first page when
    // the byte view is the current tab.
    m_browser.peers().showToolboxFile = [this] { m_tools.showChosenFile(); };
    m_browser.peers().popupFileMenu = [this] { m_fileMenu.popup(); };
    // A new selection while the checking window is open is the next batch: earlier results and
    // the details shown go.
    m_browser.peers().refreshCertify = [this] {
        m_certify.certText().setVisible(false);
        m_certify.fillCr();
    };
    m_browser.peers().editor = m_editorLink.get();
    // The browser takes the splash panel's place at the left edge; when its window is wider than
    // the panel (its layout needs the room), the panel widens to match, and the windows placed
    // beside the panel clear the browser.
    m_browserPlace = m_browser.changed.connect([this] {
        if (m_browser.loaded() && m_browser.left() == 0)
            m_flash.matchWidth(m_browser.width());
    });
}

void WindowSet::setCommandHooks(CommandHooks hooks)
{
    const CommandHooks own = ownHooks();
    for (auto hook :
         {&CommandHooks::showEditor, &CommandHooks::showListing, &CommandHooks::showCertify, &CommandHooks::doProcess})
        if (!(hooks.*hook))
            hooks.*hook = own.*hook;
    m_fileMenu.setShowCertify(hooks.showCertify);
    m_commands.setHooks(std::move(hooks));
}

void WindowSet::attachEditor(EditorPort* editor)
{
    m_browser.peers().editor = editor;
}

platform::Connection WindowSet::setMainWindowActions(std::function<void()> closeMain, std::function<void()> endProgram)
{
    return m_mainWindow.set(
        [closeMain = std::move(closeMain), endProgram = std::move(endProgram)](MainWindowAction action) {
            const std::function<void()>& run = action == MainWindowAction::Close ? closeMain : endProgram;
            if (run)
                run();
        });
}

void WindowSet::mainWindow(MainWindowAction action) const
{
    if (const auto actions = m_mainWindow.current())
        (*actions)(action);
}

void WindowSet::runPreferences()
{
    platform::WindowHost& host = m_app.context().host();
    Preferences prefs(m_app.context());
    host.runModal(prefs);
    // The host must not keep a window that is about to go.
    if (prefs.loaded())
        host.unload(prefs);
    host.forget(prefs);
}

reports::ListingHooks WindowSet::listingHooks()
{
    const reports::ToolboxHooks tools = toolboxHooks();
    return {tools.initForm, tools.applyGridFonts, tools.setJobTools};
}

reports::ToolboxHooks WindowSet::toolboxHooks()
{
    reports::ToolboxHooks hooks;
    hooks.initForm = [this](platform::Window& window) {
        platform::WindowHost& host = m_app.context().host();
        initFormCommon(window, m_flash, m_app.state(), host);
        unloadOtherForms(host, window.name());
    };
    hooks.applyGridFonts = [this](platform::Window& window) { applyGridFonts(window, m_app.state()); };
    hooks.setJobTools = [this](bool on) {
        m_toolbar.setEnabled("ID_Process", on);
        m_toolbar.setEnabled("ID_SAVE", on);
    };
    hooks.startFolder = [this] { return m_app.state().outDir; };
    return hooks;
}

} // namespace corvalet::shell

#include "shell/WindowSet.h"

#include "core/FileUtils.h"
#include "platform/ProcessRunner.h"
#include "shell/App.h"
#include "shell/Preferences.h"
#include "shell/Startup.h"

namespace corvalet::shell {

WindowSet::WindowSet(App& app)
    : m_app(app), m_flash(app.context()), m_about(app.context(), app.folders().dataFolder(),
                                                  [this] {
                                                      if (m_endProgram)
                                                          m_endProgram();
                                                  }),
      m_browser(app.context(), m_toolbar, m_flash), m_tools(app.context(), toolboxHooks()),
      m_library(app.context(), app.folders().userFolderPath(),
                [](const std::string& path) { return platform::shellOpenDoc(path); }),
      m_list(app.state(), app.settings(), app.context().dialogs(), app.context().clipboard(), &app.context().pump(),
             listingHooks()),
      m_commands(app, m_toolbar, m_browser, m_tools), m_fileMenu(app, m_browser)
{
    wireToolbar();
    wireBrowser();
    wireListing();
}

WindowSet::~WindowSet() = default;

void WindowSet::wireToolbar()
{
    registerBrowserCommand(m_toolbar, m_app.context(), m_browser);
    m_toolbar.setHandler("ID_Toolbox", [this] { m_app.context().host().show(m_tools); });
    m_toolbar.setHandler("ID_CurveLibrary", [this] { m_app.context().host().show(m_library); });
    m_toolbar.setHandler("ID_prop", [this] { m_app.context().host().show(m_list); });
    // Process! (the button bar's and the File menu's) runs the jobs of the open windows; it is
    // live only while a window that has a job says so.
    m_toolbar.setHandler("ID_Process", [this] { processOpenWindows(); });
    m_toolbar.setHandler("ID_SAVE", [this] { processOpenWindows(); });
    m_toolbar.setEnabled("ID_Process", false);
    m_toolbar.setEnabled("ID_SAVE", false);
    m_toolbar.setHandler("ID_Preferences", [this] { runPreferences(); });
    registerToggleSettings(m_toolbar, m_app.settings());
    m_commands.registerAll();
    registerWindowCommands(m_toolbar, m_app.context(), m_about, m_flash, [this] {
        if (m_closeMain)
            m_closeMain();
        else
            m_app.shutdown();
    });
}

void WindowSet::wireListing()
{
    // Once the listing window has closed Process! has nothing of it to run, so it goes grey
    // unless another window with a job is open.
    m_listClosed = m_list.unload.connect([this] {
        const core::AppState& state = m_app.state();
        if (state.toolsOpen || state.mmmOpen || state.certifyOpen)
            return;
        m_toolbar.setEnabled("ID_Process", false);
        m_toolbar.setEnabled("ID_SAVE", false);
    });
}

void WindowSet::wireBrowser()
{
    // A file chosen in the browser shows in the open toolbox: its name, and its first page when
    // the byte view is the current tab.
    m_browser.peers().showToolboxFile = [this] { m_tools.showChosenFile(); };
    m_browser.peers().popupFileMenu = [this] { m_fileMenu.popup(); };
}

void WindowSet::setCommandHooks(CommandHooks hooks)
{
    m_fileMenu.setShowCertify(hooks.showCertify);
    m_commands.setHooks(std::move(hooks));
}

void WindowSet::attachEditor(EditorPort* editor)
{
    m_browser.peers().editor = editor;
}

void WindowSet::setMainWindowActions(std::function<void()> closeMain, std::function<void()> endProgram)
{
    m_closeMain = std::move(closeMain);
    m_endProgram = std::move(endProgram);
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

void WindowSet::processOpenWindows()
{
    core::AppState& state = m_app.state();
    state.userCancelled = false;
    const bool wasLive = m_toolbar.enabled("ID_Process") || m_toolbar.enabled("ID_SAVE");
    m_toolbar.setEnabled("ID_Process", false);
    m_toolbar.setEnabled("ID_SAVE", false);
    // The jobs yield to the event loop, so that closing a window stops its job.
    reports::JobPacer pacer(state, [this] { m_app.context().pump().doEvents(); });
    if (state.listOpen)
        (void)runListingJob(pacer);
    if (state.toolsOpen)
        (void)m_tools.goSearRep();
    state.userCancelled = false;
    state.jobRunning = false;
    // Live again for the next run, unless the window whose job it was has gone meanwhile.
    const bool again = wasLive && (state.listOpen || state.toolsOpen);
    m_toolbar.setEnabled("ID_Process", again);
    m_toolbar.setEnabled("ID_SAVE", again);
}

std::vector<std::string> WindowSet::filesToList() const
{
    const core::AppState& state = m_app.state();
    std::vector<std::string> files;
    if (!state.mainOpen) {
        if (!state.currentLASFile.empty())
            files.push_back(state.currentLASFile);
        return files;
    }
    for (int i = 0; i < m_browser.file1.listCount(); ++i)
        if (m_browser.file1.selected(i))
            files.push_back(m_browser.itemPath(i));
    return files;
}

platform::Result WindowSet::runListingJob(reports::JobPacer& pacer)
{
    core::WindowContext& context = m_app.context();
    std::filesystem::path temp = m_app.folders().userFolderPath();
    std::error_code ec;
    if (temp.empty() || !std::filesystem::is_directory(temp, ec))
        temp.clear();
    const reports::ListingJob job{m_app.state(),
                                  context.dialogs(),
                                  m_app.settings(),
                                  pacer,
                                  temp,
                                  {},
                                  &context.pump(),
                                  &context.pointer(),
                                  m_toolbar.state("ID_EditAfter") == 1,
                                  [](const std::string& path) { (void)platform::shellOpenDoc(path); }};
    return reports::runListingJob(m_list, filesToList(), job);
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

#include "gui/MainWindowSetup.h"

#include "gui/AboutView.h"
#include "gui/BindingSupport.h"
#include "gui/CertifyView.h"
#include "gui/FileBrowserView.h"
#include "gui/FileListMenuView.h"
#include "gui/FunctionDialogView.h"
#include "gui/LibraryEditorView.h"
#include "gui/ListingView.h"
#include "gui/PreferencesView.h"
#include "gui/ProgressView.h"
#include "gui/QtWindowHost.h"
#include "gui/SplashView.h"
#include "gui/ToolboxView.h"
#include "gui/editor/EditorView.h"
#include "shell/Preferences.h"

#include "core/SettingsKeys.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace corvalet::gui {

namespace {

// A view factory for windows of one model type.
template<class Model, class View> std::function<QWidget*(platform::Window&)> viewOf()
{
    return [](platform::Window& window) -> QWidget* {
        auto* model = dynamic_cast<Model*>(&window);
        return model ? static_cast<QWidget*>(new View(*model)) : new QWidget;
    };
}

} // namespace

void registerProgramViews(QtWindowHost& host)
{
    host.registerViewKind("intro", viewOf<shell::AboutBox, AboutView>());
    host.registerViewKind("main", viewOf<shell::FileBrowser, FileBrowserView>());
    host.registerViewKind("tools", viewOf<reports::Toolbox, ToolboxView>());
    host.registerViewKind("curvLib", viewOf<functions::LibraryEditor, LibraryEditorView>());
    host.registerViewKind("prefs", viewOf<shell::Preferences, PreferencesView>());
    host.registerViewKind("list", viewOf<reports::Listing, ListingView>());
    host.registerViewKind("certify", viewOf<reports::Certify, CertifyView>());
    host.registerViewKind("proc", viewOf<shell::ProgressWindow, ProgressView>());
    host.registerViewKind("mmm", viewOf<manipulate::Editor, EditorView>());
    host.registerViewKind("func", viewOf<functions::FunctionDialog, FunctionDialogView>());
}

Desktop::Desktop(shell::Services services, std::function<void()> endProgram)
    : m_app(std::move(services)), m_window(m_app.windows().toolbar())
{
    m_app.context().setHost(&m_window.host());
    registerProgramViews(m_window.host());
    windows().flash().setFontProbe(&SplashView::suppliedFamily);
    // The models outlive the main window: what they ask of it ends with this object, before the
    // window goes.
    m_connections.push_back(windows().setMainWindowActions([this] { m_window.close(); }, std::move(endProgram)));
    m_window.setCloseHandler([this] {
        savePlace();
        m_app.shutdown();
    });
    m_connections.push_back(windows().commands().setActiveGrid([this] { return m_window.activeGrid(); }));
    m_connections.push_back(windows().fileMenu().popupRequested.connect(
        [this] { showFileListMenu(windows().fileMenu(), &m_window, QCursor::pos()); }));
}

Desktop::~Desktop()
{
    // The views go with the main window; the models stay a moment longer and must not reach
    // its host, or the window, any more.
    m_connections.clear();
    m_app.context().setHost(nullptr);
}

shell::StartupResult Desktop::start(const std::vector<std::string>& arguments)
{
    shell::StartupResult result = m_app.start(arguments);
    if (result.mode != shell::StartMode::Failed)
        m_window.setWindowTitle(toQt(result.caption));
    return result;
}

void Desktop::show(const shell::StartupResult& result)
{
    if (result.windowState == platform::WindowState::Minimized) {
        m_window.showMinimized();
        return;
    }
    // Where the user left the window last time; the first time it fills the screen.
    const std::optional<SavedPlace> place = savedPlace();
    if (place && !place->maximized) {
        m_window.setGeometry(place->rect);
        m_window.show();
    } else {
        if (place)
            m_window.setGeometry(place->rect); // its size when it is made normal again
        m_window.showMaximized();
    }
    if (result.showSplash)
        m_window.showSplash(flash());
}

std::optional<Desktop::SavedPlace> Desktop::savedPlace()
{
    const std::string text =
        m_app.settings().getSetting(core::settingsApplication, core::settingsSection, core::key::mainWindowPlace);
    const QStringList fields = toQt(text).split(QLatin1Char('|'));
    if (fields.size() != 5)
        return std::nullopt;
    int v[5] = {};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = fields[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect rect(v[0], v[1], v[2], v[3]);
    // A place off every screen (a screen since removed) or too small to use is not taken.
    if (rect.width() < 200 || rect.height() < 150)
        return std::nullopt;
    bool seen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        seen = seen || screen->availableGeometry().intersected(rect).width() >= 100;
    if (!seen)
        return std::nullopt;
    return SavedPlace{rect, v[4] != 0};
}

void Desktop::savePlace()
{
    if (m_window.isMinimized() || !m_window.isVisible())
        return;
    const QRect rect = m_window.normalGeometry().isValid() ? m_window.normalGeometry() : m_window.geometry();
    const QString text = QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(rect.x())
                             .arg(rect.y())
                             .arg(rect.width())
                             .arg(rect.height())
                             .arg(m_window.isMaximized() ? 1 : 0);
    m_app.settings().saveSetting(core::settingsApplication, core::settingsSection, core::key::mainWindowPlace,
                                 fromQt(text));
}

} // namespace corvalet::gui

#include "gui/MainWindow.h"

#include "gui/BindingSupport.h"
#include "gui/ChildMenus.h"
#include "gui/ControlBinders.h"
#include "gui/GridView.h"
#include "gui/QtWindowHost.h"
#include "gui/SplashView.h"
#include "gui/ToolIcons.h"
#include "platform/Text.h"
#include "shell/About.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace corvalet::gui {

MainWindow::MainWindow(shell::Toolbar& toolbar, QWidget* parent)
    : QMainWindow(parent), m_toolbar(toolbar), m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mdi"));
    setWindowTitle(toQt(std::string(shell::applicationTitle)));
    setWindowIcon(SplashView::programIcon());
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    m_host = new QtWindowHost(m_mdiArea, this);
    m_mdiArea->viewport()->installEventFilter(this);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    // What the last job did stays in the status bar; the tip of a tool under the pointer stands
    // over it for a moment.
    m_jobStatus = new QLabel(statusBar());
    m_jobStatus->setObjectName(QStringLiteral("jobStatus"));
    statusBar()->addWidget(m_jobStatus, 1);
    m_statusChanged =
        toolbar.status.changed.connect([this] { m_jobStatus->setText(toQt(m_toolbar.status.caption())); });
    buildActions();
    buildMenus();
    buildToolBar();
    bindStandardKeys();
    bindWindowKeys();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::showChildMenus);
    resize(defaultSize());
    // The Edit menu's commands act on the grid the user worked in last. A click on a tool or a
    // menu leaves the focus where it is; a focus lost to no widget at all (another program)
    // keeps the grid.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            return;
        GridView* grid = nullptr;
        for (QWidget* w = now; w && !grid; w = w->parentWidget())
            grid = qobject_cast<GridView*>(w);
        m_activeGrid = grid;
    });
}

platform::Grid* MainWindow::activeGrid() const
{
    return m_activeGrid ? &m_activeGrid->grid() : nullptr;
}

MainWindow::~MainWindow()
{
    // The menus go before the MDI area stops telling which child is active.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    if (m_menuWindow)
        m_menuWindow->removeEventFilter(this);
    m_mdiArea->viewport()->removeEventFilter(this);
}

void MainWindow::buildActions()
{
    for (const auto& def : shell::toolDefinitions()) {
        platform::Tool* tool = m_toolbar.tool(def.id);
        auto* action = new QAction(this);
        action->setObjectName(toQt(std::string(def.id)));
        action->setCheckable(def.twoState);
        action->setIcon(toolIcon(def.id));
        // The status bar shows the longer description where there is one, else the tip.
        action->setStatusTip(
            withoutAccessKeys(toQt(std::string(def.description.empty() ? def.toolTip : def.description))));
        new ToolBinder(action, *tool, m_toolbar.tools());
        m_actions.emplace(platform::toLower(def.id), action);
    }
}

void MainWindow::bindStandardKeys()
{
    // The keys every desktop program answers to, on the tools that stand for them; the menus show
    // them beside the captions. The window holds the actions too, so that a key works while a
    // child window's menus stand in place of the main window's.
    const std::pair<std::string_view, QKeySequence> keys[] = {
        {"ID_Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"ID_Exit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& [id, key] : keys) {
        if (QAction* a = action(id)) {
            a->setShortcut(key);
            addAction(a);
        }
    }
    // Process! stands twice, in the File menu and on the button bar, and a window may enable one
    // without the other: F5 goes to the menu's while that one can run, else to the bar's, never
    // to both (two enabled actions with one key would leave the key to neither).
    QAction* menuProcess = action("ID_Save");
    QAction* barProcess = action("ID_Process");
    if (menuProcess && barProcess) {
        addAction(menuProcess);
        addAction(barProcess);
        const auto placeProcessKey = [menuProcess, barProcess] {
            const QKeySequence key(Qt::Key_F5);
            const bool onMenu = menuProcess->isEnabled() || !barProcess->isEnabled();
            QAction* holder = onMenu ? menuProcess : barProcess;
            QAction* other = onMenu ? barProcess : menuProcess;
            if (!other->shortcut().isEmpty())
                other->setShortcut({});
            if (holder->shortcut() != key)
                holder->setShortcut(key);
        };
        connect(menuProcess, &QAction::enabledChanged, this, placeProcessKey);
        connect(barProcess, &QAction::enabledChanged, this, placeProcessKey);
        placeProcessKey();
    }
}

void MainWindow::bindWindowKeys()
{
    // Ctrl+Tab and Ctrl+Shift+Tab (and Ctrl+F6) go to the next and the previous child window,
    // from whatever control has the focus: a window-wide shortcut answers before a grid or a
    // tab control takes the key for itself.
    const std::pair<int, QList<QKeySequence>> keys[] = {
        {1, {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_F6)}},
        {-1,
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)}},
    };
    for (const auto& [step, sequences] : keys) {
        auto* next = new QAction(this);
        next->setObjectName(step > 0 ? QStringLiteral("nextWindow") : QStringLiteral("previousWindow"));
        next->setShortcuts(sequences);
        next->setShortcutContext(Qt::WindowShortcut);
        connect(next, &QAction::triggered, this, [this, step = step] { activateNextChild(step); });
        addAction(next);
    }
}

void MainWindow::activateNextChild(int step)
{
    // The windows in the order they opened; the splash panel is no window to go to.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* child : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (child->isVisible() && !(child->windowFlags() & Qt::FramelessWindowHint))
            windows << child;
    if (windows.isEmpty())
        return;
    const qsizetype at = windows.indexOf(m_mdiArea->activeSubWindow());
    const qsizetype count = windows.size();
    const qsizetype to = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    QMdiSubWindow* target = windows[to];
    m_mdiArea->setActiveSubWindow(target);
    // The focus goes into the window, to the control that had it there last.
    if (!target->isAncestorOf(QApplication::focusWidget())) {
        QWidget* inside = target->widget() ? target->widget()->focusWidget() : nullptr;
        if (inside)
            inside->setFocus(Qt::TabFocusReason);
        else if (target->widget())
            target->widget()->setFocus(Qt::TabFocusReason);
    }
}

void MainWindow::bindCloseKeys(QMdiSubWindow* child)
{
    // Every child window has the Close of its system menu on Ctrl+W and Ctrl+F4, where the menu
    // shows them. They answer while the focus is in that window, the active one, and never
    // while it is in another: two windows that both heard the key would leave it to neither. The
    // splash panel at the left edge is no window to close.
    QMenu* menu = child->systemMenu();
    if (!menu)
        return;
    const QList<QKeySequence> platformClose = QKeySequence::keyBindings(QKeySequence::Close);
    const QList<QKeySequence> closeKeys{QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)};
    const bool panel = child->windowFlags() & Qt::FramelessWindowHint;
    for (QAction* a : menu->actions()) {
        if (a->shortcuts().isEmpty() || (a->shortcuts() != platformClose && a->shortcuts() != closeKeys))
            continue;
        a->setShortcuts(panel ? QList<QKeySequence>{} : closeKeys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
}

QAction* MainWindow::action(std::string_view id) const
{
    auto it = m_actions.find(platform::toLower(id));
    return it == m_actions.end() ? nullptr : it->second;
}

void MainWindow::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    menuBar()->setAccessibleName(toQt(std::string(shell::kMenuBarName)));
    for (const auto& def : shell::menuDefinitions()) {
        QMenu* menu = menuBar()->addMenu(toQt(std::string(def.caption)));
        menu->setObjectName(toQt(std::string(def.id)));
        for (std::string_view item : def.items) {
            if (item.empty())
                menu->addSeparator();
            else if (QAction* a = action(item))
                menu->addAction(a);
        }
        const std::string id(def.id);
        connect(menu, &QMenu::aboutToShow, this, [this, id] { m_toolbar.menuOpened(id); });
        m_mainMenus.push_back(menu->menuAction());
    }
}

namespace {

// A menu caption as the user reads it: without its access-key marks, in any case.
QString plainCaption(const QString& caption)
{
    return QString(caption).remove(QLatin1Char('&')).toLower();
}

} // namespace

void MainWindow::showChildMenus(QMdiSubWindow* active)
{
    for (const QPointer<QAction>& shown : m_childMenus)
        if (shown)
            menuBar()->removeAction(shown);
    m_childMenus.clear();
    if (m_menuWindow)
        m_menuWindow->removeEventFilter(this);
    const auto* child = active ? dynamic_cast<const ChildMenus*>(active->widget()) : nullptr;
    // A child window that closes or hides takes its menus along, even when no other window
    // becomes active after it.
    m_menuWindow = child ? active : nullptr;
    if (m_menuWindow)
        m_menuWindow->installEventFilter(this);
    const QList<QMenu*> menus = child ? child->childMenus() : QList<QMenu*>{};
    QStringList captions;
    for (const QMenu* menu : menus)
        captions << plainCaption(menu->title());
    QAction* before = nullptr;
    for (QAction* own : m_mainMenus) {
        if (!own)
            continue;
        const bool replaced = captions.contains(plainCaption(own->text()));
        own->setVisible(!replaced);
        if (!replaced && !before)
            before = own;
    }
    for (QMenu* menu : menus) {
        menuBar()->insertAction(before, menu->menuAction());
        m_childMenus.emplace_back(menu->menuAction());
    }
}

void MainWindow::buildToolBar()
{
    m_toolBar = addToolBar(toQt(std::string(shell::kToolBarName)));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    // A picture for every tool, its caption under it.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    for (std::string_view item : shell::toolBarItems()) {
        if (item.empty())
            m_toolBar->addSeparator();
        else if (QAction* a = action(item))
            m_toolBar->addAction(a);
    }
}

void MainWindow::showSplash(shell::SplashPanel& flash)
{
    m_flash = &flash;
    const double dpi = m_mdiArea->logicalDpiX();
    const auto twips = [dpi](int px) { return int(std::lround(px * 1440.0 / dpi)); };
    const QFontMetrics title(SplashView::titleFont(flash));
    // The label's own margin of a few pixels counts into its width, as it would on screen.
    flash.setContentSizes(twips(title.horizontalAdvance(toQt(flash.lblTitle.caption())) + 8),
                          twips(SplashView::kPictureSide), twips(SplashView::kPictureSide));
    const QIcon icon = windowIcon();
    m_host->registerView(flash, [&flash, icon] {
        auto* view = new SplashView(flash);
        view->setWindowIcon(icon);
        return view;
    });
    m_host->show(flash);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(m_host->frameOf(flash))) {
        // A panel, not a window: no title bar, no frame to drag or close it by.
        const QRect place = frame->geometry();
        frame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        bindCloseKeys(frame);
        frame->setWindowIcon(icon);
        frame->setGeometry(place);
        frame->show();
    }
    flash.fitToWorkArea();
}

void MainWindow::changeEvent(QEvent* event)
{
    // Whatever else happened, the button bar is there when the main window is active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_toolBar)
        m_toolBar->setVisible(true);
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is never refused.
    if (m_onClose)
        m_onClose();
    event->accept();
}

bool MainWindow::eventFilter(QObject* object, QEvent* event)
{
    // A child window is polished before it first shows: its close keys are set then.
    if (object == m_mdiArea->viewport() && event->type() == QEvent::ChildPolished)
        if (auto* child = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
            bindCloseKeys(child);
    if (object == m_mdiArea->viewport() && event->type() == QEvent::Resize && m_flash && m_flash->loaded())
        m_flash->fitToWorkArea();
    if (object == m_menuWindow && event->type() == QEvent::Hide) {
        // Looked at once the hide is over: a window that changes its state hides and shows again.
        QTimer::singleShot(0, this, [this] {
            QMdiSubWindow* active = m_mdiArea->activeSubWindow();
            showChildMenus(active && active->isVisible() ? active : nullptr);
        });
    }
    return QMainWindow::eventFilter(object, event);
}

} // namespace corvalet::gui

#pragma once
// The main window "mdi": the menus and the button bar built from the command table, a status
// bar that shows the tool under the pointer, and the MDI area every other window opens in, with
// the splash panel down its left side.
#include "shell/CommandTable.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace corvalet::platform {
class Grid;
}
namespace corvalet::shell {
class SplashPanel;
}

namespace corvalet::gui {

class GridView;
class QtWindowHost;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(shell::Toolbar& toolbar, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The size the window takes when it is not maximised: room for the file browser beside the
    // splash panel and a window to their right.
    [[nodiscard]] static QSize defaultSize() { return {1024, 768}; }

    [[nodiscard]] QMdiArea* mdiArea() const { return m_mdiArea; }
    [[nodiscard]] QToolBar* toolBar() const { return m_toolBar; }
    // The status bar's line of what the last job did.
    [[nodiscard]] QLabel* jobStatus() const { return m_jobStatus; }
    [[nodiscard]] QtWindowHost& host() const { return *m_host; }
    // The action of a tool (identifier in any case); null for an unknown one.
    [[nodiscard]] QAction* action(std::string_view id) const;

    // Shows the splash panel at the left edge of the MDI area, as high as the area, and keeps
    // it so when the area changes size.
    void showSplash(shell::SplashPanel& flash);
    // The active control when it is a grid: the grid that last had the focus, as long as the
    // focus has not moved to another kind of control since; null otherwise.
    [[nodiscard]] platform::Grid* activeGrid() const;
    // Runs when the main window closes (the program's exit clean-up).
    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void bindStandardKeys();
    void bindCloseKeys(QMdiSubWindow* child);
    void bindWindowKeys();
    // Activates the child window `step` places after the active one (-1: before it), round.
    void activateNextChild(int step);
    // The menus of the active child window (see ChildMenus) in the menu bar, in place of the
    // main window's menus of the same captions; without one, the main window's own menus.
    void showChildMenus(QMdiSubWindow* active);

    shell::Toolbar& m_toolbar;
    QMdiArea* m_mdiArea;
    QToolBar* m_toolBar = nullptr;
    QtWindowHost* m_host;
    std::unordered_map<std::string, QAction*> m_actions; // by lower-case identifier
    std::vector<QPointer<QAction>> m_mainMenus;          // the menu bar's own entries, in order
    std::vector<QPointer<QAction>> m_childMenus;         // a child window's entries shown now
    // The child window they belong to. Held as a widget: it is compared while it is being
    // destroyed, when it is no child window any more.
    QPointer<QWidget> m_menuWindow;
    shell::SplashPanel* m_flash = nullptr;
    QPointer<GridView> m_activeGrid;
    std::function<void()> m_onClose;
    QLabel* m_jobStatus = nullptr;
    platform::Connection m_statusChanged;
};

} // namespace corvalet::gui

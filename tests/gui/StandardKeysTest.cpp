// The keys a desktop user expects of the main window, pressed on the program as main() composes
// it: Ctrl+O, Ctrl+Q and F5 on the menu items they stand for (the captions as they were),
// Ctrl+W and Ctrl+F4 closing the active child window, the editor's first tab reached by an access
// key no menu claims, and tips without access-key marks.
#include "ScriptedDesktop.h"

#include "gui/BindingSupport.h"
#include "gui/GridView.h"
#include "gui/QtWindowHost.h"
#include "gui/editor/EditorView.h"
#include "manipulate/Editor.h"
#include "shell/CommandTable.h"
#include "shell/Commands.h"
#include "shell/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include <set>
#include <string>

using namespace corvalet;

namespace {

// Menus sit on the menu bar as actions, so the search scans those and matches each menu's object
// name; it returns null if none matches.
QMenu* menuOf(gui::MainWindow& window, const QString& objectName)
{
    for (QAction* entry : window.menuBar()->actions())
        if (entry->menu() && entry->menu()->objectName() == objectName)
            return entry->menu();
    return nullptr;
}

// Events are pumped after the key so that the shortcut and the slots it triggers have run before
// the caller checks.
void press(gui::MainWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&window, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

} // namespace

TEST(StandardKeys, TheFileMenuShowsCtrlOCtrlQAndF5BesideItsCaptionsAndTheKeysRunThem)
{
    guitest::ScriptedDesktop bench;
    gui::MainWindow& window = bench.desktop.window();
    QMenu* file = menuOf(window, QStringLiteral("ID_FileMN"));
    ASSERT_NE(file, nullptr);
    const struct {
        const char* id;
        const char* caption;
        QKeySequence key;
    } keys[] = {
        {"ID_Open", "&Open LAS", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"ID_Save", "&Process!", QKeySequence(Qt::Key_F5)},
        {"ID_Exit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.id);
        QAction* action = window.action(k.id);
        ASSERT_NE(action, nullptr);
        // The caption keeps its `&` access-key mark exactly.
        EXPECT_EQ(action->text(), QString::fromLatin1(k.caption));
        EXPECT_EQ(action->shortcut(), k.key);
        EXPECT_TRUE(file->actions().contains(action));
    }

    // Ctrl+O asks for the LAS file to open.
    bench.dialogs.cancelFile();
    press(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(bench.dialogs.titles(), std::vector<std::string>{shell::kSelectLasTitle});

    // F5 runs Process! of the open editor: it asks where the new file goes.
    bench.desktop.window().action("ID_MMM")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(bench.state().mmmOpen);
    ASSERT_TRUE(window.action("ID_Save")->isEnabled());
    // The log is cleared so that it holds only the dialog the next key asks for.
    bench.dialogs.clearCalls();
    bench.dialogs.cancelFile();
    press(window, Qt::Key_F5);
    EXPECT_EQ(bench.dialogs.titles(), std::vector<std::string>{shell::kNewLasTitle});
    // With the menu's Process! greyed and the bar's enabled (the checking window closed over the
    // editor leaves them so), F5 is the bar's.
    bench.desktop.toolbar().setEnabled("ID_SAVE", false);
    ASSERT_TRUE(window.action("ID_Process")->isEnabled());
    EXPECT_EQ(window.action("ID_Process")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(window.action("ID_Save")->shortcut().isEmpty());
    bench.dialogs.clearCalls();
    bench.dialogs.cancelFile();
    press(window, Qt::Key_F5);
    EXPECT_EQ(bench.dialogs.titles(), std::vector<std::string>{shell::kNewLasTitle});
    bench.desktop.toolbar().setEnabled("ID_SAVE", true);
    EXPECT_EQ(window.action("ID_Save")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(window.action("ID_Process")->shortcut().isEmpty());

    // Ctrl+Q ends the program as Exit does.
    ASSERT_TRUE(window.isVisible());
    press(window, Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q hides the main window, as Exit does.
    EXPECT_FALSE(window.isVisible());
}

TEST(StandardKeys, CtrlWAndCtrlF4CloseTheActiveChildWindow)
{
    guitest::ScriptedDesktop bench;
    gui::MainWindow& window = bench.desktop.window();
    // The splash panel is shown so that the last step can check that the close keys leave it
    // alone.
    window.showSplash(bench.desktop.windows().flash());
    window.action("ID_Toolbox")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(bench.state().toolsOpen);
    // The window's system menu shows the keys beside its Close.
    QMdiSubWindow* toolbox = window.mdiArea()->currentSubWindow();
    ASSERT_NE(toolbox, nullptr);
    QAction* close = nullptr;
    // The access-key mark is removed before comparing, so "&Close" and "Close" both match.
    for (QAction* a : toolbox->systemMenu()->actions())
        if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Close"))
            close = a;
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)}));
    // The key goes to the main window; the active child window's Close shortcut is what takes it.
    press(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(bench.state().toolsOpen);

    window.action("ID_CurveLibrary")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(bench.state().curvLibOpen);
    press(window, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(bench.state().curvLibOpen);

    // With two windows open the key closes the active one only; the splash panel stays.
    window.action("ID_Toolbox")->trigger();
    window.action("ID_MMM")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(bench.state().toolsOpen);
    ASSERT_TRUE(bench.state().mmmOpen);
    auto* editorFrame = qobject_cast<QMdiSubWindow*>(window.host().frameOf(bench.desktop.windows().editor()));
    ASSERT_NE(editorFrame, nullptr);
    // The editor is made active explicitly, so the key must close it and not the toolbox opened
    // just before.
    window.mdiArea()->setActiveSubWindow(editorFrame);
    press(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(bench.state().mmmOpen);
    EXPECT_TRUE(bench.state().toolsOpen);
    // The splash panel stays loaded, so the close key applies only to the active child window.
    EXPECT_TRUE(bench.desktop.windows().flash().loaded());
}

TEST(StandardKeys, TheEditorsFirstTabHasAnAccessKeyNoMenuClaims)
{
    guitest::ScriptedDesktop bench;
    gui::MainWindow& window = bench.desktop.window();
    std::set<QKeySequence> menuKeys;
    // `QKeySequence::mnemonic` gives Alt plus the letter after `&`, or an empty sequence when a
    // caption has none.
    for (QAction* entry : window.menuBar()->actions())
        menuKeys.insert(QKeySequence::mnemonic(entry->text()));

    window.action("ID_MMM")->trigger();
    QCoreApplication::processEvents();
    QWidget* frame = window.host().frameOf(bench.desktop.windows().editor());
    ASSERT_NE(frame, nullptr);
    auto* view = frame->findChild<gui::EditorView*>();
    ASSERT_NE(view, nullptr);
    QTabWidget* tabs = view->tabs();
    const QKeySequence filesKey = QKeySequence::mnemonic(tabs->tabText(0));
    EXPECT_EQ(filesKey, QKeySequence(Qt::ALT | Qt::Key_L));
    EXPECT_EQ(tabs->tabText(0).remove(QLatin1Char('&')), QStringLiteral("Files/Channels"));
    // No menu-bar title may use Alt+L, or the key would open that menu instead of the tab.
    EXPECT_EQ(menuKeys.count(filesKey), 0u);
    // The key brings the tab forward.
    tabs->setCurrentIndex(manipulate::editorTab::Tvd);
    press(window, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), manipulate::editorTab::Files);
}

TEST(StandardKeys, TipsShowNoAccessKeyMarks)
{
    // "&&" stands for a literal ampersand and stays as one, a trailing lone "&" is dropped, and an
    // empty caption stays empty.
    const struct {
        const char* caption;
        const char* tip;
    } cases[] = {
        {"T&oolbox", "Toolbox"},
        {"Search && &Replace", "Search & Replace"},
        {"Plain", "Plain"},
        {"End &", "End "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gui::withoutAccessKeys(QString::fromLatin1(c.caption)), QString::fromLatin1(c.tip)) << c.caption;

    guitest::ScriptedDesktop bench;
    gui::MainWindow& window = bench.desktop.window();
    EXPECT_EQ(window.action("ID_Toolbox")->statusTip(), QStringLiteral("Toolbox"));
    EXPECT_EQ(window.action("ID_Toolbox")->toolTip(), QStringLiteral("Toolbox"));
    // Every tool definition must have an action, and none of their tips may show an access-key
    // mark.
    for (const shell::ToolDefinition& def : shell::toolDefinitions()) {
        QAction* action = window.action(def.id);
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->statusTip().contains(QLatin1Char('&'))) << def.id;
        EXPECT_FALSE(action->toolTip().contains(QLatin1Char('&'))) << def.id;
    }
}

TEST(StandardKeys, CtrlTabGoesToTheNextChildWindowAndCtrlShiftTabBackFromAnyControl)
{
    guitest::ScriptedDesktop bench;
    gui::MainWindow& window = bench.desktop.window();
    window.showSplash(bench.desktop.windows().flash());
    // Triggers the action, pumps events, then returns the model's frame as a sub-window, or null
    // if the frame is not one.
    const auto open = [&](const char* id, platform::Window& model) {
        window.action(id)->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<QMdiSubWindow*>(window.host().frameOf(model));
    };
    QMdiSubWindow* toolbox = open("ID_Toolbox", bench.desktop.toolbox());
    QMdiSubWindow* library = open("ID_CurveLibrary", bench.desktop.libraryEditor());
    ASSERT_NE(toolbox, nullptr);
    ASSERT_NE(library, nullptr);
    // The window opened last is the active one.
    ASSERT_EQ(window.mdiArea()->activeSubWindow(), library);
    // From a grid of the library: a grid keeps the arrow keys, not these.
    auto* grid = library->findChild<gui::GridView*>(QStringLiteral("lrd"));
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    // Keys go to whatever widget holds focus, not to the main window, so the switch must work from
    // inside a child control.
    const auto pressOnFocus = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    };
    // The splash panel is skipped, so with two child windows both Ctrl+Tab and Ctrl+Shift+Tab
    // alternate between toolbox and library.
    pressOnFocus(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), toolbox);
    // The focus went along; the splash panel is passed over.
    EXPECT_TRUE(toolbox->isAncestorOf(QApplication::focusWidget()));
    pressOnFocus(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), library);
    pressOnFocus(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), toolbox);
    pressOnFocus(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), library);
    EXPECT_TRUE(library->isAncestorOf(QApplication::focusWidget()));
}

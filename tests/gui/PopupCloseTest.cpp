// A window closed by a key pressed while one of its pop-up menus is open. A menu opened with
// exec() runs its own event loop inside the handler that opened it, so the window goes while that
// handler (and Qt's code around it) is still on the stack; a menu opened with popup() stands over
// the window and goes with it. Either way nothing may touch the window's widgets once they went
// (run under the sanitizers, a touch of freed memory fails at once), the window is closed, its
// frame goes once the handlers have returned, and the window opens again and works.
#include "ScriptedDesktop.h"
#include "WhenModalShows.h"

#include "core/TestFiles.h"
#include "gui/GridView.h"
#include "gui/QtWindowHost.h"
#include "manipulate/Editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

using namespace corvalet;

namespace {

struct Program : guitest::ScriptedDesktop {
    core::test::ScratchDir dir;
    std::string well;

    Program()
    {
        std::filesystem::create_directories(dir.file("source"));
        well = dir.file("source/redwater-6-14.las");
        std::filesystem::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/redwater-6-14.las", well);
        state().inDir = dir.file("source");
        state().currentLASFile = well;
        desktop.window().showSplash(desktop.windows().flash());
    }
};

// Sends an event from inside the event loop, as the user's own press would arrive.
void postToLoop(std::function<void()> call)
{
    QTimer::singleShot(0, &qtTestApp(), std::move(call));
}

template<class W> W* child(QWidget* frame, const char* name)
{
    return frame->findChild<W*>(QString::fromLatin1(name));
}

// A right press in a grid's cell at (grid row, view column 0).
void rightPressInGrid(gui::GridView* grid, int gridRow)
{
    const QModelIndex at = grid->gridModel()->index(grid->gridModel()->viewRow(gridRow), 0);
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(at).center());
}

void contextMenuOn(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
}

struct PopupCase {
    const char* name;
    const char* command;
    platform::Window* (*window)(gui::Desktop&);
    // Opens the pop-up menu as the user does; called from inside the event loop.
    void (*open)(QWidget* frame, gui::MainWindow& main);
    Qt::Key key;
    // The menu's submenu is opened first and the key pressed there.
    bool submenu = false;
};

platform::Window* browser(gui::Desktop& d)
{
    return &d.browser();
}
platform::Window* listing(gui::Desktop& d)
{
    return &d.windows().listing();
}
platform::Window* editor(gui::Desktop& d)
{
    return &d.windows().editor();
}
platform::Window* library(gui::Desktop& d)
{
    return &d.libraryEditor();
}
platform::Window* toolbox(gui::Desktop& d)
{
    return &d.toolbox();
}
platform::Window* certify(gui::Desktop& d)
{
    return &d.windows().certify();
}

void fileListMenu(QWidget* frame, gui::MainWindow&)
{
    auto* list = child<QListWidget>(frame, "File1");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(0)).center());
}

void systemMenu(QWidget* frame, gui::MainWindow&)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    ASSERT_NE(sub, nullptr);
    sub->showSystemMenu();
}

void firstLineEditMenu(QWidget* frame, gui::MainWindow&)
{
    auto* edit = frame->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    contextMenuOn(edit);
}

void statisticsMenu(QWidget* frame, gui::MainWindow&)
{
    auto* grid = child<gui::GridView>(frame, "srd");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    contextMenuOn(grid->viewport());
}

void channelUseMenu(QWidget* frame, gui::MainWindow&)
{
    auto* grid = child<gui::GridView>(frame, "srd_4");
    ASSERT_NE(grid, nullptr);
    rightPressInGrid(grid, manipulate::srdRow::Use);
}

void channelCurveMenu(QWidget* frame, gui::MainWindow&)
{
    auto* grid = child<gui::GridView>(frame, "srd_4");
    ASSERT_NE(grid, nullptr);
    rightPressInGrid(grid, manipulate::srdRow::Mnem);
}

void libraryGroupMenu(QWidget* frame, gui::MainWindow&)
{
    auto* grid = child<gui::GridView>(frame, "lrd");
    ASSERT_NE(grid, nullptr);
    rightPressInGrid(grid, 2); // row 1 holds the unused entry 0 and is hidden
}

// A menu is a window of its own: whether it belongs to the frame is told by its parents.
bool belongsTo(const QObject* object, const QObject* frame)
{
    for (; object; object = object->parent())
        if (object == frame)
            return true;
    return false;
}

// A menu of the child window shown in the main window's menu bar, opened with a click on it.
void libraryBarMenu(QWidget* frame, gui::MainWindow& main)
{
    QAction* edit = nullptr;
    ASSERT_TRUE(guitest::waitFor([&] {
        for (QAction* entry : main.menuBar()->actions())
            if (entry->isVisible() && entry->menu() && belongsTo(entry->menu(), frame) &&
                entry->text().remove(QLatin1Char('&')) == QStringLiteral("Edit"))
                edit = entry;
        return edit != nullptr && main.menuBar()->actionGeometry(edit).isValid();
    })) << "the window's Edit menu is not in the menu bar";
    QTest::mouseClick(main.menuBar(), Qt::LeftButton, {}, main.menuBar()->actionGeometry(edit).center());
}

const PopupCase kCases[] = {
    {"file list menu", "ID_OpenMany", browser, fileListMenu, Qt::Key_W},
    {"file list extension submenu", "ID_OpenMany", browser, fileListMenu, Qt::Key_F4, true},
    {"file browser folder box menu", "ID_OpenMany", browser, firstLineEditMenu, Qt::Key_W},
    {"file browser system menu", "ID_OpenMany", browser, systemMenu, Qt::Key_F4},
    {"listing statistics menu", "ID_prop", listing, statisticsMenu, Qt::Key_F4},
    {"listing system menu", "ID_prop", listing, systemMenu, Qt::Key_W},
    {"editor Use row menu", "ID_MMM", editor, channelUseMenu, Qt::Key_W},
    {"editor channel menu", "ID_MMM", editor, channelCurveMenu, Qt::Key_F4},
    {"editor text box menu", "ID_MMM", editor, firstLineEditMenu, Qt::Key_W},
    {"editor system menu", "ID_MMM", editor, systemMenu, Qt::Key_W},
    {"curve library group menu", "ID_CurveLibrary", library, libraryGroupMenu, Qt::Key_W},
    {"curve library Edit menu", "ID_CurveLibrary", library, libraryBarMenu, Qt::Key_F4},
    {"curve library system menu", "ID_CurveLibrary", library, systemMenu, Qt::Key_W},
    {"toolbox text box menu", "ID_Toolbox", toolbox, firstLineEditMenu, Qt::Key_F4},
    {"toolbox system menu", "ID_Toolbox", toolbox, systemMenu, Qt::Key_W},
    {"Vettrix system menu", "ID_Certify", certify, systemMenu, Qt::Key_F4},
};

} // namespace

TEST(PopupClose, EveryWindowClosedByAKeyWhileEachOfItsPopupMenusIsOpenGoesCleanlyAndOpensAgain)
{
    for (const PopupCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case on a program of its own, as a user starts it.
        Program program;
        gui::MainWindow& main = program.desktop.window();
        platform::Window& window = *c.window(program.desktop);
        // Manipulate/Combine is there to choose while the file browser is open.
        if (!main.action(c.command)->isEnabled())
            main.action("ID_OpenMany")->trigger();
        ASSERT_TRUE(main.action(c.command)->isEnabled());
        main.action(c.command)->trigger();
        ASSERT_TRUE(guitest::waitFor([&] { return window.loaded(); }));
        // The editor loads the program's file as it opens.
        if (&window == editor(program.desktop)) {
            ASSERT_TRUE(guitest::waitFor([&] { return program.state().fileInfo[0].filePath == program.well; }));
        }
        QPointer<QWidget> frame = main.host().frameOf(window);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(guitest::waitFor([&] { return frame->isVisible(); }));
        // The user works in the window: the keys go to it.
        if (!main.isActiveWindow())
            main.activateWindow();
        ASSERT_TRUE(guitest::waitFor([&] { return main.isActiveWindow(); }));
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame.data());
            sub && !sub->isAncestorOf(QApplication::focusWidget()))
            sub->widget()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(guitest::waitFor([&] { return frame->isAncestorOf(QApplication::focusWidget()); }));

        // Once the menu stands, the key goes to it as the user's key would.
        bool pressed = false;
        bool submenuShown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || pressed)
                return;
            if (c.submenu && !submenuShown) {
                for (QAction* a : menu->actions())
                    if (a->menu()) {
                        menu->setActiveAction(a);
                        QTest::keyClick(menu, Qt::Key_Right);
                        submenuShown = true;
                        return;
                    }
                ADD_FAILURE() << "the menu has no submenu";
                menu->close();
                return;
            }
            pressed = true;
            // The offscreen platform makes a menu it shows the active window, which no window
            // system does: the main window stays the active one, as under X11, so that the key
            // finds the window's shortcuts.
            if (QApplication::activeWindow() != &main)
                QApplication::setActiveWindow(&main);
            if (auto* sub = qobject_cast<QMdiSubWindow*>(frame.data());
                sub && !sub->isAncestorOf(QApplication::focusWidget()))
                if (QWidget* inside = sub->widget()->focusWidget() ? sub->widget()->focusWidget() : sub->widget())
                    inside->setFocus(Qt::PopupFocusReason);
            QTest::keyClick(menu, c.key, Qt::ControlModifier);
            // A key that closed nothing leaves the menu standing: it goes, so the test fails
            // instead of hanging.
            QTimer::singleShot(1000, &qtTestApp(), [] {
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
        });
        poll.start(10);
        ModalWatchdog watchdog;
        // A menu the offscreen platform closed again at once (its activation of the windows is
        // not a window system's) is opened again, as the user would.
        for (int attempt = 0; attempt < 5 && !pressed && frame; ++attempt) {
            postToLoop([&] {
                if (frame && !pressed)
                    c.open(frame, main);
            });
            guitest::waitFor([&] { return pressed; }, 600);
        }
        EXPECT_TRUE(pressed) << "no menu showed";
        poll.stop();
        if (c.submenu) {
            EXPECT_TRUE(submenuShown);
        }
        EXPECT_TRUE(guitest::waitFor([&] { return !window.loaded(); })) << "the key did not close the window";
        // The menu closed with its window; the frame goes once no handler runs.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(guitest::waitFor([&] { return frame.isNull(); })) << "the closed window's frame stayed";

        // The window opens again, and works.
        if (!main.action(c.command)->isEnabled())
            main.action("ID_OpenMany")->trigger();
        main.action(c.command)->trigger();
        ASSERT_TRUE(guitest::waitFor([&] { return window.loaded(); }));
        QWidget* again = main.host().frameOf(window);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(guitest::waitFor([&] { return again->isVisible(); }));
        main.host().unload(window);
        QCoreApplication::processEvents();
    }
}

// Every window a command opens, opened as a user would at the main window's default size: no
// button or label is narrower than its text needs, nothing sticks out of its window, and no grid
// column is narrower than its heading. Each window is saved as a screenshot.
#include "gui/GridView.h"
#include "gui/MainWindow.h"
#include "gui/QtWindowHost.h"
#include "manipulate/Editor.h"
#include "platform/Text.h"
#include "shell/CommandTable.h"

#include "QtTestApp.h"
#include "WhenModalShows.h"
#include "Workbench.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvalet;
using guitest::Workbench;

namespace {

std::string nameOf(const QWidget* w)
{
    const QString text = w->property("text").toString();
    return (w->metaObject()->className() + (" " + w->objectName() + " \"" + text + "\"")).toStdString();
}

// Whether a grid column that shows no text at all may go without a heading: a spare or spacing
// column that a window's layout leaves unnamed. The windows named in the tests below name every
// column; the walk over every command also meets windows with such columns.
enum class UnnamedEmptyColumns { Refused, Allowed };

// Whether any cell below the heading row of a grid's column holds text.
bool columnHoldsText(const QAbstractItemModel* model, int col)
{
    for (int r = 0; r < model->rowCount(); ++r)
        if (!model->data(model->index(r, col), Qt::DisplayRole).toString().trimmed().isEmpty())
            return true;
    return false;
}

// The widgets shown now (hidden tab pages and hidden controls do not count).
void expectShownControlsFit(QWidget* frame, UnnamedEmptyColumns unnamed = UnnamedEmptyColumns::Refused)
{
    const QRect inside = frame->rect();
    std::vector<QWidget*> controls;
    for (QAbstractButton* b : frame->findChildren<QAbstractButton*>())
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b))
            controls.push_back(b);
    for (QLabel* l : frame->findChildren<QLabel*>())
        controls.push_back(l);
    for (QWidget* w : controls) {
        if (!w->isVisibleTo(frame))
            continue;
        SCOPED_TRACE(nameOf(w));
        auto* label = qobject_cast<QLabel*>(w);
        if (label && label->wordWrap())
            EXPECT_GE(w->height(), label->heightForWidth(w->width()));
        else
            EXPECT_GE(w->width(), w->sizeHint().width());
        const QRect place(w->mapTo(frame, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(place)) << "at " << place.x() << "," << place.y() << " " << place.width() << "x"
                                            << place.height() << " in " << inside.width() << "x" << inside.height();
    }
    for (gui::GridView* grid : frame->findChildren<gui::GridView*>()) {
        if (!grid->isVisibleTo(frame) || !grid->horizontalHeader()->isVisible())
            continue;
        // A bare list that nothing has filled has no columns to name.
        if (grid->model()->rowCount() == 0 && grid->model()->columnCount() <= 1)
            continue;
        const QFontMetrics metrics(grid->horizontalHeader()->font());
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString heading = grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            SCOPED_TRACE(grid->objectName().toStdString() + " column " + std::to_string(c));
            if (unnamed == UnnamedEmptyColumns::Allowed && heading.trimmed().isEmpty() &&
                !columnHoldsText(grid->model(), c))
                continue;
            EXPECT_FALSE(heading.trimmed().isEmpty());
            EXPECT_GE(grid->columnWidth(c), metrics.horizontalAdvance(heading) + 8) << heading.toStdString();
        }
    }
}

// Every page of every tab control in turn, then the page that was current.
void expectEveryPageFits(QWidget* frame, const QString& shotName,
                         UnnamedEmptyColumns unnamed = UnnamedEmptyColumns::Refused)
{
    const auto tabWidgets = frame->findChildren<QTabWidget*>();
    if (tabWidgets.isEmpty()) {
        expectShownControlsFit(frame, unnamed);
        EXPECT_TRUE(guitest::saveScreenshot(frame->grab(), shotName));
        return;
    }
    for (QTabWidget* tabs : tabWidgets) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            SCOPED_TRACE("page " + tabs->tabText(i).toStdString());
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            expectShownControlsFit(frame, unnamed);
            EXPECT_TRUE(guitest::saveScreenshot(frame->grab(), shotName + QStringLiteral("-page%1").arg(i)));
        }
        tabs->setCurrentIndex(current);
    }
}

// The main window as a user first sees it, at its default size.
void openAtDefaultSize(Workbench& bench)
{
    bench.desktop.show(bench.started);
    bench.window.showNormal();
    bench.window.resize(gui::MainWindow::defaultSize());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bench.window));
    QApplication::processEvents();
}

struct ChildCase {
    const char* tool;
    const char* view; // object name of the window's view
};

} // namespace

TEST(WindowSizes, EveryChildWindowOpensAtTheSizeItsLayoutNeeds)
{
    qtTestApp();
    const ChildCase cases[] = {
        {"ID_OpenMany", "main"},
        {"ID_Toolbox", "tools"},
        {"ID_CurveLibrary", "curvLib"},
    };
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.tool);
        Workbench bench;
        openAtDefaultSize(bench);
        bench.window.action(c.tool)->trigger();
        QApplication::processEvents();
        auto* view = bench.window.mdiArea()->findChild<QWidget*>(QString::fromLatin1(c.view));
        ASSERT_NE(view, nullptr);
        auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->isVisible());
        EXPECT_GE(frame->width(), frame->minimumSizeHint().width());
        EXPECT_GE(frame->height(), frame->minimumSizeHint().height());
        // The whole window lies inside the working area, where the user can reach it.
        const QRect area = bench.window.mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(frame->geometry())) << frame->geometry().width() << "x" << frame->geometry().height()
                                                      << " in " << area.width() << "x" << area.height();
        EXPECT_TRUE(guitest::saveScreenshot(bench.window.grab(), QStringLiteral("main-with-%1").arg(c.view)));
        expectEveryPageFits(frame, QStringLiteral("window-%1").arg(c.view));
    }
}

TEST(WindowSizes, EveryModalWindowOpensAtTheSizeItsLayoutNeeds)
{
    qtTestApp();
    const char* tools[] = {"ID_About", "ID_Preferences"};
    for (const char* tool : tools) {
        SCOPED_TRACE(tool);
        Workbench bench;
        openAtDefaultSize(bench);
        bool seen = false;
        whenModalShows<QDialog>([&](QDialog* dialog) {
            seen = true;
            QApplication::processEvents();
            EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width());
            expectEveryPageFits(dialog, QStringLiteral("dialog-%1").arg(QString::fromLatin1(tool)));
            dialog->reject();
        });
        ModalWatchdog watchdog;
        bench.window.action(tool)->trigger();
        EXPECT_TRUE(seen);
    }
}

TEST(WindowSizes, TheSplashPanelStaysThroughArrangeAllAndTheToolbox)
{
    qtTestApp();
    Workbench bench;
    openAtDefaultSize(bench);
    QWidget* splash = bench.window.host().frameOf(bench.desktop.flash());
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->isVisible());
    bench.window.action("ID_ArrangeAll")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(bench.desktop.flash().loaded());
    EXPECT_TRUE(splash->isVisible());

    bench.window.action("ID_Toolbox")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(bench.desktop.flash().loaded());
    ASSERT_EQ(bench.window.host().frameOf(bench.desktop.flash()), splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(guitest::saveScreenshot(bench.window.grab(), QStringLiteral("main-toolbox-beside-splash")));
    bench.window.action("ID_ArrangeAll")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(splash->isVisible());
    ASSERT_TRUE(bench.window.host().unload(bench.desktop.toolbox()));
    QApplication::processEvents();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(guitest::saveScreenshot(bench.window.grab(), QStringLiteral("main-after-toolbox")));
}

TEST(WindowSizes, TheCurveLibraryOpensInFrontAtItsLayoutsSizeEveryTime)
{
    qtTestApp();
    Workbench bench;
    openAtDefaultSize(bench);
    gui::QtWindowHost& host = bench.window.host();
    QMdiArea* area = bench.window.mdiArea();
    QAction* library = bench.window.action("ID_CurveLibrary");
    QMenu* tools = bench.window.menuBar()->findChild<QMenu*>(QStringLiteral("ID_Toolsmn"));
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->actions().contains(library));
    QSize first;
    // From the button bar while the toolbox is the active window, then from the Tools menu after
    // the library's frame was closed, then once more over the open library.
    for (int time = 0; time < 3; ++time) {
        SCOPED_TRACE(time);
        if (time == 0) {
            bench.window.action("ID_Toolbox")->trigger();
            QApplication::processEvents();
            ASSERT_EQ(area->activeSubWindow(), host.frameOf(bench.desktop.toolbox()));
            library->trigger();
        } else {
            tools->popup(QPoint(0, 0));
            QApplication::processEvents();
            library->trigger();
            tools->hide();
        }
        QApplication::processEvents();
        auto* frame = qobject_cast<QMdiSubWindow*>(host.frameOf(bench.desktop.libraryEditor()));
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(area->activeSubWindow(), frame) << "in front";
        for (QMdiSubWindow* window : area->subWindowList())
            EXPECT_FALSE(window->isMaximized()) << window->windowTitle().toStdString();
        // At its layout's size: no smaller than the layout needs and no larger, every column of
        // the groups grid in view without scrolling sideways, inside the working area.
        EXPECT_EQ(frame->size(), frame->minimumSizeHint().expandedTo(frame->minimumSize()));
        auto* groups = frame->findChild<gui::GridView*>(QStringLiteral("lrd"));
        ASSERT_NE(groups, nullptr);
        EXPECT_EQ(groups->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(area->viewport()->rect().contains(frame->geometry()));
        if (time == 0)
            first = frame->size();
        EXPECT_EQ(frame->size(), first);
        if (time == 0) {
            frame->close();
            QApplication::processEvents();
            ASSERT_FALSE(bench.desktop.libraryEditor().loaded());
        }
    }
    EXPECT_TRUE(guitest::saveScreenshot(bench.window.grab(), QStringLiteral("main-with-curve-library")));
}

// A group chosen in the curve library shows its members beside the groups: the window makes room
// for them, so that neither list is cut off nor scrolls sideways, on every page and for every
// group, in the font in use.
TEST(WindowSizes, TheCurveLibraryMakesRoomForTheMembersOfEveryChosenGroup)
{
    qtTestApp();
    Workbench bench;
    openAtDefaultSize(bench);
    bench.window.action("ID_CurveLibrary")->trigger();
    QApplication::processEvents();
    auto* frame = qobject_cast<QMdiSubWindow*>(bench.window.host().frameOf(bench.desktop.libraryEditor()));
    ASSERT_NE(frame, nullptr);
    auto* tabs = frame->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    const QRect area = bench.window.mdiArea()->viewport()->rect();
    struct Page {
        int tab;
        const char* groups;
        const char* members;
    };
    for (const Page page : {Page{0, "lrd", "crd"}, Page{1, "ugd", "urd"}}) {
        SCOPED_TRACE(page.groups);
        tabs->setCurrentIndex(page.tab);
        QApplication::processEvents();
        auto* groups = frame->findChild<gui::GridView*>(QString::fromLatin1(page.groups));
        auto* members = frame->findChild<gui::GridView*>(QString::fromLatin1(page.members));
        ASSERT_NE(groups, nullptr);
        ASSERT_NE(members, nullptr);
        gui::GridTableModel* model = groups->gridModel();
        int shown = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, 0);
            if (groups->isRowHidden(row) || model->data(cell, Qt::DisplayRole).toString().trimmed().isEmpty())
                continue;
            SCOPED_TRACE(model->data(cell, Qt::DisplayRole).toString().toStdString());
            groups->scrollTo(cell);
            QTest::mouseClick(groups->viewport(), Qt::LeftButton, Qt::NoModifier, groups->visualRect(cell).center());
            // A layout tells the one around it of a change by a posted event: one pass each.
            for (int pass = 0; pass < 10; ++pass)
                QApplication::processEvents();
            ASSERT_TRUE(members->isVisibleTo(frame));
            ++shown;
            EXPECT_GE(frame->width(), frame->minimumSizeHint().width());
            EXPECT_GE(frame->height(), frame->minimumSizeHint().height());
            EXPECT_EQ(groups->horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(members->horizontalScrollBar()->maximum(), 0);
            EXPECT_TRUE(area.contains(frame->geometry()))
                << frame->geometry().width() << "x" << frame->geometry().height() << " in " << area.width() << "x"
                << area.height();
            expectShownControlsFit(frame);
        }
        EXPECT_GT(shown, 1);
        EXPECT_TRUE(guitest::saveScreenshot(frame->grab(), QStringLiteral("curve-library-members-%1").arg(page.tab)));
    }
}

TEST(WindowSizes, ArrangeAllPutsTheWindowsBesideTheFileBrowserInTheSplashPanelsPlace)
{
    qtTestApp();
    Workbench bench;
    openAtDefaultSize(bench);
    gui::QtWindowHost& host = bench.window.host();
    for (const char* id : {"ID_OpenMany", "ID_MMM", "ID_Certify"}) {
        bench.window.action(id)->trigger();
        QApplication::processEvents();
    }
    QWidget* browser = host.frameOf(bench.desktop.browser());
    QWidget* splash = host.frameOf(bench.desktop.flash());
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(splash, nullptr);
    const std::vector<QWidget*> others = {host.frameOf(bench.desktop.windows().editor()),
                                          host.frameOf(bench.desktop.windows().certify())};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as opened" : "after Arrange All");
        if (pass == 1) {
            bench.window.action("ID_ArrangeAll")->trigger();
            QApplication::processEvents();
        }
        // The browser stands where the splash panel stands, as wide as it, and every other
        // window begins right of them.
        EXPECT_EQ(browser->geometry().left(), 0);
        EXPECT_EQ(browser->width(), splash->width());
        EXPECT_GE(browser->width(), browser->minimumSizeHint().width());
        for (QWidget* frame : others) {
            ASSERT_NE(frame, nullptr);
            SCOPED_TRACE(frame->windowTitle().toStdString());
            EXPECT_GE(frame->geometry().left(), browser->geometry().right() + 1);
        }
    }
    EXPECT_TRUE(guitest::saveScreenshot(bench.window.grab(), QStringLiteral("main-arranged")));
}

namespace {

// The enabled commands whose job shows no window of the program's own, and where that job is
// tested. Every other enabled command opens one.
const char* const kCommandsWithoutAWindow[] = {
    "ID_Open",          // the toolkit's file dialog, then the editor's window ("ID_MMM")
    "ID_Save",          // Process!: the progress window shows only while a job runs
    "ID_Process",       //
    "ID_editLAS",       // hands the files to their own program (CommandsTest)
    "ID_Size",          // the toolkit's input box (CommandsTest)
    "ID_Font",          // the toolkit's font dialog (CommandsTest)
    "ID_Cut",           // the clipboard (CommandsView)
    "ID_Copy",          //
    "ID_Paste",         //
    "ID_Print",         // the toolkit's print dialog (QtServicesTest)
    "ID_AddChannel",    // the editor's channel grid (CommandsTest)
    "ID_DeleteChannel", //
    "ID_SpliceEm",      //
    "ID_ArrangeAll",    // places the open windows (the splash test below)
    "ID_Exit",          // closes the main window (MainWindowTest)
    "ID_certAfter",     // toggles, kept in the settings (MainWindowTest, CommandTableTest)
    "ID_EditAfter",     //
    "ID_ViewAfter",     //
    "ID_Multiple",      //
};

bool opensNoWindow(const std::string& id)
{
    for (const char* known : kCommandsWithoutAWindow)
        if (platform::equalsNoCase(id, known))
            return true;
    return false;
}

} // namespace

// Whatever the program wires next, every command that is not grey either opens a window of the
// program, which must then fit as the windows above do, or does its job without one.
TEST(WindowSizes, EveryEnabledCommandOpensAWindowThatFitsOrIsKnownToOpenNone)
{
    qtTestApp();
    std::vector<std::string> enabled;
    {
        Workbench bench;
        for (const shell::ToolDefinition& tool : shell::toolDefinitions())
            if (bench.window.action(tool.id)->isEnabled())
                enabled.emplace_back(tool.id);
    }
    ASSERT_FALSE(enabled.empty());
    for (const std::string& id : enabled) {
        if (opensNoWindow(id))
            continue;
        SCOPED_TRACE(id);
        Workbench bench;
        openAtDefaultSize(bench);
        const QList<QMdiSubWindow*> before = bench.window.mdiArea()->subWindowList();
        bool modal = false;
        // Polled from inside the dialog's own event loop; gone with this round, so it never
        // answers a dialog of a later one.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            modal = true;
            QApplication::processEvents();
            EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width());
            EXPECT_GE(dialog->height(), dialog->minimumSizeHint().height());
            expectEveryPageFits(dialog, QStringLiteral("command-%1").arg(QString::fromStdString(id)),
                                UnnamedEmptyColumns::Allowed);
            dialog->reject();
        });
        poll.start(10);
        {
            ModalWatchdog watchdog;
            bench.window.action(id)->trigger();
        }
        poll.stop();
        QApplication::processEvents();
        QMdiSubWindow* opened = nullptr;
        for (QMdiSubWindow* frame : bench.window.mdiArea()->subWindowList())
            if (!before.contains(frame) && frame->isVisible())
                opened = frame;
        if (!modal && opened == nullptr) {
            ADD_FAILURE() << id << " is enabled but opened no window; if its job needs none, name it in "
                          << "kCommandsWithoutAWindow with the test that checks the job";
            continue;
        }
        if (opened == nullptr)
            continue;
        EXPECT_GE(opened->width(), opened->minimumSizeHint().width());
        EXPECT_GE(opened->height(), opened->minimumSizeHint().height());
        const QRect area = bench.window.mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(opened->geometry()))
            << opened->geometry().width() << "x" << opened->geometry().height() << " in " << area.width() << "x"
            << area.height();
        expectEveryPageFits(opened, QStringLiteral("command-%1").arg(QString::fromStdString(id)),
                            UnnamedEmptyColumns::Allowed);
    }
}

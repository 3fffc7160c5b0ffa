// The library editor's own menus as the program shows them: in the main window's menu bar while
// the editor is the active window, the "&Edit" menu also as the pop-up of the group grids, and
// the close box's question.
#include "gui/LibraryEditorView.h"

#include "core/TestFiles.h"
#include "functions/Library.h"
#include "gui/GridView.h"
#include "gui/MainWindow.h"
#include "gui/QtWindowHost.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include "QtTestApp.h"
#include "Workbench.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

using namespace corvalet;
using guitest::Workbench;

namespace {

// The captions of the menu bar's visible menus joined by "|".
QString visibleMenus(const QMenuBar* bar)
{
    QStringList captions;
    for (const QAction* a : bar->actions())
        if (a->isVisible())
            captions << a->text();
    return captions.join('|');
}

// The visible menu of the menu bar with this caption.
QMenu* menuNamed(const QMenuBar* bar, const QString& caption)
{
    for (const QAction* a : bar->actions())
        if (a->isVisible() && a->text() == caption)
            return a->menu();
    return nullptr;
}

QAction* entryNamed(const QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Opens a menu of the menu bar as the user does, so that it prepares its entries.
void openMenu(QMenuBar* bar, QMenu* menu)
{
    bar->setActiveAction(menu->menuAction());
    QApplication::processEvents();
}

void closeMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QApplication::processEvents();
}

QModelIndex cellOf(const gui::GridView* grid, int row, int col)
{
    const gui::GridTableModel* model = grid->gridModel();
    return model->index(model->viewRow(row), model->viewCol(col));
}

void typeInto(gui::GridView* grid, int row, int col, const QString& text)
{
    const QPoint at = grid->visualRect(cellOf(grid, row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    auto* line = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace

TEST(LibraryEditorMenusTest, MenusAddFromTheCurrentFileAddAGroupAndExitSavingTheLibrary)
{
    qtTestApp();
    Workbench bench;
    core::AppState& state = bench.desktop.app().state();
    bench.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bench.window));
    QMenuBar* bar = bench.window.menuBar();
    const QString mainMenus = visibleMenus(bar);
    ASSERT_EQ(mainMenus, QStringLiteral("&File|&Edit|&Tools|&Options|&Windows|&Help"));
    const std::string well = (bench.userFolder / "well.las").string();
    state.currentLASFile = well; // not there yet

    bench.window.action("ID_CurveLibrary")->trigger();
    QApplication::processEvents();
    functions::LibraryEditor& editor = bench.desktop.libraryEditor();
    ASSERT_TRUE(state.curvLibOpen);
    auto* view = bench.window.mdiArea()->findChild<gui::LibraryEditorView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(visibleMenus(bar), QStringLiteral("&File|&Edit|Mnemonic Listings|&Tools|&Options|&Windows|&Help"));
    QMenu* file = menuNamed(bar, QStringLiteral("&File"));
    ASSERT_EQ(file, view->fileMenu());
    EXPECT_EQ(file->actions().size(), 4);

    // "Add from &Current" is there only for a current file that exists.
    QAction* addCurrent = entryNamed(file, QStringLiteral("Add from &Current"));
    ASSERT_NE(addCurrent, nullptr);
    openMenu(bar, file);
    EXPECT_FALSE(addCurrent->isEnabled());
    closeMenus();
    // A well with the usual channels and one of its own.
    core::test::writeFile(well, "~VERSION INFORMATION\r\n"
                                " VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
                                " WRAP.   NO  : ONE LINE PER DEPTH STEP\r\n"
                                "~WELL INFORMATION\r\n"
                                " STRT.M   1000.0 : START DEPTH\r\n"
                                " STOP.M   1001.0 : STOP DEPTH\r\n"
                                " STEP.M      0.5 : STEP\r\n"
                                " NULL.   -999.25 : NULL VALUE\r\n"
                                "~CURVE INFORMATION\r\n"
                                " DEPT.M          : DEPTH\r\n"
                                " GR  .GAPI       : GAMMA RAY\r\n"
                                " QXTZ.OHMM       : CORE PLUG RESISTIVITY\r\n"
                                "~A\r\n"
                                "1000.0  50.0  2.0\r\n"
                                "1000.5  55.0  2.5\r\n"
                                "1001.0  60.0  3.0\r\n");
    // Until a file is read, the "Add From..." page says how to fill it.
    auto* addFromHint = view->findChild<QLabel*>(QStringLiteral("addFromHint"));
    ASSERT_NE(addFromHint, nullptr);
    EXPECT_FALSE(addFromHint->isHidden());
    openMenu(bar, file);
    EXPECT_TRUE(addCurrent->isEnabled());
    EXPECT_TRUE(guitest::saveScreenshot(file->grab(), QStringLiteral("library-editor-file-menu")));
    addCurrent->trigger();
    closeMenus();
    EXPECT_EQ(editor.tabb.currentTab(), functions::libPage::addFrom);
    ASSERT_GT(editor.ard.rows(), 1);
    EXPECT_EQ(editor.ard.tag(), "LAS Channels from :" + well);
    EXPECT_TRUE(addFromHint->isHidden());
    EXPECT_TRUE(guitest::saveScreenshot(bench.window.grab(), QStringLiteral("library-editor-add-from-current")));

    // The clipboard entries have nothing to do and say so; listings without an address too.
    QMenu* edit = menuNamed(bar, QStringLiteral("&Edit"));
    ASSERT_EQ(edit, view->editMenu());
    for (const char* caption : {"C&ut", "&Copy", "&Paste"}) {
        SCOPED_TRACE(caption);
        QAction* a = entryNamed(edit, QString::fromLatin1(caption));
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->isEnabled());
    }
    for (QAction* a : view->listingsMenu()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    openMenu(bar, view->listingsMenu());
    EXPECT_TRUE(guitest::saveScreenshot(view->listingsMenu()->grab(), QStringLiteral("library-editor-listings-menu")));
    closeMenus();

    // A channel the library does not know joins the group chosen for it in the grid.
    auto* ard = view->findChild<gui::GridView*>(QStringLiteral("ard"));
    ASSERT_NE(ard, nullptr);
    int unknown = 0;
    for (int r = 1; r < editor.ard.rows() && unknown == 0; ++r)
        if (editor.ard.text(r, 5) == "<none>")
            unknown = r;
    ASSERT_GT(unknown, 0) << "the well has a channel the shipped library does not know";
    EXPECT_EQ(editor.ard.text(unknown, 1), "QXTZ");
    const std::string mnemonic = editor.ard.text(unknown, 1);
    const QPoint groupCell = ard->visualRect(cellOf(ard, unknown, 5)).center();
    QTest::mouseClick(ard->viewport(), Qt::LeftButton, Qt::NoModifier, groupCell);
    QTest::mouseDClick(ard->viewport(), Qt::LeftButton, Qt::NoModifier, groupCell);
    QApplication::processEvents();
    auto* choice = ard->viewport()->findChild<QComboBox*>();
    ASSERT_NE(choice, nullptr);
    QTest::keyClick(choice, Qt::Key_Down);
    QApplication::processEvents();
    const std::string group = editor.ard.text(unknown, 5);
    ASSERT_NE(group, "<none>");
    const int curvesBefore = state.curveLibrary.rowUpper();
    auto* addNow = view->findChild<QPushButton*>(QStringLiteral("but_2"));
    ASSERT_NE(addNow, nullptr);
    ASSERT_TRUE(addNow->isEnabled());
    QTest::mouseClick(addNow, Qt::LeftButton);
    EXPECT_EQ(state.curveLibrary.rowUpper(), curvesBefore + 1);
    EXPECT_GT(functions::findLibRow(mnemonic, state.curveGroups, state.curveLibrary), 0);

    // A right-button press on the curve groups pops the "&Edit" menu up; its "&Add Group" adds
    // a group, which is then named in the grid.
    auto* tabs = view->findChild<QTabWidget*>();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(0).center());
    auto* lrd = view->findChild<gui::GridView*>(QStringLiteral("lrd"));
    ASSERT_NE(lrd, nullptr);
    const int groupsBefore = state.curveGroups.rowUpper();
    QTest::mousePress(lrd->viewport(), Qt::RightButton, Qt::NoModifier, lrd->visualRect(cellOf(lrd, 2, 0)).center());
    QApplication::processEvents();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(popup, edit) << "the pop-up is the window's \"&Edit\" menu";
    EXPECT_TRUE(guitest::saveScreenshot(popup->grab(), QStringLiteral("library-editor-edit-popup")));
    QAction* addGroup = entryNamed(popup, QStringLiteral("&Add Group"));
    ASSERT_NE(addGroup, nullptr);
    addGroup->trigger();
    closeMenus();
    ASSERT_EQ(state.curveGroups.rowUpper(), groupsBefore + 1);
    EXPECT_EQ(state.curveGroups(0, 1), ""); // in place of the row pressed on
    typeInto(lrd, 2, 0, QStringLiteral("CORE"));
    typeInto(lrd, 2, 2, QStringLiteral("M"));
    EXPECT_EQ(state.curveGroups(0, 1), "CORE");
    EXPECT_TRUE(editor.libraryChanged());
    EXPECT_TRUE(guitest::saveScreenshot(bench.window.grab(), QStringLiteral("library-editor-menus")));

    // "E&xit" saves both files and closes the window; the main window's menus come back.
    QAction* exitEntry = entryNamed(file, QStringLiteral("E&xit"));
    ASSERT_NE(exitEntry, nullptr);
    exitEntry->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(state.curvLibOpen);
    EXPECT_EQ(visibleMenus(bar), mainMenus);

    core::TextTable groups;
    core::TextTable curves;
    core::TextTable unitGroups;
    core::TextTable units;
    ASSERT_TRUE(functions::loadCurveLibrary(state.curvesIniPath, groups, curves));
    ASSERT_TRUE(functions::loadUnitLibrary(state.unitsIniPath, unitGroups, units));
    EXPECT_EQ(groups, state.curveGroups);
    EXPECT_EQ(curves, state.curveLibrary);
    EXPECT_EQ(unitGroups, state.unitGroups);
    EXPECT_EQ(units, state.unitLibrary);
    EXPECT_EQ(groups(0, 1), "CORE");
    EXPECT_GT(functions::findLibRow(mnemonic, groups, curves), 0);
}

TEST(LibraryEditorMenusTest, TheCloseBoxAsksToSaveChanges)
{
    qtTestApp();
    core::test::ScratchDir dir;
    QMainWindow main;
    auto* mdi = new QMdiArea;
    main.setCentralWidget(mdi);
    main.show();
    gui::QtWindowHost host{mdi};
    core::AppState state;
    core::initGlobals(state);
    state.curvesIniPath = dir.file("curves.ini");
    state.unitsIniPath = dir.file("units.ini");
    functions::parseCurveLibrary("[GR|1|GAPI|API]\r\nGR. :Gamma Ray\r\n", state.curveGroups, state.curveLibrary);
    platform::ScriptedDialogs dialogs;
    platform::MemorySettings settings;
    core::WindowContext context{state, dialogs, settings};
    context.setHost(&host);
    auto editor = std::make_unique<functions::LibraryEditor>(context);
    gui::LibraryEditorView::registerWith(host, *editor);
    host.show(*editor);
    QWidget* frame = host.frameOf(*editor);
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("but_0")), Qt::LeftButton);
    ASSERT_TRUE(editor->libraryChanged());

    dialogs.answerMsg(platform::MsgResult::Yes);
    frame->close();
    QApplication::processEvents();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Save Changes?");
    EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::YesNo + platform::MsgStyle::Question);
    EXPECT_FALSE(state.curvLibOpen);
    core::TextTable groups;
    core::TextTable curves;
    ASSERT_TRUE(functions::loadCurveLibrary(state.curvesIniPath, groups, curves));
    EXPECT_EQ(groups(0, 1), "GR");
    EXPECT_EQ(curves(1, 1), "GR");
    host.forget(*editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

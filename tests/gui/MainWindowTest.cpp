#include "gui/MainWindow.h"
#include "gui/AboutView.h"
#include "gui/BindingSupport.h"
#include "gui/GridView.h"
#include "gui/MainWindowSetup.h"
#include "gui/PreferencesView.h"
#include "gui/QtWindowHost.h"
#include "gui/SplashView.h"
#include "gui/ToolIcons.h"
#include "gui/ToolboxView.h"
#include "platform/EventPump.h"
#include "platform/Settings.h"
#include "shell/About.h"
#include "shell/CommandTable.h"
#include "shell/Startup.h"

#include "QtTestApp.h"
#include "WhenModalShows.h"
#include "Workbench.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace corvalet;
using corvalet::gui::MainWindow;
using corvalet::guitest::Workbench;

namespace {

// The texts of a list of actions joined by "|", a separator as "-".
QString textsOf(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts.join('|');
}

} // namespace

TEST(MainWindowView, MenusAndButtonBarComeFromTheCommandTable)
{
    qtTestApp();
    Workbench bench;
    MainWindow& window = bench.window;
    EXPECT_EQ(window.objectName(), QStringLiteral("mdi"));
    ASSERT_EQ(bench.started.mode, shell::StartMode::Interactive);
    EXPECT_EQ(window.windowTitle(), QString::fromStdString(bench.started.caption));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Corvalet - ")));
    ASSERT_EQ(qobject_cast<QMdiArea*>(window.centralWidget()), window.mdiArea());

    QStringList menuCaptions;
    for (QAction* a : window.menuBar()->actions())
        menuCaptions << a->text();
    EXPECT_EQ(menuCaptions.join('|'), QStringLiteral("&File|&Edit|&Tools|&Options|&Windows|&Help"));
    // Each menu holds the items of its table entry, in order, with their access keys.
    for (QAction* menuAction : window.menuBar()->actions()) {
        const QMenu* menu = menuAction->menu();
        ASSERT_NE(menu, nullptr);
        const shell::MenuDefinition* def = shell::findMenuDefinition(menu->objectName().toStdString());
        ASSERT_NE(def, nullptr) << menu->objectName().toStdString();
        QStringList expected;
        for (std::string_view id : def->items)
            expected << (id.empty() ? QStringLiteral("-")
                                    : QString::fromStdString(std::string(shell::findToolDefinition(id)->caption)));
        EXPECT_EQ(textsOf(menu->actions()), expected.join('|')) << def->id;
    }
    EXPECT_EQ(textsOf(window.toolBar()->actions()),
              QStringLiteral("&Open LAS|Open &Many LAS|&Process!|-|Manipulate/Combine|-|Edit LAS|-|Properties Listings|"
                             "&Vettrix|T&oolbox|-|Curve &Library|-|&Certify After Process|&Edit After Process|"
                             "&View After Process|-|Process!"));
    EXPECT_EQ(window.toolBar()->windowTitle(), QStringLiteral("Corvalet Tools"));

    // Tips, status texts and toggles.
    QAction* open = window.action("ID_OPEN");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->toolTip(), QStringLiteral("Open LAS File"));
    EXPECT_EQ(
        open->statusTip(),
        QStringLiteral("Opens a LAS file in Manipulate/Combine, or in the open Vettrix, listing or toolbox window."));
    EXPECT_EQ(window.action("ID_OpenMany")->statusTip(), QStringLiteral("Select Multiple LAS"));
    for (const char* id : {"ID_certAfter", "ID_EditAfter", "ID_ViewAfter", "ID_Multiple"})
        EXPECT_TRUE(window.action(id)->isCheckable()) << id;
    EXPECT_FALSE(window.action("ID_About")->isCheckable());
}

TEST(MainWindowView, EveryToolOnTheBarHasAPictureWithItsCaptionUnderIt)
{
    qtTestApp();
    Workbench bench;
    QToolBar* bar = bench.window.toolBar();
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    int tools = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        ++tools;
        const std::string id = action->objectName().toStdString();
        SCOPED_TRACE(id);
        EXPECT_FALSE(action->icon().isNull());
        // Without the desktop's theme the program's own picture stands in.
        EXPECT_FALSE(gui::drawnToolIcon(id).pixmap(24, 24).isNull());
        const shell::ToolDefinition* def = shell::findToolDefinition(id);
        ASSERT_NE(def, nullptr);
        if (!def->toolTip.empty()) {
            EXPECT_EQ(action->toolTip(), gui::withoutAccessKeys(QString::fromStdString(std::string(def->toolTip))));
        }
    }
    EXPECT_EQ(tools, 13);
    bench.window.show();
    QApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(bar->grab(), QStringLiteral("toolbar")));
}

TEST(MainWindowView, ActionsFollowTheToolbarModel)
{
    qtTestApp();
    Workbench bench;
    MainWindow& window = bench.window;
    // Commands without a window behind them are grey; the wired ones are not.
    for (const char* id : {"ID_Save", "ID_Process", "ID_Cut", "ID_Wizard", "ID_Help"})
        EXPECT_FALSE(window.action(id)->isEnabled()) << id;
    for (const char* id : {"ID_Open", "ID_MMM", "ID_Certify", "ID_About", "ID_Exit", "ID_ArrangeAll", "ID_certAfter",
                           "ID_ViewAfter", "ID_OpenMany", "ID_Preferences", "ID_Toolbox", "ID_CurveLibrary"})
        EXPECT_TRUE(window.action(id)->isEnabled()) << id;

    // The toggles start as the settings say (an empty store: the after-processing edit and
    // check on, the viewer off).
    EXPECT_TRUE(window.action("ID_certAfter")->isChecked());
    EXPECT_TRUE(window.action("ID_EditAfter")->isChecked());
    EXPECT_FALSE(window.action("ID_ViewAfter")->isChecked());

    // A window enabling a tool, greying it, or setting a toggle shows at once.
    bench.toolbar.setEnabled("ID_Process", true);
    EXPECT_TRUE(window.action("ID_Process")->isEnabled());
    bench.toolbar.setEnabled("ID_PROCESS", false);
    EXPECT_FALSE(window.action("ID_Process")->isEnabled());
    bench.toolbar.setState("ID_EditAfter", 0);
    EXPECT_FALSE(window.action("ID_EditAfter")->isChecked());

    // The user's click on a toggle goes through the model and is remembered.
    window.action("ID_ViewAfter")->trigger();
    EXPECT_EQ(bench.toolbar.state("ID_ViewAfter"), 1);
    EXPECT_TRUE(window.action("ID_ViewAfter")->isChecked());
    EXPECT_EQ(bench.settings.getSetting("Corvalet", "Startup", "viewafter"), " 1");

    // Opening a menu runs its handler first.
    int opened = 0;
    bench.toolbar.setHandler("ID_Editmn", [&] { ++opened; });
    QMenu* edit = window.menuBar()->actions().at(1)->menu();
    QMetaObject::invokeMethod(edit, "aboutToShow");
    EXPECT_EQ(opened, 1);

    // Exit closes the main window, and the exit clean-up removes the check results.
    window.show();
    const std::filesystem::path results = bench.desktop.app().folders().userFolder() / "well.cer";
    std::ofstream(results) << "Failed: x\n";
    window.action("ID_Exit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(std::filesystem::exists(results));
}

TEST(AboutViewTest, ShowsTheLicenceAndAcceptCloses)
{
    qtTestApp();
    Workbench bench;
    bench.window.show();
    QString shownText;
    QString title;
    QString caption;
    bool sawButtons = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("introText"));
        ASSERT_NE(text, nullptr);
        shownText = text->toPlainText();
        EXPECT_TRUE(text->isReadOnly());
        caption = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        auto* accept = dialog->findChild<QPushButton*>(QStringLiteral("but"));
        auto* decline = dialog->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_TRUE(accept && decline);
        sawButtons = accept->text() == "Accept" && decline->text() == "Do Not Accept";
        accept->click();
    });
    bench.window.action("ID_About")->trigger(); // returns once the About box is gone
    EXPECT_EQ(title, QStringLiteral("About Corvalet"));
    EXPECT_EQ(caption, QString::fromStdString("Corvalet " + shell::versionNumbers()));
    EXPECT_TRUE(sawButtons);
    EXPECT_EQ(shownText,
              QString::fromStdString(shell::licenceText(std::filesystem::path(CORVALET_SOURCE_DIR) / "data")));
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("Corvalet Licence Agreement")));
    EXPECT_FALSE(bench.desktop.about().loaded());
    EXPECT_EQ(bench.declined, 0);

    // Do Not Accept asks the program to end.
    QTimer::singleShot(0, [] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        // The test's stand-in for ending the program does not close the box: Accept does.
        dialog->findChild<QPushButton*>(QStringLiteral("but"))->click();
    });
    bench.window.action("ID_About")->trigger();
    EXPECT_EQ(bench.declined, 1);
}

TEST(MainWindowView, MaximisedWithTheSplashAtTheLeftAndAScreenshot)
{
    qtTestApp();
    Workbench bench;
    MainWindow& window = bench.window;
    ASSERT_TRUE(bench.started.showSplash);
    bench.desktop.show(bench.started);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();

    auto* frame = qobject_cast<QMdiSubWindow*>(window.host().frameOf(bench.desktop.flash()));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(frame->geometry().topLeft(), QPoint(0, 0));
    EXPECT_NEAR(frame->geometry().height(), window.mdiArea()->viewport()->height(), 1);
    EXPECT_GT(frame->geometry().width(), gui::SplashView::kPictureSide);
    const auto* version = frame->findChild<QLabel*>(QStringLiteral("verLab"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QString::fromStdString("Version " + shell::versionNumbers()));
    EXPECT_FALSE(bench.desktop.app().state().fixedFontName.empty());
    EXPECT_FALSE(bench.desktop.app().state().uiFontName.empty());

    // The panel follows the working area.
    window.showNormal();
    window.resize(700, 500);
    QApplication::processEvents();
    EXPECT_NEAR(frame->geometry().height(), window.mdiArea()->viewport()->height(), 1);
    window.showMaximized();
    QApplication::processEvents();

    EXPECT_TRUE(guitest::saveScreenshot(window.grab(), QStringLiteral("main-window")));
}

TEST(MainWindowView, ABlankCommandLineStartsMinimisedWithoutTheSplash)
{
    qtTestApp();
    Workbench bench;
    const shell::StartupResult blank = bench.desktop.start({"  "});
    ASSERT_EQ(blank.mode, shell::StartMode::InteractiveMinimized);
    bench.desktop.show(blank);
    QApplication::processEvents();
    EXPECT_TRUE(bench.window.isMinimized() || bench.window.windowState().testFlag(Qt::WindowMinimized));
    EXPECT_EQ(bench.window.host().frameOf(bench.desktop.flash()), nullptr);
    EXPECT_FALSE(bench.desktop.flash().loaded());
}

namespace {

// Runs a shell command and gives its output (standard error included) and its wait status.
std::pair<std::string, int> runCommand(const std::string& command)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {"", -1};
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    return {output, pclose(pipe)};
}

// A scratch folder for a run of the program: its settings and per-user files.
struct ScratchHome {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("corvalet_mainprogram_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ScratchHome()
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScratchHome() { std::filesystem::remove_all(dir); }
    // The environment of a run with no display whatever: no platform named, no X, no Wayland.
    [[nodiscard]] std::string env() const
    {
        return "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=\"" + dir.string() +
               "\" CORVALET_HOME=\"" + dir.string() + "\" ";
    }
};

} // namespace

TEST(MainProgram, WithArgumentsRunsTheCommandLineWithoutStartingQt)
{
    // Qt is not started: a platform that does not exist is named, so a QApplication would abort;
    // the program must still answer.
    const ScratchHome home;
    const std::string program = CORVALET_PROGRAM;
    const auto [help, helpStatus] = runCommand(home.env() + "QT_QPA_PLATFORM=none \"" + program + "\" --help");
    ASSERT_TRUE(WIFEXITED(helpStatus)) << help;
    EXPECT_EQ(WEXITSTATUS(helpStatus), 0);
    EXPECT_EQ(help.rfind("Usage: corvalet", 0), 0u) << help;

    const auto [output, status] = runCommand(home.env() + "QT_QPA_PLATFORM=none \"" + program + "\" File1=x.las");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // The reason in one line, title and text.
    EXPECT_EQ(output.rfind("No New File: ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

TEST(MainProgram, TheCheckerAndTheLogViewerAreBuiltBesideTheProgram)
{
    // "cert_prog" and "log_prog" default to these names beside the program, so a program started
    // from the build folder (scripts/run.sh) finds them as an installed one does.
    const std::filesystem::path folder = std::filesystem::path(CORVALET_PROGRAM).parent_path();
    for (const char* name : {shell::checkerProgramName, shell::viewerProgramName}) {
        SCOPED_TRACE(name);
        const std::filesystem::path program = folder / name;
        EXPECT_TRUE(std::filesystem::is_regular_file(program));
        EXPECT_EQ(::access(program.c_str(), X_OK), 0);
    }
}

TEST(MainProgram, WithoutADisplayTheRunScriptSaysSoAndRunsTheMainJobUnattended)
{
    // The script's build step is stood in for by a cmake that does nothing: the program under
    // test is already built.
    const ScratchHome home;
    const std::filesystem::path build = std::filesystem::path(CORVALET_PROGRAM).parent_path().parent_path();
    const std::filesystem::path stub = home.dir / "bin";
    std::filesystem::create_directories(stub);
    std::FILE* cmake = std::fopen((stub / "cmake").c_str(), "w");
    ASSERT_NE(cmake, nullptr);
    std::fputs("#!/bin/sh\nexit 0\n", cmake);
    std::fclose(cmake);
    std::filesystem::permissions(stub / "cmake", std::filesystem::perms::owner_all);
    const std::filesystem::path folder = home.dir / "made";
    const std::string script = std::string(CORVALET_SOURCE_DIR) + "/scripts/run.sh";
    const auto [output, status] =
        runCommand(home.env() + "PATH=\"" + stub.string() + ":$PATH\" CORVALET_BUILD_DIR=\"" + build.string() +
                   "\" CORVALET_RUN_OUTPUT=\"" + folder.string() + "\" bash \"" + script + "\"");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // Said first, before the build.
    EXPECT_EQ(output.rfind("corvalet: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)", 0), 0u) << output;
    // The two logging runs of one well, spliced into one log of it with its UWI.
    EXPECT_NE(output.find("aspen-lake-4-22-run1.las and aspen-lake-4-22-run2.las"), std::string::npos) << output;
    const std::string made = (folder / "aspen-lake-4-22-spliced.las").string();
    EXPECT_NE(output.find("New LAS file: " + made), std::string::npos) << output;
    ASSERT_TRUE(std::filesystem::exists(made));
    std::ifstream in(made, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("100042206118W400"), std::string::npos);
    EXPECT_NE(output.find("corvalet-check: no problems found"), std::string::npos) << output;
}

TEST(MainProgram, WithoutADisplaySaysSoInOneLineAndEndsWithoutACrash)
{
    const std::string program = CORVALET_PROGRAM;
    const auto [output, status] =
        runCommand("env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \"" + program + "\"");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << output;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output.rfind("corvalet: the desktop program needs a display", 0), 0u) << output;
    EXPECT_NE(output.find("QT_QPA_PLATFORM=offscreen"), std::string::npos);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;

    // An X display that nobody serves is no display either.
    const auto [silent, silentStatus] =
        runCommand("env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:9871 \"" + program + "\"");
    ASSERT_TRUE(WIFEXITED(silentStatus)) << silent;
    EXPECT_EQ(WEXITSTATUS(silentStatus), 1);
    EXPECT_NE(silent.find("the X display \":9871\" does not answer"), std::string::npos) << silent;
}

TEST(MainWindowView, PreferencesCommandShowsThePreferencesWindowModally)
{
    qtTestApp();
    Workbench bench;
    QString caption;
    bool sawGrid = false;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        caption = dialog->windowTitle();
        auto* view = dialog->findChild<gui::PreferencesView*>();
        sawGrid = view != nullptr && view->grid()->grid().rows() == 22;
        if (view)
            QTest::mouseClick(view->button(1), Qt::LeftButton); // "&Cancel"
        else
            dialog->reject();
    });
    ModalWatchdog watchdog;
    bench.window.action("ID_Preferences")->trigger(); // returns once the window is gone
    EXPECT_EQ(caption, QStringLiteral("Preferences"));
    EXPECT_TRUE(sawGrid);
}

TEST(MainWindowView, ToolboxCommandOpensTheToolboxInTheWorkingArea)
{
    qtTestApp();
    Workbench bench;
    bench.window.show();
    bench.window.action("ID_Toolbox")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(bench.desktop.app().state().toolsOpen);
    auto* view = bench.window.mdiArea()->findChild<gui::ToolboxView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
}

TEST(MainWindowView, CurveLibraryCommandOpensTheLibraryEditorAgainAfterItCloses)
{
    qtTestApp();
    Workbench bench;
    bench.window.show();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bench.window.action("ID_CurveLibrary")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(bench.desktop.app().state().curvLibOpen);
        ASSERT_NE(bench.window.host().frameOf(bench.desktop.libraryEditor()), nullptr);
        EXPECT_TRUE(bench.window.host().unload(bench.desktop.libraryEditor()));
        QApplication::processEvents();
        EXPECT_FALSE(bench.desktop.app().state().curvLibOpen);
    }
}

// The main window stands where the user left it: its place and size, and whether it was
// maximised, are kept in the settings store when it closes and taken at the next start; the
// first start maximises it.
TEST(MainWindowView, ThePlaceAndSizeOfTheWindowAreKeptBetweenStarts)
{
    qtTestApp();
    platform::MemorySettings settings;
    platform::QuietDialogs dialogs;
    const std::filesystem::path userFolder = std::filesystem::temp_directory_path() / "corvalet_mainwindow_place";
    const platform::ProgramFolders folders(std::filesystem::path(CORVALET_SOURCE_DIR) / "data", userFolder);
    // One start of the program on the same settings store; the window closes as the user closes it.
    const auto run = [&](const std::function<void(gui::MainWindow&)>& use) {
        gui::Desktop desktop(shell::Services{settings, dialogs, folders}, [] {});
        desktop.show(desktop.start({}));
        QCoreApplication::processEvents();
        use(desktop.window());
        QCoreApplication::processEvents();
        desktop.window().close();
    };
    const auto stored = [&] { return settings.getSetting("Corvalet", "Startup", "mainWindow"); };

    run([](gui::MainWindow& window) {
        EXPECT_TRUE(window.isMaximized()) << "the first start";
        window.showNormal();
        window.setGeometry(40, 30, 640, 480);
    });
    EXPECT_EQ(stored(), "40|30|640|480|0");
    run([](gui::MainWindow& window) {
        EXPECT_FALSE(window.isMaximized());
        EXPECT_EQ(window.geometry(), QRect(40, 30, 640, 480));
        window.showMaximized();
    });
    EXPECT_EQ(stored(), "40|30|640|480|1");
    run([](gui::MainWindow& window) { EXPECT_TRUE(window.isMaximized()); });
    // A place on no screen any more is not taken.
    settings.saveSetting("Corvalet", "Startup", "mainWindow", "-9000|-9000|640|480|0");
    run([](gui::MainWindow& window) { EXPECT_TRUE(window.isMaximized()); });
    std::filesystem::remove_all(userFolder);
}

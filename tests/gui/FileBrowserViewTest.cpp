/*
 * Drives the file browser window through the real desktop, with settings held in memory, dialogs
 * that stay quiet and an event pump that does nothing. Each test builds a scratch folder tree
 * under the temp directory, starts a Desktop, opens the browser with the "Open Many" toolbar
 * command, then finds its widgets by object name and clicks or types into them. Checks read back
 * the program state (current LAS file, stored startup setting) and the labels' texts. The Desktop
 * lives in an inner block, so it is destroyed before the folder tree is removed.
 */
#include "gui/FileBrowserView.h"
#include "gui/MainWindowSetup.h"
#include "gui/QtWindowHost.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Settings.h"

#include "QtTestApp.h"
#include "Workbench.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace corvalet;
namespace fs = std::filesystem;

// The desktop's "Open Many" command shows the browser; a click on a file in its list makes the
// file current and shows its kind, and the folder boxes show the two folders.
TEST(FileBrowserView, ClickingAFileChecksIt)
{
    qtTestApp();
    // The process id in the folder name keeps simultaneous runs apart, and remove_all first clears
    // any tree left behind under the same name.
    const fs::path root = fs::temp_directory_path() / ("corvalet_browser_view_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "source");
    fs::create_directories(root / "dest");
    // Binary mode keeps each "\r\n" as two bytes, so every file is exactly 53 bytes: 10 + 14 + 7 +
    // 13 + 4 + 5 for its six lines, the total the size label must show.
    for (const char* name : {"a.las", "b.las"})
        std::ofstream(root / "source" / name, std::ios::binary)
            << "~Version\r\n VERS. 2.0 :\r\n~Well\r\n STRT.M 1 :\r\n~A\r\n1 2\r\n";
    {
        platform::MemorySettings settings;
        platform::QuietDialogs dialogs;
        platform::NullEventPump pump;
        // The program's data folder comes from the source tree, while the user folder sits inside
        // the scratch root and goes with it.
        shell::Services services{settings, dialogs,
                                 platform::ProgramFolders(fs::path(CORVALET_SOURCE_DIR) / "data", root / "user")};
        services.eventPump = &pump;
        gui::Desktop desktop(services, [] {});
        // Started with no arguments; any start mode but Failed is enough to go on.
        ASSERT_NE(desktop.start({}).mode, shell::StartMode::Failed);
        desktop.app().state().inDir = (root / "source").string();
        // The destination is stored with a trailing slash, yet its box must show the folder
        // without one.
        desktop.app().state().outDir = (root / "dest").string() + "/";
        desktop.window().show();

        desktop.toolbar().click("ID_OpenMany");
        // The browser's widgets are reached through the frame the window host gave it, since they
        // are found by their object names.
        QWidget* frame = desktop.window().host().frameOf(desktop.browser());
        ASSERT_NE(frame, nullptr);
        auto* files = frame->findChild<QListWidget*>(QStringLiteral("File1"));
        auto* check = frame->findChild<QLabel*>(QStringLiteral("checkL"));
        auto* size = frame->findChild<QLabel*>(QStringLiteral("fSizL"));
        auto* source = frame->findChild<QLineEdit*>(QStringLiteral("SF_LAB"));
        auto* destination = frame->findChild<QLineEdit*>(QStringLiteral("DF_LAB"));
        ASSERT_TRUE(files && check && size && source && destination);
        EXPECT_EQ(source->text().toStdString(), (root / "source").string());
        EXPECT_EQ(destination->text().toStdString(), (root / "dest").string());
        EXPECT_TRUE(source->isReadOnly());
        EXPECT_FALSE(frame->findChild<QListWidget*>(QStringLiteral("Dir2"))->isVisible());
        ASSERT_EQ(files->count(), 2);
        EXPECT_EQ(files->item(1)->text(), QStringLiteral("b.las"));

        const QRect item = files->visualItemRect(files->item(1));
        // The click goes to the list's viewport, in whose coordinates visualItemRect gives the
        // item's place.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, item.center());
        EXPECT_EQ(desktop.app().state().currentLASFile, (root / "source" / "b.las").string());
        EXPECT_EQ(check->text(), QStringLiteral("LAS File"));
        EXPECT_EQ(size->text(), QStringLiteral("Total bytes :53"));
        // Making a file current also stores it as the startup file in the settings.
        EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "lasfile"), (root / "source" / "b.las").string());

        // The red of a bad file goes again with the next good one.
        desktop.browser().checkL.setBackColor(shell::kCheckRed);
        // The label is turned red directly, as for a bad file, and the next click on the good file
        // must drop the fill and set the text again.
        EXPECT_EQ(check->palette().color(check->backgroundRole()), QColor(255, 0, 0));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, item.center());
        EXPECT_FALSE(check->autoFillBackground());
        EXPECT_EQ(check->text(), QStringLiteral("LAS File"));

        // The destination button takes the source folder.
        frame->findChild<QPushButton*>(QStringLiteral("SEQD"))->click();
        EXPECT_EQ(destination->text(), source->text());
    }
    fs::remove_all(root);
}

// Selecting all three files and then clicking one: the size label follows at once, not on the
// next click (the list changes a selection on the release of a click inside it).
TEST(FileBrowserView, TheSizeLabelFollowsEverySelectionChange)
{
    qtTestApp();
    const fs::path root = fs::temp_directory_path() / ("corvalet_browser_select_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "source");
    const std::string body = "~Version\r\n VERS. 2.0 :\r\n~Well\r\n STRT.M 1 :\r\n~A\r\n1 2\r\n";
    const char* names[] = {"a.las", "b.las", "c.las"};
    // File i gets i * 10 extra '#' bytes, so the sizes are 53, 63 and 73 and every sum of a
    // selection is distinct.
    for (int i = 0; i < 3; ++i)
        std::ofstream(root / "source" / names[i], std::ios::binary) << body << std::string(std::size_t(i) * 10, '#');
    {
        platform::MemorySettings settings;
        platform::QuietDialogs dialogs;
        platform::NullEventPump pump;
        shell::Services services{settings, dialogs,
                                 platform::ProgramFolders(fs::path(CORVALET_SOURCE_DIR) / "data", root / "user")};
        services.eventPump = &pump;
        gui::Desktop desktop(services, [] {});
        ASSERT_NE(desktop.start({}).mode, shell::StartMode::Failed);
        desktop.app().state().inDir = (root / "source").string();
        desktop.window().show();
        desktop.toolbar().click("ID_OpenMany");
        QWidget* frame = desktop.window().host().frameOf(desktop.browser());
        ASSERT_NE(frame, nullptr);
        auto* files = frame->findChild<QListWidget*>(QStringLiteral("File1"));
        auto* size = frame->findChild<QLabel*>(QStringLiteral("fSizL"));
        ASSERT_TRUE(files && size);
        ASSERT_EQ(files->count(), 3);
        const auto click = [&](int row, Qt::KeyboardModifiers keys = {}) {
            QTest::mouseClick(files->viewport(), Qt::LeftButton, keys,
                              files->visualItemRect(files->item(row)).center());
        };
        const std::size_t one = body.size();
        click(0);
        EXPECT_EQ(size->text().toStdString(), "Total bytes :" + std::to_string(one));
        // Shift-click selects rows 0 to 2: 3 * 53 + 30 = 189 bytes.
        click(2, Qt::ShiftModifier);
        EXPECT_EQ(desktop.browser().file1.selCount(), 3);
        EXPECT_EQ(size->text().toStdString(), "Total bytes :" + std::to_string(3 * one + 30));
        // A plain click keeps only b.las, 63 bytes, and makes it the current file.
        click(1);
        EXPECT_EQ(desktop.browser().file1.selCount(), 1);
        EXPECT_EQ(size->text().toStdString(), "Total bytes :" + std::to_string(one + 10));
        EXPECT_EQ(desktop.app().state().currentLASFile, (root / "source" / "b.las").string());
        // Control-click adds a.las back: 53 + 63 = 116 bytes.
        click(0, Qt::ControlModifier);
        EXPECT_EQ(size->text().toStdString(), "Total bytes :" + std::to_string(2 * one + 10));

        // Keys move the selection as well as the mouse does, and the label follows them too.
        files->setFocus();
        // Down moves from a.las, the row last clicked, to b.las alone, so the size is 63 again.
        QTest::keyClick(files, Qt::Key_Down);
        EXPECT_EQ(desktop.browser().file1.selCount(), 1);
        EXPECT_EQ(size->text().toStdString(), "Total bytes :" + std::to_string(one + 10));
        EXPECT_EQ(desktop.app().state().currentLASFile, (root / "source" / "b.las").string());
        // Shift-Down stretches the selection to c.las: 63 + 73 = 136 bytes.
        QTest::keyClick(files, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(desktop.browser().file1.selCount(), 2);
        EXPECT_EQ(size->text().toStdString(), "Total bytes :" + std::to_string(2 * one + 30));
        // Nothing left selected: nothing is counted, and no file is current.
        click(1, Qt::ControlModifier);
        click(2, Qt::ControlModifier);
        EXPECT_EQ(desktop.browser().file1.selCount(), 0);
        EXPECT_EQ(size->text().toStdString(), "Total bytes :0");
        EXPECT_EQ(desktop.app().state().currentLASFile, "");
        EXPECT_TRUE(guitest::saveScreenshot(frame->grab(), QStringLiteral("file-browser-nothing-selected")));
    }
    // Runs after the block closes, once the desktop and its windows are gone.
    fs::remove_all(root);
}

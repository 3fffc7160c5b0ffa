// The windows of the program opened as a user opens them, through the main window's commands:
// every child window after every other one, each closed with its frame's close button and
// opened again, three times over; then the main job runs in the same program. A window's model
// and its grids outlive its views (a window unloads when another opens it away, and when it is
// closed, and its view is deleted then): nothing a view asked of a model may reach the view once
// it is gone. Run under the sanitizers, a call into a deleted view is a failure at once.
#include "ScriptedDesktop.h"
#include "WhenModalShows.h"

#include "checker/LasChecker.h"
#include "core/TestFiles.h"
#include "gui/QtWindowHost.h"
#include "manipulate/Editor.h"
#include "platform/Dialogs.h"
#include "shell/WindowSet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace corvalet;

namespace {

// A command that opens a window: the window's model for one that stays open beside the main
// window, null for a modal one (it is open only while its command runs).
struct WindowCommand {
    const char* id;
    platform::Window* (*window)(gui::Desktop&);
};

const WindowCommand kCommands[] = {
    {"ID_OpenMany", [](gui::Desktop& d) -> platform::Window* { return &d.browser(); }},
    {"ID_MMM", [](gui::Desktop& d) -> platform::Window* { return &d.windows().editor(); }},
    {"ID_prop", [](gui::Desktop& d) -> platform::Window* { return &d.windows().listing(); }},
    {"ID_Certify", [](gui::Desktop& d) -> platform::Window* { return &d.windows().certify(); }},
    {"ID_Toolbox", [](gui::Desktop& d) -> platform::Window* { return &d.toolbox(); }},
    {"ID_CurveLibrary", [](gui::Desktop& d) -> platform::Window* { return &d.libraryEditor(); }},
    {"ID_Preferences", nullptr},
    {"ID_About", nullptr},
};

// Lets the events of the moment run, the deferred deletes of views that went among them, as the
// event loop does between two clicks of the user.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct Program : guitest::ScriptedDesktop {
    core::test::ScratchDir dir;
    std::string well;

    Program()
    {
        std::filesystem::create_directories(dir.file("source"));
        std::filesystem::create_directories(dir.file("new"));
        well = dir.file("source/redwater-6-14.las");
        std::filesystem::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/redwater-6-14.las", well);
        state().inDir = dir.file("source");
        state().currentLASFile = well;
        state().cert_prog = CORVALET_CHECKER_EXE;
        // A Canadian well, checked as one.
        state().country = "Canada";
    }

    QAction* action(const char* id) { return desktop.window().action(id); }

    // Runs the command as the user clicks it; a modal window it opens is closed as the user
    // closes it (Esc).
    void open(const WindowCommand& command)
    {
        SCOPED_TRACE(command.id);
        QAction* tool = action(command.id);
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isEnabled());
        if (!command.window) {
            bool shown = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    poll.stop();
                    shown = true;
                    dialog->reject();
                }
            });
            poll.start(5);
            ModalWatchdog watchdog;
            tool->trigger();
            EXPECT_TRUE(shown);
            settle();
            return;
        }
        tool->trigger();
        settle();
        platform::Window& window = *command.window(desktop);
        ASSERT_TRUE(window.loaded());
        QWidget* frame = desktop.window().host().frameOf(window);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        // The editor loads the program's file once it is open.
        if (std::string(command.id) == "ID_MMM") {
            EXPECT_TRUE(guitest::waitFor([&] { return state().fileInfo[0].filePath == well; }));
            settle();
        }
    }

    // Closes the window with its frame's close button.
    void closeFrame(const WindowCommand& command)
    {
        SCOPED_TRACE(command.id);
        platform::Window& window = *command.window(desktop);
        QWidget* frame = desktop.window().host().frameOf(window);
        ASSERT_NE(frame, nullptr);
        frame->close();
        settle();
        EXPECT_FALSE(window.loaded());
        EXPECT_EQ(desktop.window().host().frameOf(window), nullptr);
    }
};

} // namespace

TEST(WindowLifetime, EveryWindowOpensAfterEveryOtherAndAgainAfterItsFrameClosedThenTheMainJobRuns)
{
    Program program;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        for (const WindowCommand& first : kCommands) {
            for (const WindowCommand& second : kCommands) {
                if (&first == &second)
                    continue;
                program.open(first);
                program.open(second);
            }
        }
        for (const WindowCommand& command : kCommands) {
            program.open(command);
            if (!command.window)
                continue;
            // Opened again over a window that stays: brought to the front, not made twice.
            program.open(command);
            program.closeFrame(command);
            program.open(command);
        }
    }

    // The main job: the well chosen in the file browser, combined in the editor, the new file
    // written where the user says and checked after the processing.
    program.open(kCommands[0]);
    shell::FileBrowser& browser = program.desktop.browser();
    ASSERT_EQ(browser.file1.listCount(), 1);
    browser.file1.userSelect({0}, 0);
    program.open(kCommands[1]);
    manipulate::Editor& editor = program.desktop.windows().editor();
    ASSERT_TRUE(editor.loaded());
    ASSERT_EQ(program.state().fileInfo[0].filePath, program.well);
    const std::string written = program.dir.file("new/redwater-combined.las");
    program.dialogs.clearCalls();
    program.dialogs.answerFile(written);
    QAction* process = program.action("ID_Process");
    ASSERT_TRUE(process->isEnabled());
    {
        ModalWatchdog watchdog;
        process->trigger();
    }
    settle();
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_FALSE(program.desktop.windows().progress().loaded());
    // Checked after the processing without a fault; "Edit After Process" handed it on.
    const std::vector<std::string> titles = program.dialogs.titles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), std::string("File Failed Vettrix!")), 0);
    EXPECT_TRUE(std::filesystem::exists(program.dir.file("new/redwater-combined.log")));
    EXPECT_EQ(program.opened, std::vector<std::string>{written});
    const checker::CheckReport report = checker::checkLasFile(written, {});
    ASSERT_TRUE(report.usable) << report.unusable;
    EXPECT_EQ(report.errors(), 0);
}

#pragma once
// The desktop program as main() puts it together, with scripted dialogs and the Qt event pump,
// on an in-memory settings store and a scratch per-user folder, started as an interactive run.
#include "QtTestApp.h"
#include "Workbench.h"
#include "gui/MainWindowSetup.h"
#include "gui/QtServices.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvalet::guitest {

struct ScriptedDesktop {
    std::filesystem::path userFolder;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    gui::QtEventPump pump;
    platform::RecordingPrinter printer;
    // The desktop's opener: what it was asked to open, and what it answers (0: a program took
    // the file).
    std::vector<std::string> opened;
    int openerCode = 0;
    gui::Desktop desktop;

    ScriptedDesktop()
        : userFolder(
              std::filesystem::temp_directory_path() /
              ("corvalet_desktop_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
          desktop(services(), [] {})
    {
        desktop.start({});
        desktop.window().resize(1280, 860);
        desktop.window().show();
        QCoreApplication::processEvents();
    }
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;
    ~ScriptedDesktop() { std::filesystem::remove_all(userFolder); }

    shell::Services services()
    {
        qtTestApp();
        std::filesystem::remove_all(userFolder);
        shell::Services s{settings, dialogs,
                          platform::ProgramFolders(std::filesystem::path(CORVALET_SOURCE_DIR) / "data", userFolder)};
        s.eventPump = &pump;
        s.printer = &printer;
        s.openDocument = [this](const std::string& path) {
            opened.push_back(path);
            return openerCode;
        };
        return s;
    }
    core::AppState& state() { return desktop.app().state(); }
};

// Runs the event loop until `done` holds or `ms` milliseconds have passed; returns `done()`.
inline bool waitFor(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace corvalet::guitest

#pragma once
// The desktop program as main() puts it together, on an in-memory settings store and a scratch
// per-user folder, started as an interactive run.
#include "gui/MainWindow.h"
#include "gui/MainWindowSetup.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace corvalet::guitest {

struct Workbench {
    std::filesystem::path userFolder;
    platform::MemorySettings settings;
    platform::QuietDialogs dialogs;
    platform::NullEventPump pump;
    std::vector<std::string> opened;
    int declined = 0;
    gui::Desktop desktop;
    shell::StartupResult started;
    gui::MainWindow& window;
    shell::Toolbar& toolbar;

    Workbench()
        : userFolder(
              std::filesystem::temp_directory_path() /
              ("corvalet_mainwindow_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
          desktop(services(), [this] { ++declined; }), window(desktop.window()), toolbar(desktop.toolbar())
    {
        started = desktop.start({});
    }
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;
    ~Workbench() { std::filesystem::remove_all(userFolder); }

    shell::Services services()
    {
        std::filesystem::remove_all(userFolder);
        shell::Services s{settings, dialogs,
                          platform::ProgramFolders(std::filesystem::path(CORVALET_SOURCE_DIR) / "data", userFolder)};
        s.eventPump = &pump;
        s.openDocument = [this](const std::string& path) {
            opened.push_back(path);
            return 0;
        };
        return s;
    }
};

// The folder the GUI tests save their screenshots into: CORVALET_SCREENSHOT_DIR, else
// "screenshots" in the test's working folder.
inline QString screenshotFolder()
{
    const char* folder = std::getenv("CORVALET_SCREENSHOT_DIR");
    const QString dir = folder ? QString::fromLocal8Bit(folder) : QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Saves the picture as `name`.png in the screenshot folder and says where.
inline bool saveScreenshot(const QPixmap& shot, const QString& name)
{
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    if (shot.isNull() || !shot.save(path, "PNG"))
        return false;
    std::printf("screenshot: %s\n", qPrintable(path));
    return true;
}

} // namespace corvalet::guitest

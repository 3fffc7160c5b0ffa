// Corvalet: with no arguments the desktop program; arguments ask for a command-line job, which
// must run without a display, so Qt is not started for them.
#include "gui/Application.h"
#include "gui/BindingSupport.h"
#include "gui/MainWindowSetup.h"
#include "gui/QtDialogs.h"
#include "gui/QtServices.h"
#include "platform/Display.h"
#include "platform/ProgramFolders.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "shell/CommandMode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

using namespace corvalet;

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool blanksOnly = std::all_of(arguments.begin(), arguments.end(),
                                        [](const std::string& a) { return platform::trimBlanks(a).empty(); });
    if (!blanksOnly) {
        // The command-line job: the same models without Qt, so no display is needed or looked for.
        platform::IniSettings settings;
        platform::QuietDialogs dialogs;
        shell::Services services{settings, dialogs, platform::ProgramFolders::fromEnvironment(CORVALET_SOURCE_DATA)};
        std::error_code ec;
        services.programFile = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::filesystem::path working = std::filesystem::current_path(ec);
        return shell::runCommandLine(std::move(services), arguments, working, std::cout);
    }

    // Qt aborts the process when it finds no display: look first, and say what to do instead.
    const platform::DisplayCheck display = platform::checkDisplay();
    if (!display.reachable) {
        std::fprintf(stderr, "%s\n", platform::noDisplayMessage(display).c_str());
        return 1;
    }

    gui::Application qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvalet"));

    platform::IniSettings settings;
    gui::QtDialogs dialogs;
    gui::QtEventPump pump;
    gui::QtClipboard clipboard;
    gui::QtPointerDisplay pointer;
    gui::QtPrinter printer;

    shell::Services services{settings, dialogs, platform::ProgramFolders::fromEnvironment(CORVALET_SOURCE_DATA)};
    services.eventPump = &pump;
    services.clipboard = &clipboard;
    services.printer = &printer;
    services.pointer = &pointer;
    services.programFile = gui::fromQt(QCoreApplication::applicationFilePath());
    // Declining the licence ends the program there and then: every event loop ends and no
    // window's unload handler runs, but the objects of the run are still destroyed in order;
    // settings are saved as they change, so nothing is lost.
    gui::Desktop desktop(std::move(services), [] { QCoreApplication::exit(0); });

    const shell::StartupResult start = desktop.start(arguments);
    if (start.mode == shell::StartMode::Failed)
        return start.exitStatus;
    desktop.show(start);
    return QApplication::exec();
}

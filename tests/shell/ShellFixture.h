#pragma once
// A scratch installation for the shell tests: a read-only data folder and a per-user data folder
// under one temporary folder, an in-memory settings store, scripted dialogs, and an App over them.
#include "core/TestFiles.h"
#include "manipulate/Editor.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "shell/App.h"
#include "shell/WindowSet.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace corvalet::shell::test {

using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;

struct Installation {
    ScratchDir root;
    std::filesystem::path data = root.path() / "share";
    std::filesystem::path user = root.path() / "home";
    std::map<std::string, std::string> environment;
    std::ostringstream errors;
    // The desktop's opener: what it was asked to open, and what it answers (0: a program took
    // the file), so that no test depends on the programs of the machine it runs on.
    std::vector<std::string> opened;
    int openerCode = 0;

    Installation() { std::filesystem::create_directories(data); }

    // The project's own default library files as the shipped data.
    void shipDefaults()
    {
        for (const char* name : {"units.ini", "curves.ini", "para.ini", "crnphi.ini"})
            std::filesystem::copy_file(std::filesystem::path(CORVALET_SOURCE_DIR) / "data" / name, data / name);
    }

    Services services(platform::Settings& settings, platform::Dialogs& dialogs, platform::WindowHost* host = nullptr)
    {
        Services s{settings, dialogs, platform::ProgramFolders(data, user)};
        s.host = host;
        s.programFile = root.path() / "bin" / "corvalet";
        s.environment = [this](const std::string& name) -> std::optional<std::string> {
            auto it = environment.find(name);
            return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        s.errors = &errors;
        s.openDocument = [this](const std::string& path) {
            opened.push_back(path);
            return openerCode;
        };
        return s;
    }
};

inline std::string stored(const platform::Settings& settings, const std::string& key)
{
    return settings.getSetting("Corvalet", "Startup", key, "<missing>");
}

inline void store(platform::Settings& settings, const std::string& key, const std::string& value)
{
    settings.saveSetting("Corvalet", "Startup", key, value);
}

// A log viewer that writes its argument count and then each argument on a line of its own into
// argv.txt beside itself (written under another name first, so a reader never sees half of it).
inline std::filesystem::path writeRecordingViewer(const std::filesystem::path& folder)
{
    const std::filesystem::path script = folder / "log viewer.sh";
    std::ofstream(script)
        << "#!/bin/sh\n"
           "out=\"$(dirname \"$0\")/argv.txt\"\n"
           "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
           "mv \"$out.part\" \"$out\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

// The text of a file a started program writes, once it is there (nullopt after five seconds).
inline std::optional<std::string> waitForFile(const std::filesystem::path& file)
{
    for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(file))
            return readFile(file.string());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// An editor "mmm" made and shown by a test, its tools the program's toolbar (as the program
// composes its own), over the test's settings and clipboard.
inline std::unique_ptr<manipulate::Editor> showToolbarEditor(App& app, platform::Settings& settings,
                                                             platform::Clipboard& clipboard)
{
    Toolbar& t = app.windows().toolbar();
    manipulate::EditorServices services{settings, app.dialogs(), app.context().pointer(), app.context().pump(),
                                        clipboard};
    services.setToolEnabled = [&t](std::string_view id, bool on) { t.setEnabled(id, on); };
    services.toolState = [&t](std::string_view id) { return t.state(id); };
    services.setToolState = [&t](std::string_view id, int s) { t.setState(id, s); };
    auto editor = std::make_unique<manipulate::Editor>(app.state(), std::move(services));
    app.context().host().show(*editor);
    return editor;
}

} // namespace corvalet::shell::test

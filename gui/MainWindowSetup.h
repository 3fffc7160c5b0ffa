#pragma once
// The desktop program's views put together over the shell's application: the main window with
// its menus and button bar over the window set's toolbar, and one view for each window of the
// set. The models and their wiring are the shell's (shell::App, shell::WindowSet); this only
// shows them.
#include "gui/MainWindow.h"
#include "shell/App.h"
#include "shell/WindowSet.h"

#include <QRect>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvalet::gui {

class Desktop {
public:
    // `endProgram` ends the program at once (the About box's "Do Not Accept").
    Desktop(shell::Services services, std::function<void()> endProgram);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    // The start-up of the main window's load; unless it failed, the caption and the toolbar
    // toggles it read go onto the window.
    shell::StartupResult start(const std::vector<std::string>& arguments);
    // Shows the main window as start-up asked: with the splash, or minimised. It stands where
    // the user left it when the program last ended (the settings store keeps its place and
    // size); the first time it is maximised.
    void show(const shell::StartupResult& result);

    [[nodiscard]] shell::App& app() { return m_app; }
    [[nodiscard]] MainWindow& window() { return m_window; }
    [[nodiscard]] shell::WindowSet& windows() { return m_app.windows(); }
    [[nodiscard]] shell::Toolbar& toolbar() { return windows().toolbar(); }
    [[nodiscard]] shell::SplashPanel& flash() { return windows().flash(); }
    [[nodiscard]] shell::AboutBox& about() { return windows().about(); }
    [[nodiscard]] shell::FileBrowser& browser() { return windows().browser(); }
    [[nodiscard]] reports::Toolbox& toolbox() { return windows().toolbox(); }
    [[nodiscard]] functions::LibraryEditor& libraryEditor() { return windows().libraryEditor(); }

private:
    struct SavedPlace {
        QRect rect;
        bool maximized = false;
    };
    // The place the window had when the program last ended, when it is still on a screen.
    [[nodiscard]] std::optional<SavedPlace> savedPlace();
    // Keeps the window's place for the next start (when it closes).
    void savePlace();

    shell::App m_app;
    MainWindow m_window;
    std::vector<platform::Connection> m_connections;
};

// Makes `host` show the program's windows with their views, by window name.
void registerProgramViews(QtWindowHost& host);

} // namespace corvalet::gui

#pragma once
// Whether the desktop program can reach a display before the toolkit is started: a toolkit that
// finds none aborts the process, so the program looks first and explains instead.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvalet::platform {

// What the look found. `reachable` is false only when the desktop program would have no screen;
// `missing` then names what is missing, in a few words ("no display (DISPLAY and WAYLAND_DISPLAY
// are not set)").
struct DisplayCheck {
    bool reachable = true;
    std::string missing;
};

// Looks an environment variable up; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;
// Tells whether a display server answers at the X11 display name or the Wayland socket path.
struct DisplayProbes {
    std::function<bool(const std::string& display)> x11;
    std::function<bool(const std::string& socketPath)> wayland;
};

// The platforms named in QT_QPA_PLATFORM ("xcb", "wayland;xcb", "offscreen"...) decide what must
// answer: a platform that draws without a display server (offscreen, minimal, vnc, the frame
// buffer) needs none; "xcb" needs the X display of DISPLAY; "wayland" the socket of
// WAYLAND_DISPLAY; when none is named, either will do. Any one named platform that can start is
// enough.
[[nodiscard]] DisplayCheck checkDisplay(const EnvironmentLookup& environment, const DisplayProbes& probes);
// Real connection attempts: a local socket, or TCP port 6000 + n for an X display on another host;
// nothing is sent, and no attempt waits longer than a second.
[[nodiscard]] DisplayProbes systemDisplayProbes();
// The check with the process environment and the real probes.
[[nodiscard]] DisplayCheck checkDisplay();

// The one line the program prints when it cannot reach a display.
[[nodiscard]] std::string noDisplayMessage(const DisplayCheck& check);
// The same line for any of the project's programs that show windows: `program` is its name,
// `what` what it is ("the log viewer"), and `instead` (may be empty) what it can do without one.
[[nodiscard]] std::string noDisplayMessage(const DisplayCheck& check, std::string_view program, std::string_view what,
                                           std::string_view instead);

} // namespace corvalet::platform

#include "platform/Display.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvalet::platform {

namespace {

std::vector<std::string> platformNames(std::string_view list)
{
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        std::string_view entry = list.substr(0, end);
        entry = entry.substr(0, entry.find(':')); // "xcb:option=value"
        while (!entry.empty() && entry.front() == ' ')
            entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ')
            entry.remove_suffix(1);
        if (!entry.empty())
            names.emplace_back(entry);
        if (end == std::string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    return names;
}

std::optional<std::string> nonEmpty(const EnvironmentLookup& environment, const std::string& name)
{
    std::optional<std::string> value = environment(name);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

// The Wayland socket named by WAYLAND_DISPLAY: a path as it is, a name inside XDG_RUNTIME_DIR.
std::optional<std::string> waylandSocket(const EnvironmentLookup& environment)
{
    const std::optional<std::string> name = nonEmpty(environment, "WAYLAND_DISPLAY");
    if (!name)
        return std::nullopt;
    if (name->front() == '/')
        return name;
    const std::optional<std::string> runtime = nonEmpty(environment, "XDG_RUNTIME_DIR");
    if (!runtime)
        return std::nullopt;
    return *runtime + "/" + *name;
}

// Waits up to a second for a non-blocking connect to finish.
bool finishConnect(int fd, int result)
{
    if (result == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 1000) != 1)
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool connectLocal(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const bool ok = finishConnect(fd, ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length));
    ::close(fd);
    return ok;
}

bool connectTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        ok = finishConnect(fd, ::connect(fd, a->ai_addr, a->ai_addrlen));
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return ok;
}

// "host:n.screen", ":n", "unix:n" or a socket path.
bool x11Answers(const std::string& display)
{
    if (display.front() == '/')
        return connectLocal(display.substr(0, display.find(':')), false);
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 4)
        return false;
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + number;
        return connectLocal(path, true) || connectLocal(path, false);
    }
    return connectTcp(host, 6000 + std::atoi(number.c_str()));
}

bool waylandAnswers(const std::string& path)
{
    return connectLocal(path, false);
}

} // namespace

DisplayCheck checkDisplay(const EnvironmentLookup& environment, const DisplayProbes& probes)
{
    const std::optional<std::string> display = nonEmpty(environment, "DISPLAY");
    const std::optional<std::string> wayland = waylandSocket(environment);
    const bool x11Up = display && probes.x11 && probes.x11(*display);
    const bool waylandUp = wayland && probes.wayland && probes.wayland(*wayland);

    std::vector<std::string> names;
    if (const auto chosen = nonEmpty(environment, "QT_QPA_PLATFORM"))
        names = platformNames(*chosen);
    bool needsX11 = names.empty();
    bool needsWayland = names.empty();
    for (const std::string& name : names) {
        if (name == "xcb")
            needsX11 = true;
        else if (name.rfind("wayland", 0) == 0)
            needsWayland = true;
        else
            return {}; // draws without a display server
    }
    if ((needsX11 && x11Up) || (needsWayland && waylandUp))
        return {};

    std::string what;
    if (needsX11 && needsWayland && !display && !wayland) {
        what = "DISPLAY and WAYLAND_DISPLAY are not set";
    } else {
        if (needsX11)
            what = display ? "the X display \"" + *display + "\" does not answer" : "DISPLAY is not set";
        if (needsWayland) {
            if (!what.empty())
                what += " and ";
            what += wayland ? "the Wayland socket \"" + *wayland + "\" does not answer" : "WAYLAND_DISPLAY is not set";
        }
    }
    DisplayCheck check;
    check.reachable = false;
    check.missing = "no display (" + what + ")";
    return check;
}

DisplayProbes systemDisplayProbes()
{
    return DisplayProbes{x11Answers, waylandAnswers};
}

DisplayCheck checkDisplay()
{
    return checkDisplay(
        [](const std::string& name) -> std::optional<std::string> {
            const char* value = std::getenv(name.c_str());
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        systemDisplayProbes());
}

std::string noDisplayMessage(const DisplayCheck& check)
{
    return noDisplayMessage(check, "corvalet", "the desktop program",
                            "command-line jobs (corvalet File1=...) need no display");
}

std::string noDisplayMessage(const DisplayCheck& check, std::string_view program, std::string_view what,
                             std::string_view instead)
{
    std::string line = std::string(program) + ": " + std::string(what) + " needs a display, and there is " +
                       check.missing +
                       ": start it on a desktop, or with QT_QPA_PLATFORM=offscreen to try it without a screen";
    if (!instead.empty())
        line += "; " + std::string(instead);
    return line;
}

} // namespace corvalet::platform

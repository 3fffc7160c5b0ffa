#include "platform/ProcessRunner.h"

#include "platform/EventPump.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace corvalet::platform {

namespace {

// posix_spawnp reports a failed exec (missing or not executable program) as its own result, so
// there is no window in which a child runs as a copy of this program.
pid_t spawn(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv.front().empty())
        return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args.front(), nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    return pid;
}

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return status;
}

// Collects a program's end in the background, so that it leaves no zombie.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Waits for the program's end, letting the event loop run about every kWaitInterval, until
// `watch` has passed (no limit when it is zero or less). Returns its exit code (programNotFound
// when no status could be read), or stillRunning when the time was up first.
int waitForEnd(pid_t pid, EventPump* pump, bool quiet, std::chrono::milliseconds watch)
{
    // A process descriptor becomes readable the moment the program ends, so a short program is
    // seen to end at once rather than at the next tick; the wait still wakes every interval to
    // let the event loop run. Without one (an old kernel) the wait sleeps in growing steps.
#ifdef SYS_pidfd_open
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    const int pidfd = -1;
#endif
    const auto deadline = std::chrono::steady_clock::now() + watch;
    auto nap = std::chrono::milliseconds(1);
    int code = programNotFound;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            code = exitCodeOf(status);
            break;
        }
        if (done < 0 && errno != EINTR)
            break; // the child is gone without a status we can read
        if (watch.count() > 0 && std::chrono::steady_clock::now() >= deadline) {
            code = stillRunning;
            break;
        }
        if (!quiet && pump)
            pump->doEvents();
        if (pidfd >= 0) {
            pollfd end{pidfd, POLLIN, 0};
            ::poll(&end, 1, static_cast<int>(kWaitInterval.count()));
        } else {
            std::this_thread::sleep_for(nap);
            nap = std::min(nap * 2, kWaitInterval);
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return code;
}

} // namespace

int runAndWait(const std::vector<std::string>& argv, EventPump* pump, bool quiet)
{
    const pid_t pid = spawn(argv);
    if (pid < 0)
        return programNotFound;
    return waitForEnd(pid, pump, quiet, std::chrono::milliseconds(0));
}

int runAndWatch(const std::vector<std::string>& argv, EventPump* pump, std::chrono::milliseconds watch)
{
    const pid_t pid = spawn(argv);
    if (pid < 0)
        return programNotFound;
    const int code = waitForEnd(pid, pump, false, watch);
    if (code == stillRunning)
        reapLater(pid);
    return code;
}

int startDetached(const std::vector<std::string>& argv)
{
    const pid_t pid = spawn(argv);
    if (pid < 0)
        return programNotFound;
    reapLater(pid);
    return 0;
}

int shellOpenDoc(const std::string& path, EventPump* pump)
{
    // The opener ends at once when it finds no program for the file, and goes on running (or
    // ends well) when it found one.
    const int code = runAndWatch({"xdg-open", path}, pump, kOpenerWatch);
    return code == stillRunning ? 0 : code;
}

std::string openFailureReason(int code)
{
    switch (code) {
    case 0:
        return {};
    case programNotFound:
        return "The desktop's opener (xdg-open) is not installed, so no program is set for any kind of file.";
    case 2:
        return "The file does not exist or cannot be read.";
    case 3:
        return "No program is set to open files of this kind.";
    case 4:
        return "The program set for files of this kind could not open it.";
    default:
        return "The desktop's opener ended with code " + std::to_string(code) + ".";
    }
}

} // namespace corvalet::platform

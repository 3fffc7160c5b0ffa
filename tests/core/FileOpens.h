#pragma once
// Counts how often files are opened while a test runs, through the kernel's file watches
// (inotify): every open of a watched file, by any code of the process, queues one event. The
// kernel merges an event only with an identical one queued right before it; the closes are
// watched as well, so one open after another is counted each time.
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <map>
#include <string>

namespace corvalet::core::test {

class FileOpens {
public:
    FileOpens() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) { }
    ~FileOpens()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // Starts counting the opens of an existing file; false when it cannot be watched.
    bool watch(const std::string& path)
    {
        const int wd = m_fd < 0 ? -1 : inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE);
        if (wd < 0)
            return false;
        m_paths[wd] = path;
        m_counts[path] = 0;
        return true;
    }

    // The opens of the file since it was watched or last counted; the count starts again at 0.
    int take(const std::string& path)
    {
        drain();
        const int n = m_counts[path];
        m_counts[path] = 0;
        return n;
    }

private:
    void drain()
    {
        alignas(inotify_event) std::array<char, 1 << 16> buffer{};
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
            if (got <= 0)
                return;
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if ((event->mask & IN_OPEN) != 0) {
                    const auto watched = m_paths.find(event->wd);
                    if (watched != m_paths.end())
                        ++m_counts[watched->second];
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int m_fd;
    std::map<int, std::string> m_paths;
    std::map<std::string, int> m_counts;
};

} // namespace corvalet::core::test

/*
 * Keeps the installed watcher in one atomic function pointer, which setNewLasFileWatcher swaps and
 * announceNewLasFile reads once per call.
 */
#include "engine/NewLasFiles.h"

#include <atomic>

namespace corvalet::engine {

namespace {

std::atomic<NewLasFileWatcher> g_watcher{nullptr};

} // namespace

NewLasFileWatcher setNewLasFileWatcher(NewLasFileWatcher watcher)
{
    return g_watcher.exchange(watcher);
}

void announceNewLasFile(const std::string& path)
{
    if (const NewLasFileWatcher watcher = g_watcher.load())
        watcher(path);
}

} // namespace corvalet::engine

#pragma once
// Every LAS file the engine completes is told to the watcher its host installed, once the file
// holds its name: the combine run's new file (not the first pass of true vertical depths, which
// the second pass rewrites), the grid-to-LAS writer's and the batch converter's files. The
// program installs no watcher; the test programs check each file with the project's LAS checker,
// so that no test can make the engine write a file the checker calls broken unnoticed.
#include <string>

namespace corvalet::engine {

using NewLasFileWatcher = void (*)(const std::string& path);

// Installs `watcher` (nullptr: none) and returns the one it replaces.
NewLasFileWatcher setNewLasFileWatcher(NewLasFileWatcher watcher);

// Tells the installed watcher, if any, that `path` is a complete new LAS file.
void announceNewLasFile(const std::string& path);

} // namespace corvalet::engine

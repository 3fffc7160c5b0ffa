// Linked into every test program that runs the engine: each LAS file the engine completes is
// checked at once with the project's checker (the wrap checks on, as the batch check runs it),
// and an "Error" problem fails the test that made the engine write the file. So no test, old or
// new, can leave a broken new file unnoticed, whatever it checks itself.
#include "checker/LasChecker.h"
#include "engine/NewLasFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void checkNewLasFile(const std::string& path)
{
    corvalet::checker::CheckOptions options;
    options.wrapChecks = true;
    const corvalet::checker::CheckReport report = corvalet::checker::checkLasFile(path, options);
    if (!report.usable) {
        ADD_FAILURE() << "The engine wrote " << path << ", which the checker cannot read: " << report.unusable;
        return;
    }
    std::string errors;
    for (const corvalet::checker::Problem& problem : report.problems)
        if (problem.severity == corvalet::checker::Severity::Error)
            errors += "Error: line " + std::to_string(problem.line) + ": " + problem.text + "\n";
    if (!errors.empty())
        ADD_FAILURE() << "The engine wrote " << path << ", which the checker calls broken:\n" << errors;
}

[[maybe_unused]] const bool installed = (corvalet::engine::setNewLasFileWatcher(&checkNewLasFile), true);

} // namespace

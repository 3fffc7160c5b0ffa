// The checker, over a buffer and over a file (the block reads must find what the whole buffer
// shows), and its repaired copy: the copy is written whole or not at all, the source is only
// read, and checking the copy again finds no line end, TAB or end-of-file marker left to repair.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "checker/LasChecker.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace corvalet;

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool sameReport(const checker::CheckReport& a, const checker::CheckReport& b)
{
    if (a.usable != b.usable || a.unusable != b.unusable || a.lines != b.lines || a.steps != b.steps ||
        a.curves != b.curves || a.version != b.version || a.wrap != b.wrap || a.problems.size() != b.problems.size())
        return false;
    for (std::size_t i = 0; i < a.problems.size(); ++i) {
        const checker::Problem& p = a.problems[i];
        const checker::Problem& q = b.problems[i];
        if (p.severity != q.severity || p.line != q.line || p.text != q.text || p.count != q.count)
            return false;
    }
    return a.repairs.lineEnds == b.repairs.lineEnds && a.repairs.lineEndsChanged == b.repairs.lineEndsChanged &&
           a.repairs.tabs == b.repairs.tabs && a.repairs.dropEndOfFileMarker == b.repairs.dropEndOfFileMarker &&
           a.repairs.dropLines == b.repairs.dropLines && a.repairs.values.size() == b.repairs.values.size();
}

} // namespace

CORVALET_FUZZ_TARGET(Checker)
{
    auto& env = fuzz::environment();
    env.scratch.clear();
    corvalet::fuzz::FuzzInput provider(data, size);
    checker::CheckOptions options;
    options.wrapChecks = provider.flag();
    options.country = static_cast<checker::Country>(provider.pick(0, 2));
    const std::string text = provider.rest();

    const checker::CheckReport report = checker::checkLasBuffer(text, options);
    for (std::size_t i = 1; i < report.problems.size(); ++i)
        FUZZ_EXPECT(report.problems[i - 1].line <= report.problems[i].line);
    const std::string path = env.scratch.put("input.las", text);
    const checker::CheckReport fromFile = checker::checkLasFile(path, options);
    FUZZ_EXPECT(sameReport(report, fromFile));
    (void)report.errors();
    (void)report.failures();

    if (!report.usable || report.repairs.empty())
        return 0;
    const std::string target = env.scratch.path("repaired.las");
    std::string why;
    const bool wrote = checker::writeRepairedCopy(path, target, report.repairs, why);
    FUZZ_EXPECT(contents(path) == text);
    FUZZ_EXPECT(wrote == std::filesystem::exists(target));
    if (!wrote)
        return 0;
    const checker::CheckReport again = checker::checkLasFile(target, options);
    FUZZ_EXPECT(!again.repairs.lineEnds && !again.repairs.tabs && !again.repairs.dropEndOfFileMarker);
    return 0;
}

// The repair of the interpretation platform's LAS exports into standard LAS 2.0. The input is
// only read; the repaired file is there whole when the repair is done and absent otherwise, and
// no temporary is left beside it either way.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "core/AppState.h"
#include "core/PlatformExport.h"
#include "functions/Library.h"
#include "platform/Dialogs.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

CORVALET_FUZZ_TARGET(PlatformExport)
{
    using namespace corvalet;
    auto& env = fuzz::environment();
    env.scratch.clear();
    static core::AppState base = [] {
        core::AppState s;
        core::initGlobals(s);
        s.quietMode = true;
        (void)functions::loadCurveLibrary(std::string(CORVALET_DATA_DIR) + "/curves.ini", s.curveGroups,
                                          s.curveLibrary);
        return s;
    }();
    corvalet::fuzz::FuzzInput provider(data, size);
    core::AppState state = base;
    state.country = provider.flag() ? "Canada" : "Other";
    state.dotPos = provider.pick(0, 40);
    state.valuePos = provider.pick(0, 60);
    state.colonPos = provider.pick(0, 80);
    state.dataWidth = provider.pick(0, 30);
    state.dataDecimals = provider.pick(0, 12);
    const std::string text = provider.rest();
    const std::string input = env.scratch.put("export.las", text);

    static std::ostream quietErrors(nullptr);
    platform::QuietDialogs dialogs(quietErrors);
    std::string output = env.scratch.path("repaired.las");
    const core::Result repaired = core::repairQV25Las(state, dialogs, input, output);
    {
        std::ifstream in(input, std::ios::binary);
        FUZZ_EXPECT(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text);
    }
    FUZZ_EXPECT(repaired.ok() == std::filesystem::exists(env.scratch.path("repaired.las")));
    for (const auto& entry : std::filesystem::directory_iterator(env.scratch.dir()))
        FUZZ_EXPECT(entry.path().filename().string().rfind("~~", 0) != 0);
    return 0;
}

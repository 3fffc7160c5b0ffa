// The ASCII importers: a text file into the conversion grid (a delimited table, a survey report or
// the platform's PrimaryIndex export, chosen by its content), the same text pasted from the
// clipboard, and the batch conversion of an export into a LAS file, with the generic header or
// with the input itself as the header template. A batch conversion leaves either its whole file
// or nothing under the output name, and never a temporary beside it.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "core/AppState.h"
#include "engine/AsciiBatch.h"
#include "engine/ConversionJob.h"
#include "functions/Library.h"
#include "manipulate/AsciiImport.h"
#include "manipulate/ConversionGrid.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Grid.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace {

using namespace corvalet;

core::AppState& sharedState()
{
    static core::AppState state = fuzz::quietStateWithLibraries();
    return state;
}

bool temporaryLeft(const std::filesystem::path& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("~~", 0) == 0)
            return true;
    return false;
}

} // namespace

CORVALET_FUZZ_TARGET(AsciiImport)
{
    auto& env = fuzz::environment();
    env.scratch.clear();
    core::AppState& state = sharedState();
    corvalet::fuzz::FuzzInput provider(data, size);
    static const char* const kDelimiters[] = {" ", "\t", ",", ""};
    std::string delimiter = kDelimiters[provider.pick(0, 3)];
    const bool asTemplate = provider.flag();
    state.country = provider.flag() ? "Canada" : "Other";
    const std::string text = provider.rest();
    const std::string path = env.scratch.put("table.txt", text);

    static std::ostream quietErrors(nullptr);
    platform::QuietDialogs dialogs(quietErrors);
    platform::NullEventPump pump;
    platform::NullPointerDisplay pointer;
    platform::MemoryClipboard clipboard;
    clipboard.setText(text);
    {
        platform::Grid grd{4, 2, 1, 1, "grd"};
        platform::TextBox nChanT{"nChanT"};
        manipulate::ConversionTab tab{grd, nChanT, state, dialogs, clipboard, pump, pointer};
        state.userCancelled = false;
        const core::Result imported = manipulate::loadAsciiToGrid(tab, path, delimiter);
        FUZZ_EXPECT(grd.rows() >= manipulate::kGrdHeaderRows || !imported.ok());
        (void)manipulate::pasteClipboardToGrid(tab);
    }

    engine::ConversionServices services{state, dialogs, pump, pointer};
    const std::string output = env.scratch.path("out.las");
    std::string templatePath;
    std::string exportPath = path;
    if (asTemplate) {
        // The input as the header of a known export.
        templatePath = path;
        exportPath = std::string(CORVALET_FIXTURES) + "/ascii/platform.txt";
    }
    bool wrote = false;
    state.userCancelled = false;
    const core::Result converted = engine::convertAsciiToLasBatch(services, exportPath, output, templatePath, &wrote);
    FUZZ_EXPECT(wrote == std::filesystem::exists(output));
    if (converted.ok())
        FUZZ_EXPECT(wrote);
    FUZZ_EXPECT(!temporaryLeft(env.scratch.dir()));
    return 0;
}

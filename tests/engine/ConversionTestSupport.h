#pragma once
// What the tests of the table writers share: the services of a conversion job over a scripted
// dialog, the fixtures and golden files, and a run of our own checker over a written file.
#include "core/AppState.h"
#include "core/TestFiles.h"
#include "engine/ConversionJob.h"
#include "functions/Library.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/ProcessRunner.h"
#include "support/ExpectGolden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace corvalet::engine::test {

inline std::string asciiFixture(const std::string& name)
{
    return std::string(CORVALET_FIXTURES) + "/ascii/" + name;
}

using corvalet::test::expectGolden;
using corvalet::test::goldenPath;

// Runs corvalet-check over the file with the location items of the country ("/C" Canada, "/U"
// the United States) and returns its result text; the exit status is 0 only when the file is
// clean.
inline int runChecker(const std::string& file, const std::string& resultFile, const std::string& countryOption)
{
    return platform::runAndWait({CORVALET_CHECKER_EXE, file, resultFile, countryOption}, nullptr, true);
}

inline void expectCheckerClean(const core::test::ScratchDir& dir, const std::string& file, bool canada)
{
    const std::string result = dir.file("check-result.txt");
    EXPECT_EQ(runChecker(file, result, canada ? "/C" : "/U"), 0) << core::test::readFile(result);
}

class CountingPump final : public platform::EventPump {
public:
    void doEvents() override
    {
        ++calls;
        if (onEvents)
            onEvents();
    }
    int calls = 0;
    std::function<void()> onEvents;
};

// A small curve library: GR and RHOB with their groups' unique values and descriptions.
inline void loadTestLibrary(core::AppState& state)
{
    functions::parseCurveLibrary("[DEPTH||M|F]\r\nDEPT. :Depth\r\n\r\n"
                                 "[GAMMA RAY|00 310 01 00|GAPI|GAPI]\r\nGR. :Gamma ray\r\n\r\n"
                                 "[BULK DENSITY|45 350 02 00|K/M3|G/C3]\r\nRHOB. :Bulk density\r\n",
                                 state.curveGroups, state.curveLibrary);
}

// The program's state as the writers' goldens were made with: a country other than Canada, the
// header positions 6/15/50, data columns of 13 with 5 decimals, and the small test library.
inline void prepareWriterState(core::AppState& state)
{
    core::initGlobals(state);
    state.country = "Other";
    state.dotPos = 6;
    state.valuePos = 15;
    state.colonPos = 50;
    state.dataWidth = 13;
    state.dataDecimals = 5;
    loadTestLibrary(state);
}

struct Services {
    Services() { prepareWriterState(state); }
    core::AppState state;
    platform::ScriptedDialogs dialogs;
    CountingPump pump;
    platform::RecordingPointerDisplay pointer;
    ConversionServices services{state, dialogs, pump, pointer};

    // "title|text" of every message shown, in order.
    [[nodiscard]] std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& call : dialogs.calls())
            out.push_back(call.title + "|" + call.text);
        return out;
    }
};

} // namespace corvalet::engine::test

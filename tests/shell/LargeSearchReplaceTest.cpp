// A search and replace over a file of 100 MB, started with Process! while the toolbox is open and
// run through the progress window by the program's own jobs: it shows its progress as it goes,
// writes the whole new file, and when cancelled leaves nothing under the name asked for.
#include "ShellFixture.h"

#include "platform/EventPump.h"
#include "reports/Toolbox.h"
#include "shell/WindowSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace corvalet;
using namespace corvalet::shell::test;
namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kInputBytes = 100u * 1000u * 1000u;

// The event pump of the run: records the share the window would show at each yield and lets a
// test act there as the user would.
struct WatchingPump final : platform::EventPump {
    std::function<void()> onEvents;
    int calls = 0;
    void doEvents() override
    {
        ++calls;
        if (onEvents)
            onEvents();
    }
};

struct LargeSearchReplace : ::testing::Test {
    Installation inst;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    WatchingPump pump;
    std::unique_ptr<shell::App> app;
    fs::path folder = inst.root.path() / "big";
    std::string input = (folder / "big.las").string();

    void SetUp() override
    {
        inst.shipDefaults();
        fs::create_directories(folder);
        {
            // Lines of one depth step each; "GR" stands in every line.
            std::ofstream out(input, std::ios::binary);
            std::string block;
            for (int i = 0; block.size() < (1u << 20); ++i)
                block += std::to_string(1000 + i) + ".2500  GR  45.1250  2.3500  0.2210\r\n";
            std::uintmax_t written = 0;
            while (written + block.size() <= kInputBytes) {
                out.write(block.data(), std::streamsize(block.size()));
                written += block.size();
            }
            out.write(block.data(), std::streamsize(kInputBytes - written));
        }
        ASSERT_EQ(fs::file_size(input), kInputBytes);
        shell::Services services = inst.services(settings, dialogs, &host);
        services.eventPump = &pump;
        app = std::make_unique<shell::App>(std::move(services));
        ASSERT_EQ(app->start({}).mode, shell::StartMode::Interactive);
        // The modal progress window starts its job as its start timer does.
        host.onModal = [this](platform::Window& window) {
            if (&window == &app->windows().progress())
                app->windows().progress().procTimer.fire();
        };
        app->state().currentLASFile = input;
        app->windows().toolbar().click("ID_Toolbox");
        reports::Toolbox& tools = app->windows().toolbox();
        tools.tabb.setCurrentTab(1);
        tools.repT[0].setText("GR");
        tools.repT[1].setText("XY");
    }
    [[nodiscard]] std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(LargeSearchReplace, RunsThroughTheWindowWithItsProgress)
{
    const std::string output = (folder / "replaced.las").string();
    float highest = 0;
    pump.onEvents = [&] { highest = std::max(highest, app->state().progressFraction); };
    dialogs.answerFile(output);
    app->windows().toolbar().click("ID_Process");

    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(fs::file_size(output), kInputBytes); // same length replacement
    EXPECT_GT(pump.calls, 2);
    EXPECT_GT(highest, 0.0f);
    std::ifstream in(output, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    EXPECT_EQ(head.find("GR"), std::string::npos);
    EXPECT_NE(head.find("1000.2500  XY  45.1250"), std::string::npos);
    // The window is gone and the tools are back.
    EXPECT_FALSE(app->windows().progress().loaded());
    EXPECT_TRUE(app->windows().toolbar().enabled("ID_Process"));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"big.las", "replaced.las"}));
}

TEST_F(LargeSearchReplace, ACancelLeavesNothingUnderTheTargetName)
{
    const std::string output = (folder / "cancelled.las").string();
    // Cancel confirmed at a yield once a fifth of the file went through.
    float cancelledAt = -1;
    pump.onEvents = [&] {
        if (cancelledAt < 0 && app->state().progressFraction > 0.2f) {
            cancelledAt = app->state().progressFraction;
            app->state().userCancelled = true;
        }
    };
    dialogs.answerFile(output);
    app->windows().toolbar().click("ID_Process");

    EXPECT_GT(cancelledAt, 0.2f);
    EXPECT_LT(cancelledAt, 1.0f);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"big.las"});
    EXPECT_EQ(fs::file_size(input), kInputBytes);
    EXPECT_FALSE(app->state().userCancelled);
    EXPECT_FALSE(app->windows().progress().loaded());
}

} // namespace

/*
 * Tests the process helpers by starting real programs through sh, true and sleep. runAndWait
 * returns the exit code, 128 plus the signal for a killed program, or programNotFound when the
 * program cannot start. While it waits, it calls the EventPump's doEvents unless told to be quiet.
 * startDetached returns without waiting, and runAndWatch waits only up to a time limit before
 * reporting stillRunning. openFailureReason turns those codes into texts.
 */
#include "platform/ProcessRunner.h"

#include "platform/EventPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

using namespace corvalet::platform;
namespace fs = std::filesystem;

namespace {

// Counts doEvents calls so a test can see whether the runner pumped while it waited.
class CountingPump final : public EventPump {
public:
    void doEvents() override { ++calls; }
    int calls = 0;
};

// The random number in the name keeps concurrent runs apart, and the blank in it puts a space in
// every path. The destructor removes the whole tree, so files live only as long as the object.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("corvalet run " + std::to_string(random()));
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// "kill -9 $$" makes the shell kill itself, so the expected code is 128 + 9 = 137. plain.txt is
// written without execute permission, and an empty argv also gives programNotFound.
TEST(RunAndWait, ReturnsTheProgramsExitCodeOr53WhenItCannotStart)
{
    TempFolder folder;
    const fs::path notExecutable = folder.path() / "plain.txt";
    std::ofstream(notExecutable) << "echo hi\n";
    struct Case {
        std::vector<std::string> argv;
        int code;
    };
    const Case cases[] = {
        {{"true"}, 0},
        {{"sh", "-c", "exit 3"}, 3},
        {{"sh", "-c", "kill -9 $$"}, 128 + 9},
        {{"corvalet-no-such-program-xyz"}, programNotFound},
        {{(folder.path() / "missing").string()}, programNotFound},
        {{notExecutable.string()}, programNotFound},
        {{}, programNotFound},
    };
    NullEventPump pump;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.empty() ? std::string("<empty>") : c.argv.back());
        EXPECT_EQ(runAndWait(c.argv, &pump, false), c.code);
    }
}

TEST(RunAndWait, APathWithBlanksReachesTheProgramAsOneArgument)
{
    TempFolder folder;
    const fs::path out = folder.path() / "out file.txt";
    const std::string argument = (folder.path() / "c d" / "e f.las").string();
    // "sh" fills $0, so the argument is $1 and the output file is $2. printf %s writes $1
    // unchanged, so the file matches only if the blanks stayed inside one argument.
    const int code = runAndWait({"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", argument, out.string()}, nullptr, true);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(readAll(out), argument);
}

TEST(RunAndWait, KeepsTheInterfaceAliveWhileWaitingUnlessQuiet)
{
    CountingPump pump;
    // A 0.35 s sleep lasts long enough for at least two pump calls; the quiet run must make none.
    EXPECT_EQ(runAndWait({"sleep", "0.35"}, &pump, false), 0);
    EXPECT_GE(pump.calls, 2);

    CountingPump quietPump;
    EXPECT_EQ(runAndWait({"sleep", "0.25"}, &quietPump, true), 0);
    EXPECT_EQ(quietPump.calls, 0);
}

TEST(RunAndWait, ReturnsAsSoonAsAShortProgramEnds)
{
    // A batch starts one short program per file: waiting for a fixed tick after each would
    // dwarf the work itself.
    CountingPump pump;
    const auto start = std::chrono::steady_clock::now();
    // Twenty runs in under 700 ms allow about 35 ms each, which rules out a fixed polling tick.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(runAndWait({"true"}, &pump, false), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(700));
}

TEST(StartDetached, ReturnsAtOnceAndTheProgramRuns)
{
    TempFolder folder;
    const fs::path out = folder.path() / "done";
    const auto start = std::chrono::steady_clock::now();
    // The call must return within 150 ms although the child sleeps 200 ms. The file is then polled
    // for up to 50 × 50 ms = 2.5 s.
    ASSERT_EQ(startDetached({"sh", "-c", "sleep 0.2; printf ok > \"$1\"", "sh", out.string()}), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    for (int i = 0; i < 50 && readAll(out) != "ok"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readAll(out), "ok");
    EXPECT_EQ(startDetached({"corvalet-no-such-program-xyz"}), programNotFound);
}

TEST(RunAndWatch, AProgramThatEndsInTimeGivesItsCodeOneThatGoesOnCountsAsStarted)
{
    // The desktop's opener fails at once when no program is set for a file, and hands the file
    // on (and ends, or runs on) when one is.
    CountingPump pump;
    // Programs that end within the 2000 ms limit give their own code, as runAndWait would.
    EXPECT_EQ(runAndWatch({"sh", "-c", "exit 3"}, &pump, std::chrono::milliseconds(2000)), 3);
    EXPECT_EQ(runAndWatch({"true"}, &pump, std::chrono::milliseconds(2000)), 0);
    EXPECT_EQ(runAndWatch({"corvalet-no-such-program-xyz"}, &pump, std::chrono::milliseconds(2000)), programNotFound);
    const auto start = std::chrono::steady_clock::now();
    // (Its output goes nowhere, so the test run does not wait on it.)
    EXPECT_EQ(
        runAndWatch({"sh", "-c", "exec sleep 3 </dev/null >/dev/null 2>&1"}, &pump, std::chrono::milliseconds(200)),
        stillRunning);
    // stillRunning must come back well before the 3 s sleep ends.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_GE(pump.calls, 2) << "the interface stays alive while the opener is watched";
}

TEST(OpenFailureReason, SaysWhyForEachCodeOfTheOpener)
{
    // Success gives an empty reason. Each failure code gives some text, codes 3 and 4 give
    // different texts, and the text for an unlisted code such as 77 contains the number.
    EXPECT_EQ(openFailureReason(0), "");
    for (const int code : {programNotFound, 1, 2, 3, 4, 77})
        EXPECT_FALSE(openFailureReason(code).empty()) << code;
    EXPECT_NE(openFailureReason(3), openFailureReason(4));
    EXPECT_NE(openFailureReason(77).find("77"), std::string::npos);
}

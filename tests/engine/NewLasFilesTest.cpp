// The new LAS files of the engine reach the watcher the test programs install, and that watcher
// (the project's checker) fails a test whose file is broken: the suite-wide check of every new
// file depends on both.
#include "CombineTestSupport.h"

#include "engine/NewLasFiles.h"

#include <gtest/gtest-spi.h>

namespace corvalet::engine::test {
namespace {

std::vector<std::string>& announced()
{
    static std::vector<std::string> paths;
    return paths;
}

void record(const std::string& path)
{
    announced().push_back(path);
}

// Puts the recording watcher in place for one test and the installed one back after it.
class RecordingWatcher {
public:
    RecordingWatcher() : m_installed(setNewLasFileWatcher(&record)) { announced().clear(); }
    ~RecordingWatcher() { setNewLasFileWatcher(m_installed); }
    RecordingWatcher(const RecordingWatcher&) = delete;
    RecordingWatcher& operator=(const RecordingWatcher&) = delete;
    [[nodiscard]] NewLasFileWatcher installed() const { return m_installed; }

private:
    NewLasFileWatcher m_installed;
};

NewLasFileWatcher g_installed = nullptr;
std::string g_brokenFile;

using NewLasFiles = CombineFixture;

TEST_F(NewLasFiles, EachNewFileOfARunIsToldOnceAndPlainAsciiIsNot)
{
    const RecordingWatcher watcher;
    ASSERT_NE(watcher.installed(), nullptr) << "this test program checks the files the engine writes";
    loadSpliceInputs();
    splice();
    const std::string las = dir.file("new.las");
    ASSERT_TRUE(run(las).ok());
    EXPECT_EQ(announced(), std::vector<std::string>{las});

    checkPrd(prdRow::PlainAscii, true);
    ASSERT_TRUE(run(dir.file("new.txt")).ok());
    EXPECT_EQ(announced(), std::vector<std::string>{las}) << "a plain ASCII table is no LAS file";
}

TEST_F(NewLasFiles, TheInstalledCheckFailsTheTestOfABrokenFileAndPassesASoundOne)
{
    const RecordingWatcher watcher;
    g_installed = watcher.installed();
    ASSERT_NE(g_installed, nullptr);
    // No ~V and no ~W: what a filter with a ~Curve section alone once made of a run.
    g_brokenFile = dir.file("broken.las");
    core::test::writeFile(g_brokenFile, "~CURVE\r\n DEPT.M  : DEPTH\r\n GR  .GAPI : GAMMA RAY\r\n~A\r\n"
                                        " 1000.0 10.0\r\n 1001.0 11.0\r\n");
    EXPECT_NONFATAL_FAILURE(g_installed(g_brokenFile), "the file has no ~V section");
    g_installed(fixture("engine/upper-run.las"));
}

} // namespace
} // namespace corvalet::engine::test

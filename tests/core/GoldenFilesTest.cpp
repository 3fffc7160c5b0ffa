// The golden-file comparison every writer test and the command-line tests share: a difference and
// a missing golden file fail; an update run rewrites the golden file it names, and only that one,
// and fails too, in the C++ expectation and in the corvalet-golden program alike.
#include "TestFiles.h"
#include "platform/ProcessRunner.h"
#include "support/ExpectGolden.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using corvalet::core::test::readFile;
using corvalet::core::test::ScratchDir;
using corvalet::core::test::writeFile;
using namespace corvalet::test;

namespace {

// Sets or clears the update variable for one test and puts it back as it was.
class UpdateRun {
public:
    explicit UpdateRun(bool on)
    {
        if (const char* value = std::getenv(kUpdateGoldenVariable))
            m_before = value;
        if (on)
            ::setenv(kUpdateGoldenVariable, "1", 1);
        else
            ::unsetenv(kUpdateGoldenVariable);
    }
    ~UpdateRun()
    {
        if (m_before)
            ::setenv(kUpdateGoldenVariable, m_before->c_str(), 1);
        else
            ::unsetenv(kUpdateGoldenVariable);
    }
    UpdateRun(const UpdateRun&) = delete;
    UpdateRun& operator=(const UpdateRun&) = delete;

private:
    std::optional<std::string> m_before;
};

int runGoldenProgram(const std::string& written, const std::string& golden)
{
    return corvalet::platform::runAndWait({CORVALET_GOLDEN_EXE, written, golden}, nullptr, true);
}

} // namespace

TEST(GoldenFiles, ComparesByteForByte)
{
    const UpdateRun comparing(false);
    ScratchDir dir;
    const std::string golden = dir.file("golden.las");
    writeFile(golden, "~V\r\nVERS. 2.0 :\r\n");
    const struct {
        const char* bytes;
        GoldenOutcome outcome;
    } cases[] = {
        {"~V\r\nVERS. 2.0 :\r\n", GoldenOutcome::Same},
        {"~V\nVERS. 2.0 :\n", GoldenOutcome::Differs},         // line ends count
        {"~V\r\nVERS. 2.0 :\r\n\r\n", GoldenOutcome::Differs}, // so does a byte more
        {"~V\r\nVERS. 2.0 :", GoldenOutcome::Differs},         // or fewer
        {"", GoldenOutcome::Differs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string written = dir.file("written.las");
        writeFile(written, c.bytes);
        EXPECT_EQ(checkGoldenBytes(c.bytes, golden).outcome, c.outcome);
        const GoldenCheck check = checkGoldenFile(written, golden);
        EXPECT_EQ(check.outcome, c.outcome);
        EXPECT_EQ(check.message.empty(), check.passed());
        EXPECT_EQ(runGoldenProgram(written, golden), c.outcome == GoldenOutcome::Same ? 0 : 1);
    }
    EXPECT_EQ(readFile(golden), "~V\r\nVERS. 2.0 :\r\n") << "a comparison never writes";
}

TEST(GoldenFiles, AMissingFileFailsWithItsName)
{
    const UpdateRun comparing(false);
    ScratchDir dir;
    const std::string written = dir.file("written.las");
    writeFile(written, "bytes");
    const GoldenCheck noGolden = checkGoldenFile(written, dir.file("absent.las"));
    EXPECT_EQ(noGolden.outcome, GoldenOutcome::Missing);
    EXPECT_NE(noGolden.message.find("absent.las"), std::string::npos) << noGolden.message;
    const GoldenCheck noWritten = checkGoldenFile(dir.file("never-written.las"), written);
    EXPECT_EQ(noWritten.outcome, GoldenOutcome::Unreadable);
    EXPECT_NE(noWritten.message.find("never-written.las"), std::string::npos) << noWritten.message;
    EXPECT_EQ(runGoldenProgram(written, dir.file("absent.las")), 1);
    EXPECT_EQ(runGoldenProgram(written, written + "x"), 1);
    EXPECT_EQ(dir.entryCount(), 1) << "nothing is written when comparing";
}

TEST(GoldenFiles, AnUpdateRunRewritesTheNamedFileAndFails)
{
    const UpdateRun updating(true);
    ScratchDir dir;
    const std::string golden = dir.file("golden.las");
    const std::string other = dir.file("other.las");
    writeFile(golden, "old bytes");
    writeFile(other, "other bytes");
    const GoldenCheck check = checkGoldenBytes("new bytes", golden);
    EXPECT_EQ(check.outcome, GoldenOutcome::Rewritten);
    EXPECT_NE(check.message.find(golden), std::string::npos) << check.message;
    EXPECT_EQ(readFile(golden), "new bytes");
    EXPECT_EQ(readFile(other), "other bytes");

    // The expectation the writer tests use fails the test that asked, after the rewrite.
    EXPECT_NONFATAL_FAILURE(expectGoldenBytes("newer bytes", golden), "rewritten");
    EXPECT_EQ(readFile(golden), "newer bytes");

    // A golden file that does not exist yet is written too.
    const std::string fresh = dir.file("fresh.las");
    EXPECT_NONFATAL_FAILURE(expectGoldenBytes("fresh bytes", fresh), "rewritten");
    EXPECT_EQ(readFile(fresh), "fresh bytes");

    // The program the command-line tests run does the same.
    const std::string written = dir.file("written.las");
    writeFile(written, "program bytes");
    EXPECT_EQ(runGoldenProgram(written, golden), 1);
    EXPECT_EQ(readFile(golden), "program bytes");
    EXPECT_EQ(readFile(other), "other bytes");

    // A golden file that cannot be written is told as such.
    EXPECT_EQ(checkGoldenBytes("bytes", dir.file("no-folder/golden.las")).outcome, GoldenOutcome::NotRewritten);
}

// The golden folder is the fixtures' own.
TEST(GoldenFiles, NamesLeadIntoTheFixturesGoldenFolder)
{
    EXPECT_EQ(goldenPath("spliced.las"), std::string(CORVALET_FIXTURES) + "/golden/spliced.las");
    const UpdateRun comparing(false);
    EXPECT_TRUE(checkGoldenFile(goldenPath("spliced.las"), goldenPath("spliced.las")).passed());
}

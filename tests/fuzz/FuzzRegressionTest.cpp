// Each fuzz target over the inputs it once failed on (tests/fixtures/fuzz/<target>/, one file per
// finding, named after what went wrong) and over every small fixture and example well. A target
// checks its own invariants and stops the program on a broken one, as it stops the fuzzer.
#include "FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace corvalet::fuzz {

std::map<std::string, Harness>& harnesses()
{
    static std::map<std::string, Harness> all;
    return all;
}

void registerHarness(const char* name, Harness harness)
{
    harnesses()[name] = harness;
}

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesUnder(const fs::path& folder, std::uintmax_t maxSize)
{
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.file_size() <= maxSize)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void runOver(Harness harness, const std::vector<fs::path>& files)
{
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

class FuzzTarget : public ::testing::TestWithParam<const char*> { };

TEST_P(FuzzTarget, KeptFindingsAndFixtures)
{
    const auto found = harnesses().find(GetParam());
    ASSERT_NE(found, harnesses().end()) << "no target " << GetParam();
    const std::vector<fs::path> findings = filesUnder(fs::path(CORVALET_FIXTURES) / "fuzz" / GetParam(), 1 << 20);
    runOver(found->second, findings);
    std::vector<fs::path> seeds = filesUnder(CORVALET_EXAMPLES, 64 * 1024);
    for (const fs::path& f : filesUnder(CORVALET_FIXTURES, 64 * 1024))
        if (f.string().find("/fixtures/fuzz/") == std::string::npos)
            seeds.push_back(f);
    ASSERT_GT(seeds.size(), 50U);
    runOver(found->second, seeds);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzTarget,
                         ::testing::Values("LineReader", "HeaderLines", "FileAnalysis", "SectionReaders",
                                           "SampleReader", "AsciiImport", "FilterFile", "Inclinometry",
                                           "PlatformExport", "Checker"),
                         [](const ::testing::TestParamInfo<const char*>& target) { return std::string(target.param); });

} // namespace
} // namespace corvalet::fuzz

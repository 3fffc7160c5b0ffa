#pragma once
// The golden-file comparison as a test expectation: a difference, a missing golden file and an
// update run's rewrite each fail the test that asked, with the reason.
#include "GoldenFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace corvalet::test {

// The file at `writtenFile` is byte for byte the golden file `name` of the golden folder.
inline void expectGolden(const std::string& writtenFile, std::string_view name)
{
    const GoldenCheck check = checkGoldenFile(writtenFile, goldenPath(name));
    EXPECT_TRUE(check.passed()) << check.message;
}

// `bytes` are byte for byte the golden file at `goldenFile` (a path).
inline void expectGoldenBytes(std::string_view bytes, const std::string& goldenFile)
{
    const GoldenCheck check = checkGoldenBytes(bytes, goldenFile);
    EXPECT_TRUE(check.passed()) << check.message;
}

} // namespace corvalet::test

#pragma once
// The one comparison of a written file with its golden file, shared by the C++ tests (through
// ExpectGolden.h) and the command-line tests (through the corvalet-golden program). A written
// file is compared byte for byte. With CORVALET_UPDATE_GOLDEN set in the environment the golden
// file is written instead, to be read by hand before it is committed, and the comparison fails:
// no run passes by rewriting what it is compared with.
#include <string>
#include <string_view>

namespace corvalet::test {

// The name of the variable that turns a comparison into a rewrite of the golden file.
inline constexpr const char* kUpdateGoldenVariable = "CORVALET_UPDATE_GOLDEN";

// The golden file of that name in the fixtures' golden folder.
[[nodiscard]] std::string goldenPath(std::string_view name);

enum class GoldenOutcome {
    Same,        // the bytes are the golden file's
    Differs,     // they are not
    Missing,     // there is no golden file to compare with
    Unreadable,  // the written file could not be read
    Rewritten,   // an update run wrote the golden file
    NotRewritten // an update run could not write it
};

struct GoldenCheck {
    GoldenOutcome outcome = GoldenOutcome::Same;
    std::string message; // for the test's failure; empty when the bytes are the same

    [[nodiscard]] bool passed() const { return outcome == GoldenOutcome::Same; }
};

// Compares `bytes` with the golden file at `goldenFile` (or rewrites it in an update run).
[[nodiscard]] GoldenCheck checkGoldenBytes(std::string_view bytes, const std::string& goldenFile);
// The same for the file at `writtenFile`.
[[nodiscard]] GoldenCheck checkGoldenFile(const std::string& writtenFile, const std::string& goldenFile);

} // namespace corvalet::test

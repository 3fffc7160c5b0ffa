#include "GoldenFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace corvalet::test {

namespace {

std::optional<std::string> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// The first byte at which the two differ, for a message that says where to look.
std::size_t firstDifference(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

std::string goldenPath(std::string_view name)
{
    return std::string(CORVALET_FIXTURES) + "/golden/" + std::string(name);
}

GoldenCheck checkGoldenBytes(std::string_view bytes, const std::string& goldenFile)
{
    if (std::getenv(kUpdateGoldenVariable) != nullptr) {
        std::ofstream out(goldenFile, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out)
            return {GoldenOutcome::NotRewritten, "golden file " + goldenFile + " could not be written"};
        return {GoldenOutcome::Rewritten, "golden file " + goldenFile +
                                              " rewritten; read it, then run the test again without " +
                                              kUpdateGoldenVariable};
    }
    const std::optional<std::string> golden = readBytes(goldenFile);
    if (!golden)
        return {GoldenOutcome::Missing, "golden file " + goldenFile + " is missing or unreadable"};
    if (*golden == bytes)
        return {};
    return {GoldenOutcome::Differs, "the bytes differ from golden file " + goldenFile + " from byte " +
                                        std::to_string(firstDifference(bytes, *golden)) + " (" +
                                        std::to_string(bytes.size()) + " bytes written, " +
                                        std::to_string(golden->size()) + " in the golden file)"};
}

GoldenCheck checkGoldenFile(const std::string& writtenFile, const std::string& goldenFile)
{
    const std::optional<std::string> bytes = readBytes(writtenFile);
    if (!bytes)
        return {GoldenOutcome::Unreadable, "the written file " + writtenFile + " could not be read"};
    GoldenCheck check = checkGoldenBytes(*bytes, goldenFile);
    if (!check.passed())
        check.message = writtenFile + ": " + check.message;
    return check;
}

} // namespace corvalet::test

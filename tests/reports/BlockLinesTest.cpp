#include "reports/BlockLines.h"

#include "reports/LasBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace corvalet::reports;
using namespace corvalet::reports::test;

namespace {

std::vector<std::string> linesOf(const std::string& path, std::size_t blockSize)
{
    BlockLines in(blockSize);
    EXPECT_TRUE(in.open(path));
    std::vector<std::string> out;
    std::string_view line;
    while (in.next(line))
        out.emplace_back(line);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.lineNumber(), static_cast<std::int64_t>(out.size()));
    return out;
}

} // namespace

TEST(BlockLines, EveryLineEndAtEveryBlockBoundary)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string longLine(10000, 'x');
    const Case cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"LF", "ab\ncd\n", {"ab", "cd"}},
        {"CR", "ab\rcd\r", {"ab", "cd"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines", "\r\n\r\nx\n\n", {"", "", "x", ""}},
        {"no end on the last line", "first\r\nlast", {"first", "last"}},
        {"a line longer than the block", "s\r\n" + longLine + "\r\nt", {"s", longLine, "t"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("lines.txt");
        writeFile(path, c.bytes);
        // Small blocks put a block boundary between every pair of bytes somewhere, CR LF included.
        for (const std::size_t block : {std::size_t(4096), std::size_t(1) << 20}) {
            SCOPED_TRACE(std::string(c.name) + " block " + std::to_string(block));
            EXPECT_EQ(linesOf(path, block), c.lines);
        }
    }
}

TEST(BlockLines, AUtf8ByteOrderMarkBeforeTheFirstLineIsPassedOver)
{
    ScratchDir dir;
    const std::string path = dir.file("bom.las");
    writeFile(path, "\xEF\xBB\xBF~VERSION\r\n\xEF\xBB\xBF~W\r\n");
    for (const std::size_t block : {std::size_t(4096), std::size_t(1) << 20})
        EXPECT_EQ(linesOf(path, block), (std::vector<std::string>{"~VERSION", "\xEF\xBB\xBF~W"}));
}

TEST(BlockLines, CrLfSplitAcrossABlockIsOneLineEnd)
{
    ScratchDir dir;
    // 4095 bytes, then CR at byte 4096 and LF at 4097: the CR ends the first block.
    std::string bytes(4095, 'a');
    bytes += "\r\nnext\r\n";
    const std::string path = dir.file("split.txt");
    writeFile(path, bytes);
    EXPECT_EQ(linesOf(path, 4096), (std::vector<std::string>{std::string(4095, 'a'), "next"}));
}

TEST(BlockLines, MissingFileDoesNotOpen)
{
    ScratchDir dir;
    BlockLines in;
    EXPECT_FALSE(in.open(dir.file("missing.txt")));
    EXPECT_FALSE(in.open(dir.path().string()));
    std::string_view line;
    EXPECT_FALSE(in.next(line));
}

// A file that runs on without a line end (a tail of NUL bytes that a crash left, binary data) is
// never held whole: the line is refused past the longest line a file may hold, with its number.
TEST(BlockLines, ALineLongerThanAnyLasLineIsRefused)
{
    ScratchDir dir;
    const std::string path = dir.file("tail.las");
    writeFile(path, "~VERSION\r\n VERS. 2.0 :\r\n");
    // A sparse tail: no disk is spent on it.
    std::filesystem::resize_file(path, 100000);
    BlockLines in(4096, 65536);
    ASSERT_TRUE(in.open(path));
    std::string_view line;
    EXPECT_TRUE(in.next(line));
    EXPECT_TRUE(in.next(line));
    EXPECT_FALSE(in.next(line));
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(in.error(), "The file could not be read: line 3 is longer than 65536 bytes, which no line of a text "
                          "file is (binary data, or NUL bytes without line ends).");
}

#include "platform/LineReader.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace corvalet::platform;

namespace {

struct Expected {
    std::string text;
    std::int64_t start;
    std::int64_t next;
};

std::vector<Expected> readAll(LineReader& r)
{
    std::vector<Expected> out;
    Line l;
    while (r.next(l))
        out.push_back({std::string(l.text), l.start, l.next});
    return out;
}

std::string writeTemp(const std::string& name, const std::string& bytes)
{
    const auto dir = std::filesystem::temp_directory_path() / "corvalet-linereader";
    std::filesystem::create_directories(dir);
    const auto path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The reference split: CR LF, CR and LF each end a line; a last line without an end counts.
std::vector<Expected> referenceSplit(const std::string& s)
{
    std::vector<Expected> out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = i;
        while (j < s.size() && s[j] != '\r' && s[j] != '\n')
            ++j;
        std::size_t e = j;
        if (e < s.size())
            e += (s[e] == '\r' && e + 1 < s.size() && s[e + 1] == '\n') ? 2 : 1;
        out.push_back({s.substr(i, j - i), std::int64_t(i + 1), std::int64_t(e + 1)});
        i = e;
    }
    return out;
}

} // namespace

TEST(LineReader, AllLineEndsAndPositions)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Expected> lines;
    } const cases[] = {
        {"crlf", "ab\r\ncd\r\n", {{"ab", 1, 5}, {"cd", 5, 9}}},
        {"lf", "ab\ncd\n", {{"ab", 1, 4}, {"cd", 4, 7}}},
        {"cr", "ab\rcd\r", {{"ab", 1, 4}, {"cd", 4, 7}}},
        {"mixed", "a\r\nb\nc\rd", {{"a", 1, 4}, {"b", 4, 6}, {"c", 6, 8}, {"d", 8, 9}}},
        {"no final end", "x\r\ny", {{"x", 1, 4}, {"y", 4, 5}}},
        {"empty lines", "\r\n\n\r", {{"", 1, 3}, {"", 3, 4}, {"", 4, 5}}},
        {"cr cr lf", "a\r\r\nb", {{"a", 1, 3}, {"", 3, 5}, {"b", 5, 6}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineReader mem(c.bytes);
        const auto got = readAll(mem);
        ASSERT_EQ(got.size(), c.lines.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.lines[i].text);
            EXPECT_EQ(got[i].start, c.lines[i].start);
            EXPECT_EQ(got[i].next, c.lines[i].next);
        }
        LineReader file;
        ASSERT_TRUE(file.open(writeTemp("case.txt", c.bytes)));
        const auto fromFile = readAll(file);
        ASSERT_EQ(fromFile.size(), c.lines.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(fromFile[i].text, c.lines[i].text);
    }
}

TEST(LineReader, LastLineFlagAndSeek)
{
    const std::string bytes = "~V\r\nVERS. 2.0 :\r\n~A\r\n1 2\r\n";
    LineReader r(bytes);
    Line l;
    std::vector<bool> last;
    std::int64_t aStart = 0;
    while (r.next(l)) {
        last.push_back(l.last);
        if (l.text == "~A")
            aStart = l.next;
    }
    EXPECT_EQ(last, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(r.atEnd());
    r.seek(aStart);
    ASSERT_TRUE(r.next(l));
    EXPECT_EQ(l.text, "1 2");
    EXPECT_EQ(l.start, aStart);
    r.seek(1);
    ASSERT_TRUE(r.next(l));
    EXPECT_EQ(l.text, "~V");
}

TEST(LineReader, AUtf8ByteOrderMarkBeforeTheFirstLineIsNoTextOfIt)
{
    const std::string bytes = "\xEF\xBB\xBF~V\r\n\xEF\xBB\xBFx\r\n";
    LineReader mem(bytes);
    LineReader file;
    ASSERT_TRUE(file.open(writeTemp("bom.txt", bytes)));
    for (LineReader* r : {&mem, &file}) {
        // The first line starts after the mark; a mark anywhere else is text.
        const auto lines = readAll(*r);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "~V");
        EXPECT_EQ(lines[0].start, 4);
        EXPECT_EQ(lines[0].next, 8);
        EXPECT_EQ(lines[1].text, "\xEF\xBB\xBFx");
        EXPECT_EQ(lines[1].start, 8);
        // Read again from the start, the mark is passed over again.
        r->seek(1);
        Line l;
        ASSERT_TRUE(r->next(l));
        EXPECT_EQ(l.text, "~V");
        EXPECT_EQ(l.start, 4);
    }
    // A lone mark is no line; part of a mark is text.
    LineReader lone(std::string_view("\xEF\xBB\xBF"));
    EXPECT_TRUE(readAll(lone).empty());
    LineReader part(std::string_view("\xEF\xBBx"));
    const auto partLines = readAll(part);
    ASSERT_EQ(partLines.size(), 1u);
    EXPECT_EQ(partLines[0].text, "\xEF\xBBx");
}

TEST(LineReader, FileReadAcrossBlockBoundariesMatchesTheReferenceSplit)
{
    // Random line ends placed so that some CR LF pairs and long lines straddle the 1 MiB blocks.
    std::mt19937 rng(7);
    std::string bytes;
    const char* ends[] = {"\r\n", "\r", "\n"};
    while (bytes.size() < 3 * LineReader::blockSize + 100) {
        const std::size_t len = (rng() % 50 == 0) ? 300000 : rng() % 80;
        bytes.append(len, char('a' + rng() % 26));
        bytes += ends[rng() % 3];
    }
    bytes.resize(LineReader::blockSize - 1);
    bytes += "\r\nafter-boundary\r";
    bytes.append(2 * LineReader::blockSize, 'z');
    const auto expected = referenceSplit(bytes);

    LineReader r;
    ASSERT_TRUE(r.open(writeTemp("big.txt", bytes)));
    EXPECT_EQ(r.size(), static_cast<std::int64_t>(bytes.size()));
    Line l;
    std::size_t i = 0;
    std::int64_t seekTo = 0;
    std::string seekText;
    while (r.next(l)) {
        ASSERT_LT(i, expected.size());
        ASSERT_EQ(l.start, expected[i].start) << i;
        ASSERT_EQ(l.next, expected[i].next) << i;
        ASSERT_EQ(l.text, expected[i].text) << i;
        EXPECT_EQ(l.last, i + 1 == expected.size());
        if (i == expected.size() / 3) {
            seekTo = l.start;
            seekText = std::string(l.text);
        }
        ++i;
    }
    EXPECT_EQ(i, expected.size());
    r.seek(seekTo);
    ASSERT_TRUE(r.next(l));
    EXPECT_EQ(l.text, seekText);
}

TEST(LineReader, FileThatGrowsWhileReadIsReadToItsNewEnd)
{
    // The reader asks a small file for no more than it holds; what is appended after opening
    // (more than one probe's worth, and a last line without an end) is still read, line by line.
    const std::string first = "~V\r\n VERS. 2.0 :\r\n";
    const std::string path = writeTemp("growing.txt", first);
    LineReader r;
    ASSERT_TRUE(r.open(path));
    Line l;
    ASSERT_TRUE(r.next(l));
    EXPECT_EQ(l.text, "~V");
    std::string appended;
    for (int i = 0; i < 2000; ++i)
        appended += "line " + std::to_string(i) + "\r\n";
    appended += "the end";
    ASSERT_GT(appended.size(), 2 * LineReader::growthProbe);
    std::ofstream(path, std::ios::binary | std::ios::app) << appended;

    std::vector<Expected> got = readAll(r);
    const std::vector<Expected> all = referenceSplit(first + appended);
    ASSERT_EQ(got.size() + 1, all.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, all[i + 1].text) << i;
        EXPECT_EQ(got[i].start, all[i + 1].start) << i;
    }
    EXPECT_EQ(got.back().text, "the end");
    EXPECT_EQ(r.size(), static_cast<std::int64_t>(first.size() + appended.size()));
}

TEST(LineReader, MissingFileDoesNotOpen)
{
    LineReader r;
    EXPECT_FALSE(r.open("/nonexistent/corvalet/file.las"));
    Line l;
    EXPECT_FALSE(r.next(l));
}

TEST(LineReader, SmallBlocksReadTheSameLines)
{
    // A reader that asks for small blocks (a header read of a large file) splits every line as
    // one with full blocks does, line ends that straddle a block included.
    std::mt19937 rng(11);
    std::string bytes;
    const char* ends[] = {"\r\n", "\r", "\n"};
    while (bytes.size() < 50000) {
        bytes.append(rng() % (rng() % 20 == 0 ? 3000 : 40), char('a' + rng() % 26));
        bytes += ends[rng() % 3];
    }
    bytes += "last";
    const auto expected = referenceSplit(bytes);
    const std::string path = writeTemp("small-blocks.txt", bytes);
    for (const std::size_t block : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(4096)}) {
        SCOPED_TRACE(block);
        LineReader r;
        ASSERT_TRUE(r.open(path, block));
        const auto got = readAll(r);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].text, expected[i].text) << i;
            ASSERT_EQ(got[i].start, expected[i].start) << i;
            ASSERT_EQ(got[i].next, expected[i].next) << i;
        }
    }
}

TEST(LineReader, BytesAtGivesTheBytesAsTheyStandAndTheLinesGoOnFromThere)
{
    // Positions: the mark 1-3, "~V" CR LF 4-7, "ab" LF 8-10, "cd" CR LF 11-14, "last" 15-18.
    const std::string bytes = "\xEF\xBB\xBF~V\r\nab\ncd\r\nlast";
    const std::string path = writeTemp("bytes-at.txt", bytes);
    LineReader mem(bytes);
    LineReader file;
    ASSERT_TRUE(file.open(path));
    LineReader tiny;
    ASSERT_TRUE(tiny.open(path, 2));
    for (LineReader* r : {&mem, &file, &tiny}) {
        const struct {
            std::int64_t position;
            std::size_t count;
            std::string bytes;      // as they stand in the file
            std::string nextLine;   // the line read right after
            std::int64_t nextStart; // where it starts
        } cases[] = {
            {1, 3, "\xEF\xBB\xBF", "~V", 4},   // the mark, and the first line without it
            {4, 4, "~V\r\n", "~V", 4},         // a line end is a byte like any other
            {8, 3, "ab\n", "ab", 8},           //
            {11, 2, "cd", "cd", 11},           // the next line is read from the position
            {15, 100, "last", "last", 15},     // fewer at the end
            {12, 5, "d\r\nla", "d", 12},       // a position inside a line starts a line there
            {1, bytes.size(), bytes, "~V", 4}, // all of it
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.count));
            EXPECT_EQ(r->bytesAt(c.position, c.count), c.bytes);
            Line l;
            ASSERT_TRUE(r->next(l));
            EXPECT_EQ(l.text, c.nextLine);
            EXPECT_EQ(l.start, c.nextStart);
        }
        EXPECT_TRUE(r->bytesAt(19, 4).empty()) << "nothing past the end";
        EXPECT_FALSE(r->failed());
    }
    // A reader that is not open has no bytes.
    LineReader closed;
    EXPECT_TRUE(closed.bytesAt(1, 4).empty());
}

// The reader opens only a file, and says what else stands at the path.
TEST(LineReader, WhatIsNotAFileIsNotOpenedAndIsToldForWhatItIs)
{
    const auto dir = std::filesystem::temp_directory_path() / "corvalet-linereader";
    std::filesystem::create_directories(dir);
    const std::string pipe = (dir / "pipe.las").string();
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"/nonexistent/corvalet/file.las", errorText(ENOENT)},
        {dir.string(), "it is a folder, not a file"},
        {pipe, "it is a named pipe, not a file"},
        {"/dev/zero", "it is a device, not a file"},
    };
    ::alarm(20); // a blocked open fails the test rather than hang it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LineReader r;
        EXPECT_FALSE(r.open(c.path));
        EXPECT_EQ(r.error(), c.error);
        Line l;
        EXPECT_FALSE(r.next(l));
    }
    ::alarm(0);
    std::filesystem::remove(pipe);
}

// A line that runs on past the limit (the zero-filled tail a crash leaves behind a good header)
// is refused where it begins, with its number, and never held whole; the lines before it are
// read. The tail is a sparse file, so the test writes no 65 MB.
TEST(LineReader, ALineLongerThanTheLimitIsRefusedWithItsNumber)
{
    const std::string head = "~V\r\nA\rB\nC\r\n"; // every kind of line end: the tail is line 5
    const std::string path = writeTemp("zero-tail.las", head);
    std::filesystem::resize_file(path, head.size() + LineReader::lineLimit + (1 << 20));
    for (const std::size_t block : {LineReader::blockSize, std::size_t(4096)}) {
        SCOPED_TRACE(block);
        LineReader r;
        ASSERT_TRUE(r.open(path, block));
        const std::vector<Expected> lines = readAll(r);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines.back().text, "C");
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.error(), "line 5 is longer than 64 MB, which no line of a text file is");
        // The lines before it are still there to be read again.
        r.seek(1);
        Line first;
        ASSERT_TRUE(r.next(first));
        EXPECT_EQ(first.text, "~V");
    }
    std::filesystem::remove(path);

    // At the limit a line is read, one byte more is refused: in a buffer as in a file.
    std::string longest(LineReader::lineLimit, 'x');
    longest = "~V\r\n" + longest + "\r\nlast";
    LineReader atLimit(longest);
    EXPECT_EQ(readAll(atLimit).size(), 3u);
    EXPECT_FALSE(atLimit.failed());
    longest.insert(4, "x");
    LineReader overLimit(longest);
    EXPECT_EQ(readAll(overLimit).size(), 1u);
    EXPECT_EQ(overLimit.error(), lineTooLongText(2));
}

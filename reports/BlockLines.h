#pragma once
// Lines of a file read in large blocks, for the passes over the ~A data of files of hundreds of
// MB: line ends are found with memchr, a line is a view into the block, nothing is allocated per
// line. CR LF, CR and a bare LF each end a line; a last line without an end still counts. A UTF-8
// byte-order mark before the first line is passed over.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::core {
struct LasHeader;
}

namespace corvalet::reports {

class BlockLines {
public:
    static constexpr std::size_t kBlockSize = std::size_t(4) << 20;
    // No line of a LAS file comes near this: a file that runs on this far without a line end is
    // no text (binary data, a tail of NUL bytes that a crash left), and it is not held whole.
    static constexpr std::size_t kLongestLine = std::size_t(64) << 20;

    BlockLines() = default;
    explicit BlockLines(std::size_t blockSize, std::size_t longestLine = kLongestLine)
        : m_blockSize(blockSize), m_longestLine(longestLine)
    {
    }
    ~BlockLines();
    BlockLines(const BlockLines&) = delete;
    BlockLines& operator=(const BlockLines&) = delete;

    // False when the file cannot be opened for reading (or is not a regular file); error() says why.
    [[nodiscard]] bool open(const std::string& path);
    void close();

    // The next line without its end, valid until the next call; false at the end of the file and
    // after a read error or a line longer than kLongestLine (failed() tells them apart, error()
    // says why).
    bool next(std::string_view& line);
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] const std::string& error() const { return m_error; }
    // Lines handed out so far.
    [[nodiscard]] std::int64_t lineNumber() const { return m_lineNumber; }
    // Up to `count` of the file's first bytes, as they stand (a byte-order mark included), while
    // no line has been handed out; empty after that.
    [[nodiscard]] std::string_view head(std::size_t count);

private:
    // Moves the unread bytes to the front and reads more; false when nothing more came.
    bool refill();
    // Counts the line found and hands it out.
    bool handOut(std::string_view& line);

    std::size_t m_blockSize = kBlockSize;
    std::size_t m_longestLine = kLongestLine;
    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;                  // next unread byte
    std::size_t m_end = 0;                  // end of the bytes held
    std::size_t m_nextCr = 0, m_nextLf = 0; // cached positions of the next CR / LF at or after m_pos
    bool m_stale = true;                    // the cached positions must be searched afresh
    bool m_eof = false;
    bool m_failed = false;
    std::string m_error;
    std::int64_t m_lineNumber = 0;
};

// Reads lines from `in` up to and including the ~A title line (or to the end of the file) into the
// header, so that the data pass goes on from there. False on a read error.
bool readLasHeader(BlockLines& in, core::LasHeader& header);

} // namespace corvalet::reports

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

    BlockLines() = default;
    explicit BlockLines(std::size_t blockSize) : m_blockSize(blockSize) { }
    ~BlockLines();
    BlockLines(const BlockLines&) = delete;
    BlockLines& operator=(const BlockLines&) = delete;

    // False when the file cannot be opened for reading (or is not a regular file); error() says why.
    [[nodiscard]] bool open(const std::string& path);
    void close();

    // The next line without its end, valid until the next call; false at the end of the file and
    // after a read error (failed() tells them apart).
    bool next(std::string_view& line);
    [[nodiscard]] bool failed() const { return m_failed; }
    // Why the file could not be opened or read; "" when it was.
    [[nodiscard]] const std::string& error() const { return m_error; }
    // Lines handed out so far.
    [[nodiscard]] std::int64_t lineNumber() const { return m_lineNumber; }

private:
    // Moves the unread bytes to the front and reads more; false when nothing more came.
    bool refill();
    // Counts the line found and hands it out.
    bool handOut(std::string_view& line);

    std::size_t m_blockSize = kBlockSize;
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

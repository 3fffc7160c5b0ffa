#pragma once
// Line reader over a byte buffer or a file. CR LF, CR and a bare LF each end a line, and a last
// line without an end still counts. Every line knows the 1-based byte position where it starts and
// the position just after its line end, so a caller can seek back to any line exactly. Files are
// read in large blocks; a line is handed out as a view into the block, valid until the next call.
// A UTF-8 byte-order mark before the first line is no text of it: that line starts after the mark.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace corvalet::platform {

struct Line {
    std::string_view text;  // without its line end
    std::int64_t start = 0; // 1-based byte position of the first character
    std::int64_t next = 0;  // 1-based byte position after the line end
    bool last = false;      // no byte follows this line's end
};

// Why a line is refused for its length (LineReader::lineLimit): "line N is longer than 64 MB, …".
// `limit` is the length refused (a reader may be made with a smaller one).
[[nodiscard]] std::string lineTooLongText(std::int64_t line, std::size_t limit = std::size_t(64) << 20);

class LineReader {
public:
    LineReader() = default;
    explicit LineReader(std::string_view buffer); // the buffer must outlive the reader
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    LineReader(LineReader&& other) noexcept;
    LineReader& operator=(LineReader&& other) noexcept;

    // Opens a file for reading; false when it cannot be opened (error() tells why). A reader that
    // only wants the top of a large file (its header) asks for smaller blocks.
    [[nodiscard]] bool open(const std::string& path, std::size_t blockBytes = blockSize);
    void close();
    [[nodiscard]] bool isOpen() const { return m_file != nullptr || m_memory; }

    // The next line; false at the end of the input.
    bool next(Line& line);
    // Positions the reader at a 1-based byte position (1 = start).
    void seek(std::int64_t position);
    // 1-based position of the next byte to be read.
    [[nodiscard]] std::int64_t position() const { return m_blockStart + static_cast<std::int64_t>(m_pos) + 1; }
    [[nodiscard]] bool atEnd() const;
    [[nodiscard]] std::int64_t size() const { return m_size; }
    // The bytes from a 1-based position as they stand in the input (a byte-order mark and the
    // line ends included), up to `count` of them: fewer at its end or after a read error. The
    // view holds until the next call; the next line is read from `position`. The checks that
    // judge a file by its first or last bytes read them through the reader that reads its lines.
    [[nodiscard]] std::string_view bytesAt(std::int64_t position, std::size_t count);
    // True when reading the file failed: the lines handed out stop there, short of its end, and
    // must not be taken for the whole file. error() tells why; it stays until the next open.
    [[nodiscard]] bool failed() const { return !m_error.empty(); }
    [[nodiscard]] const std::string& error() const { return m_error; }

    static constexpr std::size_t blockSize = 1 << 20;
    // No line of a text file comes near this length. A longer line (a file of NUL bytes, the
    // zero-filled tail a crash leaves behind) is refused when it is met, never held whole:
    // next() returns false, failed() is true and error() names the line.
    static constexpr std::size_t lineLimit = std::size_t(64) << 20;
    // What is read at a time beyond the size the file had when it was opened.
    static constexpr std::size_t growthProbe = 1 << 12;

private:
    // Makes sure that at least `want` bytes from m_pos are in the buffer, or all that remain.
    bool fill(std::size_t want);
    // Refuses the line that begins at absolute offset `from` for its length; always false.
    bool refuseLongLine(std::int64_t from);
    // The 1-based number of the line that begins at absolute offset `from`.
    [[nodiscard]] std::int64_t lineNumberAt(std::int64_t from) const;

    // Where the next CR or LF stands, found with memchr and remembered, so that a line end that
    // is far away (or absent, as CR is in a Unix file) is searched for once, not once per line.
    struct EndScan {
        std::int64_t at = -1;      // absolute offset of the occurrence found last
        std::int64_t clearTo = -1; // absolute offset up to which none stands after `at`
    };
    // Absolute offset of the first `c` at or after absolute offset `from` in the bytes held; -1
    // when there is none in them.
    std::int64_t findEnd(char c, EndScan& scan, std::int64_t from) const;
    void resetScans();

    std::FILE* m_file = nullptr;
    std::size_t m_blockBytes = blockSize;
    bool m_memory = false;
    std::string_view m_view; // the bytes held now (memory buffer or m_block)
    std::string m_block;
    std::int64_t m_blockStart = 0; // 0-based file offset of m_view[0]
    std::size_t m_pos = 0;         // offset of the next byte in m_view
    std::int64_t m_size = 0;
    std::string m_error;
    mutable EndScan m_cr;
    mutable EndScan m_lf;
};

} // namespace corvalet::platform

#include "reports/BlockLines.h"

#include "core/LasHeader.h"
#include "platform/ByteOrderMark.h"
#include "platform/Files.h"
#include "platform/LineReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace corvalet::reports {

BlockLines::~BlockLines()
{
    close();
}

bool BlockLines::open(const std::string& path)
{
    close();
    // Only a regular file is opened: a named pipe would block the read, a device never end it.
    m_file = platform::openInputStream(path, m_error);
    if (!m_file)
        return false;
    // A small file needs no block larger than itself.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const std::size_t wanted = ec ? m_blockSize : std::size_t(std::min<std::uintmax_t>(m_blockSize, size + 1));
    m_buffer.resize(std::max<std::size_t>(wanted, 4096));
    return true;
}

void BlockLines::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_pos = m_end = m_nextCr = m_nextLf = 0;
    m_stale = true;
    m_eof = m_failed = false;
    m_error.clear();
    m_lineNumber = 0;
}

bool BlockLines::refill()
{
    if (!m_file || m_eof)
        return false;
    const std::size_t held = m_end - m_pos;
    if (m_pos > 0 && held > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, held);
    m_pos = 0;
    m_end = held;
    // A line longer than a block makes room for itself, up to the longest line a file may hold.
    if (m_end == m_buffer.size()) {
        if (m_buffer.size() >= m_longestLine) {
            m_failed = true;
            m_error = "The file could not be read: " + platform::lineTooLongText(m_lineNumber + 1, m_longestLine) +
                      " (binary data, or NUL bytes without line ends).";
            return false;
        }
        m_buffer.resize(std::min(m_buffer.size() * 2, m_longestLine));
    }
    const std::size_t got = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
    if (got < m_buffer.size() - m_end) {
        m_eof = true;
        m_failed = std::ferror(m_file) != 0;
        if (m_failed)
            m_error = "The file could not be read to its end.";
    }
    m_end += got;
    m_stale = true; // the bytes moved: search afresh
    return got > 0;
}

std::string_view BlockLines::head(std::size_t count)
{
    if (m_lineNumber != 0)
        return {};
    if (m_end == 0)
        refill();
    return {m_buffer.data(), std::min(count, m_end)};
}

bool BlockLines::handOut(std::string_view& line)
{
    // A UTF-8 byte-order mark before the first line is no text of it.
    if (++m_lineNumber == 1)
        line = platform::withoutUtf8Mark(line);
    return true;
}

bool BlockLines::next(std::string_view& line)
{
    if (m_failed)
        return false;
    if (m_pos >= m_end && !refill())
        return false;
    while (true) {
        const char* base = m_buffer.data();
        // Each of the two searches runs once over every byte: its result holds until passed.
        if (m_stale || m_nextCr < m_pos) {
            const void* hit = std::memchr(base + m_pos, '\r', m_end - m_pos);
            m_nextCr = hit ? std::size_t(static_cast<const char*>(hit) - base) : m_end;
        }
        if (m_stale || m_nextLf < m_pos) {
            const void* hit = std::memchr(base + m_pos, '\n', m_end - m_pos);
            m_nextLf = hit ? std::size_t(static_cast<const char*>(hit) - base) : m_end;
        }
        m_stale = false;
        const std::size_t stop = m_nextCr < m_nextLf ? m_nextCr : m_nextLf;
        if (stop == m_end || (base[stop] == '\r' && stop + 1 == m_end)) {
            // No line end in what is held, or a CR that may be the first half of a CR LF: read
            // more, unless the file has ended.
            if (!m_eof) {
                refill();
                if (m_failed)
                    return false;
                continue;
            }
            if (stop == m_end) {
                if (m_pos >= m_end)
                    return false;
                line = std::string_view(base + m_pos, m_end - m_pos);
                m_pos = m_end;
                return handOut(line);
            }
        }
        std::size_t after = stop + 1;
        if (base[stop] == '\r' && after < m_end && base[after] == '\n')
            ++after;
        line = std::string_view(base + m_pos, stop - m_pos);
        m_pos = after;
        return handOut(line);
    }
}

bool readLasHeader(BlockLines& in, core::LasHeader& header)
{
    header = core::LasHeader{};
    std::string_view line;
    while (in.next(line)) {
        header.text.append(line);
        header.text += "\r\n";
        if (core::isDataTitle(line)) {
            header.hasData = true;
            return true;
        }
    }
    return !in.failed();
}

} // namespace corvalet::reports

#include "platform/LineReader.h"

#include "platform/ByteOrderMark.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace corvalet::platform {

LineReader::LineReader(std::string_view buffer)
    : m_memory(true), m_view(buffer), m_size(static_cast<std::int64_t>(buffer.size()))
{
}

LineReader::~LineReader()
{
    close();
}

LineReader::LineReader(LineReader&& other) noexcept
{
    *this = std::move(other);
}

LineReader& LineReader::operator=(LineReader&& other) noexcept
{
    if (this == &other)
        return *this;
    close();
    m_file = other.m_file;
    m_blockBytes = other.m_blockBytes;
    m_memory = other.m_memory;
    m_block = std::move(other.m_block);
    m_view = m_memory ? other.m_view : std::string_view(m_block);
    m_blockStart = other.m_blockStart;
    m_pos = other.m_pos;
    m_size = other.m_size;
    m_error = std::move(other.m_error);
    m_cr = other.m_cr;
    m_lf = other.m_lf;
    other.m_file = nullptr;
    other.m_memory = false;
    other.m_view = {};
    other.m_pos = 0;
    other.m_size = 0;
    return *this;
}

bool LineReader::open(const std::string& path, std::size_t blockBytes)
{
    close();
    m_blockBytes = std::max<std::size_t>(blockBytes, 1);
    m_error.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        m_error = ec ? ec.message() : errorText(std::filesystem::exists(path, ec) ? EISDIR : ENOENT);
        return false;
    }
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file) {
        m_error = errorText(errno);
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    m_size = ec ? 0 : static_cast<std::int64_t>(size);
    m_block.clear();
    m_view = {};
    m_blockStart = 0;
    m_pos = 0;
    return true;
}

void LineReader::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_memory = false;
    m_block.clear();
    m_view = {};
    m_blockStart = 0;
    m_pos = 0;
    m_size = 0;
    resetScans();
}

void LineReader::resetScans()
{
    m_cr = {};
    m_lf = {};
}

bool LineReader::fill(std::size_t want)
{
    std::size_t avail = m_view.size() - m_pos;
    if (avail >= want || !m_file)
        return avail >= want;
    if (m_pos > 0) {
        m_block.erase(0, m_pos);
        m_blockStart += static_cast<std::int64_t>(m_pos);
        m_pos = 0;
    }
    const std::size_t have = m_block.size();
    std::size_t ask = std::max(want - have, m_blockBytes);
    // A small file, or the tail of one, needs no block of full size (a batch reads thousands of
    // small files): ask for what is left of it and one byte more, which finds the end. Past the
    // size the file had when it was opened, probes of a few kB find what it grew by.
    const std::int64_t left = m_size - (m_blockStart + static_cast<std::int64_t>(have));
    const std::size_t bound = left > 0 ? static_cast<std::size_t>(left) + 1 : growthProbe;
    ask = std::min(ask, bound);
    m_block.resize(have + ask);
    errno = 0;
    const std::size_t got = std::fread(m_block.data() + have, 1, ask, m_file);
    if (got < ask && std::ferror(m_file) && m_error.empty())
        m_error = errorText(errno != 0 ? errno : EIO);
    m_block.resize(have + got);
    m_view = m_block;
    // A file that grew since it was opened is read to its real end.
    m_size = std::max(m_size, m_blockStart + static_cast<std::int64_t>(m_block.size()));
    return m_block.size() >= want;
}

std::int64_t LineReader::findEnd(char c, EndScan& scan, std::int64_t from) const
{
    if (scan.at >= from)
        return scan.at;
    const std::int64_t viewEnd = m_blockStart + static_cast<std::int64_t>(m_view.size());
    const std::int64_t begin = std::max(from, scan.clearTo);
    if (begin < viewEnd) {
        const char* base = m_view.data() + (begin - m_blockStart);
        const void* hit = std::memchr(base, c, static_cast<std::size_t>(viewEnd - begin));
        if (hit) {
            scan.at = begin + (static_cast<const char*>(hit) - base);
            return scan.at;
        }
    }
    scan.clearTo = std::max(scan.clearTo, viewEnd);
    return -1;
}

bool LineReader::next(Line& line)
{
    if (!fill(1))
        return false;
    const std::int64_t from = m_blockStart + static_cast<std::int64_t>(m_pos);
    std::int64_t end = -1;
    while (true) {
        const std::int64_t cr = findEnd('\r', m_cr, from);
        const std::int64_t lf = findEnd('\n', m_lf, from);
        end = cr < 0 ? lf : (lf < 0 ? cr : std::min(cr, lf));
        if (end >= 0)
            break;
        // No line end in what is held: read more, or the rest is the last line.
        const std::size_t avail = m_view.size() - m_pos;
        fill(avail + m_blockBytes);
        if (m_view.size() - m_pos == avail)
            break;
    }
    std::size_t k = m_view.size() - m_pos; // length of the line's text
    std::size_t endLen = 0;
    if (end >= 0) {
        k = static_cast<std::size_t>(end - from);
        if (m_view[m_pos + k] == '\n') {
            endLen = 1;
        } else {
            // A CR: look at the next byte to see whether it is CR LF.
            fill(k + 2);
            endLen = (m_pos + k + 1 < m_view.size() && m_view[m_pos + k + 1] == '\n') ? 2 : 1;
        }
    }
    const std::size_t consumed = k + endLen;
    const bool more = fill(consumed + 1);
    line.text = m_view.substr(m_pos, k);
    line.start = position();
    line.next = line.start + static_cast<std::int64_t>(consumed);
    line.last = !more;
    if (line.start == 1) {
        const std::string_view text = withoutUtf8Mark(line.text);
        line.start += static_cast<std::int64_t>(line.text.size() - text.size());
        line.text = text;
    }
    m_pos += consumed;
    // A mark and nothing after it is no line at all.
    return line.start < line.next;
}

void LineReader::seek(std::int64_t position)
{
    // A remembered line end may lie beyond one that is now ahead of the reader again.
    resetScans();
    const std::int64_t offset = std::clamp<std::int64_t>(position - 1, 0, std::max<std::int64_t>(m_size, 0));
    if (m_memory || (offset >= m_blockStart && offset <= m_blockStart + static_cast<std::int64_t>(m_view.size()))) {
        m_pos = static_cast<std::size_t>(offset - m_blockStart);
        return;
    }
    if (!m_file)
        return;
    std::fseek(m_file, static_cast<long>(offset), SEEK_SET);
    m_block.clear();
    m_view = {};
    m_blockStart = offset;
    m_pos = 0;
}

std::string_view LineReader::bytesAt(std::int64_t position, std::size_t count)
{
    seek(position);
    fill(count);
    return m_view.substr(m_pos, std::min(count, m_view.size() - m_pos));
}

bool LineReader::atEnd() const
{
    if (m_pos < m_view.size())
        return false;
    return !m_file || m_blockStart + static_cast<std::int64_t>(m_pos) >= m_size;
}

} // namespace corvalet::platform

#include "platform/LineReader.h"

#include "platform/ByteOrderMark.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace corvalet::platform {

std::string lineTooLongText(std::int64_t line, std::size_t limit)
{
    const std::string size =
        limit >= (std::size_t(1) << 20) ? std::to_string(limit >> 20) + " MB" : std::to_string(limit) + " bytes";
    return "line " + std::to_string(line) + " is longer than " + size + ", which no line of a text file is";
}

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
    m_file = openInputStream(path, m_error);
    if (!m_file)
        return false;
    std::error_code ec;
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
        if (avail > lineLimit)
            return refuseLongLine(from);
        fill(avail + m_blockBytes);
        if (m_view.size() - m_pos == avail)
            break;
    }
    std::size_t k = m_view.size() - m_pos; // length of the line's text
    std::size_t endLen = 0;
    if (end >= 0)
        k = static_cast<std::size_t>(end - from);
    if (k > lineLimit)
        return refuseLongLine(from);
    if (end >= 0) {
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

bool LineReader::refuseLongLine(std::int64_t from)
{
    m_error = lineTooLongText(lineNumberAt(from));
    return false;
}

std::int64_t LineReader::lineNumberAt(std::int64_t from) const
{
    // The line ends before `from`: every LF, and every CR that no LF follows. The byte before a
    // line's start ends the line before it, so a CR there is a line end of its own.
    std::int64_t ends = 0;
    char previous = 0;
    const auto count = [&](const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            // A CR is counted once its successor shows it is no CR LF.
            if (p[i] == '\n' || previous == '\r')
                ++ends;
            previous = p[i];
        }
    };
    if (m_memory) {
        count(m_view.data(), static_cast<std::size_t>(from));
    } else if (m_file) {
        // Read beside the reader's own stream, which stays where it is.
        std::string chunk(std::size_t(1) << 16, '\0');
        for (std::int64_t at = 0; at < from;) {
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(from - at, std::int64_t(chunk.size())));
            const ssize_t got = ::pread(::fileno(m_file), chunk.data(), want, static_cast<off_t>(at));
            if (got <= 0)
                break;
            count(chunk.data(), static_cast<std::size_t>(got));
            at += got;
        }
    }
    if (previous == '\r')
        ++ends;
    return ends + 1;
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

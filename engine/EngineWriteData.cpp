// The ~A section and the one write of the new file. Every depth row becomes one record: fixed
// columns (LAS output and plain ASCII joined by "Space"), each value right-aligned after at least
// one blank; or the values joined by the chosen separator. A fixed column is dataWidth
// characters wide, or as wide as the longest value of its channel needs: the width is the least
// a column takes, never a reason to change a value. A wrapped LAS file has the depth alone on its
// first line and as many values on each further line as fit in 78 columns. The file goes to a
// temporary name beside the target and is renamed over it only when every byte was written.
#include "core/AppState.h"
#include "core/FileUtils.h"
#include "engine/CombineParts.h"
#include "engine/NewLasFiles.h"
#include "engine/OutputHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <utility>

namespace corvalet::engine::combine {

using core::Result;

void appendNumber(std::string& out, double value, int decimals)
{
    // The run's number format is "0." and `decimals` zeros: with no decimals the point stays.
    platform::appendFixed(out, value, decimals, true);
}

std::string numberText(double value, int decimals)
{
    std::string text;
    appendNumber(text, value, decimals);
    return text;
}

void measureFields(Run& run)
{
    const Settings& s = run.settings;
    const int channels = run.channelSamples.channelCount();
    run.fieldWidths.assign(static_cast<std::size_t>(channels) + 1, s.width);
    if (!s.fixedColumns)
        return;
    // The longest text of a channel is that of its largest or of its most negative value, for the
    // digits before the point grow with the magnitude and the decimals are the same for all.
    std::string text;
    for (int c = 0; c < channels; ++c) {
        const std::span<const double> samples = std::as_const(run.channelSamples).channel(c);
        bool any = false;
        double low = 0;
        double high = 0;
        for (std::size_t r = 1; r < samples.size(); ++r) {
            const double v = samples[r];
            if (v == core::internalNull)
                continue;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
        if (!any)
            continue;
        std::size_t longest = 0;
        for (const double v : {low, high}) {
            text.clear();
            appendNumber(text, v, s.decimals);
            longest = std::max(longest, text.size());
        }
        int& width = run.fieldWidths[static_cast<std::size_t>(c) + 1];
        width = std::max(width, static_cast<int>(longest) + 1);
    }
}

int recordWidth(const Run& run)
{
    int total = 0;
    for (const int width : run.fieldWidths)
        total += width;
    return total;
}

namespace {

constexpr std::size_t kFlushAt = std::size_t(1) << 20;
constexpr int kRowsPerPoll = 2048;

// The bytes waiting to be written: records are laid out in place at its end.
class OutputBlock {
public:
    OutputBlock() : m_bytes(kFlushAt + (std::size_t(1) << 16)) { }
    // Room for `bytes` more after what is held; the caller commits what it used.
    char* room(std::size_t bytes)
    {
        if (m_size + bytes > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + bytes));
        return m_bytes.data() + m_size;
    }
    void commit(std::size_t bytes) { m_size += bytes; }
    void append(std::string_view text)
    {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_size += text.size();
    }
    [[nodiscard]] const char* data() const { return m_bytes.data(); }
    [[nodiscard]] std::size_t size() const { return m_size; }
    void clear() { m_size = 0; }

private:
    std::vector<char> m_bytes;
    std::size_t m_size = 0;
};

class DataWriter {
public:
    explicit DataWriter(Run& run) : m_run(run), m_s(run.settings), m_channels(run.channelSamples.channelCount())
    {
        if (run.fieldWidths.size() != static_cast<std::size_t>(m_channels) + 1)
            measureFields(run);
        for (const int width : run.fieldWidths)
            m_widths.push_back(static_cast<std::size_t>(std::max(1, width)));
        for (const std::size_t width : m_widths)
            m_recordRoom += width;
        if (m_s.wrap && !m_s.plainAscii) {
            // The depth alone on the first line, then as many values on a line as fit in 78
            // columns (one at least): every step is laid out alike.
            m_lineBreakBefore.assign(static_cast<std::size_t>(m_channels), 0);
            std::size_t line = kWrapColumns;
            for (int c = 0; c < m_channels; ++c) {
                const std::size_t width = m_widths[static_cast<std::size_t>(c) + 1];
                if (line + width > kWrapColumns) {
                    m_lineBreakBefore[static_cast<std::size_t>(c)] = 1;
                    line = 0;
                }
                line += width;
            }
            m_recordRoom += 2 * static_cast<std::size_t>(m_channels);
        }
        m_separator = delimiterFromName(m_s.asciiSeparator);
        m_columns.reserve(static_cast<std::size_t>(m_channels));
        for (int c = 0; c < m_channels; ++c)
            m_columns.push_back(run.channelSamples.channel(c).data());
    }

    // Writes the header and every record; false when a write failed or the user cancelled.
    bool write(platform::File& file, const std::string& header)
    {
        m_file = &file;
        if (!file.write(header))
            return writeFailed();
        const int first = m_run.firstRow();
        const int last = m_run.lastRow();
        const int direction = first <= last ? 1 : -1;
        const double span = std::abs(last - first);
        int sincePoll = 0;
        for (int r = first;; r += direction) {
            if (m_s.fixedColumns)
                fixedRecord(r);
            else
                delimitedRecord(r);
            if (m_out.size() >= kFlushAt && !flush())
                return false;
            if (++sincePoll >= kRowsPerPoll) {
                sincePoll = 0;
                m_run.state.progressFraction = span > 0 ? static_cast<float>(std::abs(r - first) / span) : 1.0f;
                if (m_run.cancelled()) {
                    m_cancelled = true;
                    return false;
                }
            }
            if (r == last)
                break;
        }
        if (!flush())
            return false;
        m_run.state.progressFraction = 1;
        return true;
    }

    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    [[nodiscard]] bool producerFailed() const { return m_failed; }

private:
    bool writeFailed()
    {
        m_failed = true;
        return false;
    }

    bool flush()
    {
        if (m_out.size() > 0 && !m_file->write(std::string_view(m_out.data(), m_out.size())))
            return writeFailed();
        m_out.clear();
        return true;
    }

    static char* putField(char* p, std::string_view text, std::size_t width)
    {
        if (text.size() >= width) {
            std::memcpy(p, text.data(), text.size());
            return p + text.size();
        }
        std::memset(p, ' ', width - text.size());
        std::memcpy(p + width - text.size(), text.data(), text.size());
        return p + width;
    }

    // The record is laid out straight into the output block, each field blanked and its text put
    // at its right end, since millions of fields go through here. Every value fits its column
    // (measureFields); only a NULL text longer than the data width could run over.
    void fixedRecord(int r)
    {
        const std::size_t most = m_recordRoom + (static_cast<std::size_t>(m_channels) + 1) * m_s.nullText.size() + 34;
        char* const begin = m_out.room(most);
        char* p = begin;
        p = putField(p, number(m_run.depths[std::size_t(r)]), m_widths[0]);
        for (int c = 0; c < m_channels; ++c) {
            const std::size_t field = static_cast<std::size_t>(c) + 1;
            if (!m_lineBreakBefore.empty() && m_lineBreakBefore[static_cast<std::size_t>(c)]) {
                *p++ = '\r';
                *p++ = '\n';
            }
            const double v = m_columns[std::size_t(c)][r];
            p = putField(p, v == core::internalNull ? std::string_view(m_s.nullText) : number(v), m_widths[field]);
        }
        *p++ = '\r';
        *p++ = '\n';
        m_out.commit(static_cast<std::size_t>(p - begin));
    }

    void delimitedRecord(int r)
    {
        m_out.append(number(m_run.depths[std::size_t(r)]));
        for (int c = 0; c < m_channels; ++c) {
            m_out.append(m_separator);
            const double v = m_columns[std::size_t(c)][r];
            m_out.append(v == core::internalNull ? std::string_view(m_s.nullText) : number(v));
        }
        m_out.append("\r\n");
    }

    // A value in the run's number format, valid until the next call.
    std::string_view number(double value)
    {
        if (const char* end = platform::appendFixedFast(m_number, value, m_s.decimals, true))
            return {m_number, static_cast<std::size_t>(end - m_number)};
        m_text.clear();
        appendNumber(m_text, value, m_s.decimals);
        return m_text;
    }

    static constexpr std::size_t kWrapColumns = 78;

    Run& m_run;
    const Settings& m_s;
    const int m_channels;
    std::vector<std::size_t> m_widths;   // of the depth column, then of each channel's
    std::size_t m_recordRoom = 2;        // bytes of a record and its line ends
    std::vector<char> m_lineBreakBefore; // wrapped: a line begins with channel c's value
    std::string m_separator;
    std::vector<const double*> m_columns;
    platform::File* m_file = nullptr;
    OutputBlock m_out;
    std::string m_text;
    char m_number[platform::kFixedFastRoom];
    bool m_cancelled = false;
    bool m_failed = false;
};

} // namespace

Result writeNewFile(Run& run, const std::string& header, const std::string& path)
{
    core::AppState& state = run.state;
    state.progressText = "Writing ~Ascii section ...";
    state.progressFraction = 0;
    DataWriter writer(run);
    const core::Result written =
        core::writeFileReplacing(path, [&](platform::File& file) { return writer.write(file, header); });
    if (writer.cancelled())
        return Result::cancellation();
    if (!written) {
        // The writer names the reason (the disk full, the folder not writable, the rename refused).
        std::string reason(platform::writeFailureReason(written));
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            reason = "its folder does not exist";
        return run.fail(runError::WriteFailed, "The new file " + path + " could not be written: " + reason + ".", path);
    }
    // The first pass of true vertical depths is rewritten by the second; plain ASCII is no LAS file.
    if (!run.settings.tvd && !run.settings.plainAscii)
        announceNewLasFile(path);
    if (run.services.fileComplete)
        run.services.fileComplete(path, run.rows);
    return Result::done();
}

} // namespace corvalet::engine::combine

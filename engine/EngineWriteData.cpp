// The ~A section and the one write of the new file. Every depth row becomes one record: fixed
// columns of dataWidth characters (LAS output and plain ASCII joined by "Space"), each value
// right-aligned after at least one blank, a value too wide replaced by the mask and counted; or
// the values joined by the chosen separator. A wrapped LAS file has the depth alone on its first
// line and as many values on each further line as fit in 78 columns. The file goes to a temporary
// name beside the target and is renamed over it only when every byte was written.
#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/HeaderWriter.h"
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
    explicit DataWriter(Run& run)
        : m_run(run), m_s(run.settings), m_channels(run.channelSamples.channelCount()),
          m_mask(buildNumberMask(m_s.width, m_s.decimals))
    {
        if (m_s.wrap && !m_s.plainAscii) {
            m_wrapCount = std::max(1, 78 / std::max(1, m_s.width));
            m_wrapLines = (m_channels + m_wrapCount - 1) / m_wrapCount;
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
    [[nodiscard]] long long overflows() const { return m_overflows; }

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
    // at its right end, since millions of fields go through here.
    void fixedRecord(int r)
    {
        const std::size_t width = static_cast<std::size_t>(m_s.width);
        // Every field fits its width but one replaced by the mask or an overlong NULL text.
        const std::size_t most = (static_cast<std::size_t>(m_channels) + 1) * (width + m_s.nullText.size() + 32) + 2;
        char* const begin = m_out.room(most);
        char* p = begin;
        p = putField(p, number(m_run.depths[std::size_t(r)]), width);
        for (int c = 0; c < m_channels; ++c) {
            const double v = m_columns[std::size_t(c)][r];
            if (v == core::internalNull) {
                p = putField(p, m_s.nullText, width);
                continue;
            }
            const std::string_view text = number(v);
            if (text.size() >= width) {
                ++m_overflows;
                p = putField(p, m_mask, width);
            } else {
                p = putField(p, text, width);
            }
        }
        if (m_wrapCount > 0) {
            const std::string wrapped = core::wrapFixed(std::string_view(begin, static_cast<std::size_t>(p - begin)),
                                                        m_s.width, m_wrapCount, m_wrapLines);
            m_out.append(wrapped);
        } else {
            m_out.commit(static_cast<std::size_t>(p - begin));
        }
        m_out.append("\r\n");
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

    Run& m_run;
    const Settings& m_s;
    const int m_channels;
    const std::string m_mask;
    std::string m_separator;
    std::vector<const double*> m_columns;
    int m_wrapCount = 0;
    int m_wrapLines = 0;
    platform::File* m_file = nullptr;
    OutputBlock m_out;
    std::string m_text;
    char m_number[platform::kFixedFastRoom];
    long long m_overflows = 0;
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
    // Values changed to fit the width are changed data: an unattended run says so too (on standard
    // error), or the user of the command line would take the file for the inputs' values.
    if (writer.overflows() > 0)
        run.services.dialogs.notify(dataChangedText(writer.overflows()), platform::MsgStyle::Information,
                                    std::string(kDataChangedTitle));
    return Result::done();
}

} // namespace corvalet::engine::combine

#pragma once
// The combine run's sample array, indexed (channel, row) with inclusive upper bounds like the
// other shared tables, but stored channel by channel: the rows of one channel lie next to each
// other. Every stage after the reader (gap filling, splice limits, depth offsets, the curve
// functions) walks one channel down its rows, and a channel is what the writer formats column
// by column, so this is the order those loops touch memory in. core::Table keeps a row's fields
// together instead, which suits the text tables it serves.
//
// A channel need not hold every row. An input of a splice covers a part of the new file's depths
// only, and files of millions of rows are the reason the array exists: so a channel may hold just
// the rows from its first to its last held row, each other row reading as the array's fill (its
// NULL), and a channel that is done with gives its memory back. redim() makes every channel hold
// every row, which is all most users of the array need.
#include "core/InternalNull.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

namespace corvalet::core {

class SampleMatrix {
public:
    SampleMatrix() = default;
    SampleMatrix(int channelUpper, int rowUpper, double fill = internalNull) { redim(channelUpper, rowUpper, fill); }

    // Resizes to channels 0..channelUpper and rows 0..rowUpper, every sample held and set to
    // `fill`. Throws std::bad_alloc when the shape does not fit in memory.
    void redim(int channelUpper, int rowUpper, double fill = internalNull)
    {
        reshape(channelUpper, rowUpper, fill);
        for (int c = 0; c < m_channelCount; ++c)
            holdRows(c, 0, m_rowCount - 1);
    }

    // Channels 0..channelUpper and rows 0..rowUpper with no row held: every sample reads as
    // `fill` until its channel is given rows (holdRows) or a sample is put into it (put).
    void reshape(int channelUpper, int rowUpper, double fill = internalNull)
    {
        m_channels.clear();
        m_channelCount = channelUpper < 0 ? 0 : channelUpper + 1;
        m_rowCount = rowUpper < 0 ? 0 : rowUpper + 1;
        m_fill = fill;
        m_channels.resize(static_cast<std::size_t>(m_channelCount));
    }

    // Channel c holds rows first..last (within 0..rowUpper; none when first > last), every one
    // set to the fill; what it held before is gone.
    void holdRows(int c, int first, int last)
    {
        Channel& ch = at(c);
        first = std::max(first, 0);
        last = std::min(last, m_rowCount - 1);
        ch.first = first;
        ch.open = true;
        std::vector<double>().swap(ch.samples);
        if (first <= last)
            ch.samples.assign(static_cast<std::size_t>(last - first + 1), m_fill);
    }

    // The channel gives its memory back: every row reads as the fill, and put() leaves it so.
    void release(int c)
    {
        Channel& ch = at(c);
        std::vector<double>().swap(ch.samples);
        ch.first = 0;
        ch.open = false;
    }

    // Every sample, held or not, is `value` from now on.
    void fill(double value)
    {
        m_fill = value;
        for (Channel& ch : m_channels)
            std::fill(ch.samples.begin(), ch.samples.end(), value);
    }

    [[nodiscard]] int channelUpper() const { return m_channelCount - 1; }
    [[nodiscard]] int rowUpper() const { return m_rowCount - 1; }
    [[nodiscard]] int channelCount() const { return m_channelCount; }
    [[nodiscard]] int rowCount() const { return m_rowCount; }
    [[nodiscard]] bool contains(int channel, int row) const
    {
        return channel >= 0 && channel < m_channelCount && row >= 0 && row < m_rowCount;
    }

    // The first row channel c holds, and how many it holds from there.
    [[nodiscard]] int firstHeldRow(int c) const { return at(c).first; }
    [[nodiscard]] int heldRowCount(int c) const { return static_cast<int>(at(c).samples.size()); }
    // Whether channel c was released and keeps nothing put into it.
    [[nodiscard]] bool released(int c) const { return !at(c).open; }
    [[nodiscard]] bool holds(int c, int row) const
    {
        const Channel& ch = at(c);
        return static_cast<std::size_t>(row - ch.first) < ch.samples.size();
    }
    // The samples every channel holds, the measure of the memory the array takes.
    [[nodiscard]] std::size_t heldSamples() const
    {
        std::size_t n = 0;
        for (const Channel& ch : m_channels)
            n += ch.samples.size();
        return n;
    }

    // A sample to set. A row the channel does not hold is taken in first, as put() takes it in,
    // so reading rows through a const array is what leaves the held rows as they are.
    double& operator()(int channel, int row)
    {
        assert(contains(channel, row));
        Channel& ch = m_channels[static_cast<std::size_t>(channel)];
        if (static_cast<std::size_t>(row - ch.first) >= ch.samples.size()) {
            ch.open = true;
            extend(ch, row);
        }
        return ch.samples[static_cast<std::size_t>(row - ch.first)];
    }
    // Any sample: the fill where the channel holds no such row.
    double operator()(int channel, int row) const
    {
        assert(contains(channel, row));
        const Channel& ch = m_channels[static_cast<std::size_t>(channel)];
        const std::size_t i = static_cast<std::size_t>(row - ch.first);
        return i < ch.samples.size() ? ch.samples[i] : m_fill;
    }

    // Sets a sample. A row the channel does not hold is taken into its held rows, with room for
    // more beyond it in the same direction so that a channel filled row by row past its rows is
    // not copied row by row; the fill put there changes nothing and takes no room. A released
    // channel keeps nothing.
    void put(int channel, int row, double value)
    {
        assert(contains(channel, row));
        Channel& ch = m_channels[static_cast<std::size_t>(channel)];
        const std::size_t i = static_cast<std::size_t>(row - ch.first);
        if (i < ch.samples.size()) {
            ch.samples[i] = value;
            return;
        }
        if (value == m_fill || !ch.open)
            return;
        extend(ch, row);
        ch.samples[static_cast<std::size_t>(row - ch.first)] = value;
    }

    // Moves the samples of rows 1..rowUpper of channel c `by` rows (deeper for a positive `by`);
    // the rows moved from read as the fill, samples moved past row 1 or the last row are dropped.
    // Row 0 takes no part and reads as the fill afterwards.
    void moveRows(int c, long long by)
    {
        Channel& ch = at(c);
        if (ch.first == 0 && !ch.samples.empty()) {
            ch.samples.erase(ch.samples.begin());
            ch.first = 1;
        }
        if (ch.samples.empty() || by == 0)
            return;
        const long long rowUpper = m_rowCount - 1;
        const long long first = ch.first + by;
        const long long last = first + static_cast<long long>(ch.samples.size()) - 1;
        if (last < 1 || first > rowUpper) {
            std::vector<double>().swap(ch.samples);
            ch.first = 1;
            return;
        }
        if (last > rowUpper)
            ch.samples.resize(ch.samples.size() - static_cast<std::size_t>(last - rowUpper));
        if (first < 1)
            ch.samples.erase(ch.samples.begin(), ch.samples.begin() + static_cast<std::ptrdiff_t>(1 - first));
        ch.first = static_cast<int>(std::max<long long>(first, 1));
    }

    // The held rows of one channel, firstHeldRow(c) first: rows 0..rowUpper after redim().
    [[nodiscard]] std::span<double> channel(int c) { return at(c).samples; }
    [[nodiscard]] std::span<const double> channel(int c) const { return at(c).samples; }

    // The same samples, whichever rows hold them.
    bool operator==(const SampleMatrix& other) const
    {
        if (m_channelCount != other.m_channelCount || m_rowCount != other.m_rowCount)
            return false;
        for (int c = 0; c < m_channelCount; ++c)
            for (int r = 0; r < m_rowCount; ++r)
                if ((*this)(c, r) != other(c, r))
                    return false;
        return true;
    }

private:
    struct Channel {
        int first = 0; // the row of samples[0]
        std::vector<double> samples;
        bool open = true; // false once released
    };

    Channel& at(int c)
    {
        assert(c >= 0 && c < m_channelCount);
        return m_channels[static_cast<std::size_t>(c)];
    }
    const Channel& at(int c) const
    {
        assert(c >= 0 && c < m_channelCount);
        return m_channels[static_cast<std::size_t>(c)];
    }

    void extend(Channel& ch, int row)
    {
        const long long held = static_cast<long long>(ch.samples.size());
        const long long room = std::max<long long>(held / 2, kGrowth);
        long long first = ch.first;
        long long last = ch.first + held - 1;
        if (held == 0)
            first = last = row;
        if (row >= last)
            last = std::min<long long>(static_cast<long long>(row) + room, m_rowCount - 1);
        if (row < first)
            first = std::max<long long>(static_cast<long long>(row) - room, 0);
        std::vector<double> samples(static_cast<std::size_t>(last - first + 1), m_fill);
        if (held > 0)
            std::copy(ch.samples.begin(), ch.samples.end(), samples.begin() + (ch.first - first));
        ch.samples.swap(samples);
        ch.first = static_cast<int>(first);
    }

    static constexpr long long kGrowth = 4096;

    int m_channelCount = 0;
    int m_rowCount = 0;
    double m_fill = internalNull;
    std::vector<Channel> m_channels;
};

} // namespace corvalet::core

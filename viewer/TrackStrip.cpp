#include "viewer/TrackStrip.h"

#include <algorithm>
#include <cmath>

namespace corvalet::viewer {

std::vector<int> fillRoom(std::span<const int> least, int room)
{
    std::vector<int> widths(least.begin(), least.end());
    for (int& w : widths)
        w = std::max(w, 1);
    const std::int64_t total = stripWidth(widths);
    if (widths.empty() || total >= room)
        return widths;
    // Integer shares of the rest that add up to it exactly, so no column of pixels is left over.
    const std::int64_t rest = room - total;
    const auto n = static_cast<std::int64_t>(widths.size());
    for (std::int64_t i = 0; i < n; ++i)
        widths[static_cast<std::size_t>(i)] += static_cast<int>(rest * (i + 1) / n - rest * i / n);
    return widths;
}

std::int64_t stripWidth(std::span<const int> widths)
{
    std::int64_t total = 0;
    for (const int w : widths)
        total += w;
    return total;
}

std::int64_t scrollExtent(std::span<const int> widths, int room)
{
    return std::max<std::int64_t>(0, stripWidth(widths) - std::max(room, 0));
}

std::vector<TrackPlace> visibleTracks(std::span<const int> widths, int room, std::int64_t offset)
{
    std::vector<TrackPlace> places;
    offset = std::clamp<std::int64_t>(offset, 0, scrollExtent(widths, room));
    std::int64_t x = -offset;
    for (std::size_t i = 0; i < widths.size() && x < room; ++i) {
        const int w = widths[i];
        if (x + w > 0)
            places.push_back({static_cast<int>(i), static_cast<int>(x), w});
        x += w;
    }
    return places;
}

std::vector<TrackRun> pageRuns(std::span<const int> least, int room)
{
    std::vector<TrackRun> runs;
    std::size_t first = 0;
    std::int64_t used = 0;
    for (std::size_t i = 0; i < least.size(); ++i) {
        const int w = std::max(least[i], 1);
        if (i > first && used + w > room) {
            runs.push_back({first, i});
            first = i;
            used = 0;
        }
        used += w;
    }
    if (first < least.size())
        runs.push_back({first, least.size()});
    return runs;
}

std::vector<int> pageWidths(std::span<const int> least, const std::vector<TrackRun>& runs, int room)
{
    std::int64_t fullest = 1;
    for (const TrackRun& run : runs)
        fullest = std::max(fullest, stripWidth(least.subspan(run.first, run.last - run.first)));
    const double scale = std::max(1.0, static_cast<double>(room) / static_cast<double>(fullest));
    std::vector<int> widths;
    widths.reserve(least.size());
    for (const int w : least)
        widths.push_back(static_cast<int>(std::floor(std::max(w, 1) * scale)));
    return widths;
}

} // namespace corvalet::viewer

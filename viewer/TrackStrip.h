#pragma once
// The tracks side by side across the room a view has for them, apart from any toolkit: each track
// is at least its least width (what its mnemonic, unit and scale ends need to stay legible), the
// room left over is shared among them, and when they need more room than there is, the strip
// scrolls across (on screen) or is cut into pages (on paper). Widths and places are pixels of the
// device drawn on; sums run in 64 bits, so ten thousand tracks lay out as well as ten.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvalet::viewer {

// The widths of the tracks in `room` pixels: each its least width, and when they take less than
// the room, the rest shared evenly among them, so that the strip fills the room exactly.
[[nodiscard]] std::vector<int> fillRoom(std::span<const int> least, int room);

// The width of the whole strip.
[[nodiscard]] std::int64_t stripWidth(std::span<const int> widths);

// How far the strip can scroll in `room` pixels: 0 when it fits.
[[nodiscard]] std::int64_t scrollExtent(std::span<const int> widths, int room);

// One track where it shows: `x` from the left edge of the room, after scrolling.
struct TrackPlace {
    int track = 0;
    int x = 0;
    int width = 0;
};
// The tracks that show, wholly or in part, in `room` pixels with the strip scrolled `offset`
// pixels to the left (clamped to 0..scrollExtent), in order.
[[nodiscard]] std::vector<TrackPlace> visibleTracks(std::span<const int> widths, int room, std::int64_t offset);

// The tracks cut into pages of `room` pixels: runs [first, last) in order, each as many tracks as
// fit at their least widths (a track wider than the room alone on its page). None without tracks.
struct TrackRun {
    std::size_t first = 0;
    std::size_t last = 0;
};
[[nodiscard]] std::vector<TrackRun> pageRuns(std::span<const int> least, int room);

// The widths of the tracks on pages of `room` pixels: every track drawn to the same scale of its
// least width, the scale that fills the fullest page (never narrower than the least).
[[nodiscard]] std::vector<int> pageWidths(std::span<const int> least, const std::vector<TrackRun>& runs, int room);

} // namespace corvalet::viewer

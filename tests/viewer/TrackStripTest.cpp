/*
 * Tests the horizontal layout of tracks: fillRoom widens least widths to fill the room, stripWidth
 * and scrollExtent give the total width and how far the strip can scroll, visibleTracks says which
 * tracks show at a scroll offset and where, and pageRuns with pageWidths split tracks into pages.
 * Widths are pixels, and the sums are checked at sizes that would overflow a 32-bit int.
 */
#include "viewer/TrackStrip.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace corvalet::viewer {
namespace {

TEST(TrackStrip, TracksShareTheRoomLeftOverAndNeverShrinkBelowTheirLeast)
{
    const std::vector<int> least{60, 90, 75};
    // The least widths sum to 225, so 775 pixels are shared out; every track keeps at least its
    // least width and the total comes to exactly 1000.
    const std::vector<int> filled = fillRoom(least, 1000);
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(stripWidth(filled), 1000);
    for (std::size_t i = 0; i < least.size(); ++i)
        EXPECT_GE(filled[i], least[i]);
    EXPECT_EQ(scrollExtent(filled, 1000), 0);

    // Too little room: each keeps its least width and the strip scrolls.
    const std::vector<int> tight = fillRoom(least, 100);
    EXPECT_EQ(tight, least);
    // The tracks sum to 225 in a room of 100, so the strip can scroll by 125.
    EXPECT_EQ(scrollExtent(tight, 100), 125);
    EXPECT_TRUE(fillRoom({}, 500).empty());
}

TEST(TrackStrip, OnlyTheTracksInTheRoomShowWhereTheScrollPutsThem)
{
    const std::vector<int> widths(10, 100); // 1000 pixels in a room of 250
    struct Case {
        const char* name;
        std::int64_t offset;
        std::vector<int> tracks;
        int firstX;
    };
    // Ten tracks of 100 in a room of 250 can scroll by 750. At offset 50, track 0 starts at -50
    // and tracks 0..2 cover -50..250; at 750, track 7 starts at 700 - 750 = -50. Offsets past
    // either end are held to 0 or 750.
    const Case cases[] = {
        {"not scrolled", 0, {0, 1, 2}, 0},
        {"half a track", 50, {0, 1, 2}, -50},
        {"a track on", 100, {1, 2, 3}, 0},
        {"to the end", 750, {7, 8, 9}, -50},
        {"past the end stops there", 5000, {7, 8, 9}, -50},
        {"before the start stops there", -40, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TrackPlace> shown = visibleTracks(widths, 250, c.offset);
        std::vector<int> tracks;
        for (const TrackPlace& p : shown)
            tracks.push_back(p.track);
        EXPECT_EQ(tracks, c.tracks);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().x, c.firstX);
        // Shown tracks abut: each starts where the one before it ends.
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].x, shown[i - 1].x + shown[i - 1].width);
    }
}

// Ten thousand curves lay out as ten do: the sums never overflow, and the last tracks show at the
// end of the scroll.
TEST(TrackStrip, TenThousandTracksLayOutWithoutOverflow)
{
    const std::vector<int> least(10000, 90);
    const std::vector<int> widths = fillRoom(least, 1200);
    // 10000 tracks of 90 make 900000 pixels; less a room of 1200, the strip scrolls by 898800, and
    // at that offset the last track ends exactly at the room's right edge.
    EXPECT_EQ(stripWidth(widths), 900000);
    EXPECT_EQ(scrollExtent(widths, 1200), 898800);
    const std::vector<TrackPlace> end = visibleTracks(widths, 1200, scrollExtent(widths, 1200));
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back().track, 9999);
    EXPECT_EQ(end.back().x + end.back().width, 1200);

    // Far wider tracks than any screen, in a room wider than the tracks: still exact.
    const std::vector<int> wide(10000, 300000);
    // 10000 × 300000 is 3000000000, which does not fit in a 32-bit int, so the sum has to be kept
    // in a wider type.
    EXPECT_EQ(stripWidth(wide), 3000000000LL);
    const std::vector<int> shared = fillRoom(std::vector<int>(10000, 1), 2000000000);
    EXPECT_EQ(stripWidth(shared), 2000000000LL);
    const std::vector<TrackRun> runs = pageRuns(least, 2000);
    // 2000 / 90 allows 22 tracks a page, and 10000 / 22 is 454.5, so there are 455 runs; last is
    // one past the final track, so the last run ends at 10000.
    EXPECT_EQ(runs.size(), 455u); // 22 tracks of 90 on a page of 2000
    EXPECT_EQ(runs.back().last, 10000u);
}

TEST(TrackStrip, PagesHoldAsManyTracksAsFitAtTheirLeastWidths)
{
    struct Case {
        const char* name;
        std::vector<int> least;
        int room;
        std::vector<std::pair<std::size_t, std::size_t>> runs;
    };
    // Each pair is a half-open run [first, last); a track wider than the room gets a page of its
    // own instead of being dropped.
    const Case cases[] = {
        {"all on one page", {100, 100, 100}, 400, {{0, 3}}},
        {"just fits", {100, 100, 100, 100}, 400, {{0, 4}}},
        {"one over", {100, 100, 100, 100, 100}, 400, {{0, 4}, {4, 5}}},
        {"a track wider than the page stands alone", {100, 500, 100}, 400, {{0, 1}, {1, 2}, {2, 3}}},
        {"no tracks", {}, 400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TrackRun> runs = pageRuns(c.least, c.room);
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const TrackRun& r : runs)
            got.emplace_back(r.first, r.last);
        EXPECT_EQ(got, c.runs);
        // The same scale on every page: never below the least, the fullest page within the room.
        const std::vector<int> widths = pageWidths(c.least, runs, c.room);
        ASSERT_EQ(widths.size(), c.least.size());
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_GE(widths[i], c.least[i]);
        // Only pages with more than one track are held to the room, since a lone track may be
        // wider than the room at its least width.
        for (const TrackRun& r : runs) {
            if (r.last - r.first > 1) {
                EXPECT_LE(std::accumulate(widths.begin() + static_cast<std::ptrdiff_t>(r.first),
                                          widths.begin() + static_cast<std::ptrdiff_t>(r.last), 0),
                          c.room);
            }
        }
    }
}

} // namespace
} // namespace corvalet::viewer

#include "core/SampleMatrix.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace corvalet::core {
namespace {

constexpr double N = internalNull;

std::vector<double> rows(const SampleMatrix& m, int c)
{
    std::vector<double> out;
    for (int r = 0; r <= m.rowUpper(); ++r)
        out.push_back(m(c, r));
    return out;
}

TEST(SampleMatrix, ARedimHoldsEveryRowOfEveryChannel)
{
    SampleMatrix m(1, 4, 7.0);
    for (int c = 0; c <= 1; ++c) {
        EXPECT_EQ(m.firstHeldRow(c), 0);
        EXPECT_EQ(m.heldRowCount(c), 5);
        EXPECT_EQ(m.channel(c).size(), 5u);
    }
    m(1, 3) = 2.5;
    EXPECT_EQ(rows(m, 1), (std::vector<double>{7, 7, 7, 2.5, 7}));
    EXPECT_EQ(m.heldSamples(), 10u);
}

TEST(SampleMatrix, RowsAChannelDoesNotHoldReadAsTheFill)
{
    SampleMatrix m;
    m.reshape(1, 9, N);
    EXPECT_EQ(m.heldSamples(), 0u);
    m.holdRows(0, 3, 5);
    m(0, 4) = 1.5;
    EXPECT_EQ(m.firstHeldRow(0), 3);
    EXPECT_EQ(m.heldRowCount(0), 3);
    EXPECT_EQ(rows(m, 0), (std::vector<double>{N, N, N, N, 1.5, N, N, N, N, N}));
    EXPECT_EQ(rows(m, 1), std::vector<double>(10, N));
    // Held rows beyond the shape are cut to it.
    m.holdRows(1, -4, 40);
    EXPECT_EQ(m.firstHeldRow(1), 0);
    EXPECT_EQ(m.heldRowCount(1), 10);
}

TEST(SampleMatrix, APutOutsideTheHeldRowsTakesTheRowInAndKeepsWhatWasHeld)
{
    struct Case {
        const char* name;
        int row;
    };
    for (const Case c : {Case{"deeper", 9000}, Case{"shallower", 2}, Case{"far deeper", 99999}}) {
        SCOPED_TRACE(c.name);
        SampleMatrix m;
        m.reshape(0, 99999, N);
        m.holdRows(0, 5000, 5002);
        m(0, 5001) = 4.0;
        m.put(0, c.row, 8.0);
        const SampleMatrix& read = m;
        EXPECT_TRUE(m.holds(0, c.row));
        EXPECT_EQ(read(0, c.row), 8.0);
        EXPECT_EQ(read(0, 5001), 4.0);
        EXPECT_EQ(read(0, 5000), N);
        EXPECT_EQ(read(0, 5002), N);
        for (int r : {0, 1, 4999, 5003, 8999, 9001, 99998}) {
            if (r != c.row) {
                EXPECT_EQ(read(0, r), N) << "row " << r;
            }
        }
        // Room is taken for more rows in the same direction, never beyond the shape.
        EXPECT_GE(m.firstHeldRow(0), 0);
        EXPECT_LE(m.firstHeldRow(0) + m.heldRowCount(0) - 1, 99999);
    }
}

TEST(SampleMatrix, ARowByRowFillPastTheHeldRowsIsNotCopiedRowByRow)
{
    SampleMatrix m;
    m.reshape(0, 1000000, N);
    std::size_t grown = 0;
    int held = m.heldRowCount(0);
    for (int r = 1; r <= 1000000; ++r) {
        m.put(0, r, r);
        if (m.heldRowCount(0) != held) {
            held = m.heldRowCount(0);
            ++grown;
        }
    }
    EXPECT_LT(grown, 40u);
    EXPECT_EQ(m(0, 1), 1.0);
    EXPECT_EQ(m(0, 1000000), 1000000.0);
}

TEST(SampleMatrix, TheFillPutOutsideTheHeldRowsTakesNoRoom)
{
    SampleMatrix m;
    m.reshape(0, 100, N);
    m.holdRows(0, 10, 20);
    m.put(0, 50, N);
    EXPECT_EQ(m.heldRowCount(0), 11);
    m.put(0, 15, N);
    EXPECT_EQ(std::as_const(m)(0, 15), N);
}

TEST(SampleMatrix, ASampleSetOutsideTheHeldRowsIsTakenIn)
{
    SampleMatrix m;
    m.reshape(1, 100, N);
    m.holdRows(0, 10, 20);
    m(0, 60) = 3;
    m.release(1);
    m(1, 5) = 4;
    const SampleMatrix& read = m;
    EXPECT_EQ(read(0, 60), 3.0);
    EXPECT_EQ(read(0, 59), N);
    EXPECT_EQ(read(1, 5), 4.0);
    EXPECT_EQ(read(1, 6), N);
}

TEST(SampleMatrix, AReleasedChannelGivesItsRowsBackAndKeepsNothingPutIntoIt)
{
    SampleMatrix m(1, 10, N);
    m(0, 3) = 1.0;
    EXPECT_FALSE(m.released(0));
    m.release(0);
    EXPECT_TRUE(m.released(0));
    EXPECT_EQ(m.heldRowCount(0), 0);
    m.put(0, 3, 2.0);
    EXPECT_EQ(m.heldRowCount(0), 0);
    EXPECT_EQ(rows(m, 0), std::vector<double>(11, N));
    EXPECT_EQ(m.heldSamples(), 11u);
}

TEST(SampleMatrix, MovedRowsStayWithinRowsOneToTheLast)
{
    struct Case {
        const char* name;
        long long by;
        std::vector<double> expected; // rows 0..6
    };
    const std::vector<Case> cases{
        {"two deeper", 2, {N, N, N, 1, 2, 3, 4}},
        {"one shallower", -1, {N, 2, 3, 4, 5, N, N}},
        {"past the end", 7, std::vector<double>(7, N)},
        {"past the start", -7, std::vector<double>(7, N)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A channel holding every row, row 0 included, and one holding rows 1..5 only.
        SampleMatrix full(0, 6, N);
        SampleMatrix part;
        part.reshape(0, 6, N);
        part.holdRows(0, 1, 5);
        for (int r = 1; r <= 5; ++r)
            full(0, r) = part(0, r) = r;
        full.moveRows(0, c.by);
        part.moveRows(0, c.by);
        EXPECT_EQ(rows(full, 0), c.expected);
        EXPECT_EQ(rows(part, 0), c.expected);
        EXPECT_EQ(full, part);
    }
}

TEST(SampleMatrix, FillSetsHeldAndUnheldRowsAlike)
{
    SampleMatrix m;
    m.reshape(0, 4, N);
    m.holdRows(0, 1, 2);
    m(0, 1) = 3;
    m.fill(0.5);
    EXPECT_EQ(rows(m, 0), std::vector<double>(5, 0.5));
}

TEST(SampleMatrix, ArraysOfTheSameSamplesAreEqualWhicheverRowsHoldThem)
{
    SampleMatrix full(0, 5, N);
    full(0, 2) = 9;
    SampleMatrix part;
    part.reshape(0, 5, N);
    part.put(0, 2, 9);
    EXPECT_EQ(full, part);
    part.put(0, 4, 1);
    EXPECT_NE(full, part);
}

} // namespace
} // namespace corvalet::core

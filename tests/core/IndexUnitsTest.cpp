#include "core/IndexUnits.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvalet::core;

TEST(IndexUnits, EachUnitIsTheKindOfIndexItNames)
{
    constexpr double m = 1 / 0.3048;
    const struct {
        const char* unit;
        IndexKind kind;
        double feet;
    } cases[] = {
        {"F", IndexKind::Length, 1},
        {"ft", IndexKind::Length, 1},
        {" FEET ", IndexKind::Length, 1},
        {"M", IndexKind::Length, m},
        {"metres", IndexKind::Length, m},
        {"Meters", IndexKind::Length, m},
        {"CM", IndexKind::Length, m / 100},
        {"IN", IndexKind::Length, 1.0 / 12},
        {".1IN", IndexKind::Length, 1.0 / 120},
        {"0.1 IN", IndexKind::Length, 1.0 / 120},
        // Times: no length, however they begin.
        {"MS", IndexKind::Time, 0},
        {"ms", IndexKind::Time, 0},
        {"S", IndexKind::Time, 0},
        {"SEC", IndexKind::Time, 0},
        {"MIN", IndexKind::Time, 0},
        {"HR", IndexKind::Time, 0},
        {"0.5MS", IndexKind::Time, 0},
        // Neither.
        {"", IndexKind::Unknown, 0},
        {"UNITS", IndexKind::Unknown, 0},
        {"MPH", IndexKind::Unknown, 0},
        {"FTS", IndexKind::Unknown, 0},
        {"1e3M", IndexKind::Unknown, 0},
        {"0M", IndexKind::Unknown, 0},
        {".", IndexKind::Unknown, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const IndexUnit unit = indexUnitOf(c.unit);
        EXPECT_EQ(unit.kind, c.kind);
        EXPECT_NEAR(unit.feet, c.feet, 1e-12);
        EXPECT_EQ(unit.isLength(), c.kind == IndexKind::Length);
        EXPECT_EQ(unit.isTime(), c.kind == IndexKind::Time);
    }
}

// Each known unit has its size in its kind and one usual name for all its spellings, a scale
// kept before it as written without its leading zeros.
TEST(IndexUnits, SpellingsOfOneUnitShareItsSizeAndName)
{
    const struct {
        const char* unit;
        double seconds;
        const char* symbol;
    } cases[] = {
        {"F", 0, "F"},           {"FEET", 0, "F"},       {"usft", 0, "F"},      {"Metres", 0, "M"},
        {"MTRS", 0, "M"},        {"INCHES", 0, "IN"},    {"0.1 IN", 0, ".1IN"}, {".1IN", 0, ".1IN"},
        {"10CM", 0, "10CM"},     {"1IN", 0, "IN"},       {"SECONDS", 1, "S"},   {"ms", 1e-3, "MS"},
        {"USEC", 1e-6, "US"},    {"MINUTES", 60, "MIN"}, {"H", 3600, "HR"},     {"DAYS", 86400, "D"},
        {"0.5MS", 5e-4, ".5MS"}, {"UNITS", 0, ""},       {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const IndexUnit unit = indexUnitOf(c.unit);
        EXPECT_NEAR(unit.seconds, c.seconds, 1e-15);
        EXPECT_EQ(unit.symbol, c.symbol);
    }
}

// Two units of one kind relate by their sizes; units of two kinds, or unknown ones, do not.
TEST(IndexUnits, RatiosHoldWithinAKindOnly)
{
    const struct {
        const char* from;
        const char* to;
        double ratio;
    } cases[] = {
        {"M", "F", 1 / 0.3048}, {"FEET", "M", 0.3048}, {"F", ".1IN", 120}, {"IN", "FT", 1.0 / 12}, {"S", "MS", 1000},
        {"HOURS", "MIN", 60},   {"MS", "M", 0},        {"F", "S", 0},      {"F", "UNITS", 0},      {"", "F", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        EXPECT_NEAR(indexUnitRatio(c.from, c.to), c.ratio, 1e-12 * c.ratio);
    }
}

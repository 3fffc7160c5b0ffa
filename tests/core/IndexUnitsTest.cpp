/*
 * Checks indexUnitOf, which sorts a unit string into a length, a time or neither. For lengths it
 * also gives the size in feet, and for every unit the usual name. Each case table is walked with
 * the unit string as the trace.
 */
#include "core/IndexUnits.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvalet::core;

TEST(IndexUnits, EachUnitIsTheKindOfIndexItNames)
{
    // Feet in one metre, since a foot is 0.3048 m. "CM" is a hundredth of it, and ".1IN" a tenth
    // of an inch, 1/120 ft.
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
        // Times and unknown units report 0 feet.
        EXPECT_NEAR(unit.feet, c.feet, 1e-12);
        EXPECT_EQ(unit.isLength(), c.kind == IndexKind::Length);
        EXPECT_EQ(unit.isTime(), c.kind == IndexKind::Time);
    }
}

// Every spelling of one unit has one usual name, a scale kept before it as written without its
// leading zeros.
TEST(IndexUnits, SpellingsOfOneUnitShareItsName)
{
    const struct {
        const char* unit;
        const char* symbol;
    } cases[] = {
        {"F", "F"},       {"FEET", "F"},      {"usft", "F"},    {"Metres", "M"},    {"MTRS", "M"},
        {"INCHES", "IN"}, {"0.1 IN", ".1IN"}, {".1IN", ".1IN"}, {"10CM", "10CM"},   {"1IN", "IN"},
        {"SECONDS", "S"}, {"ms", "MS"},       {"USEC", "US"},   {"MINUTES", "MIN"}, {"H", "HR"},
        {"DAYS", "D"},    {"0.5MS", ".5MS"},  {"UNITS", ""},    {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // Unknown units and the empty string both get an empty name.
        EXPECT_EQ(indexUnitOf(c.unit).symbol, c.symbol);
    }
}

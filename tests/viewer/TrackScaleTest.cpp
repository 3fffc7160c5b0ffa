/*
 * Tests the helpers behind a track's scale: telling a resistivity curve by its mnemonic or unit,
 * choosing a default range for a linear or logarithmic scale, placing a value across the track as
 * a fraction, laying out grid lines, and turning scale values and depth ticks into text. Each
 * table-driven test names its case with SCOPED_TRACE, so a failure points at the row. The axis
 * label test sweeps many origins and spans so labels are checked far beyond well depths, such as
 * time indexes in milliseconds.
 */
#include "viewer/TrackScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace corvalet::viewer {
namespace {

TEST(TrackScale, ResistivityCurvesAreKnownByUnitOrMnemonic)
{
    struct Case {
        const char* mnem;
        const char* unit;
        bool resistivity;
    };
    // Rows with an empty unit test the mnemonic alone, and rows with the mnemonic XYZ test the
    // unit alone; ILD with MMHO/M or MS/M must read as not resistivity, so a conductivity unit
    // outweighs a resistivity mnemonic.
    const Case cases[] = {
        {"ILD", "OHMM", true},    {"XYZ", "ohm.m", true},  {"XYZ", "OHM-M", true}, {"AT90", "OHMS", true},
        {"RESD", "", true},       {"RES", "", true},       {"LLD", "", true},      {"LLS", "", true},
        {"MSFL", "", true},       {"SFLU", "", true},      {"ILM", "", true},      {"RXOZ", "", true},
        {"RT", "", true},         {"RD", "", true},        {"SN", "", true},       {"LN", "", true},
        {"ILD", "MMHO/M", false}, {"CILD", "MMHO", false}, {"ILD", "MS/M", false}, {"GR", "GAPI", false},
        {"NPHI", "V/V", false},   {"RHOB", "K/M3", false}, {"DT", "US/M", false},  {"SP", "MV", false},
        {"RTEMP", "DEGC", false}, {"RDEN", "", false},     {"CALI", "MM", false},  {"DEPT", "M", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mnem) + "." + c.unit);
        EXPECT_EQ(isResistivityCurve(c.mnem, c.unit), c.resistivity);
    }
}

// Builds a ValueRange by passing every value to include; the all-NULL row passes a NaN, so what
// include does with NaN reaches defaultScale through here.
ValueRange rangeOf(std::initializer_list<double> values)
{
    ValueRange r;
    for (const double v : values)
        r.include(v);
    return r;
}

TEST(TrackScale, DefaultRanges)
{
    struct Case {
        const char* name;
        ScaleKind kind;
        ValueRange range;
        double left, right;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Linear ranges widen outward to round values: 3.2..147.9 becomes 0..150 and -48.2..-12.5
    // becomes -50..-10. Logarithmic ranges widen to whole decades: 0.35..180 becomes 0.1..1000, a
    // lone 10 becomes 10..100, and with no positive value the scale falls back to 0.1..1000.
    const Case cases[] = {
        {"gamma ray", ScaleKind::Linear, rangeOf({3.2, 147.9}), 0, 150},
        {"density", ScaleKind::Linear, rangeOf({2452.1, 2611.7}), 2450, 2650},
        {"porosity", ScaleKind::Linear, rangeOf({0.1416, 0.2559}), 0.1, 0.3},
        {"negative SP", ScaleKind::Linear, rangeOf({-48.2, -12.5}), -50, -10},
        {"flat curve", ScaleKind::Linear, rangeOf({5, 5}), 4.4, 5.6},
        {"all NULL", ScaleKind::Linear, rangeOf({nan}), 0, 1},
        {"resistivity", ScaleKind::Logarithmic, rangeOf({0.35, 180}), 0.1, 1000},
        {"within a decade", ScaleKind::Logarithmic, rangeOf({2, 8}), 1, 10},
        {"exact decades", ScaleKind::Logarithmic, rangeOf({1, 100}), 1, 100},
        {"one value", ScaleKind::Logarithmic, rangeOf({10}), 10, 100},
        {"negatives ignored", ScaleKind::Logarithmic, rangeOf({-5, 0, 3, 40}), 1, 100},
        {"nothing positive", ScaleKind::Logarithmic, rangeOf({-5, 0}), 0.1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackScale s = defaultScale(c.kind, c.range);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_NEAR(s.left, c.left, 1e-9);
        EXPECT_NEAR(s.right, c.right, 1e-9);
    }
}

TEST(TrackScale, FractionsAcrossTheTrack)
{
    const TrackScale lin{ScaleKind::Linear, 0, 150};
    EXPECT_DOUBLE_EQ(lin.fraction(0), 0);
    EXPECT_DOUBLE_EQ(lin.fraction(75), 0.5);
    // The fraction is not clamped: 300 on a 0..150 scale lies a whole track width past the right
    // edge.
    EXPECT_DOUBLE_EQ(lin.fraction(300), 2);
    EXPECT_TRUE(std::isnan(lin.fraction(std::numeric_limits<double>::quiet_NaN())));

    const TrackScale log{ScaleKind::Logarithmic, 0.1, 1000};
    EXPECT_NEAR(log.fraction(0.1), 0, 1e-12);
    // 0.1..1000 spans four decades, so 1, one decade in, sits at a quarter.
    EXPECT_NEAR(log.fraction(1), 0.25, 1e-12);
    EXPECT_NEAR(log.fraction(1000), 1, 1e-12);
    // Nothing at or below zero has a place on a logarithmic scale: it is drawn as a gap.
    EXPECT_TRUE(std::isnan(log.fraction(0)));
    EXPECT_TRUE(std::isnan(log.fraction(-3)));
}

TEST(TrackScale, GridLines)
{
    const std::vector<GridLine> log = gridLines({ScaleKind::Logarithmic, 1, 100});
    // Index 9 is the line at 10, one decade into two, so it sits half-way and is major; index 1 is
    // the minor line at 2.
    ASSERT_EQ(log.size(), 19u); // 1..9, 10..90, 100
    EXPECT_TRUE(log[0].major);
    EXPECT_NEAR(log[9].fraction, 0.5, 1e-12);
    EXPECT_TRUE(log[9].major);
    EXPECT_FALSE(log[1].major);
    EXPECT_NEAR(log[18].fraction, 1, 1e-12);

    const std::vector<GridLine> lin = gridLines({ScaleKind::Linear, 0, 150});
    // The round step at or above a fifth of 150 is 50.
    ASSERT_EQ(lin.size(), 4u);
    // With a step of 50 the lines fall at 0, 50, 100 and 150, so the second sits a third of the
    // way across.
    EXPECT_NEAR(lin[1].fraction, 1.0 / 3, 1e-12);
    EXPECT_NEAR(lin[3].fraction, 1, 1e-12);
}

TEST(TrackScale, ScaleAndDepthTexts)
{
    // Rounding hides floating-point noise: 0.1 + 0.2 prints as 0.3 and 1e-15 as 0.
    EXPECT_EQ(scaleText(0.1 + 0.2), "0.3");
    EXPECT_EQ(scaleText(2000), "2000");
    EXPECT_EQ(scaleText(-150), "-150");
    EXPECT_EQ(scaleText(0.14), "0.14");
    EXPECT_EQ(scaleText(1e-15), "0");
    // Large values in plain digits: a time index in milliseconds is no "1.7134e+07".
    EXPECT_EQ(scaleText(17134000), "17134000");
    EXPECT_EQ(scaleText(-17134000.4), "-17134000");
    // Only the leading significant digits are kept, and the rest print as zeros rather than as an
    // exponent; 1e20 keeps its exponent.
    EXPECT_EQ(scaleText(1234567891), "1234570000");
    EXPECT_EQ(scaleText(0.00025), "0.00025");
    EXPECT_EQ(scaleText(1e20), "1e+20");

    // Ticks fall on multiples of 10 inside 1250..1349.75, so 1350 is left out and the last tick is
    // 1340; a span of zero gives no ticks.
    const std::vector<double> ticks = depthTicks(1250, 1349.75, 10);
    ASSERT_FALSE(ticks.empty());
    EXPECT_DOUBLE_EQ(ticks.front(), 1250);
    EXPECT_DOUBLE_EQ(ticks[1] - ticks[0], 10);
    EXPECT_DOUBLE_EQ(ticks.back(), 1340);
    EXPECT_TRUE(depthTicks(5, 5, 10).empty());
}

// The labels of a depth (or time) axis, whatever the magnitude of the index and the zoom: plain
// digits without an exponent, each reading back to its tick, neighbours always told apart.
TEST(TrackScale, AxisLabelsArePlainNumbersThatTellTheTicksApart)
{
    for (const double origin : {0.0, -250.0, 1234.5, 17134000.0, 1.7e9, 1.7e12}) {
        for (const double span : {0.05, 1.0, 37.0, 1000.0, 2.5e5}) {
            SCOPED_TRACE(std::to_string(origin) + " + " + std::to_string(span));
            const double top = origin;
            const double bottom = origin + span;
            const int wanted = 8;
            const double step = depthTickStep(top, bottom, wanted);
            const std::vector<double> ticks = depthTicks(top, bottom, wanted);
            // Each label must have no exponent, be at most 22 characters, read back to within half
            // a step of its tick, and differ from the label before it.
            ASSERT_GE(ticks.size(), 2u);
            std::string previous;
            for (const double tick : ticks) {
                const std::string label = axisText(tick, step);
                EXPECT_EQ(label.find_first_of("eE"), std::string::npos) << label;
                EXPECT_LE(label.size(), 22u) << label;
                EXPECT_NEAR(std::stod(label), tick, step / 2) << label;
                EXPECT_NE(label, previous);
                previous = label;
            }
        }
    }
    EXPECT_EQ(axisText(17134000, 1000), "17134000");
    EXPECT_EQ(axisText(1250.5, 0.5), "1250.5");
    // The step of 0.1 sets one decimal, and a value just below zero prints as 0.0 without a minus
    // sign; 1e16 lies outside the sweep above and keeps its exponent.
    EXPECT_EQ(axisText(-1e-13, 0.1), "0.0");
    EXPECT_EQ(axisText(1e16, 1e15), "1e+16");
}

} // namespace
} // namespace corvalet::viewer

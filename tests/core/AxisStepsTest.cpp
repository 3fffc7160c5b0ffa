#include "core/AxisSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace corvalet::core {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(AxisSteps, RoundStepsUpOrToTheNearest)
{
    struct Case {
        double span;
        int parts;
        double up;      // at most `parts` parts
        double nearest; // about `parts` parts
    };
    const Case cases[] = {
        {1000, 5, 200, 200},      // exactly round
        {464, 4, 200, 100},       // 116 a part
        {13, 4, 5, 2},            // 3.25 a part
        {0.3, 3, 0.1, 0.1},       // 0.1 + 0.2 is a hair above 0.3
        {0.1 + 0.2, 3, 0.1, 0.1}, // and still cuts into three tenths
        {2, 4, 0.5, 0.5},
        {99.75, 10, 10, 10},
        {7.6, 1, 10, 10}, // past 7.5 the next decade is nearest
        {7.4, 1, 10, 5},  // below it, 5
        {0.002, 4, 0.0005, 0.0005},
        {3e6, 3, 1e6, 1e6},
        {0, 4, 1, 1}, // no span, no parts, no number: a step of 1
        {-5, 4, 1, 1},
        {10, 0, 1, 1},
        {kInf, 4, 1, 1},
        {kNaN, 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.span << " in " << c.parts);
        EXPECT_DOUBLE_EQ(roundStep(c.span, c.parts), c.up);
        EXPECT_DOUBLE_EQ(roundStep(c.span, c.parts, StepRounding::Nearest), c.nearest);
    }
}

TEST(AxisSteps, TicksAreTheWholeMultiplesWithinTheRange)
{
    struct Case {
        double low, high;
        int wanted;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {100.25, 102.25, 4, {100.5, 101.0, 101.5, 102.0}},
        {0, 1000, 5, {0, 200, 400, 600, 800, 1000}},
        {1523, 1987, 4, {1600, 1800}},
        {-0.3, 0.25, 4, {-0.2, 0, 0.2}},
        {-0.05, 0.35, 4, {0, 0.1, 0.2, 0.3}}, // the first multiple comes out as -0
        {-1000, -600, 2, {-1000, -800, -600}},
        {5, 5, 4, {}},
        {6, 5, 4, {}},
        {0, 10, 0, {}},
        {0, kInf, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " in " << c.wanted);
        const std::vector<double> ticks = roundTicks(c.low, c.high, c.wanted);
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
            EXPECT_FALSE(std::signbit(ticks[i]) && ticks[i] == 0) << "a zero tick reads 0, never -0";
        }
    }
}

TEST(AxisSteps, MultiplesTakeInAnEndWithinARoundingError)
{
    // 0.1 * 3 is 0.30000000000000004: the end 0.3 is still the third tenth.
    EXPECT_EQ(stepMultiples(0.1, 0.3, 0.1).size(), 3u);
    EXPECT_EQ(stepMultiples(0.1 + 1e-12, 0.3 - 1e-12, 0.1).size(), 3u);
    EXPECT_EQ(stepMultiples(0.11, 0.29, 0.1).size(), 1u);
    EXPECT_TRUE(stepMultiples(0, 1, 0).empty());
    EXPECT_TRUE(stepMultiples(0, 1, -1).empty());
    EXPECT_TRUE(stepMultiples(kNaN, 1, 0.5).empty());
}

} // namespace
} // namespace corvalet::core

/*
 * Tests unit conversion between the unit names held in a library loaded from the data file into
 * two text tables. A conversion built from two names carries a scale and a shift, and is applied
 * to sample vectors with the internal null left untouched. Depth unit factors come from the unit
 * after the last "^" in the written name and are divided into depths in the run unit. Each test's
 * SetUp resets the tables before loading, so the library file alone fills them.
 */
#include "functions/UnitConversion.h"

#include "core/AppState.h"
#include "functions/Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace corvalet::functions {
namespace {

// The internal null; samples equal to it come through a conversion unchanged, as the PU case
// shows.
constexpr double N = core::internalNull;

class UnitConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetUnitTables(groups, library);
        // A failed load stops the test here, since every lookup below needs the library.
        ASSERT_TRUE(loadUnitLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/units.ini", groups, library));
    }

    // Samples are taken by value, converted in place and returned, so each case's input stays
    // intact.
    std::vector<double> convert(const std::string& from, const std::string& to, std::vector<double> samples)
    {
        convertSamples(unitConversion(from, to, library), samples);
        return samples;
    }

    core::TextTable groups, library;
};

TEST_F(UnitConversionTest, SamplesGoThroughTheInternalUnitWithFactorsAndOffsets)
{
    struct Case {
        const char* from;
        const char* to;
        std::vector<double> in, expected;
    };
    const Case cases[] = {
        {"M", "FT", {1, 100, -2.5}, {3.28084, 328.084, -8.2021}},
        {"FT", "M", {3.28084, 1000}, {1, 304.8}},
        {"DEGC", "DEGF", {100, 0, -40, 37}, {212, 32, -40, 98.6}},
        {"DEGF", "DEGC", {212, 32, 98.6}, {100, 0, 37}},
        {"DEGC", "K", {0, 100}, {273.15, 373.15}},
        {"DEGF", "K", {32}, {273.15}},
        {"G/C3", "K/M3", {2.65}, {2650}},
        {"US/M", "US/F", {620.08}, {189.0}},
        {"PU", "V/V", {25, N}, {0.25, N}},
        {" m ", "ft", {1}, {3.28084}}, // blanks and case do not matter
        // Tenths of an inch, the index unit of the LAS standard, both ways.
        {".1IN", "M", {396000, 39370.0787}, {1005.84, 100}},
        {"M", ".1in", {1005.84, 1}, {396000, 393.700787}},
        {".1IN", "FT", {1200}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const std::vector<double> out = convert(c.from, c.to, c.in);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Null results are compared exactly, not within the relative tolerance used for real
            // values.
            if (c.expected[i] == N)
                EXPECT_EQ(out[i], N);
            else
                EXPECT_NEAR(out[i], c.expected[i], 1e-5 * std::max(1.0, std::fabs(c.expected[i])));
        }
    }
    // The shown results fit out = in * scale + shift, for example 100 * 1.8 + 32 = 212 for DEGC to
    // DEGF.
    const UnitConversion mToFt = unitConversion("M", "FT", library);
    EXPECT_TRUE(mToFt.converts);
    EXPECT_NEAR(mToFt.scale, 3.28084, 1e-5);
    EXPECT_EQ(mToFt.shift, 0);
    const UnitConversion cToF = unitConversion("DEGC", "DEGF", library);
    EXPECT_DOUBLE_EQ(cToF.scale, 1.8);
    EXPECT_DOUBLE_EQ(cToF.shift, 32);
}

TEST_F(UnitConversionTest, SamplesStayAsTheyAreWithoutTwoKnownUnitsOfOneGroup)
{
    const char* const pairs[][2] = {
        {"FT", "ft "},     // the same unit
        {"FT", "F"},       // two names of one factor
        {"FT", ""},        // nothing to write
        {"FT", "<none>"},  // not converted
        {"", "FT"},        // no source unit
        {"FEET", "M"},     // a unit the library does not hold
        {"M", "FEET"},     //
        {"G/C3", "V/V"},   // a density is not a porosity
        {"OHMM", "MMHO/M"} // nor a resistivity a conductivity
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << pair[0] << " -> " << pair[1]);
        // Without a conversion, samples keep their values, null included, as the next check shows.
        EXPECT_FALSE(unitConversion(pair[0], pair[1], library).converts);
        EXPECT_EQ(convert(pair[0], pair[1], {2.5, N}), (std::vector<double>{2.5, N}));
    }
}

TEST_F(UnitConversionTest, DepthUnitFactorDividesTheRunDepthsIntoTheWrittenUnit)
{
    struct Case {
        const char* written;
        const char* run;
        double factor;
    };
    // The factor's direction is shown by the FT from M case: 1 / 3.28084, so dividing 100 m gives
    // 328.084 ft.
    const Case cases[] = {
        {"FT", "M", 1 / 3.28083989501312},
        {"M^FT", "M", 1 / 3.28083989501312}, // the unit after the last "^" is written
        {"FT^M", "FT", 3.28083989501312},
        {"F^M^FT", "FT", 1},
        {"ft", "FT", 1},
        {"", "M", 1},
        {"FT", "", 1},
        {"FEET", "M", 1}, // unknown: the depths are written as they are
        {"M", ".1IN", 393.700787401575},
        {".1IN", "M", 1 / 393.700787401575},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.written << " from " << c.run);
        EXPECT_NEAR(depthUnitFactor(c.written, c.run, library), c.factor, 1e-12);
    }
    std::vector<double> depths{100, 1000.5};
    // 1000.5 / (1 / 3.28084) gives about 3282.48, within the 1e-2 allowed.
    applyDepthUnitFactor(depths, depthUnitFactor("FT", "M", library));
    EXPECT_NEAR(depths[0], 328.084, 1e-3);
    EXPECT_NEAR(depths[1], 3282.48, 1e-2);
    // A factor of 1.0 leaves the already converted depths as they are.
    applyDepthUnitFactor(depths, 1.0);
    EXPECT_NEAR(depths[0], 328.084, 1e-3);
}

TEST_F(UnitConversionTest, FindUnitGivesGroupFactorAndOffset)
{
    // Blanks around the name and its case do not matter to the lookup.
    const auto degf = findUnit(" degf ", library);
    ASSERT_TRUE(degf.has_value());
    EXPECT_EQ(degf->group, "TEMPERATURE");
    EXPECT_DOUBLE_EQ(degf->factor, 1.8);
    EXPECT_DOUBLE_EQ(degf->offset, 32);
    EXPECT_FALSE(findUnit("", library).has_value());
    EXPECT_FALSE(findUnit("FEET", library).has_value());
}

} // namespace
} // namespace corvalet::functions

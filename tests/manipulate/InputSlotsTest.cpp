#include "manipulate/InputSlots.h"

#include "core/AppState.h"
#include "functions/Library.h"

#include <gtest/gtest.h>

namespace corvalet::manipulate {
namespace {

core::FileInfoRec fileFrom(double strt, double stop, double step)
{
    core::FileInfoRec f;
    f.strt = strt, f.stop = stop, f.step = step;
    f.lowDepth = std::min(strt, stop), f.highDepth = std::max(strt, stop);
    f.filePath = "x.las";
    return f;
}

TEST(InputSlots, TypedDepthSnapsToTheStepAndStaysInRange)
{
    const core::FileInfoRec f = fileFrom(100.25, 200, 0.5);
    struct Case {
        double typed, expected;
    } cases[] = {{100.3, 100.5}, {100.9, 101.0}, {100.75, 100.75}, {99, 100.25}, {250, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_DOUBLE_EQ(computeNearestDepth(c.typed, f), c.expected);
    }
    EXPECT_DOUBLE_EQ(computeNearestDepth(150.3, fileFrom(100, 200, 0)), 150.3) << "a step of 0 snaps nothing";
}

TEST(InputSlots, NearestStepMultipleTiesGoLow)
{
    struct Case {
        double x, step, expected;
    } cases[] = {{-0.3, 0.5, -0.5}, {0.25, 0.5, 0}, {0.3, 0.5, 0.5}, {7, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(nearestStepMultiple(c.x, c.step), c.expected);
    }
}

// The unit an input's depths are in: a length the unit library holds stays as written, so that
// it converts; any other is read the way the new file's unit is derived.
TEST(InputSlots, AnInputsDepthUnitAndItsFactorIntoTheRunsUnit)
{
    core::TextTable groups;
    core::TextTable library;
    ASSERT_TRUE(functions::loadUnitLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/units.ini", groups, library));
    const struct {
        const char* rangeUnit;
        const char* unit;
        const char* runUnit;
        double factor; // an input depth divided by it is in the run's unit
    } cases[] = {
        {".1IN", ".1IN", "M", 393.700787401575},
        {".1in", ".1in", "FT", 120},
        {"KM", "KM", "M", 0.001},
        {"M", "M", "FT", 1 / 3.28083989501312},
        {"FT", "FT", "F", 1},
        {"Metres", "M", "M", 1},
        {"", "F", "M", 3.28083989501312},
        {"Feet", "F", "M", 3.28083989501312},
        // An index in another unit is kept as it is: a time converts to a time, nothing else.
        {"S", "S", "S", 1},
        {"MS", "MS", "S", 1000},
        {"G/C3", "G/C3", "G/C3", 1},
        {"XYZ", "XYZ", "XYZ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rangeUnit);
        core::FileInfoRec f = fileFrom(100, 200, 1);
        f.rangeUnit = c.rangeUnit;
        EXPECT_EQ(inputDepthUnit(f, library), c.unit);
        EXPECT_NEAR(inputDepthFactor(f, c.runUnit, library), c.factor, 1e-9);
    }
}

// What an index measures decides which files can share it; lengths and times convert within
// their kind, and a unit no library names only to itself.
TEST(InputSlots, IndexKindsAndTheRatiosBetweenTheirUnits)
{
    core::TextTable groups;
    core::TextTable library;
    ASSERT_TRUE(functions::loadUnitLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/units.ini", groups, library));
    const struct {
        const char* unit;
        const char* length; // lengthUnit
        const char* kind;   // indexKind
    } units[] = {
        {"F", "F", "LENGTH"},
        {".1in", ".1in", "LENGTH"},
        {"Metres", "M", "LENGTH"},
        {"FEET", "F", "LENGTH"},
        {"", "", "LENGTH"},
        {"S", "", "TIME"},
        {"ms", "", "TIME"},
        {"G/C3", "", "DENSITY"},
        {"\xd0\xbc", "", "\xd0\xbc"},
        // Spellings of lengths and times the library does not name are known by the program's own
        // table; a unit neither knows stands as written.
        {"0.1 IN", ".1IN", "LENGTH"},
        {"USFT", "F", "LENGTH"},
        {"SECONDS", "", "TIME"},
        {"DAYS", "", "TIME"},
        {"CENTIMETRES", "", "CENTIMETRES"},
    };
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        EXPECT_EQ(lengthUnit(u.unit, library), u.length);
        EXPECT_EQ(indexKind(u.unit, library), u.kind);
    }
    const struct {
        const char* from;
        const char* to;
        double ratio;
    } ratios[] = {
        {"F", ".1IN", 120}, {"FT", "M", 0.3048}, {"FEET", "F", 1}, {"S", "MS", 1000},     {"", "M", 1},
        {"F", "F", 1},      {"F", "S", 0},       {"M", "XYZ", 0},  {"USFT", "M", 0.3048}, {"FEET", "SECONDS", 0},
    };
    for (const auto& r : ratios) {
        SCOPED_TRACE(std::string(r.from) + " to " + r.to);
        EXPECT_NEAR(unitRatio(r.from, r.to, library), r.ratio, 1e-9);
    }
}

TEST(InputSlots, DepthCellsHoldNineDecimalsAtMostWithoutTrailingZeros)
{
    const struct {
        double depth;
        const char* text;
    } cases[] = {
        {1000, "1000.0"}, {1000.5, "1000.5"}, {0.0833333333333, "0.083333333"}, {-12.25, "-12.25"},
        {0, "0.0"},       {1e-10, "0.0"},     {3300.0000000001, "3300.0"},      {3300.000000001, "3300.000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(depthCellText(c.depth), c.text);
    }
}

TEST(InputSlots, ASlotIsUsedWhileItHoldsAFile)
{
    core::InputData inputs;
    EXPECT_FALSE(anySlotUsed(inputs));
    inputs.fileInfo[2].filePath = "/data/well.las";
    EXPECT_TRUE(anySlotUsed(inputs));
    for (int slot : {-1, 0, 1, 3, 4})
        EXPECT_FALSE(slotUsed(inputs, slot)) << slot;
    EXPECT_TRUE(slotUsed(inputs, 2));
}

TEST(InputSlots, OutputSettingsDerivedFromAnInput)
{
    EXPECT_EQ(outputDepthUnit("ft"), "ft");
    EXPECT_EQ(outputDepthUnit("Metres"), "M");
    EXPECT_EQ(outputDepthUnit(""), "F");
    EXPECT_EQ(outputVersText("2"), "2.0");
    EXPECT_EQ(outputVersText("1.20"), "1.2");
    // The ~W keeps its layout: only LAS 1.2 is written as 1.2.
    EXPECT_EQ(outputVersText("3.0"), "2.0");
    EXPECT_EQ(outputVersText("2.1"), "2.0");
    EXPECT_EQ(outputVersText(""), "2.0");
    EXPECT_EQ(outputVersText("1.2"), "1.2");
    EXPECT_EQ(outputDirection(fileFrom(100, 100, 1)), "Deep to Shallow");
    EXPECT_EQ(outputDirection(fileFrom(500, 1000, 1)), "Shallow to Deep");
}

TEST(InputSlots, ColumnsCountOnlyUsedSlotsWithoutIndexCurves)
{
    core::AppState state;
    state.curveInfo[0].resize(6);
    state.curveInfo[1].resize(4);
    state.curveInfo[2].resize(3);
    state.curveInfo[3].resize(9); // stale array of a freed slot
    for (int k = 0; k < 3; ++k)
        state.fileInfo[std::size_t(k)].filePath = "f.las";
    EXPECT_EQ(slotColumnOffset(state, 2), 8) << "slot 2's first curve stands in column 9";
    EXPECT_EQ(totalCurveCount(state), 10);
}

TEST(InputSlots, CoveragePictureHasBandsPerUsedSlot)
{
    core::AppState state;
    core::initGlobals(state);
    state.fileInfo[0] = fileFrom(100, 200, 0.5);
    state.fileInfo[2] = fileFrom(150, 300, 1);
    const CoveragePicture p = coveragePicture(state, state);
    EXPECT_DOUBLE_EQ(p.scaleTop, 100);
    EXPECT_DOUBLE_EQ(p.scaleHeight, 200);
    ASSERT_EQ(p.lines.size(), 4u);
    ASSERT_EQ(p.boxes.size(), 2u);
    EXPECT_EQ(p.boxes[1], (CoverageBox{2, 20, 29, 150, 300, state.fileColors[2], 0}));
    EXPECT_TRUE(coveragePicture(core::InputData{}, core::ConstantTables{}).boxes.empty());
}

} // namespace
} // namespace corvalet::manipulate

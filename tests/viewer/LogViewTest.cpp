#include "viewer/LogView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvalet::viewer {
namespace {

constexpr double gap = std::numeric_limits<double>::quiet_NaN();

// 401 depths from 1000 to 1100 every 0.25 with a gamma ray, a deep and a shallow resistivity,
// and a porosity with a NULL run from 1010 to 1011.25.
LogData sample()
{
    LogData d;
    d.path = "/wells/sample.las";
    d.depthMnem = "DEPT";
    d.depthUnit = "M";
    d.curves = {{"GR", "GAPI", "", {}}, {"ILD", "OHMM", "", {}}, {"MSFL", "", "", {}}, {"NPHI", "V/V", "", {}}};
    for (int i = 0; i <= 400; ++i) {
        const double depth = 1000 + 0.25 * i;
        d.depths.push_back(depth);
        d.curves[0].values.push_back(40 + i % 50);
        d.curves[1].values.push_back(2 + i * 0.5);
        d.curves[2].values.push_back(0.5 + i * 0.01);
        d.curves[3].values.push_back(depth >= 1010 && depth <= 1011.25 ? gap : 0.2);
    }
    d.curves[0].values[8] = 2478.4962;
    return d;
}

TEST(LogView, ResistivityTracksAreLogarithmicByDefault)
{
    LogView v;
    v.setData(sample());
    ASSERT_EQ(v.tracks().size(), 4u);
    const ScaleKind expected[] = {ScaleKind::Linear, ScaleKind::Logarithmic, ScaleKind::Logarithmic, ScaleKind::Linear};
    for (std::size_t t = 0; t < 4; ++t) {
        SCOPED_TRACE(v.curveOf(static_cast<int>(t)).mnem);
        EXPECT_EQ(v.tracks()[t].curve, static_cast<int>(t));
        EXPECT_EQ(v.tracks()[t].scale.kind, expected[t]);
    }
    EXPECT_DOUBLE_EQ(v.tracks()[1].scale.left, 1);
    EXPECT_DOUBLE_EQ(v.tracks()[1].scale.right, 1000);

    // Either kind can be chosen per track; the range follows the kind.
    v.setScaleKind(1, ScaleKind::Linear);
    EXPECT_EQ(v.tracks()[1].scale.kind, ScaleKind::Linear);
    EXPECT_DOUBLE_EQ(v.tracks()[1].scale.left, 0);
    EXPECT_DOUBLE_EQ(v.tracks()[1].scale.right, 250);
    v.setScaleKind(0, ScaleKind::Logarithmic);
    EXPECT_EQ(v.tracks()[0].scale.kind, ScaleKind::Logarithmic);
    EXPECT_EQ(v.tracks()[2].scale.kind, ScaleKind::Logarithmic);
}

TEST(LogView, TheWindowStaysWithinTheLog)
{
    LogView v;
    v.setData(sample());
    EXPECT_DOUBLE_EQ(v.top(), 1000);
    EXPECT_DOUBLE_EQ(v.bottom(), 1100);

    struct Step {
        const char* name;
        ViewCommand command;
        double top, bottom;
    };
    const Step steps[] = {
        {"zoom in about the middle", ViewCommand::ZoomIn, 1025, 1075},
        {"a line down", ViewCommand::LineDown, 1030, 1080},
        {"a page down stops at the bottom", ViewCommand::PageDown, 1050, 1100},
        {"to the top", ViewCommand::Top, 1000, 1050},
        {"a page up stops at the top", ViewCommand::PageUp, 1000, 1050},
        {"to the bottom", ViewCommand::Bottom, 1050, 1100},
        {"zoom out", ViewCommand::ZoomOut, 1000, 1100},
        {"no further out than the log", ViewCommand::ZoomOut, 1000, 1100},
        {"zoom in again", ViewCommand::ZoomIn, 1025, 1075},
        {"the whole log", ViewCommand::ShowAll, 1000, 1100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        v.apply(s.command);
        EXPECT_NEAR(v.top(), s.top, 1e-9);
        EXPECT_NEAR(v.bottom(), s.bottom, 1e-9);
    }

    // Never narrower than ten sample steps.
    for (int i = 0; i < 30; ++i)
        v.apply(ViewCommand::ZoomIn);
    EXPECT_NEAR(v.span(), 2.5, 1e-9);
    EXPECT_GE(v.top(), 1000);
}

TEST(LogView, ZoomKeepsTheAnchorInPlace)
{
    LogView v;
    v.setData(sample());
    v.setWindow(1020, 40);
    // 1030 stands a quarter down the window, and stays there.
    v.zoom(0.5, 1030);
    EXPECT_NEAR(v.top(), 1025, 1e-9);
    EXPECT_NEAR(v.span(), 20, 1e-9);
    v.scrollBy(-100);
    EXPECT_NEAR(v.top(), 1000, 1e-9);
}

TEST(LogView, CursorReadoutOfEveryCurve)
{
    LogView v;
    v.setData(sample());
    EXPECT_FALSE(v.readout().valid);

    v.setCursor(1002.1); // nearest sample 1002.0 (row 8)
    Readout r = v.readout();
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.depth, 1002.0);
    EXPECT_EQ(r.depthText, "1002");
    EXPECT_EQ(r.values, (std::vector<std::string>{"2478.4962", "6", "0.58", "0.2"}));

    r = v.readoutAt(1010.5); // inside the NULL run of NPHI
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.values[3], "NULL");
    EXPECT_EQ(r.values[0], "82");

    EXPECT_DOUBLE_EQ(v.readoutAt(1000.125).depth, 1000.0); // halfway: the upper sample
    EXPECT_DOUBLE_EQ(v.readoutAt(1000.126).depth, 1000.25);
    EXPECT_FALSE(v.readoutAt(999.9).valid);
    EXPECT_FALSE(v.readoutAt(1100.1).valid);
    v.clearCursor();
    EXPECT_FALSE(v.readout().valid);
}

// A readout tells only a depth on show: once the window moves away from the cursor (a zoom or a
// scroll by keys), there is none until the cursor is set again.
TEST(LogView, TheReadoutClearsWhenTheWindowLeavesTheCursor)
{
    LogView v;
    v.setData(sample());
    v.setCursor(1002.1);
    ASSERT_TRUE(v.readout().valid);
    struct Step {
        const char* name;
        ViewCommand command;
        bool shown;
    };
    const Step steps[] = {
        {"zoom in about the middle: 1025 to 1075", ViewCommand::ZoomIn, false},
        {"zoom out again", ViewCommand::ZoomOut, true},
        {"zoom in, then to the top: 1000 to 1050", ViewCommand::Top, true},
        {"to the bottom", ViewCommand::Bottom, false},
        {"the whole log", ViewCommand::ShowAll, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.command == ViewCommand::Top)
            v.apply(ViewCommand::ZoomIn);
        v.apply(s.command);
        EXPECT_EQ(v.readout().valid, s.shown);
        ASSERT_TRUE(v.cursor().has_value()); // the mouse may come back to it
    }
}

TEST(LogView, TracesFollowTheWindow)
{
    LogView v;
    v.setData(sample());
    v.setWindow(1008, 5); // 1008..1013 holds the NPHI gap
    const Trace t = v.trace(3, 500);
    ASSERT_EQ(t.runs.size(), 2u);
    // 1008 .. 1009.75 above the gap (with one sample above the window), 1011.5 .. 1013 below.
    EXPECT_NEAR(t.runs[0].front().y, -25, 1e-9);
    EXPECT_NEAR(t.runs[0].back().y, 175, 1e-9);
    EXPECT_NEAR(t.runs[1].front().y, 350, 1e-9);
}

TEST(LogView, AFileOfOneDepth)
{
    LogData d;
    d.depths = {1500};
    d.curves = {{"GR", "GAPI", "", {55}}};
    LogView v;
    v.setData(d);
    EXPECT_NEAR(v.top(), 1499.5, 1e-9);
    EXPECT_NEAR(v.bottom(), 1500.5, 1e-9);
    EXPECT_EQ(v.readoutAt(1500.2).values[0], "55");
    EXPECT_EQ(v.trace(0, 100).points(), 1u);
}

} // namespace
} // namespace corvalet::viewer

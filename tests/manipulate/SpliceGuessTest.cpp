#include "FilterTestSupport.h"
#include "platform/Numbers.h"

namespace corvalet::manipulate {
namespace {

using platform::CheckState;
using platform::Grid;

// run-1.las: GR and RHOB from 1000 to 1010 ft; run-2.las: RHOB, SGR and CALI from 1006 to
// 1016 ft, both at 0.5 ft: two runs of one well that overlap from 1006 to 1010.
struct SpliceGuess : test::FilterFixture {
    Editor& openRuns()
    {
        Editor& e = open();
        EXPECT_TRUE(e.loadSlot(0, path("run-1.las")));
        EXPECT_TRUE(e.loadSlot(1, path("run-2.las")));
        return e;
    }

    // "mnemonic: slot 0 feed / slot 1 feed" per channel, each feed "curve from-to" or "-".
    std::vector<std::string> channels() const
    {
        const Grid& g = editor->srd(4);
        std::vector<std::string> out;
        for (int c = 1; c < g.cols(); ++c) {
            std::string line = g.text(srdRow::Mnem, c) + ":";
            for (int k = 0; k < 2; ++k) {
                const std::string& curve = g.text(srdRow::curve(k), c);
                line += curve.empty() ? std::string(" -")
                                      : " " + curve + " " + g.text(srdRow::from(k), c) + "-" + g.text(srdRow::to(k), c);
            }
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(SpliceGuess, OneChannelPerCurveFedByBothRunsSplitAtTheMiddleOfTheOverlap)
{
    Editor& e = openRuns();
    ASSERT_EQ(channels().size(), 5u) << "before: every input curve is a channel of its own";
    e.spliceGuess();
    // GR and SGR are of one kind in the curve library; RHOB has one name; CALI is run 2's alone.
    EXPECT_EQ(channels(),
              (std::vector<std::string>{"GR: GR 1000.0-1008.0 SGR 1008.5-1016.0",
                                        "RHOB: RHOB 1000.0-1008.0 RHOB 1008.5-1016.0", "CALI: - CALI 1006.0-1016.0"}));
    const Grid& g = srd(4);
    for (int c = 1; c < g.cols(); ++c)
        EXPECT_EQ(g.checkState(srdRow::Use, c), CheckState::Checked) << c;
    // Each feed still names its curve within its own file.
    EXPECT_EQ(g.text(srdRow::curveNumber(0), 2), "2");
    EXPECT_EQ(g.text(srdRow::curveNumber(1), 2), "1");
    EXPECT_EQ(g.text(srdRow::curveNumber(1), 1), "2");
    // The input grids show the pairs in one column, and all of them have the channel grid's columns.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(srd(k).cols(), g.cols()) << k;
    EXPECT_EQ(srd(1).text(slotRow::Mnem, 1), "SGR");
    EXPECT_EQ(srd(1).text(slotRow::Heading, 3), " 3");

    // The splice leaves neither a gap nor a depth taken twice on the new file's 0.5 ft samples.
    const double step = parseSampleRate(setting(prdRow::SampleRate), setting(prdRow::DepthUnits));
    ASSERT_EQ(step, 0.5);
    const double upperEnd = platform::leadingNumber(g.text(srdRow::to(0), 1));
    const double lowerStart = platform::leadingNumber(g.text(srdRow::from(1), 1));
    EXPECT_EQ(lowerStart - upperEnd, step);
    EXPECT_EQ(e.outputChannels().size(), 3u);
}

TEST_F(SpliceGuess, CurvesOfOtherKindsStayApart)
{
    state.curveLibrary.redim(2, 0); // no library: only equal mnemonics pair
    Editor& e = openRuns();
    e.spliceGuess();
    EXPECT_EQ(channels(),
              (std::vector<std::string>{"GR: GR 1000.0-1010.0 -", "RHOB: RHOB 1000.0-1008.0 RHOB 1008.5-1016.0",
                                        "SGR: - SGR 1006.0-1016.0", "CALI: - CALI 1006.0-1016.0"}));
}

// A run whose depths lie wholly within the other's has no middle of an overlap to be spliced at:
// its curve stays a channel of its own, renamed as a duplicate is when its name is taken, and the
// user is told. Paired by a name of one kind (SGR with GR) it keeps its own name. Before, the
// inner run's curve fed nothing and none of its samples reached the new file.
TEST_F(SpliceGuess, ARunInsideTheOtherKeepsItsCurveAsAChannelOfItsOwnAndIsTold)
{
    const struct {
        const char* name;
        const char* range; // STRT and STOP of the inner run
        const char* curve;
        std::vector<std::string> channels;
        std::string told;
    } cases[] = {
        {"one name",
         " STRT.FT 1002.0 : \r\n STOP.FT 1004.0 : \r\n",
         "GR",
         {"GR: GR 1000.0-1010.0 -", "RHOB: RHOB 1000.0-1010.0 -", "GR_1: - GR 1002.0-1004.0"},
         "GR of inner.las (1002.0 to 1004.0 FT) lies within the depths of GR of run-1.las (1000.0 to 1010.0 FT), so "
         "there is no overlap to splice the two at: it is a channel of its own, GR_1."},
        {"names of one kind",
         " STRT.FT 1002.0 : \r\n STOP.FT 1004.0 : \r\n",
         "SGR",
         {"GR: GR 1000.0-1010.0 -", "RHOB: RHOB 1000.0-1010.0 -", "SGR: - SGR 1002.0-1004.0"},
         "SGR of inner.las (1002.0 to 1004.0 FT) lies within the depths of GR of run-1.las (1000.0 to 1010.0 FT), so "
         "there is no overlap to splice the two at: it is a channel of its own, SGR."},
        // The ~W range ends short of the data, which run past the outer run's end: the data's own
        // depths decide, and they overlap rather than nest.
        {"data beyond the range", " STRT.FT 1002.0 : \r\n STOP.FT 1004.0 : \r\n", "GR", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor& e = open();
        ASSERT_TRUE(e.loadSlot(0, path("run-1.las")));
        std::string inner = std::string("~V\r\n VERS. 2.0 : \r\n WRAP. NO : \r\n~W\r\n") + c.range +
                            " STEP.FT 0.5 : \r\n NULL. -999.25 : \r\n~C\r\n DEPT.FT : \r\n " + c.curve +
                            ".GAPI : \r\n~A\r\n";
        const bool beyond = std::string(c.name) == "data beyond the range";
        for (const char* row : {"1002.0 1", "1002.5 2", "1003.0 3", "1003.5 4", "1004.0 5"})
            inner += std::string(row) + "\r\n";
        if (beyond)
            inner += "1010.5 6\r\n1011.0 7\r\n";
        ASSERT_TRUE(e.loadSlot(1, write("inner.las", inner)));
        dialogs.clearCalls();
        e.spliceGuess();
        if (beyond) {
            EXPECT_EQ(channels(), (std::vector<std::string>{"GR: GR 1000.0-1006.0 GR 1006.5-1011.0",
                                                            "RHOB: RHOB 1000.0-1010.0 -"}));
            EXPECT_TRUE(dialogs.calls().empty());
            continue;
        }
        EXPECT_EQ(channels(), c.channels);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].title, kCurvesNotSplicedTitle);
        EXPECT_EQ(dialogs.calls()[0].text, c.told);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(srd(k).cols(), srd(4).cols()) << k;
        EXPECT_EQ(srd(4).checkState(srdRow::Use, 3), CheckState::Checked);
    }
}

// The middle of the overlap that falls exactly between two rows of the new file goes to the even
// row, as every rounding of the program does: 1004.5 to 1010 meets at 1007.25, halfway between the
// rows 14 and 15 after 1000 at 0.5 ft, and the upper run ends at row 14, 1007.0.
TEST_F(SpliceGuess, AMiddleExactlyBetweenTwoRowsGoesToTheEvenRow)
{
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, path("run-1.las")));
    std::string lower = "~V\r\n VERS. 2.0 : \r\n WRAP. NO : \r\n~W\r\n STRT.FT 1004.5 : \r\n STOP.FT 1012.0 : \r\n"
                        " STEP.FT 0.5 : \r\n NULL. -999.25 : \r\n~C\r\n DEPT.FT : \r\n GR.GAPI : \r\n~A\r\n";
    for (int i = 0; i <= 15; ++i)
        lower += platform::plainText(1004.5 + 0.5 * i) + " " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(e.loadSlot(1, write("lower.las", lower)));
    e.spliceGuess();
    EXPECT_EQ(channels(),
              (std::vector<std::string>{"GR: GR 1000.0-1007.0 GR 1007.5-1012.0", "RHOB: RHOB 1000.0-1010.0 -"}));
}

TEST_F(SpliceGuess, OneInputHasNothingToPair)
{
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, path("run-1.las")));
    const auto before = channels();
    e.spliceGuess();
    EXPECT_EQ(channels(), before);
}

} // namespace
} // namespace corvalet::manipulate

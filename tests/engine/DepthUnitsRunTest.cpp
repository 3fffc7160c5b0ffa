// Depth units in the combine run: a filter that writes the new file in another unit converts the
// inputs' depths instead of relabelling them, and an input in tenths of an inch (".1IN", the
// standard's own index unit) converts like any other depth unit, into the new file's unit and
// out of it.
#include "CombineTestSupport.h"

#include "manipulate/Editor.h"

namespace corvalet::engine::test {
namespace {

using DepthUnits = CombineFixture;

// The unit text of the file's ~W STRT item.
std::string strtUnit(const std::string& path)
{
    for (const std::string& line : fileLines(path)) {
        const std::string_view t = platform::trimBlanks(line);
        if (t.substr(0, 5) == "STRT.")
            return std::string(t.substr(5, t.find(' ') - 5));
    }
    return {};
}

TEST_F(DepthUnits, AFilterInFeetConvertsTheDepthsOfAMetreWell)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
    ASSERT_TRUE(applyFilter(fixture("engine/filter-feet.fil")).ok());
    const std::string out = dir.file("feet.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(strtUnit(out), "FT");
    const std::vector<double> depths = writtenDepths(out);
    ASSERT_EQ(depths.size(), 17u) << "3281 to 3297 ft at 1 ft";
    EXPECT_DOUBLE_EQ(depths.front(), 3281);
    EXPECT_DOUBLE_EQ(depths.back(), 3297);
    // Each metre sample at the foot nearest to it: 1000 m is 3280.84 ft, 1001 m 3284.12 ft,
    // 1003 m 3290.68 ft, 1005 m 3297.24 ft; the feet between are filled in.
    const struct {
        double feet;
        double gr;
    } cases[] = {{3281, 10}, {3284, 11}, {3291, 13}, {3297, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feet);
        EXPECT_DOUBLE_EQ(sampleAt(out, c.feet, 2), c.gr);
    }
    for (const double d : depths)
        EXPECT_NE(sampleAt(out, d, 2), N) << "no foot of the range lies outside the well";
}

TEST_F(DepthUnits, AWellInTenthsOfAnInchSplicedWithAMetreWellIsWrittenInMetres)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/tenths-inch-well.las")));
    ASSERT_TRUE(editor->loadSlot(1, fixture("engine/metre-well.las")));
    editor->spliceGuess();
    // 396000-397600 tenths of an inch are 1005.84-1009.90 m: the range joins the two wells, to the
    // metre row nearest the deepest sample.
    EXPECT_DOUBLE_EQ(platform::leadingNumber(settingsGrid().text(prdRow::From, kPrdSettingCol)), 1000);
    EXPECT_DOUBLE_EQ(platform::leadingNumber(settingsGrid().text(prdRow::To, kPrdSettingCol)), 1010);
    const std::string out = dir.file("spliced.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(strtUnit(out), "M");
    const std::vector<double> depths = writtenDepths(out);
    ASSERT_EQ(depths.size(), 11u) << "1000 to 1010 m at 1 m";
    EXPECT_DOUBLE_EQ(depths.back(), 1010);
    EXPECT_DOUBLE_EQ(sampleAt(out, 1005, 2), 15) << "the metre well";
    EXPECT_DOUBLE_EQ(sampleAt(out, 1006, 2), 20) << "the first step of the other, at 1005.84 m";
    EXPECT_DOUBLE_EQ(sampleAt(out, 1010, 2), 24) << "its last step, at 1009.90 m";
}

// The Sample Rate is a length in the unit written: choosing another Depth Units in the grid
// converts it, so the new file keeps its rows (1 m becomes 3.28084 ft, not 1 ft), and back again.
TEST_F(DepthUnits, ChoosingAnotherDepthUnitConvertsTheSampleRate)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
    auto choose = [this](const char* unit) {
        ASSERT_TRUE(settingsGrid().beginEdit(prdRow::DepthUnits, kPrdSettingCol));
        settingsGrid().setEditText(unit);
        settingsGrid().commitEdit();
    };
    choose("FT");
    EXPECT_NEAR(platform::leadingNumber(settingsGrid().text(prdRow::SampleRate, kPrdSettingCol)), 1 / 0.3048, 1e-8);
    const std::string out = dir.file("feet.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(strtUnit(out), "FT");
    const std::vector<double> depths = writtenDepths(out);
    ASSERT_EQ(depths.size(), 6u) << "1000 to 1005 m, a row a metre";
    for (std::size_t i = 0; i < depths.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(depths[i], (1000.0 + double(i)) / 0.3048, 1e-3);
        EXPECT_DOUBLE_EQ(sampleAt(out, depths[i], 2), 10.0 + double(i));
    }

    choose("M");
    EXPECT_NEAR(platform::leadingNumber(settingsGrid().text(prdRow::SampleRate, kPrdSettingCol)), 1, 1e-8);
    // A unit the library does not know leaves the rate as it stands.
    choose("FURLONG");
    EXPECT_NEAR(platform::leadingNumber(settingsGrid().text(prdRow::SampleRate, kPrdSettingCol)), 1, 1e-8);
}

TEST_F(DepthUnits, AMetreWellIsWrittenInTenthsOfAnInch)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
    setPrd(prdRow::DepthUnits, ".1IN");
    setPrd(prdRow::SampleRate, "393.7007874"); // one metre
    const std::string out = dir.file("tenths.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(strtUnit(out), ".1IN");
    const std::vector<double> depths = writtenDepths(out);
    ASSERT_EQ(depths.size(), 6u);
    EXPECT_NEAR(depths.front(), 1000 / 0.00254, 1e-3);
    EXPECT_NEAR(depths.back(), 1005 / 0.00254, 1e-3);
    for (std::size_t i = 0; i < depths.size(); ++i)
        EXPECT_DOUBLE_EQ(sampleAt(out, depths[i], 2), 10.0 + double(i));
}

TEST_F(DepthUnits, AWellInTenthsOfAnInchAloneKeepsItsUnit)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/tenths-inch-well.las")));
    EXPECT_EQ(settingsGrid().text(prdRow::DepthUnits, kPrdSettingCol), ".1IN");
    const std::string out = dir.file("same.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(strtUnit(out), ".1IN");
    EXPECT_EQ(writtenDepths(out), (std::vector<double>{396000, 396400, 396800, 397200, 397600}));
}

// A well's own STEP keeps every decimal it has: cut to four (0.0833 for 1/12 ft) it moved the rows
// off their depths, dropped samples and filled a NULL from its neighbours as if the well were
// sampled more coarsely than the new file. A STEP the depths drift off further on (0.083333 over
// depths a twelfth of a foot apart) gives way to their own step, so the last rows stay on their
// depths too.
TEST_F(DepthUnits, AStepWithMoreThanFourDecimalsKeepsEveryRowOnItsDepth)
{
    const struct {
        const char* name;
        const char* unit;
        const char* stepText; // as the well's ~W has it
        double step;          // the spacing of its depths
        int decimals;         // of its depths
    } cases[] = {
        {"twelfth-foot", "FT", "0.083333", 1.0 / 12.0, 6},
        {"thirty-second-foot", "FT", "0.03125", 0.03125, 5},
        {"tenth-inch-in-metres", "M", "0.00254", 0.00254, 5},
        {"binary-noise", "M", "0.10000000000002274", 0.1, 1},
    };
    constexpr int rows = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        std::string text = std::string("~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL INFORMATION\r\n") +
                           " STRT." + c.unit + " 5000 :\r\n STOP." + c.unit + " " +
                           platform::formatMask(5000 + (rows - 1) * c.step, c.decimals == 1 ? "0.0" : "0.000000") +
                           " :\r\n STEP." + c.unit + " " + c.stepText +
                           " :\r\n NULL. -999.25 :\r\n~CURVE INFORMATION\r\n DEPT." + c.unit +
                           " :\r\n GR.GAPI :\r\n~A\r\n";
        const std::string mask = "0." + std::string(std::size_t(c.decimals), '0');
        for (int i = 0; i < rows; ++i)
            text += platform::formatMask(5000 + i * c.step, mask) + " " +
                    (i == 1 ? std::string("-999.25") : std::to_string(i)) + "\r\n";
        const std::string in = dir.file(std::string(c.name) + ".las");
        core::test::writeFile(in, text);
        ASSERT_TRUE(editor->loadSlot(0, in));
        const std::string out = dir.file(std::string(c.name) + "-out.las");
        ASSERT_TRUE(run(out).ok());
        const std::vector<double> depths = writtenDepths(out);
        const std::vector<double> gr = writtenField(out, 2);
        ASSERT_EQ(gr.size(), std::size_t(rows)) << "one row for each of the well's";
        EXPECT_EQ(gr[1], -999.25) << "a missing sample stays missing";
        for (int i = 0; i < rows; ++i) {
            if (i == 1)
                continue;
            ASSERT_EQ(gr[std::size_t(i)], i) << "row " << i;
            // At the well's own depth, to a hundredth of its step: where its ~W STEP is cut short
            // (0.083333), the depths drift off the rows of that STEP further on, and the data's
            // own step holds them.
            ASSERT_NEAR(depths[std::size_t(i)], platform::leadingNumber(platform::formatMask(5000 + i * c.step, mask)),
                        0.01 * c.step)
                << "row " << i;
        }
    }
}

} // namespace
} // namespace corvalet::engine::test

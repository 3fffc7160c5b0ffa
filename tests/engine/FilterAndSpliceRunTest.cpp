// New files shaped by a filter and by a guessed splice: the editor's grids set the way the
// processing driver and the splice command set them, written by the combine run, compared with
// golden files and read back.
#include "CombineTestSupport.h"

#include "core/SectionReaders.h"
#include "core/Table.h"
#include "manipulate/Editor.h"
#include "platform/Fields.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace corvalet::engine::test {
namespace {

using Combine = CombineFixture;

// The filter fixtures (tests/fixtures/filters) in a folder of the scratch directory, so that a
// filter finds its table beside it.
std::string copyFilterFolder(core::test::ScratchDir& dir)
{
    const std::string folder = dir.file("filters");
    std::filesystem::copy(std::string(CORVALET_FIXTURES) + "/filters", folder,
                          std::filesystem::copy_options::recursive);
    return folder;
}

TEST_F(Combine, ABatchOfThreeWellsThroughOneFilterGivesThreeFilesOfOneLayout)
{
    const std::string folder = copyFilterFolder(dir);
    open();
    // "Apply when Processing?" with both sections of the filter: the driver loads each file of the
    // batch into slot 0 and applies the filter before it writes the file.
    state.filterFile = folder + "/batch.fil";
    platform::Grid& frd = editor->filterGrid();
    frd.setText(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile, state.filterFile);
    for (int c :
         {manipulate::frdCol::ApplyWhenProcessing, manipulate::frdCol::UseCurve, manipulate::frdCol::UseParameter})
        frd.setCheckState(manipulate::kFrdSettingsRow, c, platform::CheckState::Checked);

    // Each well names its sonic and gamma ray differently; one of them runs deep to shallow.
    for (const char* well : {"well-a", "well-b", "well-c"}) {
        SCOPED_TRACE(well);
        const std::string input = folder + "/" + well + ".las";
        const std::string before = core::test::readFile(input);
        ASSERT_TRUE(editor->loadSlot(0, input));
        ASSERT_TRUE(editor->filterDueOnLoad());
        ASSERT_TRUE(editor->openFilter()) << editor->lastFilterResult().describe();
        const std::string out = dir.file(std::string("filtered-") + well + ".las");
        const core::Result r = run(out);
        ASSERT_TRUE(r.ok()) << r.describe();
        expectGolden(out, std::string("filter-batch-") + well + ".las");
        expectCheckerClean(out);
        EXPECT_EQ(core::test::readFile(input), before) << "the input is never rewritten";

        core::TextTable curves;
        ASSERT_EQ(core::readCurveSection(curves, out, 'C'), 4);
        EXPECT_EQ(curves(0, 1), "DT");
        EXPECT_EQ(curves(0, 2), "GR");
        EXPECT_EQ(curves(0, 3), "PHID");
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(Combine, AGuessedSpliceWritesEveryDepthOnceWithoutAGap)
{
    const std::string folder = copyFilterFolder(dir);
    // The program's curve library: GR and SGR are curves of one kind.
    ASSERT_TRUE(functions::loadCurveLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/curves.ini", state.curveGroups,
                                            state.curveLibrary));
    open();
    // Two runs of one well at 0.5 ft: 1000-1010 ft and 1006-1016 ft. Where they overlap the
    // first has RHOB 2.52 to 2.60 and GR 52 to 60, the second RHOB 2.46 to 2.54 and SGR 53 to 61,
    // so the written value tells which run a depth came from.
    ASSERT_TRUE(editor->loadSlot(0, folder + "/run-1.las"));
    ASSERT_TRUE(editor->loadSlot(1, folder + "/run-2.las"));
    editor->spliceGuess();
    const std::string out = dir.file("guessed-splice.las");
    const core::Result r = run(out);
    ASSERT_TRUE(r.ok()) << r.describe();
    expectGolden(out, "guessed-splice.las");
    expectCheckerClean(out);

    const std::vector<double> depths = writtenDepths(out);
    ASSERT_EQ(depths.size(), 33u);
    for (std::size_t i = 0; i < depths.size(); ++i)
        EXPECT_DOUBLE_EQ(depths[i], 1000 + 0.5 * double(i)) << "line " << i;
    // GR (SGR in the lower run), RHOB, CALI: the upper run to 1008 ft, the lower one from 1008.5 ft.
    struct Case {
        double depth;
        double gr, rhob, cali;
    } cases[] = {
        {1000, 40, 2.40, N},     {1007.5, 55, 2.55, 8.5}, {1008, 56, 2.56, 8.5},
        {1008.5, 58, 2.51, 8.5}, {1010, 61, 2.54, 8.5},   {1016, 73, 2.66, 8.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        EXPECT_DOUBLE_EQ(sampleAt(out, c.depth, 2), c.gr);
        EXPECT_DOUBLE_EQ(sampleAt(out, c.depth, 3), c.rhob);
        EXPECT_DOUBLE_EQ(sampleAt(out, c.depth, 4), c.cali);
    }
}

// A range whose end lies between two rows of the new file's step ends at the row before it: a
// 0.25 m run to 1349.75 spliced with a 0.1 m run is written to 1349.7, never to 1349.8.
TEST_F(Combine, TheLastRowNeverLiesPastTheRangeAsked)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/quarter-metre-run.las"))); // 1348 to 1349.75 m
    ASSERT_TRUE(editor->loadSlot(1, fixture("engine/tenth-metre-run.las")));   // 1347 to 1348.5 m
    editor->spliceGuess();
    ASSERT_EQ(settingsGrid().text(prdRow::SampleRate, kPrdSettingCol), "0.1000");
    // The range the inputs give ends on the row that holds the deepest sample: 1349.75 lies half
    // a step past 1349.7 and belongs to 1349.8, where To stands and the new file ends.
    EXPECT_EQ(settingsGrid().text(prdRow::To, kPrdSettingCol), "1349.8");
    const std::string whole = dir.file("whole.las");
    ASSERT_TRUE(run(whole).ok());
    EXPECT_NEAR(writtenDepths(whole).back(), 1349.8, 1e-9);
    EXPECT_DOUBLE_EQ(sampleAt(whole, 1349.8, 2), 57) << "the deepest sample has its row";

    // A range asked ends at the last row inside it.
    const struct {
        const char* from;
        const char* to;
        const char* direction;
        double first, last;
    } cases[] = {
        {"1347", "1349.75", "Shallow to Deep", 1347, 1349.7},
        {"1347", "1349.75", "Deep to Shallow", 1349.7, 1347},
        {"1347.05", "1349.75", "Shallow to Deep", 1347.05, 1349.75},
        {"1347", "1349.7", "Shallow to Deep", 1347, 1349.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + ", " + c.direction);
        setPrd(prdRow::From, c.from);
        setPrd(prdRow::To, c.to);
        setPrd(prdRow::Direction, c.direction);
        const std::string out = dir.file("spliced.las");
        std::filesystem::remove(out);
        ASSERT_TRUE(run(out).ok());
        const std::vector<double> depths = writtenDepths(out);
        ASSERT_FALSE(depths.empty());
        EXPECT_NEAR(depths.front(), c.first, 1e-9);
        EXPECT_NEAR(depths.back(), c.last, 1e-9);
        for (std::size_t i = 1; i < depths.size(); ++i)
            EXPECT_NE(depths[i], depths[i - 1]) << "no depth is written twice";
    }
}

} // namespace
} // namespace corvalet::engine::test

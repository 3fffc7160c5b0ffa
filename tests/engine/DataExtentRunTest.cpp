// A combine run reads every sample where its data put it: the ~W range and STEP of an input are
// defaults its data correct (with a note that says so), and only a range or step the user chose
// leaves samples out. Each case here lost samples before, most of them without a word.
#include "CombineTestSupport.h"

#include "core/SectionGrid.h"
#include "manipulate/Editor.h"

namespace corvalet::engine::test {
namespace {

using DataExtentRun = CombineFixture;

// The items a ~W section holds besides the range, as the checker asks for them.
const std::string kWellItems = " COMP. ACME : COMPANY\r\n WELL. TEST 1 : WELL\r\n FLD. NORTH : FIELD\r\n"
                               " LOC. 1-2-3 : LOCATION\r\n SRVC. LOGGERS : SERVICE COMPANY\r\n"
                               " DATE. 2024-01-01 : LOG DATE\r\n UWI. 100000000001 : UNIQUE WELL ID\r\n";

// A LAS 2.0 file of one curve `curve`: its ~W range and step items as given, the rows as given.
std::string las(const std::string& range, const std::string& curve, const std::vector<std::string>& rows,
                const std::string& unit = "M")
{
    std::string text = "~VERSION INFORMATION\r\n VERS. 2.0 : CWLS LOG ASCII STANDARD\r\n WRAP. NO : ONE LINE\r\n"
                       "~WELL INFORMATION\r\n" +
                       range + " NULL. -999.25 : NULL VALUE\r\n" + kWellItems + "~CURVE INFORMATION\r\n DEPT." + unit +
                       " : DEPTH\r\n " + curve + " : A CURVE\r\n~A\r\n";
    for (const std::string& row : rows)
        text += row + "\r\n";
    return text;
}

std::string range(const std::string& strt, const std::string& stop, const std::string& step)
{
    return " STRT.M " + strt + " : START DEPTH\r\n STOP.M " + stop + " : STOP DEPTH\r\n STEP.M " + step + " : STEP\r\n";
}

// Rows "depth value" from `start`, `spacing` apart, the values from `first` on.
std::vector<std::string> rows(double start, double spacing, int count, double first)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(platform::plainText(start + spacing * i) + " " + platform::plainText(first + i));
    return out;
}

// An input whose ~W range ends short of its data (or has STOP before STRT), beside a second
// input: each curve was read only over its own ~W range, so its samples beyond it were written
// as NULL where the other input gave the new file rows, and nothing was said.
TEST_F(DataExtentRun, EachInputIsReadOverItsDataNotItsWellRange)
{
    const struct {
        const char* name;
        std::string range;
        std::string note;
    } cases[] = {
        {"STOP short of the data", range("1000.0", "1002.0", "0.5"),
         "The ~W range of upper.las from 1000 to 1002 leaves out part of its data: the first and last depth of its "
         "data, 1000 and 1004.5, stood in its place."},
        {"STOP before STRT", range("1000.0", "999.5", "0.5"),
         "The ~W range of upper.las from 1000 to 999.5 leaves out part of its data: the first and last depth of its "
         "data, 1000 and 1004.5, stood in its place."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const std::string upper = dir.file("upper.las");
        const std::string lower = dir.file("lower.las");
        core::test::writeFile(upper, las(c.range, "GR.GAPI", rows(1000, 0.5, 10, 10))); // 1000 to 1004.5
        core::test::writeFile(lower, las(range("1003.0", "1006.0", "0.5"), "RHOB.G/C3", rows(1003, 0.5, 7, 20)));
        ASSERT_TRUE(editor->loadSlot(0, upper));
        ASSERT_TRUE(editor->loadSlot(1, lower));
        dialogs.clearCalls();
        const std::string out = dir.file("merged.las");
        ASSERT_TRUE(run(out).ok());
        const std::vector<double> depths = writtenDepths(out);
        ASSERT_EQ(depths.size(), 13u) << "1000 to 1006 at 0.5";
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, 1000 + 0.5 * i, 2), 10 + i) << "GR at " << 1000 + 0.5 * i;
        for (int i = 0; i < 7; ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, 1003 + 0.5 * i, 3), 20 + i) << "RHOB at " << 1003 + 0.5 * i;
        EXPECT_EQ(notes(dialogs), std::vector<std::string>{c.note});
        expectCheckerClean(out);
    }
}

// Good data followed by one stray last line: every row of the data is intact, and the stray line
// is told as the one step left out. Before, the data seemed to end at the stray depth and to run
// against their own order, and each of their steps was told as one that repeated a depth or ran
// back and shared a row.
TEST_F(DataExtentRun, AStrayLastLineIsToldAsTheOneStepLeftOut)
{
    for (const char* stray : {"69.69 99", "-999.25 99"}) {
        SCOPED_TRACE(stray);
        open();
        std::vector<std::string> data = rows(8420, 1, 5, 1);
        data.emplace_back(stray);
        const std::string in = dir.file("stray.las");
        core::test::writeFile(in, las(range("8420", "8424", "1"), "GR.GAPI", data));
        ASSERT_TRUE(editor->loadSlot(0, in));
        dialogs.clearCalls();
        const std::string out = dir.file("stray-out.las");
        ASSERT_TRUE(run(out).ok());
        EXPECT_EQ(writtenDepths(out), (std::vector<double>{8420, 8421, 8422, 8423, 8424}));
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, 8420 + i, 2), 1 + i);
        // The stray line is the file's line 25: ~A stands on line 19.
        EXPECT_EQ(notes(dialogs),
                  std::vector<std::string>{"1 depth step of stray.las lies outside the depths of its data from 8420 to "
                                           "8424 M and is not in the new file; the first is on line 25, at " +
                                           platform::plainText(std::stod(stray)) + " M."});
    }
}

// Only steps that did share a row are told as sharing it: a step that runs back onto a row no
// step took keeps its sample there, where its depth puts it, and nothing is lost. Before, every
// step that ran back was told as one that shared a row.
TEST_F(DataExtentRun, AStepThatRunsBackOntoAFreeRowIsNotToldAsSharingIt)
{
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::vector<double> gr; // at 99.5, 100, .. 102
        std::vector<std::string> notes;
    } cases[] = {
        {"onto a free row", {"100.0 1", "100.5 2", "101.0 3", "99.5 9", "101.5 4", "102.0 5"}, {9, 1, 2, 3, 4, 5}, {}},
        {"onto a row taken",
         {"100.0 1", "100.5 2", "101.0 3", "100.5 7", "101.5 4", "102.0 5"},
         {N, 1, 7, 3, 4, 5},
         {"1 depth step of back.las repeats a depth or runs against the order of its depths and shared a row of the "
          "new file with an earlier step (the last one stays); the first is on line 23, at 100.5 M."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const std::string in = dir.file("back.las");
        core::test::writeFile(in, las(range("99.5", "102.0", "0.5"), "GR.GAPI", c.rows));
        ASSERT_TRUE(editor->loadSlot(0, in));
        dialogs.clearCalls();
        const std::string out = dir.file("back-out.las");
        ASSERT_TRUE(run(out).ok());
        for (std::size_t i = 0; i < c.gr.size(); ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, 99.5 + 0.5 * double(i), 2), c.gr[i]) << i;
        EXPECT_EQ(notes(dialogs), c.notes);
    }
}

// STEP 0 over data whose spacings are equal to within 1 % (0.1524 +- 0.0003, as half feet written
// in metres to four decimals come out): read at their spacing, each sample at its nearest row.
// Before, the run was refused because "its depths are not evenly spaced", which was not so.
TEST_F(DataExtentRun, StepZeroOverRegularDataIsReadAtTheirSpacing)
{
    std::vector<std::string> data;
    for (int i = 0; i < 30; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f %d", 2000 + 0.1524 * i + (i % 3 == 1 ? 0.0003 : 0.0), i);
        data.emplace_back(buf);
    }
    open();
    const std::string in = dir.file("step-zero.las");
    core::test::writeFile(in, las(range("2000.0000", "2004.4196", "0.0000"), "GR.GAPI", data));
    ASSERT_TRUE(editor->loadSlot(0, in));
    dialogs.clearCalls();
    const std::string out = dir.file("step-zero-out.las");
    ASSERT_TRUE(run(out).ok());
    const std::vector<double> depths = writtenDepths(out);
    ASSERT_EQ(depths.size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_DOUBLE_EQ(sampleAt(out, depths[std::size_t(i)], 2), i) << i;
    EXPECT_EQ(notes(dialogs), std::vector<std::string>{"The ~W STEP of step-zero.las is 0, but its depths lie 0.1524 M "
                                                       "apart: it was read at that step, each sample at the row "
                                                       "nearest its depth (up to 0.0003 M from it)."});
    EXPECT_DOUBLE_EQ(readBack(out, 1).info.wellStep, 0.1524);
    expectCheckerClean(out);
}

// The new file takes the finest step of its inputs unless the user chooses one. Before, it took
// the step of the input loaded last, so a sparse 10 m file loaded last averaged a 0.5 m log 20 to 1
// (a 0/1 flag came out as fractions), and the note said each sample went to its nearest row.
TEST_F(DataExtentRun, TheNewFileTakesTheFinestStepOfItsInputsAndTellsACoarserOne)
{
    std::vector<std::string> fine;
    for (int i = 0; i <= 100; ++i)
        fine.push_back(platform::plainText(1000 + 0.5 * i) + " " + (i % 7 == 3 ? "1" : "0"));
    open();
    const std::string flags = dir.file("flags.las");
    const std::string sparse = dir.file("sparse.las");
    core::test::writeFile(flags, las(range("1000", "1050", "0.5"), "FLAG.NONE", fine));
    core::test::writeFile(sparse, las(range("1000", "1050", "10"), "TEMP.DEGC", rows(1000, 10, 6, 40)));
    ASSERT_TRUE(editor->loadSlot(0, flags));
    ASSERT_TRUE(editor->loadSlot(1, sparse));
    EXPECT_EQ(settingsGrid().text(prdRow::SampleRate, kPrdSettingCol), "0.5000");
    dialogs.clearCalls();
    const std::string out = dir.file("finest.las");
    ASSERT_TRUE(run(out).ok());
    ASSERT_EQ(writtenDepths(out).size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_DOUBLE_EQ(sampleAt(out, 1000 + 0.5 * i, 2), i % 7 == 3 ? 1 : 0) << i;
    EXPECT_EQ(notes(dialogs),
              std::vector<std::string>{"sparse.las, whose depths lie 10 M apart, was read at the new file's finer step "
                                       "of 0.5 M: the rows between its samples were filled along straight lines from "
                                       "one sample to the next."});

    // A step the user chooses is taken, and the input read coarser than its own is told how.
    setPrd(prdRow::SampleRate, "10");
    dialogs.clearCalls();
    const std::string chosen = dir.file("chosen.las");
    ASSERT_TRUE(run(chosen).ok());
    EXPECT_EQ(writtenDepths(chosen).size(), 6u);
    EXPECT_EQ(notes(dialogs),
              std::vector<std::string>{"flags.las was read at the new file's step of 10 M, coarser than its own of "
                                       "0.5 M: each row of the new file holds the mean of the 20 samples of flags.las "
                                       "around its depth that are not NULL."});
}

// A file whose sections stand in an order of their own before ~A is read, and its new file begins
// with ~Version and passes the checker. Before, a file that began with ~Parameter was refused with
// a message that named ~Curve, and one with ~Well before ~Version was read but its new file refused.
TEST_F(DataExtentRun, SectionsInTheOrderTheFileHoldsThemAreReadAndTheNewFileBeginsWithVersion)
{
    const std::string version = "~Version Information\r\n VERS. 2.0 : CWLS LOG ASCII STANDARD\r\n WRAP. NO :\r\n";
    const std::string well = "~Well Information\r\n STRT.M 100.0 : START DEPTH\r\n STOP.M 101.0 : STOP DEPTH\r\n"
                             " STEP.M 0.5 : STEP\r\n NULL. -999.25 : NULL VALUE\r\n" +
                             kWellItems;
    const std::string curve = "~Curve Information\r\n DEPT.M : DEPTH\r\n GR.GAPI : GAMMA RAY\r\n";
    const std::string parameter = "~Parameter Information\r\n BHT.DEGC 35.5 : BOTTOM HOLE TEMPERATURE\r\n";
    const std::string data = "~A\r\n100.0 1\r\n100.5 2\r\n101.0 3\r\n";
    const struct {
        const char* name;
        std::string text;
        std::string letters;
    } cases[] = {
        {"~Parameter first", parameter + version + well + curve + data, "VWCPA"},
        {"~Well before ~Version", well + version + curve + parameter + data, "VWCPA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const std::string in = dir.file("order.las");
        core::test::writeFile(in, c.text);
        ASSERT_TRUE(editor->loadSlot(0, in));
        const std::string out = dir.file("order-out.las");
        const core::Result r = run(out);
        ASSERT_TRUE(r.ok()) << r.describe();
        EXPECT_EQ(sectionLetters(out), c.letters);
        EXPECT_EQ(writtenDepths(out), (std::vector<double>{100, 100.5, 101}));
        expectCheckerClean(out);
    }

    // An order the user makes with ~Parameter first is refused, naming ~Parameter.
    platform::Grid& ord = editor->sectionOrderGrid();
    const int nameRow = static_cast<int>(core::SectionGridRow::Name);
    int parameterColumn = 0;
    for (int col = 1; col < ord.cols(); ++col)
        if (ord.cellData(nameRow, col) == "~P")
            parameterColumn = col;
    ASSERT_GT(parameterColumn, 1);
    ord.moveColumn(parameterColumn, 1);
    dialogs.clearCalls();
    const core::Result refused = run(dir.file("refused.las"));
    EXPECT_TRUE(refused.failed());
    EXPECT_EQ(refused.message.rfind("The section order puts ~Parameter before ~Version", 0), 0u) << refused.message;
}

// An item of ~W or ~P whose description sits on the next line reaches the new file with it, and
// an item without its colon with its value. A header line that is no item is told (or kept as a
// comment when header lines are to be kept so). Before, all of them were dropped without a word.
TEST_F(DataExtentRun, HeaderItemsWithoutTheirColonReachTheNewFileAndNoLineIsDroppedUnsaid)
{
    for (const bool keepAsComments : {false, true}) {
        SCOPED_TRACE(keepAsComments ? "kept as comments" : "left out");
        open();
        state.headComF = keepAsComments;
        ASSERT_TRUE(editor->loadSlot(0, fixture("header/items-without-colon.las")));
        dialogs.clearCalls();
        const std::string out = dir.file("items-out.las");
        ASSERT_TRUE(run(out).ok());
        const std::vector<std::string> lines = fileLines(out);
        const auto holds = [&](const std::string& text) {
            return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                       return line.find(text) != std::string::npos;
                   }) != lines.end();
        };
        EXPECT_TRUE(holds("SUNCOR ENERGY RESOURCES PARTNERSHIP")) << "COMP";
        EXPECT_TRUE(holds(":COMPANY"));
        EXPECT_TRUE(holds("HILLSIDE 4-21")) << "WELL";
        EXPECT_TRUE(holds(":BOTTOM HOLE TEMPERATURE")) << "BHT";
        EXPECT_EQ(holds("# Logged by A. Smith."), keepAsComments);
        std::vector<std::string> expected;
        if (!keepAsComments)
            expected.push_back("1 line of the ~Well section of items-without-colon.las is no header item and is not "
                               "in the new file; the first is line 17: \"Logged by A. Smith.\".");
        expected.push_back("2 lines of the ~Parameter section of items-without-colon.las are no header items and "
                           "are not in the new file; the first is line 24: \"[TOPS]\".");
        std::string joined;
        for (const std::string& note : expected)
            joined += (joined.empty() ? "" : "\n\n") + note;
        EXPECT_EQ(notes(dialogs), std::vector<std::string>{joined});
        expectCheckerClean(out);
    }
    state.headComF = false;
}

} // namespace
} // namespace corvalet::engine::test

// The index and the version of the new file as the inputs have them: an index that is a time
// keeps its unit and description and is never taken for a depth, nor combined with one; the index
// curve's own unit governs its values whatever unit the ~W range is given in; no curve takes the
// index's name; VERS says the layout the ~W keeps; and what a LAS 3.0 input holds beyond LAS 2.0
// is named when it is left out, or when the file is refused.
#include "CombineTestSupport.h"

#include "core/HeaderLines.h"
#include "core/SectionReaders.h"
#include "manipulate/Editor.h"

namespace corvalet::engine::test {
namespace {

using IndexAndVersion = CombineFixture;

std::string item(const std::string& path, const char* mnemonic, const char* section, std::string* unit = nullptr)
{
    std::string status;
    std::string itsUnit;
    const std::string value(platform::trimBlanks(core::getHeaderItem(path, mnemonic, section, status, itsUnit)));
    if (unit)
        *unit = std::string(platform::trimBlanks(itsUnit));
    return value;
}

// The ~C items of the file: mnemonic, unit and description of each.
struct CurveItem {
    std::string mnemonic, unit, description;
};
std::vector<CurveItem> curveItems(const std::string& path)
{
    core::TextTable table;
    const int n = core::readCurveSection(table, path, 'C');
    std::vector<CurveItem> items;
    for (int r = 0; r < n; ++r)
        items.push_back({std::string(platform::trimBlanks(table(0, r))), std::string(platform::trimBlanks(table(1, r))),
                         std::string(platform::trimBlanks(table(3, r)))});
    return items;
}

// A time-indexed file keeps its index's unit and description in ~C and its unit in ~W; its times
// are written as they are, not as feet or metres. Its ETIM is named TIME, the name LAS gives a
// time index, which readers take for the index it is.
TEST_F(IndexAndVersion, ATimeIndexKeepsItsUnitAndDescriptionAndTakesNoDepthConversion)
{
    const struct {
        const char* fixture;
        const char* unit;
        const char* description;
        std::vector<double> times;
        double firstSample;
    } cases[] = {
        {"engine/time-index.las", "S", "ELAPSED TIME", {0, 0.3, 0.6, 0.9, 1.2}, 0.2125},
        {"engine/time-ms.las", "MS", "TIME OF SAMPLE", {0, 100, 200, 300, 400}, 101.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture(c.fixture)));
        EXPECT_EQ(settingsGrid().text(prdRow::DepthUnits, kPrdSettingCol), c.unit);
        const std::string out = dir.file("time-out.las");
        ASSERT_TRUE(run(out).ok());
        const std::vector<CurveItem> curves = curveItems(out);
        ASSERT_FALSE(curves.empty());
        EXPECT_EQ(curves.front().mnemonic, "TIME");
        EXPECT_EQ(curves.front().unit, c.unit);
        EXPECT_EQ(curves.front().description, c.description);
        for (const char* range : {"STRT", "STOP", "STEP"}) {
            std::string unit;
            (void)item(out, range, "W", &unit);
            EXPECT_EQ(unit, c.unit) << range;
        }
        EXPECT_EQ(writtenDepths(out), c.times);
        EXPECT_DOUBLE_EQ(sampleAt(out, c.times.front(), 2), c.firstSample);
        expectCheckerClean(out);
    }
}

TEST_F(IndexAndVersion, ATimeIndexIsNeverCombinedWithADepthIndex)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/time-index.las")));
    ASSERT_TRUE(editor->loadSlot(1, fixture("engine/wide-values.las")));
    const std::string out = dir.file("mixed.las");
    const core::Result r = run(out);
    ASSERT_TRUE(r.failed());
    EXPECT_NE(r.message.find("ETIM (S) of time-index.las is a time, DEPT (FT) of wide-values.las is a depth"),
              std::string::npos)
        << r.message;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(IndexAndVersion, ATimeIsNeverWrittenInAUnitOfLength)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/time-index.las")));
    const std::string out = dir.file("relabelled.las");
    setPrd(prdRow::DepthUnits, "M");
    const core::Result relabelled = run(out);
    ASSERT_TRUE(relabelled.failed());
    EXPECT_NE(relabelled.message.find("the new file's index unit M is a depth"), std::string::npos)
        << relabelled.message;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// DEPT.1IN under STRT.F, as LIS conversions write: the data are tenths of an inch, and the ~W
// range in feet is converted to them and told, never the data read as feet (120 times too deep).
// A ~W item whose number fits the data as it stands only had the wrong unit, and is told so.
TEST_F(IndexAndVersion, TheIndexCurvesOwnUnitGovernsItsValues)
{
    const struct {
        const char* fixture;
        const char* unit;
        std::vector<double> depths;
        double firstGr;
        const char* note;
    } cases[] = {
        {"engine/tenths-under-feet.las",
         ".1IN",
         {396000, 396030, 396060, 396090, 396120},
         20,
         "The ~W range of tenths-under-feet.las is given in F, but its index DEPT is in .1IN: it was converted to "
         ".1IN (STRT 3300 F is 396000 .1IN)."},
        {"engine/mislabelled-stop.las",
         "M",
         {0, 1, 2, 3, 4},
         20,
         "The ~W range of mislabelled-stop.las gives STOP in F, but its index DEPT is in M: its number fits the data "
         "as it stands and was taken as M."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture(c.fixture)));
        EXPECT_EQ(settingsGrid().text(prdRow::DepthUnits, kPrdSettingCol), c.unit);
        dialogs.clearCalls();
        const std::string out = dir.file("index-unit-out.las");
        ASSERT_TRUE(run(out).ok());
        EXPECT_EQ(writtenDepths(out), c.depths);
        for (std::size_t i = 0; i < c.depths.size(); ++i)
            EXPECT_DOUBLE_EQ(sampleAt(out, c.depths[i], 2), c.firstGr + double(i));
        std::string unit;
        EXPECT_DOUBLE_EQ(platform::leadingNumber(item(out, "STEP", "W", &unit)), c.depths[1] - c.depths[0]);
        EXPECT_EQ(unit, c.unit);
        EXPECT_EQ(curveItems(out).front().unit, c.unit);
        EXPECT_EQ(notes(dialogs), std::vector<std::string>{c.note});
        if (std::string(c.unit) == "M") {
            expectCheckerClean(out);
            continue;
        }
        // An index in tenths of an inch is kept as the data have it; the checker names that unit,
        // as it names it in the input, and finds nothing else.
        const std::string result = out + ".check.txt";
        EXPECT_EQ(platform::runAndWait({CORVALET_CHECKER_EXE, out, result, "/W"}, nullptr, true), 1);
        int problems = 0;
        for (const std::string& line : fileLines(result))
            if (line.rfind("Failed:", 0) == 0 || line.rfind("Error:", 0) == 0) {
                ++problems;
                EXPECT_NE(line.find("the depth index DEPT is in \".1IN\"; a depth index is in M, F or FT"),
                          std::string::npos)
                    << line;
            }
        EXPECT_EQ(problems, 1);
        std::filesystem::remove(result);
    }
}

// The new file's index is DEPT; an input curve named DEPT beside an index of another name (DEPTH)
// is told apart from it, so that no reader takes the one for the other.
TEST_F(IndexAndVersion, NoCurveOfTheNewFileSharesTheIndexsName)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/depth-and-dept.las")));
    const std::string out = dir.file("dept-out.las");
    ASSERT_TRUE(run(out).ok());
    std::vector<std::string> names;
    for (const CurveItem& c : curveItems(out))
        names.push_back(c.mnemonic);
    EXPECT_EQ(names, (std::vector<std::string>{"DEPT", "DEPT_1", "GR"}));
    EXPECT_DOUBLE_EQ(sampleAt(out, 1500.5, 2), 1500.8);
    EXPECT_DOUBLE_EQ(sampleAt(out, 1500.5, 3), 41);
    expectCheckerClean(out);
}

// The ~W is copied in its input's layout, so VERS says that layout: LAS 1.2 only for a 1.2 input,
// 2.0 for 2.0, 2.1, 3.0 and an input that states no version; a description naming the version
// names the one written.
TEST_F(IndexAndVersion, VersFollowsTheLayoutOfTheWellSection)
{
    const struct {
        const char* fixture;
        const char* vers;
        const char* description; // "" when the input's is kept as it is
        bool complete;           // the input has every ~W item the checker asks for
    } cases[] = {
        {"engine/version-21.las", "2.00", "CWLS LOG ASCII STANDARD - VERSION 2.0", true},
        {"engine/version-30.las", "2.00", "CWLS LOG ASCII STANDARD - VERSION 2.0", true},
        {"las20.las", "2.00", "", false},
        {"las12.las", "1.2", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture(c.fixture)));
        const std::string out = dir.file("vers-out.las");
        ASSERT_TRUE(run(out).ok());
        EXPECT_EQ(item(out, "VERS", "V"), c.vers);
        if (*c.description) {
            std::string line;
            for (const std::string& l : fileLines(out))
                if (platform::trimBlanks(l).substr(0, 5) == "VERS.")
                    line = l;
            EXPECT_EQ(core::getDescr(line), c.description);
        }
        // The well's name is the value before the colon, as the version says.
        EXPECT_FALSE(item(out, "WELL", "W").empty());
        if (c.complete)
            expectCheckerClean(out);
    }
}

// Format positions so close that a header line without a description is too short to edit: an
// item that already holds its value needs no edit, but a version the line cannot be given fails
// the run rather than leave the new file stating the input's version.
TEST_F(IndexAndVersion, AVersionTheHeaderLineCannotTakeFailsTheRun)
{
    const struct {
        const char* versLine;
        bool written;
    } cases[] = {
        {"VERS. 2.1 : CWLS LOG ASCII STANDARD - VERSION 2.1", true},
        {"VERS. 2.1 :", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versLine);
        open();
        const std::string input = dir.file("short-lines.las");
        core::test::writeFile(input, std::string("~V\r\n") + c.versLine +
                                         "\r\nWRAP. NO : ONE LINE PER DEPTH STEP\r\n~W\r\n"
                                         "STRT.M 1200.0 : START DEPTH\r\nSTOP.M 1201.0 : STOP DEPTH\r\n"
                                         "STEP.M 0.5 :\r\nNULL. -999.25 : NULL VALUE\r\nWELL. W : WELL\r\n"
                                         "~C\r\nDEPT.M : DEPTH\r\nGR.GAPI : GAMMA RAY\r\n~A\r\n"
                                         "1200.0 30.0\r\n1200.5 31.0\r\n1201.0 32.0\r\n");
        ASSERT_TRUE(editor->loadSlot(0, input));
        state.dotPos = 5, state.valuePos = 7, state.colonPos = 11, state.colonPlusPos = 11;
        const std::string out = dir.file(c.written ? "short-out.las" : "refused-out.las");
        const core::Result result = run(out);
        EXPECT_EQ(result.ok(), c.written) << result.describe();
        EXPECT_EQ(std::filesystem::exists(out), c.written);
        if (c.written) {
            EXPECT_EQ(item(out, "VERS", "V"), "2.00");
            EXPECT_EQ(item(out, "STEP", "W"), "0.50000");
        } else {
            EXPECT_NE(result.describe().find("VERS"), std::string::npos) << result.describe();
        }
    }
}

TEST_F(IndexAndVersion, ALas30InputsSectionsBeyondLas20AreNamedWhenLeftOut)
{
    open();
    ASSERT_TRUE(editor->loadSlot(0, fixture("engine/version-30.las")));
    dialogs.clearCalls();
    const std::string out = dir.file("v3-out.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(sectionLetters(out), "VWCA");
    EXPECT_EQ(notes(dialogs),
              std::vector<std::string>{"version-30.las is LAS 3.0: its sections ~Tops_Parameter, ~Tops_Definition, "
                                       "~Tops_Data have no place in the new file, which is LAS 2.0, and were left "
                                       "out."});
}

TEST_F(IndexAndVersion, ARefusedLas30FileIsToldAsOne)
{
    open();
    const std::string input = fixture("engine/version-30-log-sections.las");
    dialogs.clearCalls();
    EXPECT_FALSE(editor->loadSlot(0, input));
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_NE(dialogs.calls().back().text.find("It is a LAS 3.0 file"), std::string::npos)
        << dialogs.calls().back().text;
}

} // namespace
} // namespace corvalet::engine::test

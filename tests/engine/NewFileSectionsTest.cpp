// The sections of a new LAS file: whatever the filter or the header file lacks, the file has its
// ~V, ~W, ~C and ~A sections, ~V first; a section order that would leave one out, or put another
// before ~V, is refused with the reason and writes nothing.
#include "CombineTestSupport.h"

#include "core/HeaderLines.h"
#include "core/SectionGrid.h"
#include "manipulate/Editor.h"

namespace corvalet::engine::test {
namespace {

using NewFileSections = CombineFixture;

constexpr int kNameRow = static_cast<int>(core::SectionGridRow::Name);
constexpr int kIncludeRow = static_cast<int>(core::SectionGridRow::Include);

int sectionColumn(const platform::Grid& ord, const std::string& key)
{
    for (int c = 1; c < ord.cols(); ++c)
        if (ord.cellData(kNameRow, c) == key)
            return c;
    return 0;
}

TEST_F(NewFileSections, AFilterLackingSectionsStillGivesAFileWithVersionWellCurveAndData)
{
    const struct {
        const char* filter;
        const char* expected; // the section letters of the new file
    } cases[] = {
        {"engine/filter-no-curve.fil", "VWCA"},
        {"engine/filter-curve-only.fil", "VWCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
        ASSERT_TRUE(applyFilter(fixture(c.filter)).ok());
        const std::string out = dir.file("filtered.las");
        ASSERT_TRUE(run(out).ok()) << run(out).describe();
        EXPECT_EQ(sectionLetters(out), c.expected);
        // The range items describe the data even where the filter named none of them.
        for (const char* item : {" STRT.M ", " STOP.M ", " STEP.M ", " NULL.", " VERS.", " WRAP."})
            EXPECT_NE(core::test::readFile(out).find(item), std::string::npos) << item;
    }
}

// LAS separates with blanks: the TABs of the header file's comments and descriptions are not
// copied into the new file, which its own checker would then call defective.
TEST_F(NewFileSections, TheHeaderFilesTabsAreWrittenAsBlanks)
{
    open();
    std::string bytes = core::test::readFile(fixture("engine/metre-well.las"));
    bytes.insert(bytes.find("~WELL"), "#\tgathered\tby hand\r\n");
    bytes.replace(bytes.find(": COMPANY"), 9, ":\tCOMPANY");
    bytes.replace(bytes.find(": GAMMA RAY"), 11, ":\tGAMMA RAY");
    const std::string input = dir.file("tabs.las");
    core::test::writeFile(input, bytes);
    ASSERT_TRUE(editor->loadSlot(0, input));
    const std::string out = dir.file("tabs-out.las");
    ASSERT_TRUE(run(out).ok());
    const std::string written = core::test::readFile(out);
    EXPECT_EQ(written.find('\t'), std::string::npos) << written;
    EXPECT_NE(written.find("COMPANY"), std::string::npos);
    EXPECT_NE(written.find("GAMMA RAY"), std::string::npos);
}

// Only the last ":" of an item line begins its description: a unit or a value holding a ":" or a
// "|" reaches the new file whole.
TEST_F(NewFileSections, ColonsAndBarsOfUnitsAndValuesAreKept)
{
    open();
    std::string bytes = core::test::readFile(fixture("engine/metre-well.las"));
    bytes.insert(bytes.find("~CURVE"), "~PARAMETER INFORMATION\r\n"
                                       "TCS .hh:mm 21:30 23-JAN-2001:   Time Circ. Stopped\r\n"
                                       "RIG .       A|B          :   Rig\r\n");
    const std::string input = dir.file("colons.las");
    core::test::writeFile(input, bytes);
    ASSERT_TRUE(editor->loadSlot(0, input));
    const std::string out = dir.file("colons-out.las");
    ASSERT_TRUE(run(out).ok());
    const struct {
        const char* mnemonic;
        core::HeaderParts parts;
    } cases[] = {
        {"TCS", {"TCS", "HH:MM", "21:30 23-JAN-2001", "TIME CIRC. STOPPED"}},
        {"RIG", {"RIG", "", "A|B", "RIG"}},
    };
    const std::string written = core::test::readFile(out);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        const std::size_t at = written.find(std::string(c.mnemonic) + ".");
        ASSERT_NE(at, std::string::npos) << written;
        const std::string line = written.substr(at, written.find('\r', at) - at);
        EXPECT_EQ(core::parseHeaderLine(line), c.parts) << line;
    }
}

TEST_F(NewFileSections, AHeaderFileWithoutAWellSectionStillGivesOne)
{
    open();
    const std::string input = fixture("engine/metre-well.las");
    ASSERT_TRUE(editor->loadSlot(0, input));
    // The file's ~W title is changed after loading (its data stay where they were): the header
    // file the run copies from has no ~W section any more.
    std::string bytes = core::test::readFile(input);
    bytes.replace(bytes.find("~WELL"), 5, "~XELL");
    core::test::writeFile(input, bytes);
    const std::string out = dir.file("no-well.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(sectionLetters(out), "VWCA");
    const std::string written = core::test::readFile(out);
    for (const char* item : {" STRT.M ", " STOP.M ", " STEP.M ", " NULL."})
        EXPECT_NE(written.find(item), std::string::npos) << item;
}

TEST_F(NewFileSections, ASectionOrderThatMakesNoLasFileIsRefusedAndWritesNothing)
{
    const struct {
        const char* name;
        const char* leftOut; // "" or the section key unchecked
        const char* first;   // "" or the section key moved to the first place
        const char* reason;
    } cases[] = {
        {"~W left out", "~W", "", "The section order leaves out ~Well"},
        {"~C left out", "~C", "", "The section order leaves out ~Curve"},
        {"~V left out", "~V", "", "The section order leaves out ~Version"},
        {"~W before ~V", "", "~W", "The section order puts ~Well before ~Version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/metre-well.las")));
        platform::Grid& ord = editor->sectionOrderGrid();
        if (*c.leftOut)
            ord.setCheckState(kIncludeRow, sectionColumn(ord, c.leftOut), platform::CheckState::Unchecked);
        if (*c.first) {
            ord.moveColumn(sectionColumn(ord, c.first), 1);
            core::ordAfterMoveColumn(ord);
        }
        dialogs.clearCalls();
        const std::string out = dir.file("refused.las");
        const core::Result r = run(out);
        EXPECT_TRUE(r.failed());
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_NE(dialogs.calls()[0].text.find(c.reason), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
} // namespace corvalet::engine::test

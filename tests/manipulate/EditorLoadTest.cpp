#include "EditorTestSupport.h"
#include "FileFaults.h"
#include "core/FileKinds.h"
#include "core/FileOpens.h"
#include "functions/Library.h"
#include "manipulate/HeaderGrids.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Files.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalet::manipulate {
namespace {

using platform::CheckState;
using platform::DialogKind;
using test::EditorFixture;

using EditorLoad = EditorFixture;

std::string withLf(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The peak resident memory of the process so far, in kB.
long peakKilobytes()
{
    rusage usage{};
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

std::string setting(platform::Grid& prd, int row)
{
    return prd.text(row, kPrdSettingCol);
}

TEST_F(EditorLoad, TwoThenThreeFilesFillTheGridsAndTheSettingsOfTheLastOne)
{
    Editor& e = open();
    const std::string a = fixture("las20.las");
    const std::string b = fixture("five-curves.las");
    const std::string c = fixture("las12.las");
    ASSERT_TRUE(e.loadSlot(0, a));
    ASSERT_TRUE(e.loadSlot(1, b));

    // 2 + 5 curves: slot 1's block starts in column 3.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(srd(k).cols(), 8) << "grid " << k;
    EXPECT_EQ(srd(0).text(1, 2), "ILD");
    EXPECT_EQ(srd(1).text(1, 3), "GR");
    EXPECT_EQ(srd(1).text(2, 4), "G/C3");
    EXPECT_EQ(srd(1).text(1, 7), "CALI");
    EXPECT_EQ(srd(1).text(5, 3), "1");
    EXPECT_EQ(srd(1).text(1, 2), "") << "columns of another slot's block stay empty";
    EXPECT_EQ(srd(1).text(0, 0), "File 2");
    EXPECT_EQ(srd(1).text(0, 3), " 3");
    EXPECT_EQ(srd(1).toolTipText(), b);
    EXPECT_FALSE(srd(2).visible());
    // The finest step of the inputs (las20.las's 0.125; this test's unit library relates no
    // units), not the last one's: no input is read coarser than its own unless the user says so.
    EXPECT_EQ(setting(settingsGrid(), prdRow::SampleRate), "0.1250");
    EXPECT_EQ(setting(settingsGrid(), prdRow::DepthUnits), "FT");
    EXPECT_EQ(setting(settingsGrid(), prdRow::Vers), "2.0");
    EXPECT_EQ(setting(settingsGrid(), prdRow::HeaderFile), b);
    EXPECT_EQ(setting(settingsGrid(), prdRow::From), "100.25");
    // The rows run from 100.25 by the finest step, 0.125: the deepest depth, 1670, lies on a row,
    // where the range ends.
    EXPECT_EQ(setting(settingsGrid(), prdRow::To), "1670.0");
    EXPECT_EQ(settingsGrid().checkState(prdRow::MergeParameters, kPrdSettingCol), CheckState::Checked);
    EXPECT_EQ(e.otherSectionText().text(), "Five curves for the channel grid.");

    ASSERT_TRUE(e.loadSlot(2, c));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(srd(k).cols(), 9) << "grid " << k;
    EXPECT_EQ(srd(2).text(1, 8), "SP");
    EXPECT_EQ(srd(1).text(1, 7), "CALI") << "earlier slots keep their columns";
    struct Row {
        int row;
        const char* text;
    } rows[] = {{prdRow::From, "100.0"},    {prdRow::To, "1670.0"},     {prdRow::SampleRate, "0.1250"},
                {prdRow::DepthUnits, "FT"}, {prdRow::DepthOffset, "0"}, {prdRow::Direction, "Shallow to Deep"},
                {prdRow::Wrap, "No"},       {prdRow::Vers, "1.2"},      {prdRow::Null, "-999.2500"},
                {prdRow::FormatDot, "6"},   {prdRow::DataDecimals, "4"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(setting(settingsGrid(), r.row), r.text);
    }
    EXPECT_EQ(setting(settingsGrid(), prdRow::HeaderFile), c);
    EXPECT_EQ(settingsGrid().cellData(prdRow::DepthUnits, kPrdSettingCol), "FT");
    EXPECT_EQ(e.otherSectionText().text(), "") << "the ~Other text is the last-loaded file's";

    // wrd shows slot 0's ~W, parg(k) each slot's ~P.
    EXPECT_EQ(e.wellGrid().text(1, headerCol::Mnem), "STRT");
    EXPECT_EQ(e.wellGrid().text(5, headerCol::Value), "ACME OIL LTD");
    EXPECT_EQ(e.parameterGrid(0).text(1, headerCol::Mnem), "BHT");
    EXPECT_EQ(e.parameterGrid(1).rows(), 4);
    EXPECT_EQ(e.parameterGrid(1).text(3, headerCol::Mnem), "MDEN");
    EXPECT_EQ(e.parameterGrid(2).rows(), 1) << "a file without ~P: the heading alone";
    EXPECT_TRUE(e.parameterGrid(2).visible());
    EXPECT_FALSE(e.parameterGrid(3).visible());
    EXPECT_EQ(e.parameterList(0).items(), (std::vector<std::string>{"BHT", "RUN"}));

    // The coverage picture: one band per file in its slot colour.
    e.drawVisual();
    ASSERT_EQ(e.coverage().boxes.size(), 3u);
    EXPECT_EQ(e.coverage().boxes[2].slot, 2);
    EXPECT_DOUBLE_EQ(e.coverage().boxes[2].top, 100);
    EXPECT_DOUBLE_EQ(e.coverage().boxes[2].bottom, 101);
    EXPECT_EQ(e.coverage().boxes[1].fill, state.fileColors[1]);

    EXPECT_EQ(e.depthLabel(4).caption(), "100.0000");
    EXPECT_EQ(e.depthLabel(5).caption(), "101.0000");
    EXPECT_EQ(e.depthLabel(4).toolTipText(), c);
    EXPECT_EQ(e.sectionOrderGrid().text(1, 6), "~A") << "the section order follows the first input";
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(pointer.changes().empty());
    EXPECT_FALSE(pointer.busy());
}

// A load reads its file through one reader, and the grids rebuilt after it come from the headers
// the slots hold: loading one more input opens that file once and no other.
TEST_F(EditorLoad, ALoadOpensItsFileOnceAndNoOtherInput)
{
    Editor& e = open();
    const std::vector<std::string> files{fixture("las20.las"), fixture("five-curves.las"), fixture("las12.las"),
                                         fixture("sections.las")};
    core::test::FileOpens opens;
    for (const std::string& file : files)
        ASSERT_TRUE(opens.watch(file)) << file;
    for (std::size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        ASSERT_TRUE(e.loadSlot(int(k), files[k]));
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(opens.take(files[i]), i == k ? 1 : 0) << files[i];
    }
    // The grids still show what the files hold: the curves of the last, the section order of the
    // first.
    EXPECT_EQ(srd(0).text(1, 1), "GR");
    EXPECT_EQ(e.sectionOrderGrid().text(1, 1), "~Version");
}

TEST_F(EditorLoad, AFileThatCannotLoadSaysWhyAndTheSlotKeepsItsFile)
{
    Editor& e = open();
    const std::string good = fixture("las20.las");
    ASSERT_TRUE(e.loadSlot(0, good));
    struct Case {
        const char* name;
        std::string bytes;
        LoadRefusal why;
        const char* reason;
    };
    const std::string header = "~Version Information\r\n VERS. 2.0 : CWLS\r\n~Well Information\r\n"
                               " STRT.M 10.0 : START\r\n STOP.M 11.0 : STOP\r\n STEP.M 0.5 : STEP\r\n"
                               "~Curve Information\r\n DEPT.M : DEPTH\r\n GR.GAPI : GAMMA\r\n";
    const std::vector<Case> cases = {
        {"empty.las", "", LoadRefusal::Empty, "it is empty."},
        {"binary.las", std::string("~V\r\n\0\0\x01\x02~W\r\n", 12), LoadRefusal::Binary, "binary"},
        {"table.txt", header + "~A\r\n10.0 1\r\n", LoadRefusal::NotLasName, "does not end in \".las\""},
        {"prose.las", "Dear reader,\r\nthis is a letter.\r\n", LoadRefusal::NotLas, "no ~Version and ~Well"},
        {"noascii.las", header, LoadRefusal::NoData, "no ~A section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.bytes);
        dialogs.clearCalls();
        EXPECT_FALSE(e.loadSlot(0, path));
        EXPECT_EQ(e.lastRefusal(), c.why);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const platform::DialogCall& call = dialogs.calls().front();
        EXPECT_EQ(call.kind, DialogKind::Notify);
        EXPECT_EQ(call.title, "File Not Loaded");
        EXPECT_NE(call.text.find(path), std::string::npos);
        EXPECT_NE(call.text.find(c.reason), std::string::npos) << call.text;
        EXPECT_EQ(state.fileInfo[0].filePath, good);
        EXPECT_EQ(state.fileInfo[0].strt, 1670.0);
        EXPECT_EQ(srd(0).text(1, 1), "GR");
        EXPECT_EQ(srd(4).text(srdRow::Mnem, 2), "ILD");
    }
    // The same through Open4Files, with the caller having named the file in the slot.
    state.fileInfo[0].filePath = dir.file("empty.las");
    e.Open4Files(0);
    EXPECT_EQ(state.fileInfo[0].filePath, good);
}

// What is no file, or no text, is refused for what it is without being read through: a named
// pipe or a device is never opened; a file of NUL bytes is told by its first bytes; a good header
// followed by a zero-filled tail (sparse here) is refused at the line where the tail begins.
TEST_F(EditorLoad, WhatIsNoFileOrNoTextIsRefusedWithoutReadingItThrough)
{
    Editor& e = open();
    const std::string pipe = dir.file("pipe.las");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string zeros = write("zeros.las", "");
    std::filesystem::resize_file(zeros, std::uintmax_t(1) << 30);
    std::string header = core::test::readFile(fixture("las20.las"));
    header.erase(header.find("~A"));
    header.insert(header.find("~Curve"), "~Other\r\n");
    for (int i = 0; i < 100; ++i)
        header.insert(header.find("~Curve"), " Notes of the logging run, line " + std::to_string(i) + ".\r\n");
    const auto lines = static_cast<int>(std::count(header.begin(), header.end(), '\n'));
    const std::string tail = write("tail.las", header + "~A\r\n");
    std::filesystem::resize_file(tail, header.size() + 4 + platform::LineReader::lineLimit + (1 << 20));
    const struct {
        std::string path;
        LoadRefusal why;
        std::string reason;
    } cases[] = {
        {pipe, LoadRefusal::Unreadable, "it could not be read: it is a named pipe, not a file."},
        {"/dev/zero", LoadRefusal::Unreadable, "it could not be read: it is a device, not a file."},
        {zeros, LoadRefusal::Binary, "binary"},
        {tail, LoadRefusal::Unreadable, "it could not be read: " + platform::lineTooLongText(lines + 2) + "."},
    };
    const long peakBefore = peakKilobytes();
    ::alarm(60); // a blocked open fails the test rather than hang it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        dialogs.clearCalls();
        EXPECT_FALSE(e.loadSlot(0, c.path));
        EXPECT_EQ(e.lastRefusal(), c.why);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_NE(dialogs.calls()[0].text.find(c.reason), std::string::npos) << dialogs.calls()[0].text;
    }
    ::alarm(0);
    EXPECT_LT(peakKilobytes(), peakBefore + 400 * 1024) << "kB at the peak";
}

TEST_F(EditorLoad, BareLineFeedsAreRepairedOnYesAndTheFileLoads)
{
    Editor& e = open();
    const std::string original = core::test::readFile(fixture("las20.las"));
    const std::string path = write("unix.las", withLf(original));
    dialogs.answerMsg(platform::MsgResult::Yes);
    ASSERT_TRUE(e.loadSlot(0, path));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Unix Termination! ");
    EXPECT_EQ(dialogs.calls()[0].text, "Unix Termination. " + path + " is not usable as is. Repair Now? ");
    EXPECT_EQ(dialogs.calls()[0].style, platform::MsgStyle::YesNo + platform::MsgStyle::Critical);
    EXPECT_EQ(core::test::readFile(path), original);
    EXPECT_EQ(srd(0).text(1, 1), "GR");
}

TEST_F(EditorLoad, ALineEndRepairThatCannotBeWrittenIsToldAndTheFileLoadsAsItIs)
{
    const std::string bytes = withLf(core::test::readFile(fixture("las20.las")));
    const auto readOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    const struct {
        const char* what;
        std::string reason;
        std::function<void(const std::string& path, const std::function<void()>& load)> around;
    } cases[] = {
        // The disk fills up while the repaired copy is written.
        {"a full disk", platform::errorText(EFBIG),
         [&](const std::string&, const std::function<void()>& load) {
             corvalet::test::FileSizeLimit full(bytes.size() / 2);
             load();
         }},
        // The renamed copy would replace a file that may not be written.
        {"a write-protected file", "read-only",
         [&](const std::string& path, const std::function<void()>& load) {
             std::filesystem::permissions(path, readOnly);
             load();
             EXPECT_EQ(std::filesystem::status(path).permissions(), readOnly);
         }},
    };
    Editor& e = open();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clearCalls();
        const std::string path = write("unix" + std::to_string(++n) + ".las", bytes);
        dialogs.answerMsg(platform::MsgResult::Yes);
        c.around(path, [&] { ASSERT_TRUE(e.loadSlot(0, path)); });
        ASSERT_EQ(dialogs.calls().size(), 2u);
        const platform::DialogCall& told = dialogs.calls()[1];
        EXPECT_EQ(told.kind, DialogKind::Notify);
        EXPECT_EQ(told.title, core::repairFailedTitle);
        EXPECT_NE(told.text.find(path), std::string::npos) << told.text;
        EXPECT_NE(told.text.find(c.reason), std::string::npos) << told.text;
        EXPECT_EQ(core::test::readFile(path), bytes) << "the file keeps every byte";
        EXPECT_EQ(dir.entryCount(), 2) << "no temporary file is left beside it";
        EXPECT_EQ(srd(0).text(1, 2), "ILD");
        EXPECT_EQ(state.fileInfo[0].filePath, path);
        std::filesystem::remove(path);
    }
}

TEST_F(EditorLoad, DecliningTheRepairLoadsNothing)
{
    Editor& e = open();
    const std::string path = write("unix.las", withLf(core::test::readFile(fixture("las20.las"))));
    dialogs.answerMsg(platform::MsgResult::No);
    EXPECT_FALSE(e.loadSlot(0, path));
    EXPECT_EQ(dialogs.calls().size(), 1u) << "the question only";
    EXPECT_TRUE(state.fileInfo[0].filePath.empty());
    EXPECT_EQ(core::test::readFile(path).find('\r'), std::string::npos);
}

TEST_F(EditorLoad, QuietModeLoadsBareLineFeedsWithoutAsking)
{
    state.quietMode = true;
    Editor& e = open();
    const std::string bytes = withLf(core::test::readFile(fixture("las20.las")));
    const std::string path = write("unix.las", bytes);
    ASSERT_TRUE(e.loadSlot(0, path));
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(core::test::readFile(path), bytes);
    EXPECT_EQ(srd(0).text(1, 2), "ILD");
    EXPECT_DOUBLE_EQ(state.fileInfo[0].highDepth, 1670.0);
}

TEST_F(EditorLoad, AReloadedSlotNeverShowsTheCurvesOfItsEarlierFile)
{
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, fixture("five-curves.las")));
    const std::string noCurves = write("nocurves.las", "~Version Information\r\n VERS. 2.0 : CWLS\r\n"
                                                       "~Well Information\r\n STRT.M 5.0 : START\r\n"
                                                       " STOP.M 6.0 : STOP\r\n STEP.M 1.0 : STEP\r\n"
                                                       "~Curve Information\r\n~A\r\n5.0\r\n6.0\r\n");
    ASSERT_TRUE(e.loadSlot(0, noCurves));
    EXPECT_EQ(srd(0).cols(), 1);
    EXPECT_EQ(srd(4).cols(), 1);
    EXPECT_TRUE(e.outputChannels().empty());
}

TEST_F(EditorLoad, DeletingAFileFreesItsSlotAndRebuildsFromTheRest)
{
    Editor& e = open();
    const std::string a = fixture("las20.las");
    const std::string b = fixture("five-curves.las");
    ASSERT_TRUE(e.loadSlot(0, a));
    ASSERT_TRUE(e.loadSlot(1, b));
    // "Delete &File" on a row of slot 1.
    srd(4).userMouseDown(2, 0, srdRow::from(1), 3);
    ASSERT_TRUE(e.pop3(popupItem::DeleteFile).enabled());
    e.pop3(popupItem::DeleteFile).userClick();
    EXPECT_TRUE(state.fileInfo[1].filePath.empty());
    EXPECT_EQ(srd(4).cols(), 3);
    EXPECT_EQ(settingsGrid().checkState(prdRow::MergeParameters, kPrdSettingCol), CheckState::Unchecked);
    EXPECT_EQ(setting(settingsGrid(), prdRow::HeaderFile), a);
    EXPECT_EQ(state.currentLASFile, a);
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "lasfile"), a);
    // With no file left the grids are empty and "Delete &File" has nothing to act on.
    srd(4).userMouseDown(2, 0, srdRow::from(0), 1);
    e.pop3(popupItem::DeleteFile).userClick();
    EXPECT_EQ(srd(4).cols(), 1);
    EXPECT_EQ(setting(settingsGrid(), prdRow::HeaderFile), "");
    srd(4).userMouseDown(2, 0, srdRow::from(0), 0);
    EXPECT_FALSE(e.pop3(popupItem::DeleteFile).enabled());
    EXPECT_TRUE(e.coverage().boxes.empty());
}

TEST_F(EditorLoad, DepthBoxSnapsATypedDepthOnEnter)
{
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, fixture("five-curves.las"))); // 100.25 to 102.25, step 0.5
    platform::ComboBox& low = e.depthLimitBox(0);
    EXPECT_EQ(low.text(), "100.2500");
    EXPECT_EQ(low.userKeyPress('x'), 0);
    EXPECT_EQ(low.userKeyPress('7'), '7');
    low.userEdit("100.3");
    EXPECT_EQ(low.userKeyPress(platform::keys::Enter), 0);
    EXPECT_EQ(low.text(), "100.50000000");
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(srd(4).text(srdRow::from(0), c), "100.5") << "column " << c;
    e.depthLimitBox(1).userEdit("300");
    e.depthLimitBox(1).userKeyPress(platform::keys::Enter);
    EXPECT_EQ(e.depthLimitBox(1).text(), "102.25000000") << "held inside the file's range";
}

// An input in metres beside one in feet loaded last: its box stays in its metres, the intervals of
// the channels it feeds are in the feet of the new file's range.
TEST_F(EditorLoad, ADepthBoxOfAnInputInAnotherUnitGivesTheChannelsTheRangesUnit)
{
    ASSERT_TRUE(functions::loadUnitLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/units.ini", state.unitGroups,
                                           state.unitLibrary));
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, fixture("las20.las")));       // 1669.75 to 1670 m, step 0.125
    ASSERT_TRUE(e.loadSlot(1, fixture("five-curves.las"))); // in feet
    ASSERT_EQ(settingsGrid().cellData(prdRow::DepthUnits, kPrdSettingCol), "FT");
    e.depthLimitBox(0).userEdit("1669.875");
    e.depthLimitBox(0).userKeyPress(platform::keys::Enter);
    EXPECT_EQ(e.depthLimitBox(0).text(), "1669.87500000");
    int fed = 0;
    for (int c = 1; c < srd(4).cols(); ++c) {
        if (srd(4).text(srdRow::curve(0), c).empty())
            continue;
        ++fed;
        EXPECT_NEAR(platform::leadingNumber(srd(4).text(srdRow::from(0), c)), 1669.875 / 0.3048, 1e-3) << c;
    }
    EXPECT_GT(fed, 0);
}

// The range is in the inputs' unit, the Sample Rate in the unit written: a typed depth snaps to
// the rate as a length in the range's unit.
TEST_F(EditorLoad, TypedOutputDepthsSnapToTheSampleRateInTheRangesUnit)
{
    ASSERT_TRUE(functions::loadUnitLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/units.ini", state.unitGroups,
                                           state.unitLibrary));
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, fixture("las20.las"))); // 1669.75 to 1670 m, step 0.125
    ASSERT_EQ(settingsGrid().cellData(prdRow::DepthUnits, kPrdSettingCol), "M");
    ASSERT_TRUE(settingsGrid().beginEdit(prdRow::DepthUnits, kPrdSettingCol));
    settingsGrid().setEditText("FT");
    settingsGrid().commitEdit();
    EXPECT_NEAR(platform::leadingNumber(setting(settingsGrid(), prdRow::SampleRate)), 0.125 / 0.3048, 1e-8);
    ASSERT_TRUE(settingsGrid().beginEdit(prdRow::From, kPrdSettingCol));
    settingsGrid().setEditText("1669.8");
    settingsGrid().commitEdit();
    EXPECT_EQ(setting(settingsGrid(), prdRow::From), "1669.75") << "a multiple of 0.125 m, the range's unit";
}

// The range the inputs give ends on the row that holds the deepest sample, whatever Sample Rate
// is chosen, until the user types a To of his own: that one stays as typed, and the run ends on
// the last row inside it.
TEST_F(EditorLoad, TheInputsRangeEndsOnTheRowOfTheDeepestSampleUntilAToIsTyped)
{
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, fixture("five-curves.las"))); // 100.25 to 102.25 ft, step 0.5
    EXPECT_EQ(setting(settingsGrid(), prdRow::To), "102.25");
    auto type = [this](int row, const char* text) {
        ASSERT_TRUE(settingsGrid().beginEdit(row, kPrdSettingCol));
        settingsGrid().setEditText(text);
        settingsGrid().commitEdit();
    };
    const struct {
        int row;
        const char* typed;
        const char* to;
    } steps[] = {
        {prdRow::SampleRate, "0.75", "102.5"}, // 102.25 is 2.67 steps on: 100.25 + 3 x 0.75
        {prdRow::SampleRate, "0.8", "102.65"}, // 2.5 steps: the half goes to the next row
        {prdRow::SampleRate, "0.5", "102.25"}, // on the rows again
        {prdRow::From, "100", "102.5"},        // the rows run from 100: 102.25 is 4.5 steps on
        {prdRow::To, "101.9", "102.0"},        // typed (and put on the rate): the range asked
        {prdRow::SampleRate, "0.75", "102.0"}, // stays as asked
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string("row ") + std::to_string(s.row) + " := " + s.typed);
        type(s.row, s.typed);
        EXPECT_EQ(setting(settingsGrid(), prdRow::To), s.to);
    }
    (void)e;
}

TEST_F(EditorLoad, TypedOutputDepthsSnapToTheSampleRate)
{
    Editor& e = open();
    ASSERT_TRUE(e.loadSlot(0, fixture("five-curves.las")));
    ASSERT_TRUE(settingsGrid().beginEdit(prdRow::From, kPrdSettingCol));
    settingsGrid().setEditText("100.3");
    EXPECT_EQ(settingsGrid().editText(), "100.3") << "typing is not disturbed";
    settingsGrid().commitEdit();
    EXPECT_EQ(setting(settingsGrid(), prdRow::From), "100.5");
    // A filter's inches-feet-metres Sample Rate is read by its feet.
    settingsGrid().setText(prdRow::SampleRate, kPrdSettingCol, "6\" 0.5000 f (0.1524 m)");
    ASSERT_TRUE(settingsGrid().beginEdit(prdRow::To, kPrdSettingCol));
    settingsGrid().setEditText("101.8");
    settingsGrid().commitEdit();
    EXPECT_EQ(setting(settingsGrid(), prdRow::To), "102.0");
    (void)e;
}

} // namespace
} // namespace corvalet::manipulate

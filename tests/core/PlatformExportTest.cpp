/*
 * Exercises repairQV25Las, which rewrites an exported LAS file as a new file under the name in
 * output. Each run is driven by an AppState from exportState and by ScriptedDialogs that answer,
 * cancel or record each box in order. An event pump and a pointer display can be passed too.
 * Inputs are built with exportText, and outputs are read back with the program's own readers or
 * with wellItems. The tests cover a byte-for-byte golden file, the ~W items each country gets,
 * depth unit, direction, STEP and STOP, and the matrix question. They also cover an output named
 * as the input, cancels and failures that must leave no file, and an overlong header item.
 */
#include "core/PlatformExport.h"

#include "TestFiles.h"
#include "core/AppState.h"
#include "core/HeaderLines.h"
#include "core/SectionReaders.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "support/ExpectGolden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace corvalet;
using namespace corvalet::core;
using corvalet::core::test::readFile;
using corvalet::core::test::ScratchDir;
using corvalet::core::test::writeFile;
using platform::DialogKind;
using platform::ScriptedDialogs;

namespace {

const std::string kExport = std::string(CORVALET_FIXTURES) + "/platform-export.las";
const std::string kGolden = std::string(CORVALET_FIXTURES) + "/platform-export.golden.las";

// Sets the header column positions and a data field 13 characters wide with 5 decimals, so a depth
// of 100 is written "    100.00000". The curve library gets a single row, row 1, filled in columns
// 0 to 2. country selects which ~W items the output gets.
AppState exportState(const std::string& country = "Other")
{
    AppState state;
    initGlobals(state);
    state.dotPos = 6;
    state.valuePos = 15;
    state.colonPos = 50;
    state.dataWidth = 13;
    state.dataDecimals = 5;
    state.country = country;
    state.curveLibrary.redim(2, 1);
    state.curveLibrary(0, 1) = "GAMMA";
    state.curveLibrary(1, 1) = "GR";
    state.curveLibrary(2, 1) = "Gamma Ray (natural)|API";
    return state;
}

// A small export: the ~W lines, the curve mnemonics (the first is the depth) and the data lines
// are the test's; ~P holds `params`.
std::string exportText(const std::string& well, const std::vector<std::string>& curves, const std::string& params,
                       const std::vector<std::string>& data)
{
    // Every line ends in CR LF. Each curve becomes "MNEM . U : curve", and ~P is followed at once
    // by "~A" and the data lines.
    std::string text = "~Version Information\r\nVERS.  2.5 : export\r\n~Well Information\r\n" + well;
    text += "~Curve Information\r\n";
    for (const std::string& c : curves)
        text += c + " . U : curve\r\n";
    text += "~Parameter Information\r\n" + params + "~A\r\n";
    for (const std::string& d : data)
        text += d + "\r\n";
    return text;
}

// 1e37 in the number format: wider than the value room of a header line.
const std::string kHuge = "1" + std::string(37, '0') + ".00000";

// STRT 100, STOP 101 and STEP 0.5 in metres, with TABs around each value.
const std::string kWell = "STRT.M\t100.0\t: s\r\nSTOP.M\t101.0\t: s\r\nSTEP.M\t0.5\t: s\r\n";

// Counts its doEvents calls and runs the given action on each one. This lets a test raise the
// cancel flag the first time the export pumps events.
class FlagPump final : public platform::EventPump {
public:
    explicit FlagPump(std::function<void()> onEvents) : m_onEvents(std::move(onEvents)) { }
    void doEvents() override
    {
        ++count;
        m_onEvents();
    }
    int count = 0;

private:
    std::function<void()> m_onEvents;
};

// The ~W items of a file as "MNEM=value" in file order.
std::vector<std::string> wellItems(const std::string& path)
{
    std::vector<std::string> items;
    std::string text = readFile(path);
    bool inWell = false;
    std::size_t at = 0;
    while (at < text.size()) {
        // Walks CR LF lines. For a last line without CR LF, end is npos, so substr takes the rest
        // and at jumps to the end.
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 2;
        if (!line.empty() && line[0] == '~') {
            // Only a title starting with "~Well" turns on collection; any other title turns it
            // off.
            inWell = line.rfind("~Well", 0) == 0;
            continue;
        }
        HeaderParts parts;
        // parts[1], the unit, is skipped: each item is recorded as its mnemonic and value joined
        // by '='.
        if (inWell && splitHeaderLine(line, parts))
            items.push_back(parts[0] + "=" + parts[2]);
    }
    return items;
}

} // namespace

TEST(RepairPlatformExport, WritesTheGoldenLas20FileUnderScriptedAnswers)
{
    ScratchDir dir;
    const std::string input = dir.file("export.las");
    writeFile(input, readFile(kExport));
    std::string output = dir.file("repaired.las");
    AppState state = exportState();
    ScriptedDialogs dialogs;
    // The one input box expected, the matrix question, is answered LIME.
    dialogs.answerInput("LIME");
    platform::RecordingPointerDisplay pointer;

    EXPECT_EQ(repairQV25Las(state, dialogs, input, output, 2, nullptr, &pointer).outcome, Outcome::Done);
    EXPECT_EQ(output, dir.file("repaired.las"));
    corvalet::test::expectGoldenBytes(readFile(output), kGolden);
    EXPECT_EQ(readFile(input), readFile(kExport));
    EXPECT_EQ(dir.entryCount(), 2) << "no temporary file is left beside the output";
    // The pointer shows busy once and is cleared once. The input is untouched, and the folder
    // holds only the input and the output.
    EXPECT_EQ(pointer.changes(), (std::vector<bool>{true, false}));

    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::Input);
    EXPECT_EQ(dialogs.calls()[0].title, "Neutron Matrix Parameter Missing!");
    EXPECT_EQ(dialogs.calls()[0].text, "A Neutron tool was found, but the parameter MATR was not found. Please "
                                       "supply the correct matrix, SAND, LIME or DOLO, and I will add MATR.");
    // The matrix box is offered with SAND in its fileName field.
    EXPECT_EQ(dialogs.calls()[0].fileName, "SAND");
    EXPECT_EQ(dialogs.calls()[1].title, "Bad Lines found and Discarding");
    // The second box reports the 3 lines discarded from the fixture's data, with an exclamation
    // icon.
    EXPECT_EQ(dialogs.calls()[1].text, "3 bad lines were discarded during processing! Visually inspect and "
                                       "repair the original and try again!");
    EXPECT_EQ(platform::msgIcon(dialogs.calls()[1].style), platform::MsgIcon::Exclamation);

    // Read back with the program's own readers: the curve whose mnemonic held ":" is still a
    // curve, so every data column keeps its curve.
    TextTable curves;
    // Six curves are read back from ~C of the output, and row 4 keeps its curve with the mnemonic
    // DT_1.
    ASSERT_EQ(readCurveSection(curves, output, 'C'), 6);
    EXPECT_EQ(curves(0, 4), "DT_1");
    EXPECT_EQ(curves(0, 5), "ILD");
    EXPECT_EQ(state.sectionRows.rowUpper(), 4);
    EXPECT_EQ(state.sectionRows(0, 1), "FN");
}

TEST(RepairPlatformExport, CanadaAndOtherCountriesGetTheirOwnWellItems)
{
    struct Case {
        const char* country;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"Other",
         {"STRT=100.00000", "STOP=101.00000", "STEP=0.50000", "NULL=-999.25000", "COMP=", "WELL=", "LOC=", "FLD=",
          "STAT=", "CNTY=", "CTRY=", "API=55-1", "LISF=", "DATE=", "SRVC=Kestrovander"}},
        {"canada",
         {"STRT=100.00000", "STOP=101.00000", "STEP=0.50000", "NULL=-999.25000", "COMP=", "WELL=", "LOC=", "FLD=",
          "PROV=Ardmere", "UWI=100/07-31", "LIC=L-77", "LISF=", "DATE=", "SRVC=Kestrovander"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        ScratchDir dir;
        const std::string input = dir.file("in.las");
        writeFile(input,
                  exportText(kWell + "APIN. 55-1 : api\r\nPROV. Ardmere : province\r\n", {"DEPT", "GR"},
                             "UWID. 100/07-31 : uwi\r\nAPIN. L-77 : licence\r\n", {"100 1", "100.5 2", "101 3"}));
        std::string output = dir.file("out.las");
        AppState state = exportState(c.country);
        ScriptedDialogs dialogs;
        ASSERT_EQ(repairQV25Las(state, dialogs, input, output).outcome, Outcome::Done);
        EXPECT_EQ(wellItems(output), c.items);
        // The repair must fill these items without asking anything.
        EXPECT_TRUE(dialogs.calls().empty());
    }
}

TEST(RepairPlatformExport, DepthUnitDirectionAndStopFollowTheInput)
{
    struct Case {
        const char* name;
        std::string well;
        std::vector<std::string> data;
        std::string unit;
        std::string strt, stop, step;
        std::string firstData;
    };
    // Depths are rewritten from STRT by STEP, so a data line's own depth is not used unless STEP
    // is 0. The increasing case has 3 lines: STOP = 100 + 2 × 0.5 = 101. When STRT > STOP, STEP is
    // written negative: 101 − 2 × 0.5 = 100. With two lines from 50: 50 + 0.25 = 50.25. Without a
    // TAB on the STRT line the unit comes out M, not the file's F. With STRT 1e37, subtracting 0.5
    // leaves the same double, so STOP equals STRT. STEP 0 keeps the input depths, and the last,
    // 11.9, becomes STOP.
    const Case cases[] = {
        {"increasing, unit from the STRT line",
         "STRT.ft\t100.0\t: s\r\nSTOP.F\t101.0\t: s\r\nSTEP.F\t0.5\t: s\r\n",
         {"1 1", "2 2", "3 3"},
         "F",
         "100.00000",
         "101.00000",
         "0.50000",
         "    100.00000"},
        {"decreasing: a negative step",
         "STRT.M\t101.0\t: s\r\nSTOP.M\t100.0\t: s\r\nSTEP.M\t0.5\t: s\r\n",
         {"1 1", "2 2", "3 3"},
         "M",
         "101.00000",
         "100.00000",
         "-0.50000",
         "    101.00000"},
        {"unit before the number",
         "STRT . M 50.0 : s\r\nSTOP . M 51.0 : s\r\nSTEP . M 0.25 : s\r\n",
         {"1 1", "2 2"},
         "M",
         "50.00000",
         "50.25000",
         "0.25000",
         "     50.00000"},
        {"a STRT line without TAB",
         "STRT.F 100.0 : s\r\nSTOP.F 101.0 : s\r\nSTEP.F 0.5 : s\r\n",
         {"1 1"},
         "M",
         "100.00000",
         "100.00000",
         "0.50000",
         "    100.00000"},
        {"a TAB before the dot",
         "\tSTRT.ft\t100.0\t: s\r\nSTOP.F\t101.0\t: s\r\nSTEP.F\t0.5\t: s\r\n",
         {"1 1"},
         "F",
         "100.00000",
         "100.00000",
         "0.50000",
         "    100.00000"},
        {"STOP is the last line written",
         kWell,
         {"1 1", "2 2 2", "3 3", ""},
         "M",
         "100.00000",
         "101.00000",
         "0.50000",
         "    100.00000"},
        {"a STOP wider than the line first written",
         "STRT.M\t1e37\t: s\r\nSTOP.M\t0\t: s\r\nSTEP.M\t0.5\t: s\r\n",
         {"1 1", "2 2"},
         "M",
         kHuge,
         kHuge,
         "-0.50000",
         std::string(kHuge).substr(0, 13)},
        {"STEP 0 keeps the input depths",
         "STRT.M\t10.0\t: s\r\nSTOP.M\t12.0\t: s\r\nSTEP.M\t0\t: s\r\n",
         {"10 1", "10.7 2", "11.9 3"},
         "M",
         "10.00000",
         "11.90000",
         "0.00000",
         "     10.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string input = dir.file("in.las");
        writeFile(input, exportText(c.well, {"DEPT", "GR"}, "", c.data));
        std::string output = dir.file("out.las");
        AppState state = exportState();
        ScriptedDialogs dialogs;
        // An OK answer is queued for any message box a case raises, such as one about a malformed
        // line.
        dialogs.answerMsg(platform::MsgResult::Ok);
        ASSERT_EQ(repairQV25Las(state, dialogs, input, output).outcome, Outcome::Done);
        WellRange range;
        std::string columns;
        getWellRange(output, range, columns);
        EXPECT_EQ(range[0][0], c.strt);
        EXPECT_EQ(range[1][0], c.stop);
        EXPECT_EQ(range[2][0], c.step);
        EXPECT_EQ(range[0][1], c.unit);
        const std::string text = readFile(output);
        // The first data line starts after the line holding "~Ascii", and its first 13 characters
        // are the depth field.
        const std::size_t data = text.find("\r\n", text.find("~Ascii")) + 2;
        EXPECT_EQ(text.substr(data, 13), c.firstData);
    }
}

TEST(RepairPlatformExport, AsksForTheMatrixOnlyForANeutronCurveWithoutMatr)
{
    struct Case {
        const char* name;
        std::vector<std::string> curves;
        std::string params;
        bool answer; // false: the box is cancelled
        int questions;
        std::string matr; // the MATR line's value, "-" when there is no MATR line
    };
    const Case cases[] = {
        {"neutron, answered", {"DEPT", "TNPH"}, "", true, 1, "DOLO"},
        {"neutron, cancelled", {"DEPT", "npss"}, "", false, 1, ""},
        {"neutron with MATR", {"DEPT", "TNPH"}, "matr. LIME : matrix\r\n", true, 0, "LIME"},
        {"parts of neutron names", {"DEPT", "PL", "HD", "NP"}, "", true, 0, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string input = dir.file("in.las");
        std::string line = "1";
        // One data line with one value per curve.
        for (std::size_t i = 1; i < c.curves.size(); ++i)
            line += " 5";
        writeFile(input, exportText(kWell, c.curves, c.params, {line}));
        std::string output = dir.file("out.las");
        AppState state = exportState();
        ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.answerInput("DOLO");
        else
            dialogs.cancelInput();
        ASSERT_EQ(repairQV25Las(state, dialogs, input, output).outcome, Outcome::Done);
        EXPECT_EQ(static_cast<int>(dialogs.calls().size()), c.questions);
        std::string matr = "-";
        // getHeaderItem is only asked when a MATR line exists, so "-" marks its absence.
        if (readFile(output).find(" MATR.") != std::string::npos) {
            std::string status;
            std::string unit;
            matr = getHeaderItem(output, "MATR", "P", status, unit);
        }
        EXPECT_EQ(matr, c.matr);
    }
}

TEST(RepairPlatformExport, AnOutputNamedAsTheInputAsksForAnotherName)
{
    struct Case {
        const char* name;
        int answer; // 0 cancel, 1 the input again (spelled differently), 2 a new name
        Outcome result;
        bool duplicateMessage;
    };
    // Asking to write over the input opens a save box in the input's folder. A cancel fails
    // without another box. Naming the input again, even through a "." segment, fails after a
    // critical "Duplicate Filename" box, so the paths are compared as the same file. A new name
    // succeeds and output is set to it.
    const Case cases[] = {
        {"cancelled save dialog", 0, Outcome::Failed, false},
        {"the input again", 1, Outcome::Failed, true},
        {"a new name", 2, Outcome::Done, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string input = dir.file("in.las");
        const std::string original = exportText(kWell, {"DEPT", "GR"}, "", {"1 1", "2 2", "3 3"});
        writeFile(input, original);
        ScriptedDialogs dialogs;
        if (c.answer == 0)
            dialogs.cancelFile();
        else if (c.answer == 1)
            dialogs.answerFile((dir.path() / "." / "in.las").string());
        else
            dialogs.answerFile(dir.file("new.las"));
        AppState state = exportState();
        std::string output = input;
        EXPECT_EQ(repairQV25Las(state, dialogs, input, output).outcome, c.result);
        // The input is never written, whatever the answer.
        EXPECT_EQ(readFile(input), original);

        ASSERT_GE(dialogs.calls().size(), 1u);
        const platform::DialogCall& save = dialogs.calls()[0];
        EXPECT_EQ(save.kind, DialogKind::SaveFile);
        EXPECT_EQ(save.title, "Save LAS");
        EXPECT_EQ(save.text, "las Files (*.las)|*.las");
        EXPECT_EQ(save.folder, dir.path().string());
        EXPECT_EQ(dialogs.calls().size(), c.duplicateMessage ? 2u : 1u);
        if (c.duplicateMessage) {
            const platform::DialogCall& box = dialogs.calls()[1];
            EXPECT_EQ(box.title, "Duplicate Filename");
            EXPECT_EQ(box.text, "Must supply different file name or different path for new file. Try again.");
            EXPECT_EQ(platform::msgIcon(box.style), platform::MsgIcon::Critical);
        }
        if (c.result == Outcome::Done) {
            EXPECT_EQ(output, dir.file("new.las"));
            EXPECT_NE(readFile(output).find("~Ascii"), std::string::npos);
        }
        // Only a successful case adds a file beside the input.
        EXPECT_EQ(dir.entryCount(), c.result == Outcome::Done ? 2 : 1);
    }
}

TEST(RepairPlatformExport, CancelAndFailuresLeaveNoFileAndClearTheCancelFlag)
{
    ScratchDir dir;
    const std::string input = dir.file("in.las");
    writeFile(input, exportText(kWell, {"DEPT", "GR"}, "", {"1 1", "2 2", "3 3"}));
    AppState state = exportState();
    {
        SCOPED_TRACE("cancelled while the data are written");
        // The pump raises the cancel flag the first time events are pumped while the data are
        // written.
        FlagPump pump([&] { state.userCancelled = true; });
        ScriptedDialogs dialogs;
        std::string output = dir.file("out.las");
        EXPECT_EQ(repairQV25Las(state, dialogs, input, output, 2, &pump).outcome, Outcome::Cancelled);
        EXPECT_EQ(pump.count, 1);
        // The export is Cancelled after exactly one pump, clears the flag it saw and leaves no
        // output.
        EXPECT_FALSE(state.userCancelled);
        EXPECT_EQ(dir.entryCount(), 1);
    }
    {
        SCOPED_TRACE("a flag left from an earlier job does not cancel this one");
        // A cancel flag already raised when the call starts is not taken as a cancel of this run.
        state.userCancelled = true;
        FlagPump pump([] {});
        ScriptedDialogs dialogs;
        std::string output = dir.file("out.las");
        EXPECT_EQ(repairQV25Las(state, dialogs, input, output, 2, &pump).outcome, Outcome::Done);
        std::filesystem::remove(output);
    }
    struct Failure {
        const char* name;
        std::string text; // "" for a missing input
        std::string output;
    };
    // A missing input, a file with no ~C, a file with no ~A and an output folder that does not
    // exist each fail. No box appears, the pointer is not left busy, and no out.las exists.
    const Failure failures[] = {
        {"missing input", "", dir.file("out.las")},
        {"no curves", "~Well Information\r\n" + kWell + "~A\r\n1 2\r\n", dir.file("out.las")},
        {"no data section", "~Curve Information\r\nDEPT . M : d\r\n", dir.file("out.las")},
        {"output folder missing", exportText(kWell, {"DEPT", "GR"}, "", {"1 1"}), dir.file("nowhere/out.las")},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        // One input path is reused and removed after each round; the missing-input case writes
        // nothing there.
        const std::string path = dir.file("bad.las");
        if (!f.text.empty())
            writeFile(path, f.text);
        std::string output = f.output;
        ScriptedDialogs dialogs;
        platform::RecordingPointerDisplay pointer;
        EXPECT_EQ(repairQV25Las(state, dialogs, path, output, 2, nullptr, &pointer).outcome, Outcome::Failed);
        EXPECT_TRUE(dialogs.calls().empty());
        EXPECT_FALSE(pointer.busy());
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.las")));
        std::filesystem::remove(path);
    }
}

TEST(RepairPlatformExport, AHeaderItemTooLongToWriteIsAFailureNamingTheItemAndItsLine)
{
    ScratchDir dir;
    const std::string input = dir.file("in.las");
    const std::string longValue(5000, 'w');
    writeFile(input, exportText(kWell + "WELL.\t" + longValue + "\t: well\r\n", {"DEPT", "GR"}, "", {"1 1", "2 2"}));
    std::string output = dir.file("out.las");
    AppState state = exportState();
    ScriptedDialogs dialogs;
    const Result result = repairQV25Las(state, dialogs, input, output);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.message, "The header item WELL cannot be written: its line would be longer than 254 characters");
    EXPECT_EQ(result.file, input);
    EXPECT_EQ(result.line, 7);
    EXPECT_EQ(result.section, "~W");
    // rawLine holds the input line as read, TAB included.
    EXPECT_EQ(result.rawLine.substr(0, 10), "WELL.\twwww");
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(dir.entryCount(), 1);
}

TEST(RepairPlatformExport, AStopThatCannotBeCorrectedLeavesNoOutput)
{
    // The STOP line first written is narrower than the one the last depth needs, so the file must
    // grow after its data were written; here the disk fills up just then.
    ScratchDir dir;
    const std::string input = dir.file("in.las");
    writeFile(input, exportText("STRT.M\t1e37\t: s\r\nSTOP.M\t0\t: s\r\nSTEP.M\t0.5\t: s\r\n", {"DEPT", "GR"}, "",
                                {"1 1", "2 2"}));
    std::string output = dir.file("out.las");
    AppState state = exportState();
    ScriptedDialogs dialogs;
    ASSERT_TRUE(repairQV25Las(state, dialogs, input, output).ok());
    const std::string complete = readFile(output);
    std::filesystem::remove(output);

    Result result;
    {
        // The limit lets the write stop one byte short of the complete file, and it ends with the
        // scope.
        corvalet::test::FileSizeLimit limit(complete.size() - 1);
        result = repairQV25Las(state, dialogs, input, output);
    }
    EXPECT_TRUE(result.failed());
    // The failed run leaves neither an output nor any other file beside the input.
    EXPECT_FALSE(std::filesystem::exists(output)) << "no output with a stale STOP under the real name";
    EXPECT_EQ(dir.entryCount(), 1);

    // Where an older file of that name stands, it stays as it was.
    writeFile(output, "older output");
    {
        corvalet::test::FileSizeLimit limit(complete.size() - 1);
        EXPECT_TRUE(repairQV25Las(state, dialogs, input, output).failed());
    }
    // A file already under the output name is not replaced when the repair fails.
    EXPECT_EQ(readFile(output), "older output");
}

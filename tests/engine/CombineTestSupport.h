#pragma once
// A combine run composed through the editor window model: inputs loaded into its slots, its grids
// set as a user sets them, doitmastnew run into a scratch folder; and the checks every new file
// must pass: the project's own readers read it back, and corvalet-check finds nothing wrong.
#include "core/AppState.h"
#include "core/FileAnalysis.h"
#include "core/Records.h"
#include "core/SampleMatrix.h"
#include "core/TestFiles.h"
#include "engine/CombineParts.h"
#include "engine/CombineRun.h"
#include "engine/SampleReader.h"
#include "functions/Library.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/EditorTestSupport.h"
#include "manipulate/SettingsGrid.h"
#include "platform/EventPump.h"
#include "platform/Fields.h"
#include "platform/Numbers.h"
#include "platform/ProcessRunner.h"
#include "platform/Text.h"
#include "support/ExpectGolden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace corvalet::engine::test {

using manipulate::kPrdSettingCol;
namespace prdRow = manipulate::prdRow;
namespace srdRow = manipulate::srdRow;

inline constexpr double N = core::internalNull;

// Lets a test cancel the run the first time it yields to the event loop.
class CancellingPump final : public platform::EventPump {
public:
    explicit CancellingPump(core::AppState& state) : m_state(state) { }
    void doEvents() override
    {
        ++calls;
        if (calls >= cancelAt)
            m_state.userCancelled = true;
    }
    int calls = 0;
    int cancelAt = 1;

private:
    core::AppState& m_state;
};

struct CombineFixture : manipulate::test::EditorFixture {
    bool needTvd = false;

    void SetUp() override
    {
        EditorFixture::SetUp();
        state.dotPos = 6, state.valuePos = 15, state.colonPos = 40, state.colonPlusPos = 40;
        state.dataWidth = 10, state.dataDecimals = 4;
        ASSERT_TRUE(functions::loadUnitLibrary(std::string(CORVALET_SOURCE_DIR) + "/data/units.ini", state.unitGroups,
                                               state.unitLibrary));
    }

    CombineServices services() { return CombineServices{state, dialogs, pump, pointer}; }

    core::Result run(const std::string& output, bool firstInputOnly = false)
    {
        needTvd = false;
        return doitmastnew(services(), *editor, output, firstInputOnly, needTvd);
    }
    core::Result run(const std::string& output, platform::EventPump& eventPump)
    {
        needTvd = false;
        return doitmastnew(CombineServices{state, dialogs, eventPump, pointer}, *editor, output, false, needTvd);
    }

    // The run's phases up to its gathered sample array dataMatrix, which a whole run gives back
    // curve by curve as it builds the new file's channels.
    core::Result gather(bool firstInputOnly = false)
    {
        const CombineServices runServices = services();
        combine::Run phases(runServices, *editor);
        core::Result r = combine::readSettings(phases);
        if (r.ok())
            r = combine::checkSettings(phases);
        if (r.ok())
            r = combine::gatherSamples(phases, firstInputOnly);
        return r;
    }

    // The two hand-made inputs of a splice: input 1 over 1000-1002.5 ft at 0.5 ft, unwrapped;
    // input 2 over 1003-1006 ft at 1 ft, wrapped, with its own NULL -9999.
    void loadSpliceInputs()
    {
        open();
        ASSERT_TRUE(editor->loadSlot(0, fixture("engine/upper-run.las")));
        ASSERT_TRUE(editor->loadSlot(1, fixture("engine/lower-run.las")));
    }

    std::string fixture(const std::string& name)
    {
        const std::string path = dir.file(std::filesystem::path(name).filename().string());
        std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/" + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    void setPrd(int row, const std::string& text) { settingsGrid().setText(row, kPrdSettingCol, text); }
    void checkPrd(int row, bool on)
    {
        settingsGrid().setCheckState(row, kPrdSettingCol,
                                     on ? platform::CheckState::Checked : platform::CheckState::Unchecked);
    }
    void use(int col, bool on)
    {
        srd(4).setCheckState(srdRow::Use, col, on ? platform::CheckState::Checked : platform::CheckState::Unchecked);
    }
    // The user picks the input curve that feeds a channel from a slot's curve list.
    void feed(int slot, int col, const std::string& mnemonic) { edit(srdRow::curve(slot), col, mnemonic); }

    // The filter applied as the driver applies it before processing: "Apply when Processing?"
    // with its ~Curve and ~Parameter sections.
    core::Result applyFilter(const std::string& path)
    {
        state.filterFile = path;
        platform::Grid& frd = editor->filterGrid();
        frd.setText(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile, path);
        for (int c :
             {manipulate::frdCol::ApplyWhenProcessing, manipulate::frdCol::UseCurve, manipulate::frdCol::UseParameter})
            frd.setCheckState(manipulate::kFrdSettingsRow, c, platform::CheckState::Checked);
        return editor->openFilter();
    }

    // Makes both curves of input 2 feed the channels of input 1 and drops input 2's own columns.
    void splice()
    {
        feed(1, 1, "GR");
        feed(1, 2, "RHOB");
        use(3, false);
        use(4, false);
        setPrd(prdRow::HeaderFile, state.fileInfo[0].filePath);
        setPrd(prdRow::SampleRate, "0.5");
        setPrd(prdRow::Wrap, "No");
        setPrd(prdRow::Null, "-999.25");
    }
};

using corvalet::test::expectGolden;
using corvalet::test::goldenPath;

// The texts of the boxes titled "Check the New File" that a run showed, in order.
inline std::vector<std::string> notes(const platform::ScriptedDialogs& dialogs)
{
    std::vector<std::string> texts;
    for (const platform::DialogCall& call : dialogs.calls())
        if (call.title == kInputNotesTitle)
            texts.push_back(call.text);
    return texts;
}

// Splits a file into its lines (CR LF ends).
inline std::vector<std::string> fileLines(const std::string& path)
{
    const std::string bytes = core::test::readFile(path);
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", p);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(p));
            break;
        }
        lines.push_back(bytes.substr(p, end - p));
        p = end + 2;
    }
    return lines;
}

// Field `n` (1 = the depth) of every data line of the file, in file order.
inline std::vector<double> writtenField(const std::string& path, int n)
{
    std::vector<double> values;
    bool data = false;
    for (const std::string& line : fileLines(path)) {
        if (!line.empty() && line[0] == '~') {
            data = line.size() > 1 && (line[1] == 'A' || line[1] == 'a');
            continue;
        }
        if (data && !platform::trimBlanks(line).empty())
            values.push_back(platform::leadingNumber(platform::Fields(platform::trimBlanks(line), " ").field(n)));
    }
    return values;
}

// The depth field of every data line of the file, in file order.
inline std::vector<double> writtenDepths(const std::string& path)
{
    return writtenField(path, 1);
}

// Field `n` (1 = the depth) of the data line for `depth`.
inline double sampleAt(const std::string& path, double depth, int n)
{
    bool data = false;
    for (const std::string& line : fileLines(path)) {
        if (!line.empty() && line[0] == '~') {
            data = line.size() > 1 && (line[1] == 'A' || line[1] == 'a');
            continue;
        }
        if (!data || platform::trimBlanks(line).empty() || platform::leadingNumber(line) != depth)
            continue;
        const platform::Fields fields(platform::trimBlanks(line), " ");
        return platform::leadingNumber(fields.field(n));
    }
    ADD_FAILURE() << "no data line at " << depth;
    return 0;
}

// The letters of the file's section titles, in file order ("VWCA").
inline std::string sectionLetters(const std::string& path)
{
    std::string letters;
    for (const std::string& line : fileLines(path))
        if (line.size() > 1 && line[0] == '~')
            letters += platform::upperAscii(line[1]);
    return letters;
}

// corvalet-check, the built program, finds no problem in the file (wrap checks on).
inline void expectCheckerClean(const std::string& path)
{
    const std::string result = path + ".check.txt";
    const int status = platform::runAndWait({CORVALET_CHECKER_EXE, path, result, "/W"}, nullptr, true);
    EXPECT_EQ(status, 0) << core::test::readFile(result);
    std::filesystem::remove(result);
}

// The file read back with the project's readers: its analysis record, and its samples on the grid
// of its own header (rows 1..n for the depth steps, channels 0.. for the curves after the index).
struct ReadBack {
    core::FileInfoRec info;
    core::SampleMatrix samples;
    core::Result read;
};

inline ReadBack readBack(const std::string& path, int curves)
{
    ReadBack back;
    const core::Result scanned = core::scanLasFile(back.info, path);
    EXPECT_TRUE(scanned.ok()) << scanned.describe();
    core::AppState state;
    state.quietMode = true;
    platform::NullEventPump pump;
    platform::NullPointerDisplay pointer;
    const SampleReadServices services{state, pump, pointer};
    const double step = std::fabs(back.info.step);
    const double low = std::min(back.info.strt, back.info.stop);
    const double high = std::max(back.info.strt, back.info.stop);
    const long long rows = step > 0 ? static_cast<long long>(std::llround((high - low) / step)) + 1 : 1;
    back.samples.redim(curves - 1, static_cast<int>(rows));
    SampleReadRequest request;
    request.firstChannel = 0;
    request.lastChannel = curves - 1;
    request.strt = low;
    request.stop = high;
    request.step = step;
    back.read = readFileIntoArray(services, back.info, request, back.samples);
    EXPECT_TRUE(back.read.ok()) << back.read.describe();
    return back;
}

} // namespace corvalet::engine::test

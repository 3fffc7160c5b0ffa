// The curve functions that take or give a unit, as a user reaches them: the example well loaded
// into the program's editor, the function chosen in a channel's Function cell, the dialog's own
// defaults accepted (or a value typed), then Process! writes the new file. The written samples are
// compared with values worked out by hand from the input's first rows, under both unit systems
// the country chooses.
#include "ShellFixture.h"

#include "functions/FunctionDialog.h"
#include "functions/FunctionRecord.h"
#include "manipulate/ChannelGrid.h"
#include "platform/Fields.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "shell/ProgressWindow.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace corvalet;
using namespace corvalet::shell::test;
namespace fs = std::filesystem;
namespace fn = functions::FunctionNumber;
using manipulate::srdRow::Function;
using manipulate::srdRow::Mnem;

namespace {

// What readCurve found: the unit after the curve's dot in ~C, and up to two numbers from its
// column in ~A; firstRows holds fewer than two when the mnemonic or its column is missing.
struct Written {
    std::string unit;
    std::vector<double> firstRows;
};

// The new curve's unit in ~C and its samples in the first two rows of ~A.
Written readCurve(const std::string& path, const std::string& mnemonic)
{
    Written out;
    const std::string text = readFile(path);
    std::vector<std::string> lines;
    // Splits the text on '\n' and drops a trailing '\r', so CRLF and LF files give the same lines;
    // a last line with no newline is still kept, since npos takes the rest and p then jumps to the
    // end.
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t end = text.find('\n', p);
        std::string line = text.substr(p, end == std::string::npos ? std::string::npos : end - p);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        p = end == std::string::npos ? text.size() : end + 1;
    }
    // column is the curve's zero-based place among the ~C entries and stays -1 until the mnemonic
    // is seen; curves counts the entries passed so far.
    int column = -1;
    int curves = 0;
    bool inCurves = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = platform::trimBlanks(lines[i]);
        // Any line starting with '~' opens a section. Only ~C turns on inCurves, and ~A ends the
        // scan at once, so nothing after the data header is ever read as a curve.
        if (!line.empty() && line.front() == '~') {
            inCurves = line.size() > 1 && (line[1] == 'C' || line[1] == 'c');
            if (line.size() > 1 && (line[1] == 'A' || line[1] == 'a')) {
                // Rows after ~A are read until two values are taken. A row too short for column
                // adds nothing and the next row is tried; while column is still -1, no row adds
                // anything.
                for (std::size_t r = i + 1; r < lines.size() && out.firstRows.size() < 2; ++r) {
                    // Fields that come out empty, as between doubled blanks, are dropped so that
                    // values lines up with the count of curves.
                    const platform::Fields fields(platform::trimBlanks(lines[r]), " ");
                    std::vector<std::string> values;
                    for (int f = 1; f <= fields.count(); ++f)
                        if (!fields.field(f).empty())
                            values.emplace_back(fields.field(f));
                    if (column >= 0 && std::size_t(column) < values.size())
                        out.firstRows.push_back(platform::leadingNumber(values[std::size_t(column)]));
                }
                return out;
            }
            continue;
        }
        // Blank lines and '#' lines in ~C are not counted, so they do not shift the column; lines
        // of other sections are skipped.
        if (!inCurves || line.empty() || line.front() == '#')
            continue;
        // The mnemonic is the trimmed text before the first dot, compared without case. The unit
        // runs from just after the dot to the first blank or colon, e.g. 'DPHI.V/V   : ...' gives
        // 'V/V'.
        const std::size_t dot = line.find('.');
        if (platform::equalsNoCase(platform::trimBlanks(line.substr(0, dot)), mnemonic)) {
            // This entry's index among the counted curves is its data column; if the mnemonic
            // shows up twice, the later entry wins.
            column = curves;
            const std::string_view rest = line.substr(dot + 1);
            out.unit = std::string(rest.substr(0, rest.find_first_of(" :")));
        }
        ++curves;
    }
    return out;
}

struct DialogRuns : ::testing::Test {
    Installation inst;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::HeadlessWindowHost host;
    platform::MemoryClipboard clipboard;
    std::unique_ptr<shell::App> app;
    fs::path folder = inst.root.path() / "wells";
    // The action run on the function dialog when it opens; run needs it set first, or the ASSERT
    // in the modal handler fails.
    std::function<void(functions::FunctionDialog&)> inTheDialog;

    void SetUp() override
    {
        inst.shipDefaults();
        fs::create_directories(folder);
        shell::Services services = inst.services(settings, dialogs, &host);
        services.clipboard = &clipboard;
        app = std::make_unique<shell::App>(std::move(services));
        ASSERT_EQ(app->start({}).mode, shell::StartMode::Interactive);
        for (const char* tool : {"ID_EditAfter", "ID_CertAfter", "ID_ViewAfter"})
            app->windows().toolbar().setState(tool, 0);
        // Modal windows are served inside the call that opens them. The function dialog gets the
        // case's action, and the progress window fires its timer so the job runs to its end before
        // Process! returns.
        host.onModal = [this](platform::Window& window) {
            if (auto* dialog = dynamic_cast<functions::FunctionDialog*>(&window)) {
                ASSERT_TRUE(inTheDialog);
                inTheDialog(*dialog);
            } else if (&window == &app->windows().progress()) {
                app->windows().progress().procTimer.fire();
            }
        };
    }

    // The well in a fresh editor, the function put on the channel of `input` through the dialog,
    // then Process! into a new file; what the new file holds of the function's curve.
    Written run(const std::string& country, const std::string& well, const std::string& input, int function,
                const std::string& mnemonic)
    {
        core::AppState& state = app->state();
        // The unit system is set again after each country change, so one program can run cases
        // under both countries in turn.
        state.country = country;
        shell::setUnitSystem(state);
        shell::WindowSet& windows = app->windows();
        windows.showEditor();
        manipulate::Editor& editor = windows.editor();
        const std::string path = (folder / well).string();
        // The example is copied once and reused by later cases with the same well; each run loads
        // it fresh into slot 0.
        if (!fs::exists(path))
            fs::copy_file(fs::path(CORVALET_SOURCE_DIR) / "examples" / well, path);
        EXPECT_TRUE(editor.loadSlot(0, path));

        platform::Grid& grid = editor.srd(4);
        int column = -1;
        // The last column from 1 onward whose Mnem equals input is used. Without one, the failure
        // is recorded and an empty result returned, which the caller's size ASSERT stops on.
        for (int c = 1; c < grid.cols(); ++c)
            if (grid.text(Mnem, c) == input)
                column = c;
        EXPECT_GT(column, 0) << input;
        if (column < 0)
            return {};
        EXPECT_TRUE(grid.beginEdit(Function, column));
        // Function number n is the choice at index n + 1 of the Function cell's list; at() throws
        // if the list is shorter.
        grid.setEditText(grid.editChoices().at(std::size_t(function + 1)));
        grid.commitEdit();
        // Committing the function renames the channel to the function's curve, e.g. RHOB to DPHI,
        // and that is the name readCurve then looks for.
        EXPECT_EQ(grid.text(Mnem, column), mnemonic);
        // The input curve of the new curve's name stays out of the new file, so that the name
        // is the function's alone.
        for (int c = 1; c < grid.cols(); ++c)
            if (c != column && grid.text(Mnem, c) == mnemonic)
                grid.setCheckState(manipulate::srdRow::Use, c, platform::CheckState::Unchecked);

        // The name carries country, function and well, so each case writes its own file. Removing
        // it first means the exists check only sees this run's output.
        const std::string output = (folder / ("new-" + country + "-" + std::to_string(function) + "-" + well)).string();
        fs::remove(output);
        dialogs.answerFile(output);
        // answerFile queued the name the save dialog returns; the click then runs the whole
        // process, progress window included, before it returns.
        windows.toolbar().click("ID_Process");
        EXPECT_TRUE(fs::exists(output)) << output;
        return readCurve(output, mnemonic);
    }
};

void acceptDefaults(functions::FunctionDialog& dialog)
{
    dialog.but(1).userClick();
}

// Types the matrix and fluid values into the first two fields in the current density unit, e.g.
// 2650 and 1000 for K/M3, then clicks button 1.
void typeSandstoneAndWater(functions::FunctionDialog& dialog, const std::string& matrix, const std::string& fluid)
{
    dialog.parT(0).userEdit(matrix);
    dialog.parT(1).userEdit(fluid);
    dialog.but(1).userClick();
}

TEST_F(DialogRuns, FunctionsWithUnitsWriteTheValuesWorkedOutByHand)
{
    struct Case {
        const char* country;
        const char* well;
        const char* input;
        int function;
        const char* mnemonic;
        std::function<void(functions::FunctionDialog&)> dialog;
        const char* unit;
        double first, second; // rows 1 and 2, worked out by hand
    };
    using functions::FunctionDialog;
    auto density = [](const char* matrix, const char* fluid) {
        return [=](FunctionDialog& d) { typeSandstoneAndWater(d, matrix, fluid); };
    };
    // Picks entry 0 of the first matrix list and entry 1 of the second; the DenMatrix cases expect
    // sandstone in and limestone out from this.
    auto sandToLime = [](FunctionDialog& d) {
        d.matr(0).userChoose(0);
        d.matr(1).userChoose(1);
        d.but(1).userClick();
    };
    // hillcrest: RHOB 2.4036, 2.3975 G/C3; NPHI 0.2386, 0.2243 V/V.
    // redwater: RHOB 2527.7852, 2538.0258 K/M3; NPHI 0.1707, 0.1632 V/V; DT 321.3523, 312.1440 US/M.
    // Density porosity (2.65 - rho) / 1.65, sonic porosity (dt x 0.3048 - 55.5) / 133.5, and back.
    const std::vector<Case> cases = {
        {"Other", "hillcrest-2-9.las", "RHOB", fn::BulkDen2Poro, "DPHI", acceptDefaults, "PU", 14.93333, 15.30303},
        {"Canada", "hillcrest-2-9.las", "RHOB", fn::BulkDen2Poro, "DPHI", acceptDefaults, "V/V", 0.1493333, 0.1530303},
        {"Other", "redwater-6-14.las", "RHOB", fn::BulkDen2Poro, "DPHI", acceptDefaults, "PU", 7.406958, 6.786315},
        {"Canada", "redwater-6-14.las", "RHOB", fn::BulkDen2Poro, "DPHI", acceptDefaults, "V/V", 0.07406958,
         0.06786315},
        {"Other", "redwater-6-14.las", "DT", fn::Dt2Poro, "SPHI", acceptDefaults, "PU", 31.79639, 29.69400},
        {"Canada", "redwater-6-14.las", "DT", fn::Dt2Poro, "SPHI", acceptDefaults, "V/V", 0.3179639, 0.2969400},
        {"Other", "hillcrest-2-9.las", "NPHI", fn::Poro2BulkDen, "RHOB", acceptDefaults, "G/C3", 2.25631, 2.279905},
        {"Canada", "hillcrest-2-9.las", "NPHI", fn::Poro2BulkDen, "RHOB", density("2650", "1000"), "K/M3", 2256.31,
         2279.905},
        {"Other", "redwater-6-14.las", "NPHI", fn::Poro2BulkDen, "RHOB", density("2.65", "1"), "G/C3", 2.368345,
         2.38072},
        {"Canada", "redwater-6-14.las", "NPHI", fn::Poro2BulkDen, "RHOB", acceptDefaults, "K/M3", 2368.345, 2380.72},
        {"Other", "hillcrest-2-9.las", "NPHI", fn::Poro2Dt, "DT", acceptDefaults, "US/F", 87.3531, 85.44405},
        {"Canada", "hillcrest-2-9.las", "NPHI", fn::Poro2Dt, "DT", acceptDefaults, "US/M", 286.5915, 280.3282},
        {"Canada", "redwater-6-14.las", "NPHI", fn::Poro2Dt, "DT", acceptDefaults, "US/M", 256.8519, 253.5669},
        {"Other", "redwater-6-14.las", "NPHI", fn::Poro2Dt, "DT", acceptDefaults, "US/F", 78.28845, 77.2872},
        // Sandstone porosity as limestone porosity: (2.71 - (2.65 - 1.65 phi)) / 1.71.
        {"Other", "hillcrest-2-9.las", "NPHI", fn::DenMatrix, "DPHI", sandToLime, "PU", 26.53158, 25.15175},
        {"Canada", "redwater-6-14.las", "NPHI", fn::DenMatrix, "DPHI", sandToLime, "V/V", 0.1997982, 0.1925614},
        // One matrix in and out: the porosity as it came, in the new curve's unit.
        {"Other", "hillcrest-2-9.las", "NPHI", fn::NporCp1e, "NPHI", acceptDefaults, "PU", 23.86, 22.43},
        {"Canada", "redwater-6-14.las", "NPHI", fn::NphiCp1c, "NPHI", acceptDefaults, "V/V", 0.1707, 0.1632},
    };
    // Worked first rows: hillcrest RHOB 2.4036 gives (2.65 - 2.4036) / 1.65 = 0.149333, written as
    // 14.9333 PU or 0.149333 V/V. Redwater DT 321.3523 us/m x 0.3048 = 97.948, less 55.5, divided
    // by 133.5, gives 0.31796. NPHI 0.2386 gives 55.5 + 0.2386 x 133.5 = 87.3531 us/f, or 286.5915
    // us/m.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.well + " " + c.input + " function " + std::to_string(c.function));
        inTheDialog = c.dialog;
        const Written written = run(c.country, c.well, c.input, c.function, c.mnemonic);
        EXPECT_EQ(written.unit, c.unit);
        ASSERT_EQ(written.firstRows.size(), 2u);
        // The tolerance is 1e-4 times the value but never below 1e-4, e.g. ±0.2256 for 2256.31 and
        // ±0.0001 for 0.1493.
        EXPECT_NEAR(written.firstRows[0], c.first, 1e-4 * std::max(1.0, std::fabs(c.first)));
        EXPECT_NEAR(written.firstRows[1], c.second, 1e-4 * std::max(1.0, std::fabs(c.second)));
    }
}

} // namespace

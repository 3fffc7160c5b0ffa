#pragma once
// The editor with the filter fixtures (tests/fixtures/filters) copied into a scratch folder, small
// unit and curve libraries, and a snapshot of every grid a filter writes, so that a test can say
// "nothing changed" or "the same as after one application".
#include "EditorTestSupport.h"
#include "manipulate/HeaderGrids.h"
#include "manipulate/SettingsGrid.h"

#include <filesystem>
#include <sstream>

namespace corvalet::manipulate::test {

// Everything a grid shows and keeps: texts, cell data, check states and hidden rows.
struct GridSnapshot {
    int rows = 0, cols = 0;
    std::vector<std::string> cells;
    bool operator==(const GridSnapshot&) const = default;
};

inline GridSnapshot snapshot(const platform::Grid& grid)
{
    GridSnapshot s;
    s.rows = grid.rows();
    s.cols = grid.cols();
    for (int r = 0; r < grid.rows(); ++r) {
        s.cells.push_back(grid.rowHidden(r) ? "hidden" : "shown");
        for (int c = 0; c < grid.cols(); ++c)
            s.cells.push_back(grid.text(r, c) + "\x1f" + grid.cellData(r, c) + "\x1f" +
                              std::to_string(int(grid.checkState(r, c))));
    }
    return s;
}

inline std::ostream& operator<<(std::ostream& out, const GridSnapshot& s)
{
    out << s.rows << "x" << s.cols;
    for (const std::string& cell : s.cells)
        out << " [" << cell << "]";
    return out;
}

struct FilterFixture : EditorFixture {
    std::string folder;

    void SetUp() override
    {
        EditorFixture::SetUp();
        const char* units[][4] = {{"TEMPERATURE", "DEGC", "1", "0"}, {"TEMPERATURE", "DEGF", "1.8", "32"},
                                  {"RESISTIVITY", "OHMM", "1", "0"}, {"LENGTH", "FT", "3.28084", "0"},
                                  {"LENGTH", "M", "1", "0"},         {"DENSITY", "G/C3", "1", "0"},
                                  {"DENSITY", "KG/M3", "1000", "0"}, {"ANGLE", "DEG", "1", "0"},
                                  {"ANGLE", "RAD", "0.0174533", "0"}};
        const int unitCount = int(std::size(units));
        state.unitLibrary.redim(3, unitCount);
        for (int r = 1; r <= unitCount; ++r)
            for (int f = 0; f < 4; ++f)
                state.unitLibrary(f, r) = units[r - 1][f];
        const char* curves[][3] = {{"GAMMA", "GR", "Gamma Ray"},
                                   {"GAMMA", "SGR", "Spectral Gamma Ray"},
                                   {"GAMMA", "CGR", "Computed Gamma Ray"}};
        state.curveLibrary.redim(2, 3);
        for (int r = 1; r <= 3; ++r)
            for (int f = 0; f < 3; ++f)
                state.curveLibrary(f, r) = curves[r - 1][f];
        folder = dir.file("filters");
        std::filesystem::copy(std::string(CORVALET_FIXTURES) + "/filters", folder,
                              std::filesystem::copy_options::recursive);
    }

    [[nodiscard]] std::string path(const std::string& name) const { return folder + "/" + name; }

    // The editor with sonic-well.las in slot 0 and the filter chosen, both its boxes checked.
    Editor& openWithWell(const std::string& filter = "shape.fil")
    {
        Editor& e = open();
        EXPECT_TRUE(e.loadSlot(0, path("sonic-well.las")));
        useFilter(filter);
        return e;
    }

    void useFilter(const std::string& name, bool curves = true, bool parameters = true)
    {
        state.filterFile = name.empty() ? std::string() : (name.front() == '/' ? name : path(name));
        platform::Grid& frd = editor->filterGrid();
        frd.setText(1, 1, state.filterFile);
        frd.setCheckState(1, 2, curves ? platform::CheckState::Checked : platform::CheckState::Unchecked);
        frd.setCheckState(1, 3, parameters ? platform::CheckState::Checked : platform::CheckState::Unchecked);
    }

    // Every grid a filter writes, and the format settings it may change.
    [[nodiscard]] std::vector<GridSnapshot> grids() const
    {
        std::vector<GridSnapshot> all{snapshot(editor->settingsGrid()), snapshot(editor->sectionOrderGrid()),
                                      snapshot(editor->wellGrid())};
        for (int k = 0; k <= 4; ++k)
            all.push_back(snapshot(editor->srd(k)));
        for (int k = 0; k < 4; ++k)
            all.push_back(snapshot(editor->parameterGrid(k)));
        GridSnapshot format;
        for (int v :
             {state.dotPos, state.valuePos, state.colonPos, state.colonPlusPos, state.dataWidth, state.dataDecimals})
            format.cells.push_back(std::to_string(v));
        all.push_back(format);
        return all;
    }

    // The column of srd(4) whose Mnem row shows `mnemonic`; -1 when none does.
    [[nodiscard]] int channel(const std::string& mnemonic) const
    {
        const platform::Grid& g = editor->srd(4);
        for (int c = 1; c < g.cols(); ++c)
            if (g.text(srdRow::Mnem, c) == mnemonic)
                return c;
        return -1;
    }

    // The row of a header grid holding `mnemonic`; -1 when none does.
    [[nodiscard]] static int itemRow(const platform::Grid& grid, const std::string& mnemonic)
    {
        for (int r = 1; r < grid.rows(); ++r)
            if (grid.text(r, headerCol::Mnem) == mnemonic)
                return r;
        return -1;
    }

    [[nodiscard]] std::string setting(int row) const { return editor->settingsGrid().text(row, kPrdSettingCol); }
};

} // namespace corvalet::manipulate::test

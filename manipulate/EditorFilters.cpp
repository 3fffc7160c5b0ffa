// The filter grid frd: one row of settings under a heading row. Column 0 applies the filter
// before each file is processed, column 1 names the filter file, columns 2 and 3 choose whether
// its ~Curve and ~Parameter sections are applied. Both the filter file cell and the hidden filter
// row of prd choose the file through a cell button.
#include "core/SettingsKeys.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"

namespace corvalet::manipulate {

void Editor::setupFrd()
{
    platform::Grid& frd = m_filterGrid;
    const platform::RedrawPause pause(frd);
    frd.clearAll();
    frd.setRows(2);
    frd.setCols(4);
    frd.setFixedRows(1);
    frd.setFixedCols(0);
    frd.setText(0, frdCol::ApplyWhenProcessing, "Apply when\r\nProcessing?");
    frd.setText(0, frdCol::FilterFile, "Filter File");
    frd.setText(0, frdCol::UseCurve, "Use\r\n~Curve");
    frd.setText(0, frdCol::UseParameter, "Use\r\n~Parameter");
    frd.setRangeBold(0, 0, 0, 3, true);
    m_state.filterFile = core::readSetting(m_services.settings, core::key::filterFile, m_state.filterFile);
    frd.setText(1, frdCol::FilterFile, m_state.filterFile);
    for (int c : {frdCol::ApplyWhenProcessing, frdCol::UseCurve, frdCol::UseParameter})
        frd.setCheckState(1, c, platform::CheckState::Unchecked);
    for (int c = 0; c < frd.cols(); ++c)
        frd.setColAlignment(c, platform::Align::LeftCenter);
    frd.autoSizeRows(0, 0);
    frd.autoSizeCols(0, frd.cols() - 1, 100);
}

void Editor::connectFilterEvents()
{
    // The filter file cell takes a typed path or one chosen through its button; the run and the
    // filter reader take the file from there.
    m_connections.push_back(m_filterGrid.beforeEdit.connect([this](int row, int col, bool&) {
        m_filterGrid.setEditList(row == 1 && col == frdCol::FilterFile ? std::string("...") : std::string());
    }));
    m_connections.push_back(m_filterGrid.afterEdit.connect([this](int row, int col) {
        if (row == 1 && col == frdCol::FilterFile)
            m_state.filterFile = m_filterGrid.text(row, col);
    }));
    m_connections.push_back(
        m_filterGrid.cellButtonClick.connect([this](int row, int col) { frdCellButtonClick(row, col); }));
    m_connections.push_back(
        m_settingsGrid.cellButtonClick.connect([this](int row, int col) { prdCellButtonClick(row, col); }));
    for (int i = 0; i < int(m_filBut.size()); ++i)
        m_connections.push_back(m_filBut[std::size_t(i)].click.connect([this, i] { filBut_Click(i); }));
}

void Editor::frdCellButtonClick(int row, int col)
{
    if (row != 1 || col != frdCol::FilterFile)
        return;
    doOpenFilter();
    m_filterGrid.setText(1, frdCol::FilterFile, m_state.filterFile);
    autoSizeFRD();
}

void Editor::prdCellButtonClick(int row, int col)
{
    if (row != prdRow::FilterFile || col != kPrdSettingCol)
        return;
    doOpenFilter();
    m_settingsGrid.setText(row, col, m_state.filterFile);
    // One filter file for the editor: the filter grid shows the same one.
    m_filterGrid.setText(1, frdCol::FilterFile, m_state.filterFile);
}

void Editor::autoSizeFRD()
{
    m_filterGrid.autoSizeRows(0, m_filterGrid.rows() - 1);
    m_filterGrid.autoSizeCols(0, m_filterGrid.cols() - 1);
}

} // namespace corvalet::manipulate

/*
 * Carries out the row commands of the conversion grid, and wires the tab's buttons, the Delete key
 * and the right mouse button to them. The free functions act on the grid through a ConversionTab
 * and work only on rows from kGrdFirstSampleRow down. Whenever rows are removed or inserted,
 * column 0 is renumbered from the first row that moved. ConversionRows re-enables its buttons on
 * each selection or structure change, and once more before asking for the menu, so the buttons
 * stay in step with the checks the commands make themselves.
 */
#include "manipulate/ConversionRows.h"

#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace corvalet::manipulate {

namespace {

using platform::Grid;
namespace MsgStyle = platform::MsgStyle;

constexpr int kRightButton = 2;

// The count of sample rows, 0 when the grid has no more than its header rows.
[[nodiscard]] int sampleRows(const Grid& grd)
{
    return std::max(grd.rows() - kGrdFirstSampleRow, 0);
}

// "data row 3" or "data rows 3 to 7".
std::string dataRows(int firstGridRow, int lastGridRow)
{
    // Grid rows 6 to 10 give "data rows 3 to 7", since row 4 is data row 1.
    if (firstGridRow == lastGridRow)
        return "data row " + std::to_string(dataRowOf(firstGridRow));
    return "data rows " + std::to_string(dataRowOf(firstGridRow)) + " to " + std::to_string(dataRowOf(lastGridRow));
}

bool confirm(ConversionTab& tab, const std::string& text)
{
    // DefaultButton2 makes No the default, so Enter alone deletes nothing.
    return tab.dialogs.msgBox(text, MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2,
                              kConfirmRowsTitle) == platform::MsgResult::Yes;
}

// Removes the sample rows first..last (grid rows) and puts the cursor on the row that took the
// first one's place.
void removeSampleRows(Grid& grd, int first, int last)
{
    // Keeps the cursor off the label column; with a single column, max(0, 1) still gives column 1.
    const int col = std::clamp(grd.col(), 1, std::max(grd.cols() - 1, 1));
    grd.removeRows(first, last - first + 1);
    // The rows below the removed ones moved up, so their numbers are rewritten from `first` on.
    numberSampleRows(grd, first);
    // When the last rows were removed, the cursor goes to the new last row, which is a header row
    // once every sample is gone.
    const int row = std::min(first, grd.rows() - 1);
    grd.select(row, col, row, col);
}

} // namespace

void addSampleRow(ConversionTab& tab)
{
    Grid& grd = tab.grd;
    // With the cursor on row 6 the new row is 7; with it on a header row the row is appended at
    // rows().
    const int row = grd.row() >= kGrdFirstSampleRow ? grd.row() + 1 : grd.rows();
    grd.insertRow(row);
    numberSampleRows(grd, row);
    grd.select(row, kGrdDepthCol, row, kGrdDepthCol);
}

int deleteSelectedRows(ConversionTab& tab)
{
    Grid& grd = tab.grd;
    // The selection is clipped to the samples: a selection of rows 2..5 deletes rows 4 and 5 only.
    // A selection that lies wholly in the header returns 0 without asking.
    const int first = std::max(grd.selTop(), kGrdFirstSampleRow);
    const int last = std::min(grd.selBottom(), grd.rows() - 1);
    if (first > last)
        return 0;
    if (!confirm(tab, "Delete " + dataRows(first, last) + " from the table?"))
        return 0;
    removeSampleRows(grd, first, last);
    return last - first + 1;
}

int dataStartsHere(ConversionTab& tab)
{
    Grid& grd = tab.grd;
    const int start = grd.row();
    // Row 4 is rejected too, since no sample row lies above it.
    if (start <= kGrdFirstSampleRow || start >= grd.rows()) {
        tab.dialogs.msgBox("Put the cursor on the first row of data, then click \"Data Starts Here\": the rows above "
                           "it are deleted.",
                           MsgStyle::OkOnly | MsgStyle::Information, "Data Starts Here");
        return 0;
    }
    const int last = start - 1;
    if (!confirm(tab, "Delete " + dataRows(kGrdFirstSampleRow, last) + " above this row, so that the data start with " +
                          dataRows(start, start) + "?"))
        return 0;
    removeSampleRows(grd, kGrdFirstSampleRow, last);
    // With the cursor on row 7, rows 4..6 go and 3 is returned.
    return last - kGrdFirstSampleRow + 1;
}

bool sortByDepth(ConversionTab& tab)
{
    Grid& grd = tab.grd;
    const int n = sampleRows(grd);
    if (n < 2)
        return false;
    platform::BusyPointer busy(tab.pointer);
    // Depths that are not numbers sort after every number, in their own order.
    std::vector<std::pair<double, int>> keys;
    keys.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        double depth = 0;
        // A depth that is not a number gets infinity, so it sorts after every number, and
        // stable_sort keeps such rows, and equal depths, in their input order.
        if (!platform::strictNumber(grd.text(kGrdFirstSampleRow + i, kGrdDepthCol), depth))
            depth = std::numeric_limits<double>::infinity();
        keys.emplace_back(depth, i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool moved = false;
    // An unchanged permutation returns false before the grid is touched.
    for (int i = 0; i < n && !moved; ++i)
        moved = keys[std::size_t(i)].second != i;
    if (!moved)
        return false;

    // Column by column, so that one column's texts are held at a time; the numbers in column 0
    // stay where they are.
    const platform::RedrawPause pause(grd);
    std::vector<std::string> column(static_cast<std::size_t>(n));
    // keys[i].second is the original index of the row that lands at position i; column 0 is
    // skipped so the row numbers stay put.
    for (int c = 1; c < grd.cols(); ++c) {
        for (int i = 0; i < n; ++i)
            column[std::size_t(i)] = grd.text(kGrdFirstSampleRow + keys[std::size_t(i)].second, c);
        for (int i = 0; i < n; ++i)
            grd.setText(kGrdFirstSampleRow + i, c, std::move(column[std::size_t(i)]));
    }
    return true;
}

// Every connection captures `this`, so this object has to outlive the signals it is connected to.
ConversionRows::ConversionRows(ConversionTab tab) : m_tab(tab)
{
    m_buttons[grdButton::AddRow].setCaption("&Add Row");
    m_buttons[grdButton::DeleteRows].setCaption("&Delete Rows");
    m_buttons[grdButton::DataStartsHere].setCaption("Data &Starts Here");
    m_buttons[grdButton::SortByDepth].setCaption("S&ort by Depth");
    m_buttons[grdButton::AddRow].setToolTipText("Add an empty row below the current row");
    m_buttons[grdButton::DeleteRows].setToolTipText("Delete the selected rows of data (the Delete key does the same)");
    m_buttons[grdButton::DataStartsHere].setToolTipText(
        "The current row is the first row of data: delete the rows above it (a heading or units line)");
    m_buttons[grdButton::SortByDepth].setToolTipText("Order the rows by their depth, smallest first");

    // The counts and flags the commands return are dropped here.
    m_connections.push_back(m_buttons[grdButton::AddRow].click.connect([this] { addSampleRow(m_tab); }));
    m_connections.push_back(m_buttons[grdButton::DeleteRows].click.connect([this] { deleteSelectedRows(m_tab); }));
    m_connections.push_back(m_buttons[grdButton::DataStartsHere].click.connect([this] { dataStartsHere(m_tab); }));
    m_connections.push_back(m_buttons[grdButton::SortByDepth].click.connect([this] { sortByDepth(m_tab); }));

    Grid& grd = m_tab.grd;
    m_connections.push_back(grd.keyDown.connect([this](int& key, int shift) { onKeyDown(key, shift); }));
    m_connections.push_back(
        grd.mouseDown.connect([this](int button, int, int row, int col) { onMouseDown(button, row, col); }));
    m_connections.push_back(grd.selectionChanged.connect([this] { refreshButtons(); }));
    m_connections.push_back(grd.structureChanged.connect([this] { refreshButtons(); }));
    refreshButtons();
}

void ConversionRows::refreshButtons()
{
    const Grid& grd = m_tab.grd;
    // A row can be added only when a depth column exists.
    m_buttons[grdButton::AddRow].setEnabled(grd.cols() >= 2);
    m_buttons[grdButton::DeleteRows].setEnabled(grd.selBottom() >= kGrdFirstSampleRow &&
                                                grd.rows() > kGrdFirstSampleRow);
    // The same test dataStartsHere makes, so the button is enabled only where the command acts.
    m_buttons[grdButton::DataStartsHere].setEnabled(grd.row() > kGrdFirstSampleRow && grd.row() < grd.rows());
    m_buttons[grdButton::SortByDepth].setEnabled(sampleRows(grd) >= 2);
}

void ConversionRows::onKeyDown(int& key, int shift)
{
    if (key != platform::keys::Delete || shift != 0)
        return;
    // Over the header rows the key does what it does elsewhere.
    if (m_tab.grd.selBottom() < kGrdFirstSampleRow)
        return;
    // Setting the key to 0 keeps the grid from also handling the Delete key.
    key = 0;
    deleteSelectedRows(m_tab);
}

void ConversionRows::onMouseDown(int button, int row, int col)
{
    // Only the right button does anything, and a negative row is ignored.
    if (button != kRightButton || row < 0)
        return;
    Grid& grd = m_tab.grd;
    // A click outside the selection moves the cursor there first, so that the menu acts on the
    // row under the mouse.
    const bool inside = row >= grd.selTop() && row <= grd.selBottom() && col >= grd.selLeft() && col <= grd.selRight();
    // A click on a header row outside the selection leaves the selection as it is; max(col, 1)
    // keeps column 0 from becoming current.
    if (!inside && row >= kGrdFirstSampleRow)
        grd.select(row, std::max(col, 1), row, std::max(col, 1));
    // The buttons are refreshed first, so the menu's items match the selection that was just
    // moved.
    refreshButtons();
    popupRequested.send();
}

} // namespace corvalet::manipulate

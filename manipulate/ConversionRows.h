#pragma once
// The rows of the conversion grid as the user shapes them before Process!: a row added, rows
// deleted (the Delete key, the tab's button or the grid's menu), the rows above the first line of
// data passed over ("Data Starts Here"), and the rows sorted by depth. The tab's buttons are
// also the items of the menu the right mouse button opens over the grid.
#include "manipulate/ConversionGrid.h"
#include "platform/Controls.h"
#include "platform/Signal.h"

#include <array>
#include <vector>

namespace corvalet::manipulate {

namespace grdButton {
inline constexpr int AddRow = 0;
inline constexpr int DeleteRows = 1;
inline constexpr int DataStartsHere = 2;
inline constexpr int SortByDepth = 3;
inline constexpr int Count = 4;
} // namespace grdButton

inline constexpr const char* kConfirmRowsTitle = "Please Confirm";

// Adds an empty sample row below the current one (at the end when the current cell is above the
// samples) and makes its depth cell current.
void addSampleRow(ConversionTab& tab);
// Deletes the sample rows of the selection after the user confirms; the header rows are never
// deleted. Returns the number of rows deleted.
int deleteSelectedRows(ConversionTab& tab);
// Deletes the sample rows above the current row after the user confirms, so that the samples
// start with it. Returns the number of rows deleted.
int dataStartsHere(ConversionTab& tab);
// Orders the sample rows by their depth (column 1), smallest first; rows whose depth is not a
// number follow in their own order. True when the order changed.
bool sortByDepth(ConversionTab& tab);

// The row commands of the tab: its buttons (grdButton), the Delete key and the right mouse button
// over the grid. Enables each button while it can act.
class ConversionRows {
public:
    explicit ConversionRows(ConversionTab tab);
    ConversionRows(const ConversionRows&) = delete;
    ConversionRows& operator=(const ConversionRows&) = delete;

    [[nodiscard]] platform::Button& button(int index) { return m_buttons[std::size_t(index)]; }
    // Asks the view to show the buttons as a menu at the mouse.
    platform::Signal<> popupRequested;

    // Enables each button as the grid's shape and selection allow.
    void refreshButtons();

private:
    void onKeyDown(int& key, int shift);
    void onMouseDown(int button, int row, int col);

    ConversionTab m_tab;
    std::array<platform::Button, grdButton::Count> m_buttons{
        platform::Button{"grdBut", grdButton::AddRow}, platform::Button{"grdBut", grdButton::DeleteRows},
        platform::Button{"grdBut", grdButton::DataStartsHere}, platform::Button{"grdBut", grdButton::SortByDepth}};
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::manipulate

// The new-file channel grid srd(4): the first guess of the channels from the loaded inputs,
// adding and deleting channels, the choice lists and key filters of its rows and its pop-up menus.
// What a choice in a list row does is in EditorChoices.cpp.
#include "core/FileUtils.h"
#include "core/SettingsKeys.h"
#include "core/TextUtils.h"
#include "core/WindowHelpers.h"
#include "functions/FunctionRecord.h"
#include "functions/Library.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/FileDialogs.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>

namespace corvalet::manipulate {

using platform::CheckState;
using platform::Grid;

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// Key filter modes (filterKeyAscii) of the channel rows.
constexpr int kModeSignedNumber = 1; // digits, "." and "-"
constexpr int kModeMnemonic = 11;    // all but ":", "." and the blank
constexpr int kModeUnit = 12;        // all but the blank and ":"

// A row is a slot's File (curve) row when it lies between curve(0) and curve(kInputSlotCount - 1)
// and its distance from curve(0) is a multiple of four; for example, curve(0) + 4 passes, while
// curve(0) + 2, another row of slot 0's block, does not.
bool isCurveRow(int row)
{
    return row >= srdRow::curve(0) && row <= srdRow::curve(kInputSlotCount - 1) && (row - srdRow::curve(0)) % 4 == 0;
}

// The slot is checked before the rows are compared, because slotOf can give a value outside
// 0..kInputSlotCount-1 (popupSlot checks it for the rows above the slots' blocks).
bool isDepthRow(int row)
{
    const int slot = srdRow::slotOf(row);
    return slot >= 0 && slot < kInputSlotCount && (row == srdRow::from(slot) || row == srdRow::to(slot));
}

// Every row is checked, the fixed rows included. DeleteChannel uses this to tell a spare column,
// one that only an added channel brought, from a column that holds an input curve.
bool columnEmpty(const Grid& grid, int col)
{
    for (int r = 0; r < grid.rows(); ++r)
        if (!grid.text(r, col).empty())
            return false;
    return true;
}

} // namespace

// All five grids are hooked, since i runs up to kInputSlotCount inclusive and so reaches srd(4).
// Each handler captures i, so it knows which grid fired. Most handlers return at once unless i is
// 4, but the clipboard keys and the column-move block act on the input grids too. The connections
// are kept in m_connections.
void Editor::connectChannelEvents()
{
    for (int i = 0; i <= kInputSlotCount; ++i) {
        Grid& grid = m_srd[std::size_t(i)];
        m_connections.push_back(
            grid.beforeEdit.connect([this, i](int row, int col, bool& cancel) { srdBeforeEdit(i, row, col, cancel); }));
        m_connections.push_back(grid.changeEdit.connect([this, i](int row, int col) { srdChangeEdit(i, row, col); }));
        m_connections.push_back(grid.afterEdit.connect([this, i](int row, int col) { srdAfterEdit(i, row, col); }));
        m_connections.push_back(
            grid.keyPressEdit.connect([this, i](int row, int col, int& key) { srdKeyPressEdit(i, row, col, key); }));
        m_connections.push_back(grid.keyDown.connect([this, i](int& key, int shift) { srdKeyDown(i, key, shift); }));
        m_connections.push_back(grid.dblClick.connect([this, i] { srdDblClick(i); }));
        m_connections.push_back(grid.mouseDown.connect(
            [this, i](int button, int, int row, int col) { srdMouseDown(i, button, row, col); }));
        m_connections.push_back(
            grid.mouseMove.connect([this, i](int, int, int row, int col) { srdMouseMove(i, row, col); }));
        m_connections.push_back(
            grid.cellButtonClick.connect([this, i](int row, int col) { srdCellButtonClick(i, row, col); }));
        // No column of the file grids is dragged elsewhere: channel c of the new file is fed by
        // column c of each input grid, and column 0 of srd(4) names the rows.
        m_connections.push_back(grid.beforeMoveColumn.connect([](int col, int& position) { position = col; }));
    }
    // Pop-up items are connected by their position, which is their popupItem index. Separator
    // entries get a handler too, but onPopup3's default branch does nothing for them.
    for (int item = 0; item < int(m_pop2.size()); ++item)
        m_connections.push_back(m_pop2[std::size_t(item)].click.connect([this, item] { onPopup2(item); }));
    for (int item = 0; item < int(m_pop3.size()); ++item)
        m_connections.push_back(m_pop3[std::size_t(item)].click.connect([this, item] { onPopup3(item); }));
    for (int item = 0; item < int(m_pop4.size()); ++item)
        m_connections.push_back(m_pop4[std::size_t(item)].click.connect([this, item] { onPopup4(item); }));
}

// --------------------------------------------------------------- building the grid

void Editor::paintChannelColumn(int col)
{
    // Each slot's block of rows, from its curve row down to its To row, takes the slot's colour,
    // so a column shows which cells belong to which input.
    Grid& grid = m_srd[4];
    for (int k = 0; k < kInputSlotCount; ++k)
        grid.setRangeBackColor(srdRow::curve(k), col, srdRow::to(k), col, slotColor(m_state, k));
}

// A heading becomes its column index, so the numbers stay consecutive after AddChannel moves a
// column into the middle or DeleteChannel removes one. For example, after an insert at column 3,
// the old column 3 becomes column 4 and is headed "4". Columns with an empty heading keep it.
void Editor::renumberChannels()
{
    Grid& grid = m_srd[4];
    for (int c = 1; c < grid.cols(); ++c)
        if (!grid.text(srdRow::Heading, c).empty())
            grid.setText(srdRow::Heading, c, platform::numberText(c));
}

// Every row is unhidden first; then the curve-number rows and SourceUnit are hidden again. They
// still hold the curve index and arriving unit that other code reads. The slot label's cell data
// keeps the slot's path.
void Editor::labelChannelRows()
{
    Grid& grid = m_srd[4];
    for (int r = 0; r < kChannelGridRows; ++r) {
        grid.setRowHidden(r, false);
        grid.setText(r, 0, std::string(channelRowLabel(r)));
    }
    for (int k = 0; k < kInputSlotCount; ++k) {
        const std::string& path = m_state.fileInfo[std::size_t(k)].filePath;
        grid.setText(srdRow::curve(k), 0, slotRowLabel(k, path));
        grid.setCellData(srdRow::curve(k), 0, path);
        grid.setRowHidden(srdRow::curveNumber(k), true);
    }
    grid.setRowHidden(srdRow::SourceUnit, true);
    grid.autoSizeCols(0, 0, 100);
    grid.setRangeBackColor(0, 0, kChannelGridRows - 1, 0, kShadeColor);
    for (int k = 0; k < kInputSlotCount; ++k)
        grid.setBackColor(srdRow::curve(k), 0, slotColor(m_state, k));
    grid.setColAlignment(0, platform::Align::LeftCenter);
}

// The grid shrinks to one cell and is cleared before it is resized, so no text or cell data from
// an earlier set of inputs is left. The pause holds off redrawing until the rebuild ends.
void Editor::fillNewGrid()
{
    Grid& grid = m_srd[4];
    const platform::RedrawPause pause(grid);
    // The input grids share one column count, the label column and every input curve.
    const int cols = m_srd[0].cols();
    grid.setCols(1);
    grid.setRows(1);
    grid.clearAll();
    grid.setRows(kChannelGridRows);
    grid.setCols(cols);
    // The width is applied before labelChannelRows, which then sizes column 0 to its labels.
    setGridColWid(m_state.gridColWidth);
    labelChannelRows();

    for (int c = 1; c < cols; ++c) {
        paintChannelColumn(c);
        grid.setCheckState(srdRow::Use, c, CheckState::Checked);
        for (int k = 0; k < kInputSlotCount; ++k) {
            if (!slotUsed(k))
                continue;
            const Grid& input = m_srd[std::size_t(k)];
            // This branch runs for each used slot while the mnemonic is still empty. If a slot has
            // no curve in column c, the mnemonic stays empty and the next slot tries, so the first
            // slot with a curve there is the one whose items remain. The cell data copies are what
            // clearFunction restores.
            if (grid.text(srdRow::Mnem, c).empty()) {
                // The first used slot with a curve in this column names the channel.
                grid.setText(srdRow::Heading, c, platform::numberText(c));
                for (auto [row, from] : {std::pair{srdRow::Mnem, slotRow::Mnem},
                                         {srdRow::SourceUnit, slotRow::Unit},
                                         {srdRow::Value, slotRow::Value},
                                         {srdRow::Desc, slotRow::Desc}}) {
                    grid.setText(row, c, input.text(from, c));
                    grid.setCellData(row, c, input.text(from, c));
                }
                // The output unit starts as the input's; the cell data keeps the unit the
                // samples arrive in, which the run converts from.
                grid.setText(srdRow::Unit, c, input.text(slotRow::Unit, c));
                grid.setCellData(srdRow::Unit, c, input.text(slotRow::Unit, c));
                grid.setText(srdRow::Function, c, std::string(kNoFunction));
            }
            if (!input.text(slotRow::Mnem, c).empty()) {
                const core::FileInfoRec& f = m_state.fileInfo[std::size_t(k)];
                grid.setText(srdRow::curve(k), c, input.text(slotRow::Mnem, c));
                grid.setText(srdRow::curveNumber(k), c, input.text(slotRow::Index, c));
                // Depths are divided by slotDepthFactor to be in the run's depth unit; a slot with
                // factor 2 and low depth 1000 shows 500.
                grid.setText(srdRow::from(k), c, depthCellText(f.lowDepth / slotDepthFactor(k)));
                grid.setText(srdRow::to(k), c, depthCellText(f.highDepth / slotDepthFactor(k)));
            }
        }
        // A column that no used slot fills starts unchecked.
        if (grid.text(srdRow::Mnem, c).empty())
            grid.setCheckState(srdRow::Use, c, CheckState::Unchecked);
    }
    for (int c = 0; c < cols; ++c)
        grid.setColAlignment(c, platform::Align::LeftCenter);
}

// Column 0 and out-of-range columns are ignored. Only input 1's From/To are set here, from prd's
// range; the other slots' depth cells are left as they were.
void Editor::fillColDefaults(int col)
{
    Grid& grid = m_srd[4];
    if (col < 1 || col >= grid.cols())
        return;
    grid.setText(srdRow::Heading, col, std::to_string(col));
    for (int r = srdRow::Mnem; r <= srdRow::Desc; ++r)
        grid.setText(r, col, {});
    grid.setCheckState(srdRow::Use, col, CheckState::Checked);
    grid.setText(srdRow::Function, col, std::string(kNoFunction));
    // Input 1's interval starts as the whole output range.
    grid.setText(srdRow::from(0), col, m_settingsGrid.text(prdRow::From, kPrdSettingCol));
    grid.setText(srdRow::to(0), col, m_settingsGrid.text(prdRow::To, kPrdSettingCol));
    grid.setColAlignment(col, platform::Align::LeftCenter);
    paintChannelColumn(col);
}

// The new channel goes right of the current column, or into column 1 when no cell is current,
// since col() of -1 is raised to 0. All five grids grow by one column, but only srd(4) moves its
// new last column into place; the input grids keep theirs at the end. The kAddedChannel mark in
// Mnem's cell data is what DeleteChannel and the right-click menu look for.
void Editor::AddChannel()
{
    Grid& grid = m_srd[4];
    const int col = std::max(grid.col(), 0) + 1;
    for (Grid& each : m_srd)
        each.setCols(each.cols() + 1);
    grid.moveColumn(grid.cols() - 1, col);
    fillColDefaults(col);
    grid.setCellData(srdRow::Mnem, col, std::string(kAddedChannel));
    renumberChannels();
    // A width of -1 means fit to contents, so only a positive width is applied to the new column.
    if (m_state.gridColWidth > 0)
        grid.setColWidth(col, m_state.gridColWidth);
    // The new column's first slot curve row is selected, so the feeding curve can be chosen next.
    grid.select(srdRow::curve(0), col, srdRow::curve(0), col);
}

// The column is moved to the end and then cut off. The input grids each drop their last column
// only when every one of them has more than the label column and an empty last column. The first
// input whose last column holds text stops the check, and then no input grid shrinks.
void Editor::DeleteChannel()
{
    Grid& grid = m_srd[4];
    const int col = grid.col();
    if (grid.cols() <= 1 || col < 1 || col >= grid.cols())
        return;
    // Only a channel added by hand goes; the others stand for input curves, which the grid is
    // rebuilt from.
    if (grid.cellData(srdRow::Mnem, col) != kAddedChannel)
        return;
    grid.moveColumn(col, grid.cols() - 1);
    grid.setCols(grid.cols() - 1);
    // The input grids give up the spare column an added channel brought, never a curve's.
    bool spare = true;
    for (int k = 0; k < kInputSlotCount && spare; ++k) {
        const Grid& input = m_srd[std::size_t(k)];
        spare = input.cols() > 1 && columnEmpty(input, input.cols() - 1);
    }
    if (spare)
        for (int k = 0; k < kInputSlotCount; ++k)
            m_srd[std::size_t(k)].setCols(m_srd[std::size_t(k)].cols() - 1);
    renumberChannels();
}

// The texts come back from the cell data, which holds the input's item (set by fillNewGrid) or the
// first text typed (srdAfterEdit). The output unit shown becomes the source unit again. The
// Function row's text is left as it is; only its cell data is cleared.
void Editor::clearFunction(int col)
{
    Grid& grid = m_srd[4];
    if (col < 1 || col >= grid.cols())
        return;
    grid.setCellData(srdRow::Function, col, {});
    grid.setText(srdRow::Mnem, col, grid.cellData(srdRow::Mnem, col));
    grid.setText(srdRow::SourceUnit, col, grid.cellData(srdRow::SourceUnit, col));
    grid.setText(srdRow::Unit, col, grid.cellData(srdRow::SourceUnit, col));
    // The samples arrive in the input's unit again.
    if (!grid.cellData(srdRow::SourceUnit, col).empty())
        grid.setCellData(srdRow::Unit, col, grid.cellData(srdRow::SourceUnit, col));
    grid.setText(srdRow::Value, col, grid.cellData(srdRow::Value, col));
    grid.setText(srdRow::Desc, col, grid.cellData(srdRow::Desc, col));
}

std::string Editor::CurveString(int slot, std::string& units) const
{
    units.clear();
    std::string list(kNoFunction);
    list += '|';
    if (slot < 0 || slot >= kInputSlotCount)
        return list;
    const std::vector<core::CurveInfoRec>& curves = m_state.curveInfo[std::size_t(slot)];
    std::string mnemonics;
    for (int j = 1; j <= curveCount(curves); ++j) {
        if (j > 1) {
            mnemonics += '|';
            units += '|';
        }
        mnemonics += curves[std::size_t(j)].mnem;
        units += curves[std::size_t(j)].unit;
    }
    return list + mnemonics;
}

std::vector<OutputChannel> Editor::outputChannels() const
{
    return manipulate::outputChannels(m_srd[4], m_settingsGrid);
}

// --------------------------------------------------------------- the grid's events

void Editor::srdBeforeEdit(int index, int row, int col, bool& cancel)
{
    if (index != 4)
        return;
    Grid& grid = m_srd[4];
    // The edit list is reset on every edit, so a list from the previously edited cell never
    // carries over.
    grid.setEditList({});
    if (col == 0) {
        // The labels stay as they are; a slot's label carries the button that loads a file.
        if (isCurveRow(row))
            grid.setEditList("...");
        else
            cancel = true;
        return;
    }
    // Rows outside 1 to the last slot curve row get no list and are edited as typed.
    if (row < 1 || row > srdRow::curve(kInputSlotCount - 1))
        return;
    if (row == srdRow::Mnem) {
        const std::string mnemonic(platform::trimBlanks(grid.text(row, col)));
        if (mnemonic.empty())
            return;
        // A list is offered only when curvesOfSameKind gives two or more entries, and it is built
        // from the second entry onward.
        std::vector<std::string> related;
        core::curvesOfSameKind(m_state, mnemonic, related);
        if (related.size() < 2)
            return;
        // The leading "|" keeps the list editable: a mnemonic of another kind may be typed.
        std::string list = "|";
        for (std::size_t i = 1; i < related.size(); ++i)
            list += related[i] + "|";
        grid.setEditList(list);
    } else if (row == srdRow::Unit) {
        // An empty output unit falls back to the source unit and is written back, so the edit
        // starts from it. The group list also begins with "|", and it is set only when the group
        // has more than one entry.
        std::string unit = grid.text(srdRow::Unit, col);
        if (unit.empty())
            unit = grid.text(srdRow::SourceUnit, col);
        const std::vector<std::string> group = functions::unitsOfSameGroup(unit, m_state.unitLibrary);
        std::string list;
        for (std::size_t i = 1; i < group.size(); ++i)
            list += "|" + group[i];
        if (!list.empty())
            grid.setEditList(list);
        grid.setText(srdRow::Unit, col, unit);
    } else if (row == srdRow::Function) {
        grid.setEditList(m_functionChoiceList);
    } else if (isCurveRow(row)) {
        const int slot = srdRow::slotOf(row);
        // A free slot's curve row gets no list.
        if (!slotUsed(slot))
            return;
        std::string units;
        grid.setEditList(CurveString(slot, units));
    }
}

void Editor::srdChangeEdit(int index, int row, int col)
{
    // Nothing reacts here while m_inFunctionRequest is set, nor for the label column or the input
    // grids.
    if (index != 4 || m_inFunctionRequest || col < 1)
        return;
    if (row == srdRow::Function)
        functionRequest(col);
    else if (isCurveRow(row))
        feedingCurveChange(row, col);
}

void Editor::srdAfterEdit(int index, int row, int col)
{
    if (index != 4)
        return;
    Grid& grid = m_srd[4];
    // Whatever editing the "..." cell left behind, the slot's label is rebuilt from its path.
    if (col == 0) {
        const int slot = srdRow::slotOf(row);
        if (slot >= 0 && slot < kInputSlotCount)
            grid.setText(row, 0, slotRowLabel(slot, m_state.fileInfo[std::size_t(slot)].filePath));
        return;
    }
    // A cell that had no input item keeps the first text typed into it; an input item or the
    // "Added" mark is never overwritten.
    if (row >= srdRow::Mnem && row <= srdRow::Desc) {
        if (grid.cellData(row, col).empty())
            grid.setCellData(row, col, grid.text(row, col));
    } else if (isCurveRow(row) && grid.text(row, col) == kNoFunction) {
        grid.setText(row, col, {});
    }
}

void Editor::srdKeyPressEdit(int index, int row, int col, int& key)
{
    // Setting key to 0 swallows it, so nothing can be typed into the input grids or the label
    // column of srd(4).
    if (index != 4 || col == 0) {
        key = 0;
        return;
    }
    if (row == srdRow::Mnem)
        key = core::filterKeyAscii(key, kModeMnemonic);
    else if (row == srdRow::Unit)
        key = core::filterKeyAscii(key, kModeUnit);
    else if (isDepthRow(row))
        key = core::filterKeyAscii(key, kModeSignedNumber);
    else if (key == '|')
        key = 0; // the separator of every list and record never enters a cell
}

void Editor::srdKeyDown(int index, int& key, int shift)
{
    // This runs on all five grids. When gridClipboardKeys handles the key, the key is zeroed so
    // the grid does not act on it again.
    if (core::gridClipboardKeys(m_srd[std::size_t(index)], m_services.clipboard, key, shift))
        key = 0;
}

void Editor::srdDblClick(int index)
{
    if (index != 4)
        return;
    Grid& grid = m_srd[4];
    const int row = grid.row();
    // A label or free-slot File cell opens the file dialog instead of an editor, and rows listed
    // in kNoEdit are never opened by a double-click.
    if (fileRowOffersDialog(row, grid.col())) {
        chooseSlotFile(srdRow::slotOf(row));
        return;
    }
    static constexpr int kNoEdit[] = {1, 2, 5, 6, 7, 8, 12, 16, 20};
    if (std::find(std::begin(kNoEdit), std::end(kNoEdit), row) != std::end(kNoEdit))
        return;
    grid.editCell();
}

// Inside a slot's block of rows, the block's slot is returned. Above the blocks, the first slot
// with a curve in the current column's curve row is returned; otherwise the result is -1.
int Editor::popupSlot() const
{
    const Grid& grid = m_srd[4];
    const int slot = srdRow::slotOf(grid.row());
    if (slot >= 0 && slot < kInputSlotCount)
        return slot;
    // Above the slots' rows a channel stands for the first input that feeds it.
    if (grid.col() >= 1)
        for (int k = 0; k < kInputSlotCount; ++k)
            if (!grid.text(srdRow::curve(k), grid.col()).empty())
                return k;
    return -1;
}

void Editor::srdMouseDown(int index, int button, int row, int col)
{
    if (index != 4 || row < 0 || col < 0)
        return;
    Grid& grid = m_srd[4];
    // A left click on the Value or Desc label selects the whole row; a left click does nothing
    // else here.
    if (button == kLeftButton) {
        if ((row == srdRow::Value || row == srdRow::Desc) && col == 0)
            grid.select(row, 0, row, grid.cols() - 1);
        return;
    }
    if (button != kRightButton)
        return;
    // A right click first makes the clicked cell current, because popupSlot and the menu handlers
    // read grid.row() and grid.col().
    grid.select(row, col, row, col);
    if (row == srdRow::Value || row == srdRow::Desc) {
        // Of the two pop4 items, only the one matching the clicked row is enabled.
        m_pop4[popupItem::FillEmptyValue].setEnabled(row == srdRow::Value);
        m_pop4[popupItem::FillEmptyDesc].setEnabled(row == srdRow::Desc);
        popupRequested.send("pop4");
        return;
    }
    if (row == srdRow::Use) {
        popupRequested.send("pop2");
        return;
    }
    // Delete Channel is enabled only for a hand-added channel while some slot holds a file. Delete
    // File and View As Log need a file in popupSlot(), and View As Log also needs the viewAsLog
    // hook.
    const bool channel = col >= 1;
    m_pop3[popupItem::AddChannel].setEnabled(channel);
    setTool("ID_AddChannel", channel);
    setTool("ID_DeleteChannel", false);
    m_pop3[popupItem::DeleteChannel].setEnabled(false);
    const bool added = channel && grid.cellData(srdRow::Mnem, col) == kAddedChannel;
    if (anySlotUsed() && added) {
        m_pop3[popupItem::DeleteChannel].setEnabled(true);
        setTool("ID_DeleteChannel", true);
    }
    const bool fileThere = slotUsed(popupSlot());
    m_pop3[popupItem::DeleteFile].setEnabled(fileThere);
    m_pop3[popupItem::ViewAsLog].setEnabled(fileThere && static_cast<bool>(m_services.viewAsLog));
    popupRequested.send("pop3");
}

void Editor::srdMouseMove(int index, int row, int col)
{
    if (index != 4)
        return;
    Grid& grid = m_srd[4];
    // Outside a slot label the tip is empty, which clears a tip left from the previous cell.
    std::string tip;
    if (col == 0 && isCurveRow(row))
        tip = m_state.fileInfo[std::size_t(srdRow::slotOf(row))].filePath;
    grid.setToolTipText(std::move(tip));
}

void Editor::srdCellButtonClick(int index, int row, int col)
{
    if (index != 4 || col != 0 || !isCurveRow(row))
        return;
    chooseSlotFile(srdRow::slotOf(row));
}

bool Editor::fileRowOffersDialog(int row, int col) const
{
    // A free slot's row has no curve to offer in its channel cells: the file is what it lacks.
    return isCurveRow(row) && col >= 0 && col < m_srd[4].cols() && (col == 0 || !slotUsed(srdRow::slotOf(row)));
}

void Editor::chooseSlotFile(int slot)
{
    if (slot < 0 || slot >= kInputSlotCount)
        return;
    const std::string& held = m_state.fileInfo[std::size_t(slot)].filePath;
    // The dialog starts in the folder of the slot's file, or of currentLASFile for a free slot. A
    // cancelled dialog returns an empty path.
    const std::string start = held.empty() ? m_state.currentLASFile : held;
    std::string extension = "las";
    std::string folder = core::folderOfPath(start);
    const std::string path = platform::getFileName(m_services.dialogs, platform::FileMode::OpenTyped, extension,
                                                   kSpecifyFileTitle, folder, {}, &m_services.eventPump, quiet());
    if (path.empty())
        return;
    // currentLASFile changes before the load, so it keeps the chosen path even when loadSlot
    // refuses the file.
    m_state.currentLASFile = path;
    loadSlot(slot, path);
}

void Editor::srdOLEDragDrop(int index, int row, const std::vector<std::string>& paths)
{
    // Index may be 0..4; only the first dropped path is used.
    if (paths.empty() || index < 0 || index > kInputSlotCount)
        return;
    m_state.currentLASFile = paths.front();
    // The path is saved before the slot is checked, so a drop above the slots' rows still updates
    // currentLASFile and the setting.
    core::saveSetting(m_services.settings, core::key::lasFile, paths.front());
    // Rows above the slots' rows name no slot: nothing loads.
    const int slot = index == 4 ? srdRow::slotOf(row) : index;
    if (slot < 0 || slot >= kInputSlotCount)
        return;
    loadSlot(slot, paths.front());
}

// --------------------------------------------------------------- pop-up menus

void Editor::onPopup2(int item)
{
    Grid& grid = m_srd[4];
    // All checks and None unchecks every channel's Use box; column 0 is left out.
    const CheckState state = item == popupItem::All ? CheckState::Checked : CheckState::Unchecked;
    for (int c = 1; c < grid.cols(); ++c)
        grid.setCheckState(srdRow::Use, c, state);
}

void Editor::onPopup3(int item)
{
    switch (item) {
    case popupItem::AddChannel:
        AddChannel();
        break;
    case popupItem::DeleteChannel:
        DeleteChannel();
        break;
    case popupItem::DeleteFile:
        freeSlot(popupSlot());
        break;
    case popupItem::ViewAsLog: {
        const int slot = popupSlot();
        if (slotUsed(slot) && m_services.viewAsLog)
            m_services.viewAsLog(m_state.fileInfo[std::size_t(slot)].filePath);
        break;
    }
    default:
        break;
    }
}

void Editor::onPopup4(int item)
{
    Grid& grid = m_srd[4];
    // Only empty cells of channels that have a mnemonic are filled: Value from the curve library's
    // key, Desc from its description. An empty library answer leaves the cell untouched.
    const int row = item == popupItem::FillEmptyValue ? srdRow::Value : srdRow::Desc;
    for (int c = 1; c < grid.cols(); ++c) {
        const std::string mnemonic(platform::trimBlanks(grid.text(srdRow::Mnem, c)));
        if (mnemonic.empty() || !platform::trimBlanks(grid.text(row, c)).empty())
            continue;
        const std::string fill = row == srdRow::Value
                                     ? functions::libKeyOf(mnemonic, m_state.curveGroups, m_state.curveLibrary)
                                     : functions::libDescription(mnemonic, m_state.curveLibrary);
        if (!fill.empty())
            grid.setText(row, c, fill);
    }
}

} // namespace corvalet::manipulate

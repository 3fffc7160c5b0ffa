// The choices made in the channel grid's list rows: a curve-function request in the Function row
// (the dialog's record kept in the channel, its description rows taken from the curve library)
// and the input curve that feeds a channel in a slot's curve row.
#include "core/TextUtils.h"
#include "functions/FunctionRecord.h"
#include "functions/Library.h"
#include "manipulate/Editor.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>

namespace corvalet::manipulate {

using platform::CheckState;
using platform::Grid;

namespace {

// The entry of the cell editor's list that the edit text holds; -1 for a text not in the list.
int chosenIndex(const Grid& grid)
{
    const std::vector<std::string> choices = grid.editChoices();
    const auto it = std::find(choices.begin(), choices.end(), grid.editText());
    return it == choices.end() ? -1 : int(it - choices.begin());
}

} // namespace

// --------------------------------------------------------------- function requests

void Editor::functionRequest(int col)
{
    Grid& grid = m_srd[4];
    const int chosen = chosenIndex(grid);
    if (chosen < 0)
        return;
    if (chosen == 0) {
        // "<none>": the channel computes nothing and shows its input item again.
        grid.setCellData(srdRow::Function, col, {});
        clearFunction(col);
        return;
    }
    m_state.funRecord = grid.cellData(srdRow::Function, col);
    // What the cell showed before the choice: the function the channel has, or none.
    const std::string before = grid.text(srdRow::Function, col);
    if (m_services.functionDialog)
        m_services.functionDialog->runFunctionDialog(col);
    else
        m_state.funRecord.clear();
    if (m_state.funRecord.empty()) {
        // Cancelled: the cell stays as it was, function and all. The dialog may have taken the
        // edit's end with it (the view ends an edit whose editor loses the focus), committing
        // the choice's caption: the cell shows again what applies.
        if (grid.isEditing() && grid.editRow() == srdRow::Function && grid.editCol() == col)
            grid.revertEditText();
        else
            grid.setText(srdRow::Function, col, before);
        return;
    }
    storeFunctionRequest(col, m_state.funRecord);
    // The edit ends on the caption of the function the record holds, which the dialog may have
    // changed.
    const std::string caption = grid.text(srdRow::Function, col);
    if (caption != grid.editText()) {
        m_inFunctionRequest = true;
        grid.setEditText(caption);
        m_inFunctionRequest = false;
    }
}

void Editor::storeFunctionRequest(int col, const std::string& record)
{
    Grid& grid = m_srd[4];
    functions::storeFunctionRecord(grid, col, record);
    if (grid.cellData(srdRow::Function, col).empty()) {
        clearFunction(col);
        return;
    }
    // The new curve is described as the curve library knows its mnemonic and takes the unit of
    // its group. The cell data under that unit stays the unit the input's samples arrive in: a
    // function that changes the quantity (a density into a porosity) reads its input in that unit
    // and writes the output unit itself, and one that keeps it (a minimum and maximum, an average)
    // is converted from there into the unit shown, as a channel without a function is.
    const std::string mnemonic(platform::trimBlanks(grid.text(srdRow::Mnem, col)));
    const std::string key = functions::libKeyOf(mnemonic, m_state.curveGroups, m_state.curveLibrary);
    if (!key.empty())
        grid.setText(srdRow::Value, col, key);
    const std::string description = functions::libDescription(mnemonic, m_state.curveLibrary);
    if (!description.empty())
        grid.setText(srdRow::Desc, col, description);
    const int group = functions::findLibRow(mnemonic, m_state.curveGroups, m_state.curveLibrary);
    const int unitField = platform::equalsNoCase(m_state.country, "Canada") ? 2 : 3;
    if (group > 0 && m_state.curveGroups.contains(unitField, group)) {
        const std::string unit = m_state.curveGroups(unitField, group);
        if (!unit.empty())
            grid.setText(srdRow::Unit, col, unit);
    }
}

// --------------------------------------------------------------- feeding curves

void Editor::feedingCurveChange(int row, int col)
{
    Grid& grid = m_srd[4];
    const int slot = srdRow::slotOf(row);
    const int curve = chosenIndex(grid); // "<none>" is entry 0, curve j entry j
    if (curve < 0 || !slotUsed(slot))
        return;
    const std::vector<core::CurveInfoRec>& curves = m_state.curveInfo[std::size_t(slot)];
    if (curve == 0 || curve > curveCount(curves)) {
        grid.setText(srdRow::curveNumber(slot), col, {});
        grid.setText(srdRow::from(slot), col, "0");
        grid.setText(srdRow::to(slot), col, "0");
    } else {
        const core::FileInfoRec& f = m_state.fileInfo[std::size_t(slot)];
        const core::CurveInfoRec& rec = curves[std::size_t(curve)];
        const std::string number = std::to_string(curve);
        grid.setText(srdRow::curveNumber(slot), col, number);
        grid.setText(srdRow::from(slot), col, depthCellText(f.lowDepth / slotDepthFactor(slot)));
        grid.setText(srdRow::to(slot), col, depthCellText(f.highDepth / slotDepthFactor(slot)));
        if (platform::trimBlanks(grid.text(srdRow::Mnem, col)).empty()) {
            // A channel without a header item (one added by hand) takes the curve's.
            grid.setText(srdRow::Mnem, col, rec.mnem);
            if (grid.cellData(srdRow::Mnem, col).empty())
                grid.setCellData(srdRow::Mnem, col, rec.mnem);
            for (auto [r, text] : {std::pair{srdRow::SourceUnit, &rec.unit},
                                   {srdRow::Unit, &rec.unit},
                                   {srdRow::Value, &rec.value},
                                   {srdRow::Desc, &rec.descr}}) {
                grid.setText(r, col, *text);
                grid.setCellData(r, col, *text);
            }
            if (grid.text(srdRow::Function, col).empty())
                grid.setText(srdRow::Function, col, std::string(kNoFunction));
            if (grid.text(srdRow::Heading, col).empty())
                grid.setText(srdRow::Heading, col, platform::numberText(col));
        } else if (grid.cellData(srdRow::Unit, col).empty()) {
            grid.setText(srdRow::SourceUnit, col, rec.unit);
            grid.setCellData(srdRow::SourceUnit, col, rec.unit);
            grid.setCellData(srdRow::Unit, col, rec.unit);
        }
        // Unless multiple connections are allowed, an input curve feeds one channel only: the
        // channel that had it before gives it up.
        const bool single = m_services.toolState && m_services.toolState("ID_Multiple") == 0;
        if (single) {
            for (int c = 1; c < grid.cols(); ++c) {
                if (c == col || grid.text(srdRow::curveNumber(slot), c) != number)
                    continue;
                grid.setText(srdRow::curve(slot), c, {});
                grid.setText(srdRow::curveNumber(slot), c, {});
                grid.setText(srdRow::from(slot), c, {});
                grid.setText(srdRow::to(slot), c, {});
            }
        }
    }
    for (int k = 0; k < kInputSlotCount; ++k)
        if (!grid.text(srdRow::curveNumber(k), col).empty())
            grid.setCheckState(srdRow::Use, col, CheckState::Checked);
}

} // namespace corvalet::manipulate

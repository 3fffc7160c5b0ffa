// Opening the curve-function dialog for one channel (fillFunStuff): the lists, the calibration
// kept from the last opening, the input curves, the function chosen in the grid and the request
// that the channel already holds.
#include "core/SettingsKeys.h"
#include "functions/CountRateCalibration.h"
#include "functions/FunctionDialog.h"

#include "platform/Fields.h"
#include "platform/Numbers.h"

namespace corvalet::functions {

namespace {

using platform::formatMask;
using platform::leadingNumber;

// A list index as a record stores it (" 2", "-1"); the leading number rounded, so "" reads 0.
int storedIndex(std::string_view text)
{
    return static_cast<int>(platform::roundHalfEven(leadingNumber(text)));
}

// Moves a list to `index` when the list has such an entry; -1 takes the selection away.
void selectIfThere(platform::ComboBox& list, int index)
{
    if (index >= -1 && index < list.listCount())
        list.setListIndex(index);
}

} // namespace

void FunctionDialog::fillFunStuff()
{
    showMatrixValues();

    m_funLst.clear();
    for (const CurveFunction& function : funTable())
        m_funLst.addItem(std::string(function.caption));

    readCrPoro(core::readSetting(m_services.settings, core::key::crPoro), m_state.crPoroValues);
    // Each box that changes stores the calibration again (ncr_Change).
    for (std::size_t i = 0; i < 4; ++i)
        m_ncr[i].setText(formatMask(m_state.crPoroValues[i], "0.00"));
    m_parT[0].setText(formatMask(m_state.crPoroValues[4] * densityFactor(), "0.00"));
    m_parT[1].setText(formatMask(m_state.crPoroValues[5] * densityFactor(), "0.00"));
    for (std::size_t i = 0; i < 4; ++i)
        m_fT[i].setText(formatMask(m_state.crPoroValues[i + 6], "0.00"));

    m_fNamT.clear();
    for (const std::string& name : m_channels.names)
        m_fNamT.addItem(name);
    // The highest input slot that names a curve for the channel picks the input curve.
    int curve = 0;
    for (const std::string& row : m_channels.curveRows) {
        const double n = leadingNumber(row);
        if (n != 0)
            curve = static_cast<int>(platform::roundHalfEven(n));
    }
    m_fNamT.setListIndex(curve >= 1 && curve <= m_fNamT.listCount() ? curve - 1 : 0);

    m_funLst.setListIndex(curveFunction(m_channels.chosenEntry - 1) ? m_channels.chosenEntry - 1 : -1);
    for (auto& label : m_funLab)
        label.setCaption(m_funLst.text());

    reloadRequest();
}

void FunctionDialog::reloadRequest()
{
    if (m_state.funRecord.empty())
        return;
    const FunctionRecord record = parseFunctionRecord(m_state.funRecord);
    // A request made for another function than the one now chosen in the grid is not reloaded.
    if (!record.function || *record.function != m_funLst.listIndex())
        return;
    const FunctionParameters kind = curveFunction(*record.function)->parameters;
    const std::array<std::string, 4>& p = record.parameters;

    using P = FunctionParameters;
    switch (kind) {
    case P::CountRates:
        for (std::size_t i = 0; i < 4; ++i)
            m_ncr[i].setText(p[i]);
        break;
    case P::Coefficients:
        for (std::size_t i = 0; i < 4; ++i)
            m_fT[i].setText(p[i]);
        break;
    case P::Limits:
    case P::CurvePair:
    case P::Replacement:
        // The request's own limits and values, not the defaults that choosing the function
        // showed: OK must store what the channel already had.
        m_parT[0].setText(p[0]);
        m_parT[1].setText(p[1]);
        break;
    case P::Averaging:
        m_funOpt.setValue(p[0] == "1" ? 0 : 1);
        m_aveT.setText(p[1]);
        break;
    case P::Scale:
        for (std::size_t i = 0; i < 4; ++i)
            m_linlogT[i].setText(p[i]);
        if (leadingNumber(m_linlogT[3].text()) < 0) {
            std::string track = m_linlogT[3].text();
            std::erase(track, '-');
            m_linlogT[3].setText(track);
            m_llChk.setValue(1);
        } else {
            m_llChk.setValue(0);
        }
        break;
    case P::Density:
        m_parT[0].setText(formatMask(leadingNumber(p[0]) * densityFactor(), "0.00"));
        m_parT[1].setText(formatMask(leadingNumber(p[1]) * densityFactor(), "0.00"));
        break;
    case P::Slowness:
        m_parT[0].setText(formatMask(leadingNumber(p[0]) * sonicFactor(), "0.00"));
        m_parT[1].setText(formatMask(leadingNumber(p[1]) * sonicFactor(), "0.00"));
        break;
    case P::None:
    case P::DensityMatrix:
    case P::NeutronMatrix:
        m_parT[0].setText(p[0]);
        m_parT[1].setText(p[1]);
        break;
    }
    if (storesMatrixChoices(kind)) {
        selectIfThere(m_matr[0], storedIndex(p[2]));
        selectIfThere(m_matr[1], storedIndex(p[3]));
    }
    // The channel keeps the name it was given, not the function's default one.
    m_conTL.setText(record.mnemonic);
}

} // namespace corvalet::functions

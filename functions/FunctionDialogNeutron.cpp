// The Neutron page of the curve-function dialog: the two calibration points of NEUTCR2PORO,
// picked from the count-rate tool file by tool and casing size, typed, taken from the input
// curve's range now ("Get CR Min/Max Now!") or left "From_Log" for the run to take.
#include "core/SettingsKeys.h"
#include "functions/CountRateCalibration.h"
#include "functions/FunctionDialog.h"

#include "core/TextUtils.h"
#include "core/WindowHelpers.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace corvalet::functions {

void FunctionDialog::connectNeutronEvents()
{
    auto& c = m_connections;
    for (int i = 0; i < 2; ++i)
        c.push_back(m_ttLst[std::size_t(i)].click.connect([this, i] { ttLst_Click(i); }));
    for (int i = 0; i < 4; ++i) {
        platform::TextBox& box = m_ncr[std::size_t(i)];
        c.push_back(box.change.connect([this, i] { ncr_Change(i); }));
        c.push_back(box.gotFocus.connect([&box] { core::selectAllText(box); }));
        const int mode = i < 2 ? funcKeyMode::countRate : funcKeyMode::porosity;
        c.push_back(box.keyPress.connect([mode](int& key) { key = core::filterKeyAscii(key, mode); }));
    }
    c.push_back(m_but1.click.connect([this] { but1_Click(); }));
}

bool FunctionDialog::loadCrnphiIni(platform::ListBox& list, int mode, const std::string& tool)
{
    return functions::loadCrnphiIni(m_services.countRateToolFile, list, mode, tool);
}

void FunctionDialog::openNeutronPage()
{
    if (!loadCrnphiIni(m_ttLst[0], crnphiMode::Tools, {})) {
        m_ttLst[0].setVisible(false);
        m_ttLst[1].setVisible(false);
        return;
    }
    m_ttLst[0].setVisible(true);
    m_ttLst[1].setVisible(true);
    if (m_ttLst[0].listCount() > 0)
        m_ttLst[0].setListIndex(0);
}

void FunctionDialog::ttLst_Click(int index)
{
    platform::ListBox& tools = m_ttLst[0];
    platform::ListBox& rows = m_ttLst[1];
    if (index == 0) {
        if (tools.listIndex() < 0) {
            rows.setVisible(false);
            return;
        }
        rows.setVisible(true);
        loadCrnphiIni(rows, crnphiMode::Rows, tools.text());
        if (rows.listCount() >= 2)
            rows.setListIndex(1);
        return;
    }
    const int row = rows.listIndex();
    if (row < 0)
        return;
    if (row == 0) {
        // The header: both count rates from the log, the porosities to be typed.
        for (auto& box : m_ncr)
            box.setText({});
        return;
    }
    CountRateRow fields;
    splitCountRateRow(rows.text(), fields);
    m_ncr[0].setText(fields.highCountRate);
    m_ncr[1].setText(fields.lowCountRate);
    m_ncr[2].setText(fields.highPorosity);
    m_ncr[3].setText(fields.lowPorosity);
}

void FunctionDialog::ncr_Change(int index)
{
    platform::TextBox& box = m_ncr[std::size_t(index)];
    if (index < 2 && box.text().empty()) {
        // An empty count rate is taken from the log when the file is processed; the change this
        // makes stores it.
        box.setText(std::string(fromLogText));
        return;
    }
    const bool fromLog = platform::equalsNoCase(box.text(), fromLogText);
    m_state.crPoroValues[std::size_t(index)] = fromLog ? 0.0f : static_cast<float>(platform::leadingNumber(box.text()));
    saveCrPoro();
}

void FunctionDialog::saveCrPoro()
{
    core::saveSetting(m_services.settings, core::key::crPoro, crPoroText(m_state.crPoroValues));
}

void FunctionDialog::but1_Click()
{
    if (!m_services.curveRanges)
        return;
    const std::string name = m_fNamT.text();
    // A copy of the slot's path: reading a wrapped file through a copy of its own must not move
    // the slot onto that copy.
    const std::string path = m_state.fileInfo[0].filePath;
    std::vector<CurveRange> curves;
    if (!m_services.curveRanges(path, curves)) {
        m_services.dialogs.msgBox("Error doing Statistics listing",
                                  platform::MsgStyle::OkOnly + platform::MsgStyle::Critical, "Error");
        return;
    }
    for (const CurveRange& curve : curves) {
        if (platform::equalsNoCase(curve.mnemonic, name)) {
            m_ncr[1].setText(platform::formatMask(curve.minimum, "0.0000"));
            m_ncr[0].setText(platform::formatMask(curve.maximum, "0.0000"));
            return;
        }
    }
}

} // namespace corvalet::functions

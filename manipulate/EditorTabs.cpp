// The user's side of three tabs whose procedures live in their own files: the section-order grid
// ord (core/SectionGrid.h), the inclinometry grid trd with its buttons (Inclinometry.h) and the
// conversion grid grd with its buttons, channel-count box and header template (ConversionGrid.h).
#include "core/FileUtils.h"
#include "core/SectionGrid.h"
#include "core/SettingsKeys.h"
#include "core/TextUtils.h"
#include "manipulate/Editor.h"
#include "platform/FileDialogs.h"
#include "platform/Text.h"

#include <string>

namespace corvalet::manipulate {

namespace {

constexpr int kDigitsOnly = 8; // filterKeyAscii mode: a channel count is a whole number
constexpr int kAutoDelimiter = 3;
constexpr int kCtrlC = 67;
constexpr int kCtrlV = 86;

} // namespace

void Editor::connectTabEvents()
{
    m_surveyUnitOption.setCaptions({"Feet", "Metres"});
    m_surveyUnitOption.setValue(0);
    m_delimiterOption.setCaptions({"Space", "Tab", "Comma", "Auto"});
    m_delimiterOption.setValue(kAutoDelimiter);
    m_asciiFileButton.setCaption("&File");
    m_asciiClipboardButton.setCaption("&ClipBoard");
    m_headerTemplateButton.setCaption("...");
    m_tvdBut[tvdButton::Import].setCaption("&Open Survey File...");
    m_tvdBut[tvdButton::Compute].setCaption("Compute TVD");
    m_tvdBut[tvdButton::Paste].setCaption("Paste &Survey");

    for (platform::Connection& link : core::connectSectionGrid(m_sectionOrderGrid, m_services.dialogs))
        m_connections.push_back(std::move(link));

    m_connections.push_back(m_asciiFileButton.click.connect([this] { but_Click(4); }));
    m_connections.push_back(m_asciiClipboardButton.click.connect([this] { but_Click(5); }));
    m_connections.push_back(m_headerTemplateButton.click.connect([this] { chooseHeaderTemplate(); }));
    m_connections.push_back(m_channelCountBox.keyPress.connect([this](int& key) {
        if (key == platform::keys::Enter) {
            ConversionTab tab = conversionTab();
            nChanTKeyPress(tab, key);
        } else {
            key = core::filterKeyAscii(key, kDigitsOnly);
        }
    }));

    for (int i = 0; i < int(m_tvdBut.size()); ++i)
        m_connections.push_back(m_tvdBut[std::size_t(i)].click.connect([this, i] { tvdBut_Click(i); }));
    m_connections.push_back(m_surveyGrid.keyDown.connect([this](int& key, int shift) { onTrdKeyDown(key, shift); }));
    // The letter over the depth columns changes with the option; what is drawn is labelled anew.
    m_connections.push_back(m_surveyUnitOption.click.connect([this](int) { surveyChanged.send(); }));
}

void Editor::followLoadedDepthUnit()
{
    const std::string unit = loadedDepthUnit(m_state);
    if (unit.empty())
        return;
    // A survey already entered keeps the unit its numbers were given in.
    if (!surveyEntered(m_surveyGrid))
        m_surveyUnitOption.setValue(unit == "M" ? 1 : 0);
    // So does a conversion grid that holds a table, or a depth unit the user typed.
    const std::string& grdUnit = m_conversionGrid.text(kGrdUnitRow, kGrdDepthCol);
    if (m_conversionGrid.rows() <= kGrdFirstSampleRow &&
        (platform::equalsNoCase(grdUnit, "M") || platform::equalsNoCase(grdUnit, "FT")))
        m_conversionGrid.setText(kGrdUnitRow, kGrdDepthCol, grdDepthUnit(m_state, m_state));
}

void Editor::but_Click(int index)
{
    ConversionTab tab = conversionTab();
    if (index == 4)
        loadAsciiFileButton(tab, m_delimiterOption.value());
    else if (index == 5)
        pasteClipboardToGrid(tab);
    else
        return;
    allowStuff(true);
}

void Editor::chooseHeaderTemplate()
{
    std::string extension = "las";
    std::string folder =
        m_headerTemplateBox.text().empty() ? m_state.sourceFolder : core::folderOfPath(m_headerTemplateBox.text());
    const std::string path =
        platform::getFileName(m_services.dialogs, platform::FileMode::OpenLas, extension, "Header Template LAS File",
                              folder, {}, &m_services.eventPump, quiet());
    if (!path.empty())
        m_headerTemplateBox.setText(path);
}

void Editor::tvdBut_Click(int index)
{
    switch (index) {
    case tvdButton::Import: {
        std::string extension = "txt";
        std::string folder = m_tvdFile.empty() ? m_state.sourceFolder : core::folderOfPath(m_tvdFile);
        const std::string path = platform::getFileName(m_services.dialogs, platform::FileMode::OpenTyped, extension,
                                                       "Open Inclinometry File", folder,
                                                       core::fileNameOfPath(m_tvdFile), &m_services.eventPump, quiet());
        if (path.empty())
            return;
        const core::Result result = readTVDFile(m_inclinometry, path);
        if (!result.message.empty()) {
            // Not read at all: the table is as it was.
            m_services.dialogs.msgBox(result.message, platform::MsgStyle::Critical, "Inclinometry File Not Read");
            return;
        }
        if (result.ok()) {
            m_tvdFile = path;
            core::saveSetting(m_services.settings, core::key::tvdFile, m_tvdFile);
        }
        break;
    }
    case tvdButton::Compute:
        buildTVDTable(m_inclinometry);
        break;
    case tvdButton::Paste:
        pasteSurveyFromClipboard(m_inclinometry, m_services.clipboard);
        break;
    default:
        return;
    }
    surveyChanged.send();
}

void Editor::onTrdKeyDown(int& key, int shift)
{
    if ((shift & platform::keys::CtrlFlag) == 0)
        return;
    if (key == kCtrlC) {
        key = 0;
        m_services.clipboard.setText(m_surveyGrid.clip());
    } else if (key == kCtrlV) {
        // A survey pasted into the table is read as a survey (blanks or tabs between values, any
        // line end) and reaches tvdTable at once.
        key = 0;
        tvdBut_Click(tvdButton::Paste);
    }
}

} // namespace corvalet::manipulate

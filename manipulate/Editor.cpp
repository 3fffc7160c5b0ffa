// The editor window's frame: what the window lays out when it opens and clears when it closes,
// the tabs, the deferred load, the load into the next free slot through which other windows load
// files, and the column widths of the file grids.
#include "manipulate/Editor.h"

#include "core/SectionGrid.h"
#include "core/SettingsKeys.h"
#include "functions/CurveFunctionTable.h"
#include "manipulate/HeaderGrids.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Text.h"

#include <algorithm>
#include <string>

namespace corvalet::manipulate {

namespace {

constexpr int kDeferredLoadMs = 100;
constexpr int kDefaultColumnTwips = 600;
// Room beside a column's widest text, as "Fit" gives it.
constexpr int kColumnSpareTwips = 100;

constexpr std::array<const char*, 7> kTabCaptions{
    "Fi&les/Channels", "&Visualization", "New File &Properties", "~&Parameters", "~Other", "&Make LAS From...", "TVD"};
constexpr std::array<const char*, 5> kSlotGridLabels{"Mnem", "Unit", "Value", "Desc", "Index"};

// The tools the editor serves while it is open.
constexpr std::array<std::string_view, 6> kToolsEnabledOnLoad{"ID_Process",    "ID_SAVE",         "ID_SpliceEM",
                                                              "ID_OpenFilter", "ID_SaveAsFilter", "ID_EditLAS"};
constexpr std::array<std::string_view, 8> kToolsDisabledOnUnload{"ID_Process",      "ID_SAVE",       "ID_SpliceEM",
                                                                 "ID_OpenFilter",   "ID_AddChannel", "ID_DeleteChannel",
                                                                 "ID_SaveAsFilter", "ID_EditLAS"};

} // namespace

Editor::Editor(core::AppState& state, EditorServices services)
    : platform::Window("mmm", kEditorCaption), m_state(state), m_services(std::move(services))
{
    addControl(m_tabb);
    for (platform::Grid& grid : m_srd)
        addControl(grid);
    addControl(m_settingsGrid);
    addControl(m_filterGrid);
    addControl(m_sectionOrderGrid);
    addControl(m_wellGrid);
    for (platform::Grid& grid : m_parameterGrids)
        addControl(grid);
    addControl(m_conversionGrid);
    for (platform::Label& label : m_depthLabels)
        addControl(label);
    for (platform::ComboBox& box : m_depthLimitBoxes)
        addControl(box);
    for (platform::ComboBox& box : m_parameterLists)
        addControl(box);
    addControl(m_otherSectionText);
    addControl(m_headerTemplateBox);
    addControl(m_channelCountBox);
    addControl(m_deferredLoadTimer);
    addControl(m_editLasButton);
    for (platform::Button& button : m_filBut)
        addControl(button);
    addControl(m_coverageArea);
    addControl(m_asciiFileButton);
    addControl(m_asciiClipboardButton);
    addControl(m_headerTemplateButton);
    addControl(m_delimiterOption);
    addControl(m_surveyGrid);
    addControl(m_surveyUnitOption);
    for (platform::Button& button : m_tvdBut)
        addControl(button);
    for (int i = 0; i < grdButton::Count; ++i)
        addControl(m_grdRows.button(i));

    m_tabb.setCaptions({kTabCaptions.begin(), kTabCaptions.end()});
    m_deferredLoadTimer.setEnabled(false);
    // The input grids show what the files hold; they are never typed into or pasted over.
    for (int k = 0; k < kInputSlotCount; ++k)
        m_srd[std::size_t(k)].setEditable(false);
    m_pop2[popupItem::All].setCaption("&All");
    m_pop2[popupItem::None].setCaption("&None");
    const std::array<const char*, 6> pop3{"&Add Channel",          "&Delete Channel", "-", "Delete &File", "-",
                                          "View As Log (Plotvane)"};
    for (std::size_t i = 0; i < pop3.size(); ++i)
        m_pop3[i].setCaption(pop3[i]);
    m_pop3[2].setEnabled(false);
    m_pop3[4].setEnabled(false);
    m_pop4[popupItem::FillEmptyValue].setCaption("Fill Empty VALUE");
    m_pop4[popupItem::FillEmptyDesc].setCaption("Fill Empty DESC");
    m_filBut[filterButton::Apply].setCaption("Apply Filter Now");
    m_filBut[filterButton::Remove].setCaption("Remove Filter");
    connectEvents();
}

Editor::~Editor() = default;

ConversionTab Editor::conversionTab()
{
    return ConversionTab{m_conversionGrid,     m_channelCountBox,    m_state,           m_services.dialogs,
                         m_services.clipboard, m_services.eventPump, m_services.pointer};
}

void Editor::connectEvents()
{
    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(unload.connect([this] { onUnload(); }));
    m_connections.push_back(m_tabb.click.connect([this] { onTab(); }));
    m_connections.push_back(m_deferredLoadTimer.tick.connect([this] { onTimer(); }));
    for (int i = 0; i < int(m_depthLimitBoxes.size()); ++i)
        m_connections.push_back(
            m_depthLimitBoxes[std::size_t(i)].keyPress.connect([this, i](int& key) { onDepthBoxKey(i, key); }));
    connectSettingsEvents();
    connectChannelEvents();
    connectFilterEvents();
    connectTabEvents();
}

void Editor::setTool(std::string_view id, bool on)
{
    if (m_services.setToolEnabled)
        m_services.setToolEnabled(id, on);
}

void Editor::onLoad()
{
    m_state.mmmOpen = true;
    if (m_services.initForm)
        m_services.initForm(*this);

    m_otherSectionText.setFont(m_state.fixedFontName.empty() ? std::string("Courier New") : m_state.fixedFontName,
                               m_otherSectionText.fontSize(), m_otherSectionText.fontBold());
    if (m_services.applyGridFonts)
        m_services.applyGridFonts(*this);
    m_tabb.setCurrentTab(editorTab::Files);

    // A window opened again starts as empty as the first time: closing it freed every slot.
    m_coverage = {};
    m_otherSectionText.setText({});
    m_srd[4].clearAll();
    m_srd[4].setCols(1);
    m_srd[4].setRows(kChannelGridRows);
    // The slots' rows are there before any file: their "..." buttons load the first one.
    labelChannelRows();
    // The header grids name their columns before any file fills them.
    for (platform::Grid& parg : m_parameterGrids)
        resetToHeading(parg);
    resetToHeading(m_wellGrid);
    m_wellGrid.setRows(2);
    for (int k = 0; k < kInputSlotCount; ++k) {
        platform::Grid& grid = m_srd[std::size_t(k)];
        grid.clearAll();
        grid.setCols(2);
        grid.setRows(kSlotGridRows);
        const platform::Color color = slotColor(m_state, k);
        for (int i : {2 * k, 2 * k + 1}) {
            m_depthLabels[std::size_t(i)].setBackColor(color);
            m_depthLimitBoxes[std::size_t(i)].setBackColor(color);
        }
        grid.setBackColor(color);
        for (int r = 1; r <= int(kSlotGridLabels.size()); ++r)
            grid.setText(r, 0, kSlotGridLabels[std::size_t(r - 1)]);
    }

    // "<none>" comes first, so that the chosen entry less one is the function number.
    m_functionChoiceList = std::string(kNoFunction);
    for (const functions::CurveFunction& function : functions::funTable())
        m_functionChoiceList += "|" + std::string(function.caption);

    fillPrd(m_settingsGrid, m_state, m_services.settings);

    for (std::string_view id : kToolsEnabledOnLoad)
        setTool(id, true);

    m_deferredLoadTimer.setInterval(kDeferredLoadMs);
    m_deferredLoadTimer.setEnabled(!quiet());

    core::setupSectionGrid(m_state, m_sectionOrderGrid);
    setupFrd();
    // The survey outlives the window: it is kept in tvdTable for the whole run.
    fillTVDGrid(m_inclinometry);
    // The conversion grid shows its header rows before anything is imported into it.
    ConversionTab conversion = conversionTab();
    setupChannelGrid(conversion);

    m_tvdFile = core::readSetting(m_services.settings, core::key::tvdFile);
    m_services.eventPump.doEvents();
}

void Editor::onUnload()
{
    for (auto& curves : m_state.curveInfo)
        curves.assign(1, core::CurveInfoRec{});
    for (int k = 0; k < kInputSlotCount; ++k) {
        m_state.fileInfo[std::size_t(k)].filePath.clear();
        m_loaded[std::size_t(k)].clear();
    }
    m_state.mmmOpen = false;
    m_deferredLoadTimer.setEnabled(false);
    for (std::string_view id : kToolsDisabledOnUnload)
        setTool(id, false);
}

void Editor::onTimer()
{
    // One shot: the file chosen in the file browser, once the window is on screen.
    m_deferredLoadTimer.setEnabled(false);
    m_state.fileInfo[0].filePath = m_state.currentLASFile;
    Open4Files(0);
}

bool Editor::loadIntoNextFreeSlot(const std::string& path)
{
    syncFreedSlots();
    const int slot = lowestFreeSlot();
    if (slot < 0)
        return false;
    if (!loadSlot(slot, path))
        return false;
    // A filter that cannot be applied is told by openFilter and kept as its last result; the file
    // is loaded all the same.
    if (filterDueOnLoad())
        static_cast<void>(openFilter());
    return true;
}

bool Editor::filterDueOnLoad() const
{
    return m_filterGrid.checkState(1, 0) == platform::CheckState::Checked &&
           !platform::trimBlanks(m_filterGrid.text(1, 1)).empty();
}

void Editor::onTab()
{
    switch (m_tabb.currentTab()) {
    case editorTab::Visualization:
        m_services.eventPump.doEvents();
        drawVisual();
        break;
    case editorTab::MakeLas:
        // A LAS file loaded in a slot is the natural header template for a conversion.
        if (m_services.fileListPattern && platform::equalsNoCase(m_services.fileListPattern(), "*.las") &&
            m_headerTemplateBox.text().empty()) {
            for (int k = 0; k < kInputSlotCount; ++k) {
                if (slotUsed(k)) {
                    m_headerTemplateBox.setText(m_state.fileInfo[std::size_t(k)].filePath);
                    break;
                }
            }
        }
        break;
    default:
        break;
    }
}

void Editor::fitChannelColumns()
{
    const int width = m_state.gridColWidth;
    // The width is the least a column gets: one whose texts need more is as wide as they are, up
    // to half the window, so that a long description never hides the columns beside it. "Fit"
    // sizes every column, the labels too, to its texts alone.
    const int widest = std::max(width, this->width() / 2);
    for (platform::Grid& grid : m_srd) {
        const platform::RedrawPause pause(grid);
        if (width == platform::Grid::kFitWidth) {
            grid.autoSizeCols(0, grid.cols() - 1, kColumnSpareTwips);
        } else {
            for (int c = 1; c < grid.cols(); ++c) {
                grid.autoSizeCols(c, c, kColumnSpareTwips);
                grid.setColWidth(c, std::clamp(grid.colWidth(c), width, widest));
            }
        }
    }
}

void Editor::setGridColWid(int width)
{
    // A column of no width would vanish from sight.
    if (width != platform::Grid::kFitWidth && width <= 0)
        width = kDefaultColumnTwips;
    m_state.gridColWidth = width;
    fitChannelColumns();
    core::saveSetting(m_services.settings, core::key::gridFontWidth, std::to_string(m_state.gridColWidth));
}

} // namespace corvalet::manipulate

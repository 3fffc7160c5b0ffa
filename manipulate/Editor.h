#pragma once
// The Manipulate/Combine editor window "mmm": four input slots, each with its file grid srd(k) and
// parameter grid parameterGrid(k); the new-file channel grid srd(4); the new file's settings
// (settingsGrid), the filter grid, the section order and the ~Well grid; the ~Other text, the
// depth boxes of the slots and the coverage picture; the conversion and TVD tabs. Loading a slot
// (Open4Files) analyses its file once and rebuilds everything derived from the set of inputs. The
// combine run reads the grids by row and column (SettingsGrid.h, ChannelGrid.h, HeaderGrids.h) and
// takes its channels from outputChannels().
//
// The procedures are split by concern: Editor.cpp (window frame, tabs, next free slot, column widths),
// EditorLoad.cpp (slots and loading), EditorSettings.cpp (settings grid events), EditorHeaders.cpp
// (~Well and ~Parameter grids), EditorChannels.cpp and EditorChoices.cpp (srd(4)), EditorFilters.cpp
// (filter grid), EditorFilterFile.cpp (applying and removing a filter), SpliceGuess.cpp (pairing the
// inputs), EditorTabs.cpp (the buttons and grid events of the section-order, TVD and conversion tabs).
#include "core/AppState.h"
#include "core/Result.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/ConversionGrid.h"
#include "manipulate/ConversionRows.h"
#include "manipulate/Inclinometry.h"
#include "manipulate/InputSlots.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Grid.h"
#include "platform/Settings.h"
#include "platform/Signal.h"
#include "platform/Window.h"
#include "platform/WindowHost.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::platform {
class LineReader;
}

namespace corvalet::manipulate {

inline constexpr const char* kEditorCaption = "Manipulate/Combine";

// The pages of tabb.
namespace editorTab {
inline constexpr int Files = 0;
inline constexpr int Visualization = 1;
inline constexpr int Properties = 2;
inline constexpr int Parameters = 3;
inline constexpr int Other = 4;
inline constexpr int MakeLas = 5;
inline constexpr int Tvd = 6;
} // namespace editorTab

// Columns of the filter grid frd; its settings stand in row 1.
namespace frdCol {
inline constexpr int ApplyWhenProcessing = 0; // check box: apply the filter before each file is processed
inline constexpr int FilterFile = 1;          // the filter file's path
inline constexpr int UseCurve = 2;
inline constexpr int UseParameter = 3;
} // namespace frdCol
inline constexpr int kFrdSettingsRow = 1;

// Texts of the editor's own messages.
inline constexpr const char* kUnixTerminationTitle = "Unix Termination! ";
inline constexpr const char* kLoadRefusedTitle = "File Not Loaded";
inline constexpr const char* kSpecifyFileTitle = "Specify File to Load";
inline constexpr const char* kFilterRefusedTitle = "Filter Not Applied";
inline constexpr const char* kFilterLookupTitle = "Filter Look-up";
inline constexpr const char* kOpenFilterTitle = "Open Filter File";
inline constexpr const char* kCurvesNotSplicedTitle = "Curves Kept Apart";
inline constexpr const char* kConfirmFilterTitle = "Please Confirm";
inline constexpr const char* kConfirmFilterText =
    "Are you sure you want to apply this filter to the currently loaded file(s)?";
inline constexpr const char* kConfirmRemoveFilterText =
    "are you sure you want to remove the filter? All current file settings will be lost. ";
// The titles of the settings and parameter tabs while their contents come from a filter.
inline constexpr const char* kSettingsFromFilterCaption = "Settings (from Filter)";
inline constexpr const char* kParametersFromFilterCaption = "~Parameters (from Filter)";

// The filter buttons filBut(0) and filBut(1).
namespace filterButton {
inline constexpr int Apply = 0;  // "Apply Filter Now"
inline constexpr int Remove = 1; // "Remove Filter"
} // namespace filterButton

// The buttons of the TVD tab, tvdBut(index).
namespace tvdButton {
inline constexpr int Import = 0;  // reads an inclinometry file into trd
inline constexpr int Compute = 1; // "Compute TVD"
inline constexpr int Paste = 2;   // puts a survey from the clipboard into trd
} // namespace tvdButton

// The cell data of row 0 of a channel that a filter's function request made; applying the filter
// again replaces such channels instead of adding them once more.
inline constexpr std::string_view kFilterChannel = "Filter";

// Items of the channel grid's pop-up menus; separators have the caption "-".
namespace popupItem {
inline constexpr int All = 0, None = 1;                                                // pop2
inline constexpr int AddChannel = 0, DeleteChannel = 1, DeleteFile = 3, ViewAsLog = 5; // pop3
inline constexpr int FillEmptyValue = 0, FillEmptyDesc = 1;                            // pop4
} // namespace popupItem

// The curve-function dialog as the editor asks for it. The editor puts the channel's request
// record into state.funRecord ("" for none) and runs the dialog for the channel in `column` of
// srd(4); OK leaves the new record in state.funRecord, Cancel sets it to "".
class FunctionDialogHost {
public:
    virtual ~FunctionDialogHost() = default;
    virtual void runFunctionDialog(int column) = 0;
};

// What the editor reaches the program around it through. The references must outlive the editor;
// an empty hook or a null pointer means the service is not there (then the editor goes without:
// no tools are switched, the function dialog answers Cancel, "View As Log" stays disabled).
struct EditorServices {
    platform::Settings& settings;
    platform::Dialogs& dialogs;
    platform::PointerDisplay& pointer;
    platform::EventPump& eventPump;
    platform::Clipboard& clipboard;
    FunctionDialogHost* functionDialog = nullptr;
    // The main window's tools by identifier ("ID_Process"): Enabled, and the State of a toggle.
    std::function<void(std::string_view id, bool enabled)> setToolEnabled{};
    std::function<int(std::string_view id)> toolState{};
    std::function<void(std::string_view id, int state)> setToolState{};
    // The common set-up of a child window on load (placement in the main window, the shared
    // font on every control) and the shared grid font on its grids.
    std::function<void(platform::Window&)> initForm{};
    std::function<void(platform::Window&)> applyGridFonts{};
    // The pattern of the main window's file list ("*.las" while it lists LAS files).
    std::function<std::string()> fileListPattern{};
    // Shows a LAS file in the outside log viewer.
    std::function<void(const std::string& path)> viewAsLog{};
};

struct FilterFile;

// Why a file did not load into a slot.
enum class LoadRefusal {
    None,
    Missing,
    Unreadable,
    Empty,
    Binary,
    NotLasName,
    NotLas,
    NoData,
    RepairDeclined,
    Utf16Text
};

class Editor final : public platform::Window {
public:
    Editor(core::AppState& state, EditorServices services);
    ~Editor() override;

    // --- controls. Each keeps its old identifier as its string id (in quotes below), by which
    // the views and the filter files may still find it.
    [[nodiscard]] platform::TabControl& tabb() { return m_tabb; }
    // srd(0..3) the input grids, srd(4) the new-file channel grid.
    [[nodiscard]] platform::Grid& srd(int index) { return m_srd[std::size_t(index)]; }
    // "prd": the new file's settings (range, step, NULL, format, depth unit, TVD; SettingsGrid.h).
    [[nodiscard]] platform::Grid& settingsGrid() { return m_settingsGrid; }
    // "frd": the filter file and what of it applies (frdCol).
    [[nodiscard]] platform::Grid& filterGrid() { return m_filterGrid; }
    // "ord": the order of the new file's sections.
    [[nodiscard]] platform::Grid& sectionOrderGrid() { return m_sectionOrderGrid; }
    // "wrd": the ~Well items of the new file, from input slot 0.
    [[nodiscard]] platform::Grid& wellGrid() { return m_wellGrid; }
    // "parg"(k): the ~Parameter items of input slot k.
    [[nodiscard]] platform::Grid& parameterGrid(int slot) { return m_parameterGrids[std::size_t(slot)]; }
    // "grd": the conversion tab's table of channels and samples (ConversionGrid.h).
    [[nodiscard]] platform::Grid& conversionGrid() { return m_conversionGrid; }
    // "dLab": depthLabel(2k), depthLabel(2k+1) slot k's low and high depth; depthLabel(8),
    // depthLabel(9) the overall range.
    [[nodiscard]] platform::Label& depthLabel(int index) { return m_depthLabels[std::size_t(index)]; }
    // "fsL": depthLimitBox(2k), depthLimitBox(2k+1) slot k's depth limits; Enter snaps a typed
    // depth to the slot's step.
    [[nodiscard]] platform::ComboBox& depthLimitBox(int index) { return m_depthLimitBoxes[std::size_t(index)]; }
    // "parLst": the two lists of the first input's ~Parameter mnemonics.
    [[nodiscard]] platform::ComboBox& parameterList(int index) { return m_parameterLists[std::size_t(index)]; }
    // "OText": the ~Other section of the input loaded last (the header file), which the new file
    // carries.
    [[nodiscard]] platform::TextBox& otherSectionText() { return m_otherSectionText; }
    // "hTxt": the LAS file whose header the conversion tab writes.
    [[nodiscard]] platform::TextBox& headerTemplateBox() { return m_headerTemplateBox; }
    // "nChanT": the conversion tab's "Set number of Channels" box.
    [[nodiscard]] platform::TextBox& channelCountBox() { return m_channelCountBox; }
    // "Timer1": the one-shot deferred load after the window opened; the view fires it.
    [[nodiscard]] platform::Timer& deferredLoadTimer() { return m_deferredLoadTimer; }
    // "but"(8): the "edit LAS" button that allowStuff enables.
    [[nodiscard]] platform::Button& editLasButton() { return m_editLasButton; }
    // filBut(filterButton::Apply) "Apply Filter Now", filBut(filterButton::Remove) "Remove Filter".
    [[nodiscard]] platform::Button& filBut(int index) { return m_filBut[std::size_t(index)]; }
    // "pic": the coverage picture's control; it asks the view to repaint when coverage() changed.
    [[nodiscard]] platform::Control& coverageArea() { return m_coverageArea; }
    [[nodiscard]] const CoveragePicture& coverage() const { return m_coverage; }
    // Pop-up menus of srd(4); popupRequested("pop2" / "pop3" / "pop4") asks the view to show one
    // at the mouse.
    [[nodiscard]] platform::Button& pop2(int item) { return m_pop2[std::size_t(item)]; }
    [[nodiscard]] platform::Button& pop3(int item) { return m_pop3[std::size_t(item)]; }
    [[nodiscard]] platform::Button& pop4(int item) { return m_pop4[std::size_t(item)]; }
    platform::Signal<const std::string&> popupRequested;
    // The conversion tab's controls and services, for its own procedures.
    [[nodiscard]] ConversionTab conversionTab();
    // "but"(4) "&File" and "but"(5) "&ClipBoard" of the conversion tab, which read an ASCII table;
    // "hTxtBut" the "..." beside the header template box; "dlmOpt" the delimiter of "&File": Space,
    // Tab, Comma, Auto.
    [[nodiscard]] platform::Button& asciiFileButton() { return m_asciiFileButton; }
    [[nodiscard]] platform::Button& asciiClipboardButton() { return m_asciiClipboardButton; }
    [[nodiscard]] platform::Button& headerTemplateButton() { return m_headerTemplateButton; }
    [[nodiscard]] platform::OptionGroup& delimiterOption() { return m_delimiterOption; }
    // The row commands of the conversion grid: its buttons (grdButton), its Delete key and menu.
    [[nodiscard]] ConversionRows& grdRows() { return m_grdRows; }
    // The TVD tab: the inclinometry survey grid ("trd"), the feet/metres option ("uopt") and the
    // buttons of tvdButton.
    [[nodiscard]] platform::Grid& surveyGrid() { return m_surveyGrid; }
    [[nodiscard]] platform::OptionGroup& surveyUnitOption() { return m_surveyUnitOption; }
    [[nodiscard]] platform::Button& tvdBut(int index) { return m_tvdBut[std::size_t(index)]; }
    [[nodiscard]] InclinometryTab& inclinometryTab() { return m_inclinometry; }
    // Sent when the survey on the TVD tab was computed, imported, pasted or changed its unit, so
    // that what is drawn from it is drawn again.
    platform::Signal<> surveyChanged;

    // --- window state
    [[nodiscard]] const std::string& functionChoiceList() const { return m_functionChoiceList; }
    [[nodiscard]] const std::string& tvdFile() const { return m_tvdFile; }
    // Why the last load into a slot did not happen (None after a load).
    [[nodiscard]] LoadRefusal lastRefusal() const { return m_lastRefusal; }
    [[nodiscard]] const core::AppState& state() const { return m_state; }

    // --- slots and loading (EditorLoad.cpp)
    // Loads the file named by the slot's path (a free slot takes currentLASFile, unless quiet)
    // and rebuilds everything derived from the inputs. A file that cannot load leaves the slot
    // with the file it held.
    void Open4Files(int slot);
    // Loads `path` into the slot; true when it loaded. The one road of every load.
    bool loadSlot(int slot, const std::string& path);
    // Loads `path` into the lowest free slot (a slot whose path a caller emptied counts as free)
    // and then applies the filter when filterDueOnLoad(); true when it loaded. With all four
    // slots in use nothing is loaded. lastRefusal() and lastFilterResult() tell the rest.
    bool loadIntoNextFreeSlot(const std::string& path);
    // Frees the slot and rebuilds from the files that remain.
    void freeSlot(int slot);
    // The lowest slot without a file; -1 when all four hold one.
    [[nodiscard]] int lowestFreeSlot() const;
    // Asks for a LAS file ("Specify File to Load", starting in the folder of the slot's file, or
    // of currentLASFile for a free slot) and loads it into the slot; a cancelled dialog changes
    // nothing.
    void chooseSlotFile(int slot);
    // Whether a double-click on this cell of srd(4) asks for the slot's file: the label of a
    // slot's File row, and every cell of the File row of a free slot.
    [[nodiscard]] bool fileRowOffersDialog(int row, int col) const;
    // Analyses the file open in `in` into the slot's records (file record with the header it
    // holds, curves, unit factors); false, with the slot's records unchanged, when it has no ~A
    // section or cannot be read.
    bool openLasForCombine(const std::string& path, int slot, platform::LineReader& in);
    void setCombineDefaults(int slot);
    void showInputFileInfo(int slot, int total, int colOffset);
    void drawVisual();
    void allowStuff(bool enable);
    // Width of the file grids' channel columns in twips; -1 fits every column to its contents.
    void setGridColWid(int width);
    // Whether the filter is due after a load into the next free slot: "Apply when Processing?"
    // checked and a filter file named.
    [[nodiscard]] bool filterDueOnLoad() const;

    // --- filters (EditorFilterFile.cpp)
    // Applies the filter file state.filterFile to prd, ord, srd(4) (with the ~Curve box of frd
    // checked), the parameter grids (with the ~Parameter box checked) and wrd. The whole filter is
    // read and checked first: a filter that cannot be applied changes nothing and says why in one
    // message (on standard error in quiet mode), which the result carries too. Applying a filter
    // twice gives the grids of applying it once.
    core::Result openFilter();
    // The result of the last openFilter, also of one that ran after a load into the next free slot.
    [[nodiscard]] const core::Result& lastFilterResult() const { return m_lastFilterResult; }
    // Whether the grids hold a filter's settings (until the inputs are reloaded).
    [[nodiscard]] bool filterApplied() const { return m_filterApplied; }
    // Lets the user choose the filter file ("Open Filter File"); true when one was chosen. The
    // choice is kept as the setting "filFile".
    bool doOpenFilter();
    void autoSizeFRD();
    // "Apply Filter Now" and "Remove Filter", each after its question.
    void filBut_Click(int index);

    // --- buttons of the conversion and TVD tabs (EditorTabs.cpp)
    // "&File" (4) loads the chosen ASCII file with the delimiter of dlmOpt, "&ClipBoard" (5)
    // pastes the clipboard; either then enables the editing of the new file (allowStuff).
    void but_Click(int index);
    // Lets the user choose the LAS file whose header the conversion writes; it goes into hTxt.
    void chooseHeaderTemplate();
    // Import asks for the inclinometry file (starting from the last one, the setting "tvdFile",
    // which it then keeps); Compute computes the TVD column; Paste puts the clipboard's survey
    // into trd from the current cell.
    void tvdBut_Click(int index);

    // --- splices (SpliceGuess.cpp)
    // Puts the curves of consecutive loaded inputs that have one name (the same mnemonic, or
    // mnemonics of one kind in the curve library) into one column, rebuilds the channel grid, and
    // splits each such channel's depths between its inputs at the middle of their overlap, so
    // that the new file has neither a gap nor a depth taken twice there.
    void spliceGuess();

    // --- the channel grid (EditorChannels.cpp)
    void fillNewGrid();
    void fillColDefaults(int col);
    void AddChannel();
    void DeleteChannel();
    void clearFunction(int col);
    // "<none>|" and the mnemonics of the slot's curves (the index curve left out); `units`
    // receives their units joined by "|".
    [[nodiscard]] std::string CurveString(int slot, std::string& units) const;
    // The channels of the new file (ChannelGrid.h), with prd's "Rename Duplicates?".
    [[nodiscard]] std::vector<OutputChannel> outputChannels() const;
    // Files dropped on srd(index): on srd(4) the slot of the row under the mouse, on srd(k) slot k.
    void srdOLEDragDrop(int index, int row, const std::vector<std::string>& paths);

private:
    // Editor.cpp
    void connectEvents();
    void onLoad();
    void onUnload();
    void onTab();
    void onTimer();
    void setTool(std::string_view id, bool on);
    [[nodiscard]] bool quiet() const { return m_state.quietMode; }

    // Sizes the channel columns of the file grids to their texts, with the width setting as the
    // least ("Fit": every column to its texts alone).
    void fitChannelColumns();

    // EditorLoad.cpp
    // The checks a file passes before it is loaded, read through `in`, which they open.
    LoadRefusal checkFile(const std::string& path, platform::LineReader& in);
    bool offerLineEndRepair(const std::string& path, platform::LineReader& in);
    void refuse(const std::string& path, LoadRefusal why);
    void rebuildFromInputs(int lastSlot);
    void syncFreedSlots();
    void onDepthBoxKey(int index, int& key);
    [[nodiscard]] bool slotUsed(int slot) const;
    [[nodiscard]] bool anySlotUsed() const;
    // The unit the depth range and the channels' intervals are given in (prd row 4's cell data),
    // and what a slot's own depths are divided by to be in it.
    [[nodiscard]] std::string runDepthUnit() const;
    [[nodiscard]] double slotDepthFactor(int slot) const;

    // EditorSettings.cpp
    void connectSettingsEvents();

    // EditorHeaders.cpp
    void refreshHeaderGrids();

    // EditorChannels.cpp
    void connectChannelEvents();
    // Column 0 of srd(4): the row labels and the slots' labels in their colours, the hidden rows.
    void labelChannelRows();
    void paintChannelColumn(int col);
    void renumberChannels();
    void srdBeforeEdit(int index, int row, int col, bool& cancel);
    void srdAfterEdit(int index, int row, int col);
    void srdChangeEdit(int index, int row, int col);
    void srdKeyPressEdit(int index, int row, int col, int& key);
    void srdKeyDown(int index, int& key, int shift);
    void srdDblClick(int index);
    void srdMouseDown(int index, int button, int row, int col);
    void srdMouseMove(int index, int row, int col);
    void srdCellButtonClick(int index, int row, int col);
    void functionRequest(int col);
    void feedingCurveChange(int row, int col);
    void storeFunctionRequest(int col, const std::string& record);
    [[nodiscard]] int popupSlot() const;
    void onPopup2(int item);
    void onPopup3(int item);
    void onPopup4(int item);

    // EditorTabs.cpp
    void connectTabEvents();
    // The TVD and conversion tabs take the depth unit of the loaded wells while they hold
    // nothing of the user's.
    void followLoadedDepthUnit();
    void onTrdKeyDown(int& key, int shift);

    // EditorFilters.cpp
    void setupFrd();
    void connectFilterEvents();
    void frdCellButtonClick(int row, int col);
    void prdCellButtonClick(int row, int col);

    // EditorFilterFile.cpp
    // A filter whose curves meet none of the loaded files' would leave the new file its depths
    // alone: refused before any grid changes.
    [[nodiscard]] core::Result checkFilterMeetsInputs(const FilterFile& filter) const;
    void applyFilter(const FilterFile& filter);
    void applyOutputSettings(const FilterFile& filter);
    void applyChannels(const FilterFile& filter);
    void applyHeaderItems(const FilterFile& filter);
    // Puts the answers of the grid's bracketed requests in place; what the user must hear of a
    // look-up (a table that cannot be read, a value no header line holds) goes into `notes`.
    void resolveBracketedValues(platform::Grid& grid, int slot, char section, std::vector<std::string>& notes);
    void removeFilter();
    // The grids no longer come from a filter: the format settings it changed are put back and the
    // tabs lose their "(from Filter)" titles.
    void forgetFilter();

    // SpliceGuess.cpp
    // A curve a splice does not join to the curve it was paired with, since its depths lie wholly
    // within that curve's: its column of its own in every grid.
    struct SeparatedCurve {
        int slot = 0;
        int column = 0;
        std::string mnemonic;
        int outerSlot = 0;
        std::string outerMnemonic;
    };
    void pairSlots(int upper, int lower);
    void dropEmptyInputColumns();
    std::vector<SeparatedCurve> separateNestedCurves();
    void nameSeparatedChannels(const std::vector<SeparatedCurve>& separated);
    void setSpliceDepths();

    core::AppState& m_state;
    EditorServices m_services;

    platform::TabControl m_tabb{"tabb"};
    std::array<platform::Grid, 5> m_srd{
        platform::Grid{6, 2, 1, 1, "srd", 0}, platform::Grid{6, 2, 1, 1, "srd", 1},
        platform::Grid{6, 2, 1, 1, "srd", 2}, platform::Grid{6, 2, 1, 1, "srd", 3},
        // The label column of srd(4) carries the slots' "..." buttons, so it is not a fixed column.
        platform::Grid{kChannelGridRows, 1, 1, 0, "srd", 4}};
    platform::Grid m_settingsGrid{2, 4, 1, 1, "prd"};
    platform::Grid m_filterGrid{2, 4, 1, 0, "frd"};
    platform::Grid m_sectionOrderGrid{3, 7, 1, 1, "ord"};
    platform::Grid m_wellGrid{2, 6, 1, 0, "wrd"};
    std::array<platform::Grid, 4> m_parameterGrids{
        platform::Grid{1, 6, 1, 0, "parg", 0}, platform::Grid{1, 6, 1, 0, "parg", 1},
        platform::Grid{1, 6, 1, 0, "parg", 2}, platform::Grid{1, 6, 1, 0, "parg", 3}};
    platform::Grid m_conversionGrid{4, 2, 1, 1, "grd"};
    std::array<platform::Label, 10> m_depthLabels{
        platform::Label{"dLab", 0}, platform::Label{"dLab", 1}, platform::Label{"dLab", 2}, platform::Label{"dLab", 3},
        platform::Label{"dLab", 4}, platform::Label{"dLab", 5}, platform::Label{"dLab", 6}, platform::Label{"dLab", 7},
        platform::Label{"dLab", 8}, platform::Label{"dLab", 9}};
    std::array<platform::ComboBox, 8> m_depthLimitBoxes{platform::ComboBox{"fsL", 0}, platform::ComboBox{"fsL", 1},
                                                        platform::ComboBox{"fsL", 2}, platform::ComboBox{"fsL", 3},
                                                        platform::ComboBox{"fsL", 4}, platform::ComboBox{"fsL", 5},
                                                        platform::ComboBox{"fsL", 6}, platform::ComboBox{"fsL", 7}};
    std::array<platform::ComboBox, 2> m_parameterLists{platform::ComboBox{"parLst", 0},
                                                       platform::ComboBox{"parLst", 1}};
    platform::TextBox m_otherSectionText{"OText"};
    platform::TextBox m_headerTemplateBox{"hTxt"};
    platform::TextBox m_channelCountBox{"nChanT"};
    platform::Timer m_deferredLoadTimer{"Timer1"};
    platform::Button m_editLasButton{"but", 8};
    std::array<platform::Button, 2> m_filBut{platform::Button{"filBut", 0}, platform::Button{"filBut", 1}};
    platform::Control m_coverageArea{"pic"};
    std::array<platform::Button, 2> m_pop2{platform::Button{"pop2", 0}, platform::Button{"pop2", 1}};
    std::array<platform::Button, 6> m_pop3{platform::Button{"pop3", 0}, platform::Button{"pop3", 1},
                                           platform::Button{"pop3", 2}, platform::Button{"pop3", 3},
                                           platform::Button{"pop3", 4}, platform::Button{"pop3", 5}};
    std::array<platform::Button, 2> m_pop4{platform::Button{"pop4", 0}, platform::Button{"pop4", 1}};
    platform::Button m_asciiFileButton{"but", 4};
    platform::Button m_asciiClipboardButton{"but", 5};
    platform::Button m_headerTemplateButton{"hTxtBut"};
    platform::OptionGroup m_delimiterOption{"dlmOpt"};
    ConversionRows m_grdRows{conversionTab()};
    platform::Grid m_surveyGrid{kTrdFixedRows + 1, kTrdCols, kTrdFixedRows, 1, "trd"};
    platform::OptionGroup m_surveyUnitOption{"uopt"};
    std::array<platform::Button, 3> m_tvdBut{platform::Button{"tvdBut", tvdButton::Import},
                                             platform::Button{"tvdBut", tvdButton::Compute},
                                             platform::Button{"tvdBut", tvdButton::Paste}};
    InclinometryTab m_inclinometry{m_surveyGrid, m_surveyUnitOption, m_state, m_services.dialogs};
    InclinometryEvents m_trdEvents{m_inclinometry};

    std::string m_functionChoiceList;
    std::string m_tvdFile;
    CoveragePicture m_coverage;
    // The file each slot holds as far as the editor loaded it; a slot whose load is refused
    // goes back to it.
    std::array<std::string, kInputSlotCount> m_loaded;
    LoadRefusal m_lastRefusal = LoadRefusal::None;
    std::string m_lastScanProblem; // why the analysis refused the last file, for the message
    bool m_inFunctionRequest = false;
    core::Result m_lastFilterResult;
    bool m_filterApplied = false;
    // dotPos, valuePos, colonPos, colonPlusPos, dataWidth, dataDecimals before a filter set them.
    std::optional<std::array<int, 6>> m_formatBeforeFilter;
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::manipulate

#pragma once
// The curve-function dialog "func": the modal window in which the user attaches one of the
// curve functions of funTable to one channel of the new file. One list of functions, the input
// curve and the new name above a tab control whose six pages hold the parameter boxes; choosing a
// function picks the page, sets the prompts and fills in the defaults; OK builds the request
// record (FunctionRecord.h) into state.funRecord, Cancel leaves "" there. The list, the pages,
// the prompts, the defaults and the proposed name come from the functions' rows of funTable
// (CurveFunctionTable.h); what a page does with its boxes follows the function's parameter kind.
//
// Every control is a platform control model that the view binds to by name. A box's prompt is
// its Tag, which the view draws beside the box. As in any form, code that sets a control's value
// runs that control's handler at once: choosing a function in code runs funLst_Click, choosing
// NEUTCR2PORO selects a tool and a casing row, and each count-rate box that changes stores the
// calibration ("CRPORO").
//
// The procedures are split by concern: FunctionDialog.cpp (controls, choosing a function, the
// matrix lists, the Math formula, OK and Cancel), FunctionDialogReload.cpp (fillFunStuff),
// FunctionDialogNeutron.cpp (the Neutron page), FunctionDialogRun.cpp (one modal run).
#include "core/AppState.h"
#include "core/Result.h"
#include "functions/FunctionRecord.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/Signal.h"
#include "platform/Window.h"
#include "platform/WindowHost.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace corvalet::functions {

inline constexpr const char* functionDialogCaption = "Functions";

// The key-filter modes (core::filterKeyAscii) of the dialog's boxes.
namespace funcKeyMode {
inline constexpr int fNamT = 7;       // letters and digits
inline constexpr int conTL = 11;      // anything but ":", "." and blank
inline constexpr int matr = 0;        // digits and "."
inline constexpr int parT = 0;        // digits and "."
inline constexpr int fT = 1;          // digits, "." and "-"
inline constexpr int aveT = 8;        // digits
inline constexpr int linlogScale = 1; // linlogT(0), linlogT(1)
inline constexpr int linlogTrack = 0; // linlogT(2), linlogT(3)
inline constexpr int countRate = 1;   // ncr(0), ncr(1)
inline constexpr int porosity = 0;    // ncr(2), ncr(3)
} // namespace funcKeyMode

// What the dialog is told of the channel it opens for, as the editor's channel grid holds it.
struct FunctionDialogChannels {
    // The name under which each channel of the new file is offered as an input curve (the input
    // item's mnemonic), in column order; entry c - 1 stands for output channel c.
    std::vector<std::string> names;
    // The texts of the channel's four "Curve" rows (input slots 1 to 4): a curve number or "0".
    std::array<std::string, 4> curveRows;
    // The entry chosen in the channel's Function cell: 0 for "<none>", k + 1 for function k.
    int chosenEntry = 0;
};

// A curve's range in a LAS file, for "Get CR Min/Max Now!".
struct CurveRange {
    std::string mnemonic;
    double minimum = 0;
    double maximum = 0;
    double samples = 0; // non-NULL samples
};
// The ranges of the curves of a LAS file over its whole data, in curve order; a failure when the
// file can not be analysed.
using CurveRangeReader = std::function<core::Result(const std::string& path, std::vector<CurveRange>& curves)>;

struct FunctionDialogServices {
    platform::Settings& settings;
    platform::Dialogs& dialogs;
    // crnphi.ini; missing or "": the tool lists stay hidden.
    std::string countRateToolFile{};
    // The statistics behind "Get CR Min/Max Now!"; without it the button is disabled.
    CurveRangeReader curveRanges{};
};

class FunctionDialog final : public platform::Window {
public:
    // `host` unloads the dialog when OK or Cancel is pressed (none: the buttons only answer).
    FunctionDialog(core::AppState& state, FunctionDialogServices services, FunctionDialogChannels channels,
                   platform::WindowHost* host = nullptr);
    ~FunctionDialog() override;

    // --- controls, by the names the view binds to
    [[nodiscard]] platform::ComboBox& funLst() { return m_funLst; }
    [[nodiscard]] platform::ComboBox& fNamT() { return m_fNamT; }
    [[nodiscard]] platform::ComboBox& conTL() { return m_conTL; }
    [[nodiscard]] platform::TabControl& tabb() { return m_tabb; }
    // 0 Matrix In, 1 Matrix Out: a list that is always open with an edit field above it.
    [[nodiscard]] platform::ComboBox& matr(int i) { return m_matr[std::size_t(i)]; }
    [[nodiscard]] platform::TextBox& parT(int i) { return m_parT[std::size_t(i)]; }
    [[nodiscard]] platform::TextBox& fT(int i) { return m_fT[std::size_t(i)]; }
    // mflab(0) mflab(1) mflab(2): the Math formula, with mflab(1) the raised exponent; mflab(5)
    // the line under it.
    [[nodiscard]] platform::Label& mflab(int i) { return m_mflab[i == 5 ? 3 : std::size_t(i)]; }
    [[nodiscard]] platform::ListBox& ttLst(int i) { return m_ttLst[std::size_t(i)]; }
    [[nodiscard]] platform::Button& but1() { return m_but1; }
    [[nodiscard]] platform::TextBox& topT() { return m_topT; }
    // 0 high count rate, 1 low count rate, 2 high porosity, 3 low porosity.
    [[nodiscard]] platform::TextBox& ncr(int i) { return m_ncr[std::size_t(i)]; }
    // Option 0 the weighted smoothing, option 1 the plain average.
    [[nodiscard]] platform::OptionGroup& funOpt() { return m_funOpt; }
    [[nodiscard]] platform::TextBox& aveT() { return m_aveT; }
    [[nodiscard]] platform::CheckBox& llChk() { return m_llChk; }
    [[nodiscard]] platform::TextBox& linlogT(int i) { return m_linlogT[std::size_t(i)]; }
    [[nodiscard]] platform::Label& funLab(int i) { return m_funLab[std::size_t(i)]; }
    // but(1) "&Ok", but(0) "&Cancel".
    [[nodiscard]] platform::Button& but(int i) { return m_but[std::size_t(i)]; }

    // --- public methods
    // The request record the boxes make; "" when refused (its message shown) or when the boxes
    // make none.
    std::string AddFunToList();
    // Prepares the dialog for the channel: the lists, the stored calibration, the input curves,
    // the function chosen in the grid and, when funRecord holds a request for that function, the
    // request's own values. Run by the load handler.
    void fillFunStuff();
    // The Math formula with the first four characters of the input curve's name.
    void updateMFLab();
    // Refills both matrix lists from matrixValues.
    void showMatrixValues();
    // Fills `list` from the count-rate tool file (crnphiMode); false when it can not be read.
    bool loadCrnphiIni(platform::ListBox& list, int mode, const std::string& tool);

    // Whether the dialog was closed by one of its buttons.
    [[nodiscard]] bool answered() const { return m_answered; }
    [[nodiscard]] const core::AppState& state() const { return m_state; }

private:
    void connectEvents();
    void onLoad();
    void onUnload();
    void funLst_Click();
    void fNamT_Click();
    void funOpt_Click();
    void matr_Click(int index);
    void matr_KeyPress(int index, int& key);
    void but_Click(int index);
    void setPageDefaults(const CurveFunction& function);
    void setMatrixDefaults(bool onlyWhenUnselected);
    void reloadRequest();
    [[nodiscard]] FunctionRequestInput requestInput() const;
    [[nodiscard]] double densityFactor() const;
    [[nodiscard]] double sonicFactor() const;

    // FunctionDialogNeutron.cpp
    void connectNeutronEvents();
    void openNeutronPage();
    void ttLst_Click(int index);
    void ncr_Change(int index);
    void but1_Click();
    void saveCrPoro();

    core::AppState& m_state;
    FunctionDialogServices m_services;
    FunctionDialogChannels m_channels;
    platform::WindowHost* m_host;
    bool m_answered = false;
    // The mineral each matrix list last stood for (list index), for a value typed into it.
    std::array<int, 2> m_pickedRock{-1, -1};

    platform::ComboBox m_funLst{"funLst"};
    platform::ComboBox m_fNamT{"fNamT"};
    platform::ComboBox m_conTL{"conTL"};
    platform::TabControl m_tabb{"tabb"};
    std::array<platform::ComboBox, 2> m_matr{platform::ComboBox{"matr", 0}, platform::ComboBox{"matr", 1}};
    std::array<platform::TextBox, 2> m_parT{platform::TextBox{"parT", 0}, platform::TextBox{"parT", 1}};
    std::array<platform::TextBox, 4> m_fT{platform::TextBox{"fT", 0}, platform::TextBox{"fT", 1},
                                          platform::TextBox{"fT", 2}, platform::TextBox{"fT", 3}};
    std::array<platform::Label, 4> m_mflab{platform::Label{"mflab", 0}, platform::Label{"mflab", 1},
                                           platform::Label{"mflab", 2}, platform::Label{"mflab", 5}};
    std::array<platform::ListBox, 2> m_ttLst{platform::ListBox{"ttLst", 0}, platform::ListBox{"ttLst", 1}};
    platform::Button m_but1{"but1"};
    platform::TextBox m_topT{"topT"};
    std::array<platform::TextBox, 4> m_ncr{platform::TextBox{"ncr", 0}, platform::TextBox{"ncr", 1},
                                           platform::TextBox{"ncr", 2}, platform::TextBox{"ncr", 3}};
    platform::OptionGroup m_funOpt{"funOpt"};
    platform::TextBox m_aveT{"aveT"};
    platform::CheckBox m_llChk{"llChk"};
    std::array<platform::TextBox, 4> m_linlogT{platform::TextBox{"linlogT", 0}, platform::TextBox{"linlogT", 1},
                                               platform::TextBox{"linlogT", 2}, platform::TextBox{"linlogT", 3}};
    std::array<platform::Label, 6> m_funLab{platform::Label{"funLab", 0}, platform::Label{"funLab", 1},
                                            platform::Label{"funLab", 2}, platform::Label{"funLab", 3},
                                            platform::Label{"funLab", 4}, platform::Label{"funLab", 5}};
    std::array<platform::Button, 2> m_but{platform::Button{"but", 0}, platform::Button{"but", 1}};

    std::vector<platform::Connection> m_connections;
};

// How each fresh dialog is shown: `host` runs it modally; a view layer makes its view when it
// opens and forgets the dialog once it has closed.
struct FunctionDialogPresenter {
    platform::WindowHost* host = nullptr;
    std::function<void(FunctionDialog&)> opening{};
    std::function<void(FunctionDialog&)> closed{};
};

// Shows each fresh dialog in `host` by its window name "func" (a view layer gives the host the
// view of that name) and has the host let go of it once it has closed.
[[nodiscard]] FunctionDialogPresenter hostedPresenter(platform::WindowHost& host);

// Runs one dialog for the channel, with state.funRecord as the request to reload; afterwards
// state.funRecord holds the new record, or "" when the dialog was cancelled or closed without OK.
// Without a host the dialog is not shown and the answer is "".
void runFunctionDialog(core::AppState& state, const FunctionDialogServices& services,
                       const FunctionDialogPresenter& presenter, FunctionDialogChannels channels);

} // namespace corvalet::functions

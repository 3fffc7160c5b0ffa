// The window frame of the curve-function dialog: its controls, choosing a function (the page,
// the prompts and the defaults), the matrix lists, the Math formula, OK and Cancel.
#include "functions/FunctionDialog.h"

#include "core/SettingsKeys.h"
#include "core/TextUtils.h"
#include "core/WindowHelpers.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace corvalet::functions {

namespace {

using platform::formatMask;
using platform::leadingNumber;
using platform::trimBlanks;

// The dialog's size in twips: room for the Neutron page's two lists side by side.
constexpr int kWidth = 10200;
constexpr int kHeight = 6900;

// The rock a matrix list entry names before its ":" ("Sand: 2.650" is sand); -1 for none.
int rockOfEntry(std::string_view text)
{
    // The name before the colon is trimmed and compared case-insensitively, so "lime : 2.71" gives
    // 1. The indices 0, 1, 2 follow the Sand, Lime, Dolo order in which showMatrixValues lists the
    // rocks.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return -1;
    const std::string_view name = trimBlanks(text.substr(0, colon));
    constexpr std::array<std::string_view, 3> rocks{"Sand", "Lime", "Dolo"};
    for (std::size_t i = 0; i < rocks.size(); ++i)
        if (platform::equalsNoCase(name, rocks[i]))
            return int(i);
    return -1;
}

} // namespace

// Sets only the fixed captions, tags, tooltips and starting texts, registers every control with
// the window, and then wires the events. Fonts, placement and the fillFunStuff step wait for the
// load event.
FunctionDialog::FunctionDialog(core::AppState& state, FunctionDialogServices services, FunctionDialogChannels channels,
                               platform::WindowHost* host)
    : platform::Window("func", functionDialogCaption), m_state(state), m_services(std::move(services)),
      m_channels(std::move(channels)), m_host(host)
{
    // Placed at the origin for now; onLoad centres it once the host's work area is known.
    move(0, 0, kWidth, kHeight);

    m_funLst.setStyle(2);
    m_funLst.setTag("Select Pre-Built Functions");
    m_funLst.setToolTipText("Select function to apply");
    m_fNamT.setTag("Input Channel Name");
    m_fNamT.setToolTipText("select channel to function");
    m_conTL.setTag("New Name");
    m_conTL.setToolTipText("New functioned channel name");
    // The captions follow funcPage's numbers, Matrix 0 through LinLog 5, so
    // setCurrentTab(function.page) opens the matching page.
    m_tabb.setCaptions({"Matrix", "P/d", "General", "Neutron", "Average", "Lin/Log"});

    // Index 0 is Matrix In and index 1 is Matrix Out. matr_Click, matr_KeyPress and
    // showMatrixValues all rely on this order.
    const std::array<const char*, 2> matrixPrompts{"Matrix In", "Matrix Out"};
    const std::array<const char*, 2> matrixTips{"Select input matrix", "Select functioned matrix"};
    for (std::size_t i = 0; i < 2; ++i) {
        m_matr[i].setStyle(1);
        m_matr[i].setTag(matrixPrompts[i]);
        m_matr[i].setToolTipText(matrixTips[i]);
    }
    m_parT[0].setTag("Matrix Value");
    m_parT[1].setTag("Fluid Value");

    const std::array<const char*, 4> coefficientPrompts{"A =", "B =", "C =", "N ="};
    // A=1, B=0, C=0, N=1 are also the values that setPageDefaults puts back whenever a
    // Coefficients function is chosen.
    const std::array<const char*, 4> coefficientTexts{"1", "0", "0", "1"};
    for (std::size_t i = 0; i < 4; ++i) {
        m_fT[i].setTag(coefficientPrompts[i]);
        m_fT[i].setText(coefficientTexts[i]);
    }
    // The DPHI wording is only a starting caption; updateMFLab replaces it with the input
    // channel's first four characters.
    mflab(0).setCaption("New Channel = (A x DPHI)^");
    mflab(1).setCaption("N");
    mflab(2).setCaption("(B x DPHI) + C");
    mflab(5).setCaption("where...");

    // Option 0 is weighted smoothing and option 1 is the plain average; requestInput treats a
    // value of 0 as weightedAverage.
    m_funOpt.setCaptions({"Apply optical Smoothing (1, 0.5, 0.5)", "Average over n points"});
    m_aveT.setText("3");
    m_llChk.setCaption("Logarithmic?");
    const std::array<const char*, 4> scalePrompts{"New Left Scale", "New Right Scale", "Old Left Track",
                                                  "Old Right Track"};
    // Choosing a Scale function overwrites these prompts and texts with the ones in
    // setPageDefaults.
    const std::array<const char*, 4> scaleTexts{".2", "2000", "3.25", "8.24"};
    for (std::size_t i = 0; i < 4; ++i) {
        m_linlogT[i].setTag(scalePrompts[i]);
        m_linlogT[i].setText(scaleTexts[i]);
    }
    m_funLab[2].setCaption("Set the co-efficients for the math equation. ");
    // Index 1 is OK and index 0 is Cancel; but_Click tells them apart by this index.
    m_but[1].setCaption("&Ok");
    m_but[0].setCaption("&Cancel");

    // The Neutron page (FunctionDialogNeutron.cpp).
    m_ttLst[0].setTag("Select Tool Type");
    m_ttLst[0].setToolTipText("Select Tool Type");
    m_ttLst[1].setTag("Select Casing Size");
    m_ttLst[1].setToolTipText("Select Casing Size / Count Rate Conversions");
    const std::array<const char*, 4> ncrPrompts{"High CR", "Low CR", "High Poro ->", "Low Poro ->"};
    const std::array<const char*, 4> ncrTips{"High Count Rate- Match to low Porosity",
                                             "Low Count Rate. Match to high porosity", "High Porosity. (>0)",
                                             "Low Porosity (>0)"};
    for (std::size_t i = 0; i < 4; ++i) {
        m_ncr[i].setTag(ncrPrompts[i]);
        m_ncr[i].setToolTipText(ncrTips[i]);
    }
    m_but1.setCaption("Get CR Min/Max Now!");
    m_but1.setToolTipText("Get min/max from file now.");
    // The button is enabled only when a curve-range service was supplied.
    m_but1.setEnabled(bool(m_services.curveRanges));
    m_topT.setTag("Use Top Named:");
    m_topT.setToolTipText("min/max over this top only");

    for (platform::Control* c : std::initializer_list<platform::Control*>{&m_funLst, &m_fNamT, &m_conTL, &m_tabb})
        addControl(*c);
    for (auto& c : m_matr)
        addControl(c);
    for (auto& c : m_parT)
        addControl(c);
    for (auto& c : m_fT)
        addControl(c);
    for (auto& c : m_mflab)
        addControl(c);
    for (auto& c : m_ttLst)
        addControl(c);
    addControl(m_but1);
    addControl(m_topT);
    for (auto& c : m_ncr)
        addControl(c);
    addControl(m_funOpt);
    addControl(m_aveT);
    addControl(m_llChk);
    for (auto& c : m_linlogT)
        addControl(c);
    for (auto& c : m_funLab)
        addControl(c);
    for (auto& c : m_but)
        addControl(c);

    // The general handlers are wired first, then the Neutron page's own.
    connectEvents();
    connectNeutronEvents();
}

FunctionDialog::~FunctionDialog() = default;

void FunctionDialog::connectEvents()
{
    auto& c = m_connections;
    // keyFilter makes a handler that rewrites each pressed key through filterKeyAscii using the
    // box's mode. selectAll captures a member box by reference, and that box lives as long as the
    // dialog.
    auto keyFilter = [](int mode) { return [mode](int& key) { key = core::filterKeyAscii(key, mode); }; };
    auto selectAll = [](platform::TextBox& box) { return [&box] { core::selectAllText(box); }; };

    c.push_back(load.connect([this] { onLoad(); }));
    c.push_back(unload.connect([this] { onUnload(); }));
    c.push_back(m_funLst.click.connect([this] { funLst_Click(); }));
    c.push_back(m_fNamT.click.connect([this] { fNamT_Click(); }));
    c.push_back(m_fNamT.keyPress.connect(keyFilter(funcKeyMode::fNamT)));
    c.push_back(m_conTL.keyPress.connect(keyFilter(funcKeyMode::conTL)));
    for (auto& box : m_fT)
        c.push_back(box.keyPress.connect(keyFilter(funcKeyMode::fT)));
    for (auto& box : m_parT) {
        c.push_back(box.keyPress.connect(keyFilter(funcKeyMode::parT)));
        c.push_back(box.gotFocus.connect(selectAll(box)));
    }
    c.push_back(m_aveT.keyPress.connect(keyFilter(funcKeyMode::aveT)));
    c.push_back(m_aveT.gotFocus.connect(selectAll(m_aveT)));
    for (std::size_t i = 0; i < 4; ++i) {
        // Boxes 0 and 1 hold the scale's ends and boxes 2 and 3 the track's edges, so each pair
        // gets its own key filter.
        c.push_back(
            m_linlogT[i].keyPress.connect(keyFilter(i < 2 ? funcKeyMode::linlogScale : funcKeyMode::linlogTrack)));
        c.push_back(m_linlogT[i].gotFocus.connect(selectAll(m_linlogT[i])));
    }
    c.push_back(m_funOpt.click.connect([this](int) { funOpt_Click(); }));
    for (int i = 0; i < 2; ++i) {
        // i is captured by value, so each handler knows which list or button fired.
        c.push_back(m_matr[std::size_t(i)].click.connect([this, i] { matr_Click(i); }));
        c.push_back(m_matr[std::size_t(i)].keyPress.connect([this, i](int& key) { matr_KeyPress(i, key); }));
        c.push_back(m_but[std::size_t(i)].click.connect([this, i] { but_Click(i); }));
    }
    // The count-rate engine takes "From_Log" rates over the interval of this top.
    c.push_back(m_topT.change.connect([this] { m_state.countRateTopName = std::string(trimBlanks(m_topT.text())); }));
}

void FunctionDialog::onLoad()
{
    core::FontSettings font;
    // The UI font settings override FontSettings' defaults only where set (a name that is not
    // empty, a size above 0); bold is always taken from the state.
    if (!m_state.uiFontName.empty())
        font.name = m_state.uiFontName;
    if (m_state.uiFontSize > 0)
        font.size = m_state.uiFontSize;
    font.bold = m_state.uiFontBold;
    core::applyFontToControls(*this, font);
    // The casing rows are columns of numbers under their header line.
    const std::string fixed = m_state.fixedFontName.empty() ? std::string("Courier New") : m_state.fixedFontName;
    for (auto& list : m_ttLst)
        list.setFont(fixed, font.size, false);
    if (m_host) {
        const platform::Size area = m_host->workArea();
        // Centred in the host's work area and clamped at 0, so a dialog larger than the area
        // starts at its top-left. For example, an area 20000 wide and a width of 10200 give x =
        // 4900.
        move(std::max(0, (area.width - width()) / 2), std::max(0, (area.height - height()) / 2), width(), height());
    }
    // The box shows the top that "From_Log" count rates are taken over.
    m_topT.setText(m_state.countRateTopName);
    fillFunStuff();
}

void FunctionDialog::onUnload()
{
    // Closed by its frame rather than a button: as Cancel.
    if (!m_answered)
        m_state.funRecord.clear();
}

double FunctionDialog::densityFactor() const
{
    // A factor of zero or below reads as 1, so the defaults show the stored kg/m3 values instead
    // of zeros.
    return m_state.densityUnit.factor > 0 ? m_state.densityUnit.factor : 1.0;
}

double FunctionDialog::sonicFactor() const
{
    // As with density: a sonic factor that is not positive counts as 1.
    return m_state.sonicUnit.factor > 0 ? m_state.sonicUnit.factor : 1.0;
}

// --------------------------------------------------------------- choosing a function

void FunctionDialog::funLst_Click()
{
    const int k = m_funLst.listIndex();
    const CurveFunction* function = curveFunction(k);
    // An index outside funTable, such as -1 when nothing is selected, changes nothing, not even
    // the saved setting.
    if (!function)
        return;
    // The chosen index is saved under funLstIndex in the settings.
    core::saveSetting(m_services.settings, core::key::funLstIndex, platform::numberText(k));

    // The library's other mnemonics of the same kind as the function's default one; clearing the
    // list also empties the box.
    m_conTL.clear();
    m_conTL.setText({});
    std::vector<std::string> sameKind;
    core::curvesOfSameKind(m_state, std::string(function->mnemonic), sameKind);
    // Entry 0 of what curvesOfSameKind fills is left out of the New Name list.
    for (std::size_t i = 1; i < sameKind.size(); ++i)
        m_conTL.addItem(sameKind[i]);

    // A function whose page is None hides the whole tab control.
    m_tabb.setVisible(function->page != funcPage::None);
    setPageDefaults(*function);
    // The page headings name the function whose parameters the pages now hold.
    for (auto& label : m_funLab)
        label.setCaption(m_funLst.text());
    m_tabb.requestRedraw();
}

void FunctionDialog::setMatrixDefaults(bool onlyWhenUnselected)
{
    for (auto& list : m_matr)
        if (!onlyWhenUnselected || list.listIndex() < 0)
            list.setListIndex(0);
}

void FunctionDialog::setPageDefaults(const CurveFunction& function)
{
    if (function.page != funcPage::None)
        m_tabb.setCurrentTab(function.page);
    // Unset leaves the New Name box empty, as funLst_Click cleared it just before; InputCurve
    // copies the input channel box.
    switch (function.newName) {
    case NewName::Mnemonic:
        m_conTL.setText(std::string(function.mnemonic));
        break;
    case NewName::Text:
        m_conTL.setText(std::string(function.proposedName));
        break;
    case NewName::InputCurve:
        m_conTL.setText(m_fNamT.text());
        break;
    case NewName::Unset:
        break;
    }

    // The P/d page's two boxes: their prompts (a density or slowness with the unit shown), then
    // their starting values.
    const FunctionParameters kind = function.parameters;
    const bool density = kind == FunctionParameters::Density;
    const bool slowness = kind == FunctionParameters::Slowness;
    const std::string unit = density ? m_state.densityUnit.unit : slowness ? m_state.sonicUnit.unit : std::string();
    for (std::size_t i = 0; i < 2; ++i)
        if (!function.prompts[i].empty())
            m_parT[i].setTag(std::string(function.prompts[i]) + unit);

    switch (kind) {
    case FunctionParameters::Density:
        // Sandstone and fresh water (2650 and 1000 kg/m3) in the unit shown.
        m_parT[0].setText(formatMask(2650 * densityFactor(), "0.00"));
        m_parT[1].setText(formatMask(1000 * densityFactor(), "0.00"));
        break;
    case FunctionParameters::Slowness:
        // The sandstone matrix's slowness and fresh water's (189 us/ft) in the unit shown.
        m_parT[0].setText(formatMask(m_state.matrixValues[10] * sonicFactor(), "0.00"));
        m_parT[1].setText(formatMask(189 * sonicFactor(), "0.00"));
        break;
    case FunctionParameters::Limits:
    case FunctionParameters::Replacement:
        m_parT[0].setText(std::string(function.defaults[0]));
        m_parT[1].setText(std::string(function.defaults[1]));
        break;
    case FunctionParameters::DensityMatrix:
    case FunctionParameters::NeutronMatrix:
        // Only a list that has no selection gets its first entry; a rock already chosen stays.
        setMatrixDefaults(true);
        break;
    case FunctionParameters::CountRates:
        openNeutronPage();
        break;
    case FunctionParameters::Coefficients:
        // The formula labels are refreshed with the current input channel before the four
        // coefficient boxes return to 1, 0, 0, 1.
        updateMFLab();
        m_fT[0].setText("1");
        m_fT[1].setText("0");
        m_fT[2].setText("0");
        m_fT[3].setText("1");
        break;
    case FunctionParameters::Averaging:
        // The option's own handler sets "3" on the way.
        m_funOpt.setValue(0);
        // Set after setValue, so "1" replaces the "3" that the option's handler writes.
        m_aveT.setText("1");
        break;
    case FunctionParameters::Scale: {
        // These prompts and texts replace the constructor's, including a right track of 5.75
        // instead of 8.24.
        const std::array<const char*, 4> prompts{"Left Scale", "Right Scale", "Left Track (in)", "Right Track (in)"};
        const std::array<const char*, 4> texts{"0.2", "2000", "3.25", "5.75"};
        for (std::size_t i = 0; i < 4; ++i) {
            m_linlogT[i].setTag(prompts[i]);
            m_linlogT[i].setText(texts[i]);
        }
        break;
    }
    case FunctionParameters::None:
    case FunctionParameters::CurvePair:
        break;
    }
    // Applied last, so it forces Matrix In's first entry even when setMatrixDefaults kept an
    // earlier choice.
    if (function.selectsFirstMatrixIn)
        m_matr[0].setListIndex(0);
}

void FunctionDialog::fNamT_Click()
{
    // Picking an input channel proposes its name as the new name and puts it into the Math formula
    // labels.
    m_conTL.setText(m_fNamT.text());
    updateMFLab();
}

void FunctionDialog::funOpt_Click()
{
    // Each switch of the averaging option resets the point count to 3.
    m_aveT.setText("3");
}

// --------------------------------------------------------------- the Math formula

void FunctionDialog::updateMFLab()
{
    // substr clamps, so a name shorter than four characters is used whole.
    const std::string s = m_fNamT.text().substr(0, 4);
    const std::string fixed = m_state.fixedFontName.empty() ? std::string("Courier New") : m_state.fixedFontName;
    // Labels 0 to 2 get the fixed font at size 10 so the formula's parts line up.
    for (int i = 0; i < 3; ++i)
        mflab(i).setFont(fixed, 10, false);
    mflab(0).setCaption("New Channel =  (A x " + s + ")^");
    mflab(2).setCaption(" + (B x " + s + ") + C");
}

// --------------------------------------------------------------- the matrix lists

void FunctionDialog::showMatrixValues()
{
    constexpr std::array<const char*, 3> rocks{"Sand: ", "Lime: ", "Dolo: "};
    for (std::size_t list = 0; list < 2; ++list) {
        // Matrix In lists matrixValues 4 to 6 and Matrix Out lists 7 to 9, in Sand, Lime, Dolo
        // order. Each entry reads like "Sand: 2.650", the form that rockOfEntry and matr_Click
        // parse back.
        const std::size_t first = list == 0 ? 4 : 7;
        m_matr[list].clear();
        for (std::size_t r = 0; r < 3; ++r)
            m_matr[list].addItem(rocks[r] + formatMask(m_state.matrixValues[first + r], "0.000"));
    }
}

void FunctionDialog::matr_Click(int index)
{
    platform::ComboBox& list = m_matr[std::size_t(index)];
    const int i = list.listIndex();
    // A click with no selection changes nothing.
    if (i < 0)
        return;
    const std::string& entry = list.list(i);
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos)
        return;
    const std::string rock(trimBlanks(std::string_view(entry).substr(0, colon)));
    // The text after the colon goes through leadingNumber; "Lime: 2.710" picked in Matrix In
    // stores 2.71 at matrixValues[5].
    const float value = static_cast<float>(leadingNumber(trimBlanks(std::string_view(entry).substr(colon + 1))));
    if (index == 1) {
        list.setTag("Matrix Out: " + rock);
        m_state.matrixValues[std::size_t(i) + 7] = value;
    } else {
        list.setTag("Matrix In:  " + rock);
        m_state.matrixValues[std::size_t(i) + 4] = value;
    }
    // Remembered so that a typed value that names no rock goes to this rock in matr_KeyPress.
    m_pickedRock[std::size_t(index)] = i;
}

void FunctionDialog::matr_KeyPress(int index, int& key)
{
    key = core::filterKeyAscii(key, funcKeyMode::matr);
    // Only Enter (13) commits a typed value; other keys are just filtered. The Enter is then
    // zeroed so it goes no further.
    if (key != 13)
        return;
    key = 0;
    platform::ComboBox& list = m_matr[std::size_t(index)];
    std::string_view text = list.text();
    // The value is the number after the rock's name, or the whole text when it names none; it
    // belongs to the rock the text names, else to the rock last picked in this list.
    int rock = rockOfEntry(text);
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos)
        text = trimBlanks(text.substr(colon + 1));
    // For example, typing "2.68" in Matrix Out after picking Dolo (index 2) stores it at
    // matrixValues[9]. If no rock is named and none was ever picked, the text is ignored.
    if (rock < 0)
        rock = m_pickedRock[std::size_t(index)];
    if (rock < 0)
        return;
    m_state.matrixValues[std::size_t(rock) + (index == 0 ? 4 : 7)] = static_cast<float>(leadingNumber(text));
    // The lists are made anew; each keeps the rock it had, so the request still names both.
    platform::ComboBox& other = m_matr[std::size_t(1 - index)];
    const int otherRock = other.listIndex();
    showMatrixValues();
    list.setListIndex(rock);
    other.setListIndex(otherRock);
}

// --------------------------------------------------------------- OK and Cancel

FunctionRequestInput FunctionDialog::requestInput() const
{
    FunctionRequestInput in;
    in.function = m_funLst.listIndex();
    in.inputCurveIndex = m_fNamT.listIndex();
    in.inputCurveText = m_fNamT.text();
    in.newMnemonic = m_conTL.text();
    for (std::size_t i = 0; i < 2; ++i) {
        in.parT[i] = m_parT[i].text();
        in.matrixIndex[i] = m_matr[i].listIndex();
        in.matrixEntry[i] = m_matr[i].list(m_matr[i].listIndex());
    }
    for (std::size_t i = 0; i < 4; ++i) {
        in.ncr[i] = m_ncr[i].text();
        in.fT[i] = m_fT[i].text();
        in.linlogT[i] = m_linlogT[i].text();
    }
    // Option 0 means weighted smoothing; a check value of 1 means a logarithmic scale.
    in.weightedAverage = m_funOpt.value() == 0;
    in.aveT = m_aveT.text();
    in.logScale = m_llChk.value() == 1;
    return in;
}

std::string FunctionDialog::AddFunToList()
{
    // Only the record is kept from buildFunctionRequest's result; it uses the state's density and
    // sonic units.
    return buildFunctionRequest(requestInput(), m_state.densityUnit, m_state.sonicUnit, m_services.dialogs).record;
}

void FunctionDialog::but_Click(int index)
{
    // OK stores the built record and Cancel stores an empty one. m_answered is set so that
    // onUnload does not then clear OK's record.
    m_state.funRecord = index == 1 ? AddFunToList() : std::string();
    m_answered = true;
    // Without a host, the dialog is not unloaded here.
    if (m_host)
        m_host->unload(*this);
}

} // namespace corvalet::functions

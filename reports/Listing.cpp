#include "reports/Listing.h"

#include "core/FileUtils.h"
#include "core/HeaderWriter.h"
#include "core/LasHeader.h"
#include "core/SectionReaders.h"
#include "core/SettingsKeys.h"
#include "core/Table.h"
#include "core/TextUtils.h"
#include "platform/FileDialogs.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace corvalet::reports {

using namespace platform;

namespace {

constexpr int kPriceRoomTwips = 900;
constexpr int kSeparatorTwips = 240;

double cellNumber(const Grid& grid, int row, int col)
{
    return leadingNumber(grid.text(row, col));
}

bool isCanada(const core::UnitSettings& units)
{
    return equalsNoCase(trimBlanks(units.country), "Canada");
}

} // namespace

// ---- chart

ChartPicture chartPicture(const Grid& vrd)
{
    ChartPicture p;
    p.scaleLeft = -1;
    p.scaleWidth = vrd.cols();
    if (vrd.cols() < 2)
        return p;
    double minDepth = 100000;
    double maxDepth = -100000;
    for (int c = 1; c < vrd.cols(); ++c) {
        minDepth = std::min(minDepth, cellNumber(vrd, vrdRow::strt, c));
        maxDepth = std::max(maxDepth, cellNumber(vrd, vrdRow::stop, c));
    }
    p.scaleTop = minDepth - 100;
    p.scaleHeight = static_cast<double>(roundHalfEven((maxDepth - minDepth) / 100)) * 100 + 200;
    for (int c = 1; c < vrd.cols(); ++c) {
        const Color fill = vrd.backColor(vrdRow::run, c);
        p.bars.push_back({c, c - 0.75, c - 0.25, cellNumber(vrd, vrdRow::strt, c), cellNumber(vrd, vrdRow::stop, c),
                          fill == kDefaultColor ? Color(0) : fill});
    }
    p.tickStep = std::fabs(p.scaleHeight) > 2000 ? 1000 : 100;
    const auto step = static_cast<std::int64_t>(p.tickStep);
    const std::int64_t first = intFloor(p.scaleTop / p.tickStep) * step - step;
    const std::int64_t last = intFloor((p.scaleTop + p.scaleHeight) / p.tickStep) * step + step;
    for (std::int64_t y = first; y <= last; y += step)
        p.ticks.push_back({static_cast<double>(y), " " + std::to_string(y)});
    return p;
}

// ---- window

Listing::Listing(core::AppState& state, Settings& settings, Dialogs& dialogs, Clipboard* clipboard, EventPump* pump,
                 ListingHooks hooks)
    : Window("list", listCaption), m_state(state), m_settings(settings), m_dialogs(dialogs), m_clipboard(clipboard),
      m_pump(pump), m_hooks(std::move(hooks))
{
    tabb.setCaptions({"Results", "Visualization"});
    fwChk.setCaption("Fit width");
    sChk.setCaption("Auto-sort by Run");
    addControl(tabb);
    addControl(ord);
    addControl(srd);
    addControl(vrd);
    addControl(pic);
    addControl(fwChk);
    addControl(sChk);
    // The statistics are the listing's results: read and copied, never typed over.
    srd.setEditable(false);
    // Before anything is charted the grid names what each of its rows will show.
    setVrdLabels();

    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(unload.connect([this] { onUnload(); }));
    m_connections.push_back(
        ord.beforeEdit.connect([this](int r, int c, bool& cancel) { onOrdBeforeEdit(r, c, cancel); }));
    m_connections.push_back(ord.keyPressEdit.connect([this](int r, int c, int& key) { onOrdKeyPress(r, c, key); }));
    m_connections.push_back(ord.afterEdit.connect([this](int r, int c) { onOrdAfterEdit(r, c); }));
    m_connections.push_back(srd.keyDown.connect([this](int& key, int shift) { onSrdKeyDown(key, shift); }));
    m_connections.push_back(srd.mouseMove.connect([this](int, int, int r, int c) { onSrdMouseMove(r, c); }));
    m_connections.push_back(
        vrd.beforeEdit.connect([this](int r, int c, bool& cancel) { onVrdBeforeEdit(r, c, cancel); }));
    m_connections.push_back(vrd.afterEdit.connect([this](int r, int c) { onVrdAfterEdit(r, c); }));
    // The label column stays where it is.
    m_connections.push_back(vrd.beforeMoveColumn.connect([](int col, int& position) {
        if (col < 1 || position < 1)
            position = col;
    }));
    m_connections.push_back(vrd.afterMoveColumn.connect([this](int, int) { drawListChart(); }));
    m_connections.push_back(fwChk.click.connect([this] { drawListChart(); }));
    m_connections.push_back(sChk.click.connect([this] {
        if (sChk.value() == 1)
            drawListChart();
    }));
}

void Listing::onLoad()
{
    m_state.listOpen = true;
    if (m_hooks.initForm)
        m_hooks.initForm(*this);
    tabb.setCurrentTab(0);
    m_pricePerCurveFoot = static_cast<float>(
        leadingNumber(core::readSetting(m_settings, core::key::pricePerCurveFoot, core::defaults::pricePerCurveFoot)));
    if (m_pricePerCurveFoot == 0)
        m_pricePerCurveFoot = 0.042f;
    m_minPrice =
        static_cast<float>(leadingNumber(core::readSetting(m_settings, core::key::minPrice, core::defaults::minPrice)));
    if (m_hooks.setJobTools)
        m_hooks.setJobTools(true);
    setUpSrd(2);
    buildOrd();
    if (m_hooks.applyGridFonts)
        m_hooks.applyGridFonts(*this);
}

void Listing::onUnload()
{
    // Closing the window stops a listing in progress; with no listing running nothing is left
    // behind for the next job to trip over.
    if (m_state.jobRunning)
        m_state.userCancelled = true;
    m_state.listOpen = false;
    if (m_pump)
        m_pump->doEvents();
}

void Listing::buildOrd()
{
    ord.setRedraw(false);
    ord.clearAll();
    ord.setRows(kOrdRows);
    ord.setCols(6);
    ord.setFixedRows(1);
    ord.setFixedCols(0);
    ord.setText(0, ordCol::label, "Statistics");
    ord.setBold(0, ordCol::label, true);
    ord.setText(0, ordCol::setting, "Settings");
    ord.setText(0, ordCol::priceLabel, "Pricing Details");
    ord.setBold(0, ordCol::priceLabel, true);
    ord.setText(0, ordCol::price, "Settings");

    static constexpr const char* options[] = {"Include Curve.Unit Listings",
                                              "Include Curve Footage Stats",
                                              "Include Non-Null Interval listings",
                                              "Include Min/Max/Ave Stats",
                                              "Over Top Named...",
                                              "General Comment",
                                              "Mnemonics List"};
    for (int i = 0; i < 7; ++i)
        ord.setText(i + 1, ordCol::label, options[i]);
    for (int row = ordRow::curveUnitListings; row <= ordRow::minMaxStats; ++row)
        ord.setCheckState(row, ordCol::setting, CheckState::Checked);

    // The header items: the saved choice, else the usual ones.
    const std::string saved = toUpper(trimBlanks(core::readSetting(m_settings, core::key::listDef)));
    if (saved.empty()) {
        static constexpr const char* defaults[] = {"COMP", "WELL", "STRT", "STOP", "STEP"};
        for (int i = 0; i < 5; ++i)
            ord.setText(ordRow::firstMnemonic + i, ordCol::setting, defaults[i]);
    } else {
        std::size_t from = 0;
        for (int row = ordRow::firstMnemonic; row < kOrdRows; ++row) {
            const std::size_t bar = saved.find('|', from);
            ord.setText(row, ordCol::setting, saved.substr(from, bar == std::string::npos ? bar : bar - from));
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
    }

    const bool canada = isCanada(m_state);
    ord.setText(priceRow::totalFootage, ordCol::priceLabel, "No. of Curve Feet");
    ord.setText(priceRow::totalFootage, ordCol::priceLabel, canada ? "Total Curve-M" : "Total Curve-Ft");
    ord.setText(priceRow::rate, ordCol::priceLabel, canada ? "$/Curve-M" : "$/Curve-Ft");
    ord.setText(priceRow::otherCharges, ordCol::priceLabel, "Other $");
    ord.setText(priceRow::discount, ordCol::priceLabel, "% Discount");
    ord.setText(priceRow::minimum, ordCol::priceLabel, "Minimum");
    ord.setText(priceRow::total, ordCol::priceLabel, "Total");
    ord.setBold(priceRow::total, ordCol::priceLabel, true);
    ord.setBackColor(priceRow::total, ordCol::price, kTotalGreen);
    ord.setText(priceRow::includeInListing, ordCol::priceLabel, "Include In Listing");
    ord.setCheckState(priceRow::includeInListing, ordCol::price, CheckState::Checked);
    ord.setText(priceRow::comments, ordCol::priceLabel, "Pricing Comments");
    ord.setText(priceRow::rate, ordCol::price, formatMask(m_pricePerCurveFoot, "0.0000"));
    ord.setText(priceRow::minimum, ordCol::price, formatMask(m_minPrice, "0.0000"));

    ord.setColHidden(ordCol::hidden, true);
    for (int c = 0; c < 6; ++c)
        ord.setColAlignment(c, Align::LeftCenter);
    ord.autoSizeCols(ordCol::label, ordCol::label);
    ord.autoSizeCols(ordCol::priceLabel, ordCol::priceLabel);
    // The settings as wide as what they hold now, the prices with room for a larger total.
    ord.autoSizeCols(ordCol::setting, ordCol::setting);
    ord.autoSizeCols(ordCol::price, ordCol::price, kPriceRoomTwips);
    ord.setColWidth(ordCol::separator, kSeparatorTwips);
    ord.setRedraw(true);
}

void Listing::setUpSrd(int n)
{
    srd.setRedraw(false);
    srd.setCols(11);
    srd.setRows(std::max(n, 0) + 5);
    srd.setFixedRows(1);
    static constexpr const char* headings[] = {"WellName", "Channel", "Min",   "Max",  "Average",
                                               "STD",      "NNCF",    "Min @", "Max @"};
    for (int c = 0; c < 9; ++c)
        srd.setText(0, c, headings[c]);
    // Until a listing fills them, the columns are as wide as their headings.
    srd.autoSizeCols(0, 8);
    srd.setRedraw(true);
}

void Listing::CalcPrice()
{
    const auto value = [this](int row) { return static_cast<float>(cellNumber(ord, row, ordCol::price)); };
    PriceTerms terms;
    terms.rate = value(priceRow::rate);
    terms.minimum = value(priceRow::minimum);
    terms.otherCharges = value(priceRow::otherCharges);
    terms.discount = value(priceRow::discount);
    float wells = 0;
    if (!m_listedFootage.empty() && ord.text(priceRow::totalFootage, ordCol::price) == m_listedFootage) {
        for (const double footage : m_wellFootages)
            wells += wellPrice(footage, terms);
    } else {
        wells = wellPrice(value(priceRow::totalFootage), terms);
    }
    ord.setText(priceRow::total, ordCol::price, dollarText(totalPrice(wells, terms), "0.00"));
}

void Listing::onOrdBeforeEdit(int row, int col, bool& cancel)
{
    ord.setEditList("");
    const bool option = col == ordCol::setting && row >= ordRow::curveUnitListings;
    const bool price = col == ordCol::price && row >= priceRow::totalFootage && row <= priceRow::comments;
    if (!option && !price) {
        cancel = true;
        return;
    }
    if (col == ordCol::setting && row >= ordRow::firstMnemonic)
        ord.setEditList("|" + headerItemChoices());
}

std::string Listing::headerItemChoices()
{
    const std::string& current = m_state.currentLASFile;
    if (current == m_choiceListFile && !m_choiceList.empty())
        return m_choiceList;
    m_choiceListFile = current;
    if (core::fileExists(current)) {
        m_choiceList.clear();
        core::TextTable rows(3, 0);
        for (const char section : {'P', 'W'}) {
            const int last = core::readSectionToArray(rows, current, section);
            for (int r = 0; r <= last; ++r)
                if (!rows(0, r).empty())
                    m_choiceList += rows(0, r) + "|";
        }
        return m_choiceList;
    }
    // The fixed list is not kept, so that the file's own items are read once it exists.
    m_choiceList.clear();
    std::string fixed = "STRT|STOP|STEP|COMP|WELL|FL|LOC|DATE|SRVC|";
    fixed += isCanada(m_state) ? "PROV|UWI|LIC" : "STAT|CNTY|CTRY|API";
    return fixed;
}

void Listing::onOrdKeyPress(int row, int col, int& key) const
{
    int mode = -1;
    if (col == ordCol::setting && row >= ordRow::topName)
        mode = 4;
    else if (col == ordCol::price && row >= priceRow::totalFootage && row <= priceRow::total)
        mode = 1;
    else if (col == ordCol::price && row == priceRow::comments)
        mode = 4;
    key = mode < 0 ? 0 : core::filterKeyAscii(key, mode);
}

void Listing::onOrdAfterEdit(int row, int col)
{
    if (col != ordCol::price)
        return;
    if (row == priceRow::rate) {
        m_pricePerCurveFoot = static_cast<float>(cellNumber(ord, row, col));
        core::saveSetting(m_settings, core::key::pricePerCurveFoot, formatMask(m_pricePerCurveFoot, "0.0000"));
    } else if (row == priceRow::minimum) {
        m_minPrice = static_cast<float>(cellNumber(ord, row, col));
        core::saveSetting(m_settings, core::key::minPrice, formatMask(m_minPrice, "0.0000"));
    }
    CalcPrice();
}

void Listing::onSrdKeyDown(int& keyCode, int shift)
{
    // Ctrl+V copies here, as it always has; Ctrl+C, the copy key everywhere else, does too. The
    // key is used up, so nothing else copies a single cell over the selection.
    if ((shift & keys::CtrlFlag) != 0 && (keyCode == 86 || keyCode == 67)) {
        copyStatistics();
        keyCode = 0;
    }
}

void Listing::copyStatistics()
{
    if (m_clipboard)
        m_clipboard->setText(srd.clip());
}

void Listing::onSrdMouseMove(int row, int col)
{
    static constexpr const char* tips[] = {"Well Name and file name", "Each Channel ",      "Minimum Value",
                                           "Maximum Value",           "Average Value",      "Standard Deviation",
                                           "None Null Curve Feet",    "Depth at Min Value", "Depth at Max Value"};
    if (row != 0)
        srd.setToolTipText("");
    else
        srd.setToolTipText(col >= 0 && col <= 8 ? tips[col] : "Hi!");
}

ListingOptions Listing::listingOptions() const
{
    const auto checked = [this](int row, int col) { return ord.checkState(row, col) == CheckState::Checked; };
    ListingOptions o;
    o.curveUnitListings = checked(ordRow::curveUnitListings, ordCol::setting);
    o.footageStats = checked(ordRow::footageStats, ordCol::setting);
    o.intervalListings = checked(ordRow::intervalListings, ordCol::setting);
    o.minMaxStats = checked(ordRow::minMaxStats, ordCol::setting);
    o.priceInListing = checked(priceRow::includeInListing, ordCol::price);
    o.topName = ord.text(ordRow::topName, ordCol::setting);
    o.generalComment = ord.text(ordRow::generalComment, ordCol::setting);
    o.pricingComment = ord.text(priceRow::comments, ordCol::price);
    o.listDef = listDefFromGrid();
    o.rate = static_cast<float>(cellNumber(ord, priceRow::rate, ordCol::price));
    o.ratePerMetre = ord.text(priceRow::rate, ordCol::priceLabel) == "$/Curve-M";
    o.minimum = static_cast<float>(cellNumber(ord, priceRow::minimum, ordCol::price));
    o.otherCharges = static_cast<float>(cellNumber(ord, priceRow::otherCharges, ordCol::price));
    o.discount = static_cast<float>(cellNumber(ord, priceRow::discount, ordCol::price));
    return o;
}

std::string Listing::listDefFromGrid() const
{
    std::string joined;
    for (int row = ordRow::firstMnemonic; row < ord.rows(); ++row) {
        const std::string& text = ord.text(row, ordCol::setting);
        if (text.empty())
            continue;
        if (!joined.empty())
            joined += '|';
        joined += text;
    }
    return joined;
}

void Listing::applyListingSummary(const ListingSummary& summary)
{
    // The listing speaks the rate label's unit; a label changed since is served in its own.
    const bool metres = ord.text(priceRow::rate, ordCol::priceLabel) == "$/Curve-M";
    double factor = 1;
    if (metres && summary.unitWord != "m")
        factor = 0.3048;
    else if (!metres && summary.unitWord == "m")
        factor = 1 / 0.3048;
    m_wellFootages.clear();
    for (const double footage : summary.wellFootages)
        m_wellFootages.push_back(footage * factor);
    m_listedFootage = formatMask(summary.nonNullTotal * factor, "0.0");
    ord.setText(priceRow::totalFootage, ordCol::price, m_listedFootage);

    srd.setRedraw(false);
    srd.clearAll();
    setUpSrd(summary.statsRows);
    srd.select(1, 0, srd.rows() - 1, srd.cols() - 1);
    srd.setClip(summary.statsText);
    srd.select(1, 1, 1, 1);
    if (summary.topUsed) {
        srd.setText(4, 0, "Top");
        srd.setText(5, 0, summary.topName);
    }
    srd.autoSizeCols(0, srd.cols() - 1);
    srd.setRedraw(true);
}

// ---- visualization

std::string Listing::fillVisualizationGrid(const std::vector<std::string>& files)
{
    vrd.setVisible(true);
    pic.setVisible(true);
    vrd.setRedraw(false);
    vrd.clearAll();
    vrd.setRows(5);
    vrd.setCols(static_cast<int>(files.size()) + 1);
    vrd.setFixedRows(1);
    vrd.setFixedCols(1);
    setVrdLabels();
    std::string unread;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int c = static_cast<int>(i) + 1;
        const std::string& path = files[i];
        core::LasHeader header;
        // A header that cannot be read leaves its column's depths empty; the user hears why, so
        // that an empty column is never taken for a file without a range.
        if (const core::Result read = core::readLasHeader(path, header); !read.ok())
            unread += (unread.empty() ? "" : "\n") + read.describe();
        vrd.setText(vrdRow::file, c, core::fileNameOfPath(path));
        // The column keeps its file's full path, and takes it along when it moves.
        vrd.setCellData(vrdRow::file, c, path);
        std::string strt = header.item("STRT", "W");
        std::string stop = header.item("STOP", "W");
        if (leadingNumber(stop) <= leadingNumber(strt))
            std::swap(strt, stop);
        vrd.setText(vrdRow::strt, c, strt);
        vrd.setText(vrdRow::stop, c, stop);
        vrd.setText(vrdRow::run, c, core::numberWordToDigits(header.item("RUN", "P")));
    }
    drawListChart();
    vrd.setRedraw(true);
    return unread;
}

void Listing::setVrdLabels()
{
    vrd.setText(vrdRow::file, 0, "File");
    vrd.setText(vrdRow::strt, 0, "STRT");
    vrd.setText(vrdRow::stop, 0, "STOP");
    vrd.setText(vrdRow::run, 0, "RUN");
    vrd.setText(vrdRow::curves, 0, "Curves");
}

void Listing::drawListChart()
{
    const platform::RedrawPause pause(vrd);
    if (sChk.value() == 1 && vrd.cols() >= 3) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int c = 2; c < vrd.cols(); ++c) {
                if (cellNumber(vrd, vrdRow::run, c) < cellNumber(vrd, vrdRow::run, c - 1)) {
                    vrd.moveColumn(c, c - 1);
                    swapped = true;
                }
            }
        }
    }
    for (int c = 1; c < vrd.cols(); ++c) {
        const double run = cellNumber(vrd, vrdRow::run, c);
        const std::int64_t index = roundHalfEven(run);
        // A RUN past the colour table, or below it, draws black.
        const Color color = run <= 15 && index >= 0 && index <= 15
                                ? static_cast<Color>(m_state.fileColors[static_cast<std::size_t>(index)])
                                : Color(0);
        vrd.setBackColor(vrdRow::run, c, color);
    }
    if (vrd.cols() > 0) {
        if (fwChk.value() == 1 && m_vrdClientWidth > 0) {
            for (int c = 0; c < vrd.cols(); ++c)
                vrd.setColWidth(c, m_vrdClientWidth / vrd.cols());
        } else {
            vrd.autoSizeCols(0, vrd.cols() - 1);
            int widest = 0;
            for (int c = 0; c < vrd.cols(); ++c)
                widest = std::max(widest, vrd.colWidth(c));
            for (int c = 0; c < vrd.cols(); ++c)
                vrd.setColWidth(c, widest);
        }
    }
    pic.setPicture(chartPicture(vrd));
}

void Listing::onVrdBeforeEdit(int row, int col, bool& cancel)
{
    vrd.setEditList("");
    if (col < 1 || (row != vrdRow::run && row != vrdRow::curves)) {
        cancel = true;
        return;
    }
    if (row == vrdRow::curves) {
        core::TextTable rows;
        const int n = core::readCurveSection(rows, columnFile(col), 'C');
        std::string list;
        for (int i = 0; i < n; ++i)
            list += rows(0, i) + "|";
        vrd.setEditList(list);
    }
}

void Listing::onVrdAfterEdit(int row, int col)
{
    if (row == vrdRow::run)
        onRunEdited(col);
}

void Listing::onRunEdited(int col)
{
    drawListChart();
    const int answer = m_dialogs.msgBox(runChangedText, MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2,
                                        runChangedTitle);
    if (answer != MsgResult::Yes)
        return;
    const core::Result result =
        core::editHeaderLine(columnFile(col), "RUN", 'V', vrd.text(vrdRow::run, col), "P",
                             [this](const std::string& title, const std::string& text) {
                                 m_dialogs.msgBox(text, MsgStyle::OkOnly + MsgStyle::Critical, title);
                             });
    // The reason, with the file's name, tells the user what to mend (a write-protected file).
    if (result.failed())
        m_dialogs.msgBox(std::string(runFailedText) + (result.message.empty() ? "" : "\r\n\r\n" + result.describe()),
                         MsgStyle::Critical, runProblemTitle);
    else if (result.cancelled())
        m_dialogs.msgBox(runMissingText, MsgStyle::Critical, runProblemTitle);
}

// ---- the job

Result runListingJob(Listing& list, const std::vector<std::string>& files, const ListingJob& job)
{
    core::AppState& state = job.state;
    state.userCancelled = false;
    core::saveSetting(job.settings, core::key::listDef, list.listDefFromGrid());
    const auto finished = [&job] {
        if (job.finished)
            job.finished();
    };
    if (files.empty()) {
        // Process! with nothing chosen would otherwise do nothing at all.
        if (!state.quietMode) {
            finished();
            job.dialogs.msgBox(nothingToListText, MsgStyle::Exclamation, nothingToListTitle);
        }
        return Result::done();
    }

    if (list.tabb.currentTab() != 0) {
        const std::string unread = list.fillVisualizationGrid(files);
        if (!unread.empty()) {
            finished();
            job.dialogs.notify(chartFilesNotReadText + unread, MsgStyle::Exclamation, chartFilesNotReadTitle);
        }
        return Result::done();
    }

    std::string listingFile = core::readSetting(job.settings, core::key::listingFile, state.listingFile);
    if (listingFile.empty())
        listingFile = core::changeExtension(state.currentLASFile, "txt");
    std::string extension = "txt";
    std::string folder = core::folderOfPath(listingFile);
    const std::string chosen = getFileName(job.dialogs, FileMode::SaveTyped, extension, listingSaveTitle, folder,
                                           listingFile, job.pump, state.quietMode);
    if (chosen.empty())
        return Result::cancellation();
    state.listingFile = chosen;
    core::saveSetting(job.settings, core::key::listingFile, chosen);
    state.procOutFile = chosen;

    ListingContext context;
    context.dialogs = &job.dialogs;
    context.pacer = &job.pacer;
    context.date = job.date;
    context.pointer = job.pointer;
    ListingSummary summary;
    state.jobRunning = true;
    const Result result = writeListingReport(files, list.listingOptions(), chosen, context, summary);
    state.jobRunning = false;

    finished();
    if (result.cancelled()) {
        if (!state.quietMode)
            job.dialogs.msgBox(cancelPressedText, MsgStyle::Exclamation, cancelPressedTitle);
        return result;
    }
    if (!result.ok()) {
        job.dialogs.notify(result.describe(), MsgStyle::Exclamation, listingNotWrittenTitle);
        return result;
    }
    list.applyListingSummary(summary);
    list.CalcPrice();
    if (job.editAfter && job.openDocument)
        job.openDocument(chosen);
    return result;
}

} // namespace corvalet::reports

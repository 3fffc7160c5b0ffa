#pragma once
// The listing window "list" ("LAS Property Listing Options"): the options and pricing grid `ord`
// with the price estimate, the statistics grid `srd` that a listing fills, and the
// visualization page: the transposed grid `vrd` (one column per file: name, STRT, STOP, RUN,
// curves) with the interval chart `pic` under it, one bar per file coloured by its RUN. The
// window does not list by itself: the progress window runs runListingJob while it is open.
#include "core/AppState.h"
#include "core/JobPacer.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/Control.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Grid.h"
#include "platform/Result.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "reports/ListingReport.h"

#include <functional>
#include <string>
#include <vector>

namespace corvalet::reports {

inline constexpr const char* listCaption = "LAS Property Listing Options";
inline constexpr const char* listingSaveTitle = "Select New Name for LAS Properties Listing File";
inline constexpr const char* cancelPressedTitle = "Cancel Pressed";
inline constexpr const char* cancelPressedText =
    "Multi-well listing cancelled by user. Listing file may be incomplete.";
inline constexpr const char* listingNotWrittenTitle = "Listing Not Written";
inline constexpr const char* nothingToListTitle = "Nothing to List";
inline constexpr const char* nothingToListText =
    "No LAS file is chosen to list. Select the LAS files in the file browser (Open Many LAS), or open a LAS "
    "file, then press Process! again.";
inline constexpr const char* chartFilesNotReadTitle = "Files Not Read";
inline constexpr const char* chartFilesNotReadText =
    "The header of these files could not be read, so their columns show no depth range:\n";
inline constexpr const char* runChangedTitle = "Run Changed!";
inline constexpr const char* runChangedText = "Update LAS file with this run value?";
inline constexpr const char* runProblemTitle = "Problem Replacing Value";
inline constexpr const char* runFailedText = "Unable to replace RUN Value. Edit manually. ";
inline constexpr const char* runMissingText = "Unable to replace RUN Value, as no RUN parameter exists in the ~P "
                                              "section. Edit manually and add RUN to the ~Parameter section";

// Grid ord: the options in columns 0 (label) and 1 (setting), the pricing in 4 and 5.
namespace ordRow {
inline constexpr int curveUnitListings = 1, footageStats = 2, intervalListings = 3, minMaxStats = 4, topName = 5,
                     generalComment = 6, firstMnemonic = 7;
} // namespace ordRow
namespace priceRow {
inline constexpr int totalFootage = 1, rate = 2, otherCharges = 3, discount = 4, minimum = 5, total = 6,
                     includeInListing = 7, comments = 8;
} // namespace priceRow
namespace ordCol {
inline constexpr int label = 0, setting = 1, separator = 2, hidden = 3, priceLabel = 4, price = 5;
} // namespace ordCol
inline constexpr int kOrdRows = 100;
inline constexpr platform::Color kTotalGreen = 65280;

// Grid vrd: rows of each file column.
namespace vrdRow {
inline constexpr int file = 0, strt = 1, stop = 2, run = 3, curves = 4;
} // namespace vrdRow

// The chart as drawn on `pic`, in its user scale: x from scaleLeft over scaleWidth (file column c
// spans c - 0.75 to c - 0.25; -1 to 0 holds the depth labels), depth growing downwards from
// scaleTop over scaleHeight.
struct ChartBar {
    int column = 0;
    double left = 0, right = 0;
    double top = 0, bottom = 0; // depths
    platform::Color fill = 0;
    bool operator==(const ChartBar&) const = default;
};
struct ChartTick {
    double depth = 0;
    std::string label; // " 1200"
    bool operator==(const ChartTick&) const = default;
};
struct ChartPicture {
    double scaleLeft = -1, scaleWidth = 0;
    double scaleTop = 0, scaleHeight = 0;
    double tickStep = 0;
    std::vector<ChartBar> bars;
    std::vector<ChartTick> ticks; // a line across the chart and a label in the left strip each
    bool operator==(const ChartPicture&) const = default;
};
// The picture of the grid's file columns (rows 1 and 2 the depths, row 3's back colour the fill).
[[nodiscard]] ChartPicture chartPicture(const platform::Grid& vrd);

// The picture box: the view paints picture() whenever changed is raised.
class ListChart final : public platform::Control {
public:
    using Control::Control;
    [[nodiscard]] const ChartPicture& picture() const { return m_picture; }
    void setPicture(ChartPicture picture) { assign(m_picture, std::move(picture)); }

private:
    ChartPicture m_picture;
};

// What the window needs of the program around it.
struct ListingHooks {
    // The common window set-up on load, with the other child windows closed.
    std::function<void(platform::Window&)> initForm;
    // The shared grid font on the window's grids.
    std::function<void(platform::Window&)> applyGridFonts;
    // Enables or greys the toolbar's "ID_Process" and "ID_SAVE".
    std::function<void(bool)> setJobTools;
};

class Listing final : public platform::Window {
public:
    Listing(core::AppState& state, platform::Settings& settings, platform::Dialogs& dialogs,
            platform::Clipboard* clipboard = nullptr, platform::EventPump* pump = nullptr, ListingHooks hooks = {});

    // controls
    platform::TabControl tabb{"tabb"};
    platform::Grid ord{kOrdRows, 6, 1, 0, "ord"};
    platform::Grid srd{7, 11, 1, 0, "srd"};
    platform::Grid vrd{5, 1, 1, 1, "vrd"};
    ListChart pic{"pic"};
    platform::CheckBox fwChk{"fwChk"};
    platform::CheckBox sChk{"sChk"};

    // procedures
    // The price estimate of the pricing column into its "Total" row, reckoned as the listing
    // report reckons its total (wellPrice, totalPrice).
    void CalcPrice();
    // srd with 11 columns, n + 5 rows and its headings.
    void setUpSrd(int n);
    // One vrd column per file with its name, depths and RUN, then the chart. Returns why the
    // headers that could not be read were not, one line each; "" when every header was read.
    std::string fillVisualizationGrid(const std::vector<std::string>& files);
    // Sorts by RUN when asked, colours the RUN cells, sizes the columns and draws the chart.
    void drawListChart();

    // The options grid as the listing takes it.
    [[nodiscard]] ListingOptions listingOptions() const;
    // The statistics grid's selected cells as text (tabs between cells, carriage returns between
    // rows) onto the clipboard, for a spreadsheet.
    void copyStatistics();
    // The non-empty header-item cells (column 1 from row 7), joined by "|".
    [[nodiscard]] std::string listDefFromGrid() const;
    // The footage cell, the wells the total prices and the statistics grid after a listing.
    void applyListingSummary(const ListingSummary& summary);
    // The full path of the file of vrd column `col`.
    [[nodiscard]] const std::string& columnFile(int col) const { return vrd.cellData(vrdRow::file, col); }
    // The inner width of vrd in twips, as its view measures it ("Fit width" divides it).
    void setVrdClientWidth(int twips) { m_vrdClientWidth = twips; }

    [[nodiscard]] float pricePerCurveFoot() const { return m_pricePerCurveFoot; }
    [[nodiscard]] float minPrice() const { return m_minPrice; }

private:
    void onLoad();
    void onUnload();
    void buildOrd();
    void onOrdBeforeEdit(int row, int col, bool& cancel);
    void onOrdKeyPress(int row, int col, int& key) const;
    void onOrdAfterEdit(int row, int col);
    [[nodiscard]] std::string headerItemChoices();
    void onSrdKeyDown(int& keyCode, int shift);
    void onSrdMouseMove(int row, int col);
    void setVrdLabels();
    void onVrdBeforeEdit(int row, int col, bool& cancel);
    void onVrdAfterEdit(int row, int col);
    void onRunEdited(int col);

    core::AppState& m_state;
    platform::Settings& m_settings;
    platform::Dialogs& m_dialogs;
    platform::Clipboard* m_clipboard;
    platform::EventPump* m_pump;
    ListingHooks m_hooks;

    float m_pricePerCurveFoot = 0.042f;
    float m_minPrice = 150.0f;
    // The wells of the last listing, each with its non-NULL footage in the unit of the footage
    // cell, and that cell's text as the listing wrote it: while it stands, the total prices each
    // well as the report did; a footage typed over it is priced as one well.
    std::vector<double> m_wellFootages;
    std::string m_listedFootage;
    std::string m_choiceList;     // header-item choices of the file below
    std::string m_choiceListFile; // the file they were read from
    int m_vrdClientWidth = 0;
    std::vector<platform::Connection> m_connections;
};

// What the listing job needs besides the window.
struct ListingJob {
    core::AppState& state;
    platform::Dialogs& dialogs;
    platform::Settings& settings;
    core::JobPacer& pacer;
    std::string date;                            // the report's date; empty: today
    platform::EventPump* pump = nullptr;         // runs pending events before the save dialog
    platform::PointerDisplay* pointer = nullptr; // the hourglass
    bool editAfter = false;                      // "ID_EditAfter" is down: open the report after it
    std::function<void(const std::string&)> openDocument;
    // The job has done what it does (or given up) and only tells of it now: whatever showed its
    // progress steps aside before those boxes.
    std::function<void()> finished{};
};

// The listing job of the progress window while the listing window is open: saves "listdef";
// on the "Visualization" page fills the chart over the files; on the "Results" page asks for the
// report's name, writes the report, fills the statistics grid and the footage cell, and
// recalculates the price. A cancelled listing says "Cancel Pressed" (not in quiet mode), a
// failed one names the report and the reason; with no file to list the user is told how to
// choose them (not in quiet mode).
platform::Result runListingJob(Listing& list, const std::vector<std::string>& files, const ListingJob& job);

} // namespace corvalet::reports

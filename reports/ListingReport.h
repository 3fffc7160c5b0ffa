#pragma once
// The multi-file properties listing: for every listed LAS file a block with its well, the
// interval listed, chosen header items, its curves with their non-NULL footage and runs, curve
// statistics and a price for the well; before those blocks the report's title, summary, totals,
// the channels found over all files and the cost estimate. The report is written completely to
// a temporary file beside its target and renamed over it only then, so a cancelled or failed
// listing leaves an earlier report as it was.
#include "core/JobPacer.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/Result.h"

#include <ctime>
#include <string>
#include <vector>

namespace corvalet::reports {

inline constexpr const char* reportTitle = "Multi LAS Listing Report from Corvalet:          Date : ";

// What the listing window's options grid says.
struct ListingOptions {
    bool curveUnitListings = true; // "Include Curve.Unit Listings": the files are analysed
    bool footageStats = true;      // "Include Curve Footage Stats": the curve block
    bool intervalListings = true;  // "Include Non-Null Interval listings": the runs on each curve line
    bool minMaxStats = true;       // "Include Min/Max/Ave Stats": the statistics block
    bool priceInListing = true;    // "Include In Listing": the prices
    std::string generalComment;
    std::string pricingComment;
    std::string listDef; // header-item mnemonics joined by "|"
    std::string topName; // "Over Top Named..."
    // The pricing column: the rate per curve foot or metre, as its label says; the minimum price
    // per well; other charges; the discount in percent.
    double rate = 0;
    bool ratePerMetre = false; // the rate label reads "$/Curve-M"
    double minimum = 0;
    double otherCharges = 0;
    double discount = 0;
};

// What the listing gives the window besides the report. The summary speaks the unit the price
// is reckoned in (feet, or metres where the rate is per metre), so that the window's footage and
// total are the report's figures.
struct ListingSummary {
    double nonNullTotal = 0; // summed non-NULL curve footage of the wells priced, in unitWord
    std::string unitWord;    // "ft", or "m" when the rate is per metre
    // The non-NULL curve footage of each well priced, in unitWord: the window prices them again
    // when a pricing cell changes. A file whose index is not a length has no footage and no price.
    std::vector<double> wellFootages;
    // The statistics grid: one tab-separated row per curve, rows ended by CR, each file's rows
    // followed by one more CR; and the number of rows that makes.
    std::string statsText;
    int statsRows = 0;
    bool topUsed = false; // a file was listed over a top it has
    std::string topName;  // the top, trimmed and upper-cased
    int filesListed = 0;
    int filesNotRead = 0;
};

struct ListingContext {
    platform::Dialogs* dialogs = nullptr;        // the analysis warnings
    core::JobPacer* pacer = nullptr;             // progress, yields and the cancel flag
    std::string date;                            // "dd-mmm-yyyy"; empty: today
    platform::PointerDisplay* pointer = nullptr; // the hourglass
};

// The price of a listing, the same in the report and in the window: each well at the rate over
// its non-NULL curve footage (in the rate's unit), raised to the minimum where the minimum is
// positive; the other charges added to the wells' sum, and the discount, in percent, taken off
// the whole. Reckoned in single precision.
struct PriceTerms {
    float rate = 0;
    float minimum = 0;
    float otherCharges = 0;
    float discount = 0;
};
[[nodiscard]] float wellPrice(double footage, const PriceTerms& terms);
[[nodiscard]] float totalPrice(float wellPriceSum, const PriceTerms& terms);

// "dd-mmm-yyyy" with English month abbreviations ("07-Jun-2024"), whatever the locale.
[[nodiscard]] std::string reportDate(const std::tm& date);
[[nodiscard]] std::string todayDate();
// "$0.00"-style money texts (the sign first, then "$") and a percent value with two decimals
// and its "%" sign ("10.00%" for 10).
[[nodiscard]] std::string dollarText(double value, const char* mask);
[[nodiscard]] std::string percentText(double value);

// Lists the files into `reportPath` (nothing is written when it is empty; the summary is still
// made). Done when listed; Cancelled when the user cancelled (the report is then not written);
// Failed, with the reason, when the report cannot be written or would replace a listed file. A
// file that cannot be read is listed with the reason and the listing goes on.
[[nodiscard]] platform::Result writeListingReport(const std::vector<std::string>& files, const ListingOptions& options,
                                                  const std::string& reportPath, ListingContext& context,
                                                  ListingSummary& summary);

} // namespace corvalet::reports

#include "reports/ListingReport.h"

#include "core/FileUtils.h"
#include "core/LasHeader.h"
#include "core/Table.h"
#include "core/TextUtils.h"
#include "platform/Fields.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "reports/AnalysisLoader.h"

#include <chrono>
#include <cmath>
#include <optional>

namespace corvalet::reports {

using core::padLeft;
using core::padRight;
using platform::formatMask;
using platform::Result;

std::string reportDate(const std::tm& date)
{
    static constexpr const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = date.tm_mon < 0 || date.tm_mon > 11 ? 0 : date.tm_mon;
    std::string day = std::to_string(date.tm_mday);
    if (day.size() < 2)
        day.insert(0, 1, '0');
    return day + "-" + months[month] + "-" + std::to_string(date.tm_year + 1900);
}

std::string todayDate()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::tm* local = std::localtime(&now);
    return local ? reportDate(*local) : std::string();
}

namespace {

std::string signedWith(std::string digits, char symbol)
{
    if (!digits.empty() && digits[0] == '-')
        return std::string("-") + symbol + digits.substr(1);
    return symbol + digits;
}

} // namespace

std::string dollarText(double value, const char* mask)
{
    return signedWith(formatMask(value, mask), '$');
}

std::string percentText(double value)
{
    // The discount is kept in percent already: a 10 % discount reads "10.00%", never the
    // percent mask's "%1000.00", which would tell a client a discount a hundred times too large.
    return formatMask(value, "0.00") + "%";
}

namespace {

// A footage summed over files whose depths are in feet or in metres. Each unit keeps its own
// sum, so the total can be told in the unit the report speaks (the last file's) without adding
// metres to feet; a list of one unit gives its plain sum.
class Footage {
public:
    void add(double footage, bool metres) { (metres ? m_metres : m_feet) += footage; }
    [[nodiscard]] double in(bool metres) const
    {
        return metres ? m_metres + m_feet * 0.3048 : m_feet + m_metres / 0.3048;
    }

private:
    double m_feet = 0;
    double m_metres = 0;
};

// One channel of the unique channel listing.
struct Channel {
    std::string mnemonic;
    std::string unit;
    int files = 0;
    Footage footage;
};

// The report text, every line ended by CR LF.
class Lines {
public:
    void add(std::string_view text = {})
    {
        m_text.append(text);
        m_text += "\r\n";
    }
    [[nodiscard]] std::string& text() { return m_text; }

private:
    std::string m_text;
};

std::string fixed(double value, const char* mask)
{
    return formatMask(value, mask);
}

// S(x) of the statistics block.
std::string statText(double value)
{
    return padLeft(fixed(value, "0.0000"), 10);
}

// The footage, runs and statistics of ~C row i as the listing shows them: row 0 is the depth
// curve, listed over the interval; row i is data column i + 1 of the analysis.
struct FileColumns {
    const Analysis* analysis = nullptr;
    double depthFootage = 0;
    std::string depthRuns;

    [[nodiscard]] bool hasColumn(int row) const { return analysis && row + 1 >= 2 && row + 1 <= analysis->columns; }
    [[nodiscard]] double footage(int row) const
    {
        if (row == 0)
            return depthFootage;
        return hasColumn(row) ? platform::leadingNumber(analysis->curves(curveField::footage, row + 1)) : 0.0;
    }
    [[nodiscard]] std::string footageText(int row) const
    {
        if (row == 0)
            return fixed(depthFootage, "0.0000");
        return hasColumn(row) ? analysis->curves(curveField::footage, row + 1) : fixed(0, "0.0000");
    }
    [[nodiscard]] std::string runs(int row) const
    {
        if (row == 0)
            return depthRuns;
        return hasColumn(row) ? analysis->curves(curveField::runs, row + 1) : std::string();
    }
    [[nodiscard]] double stat(int statRowIndex, int row) const
    {
        return hasColumn(row) ? analysis->stats(statRowIndex, row + 1) : 0.0;
    }
};

} // namespace

Result writeListingReport(const std::vector<std::string>& files, const ListingOptions& options,
                          const std::string& reportPath, ListingContext& context, ListingSummary& summary)
{
    summary = ListingSummary{};
    for (const std::string& file : files)
        if (!reportPath.empty() && core::sameFile(reportPath, file))
            return Result::failure("The listing file is one of the files to list; a listed file is never "
                                   "overwritten. Choose another name for the listing.",
                                   reportPath);
    std::optional<platform::BusyPointer> busy;
    if (context.pointer)
        busy.emplace(*context.pointer);

    // The rate is per foot: a rate per metre is turned into one per foot.
    float rate = static_cast<float>(options.rate);
    if (options.ratePerMetre)
        rate = static_cast<float>(rate * 0.3048);
    std::vector<std::string> mnemonics;
    {
        platform::Fields fields(options.listDef, "|");
        for (int i = 1; i <= fields.count(); ++i) {
            std::string m = platform::toUpper(platform::trimBlanks(fields.field(i)));
            if (!m.empty())
                mnemonics.push_back(std::move(m));
        }
    }
    const std::string topName = platform::toUpper(platform::trimBlanks(options.topName));
    summary.topName = topName;

    AnalysisContext analysisContext;
    analysisContext.dialogs = context.dialogs;
    analysisContext.tempFolder = context.tempFolder;
    if (context.pacer)
        analysisContext.cancelled = context.pacer->pollHook();

    Lines listing; // the per-file blocks
    std::vector<Channel> channels;
    bool channelsStarted = false;
    std::string unitWord;
    double unitFactor = 1;
    bool metres = false;
    Footage nonNullTotal;
    Footage totalCurveFootage;
    float wellPriceSum = 0;
    const std::string rule(80, '_');
    const auto n = static_cast<int>(files.size());

    for (int k = 1; k <= n; ++k) {
        const std::string& path = files[static_cast<std::size_t>(k - 1)];
        core::LasHeader header;
        const Result headerRead = core::readLasHeader(path, header);
        const std::string well = header.item("WELL", "W");
        if (context.pacer) {
            context.pacer->publish("Listing " + core::fileNameOfPath(path), static_cast<double>(k) / n);
            if (context.pacer->poll())
                return Result::cancellation();
        }

        Analysis analysis;
        Result readResult = headerRead;
        if (headerRead.ok() && options.curveUnitListings) {
            readResult = analyseLas(path, topName, analysisContext, analysis);
            if (readResult.cancelled() || (context.pacer && context.pacer->cancelled()))
                return Result::cancellation();
        }
        listing.add(rule);
        listing.add("LISTING for : " + path);
        listing.add();
        if (!readResult.ok()) {
            // The file is named with the reason it could not be listed; the others go on.
            listing.add("This file could not be read: " + readResult.message);
            listing.add();
            ++summary.filesNotRead;
            continue;
        }
        ++summary.filesListed;
        std::string unit;
        if (options.curveUnitListings) {
            unitWord = platform::toLower(analysis.depthUnit);
        } else {
            (void)header.item("STRT", "W", unit);
            unitWord = platform::toLower(platform::trimBlanks(unit));
        }
        metres = platform::startsWithNoCase(unitWord, "m");
        unitFactor = metres ? 1.0 / 0.3048 : 1.0;

        if (options.curveUnitListings && !topName.empty()) {
            if (analysis.topFound) {
                summary.topUsed = true;
                listing.add("Using TOP interval: " + analysis.topName + " from " + fixed(analysis.fromDepth, "0.00") +
                            " to " + fixed(analysis.toDepth, "0.00") + unitWord);
            } else {
                listing.add("TOP, " + analysis.topName + " not found. Using entire LAS interval");
            }
            listing.add();
        }

        if (!mnemonics.empty()) {
            listing.add("Mnemonics");
            listing.add();
            for (const std::string& m : mnemonics) {
                unit.clear();
                const std::string value = header.value(m, unit);
                listing.add(m + ": " + value + " " + unit);
            }
            listing.add();
        }

        FileColumns columns;
        if (options.curveUnitListings) {
            columns.analysis = &analysis;
            columns.depthFootage = std::fabs(analysis.toDepth - analysis.fromDepth);
            columns.depthRuns = padLeft(fixed(analysis.fromDepth, "0.0"), 8) + "- " +
                                std::string(platform::trimBlanks(padLeft(fixed(analysis.toDepth, "0.0"), 8)));
        }

        if (!options.footageStats)
            continue;

        core::TextTable curveRows;
        const int rows = header.curveSection(curveRows);
        listing.add();
        listing.add("Curves      Non-Null Curve " + unitWord +
                    (options.intervalListings ? "    Non-null Intervals" : "    "));
        listing.add();
        double fileNonNull = 0;
        for (int i = 0; i < rows; ++i) {
            std::string text = padLeft(curveRows(0, i), 6) + "." + padLeft(curveRows(1, i), 6) + "  ";
            if (options.curveUnitListings) {
                text += padRight(fixed(columns.footage(i), "0.0"), 8) + " c-" + unitWord;
                if (options.intervalListings)
                    text += " : (" + columns.runs(i) + ")";
                if (i > 0)
                    fileNonNull += columns.footage(i);
            }
            listing.add(text);
        }

        float wellPrice = 0;
        if (options.priceInListing) {
            wellPrice = static_cast<float>(rate * fileNonNull * unitFactor);
            if (options.minimum > 0 && wellPrice < static_cast<float>(options.minimum))
                wellPrice = static_cast<float>(options.minimum);
            wellPriceSum += wellPrice;
        }

        if (options.curveUnitListings) {
            nonNullTotal.add(fileNonNull, metres);
            totalCurveFootage.add(std::max(rows - 1, 0) * columns.depthFootage, metres);
            listing.add("Total C-" + unitWord + " :   " + padRight(fixed(fileNonNull, "0.0"), 8));
            listing.add();
        }

        // The statistics come from the analysis, so they need it.
        if (options.minMaxStats && options.curveUnitListings) {
            listing.add("Statistics:    Minimum     (@Depth)    Maximum     (@Depth)    Average  Standard Deviation");
            listing.add(std::string(30, ' ') + unitWord + std::string(24, ' ') + unitWord);
            for (int i = 0; i < rows; ++i) {
                const std::string channel = padLeft(curveRows(0, i), 6) + "." + padLeft(curveRows(1, i), 6) + "  ";
                listing.add(channel + statText(columns.stat(statRow::minimum, i)) + "  " +
                            statText(columns.stat(statRow::minimumDepth, i)) + "  " +
                            statText(columns.stat(statRow::maximum, i)) + "  " +
                            statText(columns.stat(statRow::maximumDepth, i)) + "  " +
                            statText(columns.stat(statRow::average, i)) + "  " +
                            statText(columns.stat(statRow::deviation, i)));

                std::string& grid = summary.statsText;
                grid += i == 0 ? well : i == 1 ? core::fileNameOfPath(path) : std::string();
                grid += '\t';
                grid += curveRows(0, i) + "." + curveRows(1, i);
                for (const int r : {statRow::minimum, statRow::maximum, statRow::average, statRow::deviation}) {
                    grid += '\t';
                    grid += fixed(columns.stat(r, i), "0.0000");
                }
                grid += '\t';
                grid += columns.footageText(i);
                grid += '\t';
                grid += fixed(columns.stat(statRow::minimumDepth, i), "0.0000");
                grid += '\t';
                grid += fixed(columns.stat(statRow::maximumDepth, i), "0.0000");
                grid += '\r';
            }
            summary.statsText += '\r';
            summary.statsRows += rows + 1;
        }

        if (options.priceInListing) {
            listing.add();
            listing.add("Price Estimate this well: " + dollarText(wellPrice, "0.00"));
            listing.add();
        }

        for (int i = 0; i < rows; ++i) {
            const std::string mnem = platform::toUpper(curveRows(0, i));
            const double footage = options.curveUnitListings ? columns.footage(i) : 0.0;
            Channel* found = nullptr;
            if (channelsStarted)
                for (Channel& c : channels)
                    if (platform::equalsNoCase(c.mnemonic, mnem)) {
                        found = &c;
                        break;
                    }
            if (!found) {
                channels.push_back({mnem, platform::toUpper(curveRows(1, i)), 0, {}});
                found = &channels.back();
            }
            ++found->files;
            found->footage.add(footage, metres);
        }
        channelsStarted = true;
    }

    // The totals in the unit of the last file listed, which the report's headings name.
    const double nonNull = nonNullTotal.in(metres);
    summary.nonNullTotal = nonNull;
    summary.unitWord = unitWord;
    if (reportPath.empty())
        return Result::done();

    Lines report;
    report.add(reportTitle + (context.date.empty() ? todayDate() : context.date));
    report.add();
    report.add(std::string(80, '-'));
    report.add("SUMMARY LISTINGS");
    report.add();
    if (!options.generalComment.empty()) {
        report.add();
        report.add(options.generalComment);
        report.add();
    }
    const std::string unitUpper = platform::toUpper(unitWord);
    if (options.footageStats) {
        report.add("STATISTICS");
        report.add();
        report.add("Total Curve-" + unitUpper + " = " + fixed(totalCurveFootage.in(metres), "0.0"));
        report.add();
        report.add("Total Non-Null Curve-" + unitUpper + " = " + fixed(nonNull, "0.0"));
        report.add();
        report.add("UNIQUE CHANNEL LISTING");
        report.add();
        report.add(padLeft("#", 6) + " - " + padLeft("Curve", 6) + "." + padLeft("Units", 6) + "   " +
                   padLeft("Non-Null " + unitWord, 20));
        report.add();
        for (const Channel& c : channels)
            report.add(padLeft(std::to_string(c.files), 6) + " - " + padLeft(c.mnemonic, 6) + "." + padLeft(c.unit, 6) +
                       "   " + padLeft(fixed(c.footage.in(metres), "0.0000"), 20));
    }
    if (options.priceInListing) {
        const auto other = static_cast<float>(options.otherCharges);
        const auto discount = static_cast<float>(options.discount);
        report.add();
        report.add("COST ESTIMATE");
        report.add();
        report.add(padRight(fixed(nonNull, "0.0"), 11) + " cu-" + unitWord + " @ " +
                   dollarText(rate * unitFactor, "0.00000") + "/cu-" + unitWord);
        report.add();
        if (other > 0) {
            report.add("  *Other Charges                  =" + padRight(dollarText(other, "0.00"), 13));
            report.add();
        }
        if (discount > 0) {
            report.add("   Discount                       -" + padRight(percentText(discount), 13));
            report.add();
        }
        float total = wellPriceSum + other;
        total = total - discount * total / 100;
        report.add("   TOTAL                          =" + padRight(dollarText(total, "0.00"), 13));
        report.add();
        if (!options.pricingComment.empty() || other > 0) {
            report.add(other > 0 ? "PRICING COMMENTS*" : "PRICING COMMENTS");
            report.add();
            report.add(options.pricingComment);
            report.add();
        }
    }
    report.text() += listing.text();

    if (!core::writeFileReplacing(reportPath, report.text()))
        return Result::failure("The listing report cannot be written.", reportPath);
    Result done = Result::done();
    done.file = reportPath;
    return done;
}

} // namespace corvalet::reports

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

// ---------------------------------------------------------------- the steps of one listing

// The rate per curve foot: a rate per metre is turned into one per foot.
float ratePerFoot(const ListingOptions& options)
{
    float rate = static_cast<float>(options.rate);
    if (options.ratePerMetre)
        rate = static_cast<float>(rate * 0.3048);
    return rate;
}

// The header items each file block lists, upper-cased, in the order given.
std::vector<std::string> listedMnemonics(const std::string& listDef)
{
    std::vector<std::string> mnemonics;
    platform::Fields fields(listDef, "|");
    for (int i = 1; i <= fields.count(); ++i) {
        std::string m = platform::toUpper(platform::trimBlanks(fields.field(i)));
        if (!m.empty())
            mnemonics.push_back(std::move(m));
    }
    return mnemonics;
}

// One listing run: the options as the run reads them, the per-file blocks and what the report's
// summary gathers over the files.
class ListingRun {
public:
    ListingRun(const ListingOptions& options, ListingContext& context, ListingSummary& summary)
        : m_options(options), m_context(context), m_summary(summary), m_rate(ratePerFoot(options)),
          m_mnemonics(listedMnemonics(options.listDef)),
          m_topName(platform::toUpper(platform::trimBlanks(options.topName)))
    {
        m_summary.topName = m_topName;
        m_analysisContext.dialogs = context.dialogs;
        m_analysisContext.tempFolder = context.tempFolder;
        if (context.pacer)
            m_analysisContext.cancelled = context.pacer->pollHook();
    }

    // Lists file k of n into the file blocks; Cancelled when the user cancelled, else Done (a
    // file that cannot be read is listed with the reason).
    Result listFile(const std::string& path, int k, int n);
    // The totals in the unit of the last file listed, which the report's headings name.
    void summarise();
    // The whole report: title, summary, cost estimate, then the file blocks.
    [[nodiscard]] std::string reportText();

private:
    // One file's header, analysis and ~C rows, as its block's steps read them.
    struct ListedFile {
        const std::string& path;
        const core::LasHeader& header;
        FileColumns columns;
        core::TextTable curveRows;
        int rows = 0;
    };

    void takeDepthUnit(const core::LasHeader& header, const Analysis& analysis);
    void addTopLine(const Analysis& analysis);
    void addHeaderItems(const core::LasHeader& header);
    [[nodiscard]] FileColumns fileColumns(const Analysis& analysis) const;
    void listCurves(ListedFile& file);
    // The curve lines of the file block; returns the file's non-NULL curve footage.
    double addCurveLines(const ListedFile& file);
    [[nodiscard]] float wellPrice(double fileNonNull);
    void addStatistics(const ListedFile& file);
    void addStatisticsRows(const ListedFile& file, const std::string& well);
    void countChannels(const ListedFile& file);
    void addSummary(Lines& report) const;
    void addCostEstimate(Lines& report) const;

    const ListingOptions& m_options;
    ListingContext& m_context;
    ListingSummary& m_summary;
    const float m_rate;
    const std::vector<std::string> m_mnemonics;
    const std::string m_topName;
    AnalysisContext m_analysisContext;

    Lines m_listing; // the per-file blocks
    std::vector<Channel> m_channels;
    bool m_channelsStarted = false;
    std::string m_unitWord;
    double m_unitFactor = 1;
    bool m_metres = false;
    Footage m_nonNullTotal;
    Footage m_totalCurveFootage;
    float m_wellPriceSum = 0;
    double m_nonNull = 0; // the summed non-NULL footage in the report's unit, once summarised
};

Result ListingRun::listFile(const std::string& path, int k, int n)
{
    core::LasHeader header;
    const Result headerRead = core::readLasHeader(path, header);
    if (m_context.pacer) {
        m_context.pacer->publish("Listing " + core::fileNameOfPath(path), static_cast<double>(k) / n);
        if (m_context.pacer->poll())
            return Result::cancellation();
    }

    Analysis analysis;
    Result readResult = headerRead;
    if (headerRead.ok() && m_options.curveUnitListings) {
        readResult = analyseLas(path, m_topName, m_analysisContext, analysis);
        if (readResult.cancelled() || (m_context.pacer && m_context.pacer->cancelled()))
            return Result::cancellation();
    }
    m_listing.add(std::string(80, '_'));
    m_listing.add("LISTING for : " + path);
    m_listing.add();
    if (!readResult.ok()) {
        // The file is named with the reason it could not be listed; the others go on.
        m_listing.add("This file could not be read: " + readResult.message);
        m_listing.add();
        ++m_summary.filesNotRead;
        return Result::done();
    }
    ++m_summary.filesListed;
    takeDepthUnit(header, analysis);
    addTopLine(analysis);
    addHeaderItems(header);
    ListedFile file{path, header, fileColumns(analysis), {}, 0};
    if (m_options.footageStats)
        listCurves(file);
    return Result::done();
}

void ListingRun::takeDepthUnit(const core::LasHeader& header, const Analysis& analysis)
{
    if (m_options.curveUnitListings) {
        m_unitWord = platform::toLower(analysis.depthUnit);
    } else {
        std::string unit;
        (void)header.item("STRT", "W", unit);
        m_unitWord = platform::toLower(platform::trimBlanks(unit));
    }
    m_metres = platform::startsWithNoCase(m_unitWord, "m");
    m_unitFactor = m_metres ? 1.0 / 0.3048 : 1.0;
}

void ListingRun::addTopLine(const Analysis& analysis)
{
    if (!m_options.curveUnitListings || m_topName.empty())
        return;
    if (analysis.topFound) {
        m_summary.topUsed = true;
        m_listing.add("Using TOP interval: " + analysis.topName + " from " + fixed(analysis.fromDepth, "0.00") +
                      " to " + fixed(analysis.toDepth, "0.00") + m_unitWord);
    } else {
        m_listing.add("TOP, " + analysis.topName + " not found. Using entire LAS interval");
    }
    m_listing.add();
}

void ListingRun::addHeaderItems(const core::LasHeader& header)
{
    if (m_mnemonics.empty())
        return;
    m_listing.add("Mnemonics");
    m_listing.add();
    for (const std::string& m : m_mnemonics) {
        std::string unit;
        const std::string value = header.value(m, unit);
        m_listing.add(m + ": " + value + " " + unit);
    }
    m_listing.add();
}

FileColumns ListingRun::fileColumns(const Analysis& analysis) const
{
    FileColumns columns;
    if (m_options.curveUnitListings) {
        columns.analysis = &analysis;
        columns.depthFootage = std::fabs(analysis.toDepth - analysis.fromDepth);
        columns.depthRuns = padLeft(fixed(analysis.fromDepth, "0.0"), 8) + "- " +
                            std::string(platform::trimBlanks(padLeft(fixed(analysis.toDepth, "0.0"), 8)));
    }
    return columns;
}

// The curve block of a file: its curve lines, total and price, statistics, and its curves
// counted into the channel listing.
void ListingRun::listCurves(ListedFile& file)
{
    file.rows = file.header.curveSection(file.curveRows);
    const double fileNonNull = addCurveLines(file);
    const float price = wellPrice(fileNonNull);
    if (m_options.curveUnitListings) {
        m_nonNullTotal.add(fileNonNull, m_metres);
        m_totalCurveFootage.add(std::max(file.rows - 1, 0) * file.columns.depthFootage, m_metres);
        m_listing.add("Total C-" + m_unitWord + " :   " + padRight(fixed(fileNonNull, "0.0"), 8));
        m_listing.add();
    }
    // The statistics come from the analysis, so they need it.
    if (m_options.minMaxStats && m_options.curveUnitListings)
        addStatistics(file);
    if (m_options.priceInListing) {
        m_listing.add();
        m_listing.add("Price Estimate this well: " + dollarText(price, "0.00"));
        m_listing.add();
    }
    countChannels(file);
}

double ListingRun::addCurveLines(const ListedFile& file)
{
    m_listing.add();
    m_listing.add("Curves      Non-Null Curve " + m_unitWord +
                  (m_options.intervalListings ? "    Non-null Intervals" : "    "));
    m_listing.add();
    double fileNonNull = 0;
    for (int i = 0; i < file.rows; ++i) {
        std::string text = padLeft(file.curveRows(0, i), 6) + "." + padLeft(file.curveRows(1, i), 6) + "  ";
        if (m_options.curveUnitListings) {
            text += padRight(fixed(file.columns.footage(i), "0.0"), 8) + " c-" + m_unitWord;
            if (m_options.intervalListings)
                text += " : (" + file.columns.runs(i) + ")";
            if (i > 0)
                fileNonNull += file.columns.footage(i);
        }
        m_listing.add(text);
    }
    return fileNonNull;
}

// The well's price (the rate over its non-NULL footage, at least the minimum), added to the sum.
float ListingRun::wellPrice(double fileNonNull)
{
    float price = 0;
    if (m_options.priceInListing) {
        price = static_cast<float>(m_rate * fileNonNull * m_unitFactor);
        if (m_options.minimum > 0 && price < static_cast<float>(m_options.minimum))
            price = static_cast<float>(m_options.minimum);
        m_wellPriceSum += price;
    }
    return price;
}

void ListingRun::addStatistics(const ListedFile& file)
{
    m_listing.add("Statistics:    Minimum     (@Depth)    Maximum     (@Depth)    Average  Standard Deviation");
    m_listing.add(std::string(30, ' ') + m_unitWord + std::string(24, ' ') + m_unitWord);
    const FileColumns& columns = file.columns;
    for (int i = 0; i < file.rows; ++i) {
        const std::string channel = padLeft(file.curveRows(0, i), 6) + "." + padLeft(file.curveRows(1, i), 6) + "  ";
        m_listing.add(
            channel + statText(columns.stat(statRow::minimum, i)) + "  " +
            statText(columns.stat(statRow::minimumDepth, i)) + "  " + statText(columns.stat(statRow::maximum, i)) +
            "  " + statText(columns.stat(statRow::maximumDepth, i)) + "  " +
            statText(columns.stat(statRow::average, i)) + "  " + statText(columns.stat(statRow::deviation, i)));
    }
    addStatisticsRows(file, file.header.item("WELL", "W"));
}

// The file's rows of the statistics grid: the well on the first, the file's name on the second.
void ListingRun::addStatisticsRows(const ListedFile& file, const std::string& well)
{
    const FileColumns& columns = file.columns;
    std::string& grid = m_summary.statsText;
    for (int i = 0; i < file.rows; ++i) {
        grid += i == 0 ? well : i == 1 ? core::fileNameOfPath(file.path) : std::string();
        grid += '\t';
        grid += file.curveRows(0, i) + "." + file.curveRows(1, i);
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
    grid += '\r';
    m_summary.statsRows += file.rows + 1;
}

// Each curve of the file into the unique channel listing, by mnemonic. The first file's curves
// are each a channel of their own.
void ListingRun::countChannels(const ListedFile& file)
{
    for (int i = 0; i < file.rows; ++i) {
        const std::string mnem = platform::toUpper(file.curveRows(0, i));
        const double footage = m_options.curveUnitListings ? file.columns.footage(i) : 0.0;
        Channel* found = nullptr;
        if (m_channelsStarted)
            for (Channel& c : m_channels)
                if (platform::equalsNoCase(c.mnemonic, mnem)) {
                    found = &c;
                    break;
                }
        if (!found) {
            m_channels.push_back({mnem, platform::toUpper(file.curveRows(1, i)), 0, {}});
            found = &m_channels.back();
        }
        ++found->files;
        found->footage.add(footage, m_metres);
    }
    m_channelsStarted = true;
}

void ListingRun::summarise()
{
    m_nonNull = m_nonNullTotal.in(m_metres);
    m_summary.nonNullTotal = m_nonNull;
    m_summary.unitWord = m_unitWord;
}

std::string ListingRun::reportText()
{
    Lines report;
    report.add(reportTitle + (m_context.date.empty() ? todayDate() : m_context.date));
    report.add();
    report.add(std::string(80, '-'));
    report.add("SUMMARY LISTINGS");
    report.add();
    if (!m_options.generalComment.empty()) {
        report.add();
        report.add(m_options.generalComment);
        report.add();
    }
    if (m_options.footageStats)
        addSummary(report);
    if (m_options.priceInListing)
        addCostEstimate(report);
    report.text() += m_listing.text();
    return std::move(report.text());
}

// The footage totals and the unique channel listing.
void ListingRun::addSummary(Lines& report) const
{
    const std::string unitUpper = platform::toUpper(m_unitWord);
    report.add("STATISTICS");
    report.add();
    report.add("Total Curve-" + unitUpper + " = " + fixed(m_totalCurveFootage.in(m_metres), "0.0"));
    report.add();
    report.add("Total Non-Null Curve-" + unitUpper + " = " + fixed(m_nonNull, "0.0"));
    report.add();
    report.add("UNIQUE CHANNEL LISTING");
    report.add();
    report.add(padLeft("#", 6) + " - " + padLeft("Curve", 6) + "." + padLeft("Units", 6) + "   " +
               padLeft("Non-Null " + m_unitWord, 20));
    report.add();
    for (const Channel& c : m_channels)
        report.add(padLeft(std::to_string(c.files), 6) + " - " + padLeft(c.mnemonic, 6) + "." + padLeft(c.unit, 6) +
                   "   " + padLeft(fixed(c.footage.in(m_metres), "0.0000"), 20));
}

void ListingRun::addCostEstimate(Lines& report) const
{
    const auto other = static_cast<float>(m_options.otherCharges);
    const auto discount = static_cast<float>(m_options.discount);
    report.add();
    report.add("COST ESTIMATE");
    report.add();
    report.add(padRight(fixed(m_nonNull, "0.0"), 11) + " cu-" + m_unitWord + " @ " +
               dollarText(m_rate * m_unitFactor, "0.00000") + "/cu-" + m_unitWord);
    report.add();
    if (other > 0) {
        report.add("  *Other Charges                  =" + padRight(dollarText(other, "0.00"), 13));
        report.add();
    }
    if (discount > 0) {
        report.add("   Discount                       -" + padRight(percentText(discount), 13));
        report.add();
    }
    float total = m_wellPriceSum + other;
    total = total - discount * total / 100;
    report.add("   TOTAL                          =" + padRight(dollarText(total, "0.00"), 13));
    report.add();
    if (!m_options.pricingComment.empty() || other > 0) {
        report.add(other > 0 ? "PRICING COMMENTS*" : "PRICING COMMENTS");
        report.add();
        report.add(m_options.pricingComment);
        report.add();
    }
}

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

    ListingRun run(options, context, summary);
    const auto n = static_cast<int>(files.size());
    for (int k = 1; k <= n; ++k)
        if (Result listed = run.listFile(files[static_cast<std::size_t>(k - 1)], k, n); listed.cancelled())
            return listed;
    run.summarise();
    if (reportPath.empty())
        return Result::done();

    if (!core::writeFileReplacing(reportPath, run.reportText()))
        return Result::failure("The listing report cannot be written.", reportPath);
    Result done = Result::done();
    done.file = reportPath;
    return done;
}

} // namespace corvalet::reports

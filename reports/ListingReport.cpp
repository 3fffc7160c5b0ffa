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

float wellPrice(double footage, const PriceTerms& terms)
{
    auto price = static_cast<float>(terms.rate * footage);
    if (terms.minimum > 0 && price < terms.minimum)
        price = terms.minimum;
    return price;
}

float totalPrice(float wellPriceSum, const PriceTerms& terms)
{
    const float total = wellPriceSum + terms.otherCharges;
    return total - terms.discount * total / 100;
}

namespace {

// One channel of the unique channel listing; its footage in feet.
struct Channel {
    std::string mnemonic;
    std::string unit;
    int files = 0;
    double feet = 0;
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

    [[nodiscard]] bool hasColumn(int row) const { return analysis && row >= 0 && row + 1 <= analysis->columns; }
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

PriceTerms priceTerms(const ListingOptions& options)
{
    PriceTerms terms;
    terms.rate = static_cast<float>(options.rate);
    terms.minimum = static_cast<float>(options.minimum);
    terms.otherCharges = static_cast<float>(options.otherCharges);
    terms.discount = static_cast<float>(options.discount);
    return terms;
}

// What a file's index is, as its depth unit says, for the footage and the price.
struct FileIndex {
    std::string unitWord; // the unit in lower case, as the file's block names it
    double feet = 0;      // feet in one unit of a length; 0 when the index is not a length
    std::string why;      // for an index that is not a length: what it is
};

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
        : m_options(options), m_context(context), m_summary(summary), m_terms(priceTerms(options)),
          m_mnemonics(listedMnemonics(options.listDef)),
          m_topName(platform::toUpper(platform::trimBlanks(options.topName))), m_reportMetres(options.ratePerMetre),
          m_reportUnit(options.ratePerMetre ? "m" : "ft")
    {
        m_summary.topName = m_topName;
        m_summary.unitWord = m_reportUnit;
        m_analysisContext.dialogs = context.dialogs;
        if (context.pacer)
            m_analysisContext.cancelled = context.pacer->pollHook();
    }

    // Lists file k of n into the file blocks; Cancelled when the user cancelled, else Done (a
    // file that cannot be read is listed with the reason).
    Result listFile(const std::string& path, int k, int n);
    // The totals in the unit of the price, which the report's summary names.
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

    void takeIndex(const Analysis& analysis);
    void addTopLine(const Analysis& analysis);
    void addDataNotes(const Analysis& analysis);
    void addHeaderItems(const core::LasHeader& header);
    [[nodiscard]] FileColumns fileColumns(const Analysis& analysis) const;
    void listCurves(const ListedFile& file, double fileNonNull);
    void addCurveLines(const ListedFile& file);
    void addPrice(const ListedFile& file, double fileNonNull);
    [[nodiscard]] double inReportUnit(double feet) const { return m_reportMetres ? feet * 0.3048 : feet; }
    void addStatistics(const ListedFile& file);
    void addStatisticsRows(const ListedFile& file, const std::string& well);
    void countChannels(const ListedFile& file);
    void addSummary(Lines& report) const;
    void addCostEstimate(Lines& report) const;

    const ListingOptions& m_options;
    ListingContext& m_context;
    ListingSummary& m_summary;
    const PriceTerms m_terms;
    const std::vector<std::string> m_mnemonics;
    const std::string m_topName;
    const bool m_reportMetres;      // the summary and the price speak metres, else feet
    const std::string m_reportUnit; // "m" or "ft"
    AnalysisContext m_analysisContext;

    Lines m_listing; // the per-file blocks
    std::vector<Channel> m_channels;
    bool m_channelsStarted = false;
    FileIndex m_index; // of the file being listed
    double m_nonNullFeet = 0;
    double m_totalCurveFeet = 0;
    float m_wellPriceSum = 0;
    std::vector<std::string> m_notPriced; // "file: why", for the cost estimate
};

Result ListingRun::listFile(const std::string& path, int k, int n)
{
    if (m_context.pacer) {
        m_context.pacer->publish("Listing " + core::fileNameOfPath(path), static_cast<double>(k) / n);
        if (m_context.pacer->poll())
            return Result::cancellation();
    }

    // One read of the file: its header and data together, or its header alone when the curves
    // are not listed.
    Analysis analysis;
    Result readResult;
    if (m_options.curveUnitListings) {
        readResult = analyseLas(path, m_topName, m_analysisContext, analysis);
        if (readResult.cancelled() || (m_context.pacer && m_context.pacer->cancelled()))
            return Result::cancellation();
    } else {
        readResult = core::readLasHeader(path, analysis.header);
    }
    const core::LasHeader& header = analysis.header;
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
    takeIndex(analysis);
    addTopLine(analysis);
    addDataNotes(analysis);
    addHeaderItems(header);
    ListedFile file{path, header, fileColumns(analysis), {}, 0};
    file.rows = header.curveSection(file.curveRows);
    // The data curves' non-NULL footage (the depth's is the interval): a time is no footage, so
    // it is in neither total.
    double fileNonNull = 0;
    if (m_options.curveUnitListings) {
        for (int i = 1; i < file.rows; ++i)
            fileNonNull += file.columns.footage(i);
        m_nonNullFeet += fileNonNull * m_index.feet;
        m_totalCurveFeet += std::max(file.rows - 1, 0) * file.columns.depthFootage * m_index.feet;
    }
    if (m_options.footageStats)
        listCurves(file, fileNonNull);
    addPrice(file, fileNonNull);
    countChannels(file);
    return Result::done();
}

// The file's index unit: a length has footage in feet to price; a time has none, and a unit
// known as neither is taken for feet, as the analysis warned.
void ListingRun::takeIndex(const Analysis& analysis)
{
    FileIndex index;
    core::IndexUnit unit;
    if (m_options.curveUnitListings) {
        index.unitWord = platform::toLower(analysis.depthUnit);
        unit = analysis.index;
    } else {
        const std::string text = indexUnitText(analysis.header);
        index.unitWord = platform::toLower(text);
        unit = core::indexUnitOf(text);
        if (unit.kind == core::IndexKind::Unknown)
            unit = core::indexUnitOf("FT");
    }
    if (unit.isLength()) {
        index.feet = unit.feet;
    } else {
        core::TextTable curves;
        const std::string mnemonic = analysis.header.curveSection(curves) > 0 ? curves(0, 0) : std::string("index");
        index.why = "its index " + mnemonic + " is in " + platform::toUpper(index.unitWord) +
                    ", a time, not a depth: it has no footage to price";
    }
    m_index = std::move(index);
}

void ListingRun::addTopLine(const Analysis& analysis)
{
    if (!m_options.curveUnitListings || m_topName.empty())
        return;
    if (analysis.topFound) {
        m_summary.topUsed = true;
        m_listing.add("Using TOP interval: " + analysis.topName + " from " + fixed(analysis.fromDepth, "0.00") +
                      " to " + fixed(analysis.toDepth, "0.00") + m_index.unitWord);
    } else {
        m_listing.add("TOP, " + analysis.topName + " not found. Using entire LAS interval");
    }
    m_listing.add();
}

// What the data pass passed over or read in part, so that no row is left out unsaid.
void ListingRun::addDataNotes(const Analysis& analysis)
{
    const std::vector<std::string> notes = dataNoteLines(analysis);
    for (const std::string& note : notes)
        m_listing.add("Note: " + note);
    if (!notes.empty())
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

// The curve block of a file: its curve lines and total, and its statistics.
void ListingRun::listCurves(const ListedFile& file, double fileNonNull)
{
    addCurveLines(file);
    if (m_options.curveUnitListings) {
        m_listing.add("Total C-" + m_index.unitWord + " :   " + padRight(fixed(fileNonNull, "0.0"), 8));
        m_listing.add();
    }
    // The statistics come from the analysis, so they need it.
    if (m_options.minMaxStats && m_options.curveUnitListings)
        addStatistics(file);
}

// The well's price (the rate over its non-NULL footage, at least the minimum), added to the sum.
// Every well is priced for the window, whichever parts the report shows; a well whose index is
// not a length is not priced, and the report says why.
void ListingRun::addPrice(const ListedFile& file, double fileNonNull)
{
    std::string text;
    if (m_index.feet > 0) {
        const double footage = inReportUnit(fileNonNull * m_index.feet);
        const float price = wellPrice(footage, m_terms);
        m_wellPriceSum += price;
        m_summary.wellFootages.push_back(footage);
        text = dollarText(price, "0.00");
    } else {
        text = "none, " + m_index.why;
        m_notPriced.push_back(core::fileNameOfPath(file.path) + ": " + m_index.why);
    }
    if (!m_options.priceInListing)
        return;
    m_listing.add();
    m_listing.add("Price Estimate this well: " + text);
    m_listing.add();
}

void ListingRun::addCurveLines(const ListedFile& file)
{
    m_listing.add();
    m_listing.add("Curves      Non-Null Curve " + m_index.unitWord +
                  (m_options.intervalListings ? "    Non-null Intervals" : "    "));
    m_listing.add();
    for (int i = 0; i < file.rows; ++i) {
        std::string text = padLeft(file.curveRows(0, i), 6) + "." + padLeft(file.curveRows(1, i), 6) + "  ";
        if (m_options.curveUnitListings) {
            text += padRight(fixed(file.columns.footage(i), "0.0"), 8) + " c-" + m_index.unitWord;
            if (m_options.intervalListings)
                text += " : (" + file.columns.runs(i) + ")";
        }
        m_listing.add(text);
    }
}

void ListingRun::addStatistics(const ListedFile& file)
{
    m_listing.add("Statistics:    Minimum     (@Depth)    Maximum     (@Depth)    Average  Standard Deviation");
    m_listing.add(std::string(30, ' ') + m_index.unitWord + std::string(24, ' ') + m_index.unitWord);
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
            m_channels.push_back({mnem, platform::toUpper(file.curveRows(1, i)), 0, 0.0});
            found = &m_channels.back();
        }
        ++found->files;
        found->feet += footage * m_index.feet;
    }
    m_channelsStarted = true;
}

void ListingRun::summarise()
{
    m_summary.nonNullTotal = inReportUnit(m_nonNullFeet);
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
    const std::string unitUpper = platform::toUpper(m_reportUnit);
    report.add("STATISTICS");
    report.add();
    report.add("Total Curve-" + unitUpper + " = " + fixed(inReportUnit(m_totalCurveFeet), "0.0"));
    report.add();
    report.add("Total Non-Null Curve-" + unitUpper + " = " + fixed(m_summary.nonNullTotal, "0.0"));
    report.add();
    report.add("UNIQUE CHANNEL LISTING");
    report.add();
    report.add(padLeft("#", 6) + " - " + padLeft("Curve", 6) + "." + padLeft("Units", 6) + "   " +
               padLeft("Non-Null " + m_reportUnit, 20));
    report.add();
    for (const Channel& c : m_channels)
        report.add(padLeft(std::to_string(c.files), 6) + " - " + padLeft(c.mnemonic, 6) + "." + padLeft(c.unit, 6) +
                   "   " + padLeft(fixed(inReportUnit(c.feet), "0.0000"), 20));
}

void ListingRun::addCostEstimate(Lines& report) const
{
    const float other = m_terms.otherCharges;
    const float discount = m_terms.discount;
    report.add();
    report.add("COST ESTIMATE");
    report.add();
    report.add(padRight(fixed(m_summary.nonNullTotal, "0.0"), 11) + " cu-" + m_reportUnit + " @ " +
               dollarText(m_terms.rate, "0.00000") + "/cu-" + m_reportUnit);
    report.add();
    for (const std::string& file : m_notPriced) {
        report.add("   Not priced: " + file);
        report.add();
    }
    if (other > 0) {
        report.add("  *Other Charges                  =" + padRight(dollarText(other, "0.00"), 13));
        report.add();
    }
    if (discount > 0) {
        report.add("   Discount                       -" + padRight(percentText(discount), 13));
        report.add();
    }
    report.add("   TOTAL                          =" +
               padRight(dollarText(totalPrice(m_wellPriceSum, m_terms), "0.00"), 13));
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

#include "reports/CountRates.h"

#include "platform/Text.h"

namespace corvalet::reports {

core::Result readCurveRanges(const std::string& path, std::string_view topName, const AnalysisContext& context,
                             std::vector<functions::CurveRange>& curves)
{
    curves.clear();
    core::TextTable names;
    core::Table<double> stats;
    std::string depthUnit;
    double fromDepth = 0;
    double toDepth = 0;
    std::string top(topName);
    const int outcome = loadLasForAnalysis(path, names, depthUnit, stats, fromDepth, toDepth, top, context);
    if (outcome == platform::outcomeNumber(platform::Outcome::Cancelled))
        return core::Result::cancellation();
    if (outcome != platform::outcomeNumber(platform::Outcome::Done))
        return functions::countRateStatsFailure(path);
    // Columns 2 onwards are the curves; column 1 is the depth.
    const int last = std::min(names.rowUpper(), stats.rowUpper());
    for (int j = 2; j <= last; ++j) {
        functions::CurveRange curve;
        curve.mnemonic = names(curveField::mnemonic, j);
        curve.minimum = stats(statRow::minimum, j);
        curve.maximum = stats(statRow::maximum, j);
        curve.samples = stats(statRow::count, j);
        curves.push_back(std::move(curve));
    }
    return core::Result::done();
}

functions::CurveRangeReader lasCurveRangeReader(AnalysisContext context)
{
    return [context = std::move(context)](const std::string& path, std::vector<functions::CurveRange>& curves) {
        return readCurveRanges(path, {}, context, curves);
    };
}

LasCountRateSource::LasCountRateSource(std::string path, std::string topName, AnalysisContext context)
    : m_path(std::move(path)), m_topName(std::move(topName)), m_context(std::move(context))
{
}

core::Result LasCountRateSource::countRateRange(std::string_view mnemonic, functions::CountRateRange& range)
{
    if (!m_analysed) {
        m_analysis = readCurveRanges(m_path, m_topName, m_context, m_curves);
        m_analysed = true;
    }
    if (!m_analysis)
        return m_analysis;
    for (const functions::CurveRange& curve : m_curves) {
        if (!platform::equalsNoCase(curve.mnemonic, mnemonic))
            continue;
        if (curve.samples <= 0)
            return core::Result::failure("The count-rate curve " + platform::shownValue(mnemonic) +
                                             " holds no value in " + m_path +
                                             ". Unable to perform conversion properly.",
                                         m_path);
        range.minimum = curve.minimum;
        range.maximum = curve.maximum;
        return core::Result::done();
    }
    return core::Result::failure("The count-rate curve " + platform::shownValue(mnemonic) + " is not in " + m_path +
                                     ". Unable to perform conversion properly.",
                                 m_path);
}

} // namespace corvalet::reports

/*
 * Maps setting names and format widths to the output's separator and overflow mask, and presets
 * sample arrays.
 */
#include "engine/OutputHelpers.h"

#include "core/AppState.h"
#include "platform/Text.h"

namespace corvalet::engine {

std::string delimiterFromName(std::string_view name)
{
    if (platform::equalsNoCase(name, "Tab"))
        return "\t";
    if (platform::equalsNoCase(name, "Comma"))
        return ",";
    return " ";
}

std::string buildNumberMask(int dataWidth, int dataDecimals)
{
    if (dataWidth < 1)
        return {};
    // Example: width 10 and 4 decimals give position 6, so mask[5] is the point and four 9s follow
    // it.
    const long long pointPos = static_cast<long long>(dataWidth) - dataDecimals; // 1-based
    // Negative decimals would put the point past the end; decimals equal to or above dataWidth
    // would put it before the first character.
    if (pointPos < 1 || pointPos > dataWidth)
        return {};
    std::string mask(static_cast<std::size_t>(dataWidth), '9');
    mask[0] = ' ';
    mask[static_cast<std::size_t>(pointPos - 1)] = '.';
    return mask;
}

std::string buildNumberMask(const core::FormatSettings& format)
{
    return buildNumberMask(format.dataWidth, format.dataDecimals);
}

void fillArray2D(core::Table<double>& array, double value)
{
    for (int j = 0; j <= array.rowUpper(); ++j)
        for (int i = 0; i <= array.fieldUpper(); ++i)
            array(i, j) = value;
}

void fillArray2D(core::SampleMatrix& array, double value)
{
    array.fill(value);
}

} // namespace corvalet::engine

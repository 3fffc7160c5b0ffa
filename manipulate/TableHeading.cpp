#include "manipulate/TableHeading.h"

#include "platform/Grid.h"
#include "platform/Text.h"

#include <algorithm>

namespace corvalet::manipulate {

namespace {

using platform::equalsNoCase;
using platform::trimBlanks;

// "Depth (m)" and "GR [API]": the name before the bracket and the unit inside it.
void splitUnitFromName(std::string_view cell, std::string_view& name, std::string_view& unit)
{
    cell = trimBlanks(cell);
    name = cell;
    unit = {};
    if (cell.empty())
        return;
    const char close = cell.back();
    const char open = close == ')' ? '(' : close == ']' ? '[' : '\0';
    if (open == '\0')
        return;
    const std::size_t at = cell.rfind(open);
    if (at == std::string_view::npos || at == 0)
        return;
    name = trimBlanks(cell.substr(0, at));
    unit = cell.substr(at);
}

// The depth units the header writer and the checker know by their LAS names.
std::string depthUnitOfHeading(std::string unit)
{
    for (const char* metres : {"m", "meter", "meters", "metre", "metres"})
        if (equalsNoCase(unit, metres))
            return "M";
    for (const char* feet : {"f", "ft", "feet", "foot"})
        if (equalsNoCase(unit, feet))
            return "FT";
    return unit;
}

} // namespace

std::string mnemonicOfHeading(std::string_view text)
{
    text = trimBlanks(text);
    while (!text.empty() && (text.front() == '#' || text.front() == '~'))
        text = trimBlanks(text.substr(1));
    std::string name;
    name.reserve(text.size());
    for (char c : text) {
        const bool joint = c == ' ' || c == '\t' || c == '.' || c == ':' || c == ',';
        if (!joint)
            name.push_back(c);
        else if (!name.empty() && name.back() != '_')
            name.push_back('_');
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

std::string unitOfHeading(std::string_view text)
{
    text = trimBlanks(text);
    if (text.size() >= 2 &&
        ((text.front() == '(' && text.back() == ')') || (text.front() == '[' && text.back() == ']')))
        text = trimBlanks(text.substr(1, text.size() - 2));
    std::string unit;
    for (char c : text)
        if (c != ' ' && c != '\t')
            unit.push_back(c);
    if (unit == "-" || unit == "--")
        unit.clear();
    return unit;
}

ChannelHeading channelHeading(const std::vector<std::vector<std::string>>& lines)
{
    ChannelHeading heading;
    if (lines.empty())
        return heading;
    const std::vector<std::string>& names = lines[0];
    static const std::vector<std::string> none;
    const std::vector<std::string>& units = lines.size() > 1 ? lines[1] : none;
    const std::size_t columns = std::max(names.size(), units.size());
    heading.names.resize(columns);
    heading.units.resize(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        std::string_view name;
        std::string_view unitInName;
        if (i < names.size())
            splitUnitFromName(names[i], name, unitInName);
        heading.names[i] = mnemonicOfHeading(name);
        std::string unit = i < units.size() ? unitOfHeading(units[i]) : std::string();
        if (unit.empty())
            unit = unitOfHeading(unitInName);
        heading.units[i] = i == 0 ? depthUnitOfHeading(std::move(unit)) : std::move(unit);
    }
    return heading;
}

std::vector<std::vector<std::string>> takeHeadingRows(platform::Grid& grd)
{
    const auto headingRow = [&grd](int row) {
        return isHeadingLine(grd.cols() - 1, [&](int c) -> std::string_view { return grd.text(row, c); });
    };
    int last = kGrdFirstSampleRow;
    while (last < grd.rows() && headingRow(last))
        ++last;
    std::vector<std::vector<std::string>> lines;
    if (last == kGrdFirstSampleRow || last >= grd.rows())
        return lines;
    // Only the names and the units are of use; the other lines above the data are passed over.
    for (int r = kGrdFirstSampleRow; r < std::min(last, kGrdFirstSampleRow + 2); ++r) {
        std::vector<std::string>& cells = lines.emplace_back();
        for (int c = 1; c < grd.cols(); ++c)
            cells.push_back(grd.text(r, c));
    }
    grd.removeRows(kGrdFirstSampleRow, last - kGrdFirstSampleRow);
    return lines;
}

} // namespace corvalet::manipulate

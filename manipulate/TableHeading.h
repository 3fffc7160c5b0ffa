#pragma once
// The heading of a table as tables come: one line of column names above the data, often a line of
// units below it ("depth,GR,RHOB" / "m,gAPI,g/cm3"), sometimes units inside the names
// ("Depth (m)", "GR [API]"). Such lines are no samples: they name the grid's channels instead.
#include "manipulate/ConversionGrid.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvalet::manipulate {

// Whether a table line is heading rather than data: not one of its cells is a number. A line of
// data always has its depth, and a row of samples whose depth is missing still holds numbers.
template<class CellAt> [[nodiscard]] bool isHeadingLine(int cells, CellAt&& cellAt)
{
    for (int i = 1; i <= cells; ++i)
        if (isSampleNumber(cellAt(i)))
            return false;
    return true;
}

// The names and units of the heading lines (the cells of each, from column 1): names from the
// first line, units from the second; a name's own "(unit)" or "[unit]" gives the unit where the
// second line gives none. Names become mnemonics (blanks, dots and colons turned into "_"); the
// depth column's unit is written M or FT when it is one of those in any spelling.
[[nodiscard]] ChannelHeading channelHeading(const std::vector<std::vector<std::string>>& lines);

// The rows of a filled grid from row 4 that are heading (isHeadingLine), when a row of data
// follows them: they leave the samples and their texts are returned, one vector of cells per row.
// Nothing is taken from a grid without a row of data.
[[nodiscard]] std::vector<std::vector<std::string>> takeHeadingRows(platform::Grid& grd);

// A heading cell as a mnemonic: trimmed, a leading "#" or "~" dropped, blanks, dots, colons and
// commas turned into "_" (never two in a row, none at either end).
[[nodiscard]] std::string mnemonicOfHeading(std::string_view text);
// A units cell as a LAS unit: trimmed, without enclosing brackets and without blanks; "-" and
// "--" (a column without unit) give "".
[[nodiscard]] std::string unitOfHeading(std::string_view text);

} // namespace corvalet::manipulate

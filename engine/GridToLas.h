#pragma once
// The grid-to-LAS writer of the editor's "Make LAS From..." tab: the conversion grid `grd` (rows
// 1 to 3 name, unit and Use? check of each column, samples from row 4, column 1 the depth) is
// written as a new LAS 2.0 file, under a generic header or the sections of a template LAS file.
#include "core/Result.h"
#include "engine/ConversionJob.h"

#include <string>
#include <string_view>

namespace corvalet::platform {
class Grid;
}

namespace corvalet::engine {

// The generic LAS 2.0 header of a converted table, lines joined by CR LF, no line end after the
// last: ~Version with VERS and WRAP, ~Well with placeholder STRT, STOP and STEP in the depth unit,
// NULL, the company, well, field and location items, the Canadian (country "Canada", any case) or
// the other location items, DATE and SRVC.
[[nodiscard]] std::string buildGenericLasHeader(const core::UnitSettings& units, std::string_view depthUnit);

// What the conversion tab passes: the new file, the template LAS file of its header box ("" or a
// missing file: the generic header) and the NULL value of the output settings (prd row 9; ""
// means the internal NULL -999.25), which empty cells are written as.
struct GridToLasRequest {
    std::string outputPath;
    std::string templatePath;
    std::string nullText;
};

// Writes the grid as a LAS file. Each depth step is one line of the grid's columns 1 onward, each
// value formatted with state.dataDecimals decimals and right-justified in state.dataWidth
// characters; the ~Curve items carry the curve library's unique value and description of each
// mnemonic and are laid out at state.dotPos, valuePos and colonPos. Columns whose Use? box is not
// ticked are removed from the grid itself first; the depth column always stays.
//
// Refused with its message and nothing written (and the grid unchanged): a grid of fewer than 2
// columns or 5 rows ("Insufficient Data to Convert"), a depth that is empty or not a number
// ("Empty Depth Sample"), an output that is the template itself. Depths whose interval changes
// are told ("STEP Not Constant!") and written with STEP 0, the variable step of LAS. The file is written under a temporary name beside the target and renamed
// only when complete: a cancel or a failed write leaves no file under the target name (and an
// older file there untouched). Every failure has been shown to the user when this returns; the
// Result carries the same text. Polls userCancelled about every 50 ms while writing.
core::Result writeGridAsLas(ConversionServices& services, platform::Grid& grd, const GridToLasRequest& request);

} // namespace corvalet::engine

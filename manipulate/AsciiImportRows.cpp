#include "manipulate/AsciiImportRows.h"

#include "core/AppState.h"
#include "manipulate/ConversionGrid.h"
#include "platform/EventPump.h"
#include "platform/Text.h"

namespace corvalet::manipulate::detail {

core::JobPacer importPacer(core::RunState& run, platform::EventPump& pump)
{
    core::JobPacer pacer(run, &pump, std::chrono::milliseconds(0));
    pacer.lookEvery(kLinesPerYield);
    return pacer;
}

void fillGridRows(platform::Grid& grd, const RowBuffer& rows, std::string_view separators, int columns,
                  core::JobPacer* pacer, MissingSamples missing)
{
    grd.clearAll();
    grd.setRows(1);
    grd.setCols(1);
    // Columns first: widening a one-row grid costs nothing, widening a tall one moves every cell.
    grd.setCols(columns + 1);
    grd.setRows(rows.count() + 4);
    platform::Fields fields;
    int row = 4;
    rows.forEach([&](std::string_view line) {
        fields.split(line, separators);
        const int n = std::min(fields.count(), columns);
        for (int j = 1; j <= n; ++j) {
            const std::string_view value = fields.field(j);
            const bool null = missing == MissingSamples::AsNull && isMissingSample(value);
            grd.setText(row, j, std::string(null ? kGrdMissingSample : value));
        }
        ++row;
        if (pacer)
            pacer->pace();
    });
}

bool isMissingSample(std::string_view field)
{
    if (!field.empty() && (field.front() == '-' || field.front() == '+'))
        field.remove_prefix(1);
    return platform::equalsNoCase(field, "inf") || platform::equalsNoCase(field, "nan");
}

} // namespace corvalet::manipulate::detail

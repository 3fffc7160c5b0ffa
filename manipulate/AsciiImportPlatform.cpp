// The PrimaryIndex ASCII export of the interpretation platform: a heading line such as
// "PrimaryIndex [FT] GR [GAPI] RHOB [G/CM3]", usually a line of units laid out over the data
// columns, then blank-separated data lines whose first field is the primary index (the depth).
#include "manipulate/AsciiImport.h"

#include "core/Result.h"

#include "core/AppState.h"
#include "core/FileKinds.h"
#include "manipulate/AsciiImportRows.h"
#include "manipulate/PlatformExportLayout.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/Fields.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"

#include <exception>
#include <vector>

namespace corvalet::manipulate {

using platform::Fields;
using platform::Line;
using platform::LineReader;
using platform::trimBlanks;

namespace {

core::Result readPlatformExport(ConversionTab& tab, const std::string& path)
{
    platform::Grid& grd = tab.grd;
    if (!core::isPrimaryIndexFile(path))
        return core::Result::failure("The file is no PrimaryIndex export", path);
    LineReader reader;
    if (!reader.open(path))
        return core::Result::failure("The file could not be read: " + reader.error(), path);

    const PlatformExportLayout layout = readPlatformExportLayout(reader);
    const std::vector<std::string>& names = layout.names;
    const std::vector<std::string>& units = layout.units;
    const int columns = layout.columns();
    const std::int64_t dataStart = layout.dataStart;
    Fields fields;
    Line line;

    // A cancel left over from an earlier job must not stop this one at its first line.
    tab.state.userCancelled = false;
    core::JobPacer pacer = detail::importPacer(tab.state, tab.eventPump);
    detail::RowBuffer rows;
    int skipped = 0;
    bool cancelled = false;
    if (dataStart > 0) {
        reader.seek(dataStart);
        while (reader.next(line)) {
            const std::string_view text = trimBlanks(line.text);
            // Blank lines carry no samples; only lines with values can disagree with the layout.
            if (!text.empty()) {
                fields.split(text, " ");
                if (fields.count() != columns)
                    ++skipped;
                else
                    rows.add(text);
            }
            pacer.pace();
            if (tab.state.userCancelled) {
                tab.state.userCancelled = false;
                cancelled = true;
                break;
            }
        }
    }
    reader.close();

    // The rows read so far reach the grid even after a cancel, but then without the header
    // rows, and without yielding again (a second cancel request would outlive the import).
    detail::fillGridRows(grd, rows, " ", columns, cancelled ? nullptr : &pacer, detail::MissingSamples::AsNull);
    if (cancelled)
        return core::Result::cancellation();
    setupChannelGrid(tab);
    for (int j = 0; j < columns; ++j) {
        grd.setText(1, j + 1, names[std::size_t(j)]);
        grd.setText(2, j + 1, units[std::size_t(j)]);
    }
    if (skipped > 0) {
        tab.dialogs.msgBox("A total of" + platform::numberText(skipped) +
                               " lines were skipped because the number of columns was different from the one "
                               "specified as the starting line. Do not trust this file!",
                           platform::MsgStyle::OkOnly | platform::MsgStyle::Exclamation, "Lines Skipped!");
        return core::Result::failure("Lines with another number of columns were skipped", path);
    }
    return core::Result::done();
}

} // namespace

core::Result loadPlatformAsciiToGrid(ConversionTab& tab, const std::string& path)
{
    const platform::RedrawPause redrawOff(tab.grd);
    platform::BusyPointer busy(tab.pointer);
    try {
        return readPlatformExport(tab, path);
    } catch (const std::exception& e) {
        // Whatever was written stays; a cancel that was asked for is answered as a cancel.
        core::logError("loadPlatformAsciiToGrid", "The import of " + path + " stopped: " + platform::describeError(e));
        if (tab.state.userCancelled) {
            tab.state.userCancelled = false;
            return core::Result::cancellation();
        }
        return core::Result::failure("The import stopped: " + platform::describeError(e), path);
    }
}

} // namespace corvalet::manipulate

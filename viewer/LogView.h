#pragma once
// The state of the log view, apart from any toolkit: the loaded file, its tracks with their
// scales, the depth window on show, the depth cursor and its readout. The widgets paint what
// this holds and hand the user's wheel, key and mouse actions to it.
#include "viewer/Decimation.h"
#include "viewer/LogData.h"
#include "viewer/TrackScale.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvalet::viewer {

// One curve per track, side by side in file order.
struct Track {
    int curve = 0; // index into LogData::curves
    TrackScale scale;
};

enum class ViewCommand {
    LineUp,   // a tenth of the window up
    LineDown, // a tenth of the window down
    PageUp,   // nine tenths of the window up
    PageDown,
    Top, // to the top of the log, keeping the zoom
    Bottom,
    ZoomIn,  // half the depth range, about the window's middle
    ZoomOut, // twice the depth range
    ShowAll, // the whole log
};

// The values at a depth: the sample nearest to it, one text per curve ("NULL" for a gap).
struct Readout {
    bool valid = false; // false without a file, or with the depth beyond the log's ends
    double depth = 0;   // the depth of the sample read
    std::string depthText;
    std::vector<std::string> values; // one per curve of LogData::curves
};

class LogView {
public:
    // Takes a loaded file: one track per curve with its default scale (logarithmic for
    // resistivity curves, see isResistivityCurve), the whole log in the window, no cursor.
    void setData(LogData data);
    [[nodiscard]] bool hasData() const { return !m_data.empty(); }
    [[nodiscard]] const LogData& data() const { return m_data; }
    [[nodiscard]] const std::vector<Track>& tracks() const { return m_tracks; }
    [[nodiscard]] const LogCurve& curveOf(int track) const;
    // Counts the changes of what the track headers show (a new file, a scale turned), so that
    // what is measured from them is measured again.
    [[nodiscard]] std::uint64_t revision() const { return m_revision; }

    // A track's scale turned linear or logarithmic, with the default range of that kind.
    void setScaleKind(int track, ScaleKind kind);

    // The depth window: its top and bottom, depths increasing downwards. It always lies within
    // the log and is never narrower than ten sample steps.
    [[nodiscard]] double top() const { return m_top; }
    [[nodiscard]] double bottom() const { return m_top + m_span; }
    [[nodiscard]] double span() const { return m_span; }
    [[nodiscard]] double logTop() const { return m_logTop; }
    [[nodiscard]] double logBottom() const { return m_logTop + m_logSpan; }
    [[nodiscard]] double minSpan() const { return m_minSpan; }
    void setWindow(double top, double span);
    void scrollBy(double depth);
    // factor < 1 zooms in; the anchor depth keeps its place in the window.
    void zoom(double factor, double anchor);
    void apply(ViewCommand command);

    void setCursor(double depth) { m_cursor = depth; }
    void clearCursor() { m_cursor.reset(); }
    [[nodiscard]] std::optional<double> cursor() const { return m_cursor; }
    // The values at the cursor while it stands in the window; none once the window has moved
    // away from it, so that a readout never tells a depth that is no longer on show.
    [[nodiscard]] Readout readout() const;
    [[nodiscard]] Readout readoutAt(double depth) const;

    // What a track draws of its curve in the current window, `rows` pixel rows high.
    [[nodiscard]] Trace trace(int track, int rows) const;
    [[nodiscard]] Trace trace(int track, double top, double bottom, int rows) const;

private:
    LogData m_data;
    std::vector<Track> m_tracks;
    double m_logTop = 0, m_logSpan = 1;
    double m_minSpan = 1;
    double m_top = 0, m_span = 1;
    std::optional<double> m_cursor;
    std::uint64_t m_revision = 0;
};

// A sample's value as the readout shows it: the shortest text that reads back as the same
// number ("2478.4962", "0.1677"); "NULL" for a gap.
[[nodiscard]] std::string valueText(double value);

} // namespace corvalet::viewer

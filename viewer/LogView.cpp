/*
 * Keeps the view's state and moves it: setData derives the log's extent and the least window width
 * from the depth index. Every change of the window goes through setWindow, which clamps the span
 * first and then the top, so the window stays inside the log. scrollBy, zoom and apply only work
 * out a new top and span and hand them on. readoutAt picks the nearest sample by binary search
 * over the depths, which it takes as ascending; trace hands the track's scale and a depth range to
 * decimate.
 */
#include "viewer/LogView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvalet::viewer {

std::string valueText(double value)
{
    if (std::isnan(value))
        return "NULL";
    char buf[32];
    // With no format given, to_chars writes the shortest text that reads back as the same double;
    // any failure shows as "?".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

void LogView::setData(LogData data)
{
    m_data = std::move(data);
    // A new revision makes the plot measure its header widths again.
    ++m_revision;
    m_tracks.clear();
    m_cursor.reset();
    for (std::size_t c = 0; c < m_data.curves.size(); ++c) {
        const LogCurve& curve = m_data.curves[c];
        // The scale kind is chosen per curve from its mnemonic and unit, and its range from the
        // curve's own values.
        const ScaleKind kind = isResistivityCurve(curve.mnem, curve.unit) ? ScaleKind::Logarithmic : ScaleKind::Linear;
        m_tracks.push_back({static_cast<int>(c), defaultScale(kind, valueRange(curve.values))});
    }

    const std::vector<double>& d = m_data.depths;
    if (d.empty()) {
        m_logTop = 0;
        m_logSpan = m_minSpan = 1;
    } else if (d.size() == 1 || !(d.back() > d.front())) {
        // One depth only: a window of one depth unit around it.
        m_minSpan = 1;
        // This branch also takes an index whose last depth is not greater than its first, since
        // !(back > front) then holds: the window is one unit centred on the first depth.
        m_logTop = d.front() - 0.5;
        m_logSpan = 1;
    } else {
        m_logTop = d.front();
        m_logSpan = d.back() - d.front();
        // The mean step between samples: 1001 depths from 1000 to 2000 give a step of 1 and a
        // least span of 10. Five depths over 100 give a step of 25, so 10 × 25 = 250 is cut to 100
        // and the log cannot be zoomed in.
        const double step = m_logSpan / static_cast<double>(d.size() - 1);
        m_minSpan = std::min(10 * step, m_logSpan);
    }
    m_top = m_logTop;
    m_span = m_logSpan;
}

const LogCurve& LogView::curveOf(int track) const
{
    return m_data.curves.at(static_cast<std::size_t>(m_tracks.at(static_cast<std::size_t>(track)).curve));
}

void LogView::setScaleKind(int track, ScaleKind kind)
{
    Track& t = m_tracks.at(static_cast<std::size_t>(track));
    t.scale = defaultScale(kind, valueRange(curveOf(track).values));
    ++m_revision;
}

void LogView::setWindow(double top, double span)
{
    // NaN is turned away here, since std::clamp would pass it through into the window.
    if (std::isnan(top) || std::isnan(span))
        return;
    m_span = std::clamp(span, m_minSpan, m_logSpan);
    // This is clamped against the span just settled: with the log at 1000 to 2000 and a span of
    // 200, a top of 1900 becomes 1800.
    m_top = std::clamp(top, m_logTop, m_logTop + m_logSpan - m_span);
}

void LogView::scrollBy(double depth)
{
    setWindow(m_top + depth, m_span);
}

void LogView::zoom(double factor, double anchor)
{
    if (!(factor > 0))
        return;
    // The span is clamped before the anchor is placed, so the anchor keeps its share of the span
    // actually used.
    const double span = std::clamp(m_span * factor, m_minSpan, m_logSpan);
    // With top 100, span 50 and anchor 125 the share is 0.5; zooming in to a span of 25 puts the
    // top at 112.5. setWindow may still shift it at the log's ends.
    const double share = (anchor - m_top) / m_span; // where the anchor stands in the window
    setWindow(anchor - share * span, span);
}

void LogView::apply(ViewCommand command)
{
    // Taken before any command moves the window, as the zoom anchor.
    const double middle = m_top + m_span / 2;
    switch (command) {
    case ViewCommand::LineUp:
        scrollBy(-m_span / 10);
        break;
    case ViewCommand::LineDown:
        scrollBy(m_span / 10);
        break;
    case ViewCommand::PageUp:
        scrollBy(-m_span * 0.9);
        break;
    case ViewCommand::PageDown:
        scrollBy(m_span * 0.9);
        break;
    case ViewCommand::Top:
        setWindow(m_logTop, m_span);
        break;
    case ViewCommand::Bottom:
        // The top passed is the log's bottom; setWindow pulls it back to logBottom − span, so the
        // window ends at the log's bottom.
        setWindow(m_logTop + m_logSpan, m_span);
        break;
    case ViewCommand::ZoomIn:
        zoom(0.5, middle);
        break;
    case ViewCommand::ZoomOut:
        zoom(2, middle);
        break;
    case ViewCommand::ShowAll:
        setWindow(m_logTop, m_logSpan);
        break;
    }
}

Readout LogView::readout() const
{
    if (!m_cursor || *m_cursor < m_top || *m_cursor > m_top + m_span)
        return {};
    return readoutAt(*m_cursor);
}

Readout LogView::readoutAt(double depth) const
{
    Readout r;
    const std::vector<double>& d = m_data.depths;
    if (d.empty() || std::isnan(depth) || depth < m_logTop || depth > m_logTop + m_logSpan)
        return r;
    // The nearest sample; between two equally near ones, the upper.
    auto it = std::lower_bound(d.begin(), d.end(), depth);
    // Between depths 10 and 12 a depth of 11 is equally near both: 11 − 10 ≤ 12 − 11, so the
    // sample at 10 is read. With a single depth the accepted range reaches half a unit past it, so
    // lower_bound can return end and steps back onto that sample.
    if (it == d.end() || (it != d.begin() && depth - *(it - 1) <= *it - depth))
        --it;
    const auto row = static_cast<std::size_t>(it - d.begin());
    r.valid = true;
    r.depth = *it;
    r.depthText = valueText(*it);
    r.values.reserve(m_data.curves.size());
    for (const LogCurve& curve : m_data.curves)
        r.values.push_back(valueText(curve.values[row]));
    return r;
}

Trace LogView::trace(int track, int rows) const
{
    return trace(track, m_top, m_top + m_span, rows);
}

Trace LogView::trace(int track, double top, double bottom, int rows) const
{
    const Track& t = m_tracks.at(static_cast<std::size_t>(track));
    return decimate(m_data.depths, curveOf(track).values, t.scale, top, bottom, rows);
}

} // namespace corvalet::viewer

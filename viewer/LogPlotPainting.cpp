// How the plot widget draws a view: the title strip, the depth column and each track shown.
#include "core/HeaderWriter.h"
#include "gui/TextCodec.h"
#include "platform/Text.h"
#include "viewer/LogPlotWidget.h"
#include "viewer/PlotText.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace corvalet::viewer {

namespace plot {

QString text(const std::string& bytes)
{
    // No item of a sound header is longer than its line; a mnemonic or well name of megabytes
    // would otherwise be laid out whole, in hundreds of megabytes, at every measure and paint.
    if (bytes.size() > static_cast<std::size_t>(core::maxHeaderLineLength))
        return gui::fromBytes(platform::shownValue(bytes));
    return gui::fromBytes(bytes);
}

QString logMark()
{
    return LogPlotWidget::tr("log");
}

QString helpText()
{
    return LogPlotWidget::tr("Wheel or Up/Down: scroll in depth. Ctrl+wheel or +/-: zoom.\n"
                             "Shift+wheel or Left/Right: scroll across the tracks.\n"
                             "Rest on a track's header to read its curve whole; right-click it for a "
                             "linear or logarithmic scale.");
}

LogPlotWidget::HeaderText headerTextOf(const LogView& view, int track, const Readout* readout)
{
    LogPlotWidget::HeaderText h;
    const Track& t = view.tracks().at(static_cast<std::size_t>(track));
    const LogCurve& curve = view.curveOf(track);
    h.mnem = text(curve.mnem);
    h.title = h.mnem;
    if (!curve.unit.empty()) {
        h.unit = QStringLiteral("(") + text(curve.unit) + QLatin1Char(')');
        h.title += QLatin1Char(' ') + h.unit;
    }
    h.left = QString::fromStdString(scaleText(t.scale.left));
    h.right = QString::fromStdString(scaleText(t.scale.right));
    h.logarithmic = t.scale.kind == ScaleKind::Logarithmic;
    if (readout && readout->valid)
        h.value = QString::fromStdString(readout->values.at(static_cast<std::size_t>(t.curve)));
    return h;
}

} // namespace plot

namespace {

using plot::paddingOf;

QRect lineRect(const QRect& box, int pad, int lineHeight, int k)
{
    return QRect(box.left() + pad, box.top() + pad + k * lineHeight, box.width() - 2 * pad, lineHeight);
}

// The line of the cursor value, below the legend line.
QRect valueRect(const QRect& box, int pad, int lineHeight)
{
    return lineRect(box, pad, lineHeight, 3).translated(0, pad);
}

// Pens whose widths follow the device, so a PDF page or a printer gets the lines a screen shows.
struct Pens {
    double px = 1;
    QPen frame;
    QPen majorGrid;
    QPen minorGrid;
    QPen text{Qt::black};
    explicit Pens(const QPaintDevice* device)
        : px(std::max(1.0, device->logicalDpiY() / 96.0)), frame(QColor(80, 80, 80), px),
          majorGrid(QColor(185, 185, 185), px), minorGrid(QColor(225, 225, 225), px)
    {
    }
};

// A run of a trace only a few pixels across either way (a lone sample between NULLs, or a few
// that fall on one spot) would be a dot no one sees: it is drawn as a mark of its own, about its
// middle. False for a run that draws a line of its own.
bool markOf(const std::vector<QPointF>& points, double px, QPointF& middle)
{
    QPointF low = points.front();
    QPointF high = low;
    for (const QPointF& point : points) {
        low = QPointF(std::min(low.x(), point.x()), std::min(low.y(), point.y()));
        high = QPointF(std::max(high.x(), point.x()), std::max(high.y(), point.y()));
    }
    if (high.x() - low.x() >= 4 * px || high.y() - low.y() >= 4 * px)
        return false;
    middle = (low + high) / 2;
    return true;
}

} // namespace

void LogPlotWidget::paintView(QPainter& p, const QRect& area, const Layout& l, bool withCursor,
                              const QString& note) const
{
    p.save();
    p.setClipRect(area);
    p.fillRect(area, Qt::white);
    const QFontMetrics fm(p.font(), p.device());
    const int lh = l.lineHeight;
    const int pad = paddingOf(lh);
    const Pens pens(p.device());

    const LogData& log = m_view.data();
    p.setPen(pens.text);
    const QRect titleText = l.title.adjusted(pad, 0, -pad, 0);
    if (!m_view.hasData()) {
        p.drawText(titleText, Qt::AlignVCenter | Qt::AlignLeft, tr("No file open"));
        p.restore();
        return;
    }

    // The title: file and well on the left; the page, if any, and the depth window on the right.
    const int wanted = std::clamp(l.depthPlot.height() / (3 * lh), 2, plot::kMostDepthTicks);
    const double tickStep = depthTickStep(m_view.top(), m_view.bottom(), wanted);
    const std::vector<double> ticks = depthTicks(m_view.top(), m_view.bottom(), wanted);
    QString title = QFileInfo(gui::fromPath(log.path)).fileName();
    if (!log.wellName.empty())
        title += QStringLiteral("  \u2013  ") + plot::text(log.wellName);
    const QString unit = plot::text(log.depthUnit);
    // The window's ends to the decimals of the log's own step, so that its last depth reads as it is.
    const std::size_t rows = log.rows();
    const double logStep = rows > 1 ? (m_view.logBottom() - m_view.logTop()) / static_cast<double>(rows - 1) : 0;
    const double endStep = logStep > 0 ? std::min(logStep, tickStep / 10) : tickStep / 10;
    QString window = QString::fromStdString(axisText(m_view.top(), endStep)) + QStringLiteral(" \u2013 ") +
                     QString::fromStdString(axisText(m_view.bottom(), endStep)) +
                     (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit);
    if (!note.isEmpty())
        window = note + QStringLiteral("    ") + window;
    int windowWidth = fm.horizontalAdvance(window);
    if (windowWidth > titleText.width()) {
        window = fm.elidedText(window, Qt::ElideLeft, titleText.width());
        windowWidth = titleText.width();
    }
    p.drawText(titleText, Qt::AlignVCenter | Qt::AlignRight, window);
    p.drawText(titleText.adjusted(0, 0, -(windowWidth + 2 * lh), 0), Qt::AlignVCenter | Qt::AlignLeft,
               fm.elidedText(title, Qt::ElideRight, std::max(0, titleText.width() - windowWidth - 2 * lh)));

    const Readout readout = m_view.readout();

    // The tracks, clipped to their area so that one scrolled half out of view never draws over
    // the depth column.
    p.save();
    p.setClipRect(l.trackArea, Qt::IntersectClip);
    for (std::size_t i = 0; i < l.plots.size(); ++i) {
        const int track = l.tracks[i];
        const QRect& header = l.headers[i];
        const QRect& plotRect = l.plots[i];
        const Track& t = m_view.tracks()[static_cast<std::size_t>(track)];
        const QColor colour = curveColor(track);
        const HeaderText h = plot::headerTextOf(m_view, track, withCursor ? &readout : nullptr);

        // Header: mnemonic, unit, the scale's ends over a line in the curve's colour, the value at
        // the cursor. Each is cut to the track only when it is longer than any track is made for.
        p.setPen(pens.frame);
        p.drawRect(header);
        QFont bold = p.font();
        bold.setBold(true);
        const int inner = header.width() - 2 * pad;
        p.save();
        p.setFont(bold);
        p.setPen(colour);
        p.drawText(lineRect(header, pad, lh, 0), Qt::AlignCenter,
                   QFontMetrics(bold, p.device()).elidedText(h.mnem, Qt::ElideRight, inner));
        p.restore();
        p.setPen(pens.text);
        if (!h.unit.isEmpty())
            p.drawText(lineRect(header, pad, lh, 1), Qt::AlignCenter, fm.elidedText(h.unit, Qt::ElideRight, inner));
        const QRect scaleLine = lineRect(header, pad, lh, 2);
        p.drawText(scaleLine, Qt::AlignVCenter | Qt::AlignLeft, h.left);
        p.drawText(scaleLine, Qt::AlignVCenter | Qt::AlignRight, h.right);
        if (h.logarithmic)
            p.drawText(scaleLine, Qt::AlignCenter, plot::logMark());
        p.setPen(QPen(colour, 2 * pens.px));
        const double legendY = scaleLine.bottom() + pad / 2.0;
        p.drawLine(QPointF(header.left() + pad, legendY), QPointF(header.right() - pad, legendY));
        if (withCursor && !h.value.isEmpty()) {
            p.setPen(pens.text);
            p.drawText(valueRect(header, pad, lh), Qt::AlignCenter, fm.elidedText(h.value, Qt::ElideRight, inner));
        }

        // Grid: the scale's divisions, then the depth lines of the depth column.
        for (const GridLine& g : gridLines(t.scale)) {
            const double x = plotRect.left() + g.fraction * plotRect.width();
            p.setPen(g.major ? pens.majorGrid : pens.minorGrid);
            p.drawLine(QPointF(x, plotRect.top()), QPointF(x, plotRect.bottom()));
        }
        p.setPen(pens.majorGrid);
        for (const double tick : ticks) {
            const double y = yOf(m_view, plotRect, tick);
            p.drawLine(QPointF(plotRect.left(), y), QPointF(plotRect.right(), y));
        }

        // The curve, decimated to the rows of this plot.
        p.save();
        p.setClipRect(plotRect.adjusted(1, 1, -1, -1), Qt::IntersectClip);
        p.setPen(QPen(colour, pens.px));
        const Trace trace = m_view.trace(track, plotRect.height());
        std::vector<QPointF> points;
        const double mark = 2.5 * pens.px;
        for (const auto& run : trace.runs) {
            points.clear();
            for (const TracePoint& tp : run)
                points.emplace_back(plotRect.left() + tp.x * plotRect.width(), plotRect.top() + tp.y);
            if (QPointF middle; markOf(points, pens.px, middle)) {
                p.save();
                p.setBrush(colour);
                p.drawEllipse(QRectF(middle.x() - mark, middle.y() - mark, 2 * mark, 2 * mark));
                p.restore();
            } else {
                p.drawPolyline(points.data(), static_cast<int>(points.size()));
            }
        }
        p.restore();
        p.setPen(pens.frame);
        p.drawRect(plotRect);
    }
    p.restore();

    // The depth column, drawn over whatever a track scrolled half out of view left beside it.
    p.fillRect(l.depthHeader.united(l.depthPlot), Qt::white);
    p.setPen(pens.frame);
    p.drawRect(l.depthHeader);
    p.drawRect(l.depthPlot);
    p.setPen(pens.text);
    const int depthInner = l.depthHeader.width() - 2 * pad;
    p.drawText(lineRect(l.depthHeader, pad, lh, 0), Qt::AlignCenter,
               fm.elidedText(plot::text(log.depthMnem), Qt::ElideRight, depthInner));
    if (!unit.isEmpty())
        p.drawText(lineRect(l.depthHeader, pad, lh, 1), Qt::AlignCenter,
                   fm.elidedText(QStringLiteral("(") + unit + ')', Qt::ElideRight, depthInner));
    if (withCursor && readout.valid)
        p.drawText(valueRect(l.depthHeader, pad, lh), Qt::AlignCenter,
                   fm.elidedText(QString::fromStdString(readout.depthText), Qt::ElideRight, depthInner));
    for (const double tick : ticks) {
        const double y = yOf(m_view, l.depthPlot, tick);
        const QRect label(l.depthPlot.left() + pad, static_cast<int>(y) - lh / 2, l.depthPlot.width() - 2 * pad, lh);
        if (label.top() >= l.depthPlot.top() && label.bottom() <= l.depthPlot.bottom())
            p.drawText(label, Qt::AlignVCenter | Qt::AlignRight, QString::fromStdString(axisText(tick, tickStep)));
    }

    if (withCursor && readout.valid) {
        const double y = yOf(m_view, l.depthPlot, readout.depth);
        const double cursorY = m_view.cursor() ? yOf(m_view, l.depthPlot, *m_view.cursor()) : y;
        if (cursorY >= l.depthPlot.top() && cursorY <= l.depthPlot.bottom()) {
            p.setPen(QPen(QColor(220, 0, 0), pens.px, Qt::DashLine));
            p.drawLine(QPointF(l.depthPlot.left(), cursorY), QPointF(l.trackArea.right(), cursorY));
        }
    }
    p.restore();
}

} // namespace corvalet::viewer

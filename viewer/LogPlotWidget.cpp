#include "viewer/LogPlotWidget.h"

#include "gui/TextCodec.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvalet::viewer {

namespace {

int paddingOf(int lineHeight)
{
    return std::max(2, lineHeight / 4);
}

// A track is never drawn narrower than this many average characters.
constexpr int kMinTrackChars = 10;

QRect lineRect(const QRect& box, int pad, int lineHeight, int k)
{
    return QRect(box.left() + pad, box.top() + pad + k * lineHeight, box.width() - 2 * pad, lineHeight);
}

QString text(const std::string& bytes)
{
    return gui::fromBytes(bytes);
}

} // namespace

LogPlotWidget::LogPlotWidget(LogView& view, QWidget* parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("logPlot"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(tr("Wheel or arrow keys: scroll in depth. Ctrl+wheel or +/-: zoom. "
                  "Right-click a track: linear or logarithmic scale."));
}

QColor LogPlotWidget::curveColor(int track)
{
    static const std::array<QColor, 8> palette{
        QColor(0, 90, 200),  QColor(200, 30, 30), QColor(0, 130, 60),  QColor(150, 40, 170),
        QColor(210, 110, 0), QColor(0, 140, 150), QColor(120, 80, 30), QColor(30, 30, 30),
    };
    return palette[static_cast<std::size_t>(track) % palette.size()];
}

double LogPlotWidget::depthAt(const LogView& view, const QRect& plot, double y)
{
    return view.top() + (y - plot.top()) / std::max(plot.height(), 1) * view.span();
}

double LogPlotWidget::yOf(const LogView& view, const QRect& plot, double depth)
{
    return plot.top() + (depth - view.top()) / view.span() * plot.height();
}

LogPlotWidget::Layout LogPlotWidget::layoutFor(const QRect& area, const QFontMetrics& metrics) const
{
    Layout l;
    const int lh = metrics.height();
    const int pad = paddingOf(lh);
    l.lineHeight = lh;
    l.title = QRect(area.left(), area.top(), area.width(), lh + 2 * pad);
    const int headerTop = l.title.bottom() + 1;
    const int headerHeight = 3 * lh + 3 * pad;
    const int plotTop = headerTop + headerHeight;
    const int plotHeight = std::max(1, area.bottom() - plotTop + 1);
    const int depthWidth = metrics.horizontalAdvance(QStringLiteral("000000.00")) + 2 * pad;
    l.depthHeader = QRect(area.left(), headerTop, depthWidth, headerHeight);
    l.depthPlot = QRect(area.left(), plotTop, depthWidth, plotHeight);
    const auto n = static_cast<int>(m_view.tracks().size());
    const int left = area.left() + depthWidth;
    const int room = std::max(area.width() - depthWidth, n);
    for (int i = 0; i < n; ++i) {
        // Integer edges that share the room exactly, so no column of pixels is left over.
        const int x0 = left + room * i / n;
        const int x1 = left + room * (i + 1) / n;
        l.headers.emplace_back(x0, headerTop, x1 - x0, headerHeight);
        l.plots.emplace_back(x0, plotTop, x1 - x0, plotHeight);
    }
    return l;
}

LogPlotWidget::Layout LogPlotWidget::layout() const
{
    return layoutFor(rect(), fontMetrics());
}

LogPlotWidget::HeaderText LogPlotWidget::headerText(int track) const
{
    HeaderText h;
    const Track& t = m_view.tracks().at(static_cast<std::size_t>(track));
    const LogCurve& curve = m_view.curveOf(track);
    h.title = text(curve.mnem);
    if (!curve.unit.empty())
        h.title += QStringLiteral(" (") + text(curve.unit) + QLatin1Char(')');
    h.left = QString::fromStdString(scaleText(t.scale.left));
    h.right = QString::fromStdString(scaleText(t.scale.right));
    h.logarithmic = t.scale.kind == ScaleKind::Logarithmic;
    const Readout r = m_view.readout();
    if (r.valid)
        h.value = QString::fromStdString(r.values.at(static_cast<std::size_t>(t.curve)));
    return h;
}

void LogPlotWidget::paintView(QPainter& p, const QRect& area, bool withCursor) const
{
    p.save();
    p.setClipRect(area);
    p.fillRect(area, Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    const Layout l = layoutFor(area, fm);
    const int lh = l.lineHeight;
    const int pad = paddingOf(lh);
    // Line widths follow the device, so a PDF page or a printer gets the lines a screen shows.
    const double px = std::max(1.0, p.device()->logicalDpiY() / 96.0);
    const QPen framePen(QColor(80, 80, 80), px);
    const QPen majorGrid(QColor(185, 185, 185), px);
    const QPen minorGrid(QColor(225, 225, 225), px);
    const QPen textPen(Qt::black);

    const LogData& log = m_view.data();
    p.setPen(textPen);
    const QRect titleText = l.title.adjusted(pad, 0, -pad, 0);
    if (!m_view.hasData()) {
        p.drawText(titleText, Qt::AlignVCenter | Qt::AlignLeft, tr("No file open"));
        p.restore();
        return;
    }
    QString title = QFileInfo(gui::fromPath(log.path)).fileName();
    if (!log.wellName.empty())
        title += QStringLiteral("  \u2013  ") + text(log.wellName);
    const QString unit = text(log.depthUnit);
    const QString window = QString::fromStdString(scaleText(m_view.top())) + QStringLiteral(" \u2013 ") +
                           QString::fromStdString(scaleText(m_view.bottom())) +
                           (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit);
    const int windowWidth = fm.horizontalAdvance(window);
    p.drawText(titleText, Qt::AlignVCenter | Qt::AlignRight, window);
    p.drawText(titleText.adjusted(0, 0, -(windowWidth + 2 * lh), 0), Qt::AlignVCenter | Qt::AlignLeft,
               fm.elidedText(title, Qt::ElideRight, titleText.width() - windowWidth - 2 * lh));

    const Readout readout = m_view.readout();
    const std::vector<double> ticks =
        depthTicks(m_view.top(), m_view.bottom(), std::max(2, l.depthPlot.height() / (3 * lh)));

    // The depth column.
    p.setPen(framePen);
    p.drawRect(l.depthHeader);
    p.drawRect(l.depthPlot);
    p.setPen(textPen);
    p.drawText(lineRect(l.depthHeader, pad, lh, 0), Qt::AlignCenter, text(log.depthMnem));
    if (!unit.isEmpty())
        p.drawText(lineRect(l.depthHeader, pad, lh, 1), Qt::AlignCenter, QStringLiteral("(") + unit + ')');
    if (withCursor && readout.valid)
        p.drawText(lineRect(l.depthHeader, pad, lh, 2), Qt::AlignCenter, QString::fromStdString(readout.depthText));
    for (const double tick : ticks) {
        const double y = yOf(m_view, l.depthPlot, tick);
        const QRect label(l.depthPlot.left() + pad, static_cast<int>(y) - lh / 2, l.depthPlot.width() - 2 * pad, lh);
        if (label.top() >= l.depthPlot.top() && label.bottom() <= l.depthPlot.bottom())
            p.drawText(label, Qt::AlignVCenter | Qt::AlignRight, QString::fromStdString(scaleText(tick)));
    }

    std::vector<QPointF> points;
    for (std::size_t i = 0; i < l.plots.size(); ++i) {
        const int track = static_cast<int>(i);
        const QRect& header = l.headers[i];
        const QRect& plot = l.plots[i];
        const Track& t = m_view.tracks()[i];
        const QColor colour = curveColor(track);
        const HeaderText h = headerText(track);

        // Header: mnemonic and unit, the scale's ends over a line in the curve's colour, the value
        // at the cursor.
        p.setPen(framePen);
        p.drawRect(header);
        QFont bold = p.font();
        bold.setBold(true);
        p.save();
        p.setFont(bold);
        p.setPen(colour);
        p.drawText(lineRect(header, pad, lh, 0), Qt::AlignCenter,
                   QFontMetrics(bold, p.device()).elidedText(h.title, Qt::ElideRight, header.width() - 2 * pad));
        p.restore();
        p.setPen(textPen);
        const QRect scaleLine = lineRect(header, pad, lh, 1);
        p.drawText(scaleLine, Qt::AlignVCenter | Qt::AlignLeft, h.left);
        p.drawText(scaleLine, Qt::AlignVCenter | Qt::AlignRight, h.right);
        if (h.logarithmic)
            p.drawText(scaleLine, Qt::AlignCenter, tr("log"));
        p.setPen(QPen(colour, 2 * px));
        const double legendY = scaleLine.bottom() + pad / 2.0;
        p.drawLine(QPointF(header.left() + pad, legendY), QPointF(header.right() - pad, legendY));
        if (withCursor && !h.value.isEmpty()) {
            p.setPen(textPen);
            p.drawText(lineRect(header, pad, lh, 2).adjusted(0, pad, 0, pad), Qt::AlignCenter, h.value);
        }

        // Grid: the scale's divisions, then the depth lines of the depth column.
        for (const GridLine& g : gridLines(t.scale)) {
            const double x = plot.left() + g.fraction * plot.width();
            p.setPen(g.major ? majorGrid : minorGrid);
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        p.setPen(majorGrid);
        for (const double tick : ticks) {
            const double y = yOf(m_view, plot, tick);
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }

        // The curve, decimated to the rows of this plot.
        p.save();
        p.setClipRect(plot.adjusted(1, 1, -1, -1), Qt::IntersectClip);
        p.setPen(QPen(colour, px));
        const Trace trace = m_view.trace(track, plot.height());
        for (const auto& run : trace.runs) {
            points.clear();
            for (const TracePoint& tp : run)
                points.emplace_back(plot.left() + tp.x * plot.width(), plot.top() + tp.y);
            if (points.size() == 1)
                p.drawPoint(points.front());
            else
                p.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
        p.restore();
        p.setPen(framePen);
        p.drawRect(plot);
    }

    if (withCursor && m_view.cursor() && !l.plots.empty()) {
        const double y = yOf(m_view, l.depthPlot, *m_view.cursor());
        if (y >= l.depthPlot.top() && y <= l.depthPlot.bottom()) {
            p.setPen(QPen(QColor(220, 0, 0), px, Qt::DashLine));
            p.drawLine(QPointF(l.depthPlot.left(), y), QPointF(l.plots.back().right(), y));
        }
    }
    p.restore();
}

QSize LogPlotWidget::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int depthWidth = fm.horizontalAdvance(QStringLiteral("000000.00")) + 2 * paddingOf(fm.height());
    const auto n = static_cast<int>(m_view.tracks().size());
    return {depthWidth + n * kMinTrackChars * fm.averageCharWidth(), 12 * fm.height()};
}

QSize LogPlotWidget::sizeHint() const
{
    return minimumSizeHint().expandedTo(QSize(900, 700));
}

void LogPlotWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintView(p, rect(), true);
}

void LogPlotWidget::changed()
{
    update();
    emit viewChanged();
}

int LogPlotWidget::trackAt(const QPoint& point) const
{
    const Layout l = layout();
    for (std::size_t i = 0; i < l.plots.size(); ++i)
        if (l.plots[i].contains(point) || l.headers[i].contains(point))
            return static_cast<int>(i);
    return -1;
}

void LogPlotWidget::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0 || !m_view.hasData()) {
        event->ignore();
        return;
    }
    const Layout l = layout();
    const double y = event->position().y();
    const bool overPlot = y >= l.depthPlot.top() && y <= l.depthPlot.bottom();
    if (event->modifiers() & Qt::ControlModifier) {
        const double anchor = overPlot ? depthAt(m_view, l.depthPlot, y) : m_view.top() + m_view.span() / 2;
        m_view.zoom(std::pow(0.8, steps), anchor);
    } else {
        m_view.scrollBy(-steps * m_view.span() / 10);
    }
    // The cursor stays under the mouse, so it reads the depth now there.
    if (overPlot)
        m_view.setCursor(depthAt(m_view, l.depthPlot, y));
    event->accept();
    changed();
}

void LogPlotWidget::keyPressEvent(QKeyEvent* event)
{
    ViewCommand command;
    switch (event->key()) {
    case Qt::Key_Up:
        command = ViewCommand::LineUp;
        break;
    case Qt::Key_Down:
        command = ViewCommand::LineDown;
        break;
    case Qt::Key_PageUp:
        command = ViewCommand::PageUp;
        break;
    case Qt::Key_PageDown:
        command = ViewCommand::PageDown;
        break;
    case Qt::Key_Home:
        command = ViewCommand::Top;
        break;
    case Qt::Key_End:
        command = ViewCommand::Bottom;
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        command = ViewCommand::ZoomIn;
        break;
    case Qt::Key_Minus:
        command = ViewCommand::ZoomOut;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_view.apply(command);
    event->accept();
    changed();
}

void LogPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_view.hasData())
        return;
    const Layout l = layout();
    const double y = event->position().y();
    if (y >= l.depthPlot.top() && y <= l.depthPlot.bottom())
        m_view.setCursor(depthAt(m_view, l.depthPlot, y));
    else
        m_view.clearCursor();
    changed();
}

void LogPlotWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const int track = trackAt(event->pos());
    if (track < 0)
        return;
    const bool log = m_view.tracks()[static_cast<std::size_t>(track)].scale.kind == ScaleKind::Logarithmic;
    QMenu menu(this);
    auto* group = new QActionGroup(&menu);
    QAction* linear = menu.addAction(tr("&Linear Scale"));
    QAction* logarithmic = menu.addAction(tr("L&ogarithmic Scale"));
    for (QAction* a : {linear, logarithmic}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    (log ? logarithmic : linear)->setChecked(true);
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == linear || chosen == logarithmic) {
        m_view.setScaleKind(track, chosen == logarithmic ? ScaleKind::Logarithmic : ScaleKind::Linear);
        changed();
    }
}

} // namespace corvalet::viewer

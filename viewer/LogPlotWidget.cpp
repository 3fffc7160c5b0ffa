#include "viewer/LogPlotWidget.h"

#include "gui/TextCodec.h"
#include "viewer/PlotText.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace corvalet::viewer {

using plot::headerHeight;
using plot::paddingOf;

int LogPlotWidget::Layout::indexOf(int track) const
{
    const auto it = std::find(tracks.begin(), tracks.end(), track);
    return it == tracks.end() ? -1 : static_cast<int>(it - tracks.begin());
}

LogPlotWidget::LogPlotWidget(LogView& view, QWidget* parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("logPlot"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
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

// ---------------------------------------------------------------- measuring and laying out

std::vector<int> LogPlotWidget::leastWidths(const QFontMetrics& metrics, const QFontMetrics& bold) const
{
    const int pad = paddingOf(metrics.height());
    const int avg = std::max(1, metrics.averageCharWidth());
    const int gap = 2 * avg;
    const int fewest = plot::kMinTrackChars * avg;
    const int most = plot::kMostNameChars * avg;
    const int logWidth = metrics.horizontalAdvance(plot::logMark());
    std::vector<int> widths;
    widths.reserve(m_view.tracks().size());
    for (std::size_t i = 0; i < m_view.tracks().size(); ++i) {
        const HeaderText h = plot::headerTextOf(m_view, static_cast<int>(i), nullptr);
        int ends = metrics.horizontalAdvance(h.left) + gap + metrics.horizontalAdvance(h.right);
        if (h.logarithmic)
            ends += logWidth + gap;
        const int name = std::min(bold.horizontalAdvance(h.mnem), most);
        const int unit = std::min(metrics.horizontalAdvance(h.unit), most);
        widths.push_back(std::max({fewest, name, unit, ends}) + 2 * pad + 2);
    }
    return widths;
}

int LogPlotWidget::depthColumnWidth(const QFontMetrics& metrics) const
{
    const int pad = paddingOf(metrics.height());
    int widest = metrics.horizontalAdvance(QStringLiteral("000000.00"));
    if (m_view.hasData()) {
        const LogData& log = m_view.data();
        // The labels of the finest ticks the window can show, at both ends of the log.
        const double step = depthTickStep(0, m_view.minSpan(), plot::kMostDepthTicks);
        for (const double end : {m_view.logTop(), m_view.logBottom()})
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(axisText(end, step))));
        widest = std::max(widest, std::min(metrics.horizontalAdvance(plot::text(log.depthMnem)),
                                           plot::kMostNameChars * metrics.averageCharWidth()));
    }
    return widest + 2 * pad + 2;
}

LogPlotWidget::Layout LogPlotWidget::layoutFor(const QRect& area, const QFontMetrics& metrics,
                                               std::span<const int> widths, std::size_t firstTrack,
                                               std::int64_t offset) const
{
    Layout l;
    const int lh = metrics.height();
    const int pad = paddingOf(lh);
    l.lineHeight = lh;
    l.title = QRect(area.left(), area.top(), area.width(), lh + 2 * pad);
    const int headerTop = l.title.bottom() + 1;
    const int height = headerHeight(lh);
    const int plotTop = headerTop + height;
    const int plotHeight = std::max(1, area.bottom() - plotTop + 1);
    const int depthWidth = std::min(depthColumnWidth(metrics), std::max(1, area.width() / 2));
    l.depthHeader = QRect(area.left(), headerTop, depthWidth, height);
    l.depthPlot = QRect(area.left(), plotTop, depthWidth, plotHeight);
    l.trackArea =
        QRect(area.left() + depthWidth, headerTop, std::max(0, area.width() - depthWidth), height + plotHeight);
    for (const TrackPlace& place : visibleTracks(widths, l.trackArea.width(), offset)) {
        const int x = l.trackArea.left() + place.x;
        l.tracks.push_back(static_cast<int>(firstTrack) + place.track);
        l.headers.emplace_back(x, headerTop, place.width, height);
        l.plots.emplace_back(x, plotTop, place.width, plotHeight);
    }
    return l;
}

const std::vector<int>& LogPlotWidget::screenLeast() const
{
    const QFont f = font();
    if (m_leastRevision != m_view.revision() || m_leastFont != f.key()) {
        QFont bold = f;
        bold.setBold(true);
        m_least = leastWidths(QFontMetrics(f, this), QFontMetrics(bold, this));
        m_leastRevision = m_view.revision();
        m_leastFont = f.key();
    }
    return m_least;
}

std::vector<int> LogPlotWidget::screenWidths(const QRect& area, const QFontMetrics& metrics) const
{
    return fillRoom(screenLeast(), std::max(0, area.width() - depthColumnWidth(metrics)));
}

LogPlotWidget::Layout LogPlotWidget::layoutFor(const QRect& area, const QFontMetrics& metrics) const
{
    const std::vector<int> widths = screenWidths(area, metrics);
    return layoutFor(area, metrics, widths, 0, m_offset);
}

LogPlotWidget::Layout LogPlotWidget::layout() const
{
    return layoutFor(rect(), fontMetrics());
}

int LogPlotWidget::trackRoom() const
{
    return std::max(0, width() - std::min(depthColumnWidth(fontMetrics()), std::max(1, width() / 2)));
}

std::int64_t LogPlotWidget::trackScrollExtent() const
{
    return scrollExtent(fillRoom(screenLeast(), trackRoom()), trackRoom());
}

void LogPlotWidget::setTrackOffset(std::int64_t offset)
{
    const std::int64_t clamped = std::clamp<std::int64_t>(offset, 0, trackScrollExtent());
    if (clamped == m_offset)
        return;
    m_offset = clamped;
    followMouse();
    changed();
}

void LogPlotWidget::showTrack(int track)
{
    const std::vector<int> widths = fillRoom(screenLeast(), trackRoom());
    if (track < 0 || static_cast<std::size_t>(track) >= widths.size())
        return;
    const std::int64_t left = stripWidth(std::span<const int>(widths).first(static_cast<std::size_t>(track)));
    const int w = widths[static_cast<std::size_t>(track)];
    if (left < m_offset)
        setTrackOffset(left);
    else if (left + w > m_offset + trackRoom())
        setTrackOffset(left + w - trackRoom());
}

LogPlotWidget::HeaderText LogPlotWidget::headerText(int track) const
{
    const Readout r = m_view.readout();
    return plot::headerTextOf(m_view, track, &r);
}

QString LogPlotWidget::toolTipAt(const QPoint& point) const
{
    if (!m_view.hasData())
        return {};
    const Layout l = layout();
    for (std::size_t i = 0; i < l.headers.size(); ++i) {
        if (!l.headers[i].contains(point) || !l.trackArea.contains(point))
            continue;
        const int track = l.tracks[i];
        const HeaderText h = headerText(track);
        const LogCurve& curve = m_view.curveOf(track);
        QString tip = h.title;
        const QString description = plot::text(curve.descr).trimmed();
        if (!description.isEmpty())
            tip += QStringLiteral("\n") + description;
        tip += QStringLiteral("\n") +
               (h.logarithmic ? tr("Logarithmic scale from %1 to %2") : tr("Linear scale from %1 to %2"))
                   .arg(h.left, h.right);
        tip += QStringLiteral("\n") + tr("Right-click: linear or logarithmic scale.");
        return tip;
    }
    if (l.depthHeader.contains(point) || l.title.contains(point))
        return plot::helpText();
    return {};
}

// ---------------------------------------------------------------- painting

void LogPlotWidget::paintView(QPainter& p, const QRect& area, bool withCursor) const
{
    const QFontMetrics metrics(p.font(), p.device());
    QFont bold = p.font();
    bold.setBold(true);
    const std::vector<int> least = leastWidths(metrics, QFontMetrics(bold, p.device()));
    const std::vector<int> widths = fillRoom(least, std::max(0, area.width() - depthColumnWidth(metrics)));
    paintView(p, area, layoutFor(area, metrics, widths, 0, m_offset), withCursor);
}

LogPlotWidget::PagePlan LogPlotWidget::planPages(QPaintDevice& device, const QFont& font, const QRect& pageArea) const
{
    const QFontMetrics metrics(font, &device);
    QFont bold = font;
    bold.setBold(true);
    PagePlan plan;
    const std::vector<int> least = leastWidths(metrics, QFontMetrics(bold, &device));
    const int room = std::max(1, pageArea.width() - std::min(depthColumnWidth(metrics), pageArea.width() / 2));
    plan.runs = pageRuns(least, room);
    if (plan.runs.empty())
        plan.runs.push_back({0, 0}); // a file without curves still has its depth column
    plan.widths = pageWidths(least, plan.runs, room);
    return plan;
}

void LogPlotWidget::paintPage(QPainter& p, const QRect& pageArea, const PagePlan& plan, int page) const
{
    const TrackRun run = plan.runs.at(static_cast<std::size_t>(page));
    const std::span<const int> widths = std::span<const int>(plan.widths).subspan(run.first, run.last - run.first);
    const QFontMetrics metrics(p.font(), p.device());
    QString note;
    if (plan.pages() > 1)
        note = tr("Page %1 of %2: tracks %3\u2013%4 of %5")
                   .arg(page + 1)
                   .arg(plan.pages())
                   .arg(run.first + 1)
                   .arg(run.last)
                   .arg(plan.widths.size());
    paintView(p, pageArea, layoutFor(pageArea, metrics, widths, run.first, 0), false, note);
}

void LogPlotWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const std::vector<int> widths = screenWidths(rect(), fontMetrics());
    paintView(p, rect(), layoutFor(rect(), fontMetrics(), widths, 0, m_offset), true);
}

QSize LogPlotWidget::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const std::vector<int>& least = screenLeast();
    const int widest = least.empty() ? 0 : *std::max_element(least.begin(), least.end());
    const int track = std::max(widest, plot::kMinTrackChars * fm.averageCharWidth());
    return {depthColumnWidth(fm) + std::min(track, 40 * fm.averageCharWidth()),
            headerHeight(fm.height()) + 10 * fm.height()};
}

QSize LogPlotWidget::sizeHint() const
{
    return minimumSizeHint().expandedTo(QSize(900, 700));
}

// ---------------------------------------------------------------- events

void LogPlotWidget::changed()
{
    update();
    emit viewChanged();
}

int LogPlotWidget::trackAt(const QPoint& point) const
{
    const Layout l = layout();
    if (!l.trackArea.contains(point))
        return -1;
    for (std::size_t i = 0; i < l.plots.size(); ++i)
        if (l.plots[i].contains(point) || l.headers[i].contains(point))
            return l.tracks[i];
    return -1;
}

void LogPlotWidget::followMouse()
{
    if (!m_view.hasData())
        return;
    const Layout l = layout();
    if (m_mouse && m_mouse->y() >= l.depthPlot.top() && m_mouse->y() <= l.depthPlot.bottom() &&
        rect().contains(*m_mouse))
        m_view.setCursor(depthAt(m_view, l.depthPlot, m_mouse->y()));
    else
        m_view.clearCursor();
}

bool LogPlotWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void LogPlotWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_offset = std::clamp<std::int64_t>(m_offset, 0, trackScrollExtent());
    emit viewChanged();
}

void LogPlotWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (!m_view.hasData() || (delta.x() == 0 && delta.y() == 0)) {
        event->ignore();
        return;
    }
    // A sideways wheel, or the wheel with Shift, moves across the tracks.
    const bool across = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    if (across) {
        const double steps = (delta.x() != 0 ? delta.x() : delta.y()) / 120.0;
        const int stride = plot::kMinTrackChars * fontMetrics().averageCharWidth();
        setTrackOffset(m_offset - static_cast<std::int64_t>(std::lround(steps * stride)));
        event->accept();
        return;
    }
    const double steps = delta.y() / 120.0;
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
    m_mouse = event->position().toPoint();
    followMouse();
    event->accept();
    changed();
}

void LogPlotWidget::keyPressEvent(QKeyEvent* event)
{
    ViewCommand command;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // A track at a time across: the next one's left edge to the depth column.
        const std::vector<int> widths = fillRoom(screenLeast(), trackRoom());
        std::int64_t left = 0;
        std::int64_t target = event->key() == Qt::Key_Left ? 0 : m_offset;
        for (const int w : widths) {
            if (event->key() == Qt::Key_Left && left < m_offset)
                target = left;
            if (event->key() == Qt::Key_Right && left > m_offset) {
                target = left;
                break;
            }
            left += w;
        }
        setTrackOffset(target);
        event->accept();
        return;
    }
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
    followMouse();
    event->accept();
    changed();
}

void LogPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_view.hasData())
        return;
    m_mouse = event->position().toPoint();
    followMouse();
    changed();
}

void LogPlotWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_mouse.reset();
    if (m_view.cursor()) {
        m_view.clearCursor();
        changed();
    }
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

#include "gui/editor/SurveyProfilePlot.h"

#include "core/AxisSteps.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvalet::gui {

namespace {

constexpr int kMargin = 6;
constexpr int kTicks = 4;

// The value range of an axis, widened so that a single value or a straight line still has room.
struct Range {
    double low = 0;
    double high = 1;
    [[nodiscard]] double span() const { return high - low; }
    void include(double v)
    {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    void padded()
    {
        if (span() <= 0) {
            const double pad = std::max(std::abs(low) * 0.05, 1.0);
            low -= pad;
            high += pad;
        }
    }
};

QString tickText(double value, double step)
{
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
    return QString::number(value, 'f', decimals);
}

QString unitName(const QString& letter)
{
    return letter == QLatin1String("M") ? QStringLiteral("m") : QStringLiteral("ft");
}

} // namespace

SurveyProfilePlot::SurveyProfilePlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tvdProfile"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QSize SurveyProfilePlot::sizeHint() const
{
    return {300, 420};
}

QSize SurveyProfilePlot::minimumSizeHint() const
{
    return {200, 260};
}

void SurveyProfilePlot::setProfile(std::vector<manipulate::ProfilePoint> points, const QString& unit)
{
    m_points = std::move(points);
    m_unit = unit;
    ++m_updates;
    update();
}

void SurveyProfilePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect all = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (m_points.size() < 2) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(all, Qt::AlignCenter | Qt::TextWordWrap,
                         tr("The well profile appears here once the TVD column is computed: enter a tie point and "
                            "the stations' MD and deviation, then click \"Compute TVD\"."));
        return;
    }
    const int half = all.height() / 2;
    drawPanel(painter, QRect(all.left(), all.top(), all.width(), half - kMargin), false);
    drawPanel(painter, QRect(all.left(), all.top() + half + kMargin, all.width(), all.height() - half - kMargin), true);
}

void SurveyProfilePlot::drawPanel(QPainter& painter, const QRect& area, bool departure) const
{
    // Each panel starts from the painter as the widget gave it (no brush, no clip).
    painter.save();
    const QFontMetrics fm(font());
    const QString unit = unitName(m_unit);
    const QString title = departure ? tr("Vertical section (true scale)") : tr("TVD against MD");
    const QString xTitle = departure ? tr("Departure (%1)").arg(unit) : tr("MD (%1)").arg(unit);

    Range x{departure ? 0.0 : m_points.front().md, departure ? 0.0 : m_points.front().md};
    Range y{m_points.front().tvd, m_points.front().tvd};
    for (const manipulate::ProfilePoint& p : m_points) {
        x.include(departure ? p.departure : p.md);
        y.include(p.tvd);
    }
    x.padded();
    y.padded();

    const int labelWidth = fm.horizontalAdvance(
        QString::number(std::round(std::max(std::abs(y.low), std::abs(y.high))), 'f', 0) + QStringLiteral(".0"));
    // Room on the right for half the last tick label of the x axis.
    const int rightRoom = fm.horizontalAdvance(QStringLiteral("00000")) / 2 + kMargin;
    QRect plot = area.adjusted(labelWidth + kMargin + fm.height(), fm.height() + kMargin, -rightRoom,
                               -(2 * fm.height() + kMargin));
    if (plot.width() < 20 || plot.height() < 20) {
        painter.restore();
        return;
    }

    if (departure) {
        // One scale for both axes, so that the picture shows the well's true inclination.
        const double perPixel = std::max(x.span() / plot.width(), y.span() / plot.height());
        const double xMid = (x.low + x.high) / 2;
        const double yMid = (y.low + y.high) / 2;
        x = {xMid - perPixel * plot.width() / 2, xMid + perPixel * plot.width() / 2};
        y = {yMid - perPixel * plot.height() / 2, yMid + perPixel * plot.height() / 2};
    }
    const auto px = [&](double v) { return plot.left() + (v - x.low) / x.span() * plot.width(); };
    const auto py = [&](double v) { return plot.top() + (v - y.low) / y.span() * plot.height(); };

    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(area.left(), area.top(), area.width(), fm.height()), Qt::AlignHCenter, title);

    // Grid lines and tick labels.
    const QColor gridColor(220, 220, 220);
    const double xStep = core::roundStep(x.span(), kTicks, core::StepRounding::Nearest);
    const double yStep = core::roundStep(y.span(), kTicks, core::StepRounding::Nearest);
    for (const double v : core::stepMultiples(x.low, x.high, xStep)) {
        const double at = px(v);
        painter.setPen(gridColor);
        painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
        painter.setPen(palette().color(QPalette::WindowText));
        const QString text = tickText(v, xStep);
        painter.drawText(QPointF(at - fm.horizontalAdvance(text) / 2.0, plot.bottom() + fm.ascent() + 2), text);
    }
    for (const double v : core::stepMultiples(y.low, y.high, yStep)) {
        const double at = py(v);
        painter.setPen(gridColor);
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        painter.setPen(palette().color(QPalette::WindowText));
        const QString text = tickText(v, yStep);
        painter.drawText(QPointF(plot.left() - kMargin - fm.horizontalAdvance(text), at + fm.ascent() / 2.0), text);
    }
    painter.drawRect(plot);
    painter.drawText(QRect(plot.left(), plot.bottom() + fm.height() + 2, plot.width(), fm.height()), Qt::AlignHCenter,
                     xTitle);
    painter.save();
    painter.translate(area.left() + fm.ascent(), plot.center().y());
    painter.rotate(-90);
    const QString yTitle = tr("TVD (%1)").arg(unit);
    painter.drawText(QPointF(-fm.horizontalAdvance(yTitle) / 2.0, 0), yTitle);
    painter.restore();

    painter.setClipRect(plot);
    if (!departure) {
        // Where a vertical well from the tie point would be: the survey bends away from it.
        const manipulate::ProfilePoint& tie = m_points.front();
        painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        painter.drawLine(QPointF(px(x.low), py(tie.tvd + (x.low - tie.md))),
                         QPointF(px(x.high), py(tie.tvd + (x.high - tie.md))));
    }
    QPainterPath path;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const manipulate::ProfilePoint& p = m_points[i];
        const QPointF at(px(departure ? p.departure : p.md), py(p.tvd));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    painter.setPen(QPen(QColor(0, 90, 200), 2));
    painter.drawPath(path);
    painter.setBrush(QColor(0, 90, 200));
    for (const manipulate::ProfilePoint& p : m_points)
        painter.drawEllipse(QPointF(px(departure ? p.departure : p.md), py(p.tvd)), 2.5, 2.5);
    painter.restore();
}

} // namespace corvalet::gui

/*
 * Paints the editor's CoveragePicture, repainting whenever the editor's coverage area asks for a
 * redraw or reports a change. Each paint reserves a left margin for depth labels and one text line
 * above and below. It then maps the picture's scale coordinates linearly onto what is left, and
 * draws the depth ticks, then the lines, then the boxes over them with their captions. With no
 * boxes it draws a framed page with a hint instead.
 */
#include "gui/editor/CoverageView.h"

#include "core/AxisSteps.h"
#include "gui/TextCodec.h"
#include "manipulate/InputSlots.h"

#include <QPainter>

#include <cmath>

namespace corvalet::gui {

namespace {

// The smallest band height in pixels.
constexpr double kMinimumBand = 4.0;

QColor colorOf(std::int32_t bgr)
{
    // Colours are packed with red in the low byte, green next and blue above it: 0x0000FF gives
    // pure red.
    const auto c = std::uint32_t(bgr);
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

} // namespace

CoverageView::CoverageView(manipulate::Editor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("pic"));
    m_connections.push_back(editor.coverageArea().redrawRequested.connect([this] { update(); }));
    m_connections.push_back(editor.coverageArea().changed.connect([this] { update(); }));
}

std::vector<double> CoverageView::tickDepths(double top, double bottom, int wanted)
{
    return core::roundTicks(top, bottom, wanted);
}

QString CoverageView::emptyHint()
{
    return QStringLiteral("No file loaded: load LAS files into the slots on the Files/Channels tab to see the depths "
                          "each one covers.");
}

void CoverageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const manipulate::CoveragePicture& picture = m_editor.coverage();
    // Room for a label as wide as "00000.00" plus 12 pixels; the tick text is right-aligned in all
    // but the last 8 of them.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 12;
    const QRect area = rect().adjusted(labelWidth, fontMetrics().height(), -8, -fontMetrics().height());
    if (picture.boxes.empty()) {
        // Nothing to chart: a page, not a block of the chart's colour, and the hint on it.
        painter.fillRect(area, palette().base());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, emptyHint());
        return;
    }
    painter.fillRect(area, colorOf(picture.background));
    // A linear map from scale to pixels: with scaleLeft 0, scaleWidth 100 and an area 400 wide
    // starting at 80, a value of 25 lands at 180. y maps depth the same way, so larger depths fall
    // lower.
    const auto x = [&](double v) { return area.left() + (v - picture.scaleLeft) / picture.scaleWidth * area.width(); };
    const auto y = [&](double depth) {
        return area.top() + (depth - picture.scaleTop) / picture.scaleHeight * area.height();
    };

    // The depth scale: ticks and labels left of the chart.
    painter.setPen(palette().windowText().color());
    // About one tick per three text lines, never fewer than 2: a 300-pixel area with 20-pixel text
    // asks for 5.
    const int ticksWanted = std::max(2, area.height() / (fontMetrics().height() * 3));
    for (const double depth : tickDepths(picture.scaleTop, picture.scaleTop + picture.scaleHeight, ticksWanted)) {
        const double py = y(depth);
        painter.drawLine(QPointF(area.left() - 5, py), QPointF(area.left(), py));
        const QRectF text(0, py - fontMetrics().height() / 2.0, labelWidth - 8, fontMetrics().height());
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QString::number(depth, 'g', 8));
    }

    for (const manipulate::CoverageLine& line : picture.lines) {
        painter.setPen(QPen(colorOf(line.color), 1));
        painter.drawLine(QPointF(x(line.x1), y(line.depth)), QPointF(x(line.x2), y(line.depth)));
    }
    for (const manipulate::CoverageBox& box : picture.boxes) {
        QRectF band = QRectF(QPointF(x(box.x1), y(box.top)), QPointF(x(box.x2), y(box.bottom))).normalized();
        // A file that covers a sliver of the whole range still shows as a band one can see.
        if (band.height() < kMinimumBand) {
            band.setHeight(kMinimumBand);
            // The band grows downward from its top; if that pushes it past the chart's bottom, it
            // is moved up to end there.
            if (band.bottom() > area.bottom())
                band.moveBottom(area.bottom());
        }
        painter.setPen(QPen(colorOf(box.outline), 1));
        painter.setBrush(colorOf(box.fill));
        painter.drawRect(band);
        // The band says which file it is.
        const std::string& path = m_editor.state().fileInfo[std::size_t(box.slot)].filePath;
        const QString name = QStringLiteral("File %1").arg(box.slot + 1);
        painter.setPen(Qt::black);
        // The band names its file where it is tall enough to hold the text.
        const std::size_t slash = path.find_last_of("/\\");
        const QString text =
            name + QLatin1Char('\n') + fromBytes(path.substr(slash == std::string::npos ? 0 : slash + 1));
        const QRectF inside = band.adjusted(2, 2, -2, -2);
        // The text is two lines, file number and name, so it is drawn only where the inside holds
        // two text heights.
        if (inside.height() >= 2 * fontMetrics().height())
            painter.drawText(inside, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    }
}

} // namespace corvalet::gui

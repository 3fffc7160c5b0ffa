#pragma once
// Paints a LogView: a title strip, the depth column and the curve tracks against a shared depth
// axis increasing downwards, each track under its header (mnemonic, unit, scale, cursor value).
// Every track is at least as wide as its header needs to stay legible; tracks that need more room
// than the widget has scroll across beside the depth column, which stays in view, and on paper
// they are laid over as many pages as it takes. It hands the wheel, keys, mouse moves and the
// scale menu to the model and repaints; it keeps no state of its own but the horizontal scroll,
// the last mouse position and what it measured of the headers.
#include "viewer/LogView.h"
#include "viewer/TrackStrip.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QFontMetrics;
class QPainter;
class QPaintDevice;

namespace corvalet::viewer {

class LogPlotWidget : public QWidget {
    Q_OBJECT
public:
    explicit LogPlotWidget(LogView& view, QWidget* parent = nullptr);

    // Where everything goes in an area: the tracks that show, each with a rectangle for its header
    // and one for its plot.
    struct Layout {
        QRect title;
        QRect depthHeader;
        QRect depthPlot;
        QRect trackArea;            // right of the depth column: where the tracks show
        std::vector<int> tracks;    // the tracks that show, in order
        std::vector<QRect> headers; // one per entry of `tracks`
        std::vector<QRect> plots;
        int lineHeight = 0;
        // The place of a track in `tracks`; -1 when it does not show.
        [[nodiscard]] int indexOf(int track) const;
    };
    // The layout of an area for the tracks from `firstTrack` on, at `widths`, the strip scrolled
    // `offset` pixels to the left.
    [[nodiscard]] Layout layoutFor(const QRect& area, const QFontMetrics& metrics, std::span<const int> widths,
                                   std::size_t firstTrack, std::int64_t offset) const;
    // The layout of an area with every track at least its least width, scrolled as the widget is.
    [[nodiscard]] Layout layoutFor(const QRect& area, const QFontMetrics& metrics) const;
    [[nodiscard]] Layout layout() const;

    // The least width of each track for text of these metrics: its mnemonic (up to a length; a
    // longer one is cut and shown whole on hover), its unit, its scale's ends side by side.
    [[nodiscard]] std::vector<int> leastWidths(const QFontMetrics& metrics, const QFontMetrics& bold) const;
    // The width of the depth column: its labels, whatever the index's values (plain digits).
    [[nodiscard]] int depthColumnWidth(const QFontMetrics& metrics) const;

    // The view drawn into an area of any painter (this widget, an image, a PDF page, a printer)
    // as a layout places it. The depth cursor is drawn only when asked; `note` goes to the title
    // strip (the page of a printout).
    void paintView(QPainter& painter, const QRect& area, const Layout& layout, bool withCursor,
                   const QString& note = {}) const;
    // The view with the widget's scroll, or every track (at least its least width) when the area
    // is wide enough for all of them.
    void paintView(QPainter& painter, const QRect& area, bool withCursor) const;

    // The view over pages of `pageArea` on a device: the tracks cut into runs that fit a page at
    // their least widths, each page with the depth column, the title and the same depth window.
    struct PagePlan {
        std::vector<TrackRun> runs;
        std::vector<int> widths; // every track's width on the pages
        [[nodiscard]] int pages() const { return static_cast<int>(runs.size()); }
    };
    [[nodiscard]] PagePlan planPages(QPaintDevice& device, const QFont& font, const QRect& pageArea) const;
    // Page `page` (from 0) of a plan; the painter draws with the font the plan was made for.
    void paintPage(QPainter& painter, const QRect& pageArea, const PagePlan& plan, int page) const;

    // What a track's header says.
    struct HeaderText {
        QString title; // "GR (GAPI)"; the mnemonic alone without a unit
        QString mnem;  // "GR"
        QString unit;  // "(GAPI)"; "" without a unit
        QString left;  // scale value at the left edge
        QString right; // and at the right
        bool logarithmic = false;
        QString value; // the value at the depth cursor; "" without a cursor
    };
    [[nodiscard]] HeaderText headerText(int track) const;
    // What the mouse resting on a point tells: a track header its curve whole (mnemonic, unit,
    // description, scale) and the track menu; the depth header and the title how to move the
    // view. Nothing over the plots, where the user reads values.
    [[nodiscard]] QString toolTipAt(const QPoint& point) const;

    // The colour a curve is drawn in.
    [[nodiscard]] static QColor curveColor(int track);

    // The depth at a y of the depth axis of a plot rectangle, and back.
    [[nodiscard]] static double depthAt(const LogView& view, const QRect& plot, double y);
    [[nodiscard]] static double yOf(const LogView& view, const QRect& plot, double depth);

    // The horizontal scroll of the tracks, in pixels, and how far it can go.
    [[nodiscard]] std::int64_t trackOffset() const { return m_offset; }
    [[nodiscard]] std::int64_t trackScrollExtent() const;
    [[nodiscard]] int trackRoom() const; // the width the tracks have on screen
    void setTrackOffset(std::int64_t offset);
    // Brings a track wholly into view.
    void showTrack(int track);

    // The cursor follows the view: after the window moved, it reads the depth now under the
    // mouse, or clears when the mouse is not over the plots.
    void followMouse();

    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] QSize sizeHint() const override;

signals:
    // The window, the cursor or the horizontal scroll moved: the scroll bars and the status line
    // follow.
    void viewChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void changed();
    [[nodiscard]] int trackAt(const QPoint& point) const;
    // The least widths for the widget's own font, measured once per file and scale change.
    [[nodiscard]] const std::vector<int>& screenLeast() const;
    [[nodiscard]] std::vector<int> screenWidths(const QRect& area, const QFontMetrics& metrics) const;
    void drawTrack(QPainter& p, const Layout& l, std::size_t index, bool withCursor) const;

    LogView& m_view;
    std::int64_t m_offset = 0;
    std::optional<QPoint> m_mouse; // where the mouse is over the widget
    mutable std::vector<int> m_least;
    mutable std::uint64_t m_leastRevision = ~std::uint64_t{0};
    mutable QString m_leastFont;
};

} // namespace corvalet::viewer

#pragma once
// The viewer's main window: File (Open, Save View As PNG/PDF, Print, Quit) and View (zoom,
// whole log) menus, the plot with a depth scroll bar and one across the tracks, and a status line
// with the readout at the depth cursor and what the reading noticed. Until a file is open it shows
// how to open one. A file the readers reject is reported with their message and leaves the window
// as it was. A view wider than a page is printed, or saved as PDF, over as many pages as keep
// every track legible.
#include "viewer/LogView.h"

#include <QMainWindow>
#include <QPageLayout>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QPagedPaintDevice;
class QScrollBar;
class QStackedWidget;

namespace corvalet::viewer {

class LogPlotWidget;

class LogWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit LogWindow(QWidget* parent = nullptr);

    // Where problems are told: a critical message box unless a caller (a test) installs another.
    using MessageSink = std::function<void(const QString& title, const QString& text)>;
    void setMessageSink(MessageSink sink) { m_tell = std::move(sink); }

    // Reads and shows a LAS file; false (and the user told why) when it could not be shown.
    bool openFile(const QString& path);
    // Writes the current view as a PNG image (every track, as wide as they need) or PDF pages
    // (by the file's extension), never over the file shown; false with the reason in `error`.
    // `done` (may be null) says what was written.
    bool saveView(const QString& path, QString* error, QString* done = nullptr);
    // The pages the tracks take on a page of this layout: the fewer of portrait and landscape
    // wins, portrait when they take the same.
    [[nodiscard]] QPageLayout::Orientation bestOrientation(QPagedPaintDevice& device) const;

    [[nodiscard]] LogView& view() { return m_view; }
    [[nodiscard]] LogPlotWidget* plot() const { return m_plot; }
    [[nodiscard]] QAction* saveAction() const { return m_save; }
    [[nodiscard]] QAction* printAction() const { return m_print; }
    // The readout of the tracks in view; how to read values when there is none.
    [[nodiscard]] QString statusText() const;
    // What reading the file noticed ("" when nothing): samples that are not numbers.
    [[nodiscard]] QString noteText() const;
    [[nodiscard]] QScrollBar* trackBar() const { return m_trackBar; }

private:
    void buildMenus();
    void chooseFile();
    void chooseSaveFile();
    void print();
    void refresh();
    void fromScrollBar(int value);
    void fromTrackBar(int value);
    // The pages of the view on a device: its plan with the plot's font at the device's resolution.
    [[nodiscard]] int pagesOn(QPagedPaintDevice& device) const;
    bool paintPages(QPagedPaintDevice& device, int fromPage, int toPage);

    LogView m_view;
    LogPlotWidget* m_plot = nullptr;
    QScrollBar* m_depthBar = nullptr;
    QScrollBar* m_trackBar = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_note = nullptr;
    QAction* m_save = nullptr;
    QAction* m_print = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_showAll = nullptr;
    MessageSink m_tell;
    bool m_syncing = false;
};

} // namespace corvalet::viewer

/*
 * Main window: a stacked widget shows either the open hint or the plot page with its depth and
 * track scroll bars. refresh copies the model's state into the bars, the status line, the note,
 * the title and the actions. It runs after every change made through the menus, the bars or the
 * plot's viewChanged. A file is loaded under a progress dialog and only replaces the view on
 * success. PDF output and printing both plan pages with the plot's planPages and draw them through
 * paintPages. A saved view is encoded into memory first and then written to the target in one
 * call.
 */
#include "viewer/LogWindow.h"

#include "core/FileUtils.h"
#include "gui/TextCodec.h"
#include "viewer/LogPlotWidget.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>

#include <climits>
#include <cmath>

namespace corvalet::viewer {

namespace {

// The depth bar's value is the window's top as a share of the whole log in these steps: value =
// (top − logTop) / whole × 10000.
constexpr int kBarSteps = 10000; // the depth scroll bar's resolution over the whole log
// A saved image is as wide as its tracks need, up to this many pixels (some 200 MB of pixels at
// the most); a wider view goes to PDF pages.
constexpr int kWidestImage = 30000;

QString appTitle()
{
    return LogWindow::tr("Corvalet Log Viewer");
}

QString orientationName(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? LogWindow::tr("landscape") : LogWindow::tr("portrait");
}

} // namespace

LogWindow::LogWindow(QWidget* parent) : QMainWindow(parent)
{
    // Every error message goes through m_tell, which by default opens a critical message box over
    // this window.
    m_tell = [this](const QString& title, const QString& text) { QMessageBox::critical(this, title, text); };

    m_pages = new QStackedWidget(this);
    m_hint = new QLabel(tr("Open a LAS file with File \u25b8 Open\u2026 (Ctrl+O),\n"
                           "or name it on the command line: corvalet-logview WELL.las"),
                        m_pages);
    m_hint->setObjectName(QStringLiteral("openHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    // The hint is page 0 and the plot page is page 1; refresh picks between them by these indices.
    m_pages->addWidget(m_hint);

    // The plot with the depth bar at its right and the bar across the tracks below it.
    auto* page = new QWidget(m_pages);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_plot = new LogPlotWidget(m_view, page);
    m_depthBar = new QScrollBar(Qt::Vertical, page);
    m_depthBar->setObjectName(QStringLiteral("depthBar"));
    m_depthBar->setToolTip(tr("Depth"));
    m_trackBar = new QScrollBar(Qt::Horizontal, page);
    m_trackBar->setObjectName(QStringLiteral("trackBar"));
    m_trackBar->setToolTip(tr("Across the tracks"));
    // The plot takes the grid's stretching cell, with the depth bar beside it and the track bar
    // beneath it only.
    grid->addWidget(m_plot, 0, 0);
    grid->addWidget(m_depthBar, 0, 1);
    grid->addWidget(m_trackBar, 1, 0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    m_pages->addWidget(page);
    setCentralWidget(m_pages);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("readout"));
    statusBar()->addWidget(m_status, 1);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("readingNote"));
    statusBar()->addPermanentWidget(m_note);

    buildMenus();
    connect(m_plot, &LogPlotWidget::viewChanged, this, &LogWindow::refresh);
    connect(m_depthBar, &QScrollBar::valueChanged, this, &LogWindow::fromScrollBar);
    connect(m_trackBar, &QScrollBar::valueChanged, this, &LogWindow::fromTrackBar);
    resize(1100, 800);
    // The first refresh shows the hint and disables the actions that need a file.
    refresh();
}

void LogWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open\u2026"), this, &LogWindow::chooseFile);
    open->setShortcut(QKeySequence::Open);
    m_save = file->addAction(tr("Save View &As\u2026"), this, &LogWindow::chooseSaveFile);
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_print = file->addAction(tr("&Print\u2026"), this, &LogWindow::print);
    m_print->setShortcut(QKeySequence::Print);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto command = [this](ViewCommand c) {
        // Each view action moves the window, then lets the cursor read the depth now under the
        // mouse before refresh writes the status line.
        return [this, c] {
            m_view.apply(c);
            m_plot->followMouse();
            refresh();
        };
    };
    m_zoomIn = view->addAction(tr("Zoom &In"), this, command(ViewCommand::ZoomIn));
    m_zoomIn->setShortcut(QKeySequence::ZoomIn);
    m_zoomOut = view->addAction(tr("Zoom &Out"), this, command(ViewCommand::ZoomOut));
    m_zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_showAll = view->addAction(tr("&Whole Log"), this, command(ViewCommand::ShowAll));
    m_showAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
}

QString LogWindow::statusText() const
{
    if (!m_view.hasData())
        return {};
    const LogData& log = m_view.data();
    const Readout r = m_view.readout();
    // Without a readout the status line gives the log's size, e.g. "1 depth step, 12 curves."
    if (!r.valid)
        return tr("%1, %2. Move the mouse over the tracks to read the values.")
            .arg(log.rows() == 1 ? tr("1 depth step") : tr("%1 depth steps").arg(log.rows()),
                 log.curves.size() == 1 ? tr("1 curve") : tr("%1 curves").arg(log.curves.size()));
    QString s = gui::fromBytes(log.depthMnem) + QLatin1Char(' ') + QString::fromStdString(r.depthText);
    if (!log.depthUnit.empty())
        s += QLatin1Char(' ') + gui::fromBytes(log.depthUnit);
    // The curves in view: with hundreds of curves the line would be too long to read anyway.
    for (const int track : m_plot->layout().tracks) {
        const auto c = static_cast<std::size_t>(m_view.tracks()[static_cast<std::size_t>(track)].curve);
        s += QStringLiteral("    ") + gui::fromBytes(log.curves[c].mnem) + QLatin1Char(' ') +
             QString::fromStdString(r.values[c]);
    }
    return s;
}

QString LogWindow::noteText() const
{
    return m_view.hasData() ? gui::fromBytes(notNumbersNote(m_view.data())) : QString();
}

void LogWindow::refresh()
{
    const bool open = m_view.hasData();
    m_pages->setCurrentIndex(open ? 1 : 0);
    // Every action that needs a file is greyed out without one.
    for (QAction* a : {m_save, m_print, m_zoomIn, m_zoomOut, m_showAll})
        a->setEnabled(open);
    {
        // Blocked so that setting the bar does not call fromScrollBar and move the window again
        // through the rounding of steps.
        const QSignalBlocker block(m_depthBar);
        const double whole = m_view.logBottom() - m_view.logTop();
        // A log of 1000 with a window of 200 topped at 300 below logTop gives the range 0 to 8000,
        // a page step of 2000, a single step of 200 and the value 3000.
        const auto steps = [&](double depth) { return static_cast<int>(std::lround(depth / whole * kBarSteps)); };
        m_depthBar->setRange(0, open ? steps(whole - m_view.span()) : 0);
        m_depthBar->setPageStep(std::max(1, steps(m_view.span())));
        m_depthBar->setSingleStep(std::max(1, steps(m_view.span() / 10)));
        m_depthBar->setValue(steps(m_view.top() - m_view.logTop()));
    }
    {
        const QSignalBlocker block(m_trackBar);
        // The pixel extent is 64-bit but QScrollBar takes int, so it is capped at INT_MAX.
        const auto extent = static_cast<int>(std::min<std::int64_t>(m_plot->trackScrollExtent(), INT_MAX));
        m_trackBar->setRange(0, open ? extent : 0);
        m_trackBar->setPageStep(std::max(1, m_plot->trackRoom()));
        m_trackBar->setSingleStep(std::max(1, 10 * m_plot->fontMetrics().averageCharWidth()));
        m_trackBar->setValue(static_cast<int>(std::min<std::int64_t>(m_plot->trackOffset(), INT_MAX)));
        // The track bar shows only while the tracks need more room than the plot has.
        m_trackBar->setVisible(open && extent > 0);
    }
    m_status->setText(statusText());
    const QString note = noteText();
    m_note->setText(note);
    m_note->setToolTip(note);
    m_note->setVisible(!note.isEmpty());
    setWindowTitle(open ? QFileInfo(gui::fromPath(m_view.data().path)).fileName() + QStringLiteral(" \u2013 ") +
                              appTitle()
                        : appTitle());
    // The plot's size hints are asked for again, as the loaded file may change them.
    m_plot->updateGeometry();
    m_plot->update();
}

void LogWindow::fromScrollBar(int value)
{
    if (!m_view.hasData())
        return;
    const double whole = m_view.logBottom() - m_view.logTop();
    // The inverse of steps in refresh: a value of 3000 over a log of 1000 puts the top 300 below
    // logTop; setWindow clamps the result.
    m_view.setWindow(m_view.logTop() + whole * value / kBarSteps, m_view.span());
    m_plot->followMouse();
    refresh();
}

void LogWindow::fromTrackBar(int value)
{
    m_plot->setTrackOffset(value);
}

bool LogWindow::openFile(const QString& path)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    LogData loaded;
    core::Result result;
    {
        // The dialog runs from 0 to 1000 in thousandths of the file read, and appears only after
        // half a second.
        QProgressDialog progress(tr("Reading %1\u2026").arg(info.fileName()), tr("Cancel"), 0, 1000, this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The loader is told to go on as long as the user has not pressed Cancel.
        result = loadLogFile(gui::toPath(absolute), loaded, [&progress](double fraction) {
            progress.setValue(static_cast<int>(fraction * 1000));
            return !progress.wasCanceled();
        });
        // The wait cursor is restored before any message box is shown.
        QApplication::restoreOverrideCursor();
    }
    // A cancelled read returns quietly, without a message.
    if (result.cancelled())
        return false;
    if (!result) {
        QString text =
            tr("%1 cannot be shown.").arg(info.fileName()) + QStringLiteral("\n\n") + gui::fromBytes(result.message);
        // The line, its section and its text (cut after 100 characters, with an ellipsis) are
        // added only when the error names a line.
        if (result.line > 0) {
            text += QStringLiteral("\n\n") + tr("Line %1").arg(result.line);
            if (!result.section.empty())
                text += QStringLiteral(" (") + gui::fromBytes(result.section) + QLatin1Char(')');
            if (!result.rawLine.empty())
                text += QStringLiteral(": \"") + gui::fromBytes(result.rawLine.substr(0, 100)) +
                        (result.rawLine.size() > 100 ? QStringLiteral("\u2026\"") : QStringLiteral("\""));
        }
        text += QStringLiteral("\n\n") + absolute;
        m_tell(tr("Cannot Show the File"), text);
        return false;
    }
    // Only a file that loaded replaces the view; a failed read leaves the current one on show.
    m_view.setData(std::move(loaded));
    // A new file starts with the tracks scrolled back to the first.
    m_plot->setTrackOffset(0);
    refresh();
    m_plot->setFocus();
    return true;
}

int LogWindow::pagesOn(QPagedPaintDevice& device) const
{
    // The plan covers the whole device, in its own pixels.
    const QRect area(0, 0, device.width(), device.height());
    return m_plot->planPages(device, m_plot->font(), area).pages();
}

QPageLayout::Orientation LogWindow::bestOrientation(QPagedPaintDevice& device) const
{
    // The device gets back its orientation; a tie in the page counts gives portrait.
    const QPageLayout::Orientation was = device.pageLayout().orientation();
    device.setPageOrientation(QPageLayout::Portrait);
    const int portrait = pagesOn(device);
    device.setPageOrientation(QPageLayout::Landscape);
    const int landscape = pagesOn(device);
    device.setPageOrientation(was);
    return landscape < portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool LogWindow::paintPages(QPagedPaintDevice& device, int fromPage, int toPage)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    p.setFont(m_plot->font());
    const QRect area(0, 0, device.width(), device.height());
    const LogPlotWidget::PagePlan plan = m_plot->planPages(device, p.font(), area);
    // Pages are counted from 1 and clamped to the plan: from 0 to 5 over a plan of 3 prints pages
    // 1 to 3.
    const int first = std::clamp(fromPage, 1, plan.pages());
    const int last = std::clamp(toPage, first, plan.pages());
    for (int page = first; page <= last; ++page) {
        // A new page is started only between pages, never before the first.
        if (page > first)
            device.newPage();
        m_plot->paintPage(p, area, plan, page - 1);
    }
    return p.end();
}

bool LogWindow::saveView(const QString& path, QString* error, QString* done)
{
    // Records the reason for the caller, when it asked for one, and reports failure.
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_view.hasData())
        return fail(tr("No file is open."));
    const QFileInfo info(path);
    const std::string target = gui::toPath(info.absoluteFilePath());
    // Refused before anything is encoded.
    if (core::sameFile(target, m_view.data().path))
        return fail(tr("The view cannot be saved over the file it shows."));
    const QString suffix = info.suffix().toLower();
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("pdf"))
        return fail(tr("Save the view as a .png or a .pdf file."));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString what;
    if (suffix == QStringLiteral("png")) {
        // Every track at least its least width: the image is as wide as they need.
        const QFontMetrics metrics(m_plot->font(), m_plot);
        QFont bold = m_plot->font();
        bold.setBold(true);
        // Summed in 64 bits, so that very many tracks cannot overflow before the comparison with
        // kWidestImage.
        const std::int64_t needed =
            m_plot->depthColumnWidth(metrics) + stripWidth(m_plot->leastWidths(metrics, QFontMetrics(bold, m_plot)));
        // The image is at least as large as the widget and at least 600 × 400.
        const QSize shown = m_plot->size().expandedTo(QSize(600, 400));
        if (needed > kWidestImage)
            return fail(tr("The %1 tracks need an image %2 pixels wide to stay legible, too wide for one image. "
                           "Save the view as PDF, which lays the tracks over as many pages as they need.")
                            .arg(m_view.tracks().size())
                            .arg(needed));
        // The image is wider than the widget only when the tracks need it.
        QImage image(QSize(std::max<int>(shown.width(), static_cast<int>(needed)), shown.height()),
                     QImage::Format_RGB32);
        if (image.isNull())
            return fail(tr("There is not enough memory for an image of the view."));
        QPainter p(&image);
        p.setFont(m_plot->font());
        m_plot->paintView(p, image.rect(), false);
        p.end();
        if (!image.save(&buffer, "PNG"))
            return fail(tr("The image could not be encoded."));
        what = tr("an image of %1 \u00d7 %2 pixels").arg(image.width()).arg(image.height());
    } else {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // A4 at 300 dots per inch; the page count then depends on the orientation set next.
        writer.setResolution(300);
        writer.setTitle(QFileInfo(gui::fromPath(m_view.data().path)).fileName());
        writer.setCreator(appTitle());
        // The orientation that takes the fewer pages, every track legible on its page.
        writer.setPageOrientation(bestOrientation(writer));
        // Counted again with the orientation now set, so the message names the pages actually
        // written.
        const int pages = pagesOn(writer);
        if (!paintPages(writer, 1, pages))
            return fail(tr("The PDF page could not be started."));
        if (pages == 1)
            what = tr("1 %1 page").arg(orientationName(writer.pageLayout().orientation()));
        else
            what = tr("%1 %2 pages").arg(pages).arg(orientationName(writer.pageLayout().orientation()));
    }
    // Every failure above returns before the target is written, so the file on disk is only
    // touched once encoding has succeeded.
    buffer.close();
    if (!core::writeFileReplacing(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return fail(tr("%1 could not be written.").arg(info.absoluteFilePath()));
    if (done)
        *done = tr("Saved the view of %1 tracks to %2: %3.").arg(m_view.tracks().size()).arg(info.fileName(), what);
    return true;
}

void LogWindow::chooseFile()
{
    const QString folder = m_view.hasData() ? QFileInfo(gui::fromPath(m_view.data().path)).absolutePath() : QString();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open LAS File"), folder, tr("LAS files (*.las *.LAS);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void LogWindow::chooseSaveFile()
{
    if (!m_view.hasData())
        return;
    const QFileInfo shown(gui::fromPath(m_view.data().path));
    const QString png = tr("PNG image, every track (*.png)");
    const QString pdf = tr("PDF document, as many pages as the tracks need (*.pdf)");
    QString filter = png;
    QString path = QFileDialog::getSaveFileName(this, tr("Save View As"),
                                                shown.absolutePath() + QLatin1Char('/') + shown.completeBaseName() +
                                                    QStringLiteral(".png"),
                                                png + QStringLiteral(";;") + pdf, &filter);
    if (path.isEmpty())
        return;
    // A name without a suffix gets the one of the chosen filter; saveView turns away any suffix
    // other than .png and .pdf.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
    QString error;
    QString done;
    if (!saveView(path, &error, &done))
        m_tell(tr("Cannot Save the View"), error);
    else
        statusBar()->showMessage(done, 10000);
}

void LogWindow::print()
{
    if (!m_view.hasData())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(gui::fromPath(m_view.data().path)).fileName());
    // Start from the orientation that takes the fewer pages, and say what each takes, since the
    // user chooses in the dialog.
    printer.setPageOrientation(QPageLayout::Portrait);
    const int portrait = pagesOn(printer);
    printer.setPageOrientation(QPageLayout::Landscape);
    const int landscape = pagesOn(printer);
    // The orientation with fewer pages is preset, portrait when both counts are equal.
    printer.setPageOrientation(landscape < portrait ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The user can still switch orientation in the dialog, so the page range allows the larger
    // count.
    const int most = std::max(portrait, landscape);
    // No page range is preset.
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, most);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    const auto pagesText = [](int n) { return n == 1 ? tr("1 page") : tr("%1 pages").arg(n); };
    const QString pagesNote =
        tr("Every track stays legible: the %1 tracks take %2 in portrait and %3 in landscape. %4 is set; "
           "the orientation and the pages to print can be changed here.")
            .arg(m_view.tracks().size())
            .arg(pagesText(portrait), pagesText(landscape), landscape < portrait ? tr("Landscape") : tr("Portrait"));
    dialog.setWindowTitle(tr("Print: %1 in portrait, %2 in landscape").arg(pagesText(portrait), pagesText(landscape)));
    // The dialog's own layout takes the note on top, where the user sees it before choosing.
    if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout())) {
        auto* note = new QLabel(pagesNote, &dialog);
        note->setObjectName(QStringLiteral("printPagesNote"));
        note->setWordWrap(true);
        box->insertWidget(0, note);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Counted again, since the orientation or the paper may have changed in the dialog.
    const int pages = pagesOn(printer);
    // A page range counts only when the user chose one starting above 0; otherwise every page is
    // printed.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    if (!paintPages(printer, range ? printer.fromPage() : 1, range ? printer.toPage() : pages))
        m_tell(tr("Cannot Print"), tr("The printer could not be started."));
}

} // namespace corvalet::viewer

#include "viewer/LogWindow.h"

#include "core/FileUtils.h"
#include "gui/TextCodec.h"
#include "viewer/LogPlotWidget.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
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
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>

#include <cmath>

namespace corvalet::viewer {

namespace {

constexpr int kBarSteps = 10000; // the depth scroll bar's resolution over the whole log

QString appTitle()
{
    return LogWindow::tr("Corvalet Log Viewer");
}

} // namespace

LogWindow::LogWindow(QWidget* parent) : QMainWindow(parent)
{
    m_tell = [this](const QString& title, const QString& text) { QMessageBox::critical(this, title, text); };

    m_pages = new QStackedWidget(this);
    m_hint = new QLabel(tr("Open a LAS file with File \u25b8 Open\u2026 (Ctrl+O),\n"
                           "or name it on the command line: corvalet-logview WELL.las"),
                        m_pages);
    m_hint->setObjectName(QStringLiteral("openHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_hint);

    auto* page = new QWidget(m_pages);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_plot = new LogPlotWidget(m_view, page);
    m_scroll = new QScrollArea(page);
    m_scroll->setWidget(m_plot);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_depthBar = new QScrollBar(Qt::Vertical, page);
    m_depthBar->setObjectName(QStringLiteral("depthBar"));
    m_depthBar->setToolTip(tr("Depth"));
    row->addWidget(m_scroll, 1);
    row->addWidget(m_depthBar);
    m_pages->addWidget(page);
    setCentralWidget(m_pages);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("readout"));
    statusBar()->addWidget(m_status, 1);

    buildMenus();
    connect(m_plot, &LogPlotWidget::viewChanged, this, &LogWindow::refresh);
    connect(m_depthBar, &QScrollBar::valueChanged, this, &LogWindow::fromScrollBar);
    resize(1100, 800);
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
        return [this, c] {
            m_view.apply(c);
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
    if (!r.valid)
        return tr("%1 depth steps, %2 curves. Move the mouse over the tracks to read the values.")
            .arg(log.rows())
            .arg(log.curves.size());
    QString s = gui::fromBytes(log.depthMnem) + QLatin1Char(' ') + QString::fromStdString(r.depthText);
    if (!log.depthUnit.empty())
        s += QLatin1Char(' ') + gui::fromBytes(log.depthUnit);
    for (std::size_t c = 0; c < log.curves.size(); ++c)
        s += QStringLiteral("    ") + gui::fromBytes(log.curves[c].mnem) + QLatin1Char(' ') +
             QString::fromStdString(r.values[c]);
    return s;
}

void LogWindow::refresh()
{
    const bool open = m_view.hasData();
    m_pages->setCurrentIndex(open ? 1 : 0);
    for (QAction* a : {m_save, m_print, m_zoomIn, m_zoomOut, m_showAll})
        a->setEnabled(open);
    {
        const QSignalBlocker block(m_depthBar);
        const double whole = m_view.logBottom() - m_view.logTop();
        const auto steps = [&](double depth) { return static_cast<int>(std::lround(depth / whole * kBarSteps)); };
        m_depthBar->setRange(0, open ? steps(whole - m_view.span()) : 0);
        m_depthBar->setPageStep(std::max(1, steps(m_view.span())));
        m_depthBar->setSingleStep(std::max(1, steps(m_view.span() / 10)));
        m_depthBar->setValue(steps(m_view.top() - m_view.logTop()));
    }
    m_status->setText(statusText());
    setWindowTitle(open ? QFileInfo(gui::fromPath(m_view.data().path)).fileName() + QStringLiteral(" \u2013 ") +
                              appTitle()
                        : appTitle());
    m_plot->updateGeometry();
    m_plot->update();
}

void LogWindow::fromScrollBar(int value)
{
    if (!m_view.hasData())
        return;
    const double whole = m_view.logBottom() - m_view.logTop();
    m_view.setWindow(m_view.logTop() + whole * value / kBarSteps, m_view.span());
    refresh();
}

bool LogWindow::openFile(const QString& path)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    LogData loaded;
    core::Result result;
    {
        QProgressDialog progress(tr("Reading %1\u2026").arg(info.fileName()), tr("Cancel"), 0, 1000, this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = loadLogFile(gui::toPath(absolute), loaded, [&progress](double fraction) {
            progress.setValue(static_cast<int>(fraction * 1000));
            return !progress.wasCanceled();
        });
        QApplication::restoreOverrideCursor();
    }
    if (result.cancelled())
        return false;
    if (!result) {
        QString text =
            tr("%1 cannot be shown.").arg(info.fileName()) + QStringLiteral("\n\n") + gui::fromBytes(result.message);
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
    m_view.setData(std::move(loaded));
    refresh();
    m_plot->setFocus();
    return true;
}

bool LogWindow::saveView(const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_view.hasData())
        return fail(tr("No file is open."));
    const QFileInfo info(path);
    const std::string target = gui::toPath(info.absoluteFilePath());
    if (core::sameFile(target, m_view.data().path))
        return fail(tr("The view cannot be saved over the file it shows."));
    const QString suffix = info.suffix().toLower();
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("pdf"))
        return fail(tr("Save the view as a .png or a .pdf file."));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (suffix == QStringLiteral("png")) {
        const QSize size = m_plot->size().expandedTo(QSize(600, 400));
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        p.setFont(m_plot->font());
        m_plot->paintView(p, image.rect(), false);
        p.end();
        if (!image.save(&buffer, "PNG"))
            return fail(tr("The image could not be encoded."));
    } else {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(m_view.tracks().size() > 6 ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setResolution(300);
        writer.setTitle(QFileInfo(gui::fromPath(m_view.data().path)).fileName());
        writer.setCreator(appTitle());
        QPainter p;
        if (!p.begin(&writer))
            return fail(tr("The PDF page could not be started."));
        p.setFont(m_plot->font());
        m_plot->paintView(p, QRect(0, 0, writer.width(), writer.height()), false);
        p.end();
    }
    buffer.close();
    if (!core::writeFileReplacing(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return fail(tr("%1 could not be written.").arg(info.absoluteFilePath()));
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
    const QString png = tr("PNG image (*.png)");
    const QString pdf = tr("PDF document (*.pdf)");
    QString filter = png;
    QString path = QFileDialog::getSaveFileName(this, tr("Save View As"),
                                                shown.absolutePath() + QLatin1Char('/') + shown.completeBaseName() +
                                                    QStringLiteral(".png"),
                                                png + QStringLiteral(";;") + pdf, &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
    QString error;
    if (!saveView(path, &error))
        m_tell(tr("Cannot Save the View"), error);
}

void LogWindow::print()
{
    if (!m_view.hasData())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(gui::fromPath(m_view.data().path)).fileName());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter p;
    if (!p.begin(&printer)) {
        m_tell(tr("Cannot Print"), tr("The printer could not be started."));
        return;
    }
    p.setFont(m_plot->font());
    m_plot->paintView(p, QRect(0, 0, printer.width(), printer.height()), false);
    p.end();
}

} // namespace corvalet::viewer

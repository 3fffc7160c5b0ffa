// The viewer with logs as logging runs write them: thirty and fifty curves of every kind of scale,
// a sparse curve, a time index, ten thousand curves, text in its own script. Each shown test
// saves screenshots of what it drew.
#include "../LasText.h"
#include "ShownWindow.h"
#include "core/TestFiles.h"
#include "gui/TextCodec.h"
#include "viewer/LogPlotWidget.h"
#include "viewer/LogWindow.h"
#include "viewer/TrackScale.h"

#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace corvalet::viewer {
namespace {

using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;
using namespace corvalet::viewer::test;

constexpr double gap = std::numeric_limits<double>::quiet_NaN();

// The kinds of curve a logging run records, with the range their values run over. Their scales
// give ends of every width: "0.2" to "2000" (log), "1.95" to "2.95", "-10000" to "2000", "2800"
// to "3800".
struct Kind {
    const char* mnem;
    const char* unit;
    double low;
    double high;
};
constexpr std::array<Kind, 14> kinds{{
    {"GR", "GAPI", 0, 150},
    {"RHOB", "G/C3", 1.95, 2.95},
    {"NPHI", "V/V", -0.15, 0.45},
    {"DT", "US/F", 40, 140},
    {"ILD", "OHMM", 0.2, 2000},
    {"SP", "MV", -100, 20},
    {"TENS", "LBS", 2800, 3800},
    {"CALI", "IN", 6, 16},
    {"PEF", "B/E", 0, 10},
    {"DRHO", "G/C3", -0.25, 0.25},
    {"SFLU", "OHMM", 0.2, 200},
    {"BIGV", "UNIT", -10000, 2000},
    {"RESISTIVITY_DEEP_INDUCTION_CORRECTED", "OHMM", 1, 100},
    {"TEMP", "DEGF", 60, 260},
}};

// A log of `curves` curves over `rows` steps of 0.5 from 1000: the kinds in turn, numbered past
// the first round ("GR_2"), each a smooth wave within its range.
std::string manyCurveLog(int curves, int rows)
{
    std::vector<LasCurve> header{{"DEPT", "M"}};
    for (int c = 0; c < curves; ++c) {
        const Kind& k = kinds[static_cast<std::size_t>(c) % kinds.size()];
        const int round = c / static_cast<int>(kinds.size());
        header.push_back(
            {round == 0 ? std::string(k.mnem) : std::string(k.mnem) + "_" + std::to_string(round + 1), k.unit});
    }
    std::vector<std::vector<double>> data;
    for (int r = 0; r < rows; ++r) {
        std::vector<double> row{1000 + 0.5 * r};
        for (int c = 0; c < curves; ++c) {
            const Kind& k = kinds[static_cast<std::size_t>(c) % kinds.size()];
            const double wave = 0.5 + 0.45 * std::sin(r * 0.07 + c);
            const double v = k.low > 0 && k.high / k.low > 100 ? k.low * std::pow(k.high / k.low, wave)
                                                               : k.low + (k.high - k.low) * wave;
            row.push_back(std::round(v * 10000) / 10000);
        }
        data.push_back(row);
    }
    return lasHeader(header, standardNull) + dataLines(data, false);
}

// Every track that shows is at least as wide as its header needs: the mnemonic (unless longer
// than any track is made for), the unit and the scale ends side by side.
void expectLegibleHeaders(LogPlotWidget& plot)
{
    const LogPlotWidget::Layout l = plot.layout();
    ASSERT_FALSE(l.tracks.empty());
    const QFontMetrics fm = plot.fontMetrics();
    QFont boldFont = plot.font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    const int pad = std::max(2, fm.height() / 4);
    for (std::size_t i = 0; i < l.tracks.size(); ++i) {
        const LogPlotWidget::HeaderText h = plot.headerText(l.tracks[i]);
        SCOPED_TRACE(h.title.toStdString());
        const int inner = l.headers[i].width() - 2 * pad;
        if (h.mnem.size() <= 16) {
            EXPECT_LE(bold.horizontalAdvance(h.mnem), inner);
        }
        EXPECT_LE(fm.horizontalAdvance(h.unit), inner);
        int ends = fm.horizontalAdvance(h.left) + fm.horizontalAdvance(h.right) + fm.averageCharWidth();
        if (h.logarithmic)
            ends += fm.horizontalAdvance(QStringLiteral("log")) + fm.averageCharWidth();
        EXPECT_LT(ends, inner) << h.left.toStdString() << " " << h.right.toStdString();
    }
}

void moveMouse(LogPlotWidget& plot, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), plot.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&plot, &move);
}

TEST(RealLogs, ThirtyCurvesStayLegibleAndTheDepthStaysInView)
{
    ScratchDir dir;
    const std::string path = dir.file("thirty.las");
    writeFile(path, manyCurveLog(30, 400));
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
    QApplication::processEvents();
    LogPlotWidget& plot = s.plot();
    ASSERT_EQ(s.window.view().tracks().size(), 30u);
    expectLegibleHeaders(plot);
    // They take more room than the window has: the tracks scroll across.
    EXPECT_GT(plot.trackScrollExtent(), 0);
    EXPECT_TRUE(s.window.trackBar()->isVisible());
    EXPECT_EQ(s.window.trackBar()->maximum(), plot.trackScrollExtent());
    ASSERT_TRUE(s.window.grab().save(screenshotFolder() + QStringLiteral("/logview-30-curves.png"), "PNG"));

    // Scrolled to the far right by the bar: the last track shows whole, the depth column stays
    // at the left with its labels, and the headers are as legible.
    const LogPlotWidget::Layout before = plot.layout();
    s.window.trackBar()->setValue(s.window.trackBar()->maximum());
    QApplication::processEvents();
    const LogPlotWidget::Layout after = plot.layout();
    EXPECT_EQ(after.tracks.back(), 29);
    EXPECT_LE(after.plots.back().right(), after.trackArea.right());
    EXPECT_EQ(after.depthPlot, before.depthPlot);
    EXPECT_EQ(after.depthPlot.left(), 0);
    expectLegibleHeaders(plot);
    const QImage shot = plot.grab().toImage();
    // The depth labels are drawn in the depth column (black text), not covered by a track.
    EXPECT_GT(pixelsOf(shot, after.depthPlot.adjusted(2, 2, -2, -2), after.depthPlot.top(), after.depthPlot.bottom(),
                       QColor(Qt::black)),
              20);
    ASSERT_TRUE(s.window.grab().save(screenshotFolder() + QStringLiteral("/logview-30-curves-scrolled.png"), "PNG"));

    // Keys move a track at a time; Shift+wheel moves across too.
    QTest::keyClick(&plot, Qt::Key_Home, Qt::NoModifier);
    s.window.trackBar()->setValue(0);
    QTest::keyClick(&plot, Qt::Key_Right);
    EXPECT_EQ(plot.layout().tracks.front(), 1);
    EXPECT_EQ(plot.layout().plots.front().left(), plot.layout().trackArea.left());
    QTest::keyClick(&plot, Qt::Key_Left);
    EXPECT_EQ(plot.trackOffset(), 0);
    const QPointF middle(plot.width() / 2.0, plot.height() / 2.0);
    QWheelEvent across(middle, plot.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                       Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &across);
    EXPECT_GT(plot.trackOffset(), 0);
    EXPECT_EQ(s.window.trackBar()->value(), plot.trackOffset());
}

// A mnemonic longer than any track is made for is cut in its header and read whole on hover; the
// help rests over the headers, never over the curves where values are read.
TEST(RealLogs, TheFullMnemonicOnHoverAndNoHelpOverTheCurves)
{
    ScratchDir dir;
    const std::string path = dir.file("thirteen.las");
    writeFile(path, manyCurveLog(13, 100));
    Shown s(QSize(1900, 800));
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
    LogPlotWidget& plot = s.plot();
    const LogPlotWidget::Layout l = plot.layout();
    const int longOne = l.indexOf(12);
    ASSERT_GE(longOne, 0);
    const QString tip = plot.toolTipAt(l.headers[static_cast<std::size_t>(longOne)].center());
    EXPECT_TRUE(tip.contains(QStringLiteral("RESISTIVITY_DEEP_INDUCTION_CORRECTED (OHMM)"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Logarithmic scale from 1 to 100"))) << tip.toStdString();
    for (std::size_t i = 0; i < l.plots.size(); ++i)
        EXPECT_TRUE(plot.toolTipAt(l.plots[i].center()).isEmpty()) << i;
    EXPECT_TRUE(plot.toolTipAt(l.depthPlot.center()).isEmpty());
    EXPECT_TRUE(plot.toolTipAt(l.depthHeader.center()).contains(QStringLiteral("zoom")));
    EXPECT_TRUE(plot.toolTip().isEmpty()); // no help of the whole widget that pops up anywhere
}

// A mnemonic of 10 MB (a broken export) is shown in short, its first characters and its length,
// and never laid out whole: that took hundreds of megabytes at each paint. A description as long
// as a header line allows shows whole on hover.
TEST(RealLogs, AHugeMnemonicIsShownInShort)
{
    ScratchDir dir;
    const std::string path = dir.file("huge-mnemonic.las");
    const std::string huge = "GR" + std::string(10'000'000, 'G');
    const std::string description(200, 'D');
    writeFile(path, "~Version\r\n VERS. 2.0 : VERSION\r\n WRAP. NO : ONE LINE\r\n"
                    "~Well\r\n STRT.M 1000 : START\r\n STOP.M 1001 : STOP\r\n STEP.M 0.5 : STEP\r\n"
                    " NULL. -999.25 : NULL\r\n~Curve\r\n DEPT.M : DEPTH\r\n " +
                        huge + ".GAPI : GAMMA\r\n SP.MV : " + description +
                        "\r\n~A\r\n1000 10 1\r\n1000.5 20 2\r\n1001 30 3\r\n");
    Shown s(QSize(1200, 800));
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
    EXPECT_TRUE(s.told.empty());
    LogPlotWidget& plot = s.plot();
    const LogPlotWidget::Layout l = plot.layout();
    ASSERT_EQ(l.headers.size(), 2U);
    const QString tip = plot.toolTipAt(l.headers[0].center());
    EXPECT_TRUE(tip.startsWith(QStringLiteral("GRGGG"))) << tip.left(200).toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("... (10000002 characters) (GAPI)"))) << tip.left(200).toStdString();
    EXPECT_LT(tip.size(), 1000);
    const QString second = plot.toolTipAt(l.headers[1].center());
    EXPECT_TRUE(second.contains(QString::fromStdString(description))) << second.toStdString();
    const QImage image = plot.grab().toImage();
    EXPECT_FALSE(image.isNull());
}

// Fifty curves on paper: as many pages as keep every track legible, each with the depth column;
// saved as one image, the image is as wide as they all need.
TEST(RealLogs, FiftyCurvesLieOverPagesAndAsOneImage)
{
    ScratchDir dir;
    const std::string path = dir.file("fifty.las");
    writeFile(path, manyCurveLog(50, 600));
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
    QApplication::processEvents(); // the bar across the tracks takes its place below the plot
    LogPlotWidget& plot = s.plot();
    ASSERT_TRUE(s.window.grab().save(screenshotFolder() + QStringLiteral("/logview-50-curves.png"), "PNG"));

    // The pages of an A4 PDF at 300 dpi: every track on a page at its least width or more.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setPageOrientation(s.window.bestOrientation(writer));
    const QRect page(0, 0, writer.width(), writer.height());
    const LogPlotWidget::PagePlan plan = plot.planPages(writer, plot.font(), page);
    ASSERT_GT(plan.pages(), 1);
    QFont boldFont = plot.font();
    boldFont.setBold(true);
    const std::vector<int> least =
        plot.leastWidths(QFontMetrics(plot.font(), &writer), QFontMetrics(boldFont, &writer));
    std::size_t next = 0;
    for (const TrackRun& run : plan.runs) {
        EXPECT_EQ(run.first, next);
        next = run.last;
        int used = plot.depthColumnWidth(QFontMetrics(plot.font(), &writer));
        for (std::size_t t = run.first; t < run.last; ++t) {
            EXPECT_GE(plan.widths[t], least[t]);
            used += plan.widths[t];
        }
        EXPECT_LE(used, page.width());
    }
    EXPECT_EQ(next, 50u);

    // Saved as PDF: that many pages, and the user is told.
    const std::string pdf = dir.file("fifty.pdf");
    QString error;
    QString done;
    ASSERT_TRUE(s.window.saveView(QString::fromStdString(pdf), &error, &done)) << error.toStdString();
    const std::string written = readFile(pdf);
    int pages = 0;
    for (std::size_t at = written.find("/Type /Page\n"); at != std::string::npos;
         at = written.find("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, plan.pages()) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral("%1 ").arg(plan.pages()))) << done.toStdString();

    // Two of the pages as images, as a printer at 100 dpi would get them.
    for (int k = 0; k < 2; ++k) {
        QImage sheet(QSize(1169, 827), QImage::Format_RGB32); // A4 landscape at 100 dpi
        sheet.setDotsPerMeterX(3937);
        sheet.setDotsPerMeterY(3937);
        QPainter p(&sheet);
        p.setFont(plot.font());
        const LogPlotWidget::PagePlan sheets = plot.planPages(sheet, plot.font(), sheet.rect());
        ASSERT_GT(sheets.pages(), k);
        plot.paintPage(p, sheet.rect(), sheets, k);
        p.end();
        ASSERT_TRUE(sheet.save(screenshotFolder() + QStringLiteral("/logview-50-curves-page%1.png").arg(k + 1), "PNG"));
    }

    // The print dialog says what each orientation takes before the user chooses.
    QString shownNote;
    QTimer::singleShot(100, [&shownNote] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (const auto* note = dialog->findChild<QLabel*>(QStringLiteral("printPagesNote")))
            shownNote = note->text();
        dialog->reject();
    });
    s.window.printAction()->trigger();
    EXPECT_TRUE(shownNote.contains(QStringLiteral("the 50 tracks take"))) << shownNote.toStdString();
    EXPECT_TRUE(shownNote.contains(QStringLiteral("in landscape"))) << shownNote.toStdString();

    // Saved as one image: every track at its least width, however narrow the window.
    const std::string png = dir.file("fifty.png");
    ASSERT_TRUE(s.window.saveView(QString::fromStdString(png), &error, &done)) << error.toStdString();
    const QImage image(QString::fromStdString(png));
    const std::vector<int> screen = plot.leastWidths(plot.fontMetrics(), QFontMetrics(boldFont, &plot));
    EXPECT_GE(image.width(), plot.depthColumnWidth(plot.fontMetrics()) + stripWidth(screen));
    EXPECT_EQ(image.height(), plot.height());
}

// A sample with NULL on both sides is a mark that shows, zoomed out or in.
TEST(RealLogs, ALoneSampleBetweenNullsIsAVisibleMark)
{
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 2000; ++r) {
        const double sparse = r % 100 == 50 ? 41 + r % 3 : r == 1 ? 40 : r == 3 ? 46 : gap; // alone every 50 m
        const double pairs = r % 100 == 20 || r % 100 == 21 ? 70 : gap;                     // two in a row
        rows.push_back({1000 + 0.5 * r, 50 + 20 * std::sin(r * 0.05), sparse, pairs});
    }
    ScratchDir dir;
    const std::string path = dir.file("sparse.las");
    writeFile(path, lasHeader({{"DEPT", "M"}, {"GR", "GAPI"}, {"CORE", "PU"}, {"PAIR", "PU"}}, standardNull) +
                        dataLines(rows, false));
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
    LogView& v = s.window.view();
    LogPlotWidget& plot = s.plot();
    for (const double span : {999.5, 120.0}) {
        SCOPED_TRACE(span);
        v.setWindow(1000, span);
        QApplication::processEvents();
        const QImage shot = plot.grab().toImage();
        const LogPlotWidget::Layout l = plot.layout();
        for (const int track : {1, 2}) {
            const QRect box = l.plots[static_cast<std::size_t>(l.indexOf(track))].adjusted(2, 0, -2, 0);
            const QColor colour = LogPlotWidget::curveColor(track);
            for (int r = 0; r < 2000; ++r) {
                const bool here = track == 1 ? r % 100 == 50 : r % 100 == 20;
                const double depth = 1000 + 0.5 * r;
                if (!here || depth > v.bottom())
                    continue;
                const int y = static_cast<int>(LogPlotWidget::yOf(v, l.depthPlot, depth));
                EXPECT_GE(pixelsOf(shot, box, y - 4, y + 4, colour), 9) << "track " << track << " depth " << depth;
            }
        }
        if (span > 500) {
            ASSERT_TRUE(s.window.grab().save(screenshotFolder() + QStringLiteral("/logview-sparse.png"), "PNG"));
        }
    }
}

// A time index in milliseconds near 1.7e7: its labels are plain numbers that fit the column.
TEST(RealLogs, ATimeIndexIsLabelledInPlainNumbersThatFit)
{
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 4000; ++r)
        rows.push_back({17134000.0 + 250.0 * r, 3000 + 500 * std::sin(r * 0.01), 20 + r * 0.001});
    ScratchDir dir;
    const std::string path = dir.file("time.las");
    writeFile(path,
              lasHeader({{"TIME", "MS"}, {"TENS", "LBS"}, {"TEMP", "DEGC"}}, standardNull) + dataLines(rows, false));
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
    LogView& v = s.window.view();
    LogPlotWidget& plot = s.plot();
    const QFontMetrics fm = plot.fontMetrics();
    const int pad = std::max(2, fm.height() / 4);
    for (const double span : {999750.0, 20000.0, 2000.0}) {
        SCOPED_TRACE(span);
        v.setWindow(17500000, span);
        QApplication::processEvents();
        const LogPlotWidget::Layout l = plot.layout();
        const int wanted = std::clamp(l.depthPlot.height() / (3 * fm.height()), 2, 12);
        const double step = depthTickStep(v.top(), v.bottom(), wanted);
        const std::vector<double> ticks = depthTicks(v.top(), v.bottom(), wanted);
        ASSERT_GE(ticks.size(), 2u);
        for (const double tick : ticks) {
            const QString label = QString::fromStdString(axisText(tick, step));
            EXPECT_FALSE(label.contains(QLatin1Char('e'))) << label.toStdString();
            EXPECT_LE(fm.horizontalAdvance(label), l.depthPlot.width() - 2 * pad) << label.toStdString();
        }
    }
    v.setWindow(17134000, 999750);
    QApplication::processEvents();
    ASSERT_TRUE(s.window.grab().save(screenshotFolder() + QStringLiteral("/logview-time-index.png"), "PNG"));
}

// The readout follows the view: a zoom by keys reads the depth now under the mouse, and the
// readout clears when the mouse leaves or the view moves while it is away.
TEST(RealLogs, TheReadoutFollowsTheViewOrClears)
{
    ScratchDir dir;
    const std::string path = dir.file("six.las");
    writeFile(path, manyCurveLog(6, 400));
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
    LogView& v = s.window.view();
    LogPlotWidget& plot = s.plot();
    const QRect area = plot.layout().depthPlot;
    const QPoint at(plot.width() / 2, area.top() + area.height() / 4);
    moveMouse(plot, at);
    ASSERT_TRUE(v.readout().valid);
    const double before = v.readout().depth;

    QTest::keyClick(&plot, Qt::Key_Plus);
    ASSERT_TRUE(v.readout().valid);
    EXPECT_NEAR(*v.cursor(), LogPlotWidget::depthAt(v, area, at.y()), 1e-9);
    EXPECT_NE(v.readout().depth, before);
    EXPECT_GE(v.readout().depth, v.top());
    EXPECT_LE(v.readout().depth, v.bottom());
    QTest::keyClick(&plot, Qt::Key_PageDown);
    EXPECT_NEAR(*v.cursor(), LogPlotWidget::depthAt(v, area, at.y()), 1e-9);
    EXPECT_TRUE(s.window.statusText().startsWith(QStringLiteral("DEPT ")));

    // The mouse leaves: no readout, in the headers or the status line.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plot, &leave);
    EXPECT_FALSE(v.readout().valid);
    EXPECT_TRUE(plot.headerText(0).value.isEmpty());
    EXPECT_TRUE(s.window.statusText().contains(QStringLiteral("Move the mouse")));
    // And a zoom while it is away reads nothing.
    QTest::keyClick(&plot, Qt::Key_Minus);
    EXPECT_FALSE(v.readout().valid);
}

// Ten thousand curves open, draw and scroll to their last track.
TEST(RealLogs, TenThousandCurvesOpenDrawAndScroll)
{
    std::vector<LasCurve> curves{{"DEPT", "M"}};
    for (int c = 0; c < 10000; ++c)
        curves.push_back({"C" + std::to_string(c), "U"});
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 4; ++r) {
        std::vector<double> row{1000.0 + r};
        for (int c = 0; c < 10000; ++c)
            row.push_back(c + r);
        rows.push_back(row);
    }
    ScratchDir dir;
    const std::string path = dir.file("wide.las");
    writeFile(path, lasHeader(curves, standardNull) + dataLines(rows, false));
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
    LogPlotWidget& plot = s.plot();
    EXPECT_GT(plot.trackScrollExtent(), 100000);
    plot.setTrackOffset(plot.trackScrollExtent());
    QApplication::processEvents();
    const LogPlotWidget::Layout l = plot.layout();
    ASSERT_FALSE(l.tracks.empty());
    EXPECT_EQ(l.tracks.back(), 9999);
    EXPECT_LE(l.plots.back().right(), l.trackArea.right());
    const QImage shot = plot.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // One image of them all would be too wide: the user is sent to PDF.
    QString error;
    EXPECT_FALSE(s.window.saveView(QString::fromStdString(dir.file("wide.png")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("PDF"))) << error.toStdString();
}

// Names in their own script: a file whose bytes are UTF-8 shows as UTF-8, one in Windows-1252 as
// Windows-1252.
TEST(RealLogs, TextShowsInItsOwnScript)
{
    struct Case {
        const char* name;
        std::string well;
        std::string mnem;
        std::string unit;
        QString wellShown;
        QString titleShown;
    };
    const Case cases[] = {
        {"UTF-8 Cyrillic",
         "\xD0\xA1\xD0\xBA\xD0\xB2. 12 \xE2\x80\x94 \xD0\x97\xD0\xB0\xD0\xBF\xD0\xB0\xD0\xB4\xD0\xBD\xD0\xB0\xD1\x8F",
         "\xD0\x93\xD0\x9A", "\xD0\xBC\xD0\xBA\xD0\xA0/\xD1\x87",
         QString::fromUtf8("\u0421\u043a\u0432. 12 \u2014 \u0417\u0430\u043f\u0430\u0434\u043d\u0430\u044f"),
         QString::fromUtf8("\u0413\u041a (\u043c\u043a\u0420/\u0447)")},
        {"UTF-8 accents and degrees", "Ch\xC3\xA2teau-Gu\xC3\xA9rin 3", "TEMP",
         "\xC2\xB0"
         "C",
         QString::fromUtf8("Ch\u00e2teau-Gu\u00e9rin 3"), QString::fromUtf8("TEMP (\u00b0C)")},
        {"Windows-1252", "Caf\xE9 \x93Nord\x94", "TEMP",
         "\xB0"
         "F",
         QString::fromUtf8("Caf\u00e9 \u201cNord\u201d"), QString::fromUtf8("TEMP (\u00b0F)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = lasHeader({{"DEPT", "M"}, {c.mnem, c.unit}, {"GR", "GAPI"}}, standardNull) +
                           "~A\r\n 1000.0 1 2\r\n 1000.5 3 4\r\n";
        text.replace(text.find("TEST WELL 1-1"), 13, c.well);
        ScratchDir dir;
        const std::string path = dir.file("script.las");
        writeFile(path, text);
        Shown s;
        ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
        EXPECT_EQ(s.plot().headerText(0).title, c.titleShown);
        EXPECT_EQ(gui::fromBytes(s.window.view().data().wellName), c.wellShown);
        const QString tip = s.plot().toolTipAt(s.plot().layout().headers[0].center());
        EXPECT_TRUE(tip.startsWith(c.titleShown)) << tip.toStdString();
        if (c.mnem != "TEMP") {
            ASSERT_TRUE(s.window.grab().save(screenshotFolder() + QStringLiteral("/logview-utf8.png"), "PNG"));
        }
    }
}

// The status line counts in words that agree with their numbers.
TEST(RealLogs, TheStatusLineSaysWhatIsThere)
{
    struct Case {
        int curves;
        int rows;
        const char* said;
    };
    const Case cases[] = {
        {1, 1, "1 depth step, 1 curve."},
        {2, 1, "1 depth step, 2 curves."},
        {1, 3, "3 depth steps, 1 curve."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<LasCurve> curves{{"DEPT", "M"}};
        for (int k = 0; k < c.curves; ++k)
            curves.push_back({"C" + std::to_string(k), "U"});
        std::vector<std::vector<double>> rows;
        for (int r = 0; r < c.rows; ++r)
            rows.push_back(std::vector<double>(static_cast<std::size_t>(c.curves) + 1, 1000.0 + r));
        ScratchDir dir;
        const std::string path = dir.file("few.las");
        writeFile(path, lasHeader(curves, standardNull) + dataLines(rows, false));
        Shown s;
        ASSERT_TRUE(s.window.openFile(QString::fromStdString(path)));
        EXPECT_TRUE(s.window.statusText().startsWith(QString::fromLatin1(c.said)))
            << s.window.statusText().toStdString();
    }
}

} // namespace
} // namespace corvalet::viewer

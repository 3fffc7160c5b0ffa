/*
 * Drives the main window through Qt as a user would, with each test building a Shown fixture that
 * holds the window and the plot, and whose told list the tests read as the messages the window
 * reported. Example LAS wells are opened and their track headers, readouts and status text are
 * checked; screenshots go to screenshotFolder. The NULL run of NPHI is checked in a saved image by
 * counting pixels of the curve colour between rows found with the plot's own layout and yOf. Keys,
 * the wheel, mouse moves and the track context menu are sent as events, and rejected files,
 * non-numeric samples and saving are tested in scratch folders.
 */
#include "viewer/LogWindow.h"

#include "ShownWindow.h"
#include "core/TestFiles.h"
#include "viewer/LogPlotWidget.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace corvalet::viewer {
namespace {

using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;
using test::pixelsOf;
using test::screenshotFolder;
using test::Shown;

// CORVALET_SOURCE_DIR is a string literal macro, so the path is joined at compile time.
const std::string examples = CORVALET_SOURCE_DIR "/examples/";
const std::string redwater = examples + "redwater-6-14.las"; // NPHI is NULL from 1260 to 1261.25
const std::string bonnie = examples + "bonnie-11-30-wrapped.las";

TEST(LogWindowView, WithoutAFileItSaysHowToOpenOne)
{
    Shown s;
    // Found by its object name, so renaming that object breaks this test.
    const auto* hint = s.window.findChild<QLabel*>(QStringLiteral("openHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Open")));
    EXPECT_FALSE(s.window.saveAction()->isEnabled());
    EXPECT_FALSE(s.window.printAction()->isEnabled());
    const QPixmap shot = s.window.grab();
    ASSERT_TRUE(shot.save(screenshotFolder() + QStringLiteral("/logview-no-file.png"), "PNG"));
}

TEST(LogWindowView, AnExampleWellShowsItsTracksAndANullRunAsAGap)
{
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(redwater)));
    EXPECT_TRUE(s.told.empty());
    EXPECT_TRUE(s.window.saveAction()->isEnabled());
    EXPECT_TRUE(s.window.printAction()->isEnabled());
    // The separator in the title is an en dash (U+2013), not a hyphen.
    EXPECT_EQ(s.window.windowTitle(), QStringLiteral("redwater-6-14.las \u2013 Corvalet Log Viewer"));

    struct Header {
        const char* title;
        bool logarithmic;
    };
    // Tracks follow the file's curve order, and only ILD, a resistivity in OHMM, gets a
    // logarithmic scale.
    const Header expected[] = {{"GR (GAPI)", false},  {"CALI (MM)", false}, {"RHOB (K/M3)", false},
                               {"NPHI (V/V)", false}, {"DT (US/M)", false}, {"ILD (OHMM)", true}};
    ASSERT_EQ(s.window.view().tracks().size(), std::size(expected));
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(expected[t].title);
        const LogPlotWidget::HeaderText h = s.plot().headerText(t);
        EXPECT_EQ(h.title, QString::fromLatin1(expected[t].title));
        EXPECT_EQ(h.logarithmic, expected[t].logarithmic);
        EXPECT_LT(h.left.toDouble(), h.right.toDouble());
    }
    EXPECT_EQ(s.plot().headerText(5).left, QStringLiteral("1"));
    EXPECT_EQ(s.plot().headerText(5).right, QStringLiteral("100"));

    // Twenty-five metres around the NULL run, saved as the user would save it.
    s.window.view().setWindow(1250, 25);
    QApplication::processEvents();
    const QString path = screenshotFolder() + QStringLiteral("/logview-redwater.png");
    QString error;
    ASSERT_TRUE(s.window.saveView(path, &error)) << error.toStdString();
    std::printf("log view: %s\n", qPrintable(path));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // The saved image must be the size of the plot widget, so the layout below can be worked out
    // for the image itself.
    EXPECT_EQ(image.size(), s.plot().size());

    // The layout is recomputed for the image's rectangle with font metrics on the image, so the
    // track rectangles match the saved pixels rather than the screen.
    const LogPlotWidget::Layout l = s.plot().layoutFor(image.rect(), QFontMetrics(s.plot().font(), &image));
    ASSERT_EQ(l.plots.size(), 6u);
    // Two pixels are trimmed on each side to keep the track border out of the colour count.
    const QRect nphi = l.plots[3].adjusted(2, 0, -2, 0);
    const QColor colour = LogPlotWidget::curveColor(3);
    const LogView& v = s.window.view();
    // Rows are truncated to whole pixels to match the image grid.
    const auto y = [&](double depth) { return static_cast<int>(LogPlotWidget::yOf(v, l.depthPlot, depth)); };
    // The line stops at 1259.75 and starts again at 1261.5: nothing in between, and never a
    // stroke out to -999.25 (which lies far left of the track's scale).
    EXPECT_EQ(pixelsOf(image, nphi, y(1259.75) + 2, y(1261.5) - 2, colour), 0);
    EXPECT_GT(pixelsOf(image, nphi, y(1251), y(1259), colour), 50);
    EXPECT_GT(pixelsOf(image, nphi, y(1262), y(1274), colour), 50);
    // The other curves run on through those depths.
    EXPECT_GT(pixelsOf(image, l.plots[0], y(1259.75) + 2, y(1261.5) - 2, LogPlotWidget::curveColor(0)), 5);

    // The whole window, menus and status line included, with the cursor on the NULL run.
    const QPointF at(s.plot().width() / 2.0, LogPlotWidget::yOf(v, s.plot().layout().depthPlot, 1260.5));
    QMouseEvent move(QEvent::MouseMove, at, s.plot().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&s.plot(), &move);
    QApplication::processEvents();
    EXPECT_TRUE(s.window.statusText().contains(QStringLiteral("NPHI NULL")));
    ASSERT_TRUE(s.window.grab().save(screenshotFolder() + QStringLiteral("/logview-window.png"), "PNG"));
}

TEST(LogWindowView, AWrappedWellShowsLikeAnUnwrappedOne)
{
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(bonnie)));
    ASSERT_EQ(s.window.view().tracks().size(), 7u);
    EXPECT_EQ(s.plot().headerText(0).title, QStringLiteral("GR (GAPI)"));
    EXPECT_TRUE(s.plot().headerText(5).logarithmic); // ILD
    EXPECT_EQ(s.plot().headerText(6).title, QStringLiteral("SP (MV)"));
    const Readout r = s.window.view().readoutAt(850.1);
    ASSERT_TRUE(r.valid);
    // 850.1000 / 79.6943 242.0770 2472.7563 0.1818 280.6036 / 19.1244 -29.1698
    EXPECT_EQ(r.values, (std::vector<std::string>{"79.6943", "242.077", "2472.7563", "0.1818", "280.6036", "19.1244",
                                                  "-29.1698"}));
    ASSERT_TRUE(s.window.grab().save(screenshotFolder() + QStringLiteral("/logview-wrapped.png"), "PNG"));
}

TEST(LogWindowView, WheelKeysAndMouseMoveTheView)
{
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(redwater)));
    LogView& v = s.window.view();
    LogPlotWidget& plot = s.plot();
    const double whole = v.span();
    // The whole well spans 1250..1349.75, so the span is 99.75.
    EXPECT_NEAR(whole, 99.75, 1e-9);

    QTest::keyClick(&plot, Qt::Key_Plus);
    EXPECT_NEAR(v.span(), whole / 2, 1e-9);
    QTest::keyClick(&plot, Qt::Key_Home);
    EXPECT_NEAR(v.top(), 1250, 1e-9);
    QTest::keyClick(&plot, Qt::Key_PageDown);
    // A page down moves by nine tenths of the span.
    EXPECT_NEAR(v.top(), 1250 + 0.9 * v.span(), 1e-9);
    QTest::keyClick(&plot, Qt::Key_End);
    EXPECT_NEAR(v.bottom(), 1349.75, 1e-9);
    QTest::keyClick(&plot, Qt::Key_Home);

    const QRect area = plot.layout().depthPlot;
    const QPointF middle(plot.width() / 2.0, area.center().y());
    // An angle delta of -120 is one wheel notch towards the user, which scrolls down by a tenth of
    // the span; the same notch up with Control zooms to 0.8 of the span.
    QWheelEvent down(middle, plot.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &down);
    EXPECT_NEAR(v.top(), 1250 + v.span() / 10, 1e-9);
    const double before = v.span();
    QWheelEvent zoom(middle, plot.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &zoom);
    EXPECT_NEAR(v.span(), before * 0.8, 1e-9);

    // The cursor follows the mouse and reads every curve; the NULL run reads as NULL.
    v.setWindow(1255, 10);
    const QPointF at(plot.width() / 2.0, LogPlotWidget::yOf(v, plot.layout().depthPlot, 1260.5));
    QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&plot, &move);
    ASSERT_TRUE(v.cursor().has_value());
    // The cursor comes back from a pixel row, so it is only expected to within 0.02 of 1260.5.
    EXPECT_NEAR(*v.cursor(), 1260.5, 0.02);
    EXPECT_EQ(plot.headerText(3).value, QStringLiteral("NULL"));
    EXPECT_EQ(plot.headerText(0).value, QStringLiteral("73.0809"));
    const QString status = s.window.statusText();
    EXPECT_TRUE(status.startsWith(QStringLiteral("DEPT 1260.5 M"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("NPHI NULL"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("ILD 16.2342"))) << status.toStdString();
}

TEST(LogWindowView, TheTrackMenuTurnsAScaleLogarithmic)
{
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(redwater)));
    LogPlotWidget& plot = s.plot();
    ASSERT_FALSE(plot.headerText(0).logarithmic);
    // Choose "Logarithmic Scale" in the menu of the GR track once it shows.
    QTimer::singleShot(50, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Logarithmic Scale"))
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint at = plot.layout().headers[0].center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, plot.mapToGlobal(at));
    QApplication::sendEvent(&plot, &event);
    EXPECT_TRUE(plot.headerText(0).logarithmic);
    EXPECT_FALSE(plot.headerText(1).logarithmic);
}

TEST(LogWindowView, ARejectedFileIsReportedWithItsLineAndOpensNothing)
{
    ScratchDir dir;
    std::string text = readFile(redwater);
    const std::string good = " 1251.2500   66.0668  229.4491 2552.1147    0.1940  314.0610    9.8608";
    const auto at = text.find(good);
    ASSERT_NE(at, std::string::npos);
    // Nine characters replace the depth 1251.2500 on a data line, which the reader must reject
    // with the line number and section.
    text.replace(at + good.find("1251.2500"), 9, "1251.25x0");
    const std::string bad = dir.file("bad.las");
    writeFile(bad, text);

    Shown s;
    // A good file is opened first to show that a failed open leaves the earlier well shown.
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(redwater)));
    EXPECT_FALSE(s.window.openFile(QString::fromStdString(bad)));
    ASSERT_EQ(s.told.size(), 1u);
    const QString message = s.told[0];
    EXPECT_TRUE(message.contains(QStringLiteral("\"1251.25x0\" is not a number"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Line 43 (~A)"))) << message.toStdString();
    // What was shown stays; the rejected file is as it was.
    EXPECT_EQ(s.window.view().data().path, redwater);
    EXPECT_EQ(readFile(bad), text);

    // A new window shows that a rejected file leaves nothing open and saving disabled.
    Shown fresh;
    EXPECT_FALSE(fresh.window.openFile(QString::fromStdString(bad)));
    EXPECT_EQ(fresh.told.size(), 1u);
    EXPECT_FALSE(fresh.window.view().hasData());
    EXPECT_FALSE(fresh.window.saveAction()->isEnabled());
}

// A sample that is not a number is a gap, as every reader reads it; the window opens and tells it
// beside the readout, naming the first with its line.
TEST(LogWindowView, ASampleThatIsNoNumberIsAGapAndTold)
{
    ScratchDir dir;
    std::string text = readFile(redwater);
    const std::string good = " 1251.2500   66.0668  229.4491 2552.1147    0.1940  314.0610    9.8608";
    const auto at = text.find(good);
    ASSERT_NE(at, std::string::npos);
    // Only the NPHI value on the row at 1251.25 is spoiled; that file still opens.
    text.replace(at + good.find("0.1940"), 6, "0.19x0");
    const std::string odd = dir.file("odd.las");
    writeFile(odd, text);

    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(odd)));
    EXPECT_TRUE(s.told.empty());
    // That row reads NULL for NPHI while RHOB on the same row keeps its value.
    const Readout r = s.window.view().readoutAt(1251.25);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.values[3], "NULL");
    EXPECT_EQ(r.values[2], "2552.1147");
    const QString note = s.window.noteText();
    EXPECT_TRUE(note.contains(QStringLiteral("1 sample is not a number"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("\"0.19x0\" on line 43"))) << note.toStdString();
    const auto* label = s.window.findChild<QLabel*>(QStringLiteral("readingNote"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), note);
}

TEST(LogWindowView, TheViewSavesAsPdfButNeverOverTheFileShown)
{
    ScratchDir dir;
    const std::string shown = dir.file("shown.las");
    writeFile(shown, readFile(redwater));
    Shown s;
    ASSERT_TRUE(s.window.openFile(QString::fromStdString(shown)));
    QString error;
    // Saving over the LAS file shown is refused and leaves it byte for byte as it was; a .txt name
    // is refused as well.
    EXPECT_FALSE(s.window.saveView(QString::fromStdString(shown), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("over the file it shows"))) << error.toStdString();
    EXPECT_EQ(readFile(shown), readFile(redwater));
    EXPECT_FALSE(s.window.saveView(QString::fromStdString(dir.file("view.txt")), &error));

    const std::string pdf = dir.file("view.pdf");
    ASSERT_TRUE(s.window.saveView(QString::fromStdString(pdf), &error)) << error.toStdString();
    // A PDF file starts with the bytes %PDF-.
    EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
    // Saving again replaces the earlier copy and leaves nothing else behind.
    ASSERT_TRUE(s.window.saveView(QString::fromStdString(pdf), &error));
    // The folder holds only shown.las and view.pdf, so the second save replaced the first and left
    // no temporary file.
    EXPECT_EQ(dir.entryCount(), 2);
}

} // namespace
} // namespace corvalet::viewer

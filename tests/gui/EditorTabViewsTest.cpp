// The editor's section-order, TVD and conversion tabs driven through their widgets, each on an
// editor window model opened headless.
#include "EditorBench.h"
#include "Workbench.h"
#include "engine/ConversionTestSupport.h"
#include "engine/GridToLas.h"
#include "gui/GridView.h"
#include "gui/editor/ConversionTabView.h"
#include "gui/editor/CoverageView.h"
#include "gui/editor/SectionOrderView.h"
#include "gui/editor/SurveyProfilePlot.h"
#include "gui/editor/TvdTabView.h"
#include "manipulate/Editor.h"
#include "platform/Numbers.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include <filesystem>
#include <memory>

using namespace corvalet;
using namespace corvalet::guitest;

namespace {

namespace MsgResult = platform::MsgResult;

// A drag of a header cell from one column to another with the left button held down.
void dragHeader(QHeaderView* header, int fromVisual, int toVisual)
{
    QWidget* port = header->viewport();
    const int y = header->height() / 2;
    const QPoint from(header->sectionViewportPosition(header->logicalIndex(fromVisual)) +
                          header->sectionSize(header->logicalIndex(fromVisual)) / 2,
                      y);
    // A column takes a place once the mouse is past the middle of the cell it goes to.
    const int size = header->sectionSize(header->logicalIndex(toVisual));
    const QPoint to(header->sectionViewportPosition(header->logicalIndex(toVisual)) +
                        (toVisual > fromVisual ? size * 3 / 4 : size / 4),
                    y);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
}

std::vector<std::string> sectionKeys(const platform::Grid& ord)
{
    std::vector<std::string> keys;
    for (int c = 1; c < ord.cols(); ++c)
        keys.push_back(ord.cellData(1, c));
    return keys;
}

} // namespace

TEST(EditorTabViews, TvdTabComputesTheTypedSurveyAndDrawsItsProfile)
{
    EditorBench bench;
    manipulate::Editor& editor = *bench.editor;
    gui::TvdTabView view(editor);
    showAsPage(view, 1000, 640);
    EXPECT_EQ(view.profile()->points().size(), 0u);

    // The tie point and three stations, typed cell by cell; letters are refused in the value cells.
    typeInto(view.grid(), 2, 1, QStringLiteral("1000"));
    typeInto(view.grid(), 2, 2, QStringLiteral("95x0"));
    typeInto(view.grid(), 2, 3, QStringLiteral("1.0"));
    typeInto(view.grid(), 3, 1, QStringLiteral("1100"));
    typeInto(view.grid(), 3, 3, QStringLiteral("2.9"));
    typeInto(view.grid(), 4, 1, QStringLiteral("1200"));
    typeInto(view.grid(), 4, 3, QStringLiteral("5.0"));
    typeInto(view.grid(), 5, 1, QStringLiteral("1300"));
    typeInto(view.grid(), 5, 3, QStringLiteral("3.0"));
    EXPECT_EQ(editor.surveyGrid().text(2, 2), "950");
    EXPECT_EQ(editor.surveyGrid().text(5, 1), "1300");

    const int before = view.profile()->updates();
    QTest::mouseClick(view.button(manipulate::tvdButton::Compute), Qt::LeftButton);
    EXPECT_TRUE(bench.dialogs.calls().empty());
    // Worked by hand from the curvature formula (rises of 1.9 and 2.1 degrees, then a fall).
    const double expected[] = {1049.9375110712158, 1149.6943819675594, 1249.4457229001416};
    for (int i = 0; i < 3; ++i) {
        double tvd = 0;
        ASSERT_TRUE(platform::strictNumber(editor.surveyGrid().text(3 + i, 2), tvd));
        EXPECT_NEAR(tvd, expected[i], 1e-9);
        EXPECT_EQ(view.grid()->gridModel()->data(cellIndex(view.grid(), 3 + i, 2), Qt::DisplayRole).toString(),
                  QString::fromStdString(editor.surveyGrid().text(3 + i, 2)));
    }
    EXPECT_EQ(view.profile()->updates(), before + 1) << "the profile is drawn again after the computation";
    ASSERT_EQ(view.profile()->points().size(), 4u);
    EXPECT_NEAR(view.profile()->points().back().tvd, expected[2], 1e-9);
    EXPECT_NEAR(view.profile()->points().back().departure, 17.26606310086563, 1e-9);
    EXPECT_NEAR(bench.state.tvdTable(1, 4), expected[2], 1e-3) << "the run sees the new column";

    // Metres relabels the depth columns and the profile.
    QTest::mouseClick(view.unitOption(1), Qt::LeftButton);
    EXPECT_EQ(editor.surveyGrid().text(1, 1), "M");
    EXPECT_EQ(view.profile()->updates(), before + 2);
    QTest::mouseClick(view.unitOption(0), Qt::LeftButton);

    QCoreApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-tvd-tab")));
}

TEST(EditorTabViews, TvdTabProfileWithoutASurveySaysWhatToDo)
{
    EditorBench bench;
    gui::TvdTabView view(*bench.editor);
    showAsPage(view, 1000, 640);
    EXPECT_TRUE(view.profile()->points().empty());
    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-tvd-tab-empty")));
}

TEST(EditorTabViews, CoverageWithoutAFileIsAPageThatSaysWhereTheFilesComeFrom)
{
    EditorBench bench;
    gui::CoverageView view(*bench.editor);
    showAsPage(view, 640, 420);
    // The share of the picture in a colour, over a grid of sample points.
    const auto share = [&](const QColor& colour) {
        const QImage image = view.grab().toImage();
        int found = 0;
        int samples = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4, ++samples)
                found += QColor(image.pixel(x, y)) == colour ? 1 : 0;
        return double(found) / samples;
    };
    EXPECT_LT(share(Qt::black), 0.05) << "no block of the chart's colour";
    EXPECT_GT(share(view.palette().color(QPalette::Base)), 0.5);
    EXPECT_FALSE(gui::CoverageView::emptyHint().isEmpty());
    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-coverage-empty")));

    // With a file the chart has its own background again.
    const std::string path = bench.dir.file("five-curves.las");
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/five-curves.las", path);
    ASSERT_TRUE(bench.editor->loadSlot(0, path));
    QCoreApplication::processEvents();
    ASSERT_FALSE(bench.editor->coverage().boxes.empty());
    const auto bgr = std::uint32_t(bench.editor->coverage().background);
    EXPECT_GT(share(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF))), 0.05);
}

TEST(EditorTabViews, SectionOrderMovesByDraggingAHeaderCellAndKeepsAsciiLast)
{
    EditorBench bench;
    manipulate::Editor& editor = *bench.editor;
    const std::string las = bench.dir.file("las20.las");
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/las20.las", las);
    ASSERT_TRUE(editor.loadSlot(0, las));
    platform::Grid& ord = editor.sectionOrderGrid();
    ASSERT_EQ(sectionKeys(ord), (std::vector<std::string>{"~V", "~W", "~C", "~P", "~O", "~A"}));

    gui::SectionOrderView view(editor);
    showAsPage(view, 760, 120);
    // As tall as it asks to be: the grid's three rows and nothing more.
    view.resize(760, view.sizeHint().height());
    QCoreApplication::processEvents();
    const QRect lastRow = view.grid()->visualRect(cellIndex(view.grid(), 2, 6));
    EXPECT_LE(lastRow.bottom(), view.grid()->viewport()->height()) << "the Include? row is not cut off";
    EXPECT_LE(view.grid()->height(), view.height());
    QHeaderView* header = view.grid()->horizontalHeader();
    gui::GridTableModel* model = view.grid()->gridModel();

    // ~W (column 2) dragged onto column 4.
    dragHeader(header, model->viewCol(2), model->viewCol(4));
    EXPECT_EQ(sectionKeys(ord), (std::vector<std::string>{"~V", "~C", "~P", "~W", "~O", "~A"}));
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(ord.text(0, c), std::to_string(c)) << "the order row is renumbered";
    EXPECT_EQ(model->headerData(model->viewCol(4), Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("4"));
    for (int v = 0; v < header->count(); ++v)
        EXPECT_EQ(header->logicalIndex(v), v) << "the model moved the column, not the header";

    // The ~A column never moves, and nothing takes its place.
    dragHeader(header, model->viewCol(6), model->viewCol(1));
    dragHeader(header, model->viewCol(1), model->viewCol(6));
    EXPECT_EQ(sectionKeys(ord), (std::vector<std::string>{"~V", "~C", "~P", "~W", "~O", "~A"}));

    // Pointing at the header row and at the check boxes tells what they are for.
    const QPoint overHeader(header->sectionViewportPosition(0) + 5, header->height() / 2);
    hover(header->viewport(), overHeader);
    EXPECT_EQ(ord.toolTipText(), "Drag header cell left or right");
    QHelpEvent tip(QEvent::ToolTip, overHeader, header->viewport()->mapToGlobal(overHeader));
    QApplication::sendEvent(header->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Drag header cell left or right"));
    const QRect includeCell = view.grid()->visualRect(cellIndex(view.grid(), 2, 3));
    hover(view.grid()->viewport(), includeCell.center());
    EXPECT_EQ(ord.toolTipText(), "Check to include section");

    // Leaving out ~C asks first; No keeps it in.
    bench.dialogs.answerMsg(MsgResult::No);
    ASSERT_TRUE(model->setData(cellIndex(view.grid(), 2, 2), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_EQ(bench.dialogs.calls().size(), 1u);
    EXPECT_EQ(bench.dialogs.calls()[0].title, "Warning!");
    EXPECT_EQ(model->data(cellIndex(view.grid(), 2, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-section-order")));
}

TEST(EditorTabViews, ConversionTabPastesATableThatWritesAsLas)
{
    EditorBench bench;
    manipulate::Editor& editor = *bench.editor;
    gui::ConversionTabView view(editor);
    showAsPage(view, 900, 560);
    EXPECT_EQ(editor.conversionGrid().text(0, 0), "Channels-->");
    EXPECT_EQ(view.channelCount()->text(), QStringLiteral("1"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-conversion-tab-empty")));

    // The channel count takes digits only, and Enter reshapes the grid after the question.
    view.channelCount()->clear();
    QTest::keyClicks(view.channelCount(), QStringLiteral("3x"));
    EXPECT_EQ(view.channelCount()->text(), QStringLiteral("3"));
    bench.dialogs.answerMsg(MsgResult::Yes);
    QTest::keyClick(view.channelCount(), Qt::Key_Return);
    EXPECT_EQ(editor.conversionGrid().cols(), 4);

    // Clipboard text with any of the three line ends gives the same grid.
    const char* texts[] = {"1000.0\t45.2\t2.35\r\n1000.5\t47.9\t2.37\r\n1001.0\t50.1\t2.40\r\n",
                           "1000.0\t45.2\t2.35\n1000.5\t47.9\t2.37\n1001.0\t50.1\t2.40\n",
                           "1000.0\t45.2\t2.35\r1000.5\t47.9\t2.37\r1001.0\t50.1\t2.40"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        bench.clipboard.setText(text);
        QTest::mouseClick(view.clipboardButton(), Qt::LeftButton);
        EXPECT_EQ(editor.conversionGrid().rows(), 7);
        EXPECT_EQ(editor.conversionGrid().cols(), 4);
        EXPECT_EQ(editor.conversionGrid().text(4, 1), "1000.0");
        EXPECT_EQ(editor.conversionGrid().text(6, 3), "2.40");
        EXPECT_EQ(view.channelCount()->text(), QStringLiteral("3"));
    }

    // The header rows are typed in place.
    typeInto(view.grid(), 1, 2, QStringLiteral("GR"));
    typeInto(view.grid(), 2, 2, QStringLiteral("GAPI"));
    typeInto(view.grid(), 1, 3, QStringLiteral("RHOB"));
    typeInto(view.grid(), 2, 3, QStringLiteral("G/C3"));
    EXPECT_EQ(editor.conversionGrid().text(1, 3), "RHOB");
    QCoreApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-conversion-tab")));

    engine::ConversionServices services{bench.state, bench.dialogs, bench.pump, bench.pointer};
    const std::string out = bench.dir.file("pasted.las");
    const core::Result written = engine::writeGridAsLas(
        services, editor.conversionGrid(), engine::GridToLasRequest{out, editor.headerTemplateBox().text(), "-999.25"});
    ASSERT_TRUE(written.ok()) << written.describe();
    EXPECT_EQ(bench.dialogs.calls().size(), 1u) << "only the channel-count question";
    engine::test::expectGolden(out, "grid-view-paste.las");
    engine::test::expectCheckerClean(bench.dir, out, false);
}

TEST(EditorTabViews, ConversionTabPassesOverRowsThatAreNoDataWithItsMenuButtonsAndDeleteKey)
{
    EditorBench bench;
    manipulate::Editor& editor = *bench.editor;
    platform::Grid& grd = editor.conversionGrid();
    gui::ConversionTabView view(editor);
    showAsPage(view, 900, 560);
    const QStringList captions{QStringLiteral("&Add Row"), QStringLiteral("&Delete Rows"),
                               QStringLiteral("Data &Starts Here"), QStringLiteral("S&ort by Depth")};
    for (int i = 0; i < manipulate::grdButton::Count; ++i)
        EXPECT_EQ(view.rowButton(i)->text(), captions[i]);

    // A block copied from a spreadsheet: the well's name, its KB, the column names, the data.
    bench.clipboard.setText("Well\t7-14\nKB\t812.4\nDEPTH\tGR\n1000\t45\n1000.5\t47\n1001\t46\n");
    QTest::mouseClick(view.clipboardButton(), Qt::LeftButton);
    ASSERT_EQ(grd.rows(), 4 + 5);
    EXPECT_EQ(grd.text(4, 1), "KB");
    EXPECT_EQ(grd.text(4, 0), "1");
    bench.dialogs.clearCalls();

    // The right button on the first row of data, then "Data Starts Here" from the grid's menu.
    gui::GridView* grid = view.grid();
    const QModelIndex first = cellIndex(grid, 6, 1);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, grid->visualRect(first).center());
    QCoreApplication::processEvents();
    QMenu* menu = view.rowMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList{captions[0], captions[1], QStringLiteral("-"), captions[2], captions[3]}));
    EXPECT_TRUE(saveScreenshot(menu->grab(), QStringLiteral("editor-conversion-row-menu")));
    bench.dialogs.answerMsg(MsgResult::Yes);
    menu->actions()[3]->trigger();
    menu->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(grd.rows(), 4 + 3);
    EXPECT_EQ(grd.text(4, 1), "1000");
    EXPECT_EQ(grd.text(4, 0), "1");
    EXPECT_EQ(bench.dialogs.calls().back().text,
              "Delete data rows 1 to 2 above this row, so that the data start with data row 3?");
    typeInto(grid, 1, 2, QStringLiteral("GR"));

    // A row added by the button, then deleted again with the Delete key.
    grd.select(5, 1, 5, 1);
    QTest::mouseClick(view.rowButton(manipulate::grdButton::AddRow), Qt::LeftButton);
    ASSERT_EQ(grd.rows(), 4 + 4);
    EXPECT_EQ(grd.text(6, 1), "");
    EXPECT_EQ(grd.row(), 6);
    grid->setFocus();
    bench.dialogs.answerMsg(MsgResult::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(grd.rows(), 4 + 3);
    EXPECT_EQ(bench.dialogs.calls().back().text, "Delete data row 3 from the table?");
    EXPECT_EQ(grd.text(6, 1), "1001");
    QCoreApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(view.grab(), QStringLiteral("editor-conversion-rows-passed-over")));

    bench.dialogs.clearCalls();
    engine::ConversionServices services{bench.state, bench.dialogs, bench.pump, bench.pointer};
    const std::string out = bench.dir.file("spreadsheet.las");
    const core::Result written = engine::writeGridAsLas(
        services, grd, engine::GridToLasRequest{out, editor.headerTemplateBox().text(), "-999.25"});
    ASSERT_TRUE(written.ok()) << written.describe();
    EXPECT_TRUE(bench.dialogs.calls().empty());
    engine::test::expectCheckerClean(bench.dir, out, false);
}

TEST(EditorTabViews, TheTvdAndMakeLasTabsShowTheDepthUnitOfTwoMetricWells)
{
    EditorBench bench;
    manipulate::Editor& editor = *bench.editor;
    ASSERT_EQ(bench.state.country, "Other"); // feet by default
    gui::TvdTabView tvd(editor);
    gui::ConversionTabView conversion(editor);
    showAsPage(tvd, 1000, 640);
    showAsPage(conversion, 1000, 640);
    const auto shownText = [](gui::GridView* grid, int row, int col) {
        gui::GridTableModel* model = grid->gridModel();
        if (row < model->rowOffset())
            return model->headerData(model->viewCol(col), Qt::Horizontal, Qt::DisplayRole).toString();
        return model->data(model->index(model->viewRow(row), model->viewCol(col)), Qt::DisplayRole).toString();
    };
    EXPECT_TRUE(tvd.unitOption(0)->isChecked());
    EXPECT_EQ(shownText(conversion.grid(), manipulate::kGrdUnitRow, manipulate::kGrdDepthCol), QStringLiteral("FT"));

    for (const char* well : {"redwater-6-14.las", "bonnie-11-30-wrapped.las"}) {
        const std::string path = bench.dir.file(well);
        std::filesystem::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/" + well, path);
        ASSERT_TRUE(editor.loadSlot(editor.lowestFreeSlot(), path)) << well;
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(tvd.unitOption(1)->isChecked());
    EXPECT_FALSE(tvd.unitOption(0)->isChecked());
    EXPECT_EQ(shownText(tvd.grid(), manipulate::kTrdUnitRow, manipulate::trdCol::MD), QStringLiteral("M"));
    EXPECT_EQ(shownText(tvd.grid(), manipulate::kTrdUnitRow, manipulate::trdCol::TVD), QStringLiteral("M"));
    EXPECT_EQ(shownText(conversion.grid(), manipulate::kGrdUnitRow, manipulate::kGrdDepthCol), QStringLiteral("M"));
    EXPECT_TRUE(saveScreenshot(tvd.grab(), QStringLiteral("editor-tvd-tab-metric-wells")));
}

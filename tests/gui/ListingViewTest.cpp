// The listing window's view over its model, shown by window name in an MDI area as the program
// shows it: the visualization chart over two example wells, the price estimate recalculated
// from a cell typed into the grid, and the statistics copied for a spreadsheet; and the window
// as the program opens it from "Properties Listings", with Process! running its job.
#include "gui/ListingView.h"

#include "core/AppState.h"
#include "core/JobPacer.h"
#include "core/TestFiles.h"
#include "gui/GridView.h"
#include "gui/ListChartView.h"
#include "gui/MainWindowSetup.h"
#include "gui/QtWindowHost.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Settings.h"

#include "QtTestApp.h"
#include "Workbench.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace corvalet;
using core::test::readFile;
namespace priceRow = reports::priceRow;
namespace vrdRow = reports::vrdRow;

namespace {

std::string example(const std::string& name)
{
    return std::string(CORVALET_SOURCE_DIR) + "/examples/" + name;
}

QColor qColor(platform::Color c)
{
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

// The listing window shown in an MDI area through the views registered by window name.
struct ShownListing {
    QMainWindow main;
    QMdiArea* mdi = new QMdiArea;
    gui::QtWindowHost host{mdi};
    core::test::ScratchDir dir;
    core::AppState state;
    platform::ScriptedDialogs dialogs;
    platform::MemorySettings settings;
    platform::MemoryClipboard clipboard;
    platform::NullEventPump pump;
    core::JobPacer pacer{state, [] { QApplication::processEvents(); }};
    std::unique_ptr<reports::Listing> list;
    gui::ListingView* view = nullptr;
    QWidget* frame = nullptr;

    ShownListing()
    {
        main.setCentralWidget(mdi);
        main.resize(1100, 820);
        main.show();
        core::initGlobals(state);
        state.country = "Canada";
        gui::registerProgramViews(host);
        list = std::make_unique<reports::Listing>(state, settings, dialogs, &clipboard, &pump);
        host.show(*list);
        frame = host.frameOf(*list);
        frame->resize(1040, 760);
        QApplication::processEvents();
        view = frame->findChild<gui::ListingView*>();
    }
    ~ShownListing()
    {
        host.unload(*list);
        host.forget(*list);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ShownListing(const ShownListing&) = delete;
    ShownListing& operator=(const ShownListing&) = delete;

    [[nodiscard]] platform::Result run(const std::vector<std::string>& files)
    {
        const reports::ListingJob job{state, dialogs, settings, pacer, "14-Mar-2025", &pump, nullptr, false, {}};
        return reports::runListingJob(*list, files, job);
    }
    void chooseTab(int index)
    {
        QTabBar* bar = view->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    // Types `text` into a cell of a grid view as the user does: a double click, the text, Enter.
    static void typeInto(gui::GridView* grid, int row, int col, const QString& text)
    {
        gui::GridTableModel* model = grid->gridModel();
        const QModelIndex cell = model->index(model->viewRow(row), model->viewCol(col));
        ASSERT_TRUE(cell.isValid());
        grid->scrollTo(cell);
        const QPoint at = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        auto* line = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr) << "a double click opens the cell editor";
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The colour painted at the middle of file column `col`'s bar.
    [[nodiscard]] QColor barColor(int col) const
    {
        const reports::ChartBar& bar = list->pic.picture().bars[std::size_t(col - 1)];
        gui::ListChartView* chart = view->chart();
        const QImage image = chart->grab().toImage();
        const double x = chart->xOf((bar.left + bar.right) / 2);
        const double y = chart->yOf((bar.top + bar.bottom) / 2);
        return image.pixelColor(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
    }
};

} // namespace

TEST(ListingViewTest, VisualizationChartsTwoExampleWellsUnderTheirColumns)
{
    qtTestApp();
    ShownListing shown;
    ASSERT_NE(shown.view, nullptr) << "the view is registered for the window name \"list\"";
    EXPECT_EQ(shown.frame->windowTitle(), QStringLiteral("LAS Property Listing Options"));
    shown.chooseTab(1);
    ASSERT_EQ(shown.list->tabb.currentTab(), 1);

    const std::string redwater = example("redwater-6-14.las");
    const std::string bonnie = example("bonnie-11-30-wrapped.las");
    const std::string redwaterBytes = readFile(redwater);
    ASSERT_TRUE(shown.run({redwater, bonnie}).ok());
    QApplication::processEvents();

    gui::GridView* vrd = shown.view->vrd();
    ASSERT_EQ(vrd->model()->columnCount(), 2);
    EXPECT_EQ(vrd->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("redwater-6-14.las"));
    EXPECT_EQ(vrd->model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("STRT"));
    const gui::ListChartView* chart = shown.view->chart();
    ASSERT_EQ(shown.list->pic.picture().bars.size(), 2u);

    // Each bar lies in its own file column, and the shallower well's bar starts higher up.
    for (int col = 1; col <= 2; ++col) {
        SCOPED_TRACE(col);
        const reports::ChartBar& bar = shown.list->pic.picture().bars[std::size_t(col - 1)];
        const double middle = chart->xOf((bar.left + bar.right) / 2);
        const QRect column = vrd->visualRect(vrd->model()->index(0, col - 1));
        const int columnLeft = chart->mapFromGlobal(vrd->viewport()->mapToGlobal(column.topLeft())).x();
        EXPECT_GT(middle, columnLeft);
        EXPECT_LT(middle, columnLeft + column.width());
    }
    const auto& bars = shown.list->pic.picture().bars;
    EXPECT_LT(chart->yOf(bars[1].top), chart->yOf(bars[0].top)); // 850 m above 1250 m
    EXPECT_LT(chart->yOf(bars[0].top), chart->yOf(bars[0].bottom));
    EXPECT_GE(chart->yOf(shown.list->pic.picture().scaleTop), 0);
    EXPECT_LE(chart->yOf(shown.list->pic.picture().scaleTop + shown.list->pic.picture().scaleHeight), chart->height());
    EXPECT_EQ(shown.barColor(1), qColor(platform::Color(shown.state.fileColors[0])));

    // A RUN typed into the grid recolours its bar; "No" leaves the well's file as it was.
    shown.dialogs.answerMsg(platform::MsgResult::No);
    ShownListing::typeInto(vrd, vrdRow::run, 1, QStringLiteral("3"));
    ASSERT_EQ(shown.dialogs.calls().size(), 1u);
    EXPECT_EQ(shown.dialogs.calls()[0].title, "Run Changed!");
    EXPECT_EQ(shown.barColor(1), qColor(platform::Color(shown.state.fileColors[3])));
    EXPECT_EQ(readFile(redwater), redwaterBytes);

    // "Auto-sort by Run" puts the well of RUN 3 after the one without a RUN.
    QTest::mouseClick(shown.view->sortByRun(), Qt::LeftButton);
    EXPECT_EQ(shown.list->sChk.value(), 1);
    EXPECT_EQ(vrd->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("bonnie-11-30-wrapped.las"));
    EXPECT_EQ(shown.list->columnFile(2), redwater);

    // "Fit width" shares the grid's width out among the label column and the two files.
    QTest::mouseClick(shown.view->fitWidth(), Qt::LeftButton);
    QApplication::processEvents();
    const int inner = vrd->width() - 2 * vrd->frameWidth();
    EXPECT_NEAR(vrd->verticalHeader()->width() + vrd->columnWidth(0) + vrd->columnWidth(1), inner, 3);
    EXPECT_NEAR(vrd->columnWidth(0), inner / 3.0, 2);

    EXPECT_TRUE(guitest::saveScreenshot(shown.frame->grab(), QStringLiteral("listing-visualization")));
}

TEST(ListingViewTest, TheChartSaysHowToFillItBeforeAnythingIsCharted)
{
    qtTestApp();
    ShownListing shown;
    shown.chooseTab(1);
    EXPECT_TRUE(shown.list->pic.picture().bars.empty());
    EXPECT_TRUE(shown.view->chart()->isVisible());
    EXPECT_FALSE(gui::ListChartView::emptyHint().isEmpty());
    EXPECT_TRUE(guitest::saveScreenshot(shown.frame->grab(), QStringLiteral("listing-visualization-empty")));
}

TEST(ListingViewTest, TypingAPriceRecalculatesTheGreenTotal)
{
    qtTestApp();
    ShownListing shown;
    gui::GridView* ord = shown.view->ord();
    gui::GridTableModel* model = ord->gridModel();
    const QModelIndex total = model->index(model->viewRow(priceRow::total), model->viewCol(5));
    EXPECT_EQ(model->data(total, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(model->data(total, Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    EXPECT_TRUE(model->headerData(model->viewCol(4), Qt::Horizontal, Qt::FontRole).value<QFont>().bold())
        << "\"Pricing Details\" is a bold heading";
    EXPECT_EQ(model->headerData(model->viewCol(4), Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Pricing Details"));

    // A well without footage at the minimum, 150.00, and the other charges on top, as the report
    // reckons its total.
    ShownListing::typeInto(ord, priceRow::otherCharges, 5, QStringLiteral("500"));
    EXPECT_EQ(model->data(total, Qt::DisplayRole).toString(), QStringLiteral("$650.00"));
    // A rate typed in is kept for the next opening, and the total follows it.
    ShownListing::typeInto(ord, priceRow::totalFootage, 5, QStringLiteral("1000"));
    ShownListing::typeInto(ord, priceRow::rate, 5, QStringLiteral("0.5"));
    EXPECT_EQ(model->data(total, Qt::DisplayRole).toString(), QStringLiteral("$1000.00"));
    EXPECT_EQ(shown.settings.getSetting("Corvalet", "Startup", "pricepercurvefoot"), "0.5000");
    // A letter is refused in a price cell.
    ShownListing::typeInto(ord, priceRow::discount, 5, QStringLiteral("1x0"));
    EXPECT_EQ(shown.list->ord.text(priceRow::discount, 5), "10");
    EXPECT_EQ(model->data(total, Qt::DisplayRole).toString(), QStringLiteral("$900.00"));
    EXPECT_TRUE(guitest::saveScreenshot(shown.frame->grab(), QStringLiteral("listing-pricing")));
}

TEST(ListingViewTest, StatisticsOfAListingCopyAsTabSeparatedText)
{
    qtTestApp();
    ShownListing shown;
    ASSERT_EQ(shown.list->tabb.currentTab(), 0);
    const std::string report = shown.dir.file("listing.txt");
    shown.dialogs.answerFile(report);
    ASSERT_TRUE(shown.run({example("redwater-6-14.las"), example("hillcrest-2-9.las")}).ok());
    QApplication::processEvents();
    EXPECT_NE(readFile(report).find("SUMMARY LISTINGS"), std::string::npos);

    gui::GridView* srd = shown.view->srd();
    ASSERT_GT(shown.list->srd.rows(), 3);
    EXPECT_EQ(shown.list->srd.text(1, 0), "NPE REDWATER 6-14-57-22");
    // The first data row, selected in the grid and copied with Ctrl+C, is what a spreadsheet
    // takes: its cells between tabs.
    gui::GridTableModel* model = srd->gridModel();
    const QModelIndex first = model->index(model->viewRow(1), 0);
    const QModelIndex last = model->index(model->viewRow(1), 8);
    QTest::mouseClick(srd->viewport(), Qt::LeftButton, Qt::NoModifier, srd->visualRect(first).center());
    srd->scrollTo(last);
    QTest::mouseClick(srd->viewport(), Qt::LeftButton, Qt::ShiftModifier, srd->visualRect(last).center());
    ASSERT_EQ(shown.list->srd.selLeft(), 0);
    ASSERT_EQ(shown.list->srd.selRight(), 8);
    QTest::keyClick(srd, Qt::Key_C, Qt::ControlModifier);
    std::string row;
    for (int c = 0; c <= 8; ++c)
        row += (c ? "\t" : "") + shown.list->srd.text(1, c);
    EXPECT_EQ(shown.clipboard.text(), row);
    EXPECT_NE(row.find("\t"), std::string::npos);

    // The right-button "Copy" does the same for the whole grid after "Select All".
    shown.clipboard.setText("");
    QAction* all = nullptr;
    QAction* copy = nullptr;
    for (QAction* a : srd->actions()) {
        if (a->text() == QStringLiteral("Select &All"))
            all = a;
        if (a->text() == QStringLiteral("&Copy"))
            copy = a;
    }
    ASSERT_NE(all, nullptr);
    ASSERT_NE(copy, nullptr);
    all->trigger();
    copy->trigger();
    EXPECT_EQ(shown.clipboard.text().rfind(row, 0), 0u);
    EXPECT_NE(shown.clipboard.text().find("hillcrest-2-9.las"), std::string::npos);
    // The headings explain their columns under the pointer.
    QWidget* headings = srd->horizontalHeader()->viewport();
    QTest::mouseMove(headings, QPoint(srd->columnViewportPosition(6) + 5, headings->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(shown.list->srd.toolTipText(), "None Null Curve Feet");
    EXPECT_TRUE(guitest::saveScreenshot(shown.frame->grab(), QStringLiteral("listing-results")));
}

// ---- the listing window in the whole program: opened by its command, run by Process!

namespace {

// The program as main() builds it, with the two example wells copied into a source folder and
// chosen in the file browser, and the listing window opened by "Properties Listings".
struct ListingProgram {
    core::test::ScratchDir root;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::NullEventPump pump;
    // What the desktop's opener was handed ("Edit After Process" opens the report).
    std::vector<std::string> opened;
    std::unique_ptr<gui::Desktop> desktop;
    std::vector<std::string> wells;
    QWidget* frame = nullptr;
    gui::ListingView* view = nullptr;

    ListingProgram()
    {
        std::filesystem::create_directories(root.file("source"));
        std::filesystem::create_directories(root.file("user"));
        for (const char* name : {"hillcrest-2-9.las", "redwater-6-14.las"}) {
            wells.push_back(root.file("source/" + std::string(name)));
            std::filesystem::copy_file(example(name), wells.back());
        }
        shell::Services services{
            settings, dialogs,
            platform::ProgramFolders(std::filesystem::path(CORVALET_SOURCE_DIR) / "data", root.file("user"))};
        services.eventPump = &pump;
        services.openDocument = [this](const std::string& path) {
            opened.push_back(path);
            return 0;
        };
        desktop = std::make_unique<gui::Desktop>(services, [] {});
        EXPECT_NE(desktop->start({}).mode, shell::StartMode::Failed);
        desktop->app().state().inDir = root.file("source");
        desktop->window().resize(1280, 900);
        desktop->window().show();
    }
    ~ListingProgram() { desktop.reset(); }
    ListingProgram(const ListingProgram&) = delete;
    ListingProgram& operator=(const ListingProgram&) = delete;

    // Both wells chosen in the file browser with the mouse, then the listing window opened from
    // the menu.
    void chooseWellsAndOpenListing()
    {
        desktop->window().action("ID_OpenMany")->trigger();
        QWidget* browser = desktop->window().host().frameOf(desktop->browser());
        ASSERT_NE(browser, nullptr);
        auto* files = browser->findChild<QListWidget*>(QStringLiteral("File1"));
        ASSERT_NE(files, nullptr);
        ASSERT_EQ(files->count(), 2);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          files->visualItemRect(files->item(1)).center());
        ASSERT_EQ(desktop->browser().file1.selCount(), 2);

        QAction* properties = desktop->window().action("ID_prop");
        ASSERT_NE(properties, nullptr);
        ASSERT_TRUE(properties->isEnabled());
        properties->trigger();
        QApplication::processEvents();
        frame = desktop->window().host().frameOf(desktop->windows().listing());
        ASSERT_NE(frame, nullptr);
        view = frame->findChild<gui::ListingView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(desktop->app().state().listOpen);
        EXPECT_TRUE(desktop->window().action("ID_Process")->isEnabled());
        EXPECT_TRUE(desktop->window().action("ID_Save")->isEnabled());
    }
    void chooseTab(int index)
    {
        QTabBar* bar = view->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    // Process! on the button bar, clicked.
    void process()
    {
        auto* bar = desktop->window().findChild<QToolBar*>(QStringLiteral("toolBar"));
        ASSERT_NE(bar, nullptr);
        QWidget* button = bar->widgetForAction(desktop->window().action("ID_Save"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
};

} // namespace

TEST(ListingViewTest, PropertiesListingsOpensTheWindowAndProcessChartsTheChosenWells)
{
    qtTestApp();
    ListingProgram program;
    program.chooseWellsAndOpenListing();
    ASSERT_NE(program.view, nullptr);
    EXPECT_EQ(program.frame->windowTitle(), QStringLiteral("LAS Property Listing Options"));
    // The file browser stays open beside it.
    EXPECT_TRUE(program.desktop->app().state().mainOpen);

    program.chooseTab(1);
    program.process();
    EXPECT_TRUE(program.dialogs.calls().empty()) << "the chart asks for nothing";
    const reports::Listing& list = program.desktop->windows().listing();
    ASSERT_EQ(list.vrd.cols(), 3);
    EXPECT_EQ(list.columnFile(1), program.wells[0]);
    EXPECT_EQ(list.columnFile(2), program.wells[1]);
    EXPECT_EQ(list.vrd.text(vrdRow::strt, 1), "3200.0000");
    EXPECT_EQ(list.vrd.text(vrdRow::stop, 2), "1349.7500");
    const reports::ChartPicture& picture = list.pic.picture();
    ASSERT_EQ(picture.bars.size(), 2u);
    EXPECT_DOUBLE_EQ(picture.bars[1].top, 1250);
    EXPECT_DOUBLE_EQ(picture.bars[0].bottom, 3349.5);
    // The chart spans both wells, depth growing downwards.
    const gui::ListChartView* chart = program.view->chart();
    EXPECT_LT(chart->yOf(picture.bars[1].top), chart->yOf(picture.bars[0].top));
    EXPECT_TRUE(program.desktop->window().action("ID_Save")->isEnabled()) << "ready for the next run";
    QApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(program.desktop->window().grab(), QStringLiteral("listing-from-command")));
    EXPECT_TRUE(guitest::saveScreenshot(program.frame->grab(), QStringLiteral("listing-from-command-chart")));
}

TEST(ListingViewTest, ProcessOnTheResultsPageAsksForTheReportAndWritesIt)
{
    qtTestApp();
    ListingProgram program;
    program.chooseWellsAndOpenListing();
    ASSERT_NE(program.view, nullptr);
    ASSERT_EQ(program.desktop->windows().listing().tabb.currentTab(), 0);
    const std::string report = program.root.file("wells.txt");
    program.dialogs.answerFile(report);
    program.process();

    ASSERT_EQ(program.dialogs.calls().size(), 1u);
    EXPECT_EQ(program.dialogs.calls()[0].title, "Select New Name for LAS Properties Listing File");
    EXPECT_EQ(program.opened, std::vector<std::string>{report}) << "Edit After Process opens the report";
    const std::string text = readFile(report);
    EXPECT_EQ(text.rfind("Multi LAS Listing Report from Corvalet:          Date : ", 0), 0u);
    EXPECT_NE(text.find("LISTING for : " + program.wells[0] + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("LISTING for : " + program.wells[1] + "\r\n"), std::string::npos);
    EXPECT_EQ(program.settings.getSetting("Corvalet", "Startup", "mwLFile"), report);
    EXPECT_EQ(program.settings.getSetting("Corvalet", "Startup", "listdef"), "COMP|WELL|STRT|STOP|STEP");
    // Nothing but the report was written beside the wells.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program.root.file("source")),
                            std::filesystem::directory_iterator()),
              2);
    const reports::Listing& list = program.desktop->windows().listing();
    EXPECT_EQ(list.srd.text(1, 0), "WBR HILLCREST 2-9");
    EXPECT_FALSE(list.ord.text(priceRow::total, 5).empty());
    QApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(program.frame->grab(), QStringLiteral("listing-from-command-results")));
}

// The batch checking window's view over its model, shown by window name in an MDI area: a batch
// of three files checked by the project's own checker, graded in coloured cells, with the
// checker's full result of a clicked file in the details box.
#include "gui/CertifyView.h"

#include "core/AppState.h"
#include "gui/GridView.h"
#include "gui/MainWindowSetup.h"
#include "gui/QtWindowHost.h"
#include "platform/Dialogs.h"
#include "reports/CheckerFiles.h"

#include "QtTestApp.h"
#include "ScriptedDesktop.h"
#include "Workbench.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <string>
#include <vector>

using namespace corvalet;
namespace cert = reports::test;

namespace {

// Holds the Certify window shown in a main window's MDI area. Members are built in declaration
// order, so `mdi` exists before `host` takes it and `selection` exists before `certify` captures
// `this`.
struct ShownCertify {
    QMainWindow main;
    QMdiArea* mdi = new QMdiArea;
    gui::QtWindowHost host{mdi};
    core::test::ScratchDir dir;
    core::AppState state;
    platform::ScriptedDialogs dialogs;
    std::vector<std::string> selection;
    // The second service is a lambda that reads `selection` each time it is called. This lets the
    // constructor fill `selection` after `certify` is built, and the batch still sees the copied
    // files. The other services are left null or empty.
    reports::Certify certify{state, reports::CertifyServices{nullptr, [this] { return selection; }, {}, {}, {}}};
    QWidget* frame = nullptr;
    gui::CertifyView* view = nullptr;

    // The steps run in order: show the main window, set up the globals and the checker, copy the
    // sources, register the views, and then show `certify`. `view` stays null if no `CertifyView`
    // was registered for the window, which both tests assert against.
    explicit ShownCertify(const std::vector<std::string>& sources)
    {
        main.setCentralWidget(mdi);
        main.resize(1100, 820);
        main.show();
        core::initGlobals(state);
        cert::useOurChecker(state);
        state.mainOpen = true;
        // Each source is copied into the scratch dir under its own file name. `selection` keeps
        // the copies in the order given, so `selection[2]` is the third file.
        for (const std::string& source : sources)
            selection.push_back(cert::copyInto(dir, source, std::filesystem::path(source).filename().string()));
        gui::registerProgramViews(host);
        host.show(certify);
        frame = host.frameOf(certify);
        frame->resize(1000, 700);
        // Lets pending events run before the view is looked up among the frame's children.
        QApplication::processEvents();
        view = frame->findChild<gui::CertifyView*>();
    }
    // Unloads and forgets the window, then runs the pending `deleteLater` deletions. This way the
    // widgets are gone before `host`, `mdi` and the main window are destroyed.
    ~ShownCertify()
    {
        host.unload(certify);
        host.forget(certify);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Copying is not allowed because `certify`'s lambda captures `this`; a copy would go on
    // reading the original's `selection`.
    ShownCertify(const ShownCertify&) = delete;
    ShownCertify& operator=(const ShownCertify&) = delete;

    // The `row` argument is a grid row in which 1 is the first file, and column 1 is the grade
    // column. `viewRow` and `viewCol` turn these into view indices, and the click lands on the
    // centre of the cell as drawn.
    void clickGrade(int row)
    {
        gui::GridTableModel* model = view->grid()->gridModel();
        const QModelIndex cell = model->index(model->viewRow(row), model->viewCol(1));
        QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->grid()->visualRect(cell).center());
        QApplication::processEvents();
    }
    // Reads the grade cell's background brush straight from the model, without clicking. It uses
    // the same 1-based rows as `clickGrade`.
    [[nodiscard]] QColor cellColor(int row) const
    {
        gui::GridTableModel* model = view->grid()->gridModel();
        return model->data(model->index(model->viewRow(row), model->viewCol(1)), Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    }
};

// The solid grade colours expected in the grid cells. `tintedWith` compares only their hue.
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// The details box shows its grade's colour as a light tint under dark text, never as a solid
// block of the colour itself.
::testing::AssertionResult tintedWith(const QPlainTextEdit* box, const QColor& grade)
{
    // Checks the box's own palette, not the grid's, because the box shows the grade colour as a
    // tint.
    const QColor base = box->palette().color(QPalette::Base);
    const QColor text = box->palette().color(QPalette::Text);
    if (base.hue() != grade.hue())
        return ::testing::AssertionFailure()
               << "base " << base.name().toStdString() << " is not a tint of " << grade.name().toStdString();
    // Lightness runs from 0 to 255. A pale red such as (255, 200, 200) has the same hue as `kRed`
    // and a lightness of 227, so it passes. Black text has a lightness of 0, so it also passes.
    if (base.lightness() < 180 || text.lightness() > 100)
        return ::testing::AssertionFailure()
               << "text " << text.name().toStdString() << " on " << base.name().toStdString() << " is hard to read";
    return ::testing::AssertionSuccess();
}

} // namespace

// Of the three files, the example is expected to pass and both checker fixtures to fail.
TEST(CertifyViewTest, ABatchOfThreeFilesIsGradedInColouredCells)
{
    qtTestApp();
    ShownCertify shown({cert::examplePath("hillcrest-2-9.las"), cert::checkerFixture("no-srvc.las"),
                        cert::checkerFixture("step-gap.las")});
    ASSERT_NE(shown.view, nullptr) << "the view is registered for the window name \"certify\"";
    EXPECT_EQ(shown.frame->windowTitle(), QStringLiteral("Corvalet Certify"));
    gui::GridView* grid = shown.view->grid();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Standard Checks"));
    EXPECT_FALSE(shown.view->details()->placeholderText().isEmpty()) << "an empty box says what it will show";

    // The options as the user sets them.
    QTest::mouseClick(shown.view->option(1), Qt::LeftButton);
    // Choosing option 1 sets `cOpt` to 1 and renames the grade column's header.
    EXPECT_EQ(shown.certify.cOpt().value(), 1);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Do WRAP Checks"));
    // Option 0 is picked again. The second click on `saveLogs` toggles the box back, so the batch
    // below runs with log saving as it started.
    QTest::mouseClick(shown.view->option(0), Qt::LeftButton);
    QTest::mouseClick(shown.view->saveLogs(), Qt::LeftButton);
    EXPECT_EQ(shown.certify.svfChk().value(), 1);
    QTest::mouseClick(shown.view->saveLogs(), Qt::LeftButton);

    // The job's third part pumps the Qt event queue whenever the batch calls it.
    const reports::CertifyJob job{shown.state, shown.dialogs, [] { QApplication::processEvents(); }};
    ASSERT_TRUE(shown.certify.doBatchChecks(job).ok());
    QApplication::processEvents();

    const QAbstractItemModel* model = grid->model();
    // `model->index` counts rows from 0 in file order, while `cellColor` counts grid rows from 1.
    // So `cellColor(1)` is row 0 here.
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Passed"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("Failed"));
    EXPECT_EQ(model->index(2, 1).data().toString(), QStringLiteral("Failed"));
    EXPECT_EQ(shown.cellColor(1), kGreen);
    EXPECT_EQ(shown.cellColor(2), kRed);
    EXPECT_EQ(shown.cellColor(3), kRed);

    // The file with an "Error:" line opens in the details box, red, in a fixed-pitch font.
    QPlainTextEdit* details = shown.view->details();
    // After the batch, the box shows `selection[2]`, the last file in the batch. That file is one
    // of the two that failed.
    ASSERT_TRUE(details->isVisibleTo(shown.frame));
    EXPECT_TRUE(details->toPlainText().contains(QStringLiteral("Error:")));
    EXPECT_TRUE(tintedWith(details, kRed));
    EXPECT_TRUE(QFontInfo(details->font()).fixedPitch());
    // The advance-width check backs up `fixedPitch`: in a fixed-pitch font, 'i' and 'W' take the
    // same width.
    EXPECT_EQ(QFontMetrics(details->font()).horizontalAdvance(QLatin1Char('i')),
              QFontMetrics(details->font()).horizontalAdvance(QLatin1Char('W')));
    // The caption has no space after the colon.
    EXPECT_EQ(shown.view->detailsCaption()->text().toStdString(), "Detailed Results for :" + shown.selection[2]);
    EXPECT_TRUE(guitest::saveScreenshot(shown.frame->grab(), QStringLiteral("certify-graded")));

    // A click on a grade shows that file's result; a click on a name changes nothing.
    shown.clickGrade(1);
    EXPECT_TRUE(tintedWith(details, kGreen));
    EXPECT_EQ(details->toPlainText().toStdString().find("Error:"), std::string::npos);
    EXPECT_EQ(shown.view->detailsCaption()->text().toStdString(), "Detailed Results for :" + shown.selection[0]);
    const QString shownText = details->toPlainText();
    gui::GridTableModel* gridModel = grid->gridModel();
    // Column 0 holds the file name. A click there must leave the text shown from the last grade
    // click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(gridModel->index(gridModel->viewRow(2), 0)).center());
    EXPECT_EQ(details->toPlainText(), shownText);
    EXPECT_TRUE(guitest::saveScreenshot(shown.frame->grab(), QStringLiteral("certify-passed-details")));
}

// Built with no sources, so `selection` is empty and the batch has no rows.
TEST(CertifyViewTest, AnEmptyBatchSaysWhereTheFilesComeFrom)
{
    qtTestApp();
    ShownCertify shown({});
    ASSERT_NE(shown.view, nullptr);
    EXPECT_EQ(shown.view->grid()->model()->rowCount(), 0);
    auto hints = shown.frame->findChildren<QLabel*>();
    bool hinted = false;
    for (QLabel* label : hints)
        hinted = hinted || (label->isVisibleTo(shown.frame) && label->text().contains(QStringLiteral("Process!")));
    EXPECT_TRUE(hinted);
    EXPECT_TRUE(guitest::saveScreenshot(shown.frame->grab(), QStringLiteral("certify-empty")));
}

// The window in the whole program: opened by "Certify" on the main window over the files chosen
// in the browser, and Process! on the button bar running the batch through the progress window.
TEST(CertifyViewTest, TheCertifyCommandOpensTheWindowAndProcessGradesTheChosenFiles)
{
    guitest::ScriptedDesktop bench;
    core::AppState& state = bench.state();
    cert::useOurChecker(state);
    core::test::ScratchDir dir;
    std::vector<std::string> files;
    for (const std::string& source : {cert::examplePath("hillcrest-2-9.las"), cert::checkerFixture("no-srvc.las"),
                                      cert::checkerFixture("step-gap.las")})
        files.push_back(cert::copyInto(dir, source, std::filesystem::path(source).filename().string()));
    // Points the browser at the scratch dir, which is why its list is expected to hold exactly the
    // three copies.
    state.inDir = dir.path().string();

    // The three files chosen in the browser with the mouse.
    gui::MainWindow& window = bench.desktop.window();
    window.action("ID_OpenMany")->trigger();
    QWidget* browser = window.host().frameOf(bench.desktop.browser());
    ASSERT_NE(browser, nullptr);
    auto* list = browser->findChild<QListWidget*>(QStringLiteral("File1"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    // A plain click selects the first item, and Ctrl+click adds each of the others, giving a
    // selection of three.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    for (int i = 1; i < 3; ++i)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(i)).center());
    ASSERT_EQ(bench.desktop.browser().file1.selCount(), 3);

    // The File menu holds "&Print"; it prints check results, of which there are none yet.
    QMenu* fileMenu = window.menuBar()->findChild<QMenu*>(QStringLiteral("ID_FileMN"));
    ASSERT_NE(fileMenu, nullptr);
    QAction* print = window.action("ID_Print");
    ASSERT_TRUE(fileMenu->actions().contains(print));
    // Emits `aboutToShow` without opening the menu, so the handlers that enable or disable its
    // actions run.
    QMetaObject::invokeMethod(fileMenu, "aboutToShow");
    EXPECT_FALSE(print->isEnabled());

    QAction* certifyCommand = window.action("ID_Certify");
    ASSERT_TRUE(certifyCommand->isEnabled());
    certifyCommand->trigger();
    QApplication::processEvents();
    reports::Certify& certify = bench.desktop.windows().certify();
    QWidget* frame = window.host().frameOf(certify);
    ASSERT_NE(frame, nullptr);
    auto* view = frame->findChild<gui::CertifyView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Corvalet Certify"));
    // Placed beside the browser, inside the working area.
    EXPECT_TRUE(window.mdiArea()->viewport()->rect().contains(frame->geometry()));
    ASSERT_EQ(view->grid()->model()->rowCount(), 3);

    // Process! as the user clicks it on the button bar: the progress window runs the batch.
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("toolBar"));
    ASSERT_NE(bar, nullptr);
    QWidget* process = bar->widgetForAction(window.action("ID_Process"));
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(process->isEnabled());
    QTest::mouseClick(process, Qt::LeftButton);
    // The batch runs through the progress window, so the test waits until `crd` has text at (3, 1)
    // before reading results.
    ASSERT_TRUE(guitest::waitFor([&] { return !certify.crd().text(3, 1).empty(); }));
    QApplication::processEvents();
    EXPECT_FALSE(bench.desktop.windows().progress().loaded()) << "the progress window closed after the batch";

    const QAbstractItemModel* model = view->grid()->model();
    const QStringList grades = {QStringLiteral("Passed"), QStringLiteral("Failed"), QStringLiteral("Failed")};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model->index(row, 0).data().toString().toStdString(), files[std::size_t(row)]);
        EXPECT_EQ(model->index(row, 1).data().toString(), grades[row]) << row;
    }
    // The file with an "Error:" line is open below in red.
    ASSERT_TRUE(view->details()->isVisibleTo(frame));
    EXPECT_TRUE(tintedWith(view->details(), kRed));
    EXPECT_EQ(view->detailsCaption()->text().toStdString(), "Detailed Results for :" + files[2]);
    // No dialog was raised during the command or the batch.
    EXPECT_TRUE(bench.dialogs.calls().empty());
    // Log saving was never turned on, so no `.log` file appears beside any copied file.
    for (const std::string& file : files)
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file).replace_extension(".log")));
    EXPECT_TRUE(guitest::saveScreenshot(frame->grab(), QStringLiteral("certify-from-command")));
    EXPECT_TRUE(guitest::saveScreenshot(window.grab(), QStringLiteral("certify-from-command-main-window")));

    // With results in the window the File menu's "&Print" prints them: here the file whose
    // details are open, as the answer No to "all of them?" asks.
    QMetaObject::invokeMethod(fileMenu, "aboutToShow");
    ASSERT_TRUE(print->isEnabled());
    // The No answer is scripted before Print is triggered, so the question about printing all
    // results gets No. Only the file whose details are open is printed, as one document.
    bench.dialogs.answerMsg(platform::MsgResult::No);
    print->trigger();
    ASSERT_EQ(bench.printer.documents().size(), 1u);
    ASSERT_FALSE(bench.printer.documents().front().pages.empty());
    const std::vector<std::string>& page = bench.printer.documents().front().pages.front();
    EXPECT_TRUE(std::any_of(page.begin(), page.end(),
                            [](const std::string& line) { return line.find("Error:") != std::string::npos; }));
    // With the window unloaded, there are no results left, and Print is disabled again.
    bench.desktop.app().context().host().unload(certify);
    QMetaObject::invokeMethod(fileMenu, "aboutToShow");
    EXPECT_FALSE(print->isEnabled());
}

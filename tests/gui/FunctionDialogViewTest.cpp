/*
 * Tests the curve-function dialog's view by driving its real widgets with keys and clicks while it
 * is modal. A Program fixture builds a main window around an MDI host, registers the program's
 * views and fills the shared state with units, fonts and the curve library; runFunctionDialog then
 * shows the dialog through that host. Each test arms whenModalShows with a callback that plays the
 * user inside the modal loop. After the run it checks either the state's funRecord or the Function
 * cell of the editor's channel grid. The later tests reach the dialog from the channel grid, first
 * in an editor built by hand around a FunctionDialogRunner and then on the ScriptedDesktop as the
 * program composes it.
 */
#include "gui/FunctionDialogView.h"

#include "ScriptedDesktop.h"
#include "WhenModalShows.h"
#include "Workbench.h"
#include "core/TestFiles.h"
#include "functions/CurveFunctionTable.h"
#include "functions/Library.h"
#include "gui/GridView.h"
#include "gui/MainWindowSetup.h"
#include "gui/QtWindowHost.h"
#include "gui/editor/EditorView.h"
#include "gui/editor/FilesTabView.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/Editor.h"
#include "manipulate/FunctionDialogRunner.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/EventPump.h"
#include "shell/WindowSet.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <filesystem>

using namespace corvalet;
namespace fn = functions::FunctionNumber;

namespace {

// The program around the dialog: a main window with its host, the shared state with the shipped
// libraries and the shipped count-rate tool file.
struct Program {
    // Declared first because members are built in declaration order, so the application exists
    // before the QMainWindow below is constructed.
    QApplication& qt = qtTestApp();
    QMainWindow main;
    // Handed to main.setCentralWidget in the constructor, so the main window owns it; it must be
    // declared before host, which is built from this pointer.
    QMdiArea* mdi = new QMdiArea;
    gui::QtWindowHost host{mdi};
    core::AppState state;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;

    // Sets up the window and the state only; no dialog is shown until run() or a test's own
    // trigger.
    Program()
    {
        main.setCentralWidget(mdi);
        main.resize(1000, 760);
        main.show();
        // The dialog's view comes by its window name, as in the program.
        gui::registerProgramViews(host);
        // Runs before the assignments below so that the units and fonts set here are the ones in
        // place when the dialog opens.
        core::initGlobals(state);
        state.densityUnit = {0.001, "G/C3"};
        state.sonicUnit = {1, "us/f"};
        state.uiFontName = QApplication::font().family().toStdString();
        state.uiFontSize = 9;
        state.fixedFontName = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString();
        // EXPECT rather than ASSERT inside a constructor, so a failed load is reported and the
        // fixture is still fully built.
        EXPECT_TRUE(
            functions::loadCurveLibrary(CORVALET_SOURCE_DIR "/data/curves.ini", state.curveGroups, state.curveLibrary));
    }

    // Bundles the settings, the scripted dialogs, the shipped count-rate tool file and a curve
    // reader stub. The stub ignores its path and always succeeds, reporting a single CNC curve
    // range.
    functions::FunctionDialogServices services()
    {
        return {settings, dialogs, CORVALET_SOURCE_DIR "/data/crnphi.ini",
                [](const std::string&, std::vector<functions::CurveRange>& curves) {
                    curves = {{"CNC", 180, 2350, 100}};
                    return core::Result::done();
                }};
    }

    // Runs the dialog for the third channel of five, chosen in its cell as `function`.
    void run(int function)
    {
        // The dialog reads its input curve choices and its starting function from these fields.
        functions::FunctionDialogChannels channels;
        channels.names = {"GR", "RESISTIVITY", "CNC", "RHOB", "DT"};
        channels.curveRows = {"2", "0", "0", "0"};
        channels.chosenEntry = function + 1;
        // Created before the modal run.
        ModalWatchdog watchdog;
        // Blocks until the dialog closes; the callback given to whenModalShows does the user's
        // part meanwhile.
        functions::runFunctionDialog(state, services(), functions::hostedPresenter(host), channels);
    }
};

// Chooses function k in the function list with the keyboard, as a user would.
void chooseWithKeys(QComboBox* list, int k)
{
    // The focus must be on the list first so that the key events go to it.
    list->setFocus();
    // Home resets to entry 0, and k Down presses then land on entry k whatever was selected
    // before. For example, k = 3 gives index 3.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < k; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

// The user settles on Min/Max with a maximum of 0.5 and the new curve's name NPHC, the dialog is
// saved as `shot`, and Ok is pressed.
void settleOnMinMax(QDialog* dialog, gui::FunctionDialogView* view, const QString& shot)
{
    chooseWithKeys(view->functionList(), fn::MinMax);
    EXPECT_EQ(view->pages()->currentIndex(), functions::funcPage::Pd);
    // On the Pd page this box holds the maximum.
    auto* maximum = view->findChild<QLineEdit*>(QStringLiteral("parT_1"));
    ASSERT_NE(maximum, nullptr);
    // Cleared rather than selected, so that a late focus change cannot reselect the typed text.
    maximum->clear();
    QTest::keyClicks(maximum, "0.5");
    QLineEdit* name = view->newName()->lineEdit();
    ASSERT_NE(name, nullptr);
    // Selected so that the typed name replaces the suggested one instead of being appended to it.
    name->selectAll();
    QTest::keyClicks(name, "NPHC");
    EXPECT_TRUE(guitest::saveScreenshot(dialog->grab(), shot));
    // button(1) is Ok; the click ends the modal run.
    QTest::mouseClick(view->button(1), Qt::LeftButton);
}

// Clicks the cell and double-clicks it into its edit, as the user does; the cell's list editor.
QComboBox* editCellWithList(gui::GridView& grid, const QModelIndex& cell)
{
    // Scrolled first so that visualRect gives a point inside the viewport.
    grid.scrollTo(cell);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
    // The first click makes the cell current and the double-click opens its editor; processEvents
    // lets the editor widget be created before it is looked up.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
    QApplication::processEvents();
    // Null when the cell's editor is not a list, which the callers assert against.
    return grid.findChild<QComboBox*>();
}

QString screenshotFolder()
{
    // The environment variable wins; otherwise screenshots go to a screenshots folder under the
    // working directory.
    const char* folder = std::getenv("CORVALET_SCREENSHOT_DIR");
    const QString dir = folder ? QString::fromLocal8Bit(folder) : QDir::currentPath() + QStringLiteral("/screenshots");
    // mkpath creates the whole path when it is missing and does nothing when it exists.
    QDir().mkpath(dir);
    return dir;
}

} // namespace

TEST(FunctionDialogView, AFunctionChosenAndTypedThroughTheWidgetsIsTheRecordOfOk)
{
    // The preset funRecord below records function 10. This test checks the record that Ok writes
    // once the user has changed both the function and its values.
    Program program;
    QPointer<gui::FunctionDialogView> shown;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        shown = dialog->findChild<gui::FunctionDialogView*>();
        ASSERT_TRUE(shown);
        EXPECT_EQ(dialog->windowTitle(), "Functions");
        // Starts on the function passed to run(), through chosenEntry = fn::Math + 1.
        EXPECT_EQ(shown->functionList()->currentIndex(), fn::Math);
        EXPECT_EQ(shown->inputCurve()->currentText(), "RESISTIVITY");

        // One Down from Math selects Min/Max, the next function, which record 11 at the end
        // confirms.
        QTest::keyClick(shown->functionList(), Qt::Key_Down); // Min/Max
        EXPECT_EQ(shown->pages()->currentIndex(), functions::funcPage::Pd);
        auto* maximum = shown->findChild<QLineEdit*>(QStringLiteral("parT_1"));
        ASSERT_NE(maximum, nullptr);
        EXPECT_EQ(maximum->text(), "100");
        // Cleared rather than focused and selected: a focus change that arrives late would
        // select the typed text again.
        maximum->clear();
        // Only digits and "." get through the box's filter, so "7x5-" becomes "75".
        QTest::keyClicks(maximum, "7x5-"); // digits and "." only
        EXPECT_EQ(maximum->text(), "75");

        QLineEdit* name = shown->newName()->lineEdit();
        ASSERT_NE(name, nullptr);
        name->setFocus();
        // The name filter drops ".", " " and ":" and keeps "_", so "NP.H :_1" becomes "NPH_1".
        QTest::keyClicks(name, "NP.H :_1");
        EXPECT_EQ(name->text(), "NPH_1");
        // Pasted text passes the same filter.
        name->selectAll();
        // The whole insertion is rejected, not just its space, because the text stays "NPH_1"
        // rather than becoming "NPH_1AB".
        name->insert(QStringLiteral("A B"));
        EXPECT_EQ(name->text(), "NPH_1");

        QTest::mouseClick(shown->button(1), Qt::LeftButton);
    });
    program.state.funRecord = " 10|2|0|5|1| 2|GRN|was :RESISTIVITY A=2 B=0 C=5 n=1";
    program.run(fn::Math);

    // The fields are the function number, then the values, with 75 as the maximum, then 2, the new
    // name and a "was :" note of the source curve.
    EXPECT_EQ(program.state.funRecord, " 11|0|75||| 2|NPH_1|was :RESISTIVITY Min =0. Max = 75");
    // The QPointer turns null once the view is destroyed with its dialog.
    EXPECT_FALSE(shown) << "the view went with its dialog";
}

TEST(FunctionDialogView, EscapeCancels)
{
    Program program;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        auto* view = dialog->findChild<gui::FunctionDialogView*>();
        ASSERT_NE(view, nullptr);
        // Escape on the list closes the dialog without Ok.
        QTest::keyClick(view->functionList(), Qt::Key_Escape);
    });
    program.state.funRecord = " 11|0|1||| 2|GR|was :GR";
    program.run(fn::MinMax);
    // A cancelled dialog empties the record instead of keeping the preset one.
    EXPECT_EQ(program.state.funRecord, "");
}

TEST(FunctionDialogView, ReturnInTheNewNameIsOkTheDefaultButton)
{
    Program program;
    bool okIsDefault = false;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        auto* view = dialog->findChild<gui::FunctionDialogView*>();
        ASSERT_NE(view, nullptr);
        // Only Ok may be the default, or Return would trigger Cancel instead.
        okIsDefault = view->button(1)->isDefault() && !view->button(0)->isDefault();
        QLineEdit* name = view->newName()->lineEdit();
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "GRN");
        // Return in the name's line edit goes to the default button.
        QTest::keyClick(name, Qt::Key_Return);
    });
    program.state.funRecord = " 11|0|1||| 2|GR|was :GR";
    program.run(fn::MinMax);
    EXPECT_TRUE(okIsDefault);
    // The maximum 1 comes from the preset record's third field. The "was :" note names
    // RESISTIVITY, the input curve, not the preset's GR.
    EXPECT_EQ(program.state.funRecord, " 11|0|1||| 2|GRN|was :RESISTIVITY Min =0. Max = 1");
}

TEST(FunctionDialogView, EveryPageLooksRight)
{
    Program program;
    const QString folder = screenshotFolder();
    std::vector<QString> saved;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        auto* view = dialog->findChild<gui::FunctionDialogView*>();
        ASSERT_NE(view, nullptr);
        // The page -1 marks a function that has no parameter page at all.
        struct Shot {
            int function;
            int page;
            const char* name;
        };
        const std::vector<Shot> shots = {
            {fn::DenMatrix, functions::funcPage::Matrix, "matrix"},
            {fn::BulkDen2Poro, functions::funcPage::Pd, "pd"},
            {fn::Math, functions::funcPage::General, "general"},
            {fn::NeutCr2Poro, functions::funcPage::Neutron, "neutron"},
            {fn::Average, functions::funcPage::Average, "average"},
            {fn::Scale, functions::funcPage::LinLog, "linlog"},
            {fn::Res2Cond, -1, "no-parameters"},
        };
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            chooseWithKeys(view->functionList(), shot.function);
            QApplication::processEvents();
            // With no parameter page the page stack is hidden, which the Res2Cond shot checks.
            EXPECT_EQ(view->pages()->isVisible(), shot.page >= 0);
            if (shot.page >= 0) {
                EXPECT_EQ(view->pages()->currentIndex(), shot.page);
            }
            if (shot.function == fn::Math) {
                EXPECT_EQ(view->formula()->text(),
                          "<span style=\"white-space:pre\">New Channel =  (A x RESI)^<sup>N</sup> + (B x RESI) + "
                          "C</span>");
            }
            if (shot.function == fn::NeutCr2Poro) {
                auto* rows = view->findChild<QListWidget*>(QStringLiteral("ttLst_1"));
                ASSERT_NE(rows, nullptr);
                ASSERT_GT(rows->count(), 1);
                // Row 0 is a column header, so the first tool row is row 1, and that row is
                // current.
                EXPECT_EQ(rows->item(0)->text(), QString::fromUtf8("Dia:   Low_\u00D8 High_CR  High_\u00D8  Low_CR"));
                // The header's columns only line up in a fixed-pitch font, which equal widths of
                // 'i' and 'W' confirm.
                EXPECT_TRUE(QFontInfo(rows->font()).fixedPitch());
                EXPECT_EQ(rows->fontMetrics().horizontalAdvance(QLatin1Char('i')),
                          rows->fontMetrics().horizontalAdvance(QLatin1Char('W')));
                EXPECT_EQ(rows->currentRow(), 1);
                // The first row's calibration is in the boxes; the button reads the input curve.
                auto* high = view->findChild<QLineEdit*>(QStringLiteral("ncr_0"));
                ASSERT_NE(high, nullptr);
                EXPECT_EQ(high->text(), "2400");
                EXPECT_EQ(high->toolTip(), "High Count Rate- Match to low Porosity");
            }
            const QString path = folder + QStringLiteral("/function-dialog-%1.png").arg(QLatin1String(shot.name));
            // Grabbed after processEvents so that each picture shows the page just chosen.
            ASSERT_TRUE(dialog->grab().save(path, "PNG"));
            saved.push_back(path);
        }
        // Cancel, button(0), ends the modal run once every shot is saved.
        QTest::mouseClick(view->button(0), Qt::LeftButton);
    });
    program.run(fn::Math);
    // One file for each of the seven shots, which also shows the callback ran to its end.
    ASSERT_EQ(saved.size(), 7u);
    for (const QString& path : saved) {
        std::printf("function dialog screenshot: %s\n", qPrintable(path));
        EXPECT_GT(std::filesystem::file_size(path.toStdString()), 0u);
    }
}

TEST(FunctionDialogView, TheChannelGridsFunctionCellOpensTheDialogAndItsOkChangesTheGrid)
{
    Program program;
    core::AppState& state = program.state;
    state.dotPos = 6, state.valuePos = 15, state.colonPos = 60, state.colonPlusPos = 50;
    state.dataWidth = 12, state.dataDecimals = 4;
    state.gridColWidth = 1200;
    state.country = "Other";
    ASSERT_TRUE(functions::loadUnitLibrary(CORVALET_SOURCE_DIR "/data/units.ini", state.unitGroups, state.unitLibrary));

    // The editor's channel grid with the curve-function dialog of the program behind it.
    manipulate::FunctionDialogRunner runner(state, program.services(), functions::hostedPresenter(program.host));
    platform::RecordingPointerDisplay pointer;
    platform::NullEventPump pump;
    platform::MemoryClipboard clipboard;
    manipulate::EditorServices services{program.settings, program.dialogs, pointer, pump, clipboard};
    // Set before the editor is built, since the editor takes the services by move.
    services.functionDialog = &runner;
    manipulate::Editor editor(state, std::move(services));
    // Only possible after the editor exists, because the channel grid belongs to it.
    runner.setChannelGrid(&editor.srd(4));
    platform::HeadlessWindowHost editorHost;
    // Shown before the load, so the editor is hosted when its slot is filled.
    editorHost.show(editor);
    core::test::ScratchDir dir;
    const std::string well = dir.file("five-curves.las");
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/five-curves.las", well);
    ASSERT_TRUE(editor.loadSlot(0, well));

    platform::Grid& channels = editor.srd(4);
    gui::GridView grid(channels);
    grid.resize(980, 520);
    grid.show();
    QApplication::processEvents();
    gui::GridTableModel* model = grid.gridModel();
    // Maps the grid's own row and column to the model index of the view, which can differ.
    const auto cell = [&](int row, int col) { return model->index(model->viewRow(row), model->viewCol(col)); };
    const int column = 3; // the third channel, fed by NPHI
    ASSERT_EQ(channels.text(manipulate::srdRow::Function, column), "<none>");
    // Kept to prove afterwards that Ok renamed the channel rather than it already being NPHC.
    const QString mnemonicBefore = model->data(cell(manipulate::srdRow::Mnem, column), Qt::DisplayRole).toString();

    bool answered = false;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        auto* view = dialog->findChild<gui::FunctionDialogView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->inputCurve()->currentText(), "NPHI") << "the curve that feeds the channel";
        // End in the cell's list below chose the last entry, which is function functionCount - 1.
        EXPECT_EQ(view->functionList()->currentIndex(), functions::functionCount - 1)
            << "the function chosen in the cell, the last";
        // The user settles on Min/Max instead, with a maximum and a name of the new curve.
        settleOnMinMax(dialog, view, QStringLiteral("function-dialog-from-channel-grid"));
        answered = true;
    });
    ModalWatchdog watchdog;
    // The Function cell opens its list; the last function is chosen from it.
    const QModelIndex function = cell(manipulate::srdRow::Function, column);
    QComboBox* list = editCellWithList(grid, function);
    ASSERT_NE(list, nullptr) << "the Function cell edits with a list";
    ASSERT_EQ(list->count(), functions::functionCount + 1) << "\"<none>\" and every function";
    EXPECT_EQ(list->itemText(0), QStringLiteral("<none>"));
    // Choosing an entry opens the dialog at once, so answered is already set after the events are
    // processed.
    QTest::keyClick(list, Qt::Key_End);
    QApplication::processEvents();
    ASSERT_TRUE(answered);

    // The same Min/Max record as in the first test, now with the 0.5 typed in the dialog and NPHI
    // as the source curve.
    const std::string record = " 11|0|0.5||| 3|NPHC|was :NPHI Min =0. Max = 0.5";
    EXPECT_EQ(channels.cellData(manipulate::srdRow::Function, column), record);
    // The cell shows the caption of the function in the record, not the record itself.
    EXPECT_EQ(model->data(function, Qt::DisplayRole).toString(),
              QString::fromStdString(std::string(functions::curveFunction(11)->caption)));
    EXPECT_EQ(model->data(cell(manipulate::srdRow::Mnem, column), Qt::DisplayRole).toString(), QStringLiteral("NPHC"));
    EXPECT_NE(mnemonicBefore, QStringLiteral("NPHC"));
    grid.scrollTo(cell(manipulate::srdRow::Mnem, column));
    QApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(grid.grab(), QStringLiteral("channel-grid-after-function")));
    // Unloaded before the fixture's locals go out of scope.
    editorHost.unload(editor);
}

// The same road in the program as main() composes it: the editor opened by "Manipulate/Combine"
// on the current file, its channel grid on screen, and the program's own dialog behind the
// Function cell, with the count-rate tool file of the program's data folder.
TEST(FunctionDialogView, TheProgramsEditorOpensTheDialogFromItsFunctionCell)
{
    guitest::ScriptedDesktop bench;
    core::test::ScratchDir dir;
    const std::string well = dir.file("five-curves.las");
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/five-curves.las", well);
    bench.state().currentLASFile = well;
    gui::MainWindow& window = bench.desktop.window();
    // The Manipulate/Combine action opens the editor on the current LAS file.
    window.action("ID_MMM")->trigger();
    manipulate::Editor& editor = bench.desktop.windows().editor();
    // The file reaches slot 0 asynchronously, hence the wait.
    ASSERT_TRUE(guitest::waitFor([&] { return bench.state().fileInfo[0].filePath == well; }));
    QWidget* frame = window.host().frameOf(editor);
    ASSERT_NE(frame, nullptr);
    auto* editorView = frame->findChild<gui::EditorView*>();
    ASSERT_NE(editorView, nullptr);
    gui::GridView* grid = editorView->files()->grid(4);
    gui::GridTableModel* model = grid->gridModel();
    const auto cell = [&](int row, int col) { return model->index(model->viewRow(row), model->viewCol(col)); };
    const int column = 3; // the third channel, fed by NPHI
    ASSERT_EQ(editor.srd(4).text(manipulate::srdRow::Function, column), "<none>");

    bool answered = false;
    int tools = 0;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        auto* view = dialog->findChild<gui::FunctionDialogView*>();
        ASSERT_NE(view, nullptr) << "the program shows the dialog with its view";
        EXPECT_EQ(dialog->windowTitle(), "Functions");
        EXPECT_EQ(view->inputCurve()->currentText(), "NPHI");
        EXPECT_EQ(view->functionList()->currentIndex(), fn::NeutCr2Poro) << "the function chosen in the cell";
        // The tool list of the count-rate tool file the program ships.
        auto* toolList = view->findChild<QListWidget*>(QStringLiteral("ttLst_0"));
        ASSERT_NE(toolList, nullptr);
        tools = toolList->count();
        EXPECT_TRUE(guitest::saveScreenshot(dialog->grab(), QStringLiteral("function-dialog-in-program-neutron")));
        // The user settles on Min/Max instead, with a maximum and a name of the new curve.
        settleOnMinMax(dialog, view, QStringLiteral("function-dialog-in-program"));
        answered = true;
    });
    ModalWatchdog watchdog;
    // The Function cell opens its list; NEUTCR2PORO is chosen from its drop-down with the keyboard.
    const QModelIndex function = cell(manipulate::srdRow::Function, column);
    QComboBox* list = editCellWithList(*grid, function);
    ASSERT_NE(list, nullptr) << "the Function cell edits with a list";
    // Confirms the offset: function k is entry k + 1.
    ASSERT_EQ(list->itemText(fn::NeutCr2Poro + 1).toStdString(),
              std::string(functions::curveFunction(fn::NeutCr2Poro)->caption));
    ASSERT_EQ(list->currentIndex(), 0);
    list->showPopup();
    QApplication::processEvents();
    QAbstractItemView* dropDown = list->view();
    ASSERT_TRUE(dropDown->isVisible());
    // fn::NeutCr2Poro + 1 Down presses from entry 0 reach entry fn::NeutCr2Poro + 1, the
    // NEUTCR2PORO function.
    for (int i = 0; i <= fn::NeutCr2Poro; ++i)
        QTest::keyClick(dropDown, Qt::Key_Down);
    // Return in the drop-down commits the choice, and that opens the dialog.
    QTest::keyClick(dropDown, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(answered);
    EXPECT_GT(tools, 0);

    const std::string record = " 11|0|0.5||| 3|NPHC|was :NPHI Min =0. Max = 0.5";
    EXPECT_EQ(editor.srd(4).cellData(manipulate::srdRow::Function, column), record);
    EXPECT_EQ(model->data(function, Qt::DisplayRole).toString().toStdString(),
              std::string(functions::curveFunction(11)->caption));
    EXPECT_EQ(model->data(cell(manipulate::srdRow::Mnem, column), Qt::DisplayRole).toString(), QStringLiteral("NPHC"));
    // The columns fitted through the main window's command, so that the screenshot shows every
    // caption whole.
    bench.dialogs.answerInput("Fit");
    bench.desktop.toolbar().click("ID_Size");
    QApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(frame->grab(), QStringLiteral("editor-after-function-in-program")));
    // Unloaded through the program's own host, which holds the editor.
    bench.desktop.app().context().host().unload(editor);
}

// A function chosen in the cell and then cancelled in its dialog leaves the cell showing what
// applies: the function the channel had before, or none.
TEST(FunctionDialogView, ACancelledDialogLeavesTheCellShowingWhatApplies)
{
    guitest::ScriptedDesktop bench;
    core::test::ScratchDir dir;
    const std::string well = dir.file("five-curves.las");
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/five-curves.las", well);
    bench.state().currentLASFile = well;
    gui::MainWindow& window = bench.desktop.window();
    window.action("ID_MMM")->trigger();
    manipulate::Editor& editor = bench.desktop.windows().editor();
    ASSERT_TRUE(guitest::waitFor([&] { return bench.state().fileInfo[0].filePath == well; }));
    QWidget* frame = window.host().frameOf(editor);
    ASSERT_NE(frame, nullptr);
    auto* editorView = frame->findChild<gui::EditorView*>();
    ASSERT_NE(editorView, nullptr);
    gui::GridView* grid = editorView->files()->grid(4);
    gui::GridTableModel* model = grid->gridModel();
    const int column = 3;
    // The model index of the view for channel column 3's Function row.
    const QModelIndex function = model->index(model->viewRow(manipulate::srdRow::Function), model->viewCol(column));
    ASSERT_EQ(editor.srd(4).text(manipulate::srdRow::Function, column), "<none>");

    bool shown = false;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        shown = true;
        auto* view = dialog->findChild<gui::FunctionDialogView*>();
        ASSERT_NE(view, nullptr);
        // Cancel, button(0).
        QTest::mouseClick(view->button(0), Qt::LeftButton); // Cancel
    });
    ModalWatchdog watchdog;
    QComboBox* list = editCellWithList(*grid, function);
    ASSERT_NE(list, nullptr);
    list->showPopup();
    QApplication::processEvents();
    for (int i = 0; i <= fn::Scale; ++i)
        QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(shown);
    // The cell's edit has ended even though the dialog was cancelled.
    EXPECT_FALSE(editor.srd(4).isEditing());
    EXPECT_EQ(editor.srd(4).cellData(manipulate::srdRow::Function, column), "");
    EXPECT_EQ(editor.srd(4).text(manipulate::srdRow::Function, column), "<none>");
    EXPECT_EQ(model->data(function, Qt::DisplayRole).toString(), QStringLiteral("<none>"));
    bench.desktop.app().context().host().unload(editor);
}

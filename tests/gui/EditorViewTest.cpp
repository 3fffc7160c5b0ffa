// The Manipulate/Combine editor on screen, opened from the main window's command: the file
// chosen in the program loads into slot 0, a second file loads through a slot's "..." button,
// every tab shows (a screenshot of each), and a choice of the settings grid is edited through
// the view.
#include "EditorBench.h"
#include "ScriptedDesktop.h"

#include "core/TestFiles.h"
#include "gui/GridView.h"
#include "gui/QtWindowHost.h"
#include "gui/editor/ChannelGridView.h"
#include "gui/editor/CoverageView.h"
#include "gui/editor/EditorView.h"
#include "gui/editor/FilesTabView.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "shell/WindowSet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include <filesystem>

using namespace corvalet;

namespace {

std::string copyFixture(const core::test::ScratchDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/" + name, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

QModelIndex cellOf(gui::GridView* view, int row, int col)
{
    gui::GridTableModel* model = view->gridModel();
    return model->index(model->viewRow(row), model->viewCol(col));
}

} // namespace

TEST(EditorViewTest, OpensFromTheCommandLoadsThroughASlotButtonAndShowsEveryTab)
{
    guitest::ScriptedDesktop bench;
    core::test::ScratchDir dir;
    const std::string first = copyFixture(dir, "five-curves.las");
    const std::string second = copyFixture(dir, "las20.las");
    bench.state().currentLASFile = first;

    QAction* command = bench.desktop.window().action("ID_MMM");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    manipulate::Editor& editor = bench.desktop.windows().editor();
    ASSERT_TRUE(editor.loaded());
    // The file chosen in the program loads into slot 0 once the window is open.
    ASSERT_TRUE(guitest::waitFor([&] { return bench.state().fileInfo[0].filePath == first; }));
    QWidget* frame = bench.desktop.window().host().frameOf(editor);
    ASSERT_NE(frame, nullptr);
    auto* view = frame->findChild<gui::EditorView*>();
    ASSERT_NE(view, nullptr);
    frame->resize(1180, 760);

    // The "..." of the free "File 2" row asks for a file and loads it into slot 1.
    gui::GridView* channels = view->files()->grid(4);
    QToolButton* button = view->files()->channels()->slotButton(1);
    ASSERT_NE(button, nullptr);
    bench.dialogs.answerFile(second);
    button->click();
    ASSERT_EQ(bench.state().fileInfo[1].filePath, second);
    EXPECT_EQ(editor.lastRefusal(), manipulate::LoadRefusal::None);
    // The load rebuilt the channel grid, which ended the cell's edit.
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor.srd(4).isEditing());
    EXPECT_TRUE(view->files()->grid(0)->isVisible());
    EXPECT_TRUE(view->files()->grid(1)->isVisible());
    EXPECT_FALSE(view->files()->grid(2)->isVisible());
    ASSERT_TRUE(guitest::waitFor([&] { return editor.coverage().boxes.size() == 2u; }));

    // A LAS file dropped from the desktop on the "File 3" row loads into slot 2.
    const std::string third = copyFixture(dir, "las12.las");
    const QModelIndex fileThree = cellOf(channels, manipulate::srdRow::curve(2), 1);
    channels->scrollTo(fileThree);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(QString::fromStdString(third))});
    const QPointF at = channels->visualRect(fileThree).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(channels->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(channels->viewport(), &drop);
    delete mime;
    EXPECT_EQ(bench.state().fileInfo[2].filePath, third);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->files()->grid(2)->isVisible());
    EXPECT_EQ(editor.coverage().boxes.size(), 3u);

    // The column widths fitted to the contents through the main window's command, so that the
    // screenshots show every value whole.
    bench.dialogs.answerInput("Fit");
    bench.desktop.toolbar().click("ID_Size");
    EXPECT_EQ(bench.state().gridColWidth, -1);
    QCoreApplication::processEvents();

    // Every tab, each in a screenshot.
    const char* names[] = {"files", "visualization", "properties", "parameters", "other", "make-las", "tvd"};
    for (int tab = 0; tab < view->tabs()->count(); ++tab) {
        SCOPED_TRACE(tab);
        view->tabs()->setCurrentIndex(tab);
        // The page lays itself out once shown with the grids' font.
        guitest::waitFor([] { return false; }, 100);
        EXPECT_EQ(editor.tabb().currentTab(), tab);
        if (tab == manipulate::editorTab::Visualization) {
            EXPECT_TRUE(view->coverage()->isVisible());
        }
        EXPECT_TRUE(guitest::saveScreenshot(frame->grab(), QStringLiteral("editor-%1-%2").arg(tab).arg(names[tab])));
    }

    // A choice of the settings grid edited through the view: the direction of the new file.
    view->tabs()->setCurrentIndex(manipulate::editorTab::Properties);
    gui::GridView* prd = view->settingsGrid();
    const QModelIndex direction = cellOf(prd, manipulate::prdRow::Direction, manipulate::kPrdSettingCol);
    const std::string before = editor.settingsGrid().text(manipulate::prdRow::Direction, manipulate::kPrdSettingCol);
    prd->setCurrentIndex(direction);
    prd->edit(direction);
    auto* combo = prd->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    const int other = combo->findText(QString::fromStdString(before)) == 0 ? 1 : 0;
    const QString chosen = combo->itemText(other);
    combo->setCurrentIndex(other);
    emit combo->activated(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.settingsGrid().text(manipulate::prdRow::Direction, manipulate::kPrdSettingCol),
              chosen.toStdString());
    EXPECT_NE(chosen.toStdString(), before);
    EXPECT_EQ(prd->model()->data(direction).toString(), chosen);

    // Closing the window frees the slots.
    bench.desktop.app().context().host().unload(editor);
    EXPECT_FALSE(bench.state().mmmOpen);
    EXPECT_TRUE(bench.state().fileInfo[0].filePath.empty());
}

TEST(EditorViewTest, CoverageTicksFallOnRoundDepths)
{
    const struct {
        double top, bottom;
        int wanted;
        std::vector<double> ticks;
    } cases[] = {
        {100.25, 102.25, 4, {100.5, 101.0, 101.5, 102.0}},
        {0, 1000, 5, {0, 200, 400, 600, 800, 1000}},
        {1523, 1987, 4, {1600, 1800}},
        {5, 5, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(gui::CoverageView::tickDepths(c.top, c.bottom, c.wanted), c.ticks);
    }
}

namespace {

// A LAS file dropped from the desktop onto a widget, as the window system delivers it.
bool dropFile(QWidget* target, const QPoint& at, const std::string& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

std::string copyExample(const core::test::ScratchDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    std::filesystem::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/" + name, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

} // namespace

TEST(EditorViewTest, TheEmptyPaneSaysInOneLineHowToLoadAndTakesAFileDroppedOnIt)
{
    guitest::EditorBench bench;
    manipulate::Editor& editor = *bench.editor;
    gui::FilesTabView view(editor);
    guitest::showAsPage(view, 1100, 700);
    QLabel* hint = view.emptyPaneHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    for (const char* way : {"Open LAS", "\"...\" button", "drop a LAS file here"})
        EXPECT_TRUE(hint->text().contains(QString::fromLatin1(way))) << way;
    // One line of the label's own font, with room to spare at this width.
    EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->text()), hint->contentsRect().width());
    EXPECT_LT(hint->height(),
              2 * hint->fontMetrics().lineSpacing() + hint->contentsMargins().top() + hint->contentsMargins().bottom());
    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-files-empty")));
    // The File rows it points at are in sight, though the grid's channel rows come first.
    for (const QSize page : {QSize(1100, 700), QSize(740, 560)}) {
        guitest::showAsPage(view, page.width(), page.height());
        gui::GridView* channels = view.grid(4);
        ASSERT_TRUE(guitest::waitFor(
            [&] {
                const QRect fileRow = channels->visualRect(
                    channels->model()->index(channels->gridModel()->viewRow(manipulate::srdRow::curve(0)), 0));
                return channels->viewport()->rect().contains(fileRow);
            },
            1000))
            << page.width() << "x" << page.height();
    }

    // A file dropped on the pane goes to the first free slot; the line goes once a file is in.
    const std::string first = copyFixture(bench.dir, "five-curves.las");
    QWidget* pane = static_cast<QScrollArea*>(view.inputPane())->viewport();
    ASSERT_TRUE(dropFile(pane, hint->mapTo(pane, hint->rect().center()), first));
    EXPECT_EQ(bench.state.fileInfo[0].filePath, first);
    ASSERT_TRUE(guitest::waitFor([&] { return !hint->isVisible(); }, 1000));
    // Beside the grids, the next one goes to the next free slot.
    const std::string second = copyFixture(bench.dir, "las20.las");
    ASSERT_TRUE(dropFile(pane, QPoint(pane->width() / 2, pane->height() - 5), second));
    EXPECT_EQ(bench.state.fileInfo[1].filePath, second);
    EXPECT_EQ(bench.settings.getSetting("Corvalet", "Startup", "lasfile"), second);
}

TEST(EditorViewTest, ColumnsFitTheirTextsWithinTheWindowAndKeepTheSizeSettingAsTheLeast)
{
    guitest::EditorBench bench;
    manipulate::Editor& editor = *bench.editor;
    bench.state.gridColWidth = 800; // Options > Size...: 800 twips
    gui::FilesTabView view(editor);
    guitest::showAsPage(view, 1200, 760);
    // The window as wide as the page: a column never takes more than half of it.
    gui::GridView* channels = view.grid(4);
    editor.move(0, 0, channels->toTwips(1200), channels->toTwips(760));
    ASSERT_TRUE(editor.loadSlot(0, copyExample(bench.dir, "bonnie-11-30-wrapped.las")));
    ASSERT_TRUE(editor.loadSlot(1, copyExample(bench.dir, "redwater-6-14.las")));
    guitest::waitFor([] { return false; }, 100);

    // Every text of every column of the five grids is whole, as the grid's font draws it, and no
    // column is narrower than the setting: after the loads, and after the curves of both wells
    // were paired into common columns.
    const int least = channels->toPixels(800);
    const int margin = 2 * (channels->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, channels) + 1);
    int cut = 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            editor.spliceGuess();
            guitest::waitFor([] { return false; }, 100);
            ASSERT_EQ(editor.srd(4).text(manipulate::srdRow::curve(1), 1), "GR");
        }
        for (int k = 0; k < 5; ++k) {
            gui::GridView* grid = view.grid(k);
            if (!grid->isVisible())
                continue;
            gui::GridTableModel* model = grid->gridModel();
            const QFontMetrics metrics(grid->font());
            for (int c = 0; c < model->columnCount(); ++c) {
                // The label column of the channel grid is checked for cut texts only.
                if (model->gridCol(c) >= 1) {
                    EXPECT_GE(grid->columnWidth(c), least) << k << " column " << c;
                }
                for (int r = 0; r < model->rowCount(); ++r) {
                    const QString text = model->data(model->index(r, c), Qt::DisplayRole).toString();
                    if (!grid->isRowHidden(r) && metrics.horizontalAdvance(text) + margin > grid->columnWidth(c)) {
                        ++cut;
                        ADD_FAILURE() << "grid " << k << " row " << r << " column " << c << ": " << text.toStdString();
                    }
                }
            }
        }
    }
    EXPECT_EQ(cut, 0);
    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-files-fitted")));

    // A description longer than half the window is cut there, not the window made to scroll by it.
    editor.srd(4).setText(manipulate::srdRow::Desc, 3, std::string(400, 'W'));
    editor.setGridColWid(800);
    guitest::waitFor([] { return false; }, 100);
    EXPECT_NEAR(channels->columnWidth(3), 600, 2);
    // A larger setting makes every column at least that wide.
    editor.setGridColWid(3000);
    guitest::waitFor([] { return false; }, 100);
    for (int c = 1; c < editor.srd(4).cols(); ++c)
        EXPECT_GE(channels->columnWidth(c), channels->toPixels(3000)) << c;
}

TEST(EditorViewTest, TheWellGridSaysWhoseItemsItHoldsAndWhatTheNewFileTakes)
{
    guitest::EditorBench bench;
    manipulate::Editor& editor = *bench.editor;
    gui::EditorView view(editor);
    guitest::showAsPage(view, 1100, 700);
    view.tabs()->setCurrentIndex(manipulate::editorTab::Parameters);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.wellCaption()->text(), QStringLiteral("~Well section of File 1 (no file loaded)"));
    EXPECT_FALSE(view.wellNote()->isVisible());

    const std::string first = copyFixture(bench.dir, "five-curves.las");
    const std::string second = copyFixture(bench.dir, "las20.las");
    ASSERT_TRUE(editor.loadSlot(0, first));
    EXPECT_EQ(view.wellCaption()->text(), QStringLiteral("~Well section of File 1: five-curves.las"));
    EXPECT_TRUE(view.wellNote()->isVisible());
    EXPECT_TRUE(view.wellNote()->text().startsWith(
        QStringLiteral("The new file copies the ~Well section of its Header File, File 1: five-curves.las")))
        << view.wellNote()->text().toStdString();

    // The file loaded last is the header file; the grid still holds File 1's items.
    ASSERT_TRUE(editor.loadSlot(1, second));
    EXPECT_EQ(view.wellCaption()->text(), QStringLiteral("~Well section of File 1: five-curves.las"));
    EXPECT_TRUE(view.wellNote()->text().contains(QStringLiteral("Header File, File 2: las20.las")));
    EXPECT_TRUE(guitest::saveScreenshot(view.grab(), QStringLiteral("editor-well-grid-two-files")));

    // The user names File 1 as the header file.
    editor.settingsGrid().setText(manipulate::prdRow::HeaderFile, manipulate::kPrdSettingCol, first);
    EXPECT_TRUE(view.wellNote()->text().contains(QStringLiteral("Header File, File 1: five-curves.las")));

    // A filter applied while processing writes these rows.
    editor.filterGrid().setText(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile,
                                bench.dir.file("field.fil"));
    editor.filterGrid().setCheckState(manipulate::kFrdSettingsRow, manipulate::frdCol::ApplyWhenProcessing,
                                      platform::CheckState::Checked);
    EXPECT_EQ(view.wellNote()->text(), QStringLiteral("A filter is applied while processing: the new file's ~Well "
                                                      "section is written from these rows."));
}

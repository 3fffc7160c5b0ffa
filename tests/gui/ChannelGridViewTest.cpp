// The new file's channel grid driven through its widget: the drop-down of a slot's curves, the
// "Use?" check boxes, the right-button menus, the slot label's tip and a file dropped on a slot.
#include "gui/editor/ChannelGridView.h"
#include "EditorBench.h"
#include "Workbench.h"
#include "manipulate/ChannelGrid.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <filesystem>

using namespace corvalet;
using namespace corvalet::guitest;

namespace {

namespace srdRow = manipulate::srdRow;
using platform::CheckState;

// las20.las in slot 0 (GR, ILD) and five-curves.las in slot 2 (GR, RHOB, NPHI, DT, CALI).
struct ChannelBench : EditorBench {
    std::string upper, lower;
    ChannelBench()
    {
        state.gridColWidth = 800; // the program's default column width
        upper = copy("las20.las");
        lower = copy("five-curves.las");
    }
    std::string copy(const std::string& name)
    {
        const std::string path = dir.file(name);
        std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/" + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    void loadTwoSlots()
    {
        ASSERT_TRUE(editor->loadSlot(0, upper));
        ASSERT_TRUE(editor->loadSlot(2, lower));
    }
};

// The right button on a cell, as the user presses it; the menu the grid chose then shows.
QMenu* rightClick(gui::ChannelGridView& view, int row, int col)
{
    gui::GridView* grid = view.grid();
    const QModelIndex index = cellIndex(grid, row, col);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, grid->visualRect(index).center());
    QCoreApplication::processEvents();
    return view.popup();
}

QAction* entry(QMenu* menu, const QString& caption)
{
    for (QAction* action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

QStringList entries(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
    return out;
}

// Opens the cell's drop-down and chooses an entry as the user does; returns the entries offered.
QStringList choose(gui::GridView* grid, int row, int col, const QString& choice)
{
    QComboBox* combo = openCellEditor<QComboBox>(grid, row, col);
    if (!combo) {
        ADD_FAILURE() << "no drop-down on row " << row << " col " << col;
        return {};
    }
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    const int at = combo->findText(choice);
    EXPECT_GE(at, 0) << choice.toStdString();
    combo->setCurrentIndex(at);
    emit combo->activated(at);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return offered;
}

QString shown(gui::GridView* grid, int row, int col)
{
    return grid->gridModel()->data(cellIndex(grid, row, col), Qt::DisplayRole).toString();
}

} // namespace

TEST(ChannelGridView, CurvesArePickedFromTheDropDownAndAnAddedChannelIsDeletedFromTheMenu)
{
    ChannelBench bench;
    manipulate::Editor& editor = *bench.editor;
    bench.loadTwoSlots();
    platform::Grid& g = editor.srd(4);
    gui::ChannelGridView view(editor);
    showAsPage(view, 1100, 620);
    gui::GridView* grid = view.grid();
    ASSERT_EQ(g.cols(), 8);
    EXPECT_EQ(shown(grid, srdRow::Mnem, 4), QStringLiteral("RHOB"));
    EXPECT_EQ(shown(grid, srdRow::curve(2), 0), QStringLiteral("File 3 :five-curves.las"));
    EXPECT_TRUE(grid->isRowHidden(grid->gridModel()->viewRow(srdRow::curveNumber(0))));
    EXPECT_FALSE(view.findChild<QLabel*>(QStringLiteral("channelHint"))->isVisible());
    EXPECT_TRUE(saveScreenshot(view.grab(), QStringLiteral("editor-channel-grid")));

    // A channel that stands for an input curve offers "Add" but not "Delete".
    QMenu* menu = rightClick(view, srdRow::Mnem, 7);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("pop3"));
    EXPECT_EQ(entries(menu), (QStringList{QStringLiteral("&Add Channel"), QStringLiteral("&Delete Channel (off)"),
                                          QStringLiteral("-"), QStringLiteral("Delete &File"), QStringLiteral("-"),
                                          QStringLiteral("View As Log (Plotvane) (off)")}));
    EXPECT_TRUE(saveScreenshot(menu->grab(), QStringLiteral("editor-channel-menu")));
    entry(menu, QStringLiteral("&Add Channel"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(g.cols(), 9);
    EXPECT_EQ(g.cellData(srdRow::Mnem, 8), "Added");
    EXPECT_EQ(shown(grid, srdRow::Function, 8), QStringLiteral("<none>"));

    // Slot 3's drop-down offers its curves after "<none>"; NPHI then feeds the new channel over
    // the file's range. Without a toolbar saying otherwise a curve may feed several channels.
    const QStringList offered = choose(grid, srdRow::curve(2), 8, QStringLiteral("NPHI"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("<none>"), QStringLiteral("GR"), QStringLiteral("RHOB"),
                                    QStringLiteral("NPHI"), QStringLiteral("DT"), QStringLiteral("CALI")}));
    EXPECT_EQ(g.text(srdRow::curve(2), 8), "NPHI");
    EXPECT_EQ(shown(grid, srdRow::Mnem, 8), QStringLiteral("NPHI"));
    EXPECT_EQ(shown(grid, srdRow::from(2), 8), QStringLiteral("100.25"));
    EXPECT_EQ(shown(grid, srdRow::to(2), 8), QStringLiteral("102.25"));
    EXPECT_EQ(g.text(srdRow::curve(2), 5), "NPHI");
    std::vector<std::string> written;
    for (const manipulate::OutputChannel& channel : editor.outputChannels())
        written.push_back(channel.mnemonic + "<" + channel.feeds[2].mnemonic);
    EXPECT_EQ(written, (std::vector<std::string>{"GR<", "ILD<", "GR_1<GR", "RHOB<RHOB", "NPHI<NPHI", "DT<DT",
                                                 "CALI<CALI", "NPHI_1<NPHI"}));

    // The "Use?" box leaves a channel out of the new file.
    gui::GridTableModel* model = grid->gridModel();
    ASSERT_TRUE(model->setData(cellIndex(grid, srdRow::Use, 5), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(g.checkState(srdRow::Use, 5), CheckState::Unchecked);
    EXPECT_EQ(editor.outputChannels().size(), 7u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(view.grab(), QStringLiteral("editor-channel-grid-added")));

    // The added channel goes again through its menu; every grid gives up the column it brought.
    menu = rightClick(view, srdRow::Function, 8);
    ASSERT_NE(menu, nullptr);
    QAction* remove = entry(menu, QStringLiteral("&Delete Channel"));
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(g.cols(), 8);
    EXPECT_EQ(model->columnCount(), 8);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(editor.srd(k).cols(), 8) << k;

    // The "Use?" row has its own menu: "&None" and "&All".
    menu = rightClick(view, srdRow::Use, 2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("pop2"));
    entry(menu, QStringLiteral("&None"))->trigger();
    EXPECT_TRUE(editor.outputChannels().empty());
    menu = rightClick(view, srdRow::Use, 2);
    entry(menu, QStringLiteral("&All"))->trigger();
    EXPECT_EQ(editor.outputChannels().size(), 7u);

    // The labels cannot be dragged away from column 0, nor a channel from its place.
    EXPECT_FALSE(grid->horizontalHeader()->sectionsMovable());
    EXPECT_FALSE(g.userMoveColumn(3, 1));
    EXPECT_EQ(g.text(srdRow::Mnem, 1), "GR");
}

TEST(ChannelGridView, SlotRowsTellTheirFileAndTakeADroppedOne)
{
    ChannelBench bench;
    manipulate::Editor& editor = *bench.editor;
    gui::ChannelGridView view(editor);
    showAsPage(view, 900, 560);
    // Nothing loaded: the grid has its labels only, and the hint says how to begin.
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("channelHint"))->isVisible());
    EXPECT_EQ(shown(view.grid(), srdRow::curve(0), 0), QStringLiteral("File 1 :"));
    EXPECT_TRUE(saveScreenshot(view.grab(), QStringLiteral("editor-channel-grid-empty")));

    bench.loadTwoSlots();
    gui::GridView* grid = view.grid();
    EXPECT_FALSE(view.findChild<QLabel*>(QStringLiteral("channelHint"))->isVisible());

    // Pointing at a slot's label shows its file's full path.
    const QRect label = grid->visualRect(cellIndex(grid, srdRow::curve(2), 0));
    hover(grid->viewport(), label.center());
    QHelpEvent tip(QEvent::ToolTip, label.center(), grid->viewport()->mapToGlobal(label.center()));
    QApplication::sendEvent(grid->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), QString::fromStdString(bench.lower));

    // A LAS file dropped on slot 2's From row loads into slot 2.
    const std::string dropped = bench.copy("las12.las");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    const QPoint at = grid->visualRect(cellIndex(grid, srdRow::from(1), 2)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &drop);
    EXPECT_EQ(bench.state.fileInfo[1].filePath, dropped);
    EXPECT_EQ(shown(grid, srdRow::curve(1), 0), QStringLiteral("File 2 :las12.las"));
    EXPECT_EQ(bench.settings.getSetting("Corvalet", "Startup", "lasfile"), dropped);

    // Text that is no file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("GR"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(view.grab(), QStringLiteral("editor-channel-grid-three-files")));
}

TEST(ChannelGridView, EveryCellOfAFreeSlotsFileRowAsksForItsFileAndItsButtonShowsFromTheStart)
{
    ChannelBench bench;
    manipulate::Editor& editor = *bench.editor;
    gui::ChannelGridView view(editor);
    showAsPage(view, 1100, 620);
    gui::GridView* grid = view.grid();
    const auto visibleEditors = [grid] {
        int open = 0;
        for (QWidget* w : grid->viewport()->findChildren<QWidget*>())
            open += w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w));
        return open;
    };

    // Nothing loaded: each File row carries its "..." at the right end of its label cell, clear of
    // the label as the grid's font draws it.
    const QFontMetrics metrics(grid->font());
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        QToolButton* button = view.slotButton(k);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), QStringLiteral("..."));
        const QRect cell = grid->visualRect(cellIndex(grid, srdRow::curve(k), 0));
        EXPECT_TRUE(cell.contains(button->geometry())) << button->geometry().x() << " in " << cell.x();
        EXPECT_EQ(button->geometry().right(), cell.right());
        EXPECT_LE(cell.left() + metrics.horizontalAdvance(shown(grid, srdRow::curve(k), 0)), button->geometry().left());
    }
    EXPECT_TRUE(saveScreenshot(view.grab(), QStringLiteral("editor-channel-grid-slot-buttons")));

    // The button asks for the slot's file and loads it; a slot with a file has no button.
    bench.dialogs.answerFile(bench.upper);
    view.slotButton(0)->click();
    ASSERT_EQ(bench.state.fileInfo[0].filePath, bench.upper);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.slotButton(0), nullptr);
    for (int k = 1; k < 4; ++k)
        EXPECT_NE(view.slotButton(k), nullptr) << k;
    // Nothing of the slot's button stays in sight over its label.
    int shownButtons = 0;
    for (QToolButton* button : grid->viewport()->findChildren<QToolButton*>())
        shownButtons += button->isVisible();
    EXPECT_EQ(shownButtons, 3);

    // A double-click on a channel cell of a free slot's File row asks for that slot's file too,
    // and opens no edit box.
    bench.dialogs.clearCalls();
    bench.dialogs.answerFile(bench.lower);
    const QModelIndex freeCell = cellIndex(grid, srdRow::curve(1), 1);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(freeCell).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.dialogs.titles(), std::vector<std::string>{manipulate::kSpecifyFileTitle});
    EXPECT_EQ(bench.state.fileInfo[1].filePath, bench.lower);
    EXPECT_EQ(visibleEditors(), 0);
    EXPECT_FALSE(editor.srd(4).isEditing());

    // So does one on the label of a free slot; a cancelled dialog leaves the slot free and the
    // cell as it was.
    bench.dialogs.clearCalls();
    bench.dialogs.cancelFile();
    const QModelIndex freeLabel = cellIndex(grid, srdRow::curve(3), 0);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                       grid->visualRect(freeLabel).center() - QPoint(grid->visualRect(freeLabel).width() / 4, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.dialogs.titles(), std::vector<std::string>{manipulate::kSpecifyFileTitle});
    EXPECT_TRUE(bench.state.fileInfo[3].filePath.empty());
    EXPECT_EQ(visibleEditors(), 0);
    EXPECT_NE(view.slotButton(3), nullptr);

    // The label of a slot that holds a file asks for the file that replaces it.
    bench.dialogs.clearCalls();
    const std::string other = bench.copy("las12.las");
    bench.dialogs.answerFile(other);
    const QModelIndex usedLabel = cellIndex(grid, srdRow::curve(0), 0);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(usedLabel).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.dialogs.titles(), std::vector<std::string>{manipulate::kSpecifyFileTitle});
    EXPECT_EQ(bench.state.fileInfo[0].filePath, other);

    // A channel cell of a slot with a file offers that file's curves instead, and no dialog.
    bench.dialogs.clearCalls();
    const QModelIndex usedCell = cellIndex(grid, srdRow::curve(1), 2);
    grid->scrollTo(usedCell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(usedCell).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(usedCell).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(bench.dialogs.calls().empty()) << bench.dialogs.titles().front();
    EXPECT_TRUE(editor.srd(4).isEditing());
    QComboBox* curves = nullptr;
    for (QComboBox* combo : grid->viewport()->findChildren<QComboBox*>())
        if (combo->isVisible())
            curves = combo;
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(curves->itemText(0), QStringLiteral("<none>"));
}

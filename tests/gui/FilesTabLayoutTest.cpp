// The editor's Files/Channels page keeps its columns in step when the grids change shape: a
// channel position stands in one column across the input grids and the channel grid, and each
// input grid's captions end where its cells begin, right after the change, without the user
// switching pages or fitting the columns.
#include "gui/editor/FilesTabView.h"

#include "EditorBench.h"
#include "manipulate/ChannelGrid.h"

#include <gtest/gtest.h>

#include <QHeaderView>

#include <filesystem>
#include <functional>
#include <string>

using namespace corvalet;
using namespace corvalet::guitest;

namespace {

// The left edge of a view column of the grid in the page's coordinates.
int columnLeft(gui::GridView* grid, QWidget* page, int viewCol)
{
    return grid->viewport()->mapTo(page, QPoint(grid->columnViewportPosition(viewCol), 0)).x();
}

void expectColumnsInStep(gui::FilesTabView& page, manipulate::Editor& editor)
{
    gui::GridView* channels = page.grid(4);
    ASSERT_GT(channels->columnWidth(0), 0) << "the channel grid's captions";
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        gui::GridView* input = page.grid(k);
        if (!input->isVisible())
            continue;
        SCOPED_TRACE("slot " + std::to_string(k));
        // The captions end where the cells and their headings begin.
        const QRect captions = input->verticalHeader()->geometry();
        EXPECT_EQ(input->viewport()->geometry().left(), captions.right() + 1);
        EXPECT_EQ(input->horizontalHeader()->geometry().left(), captions.right() + 1);
        // Each of the slot's columns stands over the channel of the same position.
        for (int c = 1; c < editor.srd(k).cols() && c < editor.srd(4).cols(); ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            const int viewCol = input->gridModel()->viewCol(c);
            EXPECT_EQ(columnLeft(input, &page, viewCol), columnLeft(channels, &page, c));
            EXPECT_EQ(input->columnWidth(viewCol), channels->columnWidth(c));
        }
    }
}

} // namespace

TEST(FilesTabLayout, TheColumnsStayInStepWhenAChangeAltersTheGridsColumnCount)
{
    EditorBench bench;
    bench.state.gridColWidth = 800;
    const std::string upper = bench.dir.file("upper.las");
    const std::string lower = bench.dir.file("lower.las");
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/las20.las", upper);
    std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/five-curves.las", lower);
    manipulate::Editor& editor = *bench.editor;
    gui::FilesTabView page(editor);
    showAsPage(page, 1100, 700);
    ASSERT_TRUE(editor.loadSlot(0, upper));
    ASSERT_TRUE(editor.loadSlot(1, lower));
    QCoreApplication::processEvents();
    expectColumnsInStep(page, editor);

    namespace srdRow = manipulate::srdRow;
    namespace popupItem = manipulate::popupItem;
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"Add Channel",
         [&] {
             editor.srd(4).setCol(2);
             editor.AddChannel();
         }},
        {"Delete Channel", [&] { editor.DeleteChannel(); }},
        {"Align Channels", [&] { editor.spliceGuess(); }},
        {"the slot menu's Delete File",
         [&] {
             editor.srd(4).setRow(srdRow::curve(1));
             editor.pop3(popupItem::DeleteFile).userClick();
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const int before = editor.srd(4).cols();
        c.change();
        // One turn of the event loop, as after the user's click.
        QCoreApplication::processEvents();
        EXPECT_NE(editor.srd(4).cols(), before) << "the change alters the column count";
        expectColumnsInStep(page, editor);
    }
    EXPECT_TRUE(bench.state.fileInfo[1].filePath.empty());
}

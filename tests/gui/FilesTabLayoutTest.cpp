// The editor's Files/Channels page keeps its columns in step when the grids change shape: a
// channel position stands in one column across the input grids and the channel grid, and each
// input grid's captions end where its cells begin, right after the change, without the user
// switching pages or fitting the columns.
#include "gui/editor/FilesTabView.h"

#include "EditorBench.h"
#include "core/TestFiles.h"
#include "manipulate/ChannelGrid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>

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

namespace {

// A LAS 2.0 file of `curves` curves after the depth, with distinct mnemonics.
std::string manyCurves(const std::string& prefix, int curves)
{
    std::string text = "~Version Information\r\n VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
                       " WRAP.   NO  : ONE LINE PER DEPTH STEP\r\n~Well Information\r\n"
                       " STRT.M  100.0 : START DEPTH\r\n STOP.M  101.0 : STOP DEPTH\r\n STEP.M  0.5 : STEP\r\n"
                       " NULL.   -999.25 : NULL VALUE\r\n WELL.   WIDE 1 : WELL\r\n~Curve Information\r\n"
                       " DEPT.M : DEPTH\r\n";
    for (int i = 1; i <= curves; ++i)
        text += " " + prefix + std::to_string(i) + ".V : CURVE " + std::to_string(i) + "\r\n";
    text += "~A\r\n";
    for (const char* depth : {"100.0", "100.5", "101.0"}) {
        text += depth;
        for (int i = 1; i <= curves; ++i)
            text += " " + std::to_string(i);
        text += "\r\n";
    }
    return text;
}

} // namespace

TEST(FilesTabLayout, AFileLoadedIntoALaterSlotBringsItsFirstCurveIntoSight)
{
    EditorBench bench;
    bench.state.gridColWidth = 800;
    manipulate::Editor& editor = *bench.editor;
    gui::FilesTabView page(editor);
    showAsPage(page, 700, 600);
    gui::GridView* channels = page.grid(4);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const std::string path = bench.dir.file("wide" + std::to_string(k) + ".las");
        core::test::writeFile(path, manyCurves(std::string(1, char('A' + k)) + "C", 30));
        ASSERT_TRUE(editor.loadSlot(k, path));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The slot's first curve stands in a channel column that is in sight.
        int first = -1;
        for (int c = 1; c < editor.srd(4).cols() && first < 0; ++c)
            if (!editor.srd(4).text(manipulate::srdRow::curve(k), c).empty())
                first = c;
        ASSERT_GT(first, 0);
        const int viewCol = channels->gridModel()->viewCol(first);
        const int left = channels->columnViewportPosition(viewCol);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + channels->columnWidth(viewCol), channels->viewport()->width());
        // The input grid scrolled with it: the slot's own cells show there.
        gui::GridView* input = page.grid(k);
        EXPECT_EQ(input->horizontalScrollBar()->value(), channels->horizontalScrollBar()->value());
    }
}

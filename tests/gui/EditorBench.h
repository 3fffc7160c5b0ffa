#pragma once
// An editor window model opened headless for a test of one of its widgets, with the helpers that
// drive a grid view as a user does.
#include "QtTestApp.h"
#include "core/AppState.h"
#include "core/TestFiles.h"
#include "engine/ConversionTestSupport.h"
#include "gui/GridView.h"
#include "manipulate/Editor.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Settings.h"
#include "platform/WindowHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <memory>

namespace corvalet::guitest {

struct EditorBench {
    EditorBench()
    {
        qtTestApp();
        engine::test::prepareWriterState(state);
        editor = std::make_unique<manipulate::Editor>(
            state, manipulate::EditorServices{settings, dialogs, pointer, pump, clipboard});
        host.show(*editor);
    }
    ~EditorBench() { host.unload(*editor); }
    EditorBench(const EditorBench&) = delete;
    EditorBench& operator=(const EditorBench&) = delete;

    core::AppState state;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::RecordingPointerDisplay pointer;
    platform::NullEventPump pump;
    platform::MemoryClipboard clipboard;
    platform::HeadlessWindowHost host;
    std::unique_ptr<manipulate::Editor> editor;
    core::test::ScratchDir dir;
};

// Shows the widget in a window of its own, as large as a page of the editor.
inline void showAsPage(QWidget& widget, int width, int height)
{
    widget.resize(width, height);
    widget.show();
    QCoreApplication::processEvents();
}

inline QModelIndex cellIndex(gui::GridView* view, int row, int col)
{
    gui::GridTableModel* model = view->gridModel();
    return model->index(model->viewRow(row), model->viewCol(col));
}

// Opens the cell's editor as a user does and returns it: a line edit for typed text, a combo box
// for a cell with a choice list; nullptr when the cell opened no editor of that kind.
template<class CellEditor> CellEditor* openCellEditor(gui::GridView* view, int row, int col)
{
    const QModelIndex index = cellIndex(view, row, col);
    if (!index.isValid())
        return nullptr;
    view->scrollTo(index);
    view->setCurrentIndex(index);
    view->edit(index);
    CellEditor* editor = nullptr;
    for (CellEditor* candidate : view->viewport()->findChildren<CellEditor*>())
        if (candidate->isVisible())
            editor = candidate;
    return editor;
}

// Types into a cell as a user does: opens the cell's editor, types the keys, presses Enter.
inline void typeInto(gui::GridView* view, int row, int col, const QString& keys)
{
    QLineEdit* line = openCellEditor<QLineEdit>(view, row, col);
    ASSERT_NE(line, nullptr) << "no editor on row " << row << " col " << col;
    QTest::keyClicks(line, keys);
    QTest::keyClick(line, Qt::Key_Return);
    // Enter commits and closes the editor through the event queue; the closed editor then goes
    // away, so the next cell finds only its own.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void hover(QWidget* port, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
}

} // namespace corvalet::guitest

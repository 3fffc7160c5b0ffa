#pragma once
// The new file's channel grid srd(4) on the editor's "Fi&les/Channels" tab: one column per channel
// of the new file with its header item, "Use?" check box and curve function, and for each input
// slot the curve that feeds it (a drop-down of the slot's curves) with its From and To depths.
// The right button opens the pop-up menu the model chose for the row under the mouse; a LAS file
// dropped on a slot's rows loads into that slot. A free slot shows a "..." button on its File row
// from the start, and a double-click on any cell of that row asks for the slot's file as the
// button does (so does one on the label of a slot that holds a file).
#include "manipulate/Editor.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QToolButton;

namespace corvalet::gui {

class GridView;

class ChannelGridView final : public QWidget {
    Q_OBJECT
public:
    explicit ChannelGridView(manipulate::Editor& editor, QWidget* parent = nullptr);

    // Re-reads the grid (safe at any time).
    void refresh();
    [[nodiscard]] GridView* grid() const { return m_grid; }
    // The pop-up menu on screen, or nullptr.
    [[nodiscard]] QMenu* popup() const { return m_popup; }
    // The "..." button on the File row of a free slot (it asks for the slot's file); nullptr
    // while the slot holds a file.
    [[nodiscard]] QToolButton* slotButton(int slot) const;
    // The width the label column needs for every label and the buttons beside them.
    [[nodiscard]] int labelColumnWidth() const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void showPopup(const std::string& name);
    void showHint();
    // Puts a "..." button on the File row of every free slot, and none on the others.
    void showSlotButtons();

    manipulate::Editor& m_editor;
    GridView* m_grid;
    QLabel* m_hint;
    // Guarded: the menu deletes itself on close, and as a child it also goes while this view is
    // being destroyed, when no slot of this view may run any more.
    QPointer<QMenu> m_popup;
    QPoint m_pressedAt; // where the last mouse button went down, in screen coordinates
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::gui

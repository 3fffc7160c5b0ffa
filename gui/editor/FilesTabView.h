#pragma once
// The editor's "Fi&les/Channels" tab: the four input grids srd(0) to srd(3) in their slot colours
// above the new-file channel grid srd(4) (ChannelGridView), one column per channel position in all
// five, so that a channel and the input curves feeding it stand in one column (the grids scroll
// sideways together). Left of each input grid the slot's depth range and its two depth limits
// (Enter snaps a typed depth to the slot's step); left of the channel grid the overall range. A
// LAS file dropped on an input grid loads into its slot, one dropped beside the grids into the
// first free slot; while no slot holds a file the pane says in one line how to load one.
#include "manipulate/Editor.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QComboBox;

namespace corvalet::gui {

class ChannelGridView;
class GridView;

class FilesTabView final : public QWidget {
    Q_OBJECT
public:
    explicit FilesTabView(manipulate::Editor& editor, QWidget* parent = nullptr);

    // srd(index): 0..3 the input grids, 4 the channel grid.
    [[nodiscard]] GridView* grid(int index) const { return m_grids[std::size_t(index)]; }
    [[nodiscard]] ChannelGridView* channels() const { return m_channels; }
    [[nodiscard]] QComboBox* depthBox(int index) const { return m_depthBoxes[std::size_t(index)]; }
    // The pane of the input grids, and the line it shows while no slot holds a file.
    [[nodiscard]] QWidget* inputPane() const { return m_inputPane; }
    [[nodiscard]] QLabel* emptyPaneHint() const { return m_emptyHint; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Scrolls the first curve of a file that has just come into a slot into sight.
    void showNewlyLoadedCurves();
    void layoutGrids();
    void showFirstFileRow();

    manipulate::Editor& m_editor;
    std::array<GridView*, 5> m_grids{};
    std::array<QWidget*, 5> m_sides{};
    // The frame of each input grid, titled with its slot.
    std::array<QWidget*, 4> m_boxes{};
    ChannelGridView* m_channels = nullptr;
    QWidget* m_inputPane = nullptr;
    QLabel* m_emptyHint = nullptr;
    std::vector<QComboBox*> m_depthBoxes;
    std::vector<platform::Connection> m_connections;
    bool m_laying = false;
    // The file each slot held when the page was last laid out.
    std::array<std::string, 4> m_shownFiles{};
};

} // namespace corvalet::gui

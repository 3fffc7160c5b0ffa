#pragma once
// The editor's coverage picture: one band per loaded input in its slot colour, from the input's
// top to its bottom depth, with the lines of both ends drawn across the whole width, against a
// depth scale with ticks and labels (depth grows downwards). It is drawn from the editor's
// CoveragePicture at the size the widget has, so it follows a resize. With no input loaded it is
// a plain page that says where the inputs come from.
#include "manipulate/Editor.h"

#include <QWidget>

#include <vector>

namespace corvalet::gui {

class CoverageView final : public QWidget {
    Q_OBJECT
public:
    explicit CoverageView(manipulate::Editor& editor, QWidget* parent = nullptr);

    // The depths at which the scale is ticked for a range, at a step of 1, 2 or 5 times a power
    // of ten that gives about `wanted` ticks.
    [[nodiscard]] static std::vector<double> tickDepths(double top, double bottom, int wanted);
    // What the picture says while no input is loaded.
    [[nodiscard]] static QString emptyHint();
    [[nodiscard]] QSize sizeHint() const override { return {520, 420}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {240, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    manipulate::Editor& m_editor;
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::gui

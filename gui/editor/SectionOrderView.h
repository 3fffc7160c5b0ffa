#pragma once
// The section-order grid ord of the editor's "New File &Properties" tab: one column per section of
// the new file in the order they are written, its title line and whether it is included. A header
// cell dragged left or right reorders the sections (the ~A column stays last), the title cell
// offers the section's titles, and the row under the mouse says what it is for.
#include "manipulate/Editor.h"

#include <QWidget>

namespace corvalet::gui {

class GridView;

class SectionOrderView final : public QWidget {
    Q_OBJECT
public:
    explicit SectionOrderView(manipulate::Editor& editor, QWidget* parent = nullptr);
    ~SectionOrderView() override;
    SectionOrderView(const SectionOrderView&) = delete;
    SectionOrderView& operator=(const SectionOrderView&) = delete;

    // Re-reads the grid (safe at any time).
    void refresh();
    [[nodiscard]] GridView* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void fitHeight();

    GridView* m_grid;
};

} // namespace corvalet::gui

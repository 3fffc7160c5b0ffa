#pragma once
// The editor's "&Make LAS From..." tab: the conversion grid grd (header rows Name, Unit and Use?
// edited in place above the samples), "&File" with its delimiter options and "&ClipBoard" to fill
// it, the channel-count box, and the header template box with its "..." chooser. Process! writes
// the grid as a LAS file while this tab is shown.
#include "manipulate/Editor.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace corvalet::gui {

class GridView;

class ConversionTabView final : public QWidget {
    Q_OBJECT
public:
    explicit ConversionTabView(manipulate::Editor& editor, QWidget* parent = nullptr);

    // Re-reads the grid and the boxes (safe at any time).
    void refresh();

    [[nodiscard]] GridView* grid() const { return m_grid; }
    [[nodiscard]] QPushButton* fileButton() const { return m_file; }
    [[nodiscard]] QPushButton* clipboardButton() const { return m_clipboard; }
    [[nodiscard]] QToolButton* templateButton() const { return m_template; }
    [[nodiscard]] QLineEdit* channelCount() const { return m_channels; }
    [[nodiscard]] QLineEdit* templateBox() const { return m_templateBox; }
    [[nodiscard]] QRadioButton* delimiterOption(int index) const { return m_delimiters[std::size_t(index)]; }

private:
    void showHint();

    manipulate::Editor& m_editor;
    GridView* m_grid;
    QPushButton* m_file;
    QPushButton* m_clipboard;
    QToolButton* m_template;
    QLineEdit* m_channels;
    QLineEdit* m_templateBox;
    QLabel* m_hint;
    std::vector<QRadioButton*> m_delimiters;
};

} // namespace corvalet::gui

#pragma once
// The editor's "&Make LAS From..." tab: the conversion grid grd (header rows Name, Unit and Use?
// edited in place above the samples), "&File" with its delimiter options and "&ClipBoard" to fill
// it, the channel-count box, the row commands (add and delete rows, "Data Starts Here", sort; also
// the grid's right-button menu), and the header template box with its "..." chooser. Process!
// writes the grid as a LAS file while this tab is shown.
#include "manipulate/Editor.h"

#include "platform/Signal.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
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
    // The row commands, by manipulate::grdButton.
    [[nodiscard]] QPushButton* rowButton(int index) const { return m_rowButtons[std::size_t(index)]; }
    // The grid's menu while it is shown (or the last one shown); null before the first.
    [[nodiscard]] QMenu* rowMenu() const { return m_rowMenu; }

private:
    void showHint();
    void showRowMenu();
    void showCurrentCell();

    manipulate::Editor& m_editor;
    GridView* m_grid;
    QPushButton* m_file;
    QPushButton* m_clipboard;
    QToolButton* m_template;
    QLineEdit* m_channels;
    QLineEdit* m_templateBox;
    QLabel* m_hint;
    std::vector<QRadioButton*> m_delimiters;
    std::vector<QPushButton*> m_rowButtons;
    QMenu* m_rowMenu = nullptr;
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::gui

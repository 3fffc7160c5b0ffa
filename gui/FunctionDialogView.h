#pragma once
// The Qt face of the curve-function dialog: the function list, the input curve and the new name
// above the six parameter pages, "&Ok" and "&Cancel" below. Each box's prompt is a label that
// follows the box's Tag; keys and pasted text pass the box's key filter; the Math formula shows
// its exponent raised; the count-rate tool lists use a fixed-pitch font so that the casing rows
// stand under their header.
#include "functions/FunctionDialog.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace corvalet::gui {

class FunctionDialogView final : public QWidget {
    Q_OBJECT
public:
    explicit FunctionDialogView(functions::FunctionDialog& model, QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* functionList() const { return m_funLst; }
    [[nodiscard]] QComboBox* inputCurve() const { return m_fNamT; }
    [[nodiscard]] QComboBox* newName() const { return m_conTL; }
    [[nodiscard]] QTabWidget* pages() const { return m_tabs; }
    [[nodiscard]] QLabel* formula() const { return m_formula; }
    // but(1) "&Ok", but(0) "&Cancel".
    [[nodiscard]] QPushButton* button(int index) const { return m_buttons[std::size_t(index)]; }

private:
    QWidget* matrixPage();
    QWidget* valuePage();
    QWidget* generalPage();
    QWidget* neutronPage();
    QWidget* averagePage();
    QWidget* scalePage();
    void refreshFormula();

    functions::FunctionDialog& m_model;
    QComboBox* m_funLst;
    QComboBox* m_fNamT;
    QComboBox* m_conTL;
    QTabWidget* m_tabs;
    QLabel* m_formula = nullptr;
    std::array<QPushButton*, 2> m_buttons{};
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::gui

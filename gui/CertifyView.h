#pragma once
// The Qt face of the batch checking window "Corvalet Certify": the check options (the radios
// "Standard Checks" / "Do WRAP Checks", the boxes "Attempt Repair" and "Save Log Files"), the
// results grid under its caption with each grade cell green or red, and the checker's full
// result of the file clicked in a fixed-pitch box coloured by its grade.
#include "reports/Certify.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace corvalet::gui {

class GridView;

class CertifyView final : public QWidget {
    Q_OBJECT
public:
    explicit CertifyView(reports::Certify& certify, QWidget* parent = nullptr);

    [[nodiscard]] GridView* grid() const { return m_grid; }
    [[nodiscard]] QPlainTextEdit* details() const { return m_details; }
    [[nodiscard]] QLabel* detailsCaption() const { return m_detailsCaption; }
    [[nodiscard]] QRadioButton* option(int index) const { return m_options[std::size_t(index)]; }
    [[nodiscard]] QCheckBox* repair() const { return m_repair; }
    [[nodiscard]] QCheckBox* saveLogs() const { return m_saveLogs; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void refreshCaptions();

    reports::Certify& m_certify;
    GridView* m_grid;
    QLabel* m_gridCaption;
    QLabel* m_emptyHint;
    QPlainTextEdit* m_details;
    QLabel* m_detailsCaption;
    std::vector<QRadioButton*> m_options;
    QCheckBox* m_repair;
    QCheckBox* m_saveLogs;
    QPushButton* m_browse;
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::gui

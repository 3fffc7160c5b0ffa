#pragma once
// The Qt face of the Manipulate/Combine editor "mmm": its seven tabs, each a page over the
// editor's grids and controls: the input and channel grids (FilesTabView), the coverage picture,
// the output settings with the section order and the filter, the ~Well and ~Parameter grids of
// the inputs, the ~Other text, the conversion tab and the TVD tab. The window's hidden
// deferred-load timer keeps time here.
#include "manipulate/Editor.h"

#include <QWidget>

#include <vector>

class QLabel;
class QTabWidget;
class QPlainTextEdit;

namespace corvalet::gui {

class ConversionTabView;
class CoverageView;
class FilesTabView;
class GridView;
class SectionOrderView;
class TvdTabView;

class EditorView final : public QWidget {
    Q_OBJECT
public:
    explicit EditorView(manipulate::Editor& editor, QWidget* parent = nullptr);

    [[nodiscard]] QTabWidget* tabs() const { return m_tabs; }
    [[nodiscard]] FilesTabView* files() const { return m_files; }
    [[nodiscard]] CoverageView* coverage() const { return m_coverage; }
    [[nodiscard]] GridView* settingsGrid() const { return m_prd; }
    [[nodiscard]] GridView* filterGrid() const { return m_frd; }
    [[nodiscard]] GridView* wellGrid() const { return m_wrd; }
    // The heading of the ~Well grid (the file its rows are) and the line under it (what the new
    // file's ~Well section is written from).
    [[nodiscard]] QLabel* wellCaption() const { return m_wellCaption; }
    [[nodiscard]] QLabel* wellNote() const { return m_wellNote; }
    [[nodiscard]] GridView* parameterGrid(int slot) const { return m_parg[std::size_t(slot)]; }
    [[nodiscard]] QPlainTextEdit* otherText() const { return m_other; }

private:
    QWidget* visualizationPage();
    QWidget* propertiesPage();
    QWidget* parametersPage();
    QWidget* wellBox(QWidget* parent);

    manipulate::Editor& m_editor;
    QTabWidget* m_tabs;
    FilesTabView* m_files = nullptr;
    CoverageView* m_coverage = nullptr;
    GridView* m_prd = nullptr;
    GridView* m_frd = nullptr;
    GridView* m_wrd = nullptr;
    QLabel* m_wellCaption = nullptr;
    QLabel* m_wellNote = nullptr;
    std::vector<GridView*> m_parg;
    QPlainTextEdit* m_other = nullptr;
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::gui

/*
 * Builds the editor window's seven tabs in order: the files tab, the coverage picture with its
 * legend, the output settings with section order and filter, the ~Well and ~Parameter grids, the
 * ~Other text, the conversion tab and the TVD tab. Widgets are tied to the editor's controls
 * through binder objects. Each page that depends on which slots hold files keeps a refresh lambda
 * connected to editor signals, and m_connections holds those connections for the view's lifetime.
 * Tabs are added untitled, and the tab widget as a whole is then bound to the editor's tab
 * control.
 */
#include "gui/editor/EditorView.h"

#include "gui/ControlBinders.h"
#include "gui/GridView.h"
#include "gui/TextAreaBinder.h"
#include "gui/TextCodec.h"
#include "gui/editor/ConversionTabView.h"
#include "gui/editor/CoverageView.h"
#include "gui/editor/FilesTabView.h"
#include "gui/editor/SectionOrderView.h"
#include "gui/editor/TvdTabView.h"
#include "manipulate/SettingsGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvalet::gui {

namespace {

// Decodes the slot's stored colour with red in the low byte, then green, then blue.
QColor slotColor(const core::AppState& state, int slot)
{
    const auto c = std::uint32_t(state.fileColors[std::size_t(slot)]);
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

// A caption above a widget.
QWidget* captioned(const QString& caption, QWidget* widget, QWidget* parent)
{
    // The caption label goes in first and the widget second with stretch 1, so the widget takes
    // all spare height; wellBox relies on the caption sitting at index 0 of this layout.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, box);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    layout->addWidget(widget, 1);
    return box;
}

} // namespace

EditorView::EditorView(manipulate::Editor& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("mmm"));
    m_files = new FilesTabView(editor, m_tabs);
    m_tabs->addTab(m_files, QString());
    m_tabs->addTab(visualizationPage(), QString());
    m_tabs->addTab(propertiesPage(), QString());
    m_tabs->addTab(parametersPage(), QString());

    m_other = new QPlainTextEdit(m_tabs);
    m_other->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_other->setPlaceholderText(QStringLiteral("The ~Other section of the file loaded last shows here (that file has "
                                               "none, or no file is loaded). What stands here is written as the new "
                                               "file's ~Other section."));
    new TextAreaBinder(m_other, editor.otherSectionText(), true);
    m_tabs->addTab(captioned(QStringLiteral("~Other section of the new file"), m_other, m_tabs), QString());
    m_tabs->addTab(new ConversionTabView(editor, m_tabs), QString());
    m_tabs->addTab(new TvdTabView(editor, m_tabs), QString());
    new TabBinder(m_tabs, editor.tabb());
    // The deferred load after the window opened.
    new TimerBinder(this, editor.deferredLoadTimer());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabs);
    resize(1000, 700);
}

QWidget* EditorView::visualizationPage()
{
    auto* page = new QWidget(m_tabs);
    m_coverage = new CoverageView(m_editor, page);
    auto* legend = new QVBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("All files from / to"), page));
    // Depth labels 8 and 9 hold the range over all files; the per-slot labels 0 to 7 are 2 × slot
    // plus 0 or 1, as on the Files tab.
    for (int j = 8; j < 10; ++j) {
        auto* label = new QLabel(page);
        new LabelBinder(label, m_editor.depthLabel(j));
        legend->addWidget(label);
    }
    legend->addSpacing(12);
    // One entry per slot in its colour, with its file while one is loaded.
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        auto* entry = new QLabel(page);
        entry->setAutoFillBackground(true);
        QPalette palette = entry->palette();
        palette.setColor(QPalette::Window, slotColor(m_editor.state(), k));
        palette.setColor(QPalette::WindowText, Qt::black);
        entry->setPalette(palette);
        entry->setMargin(3);
        entry->setMaximumWidth(260);
        // Re-run on every coverage redraw: the entry hides while its slot is unused, and otherwise
        // shows the file's name with the full path as its tooltip.
        const auto refresh = [this, entry, k] {
            const std::string& path = m_editor.state().fileInfo[std::size_t(k)].filePath;
            entry->setVisible(manipulate::slotUsed(m_editor.state(), k));
            entry->setText(
                QStringLiteral("File %1: %2").arg(k + 1).arg(fromBytes(path.substr(path.find_last_of("/\\") + 1))));
            entry->setToolTip(fromBytes(path));
        };
        m_connections.push_back(m_editor.coverageArea().redrawRequested.connect(refresh));
        refresh();
        legend->addWidget(entry);
    }
    legend->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_coverage, 1);
    layout->addLayout(legend);
    return page;
}

QWidget* EditorView::propertiesPage()
{
    auto* page = new QWidget(m_tabs);
    m_prd = new GridView(m_editor.settingsGrid(), page);
    m_prd->setObjectName(QStringLiteral("prd"));
    m_frd = new GridView(m_editor.filterGrid(), page);
    m_frd->setObjectName(QStringLiteral("frd"));
    m_frd->setMaximumHeight(m_frd->fontMetrics().lineSpacing() * 6);

    auto* filterBox = new QGroupBox(QStringLiteral("Filter"), page);
    filterBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* filterLayout = new QVBoxLayout(filterBox);
    filterLayout->addWidget(m_frd);
    auto* buttons = new QHBoxLayout;
    // The filter's two buttons, bound to the editor's filBut(0) and filBut(1).
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(filterBox);
        new ButtonBinder(button, m_editor.filBut(i));
        buttons->addWidget(button);
    }
    buttons->addStretch();
    filterLayout->addLayout(buttons);

    auto* right = new QWidget(page);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new SectionOrderView(m_editor, right));
    rightLayout->addWidget(filterBox);
    rightLayout->addStretch();

    auto* splitter = new QSplitter(Qt::Horizontal, page);
    splitter->addWidget(captioned(QStringLiteral("New file settings"), m_prd, splitter));
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // The filter grid shows all its columns: the panel is as wide as they are.
    const auto fitFilter = [this, right] {
        // Both frame sides, 40 pixels of spare room and every column: three columns of 60 in a
        // grid with a 1-pixel frame give a minimum of 222.
        int width = 2 * m_frd->frameWidth() + 40;
        for (int c = 0; c < m_frd->model()->columnCount(); ++c)
            width += m_frd->columnWidth(c);
        right->setMinimumWidth(width);
    };
    // Re-fitted whenever the filter grid changes, so added or widened columns widen the panel.
    m_connections.push_back(m_editor.filterGrid().changed.connect(fitFilter));
    fitFilter();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(splitter);
    return page;
}

QWidget* EditorView::wellBox(QWidget* parent)
{
    // The grid holds the ~Well items of File 1; the new file copies those of its Header File
    // unless a filter is applied while processing, when these rows are written. The heading says
    // which file the rows are, the line under it what the new file takes.
    QWidget* box = captioned(QString(), m_wrd, parent);
    // Takes the caption label that captioned() made; its text is filled in by refresh.
    m_wellCaption = box->findChild<QLabel*>();
    m_wellCaption->setObjectName(QStringLiteral("wellCaption"));
    m_wellNote = new QLabel(box);
    m_wellNote->setObjectName(QStringLiteral("wellNote"));
    m_wellNote->setWordWrap(true);
    // Index 1 puts the note between the caption at 0 and the grid.
    static_cast<QVBoxLayout*>(box->layout())->insertWidget(1, m_wellNote);
    const auto fileName = [](const std::string& path) { return fromBytes(path.substr(path.find_last_of("/\\") + 1)); };
    const auto refresh = [this, fileName] {
        const core::AppState& state = m_editor.state();
        const std::string& first = state.fileInfo[0].filePath;
        m_wellCaption->setText(!manipulate::slotUsed(state, 0)
                                   ? QStringLiteral("~Well section of File 1 (no file loaded)")
                                   : QStringLiteral("~Well section of File 1: %1").arg(fileName(first)));
        // headerSourceSlot gives the slot named by the Header File setting; only a non-negative
        // slot gets the copy note.
        const int header = manipulate::headerSourceSlot(
            state, m_editor.settingsGrid().text(manipulate::prdRow::HeaderFile, manipulate::kPrdSettingCol));
        // With no filter due and no header slot the note stays empty, and the label is hidden.
        QString note;
        if (m_editor.filterDueOnLoad())
            note = QStringLiteral("A filter is applied while processing: the new file's ~Well section is written "
                                  "from these rows.");
        else if (header >= 0)
            note = QStringLiteral("The new file copies the ~Well section of its Header File, File %1: %2, with its "
                                  "own STRT, STOP, STEP and NULL. These rows are written instead while a filter is "
                                  "applied during processing.")
                       .arg(header + 1)
                       .arg(fileName(state.fileInfo[std::size_t(header)].filePath));
        m_wellNote->setText(note);
        m_wellNote->setVisible(!note.isEmpty());
    };
    // The heading and note follow the loaded files, the Header File setting and the filter, so
    // refresh runs on a change to any of the well grid's structure, either grid's cells or the
    // coverage picture.
    m_connections.push_back(m_editor.wellGrid().structureChanged.connect(refresh));
    m_connections.push_back(m_editor.settingsGrid().cellsChanged.connect([refresh](int, int, int, int) { refresh(); }));
    m_connections.push_back(m_editor.filterGrid().cellsChanged.connect([refresh](int, int, int, int) { refresh(); }));
    m_connections.push_back(m_editor.coverageArea().redrawRequested.connect(refresh));
    refresh();
    return box;
}

QWidget* EditorView::parametersPage()
{
    auto* page = new QWidget(m_tabs);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    // The ~Well grid must exist before wellBox runs, because wellBox wraps m_wrd in its captioned
    // box.
    m_wrd = new GridView(m_editor.wellGrid(), splitter);
    m_wrd->setObjectName(QStringLiteral("wrd"));
    splitter->addWidget(wellBox(splitter));
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        auto* grid = new GridView(m_editor.parameterGrid(k), splitter);
        grid->setObjectName(QStringLiteral("parg%1").arg(k));
        auto* box = captioned(QStringLiteral("~Parameter section of File %1").arg(k + 1), grid, splitter);
        // A free slot's grid is hidden by the editor; its caption goes with it.
        const auto follow = [box, k, this] {
            // A caption shows only while the editor shows that grid and the slot holds a file.
            box->setVisible(m_editor.parameterGrid(k).visible() && manipulate::slotUsed(m_editor.state(), k));
        };
        // Every load ends with the coverage picture, after the slot's records are in place.
        m_connections.push_back(m_editor.parameterGrid(k).changed.connect(follow));
        m_connections.push_back(m_editor.coverageArea().redrawRequested.connect(follow));
        follow();
        splitter->addWidget(box);
        // Kept in slot order, which parameterGrid(slot) indexes.
        m_parg.push_back(grid);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(splitter);
    return page;
}

} // namespace corvalet::gui

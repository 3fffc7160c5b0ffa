#include "gui/LibraryEditorView.h"

#include "gui/ActionBinder.h"
#include "gui/BindingSupport.h"
#include "gui/ControlBinders.h"
#include "gui/GridView.h"
#include "gui/QtWindowHost.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvalet::gui {

namespace {

// Rows a grid shows without scrolling when the window opens at its layout's size.
constexpr int kRowsShown = 10;
// The widest a grid asks to be, in characters: a grid of longer rows scrolls sideways.
constexpr int kMostCharacters = 100;

// The least room a grid takes in the layout: every column side by side (up to a long line of
// text) and a few rows, in the font in use, so that the window opens showing its grids' columns
// whole.
void fitColumns(GridView* view)
{
    int width = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (view->verticalHeader()->isVisible())
        width += view->verticalHeader()->sizeHint().width();
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            width += view->columnWidth(c);
    // The grid line after the last column.
    if (view->showGrid())
        width += 1;
    width = std::min(width, kMostCharacters * view->fontMetrics().averageCharWidth());
    const int height = 2 * view->frameWidth() + view->horizontalHeader()->sizeHint().height() +
                       kRowsShown * view->verticalHeader()->defaultSectionSize();
    view->setMinimumSize(width, height);
}

// A caption that follows the grid's tag, the grid, and the grid's buttons.
QWidget* gridBlock(QWidget* parent, platform::Grid& grid, std::vector<platform::Button*> buttons,
                   std::vector<platform::Connection>& connections)
{
    auto* block = new QWidget(parent);
    auto* caption = new QLabel(block);
    auto* view = new GridView(grid, block);
    view->setObjectName(toQt(grid.name()));
    auto refresh = [caption, block, &grid] {
        caption->setText(toQt(grid.tag()));
        block->setVisible(grid.visible());
    };
    connections.push_back(grid.changed.connect(refresh));
    refresh();
    auto* layout = new QVBoxLayout(block);
    layout->addWidget(caption);
    layout->addWidget(view, 1);
    auto* row = new QHBoxLayout;
    for (platform::Button* b : buttons) {
        auto* button = new QPushButton(block);
        button->setObjectName(toQt(b->name() + "_" + std::to_string(b->index())));
        new ButtonBinder(button, *b);
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);
    return block;
}

// A grid block with a hint under it while the grid holds no data row: what the page shows and
// where that comes from.
QWidget* hintedBlock(QWidget* parent, platform::Grid& grid, std::vector<platform::Button*> buttons,
                     const QString& objectName, const QString& text, std::vector<platform::Connection>& connections)
{
    QWidget* block = gridBlock(parent, grid, std::move(buttons), connections);
    auto* hint = new QLabel(text, block);
    hint->setObjectName(objectName);
    hint->setWordWrap(true);
    block->layout()->addWidget(hint);
    auto refresh = [hint, &grid] { hint->setVisible(grid.rows() <= grid.fixedRows()); };
    connections.push_back(grid.changed.connect(refresh));
    refresh();
    return block;
}

// A menu entry for one of the window's menu items.
QAction* entry(QMenu* menu, platform::Button& item)
{
    auto* action = menu->addAction(QString());
    action->setObjectName(toQt(item.name() + "_" + std::to_string(item.index())));
    new ActionBinder(action, item);
    return action;
}

QWidget* page(QWidget* parent, std::vector<QWidget*> blocks)
{
    auto* p = new QWidget(parent);
    auto* layout = new QHBoxLayout(p);
    for (QWidget* b : blocks) {
        b->setParent(p);
        layout->addWidget(b, 1);
    }
    return p;
}

} // namespace

LibraryEditorView::LibraryEditorView(functions::LibraryEditor& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("curvLib"));
    auto* tabs = new QTabWidget(this);
    auto& c = m_connections;
    tabs->addTab(page(tabs, {gridBlock(this, model.lrd, {&model.but[0], &model.but[1]}, c),
                             gridBlock(this, model.crd, {&model.but[3], &model.but[4]}, c)}),
                 QString());
    tabs->addTab(page(tabs, {gridBlock(this, model.ugd, {&model.but[5], &model.but[6]}, c),
                             gridBlock(this, model.urd, {&model.but[7], &model.but[8]}, c)}),
                 QString());
    tabs->addTab(page(tabs, {hintedBlock(this, model.ard, {&model.but[2]}, QStringLiteral("addFromHint"),
                                         QStringLiteral("File \u25B8 Open LAS or File \u25B8 Add from Current lists "
                                                        "the channels of a LAS file here. Choose a group for each "
                                                        "channel the library does not know (red), then press Add "
                                                        "to Library Now!"),
                                         c)}),
                 QString());
    tabs->addTab(page(tabs, {hintedBlock(this, model.lsrd, {}, QStringLiteral("listingsHint"),
                                         QStringLiteral("No mnemonic listing is shown here. The curve library's own "
                                                        "mnemonics are on the Channels page; the Mnemonic Listings "
                                                        "menu opens a logging company's listing page where its "
                                                        "address is known, and is greyed otherwise."),
                                         c)}),
                 QString());
    new TabBinder(tabs, model.tabb);
    // The window is as wide as the columns of its grids need: the groups, and the members of the
    // chosen group once they show (the window grows then).
    for (const platform::Grid* grid : {&model.lrd, &model.crd, &model.ugd, &model.urd}) {
        auto* view = findChild<GridView*>(toQt(grid->name()));
        const auto fit = [view] { fitColumns(view); };
        connect(view->gridModel(), &GridTableModel::geometryChanged, view, fit);
        connect(view->gridModel(), &GridTableModel::structureReset, view, fit);
        fit();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    buildMenus();
}

void LibraryEditorView::buildMenus()
{
    m_fileMenu = new QMenu(QStringLiteral("&File"), this);
    m_fileMenu->setObjectName(QStringLiteral("file_M"));
    entry(m_fileMenu, m_model.fileOpen);
    entry(m_fileMenu, m_model.fileAddCurrent);
    m_fileMenu->addSeparator();
    entry(m_fileMenu, m_model.fileExit);
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { m_model.fileMenuOpened(); });

    m_editMenu = new QMenu(QStringLiteral("&Edit"), this);
    m_editMenu->setObjectName(QStringLiteral("editM"));
    for (platform::Button& item : m_model.editClip)
        entry(m_editMenu, item);
    m_editMenu->addSeparator();
    entry(m_editMenu, m_model.editAddGroup);
    entry(m_editMenu, m_model.editDeleteGroup);
    m_connections.push_back(m_model.popupEditMenu.connect([this] { m_editMenu->popup(QCursor::pos()); }));

    m_listingsMenu = new QMenu(QStringLiteral("Mnemonic Listings"), this);
    m_listingsMenu->setObjectName(QStringLiteral("mnemM"));
    for (platform::Button& item : m_model.mnem)
        entry(m_listingsMenu, item);
}

void LibraryEditorView::registerWith(QtWindowHost& host, functions::LibraryEditor& model)
{
    host.registerView(model, [&model] { return new LibraryEditorView(model); });
}

} // namespace corvalet::gui

#include "gui/editor/FilesTabView.h"

#include "gui/ControlBinders.h"
#include "gui/GridView.h"
#include "gui/TextCodec.h"
#include "gui/editor/ChannelGridView.h"
#include "manipulate/ChannelGrid.h"

#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace corvalet::gui {

namespace {

constexpr int kSideWidth = 150;
// The gap between a side panel and its grid, the same in every row so that the columns line up.
constexpr int kSideGap = 6;

QLabel* smallLabel(QWidget* parent, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setMargin(1);
    return label;
}

// The slot's depth range and its two depth limits, left of its input grid.
QWidget* slotSide(manipulate::Editor& editor, int slot, QWidget* parent, std::vector<QComboBox*>& boxes,
                  QObject* keyFilter)
{
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(smallLabel(side, QStringLiteral("File %1: from / to").arg(slot + 1)));
    for (int j = 0; j < 2; ++j) {
        auto* label = smallLabel(side);
        new LabelBinder(label, editor.depthLabel(2 * slot + j));
        layout->addWidget(label);
    }
    layout->addWidget(smallLabel(side, QStringLiteral("Depth limits")));
    for (int j = 0; j < 2; ++j) {
        auto* box = new QComboBox(side);
        box->setEditable(true);
        new ComboBoxBinder(box, editor.depthLimitBox(2 * slot + j));
        box->lineEdit()->installEventFilter(keyFilter);
        box->lineEdit()->setProperty("depthBox", 2 * slot + j);
        layout->addWidget(box);
        boxes.push_back(box);
    }
    layout->addStretch();
    return side;
}

} // namespace

FilesTabView::FilesTabView(manipulate::Editor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    // The input grids above, in a pane that scrolls when four files stand in it; the channel grid
    // below; the user moves the line between them.
    auto* inputs = new QWidget;
    auto* layout = new QVBoxLayout(inputs);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // While no slot holds a file the pane says how to load one, and takes a file dropped on it.
    m_emptyHint = new QLabel(tr("No file loaded: use Open LAS, the \"...\" button of a File row below, or drop a "
                                "LAS file here."),
                             inputs);
    m_emptyHint->setObjectName(QStringLiteral("emptyPaneHint"));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true); // one line wherever there is room for it, never cut
    m_emptyHint->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_emptyHint);
    for (int k = 0; k < 4; ++k) {
        auto* row = new QHBoxLayout;
        row->setSpacing(kSideGap);
        QWidget* side = slotSide(editor, k, this, m_depthBoxes, this);
        side->setFixedWidth(kSideWidth);
        auto* grid = new GridView(editor.srd(k), this);
        grid->setObjectName(QStringLiteral("srd%1").arg(k));
        grid->viewport()->setAcceptDrops(true);
        grid->viewport()->installEventFilter(this);
        grid->viewport()->setProperty("slotGrid", k);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // In a frame like the channel grid's, so that the columns of both start at one place.
        auto* box = new QGroupBox(QStringLiteral("File %1").arg(k + 1), this);
        auto* boxLayout = new QVBoxLayout(box);
        // The sides keep the frame's own margins, which the channel grid's frame has too.
        const QMargins margins = boxLayout->contentsMargins();
        boxLayout->setContentsMargins(margins.left(), 2, margins.right(), 2);
        boxLayout->addWidget(grid);
        m_grids[std::size_t(k)] = grid;
        m_sides[std::size_t(k)] = side;
        m_boxes[std::size_t(k)] = box;
        row->addWidget(side);
        row->addWidget(box, 1);
        layout->addLayout(row);
    }
    layout->addStretch();
    auto* inputPane = new QScrollArea(this);
    inputPane->setObjectName(QStringLiteral("inputPane"));
    inputPane->setFrameShape(QFrame::NoFrame);
    inputPane->setWidgetResizable(true);
    inputPane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputPane->setWidget(inputs);
    inputPane->viewport()->setAcceptDrops(true);
    inputPane->viewport()->installEventFilter(this);
    inputPane->viewport()->setProperty("inputPane", true);
    m_inputPane = inputPane;

    auto* side = new QWidget(this);
    side->setFixedWidth(kSideWidth);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(smallLabel(side, QStringLiteral("All files: from / to")));
    for (int j = 8; j < 10; ++j) {
        auto* label = smallLabel(side);
        new LabelBinder(label, editor.depthLabel(j));
        sideLayout->addWidget(label);
    }
    sideLayout->addStretch();
    m_channels = new ChannelGridView(editor, this);
    m_grids[4] = m_channels->grid();
    m_sides[4] = side;
    auto* channelPane = new QWidget(this);
    auto* row = new QHBoxLayout(channelPane);
    row->setSpacing(kSideGap);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(side);
    row->addWidget(m_channels, 1);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(inputPane);
    splitter->addWidget(channelPane);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* page = new QVBoxLayout(this);
    page->addWidget(splitter);

    for (int k = 0; k < 5; ++k) {
        m_connections.push_back(editor.srd(k).changed.connect([this] { layoutGrids(); }));
        connect(m_grids[std::size_t(k)]->gridModel(), &GridTableModel::structureReset, this,
                &FilesTabView::layoutGrids);
        connect(m_grids[std::size_t(k)]->gridModel(), &GridTableModel::geometryChanged, this,
                &FilesTabView::layoutGrids);
    }
    // The input grids scroll sideways with the channel grid, whose scroll bar serves all five, and
    // a column the user widens there widens in the input grids too.
    // They scroll by pixels: a step of one column would move grids whose columns differ (the
    // channel grid's first column is its label column, the input grids' labels are their headers)
    // by different widths.
    GridView* channels = m_grids[4];
    for (GridView* grid : m_grids)
        grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int k = 0; k < 4; ++k) {
        GridView* input = m_grids[std::size_t(k)];
        // An input grid with fewer or narrower columns scrolls as far as the channel grid.
        const auto follow = [channels, input] {
            input->setLeastScrollExtent(channels->horizontalScrollBar()->maximum());
            input->horizontalScrollBar()->setValue(channels->horizontalScrollBar()->value());
        };
        connect(channels->horizontalScrollBar(), &QScrollBar::rangeChanged, input, follow);
        connect(channels->horizontalScrollBar(), &QScrollBar::valueChanged, input, follow);
    }
    connect(channels->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // Channel column c stands over column c of the input grids, whose label column is their
        // header: the label column itself is laid out with the grids.
        if (column < 1)
            return;
        for (int k = 0; k < 4; ++k) {
            GridView* grid = m_grids[std::size_t(k)];
            grid->setColumnWidth(column - grid->gridModel()->colOffset(), width);
        }
    });
    // However the page is sized, the File row that the empty pane's hint points at stays in sight.
    connect(channels->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_emptyHint->isVisibleTo(this))
            showFirstFileRow();
    });
    layoutGrids();
}

void FilesTabView::showFirstFileRow()
{
    // The hint points at the File rows of the channel grid: with no file loaded the first of them
    // is in sight, not below the grid's empty channel rows.
    GridView* channels = m_grids[4];
    channels->scrollTo(channels->model()->index(channels->gridModel()->viewRow(manipulate::srdRow::curve(0)), 0));
}

void FilesTabView::layoutGrids()
{
    if (m_laying)
        return;
    m_laying = true;
    // Deferred: the grids refresh themselves on the same notice first.
    QTimer::singleShot(0, this, [this] {
        m_laying = false;
        GridView* channels = m_grids[4];
        // A column stands for one channel position in all five grids, so each is as wide as the
        // widest of them; the label column of the channel grid is as wide as the label headers
        // of the input grids.
        int labelWidth = std::max(channels->columnWidth(0), m_channels->labelColumnWidth());
        for (int k = 0; k < 4; ++k)
            labelWidth = std::max(labelWidth, m_grids[std::size_t(k)]->verticalHeader()->sizeHint().width());
        channels->setColumnWidth(0, labelWidth);
        for (int c = 1; c < m_editor.srd(4).cols(); ++c) {
            int width = channels->columnWidth(c);
            // An input grid's column may have just been made as wide as the channel's by the
            // channel grid's own resize: the width its texts need is the grid model's.
            for (int k = 0; k < 4; ++k) {
                const GridView* grid = m_grids[std::size_t(k)];
                if (c < m_editor.srd(k).cols() && grid->isVisibleTo(this))
                    width = std::max({width, grid->columnWidth(c - 1), grid->toPixels(m_editor.srd(k).colWidth(c))});
            }
            channels->setColumnWidth(c, width);
        }
        bool anyUsed = false;
        for (int k = 0; k < 4; ++k) {
            GridView* grid = m_grids[std::size_t(k)];
            const bool used = m_editor.srd(k).visible() && manipulate::slotUsed(m_editor.state(), k);
            anyUsed = anyUsed || used;
            grid->setVisible(used);
            m_sides[std::size_t(k)]->setVisible(used);
            m_boxes[std::size_t(k)]->setVisible(used);
            grid->setCaptionColumnWidth(labelWidth);
            for (int c = 1; c < m_editor.srd(k).cols() && c < m_editor.srd(4).cols(); ++c)
                grid->setColumnWidth(c - grid->gridModel()->colOffset(), channels->columnWidth(c));
            int height = grid->horizontalHeader()->height() + 2 * grid->frameWidth();
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (!grid->isRowHidden(r))
                    height += grid->rowHeight(r);
            grid->setFixedHeight(height);
            grid->horizontalScrollBar()->setValue(channels->horizontalScrollBar()->value());
        }
        m_emptyHint->setVisible(!anyUsed);
        if (!anyUsed)
            showFirstFileRow();
        showNewlyLoadedCurves();
    });
}

void FilesTabView::showNewlyLoadedCurves()
{
    // A file just loaded into a slot has its curves in the channel columns the grid gives it,
    // right of the other files' curves: the first of them comes into sight, or a file of many
    // curves would show as a row of empty cells.
    int column = -1;
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        const std::string& path = m_editor.state().fileInfo[std::size_t(k)].filePath;
        if (path == m_shownFiles[std::size_t(k)])
            continue;
        m_shownFiles[std::size_t(k)] = path;
        if (path.empty())
            continue;
        const platform::Grid& srd4 = m_editor.srd(4);
        for (int c = 1; c < srd4.cols(); ++c)
            if (!srd4.text(manipulate::srdRow::curve(k), c).empty()) {
                column = c;
                break;
            }
    }
    GridView* channels = m_grids[4];
    if (column < 0 || column >= channels->model()->columnCount())
        return;
    // Sideways only: the rows in sight stay.
    const int top = std::max(channels->rowAt(0), 0);
    channels->scrollTo(channels->model()->index(top, channels->gridModel()->viewCol(column)),
                       QAbstractItemView::EnsureVisible);
}

bool FilesTabView::eventFilter(QObject* object, QEvent* event)
{
    const QVariant depthBox = object->property("depthBox");
    if (depthBox.isValid() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_editor.depthLimitBox(depthBox.toInt()).userKeyPress(13);
            return true;
        }
    }
    if (object->property("inputPane").isValid()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls() && m_editor.lowestFreeSlot() >= 0)
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            std::vector<std::string> paths;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    paths.push_back(toPath(url.toLocalFile()));
            // Beside the grids a file goes to the first slot without one.
            const int slot = m_editor.lowestFreeSlot();
            if (!paths.empty() && slot >= 0) {
                m_editor.srdOLEDragDrop(slot, -1, paths);
                drop->acceptProposedAction();
            }
            return true;
        }
    }
    const QVariant slotGrid = object->property("slotGrid");
    if (slotGrid.isValid() && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
    }
    if (slotGrid.isValid() && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> paths;
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths.push_back(toPath(url.toLocalFile()));
        if (!paths.empty()) {
            // A file dropped on an input grid takes that grid's slot.
            m_editor.srdOLEDragDrop(slotGrid.toInt(), -1, paths);
            drop->acceptProposedAction();
        }
        return true;
    }
    return QWidget::eventFilter(object, event);
}

} // namespace corvalet::gui

#include "gui/editor/FilesTabView.h"

#include "gui/ControlBinders.h"
#include "gui/GridView.h"
#include "gui/TextCodec.h"
#include "manipulate/ChannelGrid.h"

#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace corvalet::gui {

namespace {

constexpr int kSideWidth = 150;

QLabel* smallLabel(QWidget* parent, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setMargin(1);
    return label;
}

} // namespace

FilesTabView::FilesTabView(manipulate::Editor& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor),
      m_hint(new QLabel(QStringLiteral("No file loaded: load a LAS file into a slot with the \"...\" button of its "
                                       "\"File\" row below, or drop one from the desktop onto the grids."),
                        this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);
    for (int k = 0; k < 5; ++k) {
        auto* row = new QHBoxLayout;
        auto* side = new QWidget(this);
        side->setFixedWidth(kSideWidth);
        auto* sideLayout = new QVBoxLayout(side);
        sideLayout->setContentsMargins(0, 0, 0, 0);
        sideLayout->setSpacing(1);
        if (k < 4) {
            sideLayout->addWidget(smallLabel(side, QStringLiteral("File %1: from / to").arg(k + 1)));
            for (int j = 0; j < 2; ++j) {
                auto* label = smallLabel(side);
                new LabelBinder(label, editor.dLab(2 * k + j));
                sideLayout->addWidget(label);
            }
            sideLayout->addWidget(smallLabel(side, QStringLiteral("Depth limits")));
            for (int j = 0; j < 2; ++j) {
                auto* box = new QComboBox(side);
                box->setEditable(true);
                new ComboBoxBinder(box, editor.fsL(2 * k + j));
                box->lineEdit()->installEventFilter(this);
                box->lineEdit()->setProperty("depthBox", 2 * k + j);
                sideLayout->addWidget(box);
                m_depthBoxes.push_back(box);
            }
        } else {
            sideLayout->addWidget(smallLabel(side, QStringLiteral("New file channels")));
            sideLayout->addWidget(smallLabel(side, QStringLiteral("All files: from / to")));
            for (int j = 8; j < 10; ++j) {
                auto* label = smallLabel(side);
                new LabelBinder(label, editor.dLab(j));
                sideLayout->addWidget(label);
            }
        }
        sideLayout->addStretch();
        auto* grid = new GridView(editor.srd(k), this);
        grid->setObjectName(QStringLiteral("srd%1").arg(k));
        grid->viewport()->setAcceptDrops(true);
        grid->viewport()->installEventFilter(this);
        grid->viewport()->setProperty("slotGrid", k);
        m_grids[std::size_t(k)] = grid;
        m_sides[std::size_t(k)] = side;
        row->addWidget(side);
        row->addWidget(grid, 1);
        layout->addLayout(row, k == 4 ? 1 : 0);
        m_connections.push_back(editor.srd(k).changed.connect([this] { layoutGrids(); }));
        connect(grid->gridModel(), &GridTableModel::structureReset, this, &FilesTabView::layoutGrids);
        connect(grid->gridModel(), &GridTableModel::geometryChanged, this, &FilesTabView::layoutGrids);
    }
    // A column the user widens in the channel grid widens in the input grids too.
    connect(m_grids[4]->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        for (int k = 0; k < 4; ++k)
            m_grids[std::size_t(k)]->setColumnWidth(column, width);
    });
    // The input grids scroll sideways with the channel grid, whose scroll bar serves all five.
    QScrollBar* master = m_grids[4]->horizontalScrollBar();
    for (int k = 0; k < 4; ++k) {
        GridView* grid = m_grids[std::size_t(k)];
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(master, &QScrollBar::valueChanged, grid->horizontalScrollBar(), &QScrollBar::setValue);
    }
    m_grids[4]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_connections.push_back(editor.popupRequested.connect([this](const std::string& menu) { showPopup(menu); }));
    layoutGrids();
}

void FilesTabView::layoutGrids()
{
    if (m_laying)
        return;
    m_laying = true;
    // Deferred: the grids refresh themselves on the same notice first.
    QTimer::singleShot(0, this, [this] {
        m_laying = false;
        bool anyInput = false;
        GridView* channels = m_grids[4];
        // A column stands for one channel position in all five grids, so each is as wide as the
        // widest of them; the label column of the channel grid is as wide as the label headers
        // of the input grids.
        int labelWidth = channels->columnWidth(0);
        for (int k = 0; k < 4; ++k)
            labelWidth = std::max(labelWidth, m_grids[std::size_t(k)]->verticalHeader()->sizeHint().width());
        channels->setColumnWidth(0, labelWidth);
        for (int c = 1; c < m_editor.srd(4).cols(); ++c) {
            int width = channels->columnWidth(c);
            for (int k = 0; k < 4; ++k)
                if (c < m_editor.srd(k).cols() && m_grids[std::size_t(k)]->isVisibleTo(this))
                    width = std::max(width, m_grids[std::size_t(k)]->columnWidth(c - 1));
            channels->setColumnWidth(c, width);
        }
        for (int k = 0; k < 4; ++k) {
            GridView* grid = m_grids[std::size_t(k)];
            const bool used = m_editor.srd(k).visible() && !m_editor.state().fileInfo[std::size_t(k)].filePath.empty();
            anyInput = anyInput || used;
            grid->setVisible(used);
            m_sides[std::size_t(k)]->setVisible(used);
            grid->verticalHeader()->setFixedWidth(labelWidth);
            for (int c = 1; c < m_editor.srd(k).cols() && c < m_editor.srd(4).cols(); ++c)
                grid->setColumnWidth(c - grid->gridModel()->colOffset(), channels->columnWidth(c));
            int height = grid->horizontalHeader()->height() + 2 * grid->frameWidth();
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (!grid->isRowHidden(r))
                    height += grid->rowHeight(r);
            grid->setFixedHeight(std::max(height, m_sides[std::size_t(k)]->sizeHint().height()));
            grid->horizontalScrollBar()->setValue(channels->horizontalScrollBar()->value());
        }
        m_hint->setVisible(!anyInput);
    });
}

bool FilesTabView::eventFilter(QObject* object, QEvent* event)
{
    const QVariant depthBox = object->property("depthBox");
    if (depthBox.isValid() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_editor.fsL(depthBox.toInt()).userKeyPress(13);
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
                paths.push_back(toBytes(url.toLocalFile()));
        const int index = slotGrid.toInt();
        GridView* grid = m_grids[std::size_t(index)];
        const int viewRow = grid->rowAt(drop->position().toPoint().y());
        const int row = viewRow < 0 ? -1 : grid->gridModel()->gridRow(viewRow);
        if (!paths.empty()) {
            m_editor.srdOLEDragDrop(index, row, paths);
            drop->acceptProposedAction();
        }
        return true;
    }
    return QWidget::eventFilter(object, event);
}

void FilesTabView::showPopup(const std::string& menu)
{
    QMenu popup(this);
    const auto add = [&](platform::Button& item) {
        if (item.caption() == "-") {
            popup.addSeparator();
            return;
        }
        if (!item.visible())
            return;
        QAction* action = popup.addAction(fromBytes(item.caption()));
        action->setEnabled(item.enabled());
        connect(action, &QAction::triggered, this, [&item] { item.userClick(); });
    };
    if (menu == "pop2")
        for (int i = 0; i < 2; ++i)
            add(m_editor.pop2(i));
    else if (menu == "pop3")
        for (int i = 0; i < 6; ++i)
            add(m_editor.pop3(i));
    else if (menu == "pop4")
        for (int i = 0; i < 2; ++i)
            add(m_editor.pop4(i));
    if (!popup.isEmpty())
        popup.exec(QCursor::pos());
}

} // namespace corvalet::gui

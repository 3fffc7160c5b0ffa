#include "gui/editor/ChannelGridView.h"

#include "gui/BindingSupport.h"
#include "gui/GridView.h"
#include "gui/TextCodec.h"
#include "manipulate/ChannelGrid.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace corvalet::gui {

namespace {

// The local files a drag carries; empty when it carries none.
std::vector<std::string> droppedFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(toPath(url.toLocalFile()));
    return paths;
}

// Column 0 of the channel grid: the row labels, and on the File row of a free slot a "..." button
// at the right end of the cell, beside the label.
class SlotLabelDelegate final : public GridDelegate {
public:
    using GridDelegate::GridDelegate;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        if (!editor->property(kSlotButton).isValid()) {
            GridDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        const QRect cell = option.rect;
        const int side = std::min(cell.height(), editor->sizeHint().height());
        const int width = std::max(editor->sizeHint().width(), side);
        editor->setGeometry(cell.right() + 1 - width, cell.top() + (cell.height() - side) / 2, width, side);
    }
    static constexpr const char* kSlotButton = "slotButton";
};

} // namespace

ChannelGridView::ChannelGridView(manipulate::Editor& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_grid(new GridView(editor.srd(4), this)), m_hint(new QLabel(this))
{
    setObjectName(QStringLiteral("channelGrid"));
    m_grid->setObjectName(QStringLiteral("srd_4"));
    // The label column names the rows and the channels stand in the order they are written; no
    // column is dragged elsewhere.
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->setToolTip({});
    m_grid->setItemDelegateForColumn(0, new SlotLabelDelegate(*m_grid->gridModel(), m_grid));

    m_hint->setObjectName(QStringLiteral("channelHint"));
    m_hint->setWordWrap(true);
    m_hint->setText(tr("Load a LAS file into a slot with the \"...\" button of its File row, or drop one on the "
                       "slot's rows: each of its curves becomes a channel of the new file. Pick the curve that "
                       "feeds a channel in a slot's row, untick \"Use?\" to leave a channel out, and right-click "
                       "for more."));

    auto* box = new QGroupBox(tr("New File Channels"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_grid, 1);
    boxLayout->addWidget(m_hint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);

    connect(m_grid->gridModel(), &GridTableModel::structureReset, this, &ChannelGridView::showHint);
    // After the grid view's own refresh, which a reset of the grid takes the buttons with.
    connect(m_grid->gridModel(), &GridTableModel::structureReset, this, &ChannelGridView::showSlotButtons);
    connect(m_grid->gridModel(), &GridTableModel::geometryChanged, this, &ChannelGridView::showSlotButtons);
    connect(m_grid->gridModel(), &QAbstractItemModel::dataChanged, this, &ChannelGridView::showSlotButtons);
    m_connections.push_back(editor.popupRequested.connect([this](const std::string& name) {
        // Shown once the press that asked for it is handled, so that the grid has taken its
        // current cell before an item acts on it.
        QMetaObject::invokeMethod(
            this, [this, name] { showPopup(name); }, Qt::QueuedConnection);
    }));
    refresh();
}

void ChannelGridView::refresh()
{
    m_grid->refresh();
    showHint();
    showSlotButtons();
}

QToolButton* ChannelGridView::slotButton(int slot) const
{
    const QModelIndex label = m_grid->gridModel()->index(m_grid->gridModel()->viewRow(manipulate::srdRow::curve(slot)),
                                                         m_grid->gridModel()->viewCol(0));
    return label.isValid() ? qobject_cast<QToolButton*>(m_grid->indexWidget(label)) : nullptr;
}

int ChannelGridView::labelColumnWidth() const
{
    // A label is drawn with the item's text margin on each side; a free slot's label has its
    // button beside it.
    const QFontMetrics metrics(m_grid->font());
    const int margin = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1);
    GridTableModel* model = m_grid->gridModel();
    int widest = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex label = model->index(r, model->viewCol(0));
        int width = metrics.horizontalAdvance(model->data(label, Qt::DisplayRole).toString()) + margin;
        if (const QWidget* button = m_grid->indexWidget(label))
            width += std::max(button->sizeHint().width(), m_grid->rowHeight(r)) + 2;
        widest = std::max(widest, width);
    }
    return widest;
}

void ChannelGridView::showSlotButtons()
{
    GridTableModel* model = m_grid->gridModel();
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        const int row = manipulate::srdRow::curve(k);
        const QModelIndex label = model->index(model->viewRow(row), model->viewCol(0));
        if (!label.isValid())
            continue;
        const bool wanted = !manipulate::slotUsed(m_editor.state(), k);
        QToolButton* button = slotButton(k);
        if (!wanted) {
            if (button) {
                // The view only forgets a widget taken from a cell: it goes from sight here.
                const QPointer<QToolButton> gone(button);
                m_grid->setIndexWidget(label, nullptr);
                if (gone) {
                    gone->hide();
                    gone->deleteLater();
                }
            }
            continue;
        }
        if (button)
            continue;
        button = new QToolButton;
        button->setObjectName(QStringLiteral("slotButton%1").arg(k + 1));
        button->setText(QStringLiteral("..."));
        button->setToolTip(tr("Load a LAS file as File %1").arg(k + 1));
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty(SlotLabelDelegate::kSlotButton, k);
        connect(button, &QToolButton::clicked, this, [this, k] { m_editor.chooseSlotFile(k); });
        m_grid->setIndexWidget(label, button);
    }
    // The labels and the buttons beside them are never cut.
    const int need = labelColumnWidth();
    if (m_grid->columnWidth(0) < need)
        m_grid->setColumnWidth(0, need);
}

void ChannelGridView::showHint()
{
    m_hint->setVisible(!manipulate::anySlotUsed(m_editor.state()) || m_editor.srd(4).cols() <= 1);
}

void ChannelGridView::showPopup(const std::string& name)
{
    std::vector<platform::Button*> items;
    if (name == "pop2") {
        for (int i = 0; i < 2; ++i)
            items.push_back(&m_editor.pop2(i));
    } else if (name == "pop3") {
        for (int i = 0; i < 6; ++i)
            items.push_back(&m_editor.pop3(i));
    } else if (name == "pop4") {
        for (int i = 0; i < 2; ++i)
            items.push_back(&m_editor.pop4(i));
    } else {
        return;
    }
    delete m_popup;
    m_popup = new QMenu(this);
    m_popup->setObjectName(toQt(name));
    m_popup->setAttribute(Qt::WA_DeleteOnClose);
    for (platform::Button* item : items) {
        if (item->caption() == "-") {
            m_popup->addSeparator();
            continue;
        }
        QAction* action = m_popup->addAction(toQt(item->caption()));
        action->setEnabled(item->enabled());
        connect(action, &QAction::triggered, this, [item] { item->userClick(); });
    }
    m_popup->popup(m_pressedAt);
}

bool ChannelGridView::eventFilter(QObject* object, QEvent* event)
{
    if (object != m_grid->viewport())
        return QWidget::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressedAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::MouseButtonDblClick: {
        // On a File row that asks for a file the double-click is the request, not an edit.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = m_grid->indexAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !at.isValid())
            break;
        const int row = m_grid->gridModel()->gridRow(at.row());
        const int col = m_grid->gridModel()->gridCol(at.column());
        if (!m_editor.fileRowOffersDialog(row, col))
            break;
        const int slot = manipulate::srdRow::slotOf(row);
        // Asked once the click is over, so that the dialog does not run inside the mouse event.
        QMetaObject::invokeMethod(
            this, [this, slot] { m_editor.chooseSlotFile(slot); }, Qt::QueuedConnection);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (droppedFiles(drag->mimeData()).empty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<std::string> paths = droppedFiles(drop->mimeData());
        if (paths.empty())
            return true;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        const QModelIndex at = m_grid->indexAt(drop->position().toPoint());
        // The slot is the one whose rows the file was dropped on; above them nothing loads.
        const int row = at.isValid() ? m_grid->gridModel()->gridRow(at.row()) : -1;
        m_editor.srdOLEDragDrop(4, row, paths);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(object, event);
}

} // namespace corvalet::gui

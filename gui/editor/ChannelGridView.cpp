#include "gui/editor/ChannelGridView.h"

#include "gui/BindingSupport.h"
#include "gui/GridView.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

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
            paths.push_back(fromQt(url.toLocalFile()));
    return paths;
}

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
}

void ChannelGridView::showHint()
{
    bool loaded = false;
    for (const core::FileInfoRec& file : m_editor.state().fileInfo)
        loaded = loaded || !file.filePath.empty();
    m_hint->setVisible(!loaded || m_editor.srd(4).cols() <= 1);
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

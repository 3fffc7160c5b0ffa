#include "gui/editor/SectionOrderView.h"

#include "gui/BindingSupport.h"
#include "gui/GridView.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace corvalet::gui {

namespace {

int buttonsOf(Qt::MouseButtons buttons)
{
    return ((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0);
}

} // namespace

SectionOrderView::SectionOrderView(manipulate::Editor& editor, QWidget* parent)
    : QWidget(parent), m_grid(new GridView(editor.sectionOrderGrid(), this))
{
    setObjectName(QStringLiteral("sectionOrder"));
    m_grid->setObjectName(QStringLiteral("ord"));
    m_grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The order row and the captions are the grid's headers: pointing at them tells the owner
    // the row under the mouse as pointing at a cell does.
    for (QHeaderView* header : {m_grid->horizontalHeader(), m_grid->verticalHeader()}) {
        header->setMouseTracking(true);
        header->viewport()->setMouseTracking(true);
        header->viewport()->installEventFilter(this);
    }
    m_grid->horizontalScrollBar()->installEventFilter(this);
    connect(m_grid->gridModel(), &GridTableModel::structureReset, this, &SectionOrderView::fitHeight);
    connect(m_grid->gridModel(), &GridTableModel::geometryChanged, this, &SectionOrderView::fitHeight);
    // Row heights settle when the grid is first shown with its font.
    connect(m_grid->verticalHeader(), &QHeaderView::sectionResized, this, &SectionOrderView::fitHeight);
    connect(m_grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, &SectionOrderView::fitHeight);

    auto* box = new QGroupBox(tr("Section Order"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

SectionOrderView::~SectionOrderView()
{
    // QWidget's destructor hides the grid, and its headers still signal then, when this is no
    // SectionOrderView any more: its slots and filters go first.
    for (QObject* sender :
         std::initializer_list<QObject*>{m_grid->gridModel(), m_grid->verticalHeader(), m_grid->horizontalHeader()})
        disconnect(sender, nullptr, this, nullptr);
    for (QHeaderView* header : {m_grid->horizontalHeader(), m_grid->verticalHeader()})
        header->viewport()->removeEventFilter(this);
    m_grid->horizontalScrollBar()->removeEventFilter(this);
}

void SectionOrderView::refresh()
{
    m_grid->refresh();
    fitHeight();
}

void SectionOrderView::fitHeight()
{
    // Three rows: the grid is as tall as they are, with no empty space below them.
    int height = 2 * m_grid->frameWidth();
    if (m_grid->horizontalHeader()->isVisible())
        height += m_grid->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < m_grid->gridModel()->rowCount(); ++r)
        if (!m_grid->isRowHidden(r))
            height += m_grid->rowHeight(r);
    if (m_grid->horizontalScrollBar()->isVisible())
        height += m_grid->horizontalScrollBar()->sizeHint().height();
    m_grid->setFixedHeight(height);
}

bool SectionOrderView::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_grid->horizontalScrollBar()) {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            fitHeight();
        return QWidget::eventFilter(object, event);
    }
    const bool horizontal = object == m_grid->horizontalHeader()->viewport();
    QHeaderView* header = horizontal ? m_grid->horizontalHeader() : m_grid->verticalHeader();
    GridTableModel& model = *m_grid->gridModel();
    if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const int section = header->logicalIndexAt(horizontal ? at.x() : at.y());
        const int row = horizontal ? 0 : section < 0 ? -1 : model.gridRow(section);
        const int col = horizontal ? (section < 0 ? -1 : model.gridCol(section)) : 0;
        m_grid->grid().userMouseMove(buttonsOf(mouse->buttons()), shiftStateOf(mouse->modifiers()), row, col);
    } else if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toQt(m_grid->grid().toolTipText());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, header->viewport());
        return true;
    }
    return QWidget::eventFilter(object, event);
}

} // namespace corvalet::gui

#include "gui/GridView.h"

#include "core/WindowHelpers.h"
#include "gui/BindingSupport.h"
#include "gui/TextCodec.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>

#include <optional>

namespace corvalet::gui {

using platform::Align;
using platform::CheckState;
using platform::Grid;

namespace {

// Properties of a list editor while a choice made in it is still running its handlers, and once
// the view has let it go meanwhile.
constexpr const char* kChoosing = "gridChoosing";
constexpr const char* kReleased = "gridReleased";
// Set on an editor whose edit this delegate is ending.
constexpr const char* kEnding = "gridEnding";
// Set on an editable list once it holds the cell's text.
constexpr const char* kFilled = "gridFilled";

QString display(const std::string& text)
{
    return toQt(text);
}
// What the user types in a cell goes back in the encoding of the text it replaces, or else of
// the grid's other text, so that a file's header keeps the encoding it has.
std::string stored(const QString& text, const Grid& grid)
{
    std::optional<TextEncoding> encoding;
    if (grid.isEditing())
        encoding = encodingOf(grid.text(grid.editRow(), grid.editCol()));
    for (int r = 0; !encoding && r < grid.rows(); ++r)
        for (int c = 0; !encoding && c < grid.cols(); ++c)
            encoding = encodingOf(grid.text(r, c));
    return toBytes(text, encoding);
}

// The grid's font, in bold or not (a bold cell of a grid that is not); 10 points when the grid
// names no size.
QFont gridFont(const Grid& grid, bool bold)
{
    return displayFont(grid.fontName(), grid.fontSize() > 0 ? grid.fontSize() : 10.0, bold);
}

QColor toQColor(platform::Color c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Qt::Alignment toQtAlignment(Align align, const std::string& text)
{
    int a = int(align);
    if (align == Align::General) {
        // Numbers to the right, other text to the left, as a spreadsheet shows them.
        bool number = false;
        QString(display(text)).trimmed().toDouble(&number);
        a = number ? int(Align::RightCenter) : int(Align::LeftCenter);
    }
    Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : a / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

// The widget the view knows as the editor: a cell-button editor is a container around a line edit.
QWidget* editorOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent())
        if (o->property("gridEditor").toBool())
            return qobject_cast<QWidget*>(o);
    return qobject_cast<QWidget*>(object);
}

} // namespace

// ---------------------------------------------------------------- GridTableModel

GridTableModel::GridTableModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid)
{
    m_connections.push_back(grid.cellsChanged.connect([this](int r1, int c1, int r2, int c2) {
        const int vr1 = std::max(viewRow(r1), 0);
        const int vr2 = std::min(viewRow(r2), rowCount() - 1);
        const int vc1 = std::max(viewCol(c1), 0);
        const int vc2 = std::min(viewCol(c2), columnCount() - 1);
        if (vr1 <= vr2 && vc1 <= vc2)
            emit dataChanged(index(vr1, vc1), index(vr2, vc2));
        if (r1 < rowOffset() && vc1 <= vc2)
            emit headerDataChanged(Qt::Horizontal, vc1, vc2);
        if (c1 < colOffset() && vr1 <= vr2)
            emit headerDataChanged(Qt::Vertical, vr1, vr2);
    }));
    m_connections.push_back(grid.structureChanged.connect([this] {
        beginResetModel();
        endResetModel();
        emit structureReset();
    }));
    m_connections.push_back(grid.geometryChanged.connect([this] { emit geometryChanged(); }));
    m_connections.push_back(grid.selectionChanged.connect([this] { emit selectionChanged(); }));
    m_connections.push_back(grid.editRequested.connect([this] { emit editRequested(); }));
}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_grid.rows() - rowOffset(), 0);
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_grid.cols() - colOffset(), 0);
}

QVariant GridTableModel::cellValue(int row, int col, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return display(m_grid.text(row, col));
    case Qt::CheckStateRole: {
        const CheckState state = m_grid.checkState(row, col);
        if (state == CheckState::None)
            return {};
        return state == CheckState::Checked ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole: {
        const platform::Color back = m_grid.backColor(row, col);
        if (back != platform::kDefaultColor)
            return QBrush(toQColor(back));
        if (row < m_grid.fixedRows() || col < m_grid.fixedCols())
            return QApplication::palette().button();
        if (m_grid.backColor() != platform::kDefaultColor)
            return QBrush(toQColor(m_grid.backColor()));
        return {};
    }
    case Qt::ForegroundRole: {
        const platform::Color fore = m_grid.foreColor(row, col);
        return fore == platform::kDefaultColor ? QVariant() : QVariant(QBrush(toQColor(fore)));
    }
    case Qt::FontRole:
        if (m_grid.bold(row, col))
            return gridFont(m_grid, true);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQtAlignment(m_grid.alignment(row, col), m_grid.text(row, col)));
    default:
        return {};
    }
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    return cellValue(gridRow(index.row()), gridCol(index.column()), role);
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && rowOffset() == 0)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (orientation == Qt::Vertical && colOffset() == 0)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const int row = orientation == Qt::Horizontal ? 0 : gridRow(section);
    const int col = orientation == Qt::Horizontal ? gridCol(section) : 0;
    if (role == Qt::BackgroundRole || role == Qt::CheckStateRole)
        return {};
    return cellValue(row, col, role);
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = gridRow(index.row());
    const int col = gridCol(index.column());
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_grid.editable() || row < m_grid.fixedRows() || col < m_grid.fixedCols())
        return f;
    if (m_grid.checkState(row, col) != CheckState::None)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int row = gridRow(index.row());
    const int col = gridCol(index.column());
    if (role == Qt::CheckStateRole)
        return m_grid.userToggleCheck(row, col);
    if (role == Qt::EditRole) {
        if (!m_grid.isEditing() || m_grid.editRow() != row || m_grid.editCol() != col)
            return false;
        m_grid.setEditText(stored(value.toString(), m_grid));
        m_grid.commitEdit();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- GridDelegate

GridDelegate::GridDelegate(GridTableModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model)
{
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    Grid& grid = m_model.grid();
    const int row = m_model.gridRow(index.row());
    const int col = m_model.gridCol(index.column());
    if (!grid.beginEdit(row, col))
        return nullptr; // the owner cancelled
    auto* self = const_cast<GridDelegate*>(this);
    QWidget* editor = nullptr;
    if (grid.editListIsButton()) {
        auto* box = new QWidget(parent);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* line = new QLineEdit(box);
        auto* button = new QToolButton(box);
        button->setText(QStringLiteral("..."));
        button->setObjectName(QStringLiteral("cellButton"));
        layout->addWidget(line);
        layout->addWidget(button);
        box->setFocusProxy(line);
        box->setAutoFillBackground(true);
        line->installEventFilter(self);
        QObject::connect(line, &QLineEdit::textEdited, box,
                         [&grid](const QString& t) { grid.setEditText(stored(t, grid)); });
        QObject::connect(button, &QToolButton::clicked, box, [&grid, line] {
            grid.userCellButton();
            if (grid.isEditing())
                line->setText(display(grid.editText()));
        });
        editor = box;
    } else if (!grid.editList().empty()) {
        auto* combo = new QComboBox(parent);
        for (const std::string& choice : grid.editChoices())
            combo->addItem(display(choice));
        combo->setEditable(grid.editListIsEditable());
        if (QLineEdit* line = combo->lineEdit()) {
            line->installEventFilter(self);
            QObject::connect(line, &QLineEdit::textEdited, combo,
                             [&grid](const QString& t) { grid.setEditText(stored(t, grid)); });
        }
        // Choosing an entry ends the edit with it, as a drop-down list cell does. The choice may
        // open a modal dialog (the Function cell's curve functions): the view lets the editor go
        // when the dialog takes the focus, but the list must live until the choice has ended,
        // since the list's own code runs on after this handler.
        QObject::connect(combo, &QComboBox::activated, combo, [self, combo, &grid](int i) {
            combo->setProperty(kChoosing, true);
            grid.setEditText(stored(combo->itemText(i), grid));
            combo->setProperty(kChoosing, false);
            if (combo->property(kReleased).toBool()) {
                combo->deleteLater();
                return;
            }
            self->endEdit(combo, true);
        });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        QObject::connect(line, &QLineEdit::textEdited, line,
                         [&grid](const QString& t) { grid.setEditText(stored(t, grid)); });
        editor = line;
    }
    editor->setProperty("gridEditor", true);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    const QString text = display(m_model.grid().editText());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int i = combo->findText(text);
        if (i >= 0)
            combo->setCurrentIndex(i);
        else if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(-1);
        // The view selects the text of a plain line when the edit starts, so that a key typed
        // on the cell replaces it; the line of an editable list is no editor it knows, so it is
        // selected here, once: a later refill must not select what the user is typing.
        if (QLineEdit* line = combo->lineEdit(); line && !combo->property(kFilled).toBool()) {
            combo->setProperty(kFilled, true);
            line->selectAll();
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (line->text() != text)
            line->setText(text);
    } else if (auto* inner = editor->findChild<QLineEdit*>()) {
        if (inner->text() != text)
            inner->setText(text);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    // A combo's text reaches the grid as it is chosen or typed; the grid's edit text is the value.
    if (qobject_cast<QComboBox*>(editor))
        text = display(m_model.grid().editText());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = line->text();
    else if (auto* inner = editor->findChild<QLineEdit*>())
        text = inner->text();
    model->setData(index, text, Qt::EditRole);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant back = index.data(Qt::BackgroundRole);
    if (!(option.state & QStyle::State_Selected) || !back.canConvert<QBrush>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, plain, index);
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor->property(kChoosing).toBool()) {
        // Let go in the middle of a choice: it goes when the choice has ended.
        editor->setProperty(kReleased, true);
        editor->hide();
        return;
    }
    Grid& grid = m_model.grid();
    // Closed without its data taken (Esc, focus lost with revert): the cell keeps its text.
    if (grid.isEditing() && index.isValid() && grid.editRow() == m_model.gridRow(index.row()) &&
        grid.editCol() == m_model.gridCol(index.column()))
        grid.cancelEdit();
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::endEdit(QWidget* editor, bool keep)
{
    // The view gives the focus back to itself before it lets the editor go: the focus the line
    // inside a container loses then is no edit ending any more.
    editor->setProperty(kEnding, true);
    if (keep)
        emit commitData(editor);
    emit closeEditor(editor, keep ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    QWidget* editor = editorOf(object);
    if (!editor || editor->property(kEnding).toBool())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        Grid& grid = m_model.grid();
        const int code = keyCodeOf(*key);
        const int shift = shiftStateOf(key->modifiers());
        if (core::gridEscCancel(grid, code)) {
            grid.cancelEdit();
            endEdit(editor, false);
            return true;
        }
        if (core::blockCtrlEnter(code, shift, [] { QApplication::beep(); }) == 0)
            return true;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false; // the main window's keys (Ctrl+Tab: the next window)
            // Tab keeps the edit and leaves the grid, as it does when no cell is being edited.
            const QPointer<QWidget> view = qobject_cast<QWidget*>(parent());
            endEdit(editor, true);
            if (view) {
                QKeyEvent leave(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(view, &leave);
            }
            return true;
        }
        if (code == 13 && editor != object) {
            // The line edit inside a cell-button editor: commit the container.
            endEdit(editor, true);
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && text[0].unicode() >= 32 && !(key->modifiers() & Qt::ControlModifier)) {
            const int typed = text[0].unicode() < 256 ? int(text[0].unicode()) : 256;
            const int result = grid.filterEditKey(typed);
            // A character without an 8-bit code (Cyrillic, Greek) goes in as typed unless the
            // model refused it.
            if (result <= 0 || (result > 255 && result != typed))
                return true; // refused
            if (result != typed) {
                QLineEdit* line = qobject_cast<QLineEdit*>(object);
                if (!line)
                    line = editor->findChild<QLineEdit*>();
                if (line) {
                    line->insert(QString(QChar(result)));
                    grid.setEditText(stored(line->text(), grid));
                }
                return true;
            }
        }
    }
    // The line inside a container editor (a cell with a "..." button, an editable list) is no
    // editor of the view: what the base class does for an editor (commit when the focus leaves
    // it) it does for the container, or it would hand the view an editor the view does not know
    // and the edit would be lost.
    return QStyledItemDelegate::eventFilter(editor, event);
}

// ---------------------------------------------------------------- GridView

GridView::GridView(Grid& grid, QWidget* parent) : QTableView(parent), m_model(new GridTableModel(grid, this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(*m_model, this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid for the next control; the arrow keys move inside it.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setMouseTracking(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMouseTracking(true);
    horizontalHeader()->viewport()->setMouseTracking(true);
    horizontalHeader()->viewport()->installEventFilter(this);

    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &GridView::onSectionMoved);
    connect(m_model, &GridTableModel::structureReset, this, &GridView::refresh);
    connect(m_model, &GridTableModel::geometryChanged, this, &GridView::applyGeometry);
    connect(m_model, &GridTableModel::selectionChanged, this, &GridView::applySelectionFromGrid);
    connect(m_model, &GridTableModel::editRequested, this, [this] {
        const QModelIndex idx =
            m_model->index(m_model->viewRow(this->grid().row()), m_model->viewCol(this->grid().col()));
        if (idx.isValid())
            edit(idx);
    });
    // The corner button stands where the first fixed row and column meet; it shows that cell's
    // text ("Order", "Channels-->") as the headers show theirs.
    m_corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner) {
        m_corner->installEventFilter(this);
        connect(m_model, &QAbstractItemModel::headerDataChanged, m_corner, qOverload<>(&QWidget::update));
        connect(m_model, &GridTableModel::structureReset, m_corner, qOverload<>(&QWidget::update));
    }
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridView::takeSelectionFromView);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &GridView::takeSelectionFromView);
    connect(this, &QAbstractItemView::clicked, this, [this] { this->grid().userClick(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { this->grid().userDblClick(); });
    m_connections.push_back(grid.changed.connect([this] { applyAppearance(); }));
    m_connections.push_back(grid.redrawRequested.connect([this] { viewport()->update(); }));
    refresh();
    // Measured in the grid's own font, which refresh() has just given the view: columns the
    // model sized before this view existed are measured again at once. The grid outlives its
    // views (a window's model stays when its window closes): the measure goes with this view.
    m_connections.push_back(grid.setTextMeasure([this](std::string_view text, bool bold) {
        QFont f = font();
        f.setBold(bold);
        return toTwips(QFontMetrics(f).horizontalAdvance(fromBytes(text)));
    }));
}

int GridView::toPixels(int twips) const
{
    return int((long long)twips * logicalDpiX() / 1440);
}
int GridView::toTwips(int pixels) const
{
    return int((long long)pixels * 1440 / std::max(logicalDpiX(), 1));
}

void GridView::refresh()
{
    horizontalHeader()->setVisible(grid().fixedRows() > 0);
    verticalHeader()->setVisible(grid().fixedCols() > 0);
    applyAppearance();
    applyGeometry();
    applySelectionFromGrid();
}

void GridView::applyAppearance()
{
    const Grid& g = grid();
    const QFont f = gridFont(g, g.fontBold());
    if (font() != f)
        setFont(f);
    // Rows as high as the font in use needs.
    if (const int rowHeight = QFontMetrics(f).height() + 6; verticalHeader()->defaultSectionSize() != rowHeight)
        verticalHeader()->setDefaultSectionSize(rowHeight);
    // The headings are cells of the grid too and are measured in its font: the headers take it
    // themselves, since a font set on a view that is not shown yet never reaches its headers.
    for (QWidget* part : {static_cast<QWidget*>(horizontalHeader()), static_cast<QWidget*>(verticalHeader()), m_corner})
        if (part && part->font() != f)
            part->setFont(f);
    const QString tip = display(g.toolTipText());
    if (toolTip() != tip)
        setToolTip(tip);
    if (isEnabled() != g.enabled())
        setEnabled(g.enabled());
    if (!isWindow() && isVisibleTo(parentWidget()) != g.visible())
        setVisible(g.visible());
}

void GridView::applyGeometry()
{
    const Grid& g = grid();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int gc = m_model->gridCol(c);
        if (isColumnHidden(c) != g.colHidden(gc))
            setColumnHidden(c, g.colHidden(gc));
        const int w = g.colWidth(gc);
        if (w == Grid::kFitWidth)
            resizeColumnToContents(c);
        else if (columnWidth(c) != toPixels(w))
            setColumnWidth(c, toPixels(w));
    }
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const int gr = m_model->gridRow(r);
        if (isRowHidden(r) != g.rowHidden(gr))
            setRowHidden(r, g.rowHidden(gr));
        const int h = g.rowHeight(gr);
        if (h > 0 && rowHeight(r) != toPixels(h))
            setRowHeight(r, toPixels(h));
    }
    // The caption column never cuts its captions: the width the model asks for is the least.
    if (m_model->colOffset() > 0 && g.colWidth(0) != Grid::kFitWidth)
        setCaptionColumnWidth(std::max(toPixels(g.colWidth(0)), verticalHeader()->sizeHint().width()));
}

void GridView::setLeastScrollExtent(int pixels)
{
    if (m_leastScrollExtent == pixels)
        return;
    m_leastScrollExtent = pixels;
    updateGeometries();
}

void GridView::updateGeometries()
{
    // The base sets the range from the view's own columns and clamps the position to it: a
    // position past them that the least extent allows is put back.
    const int position = horizontalScrollBar()->value();
    QTableView::updateGeometries();
    if (horizontalScrollBar()->maximum() < m_leastScrollExtent) {
        horizontalScrollBar()->setRange(0, m_leastScrollExtent);
        horizontalScrollBar()->setValue(std::min(position, m_leastScrollExtent));
    }
}

void GridView::setCaptionColumnWidth(int pixels)
{
    if (verticalHeader()->minimumWidth() == pixels && verticalHeader()->maximumWidth() == pixels)
        return;
    verticalHeader()->setFixedWidth(pixels);
    // The cells begin where the captions end, at once: the view does not lay itself out again
    // for a header that only changed its width.
    updateGeometries();
}

void GridView::applySelectionFromGrid()
{
    const Grid& g = grid();
    const int top = std::max(m_model->viewRow(g.selTop()), 0);
    const int bottom = m_model->viewRow(g.selBottom());
    const int left = std::max(m_model->viewCol(g.selLeft()), 0);
    const int right = m_model->viewCol(g.selRight());
    const QModelIndex current = m_model->index(m_model->viewRow(g.row()), m_model->viewCol(g.col()));
    const ScopedFlag guard(m_syncing);
    if (current.isValid() && current != currentIndex())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    if (top <= bottom && left <= right && bottom < m_model->rowCount() && right < m_model->columnCount()) {
        const QItemSelection wanted(m_model->index(top, left), m_model->index(bottom, right));
        if (selectionModel()->selection() != wanted)
            selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    }
}

void GridView::takeSelectionFromView()
{
    if (m_syncing)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    int top = current.row();
    int bottom = top;
    int left = current.column();
    int right = left;
    const QItemSelection selection = selectionModel()->selection();
    if (!selection.isEmpty()) {
        top = bottom = selection.first().top();
        left = right = selection.first().left();
        for (const QItemSelectionRange& range : selection) {
            top = std::min(top, range.top()), bottom = std::max(bottom, range.bottom());
            left = std::min(left, range.left()), right = std::max(right, range.right());
        }
    }
    // The grid keeps the current cell and the corner opposite it.
    const int rowSel = current.row() == top ? bottom : top;
    const int colSel = current.column() == left ? right : left;
    const ScopedFlag guard(m_syncing);
    grid().select(m_model->gridRow(current.row()), m_model->gridCol(current.column()), m_model->gridRow(rowSel),
                  m_model->gridCol(colSel));
}

void GridView::onSectionMoved(int, int oldVisual, int newVisual)
{
    // The grid decides: put the header back, then let the model move (or refuse) the column.
    {
        const QSignalBlocker block(horizontalHeader());
        horizontalHeader()->moveSection(newVisual, oldVisual);
    }
    grid().userMoveColumn(m_model->gridCol(oldVisual), m_model->gridCol(newVisual));
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    Grid& g = grid();
    const int shift = shiftStateOf(event->modifiers());
    const int code = g.userKeyDown(keyCodeOf(*event), shift);
    if (code == 0 || core::blockCtrlEnter(code, shift, [] { QApplication::beep(); }) == 0) {
        event->accept();
        return;
    }
    if (m_clipboard && core::gridClipboardKeys(g, *m_clipboard, code, shift)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 256 &&
        !(event->modifiers() & Qt::ControlModifier)) {
        if (g.userKeyPress(int(text[0].unicode())) == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    const int button = event->button() == Qt::LeftButton     ? 1
                       : event->button() == Qt::RightButton  ? 2
                       : event->button() == Qt::MiddleButton ? 4
                                                             : 0;
    const int row = idx.isValid() ? m_model->gridRow(idx.row()) : -1;
    const int col = idx.isValid() ? m_model->gridCol(idx.column()) : -1;
    grid().userMouseDown(button, shiftStateOf(event->modifiers()), row, col);
    QTableView::mousePressEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    int buttons = 0;
    if (event->buttons() & Qt::LeftButton)
        buttons |= 1;
    if (event->buttons() & Qt::RightButton)
        buttons |= 2;
    grid().userMouseMove(buttons, shiftStateOf(event->modifiers()), idx.isValid() ? m_model->gridRow(idx.row()) : -1,
                         idx.isValid() ? m_model->gridCol(idx.column()) : -1);
    QTableView::mouseMoveEvent(event);
}

bool GridView::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_corner && event->type() == QEvent::Paint && m_model->rowOffset() > 0 && m_model->colOffset() > 0) {
        QStyleOptionHeader option;
        option.initFrom(m_corner);
        option.rect = m_corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = display(grid().text(0, 0));
        option.textAlignment = Qt::AlignCenter;
        QStylePainter painter(m_corner);
        painter.drawControl(QStyle::CE_Header, option);
        return true;
    }
    if (object == horizontalHeader()->viewport() && m_model->rowOffset() > 0) {
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int section = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
            int buttons = 0;
            if (mouse->buttons() & Qt::LeftButton)
                buttons |= 1;
            if (mouse->buttons() & Qt::RightButton)
                buttons |= 2;
            grid().userMouseMove(buttons, shiftStateOf(mouse->modifiers()), 0,
                                 section < 0 ? -1 : m_model->gridCol(section));
        } else if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString tip = display(grid().toolTipText());
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, horizontalHeader()->viewport());
            return true;
        }
    }
    return QTableView::eventFilter(object, event);
}

bool GridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The owner sets the tooltip in its mouse-move handler; show whatever it holds now.
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = display(grid().toolTipText());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}

} // namespace corvalet::gui

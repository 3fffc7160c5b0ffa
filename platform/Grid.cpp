/*
 * Keeps a table of cell text in one row-major vector, with sparse per-cell attributes in a hash
 * map keyed by row and column, and per-row and per-column vectors for hidden flags, sizes and
 * alignment. Every change is reported through the note methods: while redraw is on they send the
 * matching notice at once, and while it is off they only raise flags (and widen one pending cell
 * rectangle) that setRedraw(true) sends as one batch. Changes of shape must keep the text vector,
 * the per-line vectors and the attribute keys in step, and they drop any open edit. An edit holds
 * its text apart from the cell: beginEdit asks the beforeEdit and startEdit handlers first,
 * commitEdit writes the text and sends afterEdit, and cancelEdit discards it.
 */
#include "platform/Grid.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace corvalet::platform {

namespace {
// The string that text() and cellData() return a reference to for a cell outside the grid or
// without attributes.
const std::string kEmpty;

// An index held inside `count` lines; 0 when there are none.
int clampTo(int index, int count)
{
    return count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

// Whether line `i` of a per-line flag list is set; false outside it.
bool flagAt(const std::vector<char>& flags, int i)
{
    // The index is checked against the vector, so a line past the end reads as unset instead of
    // being read out of range.
    return i >= 0 && std::size_t(i) < flags.size() && flags[std::size_t(i)];
}

std::size_t countLines(std::string_view text)
{
    // One more than the number of line feeds: "a\nb" gives 2, "" gives 1, and a trailing "\n"
    // counts an empty last line.
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}
} // namespace

// Negative counts become 0 and the fixed counts are held within the new size. The current cell and
// the mark start at the first cell outside the fixed lines, or on the last line when every line is
// fixed: 10 rows with 1 fixed starts on row 1, and 3 rows all fixed starts on row 2.
Grid::Grid(int rows, int cols, int fixedRows, int fixedCols, std::string name, int index)
    : Control(std::move(name), index)
{
    reshape(std::max(rows, 0), std::max(cols, 0));
    m_fixedRows = std::clamp(fixedRows, 0, m_rows);
    m_fixedCols = std::clamp(fixedCols, 0, m_cols);
    m_row = m_rowSel = std::min(m_fixedRows, std::max(m_rows - 1, 0));
    m_col = m_colSel = std::min(m_fixedCols, std::max(m_cols - 1, 0));
}

// ---------------------------------------------------------------- notices

void Grid::noteCells(int r1, int c1, int r2, int c2)
{
    // The corners are put in order so that pending ranges can be merged by min and max. While
    // redraw is off the one pending rectangle only grows: (2,1)-(2,1) followed by (5,0)-(5,0)
    // becomes (2,0)-(5,1), which also takes in cells that did not change.
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    if (m_redraw) {
        cellsChanged.send(r1, c1, r2, c2);
        return;
    }
    if (!m_pendingCells) {
        m_pendingCells = true;
        m_pr1 = r1, m_pc1 = c1, m_pr2 = r2, m_pc2 = c2;
    } else {
        m_pr1 = std::min(m_pr1, r1), m_pc1 = std::min(m_pc1, c1);
        m_pr2 = std::max(m_pr2, r2), m_pc2 = std::max(m_pc2, c2);
    }
}

void Grid::noteStructure()
{
    // This method and the next two follow one pattern: with redraw on the notice goes out at once,
    // and with it off a flag is raised that stays single however many changes arrive.
    if (m_redraw)
        structureChanged.send();
    else
        m_pendingStructure = true;
}

void Grid::noteGeometry()
{
    if (m_redraw)
        geometryChanged.send();
    else
        m_pendingGeometry = true;
}

void Grid::noteSelection()
{
    if (m_redraw)
        selectionChanged.send();
    else
        m_pendingSelection = true;
}

void Grid::setRedraw(bool on)
{
    // Turning redraw off only starts the collecting. Turning it on reads and clears every flag
    // before anything is sent, so a handler that changes the grid while it reacts, with redraw now
    // on, gets its own immediate notice and does not find old flags still set.
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (!on)
        return;
    // A structural change re-reads everything, so it covers the cells and the geometry too.
    const bool structure = std::exchange(m_pendingStructure, false);
    const bool geometry = std::exchange(m_pendingGeometry, false);
    const bool cells = std::exchange(m_pendingCells, false);
    const bool selection = std::exchange(m_pendingSelection, false);
    if (structure) {
        structureChanged.send();
    } else {
        if (geometry)
            geometryChanged.send();
        if (cells) {
            // The collected range may reach past a shrink that followed it.
            const int r2 = std::min(m_pr2, m_rows - 1);
            const int c2 = std::min(m_pc2, m_cols - 1);
            // When the clamp leaves no row or no column of the collected range, no cell notice is
            // sent.
            if (m_pr1 <= r2 && m_pc1 <= c2)
                cellsChanged.send(m_pr1, m_pc1, r2, c2);
        }
    }
    // Selection has its own notice, so it goes out even after a structural one.
    if (selection)
        selectionChanged.send();
}

// ---------------------------------------------------------------- shape

void Grid::reshape(int rows, int cols)
{
    // Rebuilds the stores for a new shape without sending any notice; callers report the change
    // themselves.
    if (rows == m_rows && cols == m_cols)
        return;
    // With the same column count every surviving cell keeps its index, so resizing the flat vector
    // adds or drops whole rows at the end.
    if (cols == m_cols) {
        m_text.resize(std::size_t(rows) * std::size_t(cols));
    } else {
        // A new column count changes the row stride, so each kept cell moves: going from 2x3 to
        // 2x2, cell (1,0) moves from index 3 to index 2, and column 2 is dropped.
        std::vector<std::string> text(std::size_t(rows) * std::size_t(cols));
        const int keepRows = std::min(rows, m_rows);
        const int keepCols = std::min(cols, m_cols);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c)
                text[std::size_t(r) * std::size_t(cols) + std::size_t(c)] = std::move(m_text[index(r, c)]);
        m_text = std::move(text);
    }
    // Attributes of cells that now fall outside are erased, so no key names a cell past the edge.
    if (rows < m_rows || cols < m_cols)
        std::erase_if(m_attr,
                      [&](const auto& item) { return rowOfKey(item.first) >= rows || colOfKey(item.first) >= cols; });
    // New lines take the defaults: shown, height -1 (the value any negative height is stored as),
    // width 1000, no recorded estimate (-1) and General alignment.
    m_rowHidden.resize(std::size_t(rows), 0);
    m_rowHeight.resize(std::size_t(rows), -1);
    m_colHidden.resize(std::size_t(cols), 0);
    m_colWidth.resize(std::size_t(cols), 1000);
    m_colEstimated.resize(std::size_t(cols), -1);
    m_colAlign.resize(std::size_t(cols), std::int8_t(Align::General));
    m_rows = rows;
    m_cols = cols;
    // Fixed counts can only shrink here; they never grow with the grid.
    m_fixedRows = std::min(m_fixedRows, rows);
    m_fixedCols = std::min(m_fixedCols, cols);
}

int Grid::clampRow(int row) const
{
    return clampTo(row, m_rows);
}
int Grid::clampCol(int col) const
{
    return clampTo(col, m_cols);
}

void Grid::afterCountChange(int& current, int& selEnd, int count)
{
    // Going from 10 rows to 4 with the current row at 7 and the mark at 2 makes the current row 3
    // and sends a selection notice as well as the structural one; when neither moved, only the
    // structural notice goes out.
    const int heldCurrent = clampTo(current, count);
    const int heldEnd = clampTo(selEnd, count);
    const bool moved = heldCurrent != current || heldEnd != selEnd;
    current = heldCurrent, selEnd = heldEnd;
    noteStructure();
    if (moved)
        noteSelection();
}

void Grid::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    // An edit on a row that is about to go is dropped without saving and without afterEdit; an
    // edit on a remaining row stays open.
    if (m_editing && m_editRow >= rows)
        cancelEdit();
    reshape(rows, m_cols);
    // Only the top row is kept in range here; setCols has no first visible column to hold.
    m_topRow = clampRow(m_topRow);
    afterCountChange(m_row, m_rowSel, m_rows);
}

void Grid::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    if (m_editing && m_editCol >= cols)
        cancelEdit();
    reshape(m_rows, cols);
    afterCountChange(m_col, m_colSel, m_cols);
}

void Grid::setFixedCount(int& fixed, int n, int count)
{
    // Used for both rows and columns. The current cell is not moved, so it may end up inside the
    // fixed lines.
    n = std::clamp(n, 0, count);
    if (n == fixed)
        return;
    fixed = n;
    noteStructure();
}

void Grid::setFixedRows(int n)
{
    setFixedCount(m_fixedRows, n, m_rows);
}

void Grid::setFixedCols(int n)
{
    setFixedCount(m_fixedCols, n, m_cols);
}

void Grid::clearAll()
{
    // Sends one cell notice over the whole grid, and only when some text or attribute was actually
    // set.
    if (m_rows == 0 || m_cols == 0)
        return;
    clearRange(0, 0, m_rows - 1, m_cols - 1, ClearWhat::Everything);
}

void Grid::moveColumn(int from, int to)
{
    // A position outside the columns, or a move onto itself, does nothing.
    if (from < 0 || from >= m_cols || to < 0 || to >= m_cols || from == to)
        return;
    // An open edit is dropped without saving, since its column index would name another column
    // after the move.
    if (m_editing)
        cancelEdit();
    // Rotate every per-column store the same way.
    auto rotate = [&](auto first, auto count) {
        // For columns a b c d e, from 1 to 3 gives a c d b e, and from 3 to 1 gives a d b c e; the
        // second argument is not used.
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
        (void)count;
    };
    // Each row's slice of the flat text is rotated separately, m_cols strings starting at the
    // row's first cell.
    for (int r = 0; r < m_rows; ++r)
        rotate(m_text.begin() + std::ptrdiff_t(index(r, 0)), m_cols);
    rotate(m_colHidden.begin(), m_cols);
    rotate(m_colWidth.begin(), m_cols);
    rotate(m_colEstimated.begin(), m_cols);
    rotate(m_colAlign.begin(), m_cols);
    // Maps an old column to its new place, matching the rotation: with from 1 and to 3, column 1
    // goes to 3, 2 goes to 1 and 3 goes to 2.
    auto newCol = [&](int c) {
        if (c == from)
            return to;
        if (from < to && c > from && c <= to)
            return c - 1;
        if (to < from && c >= to && c < from)
            return c + 1;
        return c;
    };
    // Attributes are stored by key rather than by position, so they are moved to new keys instead
    // of being rotated.
    moveAttrs([&](int r, int c) { return Cell{r, newCol(c)}; });
    // The current cell goes with its column, as the text under it does; a range over several
    // columns cannot stay one range, so it becomes the current column.
    m_col = newCol(m_col);
    m_colSel = m_col;
    noteStructure();
}

void Grid::removeRow(int row)
{
    removeRows(row, 1);
}

void Grid::removeRows(int row, int count)
{
    // Nothing happens for a start outside the rows or a count of 0 or less; the count is cut at
    // the last row, so removeRows(8, 5) on 10 rows removes rows 8 and 9.
    if (row < 0 || row >= m_rows || count <= 0)
        return;
    count = std::min(count, m_rows - row);
    // Any open edit is dropped, even one on a row that stays.
    if (m_editing)
        cancelEdit();
    const int end = row + count;
    // The removed rows lie next to each other in the flat vector; index(end, 0) is one past the
    // last of them.
    m_text.erase(m_text.begin() + std::ptrdiff_t(index(row, 0)), m_text.begin() + std::ptrdiff_t(index(end, 0)));
    m_rowHidden.erase(m_rowHidden.begin() + row, m_rowHidden.begin() + end);
    m_rowHeight.erase(m_rowHeight.begin() + row, m_rowHeight.begin() + end);
    // Attributes above the removed rows stay, those below move up by count, and those on removed
    // rows are dropped.
    moveAttrs([&](int r, int c) -> std::optional<Cell> {
        if (r < row)
            return Cell{r, c};
        if (r >= end)
            return Cell{r - count, c};
        return std::nullopt;
    });
    m_rows -= count;
    m_fixedRows = std::min(m_fixedRows, m_rows);
    // The current cell, the mark and the top row are pulled back inside; an emptied grid leaves
    // them all at 0.
    m_row = clampRow(m_row), m_rowSel = clampRow(m_rowSel), m_topRow = clampRow(m_topRow);
    noteStructure();
}

void Grid::insertRow(int row)
{
    // Clamped to 0..m_rows, so any row at or past the end appends a row.
    row = std::clamp(row, 0, m_rows);
    if (m_editing)
        cancelEdit();
    // A row of m_cols empty strings; with no columns nothing is inserted, but the row count still
    // grows.
    m_text.insert(m_text.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(m_cols)), std::size_t(m_cols),
                  std::string());
    m_rowHidden.insert(m_rowHidden.begin() + row, 0);
    m_rowHeight.insert(m_rowHeight.begin() + row, -1);
    // Attributes at or below the new row move down by one. The current row index is not changed.
    moveAttrs([&](int r, int c) { return Cell{r >= row ? r + 1 : r, c}; });
    ++m_rows;
    noteStructure();
}

template<class Place> void Grid::moveAttrs(Place&& place)
{
    // Builds a new table from what place() returns; a cell it returns no place for loses its
    // attributes. The values are moved out of the old table, which is then replaced.
    std::unordered_map<std::uint64_t, CellAttr> moved;
    moved.reserve(m_attr.size());
    for (auto& [k, a] : m_attr)
        if (const std::optional<Cell> to = place(rowOfKey(k), colOfKey(k)))
            moved.emplace(key(to->row, to->col), std::move(a));
    m_attr = std::move(moved);
}

// ---------------------------------------------------------------- cells

const Grid::CellAttr* Grid::attr(int row, int col) const
{
    // A grid without attributes returns early without hashing a key.
    if (m_attr.empty())
        return nullptr;
    auto it = m_attr.find(key(row, col));
    return it == m_attr.end() ? nullptr : &it->second;
}

Grid::CellAttr& Grid::attrFor(int row, int col)
{
    // Creates a default entry when none exists; callers then call dropIfPlain so that such entries
    // do not stay.
    return m_attr[key(row, col)];
}

void Grid::dropIfPlain(int row, int col)
{
    auto it = m_attr.find(key(row, col));
    // An entry that reports plain() is erased, so the table holds only cells that have something
    // set.
    if (it != m_attr.end() && it->second.plain())
        m_attr.erase(it);
}

template<class Fn> void Grid::changeAttr(int row, int col, Fn&& change)
{
    if (!inside(row, col))
        return;
    // The change function returns whether the value really changed; only then is the cell noted,
    // and an entry made or left empty by the change is dropped again.
    CellAttr& a = attrFor(row, col);
    const bool altered = change(a);
    dropIfPlain(row, col);
    if (altered)
        noteCells(row, col, row, col);
}

const std::string& Grid::text(int row, int col) const
{
    return inside(row, col) ? m_text[index(row, col)] : kEmpty;
}

void Grid::setText(int row, int col, std::string text)
{
    if (!inside(row, col))
        return;
    std::string& cell = m_text[index(row, col)];
    // Setting the same text sends no notice.
    if (cell == text)
        return;
    cell = std::move(text);
    noteCells(row, col, row, col);
}

const std::string& Grid::cellData(int row, int col) const
{
    const CellAttr* a = attr(row, col);
    return a ? a->data : kEmpty;
}

// Cell data is never shown, so it changes no cell on screen and sends no notice.
void Grid::setCellData(int row, int col, std::string data)
{
    if (!inside(row, col))
        return;
    // Clearing the data of a cell that has no attributes would only make an entry and drop it
    // again.
    if (data.empty() && !attr(row, col))
        return;
    attrFor(row, col).data = std::move(data);
    dropIfPlain(row, col);
}

CheckState Grid::checkState(int row, int col) const
{
    const CellAttr* a = attr(row, col);
    return a ? a->check : CheckState::None;
}

void Grid::setCheckState(int row, int col, CheckState state)
{
    // exchange stores the new state and returns the old one, so the comparison tells whether
    // anything changed; the other setters work the same way.
    changeAttr(row, col, [&](CellAttr& a) { return std::exchange(a.check, state) != state; });
}

Color Grid::backColor(int row, int col) const
{
    const CellAttr* a = attr(row, col);
    return a ? a->back : kDefaultColor;
}

void Grid::setBackColor(int row, int col, Color color)
{
    changeAttr(row, col, [&](CellAttr& a) { return std::exchange(a.back, color) != color; });
}

Color Grid::foreColor(int row, int col) const
{
    const CellAttr* a = attr(row, col);
    return a ? a->fore : kDefaultColor;
}

void Grid::setForeColor(int row, int col, Color color)
{
    changeAttr(row, col, [&](CellAttr& a) { return std::exchange(a.fore, color) != color; });
}

bool Grid::bold(int row, int col) const
{
    const CellAttr* a = attr(row, col);
    return a && a->bold;
}

void Grid::setBold(int row, int col, bool bold)
{
    changeAttr(row, col, [&](CellAttr& a) { return std::exchange(a.bold, bold) != bold; });
}

Align Grid::alignment(int row, int col) const
{
    const CellAttr* a = attr(row, col);
    // A negative cell value means the cell has none of its own, and the column's alignment
    // applies.
    if (a && a->align >= 0)
        return Align(a->align);
    return colAlignment(col);
}

void Grid::setAlignment(int row, int col, Align align)
{
    const auto value = std::int8_t(align);
    changeAttr(row, col, [&](CellAttr& a) { return std::exchange(a.align, value) != value; });
}

Align Grid::colAlignment(int col) const
{
    return (col >= 0 && col < m_cols) ? Align(m_colAlign[std::size_t(col)]) : Align::General;
}

void Grid::setColAlignment(int col, Align align)
{
    // A column outside the grid or an unchanged alignment does nothing; otherwise the whole column
    // is noted, since every cell without its own alignment shows it.
    if (col < 0 || col >= m_cols || m_colAlign[std::size_t(col)] == std::int8_t(align))
        return;
    m_colAlign[std::size_t(col)] = std::int8_t(align);
    if (m_rows > 0)
        noteCells(0, col, m_rows - 1, col);
}

template<class Fn> void Grid::forRange(int r1, int c1, int r2, int c2, Fn&& each)
{
    // One collected notice for the whole range.
    const RedrawPause pause(*this);
    // The corners may come in any order; each cell is passed to a setter, which checks its own
    // bounds.
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            each(r, c);
}

void Grid::setRangeBackColor(int r1, int c1, int r2, int c2, Color color)
{
    forRange(r1, c1, r2, c2, [&](int r, int c) { setBackColor(r, c, color); });
}

void Grid::setRangeBold(int r1, int c1, int r2, int c2, bool bold)
{
    forRange(r1, c1, r2, c2, [&](int r, int c) { setBold(r, c, bold); });
}

void Grid::clearRange(int r1, int c1, int r2, int c2, ClearWhat what)
{
    // The corners are put in order and cut to the grid, so a range lying wholly outside does
    // nothing. Formatting keeps the text, Text keeps the attributes, and any other value clears
    // both.
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    r1 = std::max(r1, 0), c1 = std::max(c1, 0);
    r2 = std::min(r2, m_rows - 1), c2 = std::min(c2, m_cols - 1);
    if (r1 > r2 || c1 > c2)
        return;
    bool altered = false;
    if (what != ClearWhat::Formatting) {
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) {
                std::string& cell = m_text[index(r, c)];
                if (!cell.empty()) {
                    cell.clear();
                    altered = true;
                }
            }
    }
    if (what != ClearWhat::Text && !m_attr.empty()) {
        // Walk whichever is smaller: the range or the attribute table.
        const auto cells = std::uint64_t(r2 - r1 + 1) * std::uint64_t(c2 - c1 + 1);
        if (cells < m_attr.size()) {
            for (int r = r1; r <= r2; ++r)
                for (int c = c1; c <= c2; ++c)
                    altered = m_attr.erase(key(r, c)) > 0 || altered;
        } else {
            altered = std::erase_if(m_attr,
                                    [&](const auto& item) {
                                        const int r = rowOfKey(item.first);
                                        const int c = colOfKey(item.first);
                                        return r >= r1 && r <= r2 && c >= c1 && c <= c2;
                                    }) > 0 ||
                      altered;
        }
    }
    if (altered)
        noteCells(r1, c1, r2, c2);
}

// ---------------------------------------------------------------- rows and columns

void Grid::setLineHidden(std::vector<char>& hidden, int line, bool hide)
{
    // A line outside the vector or an unchanged flag does nothing; only a real change sends a
    // geometry notice.
    if (line < 0 || std::size_t(line) >= hidden.size() || flagAt(hidden, line) == hide)
        return;
    hidden[std::size_t(line)] = hide;
    noteGeometry();
}

bool Grid::rowHidden(int row) const
{
    return flagAt(m_rowHidden, row);
}

void Grid::setRowHidden(int row, bool hidden)
{
    setLineHidden(m_rowHidden, row, hidden);
}

bool Grid::colHidden(int col) const
{
    return flagAt(m_colHidden, col);
}

void Grid::setColHidden(int col, bool hidden)
{
    setLineHidden(m_colHidden, col, hidden);
}

int Grid::colWidth(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colWidth[std::size_t(col)] : 0;
}

void Grid::setColWidth(int col, int twips)
{
    // Any negative width is stored as kFitWidth.
    if (twips < 0)
        twips = kFitWidth;
    if (col < 0 || col >= m_cols)
        return;
    // Any explicit width clears the recorded estimate, even when the width stays the same, so that
    // a later setTextMeasure does not size this column again.
    m_colEstimated[std::size_t(col)] = -1;
    if (m_colWidth[std::size_t(col)] == twips)
        return;
    m_colWidth[std::size_t(col)] = twips;
    noteGeometry();
}

int Grid::rowHeight(int row) const
{
    return (row >= 0 && row < m_rows) ? m_rowHeight[std::size_t(row)] : 0;
}

void Grid::setRowHeight(int row, int twips)
{
    if (twips < 0)
        twips = -1;
    if (row < 0 || row >= m_rows || m_rowHeight[std::size_t(row)] == twips)
        return;
    m_rowHeight[std::size_t(row)] = twips;
    noteGeometry();
}

Connection Grid::setTextMeasure(TextMeasure measure)
{
    // Once a measure is set, every column that was sized by the fallback estimate is sized again
    // with the extra width it had been given.
    Connection connection = m_measure.set(std::move(measure));
    if (!m_measure)
        return connection;
    for (int c = 0; c < m_cols; ++c)
        if (const int extra = m_colEstimated[std::size_t(c)]; extra >= 0)
            autoSizeCols(c, c, extra);
    return connection;
}

void Grid::autoSizeCols(int c1, int c2, int extraTwips)
{
    if (c1 > c2)
        std::swap(c1, c2);
    // With no columns c2 becomes -1 and the loop does not run. Hidden rows are measured too.
    c1 = std::max(c1, 0), c2 = std::min(c2, m_cols - 1);
    const RedrawPause pause(*this);
    const auto measure = m_measure.current();
    // Every character is at least a pixel wide: what lies beyond the widest column's worth of
    // characters only makes the text wider than that column, so it is never measured.
    constexpr std::size_t measured = kMaxFittedTwips / kTwipsPerPixel;
    for (int c = c1; c <= c2; ++c) {
        long long widest = 0;
        for (int r = 0; r < m_rows; ++r) {
            const std::string_view t = std::string_view(m_text[index(r, c)]).substr(0, measured);
            if (t.empty())
                continue;
            const bool b = bold(r, c) || fontBold();
            // Text in a bold cell or a bold font is measured as bold. Without a measure each
            // character counts as 8 pixels: a widest text of 5 characters is 40 pixels, plus the 8
            // of padding is 48 pixels, plus extraTwips, clamped to kMaxFittedTwips. A column with
            // no text gets the padding and the extra only.
            const long long w = measure ? (*measure)(t, b) : static_cast<long long>(t.size()) * 8 * kTwipsPerPixel;
            widest = std::max(widest, w);
        }
        // Padding of 4 pixels each side keeps the text off the grid lines.
        const long long width = std::max(widest, 0LL) + 8 * kTwipsPerPixel + extraTwips;
        setColWidth(c, static_cast<int>(std::clamp<long long>(width, 0, kMaxFittedTwips)));
        // This must come after setColWidth, which resets the estimate to -1; it records the extra
        // so that setTextMeasure can measure the column again.
        if (!measure)
            m_colEstimated[std::size_t(c)] = extraTwips;
    }
}

void Grid::autoSizeRows(int r1, int r2)
{
    if (r1 > r2)
        std::swap(r1, r2);
    r1 = std::max(r1, 0), r2 = std::min(r2, m_rows - 1);
    const RedrawPause pause(*this);
    // A 10-point font gives 10 × 20 × 1.25 = 250 twips per line.
    const int lineTwips = int(fontSize() * 20.0 * 1.25); // points to twips, with leading
    for (int r = r1; r <= r2; ++r) {
        std::size_t lines = 1;
        for (int c = 0; c < m_cols; ++c)
            lines = std::max(lines, countLines(m_text[index(r, c)]));
        // The line count is capped at what fits in kMaxFittedTwips. Three lines at 250 twips give
        // 750 twips plus 4 pixels, while a row whose cells all hold one line goes back to -1.
        const std::size_t fitting = static_cast<std::size_t>(kMaxFittedTwips / std::max(lineTwips, 1));
        const int height = static_cast<int>(std::min(lines, fitting)) * lineTwips + 4 * kTwipsPerPixel;
        setRowHeight(r, lines == 1 ? -1 : height);
    }
}

// ---------------------------------------------------------------- selection

void Grid::moveCurrent(int& current, int& selEnd, int to)
{
    // Moving the current cell makes the selection that single cell; a notice goes out only when
    // either end moves.
    if (to == current && to == selEnd)
        return;
    current = selEnd = to;
    noteSelection();
}

void Grid::moveMark(int& mark, int to)
{
    // Moves one end only and leaves the current cell where it is.
    if (to == mark)
        return;
    mark = to;
    noteSelection();
}

void Grid::setRow(int row)
{
    moveCurrent(m_row, m_rowSel, clampRow(row));
}

void Grid::setCol(int col)
{
    moveCurrent(m_col, m_colSel, clampCol(col));
}

void Grid::setRowSel(int row)
{
    moveMark(m_rowSel, clampRow(row));
}

void Grid::setColSel(int col)
{
    moveMark(m_colSel, clampCol(col));
}

void Grid::select(int row, int col, int rowSel, int colSel)
{
    // All four ends are clamped and set together, with at most one notice.
    row = clampRow(row), col = clampCol(col), rowSel = clampRow(rowSel), colSel = clampCol(colSel);
    if (row == m_row && col == m_col && rowSel == m_rowSel && colSel == m_colSel)
        return;
    m_row = row, m_col = col, m_rowSel = rowSel, m_colSel = colSel;
    noteSelection();
}

void Grid::setTopRow(int row)
{
    // The top row uses the same check as the mark, so moving it sends a selection notice.
    moveMark(m_topRow, clampRow(row));
}

// ---------------------------------------------------------------- clipboard text

std::string Grid::clip() const
{
    std::string out;
    if (m_rows == 0 || m_cols == 0)
        return out;
    // Rows are joined by "\r" alone and fields by a tab, with nothing after the last: a 2x2
    // selection of a, b over c, d gives "a\tb\rc\td". Hidden rows are included.
    for (int r = selTop(); r <= selBottom(); ++r) {
        if (r > selTop())
            out += '\r';
        for (int c = selLeft(); c <= selRight(); ++c) {
            if (c > selLeft())
                out += '\t';
            out += m_text[index(r, c)];
        }
    }
    return out;
}

void Grid::setClip(std::string_view text)
{
    // Pastes into the selection only: lines and fields beyond its rows and columns are ignored,
    // and cells past the end of the text keep their text. Text "x\ty\rz" into a 3x3 selection at
    // (1,1) sets (1,1), (1,2) and (2,1) and notes (1,1)-(2,2). An empty text clears only the
    // top-left cell.
    if (m_rows == 0 || m_cols == 0)
        return;
    // A line end after the last row ends that row; it does not open an empty one.
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    const int top = selTop();
    const int left = selLeft();
    const int bottom = selBottom();
    const int right = selRight();
    int r = top;
    int lastR = -1;
    int lastC = -1;
    std::size_t pos = 0;
    bool altered = false;
    while (r <= bottom) {
        std::size_t end = text.find_first_of("\r\n", pos);
        const std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        int c = left;
        std::size_t fpos = 0;
        while (c <= right) {
            const std::size_t tab = line.find('\t', fpos);
            const std::string_view field =
                line.substr(fpos, tab == std::string_view::npos ? std::string_view::npos : tab - fpos);
            std::string& cell = m_text[index(r, c)];
            if (cell != field) {
                cell.assign(field);
                altered = true;
            }
            // The widest column written on any line sets the right edge of the noted range.
            lastC = std::max(lastC, c);
            ++c;
            if (tab == std::string_view::npos)
                break;
            fpos = tab + 1;
        }
        lastR = r;
        ++r;
        if (end == std::string_view::npos)
            break;
        // "\r\n" is one line break, and a lone "\r" or "\n" is one each.
        pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    if (altered)
        noteCells(top, left, lastR, lastC);
}

// ---------------------------------------------------------------- editing

void Grid::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    // Turning editing off drops an open edit without saving it.
    if (!editable && m_editing)
        cancelEdit();
    m_editable = editable;
}

std::vector<std::string> Grid::editChoices() const
{
    std::vector<std::string> out;
    if (m_editList.empty() || editListIsButton())
        return out;
    // The list is split at each '|' after one leading '|' is skipped: "|a|b|" gives a and b, and
    // "a||b" keeps the empty entry in the middle.
    std::string_view list = m_editList;
    if (list.front() == '|')
        list.remove_prefix(1);
    std::size_t pos = 0;
    while (true) {
        const std::size_t bar = list.find('|', pos);
        out.emplace_back(list.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos));
        if (bar == std::string_view::npos)
            break;
        pos = bar + 1;
    }
    // "a|b|" ends with a separator, not with an empty entry.
    if (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

bool Grid::beginEdit(int row, int col)
{
    // Refused for fixed cells, cells outside the grid and a grid that is not editable. An open
    // edit is committed first, so its afterEdit goes out before this edit begins.
    if (!m_editable || !inside(row, col) || row < m_fixedRows || col < m_fixedCols)
        return false;
    if (m_editing)
        commitEdit();
    // The cell is selected before the handlers are asked, and it stays selected when one of them
    // cancels.
    select(row, col, row, col);
    bool cancel = false;
    beforeEdit.send(row, col, cancel);
    if (cancel)
        return false;
    startEdit.send(row, col, cancel);
    if (cancel)
        return false;
    m_editing = true;
    m_editRow = row, m_editCol = col;
    // The before-edit handler may have changed the text (a unit taken from another row).
    m_editText = text(row, col);
    return true;
}

void Grid::setEditText(std::string text)
{
    // Only a change during an edit is stored and sent; the cell's own text stays until commitEdit.
    if (!m_editing || text == m_editText)
        return;
    m_editText = std::move(text);
    changeEdit.send(m_editRow, m_editCol);
}

int Grid::filterEditKey(int keyAscii)
{
    // The key is returned after the keyPressEdit notice has gone out with it.
    if (m_editing)
        keyPressEdit.send(m_editRow, m_editCol, keyAscii);
    return keyAscii;
}

void Grid::revertEditText()
{
    if (m_editing)
        m_editText = text(m_editRow, m_editCol);
}

void Grid::commitEdit()
{
    if (!m_editing)
        return;
    // Editing is cleared and the position copied before setText and afterEdit, so a handler can
    // start a new edit without this one being written twice.
    m_editing = false;
    const int row = m_editRow;
    const int col = m_editCol;
    setText(row, col, std::move(m_editText));
    m_editText.clear();
    afterEdit.send(row, col);
}

void Grid::cancelEdit()
{
    // No notice is sent; the cell keeps the text it had before the edit.
    m_editing = false;
    m_editText.clear();
}

bool Grid::userToggleCheck(int row, int col)
{
    const CheckState state = checkState(row, col);
    // Only a cell that already has a check state can be toggled. It goes through beforeEdit but
    // not startEdit, and any state other than Checked becomes Checked.
    if (!m_editable || state == CheckState::None || row < m_fixedRows || col < m_fixedCols)
        return false;
    if (m_editing)
        commitEdit();
    select(row, col, row, col);
    bool cancel = false;
    beforeEdit.send(row, col, cancel);
    if (cancel)
        return false;
    setCheckState(row, col, state == CheckState::Checked ? CheckState::Unchecked : CheckState::Checked);
    afterEdit.send(row, col);
    return true;
}

void Grid::userCellButton()
{
    if (!m_editing)
        return;
    const int row = m_editRow;
    const int col = m_editCol;
    const std::string before = text(row, col);
    cellButtonClick.send(row, col);
    // When the same edit is still open and the handler changed the cell's text, the edit text
    // follows so that a commit does not overwrite the handler's value; otherwise what was typed
    // stays.
    if (m_editing && m_editRow == row && m_editCol == col && text(row, col) != before)
        m_editText = text(row, col);
}

void Grid::editCell()
{
    // Handlers may start an edit themselves; when none did, the edit begins at the current cell.
    editRequested.send();
    if (!m_editing)
        beginEdit(m_row, m_col);
}

bool Grid::userMoveColumn(int from, int to)
{
    if (from < 0 || from >= m_cols || to < 0 || to >= m_cols)
        return false;
    int position = to;
    // A handler may change the target through position; a target outside the columns or equal to
    // from refuses the move, and afterMoveColumn gets the position that was used.
    beforeMoveColumn.send(from, position);
    if (position < 0 || position >= m_cols || position == from)
        return false;
    moveColumn(from, position);
    afterMoveColumn.send(from, position);
    return true;
}

int Grid::userKeyDown(int keyCode, int shift)
{
    keyDown.send(keyCode, shift);
    return keyCode;
}

int Grid::userKeyPress(int keyAscii)
{
    keyPress.send(keyAscii);
    return keyAscii;
}

void Grid::userMouseDown(int button, int shift, int row, int col)
{
    // The position is stored before the notice so that handlers can read it.
    m_mouseRow = row, m_mouseCol = col;
    mouseDown.send(button, shift, row, col);
}

void Grid::userMouseMove(int button, int shift, int row, int col)
{
    m_mouseRow = row, m_mouseCol = col;
    mouseMove.send(button, shift, row, col);
}

} // namespace corvalet::platform

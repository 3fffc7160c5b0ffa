#include "core/SectionGrid.h"

#include "core/AppState.h"
#include "core/SectionIndex.h"
#include "core/WindowHelpers.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace corvalet::core {

using platform::Align;
using platform::CheckState;
using platform::Grid;

namespace {

constexpr int kOrderRow = int(SectionGridRow::Order);
constexpr int kNameRow = int(SectionGridRow::Name);
constexpr int kIncludeRow = int(SectionGridRow::Include);

void centreColumns(Grid& ord, int lastCol)
{
    for (int r = 0; r < kSectionGridRows; ++r)
        for (int c = 0; c <= lastCol; ++c)
            ord.setAlignment(r, c, Align::CenterCenter);
}

void fitColumns(Grid& ord)
{
    int extra = 0;
    int mode = 1;
    autoSizeGridCols(ord, extra, mode);
}

// The section letter of a column: the second character of its "~V" cell data, else of its title.
char sectionLetter(const Grid& ord, int col)
{
    const std::string& data = ord.cellData(kNameRow, col);
    const std::string& key = data.size() >= 2 ? data : ord.text(kNameRow, col);
    if (key.size() < 2 || key[0] != '~')
        return '\0';
    return key[1];
}

// A new LAS file needs its ~V, ~W and ~C sections whatever the file the grid is loaded from
// lacks: each missing one is included at its standard place, after the included sections that
// come before it in the order V, W, C.
void includeRequiredSections(Grid& ord)
{
    constexpr std::string_view standardOrder = "VWCPOA";
    const auto rank = [&](char letter) { return standardOrder.find(platform::upperAscii(letter)); };
    for (const char letter : {'V', 'W', 'C'}) {
        int col = 0;
        for (int c = 1; c < ord.cols() && col == 0; ++c)
            if (platform::upperAscii(sectionLetter(ord, c)) == letter)
                col = c;
        if (col == 0 || ord.checkState(kIncludeRow, col) == CheckState::Checked)
            continue;
        int after = 0;
        for (int c = 1; c < ord.cols(); ++c) {
            const char other = sectionLetter(ord, c);
            if (c != col && other != '\0' && ord.checkState(kIncludeRow, c) == CheckState::Checked &&
                rank(other) < rank(letter))
                after = c;
        }
        const int target = after == 0 ? 1 : (after < col ? after + 1 : after);
        if (target != col) {
            ord.moveColumn(col, target);
            ordAfterMoveColumn(ord);
        }
        ord.setCheckState(kIncludeRow, target, CheckState::Checked);
    }
}

} // namespace

void setupSectionGrid(const WindowFlags& windows, Grid& ord)
{
    if (!windows.mmmOpen)
        return;
    ord.setRedraw(false);
    ord.clearAll();
    ord.setRows(kSectionGridRows);
    ord.setCols(kSectionGridCols);
    ord.setFixedRows(1);
    ord.setFixedCols(1);
    ord.setEditable(true);
    for (int c = 1; c < kSectionGridCols; ++c)
        ord.setText(kOrderRow, c, std::to_string(c));
    ord.setText(kOrderRow, 0, "Order");
    ord.setText(kNameRow, 0, "Section Name");
    ord.setText(kIncludeRow, 0, "Include?");
    for (int c = 1; c <= 4; ++c)
        ord.setCheckState(kIncludeRow, c, CheckState::Checked);
    centreColumns(ord, 4);
    ord.setRedraw(true);
}

namespace {

struct OrderEntry {
    bool present = false;
    std::string name;
};

// The sections of getSectionOrder's list as the new file writes them: in the file's order when
// that order is one a LAS file may have, ~V first; otherwise (a file that begins with ~Parameter,
// or holds ~Well before ~Version) in the standard order V, W, C, P, O, A, which a reader of the
// new file can take. The file itself is read in whatever order it holds them.
std::vector<OrderEntry> writtenOrder(const TextTable& list)
{
    std::vector<OrderEntry> entries;
    for (int k = 1; k <= 6 && k < kSectionGridCols; ++k) {
        OrderEntry entry;
        entry.present = list.contains(0, k) && platform::leadingNumber(list(0, k)) != 0;
        entry.name = list.contains(1, k) ? list(1, k) : std::string();
        entries.push_back(std::move(entry));
    }
    const auto letterOf = [](const OrderEntry& e) { return e.name.empty() ? '\0' : platform::upperAscii(e.name[0]); };
    bool legal = true;
    for (const OrderEntry& entry : entries) {
        if (!entry.present)
            continue;
        legal = letterOf(entry) == 'V';
        break;
    }
    const bool hasVersion = std::any_of(entries.begin(), entries.end(),
                                        [&](const OrderEntry& e) { return e.present && letterOf(e) == 'V'; });
    if (legal || !hasVersion)
        return entries;
    constexpr std::string_view standardOrder = "VWCPOA";
    std::stable_sort(entries.begin(), entries.end(), [&](const OrderEntry& a, const OrderEntry& b) {
        return standardOrder.find(letterOf(a)) < standardOrder.find(letterOf(b));
    });
    return entries;
}

// Shows the list of getSectionOrder in the grid.
void showSectionOrder(const WindowFlags& windows, Grid& ord, const TextTable& list)
{
    setupSectionGrid(windows, ord);
    ord.setRedraw(false);
    const std::vector<OrderEntry> entries = writtenOrder(list);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const OrderEntry& entry = entries[i];
        ord.setCheckState(kIncludeRow, k, entry.present ? CheckState::Checked : CheckState::Unchecked);
        ord.setText(kNameRow, k, "~" + entry.name);
        ord.setCellData(kNameRow, k, "~" + entry.name.substr(0, 1));
    }
    includeRequiredSections(ord);
    centreColumns(ord, ord.cols() - 1);
    fitColumns(ord);
    ord.setRedraw(true);
}

} // namespace

void loadSectionGrid(AppState& state, Grid& ord, const std::string& path, IndexExtent extent)
{
    if (!state.mmmOpen)
        return;
    TextTable list;
    // A file that cannot be read leaves the list empty: six unchecked columns titled "~".
    getSectionOrder(state, path, list, extent);
    showSectionOrder(state, ord, list);
}

void loadSectionGrid(AppState& state, Grid& ord, platform::LineReader& reader, IndexExtent extent)
{
    if (!state.mmmOpen)
        return;
    TextTable list;
    getSectionOrder(state, reader, list, extent);
    showSectionOrder(state, ord, list);
}

std::string sectionTitleChoices(char letter)
{
    switch (letter) {
    case 'V':
    case 'v':
        return "~V|~Version|~Version Information";
    case 'W':
    case 'w':
        return "~W|~Well|~Well Information";
    case 'C':
    case 'c':
        return "~C|~Curve|~Curve Information";
    case 'P':
    case 'p':
        return "~P|~Parameter|~Parameter Information";
    case 'O':
    case 'o':
        return "~O|~Other|~Other Information";
    case 'A':
    case 'a':
        return "~A|~ASCII|";
    default:
        return {};
    }
}

void ordBeforeEdit(Grid& ord, int row, int col)
{
    ord.setEditList(row == kNameRow ? sectionTitleChoices(sectionLetter(ord, col)) : std::string());
}

void ordAfterEdit(Grid& ord, platform::Dialogs& dialogs, int row, int col)
{
    if (row == kIncludeRow && ord.checkState(row, col) == CheckState::Unchecked) {
        const char letter = sectionLetter(ord, col);
        if (letter == 'V' || letter == 'W' || letter == 'C' || letter == 'v' || letter == 'w' || letter == 'c') {
            using namespace platform;
            const int answer =
                dialogs.msgBox("Choosing not to include this section, " + shownValue(ord.text(kNameRow, col)) +
                                   ", will produce a LAS Certification error. Proceed?",
                               MsgStyle::YesNo + MsgStyle::DefaultButton2, "Warning!");
            if (answer == MsgResult::No)
                ord.setCheckState(row, col, CheckState::Checked);
        }
    }
    fitColumns(ord);
}

void ordBeforeMoveColumn(const Grid& ord, int col, int& position)
{
    const int last = ord.cols() - 1;
    if (col == last || position == last || position < ord.fixedCols() || col < ord.fixedCols())
        position = col;
}

void ordAfterMoveColumn(Grid& ord)
{
    for (int c = 1; c < ord.cols(); ++c)
        ord.setText(kOrderRow, c, std::to_string(c));
}

void ordMouseMove(Grid& ord, int row)
{
    switch (row) {
    case kOrderRow:
        ord.setToolTipText("Drag header cell left or right");
        break;
    case kNameRow:
        ord.setToolTipText("Section name");
        break;
    case kIncludeRow:
        ord.setToolTipText("Check to include section");
        break;
    default:
        break;
    }
}

std::vector<platform::Connection> connectSectionGrid(Grid& ord, platform::Dialogs& dialogs)
{
    std::vector<platform::Connection> links;
    links.push_back(ord.beforeEdit.connect([&ord](int row, int col, bool&) { ordBeforeEdit(ord, row, col); }));
    links.push_back(
        ord.afterEdit.connect([&ord, &dialogs](int row, int col) { ordAfterEdit(ord, dialogs, row, col); }));
    links.push_back(
        ord.beforeMoveColumn.connect([&ord](int col, int& position) { ordBeforeMoveColumn(ord, col, position); }));
    links.push_back(ord.afterMoveColumn.connect([&ord](int, int) { ordAfterMoveColumn(ord); }));
    links.push_back(ord.mouseMove.connect([&ord](int, int, int row, int) { ordMouseMove(ord, row); }));
    return links;
}

} // namespace corvalet::core

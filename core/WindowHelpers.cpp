/*
 * Helpers over the platform's control wrappers that keep no state of their own: each call works
 * only on the window, list, grid or box it is given, and nothing needs calling in any order. The
 * font helpers walk window.controls(). The list helpers compare entry texts without regard to
 * case. The file list refresh notes names before the folder is read again and matches them back
 * afterwards, because the refresh rebuilds the entries and their indices. The grid helpers turn
 * key codes into clipboard and edit actions, and the placement helpers put a window beside the
 * side window `flash`.
 */
#include "core/WindowHelpers.h"

#include "platform/Text.h"

#include <cstdint>
#include <filesystem>

namespace corvalet::core {

using namespace corvalet::platform;

void applyFontToControls(Window& window, const FontSettings& font)
{
    for (Control* control : window.controls())
        control->setFont(font.name, font.size, font.bold); // no font: ignored
}

void applyGridFonts(Window& window, const FontSettings& font)
{
    for (Control* control : window.controls())
        if (auto* grid = dynamic_cast<Grid*>(control))
            grid->setFont(font.name, font.size, font.bold);
}

void refreshControl(Control& control)
{
    control.requestRedraw();
}

int countSelected(const ListBox& list)
{
    return list.selCount();
}

std::optional<int> selectListItemFound(ListBox& list, std::string& text)
{
    // Both sides of the comparison are lower-cased, so "GR.LAS" finds "gr.las".
    text = toLower(text);
    refreshControl(list);
    // The first match wins; entries already selected stay selected, since nothing here clears
    // them.
    for (int i = 0; i < list.listCount(); ++i) {
        if (toLower(list.list(i)) == text) {
            list.setSelected(i, true);
            list.setTopIndex(i);
            return i;
        }
    }
    return std::nullopt;
}

int selectListItem(ListBox& list, std::string& text)
{
    // A miss also gives 0, the same as a match on the first entry.
    return selectListItemFound(list, text).value_or(0);
}

void setMousePointer(PointerDisplay& display, int code)
{
    // Only these two codes act; any other leaves the display as it was.
    if (code == kPointerHourglass)
        display.setSwitchedBusy(true);
    else if (code == kPointerDefault)
        display.setSwitchedBusy(false);
}

void showSelectedBytes(const FileList& list, Label& sizeLabel)
{
    const std::string caption = "Total bytes :";
    std::uintmax_t total = 0;
    // Only selected entries count, for example 100 and 250 bytes give "Total bytes :350", with no
    // blank after the colon.
    for (int i = 0; i < list.listCount(); ++i) {
        if (!list.selected(i))
            continue;
        std::error_code error;
        const std::filesystem::path path = list.filePath(i);
        // A file removed since the list was read simply does not count.
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // One size that cannot be read drops the partial total as well.
        if (error) {
            sizeLabel.setCaption(caption);
            return;
        }
        total += size;
    }
    sizeLabel.setCaption(caption + std::to_string(total));
}

void refreshFileList(FileList& list)
{
    // Names and the current entry are noted before refresh() because the refresh rebuilds the
    // entries and their indices.
    std::vector<std::string> remembered;
    for (int i = 0; i < list.listCount(); ++i)
        if (list.selected(i))
            remembered.push_back(list.list(i));
    const int current = list.listIndex();
    const std::string currentText = current >= 0 ? list.list(current) : std::string();
    list.refresh();
    // Both lists are in the same sorted order, so each search goes on where the last ended.
    int from = 0;
    for (const std::string& text : remembered) {
        // A name no longer in the folder scans to the end without moving `from`, so the next name
        // still searches from the last match. For example, remembered "a" and "c" against a new
        // list a, b, c match at 0 and then at 2.
        for (int i = from; i < list.listCount(); ++i) {
            if (equalsNoCase(list.list(i), text)) {
                list.setSelected(i, true);
                from = i;
                break;
            }
        }
    }
    // Only a multi-select list gets its current entry set again, searched over the whole list.
    if (list.multiSelect() && !currentText.empty()) {
        for (int i = 0; i < list.listCount(); ++i)
            if (equalsNoCase(list.list(i), currentText)) {
                list.setListIndex(i);
                break;
            }
    }
    // The Tag is rebuilt on every refresh from the list's current pattern.
    list.setTag("File List (" + list.pattern() + ")");
}

void autoSizeGridCols(Grid& grid, int& extra, int& mode, int menuBarTwips)
{
    // Written back through the reference, so the caller's variable holds the default from then on.
    if (extra < 0)
        extra = menuBarTwips;
    const int lastCol = grid.cols() - 1;
    const int lastRow = grid.rows() - 1;
    // Both lambdas skip an empty grid, where cols() - 1 or rows() - 1 is -1.
    auto widths = [&] {
        if (lastCol >= 0)
            grid.autoSizeCols(0, lastCol, extra);
    };
    auto heights = [&] {
        if (lastRow >= 0)
            grid.autoSizeRows(0, lastRow);
    };
    switch (mode) {
    case 1:
        widths();
        break;
    case -1:
        heights();
        break;
    // Widths are measured a second time after the row heights have changed.
    case 0:
        widths();
        heights();
        widths();
        break;
    default:
        break;
    }
}

bool gridClipboardKeys(Grid& grid, Clipboard& clipboard, int key, int shift)
{
    // Only the Ctrl bit is tested, so Ctrl+Shift+C still copies.
    if ((shift & keys::CtrlFlag) == 0)
        return false;
    switch (key) {
    case 67:
        clipboard.setText(grid.clip());
        return true;
    case 86:
        // A grid the user cannot edit keeps what it shows.
        if (!grid.editable())
            return false;
        grid.setClip(clipboard.text());
        return true;
    // The copy happens even in a read-only grid, and the key still counts as handled. Only the
    // clearing needs an editable grid.
    case 88:
        clipboard.setText(grid.clip());
        if (grid.editable())
            grid.clearRange(grid.selTop(), grid.selLeft(), grid.selBottom(), grid.selRight(), ClearWhat::Text);
        return true;
    default:
        return false;
    }
}

bool gridEscCancel(Grid& grid, int key)
{
    if (key != keys::Escape)
        return false;
    grid.revertEditText();
    return true;
}

int blockCtrlEnter(int key, int shift, const std::function<void()>& beep)
{
    // An empty `beep` is not called, but the key is still swallowed.
    if (key == keys::Enter && (shift & keys::CtrlFlag) != 0) {
        if (beep)
            beep();
        return 0;
    }
    return key;
}

void selectAllText(TextBox& box)
{
    // The selection runs from 0 to the text's length in chars.
    box.setSelection(0, int(box.text().size()));
}

void setGridSel(Grid& grid, int col, int lastCol, int row, int lastRow)
{
    grid.setCol(col);
    grid.setRow(row);
    grid.setColSel(lastCol);
    grid.setRowSel(lastRow);
}

void positionForm(Window& window, const Window& flash, const WindowHost& host)
{
    if (host.mainMinimized())
        return;
    const Size area = host.workArea();
    // Top 0, with the full height and the width left over. For a 1920x1040 working area and a
    // flash window at 0 that is 300 wide, this gives x 300, width 1620 and height 1040.
    window.move(flash.left() + flash.width(), 0, area.width - flash.width(), area.height);
}

void placeAtLayoutSize(Window& window, const Window& flash)
{
    window.move(flash.left() + flash.width(), 0, 0, 0);
}

} // namespace corvalet::core

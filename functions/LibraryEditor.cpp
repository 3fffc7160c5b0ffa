/*
 * Edits the shared curve and unit library tables in the application state through four grids, plus
 * a page of LAS channels that can be filed into the curve library. Curve groups (lrd), curve
 * members (crd), unit groups (ugd) and unit members (urd) each mirror their table with grid row =
 * table entry + 1: row 0 is the header and row 1 is the hidden entry 0. Every edit is written
 * straight back to the table and sets m_libraryChanged. The member grids hide every row whose
 * group name differs from m_curveGroupShown or m_unitGroupShown, and refill applies that filter
 * again after each rebuild. "E&xit" saves both libraries; any other close asks whether to save or
 * to reload the files and drop the edits.
 */
#include "functions/LibraryEditor.h"

#include "core/FileUtils.h"
#include "core/SectionReaders.h"
#include "core/TextUtils.h"
#include "core/WindowHelpers.h"
#include "functions/Library.h"
#include "platform/FileDialogs.h"
#include "platform/Text.h"

namespace corvalet::functions {

using platform::equalsNoCase;

namespace {

constexpr int kBar = 124; // "|" splits every field of the library files
// Extra width passed to autoSizeCols for the LAS page and the unit members grid.
constexpr int kExtraTwips = 50;

// True for "" and for text made only of blanks.
bool isBlank(const std::string& text)
{
    return platform::trimBlanks(text).empty();
}

// A new empty entry at `at` (1..n + 1): the entries from there on move down by one.
void insertEntry(core::TextTable& table, int at)
{
    // The table gains one row, and rows are copied from the bottom up so none is overwritten
    // before it has moved. For n = 3 and at = 2, rows 4←3 and 3←2 are copied and row 2 is cleared.
    // For at = n + 1 the loop does not run, and the entry is appended.
    const int last = table.rowUpper() + 1;
    table.redimPreserve(last);
    for (int r = last; r > at; --r)
        for (int f = 0; f <= table.fieldUpper(); ++f)
            table(f, r) = std::move(table(f, r - 1));
    for (int f = 0; f <= table.fieldUpper(); ++f)
        table(f, at).clear();
}

// Removes entry `at` (1..n): the later entries move up by one.
void removeEntry(core::TextTable& table, int at)
{
    // For n = 3 and at = 2, row 2←3 is copied and the table shrinks to 2 rows. For at = n nothing
    // is copied, and the last row is simply cut off.
    for (int r = at; r < table.rowUpper(); ++r)
        for (int f = 0; f <= table.fieldUpper(); ++f)
            table(f, r) = std::move(table(f, r + 1));
    table.redimPreserve(table.rowUpper() - 1);
}

// The table entry shown on the grid's current row; 0 when the hidden row, the header or no row
// is current.
int currentEntry(const platform::Grid& grid, const core::TextTable& table)
{
    // Grid row 3 gives entry 2. Grid rows 0 and 1, or a row of -1 when none is current, give an
    // entry below 1 and so yield 0.
    const int entry = grid.row() - 1;
    return entry >= 1 && entry <= table.rowUpper() ? entry : 0;
}

// The first row of a member table whose group name matches, without regard to case; 0 when no row
// does.
int firstMemberOf(const core::TextTable& members, const std::string& group)
{
    for (int r = 1; r <= members.rowUpper(); ++r)
        if (equalsNoCase(members(0, r), group))
            return r;
    return 0;
}

// Callers use this to tell whether a group name still exists after a rename, or whether a chosen
// group exists at all.
int countGroupsNamed(const core::TextTable& groups, const std::string& name)
{
    int n = 0;
    for (int r = 1; r <= groups.rowUpper(); ++r)
        n += equalsNoCase(groups(0, r), name) ? 1 : 0;
    return n;
}

} // namespace

// The button index i is the value onButton switches on. The caption order is therefore fixed: 0 to
// 2 act on curve groups and add-to-library, 3 and 4 on curve members, 5 and 6 on unit groups, 7
// and 8 on unit members. Every connection is kept in m_connections.
LibraryEditor::LibraryEditor(core::WindowContext& context, std::filesystem::path userFolder, OpenDocument openDocument,
                             PlaceWindow place)
    : platform::Window("curvLib", libraryEditorCaption), m_context(context), m_state(context.state()),
      m_userFolder(std::move(userFolder)), m_openDocument(std::move(openDocument)), m_place(std::move(place))
{
    addControl(tabb);
    for (platform::Grid* g : {&lrd, &crd, &ugd, &urd, &ard, &lsrd})
        addControl(*g);
    for (platform::Button& b : but)
        addControl(b);
    tabb.setCaptions({"&Channels", "&Units", "Add From...", "Listings"});
    lrd.setTag("Curve Groups");
    crd.setTag("Curves of this group");
    ugd.setTag("Unit Groups");
    urd.setTag("Units of this group");
    ard.setTag("LAS Channels");
    // The page names its columns before a file is chosen, so it says what it will show.
    setArdHeadings();
    ard.autoSizeCols(0, 5, kExtraTwips);
    lsrd.setTag("Mnemonic Listing");
    lsrd.setEditable(false);
    const std::array<const char*, 9> captions{
        "&Add", "&Delete", "Add to Library Now!", "&Add", "&Delete", "&Add", "&Delete", "&Add", "&Delete"};
    for (std::size_t i = 0; i < but.size(); ++i) {
        but[i].setCaption(captions[i]);
        m_connections.push_back(but[i].click.connect([this, i] { onButton(int(i)); }));
    }

    fileOpen.setCaption("&Open LAS");
    fileAddCurrent.setCaption("Add from &Current");
    fileExit.setCaption("E&xit");
    const std::array<const char*, 3> clipCaptions{"C&ut", "&Copy", "&Paste"};
    for (std::size_t i = 0; i < editClip.size(); ++i) {
        editClip[i].setCaption(clipCaptions[i]);
        editClip[i].setEnabled(false);
    }
    editAddGroup.setCaption("&Add Group");
    editDeleteGroup.setCaption("&Delete Group");
    // Each entry holds a caption, a company and an address. mnem[i] opens m_listings[i]. The
    // addresses start empty, so the buttons stay disabled until setListingAddress gives them a
    // page.
    m_listings = {{"Kestrovander", "Kestrovander", ""},     {"Tucker Wireline", "Tucker Wireline", ""},
                  {"Atlas Wireline", "Atlas Wireline", ""}, {"Halliburton", "", ""},
                  {"Reeves 9BPB)", "Reeves (BPB)", ""},     {"SPWLA listing", "SPWLA", ""}};
    for (std::size_t i = 0; i < mnem.size(); ++i) {
        mnem[i].setCaption(m_listings[i].caption);
        mnem[i].setEnabled(false);
        m_connections.push_back(mnem[i].click.connect([this, i] { openListing(int(i)); }));
    }

    // The dialog starts in the folder of the current LAS file. An empty result leaves the page as
    // it was.
    m_connections.push_back(fileOpen.click.connect([this] {
        std::string extension = "las";
        std::string folder = core::folderOfPath(m_state.currentLASFile);
        const std::string path = platform::getFileName(m_context.dialogs(), platform::FileMode::OpenLas, extension,
                                                       openLasTitle, folder, "", &m_context.pump(), m_state.quietMode);
        if (!path.empty())
            openLas(path);
    }));
    // fileMenuOpened enables this item only while the current LAS file exists.
    m_connections.push_back(fileAddCurrent.click.connect([this] { openLas(m_state.currentLASFile); }));
    // A failed save keeps the window open. m_exiting is set only around unload, so onQueryUnload
    // does not ask a second time.
    m_connections.push_back(fileExit.click.connect([this] {
        if (!saveLibraries())
            return;
        m_exiting = true;
        m_context.host().unload(*this);
        m_exiting = false;
    }));
    // Tabs other than the channels page route to the unit group buttons 5 and 6.
    m_connections.push_back(
        editAddGroup.click.connect([this] { onButton(tabb.currentTab() == libPage::channels ? 0 : 5); }));
    m_connections.push_back(
        editDeleteGroup.click.connect([this] { onButton(tabb.currentTab() == libPage::channels ? 1 : 6); }));

    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(queryUnload.connect([this](bool& cancel) { onQueryUnload(cancel); }));
    m_connections.push_back(unload.connect([this] { onUnload(); }));
    m_connections.push_back(tabb.click.connect([this] { onTab(); }));

    for (platform::Grid* g : {&lrd, &crd, &ugd, &urd})
        connectLibraryGrid(*g);
    m_connections.push_back(lrd.click.connect([this] { curveGroupChosen(); }));
    m_connections.push_back(lrd.selectionChanged.connect([this] { curveGroupChosen(); }));
    m_connections.push_back(ugd.selectionChanged.connect([this] { unitGroupChosen(); }));
    // A right-button press on either group grid opens the edit menu.
    for (platform::Grid* g : {&lrd, &ugd})
        m_connections.push_back(g->mouseDown.connect([this](int button, int, int, int) {
            if (button == 2)
                popupEditMenu.send();
        }));

    m_connections.push_back(
        ard.beforeEdit.connect([this](int r, int c, bool& cancel) { onArdBeforeEdit(r, c, cancel); }));
    // Every key other than Backspace and Enter is zeroed.
    m_connections.push_back(ard.keyPressEdit.connect([](int, int, int& key) {
        // The group cell takes a choice from its list only.
        if (key != platform::keys::Backspace && key != platform::keys::Enter)
            key = 0;
    }));
    // Column 5's edit text is copied into the cell at once, so its colour follows the choice while
    // the list is still open.
    m_connections.push_back(ard.changeEdit.connect([this](int r, int c) {
        if (c == 5) {
            ard.setText(r, c, ard.editText());
            ardChoice(r);
        }
    }));
    // After a group choice, the row is coloured and the cursor goes back to column 1 of the same
    // row.
    m_connections.push_back(ard.afterEdit.connect([this](int r, int c) {
        if (c != 5)
            return;
        ardChoice(r);
        ard.setRow(r);
        ard.setCol(1);
    }));
    m_connections.push_back(ard.dblClick.connect([this] { ard.editCell(); }));
}

// Column 5 is the group column: the only one the LAS page lets the user edit.
void LibraryEditor::setArdHeadings()
{
    const std::array<const char*, 6> heads{
        "#", "Channel Name", "Channel Units", "Channel Value", "Channel Desc", "Channel Group"};
    for (int c = 0; c < 6; ++c)
        ard.setText(0, c, heads[std::size_t(c)]);
}

// Out-of-range entries are ignored. An empty address disables the button, so openListing is not
// reached for that entry.
void LibraryEditor::setListingAddress(int entry, std::string address)
{
    if (entry < 0 || entry >= int(m_listings.size()))
        return;
    mnem[std::size_t(entry)].setEnabled(!address.empty());
    m_listings[std::size_t(entry)].address = std::move(address);
}

// The lambdas hold the grid by reference, and every grid passed here is a member of this window.
// Clearing the edit list makes each cell a free-text editor.
void LibraryEditor::connectLibraryGrid(platform::Grid& grid)
{
    m_connections.push_back(grid.dblClick.connect([&grid] { grid.editCell(); }));
    m_connections.push_back(grid.beforeEdit.connect([&grid](int r, int, bool& cancel) {
        grid.setEditList("");
        cancel = r < 2; // the header and the row of entry 0 hold no data
    }));
    m_connections.push_back(
        grid.keyPressEdit.connect([this, &grid](int, int c, int& key) { onLibraryKey(grid, c, key); }));
    m_connections.push_back(grid.afterEdit.connect([this, &grid](int r, int c) { onLibraryEdit(grid, r, c); }));
}

// Backspace and Enter always pass, so an edit can be corrected and ended.
void LibraryEditor::onLibraryKey(const platform::Grid& grid, int col, int& key) const
{
    if (key == platform::keys::Backspace || key == platform::keys::Enter)
        return;
    // Filtered columns as the files need them; in every column "|" would split the field on the
    // next load, a "]" in a group line stops it being one, and a member line that begins with "["
    // ends its group's members.
    int mode = -1;
    // The filtered cells are the Canadian and other unit columns, the mnemonic and description
    // columns, the internal unit column, and the factor and offset columns. The mode codes are
    // handed to core::filterKeyAscii unchanged. Other columns get only the bar and bracket rules
    // below.
    if (&grid == &lrd && (col == 2 || col == 3))
        mode = 12;
    else if (&grid == &crd && col == 1)
        mode = 11;
    else if (&grid == &crd && col == 2)
        mode = 12;
    else if (&grid == &ugd && col == 1)
        mode = 12;
    else if (&grid == &urd && (col == 2 || col == 3))
        mode = 1;
    if (mode >= 0)
        key = core::filterKeyAscii(key, mode);
    const bool groupLine = &grid == &lrd || &grid == &ugd;
    const bool memberKey = (&grid == &crd || &grid == &urd) && col == 1;
    // These checks run on the key after filtering, which may already be 0.
    if (key == kBar || (groupLine && key == ']') || (memberKey && key == '['))
        key = 0;
}

// Any grid other than the first three maps to unitLibrary, so callers pass only the four library
// grids.
core::TextTable& LibraryEditor::tableOf(const platform::Grid& grid)
{
    if (&grid == &lrd)
        return m_state.curveGroups;
    if (&grid == &crd)
        return m_state.curveLibrary;
    if (&grid == &ugd)
        return m_state.unitGroups;
    return m_state.unitLibrary;
}

// Cells outside the table's rows or fields are not written. Members are renamed only when the old
// name was not blank, the change is more than one of case, and no other group still holds the old
// name. The count runs after the write, so the edited row no longer counts. If two groups were
// named "GR" and one becomes "GAMMA", the members keep "GR" and stay with the remaining group.
void LibraryEditor::onLibraryEdit(platform::Grid& grid, int row, int col)
{
    core::TextTable& table = tableOf(grid);
    const int entry = row - 1;
    if (entry < 1 || entry > table.rowUpper() || col > table.fieldUpper())
        return;
    const std::string old = table(col, entry);
    table(col, entry) = grid.text(row, col);
    m_libraryChanged = true;
    // A renamed group keeps its members: they name their group by name, and a member whose group
    // is gone is dropped by the next save.
    const bool groups = &grid == &lrd || &grid == &ugd;
    if (!groups || col != 0 || isBlank(old) || equalsNoCase(old, table(0, entry)) || countGroupsNamed(table, old) > 0)
        return;
    platform::Grid& members = &grid == &lrd ? crd : urd;
    core::TextTable& memberTable = tableOf(members);
    for (int r = 1; r <= memberTable.rowUpper(); ++r)
        if (equalsNoCase(memberTable(0, r), old))
            memberTable(0, r) = table(0, entry);
    std::string& shown = &grid == &lrd ? m_curveGroupShown : m_unitGroupShown;
    if (equalsNoCase(shown, old))
        shown = table(0, entry);
    refill(members);
}

// curvLibOpen marks the window open in the shared state until onUnload clears it. Both member
// grids start hidden with their buttons, and the font falls back to Arial 10 when none is set.
void LibraryEditor::onLoad()
{
    m_state.curvLibOpen = true;
    // Every time in front, at the size its layout needs, beside the other windows: a maximised
    // child would take the other windows' state with it.
    setWindowState(platform::WindowState::Normal);
    if (m_place)
        m_place(*this);
    tabb.setCurrentTab(libPage::channels);
    showMembers(crd, 3, false);
    showMembers(urd, 7, false);
    setupLrd();
    setupUrd();
    core::applyFontToControls(*this, core::FontSettings{m_state.uiFontName.empty() ? "Arial" : m_state.uiFontName,
                                                        m_state.uiFontSize > 0 ? m_state.uiFontSize : 10.0,
                                                        m_state.uiFontBold});
}

// In quiet mode the window closes without asking, and any edits stay in the shared tables unsaved.
void LibraryEditor::onQueryUnload(bool& cancel)
{
    // "E&xit" has saved already; a close without it asks, so that edits are never dropped unseen.
    if (m_exiting || !m_libraryChanged || m_state.quietMode)
        return;
    const int answer = m_context.dialogs().msgBox(
        saveChangesText, platform::MsgStyle::YesNo + platform::MsgStyle::Question, saveChangesTitle);
    // Yes saves, and a failed save cancels the close. No reads the files again, which drops the
    // edits.
    if (answer == platform::MsgResult::Yes) {
        if (!saveLibraries())
            cancel = true;
    } else {
        reloadLibraries();
    }
}

// Any cell edit still open on any of the five grids is cancelled, not committed.
void LibraryEditor::onUnload()
{
    if (lrd.isEditing() || crd.isEditing() || ugd.isEditing() || urd.isEditing() || ard.isEditing())
        for (platform::Grid* g : {&lrd, &crd, &ugd, &urd, &ard})
            g->cancelEdit();
    m_state.curvLibOpen = false;
}

// The filled-in paths are stored in the shared state, so later saves use them too. Both libraries
// are tried even when the first fails. m_libraryChanged is cleared only when both succeed;
// otherwise the failed names are joined with " and " and the reasons with CR LF.
bool LibraryEditor::saveLibraries()
{
    // A library that had no file at start-up is saved under its standard name in the user's folder.
    auto pathFor = [this](std::string& path, const char* name) {
        if (path.empty() && !m_userFolder.empty())
            path = (m_userFolder / name).string();
    };
    pathFor(m_state.curvesIniPath, "curves.ini");
    pathFor(m_state.unitsIniPath, "units.ini");
    auto named = [](const std::string& path, const char* name) { return path.empty() ? std::string(name) : path; };
    std::string failed;
    std::string reasons;
    if (const core::Result saved = saveCurveLibrary(m_state); !saved) {
        failed = named(m_state.curvesIniPath, "curves.ini");
        reasons = saved.describe();
    }
    if (const core::Result saved = saveUnitLibrary(m_state); !saved) {
        failed += (failed.empty() ? "" : " and ") + named(m_state.unitsIniPath, "units.ini");
        reasons += (reasons.empty() ? "" : "\r\n") + saved.describe();
    }
    if (failed.empty()) {
        m_libraryChanged = false;
        return true;
    }
    m_context.dialogs().msgBox("The library could not be saved to " + failed +
                                   ". The window stays open so that the changes are not lost.\r\n\r\n" + reasons,
                               platform::MsgStyle::OkOnly + platform::MsgStyle::Exclamation, libraryEditorCaption);
    return false;
}

// The condition tests the Unread flag, not the result, so a missing file goes back to empty
// without a message.
void LibraryEditor::reloadLibraries()
{
    // The edits are dropped by reading the files again. A file that is there but cannot be read
    // is told: its library now holds what could be read, and the file is never saved over (see
    // Library.h). A library without a file goes back to empty, as it started.
    std::string reasons;
    if (const core::Result loaded = loadCurveLibrary(m_state); m_state.curvesIniUnread)
        reasons = loaded.describe();
    if (const core::Result loaded = loadUnitLibrary(m_state); m_state.unitsIniUnread)
        reasons += (reasons.empty() ? "" : "\r\n") + loaded.describe();
    m_libraryChanged = false;
    setupLrd();
    setupUrd();
    if (!reasons.empty())
        m_context.dialogs().msgBox(std::string(reloadFailedText) + "\r\n\r\n" + reasons,
                                   platform::MsgStyle::OkOnly + platform::MsgStyle::Exclamation, libraryEditorCaption);
}

// The grid gets one row per table entry plus the header. Only columns present in both the grid and
// the table are filled. m_filling makes curveGroupChosen and unitGroupChosen ignore the selection
// changes this rebuild causes. Every row is shown except entry 0; a member grid then has its group
// filter applied again when a group is shown.
void LibraryEditor::refill(platform::Grid& grid)
{
    const core::TextTable& table = tableOf(grid);
    m_filling = true;
    grid.setRedraw(false);
    grid.setRows(table.rowCount() + 1);
    for (int entry = 0; entry <= table.rowUpper(); ++entry) {
        for (int f = 0; f < grid.cols() && f <= table.fieldUpper(); ++f)
            grid.setText(entry + 1, f, table(f, entry));
        grid.setRowHidden(entry + 1, entry == 0);
    }
    const std::string& shown = &grid == &crd ? m_curveGroupShown : m_unitGroupShown;
    if ((&grid == &crd || &grid == &urd) && !isBlank(shown)) {
        if (&grid == &crd)
            showCurvesOfGroup(shown);
        else
            showUnitsOfGroup(shown);
    }
    grid.setRedraw(true);
    m_filling = false;
}

// The column counts match the fields of curveGroups (4) and curveLibrary (3).
void LibraryEditor::setupLrd()
{
    for (platform::Grid* g : {&lrd, &crd}) {
        g->setRedraw(false);
        g->setFixedCols(0);
        g->setCols(g == &lrd ? 4 : 3);
    }
    const std::array<const char*, 4> groupHeads{"Group Name", "Unique Value", "Canadian Unit", "Other Unit"};
    for (int c = 0; c < 4; ++c)
        lrd.setText(0, c, groupHeads[std::size_t(c)]);
    crd.setText(0, 0, "Group Name");
    crd.setText(0, 1, "Known Channels");
    crd.setText(0, 2, "Description");
    refill(lrd);
    refill(crd);
    lrd.autoSizeCols(0, lrd.cols() - 1);
    crd.autoSizeCols(0, crd.cols() - 1);
    lrd.setRedraw(true);
    crd.setRedraw(true);
}

// The column counts match unitGroups (2) and unitLibrary (4). "Gain" is the unit's factor.
void LibraryEditor::setupUrd()
{
    for (platform::Grid* g : {&ugd, &urd}) {
        g->setRedraw(false);
        g->setFixedCols(0);
        g->setCols(g == &ugd ? 2 : 4);
    }
    ugd.setText(0, 0, "Group Name");
    ugd.setText(0, 1, "Internal Units");
    urd.setText(0, 0, "Group Name");
    urd.setText(0, 1, "Known Units");
    urd.setText(0, 2, "Gain");
    urd.setText(0, 3, "Offset");
    refill(ugd);
    refill(urd);
    ugd.autoSizeCols(0, ugd.cols() - 1);
    urd.autoSizeCols(0, urd.cols() - 1);
    ugd.setRedraw(true);
    urd.setRedraw(true);
}

namespace {

// Rows whose column 0 differs from the group, without regard to case, are hidden, and the visible
// rows are counted. Row 1 holds entry 0, whose empty name keeps it hidden for any non-blank group.
int showRowsOfGroup(platform::Grid& grid, const std::string& group)
{
    int shown = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        const bool member = equalsNoCase(grid.text(r, 0), group);
        grid.setRowHidden(r, !member);
        shown += member ? 1 : 0;
    }
    return shown;
}

} // namespace

// A blank group returns 0 and leaves the rows as they are. Only the group and mnemonic columns are
// resized.
int LibraryEditor::showCurvesOfGroup(const std::string& group)
{
    if (isBlank(group))
        return 0;
    const platform::RedrawPause pause(crd);
    const int shown = showRowsOfGroup(crd, group);
    crd.autoSizeCols(0, 1);
    return shown;
}

// A blank group returns 0 and leaves the rows as they are. All columns are resized, with the extra
// width.
int LibraryEditor::showUnitsOfGroup(const std::string& group)
{
    if (isBlank(group))
        return 0;
    const platform::RedrawPause pause(urd);
    const int shown = showRowsOfGroup(urd, group);
    urd.autoSizeCols(0, urd.cols() - 1, kExtraTwips);
    return shown;
}

// The member grid's Add and Delete buttons are but[memberButtons] and the one after it: 3 and 4,
// or 7 and 8. Hiding clears the shown group, so the next refill applies no filter.
void LibraryEditor::showMembers(platform::Grid& members, int memberButtons, bool on)
{
    members.setVisible(on);
    but[memberButtons].setVisible(on);
    but[memberButtons + 1].setVisible(on);
    if (!on) {
        if (&members == &crd)
            m_curveGroupShown.clear();
        else
            m_unitGroupShown.clear();
    }
}

// Clicks during a refill, on the header or entry 0 rows, outside columns 0 to 3 or on a blank cell
// are ignored. Any column of a row picks that row's group name from column 0. The group column of
// crd is hidden, since every visible row shares it.
void LibraryEditor::curveGroupChosen()
{
    if (m_filling || lrd.col() < 0 || lrd.col() > 3 || lrd.row() < 2 || isBlank(lrd.text(lrd.row(), lrd.col())))
        return;
    m_curveGroupShown = lrd.text(lrd.row(), 0);
    showMembers(crd, 3, true);
    crd.setText(0, 1, "Known Channels");
    crd.setText(0, 2, "Description");
    crd.setColHidden(0, true);
    crd.setTag("Member of Channel group " + m_curveGroupShown);
    refill(crd);
}

// The tag spells out the conversion: internal unit x Gain + Offset gives each member unit.
void LibraryEditor::unitGroupChosen()
{
    if (m_filling || ugd.col() < 0 || ugd.col() > 1 || ugd.row() < 2 || isBlank(ugd.text(ugd.row(), ugd.col())))
        return;
    m_unitGroupShown = ugd.text(ugd.row(), 0);
    showMembers(urd, 7, true);
    urd.setText(0, 1, "Known Units");
    urd.setText(0, 2, "Gain");
    urd.setText(0, 3, "Offset");
    urd.setColHidden(0, true);
    urd.setTag("Members of Unit group " + m_unitGroupShown + "  " + ugd.text(ugd.row(), 1) +
               " x Gain + Offset = each unit");
    refill(urd);
}

// The numbering follows the button order set in the constructor and the edit menu's routing.
void LibraryEditor::onButton(int index)
{
    switch (index) {
    case 0:
        addGroup(lrd, crd, 3);
        break;
    case 1:
        deleteGroup(lrd, crd, 3);
        break;
    case 2:
        addToLibrary();
        break;
    case 3:
        addMember(lrd, crd, 3);
        break;
    case 4:
        deleteMember(crd);
        break;
    case 5:
        addGroup(ugd, urd, 7);
        break;
    case 6:
        deleteGroup(ugd, urd, 7);
        break;
    case 7:
        addMember(ugd, urd, 7);
        break;
    case 8:
        deleteMember(urd);
        break;
    default:
        break;
    }
}

// The new empty group goes before the current group, or at the end when none is current. Current
// grid row 3 (entry 2) gives a new entry 2, with the old entries 2 and on moving down by one. The
// cursor goes to its name cell.
void LibraryEditor::addGroup(platform::Grid& groups, platform::Grid& members, int memberButtons)
{
    showMembers(members, memberButtons, false);
    core::TextTable& table = tableOf(groups);
    const int current = currentEntry(groups, table);
    const int at = current > 0 ? current : table.rowUpper() + 1;
    insertEntry(table, at);
    m_libraryChanged = true;
    refill(groups);
    groups.setRow(at + 1);
    groups.setCol(0);
}

// Members that name the deleted group stay in the member table.
void LibraryEditor::deleteGroup(platform::Grid& groups, platform::Grid& members, int memberButtons)
{
    showMembers(members, memberButtons, false);
    core::TextTable& table = tableOf(groups);
    // Without a group row chosen there is nothing the user asked to delete.
    const int current = currentEntry(groups, table);
    if (current == 0)
        return;
    removeEntry(table, current);
    m_libraryChanged = true;
    refill(groups);
}

// The new member goes before the current member entry, or at entry 1. Its table position does not
// matter, since the grid filters by group name. A new unit starts at factor 1 and offset 0.
// Setting the shown group makes the refill show this group, so the new row is visible.
void LibraryEditor::addMember(platform::Grid& groups, platform::Grid& members, int memberButtons)
{
    const core::TextTable& groupTable = tableOf(groups);
    const int group = currentEntry(groups, groupTable);
    // A member needs a group to belong to, or the next save drops it.
    if (group == 0 || isBlank(groupTable(0, group)))
        return;
    const std::string name = groupTable(0, group);
    showMembers(members, memberButtons, true);
    core::TextTable& table = tableOf(members);
    const int current = currentEntry(members, table);
    const int at = current > 0 ? current : 1;
    insertEntry(table, at);
    table(0, at) = name;
    if (&members == &urd) {
        table(2, at) = "1";
        table(3, at) = "0";
    }
    m_libraryChanged = true;
    if (&members == &crd)
        m_curveGroupShown = name;
    else
        m_unitGroupShown = name;
    refill(members);
    members.setRow(at + 1);
    members.setCol(1);
}

// A hidden row belongs to another group, so it is not deleted.
void LibraryEditor::deleteMember(platform::Grid& members)
{
    core::TextTable& table = tableOf(members);
    const int current = currentEntry(members, table);
    if (current == 0 || members.rowHidden(current + 1))
        return;
    removeEntry(table, current);
    m_libraryChanged = true;
    refill(members);
}

// The mnemonics of the group in table order, joined by "|"; "" when the group has none.
std::string LibraryEditor::getCurveString(const std::string& group) const
{
    std::string joined;
    const core::TextTable& library = m_state.curveLibrary;
    for (int r = 1; r <= library.rowUpper(); ++r) {
        if (!equalsNoCase(library(0, r), group))
            continue;
        if (!joined.empty())
            joined += '|';
        joined += library(1, r);
    }
    return joined;
}

// The curve section's items are copied into m_lasChannels as entries 1..count, keeping row 0 as a
// placeholder like the library tables. A return of 0 with an empty first cell gives count 0; a
// return of 4 gives count 5. Fields 0 to 3 fill columns 1 to 4. Column 5 starts with the group the
// library already gives the mnemonic, or noGroupChoice.
bool LibraryEditor::openLASLibAdd(const std::string& path)
{
    core::TextTable items(3, 0);
    const int last = core::readSectionToArray(items, path, 'C');
    // The reader puts the first item in row 0 and leaves one empty row when there is none.
    const int count = last < 0 || (last == 0 && items(0, 0).empty()) ? 0 : last + 1;
    m_lasChannels.redim(3, count);
    for (int i = 0; i < count; ++i)
        for (int f = 0; f <= 3; ++f)
            m_lasChannels(f, i + 1) = items(f, i);

    ard.setRedraw(false);
    ard.setRows(1);
    ard.setCols(1);
    ard.clearAll();
    ard.setRows(count + 1);
    ard.setCols(6);
    setArdHeadings();
    for (int i = 1; i <= count; ++i) {
        ard.setText(i, 0, std::to_string(i));
        for (int f = 0; f <= 3; ++f)
            ard.setText(i, f + 1, m_lasChannels(f, i));
        const int group = findLibRow(m_lasChannels(0, i), m_state.curveGroups, m_state.curveLibrary);
        ard.setText(i, 5, group > 0 ? m_state.curveGroups(0, group) : noGroupChoice);
        ardChoice(i);
    }
    ard.autoSizeCols(0, 5, kExtraTwips);
    ard.setRedraw(true);
    return true;
}

// Only the group column of data rows can be edited. The list starts with noGroupChoice, then each
// non-blank group name separated by "|"; a name held twice appears twice.
void LibraryEditor::onArdBeforeEdit(int row, int col, bool& cancel)
{
    if (col != 5 || row < 1) {
        cancel = true;
        return;
    }
    std::string list = noGroupChoice;
    const core::TextTable& groups = m_state.curveGroups;
    for (int r = 1; r <= groups.rowUpper(); ++r)
        if (!isBlank(groups(0, r)))
            list += "|" + groups(0, r);
    ard.setEditList(list);
}

// The colour marks whether the row still lacks a group.
void LibraryEditor::ardChoice(int row)
{
    ard.setBackColor(row, 5, equalsNoCase(ard.text(row, 5), noGroupChoice) ? kGroupMissing : kGroupFound);
}

// Rows are skipped when they have no group, when the library already files the mnemonic under an
// existing group, or when the chosen group no longer exists. A mnemonic that appears twice on the
// page is therefore added once. Each addition goes in front of the group's current first member.
// Adding A and then B to a group whose first member is entry 5 leaves B at 5 and A at 6. The
// change flag is set even when nothing was added.
void LibraryEditor::addToLibrary()
{
    core::TextTable& library = m_state.curveLibrary;
    for (int r = 1; r < ard.rows(); ++r) {
        const std::string& mnemonic = ard.text(r, 1);
        const std::string& group = ard.text(r, 5);
        if (equalsNoCase(group, noGroupChoice) || isBlank(group) ||
            findLibRow(mnemonic, m_state.curveGroups, library) != 0 ||
            countGroupsNamed(m_state.curveGroups, group) == 0)
            continue;
        // Beside the group's first member; a group without members yet gets its first one at the end.
        const int first = firstMemberOf(library, group);
        const int at = first > 0 ? first : library.rowUpper() + 1;
        insertEntry(library, at);
        library(0, at) = group;
        library(1, at) = mnemonic;
        library(2, at) = ard.text(r, 4);
    }
    m_libraryChanged = true;
    showMembers(crd, 3, false);
    refill(crd);
}

// Add to Library is enabled only when the page holds at least one channel below the header.
void LibraryEditor::onTab()
{
    if (tabb.currentTab() == libPage::addFrom)
        but[2].setEnabled(ard.rows() > 1);
}

void LibraryEditor::fileMenuOpened()
{
    fileAddCurrent.setEnabled(core::fileExists(m_state.currentLASFile));
}

// Pending window events run before the page's tag and button are set.
void LibraryEditor::openLas(const std::string& path)
{
    if (path.empty() || !openLASLibAdd(path))
        return;
    tabb.setCurrentTab(libPage::addFrom);
    m_context.pump().doEvents();
    ard.setTag("LAS Channels from :" + path);
    but[2].setEnabled(true);
}

// The entry must index m_listings; only the mnem buttons call this, each with its own index. The
// page opens only after a Yes, and only when an open callback was given.
void LibraryEditor::openListing(int entry)
{
    const MnemonicListing& listing = m_listings[std::size_t(entry)];
    // An entry without a page has nothing to open.
    if (listing.address.empty())
        return;
    const std::string question = "Open the " + listing.company + " mnenonics web page (" + listing.address +
                                 ") to generate a listing of all mnemonics? ";
    if (m_context.dialogs().msgBox(question, platform::MsgStyle::YesNo + platform::MsgStyle::Question,
                                   "Please Confirm") != platform::MsgResult::Yes)
        return;
    if (m_openDocument)
        m_openDocument(listing.address);
}

} // namespace corvalet::functions

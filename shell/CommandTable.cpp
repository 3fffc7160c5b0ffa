/*
 * Holds the main window's command catalogue as constant tables and runs the live Toolbar built
 * from them. The Toolbar constructor makes one platform::Tool per catalogue entry. Each one starts
 * disabled because it has no handler yet. Windows then attach handlers by identifier through
 * setHandler, which updates the shown Enabled. A user click on the ToolSet comes back through its
 * toolClick signal into dispatch, which flips two-state tools and runs the handler inside
 * runGuarded. The free functions at the end register handlers that save toggle States to the
 * settings, apply saved States, and arrange the open windows.
 */
#include "shell/CommandTable.h"

#include "core/WindowContext.h"
#include "core/WindowHelpers.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Settings.h"
#include "platform/Steps.h"
#include "platform/Text.h"
#include "shell/About.h"
#include "shell/App.h"
#include "shell/Startup.h"

#include <algorithm>
#include <exception>

namespace corvalet::shell {

namespace {

// Shared as the status-bar description of both ID_Save and ID_Process.
constexpr std::string_view kProcessDescription =
    "Runs the job of the open window (Manipulate/Combine, Vettrix, listings or toolbox) and writes its new file.";

// Builds a plain command with twoState false and an empty group, so a click runs its handler
// without touching the tool's State. The braces follow ToolDefinition's field order (id, caption,
// category, toolTip, description, twoState, group); reordering those fields would shuffle every
// entry without a compile error wherever the types still match.
constexpr ToolDefinition command(std::string_view id, std::string_view caption, std::string_view category,
                                 std::string_view toolTip = {}, std::string_view description = {})
{
    return {id, caption, category, toolTip, description, false, {}};
}

// Builds a two-state toggle filed under the "options" category with no description; dispatch flips
// its State on each click before its handler runs.
constexpr ToolDefinition toggle(std::string_view id, std::string_view caption, std::string_view toolTip,
                                std::string_view group)
{
    return {id, caption, "options", toolTip, {}, true, group};
}

// Texts as the user sees them. A status-bar text says what the command does in this program:
// none keeps a text that describes another program's command (a mail merge, saving a document).
const std::vector<ToolDefinition> kTools = {
    command("ID_Open", "&Open LAS", "File", "Open LAS File",
            "Opens a LAS file in Manipulate/Combine, or in the open Vettrix, listing or toolbox window."),
    command("ID_OpenMany", "Open &Many LAS", "File", "Select Multiple LAS"),
    command("ID_Save", "&Process!", "File", "Click to Begin Processing", kProcessDescription),
    command("ID_Wizard", "LAS &Wizard", "File", "Open LAS Wizard"),
    command("ID_MMM", "Manipulate/Combine", "General", "Open Main",
            "Opens Manipulate/Combine: up to four LAS files combined, spliced or edited into a new LAS file."),
    command("ID_editLAS", "Edit LAS", "General", "Open LAS in Editor"),
    command("ID_prop", "Properties Listings", "General", "Create LAS Listings"),
    command("ID_Certify", "&Vettrix", "General", "Check LAS Files with Vettrix",
            "Checks the LAS files selected in the file browser with Vettrix and grades the results."),
    command("ID_MakeLAS", "&Make LAS", "General", "ASCII to LAS"),
    command("ID_LAStoASCII", "&LAS to ASCII", "General", "LAS to ASCII"),
    command("ID_Toolbox", "T&oolbox", "General", "T&oolbox"),
    command("ID_CurveLibrary", "Curve &Library", "General", "Open Curve Library"),
    toggle("ID_certAfter", "&Certify After Process", "Certify After Process", "optButs1"),
    toggle("ID_EditAfter", "&Edit After Process", "Edit New LAS after process", "optButs4"),
    // The third after-processing action needs a toggle of its own, beside the other two.
    toggle("ID_ViewAfter", "&View After Process", "View New LAS in the log viewer after process", "optButs5"),
    command("ID_Process", "Process!", "General", "Click to Begin Processing", kProcessDescription),
    command("ID_OpenFilter", "Open Filter", "File"),
    command("ID_SaveAsFilter", "Save As Filter", "File"),
    command("ID_Zip", "&Zip", "File", "Zip Selected Files"),
    command("ID_Un-Zip", "&Un-Zip", "File", "Un-Zip Archive"),
    command("ID_Preferences", "P&references", "File"),
    command("ID_Print", "&Print", "File", "Open Print Window",
            "Prints the Vettrix results of the last batch check on the default printer."),
    command("ID_Exit", "E&xit", "File", "Exits the application."),
    // Cut copies: the cells keep their text.
    command("ID_Cut", "Cu&t", "Edit", "Copies the selected cells to the Clipboard; nothing is removed."),
    command("ID_Copy", "&Copy", "Edit", "Copies the selected text to the Clipboard."),
    command("ID_Paste", "&Paste", "Edit",
            "Inserts the contents of the Clipboard at the insertion point, and replaces any selection."),
    command("ID_AddChannel", "&Add Channel", "Edit", "Add Column"),
    command("ID_DeleteChannel", "Delete Channel", "Edit"),
    command("ID_SpliceEm", "&Align Channels", "General"),
    toggle("ID_Multiple", "Allow &Multiple Channel Connections", "", "optBut2"),
    command("ID_Size", "&Size...", "options"),
    command("ID_Font", "&Font...", "options", "Set Font for Controls"),
    command("ID_ArrangeAll", "Arrange All", "General"),
    command("ID_Help", "&Help", "General", "Office Assistant"),
    command("ID_About", "&About Corvalet", "General"),
};

// Each menu lists tool identifiers from kTools, and an empty string is a separator. The menu
// identifiers themselves are the keys that setHandler and menuOpened match for menu handlers.
const std::vector<MenuDefinition> kMenus = {
    {"ID_FileMN",
     "&File",
     {"ID_Open", "ID_OpenMany", "", "ID_Save", "", "ID_SaveAsFilter", "", "ID_Preferences", "", "ID_Print", "",
      "ID_Exit"}},
    {"ID_Editmn", "&Edit", {"ID_Cut", "ID_Copy", "ID_Paste", "", "ID_AddChannel", "ID_DeleteChannel"}},
    {"ID_Toolsmn",
     "&Tools",
     {"ID_MMM", "", "ID_Wizard", "", "ID_SpliceEm", "", "ID_prop", "", "ID_editLAS", "", "ID_Certify", "", "ID_MakeLAS",
      "ID_LAStoASCII", "", "ID_CurveLibrary", "ID_Toolbox"}},
    {"ID_option", "&Options", {"ID_certAfter", "ID_EditAfter", "ID_ViewAfter", "ID_Multiple", "ID_Size", "ID_Font"}},
    {"ID_Windows", "&Windows", {"ID_ArrangeAll"}},
    {"ID_Helpmn", "&Help", {"ID_Help", "", "ID_About"}},
};

// Uses the same identifiers as the menus. ID_Process appears only here, while ID_Save, with the
// same description, sits in the File menu.
const std::vector<std::string_view> kToolBar = {
    "ID_Open",         "ID_OpenMany",
    "ID_Save",         "",
    "ID_MMM",          "",
    "ID_editLAS",      "",
    "ID_prop",         "ID_Certify",
    "ID_Toolbox",      "",
    "ID_CurveLibrary", "",
    "ID_certAfter",    "ID_EditAfter",
    "ID_ViewAfter",    "",
    "ID_Process",
};

} // namespace

// Each accessor returns a reference to a static table that lives as long as the program; the
// string_views inside point at string literals.
const std::vector<ToolDefinition>& toolDefinitions()
{
    return kTools;
}
const std::vector<MenuDefinition>& menuDefinitions()
{
    return kMenus;
}
const std::vector<std::string_view>& toolBarItems()
{
    return kToolBar;
}

// Linear search: the first case-insensitive match wins, and null means that no catalogue entry has
// this identifier.
const ToolDefinition* findToolDefinition(std::string_view id)
{
    auto it = std::find_if(kTools.begin(), kTools.end(),
                           [&](const ToolDefinition& t) { return platform::equalsNoCase(t.id, id); });
    return it == kTools.end() ? nullptr : &*it;
}

const MenuDefinition* findMenuDefinition(std::string_view id)
{
    auto it = std::find_if(kMenus.begin(), kMenus.end(),
                           [&](const MenuDefinition& m) { return platform::equalsNoCase(m.id, id); });
    return it == kMenus.end() ? nullptr : &*it;
}

// One live tool: its catalogue entry, the platform tool it drives, its handler and the connection
// that forwards the tool's changes. Entries are held by unique_ptr, so their addresses stay fixed
// while m_entries grows.
struct Toolbar::Entry {
    const ToolDefinition* definition = nullptr;
    platform::Tool* tool = nullptr;
    bool wanted = true; // Enabled as last set; the tool shows it only while it has a handler
    Handler handler;
    platform::Connection changed;

    // The shown Enabled is the caller's wish AND a present handler. setEnabled(true) on a tool
    // with no handler still shows it disabled. Registering a handler later turns it on without
    // another setEnabled call.
    void showEnabled() { tool->setEnabled(wanted && static_cast<bool>(handler)); }
};

// Builds the tools in catalogue order; every one starts shown disabled because no handler exists
// yet.
Toolbar::Toolbar()
{
    for (const ToolDefinition& def : kTools) {
        auto entry = std::make_unique<Entry>();
        entry->definition = &def;
        entry->tool = &m_tools.add(std::string(def.id), std::string(def.caption), std::string(def.category),
                                   std::string(def.toolTip));
        entry->showEnabled();
        // toolChanged sends a std::string, so the identifier is converted once here and carried by
        // the lambda rather than rebuilt on every change.
        const std::string id(def.id);
        // The connection is kept in the entry, so it lives as long as the entry. The lambda
        // captures this, which is why the Toolbar must stay where it is built; copying is deleted.
        entry->changed = entry->tool->changed.connect([this, id] { toolChanged.send(id); });
        m_entries.push_back(std::move(entry));
    }
    // Every menu gets an empty handler slot, so setHandler can later fill it by identifier.
    for (const MenuDefinition& menu : kMenus)
        m_menuHandlers.emplace_back(&menu, Handler{});
    // Clicks come back from the ToolSet through toolClick; dispatch is where the handlers of tools
    // run.
    m_clicks = m_tools.toolClick.connect([this](const std::string& id) { dispatch(id); });
}

Toolbar::~Toolbar() = default;

// Linear, case-insensitive search over every entry. It returns nullptr for an unknown identifier,
// which the public accessors below turn into a default (state 0, disabled, no-op).
Toolbar::Entry* Toolbar::find(std::string_view id)
{
    for (auto& e : m_entries)
        if (platform::equalsNoCase(e->definition->id, id))
            return e.get();
    return nullptr;
}

const Toolbar::Entry* Toolbar::find(std::string_view id) const
{
    // The const overload reuses the mutable search, which only reads the entries.
    return const_cast<Toolbar*>(this)->find(id);
}

platform::Tool* Toolbar::tool(std::string_view id)
{
    Entry* e = find(id);
    return e ? e->tool : nullptr;
}

const ToolDefinition* Toolbar::definition(std::string_view id) const
{
    const Entry* e = find(id);
    return e ? e->definition : nullptr;
}

// An unknown identifier reads as state 0.
int Toolbar::state(std::string_view id) const
{
    const Entry* e = find(id);
    return e ? e->tool->state() : 0;
}

void Toolbar::setState(std::string_view id, int state)
{
    if (Entry* e = find(id))
        e->tool->setState(state);
}

bool Toolbar::enabled(std::string_view id) const
{
    const Entry* e = find(id);
    // Reads the tool's own Enabled, which is the combined value that showEnabled last set, not the
    // wanted flag.
    return e && e->tool->enabled();
}

void Toolbar::setEnabled(std::string_view id, bool on)
{
    // Records the wish even while no handler exists, so it takes effect once one is registered.
    if (Entry* e = find(id)) {
        e->wanted = on;
        e->showEnabled();
    }
}

// Tool identifiers are searched before menu identifiers. An empty handler greys the tool again
// through showEnabled. A menu handler has no Enabled to update.
bool Toolbar::setHandler(std::string_view id, Handler handler)
{
    if (Entry* e = find(id)) {
        e->handler = std::move(handler);
        e->showEnabled();
        return true;
    }
    for (auto& [menu, menuHandler] : m_menuHandlers) {
        if (platform::equalsNoCase(menu->id, id)) {
            menuHandler = std::move(handler);
            return true;
        }
    }
    return false;
}

// Same lookup order as setHandler: the tools first, then the menus.
bool Toolbar::hasHandler(std::string_view id) const
{
    if (const Entry* e = find(id))
        return static_cast<bool>(e->handler);
    for (const auto& [menu, menuHandler] : m_menuHandlers)
        if (platform::equalsNoCase(menu->id, id))
            return static_cast<bool>(menuHandler);
    return false;
}

// Goes through the ToolSet as a user click would, so the click reaches dispatch through toolClick;
// dispatch itself checks only that a handler exists.
void Toolbar::click(std::string_view id)
{
    m_tools.userClick(id);
}

void Toolbar::dispatch(const std::string& id)
{
    Entry* e = find(id);
    if (!e || !e->handler)
        return;
    // The flip happens before the handler runs, so a handler that reads state() sees the new
    // value: 0 becomes 1, while 1 (or any other nonzero value, such as 2) becomes 0.
    if (e->definition->twoState)
        e->tool->setState(e->tool->state() != 0 ? 0 : 1);
    // A handler may replace itself (or the tool's handler) while it runs: keep a copy alive.
    const Handler handler = e->handler;
    runGuarded(handler);
}

// Runs the handler of the first menu whose identifier matches, copying it first as dispatch does;
// an unknown menu or an empty handler does nothing.
void Toolbar::menuOpened(std::string_view menuId)
{
    for (const auto& [menu, handler] : m_menuHandlers) {
        if (platform::equalsNoCase(menu->id, menuId)) {
            const Handler copy = handler;
            if (copy)
                runGuarded(copy);
            return;
        }
    }
}

// Only exceptions derived from std::exception are caught and logged; anything else thrown leaves
// through the caller.
void Toolbar::runGuarded(const Handler& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        // A failing command ends where it failed; the program and the other commands go on.
        platform::logError("toolbar command", "A command stopped: " + platform::describeError(e));
    }
}

// Each toggle handler runs after dispatch has flipped the State, so it saves the value just shown.
// The lambdas hold toolbar and settings by reference, so both must outlive the Toolbar's handlers.
void registerToggleSettings(Toolbar& toolbar, platform::Settings& settings)
{
    struct Toggle {
        std::string_view id;
        const char* key;
        // Chooses numberText over plainText for the saved value; numberText gives the form with a
        // sign position.
        bool signPosition;
    };
    static constexpr Toggle kToggles[] = {
        {toolMultiple, key::multButState, false},
        {toolCertAfter, key::certAfter, true},
        {toolEditAfter, key::editAfter, true},
        {toolViewAfter, key::viewAfter, true},
    };
    // The result of setHandler is ignored; an identifier missing from kTools would register
    // nothing.
    for (const Toggle& toggle : kToggles) {
        toolbar.setHandler(toggle.id, [&toolbar, &settings, toggle] {
            const int state = toolbar.state(toggle.id);
            saveSetting(settings, toggle.key,
                        toggle.signPosition ? platform::numberText(state) : platform::plainText(state));
        });
    }
}

// Unknown tool identifiers are skipped by setState.
void applyToolStates(Toolbar& toolbar, const std::vector<ToolState>& states)
{
    for (const ToolState& s : states)
        toolbar.setState(s.toolId, s.state);
}

// Works in two passes. First, the browser named "main" is placed and activated. Then every
// remaining window is positioned against flash, which is skipped both by address and by name.
void arrangeAll(platform::WindowHost& host, const platform::Window& flash)
{
    // Copy: activating and moving windows must not disturb the walk.
    const std::vector<platform::Window*> open = host.loadedWindows();
    for (platform::Window* window : open) {
        if (platform::equalsNoCase(window->name(), "main")) {
            // Placed at the left edge, as wide as the splash panel and as tall as the working
            // area; for example, a 300-wide splash and a 1040-high working area give a 300 x 1040
            // frame at (0,0).
            window->move(0, 0, flash.width(), host.workArea().height);
            host.activate(*window);
        }
    }
    for (platform::Window* window : open) {
        if (window == &flash || platform::equalsNoCase(window->name(), "flash") ||
            platform::equalsNoCase(window->name(), "main"))
            continue;
        core::positionForm(*window, flash, host);
    }
}

// All three handlers capture references, so context, about and flash must outlive the toolbar's
// handlers. context.host() is read when the tool is clicked, not when the handler is registered.
void registerWindowCommands(Toolbar& toolbar, core::WindowContext& context, AboutBox& about,
                            const platform::Window& flash, std::function<void()> exitProgram)
{
    toolbar.setHandler("ID_About", [&context, &about] { context.host().runModal(about); });
    toolbar.setHandler("ID_ArrangeAll", [&context, &flash] { arrangeAll(context.host(), flash); });
    toolbar.setHandler("ID_Exit", std::move(exitProgram));
}

} // namespace corvalet::shell

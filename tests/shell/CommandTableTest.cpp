/*
 * Checks the static command table and the Toolbar built on it. Tools and menus are found by
 * identifier without regard to case, and menus and the toolbar list tool identifiers, with an
 * empty entry standing for a separator. A Toolbar keeps a state, an enabled flag and a handler for
 * each tool. It enables a tool only while the tool has a handler and has not been greyed, flips a
 * two-state tool before its handler runs, logs a handler's exception instead of passing it on, and
 * signals toolChanged only when something really changes. Later tests cover saving toggles to
 * settings, Arrange All, and wiring the About, Arrange All and Exit commands.
 */
#include "shell/CommandTable.h"

#include "core/TestContext.h"
#include "platform/Log.h"

#include "platform/EventPump.h"
#include "shell/About.h"

#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/WindowHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace corvalet;
using shell::Toolbar;
namespace fs = std::filesystem;

namespace {

// The captions of a list of identifiers joined by "|", a separator as "-".
std::string captionsOf(const std::vector<std::string_view>& ids)
{
    std::string out;
    for (std::string_view id : ids) {
        // The separator goes before every entry except the first, so the identifiers A, "" and B
        // give "captionA|-|captionB".
        if (!out.empty())
            out += '|';
        if (id.empty()) {
            out += '-';
            continue;
        }
        const shell::ToolDefinition* def = shell::findToolDefinition(id);
        // An identifier without a definition is written into the text instead of failing, so a bad
        // table entry shows up in the string comparison's diff.
        out += def ? std::string(def->caption) : "<unknown " + std::string(id) + ">";
    }
    return out;
}

} // namespace

// Tools and menus share one folded namespace, so a menu identifier may not differ from a tool
// identifier only in case. Only tool identifiers are held to the "ID_" prefix, and every non-empty
// menu or toolbar entry must name a tool.
TEST(CommandTable, IdentifiersAreUniqueWithoutRegardToCaseAndEveryItemIsATool)
{
    std::vector<std::string> seen;
    auto note = [&](std::string_view id) {
        // Folding before the count makes "ID_Save" and "ID_SAVE" count as a duplicate.
        const std::string folded = platform::toLower(id);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), folded), 0) << id;
        seen.push_back(folded);
    };
    for (const auto& tool : shell::toolDefinitions()) {
        EXPECT_EQ(tool.id.substr(0, 3), "ID_") << tool.id;
        note(tool.id);
    }
    for (const auto& menu : shell::menuDefinitions()) {
        note(menu.id);
        for (std::string_view item : menu.items)
            EXPECT_TRUE(item.empty() || shell::findToolDefinition(item)) << menu.id << ": " << item;
    }
    for (std::string_view item : shell::toolBarItems())
        EXPECT_TRUE(item.empty() || shell::findToolDefinition(item)) << item;
}

// The cases follow the menus' order in the table, and each menu's items are compared as one
// caption string.
TEST(CommandTable, MenusHoldTheirItemsInOrder)
{
    struct Case {
        const char* id;
        const char* caption;
        const char* items;
    };
    const Case cases[] = {
        {"ID_FileMN", "&File", "&Open LAS|Open &Many LAS|-|&Process!|-|Save As Filter|-|P&references|-|&Print|-|E&xit"},
        {"ID_Editmn", "&Edit", "Cu&t|&Copy|&Paste|-|&Add Channel|Delete Channel"},
        {"ID_Toolsmn", "&Tools",
         "Manipulate/Combine|-|LAS &Wizard|-|&Align Channels|-|Properties Listings|-|Edit LAS|-|&Vettrix|-|"
         "&Make LAS|&LAS to ASCII|-|Curve &Library|T&oolbox"},
        {"ID_option", "&Options",
         "&Certify After Process|&Edit After Process|&View After Process|Allow &Multiple Channel Connections|"
         "&Size...|&Font..."},
        {"ID_Windows", "&Windows", "Arrange All"},
        {"ID_Helpmn", "&Help", "&Help|-|&About Corvalet"},
    };
    const auto& menus = shell::menuDefinitions();
    // ASSERT stops the test before cases is indexed past its end if the table has a different
    // number of menus.
    ASSERT_EQ(menus.size(), std::size(cases));
    for (std::size_t i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(menus[i].id, cases[i].id);
        EXPECT_EQ(menus[i].caption, cases[i].caption);
        EXPECT_EQ(captionsOf(menus[i].items), cases[i].items);
    }
    EXPECT_EQ(captionsOf(shell::toolBarItems()),
              "&Open LAS|Open &Many LAS|&Process!|-|Manipulate/Combine|-|Edit LAS|-|Properties Listings|&Vettrix|"
              "T&oolbox|-|Curve &Library|-|&Certify After Process|&Edit After Process|&View After Process|-|"
              "Process!");
    // The two "Process!" tools are distinct: the File menu and the first button use ID_Save.
    EXPECT_EQ(shell::toolBarItems().back(), "ID_Process");
}

// Empty tip or description strings expect the definition's text to be empty. Of the options tools,
// only the four toggles are two-state; ID_Size shares their category but is not.
TEST(CommandTable, ToolTextsAndTwoStateTools)
{
    struct Case {
        const char* id;
        const char* category;
        const char* tip;
        const char* description;
        bool twoState;
    };
    const Case cases[] = {
        {"ID_Open", "File", "Open LAS File",
         "Opens a LAS file in Manipulate/Combine, or in the open Vettrix, listing or toolbox window.", false},
        {"ID_MMM", "General", "Open Main",
         "Opens Manipulate/Combine: up to four LAS files combined, spliced or edited into a new LAS file.", false},
        {"ID_Certify", "General", "Check LAS Files with Vettrix",
         "Checks the LAS files selected in the file browser with Vettrix and grades the results.", false},
        {"ID_Save", "File", "Click to Begin Processing",
         "Runs the job of the open window (Manipulate/Combine, Vettrix, listings or toolbox) and writes its new file.",
         false},
        {"ID_Cut", "Edit", "Copies the selected cells to the Clipboard; nothing is removed.", "", false},
        {"ID_Help", "General", "Office Assistant", "", false},
        {"ID_Paste", "Edit",
         "Inserts the contents of the Clipboard at the insertion point, and replaces any selection.", "", false},
        {"ID_certAfter", "options", "Certify After Process", "", true},
        {"ID_EditAfter", "options", "Edit New LAS after process", "", true},
        {"ID_ViewAfter", "options", "View New LAS in the log viewer after process", "", true},
        {"ID_Multiple", "options", "", "", true},
        {"ID_Size", "options", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const shell::ToolDefinition* def = shell::findToolDefinition(c.id);
        // ASSERT ends the whole test, not just this case, before a null definition is
        // dereferenced.
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->category, c.category);
        EXPECT_EQ(def->toolTip, c.tip);
        EXPECT_EQ(def->description, c.description);
        EXPECT_EQ(def->twoState, c.twoState);
    }
}

// An unknown identifier gives a null tool, state 0 and disabled. Setting its state or enabled flag
// and clicking it must do nothing, and setHandler reports false.
TEST(Toolbar, ToolsAreFoundWithoutRegardToCaseAndUnknownOnesAreHarmless)
{
    Toolbar toolbar;
    for (const char* spelling : {"ID_SAVE", "ID_save", "ID_Save"})
        EXPECT_EQ(toolbar.tool(spelling), toolbar.tool("ID_Save")) << spelling;
    // A lookup under another spelling returns the tool whose id keeps the table's casing.
    EXPECT_EQ(toolbar.tool("ID_spliceEm")->id(), "ID_SpliceEm");
    EXPECT_EQ(toolbar.tool("ID_Nothing"), nullptr);
    EXPECT_EQ(toolbar.state("ID_Nothing"), 0);
    EXPECT_FALSE(toolbar.enabled("ID_Nothing"));
    toolbar.setState("ID_Nothing", 1);
    toolbar.setEnabled("ID_Nothing", true);
    toolbar.click("ID_Nothing");
    EXPECT_FALSE(toolbar.setHandler("ID_Nothing", [] {}));
}

TEST(Toolbar, ACommandIsEnabledOnlyWhileItHasAHandler)
{
    Toolbar toolbar;
    // On a fresh toolbar no tool has a handler, so every tool starts disabled.
    for (const auto& def : shell::toolDefinitions())
        EXPECT_FALSE(toolbar.enabled(def.id)) << def.id;

    int runs = 0;
    toolbar.click("ID_About");
    EXPECT_EQ(runs, 0);

    // setHandler returns true for a known tool, even one found under a different case.
    ASSERT_TRUE(toolbar.setHandler("ID_about", [&] { ++runs; }));
    EXPECT_TRUE(toolbar.enabled("ID_About"));
    EXPECT_TRUE(toolbar.tool("ID_About")->enabled()); // what a bound view shows
    toolbar.click("ID_About");
    EXPECT_EQ(runs, 1);

    // A window greys a tool; it stays grey however the handler changes, until enabled again.
    toolbar.setEnabled("ID_About", false);
    // The greyed tool ignores the click, so the handler does not run and runs stays 1.
    toolbar.click("ID_About");
    EXPECT_EQ(runs, 1);
    // Replacing the handler of a greyed tool does not bring back its enabled flag.
    toolbar.setHandler("ID_About", [&] { runs += 10; });
    EXPECT_FALSE(toolbar.enabled("ID_About"));
    toolbar.setEnabled("ID_About", true);
    // Enabled means the flag is set and a handler is present; both hold again here.
    EXPECT_TRUE(toolbar.enabled("ID_About"));

    // Enabling a tool that has nothing to do leaves it grey; removing the handler greys it.
    toolbar.setEnabled("ID_Wizard", true);
    // ID_Wizard has its flag set but no handler, so it still reads as disabled.
    EXPECT_FALSE(toolbar.enabled("ID_Wizard"));
    // An empty function object clears the handler, which disables the tool.
    toolbar.setHandler("ID_About", {});
    EXPECT_FALSE(toolbar.enabled("ID_About"));
}

TEST(Toolbar, ChangesAreSignalledOncePerRealChange)
{
    Toolbar toolbar;
    std::vector<std::string> changes;
    auto c = toolbar.toolChanged.connect([&](const std::string& id) { changes.push_back(id); });

    toolbar.setState("ID_CERTAFTER", 1);
    // The second call sets the same value, so no signal is sent. The one signal carries the
    // table's spelling "ID_certAfter", not the caller's "ID_CERTAFTER".
    toolbar.setState("ID_certAfter", 1);
    EXPECT_EQ(changes, std::vector<std::string>{"ID_certAfter"});

    changes.clear();
    // Binding a handler enables the tool and signals once. The next line changes nothing and
    // signals nothing, and greying the tool signals a second time.
    toolbar.setHandler("ID_Process", [] {});
    toolbar.setEnabled("ID_Process", true); // already enabled
    toolbar.setEnabled("ID_Process", false);
    EXPECT_EQ(changes, (std::vector<std::string>{"ID_Process", "ID_Process"}));
}

TEST(Toolbar, ATwoStateToolFlipsBeforeItsActionRuns)
{
    Toolbar toolbar;
    std::vector<int> seen;
    // The handler reads the state from inside the click, so it sees the value after the flip: 0 to
    // 1 on the first click and 1 to 0 on the second.
    toolbar.setHandler("ID_EditAfter", [&] { seen.push_back(toolbar.state("ID_EditAfter")); });
    toolbar.click("ID_EditAfter");
    toolbar.click("ID_editAfter");
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));

    // A plain tool keeps its state.
    toolbar.setHandler("ID_About", [] {});
    // ID_About is not two-state, so clicking it leaves its state at 0.
    toolbar.click("ID_About");
    EXPECT_EQ(toolbar.state("ID_About"), 0);
}

TEST(Toolbar, AFailingActionDoesNotStopTheProgram)
{
    Toolbar toolbar;
    platform::RecordingLog log;
    // The recording log is installed as the sink so the test can check that the exception's
    // message was logged.
    platform::ScopedLogSink sink(log);
    int after = 0;
    toolbar.setHandler("ID_About", [] { throw std::runtime_error("window failed"); });
    toolbar.setHandler("ID_Exit", [&] { ++after; });
    // click catches the handler's exception, and the next click shows the toolbar still
    // dispatches.
    EXPECT_NO_THROW(toolbar.click("ID_About"));
    toolbar.click("ID_Exit");
    EXPECT_EQ(after, 1);
    // Passed over, but not in silence.
    EXPECT_TRUE(log.contains("window failed"));
}

TEST(Toolbar, MenuHandlersRunWhenTheirMenuOpens)
{
    Toolbar toolbar;
    toolbar.setHandler("ID_Print", [] {});
    // A menu gets a handler under its own identifier, and menuOpened runs it; here opening the
    // File menu greys Print.
    ASSERT_TRUE(toolbar.setHandler("ID_FileMN", [&] { toolbar.setEnabled("ID_Print", false); }));
    EXPECT_TRUE(toolbar.enabled("ID_Print"));
    toolbar.menuOpened("ID_Editmn"); // no handler: nothing
    EXPECT_TRUE(toolbar.enabled("ID_Print"));
    // Menus are looked up without regard to case, like tools.
    toolbar.menuOpened("id_filemn");
    EXPECT_FALSE(toolbar.enabled("ID_Print"));
}

TEST(Toolbar, TogglesRememberTheirStateInTheirSettingForm)
{
    Toolbar toolbar;
    platform::MemorySettings settings;
    // registerToggleSettings binds a handler to each toggle, so each toggle is enabled. Each click
    // writes the new state under "Corvalet"/"Startup". ID_Multiple writes "1" or "0", and the
    // three after-process toggles write the value with a leading space. The "?" default tells a
    // missing key apart from a stored value.
    shell::registerToggleSettings(toolbar, settings);
    struct Case {
        const char* id;
        const char* key;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {"ID_Multiple", "multButState", "1", "0"},
        {"ID_certAfter", "certafter", " 1", " 0"},
        {"ID_EditAfter", "editafter", " 1", " 0"},
        {"ID_ViewAfter", "viewafter", " 1", " 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(toolbar.enabled(c.id));
        toolbar.click(c.id);
        EXPECT_EQ(settings.getSetting("Corvalet", "Startup", c.key, "?"), c.on);
        toolbar.click(c.id);
        EXPECT_EQ(settings.getSetting("Corvalet", "Startup", c.key, "?"), c.off);
    }
    // Setting a state from a program (start-up, a command-line job) writes nothing.
    platform::MemorySettings untouched;
    Toolbar other;
    shell::registerToggleSettings(other, untouched);
    // setState does not go through click, so the bound handler never runs and the key stays unset.
    other.setState("ID_certAfter", 1);
    EXPECT_EQ(untouched.getSetting("Corvalet", "Startup", "certafter", "?"), "?");
}

// The browser ("main") takes the splash window's rectangle and becomes active. The other windows
// fill the rest of the work area, starting at the splash's right edge: left 3300, width 15000 -
// 3300 = 11700, full height 9000. The splash itself is not moved.
TEST(ArrangeAll, TheBrowserCoversTheSplashAndTheOthersFillTheRest)
{
    platform::HeadlessWindowHost host;
    host.setWorkArea({15000, 9000});
    platform::Window flash("flash");
    platform::Window browser("main");
    platform::Window prefs("prefs");
    platform::Window list("list");
    for (platform::Window* w : {&flash, &browser, &prefs, &list})
        host.show(*w);
    flash.move(0, 0, 3300, 9000);
    browser.move(500, 700, 4000, 3000);
    // list is never moved, which shows that a window's starting place does not matter to where it
    // ends.
    prefs.move(100, 100, 2000, 2000);

    shell::arrangeAll(host, flash);

    EXPECT_EQ(browser.left(), 0);
    EXPECT_EQ(browser.top(), 0);
    EXPECT_EQ(browser.width(), 3300);
    EXPECT_EQ(browser.height(), 9000);
    EXPECT_EQ(host.activeWindow(), &browser);
    for (platform::Window* w : {&prefs, &list}) {
        SCOPED_TRACE(w->name());
        EXPECT_EQ(w->left(), 3300);
        EXPECT_EQ(w->top(), 0);
        EXPECT_EQ(w->width(), 15000 - 3300);
        EXPECT_EQ(w->height(), 9000);
    }
    EXPECT_EQ(flash.left(), 0);
    EXPECT_EQ(flash.width(), 3300);
}

TEST(WindowCommands, AboutArrangeAndExitAreWiredAndNothingElse)
{
    Toolbar toolbar;
    core::AppState state;
    platform::HeadlessWindowHost host;
    platform::NullEventPump pump;
    // The About box is built with a licence path that does not exist.
    core::test::TestContext context(state, &host, &pump);
    shell::AboutBox about(context, fs::temp_directory_path() / "corvalet-no-licence-here", {});
    platform::Window flash("flash");
    int exits = 0;
    shell::registerWindowCommands(toolbar, context, about, flash, [&] { ++exits; });

    std::vector<std::string> enabled;
    for (const auto& def : shell::toolDefinitions())
        if (toolbar.enabled(def.id))
            enabled.emplace_back(def.id);
    // Only the three commands registerWindowCommands binds are enabled, listed in the order of
    // toolDefinitions.
    EXPECT_EQ(enabled, (std::vector<std::string>{"ID_Exit", "ID_ArrangeAll", "ID_About"}));

    platform::Window* shown = nullptr;
    // onModal records the window shown modally, which shows that About opens the about box as a
    // modal dialog.
    host.onModal = [&](platform::Window& w) { shown = &w; };
    toolbar.click("ID_About");
    EXPECT_EQ(shown, &about);
    EXPECT_EQ(about.caption(), "About Corvalet");
    // Exit runs the callback given at registration.
    toolbar.click("ID_Exit");
    EXPECT_EQ(exits, 1);
}

/*
 * Builds the headless editor used by the editor tests. EditorFixture owns the AppState, settings,
 * dialogs, clipboard and window host, and open() hands them to a new Editor through
 * EditorServices; the tool callbacks keep enabled flags and states in maps keyed by upper-cased
 * identifiers. SetUp must run before open() so the globals and layout fields the editor reads are
 * in place. fixture() and write() put files only into the scratch folder, leaving the checked-in
 * fixtures untouched.
 */
#pragma once
// An editor window opened headless: scripted dialogs, in-memory settings, recorded tools, a fake
// curve-function dialog, and fixture files copied into a scratch folder (a repair may rewrite
// them).
#include "core/AppState.h"
#include "core/TestFiles.h"
#include "manipulate/Editor.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvalet::manipulate::test {

// Answers the function dialog with a scripted record ("" = Cancel) and keeps what it was handed.
class FakeFunctionDialog final : public FunctionDialogHost {
public:
    explicit FakeFunctionDialog(core::AppState& state) : m_state(state) { }
    // The record is saved before it is overwritten, so received holds what the editor set, and
    // funRecord then holds the scripted answer.
    void runFunctionDialog(int column) override
    {
        received.push_back(m_state.funRecord);
        columns.push_back(column);
        m_state.funRecord = answer;
    }
    std::string answer;
    std::vector<std::string> received;
    std::vector<int> columns;

private:
    // Held by reference, so the state must outlive the dialog; in EditorFixture state is declared
    // before functionDialog and is therefore constructed first.
    core::AppState& m_state;
};

struct EditorFixture : ::testing::Test {
    core::AppState state;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    platform::RecordingPointerDisplay pointer;
    platform::NullEventPump pump;
    platform::MemoryClipboard clipboard;
    platform::HeadlessWindowHost host;
    FakeFunctionDialog functionDialog{state};
    std::map<std::string, bool> tools; // identifiers upper-cased
    std::map<std::string, int> toolStates;
    std::vector<std::string> viewed;
    core::test::ScratchDir dir;
    // Declared last, so it is destroyed first, before the services and state it was given.
    std::unique_ptr<Editor> editor;

    void SetUp() override
    {
        // The layout fields are set after initGlobals so these are the values in place when open()
        // runs; tests may still change country before opening.
        core::initGlobals(state);
        state.dotPos = 6, state.valuePos = 15, state.colonPos = 60, state.colonPlusPos = 50;
        state.dataWidth = 12, state.dataDecimals = 4;
        state.gridColWidth = 1200;
        state.country = "Other";
    }

    // Each call builds a new Editor and destroys the previous one, so a reference from an earlier
    // open() no longer refers to a live editor.
    Editor& open(bool withFunctionDialog = false)
    {
        EditorServices services{settings, dialogs, pointer, pump, clipboard};
        if (withFunctionDialog)
            services.functionDialog = &functionDialog;
        // Identifiers are upper-cased on both write and read, so a tool's case never matters.
        services.setToolEnabled = [this](std::string_view id, bool on) { tools[platform::toUpper(id)] = on; };
        services.toolState = [this](std::string_view id) {
            const auto it = toolStates.find(platform::toUpper(id));
            // A tool whose state was never set reads 0.
            return it == toolStates.end() ? 0 : it->second;
        };
        services.setToolState = [this](std::string_view id, int value) { toolStates[platform::toUpper(id)] = value; };
        services.fileListPattern = [] { return std::string("*.las"); };
        services.viewAsLog = [this](const std::string& path) { viewed.push_back(path); };
        editor = std::make_unique<Editor>(state, std::move(services));
        host.show(*editor);
        return *editor;
    }

    // A tool never reported counts as disabled.
    [[nodiscard]] bool toolEnabled(const std::string& id) const
    {
        const auto it = tools.find(platform::toUpper(id));
        return it != tools.end() && it->second;
    }

    // A fixture file copied into the scratch folder.
    std::string fixture(const std::string& name)
    {
        const std::string path = dir.file(name);
        // Overwriting lets a test copy the same fixture twice and get the unchanged file each
        // time.
        std::filesystem::copy_file(std::string(CORVALET_FIXTURES) + "/" + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.file(name);
        core::test::writeFile(path, bytes);
        return path;
    }

    // Both accessors need open() first, since editor is empty before then.
    platform::Grid& srd(int index) { return editor->srd(index); }
    platform::Grid& settingsGrid() { return editor->settingsGrid(); }

    // A user's edit of a cell of srd(4) through the grid's own protocol.
    void edit(int row, int col, const std::string& text, int index = 4)
    {
        platform::Grid& grid = editor->srd(index);
        // A failed ASSERT here returns from edit() only, and the calling test goes on.
        ASSERT_TRUE(grid.beginEdit(row, col)) << "row " << row << " col " << col;
        grid.setEditText(text);
        grid.commitEdit();
    }
};

} // namespace corvalet::manipulate::test

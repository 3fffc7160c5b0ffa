// The first hour of a new user, on the program as main() composes it: with the settings of a
// first start, two example wells go into the editor, F5 runs Process!, and the check after the
// processing passes; the ~Parameters tab says which file's ~Well section the new file took.
#include "ScriptedDesktop.h"

#include "core/TestFiles.h"
#include "gui/QtWindowHost.h"
#include "gui/editor/ChannelGridView.h"
#include "gui/editor/EditorView.h"
#include "gui/editor/FilesTabView.h"
#include "manipulate/Editor.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>

using namespace corvalet;
namespace fs = std::filesystem;

namespace {

std::string copyExample(const core::test::ScratchDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    fs::copy_file(std::string(CORVALET_SOURCE_DIR) + "/examples/" + name, path, fs::copy_options::overwrite_existing);
    return path;
}

// The ~W item's value as the new file states it.
std::string wellItem(const std::string& bytes, const std::string& mnemonic)
{
    const std::size_t at = bytes.find("\r\n " + mnemonic + ".");
    if (at == std::string::npos)
        return {};
    const std::size_t colon = bytes.find(':', at);
    const std::size_t dot = bytes.find('.', at);
    std::string value = bytes.substr(dot + 1, colon - dot - 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

} // namespace

TEST(FirstHour, TwoExampleWellsProcessedWithTheFirstStartsSettingsPassTheirCheck)
{
    guitest::ScriptedDesktop bench;
    core::test::ScratchDir dir;
    core::AppState& state = bench.state();
    // The settings of a first start: no country chosen, the check after Process! on.
    ASSERT_EQ(state.country, "Other");
    shell::Toolbar& toolbar = bench.desktop.toolbar();
    ASSERT_EQ(toolbar.state("ID_certAfter"), 1);
    // Our own checker stands where the installed program finds it; nothing opens in the desktop's
    // own programs.
    state.cert_prog = CORVALET_CHECKER_EXE;
    toolbar.setState("ID_EditAfter", 0);

    const std::string upper = copyExample(dir, "bonnie-11-30-wrapped.las");
    const std::string lower = copyExample(dir, "redwater-6-14.las");
    state.currentLASFile = upper;
    bench.desktop.window().action("ID_MMM")->trigger();
    manipulate::Editor& editor = bench.desktop.windows().editor();
    ASSERT_TRUE(guitest::waitFor([&] { return state.fileInfo[0].filePath == upper; }));
    QWidget* frame = bench.desktop.window().host().frameOf(editor);
    ASSERT_NE(frame, nullptr);
    frame->resize(1180, 760);
    auto* view = frame->findChild<gui::EditorView*>();
    ASSERT_NE(view, nullptr);

    // The second well through the "..." that its free File row shows from the start.
    QToolButton* second = view->files()->channels()->slotButton(1);
    ASSERT_NE(second, nullptr);
    bench.dialogs.answerFile(lower);
    second->click();
    ASSERT_EQ(state.fileInfo[1].filePath, lower);
    QCoreApplication::processEvents();

    // The ~Well grid says whose items it holds, and which file's ~Well the new file copies.
    EXPECT_EQ(view->wellCaption()->text(), QStringLiteral("~Well section of File 1: bonnie-11-30-wrapped.las"));
    EXPECT_TRUE(view->wellNote()->text().contains(QStringLiteral("Header File, File 2: redwater-6-14.las")))
        << view->wellNote()->text().toStdString();

    // F5 is Process!: it asks where the new file goes, writes it and checks it.
    const std::string made = dir.file("bonnie-redwater.las");
    bench.dialogs.answerFile(made);
    bench.dialogs.clearCalls();
    bench.desktop.window().activateWindow();
    QTest::keyClick(&bench.desktop.window(), Qt::Key_F5);
    ASSERT_TRUE(guitest::waitFor([&] { return fs::exists(made) && !state.jobRunning; }, 10000));
    ASSERT_FALSE(bench.dialogs.titles().empty());
    for (const platform::DialogCall& call : bench.dialogs.calls())
        EXPECT_NE(call.title, "File Failed Vettrix!") << call.text;
    // The checker's result beside the new file: the state and county items were asked for and
    // found, and nothing else failed.
    const std::string result = core::test::readFile(dir.file("bonnie-redwater.log"));
    EXPECT_NE(result.find(" with /U"), std::string::npos) << result;
    EXPECT_NE(result.find("Summary: passed"), std::string::npos) << result;
    EXPECT_EQ(result.find("Failed:"), std::string::npos) << result;
    EXPECT_EQ(result.find("Error:"), std::string::npos) << result;

    // The new file's ~Well items are those of File 2, as the ~Parameters tab said.
    const std::string bytes = core::test::readFile(made);
    EXPECT_EQ(wellItem(bytes, "WELL"), "NPE REDWATER 6-14-57-22");
    EXPECT_EQ(wellItem(bytes, "STAT"), "ALBERTA");
    view->tabs()->setCurrentIndex(manipulate::editorTab::Parameters);
    QCoreApplication::processEvents();
    EXPECT_TRUE(guitest::saveScreenshot(frame->grab(), QStringLiteral("first-hour-well-tab")));
}

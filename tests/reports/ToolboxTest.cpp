/*
 * Drives the reports Toolbox window headlessly through its two tools. One is a byte viewer that
 * shows a file 400 bytes at a time in a 20-by-20 grid coloured by line-end kind. The other is a
 * search-and-replace that writes a new file in text or ASCII-code mode. Pure helpers for page
 * choice, cell colour, cell hints and code parsing are checked on tables of cases, and the window
 * through simulated clicks, keys and edits, with ScriptedDialogs supplying the dialog answers.
 * AppState carries the file names and page bounds that the window reads and updates between calls.
 */
#include "reports/Toolbox.h"

#include "core/TestFiles.h"
#include "platform/Settings.h"
#include "platform/WindowHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvalet;
using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;
namespace MsgResult = platform::MsgResult;
using core::Outcome;
using reports::BytePage;
using reports::Toolbox;

namespace {

// Members are built in declaration order, so state, dialogs and settings exist before context
// refers to them, and context exists before tools. jobTools collects each value passed to the
// third hook.
struct ToolboxFixture : ::testing::Test {
    ScratchDir dir;
    core::AppState state;
    platform::ScriptedDialogs dialogs;
    platform::RecordingPointerDisplay pointer;
    platform::NullEventPump pump;
    std::vector<bool> jobTools;
    platform::MemorySettings settings;
    core::WindowContext context{state, dialogs, settings};
    Toolbox tools{context, reports::ToolboxHooks{{}, {}, [this](bool on) { jobTools.push_back(on); }, {}}};

    ToolboxFixture()
    {
        context.setPointer(&pointer);
        context.setPump(&pump);
    }

    // A view of `bytes` on page `code` (from the page held in the state).
    void view(const std::string& bytes, int code = reports::pageCode::first)
    {
        state.viewFile = dir.file("view.las");
        writeFile(state.viewFile, bytes);
        tools.showAsciiCodes(code);
    }
    // With 20 columns, page byte k sits at row k/20, column k%20; byte 399 is row 19, column 19.
    [[nodiscard]] platform::Color colorOfByte(int k) { return tools.asd.backColor(k / 20, k % 20); }
    [[nodiscard]] const std::string& textOfByte(int k) { return tools.asd.text(k / 20, k % 20); }
};

} // namespace

TEST(ToolboxPaging, PageCodesMoveWithinTheFile)
{
    struct Case {
        std::int64_t length;
        BytePage held;
        int code;
        BytePage expected;
    };
    // Pages are 400 bytes counted from 1. Code 0 gives the first page, 1 the last, 2 the one
    // before and 3 the one after, clamped to the file: going back from 201-600 gives 1-400, and
    // going forward from 401-800 gives the short page 801-1000.
    const Case cases[] = {
        {250, {0, 0}, 0, {1, 250}},   // a short file is one page
        {250, {1, 250}, 3, {1, 250}}, // "next" past the end keeps the page
        {1000, {1, 400}, 1, {601, 1000}},
        {1000, {601, 1000}, 2, {201, 600}},
        {1000, {201, 600}, 2, {1, 400}},
        {1000, {1, 400}, 3, {401, 800}},
        {1000, {401, 800}, 3, {801, 1000}},
        {1000, {801, 1000}, 3, {801, 1000}},
        {1000, {201, 600}, 7, {201, 600}}, // any other code redraws the page held
        {0, {0, 0}, 1, {1, 0}},            // an empty file has no bytes to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " code " + std::to_string(c.code));
        const BytePage page = reports::choosePage(c.code, c.held, c.length);
        EXPECT_EQ(page.first, c.expected.first);
        EXPECT_EQ(page.last, c.expected.last);
    }
}

TEST_F(ToolboxFixture, PagesOfALargeFileAreReadInPlace)
{
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.push_back(char('A' + i % 26));
    // The last page of a 1000-byte file is 601-1000, so cell 0 shows bytes[600] and cell 399 shows
    // bytes[999].
    view(bytes, reports::pageCode::last);
    EXPECT_EQ(state.viewFirstByte, 601);
    EXPECT_EQ(state.viewLastByte, 1000);
    EXPECT_EQ(state.viewFileLength, 1000);
    EXPECT_EQ(textOfByte(0), std::string(1, bytes[600]));
    EXPECT_EQ(textOfByte(399), std::string(1, bytes[999]));
    EXPECT_EQ(tools.asd.tag(), "Text or Ascii codes for: " + state.viewFile);
    EXPECT_FALSE(pointer.busy());

    // movebut[2] goes back one page: 601 - 400 = 201.
    tools.movebut[2].userClick();
    EXPECT_EQ(state.viewFirstByte, 201);
    EXPECT_EQ(textOfByte(0), std::string(1, bytes[200]));
}

TEST_F(ToolboxFixture, LineEndBytesAreColouredAndCodesShownOnRequest)
{
    // "A" CR LF "B" LF TAB "~" DEL 0xE9
    view(std::string("A\r\nB\n\t~\x7f\xe9", 9));
    EXPECT_EQ(colorOfByte(0), reports::kByteWhite);
    EXPECT_EQ(colorOfByte(1), reports::kByteGreen);   // CR
    EXPECT_EQ(colorOfByte(2), reports::kByteGreen);   // LF after CR
    EXPECT_EQ(colorOfByte(4), reports::kByteRed);     // bare LF
    EXPECT_EQ(colorOfByte(5), reports::kByteMagenta); // TAB
    // Printable bytes show as themselves and DEL as its own byte, while CR and 0xE9 show as
    // three-digit codes. Cells past the end of the file are empty.
    EXPECT_EQ(textOfByte(0), "A");
    EXPECT_EQ(textOfByte(1), "013");
    EXPECT_EQ(textOfByte(7), "\x7f");
    EXPECT_EQ(textOfByte(8), "233");
    EXPECT_TRUE(textOfByte(9).empty());

    // Option 1 shows every byte as its code, printable ones too.
    tools.taOpt.userChoose(1);
    EXPECT_EQ(textOfByte(0), "065");
    EXPECT_EQ(textOfByte(6), "126");
}

TEST(ToolboxColours, TheFirstCellOfAPage)
{
    struct Case {
        std::string page;
        std::optional<char> before;
        platform::Color expected;
    };
    // Cell 0 has no left neighbour on the page, so the byte before the page decides whether a line
    // feed there is green (after a CR) or red. nullopt, the start of the file, counts as no CR.
    const Case cases[] = {
        {"\tX", std::nullopt, reports::kByteGreen}, {"\rX", 'A', reports::kByteGreen},
        {"\nX", '\r', reports::kByteGreen},         {"\nX", 'A', reports::kByteRed}, // a bare line feed opening a page
        {"\nX", std::nullopt, reports::kByteRed}, // a file that starts with a line feed
    };
    for (const Case& c : cases) {
        // Traced by code, as these bytes do not print.
        SCOPED_TRACE(int(c.page[0]));
        EXPECT_EQ(reports::byteColor(c.page, 0, c.before), c.expected);
    }
}

TEST_F(ToolboxFixture, FindBadTerminationMovesThePageToTheBareLineFeed)
{
    // 78 copies of the 9-byte line make 702 bytes; cut to 699 they end on "012345". So the LF
    // appended next, byte 700 counted from 1, is the only one with no CR before it.
    std::string bytes;
    while (bytes.size() < 698)
        bytes += "0123456\r\n";
    bytes.resize(699);
    bytes += "\nTAIL\r\n";
    view(bytes);
    state.searchFile = state.viewFile;

    // Answers Yes to moving the grid.
    dialogs.answerMsg(MsgResult::Yes);
    tools.but.userClick();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Bad Termination Found");
    EXPECT_EQ(dialogs.calls()[0].text,
              "Isolated Line Feed (ASCII 10) found at byte 700. Move grid to this position? (look for red cells)");
    // The page now starts at 500, which puts byte 700 in cell 200.
    EXPECT_EQ(state.viewFirstByte, 500);
    EXPECT_EQ(colorOfByte(200), reports::kByteRed);

    // The second click reads the rewritten file, which has no bare LF.
    writeFile(state.searchFile, "A\r\nB\r\n");
    tools.but.userClick();
    EXPECT_EQ(dialogs.calls().back().title, "Termination Okay");
    EXPECT_EQ(dialogs.calls().back().text, "No Isolated Line Feeds (ASCII 10) found.");
}

TEST(ToolboxHints, CellTextsNameTheirCharacter)
{
    // Three-digit texts are read as decimal codes, so 065 is A; other texts are read as the
    // character itself; an empty text is unprintable.
    const std::pair<std::string, std::string> cases[] = {
        {"009", "Control character is TAB"},       {"010", "Control character is LF"},
        {"013", "Control character is CR"},        {"001", "Control character is Un-printable"},
        {"", "Control character is Un-printable"}, {" ", "Printable character is Space"},
        {"065", "Printable character is A"},       {"z", "Printable character is z"},
    };
    for (const auto& [text, hint] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(reports::characterHint(text), hint);
    }
}

TEST(ToolboxCodes, CodeBoxesAreParsedStrictly)
{
    struct Case {
        std::string text;
        reports::CodesError error;
        std::string bytes;
    };
    // Codes are decimal numbers from 1 to 255 separated by spaces. 0, 256 and a number past any
    // integer range are invalid codes, and a dot or comma is an invalid character. Blanks alone
    // are Empty. Any error leaves bytes empty.
    const Case cases[] = {
        {"  65   66  ", reports::CodesError::None, "AB"},
        {"13 10", reports::CodesError::None, "\r\n"},
        {"255", reports::CodesError::None, "\xff"},
        {"0 10", reports::CodesError::InvalidCodes, ""},
        {"256", reports::CodesError::InvalidCodes, ""},
        {"99999999999999999999", reports::CodesError::InvalidCodes, ""},
        {"1.5", reports::CodesError::InvalidCharacters, ""},
        {"10,13", reports::CodesError::InvalidCharacters, ""},
        {"   ", reports::CodesError::Empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const reports::ParsedCodes parsed = reports::parseAsciiCodes(c.text);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_EQ(parsed.bytes, c.bytes);
    }
}

TEST_F(ToolboxFixture, KeysAndToolbarFollowTheSearchMode)
{
    // Tab 1 opens in text mode, where '|' is refused in both boxes and letters pass.
    tools.tabb.userChoose(1);
    EXPECT_EQ(tools.inOpt.value(), 0);
    EXPECT_EQ(tools.repT[0].userKeyPress('|'), 0);
    EXPECT_EQ(tools.repT[1].userKeyPress('|'), 0);
    EXPECT_EQ(tools.repT[0].userKeyPress('a'), 'a');

    jobTools.clear();
    tools.repT[0].userEdit("abc");
    ASSERT_FALSE(jobTools.empty());
    EXPECT_TRUE(jobTools.back()); // text mode needs only a search text

    // Codes mode fills the boxes with 10 and 13 10 and renames the second box. From then on,
    // letters and '|' are refused while digits and spaces pass.
    tools.inOpt.userChoose(1);
    EXPECT_EQ(tools.repT[0].text(), "10");
    EXPECT_EQ(tools.repT[1].text(), "13 10");
    EXPECT_EQ(tools.repT[1].tag(), "and replace with ASCII these codes");
    EXPECT_EQ(tools.repT[0].userKeyPress('a'), 0);
    EXPECT_EQ(tools.repT[0].userKeyPress('7'), '7');
    EXPECT_EQ(tools.repT[0].userKeyPress(' '), ' ');
    EXPECT_EQ(tools.repT[0].userKeyPress('|'), 0);
    tools.repT[1].userEdit("");
    EXPECT_FALSE(jobTools.back()); // codes mode needs both boxes

    // Leaving the tab turns the job tools off too.
    tools.tabb.userChoose(0);
    EXPECT_FALSE(jobTools.back());
}

TEST_F(ToolboxFixture, CodesReplaceEveryLineFeedIntoANewFile)
{
    state.searchFile = dir.file("in.las");
    writeFile(state.searchFile, "A\nB\r\nC");
    const std::string out = dir.file("out.las");
    tools.inOpt.userChoose(1);
    dialogs.answerFile(out);

    // Every LF is replaced, including the one after a CR, so B's CR LF becomes CR CR LF; the
    // search file is left as it was.
    EXPECT_EQ(tools.goSearRep(), Outcome::Done);
    EXPECT_EQ(state.replaceFile, out);
    EXPECT_EQ(readFile(out), "A\r\nB\r\r\nC");
    EXPECT_EQ(readFile(state.searchFile), "A\nB\r\nC");
    EXPECT_FALSE(tools.repLab.visible());
    EXPECT_EQ(dialogs.calls()[0].title, "Specify File to Save");

    // Text mode ignores letter case.
    tools.inOpt.userChoose(0);
    // "b" matches the upper-case B, and this run writes over the out file that the first run made.
    tools.repT[0].userEdit("b");
    tools.repT[1].userEdit("xy");
    dialogs.answerFile(out);
    EXPECT_EQ(tools.goSearRep(), Outcome::Done);
    EXPECT_EQ(readFile(out), "A\nxy\r\nC");
}

TEST_F(ToolboxFixture, RefusedRunsWriteNothing)
{
    state.searchFile = dir.file("in.las");
    writeFile(state.searchFile, "A\nB");
    const std::string out = dir.file("out.las");
    struct Case {
        std::string name;
        int mode;
        std::string search, replacement;
        std::string answer; // "" cancels the save dialog
        std::string title;  // message shown; "" none
        int focus = -1;
    };
    // In text mode, an empty search or a blank replacement stops before the save dialog, so no
    // answer is queued. The other cases ask for a file first. A cancel ends quietly, and the same
    // file reached through sub/.. is refused. Codes are parsed after the dialog: only bad
    // characters focus a box (box 0), and blank codes fail with no message.
    const Case cases[] = {
        {"empty search", 0, "", "x", out, "Nothing to Do!"},
        {"blank replacement", 0, "A", "  ", out, "Nothing to Do!"},
        {"cancelled dialog", 0, "A", "x", "", ""},
        {"same file by another path", 0, "A", "x", dir.file("sub/../in.las"), "Replace File is Same as Search File"},
        {"letters as codes", 1, "1.5", "13", out, "INVALID CHARACTERS", 0},
        {"code out of range", 1, "10", "0 10", out, "INVALID ASCII CODES"},
        {"blank code box", 1, "   ", "13", out, ""},
    };
    int focused = -1;
    // focusBox sends the index of the box to focus, and focused records the last one sent.
    auto focusConnection = tools.focusBox.connect([&](int i) { focused = i; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // sub must exist for sub/../in.las to resolve to in.las.
        std::filesystem::create_directories(dir.file("sub"));
        focused = -1;
        dialogs.clearCalls();
        tools.inOpt.userChoose(c.mode);
        tools.repT[0].userEdit(c.search);
        tools.repT[1].userEdit(c.replacement);
        const bool asksForOutput = c.title != "Nothing to Do!";
        if (asksForOutput && c.answer.empty())
            dialogs.cancelFile();
        else if (asksForOutput)
            dialogs.answerFile(c.answer);
        EXPECT_EQ(tools.goSearRep(), Outcome::Failed);
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(readFile(state.searchFile), "A\nB");
        std::string shown;
        for (const auto& call : dialogs.calls())
            if (call.kind == platform::DialogKind::Message)
                shown = call.title;
        EXPECT_EQ(shown, c.title);
        EXPECT_EQ(focused, c.focus);
        // Every queued answer was used, so each case that expects the save dialog got it.
        EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    }
}

TEST_F(ToolboxFixture, AMissingSearchFileIsReportedNotSilentlyDropped)
{
    state.searchFile = dir.file("gone.las");
    tools.repT[0].userEdit("A");
    tools.repT[1].userEdit("B");
    dialogs.answerFile(dir.file("out.las"));
    EXPECT_EQ(tools.goSearRep(), Outcome::Failed);
    EXPECT_EQ(dialogs.calls().back().title, "Search and Replace Failed");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.las")));
}

// The new file is renamed over the chosen one, which needs only the folder's rights: a chosen
// file that is write-protected keeps every byte, and the message names it and says why.
TEST_F(ToolboxFixture, AWriteProtectedOutputIsNotReplaced)
{
    state.searchFile = dir.file("in.las");
    writeFile(state.searchFile, "A\nB");
    const std::string out = dir.file("kept.las");
    writeFile(out, "the user's file\r\n");
    const auto readOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    std::filesystem::permissions(out, readOnly);
    tools.repT[0].userEdit("A");
    tools.repT[1].userEdit("B");
    dialogs.answerFile(out);
    EXPECT_EQ(tools.goSearRep(), Outcome::Failed);
    const platform::DialogCall& told = dialogs.calls().back();
    EXPECT_EQ(told.title, "Search and Replace Failed");
    EXPECT_NE(told.text.find("read-only"), std::string::npos) << told.text;
    EXPECT_NE(told.text.find(out), std::string::npos) << told.text;
    EXPECT_EQ(readFile(out), "the user's file\r\n");
    EXPECT_EQ(std::filesystem::status(out).permissions(), readOnly);
    EXPECT_EQ(readFile(state.searchFile), "A\nB");
    EXPECT_EQ(dir.entryCount(), 2) << "no temporary file is left beside it";
}

TEST_F(ToolboxFixture, LoadingShowsTheCurrentFileAndUnloadingClearsTheFlag)
{
    state.currentLASFile = dir.file("current.las");
    writeFile(state.currentLASFile, "~Version\r\n");
    platform::HeadlessWindowHost host;
    // Showing the window takes the current LAS file as both search and view file and draws its
    // first page. "~Version\r\n" is 10 bytes, so the page ends at byte 10.
    host.show(tools);
    EXPECT_TRUE(state.toolsOpen);
    EXPECT_EQ(state.searchFile, state.currentLASFile);
    EXPECT_EQ(state.viewFile, state.currentLASFile);
    EXPECT_EQ(state.viewLastByte, 10);
    EXPECT_EQ(textOfByte(0), "~");
    EXPECT_EQ(tools.label1.caption(), reports::toolsCaution);

    tools.tabb.userChoose(1);
    EXPECT_EQ(tools.repLab.caption(), state.currentLASFile);
    host.unload(tools);
    EXPECT_FALSE(state.toolsOpen);
}

TEST_F(ToolboxFixture, WithNoFileChosenTheGridSaysWhereAFileComesFrom)
{
    platform::HeadlessWindowHost host;
    host.show(tools);
    // With no view file, the grid's tag holds the hint instead of a file name.
    EXPECT_EQ(tools.asd.tag(), reports::toolsNoFileHint);

    // A file chosen in the browser replaces the hint, on the first page at once.
    state.viewFile = dir.file("chosen.las");
    state.searchFile = state.viewFile;
    writeFile(state.viewFile, "~Well\r\n");
    tools.showChosenFile();
    EXPECT_EQ(tools.asd.tag(), "Text or Ascii codes for: " + state.viewFile);
    EXPECT_EQ(tools.repLab.caption(), state.viewFile);
    // Cell 1 is the second byte of "~Well".
    EXPECT_EQ(textOfByte(1), "W");

    // Opened again with no current file, the hint is back.
    host.unload(tools);
    state.viewFile.clear();
    host.show(tools);
    EXPECT_EQ(tools.asd.tag(), reports::toolsNoFileHint);
}

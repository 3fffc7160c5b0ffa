// Opening files with the desktop's program: a file it cannot open is told of with its name and
// the reason, once per opener, with the offer to choose a program, which then opens the rest.
#include "core/DocumentOpener.h"

#include "platform/Dialogs.h"
#include "platform/ProcessRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvalet;
namespace MsgResult = platform::MsgResult;
using platform::DialogKind;

namespace {

// Stands in for the desktop: it records every path sent to the opener and every program started,
// and answers each with the code set in its fields.
struct Desktop {
    // A code of 0 is the desktop opening the file; any other code is a failure the opener has to
    // report.
    int code = 0; // what the desktop's opener answers
    int startCode = 0;
    std::vector<std::string> shellOpened;
    // One argv per start, with the program first and the file after it.
    std::vector<std::vector<std::string>> started;

    // The lambdas capture this, so the Desktop must outlive the DocumentOpener it returns, as the
    // locals in each test do.
    core::DocumentOpener opener(platform::Dialogs& dialogs)
    {
        return core::DocumentOpener(
            dialogs, nullptr,
            [this](const std::string& path) {
                shellOpened.push_back(path);
                return code;
            },
            [this](const std::vector<std::string>& argv) {
                started.push_back(argv);
                return startCode;
            });
    }
};

// Returns pointers into dialogs.calls(). These stay valid only while no further dialog call is
// recorded.
std::vector<const platform::DialogCall*> messages(const platform::ScriptedDialogs& dialogs)
{
    std::vector<const platform::DialogCall*> found;
    for (const platform::DialogCall& call : dialogs.calls())
        if (call.kind == DialogKind::Message)
            found.push_back(&call);
    return found;
}

} // namespace

TEST(DocumentOpener, AFileTheDesktopOpensAsksNothing)
{
    platform::ScriptedDialogs dialogs;
    Desktop desktop;
    core::DocumentOpener opener = desktop.opener(dialogs);
    EXPECT_TRUE(opener.open("/wells/a.las"));
    // An empty path fails without reaching the desktop, since shellOpened holds only the first
    // path.
    EXPECT_FALSE(opener.open(""));
    EXPECT_EQ(desktop.shellOpened, std::vector<std::string>{"/wells/a.las"});
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST(DocumentOpener, AFileNoProgramOpensIsToldOnceWithItsNameAndWhy)
{
    // Each failure of the desktop's opener with the reason the user reads.
    const struct {
        int code;
        const char* reason;
    } cases[] = {
        {platform::programNotFound, "(xdg-open) is not installed"},
        {3, "No program is set to open files of this kind."},
        {4, "could not open it"},
        {2, "does not exist"},
        {9, "ended with code 9"},
    };
    // Each code is paired with the text its message must contain. The code 9 has no reason of its
    // own, so the message gives the code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // New dialogs and a new desktop for each case keep the count of one message from carrying
        // over between cases.
        platform::ScriptedDialogs dialogs;
        Desktop desktop;
        desktop.code = c.code;
        core::DocumentOpener opener = desktop.opener(dialogs);
        // The single scripted No declines the offer. A second question would have no scripted
        // answer and would break the count below.
        dialogs.answerMsg(MsgResult::No);
        EXPECT_FALSE(opener.open("/wells/a.las"));
        EXPECT_FALSE(opener.open("/wells/b.las"));
        // Both were tried; the user heard of the first, once, and chose no program.
        EXPECT_EQ(desktop.shellOpened, (std::vector<std::string>{"/wells/a.las", "/wells/b.las"}));
        // ASSERT before front(), so an empty call list stops the test instead of reading past it.
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const platform::DialogCall& call = dialogs.calls().front();
        EXPECT_EQ(call.title, core::kOpenWithTitle);
        EXPECT_NE(call.text.find("/wells/a.las"), std::string::npos) << call.text;
        EXPECT_NE(call.text.find(c.reason), std::string::npos) << call.text;
        EXPECT_NE(call.text.find("Choose a program"), std::string::npos) << call.text;
        // Masking with YesNo requires those buttons to be set and allows other style bits.
        EXPECT_EQ(call.style & platform::MsgStyle::YesNo, platform::MsgStyle::YesNo);
        EXPECT_TRUE(desktop.started.empty());
    }
}

TEST(DocumentOpener, AProgramChosenOpensThisFileAndTheRestWithoutAsking)
{
    platform::ScriptedDialogs dialogs;
    Desktop desktop;
    desktop.code = 3;
    core::DocumentOpener opener = desktop.opener(dialogs);
    // Yes to the question, then the file chooser answers with the program's path.
    dialogs.answerMsg(MsgResult::Yes);
    dialogs.answerFile("/usr/bin/editor");
    EXPECT_TRUE(opener.open("/wells/a.las"));
    EXPECT_TRUE(opener.open("/wells/b.las"));
    EXPECT_EQ(opener.chosenProgram(), "/usr/bin/editor");
    EXPECT_EQ(desktop.started, (std::vector<std::vector<std::string>>{{"/usr/bin/editor", "/wells/a.las"},
                                                                      {"/usr/bin/editor", "/wells/b.las"}}));
    // The desktop saw only the first file: once a program is chosen, later files go straight to
    // it.
    EXPECT_EQ(desktop.shellOpened, std::vector<std::string>{"/wells/a.las"});
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.calls()[1].title, core::kOpenWithTitle);
}

TEST(DocumentOpener, AChosenProgramThatDoesNotStartIsToldOfAndNotUsedAgain)
{
    platform::ScriptedDialogs dialogs;
    Desktop desktop;
    desktop.code = 3;
    // The desktop and the chosen program both fail.
    desktop.startCode = platform::programNotFound;
    core::DocumentOpener opener = desktop.opener(dialogs);
    dialogs.answerMsg(MsgResult::Yes);
    dialogs.answerFile("/nowhere/editor");
    EXPECT_FALSE(opener.open("/wells/a.las"));
    EXPECT_FALSE(opener.open("/wells/b.las"));
    EXPECT_EQ(desktop.started.size(), 1u);
    EXPECT_TRUE(opener.chosenProgram().empty());
    // Only messages are counted, because the file chooser's call sits between the question and the
    // report of the failed start.
    const auto shown = messages(dialogs);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1]->text.find("/nowhere/editor"), std::string::npos) << shown[1]->text;
    EXPECT_NE(shown[1]->text.find("could not be started"), std::string::npos) << shown[1]->text;
    // The second file went to the desktop's opener again, without another question.
    EXPECT_EQ(desktop.shellOpened, (std::vector<std::string>{"/wells/a.las", "/wells/b.las"}));
}

// QuietDialogs has no scripted answers, so the offer to choose a program goes unaccepted and the
// open fails without starting anything.
TEST(DocumentOpener, QuietDialogsChooseNoProgram)
{
    platform::QuietDialogs dialogs;
    Desktop desktop;
    desktop.code = 3;
    core::DocumentOpener opener = desktop.opener(dialogs);
    EXPECT_FALSE(opener.open("/wells/a.las"));
    EXPECT_TRUE(desktop.started.empty());
}

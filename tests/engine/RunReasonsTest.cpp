// A run that cannot go on says what is actually wrong, in a message of one short line however
// long the values of the files are; and what it leaves out of the new file it tells. Each case
// here gave a wrong reason, a message of megabytes, or nothing at all before.
#include "CombineTestSupport.h"

#include "core/HeaderLines.h"
#include "manipulate/Editor.h"
#include "manipulate/HeaderGrids.h"

namespace corvalet::engine::test {
namespace {

using RunReasons = CombineFixture;

// A LAS 2.0 file of one curve GR over `rows` ("depth value"), with the ~W STEP given.
std::string las(const std::string& strt, const std::string& stop, const std::string& step,
                const std::vector<std::string>& rows, const std::string& curve = "GR.GAPI")
{
    std::string text = "~VERSION INFORMATION\r\n VERS. 2.0 : CWLS LOG ASCII STANDARD\r\n WRAP. NO : ONE LINE\r\n"
                       "~WELL INFORMATION\r\n STRT.M " +
                       strt + " : START DEPTH\r\n STOP.M " + stop + " : STOP DEPTH\r\n STEP.M " + step +
                       " : STEP\r\n NULL. -999.25 : NULL VALUE\r\n COMP. ACME : COMPANY\r\n WELL. TEST 1 : WELL\r\n"
                       "~CURVE INFORMATION\r\n DEPT.M : DEPTH\r\n " +
                       curve + " : A CURVE\r\n~A\r\n";
    for (const std::string& row : rows)
        text += row + "\r\n";
    return text;
}

std::string item(const std::string& path, const char* mnemonic, const char* section)
{
    std::string status;
    std::string unit;
    return std::string(platform::trimBlanks(core::getHeaderItem(path, mnemonic, section, status, unit)));
}

std::vector<std::string> rows(double start, double spacing, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.9f %d", start + spacing * i, i + 1);
        out.emplace_back(buffer);
    }
    return out;
}

// An input whose depths lie 1e-9 apart beside one of 1000 m: averaged onto a new step of 0.5 it
// would need a row every 1e-9 m over the whole range. Told before as "There is not enough memory
// to average fine.las onto the new depth step."
TEST_F(RunReasons, AnInputStepTooFineToAverageIsToldAsSuch)
{
    open();
    const std::string fine = dir.file("fine.las");
    const std::string deep = dir.file("deep.las");
    core::test::writeFile(fine, las("1000", "1000.00000002", "0.000000001", rows(1000, 1e-9, 21)));
    core::test::writeFile(deep, las("1000", "2000", "0.5", rows(1000, 0.5, 2001), "RHOB.G/C3"));
    ASSERT_TRUE(editor->loadSlot(0, fine));
    ASSERT_TRUE(editor->loadSlot(1, deep));
    setPrd(prdRow::SampleRate, "0.5");
    const core::Result result = run(dir.file("out.las"));
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.message.find("memory"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("fine.las is read at its own step of 1E-09 and averaged onto the new file's step "
                                  "of 0.5, but the new file's depths from 1000 to 2000 at its step make"),
              std::string::npos)
        << result.message;
    EXPECT_NE(result.message.find("rows, more than a run can hold"), std::string::npos) << result.message;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.las")));
}

// A STEP too small for six decimals is no step of 0: the note gives it. Told before as "The ~W
// STEP of tiny-step.las is 0 M".
TEST_F(RunReasons, ANoteNeverTellsATinyStepAsZero)
{
    open();
    const std::string in = dir.file("tiny-step.las");
    core::test::writeFile(in, las("1000", "1005", "0.000000001", rows(1000, 0.5, 11)));
    ASSERT_TRUE(editor->loadSlot(0, in));
    dialogs.clearCalls();
    const std::string out = dir.file("tiny-step-out.las");
    ASSERT_TRUE(run(out).ok());
    EXPECT_EQ(notes(dialogs), std::vector<std::string>{"The ~W STEP of tiny-step.las is 1e-09 M, but its depths lie "
                                                       "0.5 M apart: it was read at that step."});
    for (int i = 0; i < 11; ++i)
        EXPECT_DOUBLE_EQ(sampleAt(out, 1000 + 0.5 * i, 2), i + 1);
}

// A Ctrl-Z on a line of its own inside the data, with data after it. Told before as "\"\" is not
// a number", which showed no character at all.
TEST_F(RunReasons, ACtrlZInsideTheDataIsNamed)
{
    open();
    std::vector<std::string> data = rows(1000, 0.5, 6);
    data.insert(data.begin() + 3, "\x1a");
    const std::string in = dir.file("ctrl-z.las");
    core::test::writeFile(in, las("1000", "1002.5", "0.5", data));
    ASSERT_TRUE(editor->loadSlot(0, in));
    const core::Result result = run(dir.file("ctrl-z-out.las"));
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.message,
              "A Ctrl-Z (a DOS end-of-file mark) stands in the data where a depth belongs, and data follow it.");
    EXPECT_EQ(result.line, 18);
    EXPECT_EQ(result.describe().find('\x1a'), std::string::npos) << "the mark is shown, not written";
}

// The grids of the editor hold what the user typed or pasted. A value with a line break would
// make a new item of its second line, so the run refuses it; a ~W item too long for any header
// line is left out, and told, where before it was left out without a word; and a mnemonic of
// megabytes is quoted in short.
TEST_F(RunReasons, GridItemsThatCannotBeOneHeaderLineAreRefusedOrTold)
{
    open();
    const std::string in = dir.file("grid.las");
    core::test::writeFile(in, las("1000", "1002.5", "0.5", rows(1000, 0.5, 6)));
    ASSERT_TRUE(editor->loadSlot(0, in));
    platform::Grid& frd = editor->filterGrid();
    frd.setText(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile, dir.file("some.fil"));
    frd.setCheckState(manipulate::kFrdSettingsRow, manipulate::frdCol::ApplyWhenProcessing,
                      platform::CheckState::Checked);
    platform::Grid& wrd = editor->wellGrid();
    int compRow = 0;
    for (int r = 1; r < wrd.rows(); ++r)
        if (wrd.text(r, manipulate::headerCol::Mnem) == "COMP")
            compRow = r;
    ASSERT_GT(compRow, 0);

    struct Case {
        const char* name;
        std::string value;
        bool written;
        std::string told; // the start of the failure, or the note
    };
    const std::string huge(50000, '7');
    const Case cases[] = {
        {"line break", "ACME\r\nWELL. FAKE : WELL", false,
         "The ~W item COMP holds a line break in its value, \"ACME??WELL. FAKE : WELL\": a header item is one line."},
        {"NUL", std::string("AC\0ME", 5), false, "The ~W item COMP holds a NUL byte in its value, \"AC?ME\""},
        {"too long", huge, true,
         "The ~W item COMP is not in the new file: its line would be longer than 254 characters (its value is \"" +
             huge.substr(0, 60) + "...\" (50000 characters))."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wrd.setText(compRow, manipulate::headerCol::Value, c.value);
        dialogs.clearCalls();
        const std::string out = dir.file("grid-out.las");
        std::filesystem::remove(out);
        const core::Result result = run(out);
        EXPECT_EQ(result.ok(), c.written) << result.describe();
        if (c.written) {
            EXPECT_EQ(notes(dialogs), std::vector<std::string>{c.told});
            EXPECT_EQ(item(out, "COMP", "W"), "");
            EXPECT_EQ(item(out, "WELL", "W"), "TEST 1");
        } else {
            EXPECT_EQ(result.message.rfind(c.told, 0), 0U) << result.message;
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }

    // A channel's mnemonic of megabytes fails the run in a message of one short line.
    wrd.setText(compRow, manipulate::headerCol::Value, "ACME");
    srd(4).setText(srdRow::Mnem, 1, std::string(10'000'000, 'M'));
    const core::Result longName = run(dir.file("long-name.las"));
    ASSERT_TRUE(longName.failed());
    EXPECT_LT(longName.describe().size(), 200U);
    EXPECT_EQ(longName.message, "The ~C item " + std::string(60, 'M') +
                                    "... (10000000 characters) is too long for a header line of 254 characters.");
}

// A curve mnemonic of 10 MB in the input itself: the failure quotes it in short, once, and names
// the input and the line of its ~C item. Before, the message held the mnemonic whole, twice, and
// no file.
TEST_F(RunReasons, AHugeMnemonicOfAnInputIsToldInShortWithItsFileAndLine)
{
    open();
    const std::string in = dir.file("long-mnemonic.las");
    core::test::writeFile(in, las("1000", "1002.5", "0.5", rows(1000, 0.5, 6), std::string(10'000'000, 'G') + ".API"));
    ASSERT_TRUE(editor->loadSlot(0, in));
    const core::Result result = run(dir.file("long-mnemonic-out.las"));
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.file, in);
    EXPECT_EQ(result.line, 13);
    EXPECT_EQ(result.section, "~C");
    EXPECT_LT(result.describe().size(), 400U) << result.describe().substr(0, 400);
    EXPECT_EQ(result.message, "The ~C item " + std::string(60, 'G') +
                                  "... (10000000 characters) is too long for a header line of 254 characters.");
}

// Two inputs of 20,201 rows in all, one of them in feet far below the other: spliced at the
// finer step, the new file would hold almost 600,000 rows, nearly all of them NULL. Written
// before without a question; now refused in a quiet run and asked about otherwise, with the
// figures. A new file near the size of its inputs is never asked about.
TEST_F(RunReasons, ANewFileOfFarMoreRowsThanItsInputsIsAskedAboutFirst)
{
    const auto load = [this](double topOfSecond) {
        open();
        const std::string upper = dir.file("upper.las");
        const std::string lower = dir.file("lower.las");
        core::test::writeFile(upper, las("100", "200", "0.005", rows(100, 0.005, 20001)));
        std::string feet = las(platform::plainText(topOfSecond), platform::plainText(topOfSecond + 100), "0.5",
                               rows(topOfSecond, 0.5, 201), "RHOB.G/C3");
        for (const char* item : {" STRT.M ", " STOP.M ", " STEP.M ", " DEPT.M "})
            feet.replace(feet.find(item), std::string(item).size(), std::string(item).substr(0, 6) + "FT ");
        core::test::writeFile(lower, feet);
        ASSERT_TRUE(editor->loadSlot(0, upper));
        ASSERT_TRUE(editor->loadSlot(1, lower));
    };
    const std::string out = dir.file("far.las");
    const std::string start = "The new file would hold 595697 rows (about ";
    const std::string figures = "29 times the 20202 rows of its inputs: its depths from 328.0839895 to 10100 FT at a "
                                "step of 0.01640419948 FT.";

    // Quiet: refused with the figures, nothing written.
    load(10000);
    state.quietMode = true;
    core::Result quiet = run(out);
    state.quietMode = false;
    ASSERT_TRUE(quiet.failed());
    EXPECT_EQ(quiet.message.rfind(start, 0), 0U) << quiet.message;
    EXPECT_NE(quiet.message.find(figures), std::string::npos) << quiet.message;
    EXPECT_FALSE(std::filesystem::exists(out));

    // Asked: No writes nothing, Yes writes the file.
    for (const int answer : {platform::MsgResult::No, platform::MsgResult::Yes}) {
        load(10000);
        dialogs.clearCalls();
        dialogs.answerMsg(answer);
        const core::Result asked = run(out);
        std::vector<std::string> questions;
        for (const platform::DialogCall& call : dialogs.calls())
            if (call.title == kManyRowsTitle)
                questions.push_back(call.text);
        ASSERT_EQ(questions.size(), 1U);
        EXPECT_NE(questions[0].find(figures), std::string::npos) << questions[0];
        EXPECT_EQ(asked.ok(), answer == platform::MsgResult::Yes) << asked.describe();
        EXPECT_EQ(std::filesystem::exists(out), answer == platform::MsgResult::Yes);
        std::filesystem::remove(out);
    }

    // The feet input just below the other: no question.
    load(660);
    dialogs.clearCalls();
    ASSERT_TRUE(run(out).ok());
    for (const platform::DialogCall& call : dialogs.calls())
        EXPECT_NE(call.title, kManyRowsTitle) << call.text;
}

} // namespace
} // namespace corvalet::engine::test

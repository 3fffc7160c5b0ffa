/*
 * Checks the LAS header writer: buildHeaderLine places a mnemonic, unit, value and description at
 * given 1-based dot, value and colon columns within 254 characters, and splitHeaderLine and
 * parseHeaderLine read such lines back into their parts. editHeaderLine changes one field of one
 * item in a file on disk, and editHeaderText does the same to text in memory. The fixture writes a
 * small CRLF file before each test and compares the result byte for byte, including what is
 * reported through the message callback. Further tests cover wrapping data records with wrapWords
 * and wrapFixed, and completing header items from a reference table with resolveBracketRefs.
 */
#include "core/HeaderWriter.h"

#include "TestFiles.h"
#include "core/AppState.h"
#include "core/TextUtils.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace corvalet::core {
namespace {

using test::readFile;
using test::ScratchDir;
using test::writeFile;

// Returns n blanks, so the expected lines below give their padding as counts that can be checked
// against the column numbers.
std::string blanks(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST(HeaderWriterTest, BuildsLinesAtTheFormatColumns)
{
    // dot, colon and value are the 1-based columns passed to buildHeaderLine; an empty expected
    // string means no line can be built for the parts.
    struct Case {
        const char* name;
        HeaderParts parts;
        int dot, colon, value;
        std::string expected;
    };
    // For "fixed columns": " DEPT" fills columns 1 to 5, so the dot is column 6. "M" and 7 blanks
    // fill 7 to 14, the value starts at column 15 and ends at 20, and 19 blanks put the colon at
    // column 40.
    const Case cases[] = {
        {"fixed columns",
         {"DEPT", "M", "1000.0", "Depth"},
         6,
         40,
         15,
         " DEPT.M" + blanks(7) + "1000.0" + blanks(19) + ":Depth"},
        {"parts are trimmed",
         {" DEPT ", " M ", " 1000.0 ", " Depth "},
         6,
         40,
         15,
         " DEPT.M" + blanks(7) + "1000.0" + blanks(19) + ":Depth"},
        {"long mnemonic moves the dot only",
         {"ABCDEFGHIJKL", "", "1", "d"},
         6,
         40,
         15,
         "ABCDEFGHIJKL." + blanks(1) + "1" + blanks(24) + ":d"},
        {"long mnemonic and a unit push the value",
         {"ABCDEFGHIJKL", "M", "1", "d"},
         6,
         40,
         15,
         "ABCDEFGHIJKL.M 1" + blanks(23) + ":d"},
        {"long value gets the colon after two blanks",
         {"WELL", "", std::string(30, 'W'), "Well"},
         6,
         40,
         15,
         " WELL." + blanks(8) + std::string(30, 'W') + "  :Well"},
        {"empty mnemonic", {"", "M", "1", ""}, 6, 40, 15, "     .M" + blanks(7) + "1" + blanks(24) + ":"},
        {"colon beyond the last column", {"X", "", std::string(240, '9'), ""}, 6, 40, 15, ""},
        {"description beyond the last column", {"X", "", std::string(237, '9'), "d"}, 6, 40, 15, ""},
        {"colon in the last column",
         {"X", "", std::string(237, '9'), ""},
         6,
         40,
         15,
         "    X." + blanks(8) + std::string(237, '9') + "  :"},
        {"long description is cut at the last column",
         {"X", "", "1", std::string(300, 'd')},
         6,
         40,
         15,
         "    X." + blanks(8) + "1" + blanks(24) + ":" + std::string(214, 'd')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each call, so the table row stays as written whatever the call does
        // with its argument.
        HeaderParts parts = c.parts;
        // A 12-letter mnemonic puts the dot at 13 and the value still starts at 15. Adding the
        // unit "M" fills 14, so a single blank pushes the value to 16. A 30-character value ends
        // at 44, and the colon follows two blanks, at 47.
        const std::string line = buildHeaderLine(parts, c.dot, c.colon, c.value);
        // In the last-column cases the value starts at 15. 240 digits end at 254, leaving the
        // colon at 257, so there is no line. 237 digits end at 251, and the colon at 254 fits only
        // with an empty description. With room left, a description is cut: 214 'd's fill 41 to
        // 254.
        EXPECT_EQ(line, c.expected);
        // Holds for the empty results too: no built line passes 254 characters.
        EXPECT_LE(line.size(), 254u);
    }
}

TEST(HeaderWriterTest, BuiltLinesSplitBackIntoTheirParts)
{
    // Every field the grammar can carry, with the characters that border its parts: a unit or a
    // value holding ":" (only the last ":" ends the value), "|", "." and "/"; a value of several
    // words.
    const char* const mnemonics[] = {"DEPT", "LONGMNEMONIC"};
    const char* const units[] = {"", "M", "HH:MM", "US/M", "1/FT|X"};
    const char* const values[] = {"", "1000.0", "12:30:45", "A|B", "45 310 01 00", "x.y", "-999.25"};
    const char* const descriptions[] = {"", "Depth", "a|b", "Log. date", "2  GAMMA RAY"};
    // 2 × 5 × 7 × 5 = 350 lines, each built at columns 6, 40 and 15 and then read back both ways.
    for (const char* mnem : mnemonics)
        for (const char* unit : units)
            for (const char* value : values)
                for (const char* description : descriptions) {
                    // row keeps the expected parts. None of them has outer blanks, so reading back
                    // must return them unchanged.
                    const HeaderParts row{mnem, unit, value, description};
                    HeaderParts parts = row;
                    const std::string line = buildHeaderLine(parts, 6, 40, 15);
                    SCOPED_TRACE(line);
                    HeaderParts back;
                    // ASSERT ends the test at the first line that cannot be split, so back is
                    // never compared unfilled.
                    ASSERT_TRUE(splitHeaderLine(line, back));
                    EXPECT_EQ(back, row);
                    EXPECT_EQ(parseHeaderLine(line), row);
                }
}

// Gives each test a scratch directory holding one file, well.las, and calls the edit functions on
// it. messages collects every title and body passed to the message callback, joined as
// "title|body".
class EditHeaderLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("well.las");
        // Four sections with CRLF line ends: ~Version, ~Well, ~Parameter and the ~A data. " X.1 :
        // s" is shorter than the format columns, and " RUN ." has a blank before its dot; tests
        // below rely on both.
        original = "~Version Information\r\n"
                   " VERS.                  2.0 :   CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
                   " WRAP.                   NO :   ONE LINE PER DEPTH STEP\r\n"
                   "~Well Information\r\n"
                   " STRT.M        1670.0000 :    START DEPTH\r\n"
                   " STOP.M        1669.7500 :    STOP DEPTH\r\n"
                   " DATE.     12:30:45      :    LOG DATE\r\n"
                   " X.1 : s\r\n"
                   "~Parameter Information\r\n"
                   " RUN .          1            :   RUN NUMBER\r\n"
                   "~A  DEPTH\r\n"
                   "1670.000\r\n"
                   "1669.875\r\n";
        writeFile(path, original);
    }

    // The file with `oldLine` replaced by `newLine`.
    std::string expectedWith(const std::string& oldLine, const std::string& newLine) const
    {
        std::string text = original;
        // Only the first occurrence is replaced; each old line these tests name appears once in
        // the text.
        const std::size_t at = text.find(oldLine);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, oldLine.size(), newLine);
        return text;
    }

    Outcome edit(const char* mnem, char field, const std::string& text, const char* section)
    {
        // For tests that need only the outcome, not the message or the file name in the Result.
        return editResult(mnem, field, text, section).outcome;
    }
    Result editResult(const char* mnem, char field, const std::string& text, const char* section)
    {
        // The lambda stores each message the edit reports, so tests can check that a plain edit
        // reports none.
        return editHeaderLine(
            path, mnem, field, text, section,
            [this](const std::string& title, const std::string& body) { messages.push_back(title + "|" + body); });
    }

    ScratchDir dir;
    std::string path;
    // The file's content as last written. Tests compare the file against it after edits, byte for
    // byte.
    std::string original;
    std::vector<std::string> messages;
};

TEST_F(EditHeaderLineTest, AShorterValueIsWrittenOverTheOldLine)
{
    // Mnemonic matching ignores case ("strt" finds STRT), and "W" names the ~Well section.
    EXPECT_EQ(edit("strt", 'V', "1600.5", "W"), Outcome::Done);
    // In the old line the value starts at column 16, the colon is at 26, and the line is 41 long.
    // The new value "1600.5" is written from 16, the colon stays at 26, and four blanks bring the
    // line back to 41.
    const std::string oldLine = " STRT.M        1670.0000 :    START DEPTH";
    // The description follows the ":" directly; blanks pad the line to its old length.
    const std::string newLine = " STRT.M        1600.5    :START DEPTH" + blanks(4);
    EXPECT_EQ(readFile(path), expectedWith(oldLine, newLine));
    // One entry: the edit leaves no temporary or backup file in the directory.
    EXPECT_EQ(dir.entryCount(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditHeaderLineTest, ALongerValueGrowsOnlyItsLine)
{
    EXPECT_EQ(edit("STOP", 'V', "1669.750000000000000000", "W"), Outcome::Done);
    const std::string oldLine = " STOP.M        1669.7500 :    STOP DEPTH";
    // The 22-character value runs from column 16 to 37, past the old colon at 26, so the colon
    // moves two blanks after it, to column 40. No other line changes.
    const std::string newLine = " STOP.M        1669.750000000000000000  :STOP DEPTH";
    EXPECT_EQ(readFile(path), expectedWith(oldLine, newLine));
    EXPECT_EQ(dir.entryCount(), 1);
}

TEST_F(EditHeaderLineTest, EveryFieldCanBeEdited)
{
    struct Case {
        const char* mnem;
        char field;
        const char* text;
        const char* section;
        const char* oldLine;
        std::string newLine;
    };
    // WRAP: "NO" sat at 26–27 with the colon at 29. "YES" reaches 28, so the colon needs two
    // blanks after it and goes to 31, and one trailing blank keeps the line at 55 characters. An
    // empty section, as for STRT 'U', searches the whole header.
    const Case cases[] = {
        {"WRAP", 'V', "YES", "V", " WRAP.                   NO :   ONE LINE PER DEPTH STEP",
         " WRAP.                   YES  :ONE LINE PER DEPTH STEP "},
        {"STRT", 'U', "F", "", " STRT.M        1670.0000 :    START DEPTH",
         " STRT.F        1670.0000 :START DEPTH" + blanks(4)},
        {"STRT", 'D', "TOP", "W", " STRT.M        1670.0000 :    START DEPTH",
         " STRT.M        1670.0000 :TOP" + blanks(12)},
        // A value holding a ":" is not looked for in the line: the new value goes to column 16.
        {"DATE", 'V', "01:02:03", "W", " DATE.     12:30:45      :    LOG DATE",
         " DATE." + blanks(9) + "01:02:03  :LOG DATE" + blanks(4)},
        {"run", 'V', "2", "P", " RUN .          1            :   RUN NUMBER",
         "  RUN.          2            :RUN NUMBER" + blanks(3)}, // the mnemonic ends at the "."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mnem) + " " + c.field);
        // The file is restored before each case, so every edit starts from the same text.
        writeFile(path, original);
        EXPECT_EQ(edit(c.mnem, c.field, c.text, c.section), Outcome::Done);
        EXPECT_EQ(readFile(path), expectedWith(c.oldLine, c.newLine));
    }
}

TEST_F(EditHeaderLineTest, TheFieldsNotEditedAreWrittenAsTheyWere)
{
    // A unit holding a ":" and a value holding a "|" come back whole in the new line.
    const struct {
        const char* oldLine;
        char field;
        const char* text;
        std::string newLine;
    } cases[] = {
        {" TIME.HH:MM    12:30        :   CLOCK TIME", 'D', "START TIME", " TIME.HH:MM    12:30        :START TIME   "},
        {" TIME.HH:MM    12:30        :   CLOCK TIME", 'V', "13:45", " TIME.HH:MM    13:45        :CLOCK TIME   "},
        {" WELL.         A|B          :   WELL NAME", 'D', "NAME", " WELL.         A|B          :NAME" + blanks(8)},
        {" WELL.         A|B          :   WELL NAME", 'U', "X", " WELL.X        A|B          :WELL NAME   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.oldLine) + " " + c.field);
        // Each case gets its own file with one ~Well item and a short data section. original is
        // set to match, so expectedWith works on it.
        original = std::string("~Well Information\r\n") + c.oldLine + "\r\n~A  DEPTH\r\n1670.000\r\n";
        writeFile(path, original);
        // The second character of the old line tells the TIME lines from the WELL lines.
        EXPECT_EQ(edit(c.oldLine[1] == 'T' ? "TIME" : "WELL", c.field, c.text, "W"), Outcome::Done);
        EXPECT_EQ(readFile(path), expectedWith(c.oldLine, c.newLine));
    }
}

TEST_F(EditHeaderLineTest, RefusedEditsLeaveTheFileByteIdentical)
{
    struct Case {
        const char* name;
        const char* mnem;
        char field;
        std::string text;
        const char* section;
        Outcome expected; // refused or not found keeps the edit's 1, a failure its 0
        const char* message;
    };
    // Only the 250-digit value fails. Written from column 16, it would end at 265, past 254; the
    // other cases are refused as Cancelled.
    const Case cases[] = {
        {"item only in another section", "RUN", 'V', "2", "W", Outcome::Cancelled,
         "The header item RUN was not found in ~W"},
        {"item not in the header", "NOPE", 'V', "2", "", Outcome::Cancelled,
         "The header item NOPE was not found in the header"},
        {"data section", "STRT", 'V', "2", "A", Outcome::Cancelled,
         "No header item can be edited in the section \"A\""},
        {"unknown section", "STRT", 'V', "2", "Q", Outcome::Cancelled,
         "No header item can be edited in the section \"Q\""},
        {"blank mnemonic", "  ", 'V', "2", "W", Outcome::Cancelled,
         "No mnemonic was given for the header item to edit"},
        {"unknown field", "STRT", 'X', "2", "W", Outcome::Cancelled, "A header item has no field \"X\""},
        {"absent section", "STRT", 'V', "2", "O", Outcome::Cancelled, "The header item STRT was not found in ~O"},
        {"value too long for a header line", "STRT", 'V', std::string(250, '1'), "W", Outcome::Failed,
         "The header item STRT cannot be written: its line would be longer than 254 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every refusal and failure leaves the file as it was and names the edited file in the
        // Result.
        const Result result = editResult(c.mnem, c.field, c.text, c.section);
        EXPECT_EQ(outcomeNumber(result.outcome), outcomeNumber(c.expected));
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.file, path);
        EXPECT_EQ(readFile(path), original);
    }
    // Neither refusals nor this failure went through the callback.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dir.entryCount(), 1);
    // Called without a callback, a missing file is a failure whose description quotes the path.
    const Result missing = editHeaderLine(dir.file("missing.las"), "STRT", 'V', "1", "W");
    EXPECT_TRUE(missing.failed());
    EXPECT_EQ(missing.describe(), "The file does not exist (" + dir.file("missing.las") + ")");
}

TEST_F(EditHeaderLineTest, ATextThatWouldEndTheItemsLineIsNeverWritten)
{
    // A value pasted into a grid cell may carry a line break: written as it is, "A" CR LF "B" as
    // WELL would make a new item "B". A NUL or a Ctrl-Z ends the text for some readers.
    struct Case {
        std::string text;
        char field;
        const char* holds;
    };
    const Case cases[] = {
        {"A\r\nB", 'V', "a line break"},
        {"A\nB.M 1 : x", 'V', "a line break"},
        {"A\rB", 'D', "a line break"},
        {std::string("A\0B", 3), 'V', "a NUL byte"},
        {"END\x1a", 'U', "a Ctrl-Z (an end-of-file mark)"},
        {"\n" + std::string(5000, 'L'), 'V', "a line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holds);
        // The file edit and the in-memory edit must refuse the same texts.
        for (const bool inMemory : {false, true}) {
            std::string text = original;
            const Result result = inMemory ? editHeaderText(text, "STRT", c.field, c.text, "W")
                                           : editResult("STRT", c.field, c.text, "W");
            EXPECT_TRUE(result.failed());
            EXPECT_NE(result.message.find(std::string("holds ") + c.holds + ": a header item is one line"),
                      std::string::npos)
                << result.message;
            // The last case, a line break followed by 5000 letters, is the one this bound is for.
            EXPECT_LT(result.describe().size(), 300U) << "the text is quoted in short, on one line";
            EXPECT_EQ(result.describe().find_first_of(std::string_view("\r\n\0", 3)), std::string::npos);
            // On failure the in-memory text stays as passed, and the file stays as written.
            EXPECT_EQ(text, original);
            EXPECT_EQ(readFile(path), original);
        }
    }
    EXPECT_EQ(dir.entryCount(), 1);
}

TEST_F(EditHeaderLineTest, ALineThatWouldPassItsLengthKeepsTheEditAndTellsWhatOfTheDescriptionWasLeftOut)
{
    // The description is 6 + 180 + 24 = 210 characters. The part before it is 26, so the old line
    // is 236 long and fits.
    const std::string description = "GAMMA " + std::string(180, 'D') + " TAIL OF THE DESCRIPTION";
    const std::string oldLine = " STRT.M        1670.0000 :" + description;
    original.replace(original.find(" STRT.M        1670.0000 :    START DEPTH"),
                     std::string(" STRT.M        1670.0000 :    START DEPTH").size(), oldLine);
    ASSERT_LE(oldLine.size(), 254U);
    writeFile(path, original);
    const std::string value = "1670.00000000000000000000000000000000000000";
    const Result result = editResult("STRT", 'V', value, "W");
    ASSERT_TRUE(result.ok()) << result.describe();
    // The value starts at column 16, with two blanks and the colon after it, and then the whole
    // description. This line passes 254, so only its first 254 characters are written.
    const std::string newLine = " STRT.M        " + value + "  :" + description;
    ASSERT_GT(newLine.size(), 254U);
    const std::string written = newLine.substr(0, 254);
    EXPECT_EQ(readFile(path), expectedWith(oldLine, written));
    const std::string lost = newLine.substr(254);
    // The dropped tail is quoted in the Result message. The callback gets it once, titled "Header
    // Line Too Long", with a full stop added to the body.
    EXPECT_EQ(result.message, "The header line of STRT would be longer than 254 characters: the end of its "
                              "description, \"" +
                                  lost + "\", was left out");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], "Header Line Too Long|" + result.message + ".");
    // The same edit in memory tells the same.
    std::string text = original;
    // editHeaderText takes no callback, but its message and resulting text match the file edit.
    const Result inMemory = editHeaderText(text, "STRT", 'V', value, "W");
    EXPECT_TRUE(inMemory.ok());
    EXPECT_EQ(inMemory.message, result.message);
    EXPECT_EQ(text, readFile(path));
    // An edit that fits says nothing.
    writeFile(path, original);
    const Result fits = editResult("STRT", 'V', "1", "W");
    EXPECT_TRUE(fits.ok());
    EXPECT_EQ(fits.message, "");
}

TEST_F(EditHeaderLineTest, TheInMemoryEditChangesTheTextAsTheFileEditChangesTheFile)
{
    struct Case {
        const char* mnem;
        char field;
        std::string text;
        const char* section;
    };
    const Case cases[] = {
        {"STRT", 'V', "1600.5", "W"},
        {"STOP", 'V', "1669.750000000000000000", "W"},
        {"WRAP", 'V', "YES", "V"},
        {"STRT", 'U', "F", ""},
        {"DATE", 'V', "01:02:03", "W"},
        {"RUN", 'V', "2", "W"},
        {"STRT", 'V', "2", "A"},
        {"X", 'V', "2", "W"},
        {"STRT", 'V', std::string(250, '1'), "W"},
    };
    // The cases cover Done, Cancelled and Failed. Each rewrites the file, then requires the
    // in-memory edit to agree with the file edit on outcome, message and resulting text.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mnem) + " " + c.field + " " + c.section);
        writeFile(path, original);
        const Result onDisk = editResult(c.mnem, c.field, c.text, c.section);
        std::string text = original;
        const Result inMemory = editHeaderText(text, c.mnem, c.field, c.text, c.section);
        EXPECT_EQ(inMemory.outcome, onDisk.outcome);
        EXPECT_EQ(inMemory.message, onDisk.message);
        EXPECT_EQ(text, readFile(path));
    }
}

TEST_F(EditHeaderLineTest, AShortLineIsNeverChanged)
{
    // The colon of " X.1 : s" is at column 6, ahead of the value column. The edit fails with the
    // file untouched, and one message goes through the callback.
    EXPECT_EQ(edit("X", 'V', "2", "W"), Outcome::Failed);
    EXPECT_EQ(readFile(path), original);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Header Line Too Short to edit|This header line  X.1 : s\r\n\r\n X.1 : s\r\n\r\n"
                           "is too short for reliable editing. Increase the Format positions for the Dot, Value "
                           "and Colon on the properties tab (try 6, 15 and 50) and try again. ");
}

TEST_F(EditHeaderLineTest, AFailedWriteLeavesTheFileByteIdentical)
{
    // Make the file larger than the size limit, so that no complete copy can be written.
    original += std::string(64 * 1024, '1') + "\r\n";
    writeFile(path, original);
    {
        // While the limit is in force, writing past 16 KiB fails with EFBIG. The file is over 64
        // KiB, so every full rewrite fails, even for the shorter value "1".
        test::FileSizeLimit limit(16 * 1024);
        const Result grown = editResult("STOP", 'V', "1669.750000000000000000", "W");
        EXPECT_TRUE(grown.failed());
        EXPECT_NE(grown.message.find(platform::errorText(EFBIG)), std::string::npos) << grown.describe();
        EXPECT_EQ(edit("STOP", 'V', "1", "W"), Outcome::Failed);
    }
    // After the limit's scope ends, the file is byte-identical and no partial copy is left beside
    // it.
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(dir.entryCount(), 1);
}

TEST_F(EditHeaderLineTest, OtherLineEndsAreKept)
{
    std::string lf = original;
    // Turns every CRLF into LF. The edited line must then end in LF like the rest.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.replace(at, 2, "\n");
    original = lf;
    writeFile(path, original);
    EXPECT_EQ(edit("STOP", 'V', "1669.750000000000000000", "W"), Outcome::Done);
    EXPECT_EQ(readFile(path), expectedWith(" STOP.M        1669.7500 :    STOP DEPTH",
                                           " STOP.M        1669.750000000000000000  :STOP DEPTH"));
}

TEST(HeaderWriterTest, WrapWordsKeepsEveryValueWhole)
{
    // 1 + 14 values of width 13: 6 values per line, so 1 + 3 lines of 6, 6 and 2 values.
    std::string record;
    // Fifteen values, each 13 characters wide, make a record of 195 characters.
    for (int i = 0; i <= 14; ++i)
        record += padRight(std::to_string(1000 + i) + ".500", 13);
    const std::string wrapped = wrapWords(record, 13, "");
    // Offsets: 13 + 78 = 91, 91 + 78 = 169, and the last 26 bring the total to 195.
    const std::string expected = record.substr(0, 13) + "\r\n" + record.substr(13, 78) + "\r\n" +
                                 record.substr(91, 78) + "\r\n" + record.substr(169, 26);
    EXPECT_EQ(wrapped, expected);

    // With a prefix, the prefix takes the leading blank of each continuation line.
    const std::string prefixed = wrapWords(record, 13, "~x");
    // Each continuation line starts with "~", so its slice starts one character later and is one
    // shorter: 14 and 77 rather than 13 and 78.
    EXPECT_EQ(prefixed, record.substr(0, 13) + "\r\n~" + record.substr(14, 77) + "\r\n~" + record.substr(92, 77) +
                            "\r\n~" + record.substr(170, 25));

    // Values that fill their column have no leading blank to give up: nothing moves between lines.
    const std::string full = std::string(13, '1') + std::string(13, '2') + std::string(13, '3');
    // After the first value, the other two share one line of 26 digits after the "~".
    EXPECT_EQ(wrapWords(full, 13, "~"), std::string(13, '1') + "\r\n~" + std::string(13, '2') + std::string(13, '3'));
}

TEST(HeaderWriterTest, WrapWordsRebuildsRecordsThatAreNotInColumnsAndHasNoLengthLimit)
{
    // Values not in width-10 columns are each right-aligned in 10, and the first line again holds
    // one value.
    EXPECT_EQ(wrapWords("1670.5  12.25 -999.25", 10, ""), "    1670.5\r\n     12.25   -999.25");
    // A value wider than its column stays whole.
    EXPECT_EQ(wrapWords("1 123456789012345 2", 10, ""), "         1\r\n123456789012345         2");

    std::string record;
    // 1001 values, each 13 wide.
    for (int i = 0; i <= 1000; ++i)
        record += padRight(std::to_string(i), 13);
    const std::string wrapped = wrapWords(record, 13, "");
    std::string joined = wrapped;
    for (std::size_t at; (at = joined.find("\r\n")) != std::string::npos;)
        joined.erase(at, 2);
    // Removing the line breaks gives back the record, so wrapping here only inserts CRLFs.
    EXPECT_EQ(joined, record);
    EXPECT_EQ(countOccurrences(wrapped, "\r\n"), 167); // 1000 values at 6 per line
}

TEST(HeaderWriterTest, WrapFixedNeverLosesOrRepeatsValues)
{
    const std::string record = "    1.0"
                               "    2.0"
                               "    3.0"
                               "    4.0"
                               "    5.0"
                               "    6.0"
                               "    7.0"
                               "    8.0";
    EXPECT_EQ(wrapFixed(record, 7, 3, 3), "    1.0\r\n    2.0    3.0    4.0\r\n    5.0    6.0    7.0\r\n    8.0");
    // Width 7 and three values per line after a first line of one value. The fourth argument gives
    // the same result at 1 and at 3.
    EXPECT_EQ(wrapFixed(record, 7, 3, 1), wrapFixed(record, 7, 3, 3));
    // With seven per line, the seven values after the first share one line.
    EXPECT_EQ(wrapFixed(record, 7, 7, 2), "    1.0\r\n    2.0    3.0    4.0    5.0    6.0    7.0    8.0");
    EXPECT_EQ(wrapFixed("    1.0", 7, 3, 1), "    1.0");

    std::string big;
    for (int i = 0; i < 2000; ++i)
        big += padRight(std::to_string(i), 10);
    // 2000 values of width 10, seven per line. Joining the lines must give back every value once,
    // in order.
    std::string joined = wrapFixed(big, 10, 7, 286);
    for (std::size_t at; (at = joined.find("\r\n")) != std::string::npos;)
        joined.erase(at, 2);
    EXPECT_EQ(joined, big);
}

TEST(HeaderWriterTest, ResolveBracketRefsCompletesItemsFromTheReferences)
{
    // Cells are addressed as (field, row). Field 0 of a reference holds its name and field 2 its
    // value.
    TextTable refs(2, 2);
    const char* refRows[3][3] = {{"COMP", "", "ACME OIL"}, {"Loc", "", "7-12-34-5W4"}, {"FL", "", "FIELD LOC"}};
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 3; ++f)
            refs(f, r) = refRows[r][f];

    // Item rows have five fields. Field 2 holds the value and field 4 the aliases, such as "X FL".
    TextTable items(4, 5);
    const char* itemRows[6][5] = {
        {"STRT", "", "", "", "COMP"},       // range items are left alone
        {"comp", "", "", "", ""},           // by name: spelling and value from the reference
        {"LOC", "", "given", "", ""},       // by name: its own value stays
        {"WELLLOC", "", "[A]", "", "X FL"}, // bracketed: by alias
        {"PROV", "", "", "", "X Y"},        // no match
        {"LOC", "", "[B]", "", ""},         // bracketed without aliases
    };
    for (int r = 0; r < 6; ++r)
        for (int f = 0; f < 5; ++f)
            items(f, r) = itemRows[r][f];

    std::vector<int> rows;
    resolveBracketRefs(items, refs, rows);
    // rows gets one entry per item row, and -1 marks the three rows not completed from a
    // reference.
    EXPECT_EQ(rows, (std::vector<int>{-1, 1, 2, 3, -1, -1}));
    EXPECT_EQ(items(0, 0), "STRT");
    EXPECT_EQ(items(2, 0), "");
    // The item takes the reference's spelling, as "LOC" becomes "Loc" below.
    EXPECT_EQ(items(0, 1), "COMP");
    EXPECT_EQ(items(2, 1), "ACME OIL");
    EXPECT_EQ(items(0, 2), "Loc");
    EXPECT_EQ(items(2, 2), "given");
    EXPECT_EQ(items(0, 3), "WELLLOC");
    EXPECT_EQ(items(2, 3), "[A]");
    EXPECT_EQ(items(2, 4), "");
}

} // namespace
} // namespace corvalet::core

namespace corvalet::core {
namespace {

TEST_F(EditHeaderLineTest, AnEditThroughASymbolicLinkChangesTheFileAndKeepsTheLink)
{
    const std::string link = dir.file("link.las");
    // The link names only the file, so it resolves inside the scratch directory.
    std::filesystem::create_symlink(std::filesystem::path(path).filename(), link);
    EXPECT_TRUE(editHeaderLine(link, "STRT", 'V', "1600.5", "W").ok());
    // The link is still a link, so the new content went to its target rather than replacing the
    // link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const std::string newLine = " STRT.M        1600.5    :START DEPTH" + blanks(4);
    EXPECT_EQ(readFile(path), expectedWith(" STRT.M        1670.0000 :    START DEPTH", newLine));
    // Two entries, the file and the link: no extra file is left behind.
    EXPECT_EQ(dir.entryCount(), 2);
}

} // namespace
} // namespace corvalet::core

/*
 * Tests filter lookups: applyFilterSpecial answering bracketed requests built from File=, Key= and
 * Col= parts, either from a table or from a loaded input's header, plus the lower-level
 * getDBValue, lookUpTable and answerFilterRequest. The fixture builds a fresh temp folder holding
 * a well, a table and a filter whose ~Filter section names the default table, and loads the well
 * into slot 1 so its header is held in the AppState. Answers start as "stale", so an expected
 * empty string shows the answer was cleared, not left alone.
 */
#include "manipulate/FilterLookups.h"

#include "FileFaults.h"
#include "core/AppState.h"
#include "core/LasHeader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace corvalet::manipulate {
namespace {

namespace fs = std::filesystem;

// Parent folders are created so nested paths work, and binary mode keeps the \r\n endings as
// written.
void write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

struct FilterLookupsTest : ::testing::Test {
    fs::path dir;
    core::AppState state;

    FilterLookupsTest()
    {
        // A random suffix gives each test its own folder.
        dir = fs::temp_directory_path() / ("corvalet-lookups-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        write(dir / "wells" / "Harrow-7.las",
              "~Version\r\n VERS.  2.0 : CWLS\r\n~Well\r\n WELL.  HARROW 7 : WELL\r\n UWI .  100071302 : UNIQUE ID\r\n"
              "~Parameter\r\n BHT .DEGC  85 : BOTTOM HOLE TEMP\r\n UWI .  PARAM-UWI : NOT THE WELL ONE\r\n"
              "~A DEPT\r\n 1.0\r\n");
        // The table has comments and blank lines before its header, two rows for the same UWI, a
        // tab-separated row, a row keyed by the file name and a row too short for ELEV.
        write(dir / "filters" / "ElevTable.TXT",
              "# elevations by well\r\n\r\nUWI, LICENCE ,ELEV\r\n# comment between\r\n\r\n"
              "100071302,A12345,650.0\r\n100071302,B99999,999.0\r\nHARROW 7\tC1\t701.5\r\n"
              "Harrow-7.las,D2,702.0\r\nshort\r\n");
        // The filter names ElevTable.txt, differing in case from the file on disk.
        write(dir / "filters" / "my.fil", "~Filter\r\n File.   ElevTable.txt : default table\r\n~A\r\n");
        state.filterFile = (dir / "filters" / "my.fil").string();
        load(1, dir / "wells" / "Harrow-7.las");
    }
    // The input in `slot` as the editor holds it once loaded: its path and its header.
    void load(int slot, const fs::path& path)
    {
        // The slot indexes fileInfo directly; a header that fails to read is reported without
        // stopping the test.
        core::FileInfoRec& input = state.fileInfo[std::size_t(slot)];
        input.filePath = path.string();
        EXPECT_TRUE(core::readLasHeader(input.filePath, input.header).ok()) << input.filePath;
    }
    ~FilterLookupsTest() override
    {
        std::error_code error;
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        fs::remove_all(dir, error);
    }

    std::string ask(const std::string& request, int slot = 1)
    {
        std::string answer = "stale";
        applyFilterSpecial(state, state.filterFile, request, slot, answer);
        return answer;
    }
};

TEST_F(FilterLookupsTest, AnswersRequestsFromTablesAndHeaders)
{
    const std::string table = (dir / "filters" / "ElevTable.TXT").string();
    struct Case {
        std::string request;
        const char* answer;
    };
    // File=File stands for the filter's default table in these requests.
    const Case cases[] = {
        {"[File=File;Key=LAS(~W:UWI);Col=ELEV]", "650.0"},               // default table, first row wins
        {"[File=File;Key=LAS(~W:UWI);Col=elev]", "650.0"},               // column names ignore case
        {"[File=File;Key=LAS(~W:UWI);Col=LICENCE]", "A12345"},           // header fields are trimmed
        {"[File=File;Key=LAS(~W:UWI);Col=DEPTH]", ""},                   // no such column
        {"[Key=LAS(~W:WELL);Col=ELEV;File=" + table + "]", "701.5"},     // order of parts, TAB fields
        {"[File=\"" + table + "\";Key=LAS(~W:WELL);Col=ELEV]", "701.5"}, // quotes removed
        {"[File=File;Key=ThisLASFileName;Col=ELEV]", "702.0"},
        {"[File=File;Key=short;Col=ELEV]", ""},                       // row shorter than the column
        {"[File=File;Key=LAS(~P:UWI);Col=ELEV]", ""},                 // ~P's UWI is no key of the table
        {"[Key=LAS(~W:UWI)]", "100071302"},                           // no table: the item itself
        {"[Key=LAS(~P:UWI)]", "PARAM-UWI"},                           // only ~P is searched
        {"[Key=LAS(:BHT)]", "85"},                                    // every header section
        {"[Key=LAS(~W:BHT)]", ""},                                    // not in ~W
        {"[File=missing.txt;Key=LAS(~W:UWI);Col=ELEV]", "100071302"}, // missing table: the item itself...
        {"[Col=ELEV]", ""},                                           // ...and without a reference, nothing
        {"[File=File;Key=100071302]", ""},                            // no column asked
        {"[LAS(~W:UWI)]", ""},                                        // no keyword at all
        {"[File=elevtable.txt;Key=LAS(~W:UWI);Col=ELEV]", "650.0"},   // found without regard to case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(ask(c.request), c.answer);
    }
}

TEST_F(FilterLookupsTest, EmptySlotOrMissingFilterAnswersNothing)
{
    // An empty slot and slot 9 both answer nothing.
    EXPECT_EQ(ask("[Key=LAS(~W:UWI)]", 2), "");
    EXPECT_EQ(ask("[Key=LAS(~W:UWI)]", 9), "");
    // With the filter missing there is no default table, yet the key is still read from the held
    // header.
    state.filterFile = (dir / "nowhere.fil").string();
    EXPECT_EQ(ask("[File=File;Key=LAS(~W:UWI);Col=ELEV]"), "100071302") << "no default table: the item itself";
}

// A loaded input is read once: its header items come from the header read then, even when the
// file has since changed or gone.
TEST_F(FilterLookupsTest, HeaderItemsComeFromTheHeaderHeldSinceTheInputWasLoaded)
{
    const fs::path input = dir / "wells" / "Harrow-7.las";
    // The rewritten file has no WELL item and another UWI, neither of which is expected to show in
    // the answers.
    write(input, "~Version\r\n VERS.  2.0 : CWLS\r\n~Well\r\n UWI .  CHANGED : UNIQUE ID\r\n~A DEPT\r\n 1.0\r\n");
    EXPECT_EQ(ask("[Key=LAS(~W:UWI)]"), "100071302");
    EXPECT_EQ(ask("[File=File;Key=LAS(~W:UWI);Col=ELEV]"), "650.0");
    fs::remove(input);
    EXPECT_EQ(ask("[Key=LAS(~W:UWI)]"), "100071302");
    EXPECT_EQ(ask("[Key=LAS(:BHT)]"), "85");
}

TEST_F(FilterLookupsTest, TableLookUpSkipsCommentsAndMatchesKeysWithoutCase)
{
    const fs::path table = dir / "t.csv";
    // The header names are padded with spaces, and beta's row leaves Value empty, so its answer is
    // "" although a 3 follows.
    write(table, "#only comments first\r\n   \r\n Key , Value \r\nalpha,1\r\nALPHA,2\r\nbeta,,3\r\n");
    struct Case {
        const char* key;
        const char* column;
        const char* value;
    };
    const Case cases[] = {
        {"Alpha", "value", "1"}, {"beta", "VALUE", ""}, {"gamma", "Value", ""}, {"alpha", "Nope", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.column);
        std::string value = "stale";
        getDBValue(table.string(), c.key, c.column, value);
        EXPECT_EQ(value, c.value);
    }
    std::string value = "stale";
    // A missing table clears the value as well.
    getDBValue((dir / "absent.csv").string(), "alpha", "Value", value);
    EXPECT_EQ(value, "");
}

TEST_F(FilterLookupsTest, ALookUpTellsTheRowsLineAndATableThatCannotBeRead)
{
    const fs::path table = dir / "t.csv";
    write(table, "# first\r\nKey,Value\r\n\r\nalpha,1\r\nbeta,2\r\n");
    const TableLookup beta = lookUpTable(table.string(), "BETA", "value");
    EXPECT_EQ(beta.value, "2");
    // Lines count from 1 and include comments and blanks: "# first" 1, header 2, blank 3, alpha 4,
    // beta 5.
    EXPECT_EQ(beta.line, 5);
    EXPECT_EQ(beta.failure, "");
    const TableLookup none = lookUpTable(table.string(), "gamma", "value");
    EXPECT_EQ(none.line, 0);
    EXPECT_EQ(none.failure, "") << "a key the table lacks is no failure";

    // Keeping only owner_write removes read permission; the lookup below runs while the
    // Unprivileged guard is alive.
    fs::permissions(table, fs::perms::owner_write);
    TableLookup unreadable;
    {
        corvalet::test::Unprivileged nobody;
        unreadable = lookUpTable(table.string(), "beta", "value");
    }
    EXPECT_EQ(unreadable.value, "");
    // rfind with position 0 checks that failure starts with the prefix.
    EXPECT_EQ(unreadable.failure.rfind("the table could not be read: ", 0), 0U) << unreadable.failure;

    // Through a request: the answer names its table and line.
    state.filterFile = (dir / "my.fil").string();
    // Read permission is restored before the request so the table can be read again.
    fs::permissions(table, fs::perms::owner_read | fs::perms::owner_write);
    // The answer carries the value together with the table path and the line it came from.
    const FilterAnswer answer =
        answerFilterRequest(state, state.filterFile, "[File=" + table.string() + ";Key=beta;Col=Value]", 1);
    EXPECT_EQ(answer.value, "2");
    EXPECT_EQ(answer.table, table.string());
    EXPECT_EQ(answer.line, 5);
}

} // namespace
} // namespace corvalet::manipulate

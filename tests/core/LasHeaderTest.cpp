#include "core/LasHeader.h"

#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/LasText.h"
#include "core/Records.h"
#include "core/SectionIndex.h"
#include "core/SectionReaders.h"
#include "reports/LasBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

using namespace corvalet;
using namespace corvalet::core;
using namespace corvalet::reports::test;

// A header held in memory answers every query as the file itself does.
TEST(LasHeader, AnswersAsTheFile)
{
    std::vector<std::string> files;
    for (const char* folder : {CORVALET_FIXTURES, CORVALET_SOURCE_DIR "/examples"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && core::hasLasExtension(entry.path().string()))
                files.push_back(entry.path().string());
    ASSERT_GE(files.size(), 5u);
    const char* mnemonics[] = {"WELL", "STRT", "STOP", "NULL", "COMP", "WRAP", "VERS", "DEPT",
                               "GR",   "RUN",  "UWI",  "LOC",  "BS",   "NONE", ""};
    const char* sections[] = {"W", "V", "C", "P", "O", "", "X"};
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        LasHeader header;
        ASSERT_TRUE(readLasHeader(path, header).ok());
        for (const char* m : mnemonics) {
            for (const char* s : sections) {
                SCOPED_TRACE(std::string(m) + " in " + s);
                std::string status;
                std::string unit = "kept";
                std::string mine = "kept";
                EXPECT_EQ(header.item(m, s, mine), core::getHeaderItem(path, m, s, status, unit));
                EXPECT_EQ(mine, unit);
            }
            std::string unit = "kept";
            std::string mine = "kept";
            EXPECT_EQ(header.value(m, mine), core::getHeaderValue(path, m, unit));
            EXPECT_EQ(mine, unit);
        }
        core::TextTable fromFile;
        core::TextTable fromHeader;
        EXPECT_EQ(header.curveSection(fromHeader), core::readCurveSection(fromFile, path, 'C'));
        EXPECT_EQ(fromHeader, fromFile);
    }
}

TEST(LasHeader, EndsWithTheDataTitle)
{
    ScratchDir dir;
    LasShape shape;
    shape.data = {"1000.0 1.0", "1000.5 2.0"};
    shape.lineEnd = "\n";
    writeFile(dir.file("a.las"), buildLas(shape));
    LasHeader header;
    ASSERT_TRUE(readLasHeader(dir.file("a.las"), header).ok());
    EXPECT_TRUE(header.hasData);
    EXPECT_EQ(header.text.substr(header.text.size() - 11), "~A  DEPTH\r\n");
    EXPECT_EQ(header.text.find("1000.0"), header.text.find("1000.0      : START"));

    writeFile(dir.file("b.las"), "~VERSION\r\n VERS. 2.0 : V\r\n");
    ASSERT_TRUE(readLasHeader(dir.file("b.las"), header).ok());
    EXPECT_FALSE(header.hasData);
    EXPECT_TRUE(readLasHeader(dir.file("missing.las"), header).failed());
}

// What the editor and the new file's header read from the header a loaded input holds is what
// they read from the file: the sections' text and items, the ~W range, the curves, the section
// titles and their order. Positions count the header's own bytes (every line ended by CR LF), so
// only whether a section is there, and where it stands among the others, is compared.
TEST(LasHeader, GivesTheEditorWhatTheFileGives)
{
    std::vector<std::string> files;
    for (const char* folder : {CORVALET_FIXTURES, CORVALET_SOURCE_DIR "/examples"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && core::hasLasExtension(entry.path().string()))
                files.push_back(entry.path().string());
    ASSERT_GE(files.size(), 50u);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // Items written without their colon are held whole: ItemsWithoutTheirColonAreHeldWhole.
        if (path.find("/header/") != std::string::npos)
            continue;
        LasHeader header;
        ASSERT_TRUE(readLasHeader(path, header).ok());
        for (const char letter : {'V', 'W', 'C', 'P', 'O'}) {
            SCOPED_TRACE(letter);
            EXPECT_EQ(header.sectionText(letter), getSectionText(path, letter));
            TextTable fromFile(3, 0);
            TextTable fromHeader(3, 0);
            platform::LineReader lines = header.lines();
            EXPECT_EQ(readSectionToArray(fromHeader, lines, letter), readSectionToArray(fromFile, path, letter));
            EXPECT_EQ(fromHeader, fromFile);
        }
        WellRange range;
        WellRange rangeOfHeader;
        std::string columns;
        std::string columnsOfHeader;
        platform::LineReader lines = header.lines();
        EXPECT_EQ(getWellRange(lines, rangeOfHeader, columnsOfHeader), getWellRange(path, range, columns));
        EXPECT_EQ(rangeOfHeader, range);
        EXPECT_EQ(columnsOfHeader, columns);
        EXPECT_EQ(readDataDelimiter(lines), readDataDelimiter(path));

        AppState fromFile;
        AppState fromHeader;
        initGlobals(fromFile);
        initGlobals(fromHeader);
        EXPECT_EQ(readCurveSectionsOfInputs(fromHeader, lines, 0), readCurveSectionsOfInputs(fromFile, path, 0));
        ASSERT_EQ(fromHeader.curveInfo[0].size(), fromFile.curveInfo[0].size());
        for (std::size_t i = 0; i < fromFile.curveInfo[0].size(); ++i) {
            const CurveInfoRec& a = fromHeader.curveInfo[0][i];
            const CurveInfoRec& b = fromFile.curveInfo[0][i];
            EXPECT_EQ(std::tie(a.mnem, a.unit, a.value, a.descr), std::tie(b.mnem, b.unit, b.value, b.descr)) << i;
        }

        TextTable order;
        TextTable orderOfHeader;
        EXPECT_EQ(getSectionOrder(fromHeader, lines, orderOfHeader, IndexExtent::ThroughAsciiTitle),
                  getSectionOrder(fromFile, path, order, IndexExtent::ThroughAsciiTitle));
        for (int row = 1; row <= 6; ++row) {
            EXPECT_EQ(orderOfHeader(1, row), order(1, row)) << row;
            EXPECT_EQ(orderOfHeader(0, row) == "0", order(0, row) == "0") << row;
        }
        const TextTable& titles = fromFile.sectionTable;
        const TextTable& titlesOfHeader = fromHeader.sectionTable;
        ASSERT_EQ(titlesOfHeader.rowUpper(), titles.rowUpper());
        for (int row = 1; row <= titles.rowUpper(); ++row)
            for (const SectionColumn c :
                 {SectionColumn::Name, SectionColumn::Association, SectionColumn::BracketIndex, SectionColumn::Kind})
                EXPECT_EQ(titlesOfHeader(int(c), row), titles(int(c), row)) << row;
        EXPECT_EQ(fromHeader.sectionAssocTable, fromFile.sectionAssocTable);
    }
}

namespace corvalet::core {
namespace {

// An item of ~V, ~W or ~P whose description went onto the next line ("COMP.   SUNCOR ..." then
// "                : COMPANY"), or that lacks its colon, is held as the item it is, so that every
// reader of the header takes it; the line that held only the description stays, empty, so that
// each later line keeps its number. Free text and a table row stay as they stand. Before, all of
// these were lines of no item, and the new file left them out without a word.
TEST(LasHeader, ItemsWithoutTheirColonAreHeldWhole)
{
    const std::string path = std::string(CORVALET_FIXTURES) + "/header/items-without-colon.las";
    LasHeader header;
    ASSERT_TRUE(readLasHeader(path, header).ok());
    std::string unit;
    EXPECT_EQ(header.item("COMP", "W"), "SUNCOR ENERGY RESOURCES PARTNERSHIP");
    EXPECT_EQ(header.item("WELL", "W"), "HILLSIDE 4-21");
    EXPECT_EQ(header.item("BHT", "P", unit), "35.5");
    EXPECT_EQ(unit, "DEGC");

    TextTable well(3, 0);
    platform::LineReader lines = header.lines();
    ASSERT_EQ(readSectionToArray(well, lines, 'W'), 10) << "STRT to NULL, COMP, WELL and five items more";
    EXPECT_EQ(well(0, 4), "COMP");
    EXPECT_EQ(well(3, 4), "COMPANY");
    EXPECT_EQ(well(0, 5), "WELL");
    EXPECT_EQ(well(3, 5), "");
    TextTable parameters(3, 0);
    ASSERT_EQ(readSectionToArray(parameters, lines, 'P'), 0);
    EXPECT_EQ(parameters(3, 0), "BOTTOM HOLE TEMPERATURE");

    // Every line keeps its number: the item on its own line, the description's line empty.
    std::vector<std::string> held;
    platform::Line line;
    platform::LineReader all = header.lines();
    while (all.next(line))
        held.emplace_back(line.text);
    ASSERT_EQ(held.size(), 26u) << "the header's 26 lines, the ~A title the last";
    EXPECT_EQ(held[8], " COMP.   SUNCOR ENERGY RESOURCES PARTNERSHIP : COMPANY");
    EXPECT_EQ(held[9], "");
    EXPECT_EQ(held[10], " WELL.   HILLSIDE 4-21 :");
    EXPECT_EQ(held[11], " FLD .   NORTH FIELD : FIELD");
    EXPECT_EQ(held[16], " Logged by A. Smith.");
    EXPECT_EQ(held[21], " BHT.DEGC   35.5 : BOTTOM HOLE TEMPERATURE");
    EXPECT_EQ(held[22], "");
    EXPECT_EQ(held[23], " [TOPS]");
    EXPECT_EQ(held[24], " 3004.0|BELLY RIVER");
}

} // namespace
} // namespace corvalet::core

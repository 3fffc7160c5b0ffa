#include "core/LasHeader.h"

#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/SectionReaders.h"
#include "reports/LasBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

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

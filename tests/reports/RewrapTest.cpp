/*
 * Checks rewrapLas, which copies a wrapped LAS file to a new path with each depth step joined onto
 * one line and WRAP set to NO. It refuses any file it cannot rebuild whole, writing nothing and
 * leaving the source as it was. Each copy is compared byte for byte with text built by buildLas
 * and then edited by hand. TemporaryFile is checked for unique names, for removal along with its
 * holder, and for failure in a missing folder.
 */
#include "reports/Rewrap.h"

#include "core/HeaderLines.h"
#include "core/LasText.h"
#include "reports/LasBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace corvalet;
using namespace corvalet::reports;
using namespace corvalet::reports::test;

TEST(Rewrap, OneLinePerDepthStepAndWrapNo)
{
    ScratchDir dir;
    LasShape shape;
    shape.wrap = "YES";
    shape.curves = {{"GR", "GAPI"}, {"SP", "MV"}, {"CALI", "MM"}};
    // Each step is a depth line followed by three value lines; the empty line and the trailing
    // spaces leave no trace in the copy.
    shape.data = {"1000.0000", "   12.5000  -999.2500", "  216.0000",  "",
                  "1000.5000", "   13.5000   -30.1000", "  217.2500  "};
    const std::string source = dir.file("wrapped.las");
    writeFile(source, buildLas(shape));
    const std::string target = dir.file("copy.l~s");
    ASSERT_TRUE(rewrapLas(source, target).ok());

    const std::string copy = readFile(target);
    const std::string header = buildLas(shape).substr(0, buildLas(shape).find("~A"));
    std::string expectedHeader = header;
    // "YES" becomes "NO ", three characters for three, so the colon stays in its column.
    const std::size_t at = expectedHeader.find("YES :");
    expectedHeader.replace(at, 3, "NO ");
    // Each joined line gets one space before its own leading spaces: "1000.0000", then " ", then "
    // 12.5000" gives four spaces before 12.5000.
    EXPECT_EQ(copy, expectedHeader + "~A  DEPTH\r\n"
                                     "1000.0000    12.5000  -999.2500   216.0000\r\n"
                                     "1000.5000    13.5000   -30.1000   217.2500\r\n");
    std::string status;
    std::string unit;
    EXPECT_EQ(core::getHeaderItem(target, "WRAP", "V", status, unit), "NO");
}

// A delimiter at the end of a wrapped line ends its last value; joined on one line, the step holds
// the values its lines hold each on its own, and no empty one where a line broke.
TEST(Rewrap, ALineEndingInItsDelimiterJoinsWithoutAnEmptyValue)
{
    ScratchDir dir;
    const struct {
        const char* dlm;
        core::DataDelimiter delimiter;
        std::vector<std::string> data;
        const char* copy;
    } cases[] = {
        {"COMMA",
         core::DataDelimiter::Comma,
         {"1000.0,", "12.5,-999.25,", "216.0", "1000.5 , ", ",-30.1 ,", "217.25,"},
         "1000.0,12.5,-999.25,216.0\r\n1000.5 ,,-30.1 ,217.25,\r\n"},
        {"TAB",
         core::DataDelimiter::Tab,
         {"1000.0\t", "12.5\t-999.25\t", "216.0", "1000.5 \t ", "\t-30.1\t", "217.25\t"},
         "1000.0\t12.5\t-999.25\t216.0\r\n1000.5 \t\t-30.1\t217.25\t\r\n"},
    };
    // For COMMA, "1000.0," already ends on a comma, so no comma is added when the next line joins
    // it. "1000.5 , " loses its trailing space, and the next line's leading comma is an empty SP
    // value, which gives "1000.5 ,,-30.1 ,217.25,".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dlm);
        LasShape shape;
        shape.wrap = "YES";
        shape.curves = {{"GR", "GAPI"}, {"SP", "MV"}, {"CALI", "MM"}};
        shape.data = c.data;
        std::string text = buildLas(shape);
        // Inserted before ~WELL, so the DLM item closes the section above it.
        text.insert(text.find("~WELL"), std::string(" DLM .   ") + c.dlm + " : DELIMITING CHARACTER\r\n");
        const std::string source = dir.file(std::string("wrapped-") + c.dlm + ".las");
        writeFile(source, text);
        const std::string target = dir.file(std::string("copy-") + c.dlm + ".l~s");
        const platform::Result r = rewrapLas(source, target);
        ASSERT_TRUE(r.ok()) << r.describe();
        const std::string copy = readFile(target);
        const std::size_t data = copy.find("\r\n", copy.find("~A")) + 2;
        EXPECT_EQ(copy.substr(data), c.copy);
        std::size_t at = data;
        // Each copied line must count four fields: the depth and the three curves.
        for (std::size_t end; (end = copy.find("\r\n", at)) != std::string::npos; at = end + 2)
            EXPECT_EQ(core::countDataFields(std::string_view(copy).substr(at, end - at), c.delimiter), 4);
    }
}

TEST(Rewrap, RefusesWhatItCannotDoWhole)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> data;
        bool sameTarget;
        const char* fragment;
    };
    // The third case, with one value per depth, is whole and is refused only for its path. So with
    // buildLas's default curves, three values overrun a step, and a lone second depth leaves the
    // last step short.
    const Case cases[] = {
        {"a step runs over", {"1000.0", "1.0 2.0 3.0"}, false, "do not fill whole depth steps"},
        {"the last step is short", {"1000.0", "1.0", "1000.5"}, false, "incomplete"},
        {"the target is the source", {"1000.0", "1.0"}, true, "replace the file itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LasShape shape;
        shape.wrap = "YES";
        shape.data = c.data;
        const std::string source = dir.file("in.las");
        writeFile(source, buildLas(shape));
        const std::string target = c.sameTarget ? source : dir.file("out.las");
        // Removed first so that the absence checked below belongs to this case alone.
        std::filesystem::remove(dir.file("out.las"));
        const platform::Result r = rewrapLas(source, target);
        EXPECT_TRUE(r.failed());
        EXPECT_NE(r.message.find(c.fragment), std::string::npos) << r.message;
        EXPECT_EQ(readFile(source), buildLas(shape));
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.las")));
        // The source is the only entry: a refused run leaves no temporary behind.
        EXPECT_EQ(dir.entryCount(), 1);
    }
    EXPECT_TRUE(rewrapLas(dir.file("missing.las"), dir.file("out.las")).failed());
}

TEST(TemporaryFile, UniqueNamesRemovedAtTheEnd)
{
    ScratchDir dir;
    std::set<std::string> names;
    {
        // Each file is moved into the vector and outlives the moved-from value, so the move
        // carries ownership of the file.
        std::vector<TemporaryFile> files;
        for (int i = 0; i < 20; ++i) {
            auto f = TemporaryFile::create(dir.path(), "~~~", ".l~s");
            ASSERT_TRUE(f.has_value());
            EXPECT_TRUE(std::filesystem::exists(f->path()));
            names.insert(std::filesystem::path(f->path()).filename().string());
            files.push_back(std::move(*f));
        }
        EXPECT_EQ(dir.entryCount(), 20);
    }
    EXPECT_EQ(names.size(), 20u);
    for (const std::string& n : names) {
        EXPECT_EQ(n.rfind("~~~-", 0), 0u);
        EXPECT_EQ(n.substr(n.size() - 4), ".l~s");
    }
    EXPECT_EQ(dir.entryCount(), 0);
    EXPECT_FALSE(TemporaryFile::create(dir.path() / "no-such-folder", "~~~", ".l~s").has_value());
}

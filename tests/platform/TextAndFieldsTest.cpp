#include "platform/Fields.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvalet::platform;

TEST(Text, CaseInsensitiveHelpersFoldAsciiOnly)
{
    EXPECT_TRUE(equalsNoCase("DePt", "dept"));
    EXPECT_FALSE(equalsNoCase("\xe9", "\xc9")); // bytes above 127 are not folded
    EXPECT_TRUE(startsWithNoCase("~Ascii", "~a"));
    EXPECT_TRUE(endsWithNoCase("well.LAS", ".las"));
    EXPECT_EQ(findNoCase("abc~vERSION", "~Version"), 3u);
    EXPECT_EQ(findNoCase("abc", "d"), std::string_view::npos);
    EXPECT_EQ(findNoCase("abc", "", 2), 2u);
    EXPECT_LT(compareNoCase("abc", "ABD"), 0);
    EXPECT_EQ(compareNoCase("ABC", "abc"), 0);
    EXPECT_EQ(toUpper("gr.api"), "GR.API");
}

TEST(Text, ReplaceAllIgnoresCaseAndDoesNotRescanTheReplacement)
{
    std::string s = "Null -999.25 NULL null";
    EXPECT_EQ(replaceAllNoCase(s, "null", "nullx"), 3u);
    EXPECT_EQ(s, "nullx -999.25 nullx nullx");
    EXPECT_EQ(replaceAllNoCase(s, "", "x"), 0u);
}

TEST(Text, TrimmingRemovesBlanksButNeverTabs)
{
    EXPECT_EQ(trimBlanks("  a b  "), "a b");
    EXPECT_EQ(trimBlanks("\ta\t"), "\ta\t");
    EXPECT_EQ(trimLeftBlanks("  x "), "x ");
    EXPECT_EQ(trimRightBlanks("  x "), "  x");
    EXPECT_EQ(trimBlanks("    "), "");
}

TEST(Text, WordsAreTheRunsBetweenBlanks)
{
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(blankWords("  72  101 108 "), (Words{"72", "101", "108"}));
    EXPECT_EQ(blankWords("/W file.las"), (Words{"/W", "file.las"}));
    EXPECT_EQ(blankWords("a\tb c"), (Words{"a\tb", "c"}));
    EXPECT_EQ(blankWords("   "), Words{});
    EXPECT_EQ(blankWords(""), Words{});
}

TEST(Text, GlobsMatchWholeNamesWithoutRegardToCase)
{
    const struct {
        const char* name;
        const char* glob;
        bool match;
    } cases[] = {
        {"well.las", "*.las", true},
        {"WELL.LAS", "*.las", true},
        {"well.las.bak", "*.las", false},
        {"well.las", "w?ll.*", true},
        {"well.las", "w?l.*", false},
        {"a.b.c", "*.*", true},
        {"abcabd", "*abd", true},
        {"abcabc", "*abd", false},
        {"", "*", true},
        {"", "", true},
        {"x", "", false},
        {"well1.las", "well?.las", true},
        {"well12.las", "well?.las", false},
        {"caf\xe9.las", "CAF\xe9.*", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.glob);
        EXPECT_EQ(globMatch(c.name, c.glob), c.match);
    }
}

TEST(Text, AValueInAMessageIsOneShortLine)
{
    struct Case {
        std::string value;
        std::string shown;
        std::string quoted;
    };
    const std::string sixty(60, 'M');
    const Case cases[] = {
        {"GR", "GR", "\"GR\""},
        {"", "", "\"\""},
        {sixty, sixty, "\"" + sixty + "\""},
        {sixty + "X", sixty + "... (61 characters)", "\"" + sixty + "...\" (61 characters)"},
        {std::string(10'000'000, 'M'), sixty + "... (10000000 characters)",
         "\"" + sixty + "...\" (10000000 characters)"},
        {std::string("A\r\nB\0\x1a\x7f\tC", 9), "A??B???\tC", "\"A??B???\tC\""},
        {"M\xfcller", "M\xfcller", "\"M\xfcller\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownValue(c.value), c.shown) << c.value.substr(0, 80);
        EXPECT_EQ(quotedValue(c.value), c.quoted) << c.value.substr(0, 80);
    }
}

TEST(Fields, SplittingRules)
{
    struct Case {
        const char* line;
        const char* separators;
        std::vector<std::string> fields;
    } const cases[] = {
        {"  1000.0   12.5  -999.25 ", " ", {"1000.0", "12.5", "-999.25"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {"", ",", {}},
        {"    ", " ", {}},
        {"a\tb\t\tc", "\t", {"a", "b", "", "c"}},
        {"1 , 2 ,, 3", " ,", {"1", "2", "", "3"}},
        {"1\t 2", " \t", {"1", "2"}},
        {"DEPT.M 100 : depth", ".:", {"DEPT", "M 100 ", " depth"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Fields f(c.line, c.separators);
        ASSERT_EQ(f.count(), static_cast<int>(c.fields.size()));
        for (int i = 1; i <= f.count(); ++i)
            EXPECT_EQ(f.field(i), c.fields[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(f.field(f.count() + 1), "");
        EXPECT_EQ(f.field(0), "");
    }
}

TEST(Fields, OffsetsPointIntoTheLine)
{
    Fields f("  12.5   7", " ");
    EXPECT_EQ(f.fieldBegin(1), 2u);
    EXPECT_EQ(f.fieldEnd(1), 6u);
    EXPECT_EQ(f.fieldBegin(2), 9u);
    EXPECT_EQ(f.fieldEnd(2), 10u);
    f.split("x y z", " "); // reusing the splitter forgets the old line
    EXPECT_EQ(f.count(), 3);
    EXPECT_EQ(f.field(3), "z");
}

/*
 * Checks the LAS text helpers that read data lines and headers. Fields are split by blanks and
 * TABs or by a declared comma or TAB, and wrapped step lines are joined. The DLM item of ~V
 * selects the delimiter, and comment and blank lines are told apart. UTF-16 text and NUL bytes are
 * reported, and a sample is read as a double. Most tests compare two routes that must agree: the
 * field walker with the field counter, a joined step with its separate lines, and the one-scan
 * value reader with the field walker followed by the number reader. Exact equality is checked to
 * the last bit.
 */
#include "core/LasText.h"

#include "TestFiles.h"
#include "platform/LineReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>

#include <string>
#include <vector>

namespace corvalet::core {
namespace {

using test::ScratchDir;
using test::writeFile;

// nextDataField moves p forward and returns false once no field is left. Each field is copied out
// here. The closing check makes every case that goes through this helper also test countDataFields
// against the same line.
std::vector<std::string> fieldsOf(std::string_view line, DataDelimiter delimiter)
{
    std::vector<std::string> out;
    const char* p = line.data();
    const char* end = p + line.size();
    std::string_view field;
    while (nextDataField(p, end, delimiter, field))
        out.emplace_back(field);
    EXPECT_EQ(countDataFields(line, delimiter), static_cast<int>(out.size()));
    return out;
}

using Fields = std::vector<std::string>;

TEST(LasText, DataLinesSplitAtBlanksAndTabsOrAtTheDeclaredDelimiter)
{
    // With Blanks, any run of blanks and TABs is one separator, and padding at either end gives no
    // field. With a comma or TAB, two delimiters side by side enclose an empty field, and a
    // leading one gives an empty first field. A trailing one ends the line without adding a field,
    // and blanks around each field are trimmed. A blank never splits a comma line: "1500.0 45.2"
    // stays one field.
    const struct {
        const char* name;
        std::string line;
        DataDelimiter delimiter;
        Fields fields;
    } cases[] = {
        {"blanks", "  1500.0   45.2 -999.25  ", DataDelimiter::Blanks, {"1500.0", "45.2", "-999.25"}},
        {"TABs like blanks", "1500.0\t45.2\t \t9.8\t", DataDelimiter::Blanks, {"1500.0", "45.2", "9.8"}},
        {"blank line", " \t ", DataDelimiter::Blanks, {}},
        {"empty line", "", DataDelimiter::Blanks, {}},
        {"commas", "1500.0,45.2,9.8", DataDelimiter::Comma, {"1500.0", "45.2", "9.8"}},
        {"commas with blanks around", " 1500.0 , 45.2,\t9.8 ", DataDelimiter::Comma, {"1500.0", "45.2", "9.8"}},
        {"two commas enclose an empty value", "1500.0,,9.8", DataDelimiter::Comma, {"1500.0", "", "9.8"}},
        {"a comma first", ",45.2", DataDelimiter::Comma, {"", "45.2"}},
        {"a comma last ends the line", "1500.0,45.2,", DataDelimiter::Comma, {"1500.0", "45.2"}},
        {"a blank is no comma", "1500.0 45.2", DataDelimiter::Comma, {"1500.0 45.2"}},
        {"TABs", "1500.0\t45.2\t9.8", DataDelimiter::Tab, {"1500.0", "45.2", "9.8"}},
        {"two TABs enclose an empty value", "1500.0\t\t9.8", DataDelimiter::Tab, {"1500.0", "", "9.8"}},
        {"blanks around a TAB", " 1500.0 \t 45.2 ", DataDelimiter::Tab, {"1500.0", "45.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldsOf(c.line, c.delimiter), c.fields);
    }
}

// The lines of a wrapped step joined into one text hold the values the lines hold each on its own,
// in order: a delimiter at the end of a line ends its last value and starts no empty one.
TEST(LasText, JoinedStepLinesHoldTheValuesOfEachLine)
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
        DataDelimiter delimiter;
        Fields fields;
    } cases[] = {
        {"blanks", {"1500.0", "  45.2 9.8  ", "7"}, DataDelimiter::Blanks, {"1500.0", "45.2", "9.8", "7"}},
        {"commas", {"1500.0", "45.2,9.8"}, DataDelimiter::Comma, {"1500.0", "45.2", "9.8"}},
        {"a comma last", {"1500.0,", "45.2,9.8,", "7"}, DataDelimiter::Comma, {"1500.0", "45.2", "9.8", "7"}},
        {"a comma and padding last", {"1500.0 ,\t ", "45.2"}, DataDelimiter::Comma, {"1500.0", "45.2"}},
        {"an empty value stays", {"1500.0,,", ",9.8"}, DataDelimiter::Comma, {"1500.0", "", "", "9.8"}},
        {"a comma alone", {"1500.0", ",", "9.8"}, DataDelimiter::Comma, {"1500.0", "", "9.8"}},
        {"a TAB last", {"1500.0\t", "45.2\t9.8\t", "7"}, DataDelimiter::Tab, {"1500.0", "45.2", "9.8", "7"}},
        {"a TAB and a blank last", {"1500.0\t ", "45.2"}, DataDelimiter::Tab, {"1500.0", "45.2"}},
        {"a TAB first", {"1500.0", "\t9.8"}, DataDelimiter::Tab, {"1500.0", "", "9.8"}},
        {"a TAB is no comma", {"1500.0\t", "45.2"}, DataDelimiter::Comma, {"1500.0", "45.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string joined;
        Fields eachLine;
        for (const std::string& line : c.lines) {
            // joinNextStepLine runs only once joined already holds a line, so it sits between
            // lines and never before the first. Each line is also split on its own and its fields
            // appended to eachLine. That makes the expected list hold for both routes. For
            // example, "1500.0," then "45.2,9.8," then "7" gives 1500.0 / 45.2 9.8 / 7 apart, and
            // the joined text must not turn the trailing commas into empty fields.
            if (!joined.empty())
                joinNextStepLine(joined, c.delimiter);
            joined += line;
            const Fields fields = fieldsOf(line, c.delimiter);
            eachLine.insert(eachLine.end(), fields.begin(), fields.end());
        }
        EXPECT_EQ(eachLine, c.fields);
        // The joined text is printed on failure to show which separator the join put in.
        EXPECT_EQ(fieldsOf(joined, c.delimiter), c.fields) << joined;
    }
}

TEST(LasText, TheDlmItemNamesTheDelimiter)
{
    const struct {
        const char* value;
        DataDelimiter delimiter;
    } cases[] = {
        {"COMMA", DataDelimiter::Comma}, {" comma ", DataDelimiter::Comma},    {"TAB", DataDelimiter::Tab},
        {"Tab", DataDelimiter::Tab},     {"SPACE", DataDelimiter::Blanks},     {"", DataDelimiter::Blanks},
        {"|", DataDelimiter::Blanks},    {"SEMICOLON", DataDelimiter::Blanks},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataDelimiterNamed(c.value), c.delimiter) << c.value;

    ScratchDir dir;
    const std::string header = "~VERSION INFORMATION\r\n VERS. 2.0 : CWLS\r\n";
    const std::string path = dir.file("dlm.las");
    // The file carries a DLM of COMMA in ~V, and readDataDelimiter must find it there.
    writeFile(path, header + " DLM .  COMMA : DELIMITING CHARACTER (SPACE TAB OR COMMA)\r\n~A\r\n1,2\r\n");
    EXPECT_EQ(readDataDelimiter(path), DataDelimiter::Comma);
    // Only ~V holds the delimiter of the data.
    writeFile(path, header + "~PARAMETER\r\n DLM . TAB : not of the data\r\n~A\r\n1 2\r\n");
    // A DLM under ~PARAMETER is ignored, so the default Blanks comes back, as it does for a file
    // that does not exist.
    EXPECT_EQ(readDataDelimiter(path), DataDelimiter::Blanks);
    EXPECT_EQ(readDataDelimiter(dir.file("missing.las")), DataDelimiter::Blanks);
}

TEST(LasText, CommentAndBlankLinesHoldNoData)
{
    // A line holds no data when it is empty, blank, or its first non-blank character is '#'. A '#'
    // after a value, or after another character as in "-#", does not count.
    for (const char* line : {"", "   ", "\t", "#   DEPT  GR", "\t # heading", "#"})
        EXPECT_TRUE(isNoDataLine(line)) << line;
    for (const char* line : {"1500.0 # 45.2", " 1500.0", "-#"})
        EXPECT_FALSE(isNoDataLine(line)) << line;
    EXPECT_TRUE(isCommentLine("\t # heading"));
    // isCommentLine differs from isNoDataLine on a blank line: blanks alone are not a comment.
    EXPECT_FALSE(isCommentLine("  "));
}

TEST(LasText, Utf16TextAndNulBytesAreToldAsWhatTheyAre)
{
    ScratchDir dir;
    const struct {
        const char* name;
        std::string bytes;
        // An empty mark expects checkTextEncoding to accept the file. "FF FE" or "FE FF" expects
        // the UTF-16 message naming that byte-order mark, and "NUL" expects the NUL-byte message.
        // A UTF-8 mark is accepted, and a lone 0xFF byte is too short to be read as a UTF-16 mark.
        // UTF-16 text without a mark is caught by its NUL bytes instead.
        const char* mark; // "" for a file the readers take, "NUL" for NUL bytes in its first line
    } cases[] = {
        {"utf16le.las", std::string("\xFF\xFE~\0V\0", 6), "FF FE"},
        {"utf16be.las", std::string("\xFE\xFF\0~\0V", 6), "FE FF"},
        {"utf8.las", "\xEF\xBB\xBF~V\r\n", ""},
        {"plain.las", "~V\r\n", ""},
        {"one byte.las", "\xFF", ""},
        {"nul bytes.las", std::string(8192, '\0'), "NUL"},
        {"utf16 without mark.las", std::string("~\0V\0\r\0\n\0", 8), "NUL"},
        // A good first line followed by the zero-filled tail a crash leaves is read on, and told
        // at the line where the tail begins.
        {"zero tail.las", "~V\r\n" + std::string(8192, '\0'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeFile(path, c.bytes);
        const Result r = checkTextEncoding(path);
        if (*c.mark == '\0') {
            EXPECT_TRUE(r.ok());
            continue;
        }
        // Every failure carries the checked path in file, so the message can name the file.
        ASSERT_TRUE(r.failed());
        EXPECT_EQ(r.file, path);
        if (std::string_view(c.mark) == "NUL") {
            EXPECT_EQ(r.message, "The file holds NUL bytes near its start, so it is not the 8-bit text of a LAS file "
                                 "(it may be UTF-16 text without a byte-order mark, or binary data).");
            continue;
        }
        EXPECT_EQ(r.message, std::string("The file is UTF-16 text (it begins with the byte-order mark ") + c.mark +
                                 "), not the 8-bit text of a LAS file. Save it as ANSI or UTF-8 text and open it "
                                 "again.");
        EXPECT_EQ(r.file, path);
    }
}

// A sample is a number only when the whole value is one; the plain decimals most samples are
// read to the same double that from_chars gives, the last bit included.
TEST(LasText, ASampleIsANumberOnlyWhenItIsWhollyOneAndReadsAsFromCharsReadsIt)
{
    // The list covers signed zero, a missing integer or fraction part, exponents, and integers of
    // 15 and 19 digits. It includes 0.1, 0.2 and 0.3, which have no exact binary value, and
    // 9007199254740993, which lies beyond the doubles' exact integers. Each of these needs correct
    // rounding to match.
    for (const char* text : {"0",
                             "-0",
                             "7",
                             "-999.25",
                             "2450.1234",
                             "0.083333",
                             "-0.5",
                             ".5",
                             "-.5",
                             "1.",
                             "123456789012345",
                             "1234567.12345678",
                             "0.1",
                             "0.2",
                             "0.3",
                             "1e5",
                             "-1.5E-3",
                             "1234567890123456789",
                             "9007199254740993",
                             "0.000000000000000000001"}) {
        SCOPED_TRACE(text);
        const std::string_view field(text);
        double expected = 0;
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), expected);
        // from_chars is the reference, and each text must be wholly consumed by it, so only true
        // numbers enter this list.
        ASSERT_TRUE(ec == std::errc() && end == field.data() + field.size());
        // Starting at 1 rather than 0 makes a reader that returned true without writing fail on
        // "0".
        double value = 1;
        ASSERT_TRUE(readDataNumber(field, value));
        // Comparing bit patterns, not doubles, separates -0 from 0 and catches a result one unit
        // off in the last place.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
            << value << " " << expected;
    }
    // Rejected texts cover an empty text, lone signs and points, words and NaN or infinity
    // spellings, and an overflow (1e400). They also cover a time, a decimal comma, a second point,
    // a trailing letter and a hex prefix. None of these is wholly a number.
    for (const char* text : {"", "-", "--", ".", "-.", "ERR", "(null)", "1.#IND", "NaN", "inf", "-inf", "1e400",
                             "12:00:00", "123,42", "1.2.3", "5x", "0x10"}) {
        SCOPED_TRACE(text);
        double value = 0;
        EXPECT_FALSE(readDataNumber(text, value));
    }
}

// The one-scan reader of a line's values gives what nextDataField and readDataNumber give, value
// by value and bit for bit, whatever the values are and however they are separated.
TEST(LasText, ValuesReadInOneScanAreTheFieldsAndNumbersOfTheTwoSteps)
{
    // Numbers and non-numbers are mixed, including "+1.5" and texts with a sign or point inside
    // such as "1-999.2". This lets the one-scan reader's number verdict be checked against both
    // kinds.
    std::vector<std::string> values = {"0",
                                       "-0",
                                       "7",
                                       "-999.25",
                                       "2450.1234",
                                       ".5",
                                       "-.5",
                                       "1.",
                                       "1e5",
                                       "-1.5E-3",
                                       "1234567890123456",
                                       "ERR",
                                       "-",
                                       "1.#IND",
                                       "123,42",
                                       "5x",
                                       "+1.5",
                                       "12:00:00",
                                       "1.2.3",
                                       "1-999.2",
                                       "0.1-0.2",
                                       "123456789012345"};
    // Generated plain decimals of every length about the 15 digits the fast path takes.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        // A 64-bit linear congruential step with a fixed seed, so the generated values are the
        // same on every run.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int digits = 1 + static_cast<int>((seed >> 33) % 19);
        const int point = static_cast<int>((seed >> 41) % (digits + 1));
        std::string text = (seed >> 60) % 2 != 0 ? "-" : "";
        // Each value has 1 to 19 digits, drawn from shifted bits of the seed. The point goes
        // before digit `point` only when that index is above 0 and below the digit count. A draw
        // of 0 or of the digit count therefore yields an integer, and bit 60 adds a minus sign
        // half the time.
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0)
                text += '.';
            text += static_cast<char>('0' + (seed >> (d % 50)) % 10);
        }
        values.push_back(text);
    }
    for (const DataDelimiter delimiter : {DataDelimiter::Blanks, DataDelimiter::Comma, DataDelimiter::Tab}) {
        // Blanks are tested with a mixed blank-TAB-blank run. For Comma and Tab, the separator is
        // the enumerator's value taken as a character.
        const std::string separator =
            delimiter == DataDelimiter::Blanks ? " \t " : std::string(1, static_cast<char>(delimiter));
        std::string line = "  ";
        for (const std::string& v : values)
            line += v + separator;
        // The last value has no separator after it, so the final field ends at the line's end. The
        // two leading blanks test padding at the start.
        line += "42";
        std::vector<std::string_view> fields;
        std::vector<std::pair<bool, std::uint64_t>> numbers;
        std::string_view field;
        for (const char* p = line.data(); nextDataField(p, line.data() + line.size(), delimiter, field);) {
            double v = 0;
            const bool number = readDataNumber(field, v);
            fields.push_back(field);
            // The reference pass records each field and, for numbers, its bit pattern; a
            // non-number stores 0, which is never compared.
            numbers.emplace_back(number, number ? std::bit_cast<std::uint64_t>(v) : 0);
        }
        std::size_t k = 0;
        double v = 0;
        bool number = false;
        for (const char* p = line.data(); nextDataValue(p, line.data() + line.size(), delimiter, field, v, number);
             ++k) {
            SCOPED_TRACE(std::string(field));
            ASSERT_LT(k, fields.size());
            EXPECT_EQ(field, fields[k]);
            // Comparing data pointers shows the one-scan field views the same bytes of line as
            // nextDataField's field.
            EXPECT_EQ(field.data(), fields[k].data());
            EXPECT_EQ(number, numbers[k].first);
            if (number) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(v), numbers[k].second);
            }
        }
        // The two passes must also find the same number of fields, so neither may stop early or
        // run on.
        EXPECT_EQ(k, fields.size());
    }
}

// Old mainframe exports write a double precision exponent with Fortran's "D"; a number too small
// for a double is zero to every program that computes with it, not a missing sample.
TEST(LasText, AFortranExponentIsANumberAndAnUnderflowIsZero)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5D+02", 150}, {"1.5d-03", 0.0015}, {"-3.25D1", -32.5}, {"2D0", 2},         {"+1.0d+03", 1000},
        {"1e-400", 0},    {"-2.0D-400", 0},    {"1.5E-400", 0},    {"0.0001e-320", 0}, {"1e-310", 1e-310},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -1;
        ASSERT_TRUE(readDataNumber(c.text, value));
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    // Too large stays no number, and a "D" without digits after it is no exponent.
    for (const char* text : {"1e400", "1D400", "1.5D", "1.5D+", "D2"}) {
        SCOPED_TRACE(text);
        double value = 0;
        EXPECT_FALSE(readDataNumber(text, value));
    }
}

} // namespace
} // namespace corvalet::core

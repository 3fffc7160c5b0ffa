/*
 * Tests check the number helpers against tables of expected texts and values, and check the two
 * fixed-decimal formatters against formatMask. leadingNumber reads a numeric prefix and falls back
 * to 0, while strictNumber needs the whole trimmed text. decimalText, decimalPlaces and
 * decimalValue recover the decimal a double stands for. formatMask and NumberMask write values
 * through a mask. appendFixed must give exactly formatMask's text for a plain "0.00…" mask, and
 * appendFixedFast must give appendFixed's text or return nullptr for a value it leaves to
 * appendFixed.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace corvalet::platform;

// The cases pin the prefix rules. Blanks before the number are skipped but a tab is not ("\t7"
// gives 0). D or d reads as E ("1.5D+02x" gives 150). An exponent with no digits is dropped ("1E+"
// reads 1). A comma or second point ends the number, and hex is not read. A result that overflows
// or underflows ("1e400", "1e-400") gives 0.
TEST(Numbers, LeadingNumberReadsTheNumericPrefix)
{
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {" -1.5E-02x", -0.015},
        {"abc", 0},
        {"", 0},
        {"   12", 12},
        {"12abc", 12},
        {"+3.5", 3.5},
        {".5", 0.5},
        {"5.", 5},
        {"-.25", -0.25},
        {"1e", 1},
        {"1E+", 1},
        {"2.5e3", 2500},
        {"1,5", 1},
        {"-", 0},
        {".", 0},
        {"-999.25", -999.25},
        {"\t7", 0},
        {"1.2.3", 1.2},
        {"0x10", 0},
        {"1e400", 0},
        {"1.5D+02x", 150},
        {"2.5d-1", 0.25},
        {"1e-400", 0},
        {"7D", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value);
    }
}

// Unlike leadingNumber, "1.5D" is refused here because the exponent has no digits. Underflow is
// accepted as 0 ("-1E-999"), while overflow ("1e400") is refused.
TEST(Numbers, StrictConversionNeedsTheWholeTrimmedText)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    } const cases[] = {
        {" 12.5 ", true, 12.5}, {"-1E-3", true, -0.001}, {"+4", true, 4},        {"12abc", false, 0},
        {"", false, 0},         {"   ", false, 0},       {"1 2", false, 0},      {".", false, 0},
        {"\t1", false, 0},      {"5.", true, 5},         {"1.5D+02", true, 150}, {"1.5d-03", true, 0.0015},
        {"1e-400", true, 0},    {"-1E-999", true, 0},    {"1e400", false, 0},    {"1.5D", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The -1 sentinel shows that a refused text leaves the output untouched.
        double v = -1;
        EXPECT_EQ(strictNumber(c.text, v), c.ok);
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value);
        else
            EXPECT_EQ(v, -1);
    }
}

// A step or depth is written as the decimal it stands for: the shortest text that reads back to
// it within a part in a billion, or to the float it went through.
TEST(Numbers, TheDecimalAValueStandsFor)
{
    // Each case gives the expected shortest text and its count of decimals. decimalValue must then
    // lie within the tolerance checked below.
    const struct {
        double value;
        const char* text;
        int places;
    } cases[] = {
        {0.15240000188350677, "0.1524", 4}, // a float's noise
        {0.30000000000000004, "0.3", 1},    // a double's
        {0.0833333, "0.0833333", 7},        // 1/12 as a file writes it
        {1.0 / 12, "0.0833333333", 10},     // 1/12 itself, to a part in a billion
        {-0.125, "-0.125", 3},
        {1250, "1250", 0},
        {0, "0", 0},
        {1e-10, "0.0000000001", 10},
        {800.6096000753403, "800.6096", 4},
        {1000.5, "1000.5", 1},
        {123456792, "123456792", 0}, // a whole number is never taken for a float's noise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decimalText(c.value), c.text);
        EXPECT_EQ(decimalPlaces(c.value), c.places);
        // The bound adds a part in a billion for a double's noise to about half a float's epsilon
        // (6e-8 relative), so a value that went through a float still reads back.
        EXPECT_LE(std::fabs(decimalValue(c.value) - c.value), 1e-9 * std::fabs(c.value) + 6e-8 * std::fabs(c.value));
    }
}

// roundHalfEven sends an exact half to the even neighbour (2.5 to 2, -2.5 to -2, 3.5 to 4).
// intFloor rounds toward negative infinity, so -1.5 gives -2, not -1.
TEST(Numbers, RealToIntegerConversions)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.51), 3);
    EXPECT_EQ(roundHalfEven(-0.4), 0);
    EXPECT_EQ(intFloor(-1.5), -2);
    EXPECT_EQ(intFloor(1.999), 1);
    EXPECT_EQ(intFloor(7), 7);
}

// Rounding works on the decimal the double stands for: 2.675 and 1.005 are stored just below their
// text yet round up. A carry can lengthen the text (9.995 to "10.00") or move an E exponent (99999
// to "1.00E+05"). "#" drops trailing zeros but keeps the point. "E-00" writes no sign for a
// positive exponent. -0.001 gives "0.00" without a minus.
TEST(Numbers, MaskFormattingRoundsTheDecimalValueHalfAwayFromZero)
{
    struct Case {
        double value;
        const char* mask;
        const char* text;
    } const cases[] = {
        {2.675, "0.00", "2.68"},
        {-2.675, "0.00", "-2.68"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {2.5, "0", "3"},
        {-0.5, "0", "-1"},
        {0.4, "0", "0"},
        {-0.001, "0.00", "0.00"},
        {1000.5, "0.0000", "1000.5000"},
        {-999.25, "0.0000", "-999.2500"},
        {-999.25, "0.00000", "-999.25000"},
        {0.0001234, "0.00000000", "0.00012340"},
        {9.995, "0.00", "10.00"},
        {99.96, "0.0", "100.0"},
        {3.2, "0.", "3."},
        {3.7, "0.", "4."},
        {0.5, ".000", ".500"},
        {12.3456, ".000", "12.346"},
        {0, "0.0000", "0.0000"},
        {12345, "0.00E+00", "1.23E+04"},
        {99999, "0.00E+00", "1.00E+05"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {-250000.5, "0.00E+00", "-2.50E+05"},
        {0, "0.00E+00", "0.00E+00"},
        {1.5, "0.00E-00", "1.50E00"},
        {3.1, "#.##", "3.1"},
        {3, "#.##", "3."},
        {0.005, "0.00", "0.01"},
        {0.004, "0.00", "0.00"},
        {123456789.0, "0", "123456789"},
        {1e20, "0.0", "100000000000000000000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
        EXPECT_EQ(formatMask(c.value, c.mask), c.text);
    }
}

TEST(Numbers, PreparedMaskAppendsToABuffer)
{
    // The mask is parsed once. append adds to the end of the buffer without clearing it, which the
    // leading "x" proves, and decimals() reports the mask's three places.
    const NumberMask mask("0.000");
    std::string out = "x";
    mask.append(out, 1.23456);
    mask.append(out, -2);
    EXPECT_EQ(out, "x1.235-2.000");
    EXPECT_EQ(mask.decimals(), 3);
}

// numberText is plainText with a leading blank for a value that is not negative, so a sign column
// lines up. Very large or small values switch to E with a two-digit exponent, and 0.1 + 0.2 loses
// its noise to "0.3".
TEST(Numbers, PlainAndSettingTexts)
{
    struct Case {
        double value;
        const char* plain;
        const char* setting;
    } const cases[] = {
        {1, "1", " 1"},
        {-1, "-1", "-1"},
        {0, "0", " 0"},
        {1.5, "1.5", " 1.5"},
        {0.1, "0.1", " 0.1"},
        {-999.25, "-999.25", "-999.25"},
        {1e20, "1E+20", " 1E+20"},
        {1e-5, "1E-05", " 1E-05"},
        {123456.789, "123456.789", " 123456.789"},
        {0.1 + 0.2, "0.3", " 0.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(plainText(c.value), c.plain);
        EXPECT_EQ(numberText(c.value), c.setting);
    }
}

// The 0.731 step gives about 2,736 values. Each five-decimal text must read back within half a
// unit in the fifth place, plus 1e-9 of slack.
TEST(Numbers, FormattedTextReadsBackAsTheRoundedValue)
{
    const NumberMask mask("0.00000");
    for (double v = -1000.0; v < 1000.0; v += 0.731) {
        const std::string text = mask.format(v);
        EXPECT_NEAR(leadingNumber(text), v, 0.5e-5 + 1e-9) << text;
    }
}

namespace {

// Builds the mask that matches appendFixed's arguments: 2 decimals give "0.00", 0 with
// trailingPoint gives "0.", and 0 without gives "0".
std::string fixedMask(int decimals, bool trailingPoint)
{
    std::string mask = "0";
    if (decimals > 0 || trailingPoint)
        mask += '.';
    mask.append(static_cast<std::size_t>(decimals), '0');
    return mask;
}

// The "keep:" prefix checks that appendFixed appends rather than overwrites; substr(5) then strips
// those five characters.
std::string fixed(double value, int decimals, bool trailingPoint = false)
{
    std::string out = "keep:";
    appendFixed(out, value, decimals, trailingPoint);
    return out.substr(5);
}

} // namespace

// Each case is checked both against its literal text and against formatMask with the matching
// mask. -0.00001 must give no negative zero, while -0.00005 rounds away from zero to "-0.0001".
TEST(Numbers, FixedDecimalFormatterGivesTheMaskTexts)
{
    struct Case {
        double value;
        int decimals;
        bool trailingPoint;
        const char* text;
    };
    const Case cases[] = {
        {1000.5, 5, false, "1000.50000"},
        {-999.25, 4, false, "-999.2500"},
        {2.675, 2, false, "2.68"}, // the decimal text rounds up although the double lies below
        {1.005, 2, false, "1.01"},
        {-2.675, 2, false, "-2.68"}, // half away from zero
        {0.5, 0, false, "1"},
        {-0.5, 0, false, "-1"},
        {2.5, 0, false, "3"},
        {123.4, 0, true, "123."},
        {0.0, 4, false, "0.0000"},
        {-0.0, 4, false, "0.0000"},
        {-0.00001, 4, false, "0.0000"}, // no "-0.0000"
        {-0.00005, 4, false, "-0.0001"},
        {0.00005, 4, false, "0.0001"},
        {9.99995, 4, false, "10.0000"},
        {-9.99995, 4, false, "-10.0000"},
        {0.15240000188350677, 5, false, "0.15240"},
        {1e15, 2, false, "1000000000000000.00"},
        {-1.2345678901234567e20, 3, false, "-123456789012345670000.000"},
        {3.14159, 12, false, "3.141590000000"},
        {1234567.891, 9, false, "1234567.891000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.decimals);
        EXPECT_EQ(fixed(c.value, c.decimals, c.trailingPoint), c.text);
        EXPECT_EQ(fixed(c.value, c.decimals, c.trailingPoint),
                  formatMask(c.value, fixedMask(c.decimals, c.trailingPoint)));
    }
}

TEST(Numbers, FixedDecimalFormatterAgreesWithTheMaskFormatterEverywhere)
{
    // Values of every magnitude the data path meets, with decimal texts that sit on rounding
    // boundaries ("x.xxxx5"), next to them, and random bit patterns.
    std::vector<double> values;
    // Steps of 13 over ±600000, divided by 1e5, give about 92,300 five-decimal values in [-6, 6].
    for (int k = -600000; k <= 600000; k += 13)
        values.push_back(k / 100000.0);
    // 1000 + k·0.00005 lands on or beside a half in the fourth place. -(k·0.125 + 0.0625) gives
    // exact binary halves that sit on boundaries at several decimal counts.
    for (int k = 0; k < 20000; ++k) {
        values.push_back(1000.0 + k * 0.00005);
        values.push_back(-(k * 0.125 + 0.0625));
    }
    // A xorshift generator with shifts 13, 7 and 17. The top 53 bits over 2^53 give a fraction in
    // [0, 1), seed % 31 - 12 gives powers from 10^-12 to 10^18, and the low bit picks the sign.
    std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
    for (int k = 0; k < 50000; ++k) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0; // [0, 1)
        const int exponent = static_cast<int>(seed % 31) - 12;
        values.push_back((seed & 1 ? -1 : 1) * unit * std::pow(10.0, exponent));
    }
    // Mismatches are counted over 0 to 10 decimals, with and without the point; only the first ten
    // are reported, so the output stays short.
    int mismatches = 0;
    for (const double v : values) {
        for (int decimals = 0; decimals <= 10; ++decimals) {
            for (const bool point : {false, true}) {
                const std::string expected = formatMask(v, fixedMask(decimals, point));
                const std::string got = fixed(v, decimals, point);
                if (got != expected && ++mismatches <= 10)
                    ADD_FAILURE() << v << " with " << decimals << " decimals: " << got << " vs " << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

namespace corvalet::platform {
namespace {

// The buffer road gives appendFixed's text for every value it takes, and leaves the exact road's
// values (large magnitudes, many decimals, rounding boundaries) to appendFixed.
TEST(Numbers, FixedDecimalBufferRoadGivesTheSameTexts)
{
    // A nullptr text means appendFixedFast must return nullptr, as for exact halves (2.5 at 0
    // decimals), 1e15 and 12 decimals.
    struct Case {
        double value;
        int decimals;
        bool trailingPoint;
        const char* text; // nullptr: left to the exact road
    };
    const Case cases[] = {
        {1000.5, 5, false, "1000.50000"}, {-999.25, 4, false, "-999.2500"},
        {-0.00001, 4, false, "0.0000"},   {-0.00005, 4, false, nullptr},
        {9.99995, 4, false, nullptr},     {123.4, 0, true, "123."},
        {9.99996, 4, false, "10.0000"},   {123.6, 0, false, "124"},
        {0.0, 3, false, "0.000"},         {1234567.891, 5, false, "1234567.89100"},
        {2.5, 0, false, nullptr},         {1e15, 2, false, nullptr},
        {3.14159, 12, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // appendFixedFast writes from the start of a buffer of kFixedFastRoom chars and returns
        // the end of its text.
        char buf[kFixedFastRoom];
        char* end = appendFixedFast(buf, c.value, c.decimals, c.trailingPoint);
        if (!c.text) {
            EXPECT_EQ(end, nullptr);
            continue;
        }
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(end - buf)), c.text);
        // The same mask that fixedMask builds, written out again here.
        std::string mask = c.decimals > 0 || c.trailingPoint ? "0." : "0";
        mask.append(std::size_t(c.decimals), '0');
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(end - buf)), formatMask(c.value, mask));
    }
    // Powers from 10^-6 to 10^9 with 0 to 9 decimals. Values the fast path returns nullptr for are
    // skipped; every value it takes must match appendFixed.
    std::uint64_t seed = 0x2545F4914F6CDD1DULL;
    int taken = 0;
    int mismatches = 0;
    for (int k = 0; k < 200000; ++k) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;
        const double v = (seed & 1 ? -1 : 1) * unit * std::pow(10.0, static_cast<int>(seed % 16) - 6);
        const int decimals = static_cast<int>(seed % 10);
        const bool point = (seed >> 5) & 1;
        char buf[kFixedFastRoom];
        char* end = appendFixedFast(buf, v, decimals, point);
        if (!end)
            continue;
        ++taken;
        std::string expected;
        appendFixed(expected, v, decimals, point);
        if (std::string(buf, static_cast<std::size_t>(end - buf)) != expected && ++mismatches <= 10)
            ADD_FAILURE() << v << " with " << decimals
                          << " decimals: " << std::string(buf, static_cast<std::size_t>(end - buf)) << " vs "
                          << expected;
    }
    EXPECT_EQ(mismatches, 0);
    // More than 150,000 of the 200,000 draws, that is three quarters, must be taken by the fast
    // path.
    EXPECT_GT(taken, 150000) << "the buffer road takes nearly every value";
}

} // namespace
} // namespace corvalet::platform

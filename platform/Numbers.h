#pragma once
// Locale-free number reading and formatting shared by every layer. Text is 8-bit bytes and "."
// is always the decimal point, whatever the user's locale.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvalet::platform {

// The leading-number value: skips leading blanks, reads the longest numeric prefix (sign, digits,
// one ".", an exponent "E"/"e" with optional sign) and gives 0 when there is none. Never fails.
[[nodiscard]] double leadingNumber(std::string_view text);

// The strict conversion: the text trimmed of blanks must be one number as a whole.
[[nodiscard]] bool strictNumber(std::string_view text, double& out);
[[nodiscard]] bool isNumeric(std::string_view text);

// Real to integer: nearest, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
[[nodiscard]] std::int64_t roundHalfEven(double value);
// Real to integer the Int way: the largest integer not above the value (-1.5 -> -2).
[[nodiscard]] std::int64_t intFloor(double value);

// A display mask such as "0", "0.0000", "0.", ".000", "#.##" or "0.00E+00", parsed once so that
// the writers can format millions of values without re-reading it.
class NumberMask {
public:
    NumberMask() = default;
    explicit NumberMask(std::string_view mask);

    // Appends the formatted value. The decimal value (the shortest text that reads back as the
    // same double) is rounded half away from zero, so 2.675 with "0.00" gives "2.68".
    void append(std::string& out, double value) const;
    [[nodiscard]] std::string format(double value) const;

    [[nodiscard]] int decimals() const { return m_decimals; }

private:
    int m_intZeros = 1;   // minimum integer digits ('0' before the point)
    int m_decimals = 0;   // digits after the point ('0' and '#')
    int m_decZeros = 0;   // of which always shown ('0')
    bool m_point = false; // the mask has a decimal point
    bool m_exponent = false;
    bool m_expPlus = true; // "E+": sign always shown; "E-": only when negative
    char m_expChar = 'E';
    int m_expDigits = 2;
};

// The data path's fixed-decimal formatter: appends the value with `decimals` digits after the point
// (and the point itself even without decimals when `trailingPoint`), exactly as the mask "0.000…"
// ("0." with trailingPoint) formats it: the shortest decimal text of the value rounded half away
// from zero, no "-" on a value that rounds to zero. Values that fit a 64-bit integer once scaled
// are formatted with integer arithmetic; a large magnitude, many decimals or a value next to a
// rounding boundary goes through the mask formatter. Appends to the caller's buffer, so a
// writer formatting millions of values allocates nothing per value.
void appendFixed(std::string& out, double value, int decimals, bool trailingPoint = false);

// Format(value, mask) with a mask given as text.
[[nodiscard]] std::string formatMask(double value, std::string_view mask);

// The decimal a measured value stands for, in fixed notation ("0.1524", "1000.25", "-3"): the
// shortest text that reads back to the value within a part in a billion. A value that is exactly
// a single-precision number with a fraction (a step or depth that went through a float on its
// way, 0.15240000188350677) stands for the shortest text that reads back to that float ("0.1524")
// when that text is the shorter.
[[nodiscard]] std::string decimalText(double value);
// The number decimalText(value) reads as: a step read with float noise as the step it stands for.
[[nodiscard]] double decimalValue(double value);
// The digits after the point of decimalText(value) (0 for a whole number).
[[nodiscard]] int decimalPlaces(double value);

// The plain conversion to text: up to 15 significant digits, no trailing zeros, an exponent
// form ("1E+20", "1E-05") for very large or small magnitudes.
[[nodiscard]] std::string plainText(double value);
// The same with a leading blank for a non-negative number (" 1", "-1"), as settings are written.
[[nodiscard]] std::string numberText(double value);

// The fast road of appendFixed straight into a buffer of at least kFixedFastRoom bytes, for the
// writers of millions of values: writes the same text as appendFixed and returns its end, or
// nullptr (writing nothing) for a value that needs appendFixed's exact road.
inline constexpr std::size_t kFixedFastRoom = 32;
[[nodiscard]] char* appendFixedFast(char* out, double value, int decimals, bool trailingPoint = false);

} // namespace corvalet::platform

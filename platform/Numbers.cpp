#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace corvalet::platform {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An exponent mark: "E" as C writes it, and "D" as Fortran writes a double precision number
// ("1.5D+02"), which old mainframe exports carry.
bool isExponentMark(char c)
{
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Length of the longest numeric prefix of s (sign, digits, ".", exponent), 0 when none.
std::size_t numericPrefix(std::string_view s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && isExponentMark(s[i])) {
        std::size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < n && isDigit(s[j])) {
            while (j < n && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The power of ten of the first significant digit of an unsigned numeric prefix ("0.05" -2,
// "120" 2, "1e-400" -400); false for a prefix whose digits are all zero.
bool leadingPowerOfTen(std::string_view s, long long& power)
{
    long long intDigits = 0;  // digits before the point, leading zeros left out
    long long zerosAfter = 0; // zeros after the point before the first other digit
    bool significant = false;
    bool fraction = false;
    std::size_t i = 0;
    for (; i < s.size() && !isExponentMark(s[i]); ++i) {
        const char c = s[i];
        if (c == '.') {
            fraction = true;
        } else if (significant) {
            intDigits += fraction ? 0 : 1;
        } else if (c == '0') {
            zerosAfter += fraction ? 1 : 0;
        } else {
            significant = true;
            intDigits += fraction ? 0 : 1;
        }
    }
    if (!significant)
        return false;
    long long exponent = 0;
    if (i < s.size() && isExponentMark(s[i])) {
        std::size_t j = i + 1;
        const bool negative = j < s.size() && s[j] == '-';
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        for (; j < s.size() && isDigit(s[j]); ++j)
            exponent = std::min(exponent * 10 + (s[j] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    power = (intDigits > 0 ? intDigits - 1 : -(zerosAfter + 1)) + exponent;
    return true;
}

// Reads a numeric prefix found by numericPrefix. from_chars takes no "+" and no Fortran "D", so
// the one is skipped and the other read as the "E" it stands for.
double parsePrefix(std::string_view s, bool& ok)
{
    const char* first = s.data();
    const char* last = s.data() + s.size();
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    std::string_view digits(first, static_cast<std::size_t>(last - first));
    std::string fortran;
    if (const std::size_t mark = digits.find_first_of("Dd"); mark != std::string_view::npos) {
        fortran.assign(digits);
        fortran[mark] = 'e';
        digits = fortran;
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // A number too small for a double is zero, as it is to every program that computes with
        // it; one too large is no usable number.
        long long power = 0;
        ok = leadingPowerOfTen(digits, power) && power < 0;
        return ok && negative ? -0.0 : 0.0;
    }
    ok = ec == std::errc() && ptr == digits.data() + digits.size();
    return negative ? -value : value;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The shortest decimal digits that read back as |value|, and the power of ten of the first one:
// |value| = 0.d1d2d3... x 10^(exp10 + 1). Digits are "0" for zero.
struct Decimal {
    char digits[32];
    int count = 0;
    int exp10 = 0;
};

void toDecimal(double value, Decimal& d)
{
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    (void)ec;
    d.count = 0;
    const char* p = buf;
    for (; p < ptr && *p != 'e'; ++p)
        if (isDigit(*p))
            d.digits[d.count++] = *p;
    int e = 0;
    if (p < ptr && *p == 'e')
        std::from_chars(p + (p[1] == '+' ? 2 : 1), ptr, e);
    d.exp10 = e;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
}

// Keeps `keep` leading digits, rounding half away from zero. Returns true when the rounding
// carried into a new leading digit (9.99 -> 10.0), in which case digits hold "1" and exp10 grew.
void roundDigits(Decimal& d, int keep)
{
    if (keep >= d.count)
        return;
    if (keep < 0) {
        d.count = 1;
        d.digits[0] = '0';
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (!up) {
        if (d.count == 0) {
            d.digits[0] = '0';
            d.count = 1;
        }
        return;
    }
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
        d.digits[i] = '0';
        --i;
    }
    if (i >= 0) {
        ++d.digits[i];
    } else {
        // All nines (or nothing kept): the value becomes 1 at the next power of ten.
        std::memmove(d.digits + 1, d.digits, static_cast<std::size_t>(d.count));
        d.digits[0] = '1';
        ++d.count;
        ++d.exp10;
        d.count = keep + 1 > d.count ? d.count : keep + 1;
    }
}

bool allZero(const Decimal& d)
{
    for (int i = 0; i < d.count; ++i)
        if (d.digits[i] != '0')
            return false;
    return true;
}

} // namespace

double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    text.remove_prefix(i);
    const std::size_t n = numericPrefix(text);
    if (n == 0)
        return 0;
    bool ok = false;
    const double v = parsePrefix(text.substr(0, n), ok);
    return ok ? v : 0;
}

bool strictNumber(std::string_view text, double& out)
{
    text = trimmed(text);
    if (text.empty() || numericPrefix(text) != text.size())
        return false;
    bool ok = false;
    const double v = parsePrefix(text, ok);
    if (!ok)
        return false;
    out = v;
    return true;
}

bool isNumeric(std::string_view text)
{
    double v = 0;
    return strictNumber(text, v);
}

std::int64_t roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double limit = 9.2e18;
    if (value > limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::int64_t intFloor(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int64_t>(std::floor(value));
}

NumberMask::NumberMask(std::string_view mask)
{
    m_intZeros = 0;
    std::size_t i = 0;
    for (; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '0') {
            ++m_intZeros;
        } else if (c == '#' || c == ',') {
            // optional digit / grouping: shown only when needed
        } else {
            break;
        }
    }
    if (i < mask.size() && mask[i] == '.') {
        m_point = true;
        for (++i; i < mask.size(); ++i) {
            const char c = mask[i];
            if (c == '0') {
                ++m_decimals;
                ++m_decZeros;
            } else if (c == '#') {
                ++m_decimals;
            } else {
                break;
            }
        }
    }
    if (i + 1 < mask.size() && (mask[i] == 'E' || mask[i] == 'e') && (mask[i + 1] == '+' || mask[i + 1] == '-')) {
        m_exponent = true;
        m_expChar = mask[i];
        m_expPlus = mask[i + 1] == '+';
        m_expDigits = 0;
        for (i += 2; i < mask.size() && (mask[i] == '0' || mask[i] == '#'); ++i)
            ++m_expDigits;
        if (m_expDigits == 0)
            m_expDigits = 1;
        if (m_intZeros == 0)
            m_intZeros = 1;
    }
}

void NumberMask::append(std::string& out, double value) const
{
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
        return;
    }
    Decimal d;
    toDecimal(value, d);
    const bool zeroValue = value == 0;
    const bool negative = std::signbit(value) && !zeroValue;

    if (m_exponent) {
        const int intDigits = m_intZeros;
        int exponent = 0;
        if (zeroValue) {
            d.count = 1;
            d.digits[0] = '0';
        } else {
            roundDigits(d, intDigits + m_decimals);
            exponent = d.exp10 - (intDigits - 1);
        }
        if (negative && !allZero(d))
            out += '-';
        auto digitAt = [&](int k) { return k < d.count ? d.digits[k] : '0'; };
        for (int k = 0; k < intDigits; ++k)
            out += digitAt(k);
        int shown = m_decimals;
        while (shown > m_decZeros && digitAt(intDigits + shown - 1) == '0')
            --shown;
        if (m_point)
            out += '.';
        for (int k = 0; k < shown; ++k)
            out += digitAt(intDigits + k);
        out += m_expChar;
        if (exponent < 0)
            out += '-';
        else if (m_expPlus)
            out += '+';
        char eb[16];
        auto [ep, ec] = std::to_chars(eb, eb + sizeof eb, exponent < 0 ? -exponent : exponent);
        (void)ec;
        for (int pad = m_expDigits - static_cast<int>(ep - eb); pad > 0; --pad)
            out += '0';
        out.append(eb, ep);
        return;
    }

    // Fixed: digits d[0..count) stand for 0.d x 10^(exp10+1); the point lies after exp10+1 digits.
    if (zeroValue) {
        d.count = 1;
        d.digits[0] = '0';
        d.exp10 = 0;
    } else {
        roundDigits(d, d.exp10 + 1 + m_decimals);
    }
    const bool isZero = allZero(d);
    if (negative && !isZero)
        out += '-';
    const int intLen = isZero ? 0 : d.exp10 + 1; // digits before the point
    auto digitAt = [&](int k) { return (k >= 0 && k < d.count) ? d.digits[k] : '0'; };
    if (intLen > 0) {
        for (int pad = m_intZeros - intLen; pad > 0; --pad)
            out += '0';
        for (int k = 0; k < intLen; ++k)
            out += digitAt(k);
    } else {
        for (int pad = m_intZeros; pad > 0; --pad)
            out += '0';
    }
    if (m_point)
        out += '.';
    // Fraction digit j (0-based) is digit index intLen + j of the decimal expansion.
    int shown = m_decimals;
    while (shown > m_decZeros && (isZero || digitAt(intLen + shown - 1) == '0'))
        --shown;
    for (int j = 0; j < shown; ++j)
        out += isZero ? '0' : digitAt(intLen + j);
}

std::string NumberMask::format(double value) const
{
    std::string s;
    append(s, value);
    return s;
}

namespace {

constexpr int kFastDecimals = 9;
constexpr double kPow10[kFastDecimals + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::uint64_t kPow10Int[kFastDecimals + 1] = {
    1, 10, 100, 1000, 10000, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL};
// Below this scaled magnitude a double's rounding error is under 2.5e-4, far inside the margin.
constexpr double kFastLimit = 1e12;
// A scaled value whose fraction lies this close to one half may round differently as a double
// than as its shortest decimal text (2.675 is 2.67499999999999982236431605997495353221893310546875).
constexpr double kHalfMargin = 1e-3;

} // namespace

void appendFixed(std::string& out, double value, int decimals, bool trailingPoint)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals <= kFastDecimals && std::isfinite(value)) {
        const double scaled = std::fabs(value) * kPow10[decimals];
        if (scaled < kFastLimit) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > kHalfMargin) {
                const std::uint64_t n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
                if (n != 0 && value < 0)
                    out += '-';
                char buf[24];
                auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n / kPow10Int[decimals]);
                (void)ec;
                out.append(buf, end);
                if (decimals > 0 || trailingPoint)
                    out += '.';
                if (decimals > 0) {
                    std::uint64_t rest = n % kPow10Int[decimals];
                    char digits[kFastDecimals];
                    for (int k = decimals - 1; k >= 0; --k) {
                        digits[k] = static_cast<char>('0' + rest % 10);
                        rest /= 10;
                    }
                    out.append(digits, static_cast<std::size_t>(decimals));
                }
                return;
            }
        }
    }
    // The exact road: the mask formatter over the shortest decimal text (std::to_chars).
    char mask[64];
    std::size_t length = 0;
    mask[length++] = '0';
    if (decimals > 0 || trailingPoint)
        mask[length++] = '.';
    if (static_cast<std::size_t>(decimals) + length <= sizeof mask) {
        std::memset(mask + length, '0', static_cast<std::size_t>(decimals));
        NumberMask(std::string_view(mask, length + static_cast<std::size_t>(decimals))).append(out, value);
        return;
    }
    std::string longMask(mask, length);
    longMask.append(static_cast<std::size_t>(decimals), '0');
    NumberMask(longMask).append(out, value);
}

std::string formatMask(double value, std::string_view mask)
{
    return NumberMask(mask).format(value);
}

namespace {

// The fixed-notation text of `value` with `decimals` digits after the point (none and no point
// for 0), exactly rounded.
std::string fixedText(double value, int decimals)
{
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

double readBack(const std::string& text)
{
    double back = 0;
    const char* first = text.data() + (!text.empty() && text[0] == '-' ? 1 : 0);
    std::from_chars(first, text.data() + text.size(), back);
    return !text.empty() && text[0] == '-' ? -back : back;
}

} // namespace

std::string decimalText(double value)
{
    if (!std::isfinite(value))
        return plainText(value);
    if (value == 0)
        return "0";
    // The fewest decimals that read back within a part in a billion; a whole number of them is
    // reached at the latest with the shortest text that reads back exactly.
    constexpr double kWithin = 1e-9;
    std::string text;
    for (int decimals = 0; decimals <= 340; ++decimals) {
        text = fixedText(value, decimals);
        if (!text.empty() && std::fabs(readBack(text) - value) <= kWithin * std::fabs(value))
            break;
    }
    const float single = static_cast<float>(value);
    if (static_cast<double>(single) == value && std::isfinite(single) && value != std::trunc(value)) {
        char buf[128];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, single, std::chars_format::fixed);
        if (ec == std::errc() && static_cast<std::size_t>(end - buf) < text.size())
            text.assign(buf, end);
    }
    return text;
}

double decimalValue(double value)
{
    return std::isfinite(value) ? readBack(decimalText(value)) : value;
}

int decimalPlaces(double value)
{
    const std::string text = decimalText(value);
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::string plainText(double value)
{
    if (value == 0)
        return "0";
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    (void)ec;
    std::string s(buf, ptr);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

std::string numberText(double value)
{
    std::string s = plainText(value);
    if (s.empty() || s[0] != '-')
        s.insert(s.begin(), ' ');
    return s;
}

namespace {

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

void putPair(char*& q, unsigned pair)
{
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * pair, 2);
}

} // namespace

char* appendFixedFast(char* out, double value, int decimals, bool trailingPoint)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > kFastDecimals || !std::isfinite(value))
        return nullptr;
    const double scaled = std::fabs(value) * kPow10[decimals];
    if (!(scaled < kFastLimit))
        return nullptr;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (!(std::fabs(fraction - 0.5) > kHalfMargin))
        return nullptr;
    std::uint64_t n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    const bool negative = n != 0 && value < 0;
    // The digits from the right, two at a time: the decimals, the point, then the whole part.
    char text[kFixedFastRoom];
    char* const end = text + sizeof text;
    char* q = end;
    int k = 0;
    for (; k + 2 <= decimals; k += 2) {
        putPair(q, static_cast<unsigned>(n % 100));
        n /= 100;
    }
    if (k < decimals) {
        *--q = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (decimals > 0 || trailingPoint)
        *--q = '.';
    while (n >= 100) {
        putPair(q, static_cast<unsigned>(n % 100));
        n /= 100;
    }
    if (n >= 10)
        putPair(q, static_cast<unsigned>(n));
    else
        *--q = static_cast<char>('0' + n);
    if (negative)
        *--q = '-';
    const auto length = static_cast<std::size_t>(end - q);
    std::memcpy(out, q, length);
    return out + length;
}

} // namespace corvalet::platform

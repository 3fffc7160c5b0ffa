#include "platform/Text.h"

namespace corvalet::platform {

std::string toUpper(std::string_view text)
{
    std::string s(text);
    upperInPlace(s);
    return s;
}

std::string toLower(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        c = lowerAscii(c);
    return s;
}

void upperInPlace(std::string& text)
{
    for (char& c : text)
        c = upperAscii(c);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

int compareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(upperAscii(a[i]));
        const auto y = static_cast<unsigned char>(upperAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from)
{
    if (from > hay.size())
        return std::string_view::npos;
    if (needle.empty())
        return from;
    if (needle.size() > hay.size())
        return std::string_view::npos;
    const char first = upperAscii(needle[0]);
    const std::size_t lastStart = hay.size() - needle.size();
    for (std::size_t i = from; i <= lastStart; ++i) {
        if (upperAscii(hay[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < needle.size() && upperAscii(hay[i + k]) == upperAscii(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

bool containsNoCase(std::string_view hay, std::string_view needle)
{
    return findNoCase(hay, needle) != std::string_view::npos;
}

std::size_t replaceAllNoCase(std::string& text, std::string_view search, std::string_view replacement)
{
    if (search.empty())
        return 0;
    std::size_t pos = findNoCase(text, search);
    if (pos == std::string_view::npos)
        return 0;
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    std::size_t count = 0;
    while (pos != std::string_view::npos) {
        out.append(text, done, pos - done);
        out.append(replacement);
        done = pos + search.size();
        ++count;
        pos = findNoCase(text, search, done);
    }
    out.append(text, done, std::string::npos);
    text.swap(out);
    return count;
}

std::string_view trimLeftBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.substr(i);
}

std::string_view trimRightBlanks(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.substr(0, n);
}

std::string_view trimBlanks(std::string_view text)
{
    return trimRightBlanks(trimLeftBlanks(text));
}

std::vector<std::string_view> blankWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Iterative, with one back-track point: the last "*" seen.
bool globMatch(std::string_view name, std::string_view glob)
{
    std::size_t n = 0;
    std::size_t g = 0;
    std::size_t starG = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (g < glob.size() && (glob[g] == '?' || lowerAscii(glob[g]) == lowerAscii(name[n]))) {
            ++n, ++g;
        } else if (g < glob.size() && glob[g] == '*') {
            starG = g++, starN = n;
        } else if (starG != std::string_view::npos) {
            g = starG + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

namespace {

// The first kShownChars characters of the value, control characters but TAB as "?", and whether
// it was cut.
std::string shownPart(std::string_view value, bool& cut)
{
    cut = value.size() > kShownChars;
    std::string out(value.substr(0, kShownChars));
    for (char& c : out)
        if (const auto u = static_cast<unsigned char>(c); (u < 0x20 && c != '\t') || u == 0x7f)
            c = '?';
    return out;
}

std::string lengthNote(std::string_view value)
{
    return " (" + std::to_string(value.size()) + " characters)";
}

} // namespace

std::string shownValue(std::string_view value)
{
    bool cut = false;
    std::string out = shownPart(value, cut);
    return cut ? out + "..." + lengthNote(value) : out;
}

std::string quotedValue(std::string_view value)
{
    bool cut = false;
    const std::string shown = shownPart(value, cut);
    return cut ? "\"" + shown + "...\"" + lengthNote(value) : "\"" + shown + "\"";
}

} // namespace corvalet::platform

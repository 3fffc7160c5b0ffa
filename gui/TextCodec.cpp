/*
 * Converts between the byte text that the models keep and Qt strings. encodingOf judges bytes as
 * plain ASCII, valid UTF-8 or otherwise Windows-1252. fromBytes decodes by that judgement. toBytes
 * prefers Windows-1252 and falls back to UTF-8 whenever the bytes could not decode back to the
 * same text. Paths bypass all this and go through QFile's local encoding.
 */
#include "gui/TextCodec.h"

#include <QFile>

namespace corvalet::gui {

namespace {

// Bytes 0x80..0x9F of Windows-1252; 0 marks the five bytes it leaves unassigned, which are
// taken as the Latin-1 control characters of the same number.
constexpr char16_t high1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Valid UTF-8 as the standard defines it: no overlong form, no surrogate, nothing past U+10FFFF.
bool validUtf8(std::string_view bytes)
{
    // The lead byte sets the number of continuation bytes, and the first continuation's range
    // narrows for E0, ED, F0 and F4. That rules out overlong forms, surrogates and values past
    // U+10FFFF. Leads C0, C1 and F5 and above are rejected outright.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            more = 1;
        else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else
            return false;
        // A sequence needs more + 1 bytes from p. For example, lead E2 with only two bytes left
        // fails.
        if (end - p <= more)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if (p[k] < 0x80 || p[k] > 0xBF)
                return false;
        p += more + 1;
    }
    return true;
}

QString from1252(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes below 0x80 and from 0xA0 up map to the code point of the same number.
        if (u >= 0x80 && u <= 0x9F && high1252[u - 0x80] != 0)
            text.append(QChar(high1252[u - 0x80]));
        else
            text.append(QChar(char16_t(u)));
    }
    return text;
}

// The Windows-1252 bytes of a text; false when a character has none.
bool to1252(const QString& text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(std::size_t(text.size()));
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.push_back(char(u));
            continue;
        }
        bool found = false;
        // A linear search of the 32 entries. A zero entry matches the control character of its own
        // number, so those five bytes round-trip.
        for (int i = 0; i < 32 && !found; ++i) {
            if (high1252[i] == u || (high1252[i] == 0 && u == char16_t(0x80 + i))) {
                bytes.push_back(char(0x80 + i));
                found = true;
            }
        }
        // bytes then holds only a prefix, which toBytes discards.
        if (!found)
            return false;
    }
    return true;
}

std::string toUtf8(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

} // namespace

std::optional<TextEncoding> encodingOf(std::string_view bytes)
{
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return std::nullopt;
    return validUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString fromBytes(std::string_view bytes)
{
    // ASCII-only text also takes from1252, which leaves it unchanged.
    if (encodingOf(bytes) == TextEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return from1252(bytes);
}

std::string toBytes(const QString& text, std::optional<TextEncoding> encoding)
{
    if (encoding == TextEncoding::Utf8)
        return toUtf8(text);
    std::string bytes;
    // For example, "Ã©" gives bytes C3 A9, which are valid UTF-8 and would read back as "é", so
    // such text is written as UTF-8 instead.
    if (to1252(text, bytes) && encodingOf(bytes) != TextEncoding::Utf8)
        return bytes;
    return toUtf8(text);
}

std::string toBytesLike(const QString& text, std::string_view replaced)
{
    // A replaced text of ASCII alone has no encoding, so the new text gets toBytes' Windows-1252
    // preference.
    return toBytes(text, encodingOf(replaced));
}

QString fromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string toPath(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    return std::string(encoded.constData(), std::size_t(encoded.size()));
}

} // namespace corvalet::gui

#include "platform/ByteOrderMark.h"

#include "platform/Files.h"

#include <cstdio>

namespace corvalet::platform {

ByteOrderMark byteOrderMarkOf(std::string_view head)
{
    if (head.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        return ByteOrderMark::Utf8;
    if (head.size() >= 2) {
        const auto first = static_cast<unsigned char>(head[0]);
        const auto second = static_cast<unsigned char>(head[1]);
        if (first == 0xFF && second == 0xFE)
            return ByteOrderMark::Utf16LittleEndian;
        if (first == 0xFE && second == 0xFF)
            return ByteOrderMark::Utf16BigEndian;
    }
    return ByteOrderMark::None;
}

ByteOrderMark fileByteOrderMark(const std::string& path)
{
    std::string why;
    std::FILE* f = openInputStream(path, why);
    if (!f)
        return ByteOrderMark::None;
    char head[3] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return byteOrderMarkOf(std::string_view(head, got));
}

std::string byteOrderMarkText(ByteOrderMark mark)
{
    switch (mark) {
    case ByteOrderMark::None:
        break;
    case ByteOrderMark::Utf8:
        return "UTF-8 text (it begins with the byte-order mark EF BB BF)";
    case ByteOrderMark::Utf16LittleEndian:
        return "UTF-16 text (it begins with the byte-order mark FF FE)";
    case ByteOrderMark::Utf16BigEndian:
        return "UTF-16 text (it begins with the byte-order mark FE FF)";
    }
    return {};
}

} // namespace corvalet::platform

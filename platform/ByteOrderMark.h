#pragma once
// Byte-order marks at the start of a text file. LAS and filter files are 8-bit text, but editors
// on Windows often save them as UTF-8 with a byte-order mark before the first line: the mark is
// no text of the file, and every reader passes over it. A UTF-16 file is another encoding
// altogether, which no reader here takes; it is recognised by its mark so that the user is told
// what the file is, rather than that it lacks its sections.
#include <string>
#include <string_view>

namespace corvalet::platform {

enum class ByteOrderMark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The mark the bytes begin with.
[[nodiscard]] ByteOrderMark byteOrderMarkOf(std::string_view head);
// The mark a file begins with; None also when it cannot be read.
[[nodiscard]] ByteOrderMark fileByteOrderMark(const std::string& path);

// The text without a UTF-8 byte-order mark at its start.
[[nodiscard]] constexpr std::string_view withoutUtf8Mark(std::string_view text)
{
    return text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark ? text.substr(kUtf8ByteOrderMark.size())
                                                                           : text;
}

[[nodiscard]] constexpr bool isUtf16(ByteOrderMark mark)
{
    return mark == ByteOrderMark::Utf16LittleEndian || mark == ByteOrderMark::Utf16BigEndian;
}

// What a file with this mark is, for the messages: "UTF-16 text (it begins with the byte-order
// mark FF FE)"; "" for None.
[[nodiscard]] std::string byteOrderMarkText(ByteOrderMark mark);

} // namespace corvalet::platform

#pragma once
// The models keep text as 8-bit bytes, as the files hold them; Qt shows Unicode. These convert at
// the edge of the view layer. A text whose bytes are valid UTF-8 (and hold a byte beyond ASCII) is
// UTF-8, as files are written today; any other text is Windows-1252, read and written back byte
// for byte. What the user types goes back in the encoding of the text it replaces, so that a file
// keeps the encoding it has. File paths are not text of this kind: they go through
// QFile::encodeName/decodeName so they name the same file on disk.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace corvalet::gui {

enum class TextEncoding { Windows1252, Utf8 };

// The encoding the bytes of a text are shown in; none for a text of ASCII alone, which reads the
// same in both.
[[nodiscard]] std::optional<TextEncoding> encodingOf(std::string_view bytes);

[[nodiscard]] QString fromBytes(std::string_view bytes);
// Text as bytes in `encoding`; without one, in Windows-1252 where every character has a byte
// there. A character that Windows-1252 lacks makes the whole text UTF-8 (nothing typed is lost),
// and so does a Windows-1252 text whose bytes would read back as UTF-8: the bytes always show
// again as the text they came from.
[[nodiscard]] std::string toBytes(const QString& text, std::optional<TextEncoding> encoding = std::nullopt);
// Text the user typed in place of `replaced`, in the encoding that one has.
[[nodiscard]] std::string toBytesLike(const QString& text, std::string_view replaced);

[[nodiscard]] QString fromPath(const std::string& path);
[[nodiscard]] std::string toPath(const QString& path);

} // namespace corvalet::gui

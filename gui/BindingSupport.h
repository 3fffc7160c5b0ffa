#pragma once
// What the grid view and the binders share: 8-bit model text to Qt and back (the models hold
// bytes; the views show them as Latin-1), and Qt key events as the key codes and shift bits
// of the models' key events.
#include <QFont>
#include <QKeyEvent>
#include <QString>

#include <string>
#include <string_view>

namespace corvalet::gui {

// Sets a flag for the life of the guard and then puts back what it held before, so a nested
// refresh, or one that throws, never leaves the flag cleared under a running outer one.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = m_before; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

// The font a model names for its text: `base` (a default font when not given) in the family,
// bold or not, and at the size when it is above 0. A model's font is built here only, so that a
// control, a grid and a window show one name, size and weight alike.
[[nodiscard]] QFont displayFont(const std::string& family, double pointSize, bool bold, QFont base = QFont());

// A font with one width for every character, for text laid out in columns: the family asked
// for when the system has it so, else the desktop's fixed-width font, else the first installed
// family the system knows to be fixed-pitch. A size of 0 keeps the font's own.
[[nodiscard]] QFont fixedPitchFont(const QString& family = {}, double pointSize = 0, bool bold = false);

// The models' 8-bit text and Qt's, converted by the text codec (gui/TextCodec.h): UTF-8 where the
// bytes are valid UTF-8, Windows-1252 otherwise.
[[nodiscard]] QString toQt(const std::string& text);
[[nodiscard]] std::string fromQt(const QString& text);
// Text the user typed in place of `replaced`: in the encoding that one has, so a file's text
// keeps its encoding.
[[nodiscard]] std::string fromQt(const QString& text, std::string_view replaced);
// A caption's text as a tip shows it: each access-key mark "&" dropped, "&&" read as one "&".
[[nodiscard]] QString withoutAccessKeys(const QString& text);
// Enter 13, Esc 27, Delete 46, arrows 37-40, F1 112 …; letters and digits as upper-case ASCII,
// a letter of another script as its character's code; 0 for a key the models have no code for.
[[nodiscard]] int keyCodeOf(const QKeyEvent& event);
// Shift 1, Ctrl 2, Alt 4.
[[nodiscard]] int shiftStateOf(Qt::KeyboardModifiers modifiers);

} // namespace corvalet::gui

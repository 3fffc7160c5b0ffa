// Platform headers first: Signal.h names a variable "slots", which Qt defines as a macro.
#include "platform/Grid.h"

#include "gui/BindingSupport.h"
#include "gui/TextCodec.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace corvalet::gui {

namespace {

QFont sized(QFont font, double pointSize, bool bold)
{
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// The family that stands in when the desktop's fixed-width font is not one the system calls
// fixed-pitch (a font monospaced for Latin text that also holds double-width glyphs carries no
// such mark); looked for once.
const QString& fixedPitchFallback()
{
    static const QString family = [] {
        for (const QString& candidate : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(candidate) || !QFontDatabase::isFixedPitch(candidate))
                continue;
            if (QFontInfo(QFont(candidate)).fixedPitch())
                return candidate;
        }
        return QString();
    }();
    return family;
}

} // namespace

QFont displayFont(const std::string& family, double pointSize, bool bold, QFont base)
{
    base.setFamily(toQt(family));
    return sized(base, pointSize, bold);
}

QFont fixedPitchFont(const QString& family, double pointSize, bool bold)
{
    if (!family.isEmpty()) {
        const QFont named = sized(QFont(family), pointSize, bold);
        if (QFontInfo(named).fixedPitch())
            return named;
    }
    const QFont system = sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), pointSize, bold);
    if (QFontInfo(system).fixedPitch() || fixedPitchFallback().isEmpty())
        return system;
    return sized(QFont(fixedPitchFallback()), pointSize > 0 ? pointSize : system.pointSizeF(), bold);
}

QString toQt(const std::string& text)
{
    return fromBytes(text);
}

std::string fromQt(const QString& text)
{
    return toBytes(text);
}

std::string fromQt(const QString& text, std::string_view replaced)
{
    return toBytesLike(text, replaced);
}

QString withoutAccessKeys(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 >= text.size())
                break;
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

int keyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_End:
        return 35;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    // Letters and digits: Qt's codes are the upper-case ASCII codes the handlers expect. The key of
    // a letter of another script (Cyrillic, Greek) is its own character's code, which no handler
    // takes for one of its keys: it goes on to be typed, never swallowed as a key without a code.
    if (key < 256)
        return key;
    return key < Qt::Key_Escape ? key : 0;
}

int shiftStateOf(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= platform::keys::ShiftFlag;
    if (modifiers & Qt::ControlModifier)
        shift |= platform::keys::CtrlFlag;
    if (modifiers & Qt::AltModifier)
        shift |= platform::keys::AltFlag;
    return shift;
}

} // namespace corvalet::gui

#include "gui/TextAreaBinder.h"

#include "gui/BindingSupport.h"

#include <QPlainTextEdit>

namespace corvalet::gui {

namespace {

// The model keeps line ends as the file had them; the box shows one line per line.
QString shown(const std::string& text)
{
    QString s = toQt(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

TextAreaBinder::TextAreaBinder(QPlainTextEdit* edit, platform::TextBox& model, bool fixedPitch)
    : ControlBinder(edit, edit, model), m_edit(edit), m_model(model)
{
    m_fixedPitch = fixedPitch;
    connect(edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing && !m_model.locked())
            m_model.userEdit(fromQt(m_edit->toPlainText(), m_model.text()));
    });
    refresh();
}

void TextAreaBinder::refresh()
{
    ControlBinder::refresh();
    const ScopedFlag guard(m_refreshing);
    const QString text = shown(m_model.text());
    if (m_edit->toPlainText() != text)
        m_edit->setPlainText(text);
    if (m_edit->isReadOnly() != m_model.locked())
        m_edit->setReadOnly(m_model.locked());
}

QColor TextAreaBinder::shownBackColor(const QColor& color) const
{
    // A quarter of the colour over white.
    const auto tint = [](int channel) { return 255 - (255 - channel) / 4; };
    return {tint(color.red()), tint(color.green()), tint(color.blue())};
}

} // namespace corvalet::gui

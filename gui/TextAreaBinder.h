#pragma once
// A multi-line text box bound to a text box model: its text, read-only while the model is
// locked, colours, visibility; the user's typing reaches the model as an edit. A fixed-pitch box
// keeps a fixed-pitch font whatever font the window's controls share, so that column-aligned
// text (a checker's report) stays aligned.
#include "gui/ControlBinders.h"

class QPlainTextEdit;

namespace corvalet::gui {

class TextAreaBinder final : public ControlBinder {
    Q_OBJECT
public:
    TextAreaBinder(QPlainTextEdit* edit, platform::TextBox& model, bool fixedPitch);
    void refresh() override;

protected:
    // A page of text on a grade's colour is hard to read: the box shows the colour as a light
    // tint of it, and the text keeps its own colour.
    [[nodiscard]] QColor shownBackColor(const QColor& color) const override;

private:
    QPlainTextEdit* m_edit;
    platform::TextBox& m_model;
};

} // namespace corvalet::gui

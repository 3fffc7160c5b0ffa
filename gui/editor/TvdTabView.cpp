#include "gui/editor/TvdTabView.h"

#include "gui/BindingSupport.h"
#include "gui/ControlBinders.h"
#include "gui/GridView.h"
#include "gui/editor/SurveyProfilePlot.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvalet::gui {

TvdTabView::TvdTabView(manipulate::Editor& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_grid(new GridView(editor.surveyGrid(), this)),
      m_profile(new SurveyProfilePlot(this))
{
    setObjectName(QStringLiteral("tvdTab"));
    m_grid->setObjectName(QStringLiteral("trd"));

    auto* unitBox = new QGroupBox(tr("Depth Units"), this);
    auto* unitLayout = new QHBoxLayout(unitBox);
    std::vector<QAbstractButton*> unitButtons;
    for (const std::string& caption : editor.surveyUnitOption().captions()) {
        auto* radio = new QRadioButton(toQt(caption), unitBox);
        unitLayout->addWidget(radio);
        m_units.push_back(radio);
        unitButtons.push_back(radio);
    }
    unitLayout->addStretch();
    new OptionGroupBinder(unitBox, unitButtons, editor.surveyUnitOption());

    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("tvdBut_%1").arg(i));
        new ButtonBinder(button, editor.tvdBut(i));
        m_buttons.push_back(button);
    }
    // Getting a survey in comes before computing it.
    auto* buttons = new QHBoxLayout;
    for (int i : {manipulate::tvdButton::Import, manipulate::tvdButton::Paste, manipulate::tvdButton::Compute})
        buttons->addWidget(m_buttons[std::size_t(i)]);
    buttons->addStretch();

    auto* hint = new QLabel(tr("Enter the tie point in the yellow row and one station per row below it: MD and "
                               "deviation are needed, TVD is computed. Delete clears the selected cells; Ctrl+V "
                               "pastes a survey copied as text."),
                            this);
    hint->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(unitBox);
    left->addLayout(buttons);
    left->addWidget(m_grid, 1);
    left->addWidget(hint);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addWidget(m_profile, 2);

    m_connections.push_back(editor.surveyChanged.connect([this] { redrawProfile(); }));
    refresh();
}

void TvdTabView::refresh()
{
    m_grid->refresh();
    redrawProfile();
}

void TvdTabView::redrawProfile()
{
    m_profile->setProfile(manipulate::surveyProfile(m_editor.surveyGrid()),
                          toQt(manipulate::trdDepthUnit(m_editor.inclinometryTab())));
}

} // namespace corvalet::gui

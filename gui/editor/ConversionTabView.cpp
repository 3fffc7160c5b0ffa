#include "gui/editor/ConversionTabView.h"

#include "gui/BindingSupport.h"
#include "gui/ControlBinders.h"
#include "gui/GridView.h"

#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalet::gui {

ConversionTabView::ConversionTabView(manipulate::Editor& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_grid(new GridView(editor.conversionGrid(), this)),
      m_file(new QPushButton(this)), m_clipboard(new QPushButton(this)), m_template(new QToolButton(this)),
      m_channels(new QLineEdit(this)), m_templateBox(new QLineEdit(this)), m_hint(new QLabel(this))
{
    setObjectName(QStringLiteral("conversionTab"));
    m_grid->setObjectName(QStringLiteral("grd"));
    // Ctrl+C, Ctrl+V and Ctrl+X copy and paste blocks of cells.
    m_grid->setClipboard(&editor.conversionTab().clipboard);
    new ButtonBinder(m_file, editor.asciiFileButton());
    new ButtonBinder(m_clipboard, editor.asciiClipboardButton());
    new ButtonBinder(m_template, editor.headerTemplateButton());
    new TextBoxBinder(m_channels, editor.channelCountBox());
    new TextBoxBinder(m_templateBox, editor.headerTemplateBox());
    m_file->setObjectName(QStringLiteral("but_4"));
    m_clipboard->setObjectName(QStringLiteral("but_5"));
    m_template->setObjectName(QStringLiteral("hTxtBut"));
    m_channels->setObjectName(QStringLiteral("nChanT"));
    m_templateBox->setObjectName(QStringLiteral("hTxt"));
    m_channels->setMaximumWidth(m_channels->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);

    auto* delimiterBox = new QGroupBox(tr("Delimiter"), this);
    auto* delimiterLayout = new QHBoxLayout(delimiterBox);
    std::vector<QAbstractButton*> options;
    for (const std::string& caption : editor.delimiterOption().captions()) {
        auto* radio = new QRadioButton(toQt(caption), delimiterBox);
        delimiterLayout->addWidget(radio);
        m_delimiters.push_back(radio);
        options.push_back(radio);
    }
    new OptionGroupBinder(delimiterBox, options, editor.delimiterOption());

    auto* channelsLabel = new QLabel(tr("Set number of Channels"), this);
    channelsLabel->setBuddy(m_channels);
    m_channels->setToolTip(tr("Type the number of channel columns and press Enter"));
    auto* templateLabel = new QLabel(tr("Header template LAS file"), this);
    templateLabel->setBuddy(m_templateBox);
    m_templateBox->setToolTip(tr("The new file takes its ~Version, ~Well, ~Parameter and ~Other sections from this "
                                 "LAS file; empty for a generic header"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_file);
    top->addWidget(delimiterBox);
    top->addWidget(m_clipboard);
    top->addSpacing(12);
    top->addWidget(channelsLabel);
    top->addWidget(m_channels);
    top->addStretch();

    auto* rowsLayout = new QHBoxLayout;
    manipulate::ConversionRows& rows = editor.grdRows();
    for (int i = 0; i < manipulate::grdButton::Count; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("grdBut_%1").arg(i));
        new ButtonBinder(button, rows.button(i));
        rowsLayout->addWidget(button);
        m_rowButtons.push_back(button);
    }
    rowsLayout->addStretch();

    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(templateLabel);
    templateRow->addWidget(m_templateBox, 1);
    templateRow->addWidget(m_template);

    m_hint->setWordWrap(true);
    m_hint->setText(tr("Load an ASCII table with \"File\" or paste one copied from a spreadsheet with \"ClipBoard\". "
                       "Each row below \"Use?\" is one depth step, column 1 the depth; name each channel and give "
                       "its unit in the yellow rows, untick a channel to leave it out. A heading line above the "
                       "data names the channels; delete any other row that is not data (Delete, or \"Data Starts "
                       "Here\" on the first row of data)."));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(rowsLayout);
    layout->addLayout(templateRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_hint);

    connect(m_grid->gridModel(), &GridTableModel::structureReset, this, &ConversionTabView::showHint);
    // A row the program makes current (the depth a conversion refused, a row just added) is
    // scrolled into sight.
    connect(m_grid->gridModel(), &GridTableModel::selectionChanged, this, &ConversionTabView::showCurrentCell);
    m_connections.push_back(rows.popupRequested.connect([this] { showRowMenu(); }));
    refresh();
}

void ConversionTabView::showRowMenu()
{
    delete m_rowMenu;
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("grdMenu"));
    manipulate::ConversionRows& rows = m_editor.grdRows();
    for (int i = 0; i < manipulate::grdButton::Count; ++i) {
        platform::Button& item = rows.button(i);
        if (i == manipulate::grdButton::DataStartsHere)
            m_rowMenu->addSeparator();
        QAction* action = m_rowMenu->addAction(toQt(item.caption()));
        action->setEnabled(item.enabled());
        connect(action, &QAction::triggered, this, [&item] { item.userClick(); });
    }
    // Shown once the mouse press is over, so that the menu does not run inside it.
    m_rowMenu->popup(QCursor::pos());
}

void ConversionTabView::showCurrentCell()
{
    GridTableModel* model = m_grid->gridModel();
    const platform::Grid& grd = m_editor.conversionGrid();
    const QModelIndex at = model->index(model->viewRow(grd.row()), model->viewCol(grd.col()));
    if (at.isValid())
        m_grid->scrollTo(at);
}

void ConversionTabView::refresh()
{
    m_grid->refresh();
    showHint();
}

void ConversionTabView::showHint()
{
    // The explanation stays while there is nothing to convert yet.
    m_hint->setVisible(m_editor.conversionGrid().rows() <= manipulate::kGrdHeaderRows);
}

} // namespace corvalet::gui

#include "gui/CertifyView.h"

#include "gui/BindingSupport.h"
#include "gui/ControlBinders.h"
#include "gui/GridView.h"
#include "gui/TextAreaBinder.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace corvalet::gui {

CertifyView::CertifyView(reports::Certify& certify, QWidget* parent)
    : QWidget(parent), m_certify(certify), m_grid(new GridView(certify.crd(), this)), m_gridCaption(new QLabel(this)),
      m_emptyHint(new QLabel(this)), m_details(new QPlainTextEdit(this)), m_detailsCaption(new QLabel(this)),
      m_repair(new QCheckBox(this)), m_saveLogs(new QCheckBox(this)), m_browse(new QPushButton(this))
{
    setObjectName(QStringLiteral("certify"));

    // --- the options of the next batch
    auto* checks = new QGroupBox(QStringLiteral("Checks"), this);
    auto* checksLayout = new QHBoxLayout(checks);
    std::vector<QAbstractButton*> buttons;
    for (const std::string& caption : certify.cOpt().captions()) {
        auto* radio = new QRadioButton(toQt(caption), checks);
        radio->setObjectName(QStringLiteral("cOpt_%1").arg(m_options.size()));
        checksLayout->addWidget(radio);
        m_options.push_back(radio);
        buttons.push_back(radio);
    }
    new OptionGroupBinder(checks, buttons, certify.cOpt());
    m_repair->setObjectName(QStringLiteral("fixChk"));
    new CheckBoxBinder(m_repair, certify.fixChk());
    m_saveLogs->setObjectName(QStringLiteral("svfChk"));
    new CheckBoxBinder(m_saveLogs, certify.svfChk());
    auto* options = new QHBoxLayout;
    options->addWidget(checks);
    options->addWidget(m_repair);
    options->addWidget(m_saveLogs);
    options->addStretch();

    // --- the results, one row per file
    m_grid->setObjectName(QStringLiteral("crd"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->installEventFilter(this);
    m_emptyHint->setText(QStringLiteral("No files to check: select LAS files in the file browser (or open one), "
                                        "then Process! checks each of them here."));
    m_emptyHint->setWordWrap(true);
    m_browse->setObjectName(QStringLiteral("browseBut"));
    new ButtonBinder(m_browse, certify.browseBut());
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(m_emptyHint, 1);
    hintRow->addWidget(m_browse, 0, Qt::AlignTop);
    auto* results = new QWidget(this);
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addWidget(m_gridCaption);
    resultsLayout->addWidget(m_grid, 1);
    resultsLayout->addLayout(hintRow);

    // --- the chosen file's full result
    m_details->setObjectName(QStringLiteral("certText"));
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_details->setPlaceholderText(QStringLiteral("Click a file's grade to see the checker's full result for it."));
    new TextAreaBinder(m_details, certify.certText(), true);
    auto* details = new QWidget(this);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(m_detailsCaption);
    detailsLayout->addWidget(m_details, 1);
    // The caption goes and comes with its box.
    m_connections.push_back(certify.certText().changed.connect([this, details] {
        details->setVisible(m_certify.certText().visible());
        refreshCaptions();
    }));
    details->setVisible(certify.certText().visible());

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(results);
    splitter->addWidget(details);
    splitter->setChildrenCollapsible(false);

    auto* repairNote = new QLabel(this);
    repairNote->setObjectName(QStringLiteral("repairNote"));
    repairNote->setWordWrap(true);
    new LabelBinder(repairNote, certify.repairNote());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(repairNote);
    layout->addWidget(splitter, 1);

    m_connections.push_back(certify.crd().changed.connect([this] { refreshCaptions(); }));
    m_connections.push_back(certify.crd().structureChanged.connect([this] { refreshCaptions(); }));
    refreshCaptions();
    resize(760, 560);
}

void CertifyView::refreshCaptions()
{
    m_gridCaption->setText(toQt(m_certify.crd().tag()));
    m_detailsCaption->setText(toQt(m_certify.certText().tag()));
    m_emptyHint->setVisible(m_certify.crd().rows() <= 1);
}

bool CertifyView::eventFilter(QObject* object, QEvent* event)
{
    // Column 0 takes three quarters of the grid's inner width when the grid is laid out.
    if (object == m_grid && event->type() == QEvent::Resize)
        m_certify.setCrdClientWidth(m_grid->toTwips(m_grid->width() - 2 * m_grid->frameWidth()));
    return QWidget::eventFilter(object, event);
}

} // namespace corvalet::gui

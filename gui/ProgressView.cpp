#include "gui/ProgressView.h"

#include "gui/ControlBinders.h"
#include "gui/TextCodec.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalet::gui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == m_full)
        return;
    m_full = text;
    setToolTip(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Any width will do: the text is elided to it.
    return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_full, Qt::ElideMiddle, qMax(0, contentsRect().width())));
}

ProgressView::ProgressView(shell::ProgressWindow& proc, QWidget* parent)
    : QWidget(parent), m_proc(proc), m_bar(new QProgressBar(this)), m_status(new QLabel(this)),
      m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("proc"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(true);
    m_status->setWordWrap(true);
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing() * 2);
    new LabelBinder(m_status, proc.procLab);
    new ButtonBinder(m_cancel, proc.but);
    new TimerBinder(this, proc.procTimer);
    new TimerBinder(this, proc.timer1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    for (int i = 0; i < 2; ++i) {
        auto* label = new ElidedLabel(this);
        m_files.push_back(label);
        layout->addWidget(label);
        m_connections.push_back(proc.fLab[std::size_t(i)].changed.connect([this] { refreshFiles(); }));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    m_connections.push_back(proc.pbarEL.changed.connect([this] { m_bar->setValue(m_proc.pbarEL.value()); }));
    m_bar->setValue(proc.pbarEL.value());
    refreshFiles();
    setMinimumWidth(480);
}

void ProgressView::refreshFiles()
{
    for (std::size_t i = 0; i < m_files.size(); ++i)
        m_files[i]->setFullText(fromBytes(m_proc.fLab[i].caption()));
}

} // namespace corvalet::gui

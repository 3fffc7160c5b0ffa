// Platform headers first: Signal.h names a variable "slots", which Qt defines as a macro.
#include "gui/FunctionDialogView.h"

#include "core/TextUtils.h"
#include "gui/BindingSupport.h"
#include "gui/ControlBinders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

namespace corvalet::gui {

namespace {

QString controlName(const platform::Control& control)
{
    return toQt(control.index() < 0 ? control.name() : control.name() + "_" + std::to_string(control.index()));
}

// A prompt beside a box: the box's Tag, shown while the box is.
QLabel* promptFor(QWidget* parent, platform::Control& control, QWidget* buddy,
                  std::vector<platform::Connection>& connections)
{
    auto* label = new QLabel(parent);
    label->setBuddy(buddy);
    auto refresh = [label, &control] {
        const QString text = toQt(control.tag());
        if (label->text() != text)
            label->setText(text);
        label->setVisible(control.visible());
    };
    connections.push_back(control.changed.connect(refresh));
    refresh();
    return label;
}

// Text a user puts into a box, typed or pasted, passes the box's key filter character by
// character: whatever the edit inserts between the unchanged start and end of the text must be
// let through as it is. Texts the program sets are not checked (a matrix entry holds ": ").
class KeyFilterValidator final : public QValidator {
public:
    KeyFilterValidator(QLineEdit* edit, int mode) : QValidator(edit), m_mode(mode), m_previous(edit->text())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_previous = text; });
    }

    State validate(QString& input, int&) const override
    {
        qsizetype start = 0;
        const qsizetype common = std::min(input.size(), m_previous.size());
        while (start < common && input[start] == m_previous[start])
            ++start;
        qsizetype end = 0;
        while (end < common - start && input[input.size() - 1 - end] == m_previous[m_previous.size() - 1 - end])
            ++end;
        for (qsizetype i = start; i < input.size() - end; ++i) {
            const int code = input[i].unicode();
            if (code > 255 || core::filterKeyAscii(code, m_mode) != code)
                return Invalid;
        }
        return Acceptable;
    }

private:
    int m_mode;
    QString m_previous;
};

void filterKeys(QLineEdit* edit, int mode)
{
    edit->setValidator(new KeyFilterValidator(edit, mode));
}

// The keys of an edit field that a combo model owns go to the model's key handler first: a key
// it refuses (0) is dropped, Enter it takes for itself is not seen by the dialog frame.
class KeyForwarder final : public QObject {
public:
    KeyForwarder(QLineEdit* edit, platform::ComboBox& model) : QObject(edit), m_model(model)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(object, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return m_model.userKeyPress(13) == 0;
        if (text.size() == 1 && text[0].unicode() >= 32 && !(key->modifiers() & Qt::ControlModifier)) {
            const int typed = text[0].unicode() < 256 ? int(text[0].unicode()) : 256;
            return m_model.userKeyPress(typed) == 0;
        }
        return QObject::eventFilter(object, event);
    }

private:
    platform::ComboBox& m_model;
};

// A combo box whose list is always open: an edit field above the list of entries.
class OpenComboBinder final : public ControlBinder {
public:
    OpenComboBinder(QWidget* container, QLineEdit* edit, QListWidget* list, platform::ComboBox& model)
        : ControlBinder(container, container, model), m_edit(edit), m_list(list), m_model(model)
    {
        connect(edit, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_model.userEdit(fromQt(text, m_model.text())); });
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!m_refreshing && row >= 0)
                m_model.userChoose(row);
        });
        new KeyForwarder(edit, model);
        refresh();
    }

    void refresh() override
    {
        ControlBinder::refresh();
        const ScopedFlag guard(m_refreshing);
        bool same = m_list->count() == m_model.listCount();
        for (int i = 0; same && i < m_model.listCount(); ++i)
            same = m_list->item(i)->text() == toQt(m_model.list(i));
        if (!same) {
            m_list->clear();
            for (const std::string& item : m_model.items())
                m_list->addItem(toQt(item));
        }
        if (m_list->currentRow() != m_model.listIndex())
            m_list->setCurrentRow(m_model.listIndex());
        const QString text = toQt(m_model.text());
        if (m_edit->text() != text)
            m_edit->setText(text);
    }

private:
    QLineEdit* m_edit;
    QListWidget* m_list;
    platform::ComboBox& m_model;
};

QComboBox* boundCombo(QWidget* parent, platform::ComboBox& model, int keyMode)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(controlName(model));
    combo->setInsertPolicy(QComboBox::NoInsert);
    new ComboBoxBinder(combo, model);
    if (QLineEdit* edit = combo->lineEdit()) {
        new KeyForwarder(edit, model);
        filterKeys(edit, keyMode);
    }
    return combo;
}

// keyMode -1: the box takes any text.
QLineEdit* boundEdit(QWidget* parent, platform::TextBox& model, int keyMode)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(controlName(model));
    new TextBoxBinder(edit, model);
    if (keyMode >= 0)
        filterKeys(edit, keyMode);
    return edit;
}

QLabel* boundLabel(QWidget* parent, platform::Label& model)
{
    auto* label = new QLabel(parent);
    label->setObjectName(controlName(model));
    label->setWordWrap(true);
    new LabelBinder(label, model);
    return label;
}

// A page: its heading, then its contents, then room below.
QWidget* page(QWidget* parent, platform::Label& heading, QLayout* contents)
{
    auto* p = new QWidget(parent);
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(boundLabel(p, heading));
    layout->addLayout(contents);
    layout->addStretch(1);
    return p;
}

} // namespace

FunctionDialogView::FunctionDialogView(functions::FunctionDialog& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_funLst(nullptr), m_fNamT(nullptr), m_conTL(nullptr),
      m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("func"));
    namespace keys = functions::funcKeyMode;
    auto& c = m_connections;

    m_funLst = boundCombo(this, model.funLst(), 0);
    m_fNamT = boundCombo(this, model.fNamT(), keys::fNamT);
    m_conTL = boundCombo(this, model.conTL(), keys::conTL);
    auto* top = new QGridLayout;
    top->addWidget(promptFor(this, model.funLst(), m_funLst, c), 0, 0);
    top->addWidget(m_funLst, 0, 1, 1, 3);
    top->addWidget(promptFor(this, model.fNamT(), m_fNamT, c), 1, 0);
    top->addWidget(m_fNamT, 1, 1);
    top->addWidget(promptFor(this, model.conTL(), m_conTL, c), 1, 2);
    top->addWidget(m_conTL, 1, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);

    m_tabs->setObjectName(QStringLiteral("tabb"));
    m_tabs->addTab(matrixPage(), QString());
    m_tabs->addTab(valuePage(), QString());
    m_tabs->addTab(generalPage(), QString());
    m_tabs->addTab(neutronPage(), QString());
    m_tabs->addTab(averagePage(), QString());
    m_tabs->addTab(scalePage(), QString());
    new TabBinder(m_tabs, model.tabb());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i : {1, 0}) {
        auto* button = new QPushButton(this);
        button->setObjectName(controlName(model.but(i)));
        // Return is Ok wherever a box does not take it for itself (a matrix value is stored by
        // it first); no button becomes the default by having the focus.
        button->setAutoDefault(false);
        button->setDefault(i == 1);
        new ButtonBinder(button, model.but(i));
        buttons->addWidget(button);
        m_buttons[std::size_t(i)] = button;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);
    layout->addStretch(0);
    layout->addLayout(buttons);
}

QWidget* FunctionDialogView::matrixPage()
{
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        platform::ComboBox& model = m_model.matr(i);
        auto* box = new QWidget(this);
        box->setObjectName(controlName(model));
        auto* edit = new QLineEdit(box);
        auto* list = new QListWidget(box);
        list->setMaximumHeight(list->fontMetrics().height() * 5);
        filterKeys(edit, functions::funcKeyMode::matr);
        new OpenComboBinder(box, edit, list, model);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(promptFor(box, model, edit, m_connections));
        column->addWidget(edit);
        column->addWidget(list);
        row->addWidget(box);
    }
    return page(m_tabs, m_model.funLab(0), row);
}

QWidget* FunctionDialogView::valuePage()
{
    auto* grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        QLineEdit* edit = boundEdit(this, m_model.parT(i), functions::funcKeyMode::parT);
        grid->addWidget(promptFor(this, m_model.parT(i), edit, m_connections), i, 0);
        grid->addWidget(edit, i, 1);
    }
    grid->setColumnStretch(2, 1);
    return page(m_tabs, m_model.funLab(1), grid);
}

QWidget* FunctionDialogView::generalPage()
{
    auto* contents = new QVBoxLayout;
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = boundEdit(this, m_model.fT(i), functions::funcKeyMode::fT);
        grid->addWidget(promptFor(this, m_model.fT(i), edit, m_connections), i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }
    contents->addLayout(grid);

    // The formula's three parts as one line, with the exponent raised.
    m_formula = new QLabel(this);
    m_formula->setObjectName(QStringLiteral("mflab"));
    m_formula->setTextFormat(Qt::RichText);
    for (int i : {0, 1, 2})
        m_connections.push_back(m_model.mflab(i).changed.connect([this] { refreshFormula(); }));
    refreshFormula();
    contents->addWidget(m_formula);
    contents->addWidget(boundLabel(this, m_model.mflab(5)));
    return page(m_tabs, m_model.funLab(2), contents);
}

void FunctionDialogView::refreshFormula()
{
    auto html = [](const platform::Label& label) { return toQt(label.caption()).toHtmlEscaped(); };
    const QString text = QStringLiteral("<span style=\"white-space:pre\">%1<sup>%2</sup>%3</span>")
                             .arg(html(m_model.mflab(0)), html(m_model.mflab(1)), html(m_model.mflab(2)));
    if (m_formula->text() != text)
        m_formula->setText(text);
    // The formula shows in the fixed-width font its model names (or one like it).
    const platform::Label& first = m_model.mflab(0);
    const QFont font = fixedPitchFont(toQt(first.fontName()), first.fontSize(), false);
    if (font != m_formula->font())
        m_formula->setFont(font);
}

QWidget* FunctionDialogView::neutronPage()
{
    auto& c = m_connections;
    auto* lists = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        platform::ListBox& model = m_model.ttLst(i);
        auto* list = new QListWidget(this);
        list->setObjectName(controlName(model));
        // Columns of numbers under their header line.
        (new ListBoxBinder(list, model))->keepFixedPitch();
        lists->addWidget(promptFor(this, model, list, c));
        lists->addWidget(list, 1);
    }

    auto* boxes = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const int mode = i < 2 ? functions::funcKeyMode::countRate : functions::funcKeyMode::porosity;
        QLineEdit* edit = boundEdit(this, m_model.ncr(i), mode);
        boxes->addWidget(promptFor(this, m_model.ncr(i), edit, c), i, 0);
        boxes->addWidget(edit, i, 1);
    }
    auto* get = new QPushButton(this);
    get->setObjectName(controlName(m_model.but1()));
    get->setAutoDefault(false);
    new ButtonBinder(get, m_model.but1());
    boxes->addWidget(get, 4, 0, 1, 2);
    QLineEdit* top = boundEdit(this, m_model.topT(), -1);
    boxes->addWidget(promptFor(this, m_model.topT(), top, c), 5, 0, 1, 2);
    boxes->addWidget(top, 6, 0, 1, 2);
    boxes->setRowStretch(7, 1);

    auto* row = new QHBoxLayout;
    row->addLayout(lists, 3);
    row->addLayout(boxes, 2);
    auto* p = page(m_tabs, m_model.funLab(3), row);
    // The lists take the page's height; nothing is left below them.
    static_cast<QVBoxLayout*>(p->layout())->setStretch(1, 1);
    static_cast<QVBoxLayout*>(p->layout())->setStretch(2, 0);
    return p;
}

QWidget* FunctionDialogView::averagePage()
{
    auto* group = new QWidget(this);
    group->setObjectName(controlName(m_model.funOpt()));
    auto* smoothing = new QRadioButton(group);
    auto* plain = new QRadioButton(group);
    QLineEdit* points = boundEdit(group, m_model.aveT(), functions::funcKeyMode::aveT);
    points->setMaximumWidth(points->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    new OptionGroupBinder(group, {smoothing, plain}, m_model.funOpt());
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(smoothing);
    // The points box stands beside the option that counts them.
    auto* nRow = new QHBoxLayout;
    nRow->addWidget(plain);
    nRow->addWidget(points);
    nRow->addStretch(1);
    layout->addLayout(nRow);
    auto* contents = new QVBoxLayout;
    contents->addWidget(group);
    return page(m_tabs, m_model.funLab(4), contents);
}

QWidget* FunctionDialogView::scalePage()
{
    auto* contents = new QVBoxLayout;
    auto* check = new QCheckBox(this);
    check->setObjectName(controlName(m_model.llChk()));
    new CheckBoxBinder(check, m_model.llChk());
    contents->addWidget(check);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const int mode = i < 2 ? functions::funcKeyMode::linlogScale : functions::funcKeyMode::linlogTrack;
        QLineEdit* edit = boundEdit(this, m_model.linlogT(i), mode);
        grid->addWidget(promptFor(this, m_model.linlogT(i), edit, m_connections), i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }
    contents->addLayout(grid);
    return page(m_tabs, m_model.funLab(5), contents);
}

} // namespace corvalet::gui

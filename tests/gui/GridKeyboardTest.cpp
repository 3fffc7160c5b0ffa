// The grid on the keyboard, as in Qt's item views: the arrow keys move the current cell, Tab and
// Shift+Tab leave the grid for the next or the previous control (an edit in progress is kept
// first), and an editor commits to its own view when the focus leaves it, whatever kind of
// editor it is (a line, an editable or a fixed list, a line with a "..." button): Qt says nothing
// of an editor it does not know, and no edit is lost.
#include "gui/GridView.h"

#include "gui/GuiTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

using namespace corvalet;
using platform::Grid;

namespace {

// Qt's warnings while a test runs.
std::vector<std::string>& warnings()
{
    static std::vector<std::string> list;
    return list;
}

class WarningRecorder {
public:
    WarningRecorder()
    {
        warnings().clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings().push_back(text.toStdString());
        });
    }
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    // The warnings of the item views about an editor or an edit.
    static std::vector<std::string> editorWarnings()
    {
        std::vector<std::string> found;
        for (const std::string& w : warnings())
            if (w.find("editor") != std::string::npos || w.find("edit:") != std::string::npos)
                found.push_back(w);
        return found;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct AppFirst {
    AppFirst() { guitest::guiTestApp(); }
};

// A window with a box before the grid and one after it.
struct Form : AppFirst {
    Grid grid{4, 3, 1, 1};
    std::string editList; // the list the cell being edited offers
    std::vector<platform::Connection> connections;
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    gui::GridView* view = new gui::GridView(grid, &window);
    QLineEdit* after = new QLineEdit(&window);

    Form()
    {
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 3; ++c)
                grid.setText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
        connections.push_back(grid.beforeEdit.connect([this](int, int, bool&) { grid.setEditList(editList); }));
        before->setObjectName(QStringLiteral("before"));
        after->setObjectName(QStringLiteral("after"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(view);
        layout->addWidget(after);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        QElapsedTimer clock;
        clock.start();
        while (!window.isActiveWindow() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        settle();
    }

    // The line the user types into while the current cell is being edited.
    [[nodiscard]] QLineEdit* typingLine() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (auto* line = qobject_cast<QLineEdit*>(focus))
            return line;
        if (auto* combo = qobject_cast<QComboBox*>(focus))
            return combo->lineEdit();
        return focus ? focus->findChild<QLineEdit*>() : nullptr;
    }
};

struct EditorKind {
    const char* name;
    const char* list; // the cell's list: "" a plain line, "|a|b" an editable list, "..." a button
};

const EditorKind kEditors[] = {
    {"plain line", ""},
    {"editable list", "|r1c1|typed"},
    {"line with a button", "..."},
};

} // namespace

TEST(GridKeyboard, EveryKindOfEditorCommitsToItsOwnViewWhenTheFocusLeavesIt)
{
    for (const EditorKind& kind : kEditors) {
        SCOPED_TRACE(kind.name);
        Form form;
        form.editList = kind.list;
        const WarningRecorder recorder;
        form.view->edit(form.view->currentIndex());
        settle();
        ASSERT_TRUE(form.grid.isEditing());
        QLineEdit* line = form.typingLine();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("typed"));
        form.after->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_FALSE(form.grid.isEditing());
        EXPECT_EQ(form.grid.text(1, 1), "typed");
        EXPECT_EQ(WarningRecorder::editorWarnings(), std::vector<std::string>{});
    }
}

TEST(GridKeyboard, TabLeavesTheGridForTheNextControlAndShiftTabForThePreviousOne)
{
    Form form;
    ASSERT_EQ(QApplication::focusWidget(), form.view);
    // The arrow keys move inside the grid.
    QTest::keyClick(form.view, Qt::Key_Right);
    QTest::keyClick(form.view, Qt::Key_Down);
    EXPECT_EQ(form.grid.row(), 2);
    EXPECT_EQ(form.grid.col(), 2);
    EXPECT_EQ(QApplication::focusWidget(), form.view);
    // Tab leaves it, however many cells it has.
    QTest::keyClick(form.view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.after);
    QTest::keyClick(form.after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.view);
    QTest::keyClick(form.view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.before);
}

TEST(GridKeyboard, TabInACellEditorKeepsTheEditAndLeavesTheGrid)
{
    for (const EditorKind& kind : kEditors) {
        SCOPED_TRACE(kind.name);
        Form form;
        form.editList = kind.list;
        const WarningRecorder recorder;
        form.view->edit(form.view->currentIndex());
        settle();
        QLineEdit* line = form.typingLine();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("typed"));
        QTest::keyClick(line, Qt::Key_Tab);
        settle();
        EXPECT_FALSE(form.grid.isEditing());
        EXPECT_EQ(form.grid.text(1, 1), "typed");
        EXPECT_EQ(QApplication::focusWidget(), form.after);
        EXPECT_EQ(WarningRecorder::editorWarnings(), std::vector<std::string>{});
    }
}

// A key typed on a cell that is not being edited starts the edit with that key in place of the
// cell's text, as in a spreadsheet, whatever kind of editor the cell has.
TEST(GridKeyboard, AKeyTypedOnACellReplacesItsTextWhateverKindOfEditorItHas)
{
    for (const EditorKind& kind : kEditors) {
        SCOPED_TRACE(kind.name);
        Form form;
        form.editList = kind.list;
        ASSERT_EQ(form.grid.text(1, 1), "r1c1");
        QTest::keyClick(form.view, Qt::Key_Z);
        settle();
        ASSERT_TRUE(form.grid.isEditing());
        QLineEdit* line = form.typingLine();
        ASSERT_NE(line, nullptr);
        QTest::keyClick(line, Qt::Key_Q);
        EXPECT_EQ(line->text().toStdString(), "zq");
        QTest::keyClick(line, Qt::Key_Return);
        settle();
        EXPECT_FALSE(form.grid.isEditing());
        EXPECT_EQ(form.grid.text(1, 1), "zq");
    }
}

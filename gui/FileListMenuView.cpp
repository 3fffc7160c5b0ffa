#include "gui/FileListMenuView.h"

#include "gui/BindingSupport.h"
#include "shell/FileListMenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace corvalet::gui {

namespace {

void addItem(QMenu& menu, platform::Button& item)
{
    if (item.caption() == "-") {
        menu.addSeparator();
        return;
    }
    QAction* action = menu.addAction(toQt(item.caption()));
    action->setEnabled(item.enabled());
    QObject::connect(action, &QAction::triggered, &menu, [&item] { item.userClick(); });
}

} // namespace

void showFileListMenu(shell::FileListMenu& menu, QWidget* parent, const QPoint& at)
{
    // On the heap, never on the stack: a menu has a Qt parent, and a parent that goes while the
    // menu runs its event loop deletes its children.
    const QPointer<QMenu> menuWidget = new QMenu(parent);
    QMenu& popup = *menuWidget;
    popup.setObjectName(QStringLiteral("pop1"));
    QMenu* extensions = nullptr;
    for (int i = 0; i < shell::FileListMenu::itemCount; ++i) {
        platform::Button& item = menu.pop_1(i);
        if (i != shell::fileMenuItem::Extension) {
            addItem(popup, item);
            continue;
        }
        extensions = popup.addMenu(toQt(item.caption()));
        extensions->setObjectName(QStringLiteral("pop_11"));
        for (int k = 0; k < shell::FileListMenu::itemCount; ++k)
            addItem(*extensions, menu.pop_11(k));
    }
    popup.exec(at);
    delete menuWidget.data();
}

} // namespace corvalet::gui

// Platform headers first: Signal.h names a variable "slots", which Qt defines as a macro.
#include "gui/QtWindowHost.h"

#include "gui/Application.h"
#include "gui/BindingSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace corvalet::gui {

using platform::Window;

QtWindowHost::QtWindowHost(QMdiArea* mdi, QObject* parent) : QObject(parent), m_mdi(mdi)
{
}

QtWindowHost::~QtWindowHost()
{
    for (auto& [window, entry] : m_entries) {
        delete entry.frame.data();
        for (const QPointer<QWidget>& retired : entry.retired)
            delete retired.data();
    }
}

void QtWindowHost::registerView(Window& window, std::function<QWidget*()> makeView)
{
    m_entries[&window].makeView = std::move(makeView);
}

void QtWindowHost::registerViewKind(const std::string& windowName, std::function<QWidget*(Window&)> makeView)
{
    m_kinds[windowName] = std::move(makeView);
}

void QtWindowHost::forget(Window& window)
{
    WindowHost::forget(window);
    auto it = m_entries.find(&window);
    if (it == m_entries.end())
        return;
    // The views go now, while the model they show is still there.
    delete it->second.frame.data();
    for (const QPointer<QWidget>& retired : it->second.retired)
        delete retired.data();
    m_entries.erase(it);
}

int QtWindowHost::toPixels(int twips) const
{
    return int((long long)twips * m_mdi->logicalDpiX() / 1440);
}
int QtWindowHost::toTwips(int pixels) const
{
    return int((long long)pixels * 1440 / std::max(m_mdi->logicalDpiX(), 1));
}

platform::Size QtWindowHost::workArea() const
{
    const QSize size = m_mdi->viewport()->size();
    return {toTwips(size.width()), toTwips(size.height())};
}

bool QtWindowHost::mainMinimized() const
{
    return m_mdi->window()->isMinimized();
}

QWidget* QtWindowHost::frameOf(const Window& window) const
{
    auto it = m_entries.find(const_cast<Window*>(&window));
    return it == m_entries.end() ? nullptr : it->second.frame.data();
}

Window* QtWindowHost::windowOfFrame(QObject* frame) const
{
    for (const auto& [window, entry] : m_entries)
        if (entry.frame == frame)
            return window;
    return nullptr;
}

QPoint QtWindowHost::originOf(const QWidget& frame) const
{
    // A child window's place is in the MDI area; a modal window is a window of its own on the
    // screen, placed in the same terms: over the main window, never at the screen's corner.
    return frame.isWindow() ? m_mdi->viewport()->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
}

void QtWindowHost::syncFrame(Window& window)
{
    QWidget* frame = frameOf(window);
    if (!frame || m_syncing)
        return;
    const QPoint origin = originOf(*frame);
    const QRect wanted(toPixels(window.left()), toPixels(window.top()), toPixels(window.width()),
                       toPixels(window.height()));
    // A place the model asks for is kept, but never a size below what the window's layout needs:
    // a window narrower than its buttons would cut their captions off.
    QRect rect = wanted.translated(origin);
    rect.setSize(rect.size().expandedTo(frame->minimumSizeHint()).expandedTo(frame->minimumSize()));
    // A modal window the model leaves at the area's corner opens in the middle of the main
    // window, on the screen.
    if (frame->isWindow() && window.left() == 0 && window.top() == 0) {
        rect.moveCenter(m_mdi->window()->frameGeometry().center());
        if (const QScreen* screen = m_mdi->window()->screen()) {
            const QRect room = screen->availableGeometry();
            rect.moveLeft(std::max(room.left(), std::min(rect.left(), room.right() + 1 - rect.width())));
            rect.moveTop(std::max(room.top(), std::min(rect.top(), room.bottom() + 1 - rect.height())));
        }
    }
    // A maximised or minimised frame keeps the place for its return to normal.
    const bool normal = !frame->isMaximized() && !frame->isMinimized();
    applyToFrame(window, *frame, normal ? &rect : nullptr);
    // The model learns the place and size the window really has.
    const QRect placed = rect.translated(-origin);
    if (normal && placed != wanted)
        window.move(toTwips(placed.x()), toTwips(placed.y()), toTwips(placed.width()), toTwips(placed.height()));
}

void QtWindowHost::fitToLayout(QWidget& frame)
{
    // A window of its own grows by itself to the least size its layout sets; a child window in
    // the work area does not, and a control shown after it opened (a list a choice reveals) would
    // be squeezed and cut off. It grows as far as its layout needs, kept inside the work area.
    if (frame.isWindow() || frame.isMaximized() || frame.isMinimized() || !frame.isVisible())
        return;
    const QSize needed = frame.minimumSizeHint().expandedTo(frame.minimumSize());
    QRect rect = frame.geometry();
    if (rect.width() >= needed.width() && rect.height() >= needed.height())
        return;
    rect.setSize(rect.size().expandedTo(needed));
    const QRect area = m_mdi->viewport()->rect();
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width())));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height())));
    // The frame's resize event tells the model the new place and size.
    frame.setGeometry(rect);
}

void QtWindowHost::applyToFrame(Window& window, QWidget& frameWidget, const QRect* place)
{
    // The frame's own move and resize events must not write back into the model meanwhile.
    const ScopedFlag syncing(m_syncing);
    QWidget* frame = &frameWidget;
    const QString title = toQt(window.caption());
    if (frame->windowTitle() != title)
        frame->setWindowTitle(title);
    if (place && frame->geometry() != *place)
        frame->setGeometry(*place);
    switch (window.windowState()) {
    case platform::WindowState::Minimized:
        if (!frame->isMinimized())
            frame->showMinimized();
        break;
    case platform::WindowState::Maximized:
        if (!frame->isMaximized() && frame->isVisible())
            frame->showMaximized();
        break;
    case platform::WindowState::Normal:
        if ((frame->isMinimized() || frame->isMaximized()) && window.isVisible())
            frame->showNormal();
        break;
    }
}

void QtWindowHost::present(Window& window, bool modal)
{
    Entry& entry = m_entries[&window];
    if (entry.frame && entry.modal != modal)
        retire(entry); // a window changes between modal and child: a new frame
    if (!entry.frame) {
        const auto kind = m_kinds.find(window.name());
        QWidget* view = entry.makeView ? entry.makeView() : kind != m_kinds.end() ? kind->second(window) : new QWidget;
        if (modal) {
            auto* dialog = new QDialog(m_mdi->window());
            auto* layout = new QVBoxLayout(dialog);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            dialog->setWindowModality(Qt::ApplicationModal);
            // The dialog hides itself on Esc or reject without a close event: the window closes
            // as if its frame were closed, so that the modal run ends.
            connect(dialog, &QDialog::finished, this, [this, &window] {
                if (window.isVisible() && !unload(window))
                    if (QWidget* frame = frameOf(window))
                        frame->show();
            });
            entry.frame = dialog;
        } else {
            QMdiSubWindow* sub = m_mdi->addSubWindow(view);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            entry.frame = sub;
        }
        entry.modal = modal;
        entry.frame->installEventFilter(this);
        entry.changed = window.changed.connect([this, &window] { syncFrame(window); });
    }
    syncFrame(window);
    entry.frame->show();
    // A maximised window can only be maximised once it is shown.
    if (window.windowState() == platform::WindowState::Maximized)
        syncFrame(window);
}

void QtWindowHost::conceal(Window& window)
{
    if (QWidget* frame = frameOf(window))
        frame->hide();
}

void QtWindowHost::raise(Window& window)
{
    QWidget* frame = frameOf(window);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
        m_mdi->setActiveSubWindow(sub);
    else if (frame)
        frame->activateWindow();
}

void QtWindowHost::release(Window& window)
{
    auto it = m_entries.find(&window);
    if (it != m_entries.end() && it->second.frame)
        retire(it->second);
}

void QtWindowHost::retire(Entry& entry)
{
    entry.changed.disconnect();
    QWidget* frame = entry.frame;
    entry.frame = nullptr;
    std::erase_if(entry.retired, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
    entry.retired.emplace_back(frame);
    frame->removeEventFilter(this);
    // A pop-up menu open over the window would act on a window that is gone: it closes too (its
    // own event loop, if it runs one, ends once this event is handled).
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!popup->close())
            break;
    frame->hide();
    // A window closes from inside handlers of its own widgets (its close box, a key pressed while
    // one of its pop-up menus runs its event loop, a click the model answers by unloading): the
    // frame goes once every handler has returned, never under one of them.
    Application::deleteWhenIdle(frame);
}

void QtWindowHost::waitModal(Window& window)
{
    QEventLoop loop;
    auto done = window.changed.connect([&] {
        if (!window.isVisible())
            loop.quit();
    });
    if (window.isVisible())
        loop.exec();
}

bool QtWindowHost::eventFilter(QObject* object, QEvent* event)
{
    Window* window = windowOfFrame(object);
    if (!window)
        return QObject::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::Close:
        // The user closed the frame: the model decides (its query-unload may keep it open).
        event->ignore();
        unload(*window);
        return true;
    case QEvent::Move:
    case QEvent::Resize:
        if (!m_syncing) {
            const auto* frame = static_cast<QWidget*>(object);
            const QRect g = frame->geometry().translated(-originOf(*frame));
            const ScopedFlag syncing(m_syncing);
            window->move(toTwips(g.x()), toTwips(g.y()), toTwips(g.width()), toTwips(g.height()));
        }
        break;
    case QEvent::LayoutRequest:
        if (!m_syncing)
            fitToLayout(*static_cast<QWidget*>(object));
        break;
    case QEvent::WindowActivate:
        // Qt hands this event down to every widget of the main window in turn, and a model's
        // activate handler may let events run (the splash panel yields): a widget deleted then
        // would be taken from under that walk. The model hears of it once the walk is over.
        QMetaObject::invokeMethod(
            this,
            [this, frame = QPointer<QObject>(object)] {
                Window* activated = frame ? windowOfFrame(frame) : nullptr;
                if (activated && activeWindow() != activated && activated->isVisible())
                    activate(*activated);
            },
            Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(object, event);
}

} // namespace corvalet::gui

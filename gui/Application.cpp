#include "gui/Application.h"

#include <QThread>

#include <utility>

namespace corvalet::gui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

Application::~Application()
{
    // Whatever still waits goes with the program, before Qt's own teardown.
    for (const QPointer<QObject>& object : std::exchange(m_waiting, {}))
        delete object.data();
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Events of Qt's own worker threads reach no window.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    struct Depth {
        Application& app;
        explicit Depth(Application& a) : app(a) { ++app.m_depth; }
        ~Depth()
        {
            if (--app.m_depth == 0 && !app.m_waiting.empty())
                app.sweep(true);
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(*this);
    return QApplication::notify(receiver, event);
}

void Application::sweep(bool insideNotify)
{
    // Outside every event and every event loop (before the program's loop starts, or a test's
    // own code) nothing of Qt's runs around this call: the objects go now.
    if (!insideNotify && QThread::currentThread()->loopLevel() == 0) {
        for (const QPointer<QObject>& object : std::exchange(m_waiting, {}))
            delete object.data();
        return;
    }
    // Inside notify (the outermost handler has just returned) Qt's own code around it is still
    // running: the objects go from an event of their own, once that has returned.
    if (m_reapPosted)
        return;
    m_reapPosted = true;
    QMetaObject::invokeMethod(this, &Application::reap, Qt::QueuedConnection);
}

void Application::reap()
{
    m_reapPosted = false;
    // This event runs inside notify: at depth 1 nothing runs under it but the event loop. Deeper
    // it came through a handler that lets events run (a job yielding): the objects wait until
    // that handler has returned.
    if (m_depth > 1)
        return;
    for (const QPointer<QObject>& object : std::exchange(m_waiting, {}))
        delete object.data();
}

void Application::deleteWhenIdle(QObject* object)
{
    if (!object)
        return;
    Application* app = instance();
    if (!app) {
        object->deleteLater();
        return;
    }
    app->m_waiting.emplace_back(object);
    if (!app->inHandler())
        app->sweep(false);
}

} // namespace corvalet::gui

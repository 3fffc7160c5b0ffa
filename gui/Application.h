#pragma once
// The desktop program's QApplication. It knows whether an event handler is running: a window
// closed from inside a handler (a key pressed while a pop-up menu of the window runs its own
// event loop, a click that makes the model unload its window) must not have its widgets deleted
// until every handler on the way there has returned, or the handler that started the pop-up
// returns into freed widgets. Qt's deferred delete does not wait that long: a delete posted from
// inside a pop-up's loop runs in that same loop, and one posted outside every loop runs in the
// first events any handler lets run.
#include <QApplication>
#include <QPointer>

#include <functional>
#include <vector>

namespace corvalet::gui {

class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool notify(QObject* receiver, QEvent* event) override;

    // The running program's instance, or null when the QApplication is not one of these.
    [[nodiscard]] static Application* instance();
    // True while an event is being delivered (a handler may be on the stack).
    [[nodiscard]] bool inHandler() const { return m_depth > 0; }
    // Deletes `object` once no event handler is running any more: after the outermost handler
    // has returned, from an event of its own (at once when called outside every event and event
    // loop). Without an Application (a plain QApplication) it is Qt's deferred delete.
    static void deleteWhenIdle(QObject* object);

private:
    void sweep(bool insideNotify);
    void reap();
    int m_depth = 0;
    bool m_reapPosted = false;
    std::vector<QPointer<QObject>> m_waiting;
};

} // namespace corvalet::gui

#pragma once
// The window host of the GUI: a window model shows as a child window of the main window's MDI
// area (a modal one as an application-modal dialog). Each window's view is made by the factory
// registered for it when the window first shows and deleted when it unloads, once no event
// handler runs any more (see Application). Place and size follow the model (twips) both ways;
// closing the child window unloads the model.
#include "platform/WindowHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QEventLoop;
class QMdiArea;
class QMdiSubWindow;
class QPoint;
class QRect;
class QWidget;

namespace corvalet::gui {

class QtWindowHost final : public QObject, public platform::WindowHost {
    Q_OBJECT
public:
    explicit QtWindowHost(QMdiArea* mdi, QObject* parent = nullptr);
    ~QtWindowHost() override;

    void registerView(platform::Window& window, std::function<QWidget*()> makeView);
    // The view of every window of this name (the window set's models are made in the shell, and
    // a window such as the preferences is made afresh for each showing).
    void registerViewKind(const std::string& windowName, std::function<QWidget*(platform::Window&)> makeView);
    // Forgets a window that is about to be destroyed (it must be unloaded first); its frame goes
    // at once.
    void forget(platform::Window& window) override;
    [[nodiscard]] platform::Size workArea() const override;
    [[nodiscard]] bool mainMinimized() const override;
    // The frame showing the window (an MDI child or a modal dialog), or null.
    [[nodiscard]] QWidget* frameOf(const platform::Window& window) const;

protected:
    void present(platform::Window& window, bool modal) override;
    void conceal(platform::Window& window) override;
    void raise(platform::Window& window) override;
    void release(platform::Window& window) override;
    void waitModal(platform::Window& window) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    struct Entry {
        std::function<QWidget*()> makeView;
        QPointer<QWidget> frame;
        // Released frames waiting until no handler runs any more.
        std::vector<QPointer<QWidget>> retired;
        bool modal = false;
        platform::Connection changed;
    };
    // Hides the entry's frame and lets it go once no event handler runs.
    void retire(Entry& entry);
    void syncFrame(platform::Window& window);
    // Where the model's place (0, 0) is for the frame, in the frame's own parent's terms.
    [[nodiscard]] QPoint originOf(const QWidget& frame) const;
    // Grows a child window that is smaller than its layout now needs.
    void fitToLayout(QWidget& frame);
    // Caption, place (when given) and state of the window onto its frame.
    void applyToFrame(platform::Window& window, QWidget& frame, const QRect* place);
    [[nodiscard]] int toPixels(int twips) const;
    [[nodiscard]] int toTwips(int pixels) const;
    [[nodiscard]] platform::Window* windowOfFrame(QObject* frame) const;

    QMdiArea* m_mdi;
    std::unordered_map<platform::Window*, Entry> m_entries;
    std::unordered_map<std::string, std::function<QWidget*(platform::Window&)>> m_kinds;
    bool m_syncing = false;
};

} // namespace corvalet::gui

#pragma once
// The services every window model reaches the program through, handed the same way to each: the
// shared state, the dialogs of the run, the settings, the window host, the event pump, the busy
// pointer, the clipboard, the printer and the desktop's opener. A service the run has none of is
// a null object (a headless host, a pump with nothing to pump, a pointer that shows nothing), so
// no model tests for it. The dialogs are looked up on every use: a run that turns quiet after its
// windows were made is quiet in every one of them.
#include "core/AppState.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Printer.h"
#include "platform/ProcessRunner.h"
#include "platform/Settings.h"
#include "platform/WindowHost.h"

#include <functional>
#include <string>
#include <utility>

namespace corvalet::core {

class WindowContext {
public:
    WindowContext(AppState& state, platform::Dialogs& dialogs, platform::Settings& settings)
        : m_state(&state), m_dialogs(&dialogs), m_settings(&settings)
    {
    }
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    [[nodiscard]] AppState& state() const { return *m_state; }
    [[nodiscard]] platform::Dialogs& dialogs() const { return *m_dialogs; }
    [[nodiscard]] platform::Settings& settings() const { return *m_settings; }
    [[nodiscard]] platform::WindowHost& host() const { return m_host ? *m_host : m_noHost; }
    [[nodiscard]] bool hasHost() const { return m_host != nullptr; }
    // A quiet run has no event loop to turn: its pump does nothing, whatever was set.
    [[nodiscard]] platform::EventPump& pump() const { return m_pump && !m_state->quietMode ? *m_pump : m_noPump; }
    [[nodiscard]] platform::PointerDisplay& pointer() const { return m_pointer ? *m_pointer : m_noPointer; }
    // Null when the run has none (a headless run has no printer).
    [[nodiscard]] platform::Clipboard* clipboard() const { return m_clipboard; }
    [[nodiscard]] platform::Printer* printer() const { return m_printer; }
    // Opens a file with the desktop's program for its kind (the pump runs meanwhile): 0 when a
    // program took it, else a code platform::openFailureReason explains.
    [[nodiscard]] int openDocument(const std::string& path) const
    {
        return m_openDocument ? m_openDocument(path) : platform::shellOpenDoc(path, &pump());
    }

    // The run decides these once it knows what it is (the GUI's host exists only with its main
    // window; a command-line run switches to quiet dialogs).
    void setDialogs(platform::Dialogs& dialogs) { m_dialogs = &dialogs; }
    void setHost(platform::WindowHost* host) { m_host = host; }
    void setPump(platform::EventPump* pump) { m_pump = pump; }
    void setPointer(platform::PointerDisplay* pointer) { m_pointer = pointer; }
    void setClipboard(platform::Clipboard* clipboard) { m_clipboard = clipboard; }
    void setPrinter(platform::Printer* printer) { m_printer = printer; }
    // Empty: the desktop's opener.
    void setDocumentOpener(std::function<int(const std::string&)> opener) { m_openDocument = std::move(opener); }

private:
    AppState* m_state;
    platform::Dialogs* m_dialogs;
    platform::Settings* m_settings;
    platform::WindowHost* m_host = nullptr;
    platform::EventPump* m_pump = nullptr;
    platform::PointerDisplay* m_pointer = nullptr;
    platform::Clipboard* m_clipboard = nullptr;
    platform::Printer* m_printer = nullptr;
    std::function<int(const std::string&)> m_openDocument;
    mutable platform::HeadlessWindowHost m_noHost;
    mutable platform::NullEventPump m_noPump;
    mutable platform::NullPointerDisplay m_noPointer;
};

} // namespace corvalet::core

#pragma once
// Opens files with the program the desktop has for their kind ("Edit LAS", "Edit After Process",
// the file list's "Edit File"). When the desktop cannot open one, the user learns which file and
// why, and may choose a program to open it with: the program chosen opens the rest of this
// opener's files without a question, and a question declined is not asked again by it. One
// opener serves one command or one processing run, so a run over many files asks once.
#include "core/WindowContext.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"

#include <functional>
#include <string>
#include <vector>

namespace corvalet::core {

inline constexpr const char* kOpenWithTitle = "Open With";

class DocumentOpener {
public:
    // The desktop's opener: 0 when a program took the file, else a failure code that
    // platform::openFailureReason explains.
    using ShellOpen = std::function<int(const std::string& path)>;
    // Starts a program with its arguments without waiting: 0 when it started.
    using StartProgram = std::function<int(const std::vector<std::string>& argv)>;

    // Empty functions stand for platform::shellOpenDoc (the pump runs meanwhile) and
    // platform::startDetached.
    explicit DocumentOpener(platform::Dialogs& dialogs, platform::EventPump* pump = nullptr, ShellOpen shellOpen = {},
                            StartProgram startProgram = {});
    // The context's dialogs, pump and desktop opener.
    explicit DocumentOpener(const WindowContext& context);

    // Opens `path`; true when a program was started for it. An empty path does nothing.
    bool open(const std::string& path);

    // The program the user chose for this opener's files; "" while none was chosen.
    [[nodiscard]] const std::string& chosenProgram() const { return m_program; }

private:
    bool startChosen(const std::string& path);

    platform::Dialogs& m_dialogs;
    platform::EventPump* m_pump;
    ShellOpen m_shellOpen;
    StartProgram m_startProgram;
    std::string m_program;
    bool m_asked = false;
};

} // namespace corvalet::core

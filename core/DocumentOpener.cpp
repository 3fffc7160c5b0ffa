/*
 * Opens files through a desktop opener and a program starter, each replaceable and defaulting to
 * the platform's. open goes to the desktop opener until the user has chosen a program, then
 * straight to startChosen for every later file. On the first failure it asks once (m_asked), and a
 * chosen program is kept in m_program. When that program cannot start, it is cleared, so later
 * files go back to the desktop opener.
 */
#include "core/DocumentOpener.h"

#include "platform/FileDialogs.h"
#include "platform/Log.h"
#include "platform/ProcessRunner.h"

#include <utility>

namespace corvalet::core {

namespace MsgStyle = platform::MsgStyle;
namespace MsgResult = platform::MsgResult;

DocumentOpener::DocumentOpener(platform::Dialogs& dialogs, platform::EventPump* pump, ShellOpen shellOpen,
                               StartProgram startProgram)
    : m_dialogs(dialogs), m_pump(pump), m_shellOpen(std::move(shellOpen)), m_startProgram(std::move(startProgram))
{
    // The default opener reads m_pump when called, so it uses whatever pump this opener holds.
    if (!m_shellOpen)
        m_shellOpen = [this](const std::string& path) { return platform::shellOpenDoc(path, m_pump); };
    if (!m_startProgram)
        m_startProgram = [](const std::vector<std::string>& argv) { return platform::startDetached(argv); };
}

// No starter is passed, so the constructor above puts platform::startDetached in its place.
DocumentOpener::DocumentOpener(const WindowContext& context)
    : DocumentOpener(context.dialogs(), &context.pump(),
                     [&context](const std::string& path) { return context.openDocument(path); })
{
}

bool DocumentOpener::open(const std::string& path)
{
    if (path.empty())
        return false;
    if (!m_program.empty())
        return startChosen(path);
    const int code = m_shellOpen(path);
    if (code == 0)
        return true;
    const std::string reason = platform::openFailureReason(code);
    // m_asked is set before the question, so a declined or cancelled choice still turns later
    // failures into log lines only.
    if (m_asked) {
        // Told once already in this command or run.
        platform::logError("open with", "could not open " + path + ": " + reason);
        return false;
    }
    m_asked = true;
    const int answer = m_dialogs.msgBox("The file\r\n" + path + "\r\ncould not be opened: " + reason +
                                            "\r\n\r\nChoose a program to open it with?",
                                        MsgStyle::YesNo + MsgStyle::Exclamation, kOpenWithTitle, MsgResult::No);
    if (answer != MsgResult::Yes)
        return false;
    std::string extension = "exe";
    std::string folder = "/usr/bin";
    const std::string program = platform::getFileName(m_dialogs, platform::FileMode::OpenProgram, extension,
                                                      kOpenWithTitle, folder, {}, m_pump);
    if (program.empty())
        return false;
    m_program = program;
    return startChosen(path);
}

bool DocumentOpener::startChosen(const std::string& path)
{
    // The chosen program gets the path as its only argument.
    if (m_startProgram({m_program, path}) == 0)
        return true;
    m_dialogs.msgBox("The program\r\n" + m_program + "\r\ncould not be started to open\r\n" + path + ".",
                     MsgStyle::OkOnly + MsgStyle::Exclamation, kOpenWithTitle);
    // Not asked again for the other files: they go to the desktop's opener, as before the choice.
    m_program.clear();
    return false;
}

} // namespace corvalet::core

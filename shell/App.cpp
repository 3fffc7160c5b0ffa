#include "shell/App.h"

#include "core/FileUtils.h"
#include "functions/Library.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"
#include "shell/Startup.h"
#include "shell/WindowSet.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <stdexcept>
#include <system_error>

namespace corvalet::shell {

namespace fs = std::filesystem;

namespace {

inline constexpr const char* startupErrorTitle = "Error Initializing Corvalet.";

// How a start-up step failed, as the start-up error handler tells failures apart.
enum class Failure {
    Subscript,  // a table index out of range: the step is skipped
    FileAccess, // a file or folder could not be reached: the current file is forgotten
    Other,      // anything else: fatal in an interactive start
};

struct StepError {
    Failure kind;
    std::string description;
};

StepError classify(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::out_of_range&) {
        return {Failure::Subscript, platform::describeError(error)};
    } catch (const fs::filesystem_error&) {
        return {Failure::FileAccess, platform::describeError(error)};
    } catch (...) {
        return {Failure::Other, platform::describeError(error)};
    }
}

std::string commandLineText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty())
            text += ' ';
        text += argument;
    }
    return text;
}

} // namespace

std::string lastResortText(const std::string& description)
{
    return "Corvalet could not start: " + description + ".";
}

App::App(Services services)
    : m_services(std::move(services)), m_context(m_state, m_services.dialogs, m_services.settings)
{
    m_context.setHost(m_services.host);
    m_context.setPump(m_services.eventPump);
    m_context.setPointer(m_services.pointer);
    m_context.setClipboard(m_services.clipboard);
    m_context.setPrinter(m_services.printer);
    m_context.setDocumentOpener(m_services.openDocument);
    m_windows = std::make_unique<WindowSet>(*this);
    // A change of the settings that cannot be saved is told once, through the dialogs of the
    // moment (standard error in a command-line run).
    m_services.settings.setSaveFailureNotice([this](const std::string& message) {
        dialogs().notify(message, platform::MsgStyle::OkOnly + platform::MsgStyle::Exclamation, settingsNotSavedTitle);
    });
}

App::~App()
{
    m_services.settings.setSaveFailureNotice({});
}

platform::Dialogs& App::dialogs()
{
    return m_context.dialogs();
}

std::optional<std::string> App::environment(const std::string& name) const
{
    if (m_services.environment)
        return m_services.environment(name);
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

StartupResult App::start(const std::vector<std::string>& arguments)
{
    StartupResult result;
    const std::string commandLine(platform::trimBlanks(commandLineText(arguments)));
    // A run with a command line must never wait on a dialog, also before quiet mode is set:
    // its messages go to the error stream from the first step on, in every window.
    m_commandLine = !commandLine.empty();
    if (m_commandLine) {
        if (!m_quietDialogs)
            m_quietDialogs = m_services.errors ? std::make_unique<platform::QuietDialogs>(*m_services.errors)
                                               : std::make_unique<platform::QuietDialogs>();
        m_context.setDialogs(*m_quietDialogs);
    }

    bool fatal = false;
    // The load handler's error rule: a table index out of range skips the step, a file that
    // cannot be reached forgets the current file, anything else ends an interactive start with
    // the error box (a quiet run goes on).
    const auto failed = [&](std::exception_ptr error) {
        const StepError e = classify(error);
        if (e.kind == Failure::Subscript)
            return;
        if (e.kind == Failure::FileAccess) {
            m_state.currentLASFile.clear();
            return;
        }
        if (m_state.quietMode)
            return;
        dialogs().notify(lastResortText(e.description), platform::MsgStyle::OkOnly + platform::MsgStyle::Critical,
                         startupErrorTitle);
        fatal = true;
    };
    auto step = [&](const char* where, const std::function<void()>& body) {
        if (!fatal)
            platform::runStep(where, body, failed);
    };

    step("start.initGlobals", [&] { core::initGlobals(m_state); });
    step("start.isInIDE", [&] { m_state.inIDE = core::isInIDE(); });
    step("start.startup", [&] { startup(*this); });
    step("start.libraries", [&] {
        // A library that cannot be read starts empty and is never saved over (see Library.h);
        // the reason is kept in the log.
        auto told = [](const core::Result& loaded, bool unread) {
            if (unread)
                platform::logError("start.libraries", loaded.describe());
        };
        if (m_state.curveLibrary.rowUpper() == 0) {
            const core::Result loaded = functions::loadCurveLibrary(m_state);
            told(loaded, m_state.curvesIniUnread);
        }
        if (m_state.unitLibrary.rowUpper() == 0) {
            const core::Result loaded = functions::loadUnitLibrary(m_state);
            told(loaded, m_state.unitsIniUnread);
        }
    });
    step("start.loadParaIni", [&] { loadParaIni(m_state, dialogs()); });
    step("start.caption", [&] { m_caption = std::string(applicationTitle) + " - " + organisationName + " "; });
    result.caption = m_caption;

    if (fatal) {
        result.mode = StartMode::Failed;
        result.exitStatus = 1;
        return result;
    }
    // The toggles start-up read go onto the tools, for the views and the jobs alike.
    applyToolStates(m_windows->toolbar(), m_toolStates);

    if (arguments.empty()) {
        result.mode = StartMode::Interactive;
        result.windowState = platform::WindowState::Maximized;
        result.showSplash = true;
        m_state.quietMode = false;
        return result;
    }
    result.windowState = platform::WindowState::Minimized;
    if (commandLine.empty()) {
        result.mode = StartMode::InteractiveMinimized;
        m_state.quietMode = false;
        return result;
    }
    result.mode = StartMode::CommandLine;
    m_state.quietMode = true;
    for (const std::string& argument : arguments) {
        const std::string_view trimmed = platform::trimBlanks(argument);
        if (!trimmed.empty())
            result.arguments.emplace_back(trimmed);
    }
    return result;
}

void App::shutdown()
{
    // Only the per-user folder holds check results; the read-only data folder is never touched,
    // and a folder that does not exist yet is not created for this.
    platform::runStep("exit.deleteCheckResults", [&] {
        const fs::path folder = m_services.folders.userFolderPath();
        std::error_code ec;
        if (!folder.empty() && fs::is_directory(folder, ec))
            core::killFiles((folder / "*.cer").string());
    });
    platform::runStep("exit.unloadWindows", [&] {
        platform::WindowHost& host = m_context.host();
        std::size_t n = host.loadedWindows().size();
        while (n > 0) {
            platform::Window* window = host.loadedWindows()[n - 1];
            host.unload(*window);
            if (host.loadedWindows().size() == n)
                break; // that window refused to close
            n = std::min(n - 1, host.loadedWindows().size());
        }
    });
}

} // namespace corvalet::shell

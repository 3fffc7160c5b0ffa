#include "platform/Steps.h"

#include "platform/Log.h"

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace corvalet::platform {

std::string describeError(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "there was not enough memory";
    if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string text = file->code().message();
        if (!file->path1().empty())
            text += ": " + file->path1().string();
        return text;
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return system->code().message();
    if (dynamic_cast<const std::length_error*>(&error))
        return "the data grew beyond what the program can hold";
    if (dynamic_cast<const std::logic_error*>(&error))
        return "an internal error of the program";
    return error.what();
}

std::string describeError(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describeError(e);
    } catch (...) {
    }
    return "an unknown error";
}

bool runStep(std::string_view where, const std::function<void()>& step)
{
    return runStep(where, step, {});
}

bool runStep(std::string_view where, const std::function<void()>& step,
             const std::function<void(std::exception_ptr)>& failed)
{
    try {
        step();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        logError(where, describeError(error));
        if (failed)
            failed(error);
        return false;
    }
}

} // namespace corvalet::platform

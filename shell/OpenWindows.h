#pragma once
// Finds a loaded window model by its name in the window host, so that a command or a job reaches
// the editor or the checking window whoever composed them.
#include "platform/Text.h"
#include "platform/WindowHost.h"

#include <string_view>

namespace corvalet::shell {

// The loaded window of that name (ASCII case ignored) when it is a Model; null otherwise.
template<class Model> [[nodiscard]] Model* openWindow(const platform::WindowHost& host, std::string_view name)
{
    for (platform::Window* window : host.loadedWindows())
        if (platform::equalsNoCase(window->name(), name))
            if (auto* model = dynamic_cast<Model*>(window))
                return model;
    return nullptr;
}

} // namespace corvalet::shell

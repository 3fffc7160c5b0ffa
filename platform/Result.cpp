#include "platform/Result.h"

#include "platform/Text.h"

namespace corvalet::platform {

std::string Result::describe() const
{
    std::string place;
    auto add = [&place](std::string_view part) {
        if (!place.empty())
            place += ", ";
        place += part;
    };
    if (!file.empty())
        add(file);
    if (line > 0)
        add("line " + std::to_string(line));
    if (!section.empty() || !rawLine.empty()) {
        std::string where = section;
        if (!rawLine.empty()) {
            if (!where.empty())
                where += ": ";
            // A long line is cut so the message stays readable; the line number finds the rest.
            where += quotedValue(rawLine);
        }
        add(where);
    }
    if (place.empty())
        return message;
    if (message.empty())
        return place;
    return message + " (" + place + ")";
}

} // namespace corvalet::platform

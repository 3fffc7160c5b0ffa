#include "core/CheckResult.h"

namespace corvalet::core {

std::string checkHeading(std::string_view path, std::string_view options)
{
    std::string heading(kCheckHeadingOpening);
    heading.reserve(heading.size() + path.size() + options.size() + 5);
    for (const char c : path)
        heading += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    if (!options.empty()) {
        heading += " with";
        heading += options;
    }
    return heading;
}

std::string_view gradedPart(std::string_view result)
{
    if (result.substr(0, kCheckHeadingOpening.size()) != kCheckHeadingOpening)
        return result;
    const std::size_t end = result.find_first_of("\r\n");
    return end == std::string_view::npos ? std::string_view() : result.substr(end);
}

} // namespace corvalet::core

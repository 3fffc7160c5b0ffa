#include "core/CheckResult.h"

#include "platform/Files.h"

#include <filesystem>
#include <system_error>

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

bool isCheckResultFile(const std::string& path)
{
    platform::File in = platform::File::openRead(path);
    if (!in.isOpen())
        return false;
    char head[kCheckHeadingOpening.size()];
    std::size_t got = 0;
    while (got < sizeof head) {
        const std::size_t n = in.read(head + got, sizeof head - got);
        if (n == 0)
            break;
        got += n;
    }
    return std::string_view(head, got) == kCheckHeadingOpening;
}

std::string checkResultPath(const std::string& preferred)
{
    namespace fs = std::filesystem;
    const auto usable = [](const fs::path& p) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(p, ec);
        return status.type() == fs::file_type::not_found || (!ec && isCheckResultFile(p.string()));
    };
    const fs::path first(preferred);
    if (usable(first))
        return preferred;
    const std::string stem = first.stem().string();
    for (int n = 1; n < 1000; ++n) {
        const fs::path candidate =
            first.parent_path() / (stem + "-check" + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".log");
        if (usable(candidate))
            return candidate.string();
    }
    return {};
}

} // namespace corvalet::core

#include "core/IndexUnits.h"

#include "platform/Text.h"

#include <charconv>
#include <string>

namespace corvalet::core {

namespace {

struct KnownUnit {
    std::string_view name;
    IndexKind kind;
    double feet;
};

constexpr double kFeetPerMetre = 1 / 0.3048;

// The units an index is written in. A time's "feet" stays 0: it has none.
constexpr KnownUnit kUnits[] = {
    {"F", IndexKind::Length, 1},
    {"FT", IndexKind::Length, 1},
    {"FEET", IndexKind::Length, 1},
    {"FOOT", IndexKind::Length, 1},
    {"M", IndexKind::Length, kFeetPerMetre},
    {"METER", IndexKind::Length, kFeetPerMetre},
    {"METERS", IndexKind::Length, kFeetPerMetre},
    {"METRE", IndexKind::Length, kFeetPerMetre},
    {"METRES", IndexKind::Length, kFeetPerMetre},
    {"CM", IndexKind::Length, kFeetPerMetre / 100},
    {"MM", IndexKind::Length, kFeetPerMetre / 1000},
    {"KM", IndexKind::Length, kFeetPerMetre * 1000},
    {"IN", IndexKind::Length, 1.0 / 12},
    {"INCH", IndexKind::Length, 1.0 / 12},
    {"INCHES", IndexKind::Length, 1.0 / 12},
    {"S", IndexKind::Time, 0},
    {"SEC", IndexKind::Time, 0},
    {"SECS", IndexKind::Time, 0},
    {"SECOND", IndexKind::Time, 0},
    {"SECONDS", IndexKind::Time, 0},
    {"MS", IndexKind::Time, 0},
    {"MSEC", IndexKind::Time, 0},
    {"MSECS", IndexKind::Time, 0},
    {"MILLISECOND", IndexKind::Time, 0},
    {"MILLISECONDS", IndexKind::Time, 0},
    {"US", IndexKind::Time, 0},
    {"USEC", IndexKind::Time, 0},
    {"MIN", IndexKind::Time, 0},
    {"MINS", IndexKind::Time, 0},
    {"MINUTE", IndexKind::Time, 0},
    {"MINUTES", IndexKind::Time, 0},
    {"H", IndexKind::Time, 0},
    {"HR", IndexKind::Time, 0},
    {"HRS", IndexKind::Time, 0},
    {"HOUR", IndexKind::Time, 0},
    {"HOURS", IndexKind::Time, 0},
    {"D", IndexKind::Time, 0},
    {"DAY", IndexKind::Time, 0},
    {"DAYS", IndexKind::Time, 0},
};

} // namespace

IndexUnit indexUnitOf(std::string_view unit)
{
    std::string name;
    for (const char c : unit)
        if (c != ' ' && c != '\t')
            name += platform::upperAscii(c);
    // A scale before the unit: ".1IN", "0.5MS".
    double scale = 1;
    const char* begin = name.data();
    const char* end = begin + name.size();
    if (begin != end && (*begin == '.' || (*begin >= '0' && *begin <= '9'))) {
        const auto [after, ec] = std::from_chars(begin, end, scale, std::chars_format::fixed);
        if (ec != std::errc() || !(scale > 0))
            return {};
        begin = after;
    }
    const std::string_view base(begin, static_cast<std::size_t>(end - begin));
    for (const KnownUnit& known : kUnits)
        if (base == known.name)
            return {known.kind, known.feet * scale};
    return {};
}

} // namespace corvalet::core

#include "core/IndexUnits.h"

#include "platform/Text.h"

#include <algorithm>
#include <charconv>

namespace corvalet::core {

namespace {

struct KnownUnit {
    std::string_view name;
    IndexKind kind;
    double feet; // in one unit of a length; a time has none
    std::string_view symbol;
};

constexpr double kFeetPerMetre = 1 / 0.3048;

// The units an index is written in, each with its size and its usual name. The US survey foot
// differs from the foot by two parts in a million, less than a log's depths are sure to: it is
// taken for the foot.
constexpr KnownUnit kUnits[] = {
    {"F", IndexKind::Length, 1, "F"},
    {"FT", IndexKind::Length, 1, "F"},
    {"FEET", IndexKind::Length, 1, "F"},
    {"FOOT", IndexKind::Length, 1, "F"},
    {"USFT", IndexKind::Length, 1, "F"},
    {"FTUS", IndexKind::Length, 1, "F"},
    {"M", IndexKind::Length, kFeetPerMetre, "M"},
    {"MTR", IndexKind::Length, kFeetPerMetre, "M"},
    {"MTRS", IndexKind::Length, kFeetPerMetre, "M"},
    {"METER", IndexKind::Length, kFeetPerMetre, "M"},
    {"METERS", IndexKind::Length, kFeetPerMetre, "M"},
    {"METRE", IndexKind::Length, kFeetPerMetre, "M"},
    {"METRES", IndexKind::Length, kFeetPerMetre, "M"},
    {"CM", IndexKind::Length, kFeetPerMetre / 100, "CM"},
    {"MM", IndexKind::Length, kFeetPerMetre / 1000, "MM"},
    {"KM", IndexKind::Length, kFeetPerMetre * 1000, "KM"},
    {"IN", IndexKind::Length, 1.0 / 12, "IN"},
    {"INCH", IndexKind::Length, 1.0 / 12, "IN"},
    {"INCHES", IndexKind::Length, 1.0 / 12, "IN"},
    {"S", IndexKind::Time, 0, "S"},
    {"SEC", IndexKind::Time, 0, "S"},
    {"SECS", IndexKind::Time, 0, "S"},
    {"SECOND", IndexKind::Time, 0, "S"},
    {"SECONDS", IndexKind::Time, 0, "S"},
    {"MS", IndexKind::Time, 0, "MS"},
    {"MSEC", IndexKind::Time, 0, "MS"},
    {"MSECS", IndexKind::Time, 0, "MS"},
    {"MILLISECOND", IndexKind::Time, 0, "MS"},
    {"MILLISECONDS", IndexKind::Time, 0, "MS"},
    {"US", IndexKind::Time, 0, "US"},
    {"USEC", IndexKind::Time, 0, "US"},
    {"MIN", IndexKind::Time, 0, "MIN"},
    {"MINS", IndexKind::Time, 0, "MIN"},
    {"MINUTE", IndexKind::Time, 0, "MIN"},
    {"MINUTES", IndexKind::Time, 0, "MIN"},
    {"H", IndexKind::Time, 0, "HR"},
    {"HR", IndexKind::Time, 0, "HR"},
    {"HRS", IndexKind::Time, 0, "HR"},
    {"HOUR", IndexKind::Time, 0, "HR"},
    {"HOURS", IndexKind::Time, 0, "HR"},
    {"D", IndexKind::Time, 0, "D"},
    {"DAY", IndexKind::Time, 0, "D"},
    {"DAYS", IndexKind::Time, 0, "D"},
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
    const std::string_view scaleText(name.data(), static_cast<std::size_t>(begin - name.data()));
    const std::string_view base(begin, static_cast<std::size_t>(end - begin));
    for (const KnownUnit& known : kUnits) {
        if (base != known.name)
            continue;
        IndexUnit found;
        found.kind = known.kind;
        found.feet = known.feet * scale;
        // The scale as written, without the zeros before its point ("0.1" is ".1"); none for 1.
        if (scale != 1)
            found.symbol = scaleText.substr(std::min(scaleText.find_first_not_of('0'), scaleText.size()));
        found.symbol += known.symbol;
        return found;
    }
    return {};
}

} // namespace corvalet::core

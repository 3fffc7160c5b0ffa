#include "core/IndexUnits.h"

#include "platform/Text.h"

#include <algorithm>
#include <charconv>

namespace corvalet::core {

namespace {

struct KnownUnit {
    std::string_view name;
    IndexKind kind;
    double size; // feet in one unit of a length, seconds in one unit of a time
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
    {"S", IndexKind::Time, 1, "S"},
    {"SEC", IndexKind::Time, 1, "S"},
    {"SECS", IndexKind::Time, 1, "S"},
    {"SECOND", IndexKind::Time, 1, "S"},
    {"SECONDS", IndexKind::Time, 1, "S"},
    {"MS", IndexKind::Time, 1e-3, "MS"},
    {"MSEC", IndexKind::Time, 1e-3, "MS"},
    {"MSECS", IndexKind::Time, 1e-3, "MS"},
    {"MILLISECOND", IndexKind::Time, 1e-3, "MS"},
    {"MILLISECONDS", IndexKind::Time, 1e-3, "MS"},
    {"US", IndexKind::Time, 1e-6, "US"},
    {"USEC", IndexKind::Time, 1e-6, "US"},
    {"MIN", IndexKind::Time, 60, "MIN"},
    {"MINS", IndexKind::Time, 60, "MIN"},
    {"MINUTE", IndexKind::Time, 60, "MIN"},
    {"MINUTES", IndexKind::Time, 60, "MIN"},
    {"H", IndexKind::Time, 3600, "HR"},
    {"HR", IndexKind::Time, 3600, "HR"},
    {"HRS", IndexKind::Time, 3600, "HR"},
    {"HOUR", IndexKind::Time, 3600, "HR"},
    {"HOURS", IndexKind::Time, 3600, "HR"},
    {"D", IndexKind::Time, 86400, "D"},
    {"DAY", IndexKind::Time, 86400, "D"},
    {"DAYS", IndexKind::Time, 86400, "D"},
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
        (known.kind == IndexKind::Length ? found.feet : found.seconds) = known.size * scale;
        // The scale as written, without the zeros before its point ("0.1" is ".1"); none for 1.
        if (scale != 1)
            found.symbol = scaleText.substr(std::min(scaleText.find_first_not_of('0'), scaleText.size()));
        found.symbol += known.symbol;
        return found;
    }
    return {};
}

double indexUnitRatio(std::string_view from, std::string_view to)
{
    const IndexUnit a = indexUnitOf(from);
    const IndexUnit b = indexUnitOf(to);
    if (a.kind != b.kind || a.kind == IndexKind::Unknown)
        return 0;
    return a.isLength() ? a.feet / b.feet : a.seconds / b.seconds;
}

} // namespace corvalet::core

#pragma once
// What the unit of a LAS file's index says the index is: the one answer the checker, the listing
// and the combine share. Most logs run against depth in feet or metres, but conversions from
// older formats write other lengths (DEPT.IN, DEPT..1IN), and logging-while-drilling and station
// exports run against time (ETIM.S, TIME.MS): a time is no length, so it has no footage, and "MS"
// is milliseconds, not metres. Units are compared without regard to case or blanks; a leading
// number scales the unit (".1IN" is a tenth of an inch).
#include <string>
#include <string_view>

namespace corvalet::core {

enum class IndexKind { Length, Time, Unknown };

struct IndexUnit {
    IndexKind kind = IndexKind::Unknown;
    double feet = 0; // feet in one unit of a length; 0 for a time or an unknown unit
    // The unit's usual name, in capitals: "F" for FEET and FT alike, "M" for METRES, ".1IN" for
    // "0.1 in", "S" for SECONDS; "" for an unknown unit.
    std::string symbol;

    [[nodiscard]] bool isLength() const { return kind == IndexKind::Length; }
    [[nodiscard]] bool isTime() const { return kind == IndexKind::Time; }
};

// The kind of index the unit names; Unknown for an empty unit and for any unit not known here.
[[nodiscard]] IndexUnit indexUnitOf(std::string_view unit);

} // namespace corvalet::core

#pragma once
// Turning a channel's samples from the unit they were read in into the unit the new file writes,
// through the unit library: a value divided by its unit's factor is the value in the group's
// internal unit, and a unit with an offset (temperatures) adds it on the way out, so
//   internal = (value - offset(from)) / factor(from)
//   written  = internal x factor(to) + offset(to)
// M to FT multiplies by 3.28084; DEGC to DEGF multiplies by 1.8 and adds 32.
#include "core/Table.h"

#include <span>
#include <string_view>

namespace corvalet::functions {

// written = value x scale + shift. `converts` is false when the samples stay as they are.
struct UnitConversion {
    double scale = 1.0;
    double shift = 0.0;
    bool converts = false;
};

// The conversion from one unit to another. The samples stay as they are when the two units are
// the same text (trimmed, case ignored), when the target is empty or "<none>", and when either
// unit is not in the library or the two belong to different groups: a ratio of factors between
// unrelated units (a density and a porosity) or against an unknown unit would only rescale the
// numbers under a new name.
[[nodiscard]] UnitConversion unitConversion(std::string_view fromUnit, std::string_view toUnit,
                                            const core::TextTable& unitLibrary);

// Applies the conversion to every sample that is not NULL; a result that is not a finite number
// becomes NULL.
void convertSamples(const UnitConversion& conversion, std::span<double> samples);

// The number by which the run's depths are divided to be written in the depth channel's unit.
// `writtenUnitText` is the unit text of the depth channel, of which the part after the last "^"
// is the unit written; `runDepthUnit` is the unit the run's depths are in. 1.0 when either is
// empty, when they are the same unit, or when they are not two known units of one group.
[[nodiscard]] double depthUnitFactor(std::string_view writtenUnitText, std::string_view runDepthUnit,
                                     const core::TextTable& unitLibrary);

// Divides every depth by the factor (no change for a factor of 1, 0 or one that is not finite).
void applyDepthUnitFactor(std::span<double> depths, double factor);

} // namespace corvalet::functions

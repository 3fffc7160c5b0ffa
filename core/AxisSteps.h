#pragma once
// The steps of a chart's axis: a round step (1, 2 or 5 times a power of ten) that cuts a range
// into about so many parts, and the whole multiples of it where the ticks and grid lines go.
#include <vector>

namespace corvalet::core {

enum class StepRounding {
    Up,      // the smallest round step at least span / parts: at most `parts` parts
    Nearest, // the round step nearest span / parts: about `parts` parts
};

// The round step for `span` in `parts`; 1 when the span is no positive finite number or parts
// is less than 1.
[[nodiscard]] double roundStep(double span, int parts, StepRounding rounding = StepRounding::Up);

// The whole multiples of `step` from low to high, each end taken in when a multiple lies within a
// rounding error of it; none when the step is not positive or an end is not finite.
[[nodiscard]] std::vector<double> stepMultiples(double low, double high, double step);

// The multiples of the round step (rounded up) that cuts low..high into about `wanted` parts;
// none when high is not above low or wanted is less than 1.
[[nodiscard]] std::vector<double> roundTicks(double low, double high, int wanted);

} // namespace corvalet::core

#pragma once
// The horizontal scale of a track: which value stands at its left and right edge, linear or
// logarithmic, and the rule that makes resistivity curves logarithmic by default.
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::viewer {

enum class ScaleKind { Linear, Logarithmic };

struct TrackScale {
    ScaleKind kind = ScaleKind::Linear;
    double left = 0;  // value at the left edge
    double right = 1; // value at the right edge (greater than left)

    // Where a value stands across the track: 0 at the left edge, 1 at the right; outside 0..1
    // beyond the edges. NaN for a gap, and on a logarithmic scale for a value that is not above
    // zero, which has no place on it.
    [[nodiscard]] double fraction(double value) const;
};

// Resistivity curves are read on a logarithmic scale. A curve counts as one when
//  - its unit is an ohm unit: after dropping ".", "-", "_", "/" and blanks, and ignoring case, it
//    begins with "OHM" (OHMM, OHM.M, OHM-M, OHMS, OHM); or
//  - its unit is no conductivity unit (one holding "MHO" or "S/M", such as MMHO/M or MS/M) and its
//    mnemonic begins with one of RES, ILD, ILM, LLD, LLS, MSFL, SFL, MLL, RXO, RILD, RILM, or is
//    RT, RD, RS, RM, LN or SN.
[[nodiscard]] bool isResistivityCurve(std::string_view mnem, std::string_view unit);

// The extent of the samples (gaps left out) of one or more curves.
struct ValueRange {
    bool any = false; // at least one sample is not a gap
    double low = 0;
    double high = 0;
    double lowPositive = 0; // the smallest value above zero; 0 when there is none

    void include(double value);
    void include(const ValueRange& other);
};
[[nodiscard]] ValueRange valueRange(const std::vector<double>& values);

// The default scale of a track whose samples span `range`:
//  - linear: both ends moved out to whole multiples of a round step (1, 2 or 5 times a power of
//    ten) that splits the range into about five parts; a flat curve gets a range around its
//    value; with no sample at all (an all-NULL curve), 0 to 1;
//  - logarithmic: the whole decades that hold the positive values (at least one decade); with no
//    positive value, 0.1 to 1000.
[[nodiscard]] TrackScale defaultScale(ScaleKind kind, const ValueRange& range);

struct GridLine {
    double fraction = 0; // across the track, 0..1
    bool major = false;  // a division of the linear step or a decade
};
// The vertical lines of a track: each step of a linear scale; each decade of a logarithmic one,
// with the values 2 to 9 times the decade between them.
[[nodiscard]] std::vector<GridLine> gridLines(const TrackScale& scale);

// The text for a scale end: six significant digits at most, no trailing zeros, and plain digits
// without an exponent from 0.0001 up to 10^15 ("0.2", "2000", "-150", "17134000"); beyond, the
// exponent form ("1e+20").
[[nodiscard]] std::string scaleText(double value);

// The text for a label of an axis whose labels stand `step` apart: plain digits with as many
// decimals as the step needs ("1250", "1250.5", "17134000", "0.02"), so that neighbouring labels
// differ; the exponent form only beyond 10^15.
[[nodiscard]] std::string axisText(double value, double step);
// The step between the labels of depthTicks(top, bottom, wanted).
[[nodiscard]] double depthTickStep(double top, double bottom, int wanted);

// The depths of horizontal lines between top and bottom: whole multiples of a round step chosen
// so that about `wanted` of them fit.
[[nodiscard]] std::vector<double> depthTicks(double top, double bottom, int wanted);

} // namespace corvalet::viewer

#pragma once
// What the plot widget's measuring, painting and event code share: the sizes of a track header
// and the texts it shows.
#include "viewer/LogPlotWidget.h"

#include <QString>

#include <algorithm>
#include <string>

namespace corvalet::viewer::plot {

// A track is never narrower than this many average characters.
inline constexpr int kMinTrackChars = 10;
// A mnemonic or unit longer than this many average characters is cut in its header (and shown
// whole on hover) rather than widening its track without end.
inline constexpr int kMostNameChars = 16;
// The most depth labels a window shows; the depth column is measured for labels this close.
inline constexpr int kMostDepthTicks = 12;

[[nodiscard]] inline int paddingOf(int lineHeight)
{
    return std::max(2, lineHeight / 4);
}

// A track header: mnemonic, unit, scale ends over the legend line, the value at the cursor.
[[nodiscard]] inline int headerHeight(int lineHeight)
{
    return 4 * lineHeight + 3 * paddingOf(lineHeight);
}

// Text of the file (8-bit bytes, UTF-8 where they are valid UTF-8) as Qt shows it; a text longer
// than a header line is shown in short, as a message shows a value.
[[nodiscard]] QString text(const std::string& bytes);

// The mark between the scale ends of a logarithmic track.
[[nodiscard]] QString logMark();

// How to move the view: the help of the depth header and the title strip.
[[nodiscard]] QString helpText();

// What a track's header says, with the value at the cursor of `readout` (none without one).
[[nodiscard]] LogPlotWidget::HeaderText headerTextOf(const LogView& view, int track, const Readout* readout);

} // namespace corvalet::viewer::plot

#pragma once
// The editor's four input slots: the rules that derive output settings from a loaded input, the
// column layout the input grids share, the depth snapping of typed depths, and the coverage
// picture (which depths each loaded input covers). The loading itself is the editor's
// (Editor::Open4Files); what can be said without a window is here.
#include "core/Records.h"
#include "core/Table.h"
#include "platform/Control.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::core {
struct ConstantTables;
struct InputData;
} // namespace corvalet::core

namespace corvalet::manipulate {

inline constexpr int kInputSlotCount = 4;

// Rows of an input grid srd(0..3); column 0 holds the labels.
namespace slotRow {
inline constexpr int Heading = 0;
inline constexpr int Mnem = 1;
inline constexpr int Unit = 2;
inline constexpr int Value = 3;
inline constexpr int Desc = 4;
inline constexpr int Index = 5; // hidden: the curve's number within its file
} // namespace slotRow
inline constexpr int kSlotGridRows = 6;

// Whether a file is loaded into the slot (0..3); false for any other number.
[[nodiscard]] bool slotUsed(const core::InputData& inputs, int slot);
// Whether a file is loaded into any slot.
[[nodiscard]] bool anySlotUsed(const core::InputData& inputs);

// The colour that marks an input slot wherever its file or curves are shown.
[[nodiscard]] platform::Color slotColor(const core::ConstantTables& constants, int slot);

// The curves of a curve array that the grids show: element 0 is the index curve and is left
// out, so an array of n + 1 records has n curves (an empty array has none).
[[nodiscard]] int curveCount(const std::vector<core::CurveInfoRec>& curves);
// The curves of a slot as the shared column layout counts them: a free slot counts 0, whatever
// its curve array still holds.
[[nodiscard]] int slotCurveCount(const core::InputData& inputs, int slot);
// The column before the first curve of `slot` in every input grid: the curves of the used
// slots before it. Slot k's curve j stands in column slotColumnOffset(k) + j.
[[nodiscard]] int slotColumnOffset(const core::InputData& inputs, int slot);
// The curves of all four slots; every input grid has this many columns plus the label column.
[[nodiscard]] int totalCurveCount(const core::InputData& inputs);
// The input whose header the new file copies: the used slot whose file is `namedPath` (prd's
// "Header File"), else the first used slot. -1 when no input is loaded.
[[nodiscard]] int headerSourceSlot(const core::InputData& inputs, std::string_view namedPath);

// The depth unit of the new file from an input's STOP unit: "FT", "F" and "M" (any case) stay as
// written; any other unit is "M" when it begins with an M, else "F" (an empty unit too).
[[nodiscard]] std::string outputDepthUnit(std::string_view rangeUnit);
// The length a unit names: the unit as written when the unit library holds it as a length
// (".1IN", "CM", "ft" …), the usual name of the program's own table of index units
// (core/IndexUnits.h) for the spellings the library lacks ("F" for "FEET", "M" for "Metres",
// ".1IN" for "0.1 in"); "" for any other unit (a time, a unit no library names) and for none.
[[nodiscard]] std::string lengthUnit(std::string_view unit, const core::TextTable& unitLibrary);
// The kinds of index indexKind names besides the library's groups.
inline constexpr std::string_view kLengthIndexKind = "LENGTH";
inline constexpr std::string_view kTimeIndexKind = "TIME";
// What an index in `unit` measures, which two files must share to be combined: "LENGTH" for a
// length (and for no unit, whose depths are taken as feet), "TIME" for a time, the library group
// of any other unit the library holds, else the unit itself in upper case.
[[nodiscard]] std::string indexKind(std::string_view unit, const core::TextTable& unitLibrary);
// What a value in `from` is multiplied by to be in `to`: 1 for one unit (or `from` empty), the
// library's ratio for two lengths or two units of one library group, 0 when the two cannot be
// related.
[[nodiscard]] double unitRatio(std::string_view from, std::string_view to, const core::TextTable& unitLibrary);
// The unit an input's index is in (the index curve's own unit, which the analysis gave its ~W
// range): a length as lengthUnit names it, so that its depths convert like any other; "F" for
// none; any other unit (a time, an unknown unit) as written, for such an index is kept as it is.
[[nodiscard]] std::string inputDepthUnit(const core::FileInfoRec& file, const core::TextTable& unitLibrary);
// What an input's depths are divided by to be in `runUnit`, the unit the new file's depth range is
// given in: 1 when the two are one unit or the library cannot relate them.
[[nodiscard]] double inputDepthFactor(const core::FileInfoRec& file, std::string_view runUnit,
                                      const core::TextTable& unitLibrary);
// The smallest and largest depth of the loaded inputs in `runUnit`; false when none is loaded.
bool overallDepthRangeIn(const core::InputData& inputs, const core::TextTable& unitLibrary, std::string_view runUnit,
                         double& top, double& bottom);
// The finest step of the loaded inputs in `runUnit` (each input's own: its STEP, or its data's
// spacing where that stood for it); 0 when no loaded input has a step. The new file takes it
// unless the user chooses another, so that no input is read coarser than its own.
[[nodiscard]] double finestInputStep(const core::InputData& inputs, const core::TextTable& unitLibrary,
                                     std::string_view runUnit);
// The depth unit the loaded inputs share: "M" when every loaded file's depths are in metres, "F"
// when every one's are in feet (as outputDepthUnit reads their STOP units); "" when no file is
// loaded or their units differ.
[[nodiscard]] std::string loadedDepthUnit(const core::InputData& inputs);
// The VERS text of the new file, whose ~W keeps the input's layout: "1.2" for an input of LAS 1.2
// (a version from 1 up to 2), "2.0" for any other (2.0, 2.1, 3.0, none), whose ~W has the value
// before the colon as LAS 2.0 lays it out.
[[nodiscard]] std::string outputVersText(std::string_view versText);
// What a message about a file says of its version when the file is LAS 3.0 or later (its ~V VERS
// `versText`), which is read as far as it shares the sections of LAS 2.0: " It is a LAS 3.0
// file, …". Empty for any other version.
[[nodiscard]] std::string laterVersionRemark(std::string_view versText);
// "Deep to Shallow" when STRT is at or below STOP's depth value (strt - stop >= 0), else
// "Shallow to Deep".
[[nodiscard]] std::string outputDirection(const core::FileInfoRec& file);

// A typed depth snapped for a slot: a depth on one of the file's samples (a whole number of
// steps from STRT) stays; any other becomes the nearest multiple of the step counted from depth
// 0 (halves to the even multiple). The result is held inside the file's depth range. A step of 0
// (a variable sample rate) snaps nothing; the depth is only held inside the range.
[[nodiscard]] double computeNearestDepth(double depth, const core::FileInfoRec& file);
// The text of a depth in the editor's From and To cells: nine decimals at most, the trailing zeros
// dropped down to one decimal ("1000.0", "1000.5").
[[nodiscard]] std::string depthCellText(double depth);
// The multiple of `step` nearest to x; a tie goes to the lower multiple. A step of 0 gives x.
[[nodiscard]] double nearestStepMultiple(double x, double step);

// The coverage picture: a depth-against-file chart in its own scale, depth growing downward
// from scaleTop over scaleHeight, x from 0 over a width of 40. Each used slot has two lines
// across the whole width at its low and high depth, then a box in its band (slot 0 x 1 to 9,
// slot 1 10 to 19, slot 2 20 to 29, slot 3 30 to 39) from its low to its high depth, filled
// with its colour and outlined in black. Colours are 0x00BBGGRR (fileColors).
struct CoverageLine {
    int slot = 0;
    double depth = 0;
    double x1 = 0, x2 = 0;
    std::int32_t color = 0;
    bool operator==(const CoverageLine&) const = default;
};
struct CoverageBox {
    int slot = 0;
    double x1 = 0, x2 = 0;
    double top = 0, bottom = 0;
    std::int32_t fill = 0;
    std::int32_t outline = 0;
    bool operator==(const CoverageBox&) const = default;
};
struct CoveragePicture {
    double scaleTop = 0;
    double scaleHeight = 1;
    double scaleLeft = 0;
    double scaleWidth = 40;
    std::int32_t background = 0;
    std::vector<CoverageLine> lines; // in drawing order, before the boxes
    std::vector<CoverageBox> boxes;
    bool operator==(const CoveragePicture&) const = default;
};
// The picture of the loaded inputs, each slot in its colour of the constants' fileColors. With no
// input loaded it is empty. When every input covers one depth only, the scale still spans one
// depth unit, so that a painter never divides by 0.
[[nodiscard]] CoveragePicture coveragePicture(const core::InputData& inputs, const core::ConstantTables& constants);

} // namespace corvalet::manipulate

#pragma once
// The per-file and per-curve records that file analysis and the curve-section reader fill and
// the editor and the combine engine read.
#include "core/LasHeader.h"
#include "core/LasText.h"

#include <cstdint>
#include <string>

namespace corvalet::core {

// One analysed input file. A record whose filePath is empty is a free slot.
struct FileInfoRec {
    double strt = 0;                                 // ~W STRT value, or the data's first depth (rangeNote)
    double stop = 0;                                 // ~W STOP value, or the data's last depth (rangeNote)
    double step = 0;                                 // the step the data are read at (DataDepths.h)
    double wellStep = 0;                             // ~W STEP value
    std::string wellStepText;                        // ~W STEP value as written
    bool stepFromData = false;                       // step is the data's own spacing, not ~W STEP
    std::string stepProblem;                         // why the data give no step (DataDepths.h)
    std::int64_t sharedRowLine = 0;                  // first data line to share a row at the step read
    double closestSpacing = 0;                       // smallest and largest spacing of the depths that
    double widestSpacing = 0;                        // go on, where the data were read through
    double firstDataDepth = 0;                       // first index value of the data, to four decimals
    double lastDataDepth = 0;                        // index value of the last depth step that goes on
    double lowDepth = 0;                             // smaller of strt and stop
    double highDepth = 0;                            // larger of strt and stop
    std::string nullText;                            // ~W NULL value as written
    std::string rangeUnit;                           // unit of the ~W STOP line (of STRT, else STEP, without one)
    std::string rangeNote;                           // why the data's first and last depth stand for the ~W range
    std::string indexUnitNote;                       // how a ~W range in another unit than the index's was read
    std::string versText;                            // ~V VERS value
    std::string wrapText;                            // "YES" or "NO" as judged from the data
    int valuesPerStep = 0;                           // values in one depth step (0 when undetermined)
    std::int64_t bytesPerStep = 0;                   // bytes of one depth step, a CR LF counted per line
    std::int64_t linesPerStep = 0;                   // text lines of one depth step
    std::int64_t dataStartPos = 0;                   // 1-based byte position of the line after the ~A title
    std::int64_t lastStepPos = 0;                    // 1-based byte position of the last depth step's first line
    std::string indexMnem;                           // index mnemonic, always "DEPT"
    std::string filePath;                            // full path; "" marks a free slot
    int firstColWidth = 0;                           // column where the first value of the first step ends
    int firstColDecimals = 0;                        // decimals of that value
    int dotCol = 0;                                  // column of the first "." of the STRT line
    int valueCol = 0;                                // column where the STRT value begins
    int colonCol = 0;                                // column of the first ":" of the STRT line
    DataDelimiter delimiter = DataDelimiter::Blanks; // what separates the ~A values (~V DLM)
    LasHeader header;                                // the header as read when the file was analysed
    bool utf8Mark = false;                           // the file began with a UTF-8 byte-order mark
};

// The step an input's samples come at, where they come at one: its step, or 0 where its depths
// lie on the rows of no step (stepProblem), whatever ~W STEP says. A run takes an input of no
// step as one of a non-constant sample rate: it never averages it on rows of a step it does not
// have, nor fills the rows between its samples as if they were that step apart.
[[nodiscard]] inline double sampleRateOf(const FileInfoRec& input)
{
    return input.stepProblem.empty() ? input.step : 0.0;
}

// One ~Curve item of an input file, with the output-side copy that the editor changes.
struct CurveInfoRec {
    bool selected = false; // the curve goes into the new file
    std::string mnem;      // the four parts as read (trimmed, upper case)
    std::string unit;
    std::string value;
    std::string descr;
    float unitFactor = 0; // factor of the unit in the unit library
    float unitOffset = 0; // offset of the unit in the unit library
    std::string outMnem;  // output-side copy of the four parts
    std::string outUnit;
    std::string outValue;
    std::string outDescr;
    int outChannel = 0;    // channel of the new file that this curve fills
    float depthOffset = 0; // depth shift applied to the curve's samples
    float fromDepth = 0;   // depth interval used in the new file; 0 leaves that end open
    float toDepth = 0;
};

} // namespace corvalet::core

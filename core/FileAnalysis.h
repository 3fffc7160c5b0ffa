#pragma once
// Analysis of a LAS file into its input-file record: depth range and step from ~Well, the layout
// of the STRT line, the version, whether the ~A data are wrapped (judged from the data), the
// first data column's width and decimals, and where the data start and the last step begins.
// Only the header, a sample of the first data lines and the file's tail are read, so a file of
// hundreds of MB is analysed in milliseconds.
#include "core/LasText.h"
#include "core/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::platform {
class LineReader;
}

namespace corvalet::core {

struct InputData;
struct FileInfoRec;

enum class WrapKind { Error = 0, OneLine = 1, Wrapped = 2, Undetermined = 3 };

struct DataWrap {
    std::int64_t linesPerStep = 0;
    std::int64_t bytesPerStep = 0; // a CR LF counted for each line
    std::int64_t valuesPerStep = 0;
    std::int64_t curves = 0; // the curves that ~C lists (0 without any)
};

// Fills the record `index` (0..3) of the inputs' fileInfo. Done when filled; Failed with the reason for
// the user when the file cannot be read, is UTF-16 text, lacks its ~Version, ~Curve or ~A
// section, or its data lines have no layout that can be read (undetermined, a data line that
// breaks it, or one with more values than ~C lists curves: the reason then names that line, its
// number and its value counts).
Result scanLasFile(InputData& inputs, const std::string& path, int index);
// The same on a record of the caller's.
Result scanLasFile(FileInfoRec& record, const std::string& path);
// What a value in the first unit is multiplied by to be in the second; 0 when the two cannot be
// related. The unit library lies above core: the caller that has it lends it this way.
using UnitRatio = std::function<double(std::string_view from, std::string_view to)>;
// The same on the file open in `in` (named by `path`; a reader that could not open it fails the
// scan as the path does): the file is read through that one reader, its header once (kept in the
// record), its data where the layout and the range are. With `unitRatio` the index curve's own
// ~C unit governs its values: a ~W range given in another unit is converted to it (or, where the
// two cannot be related, taken as it stands), the record's rangeUnit is the index curve's unit,
// and indexUnitNote says what was done.
Result scanLasFile(FileInfoRec& record, platform::LineReader& in, const std::string& path,
                   const UnitRatio* unitRatio = nullptr);

// The layout of the ~A data, judged from up to 200 of its first lines (blank and comment lines
// aside, values separated as the ~V DLM item says). Wrapped data begin each step with the depth
// alone on its line, and a step holds one value per ~C curve: a file that declares WRAP YES, or
// whose first data line holds one value, is read that way for any number of steps, and its first
// step is read whole however many lines it takes. A line that
// breaks the layout found, a line with more values than ~C lists curves, an undetermined layout
// and an error each leave their reason in `problem` (Done otherwise).
WrapKind detectDataWrap(const std::string& path, DataWrap& wrap, Result* problem = nullptr);
WrapKind detectDataWrap(platform::LineReader& in, const std::string& path, DataWrap& wrap, Result* problem = nullptr);

// Joins the first `lines` non-empty data lines (comments aside) and measures their fields: end
// columns (from 1) and number masks, index 0 first. Failed when the file cannot be read.
Result countDataCols(const std::string& path, std::int64_t lines, std::vector<std::int64_t>& columnEnds,
                     std::vector<std::string>& masks, DataDelimiter delimiter = DataDelimiter::Blanks);
Result countDataCols(platform::LineReader& in, const std::string& path, std::int64_t lines,
                     std::vector<std::int64_t>& columnEnds, std::vector<std::string>& masks,
                     DataDelimiter delimiter = DataDelimiter::Blanks);

// First and last index value of the data, and the byte positions where the data start (0) and
// where the last depth step begins (1); zeros for what the file does not give. Comment lines,
// blank lines and a Ctrl-Z at the end hold no value. The last step is looked for from the file's
// end backwards, as far as the text after it and its own lines reach, whatever their length
// against the first step's. A last line that runs back against the order of the depths, or whose
// depth is the NULL value (`nullText`, and -999.25), is a stray line: the last step is the one
// before it that goes on.
void readDataDepthRange(const std::string& path, std::int64_t valuesPerStep, std::string_view wrapText,
                        double depths[2], std::int64_t positions[3], DataDelimiter delimiter = DataDelimiter::Blanks,
                        std::string_view nullText = {});
void readDataDepthRange(platform::LineReader& in, std::int64_t valuesPerStep, std::string_view wrapText,
                        double depths[2], std::int64_t positions[3], DataDelimiter delimiter = DataDelimiter::Blanks,
                        std::string_view nullText = {});

// The smallest and largest depth over the loaded input records (0..3); with no input loaded lo
// stays 1e13 and hi -1e12.
void overallDepthRange(const InputData& inputs, double& lo, double& hi);

// End columns (from 1) and number masks of the fields of a data line, separated by blanks and
// TABs or by the delimiter given. False for a blank line.
bool splitFieldsToArray(std::string_view line, std::vector<std::int64_t>& columnEnds, std::vector<std::string>& masks,
                        DataDelimiter delimiter = DataDelimiter::Blanks);

// Fields 1..n of the line split at the separator, each written back as the shortest text of its
// numeric reading ("1.50" -> "1.5", "ABC" -> "0"); element 0 stays empty.
std::vector<std::string> awkSplitLine(std::string_view line, std::string_view separator);

} // namespace corvalet::core

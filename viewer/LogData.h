#pragma once
// The samples of one LAS file as the log viewer shows them: the index (depth) column and one
// column of values per curve, read with the project's own header readers and analysis record.
// Depths always increase with the row, whatever the file's direction, and every sample equal to
// the file's NULL is NaN, so that nothing downstream can mistake it for a measurement.
#include "core/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvalet::viewer {

struct LogCurve {
    std::string mnem;           // as the ~Curve section names it (upper case)
    std::string unit;           // "" when the item has none
    std::string descr;          // the item's description
    std::vector<double> values; // one per depth row; NaN where the file holds its NULL
};

struct LogData {
    std::string path;
    std::string wellName;         // ~Well WELL, "" when absent
    std::string depthMnem;        // the index curve's mnemonic ("DEPT")
    std::string depthUnit;        // the index curve's unit
    double nullValue = 0;         // the file's NULL as a number
    std::vector<double> depths;   // ascending
    std::vector<LogCurve> curves; // every curve but the index, in file order
    // Samples whose text is not wholly a number ("-", "ERR", "1.#IND"): gaps, as every reader of
    // ~A data reads them, and told to the user with the first of them.
    std::int64_t notNumbers = 0;
    std::string firstNotNumber;
    std::int64_t firstNotNumberLine = 0;

    [[nodiscard]] std::size_t rows() const { return depths.size(); }
    [[nodiscard]] bool empty() const { return depths.empty(); }
};

// Told how far the reading has come (0..1) about every 50 ms; returning false cancels it.
using LoadProgress = std::function<bool(double fraction)>;

// What the user is told of the samples that are not numbers; "" when every sample is one.
[[nodiscard]] std::string notNumbersNote(const LogData& data);

// Reads the whole file. On any problem the result names it (with the file's line where there is
// one) and `out` is left as it was: a rejected file never replaces what is shown. The file is
// only read. Its samples are read by the rules every reader of ~A data shares (core/LasText.h): a
// Ctrl-Z after the last value ends the data, a section title after them is told as such, and a
// LAS 3.0 file that cannot be read is told as LAS 3.0.
[[nodiscard]] core::Result loadLogFile(const std::string& path, LogData& out, const LoadProgress& progress = {});

} // namespace corvalet::viewer

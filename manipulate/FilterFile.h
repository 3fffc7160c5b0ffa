#pragma once
// A filter file: a set of editor settings kept in LAS form (".fil" or ".las"). Its ~Version and
// ~Well items carry the output settings, its ~Curve items the channels of the new file (with the
// input mnemonics that feed them and curve-function requests), its ~Parameter and ~Well items
// the header items of the new file, and the order of its sections the section order.
//
// The whole file is read and checked here before the editor applies any of it, so that a filter
// with a fault is refused as a whole, with the line that holds the fault, and never leaves the
// editor half changed. Header texts are read upper-cased, as every section reader of the
// program reads them.
#include "core/Result.h"
#include "core/Table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvalet::manipulate {

// The longest settings text kept after the "|" of a description.
inline constexpr std::size_t kFilterSettingsLength = 1000;

// One item line of the filter.
struct FilterItem {
    std::string mnem;
    std::string unit;
    std::string value;
    std::string descr;    // the description before any "|", trimmed
    std::string settings; // the text after the description's first "|", trimmed
    std::int64_t line = 0;
};

// A curve-function request of a ~Curve item: "| FUN=RHOB,BULKDEN2PORO,2650,1000".
struct FilterFunction {
    std::string input;                     // the input curve's mnemonic (after "FUN=")
    int function = -1;                     // its number in funTable
    std::array<std::string, 4> parameters; // p1..p4 as the request record stores them
    std::string description;               // what the record's history says after "was :" and the input
};

// One ~Curve item: a channel of the new file.
struct FilterChannel {
    FilterItem item;
    std::vector<std::string> aliases; // the input mnemonics after the "|" (none for a function)
    std::optional<FilterFunction> function;
};

// Everything a filter says, checked. An optional is empty, and a text "", where the filter does
// not state the setting.
struct FilterFile {
    std::string path;
    std::optional<std::string> strt, stop;
    std::string strtUnit, stopUnit;
    bool hasStep = false;
    std::string step, stepUnit;
    std::optional<std::string> depthOffset; // DO_FILTER
    std::string depthOffsetUnit;
    std::string wrap; // "YES", "NO" or ""
    std::string vers; // "1.2" or "2.0"
    std::optional<std::string> nullValue;
    std::array<std::optional<int>, 4> layout;   // DVCP_FILTER: dot, value, colon, "+ in Well"
    std::optional<int> dataWidth, dataDecimals; // FMT_FILTER
    bool hasCurveSection = false, hasParameterSection = false, hasWellSection = false;
    std::vector<FilterChannel> channels;
    std::vector<FilterItem> parameters; // the ~P items
    std::vector<FilterItem> well;       // the ~W items
};

// The items as an item table: columns 0..4 (mnemonic, unit, value, description, the text after
// the "|"), the first item in row 0.
[[nodiscard]] core::TextTable filterItemTable(const std::vector<FilterItem>& items);

// Reads and checks the filter file. A failure names the filter, the line and the line's text and
// leaves `filter` empty: a file that is not a filter (missing, unreadable, binary, no header
// section), a line of a header section that is no item line, a second section of one kind, a
// setting that is no usable value, a ~Curve item named twice, a function request that cannot
// work (an unknown function key, a matrix that is not SAND, LIME or DOLO, equal matrix and fluid
// values), or a bracketed value whose table cannot be found.
core::Result readFilterFile(const std::string& path, FilterFile& filter);

} // namespace corvalet::manipulate

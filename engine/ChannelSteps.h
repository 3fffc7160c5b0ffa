#pragma once
// The per-sample steps of a combine run on one output channel, after the channel's samples have
// been assembled: its curve function, the conversion of its samples from the unit they were read
// in to the unit the new file writes, and the KVZ smoothing filter. The run calls them per output
// channel, in that order, on the channel's contiguous samples (rows 1..last). Each step takes a
// few milliseconds over half a million samples, so the run polls for a cancel between channels.
#include "core/Result.h"
#include "core/Table.h"

#include <span>
#include <string>
#include <vector>

namespace corvalet::platform {
class Grid;
}
namespace corvalet::functions {
class CountRateSource;
struct FunctionTables;
} // namespace corvalet::functions

namespace corvalet::engine {

// What the per-sample steps need of one column of the new-file channel grid srd(4).
struct OutputChannelSettings {
    std::string mnemonic;       // row 1 text: the channel's name
    std::string inputMnemonic;  // row 1 cell data: the input curve ("Added" for a hand-added channel)
    std::string outputUnit;     // row 3 text: the unit written
    std::string sourceUnit;     // row 3 cell data: the unit the samples were read in
    std::string functionRecord; // row 7 cell data; "" when the cell shows "<none>"
};

// What column `column` of the channel grid asks of its channel: name, units and function.
[[nodiscard]] OutputChannelSettings outputChannelSettings(const platform::Grid& srd4, int column);

// The channel's curve function over its samples (nothing for a channel without one). Samples
// whose formula has no finite answer become NULL and are reported to the log, once per channel;
// the run goes on. Fails only when a NEUTCR2PORO takes its count rates "From_Log" and they cannot
// be had (no `countRates`, or its failure), with the message to show.
core::Result applyFunctionToChannel(const OutputChannelSettings& channel, std::span<double> samples,
                                    const functions::FunctionTables& tables, functions::CountRateSource* countRates,
                                    std::vector<double>& scratch);

// Converts the samples from the source unit to the output unit (functions::unitConversion). A
// channel whose function is one of BULKDEN2PORO .. NPHICP1c is left alone: that function has
// already divided by the source unit's factor and multiplied by the output unit's. True when the
// samples were converted.
bool convertChannelUnits(const OutputChannelSettings& channel, std::span<double> samples,
                         const core::TextTable& unitLibrary);

// The KVZ filter, in place from the first sample down: every sample but the first and the last
// whose neighbours and itself are not NULL becomes (next / 2 + sample + previous / 2) / 2, where
// the previous sample is the one already filtered.
void applyKvzFilter(std::span<double> samples);

// "Apply KVZ Filter" of the output settings grid prd is checked.
[[nodiscard]] bool kvzFilterRequested(const platform::Grid& prd);

struct ChannelStepOptions {
    bool kvzFilter = false;                           // kvzFilterRequested(prd)
    functions::CountRateSource* countRates = nullptr; // for "From_Log" count rates
};

// The three steps in the run's order: function, unit conversion, then the KVZ filter when asked.
// A failure of the function leaves the samples as they were and ends the steps.
core::Result processChannelSamples(const OutputChannelSettings& channel, std::span<double> samples,
                                   const functions::FunctionTables& tables, const ChannelStepOptions& options,
                                   std::vector<double>& scratch);

} // namespace corvalet::engine

#pragma once
// The new-file channel grid "srd(4)": one column per output channel (column 0 holds the row
// labels), and in each column the channel's header item, whether it is written, its curve
// function, and for each input slot the input curve that feeds it with the depth interval taken
// from it. The editor builds and edits it; the combine run reads it. Its rows are an interface:
// every reader uses the names below, and the run takes its channels from outputChannels(), the one
// list that the ~Curve section, the ~A columns, the unit factors and the functions all follow.
#include "platform/Grid.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::manipulate {

inline constexpr int kChannelGridRows = 24;

namespace srdRow {
inline constexpr int Heading = 0;    // the channel number
inline constexpr int Mnem = 1;       // output mnemonic; data: the input mnemonic, "Added" for a hand-made channel
inline constexpr int SourceUnit = 2; // hidden; text and data: the input unit
inline constexpr int Unit = 3;       // output unit; data: the unit the samples arrive in
inline constexpr int Value = 4;      // output value; data: the input value
inline constexpr int Desc = 5;       // output description; data: the input description
inline constexpr int Use = 6;        // check box: the channel is written
inline constexpr int Function = 7;   // "<none>" or the function's caption; data: the request record
// Four rows per input slot k (0..3), from row 8 + 4k: the feeding curve's mnemonic, its number in
// the slot's curve array (hidden; 1 = the first curve after the index curve), From and To.
[[nodiscard]] constexpr int curve(int slot)
{
    return 8 + 4 * slot;
}
[[nodiscard]] constexpr int curveNumber(int slot)
{
    return 9 + 4 * slot;
}
[[nodiscard]] constexpr int from(int slot)
{
    return 10 + 4 * slot;
}
[[nodiscard]] constexpr int to(int slot)
{
    return 11 + 4 * slot;
}
// The slot whose four rows hold `row`; -2 or -1 for the rows above them.
[[nodiscard]] constexpr int slotOf(int row)
{
    return row / 4 - 2;
}
} // namespace srdRow

// Row 1's cell data of a channel the user added by hand.
inline constexpr std::string_view kAddedChannel = "Added";
// The Function row's text of a channel without a function, and the first choice of its list.
inline constexpr std::string_view kNoFunction = "<none>";

// The texts of column 0.
[[nodiscard]] std::string_view channelRowLabel(int row);
// "File", a blank, the slot's number from 1, " :" and the file name of the path (nothing after
// the colon for a free slot).
[[nodiscard]] std::string slotRowLabel(int slot, std::string_view path);

// The mnemonic a channel is written under: the grid's without leading periods, "UNKNOWN" when
// nothing is left.
[[nodiscard]] std::string writtenMnemonic(std::string_view mnemonic);

// One slot's part in an output channel.
struct ChannelFeed {
    int curve = 0;        // number in the slot's curve array; 0: the slot does not feed the channel
    std::string mnemonic; // the feeding curve's mnemonic as the grid shows it
    std::string fromText; // the depth interval as typed; "" or "0" leaves that end open
    std::string toText;
    double from = 0;
    double to = 0;
    bool operator==(const ChannelFeed&) const = default;
};

// One channel of the new file, as the combine run writes it.
struct OutputChannel {
    int column = 0;           // its column in srd(4)
    std::string mnemonic;     // as written: a duplicate renamed when "Rename Duplicates?" is checked
    std::string gridMnemonic; // as the grid shows it
    std::string unit;         // output unit
    std::string sourceUnit;   // the unit its samples arrive in ("" when unknown)
    std::string value;
    std::string description;
    std::string functionRecord; // "" when the channel computes nothing
    std::array<ChannelFeed, 4> feeds;
    bool operator==(const OutputChannel&) const = default;
};

// The channels written, in column order: every column of srd(4) with a mnemonic and "Use?"
// checked. No channel takes the new file's index mnemonic (`indexMnemonic`, compared without
// regard to case): one that has it gets "_1" (or the first "_n" not taken). When
// `renameDuplicates` is set (prd's "Rename Duplicates?"), a mnemonic that an earlier channel
// already has gets "_1", "_2", ... the same way. Linear in the number of channels.
[[nodiscard]] std::vector<OutputChannel> outputChannels(const platform::Grid& srd4, bool renameDuplicates,
                                                        std::string_view indexMnemonic = "DEPT");
// The same with the choice read from prd row 21.
[[nodiscard]] std::vector<OutputChannel> outputChannels(const platform::Grid& srd4, const platform::Grid& prd,
                                                        std::string_view indexMnemonic = "DEPT");

} // namespace corvalet::manipulate

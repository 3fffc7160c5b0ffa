#include "manipulate/ChannelGrid.h"

#include "core/FileUtils.h"
#include "core/SectionReaders.h"
#include "manipulate/InputSlots.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <unordered_map>
#include <unordered_set>

namespace corvalet::manipulate {

namespace {

constexpr std::array<std::string_view, 8> kTopLabels{"New -->", "Mnem",        "Unit", "Unit",
                                                     "Value",   "Description", "Use?", "Function"};

// The names a new file's curves have taken, without regard to case, and for each name the next
// suffix to try, so that many curves of one name are told apart in one pass.
class TakenNames {
public:
    // True when the name was free and is now taken.
    bool take(std::string_view name) { return m_taken.insert(platform::toUpper(name)).second; }
    // The first of name_1, name_2 ... that is free, taken.
    std::string takeSuffixed(const std::string& name)
    {
        int& next = m_nextSuffix[platform::toUpper(name)];
        for (;;) {
            std::string candidate = name + "_" + std::to_string(++next);
            if (take(candidate))
                return candidate;
        }
    }

private:
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::string, int> m_nextSuffix;
};

} // namespace

std::string_view channelRowLabel(int row)
{
    if (row >= 0 && row < int(kTopLabels.size()))
        return kTopLabels[std::size_t(row)];
    switch (row - srdRow::curve(srdRow::slotOf(row))) {
    case 1:
        return "Curve";
    case 2:
        return "From";
    case 3:
        return "To";
    default:
        return {};
    }
}

std::string slotRowLabel(int slot, std::string_view path)
{
    return "File " + std::to_string(slot + 1) + " :" + core::fileNameOfPath(path);
}

std::string writtenMnemonic(std::string_view mnemonic)
{
    // An input may name a curve ".ILM": the file it is read from breaks the grammar there, the
    // new file does not. Without its periods a name may be left empty; it is then named as an
    // unnamed curve is.
    while (!mnemonic.empty() && mnemonic.front() == '.')
        mnemonic.remove_prefix(1);
    mnemonic = platform::trimBlanks(mnemonic);
    return mnemonic.empty() ? std::string(core::kUnnamedCurve) : std::string(mnemonic);
}

std::vector<OutputChannel> outputChannels(const platform::Grid& srd4, bool renameDuplicates,
                                          std::string_view indexMnemonic)
{
    std::vector<OutputChannel> channels;
    TakenNames taken;
    taken.take(indexMnemonic);
    for (int c = 1; c < srd4.cols(); ++c) {
        const std::string mnemonic(platform::trimBlanks(srd4.text(srdRow::Mnem, c)));
        if (mnemonic.empty() || srd4.checkState(srdRow::Use, c) != platform::CheckState::Checked)
            continue;
        OutputChannel channel;
        channel.column = c;
        channel.gridMnemonic = mnemonic;
        channel.mnemonic = writtenMnemonic(mnemonic);
        // The index's name is the program's own: a curve of that name is always told apart from
        // it. Two curves of one name are told apart when the user keeps the renaming on.
        const bool index = platform::equalsNoCase(channel.mnemonic, indexMnemonic);
        if (!taken.take(channel.mnemonic) && (renameDuplicates || index))
            channel.mnemonic = taken.takeSuffixed(channel.mnemonic);
        channel.unit = srd4.text(srdRow::Unit, c);
        channel.sourceUnit = srd4.cellData(srdRow::Unit, c);
        channel.value = srd4.text(srdRow::Value, c);
        channel.description = srd4.text(srdRow::Desc, c);
        if (srd4.text(srdRow::Function, c) != kNoFunction)
            channel.functionRecord = srd4.cellData(srdRow::Function, c);
        for (int k = 0; k < kInputSlotCount; ++k) {
            ChannelFeed& feed = channel.feeds[std::size_t(k)];
            feed.mnemonic = srd4.text(srdRow::curve(k), c);
            const double number = platform::leadingNumber(srd4.text(srdRow::curveNumber(k), c));
            feed.curve = feed.mnemonic.empty() || number < 1 ? 0 : int(platform::roundHalfEven(number));
            feed.fromText = srd4.text(srdRow::from(k), c);
            feed.toText = srd4.text(srdRow::to(k), c);
            feed.from = platform::leadingNumber(feed.fromText);
            feed.to = platform::leadingNumber(feed.toText);
        }
        channels.push_back(std::move(channel));
    }
    return channels;
}

std::vector<OutputChannel> outputChannels(const platform::Grid& srd4, const platform::Grid& prd,
                                          std::string_view indexMnemonic)
{
    return outputChannels(
        srd4, prd.checkState(prdRow::RenameDuplicates, kPrdSettingCol) == platform::CheckState::Checked, indexMnemonic);
}

} // namespace corvalet::manipulate

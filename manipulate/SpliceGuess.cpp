// Splice guessing: the curves that two consecutive inputs share (by mnemonic, or by mnemonics of
// one kind in the curve library) are put into one column of the input grids, so that the channel
// grid, rebuilt from them, has one channel per curve fed by both inputs. Each such channel then
// takes each input over its own part of the depths: where two inputs overlap, the shallower one
// ends at the middle of the overlap (a middle exactly between two rows goes to the even row) and
// the deeper one begins one sample below it. An input whose depths lie wholly within another's
// has no middle of an overlap to end at: its curve stays a channel of its own, renamed as a
// duplicate is, and the user is told.
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace corvalet::manipulate {

using platform::equalsNoCase;
using platform::Grid;
using platform::trimBlanks;

namespace {

// Exchanges two columns of a grid, every cell attribute with them.
void swapColumns(Grid& grid, int a, int b)
{
    if (a == b)
        return;
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    grid.moveColumn(hi, lo);
    grid.moveColumn(lo + 1, hi);
}

// "F" and "FT" are one unit.
std::string depthUnitKey(std::string_view unit)
{
    const std::string u = platform::toUpper(trimBlanks(unit));
    return u == "FT" ? std::string("F") : u;
}

struct Feed {
    int slot = 0;
    double top = 0;
    double bottom = 0;
};

// The shallowest first; of two with one top, the longer first, so that it holds the other.
void sortFeeds(std::vector<Feed>& feeds)
{
    std::stable_sort(feeds.begin(), feeds.end(), [](const Feed& x, const Feed& y) {
        return x.top < y.top || (x.top == y.top && x.bottom > y.bottom);
    });
}

// The feeds of a column that lie wholly within the depths of a feed before them: there is no
// middle of an overlap for them to be spliced at.
std::vector<Feed> nestedFeeds(std::vector<Feed> feeds)
{
    sortFeeds(feeds);
    std::vector<Feed> nested;
    double bottom = 0;
    for (std::size_t j = 0; j < feeds.size(); ++j) {
        if (j > 0 && feeds[j].bottom <= bottom)
            nested.push_back(feeds[j]);
        else
            bottom = feeds[j].bottom;
    }
    return nested;
}

bool nameTaken(const Grid& channels, std::string_view name)
{
    for (int c = 1; c < channels.cols(); ++c)
        if (equalsNoCase(trimBlanks(channels.text(srdRow::Mnem, c)), name))
            return true;
    return false;
}

} // namespace

void Editor::spliceGuess()
{
    std::vector<int> used;
    for (int k = 0; k < kInputSlotCount; ++k)
        if (slotUsed(k))
            used.push_back(k);
    // A free slot between two inputs does not keep them apart.
    for (std::size_t i = 0; i + 1 < used.size(); ++i)
        pairSlots(used[i], used[i + 1]);
    dropEmptyInputColumns();
    const std::vector<SeparatedCurve> separated = separateNestedCurves();
    for (int k : used) {
        Grid& grid = m_srd[std::size_t(k)];
        for (int c = 1; c < grid.cols(); ++c)
            grid.setText(slotRow::Heading, c, platform::numberText(c));
    }
    fillNewGrid();
    nameSeparatedChannels(separated);
    setSpliceDepths();
    // The columns now hold other curves, the channels their new depths.
    fitChannelColumns();
}

std::vector<Editor::SeparatedCurve> Editor::separateNestedCurves()
{
    std::vector<SeparatedCurve> separated;
    const int cols = m_srd[0].cols();
    for (int c = 1; c < cols; ++c) {
        std::vector<Feed> feeds;
        for (int k = 0; k < kInputSlotCount; ++k) {
            if (!slotUsed(k) || trimBlanks(m_srd[std::size_t(k)].text(slotRow::Mnem, c)).empty())
                continue;
            // Every input's depths in the unit of the new file's depth range.
            const core::FileInfoRec& f = m_state.fileInfo[std::size_t(k)];
            feeds.push_back({k, f.lowDepth / slotDepthFactor(k), f.highDepth / slotDepthFactor(k)});
        }
        if (feeds.size() < 2)
            continue;
        for (const Feed& inner : nestedFeeds(feeds)) {
            // A column of its own at the end of every grid, the inner input's curve moved into it.
            for (Grid& grid : m_srd)
                grid.setCols(grid.cols() + 1);
            const int own = m_srd[0].cols() - 1;
            swapColumns(m_srd[std::size_t(inner.slot)], c, own);
            SeparatedCurve curve;
            curve.slot = inner.slot;
            curve.column = own;
            curve.mnemonic = std::string(trimBlanks(m_srd[std::size_t(inner.slot)].text(slotRow::Mnem, own)));
            for (const Feed& outer : feeds)
                if (outer.slot != inner.slot && outer.top <= inner.top && outer.bottom >= inner.bottom) {
                    curve.outerSlot = outer.slot;
                    curve.outerMnemonic =
                        std::string(trimBlanks(m_srd[std::size_t(outer.slot)].text(slotRow::Mnem, c)));
                    break;
                }
            separated.push_back(std::move(curve));
        }
    }
    return separated;
}

void Editor::nameSeparatedChannels(const std::vector<SeparatedCurve>& separated)
{
    if (separated.empty())
        return;
    Grid& channels = m_srd[4];
    std::string text;
    for (const SeparatedCurve& curve : separated) {
        // Renamed as a duplicate is: the first "_1", "_2", ... that no other channel has.
        std::string name = curve.mnemonic;
        channels.setText(srdRow::Mnem, curve.column, {});
        if (nameTaken(channels, name)) {
            for (int n = 1;; ++n) {
                const std::string candidate = curve.mnemonic + "_" + std::to_string(n);
                if (!nameTaken(channels, candidate)) {
                    name = candidate;
                    break;
                }
            }
        }
        channels.setText(srdRow::Mnem, curve.column, name);
        const core::FileInfoRec& inner = m_state.fileInfo[std::size_t(curve.slot)];
        const core::FileInfoRec& outer = m_state.fileInfo[std::size_t(curve.outerSlot)];
        const std::string unit = runDepthUnit();
        text += (text.empty() ? "" : "\n\n") + curve.mnemonic + " of " + core::fileNameOfPath(inner.filePath) + " (" +
                depthCellText(inner.lowDepth / slotDepthFactor(curve.slot)) + " to " +
                depthCellText(inner.highDepth / slotDepthFactor(curve.slot)) + (unit.empty() ? "" : " " + unit) +
                ") lies within the depths of " + curve.outerMnemonic + " of " + core::fileNameOfPath(outer.filePath) +
                " (" + depthCellText(outer.lowDepth / slotDepthFactor(curve.outerSlot)) + " to " +
                depthCellText(outer.highDepth / slotDepthFactor(curve.outerSlot)) + (unit.empty() ? "" : " " + unit) +
                "), so there is no overlap to splice the two at: it is a channel of its own, " + name + ".";
    }
    m_services.dialogs.notify(text, platform::MsgStyle::OkOnly + platform::MsgStyle::Information,
                              kCurvesNotSplicedTitle);
}

void Editor::pairSlots(int upper, int lower)
{
    Grid& a = m_srd[std::size_t(upper)];
    Grid& b = m_srd[std::size_t(lower)];
    const int cols = std::min(a.cols(), b.cols());
    auto sameKind = [this](const std::string& x, const std::string& y) {
        std::vector<std::string> kind;
        core::curvesOfSameKind(m_state, x, kind);
        for (std::size_t i = 1; i < kind.size(); ++i)
            if (equalsNoCase(kind[i], y))
                return true;
        return false;
    };
    for (int cb = 1; cb < cols; ++cb) {
        const std::string mb(trimBlanks(b.text(slotRow::Mnem, cb)));
        if (mb.empty())
            continue;
        // The same mnemonic first, then one of the same kind; a curve of the upper input takes
        // one partner only.
        int partner = -1;
        for (int pass = 0; pass < 2 && partner < 0; ++pass) {
            for (int ca = 1; ca < cols && partner < 0; ++ca) {
                const std::string ma(trimBlanks(a.text(slotRow::Mnem, ca)));
                if (ca == cb || ma.empty() || !trimBlanks(b.text(slotRow::Mnem, ca)).empty())
                    continue;
                if (pass == 0 ? equalsNoCase(ma, mb) : (sameKind(ma, mb) || sameKind(mb, ma)))
                    partner = ca;
            }
        }
        if (partner > 0)
            swapColumns(b, cb, partner);
    }
}

void Editor::dropEmptyInputColumns()
{
    int cols = m_srd[0].cols();
    for (int k = 1; k < kInputSlotCount; ++k)
        cols = std::min(cols, m_srd[std::size_t(k)].cols());
    for (int c = cols - 1; c >= 1; --c) {
        bool empty = true;
        for (int k = 0; k < kInputSlotCount && empty; ++k)
            empty = trimBlanks(m_srd[std::size_t(k)].text(slotRow::Mnem, c)).empty();
        if (!empty)
            continue;
        for (Grid& grid : m_srd) {
            if (&grid == &m_srd[4])
                continue;
            grid.moveColumn(c, grid.cols() - 1);
            grid.setCols(grid.cols() - 1);
        }
    }
}

void Editor::setSpliceDepths()
{
    Grid& grid = m_srd[4];
    const std::string outputUnit = m_settingsGrid.text(prdRow::DepthUnits, kPrdSettingCol);
    const double outputStep =
        std::abs(parseSampleRate(m_settingsGrid.text(prdRow::SampleRate, kPrdSettingCol), outputUnit));
    const double outputTop = platform::leadingNumber(m_settingsGrid.text(prdRow::From, kPrdSettingCol));

    for (int c = 1; c < grid.cols(); ++c) {
        std::vector<Feed> feeds;
        for (int k = 0; k < kInputSlotCount; ++k) {
            if (!slotUsed(k) || trimBlanks(grid.text(srdRow::curve(k), c)).empty())
                continue;
            // Every input's depths in the unit of the new file's depth range.
            const core::FileInfoRec& f = m_state.fileInfo[std::size_t(k)];
            feeds.push_back({k, f.lowDepth / slotDepthFactor(k), f.highDepth / slotDepthFactor(k)});
        }
        if (feeds.size() < 2)
            continue;
        // Samples of the new file when it is written in the unit of its range, else those of the
        // first input.
        const bool outputGrid = outputStep > 0 && depthUnitKey(outputUnit) == depthUnitKey(runDepthUnit());

        sortFeeds(feeds);
        std::vector<Feed> kept{feeds.front()};
        for (std::size_t j = 1; j < feeds.size(); ++j) {
            Feed current = feeds[j];
            Feed& previous = kept.back();
            // Wholly inside a longer run: separateNestedCurves gave it a channel of its own; one
            // the user put here keeps its whole interval.
            if (current.bottom <= previous.bottom)
                continue;
            if (current.top <= previous.bottom) {
                const core::FileInfoRec& f = m_state.fileInfo[std::size_t(current.slot)];
                const double factor = slotDepthFactor(current.slot);
                const double step = outputGrid ? outputStep : std::abs(f.step / factor);
                const double origin = outputGrid ? outputTop : f.strt / factor;
                double splice = (current.top + previous.bottom) / 2;
                // A middle exactly between two rows goes to the even one.
                if (step > 0)
                    splice = origin + static_cast<double>(platform::roundHalfEven((splice - origin) / step)) * step;
                splice = std::clamp(splice, std::max(current.top, previous.top), previous.bottom);
                previous.bottom = splice;
                current.top = std::min(step > 0 ? splice + step : splice, current.bottom);
            }
            kept.push_back(current);
        }
        for (const Feed& feed : kept) {
            grid.setText(srdRow::from(feed.slot), c, depthCellText(feed.top));
            grid.setText(srdRow::to(feed.slot), c, depthCellText(feed.bottom));
        }
    }
}

} // namespace corvalet::manipulate

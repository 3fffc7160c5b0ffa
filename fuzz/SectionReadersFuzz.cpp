// The readers of one header section into tables, the ~Curve reader of an input slot, and the
// section index with the standard-section order. Every row a reader reports must exist in its
// table, and the index must agree with itself between its two extents.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "core/AppState.h"
#include "core/SectionIndex.h"
#include "core/SectionReaders.h"
#include "platform/LineReader.h"

#include <string>

namespace {

using namespace corvalet;

float unitFactor(std::string& unit, float& offset)
{
    offset = unit.size() % 2 == 0 ? 0.0F : 32.0F;
    return unit.empty() ? 1.0F : 0.3048F;
}

} // namespace

CORVALET_FUZZ_TARGET(SectionReaders)
{
    auto& env = fuzz::environment();
    static core::AppState state = [] {
        core::AppState s;
        core::initGlobals(s);
        return s;
    }();
    corvalet::fuzz::FuzzInput provider(data, size);
    const char letter = "VWCPOAX~"[provider.pick(0, 7)];
    const int slot = provider.pick(-1, 4);
    static const char* const kLetters[] = {"P", "w", "C", " v ", "O", "A", "~P", ""};
    std::string filterLetter = kLetters[provider.pick(0, 7)];
    const std::string text = provider.rest();
    const std::string path = env.scratch.put("sections.las", text);

    core::TextTable filter;
    const int f = core::readSectionTable(path, filter, filterLetter, unitFactor);
    FUZZ_EXPECT(f == -1 || f == 0 || f == 1);

    core::TextTable curves;
    const int n = core::readCurveSection(curves, path, letter);
    if (n > 0)
        FUZZ_EXPECT(curves.rowCount() >= n);
    core::TextTable fromMemory;
    platform::LineReader memory(text);
    FUZZ_EXPECT(core::readCurveSection(fromMemory, memory, letter) == n);
    if (n > 0)
        FUZZ_EXPECT(fromMemory == curves);

    core::TextTable items(3, 0);
    const int last = core::readSectionToArray(items, path, letter);
    FUZZ_EXPECT(last >= -1 && last <= items.rowUpper());
    core::TextTable params;
    const int lastParam = core::readParamSectionNumeric(params, path, letter, unitFactor);
    FUZZ_EXPECT(lastParam >= 0 && lastParam <= params.rowUpper());
    core::TextTable grid;
    const int gridRows = core::readSectionToGrid(grid, path, letter);
    FUZZ_EXPECT(gridRows >= 0);

    const int curveCount = core::readCurveSectionsOfInputs(state, path, slot);
    if (slot >= 0 && slot <= 3 && curveCount > 0)
        FUZZ_EXPECT(int(state.curveInfo[std::size_t(slot)].size()) >= curveCount);

    FUZZ_EXPECT(core::indexLasSections(state, path));
    const int allTitles = state.sectionTable.rowUpper();
    (void)core::sectionNameFromLetter(state, std::string(1, letter));
    FUZZ_EXPECT(core::indexLasSections(state, path, core::IndexExtent::ThroughAsciiTitle));
    FUZZ_EXPECT(state.sectionTable.rowUpper() <= allTitles);
    core::TextTable order;
    FUZZ_EXPECT(core::getSectionOrder(state, path, order));
    FUZZ_EXPECT(order.rowUpper() >= 6);
    std::int64_t before = 0;
    for (int r = 1; r <= 6; ++r) {
        // Positions are whole numbers inside the file, "0" for an absent section, ascending.
        FUZZ_EXPECT(!order(0, r).empty());
        std::int64_t position = 0;
        for (char c : order(0, r)) {
            FUZZ_EXPECT(c >= '0' && c <= '9');
            position = position * 10 + (c - '0');
            FUZZ_EXPECT(position <= std::int64_t(text.size()) + 1);
        }
        FUZZ_EXPECT(before <= position);
        before = position;
    }
    return 0;
}

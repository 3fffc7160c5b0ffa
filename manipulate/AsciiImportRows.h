#pragma once
// What the conversion-grid importers share: the accepted lines of a table held in one buffer,
// the grid filled from them in one pass, the pace of the event loop during long loops, and the
// sample texts that stand for "no value".
#include "core/JobPacer.h"
#include "platform/Fields.h"
#include "platform/Grid.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvalet::platform {
class EventPump;
}

namespace corvalet::manipulate::detail {

// Table lines kept for the grid: one buffer for all of them (each line followed by "\n", which
// no line read from a file holds), so a file of many MB costs one growing string, not one
// allocation per line or value.
class RowBuffer {
public:
    void add(std::string_view line)
    {
        m_text.append(line);
        m_text.push_back('\n');
        ++m_count;
    }
    [[nodiscard]] int count() const { return m_count; }
    template<class Fn> void forEach(Fn&& each) const
    {
        const char* p = m_text.data();
        const char* end = p + m_text.size();
        while (p < end) {
            const char* stop = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            each(std::string_view(p, std::size_t(stop - p)));
            p = stop + 1;
        }
    }

private:
    std::string m_text;
    int m_count = 0;
};

// Lines read or shown between two turns of the event loop.
inline constexpr int kLinesPerYield = 512;
// The pace of an import (pace() once per line): the event loop runs every kLinesPerYield lines,
// unless the run is quiet, so that the window stays alive and a cancel request can arrive.
[[nodiscard]] core::JobPacer importPacer(core::RunState& run, platform::EventPump& pump);

// The field splitter of a table line. With Quotes::Group a field that begins with a double quote
// (blanks before it aside) runs to the closing quote, separators and all, and loses its quotes;
// "" inside it is one quote. That is how spreadsheets and data tools write a text holding the
// delimiter ("fine, well sorted"). Otherwise, and for every line without a quote, it splits as
// platform::Fields does.
enum class Quotes { Literal, Group };

class TableFields {
public:
    void split(std::string_view line, std::string_view separators, Quotes quotes = Quotes::Group);
    [[nodiscard]] int count() const { return m_quoted ? static_cast<int>(m_spans.size()) : m_plain.count(); }
    // Field n (1-based); "" past the last field. Valid until the next split.
    [[nodiscard]] std::string_view field(int n) const;

private:
    void splitQuoted(std::string_view line, std::string_view separators);

    platform::Fields m_plain;
    bool m_quoted = false;
    std::string m_text;
    std::vector<std::pair<std::size_t, std::size_t>> m_spans;
};

// What fillGridRows writes for a sample that reads NaN or inf.
enum class MissingSamples { AsRead, AsNull };

// Empties the grid and gives it the header rows plus one row per table line and a label column
// plus `columns` channel columns; field j of table line i (both from 1) goes to row i + 3,
// column j. The lines are split with `separators`; the first `skip` lines are passed over. The
// grid is shaped once, so a table of many MB costs one allocation of its cells. `pacer` may be
// null (no yielding).
void fillGridRows(platform::Grid& grd, const RowBuffer& rows, std::string_view separators, int columns,
                  core::JobPacer* pacer, MissingSamples missing = MissingSamples::AsRead,
                  Quotes quotes = Quotes::Literal, int skip = 0);

// "inf" or "NaN" in any case, with an optional sign: a sample the writers cannot use.
[[nodiscard]] bool isMissingSample(std::string_view field);

} // namespace corvalet::manipulate::detail

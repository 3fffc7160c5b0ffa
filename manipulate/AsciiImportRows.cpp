#include "manipulate/AsciiImportRows.h"

#include "core/AppState.h"
#include "manipulate/ConversionGrid.h"
#include "platform/EventPump.h"
#include "platform/Text.h"

#include <algorithm>

namespace corvalet::manipulate::detail {

core::JobPacer importPacer(core::RunState& run, platform::EventPump& pump)
{
    core::JobPacer pacer(run, &pump, std::chrono::milliseconds(0));
    pacer.lookEvery(kLinesPerYield);
    return pacer;
}

void TableFields::split(std::string_view line, std::string_view separators, Quotes quotes)
{
    m_quoted = quotes == Quotes::Group && line.find('"') != std::string_view::npos;
    if (m_quoted)
        splitQuoted(line, separators);
    else
        m_plain.split(line, separators);
}

std::string_view TableFields::field(int n) const
{
    if (!m_quoted)
        return m_plain.field(n);
    if (n < 1 || n > count())
        return {};
    const auto [b, e] = m_spans[std::size_t(n - 1)];
    return std::string_view(m_text).substr(b, e - b);
}

// The rules of platform::Fields (a blank among the separators folds runs of blanks; every other
// separator ends a field), with a quoted field taken whole.
void TableFields::splitQuoted(std::string_view line, std::string_view separators)
{
    m_text.clear();
    m_spans.clear();
    const bool blankFolds = separators.find(' ') != std::string_view::npos;
    bool isSep[256] = {};
    for (char c : separators)
        isSep[static_cast<unsigned char>(c)] = true;
    const auto sep = [&](char c) { return isSep[static_cast<unsigned char>(c)]; };
    const std::size_t n = line.size();
    std::size_t i = 0;
    if (blankFolds)
        while (i < n && line[i] == ' ')
            ++i;
    if (i == n)
        return;
    while (true) {
        const std::size_t begin = m_text.size();
        std::size_t j = i;
        while (j < n && line[j] == ' ' && !sep(' '))
            ++j;
        if (j < n && line[j] == '"') {
            i = j + 1;
            while (i < n) {
                if (line[i] != '"') {
                    m_text.push_back(line[i++]);
                } else if (i + 1 < n && line[i + 1] == '"') {
                    m_text.push_back('"');
                    i += 2;
                } else {
                    ++i;
                    break;
                }
            }
        }
        while (i < n && !sep(line[i]))
            m_text.push_back(line[i++]);
        m_spans.emplace_back(begin, m_text.size());
        if (!blankFolds) {
            if (i >= n)
                return;
            if (++i == n) {
                m_spans.emplace_back(m_text.size(), m_text.size()); // a trailing separator ends an empty field
                return;
            }
            continue;
        }
        bool hard = false;
        while (i < n && sep(line[i])) {
            if (line[i] != ' ') {
                if (hard)
                    break;
                hard = true;
            }
            ++i;
        }
        if (i >= n) {
            if (hard)
                m_spans.emplace_back(m_text.size(), m_text.size());
            return;
        }
    }
}

void fillGridRows(platform::Grid& grd, const RowBuffer& rows, std::string_view separators, int columns,
                  core::JobPacer* pacer, MissingSamples missing, Quotes quotes, int skip)
{
    skip = std::clamp(skip, 0, rows.count());
    grd.clearAll();
    grd.setRows(1);
    grd.setCols(1);
    // Columns first: widening a one-row grid costs nothing, widening a tall one moves every cell.
    grd.setCols(columns + 1);
    grd.setRows(rows.count() - skip + 4);
    TableFields fields;
    int row = 4;
    rows.forEach([&](std::string_view line) {
        if (skip > 0) {
            --skip;
            return;
        }
        fields.split(line, separators, quotes);
        const int n = std::min(fields.count(), columns);
        for (int j = 1; j <= n; ++j) {
            const std::string_view value = fields.field(j);
            const bool null = missing == MissingSamples::AsNull && isMissingSample(value);
            grd.setText(row, j, std::string(null ? kGrdMissingSample : value));
        }
        ++row;
        if (pacer)
            pacer->pace();
    });
}

bool isMissingSample(std::string_view field)
{
    if (!field.empty() && (field.front() == '-' || field.front() == '+'))
        field.remove_prefix(1);
    return platform::equalsNoCase(field, "inf") || platform::equalsNoCase(field, "nan");
}

} // namespace corvalet::manipulate::detail

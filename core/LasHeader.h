#pragma once
// The header of a LAS file held in memory: every line up to and including the ~A title line,
// each ended by CR LF. The header queries of core run on it as on the file, so a job that asks
// many items of one file, or asks them again later (the editor's grids, the new file's header),
// reads its header once, and a pass over the data goes on from where the header ended.
#include "core/Result.h"
#include "core/Table.h"
#include "platform/LineReader.h"

#include <string>
#include <string_view>

namespace corvalet::core {

// True for the title line of the ~A section: "~A" (any case) after leading blanks.
[[nodiscard]] bool isDataTitle(std::string_view line);

struct LasHeader {
    std::string text;
    bool hasData = false; // the ~A title line was found

    // The lines of the header, for the readers that take a reader already open; the reader reads
    // this header's text, which must outlive it unchanged.
    [[nodiscard]] platform::LineReader lines() const { return platform::LineReader(text); }

    // getHeaderItem: the value of the first item in section V, W, P, O or C ("" every section);
    // " " when the data come first; the unit is set only when the item is found.
    [[nodiscard]] std::string item(std::string_view mnemonic, std::string_view section, std::string& unit) const;
    [[nodiscard]] std::string item(std::string_view mnemonic, std::string_view section) const;
    // getHeaderValue: the same over every section, with the LAS 1.2 rule.
    [[nodiscard]] std::string value(std::string_view mnemonic, std::string& unit) const;
    // readCurveSection of the ~C section: the number of rows (0, table unchanged, without one).
    int curveSection(TextTable& table) const;
    // getSectionText: the body of section "~" + letter.
    [[nodiscard]] std::string sectionText(char letter) const;
};

// Reads the lines of `in` from its start up to and including the ~A title line (or to the end of
// the file). An item of ~V, ~W or ~P without its colon is held as the item it is, with its
// description when the next line holds only that (": COMPANY"); that line then stays empty, so
// that each line keeps its number. False on a read error.
bool readLasHeader(platform::LineReader& in, LasHeader& header);
// Opens the file and reads its header only.
[[nodiscard]] Result readLasHeader(const std::string& path, LasHeader& header);

} // namespace corvalet::core

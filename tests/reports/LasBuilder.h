#pragma once
// Small LAS files for the listing and analysis tests, built line by line in the test itself.
#include "core/TestFiles.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvalet::reports::test {

using core::test::readFile;
using core::test::ScratchDir;
using core::test::writeFile;

struct LasShape {
    std::string wrap = "NO";
    std::string depthUnit = "F"; // of STRT, STOP, STEP and DEPT
    std::string strt = "1000.0";
    std::string stop = "1010.0";
    std::string step = "0.5";
    std::optional<std::string> null = std::string("-999.25");
    std::string well = "TEST WELL 1";
    std::vector<std::pair<std::string, std::string>> curves{{"GR", "GAPI"}}; // after DEPT
    std::vector<std::string> parameters;                                     // whole ~P lines
    std::vector<std::string> tops;                                           // "depth|name" lines
    std::vector<std::string> data;                                           // ~A lines
    std::string lineEnd = "\r\n";
};

inline std::string buildLas(const LasShape& s)
{
    std::vector<std::string> lines;
    lines.push_back("~VERSION INFORMATION");
    lines.push_back(" VERS.                 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0");
    lines.push_back(" WRAP.                 " + s.wrap + " : LINES PER DEPTH STEP");
    lines.push_back("~WELL INFORMATION");
    lines.push_back(" STRT." + s.depthUnit + "          " + s.strt + "      : START DEPTH");
    lines.push_back(" STOP." + s.depthUnit + "          " + s.stop + "      : STOP DEPTH");
    lines.push_back(" STEP." + s.depthUnit + "          " + s.step + "      : STEP");
    if (s.null)
        lines.push_back(" NULL.            " + *s.null + "      : NULL VALUE");
    lines.push_back(" WELL.            " + s.well + "      : WELL");
    lines.push_back("~CURVE INFORMATION");
    lines.push_back(" DEPT." + s.depthUnit + "                     : DEPTH");
    for (const auto& [mnem, unit] : s.curves)
        lines.push_back(" " + mnem + " ." + unit + "                     : " + mnem);
    if (!s.parameters.empty()) {
        lines.push_back("~PARAMETER INFORMATION");
        for (const auto& p : s.parameters)
            lines.push_back(p);
    }
    if (!s.tops.empty()) {
        lines.push_back("[TOPS]");
        for (const auto& t : s.tops)
            lines.push_back(t);
    }
    lines.push_back("~A  DEPTH");
    for (const auto& d : s.data)
        lines.push_back(d);
    std::string out;
    for (const auto& l : lines)
        out += l + s.lineEnd;
    return out;
}

inline std::string fixedText(double v, int decimals = 4)
{
    char buf[48];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    (void)ec;
    return std::string(buf, p);
}

// Data lines from `first` to `last` (inclusive) by `step`; each value comes from its curve's
// function of the depth, written right-aligned in 11 characters.
inline std::vector<std::string> dataRows(double first, double last, double step,
                                         const std::vector<std::function<double(double)>>& curves)
{
    std::vector<std::string> rows;
    const int n = static_cast<int>(std::lround((last - first) / step));
    for (int i = 0; i <= n; ++i) {
        const double depth = first + i * step;
        std::string line = fixedText(depth, 4);
        line.insert(0, 10 - std::min<std::size_t>(10, line.size()), ' ');
        for (const auto& f : curves) {
            std::string v = fixedText(f(depth), 4);
            line += std::string(11 - std::min<std::size_t>(11, v.size()), ' ') + v;
        }
        rows.push_back(line);
    }
    return rows;
}

} // namespace corvalet::reports::test

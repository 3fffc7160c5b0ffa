#pragma once
// Generated LAS files for round-trip tests, and a reader of the files the program writes that
// shares nothing with the program's own readers. A generated file knows the samples it holds, so a
// test can rewrite it through the program and look for every sample at its depth in the new file.
//
// randomLas draws one file from a seeded generator: the index (a depth in F, M or .1IN, the
// .1IN one with its ~W range given in feet as LIS conversions write it; or a time in S or MS),
// the version, the step (plain decimals, 1/12 ft written 0.0833333, a step with float noise),
// curves whose values run from 1e-6 to 1e9, negative ones and NULLs, each written with its own
// decimals and now and then in an exponent form (Fortran's "D" too) or as an underflow. A test
// that wants another oddity sets the fields of the result before it takes its text.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::test {

struct GeneratedCurve {
    std::string mnemonic;
    std::string unit;
    std::vector<double> values;     // nullValue where missing
    std::vector<std::string> texts; // as written in ~A
};

struct GeneratedLas {
    std::string version = "2.0";
    std::string indexMnemonic = "DEPT";
    std::string indexUnit = "F"; // the ~C unit of the index, which its values are in
    std::string rangeUnit = "F"; // the unit of the ~W range
    double rangeFactor = 1;      // a ~W range value times it is in the index unit
    bool lengthIndex = true;
    std::string stepText; // ~W STEP as written (in the range unit)
    std::string wellName = "GENERATED WELL";
    std::string nullText = "-999.25";
    double nullValue = -999.25;
    std::vector<double> depths; // the index values, in the index unit
    std::vector<std::string> depthTexts;
    std::vector<GeneratedCurve> curves;

    [[nodiscard]] std::string text() const
    {
        std::string t = "~Version Information\r\n";
        t += " VERS.   " + version + " : CWLS LOG ASCII STANDARD - VERSION " + version + "\r\n";
        t += " WRAP.   NO : One line per depth step\r\n";
        t += "~Well Information\r\n";
        const auto range = [&](const char* mnem, const std::string& value, const char* what) {
            t += " " + std::string(mnem) + "." + rangeUnit + "   " + value + " : " + what + "\r\n";
        };
        range("STRT", number(depths.front() / rangeFactor), "START");
        range("STOP", number(depths.back() / rangeFactor), "STOP");
        range("STEP", stepText, "STEP");
        t += " NULL.   " + nullText + " : NULL VALUE\r\n";
        t += " WELL.   " + wellName + " : WELL\r\n";
        t += "~Curve Information\r\n";
        t += " " + indexMnemonic + "." + indexUnit + "   : INDEX\r\n";
        for (const GeneratedCurve& c : curves)
            t += " " + c.mnemonic + "." + c.unit + "   : " + c.mnemonic + " CURVE\r\n";
        t += "~A\r\n";
        for (std::size_t r = 0; r < depths.size(); ++r) {
            t += depthTexts[r];
            for (const GeneratedCurve& c : curves)
                t += " " + c.texts[r];
            t += "\r\n";
        }
        return t;
    }

    static std::string number(double value)
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", value);
        return buf;
    }
};

// What a LAS file holds, read with plain string functions: its ~C curves, its ~V and ~W items
// (value between the first dot-and-unit and the colon) and its ~A rows.
struct ReadBackLas {
    std::vector<std::string> mnemonics;
    std::vector<std::string> units;
    std::vector<std::vector<double>> rows;
    std::vector<std::pair<std::string, std::string>> versionItems;
    std::vector<std::pair<std::string, std::string>> wellItems; // mnemonic, value
    std::vector<std::pair<std::string, std::string>> wellUnits;
    int decimals = -1; // of the first value of ~A

    [[nodiscard]] std::string item(const std::vector<std::pair<std::string, std::string>>& items,
                                   std::string_view mnemonic) const
    {
        for (const auto& [m, v] : items)
            if (m == mnemonic)
                return v;
        return "<none>";
    }
};

inline std::string trimmedText(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

inline ReadBackLas readBackLas(const std::string& text)
{
    ReadBackLas out;
    char section = ' ';
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t end = text.find('\n', p);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmedText(std::string_view(text).substr(p, end - p));
        p = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '~') {
            section = line.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(line[1]))) : ' ';
            continue;
        }
        if (section == 'A') {
            if (out.decimals < 0) {
                const std::size_t point = line.find('.');
                const std::size_t blank = line.find(' ', point);
                out.decimals = point == std::string::npos
                                   ? 0
                                   : static_cast<int>((blank == std::string::npos ? line.size() : blank) - point - 1);
            }
            std::vector<double> row;
            const char* q = line.c_str();
            char* next = nullptr;
            for (double v = std::strtod(q, &next); next != q; v = std::strtod(q, &next)) {
                row.push_back(v);
                q = next;
            }
            out.rows.push_back(std::move(row));
            continue;
        }
        const std::size_t dot = line.find('.');
        const std::size_t colon = line.rfind(':');
        if (dot == std::string::npos || colon == std::string::npos || colon < dot)
            continue;
        const std::string mnemonic = trimmedText(std::string_view(line).substr(0, dot));
        const std::size_t blank = line.find(' ', dot);
        const std::size_t unitEnd = blank == std::string::npos || blank > colon ? colon : blank;
        const std::string unit = trimmedText(std::string_view(line).substr(dot + 1, unitEnd - dot - 1));
        const std::string value = trimmedText(std::string_view(line).substr(unitEnd, colon - unitEnd));
        if (section == 'C') {
            out.mnemonics.push_back(mnemonic);
            out.units.push_back(unit);
        } else if (section == 'V') {
            out.versionItems.emplace_back(mnemonic, value);
        } else if (section == 'W') {
            out.wellItems.emplace_back(mnemonic, value);
            out.wellUnits.emplace_back(mnemonic, unit);
        }
    }
    return out;
}

struct GeneratorOptions {
    int maxRows = 60;
    int maxCurves = 5;
};

// A value of a random width, written with `decimals` decimals (or in an exponent form now and
// then): the text, and the number it stands for.
inline void randomValue(std::mt19937& rng, int decimals, double& value, std::string& text)
{
    std::uniform_real_distribution<double> unit(0, 1);
    // Magnitudes from 1e-6 to 1e9, half of them negative.
    value = std::pow(10.0, -6 + 15 * unit(rng)) * (unit(rng) < 0.5 ? -1 : 1);
    const double form = unit(rng);
    char buf[64];
    if (form < 0.06) {
        // An exponent form, Fortran's "D" as often as C's "E".
        std::snprintf(buf, sizeof buf, "%.6E", value);
        text = buf;
        if (form < 0.03)
            text[text.find('E')] = 'D';
        value = std::strtod(buf, nullptr);
        return;
    }
    if (form < 0.08) {
        // Too small for a double: zero to every reader that computes with it.
        text = "1.5E-400";
        value = 0;
        return;
    }
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    text = buf;
    value = std::strtod(buf, nullptr);
}

inline GeneratedLas randomLas(std::mt19937& rng, const GeneratorOptions& options = {})
{
    std::uniform_real_distribution<double> unit(0, 1);
    const auto pick = [&](int n) { return static_cast<int>(unit(rng) * n) % n; };
    GeneratedLas las;
    static const char* const versions[] = {"1.2", "2.0", "2.1", "3.0"};
    las.version = versions[pick(4)];

    struct IndexKind {
        const char* mnemonic;
        const char* unit;
        const char* rangeUnit;
        double rangeFactor;
        bool length;
    };
    static const IndexKind kinds[] = {
        {"DEPT", "F", "F", 1, true},  {"DEPTH", "M", "M", 1, true},   {"DEPT", ".1IN", "F", 120, true},
        {"ETIM", "S", "S", 1, false}, {"TIME", "MS", "MS", 1, false},
    };
    const IndexKind& kind = kinds[pick(5)];
    las.indexMnemonic = kind.mnemonic;
    las.indexUnit = kind.unit;
    las.rangeUnit = kind.rangeUnit;
    las.rangeFactor = kind.rangeFactor;
    las.lengthIndex = kind.length;

    // The step as written in the range unit, the step of the data in the index unit, and the
    // decimals the data's index is written with.
    struct Step {
        const char* text;
        double step;
        int decimals;
    };
    static const Step steps[] = {
        {"0.5", 0.5, 1}, {"0.1", 0.1, 1},       {"0.125", 0.125, 3},        {"0.25", 0.25, 2},
        {"1", 1, 0},     {"0.0254", 0.0254, 4}, {"0.0833333", 1.0 / 12, 4}, {"0.15240000188350677", 0.1524, 4},
    };
    const Step& step = steps[pick(8)];
    las.stepText = step.text;
    const double dataStep = step.step * las.rangeFactor;
    const int depthDecimals = las.rangeFactor == 1 ? step.decimals : 3;
    const double start = std::round((100 + unit(rng) * 3000) * las.rangeFactor);
    const int rows = 5 + pick(options.maxRows - 4);
    char buf[64];
    for (int r = 0; r < rows; ++r) {
        std::snprintf(buf, sizeof buf, "%.*f", depthDecimals, start + r * dataStep);
        las.depthTexts.emplace_back(buf);
        las.depths.push_back(std::strtod(buf, nullptr));
    }

    static const char* const names[] = {"GR", "RT", "PRES", "TENS", "RHOB", "DT", "SP", "CALI"};
    static const char* const units[] = {"GAPI", "OHMM", "KPA", "LBF", "G/C3", "US/F", "MV", "IN"};
    const int curves = 1 + pick(options.maxCurves);
    for (int c = 0; c < curves; ++c) {
        GeneratedCurve curve;
        const int n = pick(8);
        curve.mnemonic = names[n];
        curve.unit = units[n];
        const int decimals = pick(6);
        for (int r = 0; r < rows; ++r) {
            double v = 0;
            std::string t;
            if (unit(rng) < 0.1) {
                v = las.nullValue;
                t = las.nullText;
            } else {
                do
                    randomValue(rng, decimals, v, t);
                while (v == las.nullValue);
            }
            curve.values.push_back(v);
            curve.texts.push_back(t);
        }
        las.curves.push_back(std::move(curve));
    }
    // Now and then the curve that a depth-indexed file names DEPT beside an index of another name.
    if (las.lengthIndex && las.indexMnemonic != "DEPT" && unit(rng) < 0.5)
        las.curves.front().mnemonic = "DEPT";
    return las;
}

} // namespace corvalet::test

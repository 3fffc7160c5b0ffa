#include "checker/LasChecker.h"
#include "platform/LineReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace corvalet::checker;
namespace fs = std::filesystem;

namespace {

std::string fixture(const std::string& name)
{
    return std::string(CORVALET_FIXTURES) + "/checker/" + name;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string describe(const CheckReport& r)
{
    std::string out = r.usable ? "" : "unusable: " + r.unusable + "\n";
    for (const Problem& p : r.problems)
        out += std::string(p.severity == Severity::Error ? "Error" : "Failed") + " line " + std::to_string(p.line) +
               ": " + p.text + "\n";
    return out;
}

CheckOptions withCountry(Country country, bool wrap = true)
{
    CheckOptions o;
    o.country = country;
    o.wrapChecks = wrap;
    return o;
}

class Scratch {
public:
    Scratch()
    {
        static int counter = 0;
        m_dir = fs::temp_directory_path() /
                ("corvalet-checker-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~Scratch() { fs::remove_all(m_dir); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    [[nodiscard]] std::string path(const std::string& name) const { return (m_dir / name).string(); }
    [[nodiscard]] std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    fs::path m_dir;
};

// The peak resident memory of the process so far, in kB.
long peakKilobytes()
{
    rusage usage{};
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

} // namespace

// Every fixture holds one defect; the checker finds it at its line, with its grade, and finds
// nothing else (a second line is named where one defect breaks two rules).
TEST(LasChecker, FindsTheDefectOfEveryMalformedFixture)
{
    struct Case {
        const char* file;
        Severity severity;
        std::int64_t line;
        const char* fragment;
        std::size_t problems;
    };
    const Severity E = Severity::Error;
    const Severity F = Severity::Failed;
    const Case cases[] = {
        // characters and line ends
        {"lf-line-end.las", F, 13, "bare LF", 1},
        {"cr-line-end.las", F, 20, "bare CR", 1},
        {"end-of-file-marker.las", F, 31, "Ctrl-Z", 1},
        {"control-character.las", E, 11, "control character (code 7)", 1},
        {"control-beside-text.las", E, 29, "a control character (code 1) in the data", 2},
        {"non-ascii.las", F, 25, "outside ASCII", 1},
        {"tab.las", F, 29, "TAB", 1},
        // sections
        {"no-version-section.las", E, 1, "no ~V section", 1},
        {"text-before-version.las", E, 1, "text before the first section", 1},
        {"section-after-ascii.las", E, 30, "~O follows ~A", 1},
        {"section-after-data.las", E, 32,
         "~Tops follows ~A; ~A must be the last section, and the 2 lines of ~Tops (to line 35) are no data", 1},
        {"second-parameter-section.las", E, 24, "a second ~P section", 1},
        {"no-curve-section.las", E, 22, "no ~C section", 1},
        {"no-ascii-section.las", E, 25, "no ~A section", 1},
        {"no-data.las", E, 26, "~A holds no data", 1},
        {"unknown-section-12.las", F, 24, "an unknown section ~XTRA; LAS 1.2 knows only ~V, ~W, ~C, ~P, ~O and ~A", 1},
        {"not-an-item.las", E, 24, "not an item line", 1},
        // ~V
        {"no-vers.las", E, 1, "no VERS item", 1},
        {"bad-vers.las", E, 2, "VERS is \"3.0\"", 1},
        {"no-wrap.las", E, 1, "no WRAP item", 1},
        {"bad-wrap.las", E, 3, "WRAP is \"ONE\"", 1},
        // ~W range items
        {"no-strt.las", E, 4, "no STRT item", 1},
        {"no-stop.las", E, 4, "no STOP item", 1},
        {"no-step.las", E, 4, "no STEP item", 1},
        {"no-null.las", E, 4, "no NULL item", 1},
        {"step-not-number.las", E, 8, "STEP is \"QUARTER\", not a number", 1},
        {"null-not-number.las", E, 9, "NULL is \"NONE\", not a number", 1},
        {"second-strt.las", E, 7, "a second STRT item", 1},
        {"step-sign.las", E, 8, "leads away from STOP", 2},
        // well items
        {"no-srvc.las", F, 4, "no SRVC item", 1},
        // index curve
        {"index-not-first.las", E, 19, "the first curve is GR", 1},
        {"index-unit.las", E, 19, "the index curve DEPT is in FT, STRT, STOP and STEP in M", 1},
        {"strt-unit.las", E, 6, "STRT is in FT", 1},
        {"strt-no-unit.las", F, 6, "STRT has no unit", 1},
        {"depth-index-unit.las", F, 19, "the depth index DEPT is in \"METER\"; a depth index is in M, F or FT", 1},
        // ~A against ~C and ~W
        {"value-count.las", E, 29, "the row holds 2 values; ~C lists 3 curves", 1},
        {"not-a-number.las", E, 30, "\"2563,4443\" is not a number", 1},
        {"exponent.las", F, 28, "\"6.55307E+01\" is written with an exponent; LAS data are plain decimal numbers", 1},
        {"blank-in-data.las", E, 29, "blank line inside ~A", 1},
        {"blank-after-data.las", F, 32, "blank line after the last data row", 1},
        {"strt-mismatch.las", E, 6, "STRT 999.7500 does not match the first depth, 1000.0000", 1},
        {"stop-mismatch.las", E, 7, "STOP 1001.2500 does not match the last depth, 1001.0000", 1},
        {"step-gap.las", E, 29, "lies 0.5000 after the one before; STEP is 0.2500", 1},
        {"step-header.las", E, 8, "STEP 0.5000 does not match the step of the data, 0.2500", 1},
        // wrapped files
        {"wrapped-short-step.las", E, 30, "the depth step holds 7 values; ~C lists 8 curves", 1},
        {"wrapped-depth-not-alone.las", E, 30, "does not stand alone", 1},
        {"wrapped-long-line.las", E, 34, "85 characters", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CheckReport r = checkLasFile(fixture(c.file), withCountry(Country::Canada));
        ASSERT_TRUE(r.usable) << r.unusable;
        bool found = false;
        for (const Problem& p : r.problems)
            found =
                found || (p.line == c.line && p.severity == c.severity && p.text.find(c.fragment) != std::string::npos);
        EXPECT_TRUE(found) << describe(r);
        EXPECT_EQ(r.problems.size(), c.problems) << describe(r);
    }
}

TEST(LasChecker, ExampleWellsAndCleanFixturesPass)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(std::string(CORVALET_SOURCE_DIR) + "/examples"))
        if (entry.path().extension() == ".las")
            files.push_back(entry.path().string());
    ASSERT_GE(files.size(), 3u);
    // Sound by the LAS 2.0 text: a last line without a line end, sections of the file's own
    // between ~V and ~A, a time index in seconds (as the program writes one, named DEPT).
    for (const char* name : {"clean.las", "wrapped-clean.las", "no-last-line-end.las", "unknown-section.las",
                             "user-sections.las", "time-index.las"})
        files.push_back(fixture(name));
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        // Every example carries the Canadian items.
        for (bool wrap : {false, true}) {
            const CheckReport r = checkLasFile(f, withCountry(Country::Canada, wrap));
            EXPECT_TRUE(r.clean()) << describe(r);
            EXPECT_GT(r.steps, 0);
        }
    }
}

// The example wells against the country rules (/U for every country setting but "Canada", /C for
// "Canada"), as the README states them: two carry the province and the state and county items and
// pass either way; hillcrest-2-9.las is the Canadian well that needs the setting "Canada".
TEST(LasChecker, EachExampleWellFitsTheCountrySettingsTheReadmeNames)
{
    const struct {
        const char* file;
        Country country;
        std::vector<std::string> missing;
    } cases[] = {
        {"redwater-6-14.las", Country::UnitedStates, {}},
        {"redwater-6-14.las", Country::Canada, {}},
        {"bonnie-11-30-wrapped.las", Country::UnitedStates, {}},
        {"bonnie-11-30-wrapped.las", Country::Canada, {}},
        {"hillcrest-2-9.las", Country::UnitedStates, {"~W has no STAT item (state)", "~W has no CNTY item (county)"}},
        {"hillcrest-2-9.las", Country::Canada, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.country == Country::Canada ? " /C" : " /U"));
        const CheckReport r =
            checkLasFile(std::string(CORVALET_SOURCE_DIR) + "/examples/" + c.file, withCountry(c.country));
        std::vector<std::string> problems;
        for (const Problem& p : r.problems)
            problems.push_back(p.text);
        EXPECT_EQ(problems, c.missing) << describe(r);
    }
}

// Every golden file of the program's writers is a LAS file the checker passes clean, wrap checks
// included, with the location items of the country its header was written for.
TEST(LasChecker, TheWritersGoldenFilesPass)
{
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(std::string(CORVALET_FIXTURES) + "/golden")) {
        if (entry.path().extension() != ".las")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = readFile(entry.path().string());
        Country country = Country::None;
        if (bytes.find("\r\n PROV .") != std::string::npos || bytes.find("\r\n PROV.") != std::string::npos)
            country = Country::Canada;
        else if (bytes.find("\r\n STAT .") != std::string::npos)
            country = Country::UnitedStates;
        const CheckReport r = checkLasFile(entry.path().string(), withCountry(country));
        EXPECT_TRUE(r.clean()) << describe(r);
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

TEST(LasChecker, CountryItems)
{
    struct Case {
        const char* file;
        Country country;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"clean.las", Country::None, {}},
        {"clean.las", Country::Canada, {}},
        {"clean.las", Country::UnitedStates, {"STAT", "CNTY"}},
        {"no-prov.las", Country::None, {}},
        {"no-prov.las", Country::Canada, {"PROV"}},
        {"us-well.las", Country::UnitedStates, {}}, // API stands in for UWI
        {"us-well.las", Country::None, {"UWI"}},    // but not without /U
        {"us-well.las", Country::Canada, {"PROV", "UWI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " country " + std::to_string(static_cast<int>(c.country)));
        const CheckReport r = checkLasFile(fixture(c.file), withCountry(c.country));
        std::vector<std::string> missing;
        for (const Problem& p : r.problems) {
            EXPECT_EQ(p.severity, Severity::Failed);
            EXPECT_EQ(p.line, 4);
            const auto at = p.text.find("has no ");
            ASSERT_NE(at, std::string::npos) << p.text;
            missing.push_back(p.text.substr(at + 7, p.text.find(' ', at + 7) - at - 7));
        }
        EXPECT_EQ(missing, c.missing) << describe(r);
    }
}

// Each common well item is required whatever the country.
TEST(LasChecker, EveryCommonWellItemIsRequired)
{
    const std::string clean = readFile(fixture("clean.las"));
    for (const char* mnem : {"COMP", "WELL", "FLD ", "LOC ", "SRVC", "DATE", "UWI "}) {
        SCOPED_TRACE(mnem);
        const std::size_t at = clean.find(std::string(" ") + mnem + ".");
        ASSERT_NE(at, std::string::npos);
        std::string bytes = clean;
        bytes.erase(at, bytes.find("\r\n", at) + 2 - at);
        const CheckReport r = checkLasBuffer(bytes, {});
        ASSERT_EQ(r.problems.size(), 1u) << describe(r);
        EXPECT_EQ(r.problems[0].severity, Severity::Failed);
        EXPECT_EQ(r.problems[0].line, 4);
        EXPECT_NE(r.problems[0].text.find(std::string("no ") + std::string(mnem).substr(0, 4).c_str()),
                  std::string::npos);
    }
}

TEST(LasChecker, WrapLayoutIsCheckedOnlyWithTheWrapChecks)
{
    for (const char* f : {"wrapped-depth-not-alone.las", "wrapped-long-line.las"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(checkLasFile(fixture(f), withCountry(Country::Canada, false)).clean());
        EXPECT_FALSE(checkLasFile(fixture(f), withCountry(Country::Canada, true)).clean());
    }
    // A short step is wrong with or without them: the values no longer fit the curves.
    EXPECT_FALSE(checkLasFile(fixture("wrapped-short-step.las"), withCountry(Country::Canada, false)).clean());
}

TEST(LasChecker, BufferAndFileGiveTheSameReport)
{
    for (const char* f : {"clean.las", "cr-line-end.las", "value-count.las", "wrapped-short-step.las"}) {
        SCOPED_TRACE(f);
        const CheckReport a = checkLasFile(fixture(f), {});
        const CheckReport b = checkLasBuffer(readFile(fixture(f)), {});
        EXPECT_EQ(describe(a), describe(b));
        EXPECT_EQ(a.lines, b.lines);
        EXPECT_EQ(a.steps, b.steps);
    }
}

TEST(LasChecker, UnusableInputIsToldApartFromProblems)
{
    Scratch dir;
    struct Case {
        std::string path;
        const char* fragment;
    };
    const Case cases[] = {
        {dir.write("empty.las", ""), "empty"},
        {dir.write("binary.las", std::string("~V\0\1\2\3", 6)), "NUL"},
        {dir.write("text.las", "just some text\r\nand more\r\n"), "no LAS file"},
        {"/nonexistent/folder/well.las", "cannot be opened"},
        {dir.write("utf16.las", std::string("\xFF\xFE~\0V\0\r\0\n\0", 10)),
         "UTF-16 text (it begins with the byte-order mark FF FE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const CheckReport r = checkLasFile(c.path, {});
        EXPECT_FALSE(r.usable);
        EXPECT_NE(r.unusable.find(c.fragment), std::string::npos) << r.unusable;
        EXPECT_TRUE(r.problems.empty());
    }
}

// A defect on every row of a large file is listed for the first rows and then counted, so a
// result stays readable and the summary still counts every row.
TEST(LasChecker, RepeatedDefectsAreListedThenCounted)
{
    std::string bytes =
        "~V\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~W\r\n STRT.M 1.0 :\r\n STOP.M 1000.0 :\r\n"
        " STEP.M 1.0 :\r\n NULL. -999.25 :\r\n COMP. A : \r\n WELL. B :\r\n FLD. C :\r\n LOC. D :\r\n"
        " SRVC. E :\r\n DATE. F :\r\n UWI. G :\r\n~C\r\n DEPT.M :\r\n GR.GAPI :\r\n RHOB.K/M3 :\r\n~A\r\n";
    for (int i = 1; i <= 1000; ++i)
        bytes += std::to_string(i) + ".0 5\n"; // one value short, and a bare LF, on every row
    const CheckReport r = checkLasBuffer(bytes, {});
    std::size_t countLines = 0;
    std::size_t lfLines = 0;
    for (const Problem& p : r.problems) {
        countLines += p.text.find("values; ~C lists") != std::string::npos;
        lfLines += p.text.find("bare LF") != std::string::npos;
    }
    EXPECT_EQ(countLines, 20u);
    EXPECT_EQ(lfLines, 2u); // the first, and the count of the rest
    EXPECT_EQ(r.errors(), 1000);
    EXPECT_EQ(r.failures(), 1000);
    EXPECT_LT(r.problems.size(), 30u);
    const Problem& more = *std::find_if(r.problems.begin(), r.problems.end(), [](const Problem& p) {
        return p.text.find("more depth steps whose value count") != std::string::npos;
    });
    EXPECT_EQ(more.line, 21 + 20); // the first row not listed
    EXPECT_EQ(more.count, 980);
}

// Lines that run across the checker's block boundary, a CR LF split between two blocks included,
// are read as one line each.
TEST(LasChecker, LinesAcrossBlockBoundaries)
{
    std::string bytes = "~V\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~W\r\n STRT.M 0 :\r\n STOP.M ####### :\r\n STEP.M 1 :\r\n"
                        " NULL. -999.25 :\r\n COMP. A :\r\n WELL. B :\r\n FLD. C :\r\n LOC. D :\r\n SRVC. E :\r\n"
                        " DATE. F :\r\n UWI. G :\r\n~C\r\n DEPT.M :\r\n GR.GAPI :\r\n~A\r\n";
    const std::size_t boundary = 8u << 20; // the checker's block size
    int depth = 0;
    for (; bytes.size() < boundary - 64; ++depth)
        bytes += std::to_string(depth) + std::string(static_cast<std::size_t>(1 + depth % 7), ' ') + "1.5\r\n";
    // A row whose CR is the last byte of the first block and whose LF begins the second.
    const std::string d = std::to_string(depth++);
    bytes += d + std::string(boundary - 1 - bytes.size() - d.size() - 3, ' ') + "2.5\r\n";
    ASSERT_EQ(bytes[boundary - 1], '\r');
    ASSERT_EQ(bytes[boundary], '\n');
    for (int i = 0; i < 1000; ++i)
        bytes += std::to_string(depth++) + " 3.5\r\n";
    std::string stop = std::to_string(depth - 1);
    stop.resize(7, ' ');
    bytes.replace(bytes.find("#######"), 7, stop);

    Scratch dir;
    const CheckReport r = checkLasFile(dir.write("big.las", bytes), {});
    EXPECT_TRUE(r.clean()) << describe(r);
    EXPECT_EQ(r.steps, depth);
    EXPECT_EQ(describe(r), describe(checkLasBuffer(bytes, {})));
}

TEST(LasChecker, StepsAgreeToThePrecisionWritten)
{
    // The range items are in FT and the index curve in F: the same unit.
    const auto file = [](const std::string& step, const std::string& rows, const std::string& stop) {
        return "~V\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~W\r\n STRT.FT 100 :\r\n STOP.FT " + stop + " :\r\n STEP.FT " +
               step +
               " :\r\n NULL. -999.25 :\r\n COMP. A :\r\n WELL. B :\r\n FLD. C :\r\n LOC. D :\r\n SRVC. E :\r\n"
               " DATE. F :\r\n UWI. G :\r\n~C\r\n DEPT.F :\r\n~A\r\n" +
               rows;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool clean;
    };
    const Case cases[] = {
        {"exact", file("0.5", "100.0\r\n100.5\r\n101.0\r\n", "101"), true},
        {"more decimals in the depths", file("0.5", "100.0000\r\n100.5000\r\n101.0000\r\n", "101"), true},
        // depths written coarser than the step agree with it to their last digit
        {"coarse depths", file("0.25", "100.0\r\n100.3\r\n100.5\r\n100.8\r\n101.0\r\n", "101.0"), true},
        {"eighths to two decimals", file("0.125", "100.00\r\n100.13\r\n100.25\r\n100.38\r\n", "100.38"), true},
        // a STEP that the depths can hold exactly must be met exactly
        {"one step off", file("0.5", "100.0\r\n100.5\r\n101.1\r\n", "101.1"), false},
        {"a rounded STEP is taken as written", file("0.3333", "100.0000\r\n100.3333\r\n100.6667\r\n", "100.6667"),
         false},
        // STEP 0 marks an irregular step: no step is judged
        {"irregular", file("0", "100.0\r\n100.5\r\n102.0\r\n", "102.0"), true},
        // STOP 99.000 agrees with the last depth 99.0
        {"decreasing", file("-0.5", "100.0\r\n99.5\r\n99.0\r\n", "99.000"), true},
        {"stop off at its precision", file("0.5", "100.0\r\n100.5\r\n101.0\r\n", "101.1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckReport r = checkLasBuffer(c.bytes, {});
        EXPECT_EQ(r.clean(), c.clean) << describe(r);
    }
}

TEST(LasChecker, Las12WellItemsAndAllLineEndKindsAreRead)
{
    // LAS 1.2 ~W items keep their value after the ":"; a bare-CR file is read line by line.
    std::string bytes = readFile(std::string(CORVALET_SOURCE_DIR) + "/examples/hillcrest-2-9.las");
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == std::string("\n") ? "LF" : end == std::string("\r") ? "CR" : "CR LF");
        std::string converted;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                converted += end;
                ++i;
            } else {
                converted += bytes[i];
            }
        }
        const CheckReport r = checkLasBuffer(converted, withCountry(Country::Canada));
        EXPECT_EQ(r.lines, 329);
        EXPECT_EQ(r.steps, 300);
        EXPECT_EQ(r.errors(), 0) << describe(r);
        EXPECT_EQ(r.failures(), std::string(end) == "\r\n" ? 0 : 329);
        EXPECT_EQ(r.repairs.lineEnds, std::string(end) != "\r\n");
    }
}

TEST(LasChecker, RepairPlanHoldsOnlySafeChanges)
{
    const CheckReport strt = checkLasFile(fixture("strt-mismatch.las"), {});
    ASSERT_EQ(strt.repairs.values.size(), 1u);
    EXPECT_EQ(strt.repairs.values[0].line, 6);
    EXPECT_EQ(strt.repairs.values[0].mnemonic, "STRT");
    EXPECT_EQ(strt.repairs.values[0].value, "1000.0000");

    const CheckReport blank = checkLasFile(fixture("blank-in-data.las"), {});
    EXPECT_EQ(blank.repairs.dropLines, std::vector<std::int64_t>{29});

    // A value short, a missing item, a bad value: nothing that a repair may decide.
    for (const char* f : {"value-count.las", "no-srvc.las", "not-a-number.las", "step-gap.las", "bad-wrap.las"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(checkLasFile(fixture(f), {}).repairs.empty());
    }
}

TEST(LasChecker, ReplaceItemValueKeepsTheLayout)
{
    struct Case {
        const char* line;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {" STRT.M        999.7500                   : START DEPTH", "1000.0000",
         " STRT.M        1000.0000                  : START DEPTH"},
        {" STOP.M        1001.2500   : STOP", "1.0", " STOP.M        1.0         : STOP"},
        {" STRT.FT      3200.0000:", "3200.5000", " STRT.FT      3200.5000:"},
        {" STRT.FT      3200.0:", "3200.5000", " STRT.FT      3200.5000:"},
        {" STEP.M  x :", "0.2500", " STEP.M  0.2500 :"},
        {" STEP.M : STEP", "0.25", " STEP.M 0.25 : STEP"},
        {" STEP. 0.1 : STEP", "0.125", " STEP. 0.125 : STEP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(replaceItemValue(c.line, c.value), c.expected);
    }
}

// The values of a file whose DLM is TAB are separated by TABs: blanks in their place would join
// them, so the TABs of such a file are listed but never repaired.
TEST(LasChecker, TheTabsOfAFileThatDeclaresThemItsDelimiterAreNoRepair)
{
    std::string text = readFile(fixture("clean.las"));
    text.insert(text.find("~WELL"), " DLM .                 TAB : DELIMITING CHARACTER\r\n");
    const std::string data = "~A  DEPTH     GR        RHOB\r\n";
    text = text.substr(0, text.find(data) + data.size()) + "1000.0000\t61.0902\t2527.7852\r\n" +
           "1000.2500\t65.5307\t2538.0258\r\n1000.5000\t52.3603\t-999.2500\r\n" +
           "1000.7500\t65.1581\t2563.4443\r\n1001.0000\t67.9564\t2525.4156\r\n";
    const CheckReport r = checkLasBuffer(text, withCountry(Country::Canada));
    EXPECT_EQ(r.errors(), 0) << describe(r);
    ASSERT_EQ(r.problems.size(), 1u) << describe(r);
    EXPECT_NE(r.problems[0].text.find("DLM \"TAB\""), std::string::npos);
    EXPECT_FALSE(r.repairs.tabs);
    EXPECT_EQ(r.steps, 5);

    // A TAB in the header of such a file is listed, and still not repaired.
    text.replace(text.find(" WELL."), 6, "\tWELL.");
    const CheckReport tab = checkLasBuffer(text, withCountry(Country::Canada));
    EXPECT_EQ(tab.failures(), 2);
    EXPECT_TRUE(tab.repairs.empty());
}

TEST(LasChecker, RepairedCopyIsCleanAndTheSourceUntouched)
{
    Scratch dir;
    for (const char* f :
         {"lf-line-end.las", "cr-line-end.las", "end-of-file-marker.las", "tab.las", "blank-in-data.las",
          "blank-after-data.las", "strt-mismatch.las", "stop-mismatch.las", "step-header.las", "step-not-number.las"}) {
        SCOPED_TRACE(f);
        const std::string before = readFile(fixture(f));
        const CheckReport r = checkLasFile(fixture(f), {});
        ASSERT_FALSE(r.repairs.empty());
        const std::string target = dir.write(std::string("repaired-") + f, "");
        std::string why;
        ASSERT_TRUE(writeRepairedCopy(fixture(f), target, r.repairs, why)) << why;
        const CheckReport again = checkLasFile(target, {});
        EXPECT_TRUE(again.clean()) << describe(again);
        EXPECT_EQ(readFile(fixture(f)), before);
        EXPECT_EQ(again.lines, r.repairs.dropLines.empty() ? r.lines : r.lines - 1);
    }
    // The layout of the data is kept: the repaired line-end fixture is the clean fixture.
    const CheckReport lf = checkLasFile(fixture("lf-line-end.las"), {});
    const std::string target = dir.write("lf.las", "");
    std::string why;
    ASSERT_TRUE(writeRepairedCopy(fixture("lf-line-end.las"), target, lf.repairs, why));
    EXPECT_EQ(readFile(target), readFile(fixture("clean.las")));
}

// LAS asks CR LF after every line but the last: a last line without one is sound and needs no
// repaired copy, but a copy made for another reason ends that line too.
TEST(LasChecker, TheLastLineNeedsNoLineEndYetARepairedCopyEndsIt)
{
    const CheckReport sound = checkLasFile(fixture("no-last-line-end.las"), withCountry(Country::Canada));
    EXPECT_TRUE(sound.clean()) << describe(sound);
    EXPECT_TRUE(sound.repairs.empty());
    EXPECT_TRUE(sound.repairs.lastLineEnd);

    std::string tabbed = readFile(fixture("tab.las"));
    ASSERT_EQ(tabbed.substr(tabbed.size() - 2), "\r\n");
    tabbed.resize(tabbed.size() - 2);
    Scratch dir;
    const std::string source = dir.write("tabbed.las", tabbed);
    const CheckReport r = checkLasFile(source, withCountry(Country::Canada));
    ASSERT_EQ(r.problems.size(), 1u) << describe(r);
    EXPECT_NE(r.problems[0].text.find("TAB"), std::string::npos);
    const std::string target = dir.write("repaired.las", "");
    std::string why;
    ASSERT_TRUE(writeRepairedCopy(source, target, r.repairs, why)) << why;
    const std::string copy = readFile(target);
    EXPECT_EQ(copy.substr(copy.size() - 2), "\r\n");
    EXPECT_TRUE(checkLasFile(target, withCountry(Country::Canada)).clean());
}

// LAS 2.0 lets a file carry sections of its own after ~V and before ~A; LAS 1.2 knows only its six.
// After ~A no section of any name may stand: readers take ~A for the last, and its lines for data.
TEST(LasChecker, SectionsOfTheFilesOwnStandBetweenVersionAndDataInLas20Only)
{
    const std::string own = readFile(fixture("user-sections.las"));
    const auto as12 = [](std::string text) {
        const std::string v20 = "2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0";
        text.replace(text.find(v20), v20.size(), "1.2 : CWLS LOG ASCII STANDARD - VERSION 1.2");
        return text;
    };
    const auto after = [](std::string text) {
        const std::string block = "~Tops\r\n# TOP NAME      DEPTH\r\n BELLY RIVER   1000.2500\r\n"
                                  " MILK RIVER    1000.7500\r\n";
        text.erase(text.find(block), block.size());
        return text + block;
    };
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> problems; // "Failed line N: ..." as describe() lists them
    } cases[] = {
        {"LAS 2.0", own, {}},
        {"LAS 1.2",
         as12(own),
         {"Failed line 22: an unknown section ~Tops; LAS 1.2 knows only ~V, ~W, ~C, ~P, ~O and ~A",
          "Failed line 26: an unknown section ~Downhole; LAS 1.2 knows only ~V, ~W, ~C, ~P, ~O and ~A"}},
        {"LAS 2.0, ~Tops after ~A",
         after(own),
         {"Error line 33: ~Tops follows ~A; ~A must be the last section, and the 3 lines of ~Tops (to line 36) "
          "are no data"}},
        {"LAS 1.2, ~Tops after ~A",
         as12(after(own)),
         {"Failed line 22: an unknown section ~Downhole; LAS 1.2 knows only ~V, ~W, ~C, ~P, ~O and ~A",
          "Error line 33: ~Tops follows ~A; ~A must be the last section, and the 3 lines of ~Tops (to line 36) "
          "are no data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckReport r = checkLasBuffer(c.bytes, withCountry(Country::Canada));
        std::string expected;
        for (const std::string& p : c.problems)
            expected += p + "\n";
        EXPECT_EQ(describe(r), expected);
    }
}

// A depth index is in M, F or FT, in any letter case; any other unit is named. An index in a unit
// of time is no depth, whatever its mnemonic: the program writes its index as DEPT, in seconds
// for a time-indexed input.
TEST(LasChecker, ADepthIndexIsInMetresOrFeetAndATimeIndexIsNoDepth)
{
    const std::string clean = readFile(fixture("clean.las"));
    const auto with = [&](const std::string& mnem, const std::string& unit, const std::string& rangeUnit) {
        std::string text = clean;
        const auto put = [&](const std::string& from, const std::string& to) {
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        put(" DEPT.M   ", " " + mnem + "." + unit + "   ");
        for (const char* item : {" STRT.M ", " STOP.M ", " STEP.M "})
            put(item, std::string(item).substr(0, 6) + rangeUnit + " ");
        return text;
    };
    const struct {
        const char* mnem;
        const char* unit;
        const char* rangeUnit;
        const char* problem; // "" for none
    } cases[] = {
        {"DEPT", "M", "M", ""},
        {"DEPT", "m", "M", ""},
        {"DEPT", "F", "F", ""},
        {"DEPT", "ft", "FT", ""},
        {"DEPTH", "Ft", "F", ""},
        {"DEPT", "FEET", "FT", "the depth index DEPT is in \"FEET\"; a depth index is in M, F or FT"},
        {"DEPTH", "Meter", "M", "the depth index DEPTH is in \"Meter\"; a depth index is in M, F or FT"},
        {"DEPT", "[M]", "[M]", "the depth index DEPT is in \"[M]\"; a depth index is in M, F or FT"},
        {"DEPT", ".1IN", ".1IN", "the depth index DEPT is in \".1IN\"; a depth index is in M, F or FT"},
        {"DEPT", "", "", "the depth index DEPT has no unit; a depth index is in M, F or FT"},
        {"DEPT", "S", "S", ""},
        {"DEPT", "ms", "MS", ""},
        // Every time the program knows is one, however written.
        {"DEPT", "MILLISECONDS", "MILLISECONDS", ""},
        {"DEPT", "DAYS", "DAYS", ""},
        {"DEPT", "0.5MS", "0.5MS", ""},
        // A range given in another spelling of the index's unit is in the index's unit.
        {"DEPT", "F", "FEET", ""},
        {"DEPT", "S", "SEC", ""},
        {"TIME", "S", "S", ""},
        {"TIME", "HHMMSS", "HHMMSS", ""},
        {"INDEX", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mnem) + "." + c.unit);
        const CheckReport r = checkLasBuffer(with(c.mnem, c.unit, c.rangeUnit), withCountry(Country::Canada));
        if (*c.problem == 0) {
            EXPECT_TRUE(r.clean()) << describe(r);
            continue;
        }
        ASSERT_EQ(r.problems.size(), 1u) << describe(r);
        EXPECT_EQ(r.problems[0].severity, Severity::Failed);
        EXPECT_EQ(r.problems[0].line, 19);
        EXPECT_EQ(r.problems[0].text, c.problem);
    }
}

// LAS data are plain decimals: a value with an exponent is read as a number (the data read as
// intended) but fails the standard, on every line where one stands, listed and then counted.
TEST(LasChecker, ValuesWithAnExponentFailOnEveryLine)
{
    std::string bytes =
        "~V\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~W\r\n STRT.M 1 :\r\n STOP.M 30 :\r\n STEP.M 1 :\r\n"
        " NULL. -999.25 :\r\n COMP. A :\r\n WELL. B :\r\n FLD. C :\r\n LOC. D :\r\n SRVC. E :\r\n DATE. F :\r\n"
        " UWI. G :\r\n~C\r\n DEPT.M :\r\n GR.GAPI :\r\n RES.OHMM :\r\n~A\r\n";
    const char* forms[] = {"4.1681400E+02 1.5", "1.5 2e3", "1.5 7.5E-1", "1.5 -1.0e+00"};
    for (int depth = 1; depth <= 30; ++depth)
        bytes += std::to_string(depth) + " " + (depth <= 24 ? forms[depth % 4] : "1.5 2.5") + "\r\n";
    const CheckReport r = checkLasBuffer(bytes, {});
    EXPECT_EQ(r.errors(), 0) << describe(r);
    EXPECT_EQ(r.failures(), 24);
    ASSERT_GE(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0].line, 21);
    EXPECT_EQ(r.problems[0].text, "\"2e3\" is written with an exponent; LAS data are plain decimal numbers");
    EXPECT_EQ(r.problems[3].text, "\"4.1681400E+02\" is written with an exponent; LAS data are plain decimal numbers");
    EXPECT_EQ(r.problems.back().text, "4 more ~A lines with values written with an exponent (not listed)");
    EXPECT_EQ(r.problems.back().line, 41);
    EXPECT_EQ(r.steps, 30);
}

// Control characters are told on every line where they stand: in a header line, in a data row
// alone or beside a value that is no number for another reason, or inside a number.
TEST(LasChecker, ControlCharactersAreToldOnEveryLineWhereTheyStand)
{
    std::string text = readFile(fixture("clean.las"));
    const auto put = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    put(" COMP.         TEST OPERATOR LTD", " COMP.         TEST \x02OPERATOR LTD");
    put(" 1000.2500   65.5307 2538.0258", " 1000.2500   S \x01\x02\x03 2538.0258");
    put(" 1000.5000   52.3603 -999.2500", " 1000.5000   52.3603 \x07");
    put(" 1000.7500   65.1581 2563.4443", " 1000.7500   65\x1b.1581 2563.4443");
    put(" 1001.0000   67.9564 2525.4156", " 1001.0000   S\x01\x02 2525.4156");
    const CheckReport r = checkLasBuffer(text, withCountry(Country::Canada));
    EXPECT_EQ(describe(r), "Error line 10: a control character (code 2) in the text\n"
                           "Error line 28: a control character (code 1) in the data\n"
                           "Error line 28: \"S\" is not a number\n"
                           "Error line 28: the row holds 4 values; ~C lists 3 curves\n"
                           "Error line 29: a control character (code 7) in the data\n"
                           "Error line 30: a control character (code 27) in the data\n"
                           "Error line 31: a control character (code 1) in the data\n"
                           "Error line 31: \"S??\" is not a number\n");
}

// What cannot be checked is told at once, without reading the file through: a file of NUL bytes
// or one whose good header is followed by a zero-filled tail (the first bytes show it), a line
// far longer than any LAS line, and whatever is not a file. The peak memory of the process stays
// far below the size of the sparse files read.
TEST(LasChecker, WhatIsNoTextIsRefusedWithoutReadingItThrough)
{
    Scratch dir;
    const std::string header = readFile(fixture("clean.las"));
    const std::string zeros = dir.write("zeros.las", "");
    fs::resize_file(zeros, std::uintmax_t(1) << 30);
    const std::string tail = dir.write("tail.las", header.substr(0, header.find("~A")));
    fs::resize_file(tail, fs::file_size(tail) + (std::uintmax_t(1) << 30));
    std::string longLine = header.substr(0, header.find("~A")) + "~A\r\n";
    longLine.append(corvalet::platform::LineReader::lineLimit + 1, '1');
    const std::string tooLong = dir.write("long.las", longLine);
    longLine.clear();
    longLine.shrink_to_fit();
    const std::string pipe = dir.path("pipe.las");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string loop = dir.path("loop-a.las");
    fs::create_symlink(dir.path("loop-b.las"), loop);
    fs::create_symlink(loop, dir.path("loop-b.las"));

    const struct {
        std::string path;
        std::string unusable;
    } cases[] = {
        {zeros, "the file holds NUL bytes: it is no text file"},
        {tail, "the file holds NUL bytes: it is no text file"},
        {tooLong, "the file cannot be read: line 27 is longer than 64 MB, which no line of a text file is"},
        {pipe, "the file cannot be opened: it is a named pipe, not a file"},
        {"/dev/zero", "the file cannot be opened: it is a device, not a file"},
        {loop, "the file cannot be opened: it is a loop of symbolic links"},
    };
    const long peakBefore = peakKilobytes();
    ::alarm(60); // a blocked open fails the test rather than hang it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CheckReport r = checkLasFile(c.path, {});
        EXPECT_FALSE(r.usable);
        EXPECT_EQ(r.unusable, c.unusable);
        EXPECT_TRUE(r.problems.empty());
    }
    ::alarm(0);
    EXPECT_LT(peakKilobytes(), peakBefore + 400 * 1024) << "kB at the peak";
}

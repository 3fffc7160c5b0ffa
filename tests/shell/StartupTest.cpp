/*
 * Tests start-up: stored settings are loaded into the application state with a fallback for each
 * unusable value. The cases also cover choosing the source folder, parsing the pipe-separated
 * definitions and choosing the unit system from the country. Further cases choose and copy the
 * library files, read para.ini, report a missing para.ini, store a chosen grid font, and set up
 * and unload windows. Started joins a scratch installation, in-memory settings and scripted
 * dialogs into an App. Settings must be stored before run(), which starts the App with no
 * arguments and returns its state.
 */
#include "shell/Startup.h"

#include "ShellFixture.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Log.h"
#include "shell/App.h"

#include <gtest/gtest.h>

#include <array>
#include <system_error>
#include <vector>

namespace corvalet::shell {
namespace {

using namespace corvalet::shell::test;
namespace fs = std::filesystem;

// The settings after a full start-up over the given store.
struct Started {
    Installation install;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    // The installation, settings and dialogs are declared before app so they already exist when
    // its services are built from them.
    App app{install.services(settings, dialogs)};

    // Passing false skips shipDefaults, leaving an installation without shipped files; the
    // missing-para.ini test relies on that.
    explicit Started(bool shipped = true)
    {
        if (shipped)
            install.shipDefaults();
    }
    // Starting with no arguments is the interactive start, which may show dialogs.
    core::AppState& run()
    {
        app.start({});
        return app.state();
    }
};

// Every tool state is 1 except the view-after tool, which is 0, and there are exactly four tools.
// The programs default to the viewer and checker in the installation's bin folder. outDir gets a
// trailing "/", and the curve, unit and parameter libraries are loaded with at least one row.
// Nothing is shown to the user.
TEST(Startup, EmptyStoreGivesTheDefaults)
{
    Started s;
    const core::AppState& st = s.run();
    EXPECT_EQ(st.uiFontName, "Arial");
    EXPECT_EQ(st.uiFontSize, 10.0f);
    EXPECT_FALSE(st.uiFontBold);
    EXPECT_EQ(st.gridColWidth, 800);
    EXPECT_EQ(st.country, "Other");
    EXPECT_EQ(st.depthUnit.unit, "F");
    EXPECT_EQ(st.densityUnit.unit, "G/C3");
    EXPECT_EQ(st.sonicUnit.unit, "us/f");
    EXPECT_EQ((std::array{st.dotPos, st.valuePos, st.colonPos, st.colonPlusPos, st.dataWidth, st.dataDecimals}),
              (std::array{6, 15, 60, 50, 13, 5}));
    EXPECT_EQ(st.poro_units, "PU");
    EXPECT_FALSE(st.fillCVal || st.fillCDESC || st.headComF);
    for (const ToolState& tool : s.app.toolStates())
        EXPECT_EQ(tool.state, std::string(tool.toolId) == toolViewAfter ? 0 : 1) << tool.toolId;
    EXPECT_EQ(s.app.toolStates().size(), 4u);
    // No examples shipped: both folders are the per-user data folder.
    EXPECT_EQ(st.inDir, s.install.user.string());
    EXPECT_EQ(st.outDir, s.install.user.string() + "/");
    EXPECT_EQ(st.cert_prog, (s.install.root.path() / "bin" / checkerProgramName).string());
    EXPECT_EQ(st.log_prog, (s.install.root.path() / "bin" / viewerProgramName).string());
    EXPECT_EQ(st.currentLASFile, "");
    EXPECT_GT(st.curveLibrary.rowUpper(), 0);
    EXPECT_GT(st.unitLibrary.rowUpper(), 0);
    EXPECT_GT(st.paraTable.rowUpper(), 0);
    EXPECT_TRUE(s.dialogs.calls().empty());
}

// For a first start, inDir is taken from the CORVALET_EXAMPLES variable if set. Failing that it is
// an examples folder inside the data folder, then one beside it, then the per-user folder. The
// second part checks that a stored folder is kept and that a stored outDir that already ends in
// "/" gets no second one.
TEST(Startup, SourceFolderOfAFirstStart)
{
    struct Case {
        const char* name;
        bool examplesInData, examplesBeside, variable;
        const char* expected; // relative to the scratch root; "user" for the per-user folder
    };
    const Case cases[] = {
        {"variable wins", true, true, true, "mine"},
        {"installed inside the data folder", true, true, false, "share/examples"},
        {"source tree: beside the data folder", false, true, false, "examples"},
        {"none", false, false, false, "user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        if (c.examplesInData)
            fs::create_directories(s.install.data / "examples");
        if (c.examplesBeside)
            fs::create_directories(s.install.root.path() / "examples");
        if (c.variable)
            s.install.environment["CORVALET_EXAMPLES"] = (s.install.root.path() / "mine").string();
        // The "user" marker stands for the per-user folder, and every other expected value is
        // relative to the scratch root.
        const std::string expected =
            std::string(c.expected) == "user" ? s.install.user.string() : (s.install.root.path() / c.expected).string();
        EXPECT_EQ(s.run().inDir, expected);
    }
    // A folder the user chose is kept, and outDir gains its separator once.
    Started s;
    store(s.settings, "inDir", "/wells/in");
    store(s.settings, "OUTDIR", "/wells/out/");
    const core::AppState& st = s.run();
    EXPECT_EQ(st.inDir, "/wells/in");
    EXPECT_EQ(st.outDir, "/wells/out/");
}

// parseFormatDef reads six pipe-separated numbers and replaces each zero, missing, non-numeric,
// negative or impossibly large one with a fallback. The fallbacks are 6, 15, 50, 10, 13 and 5,
// which for the colon fields differ from the 60 and 50 of a plain start. A width not above the
// decimals resets both to 13 and 5. Blanks are skipped and halves go to even, so " 8|
// 16.5|40.5|x|20|2" gives 8, 16, 40, 10, 20, 2.
TEST(Startup, FormatDefFallbacks)
{
    struct Case {
        const char* text;
        std::array<int, 6> expected; // dot, value, colon, colon+, width, decimals
    };
    const Case cases[] = {
        {"6|15|60|50|13|5", {6, 15, 60, 50, 13, 5}},
        {"0|0|0|0|0|0", {6, 15, 50, 10, 13, 5}},
        {"", {6, 15, 50, 10, 13, 5}},
        {"7|20", {7, 20, 50, 10, 13, 5}},
        {"6|15|60|50|5|8", {6, 15, 60, 50, 13, 5}},       // width below decimals
        {"6|15|60|50|5|5", {6, 15, 60, 50, 13, 5}},       // width equal to decimals
        {" 8| 16.5|40.5|x|20|2", {8, 16, 40, 10, 20, 2}}, // blanks, halves to even, no number
        {"-3|15|60|50|-13|5", {6, 15, 60, 50, 13, 5}},    // negative positions are unusable
        {"1e9|15|60|50|13|5", {6, 15, 60, 50, 13, 5}},    // as is a position no line can have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        core::AppState st;
        parseFormatDef(st, c.text);
        EXPECT_EQ((std::array{st.dotPos, st.valuePos, st.colonPos, st.colonPlusPos, st.dataWidth, st.dataDecimals}),
                  c.expected);
    }
    // A stored all-zero definition at a full start also ends with the colon+ fallback of 10.
    Started s;
    store(s.settings, "FormatDef", "0|0|0|0|0|0");
    EXPECT_EQ(s.run().colonPlusPos, 10);
}

TEST(Startup, MatrixDefaultFallbacks)
{
    struct Case {
        const char* text;
        std::array<float, 7> expected; // elements 0, 1, 2, 3, 10, 11, 12
    };
    const Case cases[] = {
        {"1.000|2.650|2.710|2.870|55.500|47.600|43.500", {1.0f, 2.65f, 2.71f, 2.87f, 55.5f, 47.6f, 43.5f}},
        {"0.5|2.4|2.8|2.9|50|50|50", {1.0f, 2.65f, 2.8f, 2.9f, 55.5f, 50.0f, 50.0f}},
        {"", {1.0f, 2.65f, 2.71f, 2.87f, 55.5f, 47.6f, 43.5f}},
        {"1.1|2.5|2.499|3|55|46.9|43", {1.1f, 2.5f, 2.71f, 3.0f, 55.0f, 47.6f, 43.0f}},
        // A fluid as dense as a matrix (a hand edit, an older version) would make every density
        // porosity a division by zero: the fluid falls back as the preferences window does it.
        {"2.650|2.650|2.710|2.870|55.500|47.600|43.500", {1.0f, 2.65f, 2.71f, 2.87f, 55.5f, 47.6f, 43.5f}},
        {"2.8704|2.650|2.710|2.870|55.500|47.600|43.500", {1.0f, 2.65f, 2.71f, 2.87f, 55.5f, 47.6f, 43.5f}},
        {"2.900|2.650|2.710|2.870|55.500|47.600|43.500", {2.9f, 2.65f, 2.71f, 2.87f, 55.5f, 47.6f, 43.5f}},
    };
    const std::size_t elements[] = {0, 1, 2, 3, 10, 11, 12};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        core::AppState st;
        // The globals are seeded first so that elements 4 to 9 have known values to compare
        // against afterwards.
        core::initGlobals(st);
        const auto before = st.matrixValues;
        parseMatrixDefaults(st, c.text);
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_FLOAT_EQ(st.matrixValues[elements[i]], c.expected[i]) << "element " << elements[i];
        for (std::size_t e = 4; e <= 9; ++e)
            EXPECT_EQ(st.matrixValues[e], before[e]) << "element " << e;
    }
}

// parseGridSize reads the font name, size, bold flag and column width in that order. The name is
// trimmed of blanks and an empty name becomes Arial. A size of 4 becomes 6, and any non-zero bold
// flag, such as 7 or -1, means bold. The widths 150, 199.5 and -2 all become 200, while -1 is
// kept. An empty string gives Arial, 6, not bold and 200, not the 10 and 800 of a plain start.
TEST(Startup, GridSizeFallbacks)
{
    struct Case {
        const char* text;
        const char* name;
        float size;
        bool bold;
        int width;
    };
    const Case cases[] = {
        {"Arial|10|0|800", "Arial", 10, false, 800},
        {"|4|7|150", "Arial", 6, true, 200},
        {" Courier New |12.5|0|-1", "Courier New", 12.5f, false, -1},
        {"Times|8|-1|199.5", "Times", 8, true, 200},
        {"Times|6|0|-2", "Times", 6, false, 200},
        {"", "Arial", 6, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        core::AppState st;
        parseGridSize(st, c.text);
        EXPECT_EQ(st.uiFontName, c.name);
        EXPECT_FLOAT_EQ(st.uiFontSize, c.size);
        EXPECT_EQ(st.uiFontBold, c.bold);
        EXPECT_EQ(st.gridColWidth, c.width);
    }
}

// "Canada" in any letter case selects metres, K/M3 and us/m, with the sonic factor 1/0.3048. Any
// other country, including an empty one or "Canadian", keeps feet, a density factor of 0.001 and
// us/f, so the match is on the whole word.
TEST(Startup, CountryChoosesTheUnitSystem)
{
    for (const char* country : {"Canada", "CANADA", "canada"}) {
        SCOPED_TRACE(country);
        Started s;
        store(s.settings, "Country", country);
        const core::AppState& st = s.run();
        EXPECT_EQ(st.depthUnit.unit, "M");
        EXPECT_DOUBLE_EQ(st.depthUnit.factor, 0.3048);
        EXPECT_EQ(st.densityUnit.unit, "K/M3");
        EXPECT_DOUBLE_EQ(st.densityUnit.factor, 1);
        EXPECT_EQ(st.sonicUnit.unit, "us/m");
        EXPECT_NEAR(st.sonicUnit.factor, 3.280839895, 1e-9);
    }
    for (const char* country : {"Other", "", "Canadian"}) {
        SCOPED_TRACE(country);
        core::AppState st;
        st.country = country;
        setUnitSystem(st);
        EXPECT_EQ(st.depthUnit.unit, "F");
        EXPECT_DOUBLE_EQ(st.densityUnit.factor, 0.001);
        EXPECT_EQ(st.sonicUnit.unit, "us/f");
    }
}

// Values stored as other windows write them are read correctly: " 0" with a leading blank is 0,
// and "-1" is true. multButState sets the ID_Multiple tool and certafter sets ID_certAfter, while
// ID_EditAfter keeps its default of 1. An empty poro_units becomes "V/V", whereas an absent one
// gives "PU".
TEST(Startup, StoredValuesAsOtherWindowsWriteThem)
{
    Started s;
    store(s.settings, "multButState", " 0");
    store(s.settings, "certafter", "0");
    store(s.settings, "fillcval", "-1"); // the preferences' spelling
    store(s.settings, "fillCDesc", " 0");
    store(s.settings, "headComF", "-1");
    store(s.settings, "poro_units", "");
    const core::AppState& st = s.run();
    std::vector<std::pair<std::string, int>> tools;
    for (const ToolState& t : s.app.toolStates())
        tools.emplace_back(t.toolId, t.state);
    EXPECT_EQ(tools, (std::vector<std::pair<std::string, int>>{
                         {"ID_certAfter", 0}, {"ID_EditAfter", 1}, {"ID_Multiple", 0}, {"ID_ViewAfter", 0}}));
    EXPECT_TRUE(st.fillCVal);
    EXPECT_FALSE(st.fillCDESC);
    EXPECT_TRUE(st.headComF);
    EXPECT_EQ(st.poro_units, "V/V");
}

// An absent or blank program setting falls back to the shipped program in the installation's bin
// folder. A path the user set is kept as written, blanks included.
TEST(Startup, OutsideProgramsDefaultToTheShippedOnes)
{
    struct Case {
        const char* name;
        const char* stored; // nullptr: no setting
        bool shipped;       // the program beside the running one is expected
    };
    const Case cases[] = {
        {"no setting", nullptr, true},
        {"a blank setting", " ", true},
        {"the user's own program", "/opt/tools/my viewer", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        if (c.stored) {
            store(s.settings, "log_prog", c.stored);
            store(s.settings, "cert_prog", c.stored);
        }
        const core::AppState& st = s.run();
        const fs::path bin = s.install.root.path() / "bin";
        EXPECT_EQ(st.log_prog, c.shipped ? (bin / viewerProgramName).string() : std::string(c.stored));
        EXPECT_EQ(st.cert_prog, c.shipped ? (bin / checkerProgramName).string() : std::string(c.stored));
    }
}

// These readers take the settings without a full start. With nothing stored, the file extension is
// "las", the price is 0.042, the grid width comes from the state and the listing file is the
// current LAS file with a .txt extension. An empty extension and a zero price still fall back, but
// a stored width of -1 is kept. A stored mwLFile replaces the derived listing path.
TEST(Startup, KeysOtherWindowsReadFallBack)
{
    platform::MemorySettings settings;
    core::AppState st;
    st.gridColWidth = 950;
    st.currentLASFile = "/wells/a.las";
    EXPECT_EQ(readFileExt(settings), "las");
    EXPECT_DOUBLE_EQ(readPricePerCurveFoot(settings), 0.042);
    EXPECT_EQ(readGridFontWidth(settings, st), 950);
    EXPECT_EQ(readListingFile(settings, st), "/wells/a.txt");

    store(settings, "FILEEXT", "");
    store(settings, "pricePerCurveFoot", "0.0000");
    store(settings, "gridfontwidth", "-1");
    EXPECT_EQ(readFileExt(settings), "las");
    EXPECT_DOUBLE_EQ(readPricePerCurveFoot(settings), 0.042);
    EXPECT_EQ(readGridFontWidth(settings, st), -1);
    store(settings, "fileExt", "txt");
    store(settings, "pricepercurvefoot", "0.0500");
    store(settings, "mwLFile", "/reports/list.txt");
    EXPECT_EQ(readFileExt(settings), "txt");
    EXPECT_DOUBLE_EQ(readPricePerCurveFoot(settings), 0.05);
    EXPECT_EQ(readListingFile(settings, st), "/reports/list.txt");
}

// A stored current file is kept only if it still exists; otherwise the current file is cleared to
// empty.
TEST(Startup, CurrentFileMustStillExist)
{
    Started s;
    const std::string well = (s.install.root.path() / "well.las").string();
    writeFile(well, "~V\r\n");
    store(s.settings, "lasfile", well);
    EXPECT_EQ(s.run().currentLASFile, well);

    Started gone;
    store(gone.settings, "lasfile", (gone.install.root.path() / "deleted.las").string());
    EXPECT_EQ(gone.run().currentLASFile, "");
}

// At start-up a present, non-empty listDefs overwrites the stored listdef; an absent or empty one
// leaves it untouched.
TEST(Startup, ListingSelectionSurvives)
{
    struct Case {
        const char* name;
        const char* listDefs; // nullptr: key absent
        const char* expected;
    };
    const Case cases[] = {
        {"no seed", nullptr, "WELL|COMP"},
        {"empty seed", "", "WELL|COMP"},
        {"seed", "UWI|FLD", "UWI|FLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        store(s.settings, "listdef", "WELL|COMP");
        if (c.listDefs)
            store(s.settings, "listDefs", c.listDefs);
        s.run();
        EXPECT_EQ(stored(s.settings, "listdef"), c.expected);
    }
}

// chooseLibraryFile returns a path in the per-user folder and copies a shipped file there when
// needed. A _CV variant wins over the standard file, so a shipped units_CV.ini is copied even when
// the user already has units.ini. A file the user already has is returned with its own content.
// Neither folder holding the kind gives an empty path.
TEST(Startup, LibraryFileChoice)
{
    struct Case {
        const char* name;
        std::vector<const char*> shipped, own; // files in the data and the per-user folder
        const char* folder;                    // where the chosen file is: "home", "share" or ""
        const char* file;
        const char* content;
    };
    const Case cases[] = {
        {"first start copies the default", {"units.ini"}, {}, "home", "units.ini", "shipped"},
        {"local variant shipped", {"units.ini", "units_CV.ini"}, {}, "home", "units_CV.ini", "shipped"},
        {"local variant wins over the user's standard file",
         {"units_CV.ini"},
         {"units.ini"},
         "home",
         "units_CV.ini",
         "shipped"},
        {"user's local variant", {"units.ini"}, {"units.ini", "units_CV.ini"}, "home", "units_CV.ini", "own"},
        {"user's own file is kept", {"units.ini"}, {"units.ini"}, "home", "units.ini", "own"},
        {"neither", {}, {}, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation install;
        for (const char* name : c.shipped)
            writeFile((install.data / name).string(), "shipped");
        fs::create_directories(install.user);
        for (const char* name : c.own)
            writeFile((install.user / name).string(), "own");
        const platform::ProgramFolders folders(install.data, install.user);
        const std::string chosen = chooseLibraryFile(folders, "units");
        // An empty folder marker means no file is expected at all.
        if (*c.folder == 0) {
            EXPECT_EQ(chosen, "");
        } else {
            EXPECT_EQ(chosen, (install.root.path() / c.folder / c.file).string());
            EXPECT_EQ(readFile(chosen), c.content);
        }
        // A kind without a file keeps the path it had.
        core::AppState st;
        st.unitsIniPath = "before";
        chooseLibraryFiles(st, folders);
        EXPECT_EQ(st.unitsIniPath, chosen.empty() ? "before" : chosen);
    }
}

TEST(Startup, LibraryFromTheDataFolderWhenNoUserFolderCanBeMade)
{
    Installation install;
    writeFile((install.data / "curves.ini").string(), "x");
    writeFile((install.root.path() / "file").string(), "not a folder");
    // The per-user folder lies under a regular file, so it cannot be created, and the file in the
    // data folder is returned in place of a copy.
    const platform::ProgramFolders folders(install.data, install.root.path() / "file" / "corvalet");
    EXPECT_EQ(chooseLibraryFile(folders, "curves"), (install.data / "curves.ini").string());
}

// A per-user folder that cannot be made fails every library file alike: the user is told once,
// in words, that the shipped files are read and why their own copies cannot be kept.
TEST(Startup, AUserFolderThatCannotBeMadeIsToldOnceInWords)
{
    Installation install;
    for (const char* name : {"units.ini", "para.ini", "curves.ini"})
        writeFile((install.data / name).string(), "shipped");
    // A plain file where the per-user folder's parent should be makes creating the folder fail
    // with not_a_directory.
    writeFile((install.root.path() / "file").string(), "not a folder");
    const fs::path user = install.root.path() / "file" / "corvalet";
    const platform::ProgramFolders folders(install.data, user);
    platform::RecordingLog log;
    platform::ScopedLogSink logTo(log);
    core::AppState st;
    chooseLibraryFiles(st, folders);
    EXPECT_EQ(st.unitsIniPath, (install.data / "units.ini").string());
    EXPECT_EQ(st.paraIniPath, (install.data / "para.ini").string());
    EXPECT_EQ(st.curvesIniPath, (install.data / "curves.ini").string());
    // Three library files fail for the same reason, yet exactly one message is logged.
    ASSERT_EQ(log.entries().size(), 1u);
    // The reason is worded from the error code's own message rather than from an exception text.
    EXPECT_EQ(log.entries()[0].text,
              "your own copies of the library files cannot be kept in " + user.string() +
                  " (the folder cannot be made: " + std::make_error_code(std::errc::not_a_directory).message() +
                  "): the shipped library files are read instead, and changes to them "
                  "cannot be saved");
    // The text names no library routine and quotes no filesystem exception.
    EXPECT_EQ(log.entries()[0].text.find("filesystem error"), std::string::npos);
}

// Lines may end in CR LF, LF or a lone CR, and blank lines, lines whose first non-blank character
// is # and lines without a colon are skipped. Each row holds the mnemonic, the unit, the value,
// the description before the first "|" and the mnemonic plus a blank plus the rest, all in upper
// case. So "Elevation | of kelly|bushing" keeps a trailing blank in "ELEVATION " and gives "EKB
// OF KELLY|BUSHING".
TEST(Startup, ParaIniRows)
{
    Installation install;
    const std::string para = (install.data / "para.ini").string();
    writeFile(para, "   # a comment after blanks\r\n"
                    "dept.m 0 : depth|index\r\n"
                    "\r\n"
                    "no item here\n"
                    "  bs .mm   8.5 : Bit size\r"
                    "EKB.M : Elevation | of kelly|bushing\r\n");
    core::AppState st;
    core::initGlobals(st);
    st.paraIniPath = para;
    platform::ScriptedDialogs dialogs;
    ASSERT_TRUE(loadParaIni(st, dialogs));
    const std::vector<std::array<std::string, 5>> expected{
        {"DEPT", "M", "0", "DEPTH", "DEPT INDEX"},
        {"BS", "MM", "8.5", "BIT SIZE", ""},
        {"EKB", "M", "", "ELEVATION ", "EKB  OF KELLY|BUSHING"},
    };
    // Rows are numbered from 1, so three parsed lines end at row 3.
    ASSERT_EQ(st.paraTable.rowUpper(), 3);
    for (int row = 1; row <= 3; ++row)
        for (int field = 0; field <= 4; ++field)
            EXPECT_EQ(st.paraTable(field, row), expected[std::size_t(row - 1)][std::size_t(field)])
                << "row " << row << " field " << field;
    EXPECT_TRUE(dialogs.calls().empty());
}

// Without shipped files para.ini is missing, and an interactive start shows one Notify box with
// the Exclamation icon and leaves the path empty. A start with a File1 argument is a command-line
// run. It shows no dialog and writes the title, ": " and the text as one line to the error stream.
TEST(Startup, MissingParaIniIsReportedInEveryMode)
{
    // Interactive: a box.
    Started interactive(false);
    interactive.run();
    ASSERT_EQ(interactive.dialogs.calls().size(), 1u);
    const platform::DialogCall& call = interactive.dialogs.calls().front();
    EXPECT_EQ(call.kind, platform::DialogKind::Notify);
    EXPECT_EQ(call.title, "PARA.INI File Missing!");
    EXPECT_EQ(call.text, paraMissingText);
    EXPECT_EQ(call.style, platform::MsgStyle::Exclamation);
    EXPECT_EQ(interactive.app.state().paraIniPath, "");

    // Command line: one line on the error stream, and no dialog.
    Started quiet(false);
    quiet.app.start({"File1=a.las"});
    EXPECT_TRUE(quiet.dialogs.calls().empty());
    EXPECT_EQ(quiet.install.errors.str(), std::string("PARA.INI File Missing!: ") + paraMissingText + "\n");
}

TEST(Startup, ChooseGridFontStoresTheChoice)
{
    Started s;
    s.run();
    // The font chosen in the dialog is stored as "DejaVu Sans|11.50|-1| 800": two decimals for the
    // size, -1 for bold and the column width written as " 800". The same choice is applied to the
    // state.
    s.dialogs.answerFont({"DejaVu Sans", 11.5, true});
    ASSERT_TRUE(chooseGridFont(s.app));
    EXPECT_EQ(stored(s.settings, "gridSize"), "DejaVu Sans|11.50|-1| 800");
    EXPECT_EQ(s.app.state().uiFontName, "DejaVu Sans");
    EXPECT_TRUE(s.app.state().uiFontBold);
    // The dialog started from the shared font.
    EXPECT_EQ(s.dialogs.calls().back().text, "Arial");

    // Cancelling returns false and leaves both the stored value and the state as they were.
    s.dialogs.cancelFont();
    EXPECT_FALSE(chooseGridFont(s.app));
    EXPECT_EQ(stored(s.settings, "gridSize"), "DejaVu Sans|11.50|-1| 800");
    EXPECT_EQ(s.app.state().uiFontName, "DejaVu Sans");
}

// A window holding a grid and a text box. With refuse set, its queryUnload handler cancels every
// unload, so it stays loaded.
struct TestWindow : platform::Window {
    explicit TestWindow(std::string name, bool refuse = false) : Window(std::move(name))
    {
        m_keep = queryUnload.connect([refuse](bool& cancel) { cancel = refuse; });
        addControl(grid);
        addControl(box);
    }
    platform::Grid grid;
    platform::TextBox box{"box"};
    platform::Connection m_keep;
};

// applyGridFonts changes only the grid, so the text box keeps Arial. initFormCommon then turns on
// key preview and gives the box the grid font. It also places the window to the right of the flash
// window and fills the rest of the work area: a flash window 3000 wide gives left 3000 and the
// width of the work area minus 3000.
TEST(Startup, WindowFontsAndPlace)
{
    core::AppState st;
    parseGridSize(st, "Courier|12|1|800");
    TestWindow window("list");
    TestWindow flash("flash");
    flash.move(0, 0, 3000, 9000);
    platform::HeadlessWindowHost host;

    applyGridFonts(window, st);
    EXPECT_EQ(window.grid.fontName(), "Courier");
    EXPECT_TRUE(window.grid.fontBold());
    EXPECT_EQ(window.box.fontName(), "Arial");

    initFormCommon(window, flash, st, host);
    EXPECT_TRUE(window.keyPreview());
    EXPECT_EQ(window.box.fontName(), "Courier");
    EXPECT_EQ(window.box.fontSize(), 12);
    EXPECT_EQ(window.left(), 3000);
    EXPECT_EQ(window.width(), host.workArea().width - 3000);
}

// unloadOtherForms unloads every window except mdi, main, the one named, windows with no name and
// windows that refuse to unload. "LIST" keeps "list", so the name is compared without regard to
// case, and the windows left keep their order.
TEST(Startup, UnloadOtherForms)
{
    platform::HeadlessWindowHost host;
    TestWindow mdi("mdi");
    TestWindow main("main");
    TestWindow mmm("mmm");
    TestWindow prefs("prefs");
    TestWindow list("list");
    TestWindow untagged("");
    TestWindow stubborn("tools", true);
    for (TestWindow* w : {&mdi, &main, &mmm, &prefs, &list, &untagged, &stubborn})
        host.show(*w);
    unloadOtherForms(host, "LIST");
    std::vector<std::string> left;
    for (const platform::Window* w : host.loadedWindows())
        left.push_back(w->name());
    EXPECT_EQ(left, (std::vector<std::string>{"mdi", "main", "list", "", "tools"}));
    EXPECT_FALSE(mmm.loaded());
    EXPECT_FALSE(prefs.loaded());
}

} // namespace
} // namespace corvalet::shell

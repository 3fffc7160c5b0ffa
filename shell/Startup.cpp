/*
 * Reads the program's settings at start into the application state and the app's tool states. Each
 * group is read in its own guarded step, so a failing read is logged and the later steps still
 * run. Small parsers split the '|'-separated setting texts (grid font, header layout, matrix
 * defaults) into fields with fallbacks. chooseLibraryFile picks each library ini, copying a
 * shipped one into the per-user folder when the user has none. Other helpers load para.ini into
 * the parameter table, let the user choose and save the grid font, apply the shared font to
 * windows, and unload every window except the main ones and those named to keep.
 */
#include "shell/Startup.h"

#include "platform/Log.h"
#include "platform/Steps.h"

#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/Result.h"
#include "platform/Fields.h"
#include "platform/Files.h"
#include "platform/LineReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "shell/App.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <system_error>

namespace corvalet::shell {

namespace fs = std::filesystem;
using platform::leadingNumber;
using platform::roundHalfEven;

namespace {

// Settings are read by many steps that must not stop one another: a step that fails is logged
// and skipped.
void guarded(const std::function<void()>& step)
{
    platform::runStep("startup", step);
}

// The header-layout positions were 16-bit integers; anything outside that range, and any
// position that is not positive, is as unusable as a missing field.
int layoutNumber(std::string_view field)
{
    // Example: "12.5" rounds half to even to 12, while "0", "-3" and "40000" all give 0, so the
    // caller's fallback applies.
    const double value = leadingNumber(field);
    if (!(value > 0) || value > 32767)
        return 0;
    return static_cast<int>(roundHalfEven(value));
}

int settingInteger(std::string_view text)
{
    const double value = leadingNumber(text);
    // The negated range test also sends a NaN to 0 instead of into the cast.
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        return 0;
    return static_cast<int>(roundHalfEven(value));
}

bool isFile(const fs::path& path)
{
    return core::fileExists(path.string());
}

} // namespace

std::string readFileExt(const platform::Settings& settings)
{
    std::string ext = readSetting(settings, key::fileExt, defaults::fileExt);
    // A stored empty extension counts as unset and gives the default.
    return ext.empty() ? std::string(defaults::fileExt) : ext;
}

double readPricePerCurveFoot(const platform::Settings& settings)
{
    const double rate = leadingNumber(readSetting(settings, key::pricePerCurveFoot, defaults::pricePerCurveFoot));
    // Only a rate of exactly 0 falls back to the default rate; a negative rate is kept as read.
    return rate == 0 ? leadingNumber(defaults::pricePerCurveFoot) : rate;
}

int readGridFontWidth(const platform::Settings& settings, const core::DisplaySettings& display)
{
    // The current column width, as text, is the fallback, so an unset key leaves the width
    // unchanged.
    return settingInteger(readSetting(settings, key::gridFontWidth, platform::numberText(display.gridColWidth)));
}

std::string readListingFile(const platform::Settings& settings, const core::FileNames& files)
{
    std::string file = readSetting(settings, key::listingFile, files.listingFile);
    // With no listing file stored, the current LAS file's name with a txt extension is used; an
    // empty current file gives whatever changeExtension makes of it.
    if (file.empty())
        file = core::changeExtension(files.currentLASFile, "txt");
    return file;
}

std::string defaultCheckerPath(const fs::path& programFile)
{
    return (programFile.parent_path() / checkerProgramName).string();
}

std::string defaultViewerPath(const fs::path& programFile)
{
    return (programFile.parent_path() / viewerProgramName).string();
}

std::string defaultSourceFolder(const App& app)
{
    // The environment variable wins when it is set and non-empty. Otherwise an examples folder
    // inside or beside the data folder is used, else the per-user folder.
    if (auto examples = app.environment("CORVALET_EXAMPLES"); examples && !examples->empty())
        return *examples;
    const fs::path& data = app.folders().dataFolder();
    for (const fs::path& candidate : {data / "examples", data.parent_path() / "examples"}) {
        std::error_code ec;
        // The error_code form makes a folder that cannot be examined count as absent instead of
        // throwing; an empty data folder skips both candidates.
        if (!data.empty() && fs::is_directory(candidate, ec))
            return candidate.lexically_normal().string();
    }
    return app.folders().userFolderPath().string();
}

namespace {

// The library file of one kind, as chooseLibraryFile says; a per-user copy that cannot be made
// leaves its reason in `problem` (the first one only), in words.
std::string chooseLibraryFile(const platform::ProgramFolders& folders, std::string_view kind, std::string& problem)
{
    // The _CV name is tried before the plain one. For each name a per-user copy is returned at
    // once; otherwise the shipped file is copied into the per-user folder.
    const std::string local = std::string(kind) + "_CV.ini";
    const std::string standard = std::string(kind) + ".ini";
    const auto note = [&](const std::string& reason) {
        if (problem.empty())
            problem = "your own copies of the library files cannot be kept in " + folders.userFolderPath().string() +
                      " (" + reason +
                      "): the shipped library files are read instead, and changes to them cannot be saved";
    };
    for (const std::string& name : {local, standard}) {
        const fs::path user = folders.userFolderPath() / name;
        if (isFile(user))
            return user.string();
        const fs::path shipped = folders.dataFile(name);
        // A name with no shipped file moves on to the next name; with neither name present, an
        // empty path is returned.
        if (!isFile(shipped))
            continue;
        try {
            const fs::path copy = folders.userFile(name); // creates the per-user folder
            // Copied through the one writer, so a full disk never leaves half a library behind.
            std::string text;
            core::Result copied = core::readWholeFile(shipped.string(), text);
            // A shipped file that cannot be read is logged and returned as is, without any note in
            // problem.
            if (!copied) {
                core::logError("chooseLibraryFile", copied.describe());
                return shipped.string();
            }
            copied = core::writeFileReplacing(copy.string(), text);
            // The copy is returned only when the write succeeded and the file is then found; any
            // other outcome notes the reason and returns the shipped path.
            if (copied && isFile(copy))
                return copy.string();
            note(std::string(platform::writeFailureReason(copied)));
        } catch (const fs::filesystem_error& e) {
            // A per-user folder that cannot be made still lets the program read its defaults.
            note("the folder cannot be made: " + e.code().message());
        } catch (const std::exception& e) {
            note(platform::describeError(e));
        }
        return shipped.string();
    }
    return {};
}

} // namespace

// The single-kind form logs its own problem; chooseLibraryFiles instead shares one problem across
// all three kinds.
std::string chooseLibraryFile(const platform::ProgramFolders& folders, std::string_view kind)
{
    std::string problem;
    std::string chosen = chooseLibraryFile(folders, kind, problem);
    if (!problem.empty())
        core::logError("startup", problem);
    return chosen;
}

void chooseLibraryFiles(core::LibraryTables& library, const platform::ProgramFolders& folders)
{
    const std::array<std::pair<const char*, std::string*>, 3> kinds{{
        {"units", &library.unitsIniPath},
        {"para", &library.paraIniPath},
        {"curves", &library.curvesIniPath},
    }};
    // A per-user folder that cannot be written fails every kind alike: the user is told once.
    std::string problem;
    for (const auto& [kind, path] : kinds) {
        std::string chosen = chooseLibraryFile(folders, kind, problem);
        // An empty choice, meaning no file of that kind anywhere, leaves the path already in the
        // library untouched.
        if (!chosen.empty())
            *path = std::move(chosen);
    }
    if (!problem.empty())
        core::logError("startup", problem);
}

void parseGridSize(core::DisplaySettings& display, std::string_view text)
{
    const platform::Fields fields(text, "|");
    display.uiFontName = std::string(platform::trimBlanks(fields.field(1)));
    // Field 1 is the font name, 2 its size, 3 bold and 4 the grid column width. Example:
    // "|4|1|150" gives Arial, size 6, bold and width 200.
    if (display.uiFontName.empty())
        display.uiFontName = "Arial";
    display.uiFontSize = static_cast<float>(leadingNumber(fields.field(2)));
    // The negated test also raises a NaN size to 6.
    if (!(display.uiFontSize >= 6))
        display.uiFontSize = 6;
    display.uiFontBold = leadingNumber(fields.field(3)) != 0;
    display.gridColWidth = settingInteger(fields.field(4));
    // A width of -1 is kept as given; any other width below 200 is raised to 200.
    if (display.gridColWidth < 200 && display.gridColWidth != -1)
        display.gridColWidth = 200;
}

void parseFormatDef(core::FormatSettings& format, std::string_view text)
{
    const platform::Fields fields(text, "|");
    struct Position {
        int* value;
        int fallback;
    };
    const std::array<Position, 6> positions{{
        {&format.dotPos, 6},
        {&format.valuePos, 15},
        {&format.colonPos, 50},
        {&format.colonPlusPos, 10},
        {&format.dataWidth, 13},
        {&format.dataDecimals, 5},
    }};
    // The six fields fill the positions in order, and a 0 from layoutNumber takes that position's
    // fallback.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int value = layoutNumber(fields.field(static_cast<int>(i) + 1));
        *positions[i].value = value == 0 ? positions[i].fallback : value;
    }
    // A width not above the decimals, such as 5 with 5, resets both to 13 and 5 together, even
    // when only one of them was off.
    if (format.dataWidth <= format.dataDecimals) {
        format.dataWidth = 13;
        format.dataDecimals = 5;
    }
}

void parseMatrixDefaults(core::UnitSettings& units, std::string_view text)
{
    const platform::Fields fields(text, "|");
    struct Value {
        std::size_t element;
        float below;
        float fallback;
    };
    // Fluid density; sand, lime and dolomite matrix density; their slownesses in us/ft.
    static constexpr std::array<Value, 7> values{{
        {0, 0.9f, 1.0f},
        {1, 2.5f, 2.65f},
        {2, 2.5f, 2.71f},
        {3, 2.5f, 2.87f},
        {10, 55.0f, 55.5f},
        {11, 47.0f, 47.6f},
        {12, 43.0f, 43.5f},
    }};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float value = static_cast<float>(leadingNumber(fields.field(static_cast<int>(i) + 1)));
        // A value below its floor takes the fallback, so a sand density of 2.4 becomes 2.65; the
        // elements of matrixValues not listed here are left as they were.
        units.matrixValues[values[i].element] = value < values[i].below ? values[i].fallback : value;
    }
    // A fluid as dense as a matrix (as the values are stored, "0.000") makes the density porosity
    // a division by zero: the fluid takes its standard density instead.
    auto asStored = [&](std::size_t element) { return platform::formatMask(units.matrixValues[element], "0.000"); };
    // The values are compared as formatted, so a fluid of 2.6501 and a sand matrix of 2.65 count
    // as equal and the fluid becomes 1.0.
    for (const std::size_t matrix : {1u, 2u, 3u})
        if (asStored(0) == asStored(matrix))
            units.matrixValues[0] = 1.0f;
}

void setUnitSystem(core::UnitSettings& units)
{
    // Only "Canada", in any case, selects these units; any other country, empty included, takes
    // the F, G/C3 and us/f units.
    if (platform::equalsNoCase(units.country, "Canada")) {
        units.depthUnit = {0.3048, "M"};
        units.densityUnit = {1, "K/M3"};
        units.sonicUnit = {1 / 0.3048, "us/m"};
    } else {
        units.depthUnit = {1, "F"};
        units.densityUnit = {0.001, "G/C3"};
        units.sonicUnit = {1, "us/f"};
    }
}

void startup(App& app)
{
    core::AppState& s = app.state();
    const platform::Settings& settings = app.settings();
    auto read = [&](const char* name, std::string_view fallback = {}) { return readSetting(settings, name, fallback); };

    guarded([&] { chooseLibraryFiles(s, app.folders()); });

    guarded([&] {
        // A LAS file already set is kept; a stored one that no longer exists is dropped, leaving
        // none.
        if (s.currentLASFile.empty())
            s.currentLASFile = read(key::lasFile);
        if (!core::fileExists(s.currentLASFile))
            s.currentLASFile.clear();
    });

    guarded([&] {
        // A first start browses the example wells; the per-user folder is the program folder.
        s.inDir = read(key::inDir, defaultSourceFolder(app));
        // Every user of outDir joins a file name to it, so it always ends in a separator.
        s.outDir = core::addBackslash(read(key::outDir, app.folders().userFolderPath().string()));
    });

    guarded([&] { parseGridSize(s, read(key::gridSize, defaults::gridSize)); });

    guarded([&] {
        // Each tool reads its own key with a default, and an unreadable value becomes state 0
        // through settingInteger.
        std::vector<ToolState> tools{
            {toolCertAfter, key::certAfter, settingInteger(read(key::certAfter, defaults::toolState))},
            {toolEditAfter, key::editAfter, settingInteger(read(key::editAfter, defaults::toolState))},
            {toolMultiple, key::multButState, settingInteger(read(key::multButState, defaults::toolState))},
            {toolViewAfter, key::viewAfter, settingInteger(read(key::viewAfter, defaults::viewAfter))},
        };
        app.setToolStates(std::move(tools));
    });

    // The country must be read before setUnitSystem, which chooses the units from it.
    guarded([&] {
        s.country = read(key::country, defaults::country);
        setUnitSystem(s);
    });

    guarded([&] {
        // The user's own program wins; a missing or blank one (stored by a version that shipped no
        // programs of its own) means the one built and installed beside this program.
        const auto program = [&](const char* name, const std::string& shipped) {
            std::string path = read(name, shipped);
            // Only a path of blanks counts as missing; a non-blank path is returned untrimmed.
            return platform::trimBlanks(path).empty() ? shipped : path;
        };
        s.log_prog = program(key::logProg, defaultViewerPath(app.services().programFile));
        s.cert_prog = program(key::certProg, defaultCheckerPath(app.services().programFile));
    });

    guarded([&] { parseFormatDef(s, read(key::formatDef, defaults::formatDef)); });
    guarded([&] { parseMatrixDefaults(s, read(key::mdenDef, defaults::mdenDef)); });

    guarded([&] {
        s.poro_units = read(key::poroUnits, defaults::poroUnits);
        if (s.poro_units.empty())
            s.poro_units = "V/V";
    });

    guarded([&] {
        // Any nonzero number, such as -1 or 1, turns a flag on.
        s.fillCVal = settingInteger(read(key::fillCVal, defaults::flag)) != 0;
        s.fillCDESC = settingInteger(read(key::fillCDesc, defaults::flag)) != 0;
        s.headComF = settingInteger(read(key::headComF, defaults::flag)) != 0;
    });

    // "listDefs" seeds the listing selection; the selection the user saved last ("listdef")
    // is kept unless there is a seed to replace it with.
    guarded([&] {
        const std::string seed = read(key::listDefs);
        if (!seed.empty())
            saveSetting(app.settings(), key::listDef, seed);
    });
}

bool loadParaIni(core::LibraryTables& library, platform::Dialogs& dialogs)
{
    // A missing para.ini is told to the user and returns false; one that exists but cannot be
    // opened returns true with nothing loaded.
    if (!core::fileExists(library.paraIniPath)) {
        dialogs.notify(paraMissingText, platform::MsgStyle::OkOnly + platform::MsgStyle::Exclamation, paraMissingTitle);
        return false;
    }
    platform::LineReader reader;
    if (!reader.open(library.paraIniPath))
        return true;
    try {
        platform::Line line;
        core::HeaderParts parts;
        while (reader.next(line)) {
            // Lines are upper-cased before splitting, so the table holds upper-case text; blank
            // lines, '#' lines and lines splitHeaderLine rejects are skipped.
            std::string text = platform::toUpper(platform::trimBlanks(line.text));
            if (text.empty() || text.front() == '#')
                continue;
            if (!core::splitHeaderLine(text, parts))
                continue;
            // Each accepted line adds one row after the current last row, so the rows keep the
            // file's order after any rows already there.
            const int row = library.paraTable.rowUpper() + 1;
            library.paraTable.redimPreserve(row);
            std::string description = parts[3];
            // Text after the first '|' goes to column 4, prefixed by parts[0] and a blank, and is
            // cut from column 3. Example: "DEPTH|ALT" gives "DEPTH" in column 3 and parts[0] plus
            // " ALT" in column 4.
            if (const std::size_t bar = description.find('|'); bar != std::string::npos) {
                library.paraTable(4, row) = parts[0] + " " + description.substr(bar + 1);
                description.erase(bar);
            }
            library.paraTable(0, row) = parts[0];
            library.paraTable(1, row) = parts[1];
            library.paraTable(2, row) = parts[2];
            library.paraTable(3, row) = description;
        }
    } catch (const std::exception& e) {
        // The rows read so far stay.
        platform::logError("loadParaIni", "para.ini could not be read whole: " + platform::describeError(e));
    }
    reader.close();
    return true;
}

core::FontSettings sharedFont(const core::DisplaySettings& display)
{
    return {display.uiFontName, display.uiFontSize, display.uiFontBold};
}

bool chooseGridFont(App& app)
{
    core::AppState& s = app.state();
    platform::FontChoice font{s.uiFontName, s.uiFontSize, s.uiFontBold};
    try {
        // A dialog closed without a choice returns false and changes nothing.
        if (!app.dialogs().chooseFont(font))
            return false;
    } catch (const std::exception& e) {
        platform::logError("chooseGridFont", "The grid font could not be chosen: " + platform::describeError(e));
        return false;
    }
    s.uiFontName = font.name;
    s.uiFontSize = static_cast<float>(font.size);
    s.uiFontBold = font.bold;
    // Saved in the layout parseGridSize reads: the name, the size with two decimals, -1 or 0 for
    // bold, then the unchanged column width.
    saveSetting(app.settings(), key::gridSize,
                s.uiFontName + "|" + platform::formatMask(s.uiFontSize, "0.00") + "|" +
                    platform::formatMask(s.uiFontBold ? -1 : 0, "0") + "|" + platform::numberText(s.gridColWidth));
    return true;
}

void applyGridFonts(platform::Window& window, const core::DisplaySettings& display)
{
    core::applyGridFonts(window, sharedFont(display));
}

void initFormCommon(platform::Window& window, const platform::Window& flash, const core::DisplaySettings& display,
                    const platform::WindowHost& host)
{
    window.setKeyPreview(true);
    core::applyFontToControls(window, sharedFont(display));
    core::positionForm(window, flash, host);
}

void unloadOtherForms(platform::WindowHost& host, std::string_view keep)
{
    // Windows whose unload was refused are remembered by address, so the loop does not retry them
    // forever.
    std::vector<const platform::Window*> refused;
    auto stays = [&](const platform::Window& window) {
        const std::string& tag = window.name();
        // The splash panel stores no tag: it is a panel of the main window, not a window to close.
        if (platform::equalsNoCase(tag, "mdi") || platform::equalsNoCase(tag, "main") ||
            platform::equalsNoCase(tag, "flash"))
            return true;
        // The tag is searched for as a case-insensitive substring of keep, so a keep of "listcert"
        // keeps windows named "list" and "cert".
        if (platform::containsNoCase(keep, tag)) // an empty name always occurs
            return true;
        return std::find(refused.begin(), refused.end(), &window) != refused.end();
    };
    // Each attempt may change loadedWindows, so the walk restarts from the top after one; it ends
    // when a full pass finds nothing left to close.
    for (bool unloaded = true; unloaded;) {
        unloaded = false;
        for (platform::Window* window : host.loadedWindows()) {
            if (stays(*window))
                continue;
            if (!host.unload(*window))
                refused.push_back(window);
            unloaded = true; // the list changed (or a refusal was noted): walk it again
            break;
        }
    }
}

} // namespace corvalet::shell

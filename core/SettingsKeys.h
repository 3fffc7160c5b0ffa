#pragma once
// The program's persistent settings: the section "Startup" of the application "Corvalet" in the
// per-user store, every key of it, and the defaults of the keys whose default is a fixed text.
// Every window reads and writes its settings through these names.
#include <string>
#include <string_view>

namespace corvalet::platform {
class Settings;
}

namespace corvalet::core {

inline constexpr const char* settingsApplication = "Corvalet";
inline constexpr const char* settingsSection = "Startup";

// Every key of the section. The store compares keys without regard to case, so a writer that
// spells one differently ("fillcval") reaches the same value.
namespace key {
inline constexpr const char* lasFile = "lasfile";
inline constexpr const char* inDir = "inDir";
inline constexpr const char* outDir = "outDir";
inline constexpr const char* fileExt = "fileExt";
inline constexpr const char* gridSize = "gridSize";
inline constexpr const char* gridFontWidth = "gridFontWidth";
inline constexpr const char* certAfter = "certafter";
inline constexpr const char* editAfter = "editafter";
inline constexpr const char* viewAfter = "viewafter";
inline constexpr const char* multButState = "multButState";
inline constexpr const char* country = "country";
inline constexpr const char* logProg = "log_prog";
inline constexpr const char* certProg = "cert_prog";
inline constexpr const char* formatDef = "formatdef";
inline constexpr const char* mdenDef = "mdenDef";
inline constexpr const char* poroUnits = "poro_units";
inline constexpr const char* fillCVal = "fillCVal";
inline constexpr const char* fillCDesc = "fillCDESC";
inline constexpr const char* headComF = "headComF";
inline constexpr const char* listDefs = "listDefs";
inline constexpr const char* listDef = "listdef";
inline constexpr const char* listingFile = "mwLFile";
inline constexpr const char* filterFile = "filFile";
inline constexpr const char* renameDups = "renamedups";
inline constexpr const char* tvdFile = "tvdFile";
inline constexpr const char* pricePerCurveFoot = "pricepercurvefoot";
inline constexpr const char* minPrice = "minPrice";
inline constexpr const char* funLstIndex = "funLstIndex";
inline constexpr const char* crPoro = "CRPORO";
// The main window's place and size between runs: "left|top|width|height|maximised" in pixels,
// maximised 1 or 0.
inline constexpr const char* mainWindowPlace = "mainWindow";
} // namespace key

// Defaults of the keys whose default is a fixed text.
namespace defaults {
inline constexpr const char* fileExt = "las";
inline constexpr const char* gridSize = "Arial|10|0|800";
inline constexpr const char* toolState = "1"; // certafter, editafter, multButState
inline constexpr const char* viewAfter = "0";
inline constexpr const char* country = "Other";
inline constexpr const char* formatDef = "6|15|60|50|13|5";
inline constexpr const char* mdenDef = "1.000|2.650|2.710|2.870|55.500|47.600|43.500";
inline constexpr const char* poroUnits = "PU";
inline constexpr const char* flag = "0"; // fillCVal, fillCDESC, headComF
inline constexpr const char* renameDups = "1";
inline constexpr const char* pricePerCurveFoot = "0.042";
inline constexpr const char* minPrice = "150.00";
} // namespace defaults

// Reading and writing one key of the section.
[[nodiscard]] std::string readSetting(const platform::Settings& settings, std::string_view key,
                                      std::string_view defaultValue = {});
void saveSetting(platform::Settings& settings, std::string_view key, const std::string& value);

} // namespace corvalet::core

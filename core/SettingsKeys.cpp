#include "core/SettingsKeys.h"

#include "platform/Settings.h"

namespace corvalet::core {

std::string readSetting(const platform::Settings& settings, std::string_view key, std::string_view defaultValue)
{
    return settings.getSetting(settingsApplication, settingsSection, std::string(key), std::string(defaultValue));
}

void saveSetting(platform::Settings& settings, std::string_view key, const std::string& value)
{
    settings.saveSetting(settingsApplication, settingsSection, std::string(key), value);
}

} // namespace corvalet::core

// The output-settings grid prd inside the editor: its choice lists before an edit, and after an
// edit the snapping of typed depths, the header-format settings and the stored "Rename
// Duplicates?" choice (SettingsGrid.h).
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"

namespace corvalet::manipulate {

void Editor::connectSettingsEvents()
{
    for (platform::Connection& link : connectSettingsGrid(m_settingsGrid, m_state, m_services.settings))
        m_connections.push_back(std::move(link));
}

} // namespace corvalet::manipulate

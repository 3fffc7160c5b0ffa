#include "shell/FolderPicker.h"

#include "core/FileUtils.h"
#include "platform/Dialogs.h"

namespace corvalet::shell {

std::string BrowseForFolder(platform::Dialogs& dialogs, const std::string& title, const std::string& startFolder)
{
    // Every dialog then opens a missing start folder the same way: where it opens by default,
    // rather than on whatever part of the path it can make sense of.
    return dialogs.pickFolder(title, core::folderExists(startFolder) ? startFolder : std::string());
}

} // namespace corvalet::shell

#include "shell/FileListMenu.h"

#include "core/DocumentOpener.h"
#include "core/FileUtils.h"
#include "core/WindowHelpers.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "shell/FileBrowser.h"
#include "shell/ShellServices.h"
#include "shell/Startup.h"

#include <filesystem>
#include <system_error>

namespace corvalet::shell {

namespace {

namespace MsgStyle = platform::MsgStyle;

} // namespace

FileListMenu::FileListMenu(App& app, FileBrowser& browser)
    : m_app(app), m_browser(browser),
      m_openDocument([&app](const std::string& path) { return app.context().openDocument(path); })
{
    const std::array<const char*, itemCount> captions{"&Edit File", "&Certify", "&View As Log (Plotvane)",
                                                      "Change E&xtension To...", kToDestinationCaption};
    const std::array<const char*, itemCount> extensions{"*.las", "*.txt", "*.zip", "-", "Set extension to..."};
    for (int i = 0; i < itemCount; ++i) {
        m_pop1[std::size_t(i)].setCaption(captions[std::size_t(i)]);
        m_pop11[std::size_t(i)].setCaption(extensions[std::size_t(i)]);
        m_connections.push_back(m_pop1[std::size_t(i)].click.connect([this, i] { pop_1_Click(i); }));
        m_connections.push_back(m_pop11[std::size_t(i)].click.connect([this, i] { pop_11_Click(i); }));
    }
    m_pop11[3].setEnabled(false); // the separator
}

std::string FileListMenu::currentEntryPath() const
{
    const int current = m_browser.file1.listIndex();
    return current >= 0 && current < m_browser.file1.listCount() ? m_browser.itemPath(current) : std::string();
}

void FileListMenu::popup()
{
    const bool entry = !currentEntryPath().empty();
    m_pop1[fileMenuItem::EditFile].setEnabled(entry);
    m_pop1[fileMenuItem::Certify].setEnabled(static_cast<bool>(m_showCertify));
    m_pop1[fileMenuItem::ViewAsLog].setEnabled(entry);
    popupRequested.send();
}

void FileListMenu::pop_1_Click(int index)
{
    switch (index) {
    case fileMenuItem::EditFile:
        if (const std::string path = currentEntryPath(); !path.empty())
            core::DocumentOpener(m_app.dialogs(), &m_app.context().pump(), m_openDocument).open(path);
        break;
    case fileMenuItem::Certify:
        if (m_showCertify)
            m_showCertify();
        break;
    case fileMenuItem::ViewAsLog:
        if (const std::string path = currentEntryPath(); !path.empty())
            viewAsLog(m_app.state(), m_app.dialogs(), path);
        break;
    case fileMenuItem::SwitchFolder:
        switchFolder();
        break;
    default:
        // "Change E&xtension To..." only opens its submenu.
        break;
    }
}

void FileListMenu::switchFolder()
{
    core::AppState& state = m_app.state();
    platform::Button& item = m_pop1[fileMenuItem::SwitchFolder];
    if (platform::equalsNoCase(item.caption(), kToDestinationCaption)) {
        state.sourceFolder = m_browser.file1.path();
        item.setCaption(kToSourceCaption);
        m_browser.file1.setPath(m_browser.dir2.path());
        return;
    }
    if (!platform::equalsNoCase(item.caption(), kToSourceCaption))
        return;
    item.setCaption(kToDestinationCaption);
    if (state.sourceFolder.empty())
        return;
    if (!core::folderExists(state.sourceFolder)) {
        m_app.dialogs().msgBox(state.sourceFolder + " is no longer valid. Select the source path using the Folder "
                                                    "and drive controls on the Source Tab.",
                               MsgStyle::OkOnly + MsgStyle::Information, kPathInvalidTitle);
        return;
    }
    m_browser.file1.setPath(state.sourceFolder);
}

void FileListMenu::pop_11_Click(int index)
{
    platform::Settings& settings = m_app.settings();
    std::string ext = readFileExt(settings);
    if (index == fileMenuItem::SetExtension) {
        const platform::InputResult answer = m_app.dialogs().inputBox(kExtensionPrompt, {}, ext);
        if (answer.cancelled || answer.text.empty())
            return;
        ext = answer.text;
    } else if (index >= 0 && index < itemCount && index != 3) {
        ext = m_pop11[std::size_t(index)].caption();
    } else {
        return;
    }
    std::string bare;
    for (const char c : ext)
        if (c != '.' && c != '*')
            bare += c;
    bare = std::string(platform::trimBlanks(bare));
    if (!bare.empty() && (!core::isValidFileName(bare) || bare.find(';') != std::string::npos)) {
        m_app.dialogs().msgBox("Invalid extension. Using only valid file name characters. (" + bare + ")",
                               MsgStyle::OkOnly + MsgStyle::Critical, kExtensionErrorTitle);
        return;
    }
    // "*.*" (nothing left once the dots and stars are gone) lists every file, as the prompt
    // promises, rather than only the files without an extension.
    const std::string pattern = bare.empty() ? std::string("*.*") : "*." + bare;
    m_browser.file1.setPattern(pattern);
    if (m_app.state().mainOpen)
        core::refreshFileList(m_browser.file1);
    saveSetting(settings, key::fileExt, bare.empty() ? std::string("*") : bare);
}

} // namespace corvalet::shell

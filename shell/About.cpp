#include "shell/About.h"

#include "platform/Text.h"
#include "shell/Startup.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace corvalet::shell {

std::string versionNumbers(const ProgramVersion& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.revision);
}

std::string licenceText(const std::filesystem::path& dataFolder, std::string_view title)
{
    std::string text;
    std::ifstream in(dataFolder / "license.txt", std::ios::binary);
    if (!in)
        return text;
    char block[16384];
    while (in) {
        in.read(block, sizeof block);
        text.append(block, std::size_t(in.gcount()));
    }
    platform::replaceAllNoCase(text, "prog_name", title);
    return text;
}

AboutBox::AboutBox(core::WindowContext& context, std::filesystem::path dataFolder, std::function<void()> endProgram)
    : platform::Window("intro", "About"), m_context(context), m_state(context.state()),
      m_dataFolder(std::move(dataFolder)), m_endProgram(std::move(endProgram))
{
    for (platform::Control* c :
         std::initializer_list<platform::Control*>{&introText, &label1, &label2, &but, &command1})
        addControl(*c);
    introText.setText("License Agreement");
    introText.setLocked(true);
    but.setCaption("Accept");
    command1.setCaption("Do Not Accept");
    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(introText.keyPress.connect([](int& key) { key = 0; }));
    m_connections.push_back(but.click.connect([this] { m_context.host().unload(*this); }));
    m_connections.push_back(command1.click.connect([this] { declineLicence(); }));
}

std::string AboutBox::preparedJob() const
{
    std::vector<std::string> jobs;
    if (m_state.mmmOpen) {
        int inputs = 0;
        for (int k = 0; k < 4; ++k)
            inputs += m_state.fileInfo[std::size_t(k)].filePath.empty() ? 0 : 1;
        if (inputs > 0)
            jobs.push_back("Manipulate/Combine with " + std::to_string(inputs) +
                           (inputs == 1 ? " input file" : " input files"));
        else if (!m_state.asciiInputFile.empty())
            jobs.push_back("Manipulate/Combine with the table of " + m_state.asciiInputFile);
    }
    if (m_state.certifyOpen && m_state.certifyResults.fieldUpper() >= 0 && m_state.certifyResults.rowUpper() > 0)
        jobs.push_back("the Vettrix batch of " + std::to_string(m_state.certifyResults.rowUpper()) +
                       (m_state.certifyResults.rowUpper() == 1 ? " file" : " files"));
    std::string text;
    for (std::size_t i = 0; i < jobs.size(); ++i)
        text += (i == 0 ? "" : i + 1 == jobs.size() ? " and " : ", ") + jobs[i];
    return text;
}

void AboutBox::declineLicence()
{
    const std::string job = preparedJob();
    if (!job.empty() && !m_state.quietMode) {
        const int answer = m_context.dialogs().msgBox(
            std::string(applicationTitle) + " ends at once and the job set up in " + job +
                " is lost: nothing of it is saved. End " + std::string(applicationTitle) + " now?",
            platform::MsgStyle::YesNo + platform::MsgStyle::Question + platform::MsgStyle::DefaultButton2,
            std::string(kEndTitle));
        if (answer != platform::MsgResult::Yes)
            return;
    }
    if (m_endProgram)
        m_endProgram();
}

void AboutBox::onLoad()
{
    core::applyFontToControls(*this, sharedFont(m_state));
    m_context.pump().doEvents();
    introText.setText(licenceText(m_dataFolder));
    setCaption("About " + std::string(applicationTitle));
    label1.setCaption(std::string(applicationTitle) + " " + versionNumbers());
    label2.setCaption(std::string(kAttribution));
    m_context.pump().doEvents();
}

int splashPanelWidth(int titleWidth, int imageWidth)
{
    return int(std::lround(1.1 * std::max(titleWidth, imageWidth)));
}

SplashContent splashContent(int panelWidth, int panelHeight, int titleWidth, int imageWidth, int imageHeight)
{
    SplashContent c;
    c.titleLeft = panelWidth / 2 - titleWidth / 2 + 30;
    c.imageLeft = panelWidth / 2 - imageWidth / 2;
    c.imageTop = int(std::lround(panelHeight - 1.5 * imageHeight));
    c.loadingWidth = panelWidth;
    return c;
}

void probeSharedFonts(core::DisplaySettings& display, const SplashPanel::FontProbe& probe)
{
    if (!probe)
        return;
    display.fixedFontName = probe("Courier New");
    // The saved font (read at start-up) stays unless the system cannot supply it.
    const std::string fallback = probe("Arial");
    if (display.uiFontName.empty() || !platform::equalsNoCase(probe(display.uiFontName), display.uiFontName))
        display.uiFontName = fallback;
}

SplashPanel::SplashPanel(core::WindowContext& context, FontProbe probe)
    : platform::Window("flash"), m_context(context), m_state(context.state()), m_probe(std::move(probe))
{
    for (platform::Control* c : std::initializer_list<platform::Control*>{&lblTitle, &verLab, &loLab})
        addControl(*c);
    lblTitle.setCaption(std::string(applicationTitle));
    lblTitle.setFont("Arial", 20, true);
    loLab.setCaption("LAS 1.2 and 2.0 workbench");
    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(activate.connect([this] { onActivate(); }));
    // The panel's size changes when the working area does: the content follows.
    m_connections.push_back(changed.connect([this] { layoutContent(); }));
}

void SplashPanel::setContentSizes(int titleWidth, int imageWidth, int imageHeight)
{
    m_titleWidth = titleWidth;
    m_imageWidth = imageWidth;
    m_imageHeight = imageHeight;
}

void SplashPanel::fitToWorkArea()
{
    move(0, 0, std::max(splashPanelWidth(m_titleWidth, m_imageWidth), m_leastWidth),
         m_context.host().workArea().height);
    layoutContent();
}

void SplashPanel::matchWidth(int width)
{
    if (width <= m_leastWidth)
        return;
    m_leastWidth = width;
    if (loaded() && width > this->width())
        fitToWorkArea();
}

void SplashPanel::onLoad()
{
    fitToWorkArea();
    probeSharedFonts(m_state, m_probe);
    verLab.setCaption("Version " + versionNumbers());
}

void SplashPanel::onActivate()
{
    m_context.pump().doEvents();
    layoutContent();
}

void SplashPanel::layoutContent()
{
    const SplashContent next = splashContent(width(), height(), m_titleWidth, m_imageWidth, m_imageHeight);
    if (next == m_content)
        return;
    m_content = next;
    contentChanged.send();
}

} // namespace corvalet::shell

#include "reports/Toolbox.h"

#include "core/FileKinds.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "platform/FileDialogs.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace corvalet::reports {

namespace fs = std::filesystem;
using namespace platform;

BytePage choosePage(int code, BytePage held, std::int64_t length)
{
    BytePage page = held;
    switch (code) {
    case pageCode::first:
        page.first = 1;
        page.last = std::min<std::int64_t>(kViewPageBytes, length);
        return page;
    case pageCode::last:
        page.last = length;
        page.first = std::max<std::int64_t>(1, length - (kViewPageBytes - 1));
        return page;
    case pageCode::previous:
        page.first = std::max<std::int64_t>(1, held.first - kViewPageBytes);
        break;
    case pageCode::next:
        if (held.first + kViewPageBytes <= length)
            page.first = held.first + kViewPageBytes;
        break;
    default:
        return page;
    }
    page.last = std::min<std::int64_t>(page.first + (kViewPageBytes - 1), length);
    return page;
}

Color byteColor(std::string_view page, std::size_t k, std::optional<char> before)
{
    const auto code = static_cast<unsigned char>(page[k]);
    if (code >= 32)
        return kByteWhite;
    if (k == 0) {
        // The page gives no context for its first cell, so control bytes there show as line-end
        // bytes; a line feed is judged by the byte in front of it in the file, so that a bare
        // one the termination check reports is red wherever the page starts.
        if (code == '\n' && before.value_or('\0') != '\r')
            return kByteRed;
        return kByteGreen;
    }
    if (code == '\n')
        return page[k - 1] == '\r' ? kByteGreen : kByteRed;
    if (code == '\r')
        return kByteGreen;
    return kByteMagenta;
}

std::string byteText(unsigned char code, bool characters)
{
    if (characters && code >= 32 && code <= 127)
        return std::string(1, char(code));
    std::string text(3, '0');
    text[0] = char('0' + code / 100);
    text[1] = char('0' + code / 10 % 10);
    text[2] = char('0' + code % 10);
    return text;
}

std::string characterHint(std::string_view cellText)
{
    int code = 0;
    if (cellText.size() == 3) {
        const auto [end, ec] = std::from_chars(cellText.data(), cellText.data() + 3, code);
        if (ec != std::errc() || end != cellText.data() + 3)
            code = 0;
    } else if (!cellText.empty()) {
        code = static_cast<unsigned char>(cellText.front());
    }
    switch (code) {
    case 9:
        return "Control character is TAB";
    case 10:
        return "Control character is LF";
    case 13:
        return "Control character is CR";
    case 32:
        return "Printable character is Space";
    default:
        break;
    }
    if (code < 32)
        return "Control character is Un-printable";
    return "Printable character is " + std::string(1, char(code));
}

std::optional<std::string> readByteRange(const std::string& path, std::int64_t first, std::int64_t last)
{
    if (first < 1 || last < first)
        return std::string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(static_cast<std::streamoff>(first - 1));
    std::string bytes(static_cast<std::size_t>(last - first + 1), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

ParsedCodes parseAsciiCodes(std::string_view text)
{
    ParsedCodes parsed;
    text = trimBlanks(text);
    if (text.empty()) {
        parsed.error = CodesError::Empty;
        return parsed;
    }
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '0' && c <= '9'); })) {
        parsed.error = CodesError::InvalidCharacters;
        return parsed;
    }
    for (const std::string_view word : platform::blankWords(text)) {
        int value = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size() || value < 1 || value > 255) {
            parsed.bytes.clear();
            parsed.error = CodesError::InvalidCodes;
            return parsed;
        }
        parsed.bytes.push_back(static_cast<char>(value));
    }
    return parsed;
}

Toolbox::Toolbox(core::WindowContext& context, ToolboxHooks hooks)
    : Window("tools", toolsCaption), m_context(context), m_state(context.state()), m_hooks(std::move(hooks))
{
    tabb.setCaptions({"&Ascii View", "Search && &Replace"});
    taOpt.setCaptions({"Characters", "ASCII Codes"});
    taOpt.setValue(0);
    static const char* const moveCaptions[4] = {"&Top", "&Bot", "&Prev", "&Next"};
    for (int i = 0; i < 4; ++i)
        movebut[i].setCaption(moveCaptions[i]);
    but.setCaption("Find Bad Termination");
    inOpt.setCaptions({"As Typed (text)", "ASCII Codes (1-255)"});
    inOpt.setValue(0);
    repT[0].setTag("Search for this Text...");
    repT[1].setTag("and replace with this text");
    label1.setCaption(toolsCaution);
    asd.setEditable(false);

    addControl(tabb);
    addControl(asd);
    addControl(taOpt);
    for (auto& b : movebut)
        addControl(b);
    addControl(but);
    addControl(inOpt);
    addControl(repT[0]);
    addControl(repT[1]);
    addControl(repLab);
    addControl(label1);

    m_connections.push_back(load.connect([this] { onLoad(); }));
    m_connections.push_back(unload.connect([this] { onUnload(); }));
    m_connections.push_back(asd.mouseMove.connect([this](int, int, int r, int c) { onMouseMove(r, c); }));
    for (int i = 0; i < 4; ++i)
        m_connections.push_back(movebut[i].click.connect([this, i] { showAsciiCodes(i); }));
    m_connections.push_back(taOpt.click.connect([this](int) { showAsciiCodes(pageCode::first); }));
    m_connections.push_back(but.click.connect([this] { findBadTermination(); }));
    m_connections.push_back(inOpt.click.connect([this](int i) { onInOptClick(i); }));
    for (int i = 0; i < 2; ++i) {
        m_connections.push_back(repT[i].keyPress.connect([this, i](int& key) { onRepKeyPress(i, key); }));
        m_connections.push_back(repT[i].change.connect([this] { onRepChange(); }));
    }
    m_connections.push_back(tabb.click.connect([this] { onTabClick(); }));
}

void Toolbox::showAsciiCodes(int code)
{
    const std::string path = m_state.viewFile;
    if (path.empty() || !core::fileExists(path))
        return;
    BusyPointer busy(m_context.pointer());
    asd.setTag("Text or Ascii codes for: " + path);
    asd.setRedraw(false);

    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const std::int64_t length = ec ? 0 : static_cast<std::int64_t>(size);
    const BytePage page = choosePage(code, {m_state.viewFirstByte, m_state.viewLastByte}, length);
    m_state.viewFirstByte = page.first;
    m_state.viewLastByte = page.last;

    // One byte in front of the page comes along, so the first cell's line feed can be judged.
    const bool withBefore = page.first > 1;
    std::string bytes =
        readByteRange(path, withBefore ? page.first - 1 : page.first, page.last).value_or(std::string());
    std::optional<char> before;
    if (withBefore && !bytes.empty()) {
        before = bytes.front();
        bytes.erase(0, 1);
    }
    m_state.viewFileLength = length;

    asd.clearAll();
    const bool characters = taOpt.value() == 0;
    const int cols = std::max(1, asd.cols());
    const std::size_t cells = std::min(bytes.size(), std::size_t(asd.rows()) * std::size_t(cols));
    for (std::size_t k = 0; k < cells; ++k) {
        const int row = int(k / std::size_t(cols));
        const int col = int(k % std::size_t(cols));
        asd.setText(row, col, byteText(static_cast<unsigned char>(bytes[k]), characters));
        asd.setBackColor(row, col, byteColor(bytes, k, before));
    }
    asd.setRedraw(true);
    asd.autoSizeCols(0, asd.cols() - 1);
    asd.requestRedraw();
}

void Toolbox::findBadTermination()
{
    std::int64_t p = 0;
    {
        BusyPointer busy(m_context.pointer());
        p = core::hasLfOnlyLines(m_state.searchFile);
    }
    if (p < 1) {
        m_context.dialogs().msgBox("No Isolated Line Feeds (ASCII 10) found.", MsgStyle::Information,
                                   "Termination Okay");
        return;
    }
    const int answer =
        m_context.dialogs().msgBox("Isolated Line Feed (ASCII 10) found at byte " + std::to_string(p) +
                                       ". Move grid to this position? (look for red cells)",
                                   MsgStyle::YesNo + MsgStyle::Critical, "Bad Termination Found", MsgResult::No);
    if (answer != MsgResult::Yes)
        return;
    m_state.viewFirstByte = p + kViewPageBytes / 2;
    showAsciiCodes(pageCode::previous);
}

void Toolbox::onMouseMove(int row, int col)
{
    asd.setToolTipText(characterHint(asd.text(row, col)));
}

void Toolbox::onInOptClick(int index)
{
    if (index == 0) {
        repT[0].setTag("Search for this Text...");
        repT[1].setTag("and replace with this text");
        repT[0].setText("");
        repT[1].setText("");
    } else if (index == 1) {
        repT[0].setTag("Search for these ASCII codes...");
        repT[1].setTag("and replace with ASCII these codes");
        repT[0].setText("10");
        repT[1].setText("13 10");
    }
}

void Toolbox::onRepKeyPress(int, int& key)
{
    key = core::filterKeyAscii(key, inOpt.value() == 1 ? 10 : 4);
}

void Toolbox::onRepChange()
{
    const bool search = !repT[0].text().empty();
    const bool replace = !repT[1].text().empty();
    setJobTools(inOpt.value() == 1 ? search && replace : search);
}

void Toolbox::onTabClick()
{
    if (tabb.currentTab() == 0) {
        setJobTools(false);
        return;
    }
    repT[0].setText("");
    repT[1].setText("");
    inOpt.setValue(0);
    repLab.setCaption(m_state.searchFile);
}

void Toolbox::setJobTools(bool on)
{
    if (m_hooks.setJobTools)
        m_hooks.setJobTools(on);
}

bool Toolbox::codesOf(int index, std::string& bytes)
{
    const ParsedCodes parsed = parseAsciiCodes(repT[index].text());
    switch (parsed.error) {
    case CodesError::None:
        bytes = parsed.bytes;
        return true;
    case CodesError::Empty:
        return false;
    case CodesError::InvalidCharacters:
        m_context.dialogs().msgBox("Only the space and numbers (0-9) are legal characters when using ASCII codes",
                                   MsgStyle::Critical, "INVALID CHARACTERS");
        focusBox.send(index);
        return false;
    case CodesError::InvalidCodes:
        m_context.dialogs().msgBox("All ASCII code numbers must be between 1-255", MsgStyle::Critical,
                                   "INVALID ASCII CODES");
        return false;
    }
    return false;
}

core::Outcome Toolbox::goSearRep()
{
    const auto resultOf = [this](core::Outcome outcome) {
        if (outcome == core::Outcome::Done)
            return outcome;
        return m_state.userCancelled || outcome == core::Outcome::Cancelled ? core::Outcome::Cancelled
                                                                            : core::Outcome::Failed;
    };
    if (repT[0].text().empty() || trimBlanks(repT[1].text()).empty()) {
        m_context.dialogs().msgBox(
            "There is nothing specifed to search for and/or replace. Specify something then click replace again.",
            MsgStyle::Exclamation, "Nothing to Do!");
        return resultOf(core::Outcome::Failed);
    }
    std::string folder = m_hooks.startFolder ? m_hooks.startFolder() : std::string();
    if (folder.empty())
        folder = core::folderOfPath(m_state.searchFile);
    std::string extension = "las";
    const std::string chosen = getFileName(m_context.dialogs(), FileMode::SaveTyped, extension, "Specify File to Save",
                                           folder, m_state.searchFile, &m_context.pump(), m_state.quietMode);
    if (chosen.empty())
        return resultOf(core::Outcome::Failed);
    m_state.replaceFile = chosen;
    if (sameFile(chosen, m_state.searchFile)) {
        m_context.dialogs().msgBox("Do not replace your original file! Specify a different name!",
                                   MsgStyle::Exclamation, "Replace File is Same as Search File");
        return resultOf(core::Outcome::Failed);
    }
    std::string search;
    std::string replacement;
    if (inOpt.value() == 1) {
        if (!codesOf(0, search) || !codesOf(1, replacement))
            return resultOf(core::Outcome::Failed);
    } else {
        search = repT[0].text();
        replacement = repT[1].text();
    }
    repLab.setVisible(false);
    core::JobHooks jobHooks;
    jobHooks.doEvents = [this] { m_context.pump().doEvents(); };
    jobHooks.setBusy = [this](bool on) { on ? m_context.pointer().enterBusy() : m_context.pointer().leaveBusy(); };
    const core::Result result = core::replaceInFile(m_state, m_state.searchFile, chosen, search, replacement, jobHooks);
    if (result.failed() && !m_state.userCancelled)
        m_context.dialogs().msgBox("Unable to write " + chosen + " from " + m_state.searchFile + ".\r\n\r\n" +
                                       result.describe(),
                                   MsgStyle::Exclamation, "Search and Replace Failed");
    return resultOf(result.outcome);
}

void Toolbox::onLoad()
{
    m_state.toolsOpen = true;
    if (m_hooks.initForm)
        m_hooks.initForm(*this);
    tabb.setCurrentTab(0);
    // Until a file shows, the caption over the empty grid says where one comes from.
    asd.setTag(toolsNoFileHint);
    m_state.searchFile = m_state.currentLASFile;
    m_context.pump().doEvents();
    if (!m_state.currentLASFile.empty()) {
        m_state.viewFile = m_state.currentLASFile;
        if (core::fileExists(m_state.viewFile))
            showAsciiCodes(pageCode::first);
    }
    if (m_hooks.applyGridFonts)
        m_hooks.applyGridFonts(*this);
}

void Toolbox::showChosenFile()
{
    repLab.setCaption(m_state.searchFile);
    if (tabb.currentTab() == 0)
        showAsciiCodes(pageCode::first);
}

void Toolbox::onUnload()
{
    m_state.toolsOpen = false;
}

} // namespace corvalet::reports

#include "reports/Rewrap.h"

#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/LasHeader.h"
#include "core/LasText.h"
#include "core/Table.h"
#include "platform/LineReader.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "reports/BlockLines.h"

#include <atomic>
#include <cstdio>
#include <random>

namespace corvalet::reports {

namespace fs = std::filesystem;
using platform::Result;

std::optional<TemporaryFile> TemporaryFile::create(const fs::path& folder, std::string_view stem,
                                                   std::string_view extension)
{
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name =
            std::string(stem) + "-" + std::to_string(seed) + "-" + std::to_string(counter++) + std::string(extension);
        const std::string path = (folder / name).string();
        // "x": the name is ours only when the file did not exist before.
        if (std::FILE* f = std::fopen(path.c_str(), "wbx")) {
            std::fclose(f);
            return TemporaryFile(path);
        }
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            return std::nullopt;
    }
    return std::nullopt;
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept : m_path(std::exchange(other.m_path, {}))
{
}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept
{
    if (this != &other) {
        remove();
        m_path = std::exchange(other.m_path, {});
    }
    return *this;
}

TemporaryFile::~TemporaryFile()
{
    remove();
}

void TemporaryFile::remove()
{
    if (m_path.empty())
        return;
    std::error_code ec;
    if (!fs::remove(m_path, ec) && ec)
        platform::logError("TemporaryFile", "cannot remove " + m_path + ": " + ec.message());
    m_path.clear();
}

namespace {

// The header line with a ~V WRAP value YES turned into NO, the columns kept.
std::string unwrappedLine(std::string_view line)
{
    std::string out(line);
    const std::size_t dot = out.find('.');
    const std::size_t colon = out.rfind(':');
    if (dot == std::string::npos || colon == std::string::npos || colon < dot)
        return out;
    const std::size_t at = platform::findNoCase(std::string_view(out).substr(0, colon), "YES", dot + 1);
    if (at != std::string::npos)
        out.replace(at, 3, "NO ");
    return out;
}

} // namespace

Result rewrapLas(const std::string& source, const std::string& target)
{
    if (core::sameFile(source, target))
        return Result::failure("The one-line copy would replace the file itself.", source);

    BlockLines in;
    if (!in.open(source))
        return Result::failure("The file cannot be opened for reading: " + in.error() + ".", source);
    core::LasHeader header;
    if (!readLasHeader(in, header))
        return Result::failure("Reading the file failed: " + in.error() + ".", source);
    if (!header.hasData)
        return Result::failure("The file has no ~A section.", source);
    core::TextTable curves;
    const int perStep = header.curveSection(curves);
    if (perStep <= 0)
        return Result::failure("The file has no ~Curve items, so its depth steps are unknown.", source);
    const core::DataDelimiter delimiter = core::dataDelimiterNamed(header.item("DLM", "V"));

    Result failure;
    const auto produce = [&](platform::File& out) {
        const auto put = [&out](std::string_view bytes) { return out.write(bytes); };
        // The header, with WRAP set to NO in ~V.
        platform::LineReader lines(header.text);
        platform::Line line;
        char section = 0;
        while (lines.next(line)) {
            const std::string_view t = platform::trimLeftBlanks(line.text);
            if (!t.empty() && t[0] == '~')
                section = t.size() > 1 ? platform::upperAscii(t[1]) : 0;
            const bool wrapItem = section == 'V' && core::classifyLasLine(t) == core::LineClass::Item &&
                                  platform::equalsNoCase(core::getMnem(t), "WRAP");
            if (!put(wrapItem ? unwrappedLine(line.text) : std::string(line.text)) || !put("\r\n"))
                return false;
        }
        // The data: the lines of one step joined by the file's delimiter (a blank without one),
        // holding the values its lines hold each on its own; comment lines hold no values.
        std::string step;
        int values = 0;
        std::int64_t stepLine = 0;
        std::string_view data;
        while (in.next(data)) {
            if (core::isNoDataLine(data))
                continue;
            if (values == 0) {
                step.clear();
                stepLine = in.lineNumber();
            } else {
                core::joinNextStepLine(step, delimiter);
            }
            step.append(platform::trimRightBlanks(data));
            values += core::countDataFields(data, delimiter);
            if (values > perStep) {
                failure = Result::failure(
                    "The ~A values do not fill whole depth steps of " + std::to_string(perStep) + " values.", source);
                failure.at(in.lineNumber(), "~A", data);
                return false;
            }
            if (values == perStep) {
                if (!put(step) || !put("\r\n"))
                    return false;
                values = 0;
            }
        }
        if (in.failed()) {
            failure = Result::failure("Reading the file failed.", source);
            return false;
        }
        if (values != 0) {
            failure = Result::failure("The last depth step of the ~A data is incomplete.", source);
            failure.at(stepLine, "~A");
            return false;
        }
        return true;
    };
    if (!core::writeFileReplacing(target, produce)) {
        if (failure.failed())
            return failure;
        return Result::failure("The one-line copy cannot be written.", target);
    }
    return Result::done();
}

} // namespace corvalet::reports

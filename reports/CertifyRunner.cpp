/*
 * Runs the external checking program on one file and turns its result file into text.
 * runCertifyCheck validates the flags and settles a result path that is neither the file itself
 * nor a file of the user's. It then deletes any stale result, builds the command with
 * certifyCommand, runs it through runProgram, reads the result back and deletes it when asked. An
 * empty returned text stands for no result, and reportsProblems and reportsErrors grade the rest
 * by their Error: and Failed: markers. doAfterProcessing runs the same check after processing,
 * driven by toolbar toggles, and afterCheckText condenses a failed result for a message box.
 */
#include "reports/CertifyRunner.h"

#include "core/CheckResult.h"
#include "core/DocumentOpener.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "platform/EventPump.h"
#include "platform/Log.h"
#include "platform/ProcessRunner.h"
#include "platform/Text.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>

namespace corvalet::reports {

namespace fs = std::filesystem;
namespace MsgStyle = platform::MsgStyle;

namespace {

constexpr std::string_view kErrorWord = "Error:";
constexpr std::string_view kFailedWord = "Failed:";

// The match ignores case and the marker may stand anywhere in the text, so a whole result passed
// in is judged as if it were one line.
bool isProblemLine(std::string_view line)
{
    return platform::containsNoCase(line, kErrorWord) || platform::containsNoCase(line, kFailedWord);
}

// Lets the program's wait reach the event loop through the job's yield.
class YieldPump final : public platform::EventPump {
public:
    explicit YieldPump(const std::function<void()>& yield) : m_yield(yield) { }
    void doEvents() override
    {
        if (m_yield)
            m_yield();
    }

private:
    // A reference, not a copy: the pump lives only inside runProgram, while the job whose yield it
    // calls is still there.
    const std::function<void()>& m_yield;
};

int runProgram(const CertifyJob& job, const std::vector<std::string>& argv)
{
    // A runner supplied by the job replaces the real launch entirely, pump and quiet mode
    // included.
    if (job.runProgram)
        return job.runProgram(argv);
    YieldPump pump(job.yield);
    return platform::runAndWait(argv, &pump, job.state.quietMode);
}

// Deletes exactly this file (no pattern, no trimming: the name is taken as it is). True when it
// is gone.
bool removeExactly(const std::string& path, std::string_view why)
{
    // fs::remove reports no error for a path that is already gone, so a missing file counts as
    // deleted.
    std::error_code ec;
    fs::remove(fs::path(path), ec);
    if (ec) {
        platform::logError("runCertifyCheck", std::string(why) + " " + path + " could not be deleted: " + ec.message());
        return false;
    }
    return true;
}

bool optionIs(const std::string& value, std::initializer_list<std::string_view> accepted)
{
    // An empty value is an option left off and always passes; otherwise the whole value must equal
    // one accepted flag, ignoring case, with its leading blank.
    if (value.empty())
        return true;
    for (std::string_view a : accepted)
        if (platform::equalsNoCase(value, a))
            return true;
    return false;
}

} // namespace

std::string certifyFailedText(const std::string& file)
{
    return "Error while running, or unable to run Vettrix. No results for " + file + "  are available.";
}

std::string countryOption(const core::UnitSettings& units)
{
    // Any other country, an empty one included, gets /U.
    return platform::equalsNoCase(units.country, "Canada") ? " /C" : " /U";
}

bool validCertifyOptions(const CertifyOptions& options)
{
    // deleteResult is no program flag and is not checked here.
    return optionIs(options[certifyOption::wrap], {" /W"}) && optionIs(options[certifyOption::repair], {" /R"}) &&
           optionIs(options[certifyOption::country], {" /C", " /U"});
}

bool reportsProblems(std::string_view result)
{
    return isProblemLine(core::gradedPart(result));
}

bool reportsErrors(std::string_view result)
{
    // Narrower than reportsProblems: a Failed: marker alone does not count.
    return platform::containsNoCase(core::gradedPart(result), kErrorWord);
}

CertifyCommand certifyCommand(const std::string& program, const std::string& file, const std::string& resultFile,
                              bool resultNamed, const CertifyOptions& options)
{
    constexpr char Q = '"';
    CertifyCommand command;
    command.commandLine = program + " " + Q + file + Q + " ";
    if (resultNamed)
        command.commandLine += Q + resultFile + Q + " ";
    command.argv = {program, file, resultFile};
    // Options join the line raw, leading blank included, while argv gets them trimmed and empty
    // ones are skipped; e.g. wrap " /W", an empty repair and country " /C" end the line in " /W
    // /C" and add "/W" and "/C" to argv.
    for (int i = certifyOption::wrap; i <= certifyOption::country; ++i) {
        const std::string& option = options[std::size_t(i)];
        command.commandLine += option;
        const std::string_view flag = platform::trimBlanks(option);
        if (!flag.empty())
            command.argv.emplace_back(flag);
    }
    return command;
}

std::string runCertifyCheck(const CertifyJob& job, const std::string& file, std::string& resultFile,
                            CertifyOptions& options)
{
    // Invalid flags produce no result and no dialog, so the file grades as Check Incomplete.
    if (!validCertifyOptions(options))
        return {};
    bool resultNamed = !resultFile.empty();
    if (!resultNamed)
        resultFile = core::changeExtension(file, "log");

    // The result would take the place of the file it is about (a ".log" file chosen for a check):
    // the checker may not write there and the file is neither read as a result nor deleted.
    if (core::sameFile(file, resultFile)) {
        platform::logError("runCertifyCheck", "not checked: its result file would be the file itself: " + file);
        return {};
    }
    // A file of the user's own under the result's name (a drilling report called well.log) is
    // neither deleted nor read as a result: the result goes beside it, and the caller learns where.
    if (const std::string place = core::checkResultPath(resultFile); place != resultFile) {
        // An empty place means no free name was found beside the file, so nothing is run.
        if (place.empty()) {
            platform::logError("runCertifyCheck", "not checked: " + resultFile +
                                                      " is no result of the checking program, and no free name "
                                                      "was found beside it for the result of " +
                                                      file);
            return {};
        }
        platform::logError("runCertifyCheck", resultFile +
                                                  " is no result of the checking program and stays as it is; the "
                                                  "result of " +
                                                  file + " goes to " + place);
        // resultNamed is forced on so that the moved path is written into the command line.
        resultFile = place;
        resultNamed = true;
    }
    // A result left by an earlier run must never count for this one.
    if (core::fileExists(resultFile) && !removeExactly(resultFile, "the earlier result file")) {
        // A stale result that cannot be removed stops the check, since reading it would grade this
        // run by the earlier one.
        job.dialogs.notify(certifyFailedText(file), MsgStyle::Critical, certifyFailedTitle);
        return {};
    }

    const CertifyCommand command = certifyCommand(job.state.cert_prog, file, resultFile, resultNamed, options);
    if (job.started)
        job.started->push_back(command);
    const int code = runProgram(job, command.argv);
    // Only a missing program gets its own dialog; every other exit code goes on to the read.
    if (code == platform::programNotFound) {
        job.dialogs.notify(certifyMissingText, MsgStyle::Critical, certifyMissingTitle);
        return {};
    }

    // The checker exits non-zero when it finds problems; its result counts whatever the code.
    std::string text;
    if (const core::Result read = core::readWholeFile(resultFile, text); !read) {
        // With exit code 0 and no readable result the failure stays silent; a non-zero code with
        // nothing to read is reported.
        if (code != 0)
            job.dialogs.notify(certifyFailedText(file), MsgStyle::Critical, certifyFailedTitle);
        return {};
    }
    // The file is deleted only once its text is in memory; a failed delete is logged and the text
    // is still returned.
    if (!options[certifyOption::deleteResult].empty())
        removeExactly(resultFile, "the result file");
    return text;
}

std::string afterCheckText(const std::string& file, std::string_view result)
{
    std::string lines;
    std::size_t start = 0;
    bool first = true;
    // Splits on CR LF only. Because start may equal the size, an empty last segment is still
    // visited, and the loop ends once start has moved past the end.
    while (start <= result.size()) {
        std::size_t end = result.find("\r\n", start);
        if (end == std::string_view::npos)
            end = result.size();
        const std::string_view line = result.substr(start, end - start);
        // The first line is never copied, even when it names an error; e.g. "Title\r\nError:
        // x\r\nOK" yields only "Error: x" and its line end.
        if (!first && isProblemLine(line)) {
            lines += line;
            lines += "\r\n";
        }
        first = false;
        start = end + 2;
    }
    return "The Vettrix check run on " + file + " after the processing indicated these error(s).\r\n\r\n" + lines;
}

AfterCheck doAfterProcessing(const CertifyJob& job, const AfterProcessingHooks& hooks, const std::string& file)
{
    // A toggle counts only when a toolState hook is present and reports exactly 1.
    const auto toggleOn = [&](std::string_view id) { return hooks.toolState && hooks.toolState(id) == 1; };
    const bool quiet = job.state.quietMode;

    // Opening for editing is skipped in quiet mode; without an openDocument hook the document
    // opener is used with the job's dialogs.
    if (toggleOn(toolEditAfter) && !quiet) {
        if (hooks.openDocument)
            hooks.openDocument(file);
        else
            core::DocumentOpener(job.dialogs).open(file);
    }

    AfterCheck check = AfterCheck::NotRun;
    if (toggleOn(toolCertAfter)) {
        if (!core::hasLasExtension(file))
            return check;
        // Only the country flag is set, so there are no WRAP checks and no repair; deleteResult
        // stays empty, so the result file is kept.
        CertifyOptions options{};
        options[certifyOption::country] = countryOption(job.state);
        std::string resultFile = core::changeExtension(file, "log");
        // The trimmed text is graded: empty means Incomplete, a problem marker Failed, and
        // anything else Passed.
        const std::string result = core::trimCrLf(runCertifyCheck(job, file, resultFile, options));
        check = result.empty()            ? AfterCheck::Incomplete
                : reportsProblems(result) ? AfterCheck::Failed
                                          : AfterCheck::Passed;
        // Only a failed check is announced, and never in quiet mode.
        if (check == AfterCheck::Failed && !quiet)
            job.dialogs.msgBox(afterCheckText(file, result), MsgStyle::Critical, afterCheckTitle);
    }

    // The view step needs its hook as well as the toggle.
    if (toggleOn(toolViewAfter) && !quiet && hooks.viewAsLog)
        hooks.viewAsLog(file);
    return check;
}

} // namespace corvalet::reports

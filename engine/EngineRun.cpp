// The frame of the combine run: its phases in order, the checks of the settings with their
// questions, and the one exit that reports a failure.
#include "core/AppState.h"
#include "core/FileUtils.h"
#include "engine/CombineParts.h"
#include "engine/DepthMapping.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Log.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace corvalet::engine {

using core::Result;
namespace prdRow = manipulate::prdRow;
using manipulate::kPrdSettingCol;
namespace MsgResult = platform::MsgResult;
namespace MsgStyle = platform::MsgStyle;

namespace {

constexpr auto kYieldEvery = std::chrono::milliseconds(50);
// More depth steps than any log holds; beyond it the range or the step was mistyped.
constexpr double kMaxRows = 2.0e8;

} // namespace

std::string decimalsTooFewText(int decimals, double step)
{
    return "The specified number of decimal places (" + std::to_string(decimals) +
           "), cannot display the full precision of the specified STEP (" + platform::plainText(step) +
           ").  Press OK to make this change and continue.";
}

std::string widthTooNarrowText(int width, int decimals)
{
    return "The format specified for the channels is not wide enough to contain the depth numbers. Please increase "
           "the Total Width to accomodate the depth range and precision of the STEP to at least " +
           std::to_string(width) + " total width and " + std::to_string(decimals) +
           " decimals. Press OK to make this change and continue.";
}

std::string dataChangedText(long long count)
{
    return "One or more data values were changed due to the numbers being too large to fit the format width. You "
           "might want to re-do the manipulation with a wider Data width. Changes were made to " +
           std::to_string(count) + " data value(s).";
}

std::string wrapUnnecessaryText(int channels, int width)
{
    return "The LAS file does not need to be in WRAP=YES mode for the number of requested channels (" +
           std::to_string(channels) + "), at the set width(" + std::to_string(width) +
           "). Are you sure you want WRAP set to YES?";
}

std::string runErrorText(const core::Result& failure, int number)
{
    return "Error in doitmastnew was " + failure.describe() + ", #=" + std::to_string(number);
}

namespace combine {

Run::Run(const CombineServices& services_, manipulate::Editor& editor_)
    : services(services_), state(services_.state), editor(editor_), prd(editor_.prd()), srd4(editor_.srd(4))
{
}

bool Run::quiet() const
{
    return state.quietMode;
}

Result Run::fail(int number, std::string message, std::string file)
{
    errorNumber = number;
    return Result::failure(std::move(message), std::move(file));
}

Result Run::fail(int number, Result failure)
{
    errorNumber = number;
    failure.outcome = core::Outcome::Failed;
    return failure;
}

bool Run::cancelled(bool now)
{
    if (state.userCancelled)
        return true;
    const Clock::time_point t = Clock::now();
    if (!now && t - lastYield < kYieldEvery)
        return false;
    lastYield = t;
    if (!quiet())
        services.pump.doEvents();
    return state.userCancelled;
}

Result checkSettings(Run& run)
{
    Settings& s = run.settings;
    platform::Dialogs& dialogs = run.services.dialogs;

    if (!(s.writtenStep > 0) || !std::isfinite(s.writtenStep)) {
        // Told in every mode: an unattended run would otherwise end with no reason given.
        dialogs.notify(std::string(kInvalidStepText), MsgStyle::OkOnly + MsgStyle::Critical,
                       std::string(kInvalidStepTitle));
        run.prd.setText(prdRow::SampleRate, kPrdSettingCol, {});
        return Result::cancellation();
    }

    const int needed = stepDecimals(s.writtenStep);
    if (needed > s.decimals) {
        const int answer = dialogs.msgBox(decimalsTooFewText(s.decimals, s.writtenStep),
                                          MsgStyle::OkCancel + MsgStyle::Critical, std::string(kFormatTooNarrowTitle));
        if (answer != MsgResult::Ok)
            return Result::cancellation();
        s.decimals = needed;
        run.state.dataDecimals = needed;
        run.prd.setText(prdRow::DataDecimals, kPrdSettingCol, std::to_string(needed));
    }

    const double steps = std::nearbyint((s.high - s.low) / s.step);
    if (!std::isfinite(steps) || steps + 1 > kMaxRows)
        return run.fail(combine::runError::InvalidSetting, "The depth range from " + platform::plainText(s.low) +
                                                               " to " + platform::plainText(s.high) + " at a step of " +
                                                               platform::plainText(s.writtenStep) +
                                                               " makes more depth steps than a new file can hold.");
    run.rows = static_cast<int>(std::fabs(steps)) + 1;
    computeDepths(run);

    // Fixed columns must hold every depth and the NULL text with a blank before them; delimited
    // values take the room they need.
    if (s.fixedColumns) {
        const auto [lo, hi] = std::minmax_element(run.depths.begin() + 1, run.depths.end());
        const int width = std::max({columnWidthFor(*lo, s.decimals), columnWidthFor(*hi, s.decimals),
                                    static_cast<int>(s.nullText.size()) + 1, s.decimals + 3});
        if (width > s.width) {
            const int answer =
                dialogs.msgBox(widthTooNarrowText(width, s.decimals), MsgStyle::OkCancel + MsgStyle::Critical,
                               std::string(kFormatTooNarrowTitle));
            if (answer != MsgResult::Ok)
                return Result::cancellation();
            s.width = width;
            run.state.dataWidth = width;
            run.state.dataDecimals = s.decimals;
            run.prd.setText(prdRow::DataWidth, kPrdSettingCol, std::to_string(width));
            run.prd.setText(prdRow::DataDecimals, kPrdSettingCol, std::to_string(s.decimals));
        }
    }
    return Result::done();
}

namespace {

Result runPhases(Run& run, const std::string& outputPath, bool firstInputOnly, bool& needTvd)
{
    core::AppState& state = run.state;
    Result r = readSettings(run);
    if (!r)
        return r;
    needTvd = run.settings.tvd;
    if (run.settings.tvd) {
        const std::string problem = tvdTableProblem(state.tvdTable);
        if (!problem.empty())
            return run.fail(runError::InvalidSetting, "The inclinometry table cannot map the depths: " + problem);
    }
    // A new file never takes the place of one of its inputs.
    for (const core::FileInfoRec& input : state.fileInfo) {
        if (!input.filePath.empty() && core::sameFile(input.filePath, outputPath)) {
            run.services.dialogs.notify("Input and output files cannot be the same file! Change the new file name or "
                                        "write it to a different directory!",
                                        MsgStyle::OkOnly + MsgStyle::Exclamation, std::string(kDuplicateNameTitle));
            return Result::cancellation();
        }
    }
    if (r = checkSettings(run); !r)
        return r;
    if (r = checkSectionOrder(run); !r)
        return r;
    if (run.cancelled(true))
        return Result::cancellation();
    if (r = gatherSamples(run, firstInputOnly); !r)
        return r;
    if (run.cancelled(true))
        return Result::cancellation();
    if (r = assembleChannels(run); !r)
        return r;
    if (run.cancelled(true))
        return Result::cancellation();
    std::string header;
    if (r = composeHeader(run, header); !r)
        return r;
    return writeNewFile(run, header, outputPath);
}

} // namespace

} // namespace combine

Result doitmastnew(const CombineServices& services, manipulate::Editor& editor, const std::string& outputPath,
                   bool firstInputOnly, bool& needTvd)
{
    combine::Run run(services, editor);
    core::AppState& state = services.state;
    state.userCancelled = false;
    state.progressFraction = 0;
    const platform::BusyPointer busy(services.pointer);
    Result r;
    try {
        r = combine::runPhases(run, outputPath, firstInputOnly, needTvd);
    } catch (const std::bad_alloc&) {
        r = run.fail(combine::runError::OutOfMemory,
                     "There is not enough memory for the new file " + core::fileNameOfPath(outputPath) + ".");
    } catch (const std::exception& error) {
        r = run.fail(combine::runError::InvalidSetting, error.what());
    }
    if (r.ok()) {
        state.progressFraction = 1;
        return r;
    }
    if (r.cancelled()) {
        // A cancel or a refused question: the user knows, so no error box follows.
        state.userCancelled = true;
    } else {
        const std::string text = runErrorText(r, run.errorNumber);
        if (state.quietMode)
            platform::logError("doitmastnew", text);
        else
            services.dialogs.msgBox(text, MsgStyle::OkOnly + MsgStyle::Critical);
    }
    editor.tabb().setCurrentTab(manipulate::editorTab::Properties);
    return r;
}

} // namespace corvalet::engine

// The frame of the combine run: its phases in order, the checks of the settings with their
// questions, and the one exit that reports a failure.
#include "core/AppState.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/TextUtils.h"
#include "engine/CombineParts.h"
#include "engine/DepthMapping.h"
#include "engine/SampleReader.h"
#include "manipulate/Editor.h"
#include "manipulate/InputSlots.h"
#include "manipulate/SettingsGrid.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/LineReader.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace corvalet::engine {

using core::Result;
namespace prdRow = manipulate::prdRow;
using manipulate::kPrdSettingCol;
namespace MsgResult = platform::MsgResult;
namespace MsgStyle = platform::MsgStyle;

namespace {

// More depth steps than any log holds; beyond it the range or the step was mistyped.
constexpr double kMaxRows = 2.0e8;
// A new file of more rows than this many times all its inputs hold, and more than kManyRows, is
// no resampling a user asks for: a depth unit or step taken for another (feet read as metres, a
// step in the wrong unit) makes one. It is written only when the user says so.
constexpr double kRowsMultiple = 20;
constexpr double kManyRows = 200000;

// The ~W STEP item of an input, from the header it holds: its 1-based line (0 when the file has
// none) and its value text.
struct StepItem {
    std::int64_t line = 0;
    std::string value;
};

StepItem wellStepItem(const core::FileInfoRec& input)
{
    StepItem item;
    platform::LineReader in = input.header.lines();
    platform::Line line;
    bool inWell = false;
    for (std::int64_t n = 1; in.next(line); ++n) {
        const std::string_view t = platform::trimBlanks(line.text);
        if (!t.empty() && t.front() == '~') {
            if (t.size() > 1 && platform::upperAscii(t[1]) == 'A')
                break;
            inWell = t.size() > 1 && platform::upperAscii(t[1]) == 'W';
            continue;
        }
        if (inWell && core::classifyLasLine(t) == core::LineClass::Item &&
            platform::equalsNoCase(platform::trimBlanks(core::getMnem(t)), "STEP")) {
            item.line = n;
            item.value = core::getValue(t);
            break;
        }
    }
    return item;
}

// Why the inputs give no step the new file can take: each input whose ~W STEP is missing, no
// number or 0, with its line, and where its data give no step either, why they do not.
std::string inputStepProblems(const core::InputData& inputs)
{
    std::string text;
    for (const core::FileInfoRec& input : inputs.fileInfo) {
        // An input read at a step of its own (its STEP, or its data's spacing) is no problem.
        if (input.filePath.empty() || input.step != 0)
            continue;
        const std::string name = core::fileNameOfPath(input.filePath);
        const StepItem item = wellStepItem(input);
        double value = 0;
        std::string problem;
        if (item.line == 0)
            problem = name + " has no STEP in its ~W section";
        else if (item.value.empty())
            problem = "The STEP of " + name + " on line " + std::to_string(item.line) + " has no value";
        else if (!platform::strictNumber(item.value, value) && platform::leadingNumber(item.value) == 0)
            problem = "The STEP of " + name + " on line " + std::to_string(item.line) + " is " +
                      platform::quotedValue(item.value) + ", which is not a number";
        else
            problem = "The STEP of " + name + " on line " + std::to_string(item.line) + " is 0";
        problem += input.stepProblem.empty() ? std::string(".") : ", and " + input.stepProblem + ".";
        text += " " + problem;
    }
    return text;
}

// "0.0254 M": a step as the messages show it.
std::string stepText(double step, const std::string& unit)
{
    return core::trimZeros(platform::formatMask(step, "0.000000")) + (unit.empty() ? std::string() : " " + unit);
}

// True when input `k` feeds the new file and its depths lie on the rows of no step, so that read
// at the run's step some of its samples would share a row and all but the last be lost: depths
// not evenly spaced, some closer together than the run's step, or depths that never go on.
bool samplesWouldShareRows(const combine::Run& run, int k)
{
    const core::AppState& state = run.state;
    const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
    if (input.filePath.empty() || input.stepProblem.empty() ||
        (input.sharedRowLine == 0 && input.closestSpacing == 0) || !combine::inputFeedsTheNewFile(run, k))
        return false;
    const double factor = manipulate::inputDepthFactor(input, run.settings.runDepthUnit, state.unitLibrary);
    return input.closestSpacing == 0 || input.closestSpacing / factor < run.settings.step * (1 - 1e-9);
}

// Why input `k` cannot be read at the run's step without samples sharing a row, with the line of
// its ~W STEP and, where the run's step is its STEP, the first data line that would share one.
std::string sharedRowsText(const combine::Run& run, int k)
{
    const core::AppState& state = run.state;
    const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
    const combine::Settings& s = run.settings;
    const std::string name = core::fileNameOfPath(input.filePath);
    const std::string unit = manipulate::inputDepthUnit(input, state.unitLibrary);
    const StepItem item = wellStepItem(input);
    std::string text = "The STEP of " + name;
    if (item.line > 0)
        text += " on line " + std::to_string(item.line);
    text += input.step == 0 ? " is 0, and " : " is " + stepText(std::fabs(input.step), unit) + ", but ";
    text += input.stepProblem + ". At the new file's step of " + stepText(s.writtenStep, s.depthUnit) +
            ", depth steps of it closer together than that share a row, and only the last of them is written";
    const double factor = manipulate::inputDepthFactor(input, s.runDepthUnit, state.unitLibrary);
    if (input.sharedRowLine > 0 && std::fabs(std::fabs(input.step) / factor - s.step) <= 1e-9 * s.step)
        text += "; the first to share one is on line " + std::to_string(input.sharedRowLine);
    return text + ".";
}

// Bytes of memory the machine can still give: MemAvailable of /proc/meminfo, else the free pages;
// 0 when neither is known.
std::uint64_t availableMemory()
{
    std::FILE* f = std::fopen("/proc/meminfo", "rb");
    if (f) {
        char buffer[4096];
        const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
        std::fclose(f);
        const std::string_view text(buffer, n);
        const std::size_t at = text.find("MemAvailable:");
        if (at != std::string_view::npos) {
            const double kb = platform::leadingNumber(text.substr(at + 13, 40));
            if (kb > 0)
                return static_cast<std::uint64_t>(kb) * 1024;
        }
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

std::string memoryText(double bytes)
{
    const char* units[] = {"bytes", "KB", "MB", "GB", "TB"};
    int u = 0;
    while (bytes >= 1024 && u < 4) {
        bytes /= 1024;
        ++u;
    }
    return platform::formatMask(bytes, u == 0 ? "0" : "0.0") + " " + units[u];
}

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

std::string wrapUnnecessaryText(int channels, int width)
{
    return "The LAS file does not need to be in WRAP=YES mode for the number of requested channels (" +
           std::to_string(channels) + "), at the set width(" + std::to_string(width) +
           "). Are you sure you want WRAP set to YES?";
}

std::string runErrorText(const core::Result& failure)
{
    return failure.describe();
}

namespace combine {

Run::Run(const CombineServices& services_, manipulate::Editor& editor_)
    : services(services_), state(services_.state), editor(editor_), prd(editor_.settingsGrid()), srd4(editor_.srd(4))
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
    if (now)
        pacer.yieldAtNextPoll();
    return pacer.poll();
}

namespace {

// Refuses a run whose sample arrays would not fit in the machine's memory, before any of them is
// allocated: on a system that promises memory it does not have, the run would otherwise be killed
// or bring the machine to a halt rather than fail.
Result checkMemory(Run& run)
{
    // The run holds the depths, a double per row, throughout. While the inputs are read it holds
    // the rows of each input curve that feeds the new file, and an input read at a finer step
    // than the new file's its curves at its own step besides. Then the new file's channels are
    // made one by one, each input curve given back after the last channel it feeds.
    const Settings& s = run.settings;
    const core::AppState& state = run.state;
    const std::vector<GatheredCurve> plan = planGathering(run);
    double finest = 0; // values of the largest averaging buffer
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        const core::FileInfoRec& input = state.fileInfo[std::size_t(k)];
        if (input.filePath.empty())
            continue;
        // Only the curves that feed the new file are averaged.
        int curves = 0;
        for (int c = 0; c < run.slotCurves[std::size_t(k)]; ++c)
            curves += plan[std::size_t(run.slotBase[std::size_t(k)] + c)].used ? 1 : 0;
        const double factor = manipulate::inputDepthFactor(input, s.runDepthUnit, state.unitLibrary);
        const double inputStep = std::fabs(core::sampleRateOf(input) / factor);
        // The averaging buffer holds the rows of the input's own data at its step.
        const double data = std::fabs(input.lastDataDepth - input.firstDataDepth) / factor;
        if (planSampleRead(inputStep, s.step).averaging)
            finest = std::max(finest, curves * (std::min(data, s.high - s.low) / inputStep + 6));
    }
    const double rows = static_cast<double>(run.rows) + 1;
    const auto held = [](const GatheredCurve& curve) {
        return curve.used ? std::max(0.0, static_cast<double>(curve.lastRow) - curve.firstRow + 1) : 0.0;
    };
    double inputCurves = 0;
    double gatheredValues = 0;
    for (const GatheredCurve& curve : plan) {
        inputCurves += curve.used ? 1 : 0;
        gatheredValues += held(curve);
    }
    // What each channel gives back once it is built, summed in one pass over the input curves:
    // a file of a hundred thousand curves is planned as fast as one of ten.
    std::vector<double> givenBack(run.channels.size(), 0.0);
    for (const GatheredCurve& curve : plan)
        if (curve.lastUse >= 0 && static_cast<std::size_t>(curve.lastUse) < givenBack.size())
            givenBack[static_cast<std::size_t>(curve.lastUse)] += held(curve);
    double live = gatheredValues;
    double most = gatheredValues + finest;
    for (const double back : givenBack) {
        live += rows;
        most = std::max(most, live);
        live -= back;
    }
    const double needed = (rows + most) * static_cast<double>(sizeof(double));
    const std::uint64_t available = run.services.memoryLimit > 0 ? run.services.memoryLimit : availableMemory();
    if (available == 0 || needed <= static_cast<double>(available))
        return Result::done();
    const std::string unit = s.runDepthUnit.empty() ? std::string() : " " + s.runDepthUnit;
    const auto count = [](double n, const char* what) {
        return platform::plainText(n) + " " + what + (n == 1 ? "" : "s");
    };
    return run.fail(runError::OutOfMemory,
                    "The new file's depths from " + platform::plainText(s.low) + " to " + platform::plainText(s.high) +
                        unit + " at a step of " + platform::plainText(s.step) + unit + " make " +
                        platform::plainText(rows - 1) + " rows, which for " + count(inputCurves, "input curve") +
                        " and " + count(static_cast<double>(run.channels.size()), "new channel") + " need " +
                        memoryText(needed) + " of memory; the machine has " +
                        memoryText(static_cast<double>(available)) +
                        " available. Choose a shorter depth range or a larger step.");
}

// The rows of an input's data, from its first to its last depth at its step; 0 when its step
// is not known.
double inputRows(const core::FileInfoRec& input)
{
    const double step = std::fabs(input.step);
    if (!(step > 0) || !std::isfinite(step))
        return 0;
    const double rows = std::nearbyint(std::fabs(input.lastDataDepth - input.firstDataDepth) / step) + 1;
    return std::isfinite(rows) ? rows : 0;
}

// Estimates the new file's rows and size against what its inputs hold before anything is
// written: far more rows than the inputs is refused in a quiet run and asked about otherwise,
// with the figures.
Result checkNewFileRows(Run& run)
{
    const Settings& s = run.settings;
    double inputs = 0;
    for (const core::FileInfoRec& input : run.state.fileInfo)
        if (!input.filePath.empty())
            inputs += inputRows(input);
    const double rows = static_cast<double>(run.rows);
    if (inputs <= 0 || rows <= kManyRows || rows <= kRowsMultiple * inputs)
        return Result::done();
    const double record = static_cast<double>(run.channels.size() + 1) * std::max(s.width, 1) + 2;
    const std::string unit = s.runDepthUnit.empty() ? std::string() : " " + s.runDepthUnit;
    const std::string text =
        "The new file would hold " + platform::plainText(rows) + " rows (about " + memoryText(rows * record) + "), " +
        platform::plainText(std::floor(rows / inputs)) + " times the " + platform::plainText(inputs) +
        " rows of its inputs: its depths from " + platform::decimalText(s.low) + " to " +
        platform::decimalText(s.low + static_cast<double>(run.rows - 1) * s.step) + unit + " at a step of " +
        platform::decimalText(s.writtenStep) + unit +
        ". A depth unit or step taken for another (feet read as metres, a step in the wrong unit) makes such a "
        "file; check the inputs' depth units and the new file's step.";
    if (run.quiet())
        return run.fail(runError::InvalidSetting, text);
    const int answer = run.services.dialogs.msgBox(text + " Write the new file all the same?",
                                                   MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2,
                                                   std::string(kManyRowsTitle), MsgResult::No);
    return answer == MsgResult::Yes ? Result::done() : Result::cancellation(text);
}

} // namespace

Result checkSettings(Run& run)
{
    Settings& s = run.settings;
    platform::Dialogs& dialogs = run.services.dialogs;

    if (!(s.writtenStep > 0) || !std::isfinite(s.writtenStep)) {
        // Told in every mode: an unattended run would otherwise end with no reason given. The
        // text says which input gives no usable step, and a command line, where no grid can be
        // typed into, how to give one.
        const std::string why = inputStepProblems(run.state);
        std::string text = std::string(kInvalidStepText) + why;
        if (run.quiet())
            text += std::string(" ") + std::string(kStepOnTheCommandLineText);
        dialogs.notify(text, MsgStyle::OkOnly + MsgStyle::Critical, std::string(kInvalidStepTitle));
        run.prd.setText(prdRow::SampleRate, kPrdSettingCol, {});
        // The refusal keeps its reason for whoever reports the run (the command line's last word).
        return Result::cancellation(why.empty() ? std::string(kInvalidStepText)
                                                : std::string(platform::trimBlanks(why)));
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

    // The rows run from the range's low end by whole steps and end at the last row inside the
    // range asked: a range that ends between two rows ends at the row before it, never past it.
    // A range within a hundredth of a step (and the rounding of a long range) of a whole number of
    // steps takes that number.
    const double ratio = (s.high - s.low) / s.step;
    const double steps = std::floor(ratio + 1e-2);
    if (!std::isfinite(steps) || steps + 1 > kMaxRows)
        return run.fail(combine::runError::InvalidSetting, "The depth range from " + platform::plainText(s.low) +
                                                               " to " + platform::plainText(s.high) + " at a step of " +
                                                               platform::plainText(s.writtenStep) +
                                                               " makes more depth steps than a new file can hold.");
    run.rows = static_cast<int>(std::fabs(steps)) + 1;
    // What cannot be done at all is told first; what can is then weighed against the inputs.
    if (Result fits = checkMemory(run); !fits)
        return fits;
    if (Result many = checkNewFileRows(run); !many)
        return many;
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

Result checkInputSteps(Run& run)
{
    if (run.settings.stepChosen)
        return Result::done();
    for (int k = 0; k < manipulate::kInputSlotCount; ++k) {
        if (!samplesWouldShareRows(run, k))
            continue;
        // Only depths that never go on from their first leave the spacing unknown here.
        const bool aStepKeepsThemApart = run.state.fileInfo[std::size_t(k)].closestSpacing > 0;
        const Result answer = askToShareRows(run, k, sharedRowsText(run, k), aStepKeepsThemApart);
        if (!answer)
            return answer;
    }
    return Result::done();
}

Result askToShareRows(Run& run, int k, const std::string& why, bool aStepKeepsThemApart)
{
    platform::Dialogs& dialogs = run.services.dialogs;
    const std::string title(kSharedRowsTitle);
    if (run.quiet()) {
        // Unattended, nothing is lost at a step nobody chose: the run stops and says how to choose
        // one, where a step could keep the samples apart.
        dialogs.notify(aStepKeepsThemApart ? why + " " + std::string(kStepOnTheCommandLineText) : why,
                       MsgStyle::OkOnly + MsgStyle::Critical, title);
        return Result::cancellation(why);
    }
    if (run.sharingAccepted[std::size_t(k)])
        return Result::done();
    const int answer = dialogs.msgBox(why + " " + std::string(kShareRowsQuestion),
                                      MsgStyle::YesNo + MsgStyle::Exclamation + MsgStyle::DefaultButton2, title);
    if (answer != MsgResult::Yes)
        return Result::cancellation();
    run.sharingAccepted[std::size_t(k)] = true;
    return Result::done();
}

// The notes of the inputs: one box after an interactive run, one line each on standard error in
// quiet mode.
void tellNotes(Run& run)
{
    if (run.notes.empty())
        return;
    platform::Dialogs& dialogs = run.services.dialogs;
    const std::string title(kInputNotesTitle);
    if (run.quiet()) {
        for (const std::string& note : run.notes)
            dialogs.notify(note, MsgStyle::OkOnly + MsgStyle::Exclamation, title);
        return;
    }
    std::string text;
    for (const std::string& note : run.notes)
        text += (text.empty() ? "" : "\n\n") + note;
    dialogs.notify(text, MsgStyle::OkOnly + MsgStyle::Exclamation, title);
}

namespace {

Result runPhases(Run& run, const std::string& outputPath, bool firstInputOnly, bool& needTvd)
{
    core::AppState& state = run.state;
    Result r = readSettings(run);
    if (!r)
        return r;
    if (r = checkIndexKinds(run); !r)
        return r;
    needTvd = run.settings.tvd;
    if (run.settings.tvd) {
        const std::string problem = tvdTableProblem(state.tvdTable);
        if (!problem.empty())
            return run.fail(runError::InvalidSetting, "The inclinometry table cannot map the depths: " + problem);
    }
    if (refuseOutputOverInput(state, run.services.dialogs, outputPath))
        return Result::cancellation();
    if (r = checkSettings(run); !r)
        return r;
    if (r = checkInputSteps(run); !r)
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
    measureFields(run);
    std::string header;
    if (r = composeHeader(run, header); !r)
        return r;
    return writeNewFile(run, header, outputPath);
}

} // namespace

} // namespace combine

bool refuseOutputOverInput(const core::InputData& inputs, platform::Dialogs& dialogs, const std::string& outputPath)
{
    for (const core::FileInfoRec& input : inputs.fileInfo) {
        if (!input.filePath.empty() && core::sameFile(input.filePath, outputPath)) {
            dialogs.notify(std::string(kDuplicateNameText), MsgStyle::OkOnly + MsgStyle::Exclamation,
                           std::string(kDuplicateNameTitle));
            return true;
        }
    }
    return false;
}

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
        r = run.fail(combine::runError::InvalidSetting, platform::describeError(error));
    }
    if (r.ok()) {
        state.progressFraction = 1;
        combine::tellNotes(run);
        return r;
    }
    if (r.cancelled()) {
        // A cancel or a refused question: the user knows, so no error box follows.
        state.userCancelled = true;
    } else {
        const std::string text = runErrorText(r);
        if (state.quietMode)
            platform::logError("new file", text);
        else
            services.dialogs.msgBox(text, MsgStyle::OkOnly + MsgStyle::Critical, std::string(kRunFailedTitle));
    }
    editor.tabb().setCurrentTab(manipulate::editorTab::Properties);
    return r;
}

} // namespace corvalet::engine

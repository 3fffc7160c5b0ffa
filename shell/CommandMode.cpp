/*
 * Reads the arguments of an unattended run into a CommandLine, checks it before any file is
 * touched, then drives one editor model through loading the inputs, the chosen action and
 * engine::processMMM, and maps every outcome to an exitStatus. runCommandLine is the entry point:
 * it answers help, starts an App on a private in-memory copy of the settings, parses the trimmed
 * arguments App::start hands back and calls doCommandMode, which validates with checkCommandLine
 * before runJob loads anything. All user-facing text goes through tell, so in a quiet run each
 * message is one line on the error stream. The editor is shown fresh for each run and unloaded
 * after it.
 */
#include "shell/CommandMode.h"

#include "core/FileUtils.h"
#include "engine/CombineRun.h"
#include "engine/ProcessDriver.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/Steps.h"
#include "platform/Text.h"
#include "reports/CountRates.h"
#include "shell/Startup.h"
#include "shell/WindowSet.h"

#include <cctype>
#include <exception>
#include <new>
#include <ostream>
#include <system_error>

namespace corvalet::shell {

namespace fs = std::filesystem;

namespace {

// The first four enumerators are used directly as indices into CommandLine::files, so File1 to
// File4 must stay first and in order (File1 is 0, File4 is 3).
enum class Key { File1, File2, File3, File4, Filter, Output, Dowhat };

struct KeyName {
    Key key;
    std::string_view name;
};

// Matched as case-insensitive prefixes in this order and the first hit wins; no name here is a
// prefix of another, so the order does not change which key is found.
constexpr KeyName kKeys[] = {
    {Key::File1, "File1="},   {Key::File2, "File2="},   {Key::File3, "File3="},   {Key::File4, "File4="},
    {Key::Filter, "Filter="}, {Key::Output, "Output="}, {Key::Dowhat, "Dowhat="},
};

// Trims blanks, then strips one enclosing pair of double quotes and trims again, so `  " a b.las "
// ` becomes `a b.las`. A lone `"` is kept, since a pair needs at least two characters.
std::string_view withoutQuotes(std::string_view text)
{
    text = platform::trimBlanks(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = platform::trimBlanks(text.substr(1, text.size() - 2));
    return text;
}

// Empty stays empty, so an absent key stays recognisably absent. A relative path is joined to the
// working folder and normalised lexically, without touching the disk: "out/../x.las" under "/work"
// gives "/work/x.las".
std::string absolutePath(std::string_view path, const fs::path& workingFolder)
{
    if (path.empty())
        return {};
    const fs::path p{std::string(path)};
    return (p.is_absolute() ? p : workingFolder / p).lexically_normal().string();
}

// The text after a leading "--", "-" or "/", or the whole text without one.
std::string_view withoutSwitchMark(std::string_view text)
{
    // Checked before the single-character marks; otherwise "--Output=x" would lose only one dash
    // and never match a key.
    if (text.substr(0, 2) == "--")
        return text.substr(2);
    if (!text.empty() && (text.front() == '-' || text.front() == '/'))
        return text.substr(1);
    return text;
}

// "name=value" with a name of letters and digits only.
bool looksLikeKey(std::string_view text)
{
    // equals == 0 rejects "=x", which has no name at all.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    // Any non-alphanumeric character in the name, such as the "/" in "data/a=b.las", makes the
    // argument a plain one rather than an unknown key.
    for (const char c : text.substr(0, equals))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool isHelp(std::string_view argument)
{
    // The word forms ignore letter case; the short forms "-h", "-?" and "/?" must match exactly.
    const std::string_view a = platform::trimBlanks(argument);
    return platform::equalsNoCase(a, "--help") || platform::equalsNoCase(a, "-help") ||
           platform::equalsNoCase(a, "/help") || a == "-h" || a == "-?" || a == "/?";
}

// The folder a new file goes to: its parent, or the root for a file in the root.
std::string folderOf(const std::string& path)
{
    // The parent of a bare name with no folder is empty, and it is read as the root.
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string("/") : parent.string();
}

// What the run tells the user: one line on the error stream in quiet mode.
void tell(App& app, const std::string& title, const std::string& text)
{
    // With the quiet dialogs of a command-line run, this ends up as a line on the error stream
    // rather than a box.
    app.dialogs().notify(text, platform::MsgStyle::OkOnly + platform::MsgStyle::Exclamation, title);
}

// Every file the command line names, in the order it names them.
std::vector<std::string> namedFiles(const CommandLine& line)
{
    // The first argument comes first and the filter last. Empty entries are skipped, so the list
    // holds only what was actually given.
    std::vector<std::string> named;
    for (const std::string* path :
         {&line.firstArgument, &line.files[0], &line.files[1], &line.files[2], &line.files[3], &line.filter})
        if (!path->empty())
            named.push_back(*path);
    return named;
}

// The command line checked before any file is opened: every failure has its own message.
int checkCommandLine(App& app, const CommandLine& line, const std::array<std::string, 4>& inputs)
{
    // The checks run in a fixed order and the first failure ends the run with BadCommandLine, so
    // the user sees one message at a time. Unknown keys are joined with ", ", for example
    // "--Ouptut=a, Dowat=b".
    if (!line.unknownKeys.empty()) {
        std::string list;
        for (const std::string& key : line.unknownKeys)
            list += (list.empty() ? "" : ", ") + key;
        tell(app, kUnknownArgumentTitle,
             "The command line holds " + list +
                 ", which is none of File1= to File4=, Filter=, Output= and Dowhat=. "
                 "corvalet --help shows the command line.");
        return exitStatus::BadCommandLine;
    }
    // A mistyped action would otherwise run as another one (a merge for "splise") and succeed.
    if (!line.dowhat.empty() && !platform::equalsNoCase(line.dowhat, "splice") &&
        !platform::equalsNoCase(line.dowhat, "merge") && !platform::equalsNoCase(line.dowhat, "Filter")) {
        tell(app, kUnknownActionTitle,
             "Dowhat=" + line.dowhat +
                 " is no action of the command line: give Dowhat=splice, Dowhat=merge or Dowhat=Filter, or leave "
                 "Dowhat= out to process the inputs as the editor loads them.");
        return exitStatus::BadCommandLine;
    }
    // Output checks come before input checks, so a missing Output= is reported even when the
    // inputs are also wrong.
    if (line.output.empty()) {
        tell(app, kNoOutputTitle, "The command line names no new file: give it as Output=<path of the new LAS file>.");
        return exitStatus::BadCommandLine;
    }
    if (core::folderExists(line.output)) {
        tell(app, kNoOutputTitle, "Output= names the folder " + line.output + ", not a new file in it.");
        return exitStatus::BadCommandLine;
    }
    if (!core::folderExists(folderOf(line.output))) {
        tell(app, kOutputFolderTitle,
             "The folder " + folderOf(line.output) + " of the new file " + line.output + " does not exist.");
        return exitStatus::BadCommandLine;
    }
    bool any = false;
    // The slot number in a message is k + 1, so the message names the key the user typed (File1=
    // for slot 0).
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        if (inputs[k].empty())
            continue;
        any = true;
        if (core::folderExists(inputs[k])) {
            tell(app, kInputFolderTitle,
                 "File" + std::to_string(k + 1) + "= names the folder " + inputs[k] + ", not a LAS file in it.");
            return exitStatus::BadCommandLine;
        }
        if (const platform::InputCheck input = platform::checkInput(inputs[k]); !input.isFile()) {
            const std::string named = "The input file " + inputs[k] + " (File" + std::to_string(k + 1) + "=)";
            if (input.kind == platform::InputKind::Missing)
                tell(app, kInputMissingTitle, named + " does not exist.");
            else
                tell(app, kInputNotAFileTitle, named + " cannot be read: " + input.reason + ".");
            return exitStatus::BadCommandLine;
        }
    }
    // No input slot is filled, so the first plain argument is used to explain why. It can only be
    // a folder, an unreadable path or a missing file here, because an existing file would already
    // have filled File1= through cmdFile.
    if (!any) {
        if (!line.firstArgument.empty() && core::folderExists(line.firstArgument))
            tell(app, kInputFolderTitle, "The input " + line.firstArgument + " is a folder, not a LAS file in it.");
        else if (const platform::InputCheck input = platform::checkInput(line.firstArgument);
                 !line.firstArgument.empty() && input.kind != platform::InputKind::Missing && !input.isFile())
            tell(app, kInputNotAFileTitle,
                 "The input file " + line.firstArgument + " cannot be read: " + input.reason + ".");
        else if (!line.firstArgument.empty())
            tell(app, kInputMissingTitle, "The input file " + line.firstArgument + " does not exist.");
        else
            tell(app, kNoInputTitle, "The command line names no input file: give it as File1=<path of a LAS file>.");
        return exitStatus::BadCommandLine;
    }
    // A new file never takes the place of a file the command line names: every one of them is an
    // input, whether or not the action reads it (the filter, an input slot that "Filter" leaves
    // out, a first argument that File1= overrides).
    for (const std::string& input : namedFiles(line)) {
        // Every named file is compared, including inputs the action never reads, so Output= can
        // never overwrite any of them.
        if (core::sameFile(input, line.output)) {
            tell(app, std::string(engine::kDuplicateNameTitle),
                 "Input and output files cannot be the same file! Output= names the input " + input +
                     ", which stays as it is.");
            return exitStatus::BadCommandLine;
        }
    }
    const bool filterAction = platform::equalsNoCase(line.dowhat, "Filter");
    if (filterAction && line.filter.empty()) {
        tell(app, kFilterMissingTitle, "Dowhat=Filter needs the filter file: give it as Filter=<path>.");
        return exitStatus::BadCommandLine;
    }
    // Filter= is validated only for the actions that read it, merge and Filter; with splice or no
    // Dowhat= it is not checked.
    const bool filterUsed = filterAction || platform::equalsNoCase(line.dowhat, "merge");
    if (filterUsed && !line.filter.empty() && core::folderExists(line.filter)) {
        tell(app, kFilterMissingTitle, "Filter= names the folder " + line.filter + ", not a filter file in it.");
        return exitStatus::BadCommandLine;
    }
    if (filterUsed && !line.filter.empty() && !core::fileExists(line.filter)) {
        const platform::InputCheck filter = platform::checkInput(line.filter);
        tell(app, kFilterMissingTitle,
             "The filter file " + line.filter +
                 (filter.kind == platform::InputKind::Missing ? std::string(" does not exist.")
                                                              : " cannot be read: " + filter.reason + "."));
        return exitStatus::BadCommandLine;
    }
    // Written (0) here only means the checks passed; the caller treats any other value as the
    // final status.
    return exitStatus::Written;
}

// The filter as "Apply Filter Now" takes it, with its curves and parameters, and the new file's
// parameters from the filter alone.
core::Result applyFilter(App& app, manipulate::Editor& editor, const std::string& filter)
{
    using platform::CheckState;
    // The filter row is set up as if the user had ticked it in the grid: the file name, use of its
    // curves, application when processing and use of its parameters. Merge Parameters is unticked
    // so the new file's parameters come from the filter alone, and openFilter then reads the file
    // with these settings.
    app.state().filterFile = filter;
    platform::Grid& frd = editor.filterGrid();
    frd.setText(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile, filter);
    frd.setCheckState(manipulate::kFrdSettingsRow, manipulate::frdCol::UseCurve, CheckState::Checked);
    frd.setCheckState(manipulate::kFrdSettingsRow, manipulate::frdCol::ApplyWhenProcessing, CheckState::Checked);
    frd.setCheckState(manipulate::kFrdSettingsRow, manipulate::frdCol::UseParameter, CheckState::Checked);
    editor.settingsGrid().setCheckState(manipulate::prdRow::MergeParameters, manipulate::kPrdSettingCol,
                                        CheckState::Unchecked);
    return editor.openFilter();
}

manipulate::EditorServices editorServices(App& app, platform::Clipboard& clipboard)
{
    // The context's clipboard is used when the run has one; otherwise the caller's clipboard
    // stands in. The caller's clipboard must outlive the editor built from these services.
    core::WindowContext& context = app.context();
    Toolbar& toolbar = app.windows().toolbar();
    manipulate::EditorServices services{context.settings(), context.dialogs(), context.pointer(), context.pump(),
                                        context.clipboard() ? *context.clipboard() : clipboard};
    // The lambdas hold a reference to the app's toolbar, so the App must outlive the editor that
    // uses them.
    services.setToolEnabled = [&toolbar](std::string_view id, bool on) { toolbar.setEnabled(id, on); };
    services.toolState = [&toolbar](std::string_view id) { return toolbar.state(id); };
    services.setToolState = [&toolbar](std::string_view id, int state) { toolbar.setState(id, state); };
    services.fileListPattern = [] { return std::string("*.las"); };
    return services;
}

int runJob(App& app, const CommandLine& line, const std::array<std::string, 4>& inputs, manipulate::Editor& editor)
{
    core::AppState& state = app.state();
    // The current LAS file is the first non-empty input, slot 1 when File1= is given.
    for (const std::string& input : inputs) {
        if (!input.empty()) {
            state.currentLASFile = input;
            break;
        }
    }
    // Each named input goes into its slot; one that does not load ends the run, which would
    // otherwise write a file without it. The editor says why it refused.
    for (int k = 0; k < 4; ++k) {
        // Every slot's path is assigned, so a slot left empty on the command line does not keep a
        // path from earlier state.
        state.fileInfo[std::size_t(k)].filePath = inputs[std::size_t(k)];
        if (inputs[std::size_t(k)].empty())
            continue;
        editor.Open4Files(k);
        // A load counts as done only when the slot still names the same file afterwards and the
        // editor reports no refusal; either condition failing stops the run before anything is
        // written.
        if (!core::sameFile(state.fileInfo[std::size_t(k)].filePath, inputs[std::size_t(k)]) ||
            editor.lastRefusal() != manipulate::LoadRefusal::None) {
            tell(app, kNotWrittenTitle,
                 "The input file " + inputs[std::size_t(k)] + " could not be loaded, so " + line.output +
                     " was not written.");
            return exitStatus::JobFailed;
        }
    }

    // Actions are compared case-insensitively, as checkCommandLine validated them. A merge without
    // Filter= and any other accepted value go straight on to processing.
    if (platform::equalsNoCase(line.dowhat, "splice")) {
        editor.spliceGuess();
    } else if (platform::equalsNoCase(line.dowhat, "merge") || platform::equalsNoCase(line.dowhat, "Filter")) {
        if (!line.filter.empty()) {
            if (const core::Result applied = applyFilter(app, editor, line.filter); !applied.ok()) {
                tell(app, kNotWrittenTitle,
                     "The filter " + line.filter + " could not be applied, so " + line.output + " was not written.");
                return exitStatus::JobFailed;
            }
        }
    }
    // Any other action processes the loaded inputs with the editor's settings as they stand.

    // The count rates of a NEUTCR2PORO request "From_Log" come from the first input.
    reports::AnalysisContext analysis;
    analysis.dialogs = &app.dialogs();
    // The count-rate source reads the first input slot, whatever the action.
    reports::LasCountRateSource countRates(inputs[0], {}, analysis);
    // "Process!" as quiet mode runs it: the editor's one request into the new file the command
    // line names, then the combine run (and its second pass, should the run ask for true vertical
    // depths). That file names no input: checkCommandLine refused it before any was loaded.
    const engine::ProcessServices services{
        engine::CombineServices{state, app.dialogs(), app.context().pump(), app.context().pointer(), &countRates}};
    const core::Result written = engine::processMMM(services, editor, line.output);
    // Success needs both an ok result and the file actually present on disk. A cancelled run with
    // no message of its own is reported as stopped.
    if (!written.ok() || !core::fileExists(line.output)) {
        std::string why = written.message.empty() ? std::string() : " " + written.message;
        if (written.cancelled() && why.empty())
            why = " The run was stopped.";
        tell(app, kNotWrittenTitle, "The new file " + line.output + " was not written." + why);
        return exitStatus::JobFailed;
    }
    return exitStatus::Written;
}

} // namespace

CommandLine parseCommandArguments(const std::vector<std::string>& arguments, const fs::path& workingFolder)
{
    // Only the first plain argument is kept; later plain arguments are dropped. For a repeated
    // key, the later value overwrites the earlier one.
    CommandLine line;
    bool firstPlain = true;
    for (const std::string& argument : arguments) {
        const std::string_view text = withoutQuotes(argument);
        if (text.empty())
            continue;
        if (isHelp(text)) {
            line.help = true;
            continue;
        }
        // Key matching runs on the text without its switch mark, but a plain argument keeps the
        // original text, so an absolute path such as "/data/a.las" keeps its leading slash.
        const std::string_view body = withoutQuotes(withoutSwitchMark(text));
        const KeyName* found = nullptr;
        for (const KeyName& key : kKeys) {
            if (platform::startsWithNoCase(body, key.name)) {
                found = &key;
                break;
            }
        }
        if (!found) {
            // "Ouptut=new.las" is a key the program does not know; a path ("/data/a=b.las") or
            // a file that exists is a plain argument.
            if (looksLikeKey(body) && !core::fileExists(absolutePath(text, workingFolder))) {
                line.unknownKeys.emplace_back(text);
                continue;
            }
            if (firstPlain) {
                firstPlain = false;
                line.firstArgument = absolutePath(text, workingFolder);
                if (core::fileExists(line.firstArgument))
                    line.cmdFile = line.firstArgument;
            }
            continue;
        }
        // The value has its own quotes removed as well, so `Output="my out.las"` yields `my
        // out.las`.
        const std::string_view value = withoutQuotes(body.substr(found->name.size()));
        switch (found->key) {
        case Key::File1:
        case Key::File2:
        case Key::File3:
        case Key::File4:
            line.files[std::size_t(found->key)] = absolutePath(value, workingFolder);
            break;
        case Key::Filter:
            line.filter = absolutePath(value, workingFolder);
            break;
        case Key::Output:
            line.output = absolutePath(value, workingFolder);
            break;
        case Key::Dowhat:
            // Kept as typed, without being made absolute or changed in case; callers compare it
            // case-insensitively.
            line.dowhat = std::string(value);
            break;
        }
    }
    // File1= defaults to the first plain argument when that names an existing file. For example,
    // "well.las Output=o.las" run in /w gives files[0] = "/w/well.las" if that file exists.
    if (line.files[0].empty())
        line.files[0] = line.cmdFile;
    return line;
}

bool asksForHelp(const std::vector<std::string>& arguments)
{
    // Help anywhere in the list wins over every other argument.
    for (const std::string& argument : arguments)
        if (isHelp(withoutQuotes(argument)))
            return true;
    return false;
}

std::string commandLineHelp()
{
    return "Usage: corvalet [FILE] File1=PATH [File2=PATH] [File3=PATH] [File4=PATH] [Filter=PATH]\n"
           "                Output=PATH Dowhat=splice|merge|Filter\n"
           "       corvalet --help\n"
           "       corvalet                  (no arguments: the desktop program)\n"
           "\n"
           "Runs one Manipulate/Combine job without a window and without a display, and ends.\n"
           "\n"
           "  File1= .. File4=  the input LAS files, in input slots 1 to 4 (FILE, the first plain\n"
           "                    argument, stands for File1= when that is not given)\n"
           "  Filter=           a filter file (.fil or .las) whose settings shape the new file\n"
           "  Output=           the new LAS file; its folder must exist, and it may not be any file\n"
           "                    the command line names (an input, the filter, FILE)\n"
           "  Dowhat=splice     joins the curves of one name from consecutive inputs into one curve\n"
           "                    each, the depths split at the middle of their overlap\n"
           "  Dowhat=merge      takes every curve of every input into the new file, shaped by\n"
           "                    Filter= when one is given\n"
           "  Dowhat=Filter     applies Filter= to one input file (FILE, else File1=); the input is\n"
           "                    read as it is and never rewritten\n"
           "  (no Dowhat=)      the inputs as the editor loads them, as merge without a filter\n"
           "\n"
           "Keys may be written Key=value, /Key=value, -Key=value or --Key=value, in any letter case;\n"
           "quotes around a value are removed, and relative paths are read from the working folder.\n"
           "Messages go to standard error. Exit status: 0 when the new file was written, 1 when an\n"
           "input, the filter or the run failed, 2 when the command line cannot be run as it stands.\n"
           "\n"
           "Examples:\n"
           "  corvalet File1=upper.las File2=lower.las Output=out/spliced.las Dowhat=splice\n"
           "  corvalet File1=well-a.las File2=well-b.las Filter=field.fil Output=out/merged.las Dowhat=merge\n"
           "  corvalet well.las Filter=field.fil Output=out/filtered.las Dowhat=Filter\n";
}

int doCommandMode(App& app, const CommandLine& line, manipulate::Editor& editor)
{
    // For Filter, the single input replaces all four slots, so File2= to File4= are neither
    // checked nor loaded. The first plain argument takes precedence over File1=.
    std::array<std::string, 4> inputs = line.files;
    // "Filter" works on one file: the first plain argument, else File1=.
    if (platform::equalsNoCase(line.dowhat, "Filter")) {
        const std::string input = line.cmdFile.empty() ? line.files[0] : line.cmdFile;
        inputs = {input, {}, {}, {}};
    }
    if (const int status = checkCommandLine(app, line, inputs); status != exitStatus::Written)
        return status;

    // The editor starts as fresh as a window opened for the first time.
    platform::WindowHost& host = app.context().host();
    // Unloading first and then showing gives a freshly loaded editor, even when the given model
    // was already open.
    if (editor.loaded())
        host.unload(editor);
    host.show(editor);
    int status = exitStatus::JobFailed;
    // A std::exception from the run becomes a message and JobFailed. The editor is then unloaded
    // whether runJob returned or threw such an exception.
    try {
        status = runJob(app, line, inputs, editor);
    } catch (const std::exception& error) {
        tell(app, kNotWrittenTitle,
             "The new file " + line.output + " was not written: " + platform::describeError(error) + ".");
    }
    host.unload(editor);
    return status;
}

int doCommandMode(App& app, const CommandLine& line)
{
    // The clipboard and editor are local to this call; the host's forget is called with the editor
    // before both leave scope.
    platform::MemoryClipboard clipboard;
    manipulate::Editor editor(app.state(), editorServices(app, clipboard));
    const int status = doCommandMode(app, line, editor);
    app.context().host().forget(editor);
    return status;
}

int runCommandLine(Services services, const std::vector<std::string>& arguments, const fs::path& workingFolder,
                   std::ostream& out)
{
    // Help is answered before any App, settings copy or start-up, and it counts as success.
    if (asksForHelp(arguments)) {
        out << commandLineHelp();
        return exitStatus::Written;
    }
    // The run reads the user's settings as they are and changes none of them: whatever the
    // editor or a filter sets on the way stays with this run.
    platform::MemorySettings runSettings;
    for (const auto& [key, value] : services.settings.getAllSettings(settingsApplication, settingsSection))
        runSettings.saveSetting(settingsApplication, settingsSection, key, value);
    // Services holds references, so the copy cannot take another settings object by assignment. It
    // is built with the new settings, and each remaining field is copied over one by one.
    Services runServices{runSettings, services.dialogs, services.folders};
    runServices.host = services.host;
    runServices.eventPump = services.eventPump;
    runServices.clipboard = services.clipboard;
    runServices.printer = services.printer;
    runServices.pointer = services.pointer;
    runServices.programFile = services.programFile;
    runServices.environment = services.environment;
    runServices.errors = services.errors;
    App app(std::move(runServices));
    const StartupResult started = app.start(arguments);
    // A failed start passes on its own status, or JobFailed when it gave none.
    if (started.mode == StartMode::Failed)
        return started.exitStatus != 0 ? started.exitStatus : exitStatus::JobFailed;
    // No arguments, or only blank ones, start interactively. There is no job for that here, so the
    // help is printed and the status is BadCommandLine.
    if (started.mode != StartMode::CommandLine) {
        out << commandLineHelp();
        return exitStatus::BadCommandLine;
    }
    // Parses the arguments App::start returned, already trimmed with blank ones removed, rather
    // than the raw list.
    const int status = doCommandMode(app, parseCommandArguments(started.arguments, workingFolder));
    app.shutdown();
    return status;
}

} // namespace corvalet::shell

// Command-line mode through the whole start-up: the arguments as they are read, a splice and a
// merge with a filter written to a new file, and every command line that cannot be run refused
// with its own message on the error stream, a non-zero status and every input byte for byte as
// it was.
#include "ShellFixture.h"

#include "core/FileOpens.h"
#include "core/FileUtils.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "shell/CommandMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace corvalet;
using namespace corvalet::shell::test;
namespace fs = std::filesystem;

namespace {

struct CommandRun : ::testing::Test {
    Installation inst;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    ScratchDir work;
    std::ostringstream out;

    void SetUp() override { inst.shipDefaults(); }

    std::string fixture(const std::string& name, const std::string& as = {})
    {
        const fs::path target = work.path() / (as.empty() ? fs::path(name).filename().string() : as);
        fs::copy_file(fs::path(CORVALET_FIXTURES) / name, target, fs::copy_options::overwrite_existing);
        return target.string();
    }
    std::string path(const std::string& name) const { return (work.path() / name).string(); }

    int run(const std::vector<std::string>& arguments)
    {
        return shell::runCommandLine(inst.services(settings, dialogs), arguments, work.path(), out);
    }
    std::string errors() const { return inst.errors.str(); }
};

TEST(CommandArguments, EachArgumentIsReadOnItsOwn)
{
    ScratchDir dir;
    writeFile((dir.path() / "a b.las").string(), "x");
    const std::string cwd = dir.path().string();
    const struct {
        std::vector<std::string> args;
        std::string file1, file2, filter, output, dowhat, cmdFile;
    } cases[] = {
        // Keys with and without a switch mark, in any case; a later key wins.
        {{"File1=/data/up.las", "/FILE2=/data/low.las", "-Output=/out/n.las", "--dowhat=MERGE"},
         "/data/up.las",
         "/data/low.las",
         "",
         "/out/n.las",
         "MERGE",
         ""},
        {{"Output=/o/1.las", "output=/o/2.las"}, "", "", "", "/o/2.las", "", ""},
        // Quotes around a value go, blanks inside a path stay, relative paths join the working folder.
        {{"\"File1=a b.las\"", "Filter=\"  f.fil \"", "Output=new/x.las"},
         cwd + "/a b.las",
         "",
         cwd + "/f.fil",
         cwd + "/new/x.las",
         "",
         ""},
        // The first plain argument that names a file is input 1 unless File1= says otherwise; an
        // absolute path with "/" in it is a plain argument, never a switch.
        {{cwd + "/a b.las", "Dowhat=splice"}, cwd + "/a b.las", "", "", "", "splice", cwd + "/a b.las"},
        {{"\"a b.las\"", "File1=/x/y.las"}, "/x/y.las", "", "", "", "", cwd + "/a b.las"},
        {{"missing.las"}, "", "", "", "", "", ""},
        // A key's name inside a path's value does not move the value to that key.
        {{"Output=/data/File1=x/o.las"}, "", "", "", "/data/File1=x/o.las", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const shell::CommandLine line = shell::parseCommandArguments(c.args, dir.path());
        EXPECT_EQ(line.files[0], c.file1);
        EXPECT_EQ(line.files[1], c.file2);
        EXPECT_EQ(line.filter, c.filter);
        EXPECT_EQ(line.output, c.output);
        EXPECT_EQ(line.dowhat, c.dowhat);
        EXPECT_EQ(line.cmdFile, c.cmdFile);
        EXPECT_TRUE(line.unknownKeys.empty());
        EXPECT_FALSE(line.help);
    }
    const shell::CommandLine odd = shell::parseCommandArguments({"--Ouptut=x.las", "-v", "Dowhat=splice"}, dir.path());
    EXPECT_EQ(odd.unknownKeys, (std::vector<std::string>{"--Ouptut=x.las"}));
    EXPECT_TRUE(shell::asksForHelp({"File1=a.las", "--help"}));
    EXPECT_TRUE(shell::asksForHelp({"/?"}));
    EXPECT_FALSE(shell::asksForHelp({"File1=help.las"}));
}

TEST_F(CommandRun, HelpPrintsTheGrammarWithAnExamplePerActionAndStartsNothing)
{
    EXPECT_EQ(run({"--help"}), shell::exitStatus::Written);
    const std::string help = out.str();
    for (const char* text : {"File1=", "File4=", "Filter=", "Output=", "Dowhat=splice|merge|Filter",
                             "Output=out/spliced.las Dowhat=splice", "Dowhat=merge", "Dowhat=Filter"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    // Nothing was started: no settings were read into a per-user folder.
    EXPECT_FALSE(fs::exists(inst.user));
    EXPECT_EQ(errors(), "");
}

TEST_F(CommandRun, ASpliceOfTwoInputsWritesTheNewFileAndLeavesTheInputs)
{
    const std::string upper = fixture("engine/upper-run.las");
    const std::string lower = fixture("engine/lower-run.las");
    const std::string upperBytes = readFile(upper);
    const std::string lowerBytes = readFile(lower);
    store(settings, "lasfile", "/somewhere/else.las");
    const auto settingsBefore = settings.getAllSettings("Corvalet", "Startup");
    // Relative paths against the working folder, keys in mixed case and marks.
    EXPECT_EQ(run({"File1=upper-run.las", "/file2=lower-run.las", "--OUTPUT=spliced.las", "-Dowhat=Splice"}),
              shell::exitStatus::Written)
        << errors();
    ASSERT_TRUE(core::fileExists(path("spliced.las")));
    const std::string bytes = readFile(path("spliced.las"));
    // One GR and one RHOB channel over both runs, from 1000 to 1006 ft.
    EXPECT_NE(bytes.find("1000.00000"), std::string::npos);
    EXPECT_NE(bytes.find("1006.00000"), std::string::npos);
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t p = bytes.find(text); p != std::string::npos; p = bytes.find(text, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("GR.GAPI"), 1u);
    EXPECT_EQ(count("RHOB.G/C3"), 1u);
    EXPECT_EQ(readFile(upper), upperBytes);
    EXPECT_EQ(readFile(lower), lowerBytes);
    // The user's settings are read, never changed, by a command-line run.
    EXPECT_EQ(settings.getAllSettings("Corvalet", "Startup"), settingsBefore);
    // A command-line run leaves nothing of its own beside the new file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lower-run.las", "spliced.las", "upper-run.las"}));
}

TEST_F(CommandRun, MergeWithAFilterShapesTheNewFileAndFilterNeverRewritesItsInput)
{
    const std::string well = fixture("../../examples/redwater-6-14.las", "redwater.las");
    const std::string filter = fixture("cmdline/density.fil");
    EXPECT_EQ(run({"File1=" + well, "Filter=" + filter, "Output=" + path("merged.las"), "Dowhat=merge"}),
              shell::exitStatus::Written)
        << errors();
    const std::string merged = readFile(path("merged.las"));
    for (const char* item : {"GR.GAPI", " RHOB.K/M3", " PHID.V/V", "STEP.M", "CORVALET FIELD OFFICE"})
        EXPECT_NE(merged.find(item), std::string::npos) << item;
    EXPECT_EQ(merged.find(" CALI."), std::string::npos);

    // The same well with bare line feeds: "Filter" reads it as it is and writes the same samples.
    std::string lf = readFile(well);
    std::string bare;
    for (std::size_t i = 0; i < lf.size(); ++i)
        if (!(lf[i] == '\r' && i + 1 < lf.size() && lf[i + 1] == '\n'))
            bare += lf[i];
    const std::string unix = path("unix.las");
    writeFile(unix, bare);
    EXPECT_EQ(run({unix, "Filter=" + filter, "Output=" + path("filtered.las"), "Dowhat=Filter"}),
              shell::exitStatus::Written)
        << errors();
    EXPECT_EQ(readFile(unix), bare);
    const std::string filtered = readFile(path("filtered.las"));
    EXPECT_EQ(filtered.substr(filtered.find("~A")), merged.substr(merged.find("~A")));
}

// A filter's depth offset is a distance in its own unit: 2.5 ft moves a metre well 0.762 m. A
// filter whose curves meet none of the input's writes nothing and says why.
TEST_F(CommandRun, AFiltersOffsetIsTakenInItsUnitAndAFilterOfOtherCurvesWritesNothing)
{
    const std::string well = fixture("../../examples/redwater-6-14.las", "redwater.las");
    writeFile(path("offset.fil"), "~V\r\n VERS. 2.0 : \r\n~W\r\n DO_FILTER.FT 2.5 : DEPTH OFFSET\r\n"
                                  "~C\r\n GR.GAPI : GAMMA RAY\r\n");
    ASSERT_EQ(run({well, "Filter=" + path("offset.fil"), "Output=" + path("moved.las"), "Dowhat=Filter"}),
              shell::exitStatus::Written)
        << errors();
    const std::string moved = readFile(path("moved.las"));
    const std::size_t data = moved.find('\n', moved.find("~A"));
    ASSERT_NE(data, std::string::npos);
    EXPECT_NEAR(platform::leadingNumber(std::string_view(moved).substr(data + 1)), 1250.762, 1e-9) << moved;

    writeFile(path("other.fil"), "~V\r\n VERS. 2.0 : \r\n~C\r\n XCAL.MM : CALIPER | HCAL\r\n");
    inst.errors.str({});
    EXPECT_EQ(run({well, "Filter=" + path("other.fil"), "Output=" + path("depths.las"), "Dowhat=Filter"}),
              shell::exitStatus::JobFailed);
    EXPECT_FALSE(fs::exists(path("depths.las")));
    for (const char* part :
         {"None of the curves the filter names (XCAL) is a curve of the loaded files (GR, CALI", "was not written"})
        EXPECT_NE(errors().find(part), std::string::npos) << part << " in " << errors();
    EXPECT_TRUE(dialogs.calls().empty());
}

// A run opens each input once to load it, checks and analysis and header together, and once to
// read its samples: a one-file rewrite opens its input at most three times, and so does every
// input of a splice or a merge, with a filter or without.
TEST_F(CommandRun, ARunOpensEachInputAtMostThreeTimes)
{
    const std::string well = fixture("../../examples/hillcrest-2-9.las", "hillcrest.las");
    const std::string upper = fixture("engine/upper-run.las");
    const std::string lower = fixture("engine/lower-run.las");
    const std::string filter = fixture("cmdline/density.fil");
    const struct {
        std::string what;
        std::vector<std::string> args;
        std::vector<std::string> inputs;
    } cases[] = {
        {"a one-file rewrite", {well, "Output=rewritten.las"}, {well}},
        {"a splice", {"File1=" + upper, "File2=" + lower, "Output=spliced.las", "Dowhat=splice"}, {upper, lower}},
        {"a merge", {"File1=" + upper, "File2=" + lower, "Output=merged.las", "Dowhat=merge"}, {upper, lower}},
        {"a merge with a filter", {"File1=" + well, "Filter=" + filter, "Output=shaped.las", "Dowhat=merge"}, {well}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::test::FileOpens opens;
        for (const std::string& input : c.inputs)
            ASSERT_TRUE(opens.watch(input)) << input;
        EXPECT_EQ(run(c.args), shell::exitStatus::Written) << errors();
        for (const std::string& input : c.inputs) {
            const int n = opens.take(input);
            EXPECT_GE(n, 1) << input;
            EXPECT_LE(n, 3) << input;
        }
    }
}

TEST_F(CommandRun, CommandLinesThatCannotRunAreRefusedWithTheirOwnMessageAndTouchNothing)
{
    const std::string upper = fixture("engine/upper-run.las");
    const std::string lower = fixture("engine/lower-run.las");
    writeFile(path("notes.las"), "These are field notes, not a log.\r\nDepth 1000 ft: shale.\r\n");
    writeFile(path("table.txt"), "DEPT GR\r\n1000 45\r\n");
    fs::create_directories(work.path() / "sub");
    ASSERT_EQ(::mkfifo(path("pipe.las").c_str(), 0644), 0);
    fs::create_symlink(path("loop.las"), path("loop.las"));
    const std::vector<std::string> inputs{upper, lower, path("notes.las"), path("table.txt")};
    std::vector<std::string> before;
    for (const std::string& input : inputs)
        before.push_back(readFile(input));

    const struct {
        std::vector<std::string> args;
        int status;
        std::string title;
        std::string output; // must not exist afterwards ("" for none)
        std::string text{}; // the message after the title, where a case pins it
    } cases[] = {
        {{"File1=" + upper, "Output=" + upper, "Dowhat=splice"}, 2, "Duplicate File Name!", ""},
        {{"File1=" + upper, "File2=" + lower, "Output=sub/../lower-run.las", "Dowhat=splice"},
         2,
         "Duplicate File Name!",
         ""},
        {{"File1=" + upper, "File2=" + path("absent.las"), "Output=new.las", "Dowhat=splice"},
         2,
         shell::kInputMissingTitle,
         path("new.las")},
        {{"absent.las", "Output=new.las"}, 2, shell::kInputMissingTitle, path("new.las")},
        {{"File1=" + path("notes.las"), "Output=new.las", "Dowhat=merge"}, 1, "File Not Loaded", path("new.las")},
        {{"File1=" + path("table.txt"), "Output=new.las", "Dowhat=merge"}, 1, "File Not Loaded", path("new.las")},
        {{"File1=" + upper, "File2=" + path("notes.las"), "Output=new.las", "Dowhat=splice"},
         1,
         "File Not Loaded",
         path("new.las")},
        {{"File1=" + upper, "Output=nowhere/new.las", "Dowhat=splice"},
         2,
         shell::kOutputFolderTitle,
         path("nowhere/new.las")},
        {{"File1=" + upper, "Dowhat=splice"}, 2, shell::kNoOutputTitle, ""},
        {{"File1=" + upper, "Output=sub", "Dowhat=splice"}, 2, shell::kNoOutputTitle, ""},
        {{"File1=" + upper, "Filter=absent.fil", "Output=new.las", "Dowhat=merge"},
         2,
         shell::kFilterMissingTitle,
         path("new.las")},
        {{upper, "Output=new.las", "Dowhat=Filter"}, 2, shell::kFilterMissingTitle, path("new.las")},
        {{"File1=" + upper, "--Ouptut=new.las", "Dowhat=splice"}, 2, shell::kUnknownArgumentTitle, path("new.las")},
        // A mistyped action is no merge: nothing runs, and the accepted actions are named.
        {{"File1=" + upper, "File2=" + lower, "Output=new.las", "Dowhat=splise"},
         2,
         shell::kUnknownActionTitle,
         path("new.las"),
         "Dowhat=splise is no action of the command line: give Dowhat=splice, Dowhat=merge or Dowhat=Filter"},
        // A folder is no input and no filter, and is told as a folder, not as missing.
        {{"File1=" + upper, "File2=sub", "Output=new.las", "Dowhat=splice"},
         2,
         shell::kInputFolderTitle,
         path("new.las"),
         "File2= names the folder " + path("sub") + ", not a LAS file in it."},
        {{"sub", "Output=new.las"},
         2,
         shell::kInputFolderTitle,
         path("new.las"),
         "The input " + path("sub") + " is a folder, not a LAS file in it."},
        {{"File1=" + upper, "Filter=sub", "Output=new.las", "Dowhat=merge"},
         2,
         shell::kFilterMissingTitle,
         path("new.las"),
         "Filter= names the folder " + path("sub") + ", not a filter file in it."},
        // What is not a file is told for what it is, never as missing, and is never opened: a
        // named pipe without a writer would block the run, a device never end.
        {{"File1=" + upper, "File2=" + path("pipe.las"), "Output=new.las", "Dowhat=splice"},
         2,
         shell::kInputNotAFileTitle,
         path("new.las"),
         "The input file " + path("pipe.las") + " (File2=) cannot be read: it is a named pipe, not a file."},
        {{"File1=/dev/zero", "Output=new.las"},
         2,
         shell::kInputNotAFileTitle,
         path("new.las"),
         "The input file /dev/zero (File1=) cannot be read: it is a device, not a file."},
        {{path("loop.las"), "Output=new.las"},
         2,
         shell::kInputNotAFileTitle,
         path("new.las"),
         "The input file " + path("loop.las") + " cannot be read: it is a loop of symbolic links."},
        {{"File1=" + upper, "Filter=" + path("pipe.las"), "Output=new.las", "Dowhat=merge"},
         2,
         shell::kFilterMissingTitle,
         path("new.las"),
         "The filter file " + path("pipe.las") + " cannot be read: it is a named pipe, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + " " + c.args.front());
        inst.errors.str({});
        EXPECT_EQ(run(c.args), c.status);
        // The reason is on the error stream, title and text on one line.
        EXPECT_NE(errors().find(c.title + ": " + c.text), std::string::npos) << errors();
        if (!c.output.empty()) {
            EXPECT_FALSE(fs::exists(c.output));
        }
        for (std::size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(readFile(inputs[i]), before[i]) << inputs[i];
    }
    // No dialog was ever put up.
    EXPECT_TRUE(dialogs.calls().empty());
}

// Every file the command line names is an input, whether or not the action reads it: an
// Output= that names the filter, an input slot "Filter" leaves out, or a first argument that
// File1= overrides is refused like an output that names a read input, in every spelling of the
// path, and every file keeps its bytes.
TEST_F(CommandRun, AnOutputThatIsAnyFileTheCommandLineNamesIsRefusedInEverySpelling)
{
    const std::string well = fixture("../../examples/redwater-6-14.las", "redwater.las");
    const std::string upper = fixture("engine/upper-run.las");
    const std::string lower = fixture("engine/lower-run.las");
    const std::string filter = fixture("cmdline/density.fil");
    fs::create_directories(work.path() / "sub");
    fs::create_symlink(filter, work.path() / "shape-link.fil");
    fs::create_directory_symlink(work.path(), work.path() / "sub" / "back");
    const std::vector<std::string> files{well, upper, lower, filter};
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(readFile(file));

    // Ways of writing the path of the work folder's file `name` that all reach that file.
    const auto spellings = [&](const std::string& name) {
        return std::vector<std::string>{path(name),        name, "./" + name, "sub/../" + name, "/" + path(name),
                                        "sub/back/" + name};
    };
    const struct {
        std::string what;
        std::vector<std::string> args; // Output= is added
        std::string named;             // the named file Output= spells
    } cases[] = {
        {"the filter of Filter", {well, "Filter=" + filter, "Dowhat=Filter"}, "density.fil"},
        {"the filter of merge", {"File1=" + well, "Filter=" + filter, "Dowhat=merge"}, "density.fil"},
        {"a filter splice does not read",
         {"File1=" + upper, "File2=" + lower, "Filter=" + filter, "Dowhat=splice"},
         "density.fil"},
        {"File2 that Filter leaves out",
         {well, "File2=" + upper, "Filter=" + filter, "Dowhat=Filter"},
         "upper-run.las"},
        {"File4 that Filter leaves out",
         {"File1=" + well, "File4=" + lower, "Filter=" + filter, "Dowhat=Filter"},
         "lower-run.las"},
        {"a first argument File1 overrides", {upper, "File1=" + well, "Dowhat=merge"}, "upper-run.las"},
    };
    for (const auto& c : cases) {
        for (const std::string& spelling : spellings(c.named)) {
            SCOPED_TRACE(c.what + ": Output=" + spelling);
            inst.errors.str({});
            std::vector<std::string> args = c.args;
            args.push_back("Output=" + spelling);
            EXPECT_EQ(run(args), shell::exitStatus::BadCommandLine);
            EXPECT_NE(errors().find("Duplicate File Name!: Input and output files cannot be the same file! Output= "
                                    "names the input "),
                      std::string::npos)
                << errors();
            for (std::size_t i = 0; i < files.size(); ++i)
                EXPECT_EQ(readFile(files[i]), before[i]) << files[i];
            EXPECT_TRUE(fs::is_symlink(work.path() / "shape-link.fil"));
        }
    }
    // Through a link to the filter, too.
    inst.errors.str({});
    EXPECT_EQ(run({well, "Filter=" + filter, "Output=shape-link.fil", "Dowhat=Filter"}),
              shell::exitStatus::BadCommandLine);
    EXPECT_NE(errors().find("Duplicate File Name!: "), std::string::npos) << errors();
    EXPECT_TRUE(fs::is_symlink(work.path() / "shape-link.fil"));
    EXPECT_EQ(readFile(filter), before[3]);
    // Nothing else appeared in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"density.fil", "lower-run.las", "redwater.las", "shape-link.fil", "sub",
                                               "upper-run.las"}));
    EXPECT_TRUE(dialogs.calls().empty());

    // A name beside them that the command line does not name is written as usual.
    inst.errors.str({});
    EXPECT_EQ(run({well, "File2=" + upper, "Filter=" + filter, "Output=./filtered.las", "Dowhat=Filter"}),
              shell::exitStatus::Written)
        << errors();
    EXPECT_TRUE(core::fileExists(path("filtered.las")));
}

} // namespace

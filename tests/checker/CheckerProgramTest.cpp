#include "checker/CheckerProgram.h"
#include "core/CheckResult.h"
#include "platform/ProcessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace corvalet::checker;
namespace fs = std::filesystem;

namespace {

std::string fixture(const std::string& name)
{
    return std::string(CORVALET_FIXTURES) + "/checker/" + name;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Scratch {
public:
    Scratch()
    {
        static int counter = 0;
        m_dir = fs::temp_directory_path() /
                ("corvalet-check-prog-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~Scratch() { fs::remove_all(m_dir); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    [[nodiscard]] std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string copy(const std::string& from, const std::string& name) const
    {
        fs::copy_file(from, m_dir / name, fs::copy_options::overwrite_existing);
        return path(name);
    }
    [[nodiscard]] std::set<std::string> names() const
    {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(m_dir))
            out.insert(e.path().filename().string());
        return out;
    }

private:
    fs::path m_dir;
};

// Runs the real program with these arguments, as the batch window does: from an argv, no shell.
int runProgram(std::vector<std::string> args)
{
    args.insert(args.begin(), CORVALET_CHECKER_EXE);
    return corvalet::platform::runAndWait(args, nullptr, true);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

} // namespace

TEST(CheckerCommandLine, ArgumentForms)
{
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string result;
        bool wrap;
        bool repair;
        Country country;
    };
    const Case cases[] = {
        // what the runner builds: file, result, then the options with their leading blanks
        {{"/d/well.las", "/d/well.log", " /W", " /R", " /C"},
         "/d/well.las",
         "/d/well.log",
         true,
         true,
         Country::Canada},
        {{"/d/well.las", "/d/well.log", "", "", " /U"},
         "/d/well.las",
         "/d/well.log",
         false,
         false,
         Country::UnitedStates},
        // the options joined in one argument, as the runner's text has them
        {{"/d/well.las", "/d/well.log", "  /W /R /U"}, "/d/well.las", "/d/well.log", true, true, Country::UnitedStates},
        // without a result file; options in either case and with "-"
        {{"/d/well.las", "/w", "-c"}, "/d/well.las", "", true, false, Country::Canada},
        // each argument is one path exactly as it stands: blanks, double quotes and all
        {{"/d/my well.las", "/d/my well.log", "/U"},
         "/d/my well.las",
         "/d/my well.log",
         false,
         false,
         Country::UnitedStates},
        {{"/d/q\"uote.las", "/d/q\"uote.log"}, "/d/q\"uote.las", "/d/q\"uote.log", false, false, Country::None},
        {{"/d/two  \"x\" y.las", " /C"}, "/d/two  \"x\" y.las", "", false, false, Country::Canada},
        {{"\"/d/my well.las\"", " trailing.log "}, "\"/d/my well.las\"", " trailing.log ", false, false, Country::None},
        // a path that holds an option word is still a path
        {{"/d/x /W y.las", "/W"}, "/d/x /W y.las", "", true, false, Country::None},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& a : c.args)
            trace += "[" + a + "]";
        SCOPED_TRACE(trace);
        const CommandLine cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.error, "");
        EXPECT_EQ(cl.file, c.file);
        EXPECT_EQ(cl.resultFile, c.result);
        EXPECT_EQ(cl.options.wrapChecks, c.wrap);
        EXPECT_EQ(cl.repair, c.repair);
        EXPECT_EQ(cl.options.country, c.country);
    }
}

TEST(CheckerCommandLine, UnusableArguments)
{
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    const Case cases[] = {
        {{}, "no file"},
        {{"/W", "/R"}, "no file"},
        {{"well.las", "/X"}, "unknown option /X"},
        {{"well.las", "--verbose"}, "unknown option --verbose"},
        {{"well.las", "/C", "/U"}, "exclude each other"},
        // a path a shell split at its blanks is not put together again
        {{"/d/my", "well.las", "/d/my", "well.log"}, "more paths"},
        {{"\"a.las\" \"b.log\" \"c.log\"", "d.log", "e.log"}, "more paths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        const CommandLine cl = parseCommandLine(c.args);
        EXPECT_NE(cl.error.find(c.fragment), std::string::npos) << cl.error;
    }
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    EXPECT_TRUE(parseCommandLine({"well.las", "/?"}).help);
}

TEST(CheckerCommandLine, RepairedCopyIsBesideTheFile)
{
    EXPECT_EQ(repairedCopyPath("/data/logs/well.las"), "/data/logs/well_repaired.las");
    EXPECT_EQ(repairedCopyPath("/data/logs/WELL.LAS"), "/data/logs/WELL_repaired.LAS");
    EXPECT_EQ(repairedCopyPath("/data/my logs/well"), "/data/my logs/well_repaired.las");
}

TEST(CheckerProgram, HelpNamesTheCommandLineTheRulesAndTheExitStatuses)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runChecker({"--help"}, out, err), 0);
    const std::string help = out.str();
    for (const char* text :
         {"Usage: corvalet-check FILE [RESULT] [/W] [/R] [/C | /U]", "Error: line N", "Failed: line N", "PROV", "STAT",
          "CNTY", "API", "NAME_repaired.las", "Exit status: 0", "the last line may end without one",
          "any section after ~A, of any name", "sections of its own between ~V and ~A", "is in M, F or FT",
          "with an exponent", "on every line where they stand", "well-check.log", "named pipe", "64 MB"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    EXPECT_EQ(err.str(), "");
}

// Without a result file the result goes to the checked file's "log" name, the one place the
// program that started the checker reads it: a heading, the problem lines, the summary; nothing
// else is written and nothing is printed.
TEST(CheckerProgram, WithoutAResultFileTheResultIsTheLogName)
{
    Scratch dir;
    const std::string faulty = dir.copy(fixture("value-count.las"), "faulty.las");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runChecker({faulty, "/C"}, out, err), 1);
    const auto l = lines(readFile(dir.path("faulty.log")));
    ASSERT_EQ(l.size(), 3u) << readFile(dir.path("faulty.log"));
    EXPECT_EQ(l[0], "Corvalet LAS check of " + faulty + " with /C");
    EXPECT_EQ(l[1], "Error: line 29: the row holds 2 values; ~C lists 3 curves");
    EXPECT_EQ(l[2], "Summary: 1 error in 31 lines (5 depth steps, 3 curves, LAS 2.0, WRAP NO)");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");

    const std::string clean = dir.copy(fixture("clean.las"), "Clean.LAS");
    EXPECT_EQ(runChecker({clean, "/W", "/C"}, out, err), 0);
    const std::string text = readFile(dir.path("Clean.log"));
    // A clean result holds neither grading word, so the batch window grades it "Passed".
    EXPECT_EQ(text.find("Error:"), std::string::npos);
    EXPECT_EQ(text.find("Failed:"), std::string::npos);
    EXPECT_NE(text.find("Summary: passed; no problems in 31 lines"), std::string::npos);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"faulty.las", "faulty.log", "Clean.LAS", "Clean.log"}));

    // A checked file that has the "log" extension itself is never its own result: the result
    // goes beside it.
    const std::string logNamed = dir.copy(fixture("clean.las"), "named.log");
    EXPECT_EQ(runChecker({logNamed, "/C"}, out, err), 0);
    EXPECT_EQ(readFile(logNamed), readFile(fixture("clean.las")));
    EXPECT_NE(readFile(dir.path("named-check.log")).find("Summary: passed"), std::string::npos);
    EXPECT_EQ(out.str(), "");
}

TEST(CheckerProgram, ExitStatuses)
{
    Scratch dir;
    const std::string result = dir.path("result.log");
    EXPECT_EQ(runProgram({fixture("clean.las"), result, "/C"}), 0);
    EXPECT_EQ(runProgram({fixture("value-count.las"), result, "/C"}), 1);
    EXPECT_EQ(runProgram({fixture("no-srvc.las"), result}), 1);
    // Unusable input: the result still says why, so the batch window grades the file "Failed"
    // rather than "Check Incomplete".
    EXPECT_EQ(runProgram({dir.path("missing.las"), result}), 2);
    EXPECT_NE(readFile(result).find("Error: the file cannot be opened"), std::string::npos);
    std::ofstream(dir.path("empty.las")).close();
    EXPECT_EQ(runProgram({dir.path("empty.las"), result}), 2);
    EXPECT_NE(readFile(result).find("Error: the file is empty"), std::string::npos);
    // Unusable arguments.
    EXPECT_EQ(runProgram({}), 2);
    EXPECT_EQ(runProgram({fixture("clean.las"), "/Q"}), 2);
    EXPECT_EQ(runProgram({"--help"}), 0);
}

TEST(CheckerProgram, ResultFileIsWrittenWholeAndNeverOverAnInput)
{
    Scratch dir;
    const std::string file = dir.copy(fixture("tab.las"), "well.las");
    const std::string before = readFile(file);
    const std::string result = dir.path("well.log");
    EXPECT_EQ(runProgram({file, result, " /W", "", " /U"}), 1);
    const auto l = lines(readFile(result));
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "Corvalet LAS check of " + file + " with /W /U");
    EXPECT_EQ(l.back().rfind("Summary: ", 0), 0u);
    // No temporary file is left beside the result.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"well.las", "well.log"}));

    // The checked file, or any LAS file, is never taken for the result.
    EXPECT_EQ(runProgram({file, file}), 2);
    const std::string other = dir.copy(fixture("clean.las"), "other.las");
    EXPECT_EQ(runProgram({file, other}), 2);
    // Nor is another name for the checked file.
    fs::create_hard_link(file, dir.path("link.log"));
    EXPECT_EQ(runProgram({file, dir.path("link.log")}), 2);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(readFile(other), readFile(fixture("clean.las")));
}

// Each argument reaches the program as the runner passes it, one path as it stands: a name with
// double quotes, or blanks and quotes together, is the file checked and the result written, and
// the names the quotes would leave if they were taken away are neither read nor written.
TEST(CheckerProgram, EachArgumentIsOnePathAsItStands)
{
    Scratch dir;
    const std::string decoy = dir.copy(fixture("value-count.las"), "quote.las");
    const std::string usersLog = dir.path("quote.log");
    std::ofstream(usersLog, std::ios::binary) << "the user's own notes\r\n";
    for (const std::string name : {"q\"uote", "two  \"x\" y", "\"quote\""}) {
        SCOPED_TRACE(name);
        const std::string file = dir.copy(fixture("clean.las"), name + ".las");
        const std::string result = dir.path(name + ".log");
        EXPECT_EQ(runProgram({file, result, " /C"}), 0);
        EXPECT_NE(readFile(result).find("Summary: passed; no problems in 31 lines"), std::string::npos)
            << readFile(result);
        EXPECT_EQ(readFile(file), readFile(fixture("clean.las")));
    }
    EXPECT_EQ(readFile(decoy), readFile(fixture("value-count.las")));
    EXPECT_EQ(readFile(usersLog), "the user's own notes\r\n");
    EXPECT_EQ(dir.names(),
              (std::set<std::string>{"quote.las", "quote.log", "q\"uote.las", "q\"uote.log", "two  \"x\" y.las",
                                     "two  \"x\" y.log", "\"quote\".las", "\"quote\".log"}));

    // A path with blanks that a shell split into pieces is refused, and nothing is written.
    const std::string file = dir.copy(fixture("clean.las"), "my well.las");
    EXPECT_EQ(runProgram({dir.path("my"), "well.las", dir.path("my"), "well.log", "/C"}), 2);
    EXPECT_FALSE(fs::exists(dir.path("my well.log")));
    EXPECT_FALSE(fs::exists(dir.path("my")));
    EXPECT_EQ(runProgram({file, dir.path("my well.log"), "/C"}), 0);
}

// The grading takes any line holding "Error:" or "Failed:" for a problem, so a clean file must
// never be graded by its path: the heading, which the grading passes over, is the one line that
// names a path, and it stays one line whatever the name holds.
TEST(CheckerProgram, OnlyTheHeadingNamesAPath)
{
    Scratch dir;
    fs::create_directories(dir.path("Error: run 1/Failed: again"));
    const std::string folder = dir.path("Error: run 1/Failed: again/");
    const std::string clean = dir.copy(fixture("clean.las"), "Error: run 1/Failed: again/Error: clean.las");
    const std::string result = folder + "Failed: clean.log";
    EXPECT_EQ(runProgram({clean, result, " /W", " /R", " /C"}), 0);
    const std::string text = readFile(result);
    EXPECT_EQ(lines(text).at(0), "Corvalet LAS check of " + clean + " with /W /R /C");
    for (const char* word : {"Error:", "Failed:", "error:", "failed:"})
        EXPECT_EQ(corvalet::core::gradedPart(text).find(word), std::string::npos) << word << " in\n" << text;
    EXPECT_NE(text.find("Summary: passed; no problems"), std::string::npos) << text;

    // A file with something to repair: its repair notes name no path either.
    const std::string lf = dir.copy(fixture("lf-line-end.las"), "Error: run 1/Failed: again/Error: lf.las");
    EXPECT_EQ(runProgram({lf, folder + "lf.log", "/R", "/C"}), 1);
    const auto l = lines(readFile(folder + "lf.log"));
    ASSERT_GE(l.size(), 3u);
    for (std::size_t i = 1; i < l.size(); ++i) {
        if (l[i].rfind("Error: line ", 0) == 0 || l[i].rfind("Failed: line ", 0) == 0)
            continue;
        EXPECT_EQ(l[i].find("Error:"), std::string::npos) << l[i];
        EXPECT_EQ(l[i].find("Failed:"), std::string::npos) << l[i];
    }
    EXPECT_TRUE(fs::exists(folder + "Error: lf_repaired.las"));

    // A line end in a name would start a second line: the heading shows it as "?".
    const std::string odd = dir.copy(fixture("clean.las"), "odd\r\nError: name.las");
    EXPECT_EQ(runProgram({odd, dir.path("odd.log"), "/C"}), 0);
    const auto o = lines(readFile(dir.path("odd.log")));
    ASSERT_EQ(o.size(), 2u) << readFile(dir.path("odd.log"));
    EXPECT_EQ(o[0], "Corvalet LAS check of " + dir.path("odd??Error: name.las") + " with /C");
    EXPECT_EQ(corvalet::core::gradedPart(readFile(dir.path("odd.log"))).find("Error:"), std::string::npos);
}

// With /R the repaired copy goes beside the file; the file itself is never written.
TEST(CheckerProgram, RepairNeverTouchesTheOriginal)
{
    Scratch dir;
    const std::string file = dir.copy(fixture("lf-line-end.las"), "well.las");
    const std::string before = readFile(file);
    const auto stamp = fs::last_write_time(file);
    const std::string result = dir.path("well.log");
    EXPECT_EQ(runProgram({file, result, "", " /R", " /C"}), 1);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(fs::last_write_time(file), stamp);
    const std::string copy = dir.path("well_repaired.las");
    EXPECT_EQ(readFile(copy), readFile(fixture("clean.las")));
    const std::string text = readFile(result);
    EXPECT_NE(text.find("Repair: repaired copy written beside the file, its name ending in _repaired"),
              std::string::npos);
    EXPECT_NE(text.find("Repair: 1 line end made CR LF"), std::string::npos);
    EXPECT_NE(text.find("Repair: the repaired copy passes the check"), std::string::npos);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"well.las", "well.log", "well_repaired.las"}));

    // The copy is a new file: a file of its name, an earlier copy or the user's own, stays as it is.
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << "the user's own repair\r\n";
    EXPECT_EQ(runProgram({file, result, "/R", "/C"}), 1);
    EXPECT_EQ(readFile(copy), "the user's own repair\r\n");
    EXPECT_NE(readFile(result).find("Repair: no repaired copy written: a file of that name is there already"),
              std::string::npos)
        << readFile(result);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"well.las", "well.log", "well_repaired.las"}));

    // Nothing safe to repair: no copy.
    const std::string bad = dir.copy(fixture("value-count.las"), "bad.las");
    EXPECT_EQ(runProgram({bad, dir.path("bad.log"), "/R"}), 1);
    EXPECT_FALSE(fs::exists(dir.path("bad_repaired.las")));
    EXPECT_NE(readFile(dir.path("bad.log")).find("Repair: nothing can be repaired safely"), std::string::npos);
    EXPECT_EQ(readFile(bad), readFile(fixture("value-count.las")));
}

// A "log" file that is no earlier result of the checker (a drilling report called well.log) is
// the user's own: it is never replaced. Without a named result the result goes beside it under
// a free name, which the program tells; a named result that is such a file is refused. An
// earlier result is replaced.
TEST(CheckerProgram, AUsersOwnLogFileIsNeverReplaced)
{
    Scratch dir;
    const std::string file = dir.copy(fixture("clean.las"), "well.las");
    const std::string report = dir.path("well.log");
    std::ofstream(report, std::ios::binary) << "Drilling report, day 12: Error: none.\r\n";
    std::ostringstream out;
    std::ostringstream err;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        err.str({});
        EXPECT_EQ(runChecker({file, "/C"}, out, err), 0);
        EXPECT_EQ(readFile(report), "Drilling report, day 12: Error: none.\r\n");
        EXPECT_EQ(err.str(), "corvalet-check: " + report +
                                 " is no result of corvalet-check and stays as it is; the result goes to " +
                                 dir.path("well-check.log") + "\n");
        EXPECT_EQ(lines(readFile(dir.path("well-check.log"))).at(0), "Corvalet LAS check of " + file + " with /C");
    }
    EXPECT_EQ(dir.names(), (std::set<std::string>{"well.las", "well.log", "well-check.log"}));

    // A second file of the user's own at the free name: the next name.
    std::ofstream(dir.path("well-check.log"), std::ios::binary | std::ios::trunc) << "notes\r\n";
    err.str({});
    EXPECT_EQ(runChecker({file, "/C"}, out, err), 0);
    EXPECT_EQ(readFile(dir.path("well-check.log")), "notes\r\n");
    EXPECT_NE(readFile(dir.path("well-check-2.log")).find("Summary: passed"), std::string::npos);

    // Named as the result, the user's file is refused and stays.
    err.str({});
    EXPECT_EQ(runChecker({file, report, "/C"}, out, err), 2);
    EXPECT_EQ(readFile(report), "Drilling report, day 12: Error: none.\r\n");
    EXPECT_NE(err.str().find("is there already and is no result of corvalet-check: it stays as it is"),
              std::string::npos)
        << err.str();

    // An earlier result is replaced, named or not, and nothing is said of it.
    fs::remove(report);
    EXPECT_EQ(runChecker({fixture("value-count.las"), report, "/C"}, out, err), 1);
    err.str({});
    EXPECT_EQ(runChecker({file, "/C"}, out, err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(readFile(report).find("Summary: passed"), std::string::npos);
    EXPECT_EQ(runChecker({file, report, "/C"}, out, err), 0);
    EXPECT_EQ(out.str(), "");
}

// Whatever is not a file is refused at once, with what it is: a named pipe with no writer never
// blocks the program, and /dev/zero is never read.
TEST(CheckerProgram, WhatIsNotAFileIsRefusedAtOnce)
{
    Scratch dir;
    const std::string pipe = dir.path("pipe.las");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string loop = dir.path("loop.las");
    fs::create_symlink(loop, loop);
    const struct {
        std::string path;
        const char* what;
    } cases[] = {
        {pipe, "it is a named pipe, not a file"},
        {"/dev/zero", "it is a device, not a file"},
        {loop, "it is a loop of symbolic links"},
        {dir.path(""), "it is a folder, not a file"},
    };
    const std::string result = dir.path("result.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runProgram({c.path, result}), 2);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(lines(readFile(result)).at(1), std::string("Error: the file cannot be opened: ") + c.what);
    }
}

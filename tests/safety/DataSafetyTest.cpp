// A user's files when a run dies or the disk fills. The real programs run as child processes: the
// command-line combine run of corvalet, the checker writing its repaired copy, and (through a
// small driver) the bare-LF repair and a header edit, both in place. Each is killed with SIGKILL at
// random moments, 20 times; after every kill each input is byte-identical and each output is
// absent, the previous file or the complete new one, never part of one. Killed runs may leave
// their temporaries; the next complete run removes them. A run onto a full file system (a file-size
// limit, and a small tmpfs where one can be mounted) fails with a message and leaves nothing.
//
// CORVALET_KILL_SEED=N repeats the kill moments of an earlier run (each test prints its seed).

#include "checker/LasChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace corvalet::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTries = 20;
constexpr auto kRunLimit = std::chrono::seconds(60);

std::optional<std::string> readBytes(const fs::path& path)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A LAS 2.0 file of `rows` depth steps and four curves; `lineEnd` ends every line, and a TAB
// stands before the last value of each data line when `tabs` is set.
std::string lasFile(double strt, int rows, const std::string& lineEnd = "\r\n", bool tabs = false)
{
    std::string s;
    auto put = [&](const std::string& line) { s += line + lineEnd; };
    const double stop = strt + (rows - 1) * 0.5;
    put("~Version Information");
    put(" VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0");
    put(" WRAP.   NO  : ONE LINE PER DEPTH STEP");
    put("~Well Information");
    put(" STRT.M  " + std::to_string(strt) + " : START DEPTH");
    put(" STOP.M  " + std::to_string(stop) + " : STOP DEPTH");
    put(" STEP.M  0.5 : STEP");
    put(" NULL.   -999.25 : NULL VALUE");
    put(" COMP.   Corvalet Field Office : COMPANY");
    put(" WELL.   SAFETY 1 : WELL");
    put(" FLD .   TEST : FIELD");
    put(" LOC .   1-1-1-1 : LOCATION");
    put(" PROV.   ALBERTA : PROVINCE");
    put(" SRVC.   LOGGING CO : SERVICE COMPANY");
    put(" DATE.   2024-01-01 : LOG DATE");
    put(" UWI .   100010100101W100 : UNIQUE WELL ID");
    put("~Curve Information");
    put(" DEPT.M     : DEPTH");
    put(" GR  .GAPI  : GAMMA RAY");
    put(" RHOB.K/M3  : BULK DENSITY");
    put(" NPHI.V/V   : NEUTRON POROSITY");
    put(" DT  .US/M  : SONIC");
    put("~A  DEPT     GR       RHOB       NPHI     DT");
    char line[160];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(line, sizeof line, "%9.3f %8.3f %10.3f %8.4f%s%8.2f", strt + i * 0.5, 40.0 + (i * 37) % 90,
                      2300.0 + (i * 13) % 400, 0.05 + (i % 30) * 0.01, tabs ? "\t" : " ", 200.0 + (i % 50));
        put(line);
    }
    return s;
}

// The environment of a child: ours without a display, with the settings and per-user folders of
// the test.
std::vector<std::string> childEnvironment(const fs::path& home)
{
    static const char* const kDropped[] = {
        "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "CORVALET_HOME=", "CORVALET_DATA="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (std::none_of(std::begin(kDropped), std::end(kDropped),
                         [&](const char* name) { return entry.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("CORVALET_HOME=" + (home / "user").string());
    env.push_back(std::string("CORVALET_DATA=") + CORVALET_SOURCE_DIR + "/data");
    return env;
}

struct Exit {
    bool killed = false;
    int status = -1; // the exit status when it ended by itself
    std::string errors;
};

// Starts the program with standard input closed, its messages into `errors`, and optionally a
// file-size limit (writes past it fail as on a full disk, SIGXFSZ ignored).
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& errors,
          std::optional<rlim_t> fileSizeLimit = std::nullopt)
        : m_errors(errors)
    {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const std::string errorPath = errors.string();
        m_started = Clock::now();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(0);
            const int fd = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            if (fileSizeLimit) {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{*fileSizeLimit, *fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }

    // Kills it `after` its start (unless it ended before) and waits for it.
    Exit killAfter(std::chrono::microseconds after)
    {
        std::this_thread::sleep_until(m_started + after);
        ::kill(m_pid, SIGKILL);
        return wait();
    }

    // Waits for its end; a run that outlasts the limit is killed and reported as killed.
    Exit wait()
    {
        Exit e;
        int status = 0;
        while (true) {
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid)
                break;
            if (Clock::now() - m_started > kRunLimit) {
                ADD_FAILURE() << "the run did not end within " << kRunLimit.count() << " s";
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_reaped = true;
        m_elapsed = Clock::now() - m_started;
        e.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        e.errors = readBytes(m_errors).value_or("");
        return e;
    }

    [[nodiscard]] Clock::duration elapsed() const { return m_elapsed; }

private:
    fs::path m_errors;
    pid_t m_pid = -1;
    bool m_reaped = false;
    Clock::time_point m_started;
    Clock::duration m_elapsed{};
};

// The temporaries of the program's writer beside an output ("~~name.*.tmp").
int temporariesOf(const fs::path& target)
{
    int n = 0;
    const std::string prefix = "~~" + target.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
            ++n;
    }
    return n;
}

unsigned killSeed()
{
    if (const char* s = std::getenv("CORVALET_KILL_SEED"))
        return unsigned(std::strtoul(s, nullptr, 10));
    return std::random_device{}();
}

class Scratch {
public:
    Scratch()
    {
        static int counter = 0;
        m_path = fs::temp_directory_path() /
                 ("corvalet-safety-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path / "in");
        fs::create_directories(m_path / "out");
        fs::create_directories(m_path / "config");
        fs::create_directories(m_path / "user");
    }
    ~Scratch() { fs::remove_all(m_path); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    [[nodiscard]] const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// One job to be killed. `inputs` are only read; each of `outputs` is written by the job (an
// output may be an input too: an in-place edit). `setUp` puts the files where a try starts.
struct Job {
    std::vector<std::string> argv;
    std::vector<fs::path> inputs;
    std::vector<fs::path> outputs;
    bool inPlace = false;
    int doneStatus = 0; // the exit status of a complete run (the checker's 1: problems found)
};

struct KillFigures {
    int killedMidRun = 0;       // an output still absent or the previous one
    int killedAfter = 0;        // the job had finished: every output complete
    int killedWhileWriting = 0; // a temporary of the writer was left beside an output
    Clock::duration run{};
};

// Runs the job to the end for its complete outputs, then kills it kTries times at random moments
// between its start and the end of a complete run, checking the files after each kill; then runs
// it once more to the end, which must leave no temporary behind.
KillFigures killAtRandomMoments(const Job& job, const Scratch& scratch, const std::function<void()>& setUp,
                                std::optional<std::string> previousOutput)
{
    KillFigures figures;
    const std::vector<std::string> env = childEnvironment(scratch.path());
    const fs::path errors = scratch.path() / "errors.txt";

    // The files a try starts from, the complete outputs.
    setUp();
    std::vector<std::string> inputBytes;
    for (const fs::path& in : job.inputs)
        inputBytes.push_back(readBytes(in).value());
    std::vector<std::optional<std::string>> before;
    for (const fs::path& out : job.outputs)
        before.push_back(readBytes(out));
    std::vector<std::string> complete;
    // The quickest of three complete runs sets the span of the kill moments (a busy machine slows
    // some runs down).
    figures.run = Clock::duration::max();
    for (int k = 0; k < 3; ++k) {
        setUp();
        Child reference(job.argv, env, errors);
        const Exit e = reference.wait();
        EXPECT_EQ(e.status, job.doneStatus) << e.errors;
        figures.run = std::min(figures.run, reference.elapsed());
    }
    for (const fs::path& out : job.outputs)
        complete.push_back(readBytes(out).value_or("<none>"));

    const unsigned seed = killSeed();
    std::cout << "kill seed " << seed << ", complete run " << std::chrono::duration<double>(figures.run).count()
              << " s\n";
    std::mt19937 random(seed);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(figures.run);
    // Half the moments anywhere in the run, half in its last 40 %, where the new file is written.
    std::uniform_int_distribution<long long> anywhere(0, span.count());
    std::uniform_int_distribution<long long> late(span.count() * 6 / 10, span.count());
    for (int t = 0; t < kTries; ++t) {
        setUp();
        // Half the tries of a job that writes a new file find an earlier output under its name.
        std::vector<std::optional<std::string>> previous = before;
        if (!job.inPlace && previousOutput && t % 2 == 1) {
            for (std::size_t k = 0; k < job.outputs.size(); ++k) {
                writeBytes(job.outputs[k], *previousOutput);
                previous[k] = *previousOutput;
            }
        }
        const std::chrono::microseconds at(t % 2 == 0 ? anywhere(random) : late(random));
        Child child(job.argv, env, errors);
        const Exit e = child.killAfter(at);
        const std::string where = "try " + std::to_string(t + 1) + ", killed after " + std::to_string(at.count()) +
                                  " us (" + (e.killed ? "killed" : "had ended") + ")";
        if (!e.killed) {
            EXPECT_EQ(e.status, job.doneStatus) << where << ": " << e.errors;
        }
        for (std::size_t k = 0; k < job.inputs.size(); ++k) {
            const bool alsoOutput =
                std::find(job.outputs.begin(), job.outputs.end(), job.inputs[k]) != job.outputs.end();
            if (!alsoOutput) {
                EXPECT_EQ(readBytes(job.inputs[k]), inputBytes[k])
                    << where << ": input " << job.inputs[k] << " changed";
            }
        }
        bool allPrevious = true;
        bool allComplete = true;
        for (std::size_t k = 0; k < job.outputs.size(); ++k) {
            const std::optional<std::string> now = readBytes(job.outputs[k]);
            const bool isPrevious = now == previous[k];
            const bool isComplete = now && *now == complete[k];
            EXPECT_TRUE(isPrevious || isComplete)
                << where << ": " << job.outputs[k] << " is "
                << (now ? std::to_string(now->size()) + " bytes, neither the previous file nor the complete one"
                        : std::string("missing"));
            allPrevious = allPrevious && isPrevious;
            allComplete = allComplete && isComplete;
        }
        if (allComplete && !allPrevious)
            ++figures.killedAfter;
        else
            ++figures.killedMidRun;
        // A temporary left behind: the kill came while the new file was being written.
        if (std::any_of(job.outputs.begin(), job.outputs.end(),
                        [](const fs::path& out) { return temporariesOf(out) > 0; }))
            ++figures.killedWhileWriting;
    }

    // A complete run removes what the killed ones left.
    setUp();
    Child last(job.argv, env, errors);
    const Exit e = last.wait();
    EXPECT_EQ(e.status, job.doneStatus) << e.errors;
    for (std::size_t k = 0; k < job.outputs.size(); ++k) {
        EXPECT_EQ(readBytes(job.outputs[k]), complete[k]);
        EXPECT_EQ(temporariesOf(job.outputs[k]), 0) << "a temporary of a killed run is left beside " << job.outputs[k];
    }
    std::cout << "killed mid-run " << figures.killedMidRun << " (while writing " << figures.killedWhileWriting
              << "), after the end " << figures.killedAfter << "\n";
    return figures;
}

// Many kills must land while the job runs, or the test proves little (a busy machine makes some
// runs quicker than the one measured).
void expectMostlyMidRun(const KillFigures& f)
{
    EXPECT_GE(f.killedMidRun, kTries / 4) << "the runs are too short for the kill moments";
}

#ifdef CORVALET_EXE
// Two wells of 60,000 steps each, spliced into a new file.
struct CombineFiles {
    Scratch scratch;
    fs::path upper = scratch.path() / "in" / "upper.las";
    fs::path lower = scratch.path() / "in" / "lower.las";
    CombineFiles()
    {
        writeBytes(upper, lasFile(1000.0, 60000));
        writeBytes(lower, lasFile(20000.0, 60000));
    }
    [[nodiscard]] std::vector<std::string> argv(const fs::path& output) const
    {
        return {CORVALET_EXE, "File1=" + upper.string(), "File2=" + lower.string(), "Output=" + output.string(),
                "Dowhat=splice"};
    }
};

TEST(KilledRun, CombineRunLeavesItsInputsAndNoPartialOutput)
{
    CombineFiles files;
    const fs::path output = files.scratch.path() / "out" / "spliced.las";
    const Job job{files.argv(output), {files.upper, files.lower}, {output}};
    const KillFigures f = killAtRandomMoments(
        job, files.scratch, [&] { fs::remove(output); }, std::string("an earlier output\r\n"));
    expectMostlyMidRun(f);
    // The file of the complete run passes the project's checker.
    checker::CheckOptions options;
    options.wrapChecks = true;
    const checker::CheckReport report = checker::checkLasFile(output.string(), options);
    EXPECT_TRUE(report.usable) << report.unusable;
    EXPECT_EQ(report.errors(), 0);
}
#endif

TEST(KilledRun, CheckerRepairedCopyIsWholeOrAbsent)
{
    Scratch scratch;
    const fs::path input = scratch.path() / "in" / "tabs.las";
    writeBytes(input, lasFile(1000.0, 150000, "\n", true));
    const fs::path repaired = scratch.path() / "in" / "tabs_repaired.las";
    const fs::path result = scratch.path() / "out" / "result.txt";
    const Job job{{CORVALET_CHECKER_EXE, input.string(), result.string(), "/R"}, {input}, {repaired, result}, false, 1};
    // The repaired copy is only ever a new file (a file of its name stays as it is), so every try
    // starts without one.
    const KillFigures f = killAtRandomMoments(
        job, scratch,
        [&] {
            fs::remove(repaired);
            fs::remove(result);
        },
        std::nullopt);
    expectMostlyMidRun(f);
}

TEST(KilledRun, BareLfRepairInPlaceLeavesTheOriginalOrTheWholeRepair)
{
    Scratch scratch;
    const fs::path file = scratch.path() / "in" / "unix.las";
    const std::string original = lasFile(1000.0, 300000, "\n");
    const Job job{{CORVALET_SAFETY_DRIVER, "lf", file.string()}, {file}, {file}, true};
    const KillFigures f = killAtRandomMoments(
        job, scratch, [&] { writeBytes(file, original); }, std::nullopt);
    expectMostlyMidRun(f);
}

TEST(KilledRun, HeaderEditInPlaceLeavesTheOriginalOrTheWholeEdit)
{
    Scratch scratch;
    const fs::path file = scratch.path() / "in" / "well.las";
    const std::string original = lasFile(1000.0, 300000);
    const Job job{{CORVALET_SAFETY_DRIVER, "header", file.string(), "WELL", "RENAMED 2"}, {file}, {file}, true};
    const KillFigures f = killAtRandomMoments(
        job, scratch, [&] { writeBytes(file, original); }, std::nullopt);
    expectMostlyMidRun(f);
}

// ---- a full file system

struct FullDiskCase {
    std::string name;
    std::function<Job(const Scratch&)> job;
    std::string message; // a fragment of what the run says: the reason
};

// Runs the job with every file it writes limited to `limit` bytes: it must end non-zero with a
// message, leave each input as it was and each output absent (or, in place, as it was), and no
// temporary behind.
void expectFullDiskRefusal(const Job& job, const Scratch& scratch, rlim_t limit, const std::string& message)
{
    std::vector<std::optional<std::string>> before;
    for (const fs::path& in : job.inputs)
        before.push_back(readBytes(in));
    Child child(job.argv, childEnvironment(scratch.path()), scratch.path() / "errors.txt", limit);
    const Exit e = child.wait();
    EXPECT_FALSE(e.killed);
    EXPECT_NE(e.status, 0) << "a run onto a full disk reported success";
    EXPECT_NE(e.errors.find(message), std::string::npos) << "the run said: " << e.errors;
    for (std::size_t k = 0; k < job.inputs.size(); ++k)
        EXPECT_EQ(readBytes(job.inputs[k]), before[k]) << job.inputs[k] << " changed";
    for (const fs::path& out : job.outputs) {
        if (!job.inPlace) {
            EXPECT_FALSE(fs::exists(out)) << out << " was left";
        }
        EXPECT_EQ(temporariesOf(out), 0) << "a temporary was left beside " << out;
    }
}

TEST(FullDisk, EveryWriterFailsWithAMessageAndLeavesNothing)
{
    const std::vector<FullDiskCase> cases = {
#ifdef CORVALET_EXE
        {"combine run",
         [](const Scratch& s) {
             const fs::path upper = s.path() / "in" / "upper.las";
             const fs::path lower = s.path() / "in" / "lower.las";
             writeBytes(upper, lasFile(1000.0, 3000));
             writeBytes(lower, lasFile(2000.0, 3000));
             const fs::path out = s.path() / "out" / "spliced.las";
             return Job{{CORVALET_EXE, "File1=" + upper.string(), "File2=" + lower.string(), "Output=" + out.string(),
                         "Dowhat=splice"},
                        {upper, lower},
                        {out}};
         },
         "File too large"},
#endif
        {"checker's repaired copy",
         [](const Scratch& s) {
             const fs::path in = s.path() / "in" / "tabs.las";
             writeBytes(in, lasFile(1000.0, 3000, "\n", true));
             return Job{{CORVALET_CHECKER_EXE, in.string(), "/R"}, {in}, {s.path() / "in" / "tabs_repaired.las"}};
         },
         "File too large"},
        {"bare-LF repair in place",
         [](const Scratch& s) {
             const fs::path in = s.path() / "in" / "unix.las";
             writeBytes(in, lasFile(1000.0, 3000, "\n"));
             return Job{{CORVALET_SAFETY_DRIVER, "lf", in.string()}, {in}, {in}, true};
         },
         "File too large"},
        {"header edit in place",
         [](const Scratch& s) {
             const fs::path in = s.path() / "in" / "well.las";
             writeBytes(in, lasFile(1000.0, 3000));
             return Job{{CORVALET_SAFETY_DRIVER, "header", in.string(), "WELL", "RENAMED 2"}, {in}, {in}, true};
         },
         "File too large"},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        const Job job = c.job(scratch);
        expectFullDiskRefusal(job, scratch, 64 * 1024, c.message);
    }
}

#ifdef CORVALET_EXE
// A real file system that fills up: a tmpfs of 256 kB as the output folder, where the system lets
// the test mount one (as root; elsewhere the file-size limit above stands for it).
TEST(FullDisk, CombineRunOntoAFullTmpfs)
{
    CombineFiles files;
    const fs::path mount = files.scratch.path() / "small";
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mount};
    const fs::path output = mount / "spliced.las";
    Child child(files.argv(output), childEnvironment(files.scratch.path()), files.scratch.path() / "errors.txt");
    const Exit e = child.wait();
    EXPECT_EQ(e.status, 1) << e.errors;
    EXPECT_NE(e.errors.find("was not written"), std::string::npos) << e.errors;
    EXPECT_NE(e.errors.find("No space left on device"), std::string::npos) << e.errors;
    EXPECT_TRUE(fs::is_empty(mount)) << "the full file system keeps a file";
}
#endif

} // namespace
} // namespace corvalet::test

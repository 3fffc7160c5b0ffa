/*
 * Tests the file helpers of platform/Files.h against a real folder: replacing writes from bytes or
 * from a producer, copies, whole-file reads, checks on what stands at an input path, and the
 * naming and sweeping of temporary files. Each FilesTest case gets a fresh folder in SetUp and
 * loses it in TearDown. The helpers put, get and names touch that folder directly, so assertions
 * see exactly what the library left behind, including stray temporaries. Several cases compare the
 * count of open descriptors before and after to show that nothing stays open. Others wrap one call
 * in a scoped FileSizeLimit or Unprivileged object so that the condition lasts only for that
 * block.
 */
#include "platform/Files.h"

#include "FileFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvalet::platform;
namespace fs = std::filesystem;

namespace {

// The fixture owns one scratch folder per test. All paths the tests hand to the library are built
// inside it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random number in the name keeps separate runs apart. create_directories does not fail
        // when the folder is already there.
        m_folder = fs::temp_directory_path() / ("corvalet-files-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_folder);
    }
    // remove_all also takes any temporaries, links and subfolders a test left. This works only
    // when the folder is writable again, which is why one test restores its mode before asserting.
    void TearDown() override { fs::remove_all(m_folder); }

    // Gives the full path as a string, the form the library's functions take.
    [[nodiscard]] std::string file(const std::string& name) const { return (m_folder / name).string(); }
    void put(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is flushed and closed at the end of the statement, so the bytes are
        // on disk before the next line runs.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    [[nodiscard]] std::string get(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        // Binary mode keeps CR LF and NUL bytes as they are. A missing file yields an empty
        // string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the folder, so a test sees every temporary file left behind.
    [[nodiscard]] std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(m_folder))
            out.push_back(e.path().filename().string());
        // Sorting makes comparisons with vector literals independent of directory order.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path m_folder;
};

// Counts the entries in /proc/self/fd. The iterator holds a descriptor of its own while counting,
// but it does so on every call, so two counts still compare.
int openDescriptors()
{
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

} // namespace

TEST_F(FilesTest, ReplacesTheTargetCompletelyAndKeepsItsMode)
{
    put("well.las", "old");
    fs::permissions(file("well.las"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Result written = writeFileReplacing(file("well.las"), "new contents");
    ASSERT_TRUE(written.ok()) << written.describe();
    EXPECT_EQ(written.file, file("well.las"));
    EXPECT_EQ(get("well.las"), "new contents");
    // The replacement has the mode the old file had (owner rw, group r), not one chosen for a new
    // file.
    EXPECT_EQ(fs::status(file("well.las")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the target is left, so the temporary used for the write is gone.
    EXPECT_EQ(names(), std::vector<std::string>{"well.las"});

    // A target that does not exist yet, with empty contents, is written as an empty file.
    ASSERT_TRUE(writeFileReplacing(file("new.las"), "").ok());
    EXPECT_EQ(get("new.las"), "");
}

TEST_F(FilesTest, WritesThroughASymbolicLinkAndKeepsTheLink)
{
    fs::create_directories(m_folder / "real");
    put("real/well.las", "old");
    // A relative link, and a link to that link.
    fs::create_symlink("real/well.las", m_folder / "link.las");
    // Each link is relative and is resolved against the folder it lives in. Writing link2.las
    // therefore reaches link.las and then real/well.las.
    fs::create_symlink("link.las", m_folder / "link2.las");
    ASSERT_TRUE(writeFileReplacing(file("link2.las"), "through the links").ok());
    EXPECT_TRUE(fs::is_symlink(m_folder / "link.las"));
    EXPECT_TRUE(fs::is_symlink(m_folder / "link2.las"));
    EXPECT_EQ(get("real/well.las"), "through the links");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.las", "link2.las", "real"}));
    // Exactly one entry in real: no temporary was left beside the file the links lead to.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "real"), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AProducerThatFailsOrThrowsLeavesTheTargetAndNoTemporary)
{
    put("well.las", "original");
    const int before = openDescriptors();

    // The producer writes part of its output, records a reason with fail, and returns false. The
    // whole write is then abandoned.
    const Result refused = writeFileReplacing(file("well.las"), [](File& out) {
        out.write("half");
        out.fail("the input could not be read");
        return false;
    });
    EXPECT_TRUE(refused.failed());
    // The Result carries the producer's own reason in its message.
    EXPECT_NE(refused.message.find("the input could not be read"), std::string::npos) << refused.message;
    EXPECT_EQ(refused.file, file("well.las"));

    // An exception from the producer passes out of writeFileReplacing unchanged.
    EXPECT_THROW((void)writeFileReplacing(file("well.las"),
                                          [](File& out) -> bool {
                                              out.write("half");
                                              throw std::runtime_error("producer broke");
                                          }),
                 std::runtime_error);

    EXPECT_EQ(get("well.las"), "original");
    EXPECT_EQ(names(), std::vector<std::string>{"well.las"});
    // An equal count shows that the temporary was closed on both the refusal path and the throwing
    // path.
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FilesTest, AFullDiskIsAFailureWithItsReasonAndTheOriginalStays)
{
    const std::string original(1000, 'a');
    put("well.las", original);
    Result result;
    {
        corvalet::test::FileSizeLimit limit(4096);
        // 100000 bytes exceed the 4096-byte limit active in this block. The Result is kept outside
        // the block so that it can be checked after the limit ends.
        result = writeFileReplacing(file("well.las"), std::string(100000, 'b'));
    }
    EXPECT_TRUE(result.failed());
    // The description includes the system's text for EFBIG, so the user sees why the write failed.
    EXPECT_NE(result.describe().find(errorText(EFBIG)), std::string::npos) << result.describe();
    EXPECT_EQ(get("well.las"), original);
    EXPECT_EQ(names(), std::vector<std::string>{"well.las"});
}

TEST_F(FilesTest, AFolderThatCannotBeWrittenOrAFolderAsTargetIsAFailure)
{
    put("well.las", "original");
    // Anyone may write the file itself: the folder alone stands in the way.
    fs::permissions(file("well.las"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    // The folder loses every write bit. A temporary cannot be made beside the target, even though
    // the file itself is writable by anyone.
    fs::permissions(m_folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    Result result;
    {
        corvalet::test::Unprivileged nobody;
        result = writeFileReplacing(file("well.las"), "new");
    }
    // Restored before any assertion can stop the test, so TearDown can still remove the folder.
    fs::permissions(m_folder, fs::perms::owner_all);
    EXPECT_TRUE(result.failed());
    EXPECT_NE(result.describe().find(errorText(EACCES)), std::string::npos) << result.describe();
    EXPECT_EQ(get("well.las"), "original");
    fs::create_directory(m_folder / "sub");
    // A target that is a folder is refused rather than replaced by a file.
    EXPECT_TRUE(writeFileReplacing((m_folder / "sub").string(), "x").failed()) << "a folder is never replaced";
}

TEST_F(FilesTest, ARunKilledWhileWritingLeavesATemporaryThatTheNextWriteIntoItsFolderRemoves)
{
    put("well.las", "original");
    // None of these is a temporary of a run that has ended: each stays whatever is written.
    const std::vector<std::string> kept{
        "~~other.las.1-0-0.tmp",          // process 1 is always running
        "~~well.las.notes.tmp",           // not of the writer's naming
        "~~well.las.999999999-0.tmp",     // no random part
        "~~well.las.999999999-0-xyz.tmp", // a random part that is no hex number
        "~~.999999999-0-0.tmp",           // no target name
        "~~well.las.999999999-0-0.tmp.bak",
        "well.las.999999999-0-0.tmp",
    };
    for (const std::string& name : kept)
        put(name, "someone's");
    // A folder and a link of the writer's naming are no files of it.
    fs::create_directory(m_folder / "~~dir.las.999999999-0-0.tmp");
    // The link points at well.las. Removing or following it would show up in the checks on
    // well.las below.
    fs::create_symlink(m_folder / "well.las", m_folder / "~~link.las.999999999-0-0.tmp");
    const auto killedWhileWriting = [this](const std::string& target) {
        // Only the forked child is killed. The parent survives to inspect what the child left.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The file-size signal kills the child in the middle of its write, as a crash would.
            rlimit limit{4096, 4096};
            // With a 4096-byte limit, the 100000-byte write crosses it partway through.
            setrlimit(RLIMIT_FSIZE, &limit);
            // The default action of SIGXFSZ ends the process, so the write dies instead of getting
            // an error back.
            std::signal(SIGXFSZ, SIG_DFL);
            (void)writeFileReplacing(file(target), std::string(100000, 'b'));
            // _exit skips the destructors and exit handlers of the forked copy of the test
            // process. It is reached only if the write was not killed, which the parent's
            // WIFSIGNALED check then reports.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must have ended by a signal, not by returning from the write.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    };
    killedWhileWriting("OUT.las");
    // Counts the names in the folder that isTemporaryNameFor matches to the given target.
    const auto leftFor = [this](const std::string& target) {
        int left = 0;
        for (const std::string& name : names())
            left += isTemporaryNameFor(name, target) ? 1 : 0;
        return left;
    };
    // The killed write left one temporary of its own and never created OUT.las.
    ASSERT_EQ(leftFor("OUT.las"), 1) << "the killed run left its temporary file";
    EXPECT_FALSE(fs::exists(m_folder / "OUT.las"));

    // A write of another name into the folder sweeps it away.
    ASSERT_TRUE(writeFileReplacing(file("next.las"), "next").ok());
    // The temporary for OUT.las is removed, although this write was for a different target.
    EXPECT_EQ(leftFor("OUT.las"), 0);
    // Everything kept, plus the new file, the original, and the folder and link that only look
    // like temporaries.
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(),
                    {"next.las", "well.las", "~~dir.las.999999999-0-0.tmp", "~~link.las.999999999-0-0.tmp"});
    std::sort(expected.begin(), expected.end());
    // Nothing but the stale temporary was removed.
    EXPECT_EQ(names(), expected);
    for (const std::string& name : kept)
        EXPECT_EQ(get(name), "someone's") << name;
    EXPECT_EQ(get("well.las"), "original");
    EXPECT_TRUE(fs::is_directory(m_folder / "~~dir.las.999999999-0-0.tmp"));
}

TEST(TemporaryNames, OnlyTheWritersOwnFormIsOne)
{
    struct Case {
        const char* name;
        bool ours;
    };
    // The true cases share one shape: "~~", the target name, a dot, a number above zero, a second
    // number, one to eight lowercase hex digits, and ".tmp". Nine hex digits, uppercase hex, a
    // leading zero or negative first number, missing parts, one tilde or an uppercase extension
    // each make a name false.
    const Case cases[] = {
        {"~~well.las.1-7-abc.tmp", true},      {"~~a.b-c.1.las.42-0-0.tmp", true},
        {"~~well.las.1-7-abcdef01.tmp", true}, {"~~well.las.1-7-abcdef012.tmp", false},
        {"~~well.las.x-7.tmp", false},         {"~~well.las.tmp", false},
        {"~~well.las.12.tmp", false},          {"~~well.las.0-1-2.tmp", false},
        {"~~well.las.-1-2-3.tmp", false},      {"~~well.las.1-2-ABC.tmp", false},
        {"~well.las.1-2-3.tmp", false},        {"~~well.las.1-2-3.TMP", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTemporaryName(c.name), c.ours) << c.name;
        // isTemporaryNameFor must agree with isTemporaryName and also require the "~~well.las."
        // prefix. For example, "~~a.b-c.1.las.42-0-0.tmp" is a temporary, but not one for
        // well.las.
        EXPECT_EQ(isTemporaryNameFor(c.name, "well.las"), c.ours && std::string_view(c.name).find("~~well.las.") == 0)
            << c.name;
    }
}

TEST_F(FilesTest, ATemporaryOfARunningWriterIsLeftAlone)
{
    // Process 1 is always running, so its temporary belongs to a write that may still finish.
    put("~~well.las.1-7-abc.tmp", "in progress");
    // The return value is the number of files removed. Here it is zero and the content is
    // untouched.
    EXPECT_EQ(removeStaleTemporaries(m_folder), 0);
    EXPECT_EQ(get("~~well.las.1-7-abc.tmp"), "in progress");
}

TEST_F(FilesTest, ReadWholeFileTellsUnreadableFromEmpty)
{
    // The length is given because the literal holds a NUL. Without it the string would stop at
    // that byte.
    const std::string bytes("a\r\nb\0c\n", 7);
    put("a.las", bytes);
    put("empty.las", "");
    put("secret.las", "kept from others");
    // Only the owner's write bit is set, so no one without privilege may read the file.
    fs::permissions(file("secret.las"), fs::perms::owner_write);

    // The earlier value shows that a read replaces the string's contents rather than adding to
    // them.
    std::string text = "stale";
    EXPECT_TRUE(readWholeFile(file("a.las"), text).ok());
    EXPECT_EQ(text, bytes);
    EXPECT_TRUE(readWholeFile(file("empty.las"), text).ok());
    EXPECT_EQ(text, "");

    const Result missing = readWholeFile(file("missing.las"), text);
    EXPECT_TRUE(missing.failed());
    // A missing file gets its own wording, with the path in parentheses.
    EXPECT_EQ(missing.describe(), "The file does not exist (" + file("missing.las") + ")");

    Result unreadable;
    {
        corvalet::test::Unprivileged nobody;
        unreadable = readWholeFile(file("secret.las"), text);
    }
    EXPECT_TRUE(unreadable.failed());
    EXPECT_EQ(unreadable.describe(),
              "The file could not be read: " + errorText(EACCES) + " (" + file("secret.las") + ")");
    EXPECT_EQ(text, "");
    // A folder at the path makes the read fail instead of giving empty text.
    EXPECT_TRUE(readWholeFile(m_folder.string(), text).failed()) << "a folder is no file";
}

TEST_F(FilesTest, ACopyIsCompleteWithTheSourcesModeOrIsNotThereAtAll)
{
    // 200000 bytes, well past the 4096-byte limit used for the failing copy below.
    const std::string bytes(200000, 'x');
    put("well.las", bytes);
    fs::permissions(file("well.las"), fs::perms::owner_read | fs::perms::owner_write);
    const Result copied = copyFile(file("well.las"), file("well.bak"));
    ASSERT_TRUE(copied.ok()) << copied.describe();
    EXPECT_EQ(get("well.bak"), bytes);
    // The copy takes the source's mode, so a private source gives a private copy.
    EXPECT_EQ(fs::status(file("well.bak")).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "a private file's copy is no more readable than the file";

    Result full;
    {
        corvalet::test::FileSizeLimit limit(4096);
        full = copyFile(file("well.las"), file("half.bak"));
    }
    EXPECT_TRUE(full.failed());
    // When writing fails, the Result names the destination. When the source is missing, it names
    // the source instead.
    EXPECT_EQ(full.file, file("half.bak"));
    EXPECT_NE(full.message.find(errorText(EFBIG)), std::string::npos) << full.describe();

    const Result missing = copyFile(file("missing.las"), file("missing.bak"));
    EXPECT_TRUE(missing.failed());
    EXPECT_EQ(missing.file, file("missing.las"));
    // Neither failed copy left a partial file or a temporary behind.
    EXPECT_EQ(names(), (std::vector<std::string>{"well.bak", "well.las"}));
}

// A rename needs only the folder's rights, yet a write-protected file is never replaced: not by a
// new file written over it, not by a copy, not through a link to it, and not by root either (the
// permission bits decide). The refusal names the file and says it is read-only.
TEST_F(FilesTest, AWriteProtectedFileIsNeverReplaced)
{
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    put("well.las", "the original\r\n");
    put("other.las", "another file\r\n");
    fs::permissions(file("well.las"), readOnly);
    // A relative link to the write-protected file, used by the "through a link" case.
    fs::create_symlink("well.las", m_folder / "link.las");
    // The folder joined to the name by a backslash. The case expects it to be refused like the
    // plain path.
    const std::string windows = m_folder.string() + "\\well.las";
    // Each case pairs a label for SCOPED_TRACE, the path as given, and the call that tries to
    // replace it.
    const struct {
        const char* what;
        std::string target;
        std::function<Result(const std::string&)> write;
    } cases[] = {
        {"a new file", file("well.las"), [](const std::string& t) { return writeFileReplacing(t, "new contents"); }},
        {"a producer", file("well.las"),
         [](const std::string& t) { return writeFileReplacing(t, [](File& out) { return out.write("x"); }); }},
        {"a copy", file("well.las"), [&](const std::string& t) { return copyFile(file("other.las"), t); }},
        {"through a link", file("link.las"),
         [](const std::string& t) { return writeFileReplacing(t, "new contents"); }},
        {"a Windows path", windows, [](const std::string& t) { return writeFileReplacing(t, "new contents"); }},
    };
    // Every case is checked against the same untouched state, so one case cannot hide another's
    // damage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result refused = c.write(c.target);
        EXPECT_TRUE(refused.failed());
        EXPECT_NE(refused.message.find("read-only"), std::string::npos) << refused.describe();
        // The file as the caller named it.
        EXPECT_EQ(refused.file, c.target);
        // The description quotes the path exactly as the caller wrote it.
        EXPECT_NE(refused.describe().find(c.target), std::string::npos) << refused.describe();
        EXPECT_EQ(get("well.las"), "the original\r\n");
        EXPECT_EQ(fs::status(file("well.las")).permissions(), readOnly);
        EXPECT_TRUE(fs::is_symlink(m_folder / "link.las"));
        // No temporary remains, and the link is still a link rather than a file written in its
        // place.
        EXPECT_EQ(names(), (std::vector<std::string>{"link.las", "other.las", "well.las"}));
    }
    // One write bit is enough: the owner's own file is written as always.
    fs::permissions(file("well.las"), readOnly | fs::perms::owner_write);
    // With the owner's write bit back, the same call succeeds.
    EXPECT_TRUE(writeFileReplacing(file("well.las"), "new contents").ok());
    EXPECT_EQ(get("well.las"), "new contents");
}

// A file the user may not write, in a folder where anyone may make and remove files, is not
// replaced either, though its bits let its owner write it.
TEST_F(FilesTest, AnotherUsersFileIsReadOnlyForThisUser)
{
    // Making a file that belongs to another user needs root, so the test is skipped otherwise.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    put("theirs.las", "their file\r\n");
    // The owner may write the file. Other users may only read it.
    fs::permissions(file("theirs.las"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    corvalet::test::openToEveryone(m_folder);
    Result refused;
    {
        corvalet::test::Unprivileged nobody;
        // The write runs inside the block, so only this call is made with the Unprivileged object
        // alive.
        refused = writeFileReplacing(file("theirs.las"), "mine now");
    }
    EXPECT_TRUE(refused.failed());
    EXPECT_NE(refused.message.find("read-only"), std::string::npos) << refused.describe();
    EXPECT_EQ(get("theirs.las"), "their file\r\n");
    // The refusal left no temporary in the shared folder.
    EXPECT_EQ(names(), std::vector<std::string>{"theirs.las"});
}

// Only a regular file (or a link to one) is opened for reading. What stands at the path is told
// in words before anything opens it: a named pipe without a writer would block the open for
// ever, and /dev/zero never ends. The alarm turns a blocked open into a failure of the test.
TEST_F(FilesTest, OnlyARegularFileIsOpenedForReadingAndWhatElseStandsThereIsTold)
{
    put("well.las", "~V\r\n");
    fs::create_directories(file("folder"));
    // A FIFO with no writer. Opening it for reading would wait until one appears.
    ASSERT_EQ(::mkfifo(file("pipe.las").c_str(), 0644), 0);
    fs::create_symlink(file("loop-b"), file("loop-a"));
    // Two links that point at each other make a loop that cannot resolve to a file.
    fs::create_symlink(file("loop-a"), file("loop-b"));
    fs::create_symlink(file("well.las"), file("link.las"));
    const struct {
        std::string path;
        InputKind kind;
        std::string reason;
    } cases[] = {
        {file("well.las"), InputKind::File, ""},
        {file("link.las"), InputKind::File, ""},
        {file("missing.las"), InputKind::Missing, errorText(ENOENT)},
        {file("folder"), InputKind::Folder, "it is a folder, not a file"},
        {file("pipe.las"), InputKind::NamedPipe, "it is a named pipe, not a file"},
        {"/dev/zero", InputKind::Device, "it is a device, not a file"},
        {file("loop-a"), InputKind::LinkLoop, "it is a loop of symbolic links"},
    };
    // Counted before the loop so that any stream or File left open by a case shows up at the end.
    const int descriptors = openDescriptors();
    ::alarm(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // checkInput classifies the path and gives a reason for anything that is not a file.
        const InputCheck check = checkInput(c.path);
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.reason, c.reason);

        std::string why;
        // openInputStream gives null for non-files and puts the same reason in why.
        std::FILE* stream = openInputStream(c.path, why);
        EXPECT_EQ(stream != nullptr, c.kind == InputKind::File);
        // Closed here so the descriptor count at the end stays comparable.
        if (stream)
            std::fclose(stream);
        EXPECT_EQ(why, c.reason);

        // File::openRead must refuse the same paths and report the same text through error().
        const File in = File::openRead(c.path);
        EXPECT_EQ(in.isOpen(), c.kind == InputKind::File);
        EXPECT_EQ(in.error(), c.reason);

        std::string text;
        const Result read = readWholeFile(c.path, text);
        // The Missing case is left out of the message check because a missing file is described in
        // other words, as shown for readWholeFile above.
        if (c.kind == InputKind::File) {
            EXPECT_EQ(text, "~V\r\n");
        } else if (c.kind != InputKind::Missing) {
            EXPECT_EQ(read.describe(), "The file could not be read: " + c.reason + " (" + c.path + ")");
        }
    }
    ::alarm(0);
    // No descriptor from any of the four ways of opening stays open after the cases.
    EXPECT_EQ(openDescriptors(), descriptors);
}

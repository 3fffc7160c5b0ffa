/*
 * Tests the path and file helpers of core/FileUtils, then replaceInFile, which reads an input
 * file, replaces text without regard to case and writes the result. The pure path functions run
 * from case tables under SCOPED_TRACE, so a failure names its input. The disk tests each build
 * their files in their own ScratchDir. The replace tests share a fixture whose AppState goes
 * through initGlobals before each test. They check the returned outcome, the bytes written, the
 * fields replaceInFile sets in the state and what is left in the folder.
 */
#include "core/FileUtils.h"

#include "TestFiles.h"
#include "core/AppState.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvalet::core {
namespace {

using test::readFile;
using test::ScratchDir;
using test::writeFile;

TEST(FileUtilsTest, PathSplitting)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // A 250-character name checks the length cap: the last expectation wants only its first 200
    // characters back.
    const std::string longName(250, 'n');
    // Either separator splits, even mixed: "/data/logs\\well.las" cuts at the backslash. A bare
    // "C:" gives the folder "C:\\" and no name, while "C:well.las" has no separator and stays
    // whole as the name. Outer spaces are trimmed and inner ones kept.
    const Case cases[] = {
        {"C:", "C:\\", ""},
        {"C:\\logs\\well.las", "C:\\logs\\", "well.las"},
        {"/data/logs/well.las", "/data/logs/", "well.las"},
        {"/data/logs\\well.las", "/data/logs\\", "well.las"},
        {"well.las", "", "well.las"},
        {"C:well.las", "", "C:well.las"},
        {"C:\\logs\\", "C:\\logs\\", ""},
        {"/data/logs/", "/data/logs/", ""},
        {"  /data/a b/x y.las  ", "/data/a b/", "x y.las"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folderOfPath(c.path), c.folder);
        EXPECT_EQ(fileNameOfPath(c.path), c.name);
    }
    EXPECT_EQ(fileNameOfPath("/data/" + longName), longName.substr(0, 200));
}

TEST(FileUtilsTest, ChangeExtensionTouchesOnlyTheFileName)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    // Only the part after the last separator is searched for a dot, so "my.logs" or "my.data" in a
    // folder is never taken for an extension. An empty extension leaves the path unchanged and an
    // empty path stays empty. An extension with its own dot replaces just the last one: "well.las"
    // plus "unixterm.las" gives "well.unixterm.las". Spaces around either argument are trimmed.
    const Case cases[] = {
        {"/data/well.las", "log", "/data/well.log"},
        {"C:\\data\\well.las", "log", "C:\\data\\well.log"},
        {"/data/well", "las", "/data/well.las"},
        {"/data/well.las", "", "/data/well.las"},
        {"", "las", ""},
        {"/data/my.logs/well", "log", "/data/my.logs/well.log"},
        {"C:\\my.data\\well", "log", "C:\\my.data\\well.log"},
        {"/data/well.las", "unixterm.las", "/data/well.unixterm.las"},
        {" /data/well.las ", " log ", "/data/well.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(changeExtension(c.path, c.extension), c.expected);
    }
}

TEST(FileUtilsTest, AddBackslashAndFileNameChecks)
{
    // A separator is added only when the path doesn't already end in one, and it matches the kind
    // the path uses. An empty path gets none.
    EXPECT_EQ(addBackslash("/data"), "/data/");
    EXPECT_EQ(addBackslash("/data/"), "/data/");
    EXPECT_EQ(addBackslash("C:\\data"), "C:\\data\\");
    EXPECT_EQ(addBackslash("C:\\data\\"), "C:\\data\\");
    EXPECT_EQ(addBackslash(""), "");

    EXPECT_TRUE(isValidFileName("my well 1.las"));
    // Each refused character is tried alone in its own name, so a failure points at that one
    // character.
    for (const char* bad : {"a?.las", "a\".las", "a/b", "a\\b", "a:b", "a*b", "a<b", "a>b", "a|b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isValidFileName(bad));
    }
}

TEST(FileUtilsTest, FileExistsOnlyForRegularFiles)
{
    ScratchDir dir;
    writeFile(dir.file("a.las"), "x");
    EXPECT_TRUE(fileExists(dir.file("a.las")));
    EXPECT_FALSE(fileExists(""));
    // The scratch folder itself exists but is no regular file, so fileExists must answer false for
    // it.
    EXPECT_FALSE(fileExists(dir.path().string()));
    EXPECT_FALSE(fileExists(dir.file("missing.las")));
}

TEST(FileUtilsTest, FolderExistsOnlyForFolders)
{
    ScratchDir dir;
    writeFile(dir.file("a.las"), "x");
    std::filesystem::create_directory(dir.file("sub"));
    // A symbolic link to a folder must count as a folder, so folderExists has to look through the
    // link.
    std::filesystem::create_directory_symlink(dir.file("sub"), dir.file("link"));
    EXPECT_TRUE(folderExists(dir.path().string()));
    EXPECT_TRUE(folderExists(dir.file("sub")));
    EXPECT_TRUE(folderExists(dir.file("link")));
    EXPECT_FALSE(folderExists(dir.file("a.las")));
    EXPECT_FALSE(folderExists(dir.file("missing")));
    EXPECT_FALSE(folderExists(""));
}

TEST(FileUtilsTest, SameFileIsDecidedOnDiskNotByText)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "sub");
    test::writeFile(dir.file("in.las"), "x");
    test::writeFile(dir.file("other.las"), "y");
    const std::string root = dir.path().string();
    // The ".." step and the backslash separators are resolved against the disk. Texts that differ
    // but lead to one file therefore compare equal.
    EXPECT_TRUE(sameFile(root + "/in.las", root + "/sub/../in.las"));
    EXPECT_TRUE(sameFile(root + "/in.las", root + "\\sub\\..\\in.las"));
    EXPECT_FALSE(sameFile(root + "/in.las", root + "/other.las"));
    // Two spellings of a path that does not exist yet still count as one file, but an existing
    // file and a new name do not.
    EXPECT_TRUE(sameFile(root + "/new.las", root + "/sub/../new.las")) << "neither exists yet";
    EXPECT_FALSE(sameFile(root + "/in.las", root + "/new.las"));
}

TEST(FileUtilsTest, KillFilesDeletesExactlyWhatItIsGiven)
{
    ScratchDir dir;
    for (const char* name : {"a.cer", "B.CER", "c.las", "cer.txt"})
        writeFile(dir.file(name), "x");
    std::filesystem::create_directory(dir.path() / "sub.cer");

    // The pattern matches the extension without regard to case, so B.CER goes too. cer.txt stays,
    // and the folder sub.cer is skipped, which leaves deleted at exactly 2.
    KillResult byPattern = killFiles(dir.file("*.cer"));
    EXPECT_TRUE(byPattern.ok());
    EXPECT_EQ(byPattern.deleted, 2);
    EXPECT_FALSE(fileExists(dir.file("a.cer")));
    EXPECT_FALSE(fileExists(dir.file("B.CER")));
    EXPECT_TRUE(fileExists(dir.file("c.las")));
    EXPECT_TRUE(fileExists(dir.file("cer.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "sub.cer"));

    KillResult single = killFiles(dir.file("c.las"));
    EXPECT_EQ(single.deleted, 1);
    EXPECT_FALSE(fileExists(dir.file("c.las")));
    // A name that matches nothing is no failure: ok() still holds.
    EXPECT_TRUE(killFiles(dir.file("gone.las")).ok());
}

TEST(FileUtilsTest, ReadWholeFileTellsMissingFromEmpty)
{
    ScratchDir dir;
    // Seven bytes with CR LF, an embedded NUL and a bare LF. The explicit length keeps the NUL in
    // the string, and readWholeFile must return all seven unchanged.
    const std::string bytes("a\r\nb\0c\n", 7);
    writeFile(dir.file("a.las"), bytes);
    writeFile(dir.file("empty.las"), "");
    std::string text;
    EXPECT_TRUE(readWholeFile(dir.file("a.las"), text).ok());
    EXPECT_EQ(text, bytes);
    // An empty file reads as success with empty text, while a missing file fails, so a caller can
    // tell the two apart.
    EXPECT_TRUE(readWholeFile(dir.file("empty.las"), text).ok());
    EXPECT_EQ(text, "");
    EXPECT_TRUE(readWholeFile(dir.file("missing.las"), text).failed());
}

class ReplaceInFileTest : public ::testing::Test {
protected:
    // initGlobals prepares the fresh AppState before each test, and replaceInFile then reports its
    // progress fields into that state.
    void SetUp() override { initGlobals(state); }
    AppState state;
    ScratchDir dir;
};

TEST_F(ReplaceInFileTest, ReplacesWithoutRegardToCaseInPlace)
{
    const std::string path = dir.file("well.las");
    writeFile(path, "abc\nABC\nxAbCx\n");
    int yields = 0;
    JobHooks hooks;
    hooks.doEvents = [&] { ++yields; };
    // Input and output are the same file. Every case form of "abc" is replaced, including the one
    // inside "xAbCx".
    EXPECT_EQ(replaceInFile(state, path, path, "abc", "Z", hooks).outcome, Outcome::Done);
    EXPECT_EQ(readFile(path), "Z\nZ\nxZx\n");
    // The state carries the progress text and both file names, and doEvents runs once for this
    // small file.
    EXPECT_EQ(state.progressText, "Doing Search and Replace. Please Wait...");
    EXPECT_EQ(state.procInFile, path);
    EXPECT_EQ(state.procOutFile, path);
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(dir.entryCount(), 1); // no temporary file left behind
}

TEST_F(ReplaceInFileTest, LineFeedRepairToAnotherFileAndQuietMode)
{
    const std::string in = dir.file("in.las");
    const std::string out = dir.file("out.las");
    writeFile(in, "~V\nVERS. 2.0 : x\n");
    writeFile(out, "old contents");
    // With quietMode set, doEvents is never called, which is why yields stays 0 below.
    state.quietMode = true;
    int yields = 0;
    JobHooks hooks;
    hooks.doEvents = [&] { ++yields; };
    // LF becomes CR LF. The old contents of out.las are replaced in full, and the input keeps its
    // bytes.
    EXPECT_EQ(replaceInFile(state, in, out, "\n", "\r\n", hooks).outcome, Outcome::Done);
    EXPECT_EQ(readFile(out), "~V\r\nVERS. 2.0 : x\r\n");
    EXPECT_EQ(readFile(in), "~V\nVERS. 2.0 : x\n");
    EXPECT_EQ(yields, 0);
}

TEST_F(ReplaceInFileTest, CancelledBeforeTheWriteLeavesTheOutputUntouched)
{
    const std::string path = dir.file("well.las");
    writeFile(path, "abc");
    // userCancelled set before the call makes replaceInFile return Cancelled, and the file keeps
    // "abc".
    state.userCancelled = true;
    EXPECT_EQ(replaceInFile(state, path, path, "a", "b").outcome, Outcome::Cancelled);
    EXPECT_EQ(readFile(path), "abc");
}

TEST_F(ReplaceInFileTest, FailedWriteLeavesTheOriginalIntact)
{
    const std::string path = dir.file("well.las");
    const std::string original(2000, 'a');
    writeFile(path, original);
    {
        // The new copy (200 KB) cannot be written in full: as on a full disk.
        test::FileSizeLimit limit(16 * 1024);
        EXPECT_EQ(replaceInFile(state, path, path, "a", std::string(100, 'b')).outcome, Outcome::Failed);
    }
    // The FileSizeLimit object ended with the inner block, so these reads run uncapped. The
    // original must be intact, with no partial copy beside it.
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(dir.entryCount(), 1);

    // An output folder that doesn't exist and an input that doesn't exist both fail, and neither
    // call touches the existing file.
    EXPECT_EQ(replaceInFile(state, path, dir.file("no/such/folder/out.las"), "a", "b").outcome, Outcome::Failed);
    EXPECT_EQ(replaceInFile(state, dir.file("missing.las"), path, "a", "b").outcome, Outcome::Failed);
    EXPECT_EQ(readFile(path), original);
}

TEST_F(ReplaceInFileTest, TheReplacedFileKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    const std::string path = dir.file("well.las");
    writeFile(path, "abc");
    // Owner read and write plus group read: after the in-place replace the file must carry exactly
    // these bits again.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(replaceInFile(state, path, path, "b", "x").outcome, Outcome::Done);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ReplaceInFileTest, MatchesAcrossTheReadBlocksOfALargeFile)
{
    // Matches straddle the 1 MiB read blocks at different offsets; the result must equal a
    // whole-file replacement.
    const std::string path = dir.file("big.las");
    const std::string out = dir.file("out.las");
    std::string original;
    // Worked numbers: the first pass pads to 2^20 - 2 = 1048574 bytes and appends AbCd, so the
    // match spans 1048574 to 1048577 across the first block end. The second pass pads to 2097150
    // and appends AbCd across the second end.
    for (std::size_t boundary : {std::size_t(1) << 20, std::size_t(2) << 20}) {
        original.resize(boundary - 2, 'x');
        original += "AbCd";
    }
    original += "abcd";
    writeFile(path, original);
    std::string expected = original;
    platform::replaceAllNoCase(expected, "abcd", "<>");
    EXPECT_EQ(replaceInFile(state, path, out, "abcd", "<>").outcome, Outcome::Done);
    EXPECT_EQ(readFile(out), expected);
    // Three "<" prove the expectation itself replaced all three matches: two across block edges
    // and one at the very end.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '<'), 3);
}

} // namespace
} // namespace corvalet::core

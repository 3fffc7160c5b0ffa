#pragma once
// Files on disk: a handle whose every operation is checked, the whole-file read that tells "could
// not read" apart from "empty", and the one writer of every file the program makes. The writer
// puts the complete new contents into a temporary file beside the target ("~~name.<unique>.tmp")
// and renames it over the target only when every write, the flush and the close succeeded, so a
// full disk, a killed run or a failing producer never leaves half a file under the real name.
#include "platform/Result.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace corvalet::platform {

// The system's text for an errno value ("Permission denied").
[[nodiscard]] std::string errorText(int error);

// What stands at a path that is to be read. Only a regular file (or a symbolic link to one) is
// ever opened for reading: a named pipe without a writer would block the reader for ever, and a
// device such as /dev/zero never ends.
enum class InputKind { File, Missing, Folder, NamedPipe, Device, Socket, LinkLoop, Unreachable };

struct InputCheck {
    InputKind kind = InputKind::Missing;
    // Why it cannot be read, in words ("it is a named pipe, not a file"); "" for a file.
    std::string reason;
    [[nodiscard]] bool isFile() const { return kind == InputKind::File; }
};

// Looks at what stands at `path` without opening it (symbolic links followed).
[[nodiscard]] InputCheck checkInput(const std::string& path);

// Opens `path` for reading when it is a regular file, checked before it is opened and again on
// the open handle; nullptr with the reason in `why` otherwise. The caller closes the stream.
[[nodiscard]] std::FILE* openInputStream(const std::string& path, std::string& why);

// An open file. Every operation is checked; the first failure is kept with its reason, and every
// later write is refused, so a caller may check once at the end. The destructor closes the file.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file for reading; isOpen() is false and error() tells why when it cannot.
    [[nodiscard]] static File openRead(const std::string& path);

    [[nodiscard]] bool isOpen() const { return m_stream != nullptr; }
    [[nodiscard]] const std::string& path() const { return m_path; }
    // True while no operation failed.
    [[nodiscard]] bool good() const { return m_error.empty(); }
    [[nodiscard]] const std::string& error() const { return m_error; }
    // Records a failure found by the caller (an input that could not be read); the first reason stays.
    void fail(std::string_view reason);

    bool write(std::string_view bytes);
    // Up to `count` bytes into `buffer`; the number read, 0 at the end of the file or on an error.
    std::size_t read(char* buffer, std::size_t count);
    // 0-based byte offset from the start.
    bool seek(std::int64_t offset);
    bool seekToEnd();
    [[nodiscard]] std::int64_t tell();
    // Flushes, with `sync` writes through to the disk, and closes. False when that or any earlier
    // operation failed.
    bool close(bool sync = false);

private:
    // The writer hands its producers handles on the temporaries it made.
    friend class FileWriter;
    File(std::FILE* stream, std::string path) : m_stream(stream), m_path(std::move(path)) { }
    void failWith(int error);

    std::FILE* m_stream = nullptr;
    std::string m_path;
    std::string m_error;
};

// Writes the new contents into `out`; false when it could not make them (it may say why through
// out.fail()). The handle is open for reading as well, so a producer may read back what it wrote.
using FileProducer = std::function<bool(File& out)>;

// The reason a write gives for a target that is write-protected.
inline constexpr const char* kReadOnlyReason = "it is read-only (write-protected), so it stays as it is";
// The reason a failed write gives, without its opening words, for a caller whose own sentence
// already says which file could not be written; any other message as it stands.
[[nodiscard]] std::string_view writeFailureReason(const Result& written);

// Replaces `target` with what `produce` writes, through a temporary file beside it. A symbolic
// link is resolved first: its target is replaced and the link stays a link. The file keeps the
// mode of the one it replaces. A file that is write-protected (its permission bits let nobody
// write it, or they do not let this user write it) is never replaced: Failed with
// kReadOnlyReason, `file` naming it, and nothing written. The
// temporaries that killed runs left in the target's folder are removed first. A
// producer that throws leaves no temporary file and no open handle; the exception goes on to
// the caller. Done, or Failed with the reason; `file` names the target.
[[nodiscard]] Result writeFileReplacing(const std::string& target, const FileProducer& produce);
[[nodiscard]] Result writeFileReplacing(const std::string& target, std::string_view contents);

// Copies `source` to `target` through the same writer: the copy appears complete or not at all,
// with the mode of the source. Failed with the reason when the source cannot be read or the copy
// cannot be written; `file` names the target, or the source when it could not be read.
[[nodiscard]] Result copyFile(const std::string& source, const std::string& target);

// The whole file into `text`. Failed ("The file could not be read: ...", or that it does not
// exist) with `text` empty when it cannot be read; an empty file is Done with an empty text.
[[nodiscard]] Result readWholeFile(const std::string& path, std::string& text);

// The file that a write of `path` replaces: through every symbolic link of a chain to the file
// it names; `path` itself when it is no link.
[[nodiscard]] std::filesystem::path resolveWriteTarget(const std::filesystem::path& path);

// True when `name` is a temporary file name the writer makes for a target named `targetName`.
[[nodiscard]] bool isTemporaryNameFor(std::string_view name, std::string_view targetName);
// True when `name` is a temporary file name the writer makes, for any target.
[[nodiscard]] bool isTemporaryName(std::string_view name);

// Removes from `folder` the writer's temporary files that no running write owns: those whose
// process has ended (a run killed while writing), and this process's own that no write of it
// holds. A file of any other name, a folder or a link is never touched. The number removed.
int removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace corvalet::platform

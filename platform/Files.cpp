#include "platform/Files.h"

#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corvalet::platform {

namespace fs = std::filesystem;

namespace {

// Paths may be written the Windows way; "\" separates folders like "/".
fs::path portablePath(std::string_view text)
{
    std::string p(text);
    std::replace(p.begin(), p.end(), '\\', '/');
    return fs::path(p);
}

// The temporaries of the writes running in this process, which a stale-file sweep must not touch.
std::mutex& inFlightMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& inFlight()
{
    static std::set<std::string> names;
    return names;
}

bool isInFlight(const fs::path& temp)
{
    const std::lock_guard lock(inFlightMutex());
    return inFlight().count(temp.string()) != 0;
}

// "~~name.<pid>-<counter>-<random>.tmp": the process id tells a later run whether the writer that
// made it is still alive.
fs::path temporaryFor(const fs::path& target)
{
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    char random[9];
    const auto [end, ec] = std::to_chars(random, random + sizeof random - 1, salt ^ (counter * 2654435761u), 16);
    (void)ec;
    *end = '\0';
    return target.parent_path() / ("~~" + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                   std::to_string(counter++) + "-" + random + ".tmp");
}

// What a temporary name of the writer's form tells: the name of the file it was to become and the
// process that wrote it.
struct TemporaryName {
    std::string_view target;
    long pid = 0;
};

bool allOf(std::string_view text, bool (*accept)(char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), accept);
}

// The parts of "~~<target>.<pid>-<counter>-<hex>.tmp", read from the end (the target's own name
// may hold any of these characters); nullopt for any other name, which is never ours to remove.
std::optional<TemporaryName> parseTemporaryName(std::string_view name)
{
    constexpr std::string_view head = "~~";
    constexpr std::string_view tail = ".tmp";
    if (name.size() <= head.size() + tail.size() || name.substr(0, head.size()) != head ||
        name.substr(name.size() - tail.size()) != tail)
        return std::nullopt;
    std::string_view middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    const auto cutLast = [&middle](char separator) -> std::optional<std::string_view> {
        const std::size_t at = middle.rfind(separator);
        if (at == std::string_view::npos)
            return std::nullopt;
        const std::string_view piece = middle.substr(at + 1);
        middle = middle.substr(0, at);
        return piece;
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    const auto random = cutLast('-');
    const auto counter = cutLast('-');
    const auto pid = cutLast('.');
    if (!random || !counter || !pid || random->size() > 8 || !allOf(*random, hex) || !allOf(*counter, digit) ||
        !allOf(*pid, digit) || middle.empty())
        return std::nullopt;
    TemporaryName parsed;
    parsed.target = middle;
    const auto [end, ec] = std::from_chars(pid->data(), pid->data() + pid->size(), parsed.pid);
    if (ec != std::errc() || end != pid->data() + pid->size() || parsed.pid <= 0)
        return std::nullopt;
    return parsed;
}

bool processAlive(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes the temporary file unless the write that made it succeeded.
class TemporaryGuard {
public:
    explicit TemporaryGuard(fs::path temp) : m_temp(std::move(temp))
    {
        const std::lock_guard lock(inFlightMutex());
        inFlight().insert(m_temp.string());
    }
    ~TemporaryGuard()
    {
        if (!m_kept && ::unlink(m_temp.c_str()) != 0 && errno != ENOENT)
            logError("writeFileReplacing", "could not remove " + m_temp.string() + ": " + errorText(errno));
        const std::lock_guard lock(inFlightMutex());
        inFlight().erase(m_temp.string());
    }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    void keep() { m_kept = true; }

private:
    fs::path m_temp;
    bool m_kept = false;
};

// A file whose bits let nobody write it, or that this process (by its effective ids) may not
// write.
bool isWriteProtected(const fs::path& file, mode_t mode)
{
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

constexpr std::string_view kWriteFailedWords = "The file could not be written: ";

Result writeFailure(const std::string& target, const std::string& reason)
{
    return Result::failure(std::string(kWriteFailedWords) + reason, target);
}

} // namespace

std::string_view writeFailureReason(const Result& written)
{
    std::string_view message = written.message;
    if (message.starts_with(kWriteFailedWords))
        message.remove_prefix(kWriteFailedWords.size());
    return message;
}

std::string errorText(int error)
{
    return std::strerror(error);
}

namespace {

InputCheck inputOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return {InputKind::File, {}};
    if (S_ISDIR(mode))
        return {InputKind::Folder, "it is a folder, not a file"};
    if (S_ISFIFO(mode))
        return {InputKind::NamedPipe, "it is a named pipe, not a file"};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return {InputKind::Device, "it is a device, not a file"};
    if (S_ISSOCK(mode))
        return {InputKind::Socket, "it is a socket, not a file"};
    return {InputKind::Unreachable, "it is not a file"};
}

InputCheck inputOfError(int error)
{
    if (error == ELOOP)
        return {InputKind::LinkLoop, "it is a loop of symbolic links"};
    if (error == ENOENT)
        return {InputKind::Missing, errorText(ENOENT)};
    return {InputKind::Unreachable, errorText(error != 0 ? error : EIO)};
}

} // namespace

InputCheck checkInput(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return inputOfError(errno);
    return inputOfMode(st.st_mode);
}

std::FILE* openInputStream(const std::string& path, std::string& why)
{
    if (const InputCheck before = checkInput(path); !before.isFile()) {
        why = before.reason;
        return nullptr;
    }
    // Not blocking: should a pipe take the file's place after the look above, the open returns
    // at once, and the look at the open handle refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = inputOfError(errno).reason;
        return nullptr;
    }
    struct stat st { };
    InputCheck opened = ::fstat(fd, &st) == 0 ? inputOfMode(st.st_mode) : inputOfError(errno);
    const int flags = opened.isFile() ? ::fcntl(fd, F_GETFL) : -1;
    if (opened.isFile() && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        opened = inputOfError(errno);
    if (!opened.isFile()) {
        ::close(fd);
        why = opened.reason;
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        why = errorText(errno);
        ::close(fd);
    }
    return stream;
}

// ---- File

File::~File()
{
    if (m_stream)
        std::fclose(m_stream);
}

File::File(File&& other) noexcept
    : m_stream(std::exchange(other.m_stream, nullptr)), m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error))
{
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (m_stream)
            std::fclose(m_stream);
        m_stream = std::exchange(other.m_stream, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

File File::openRead(const std::string& path)
{
    File file(nullptr, path);
    std::string why;
    file.m_stream = openInputStream(portablePath(path).string(), why);
    if (!file.m_stream)
        file.fail(why);
    return file;
}

void File::fail(std::string_view reason)
{
    if (m_error.empty())
        m_error = reason.empty() ? std::string("failed") : std::string(reason);
}

void File::failWith(int error)
{
    fail(errorText(error != 0 ? error : EIO));
}

bool File::write(std::string_view bytes)
{
    if (!m_stream || !good())
        return false;
    if (bytes.empty())
        return true;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_stream) != bytes.size()) {
        failWith(errno);
        return false;
    }
    return true;
}

std::size_t File::read(char* buffer, std::size_t count)
{
    if (!m_stream || !good() || count == 0)
        return 0;
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, count, m_stream);
    if (got < count && std::ferror(m_stream))
        failWith(errno);
    return got;
}

bool File::seek(std::int64_t offset)
{
    if (!m_stream || !good())
        return false;
    if (::fseeko(m_stream, static_cast<off_t>(offset), SEEK_SET) != 0) {
        failWith(errno);
        return false;
    }
    return true;
}

bool File::seekToEnd()
{
    if (!m_stream || !good())
        return false;
    if (::fseeko(m_stream, 0, SEEK_END) != 0) {
        failWith(errno);
        return false;
    }
    return true;
}

std::int64_t File::tell()
{
    if (!m_stream)
        return -1;
    const off_t at = ::ftello(m_stream);
    if (at < 0)
        failWith(errno);
    return static_cast<std::int64_t>(at);
}

bool File::close(bool sync)
{
    if (!m_stream)
        return good();
    std::FILE* stream = std::exchange(m_stream, nullptr);
    errno = 0;
    if (std::fflush(stream) != 0)
        failWith(errno);
    if (sync && good() && ::fsync(::fileno(stream)) != 0 && errno != EINVAL && errno != EROFS)
        failWith(errno);
    if (std::fclose(stream) != 0)
        failWith(errno);
    return good();
}

// ---- writing

fs::path resolveWriteTarget(const fs::path& path)
{
    fs::path p = path;
    // A chain longer than the system follows is left to fail where the system refuses it.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec)
            return p;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            return p;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p;
}

bool isTemporaryNameFor(std::string_view name, std::string_view targetName)
{
    const std::optional<TemporaryName> parsed = parseTemporaryName(name);
    return parsed && parsed->target == targetName;
}

bool isTemporaryName(std::string_view name)
{
    return parseTemporaryName(name).has_value();
}

int removeStaleTemporaries(const fs::path& folderPath)
{
    const fs::path folder = folderPath.empty() ? fs::path(".") : folderPath;
    const long self = static_cast<long>(::getpid());
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        const std::string name = entry.filename().string();
        const std::optional<TemporaryName> parsed = parseTemporaryName(name);
        if (!parsed)
            continue;
        // Only a plain file: a folder or a link of that name is none of the writer's.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(entry, timeError);
        // A writer that is still alive is left alone, unless its file has not grown for a day
        // (its process id then belongs to another program).
        const bool old = !timeError && now - written > std::chrono::hours(24);
        const bool stale = parsed->pid == self ? !isInFlight(entry) : (!processAlive(parsed->pid) || old);
        if (!stale)
            continue;
        std::error_code removeError;
        if (fs::remove(entry, removeError))
            ++removed;
        else if (removeError)
            logError("writeFileReplacing",
                     "could not remove the stale " + entry.string() + ": " + removeError.message());
    }
    return removed;
}

class FileWriter {
public:
    [[nodiscard]] static File adopt(std::FILE* stream, std::string path) { return File(stream, std::move(path)); }
};

namespace {

// The writer behind writeFileReplacing and copyFile. The new file takes the mode `mode` when it
// is given, else the mode of the file it replaces.
Result writeReplacing(const std::string& targetText, const FileProducer& produce, std::optional<mode_t> mode)
{
    const fs::path requested = portablePath(targetText);
    if (requested.filename().empty())
        return writeFailure(targetText, "no file name");
    std::error_code absoluteError;
    // Absolute, so that the temporary's folder is never empty and the stale sweep names it alike.
    fs::path target = fs::absolute(resolveWriteTarget(requested), absoluteError);
    if (absoluteError)
        target = resolveWriteTarget(requested);
    // What killed runs left in the folder, for this target or any other, goes before this write
    // adds its own.
    removeStaleTemporaries(target.parent_path());

    struct stat st { };
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return writeFailure(targetText, S_ISDIR(st.st_mode) ? errorText(EISDIR) : "not a plain file");
        // A rename needs only the folder's rights, so without this a file that may not be
        // written would be replaced all the same. The bits decide first: root may write
        // anything, yet a file that nobody may write stays protected for it too.
        if (isWriteProtected(target, st.st_mode))
            return writeFailure(targetText, kReadOnlyReason);
        if (!mode)
            mode = st.st_mode;
    }
    const fs::path temp = temporaryFor(target);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return writeFailure(targetText, errorText(errno));
    TemporaryGuard guard(temp);
    if (mode && ::fchmod(fd, *mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        return writeFailure(targetText, errorText(error));
    }
    std::FILE* stream = ::fdopen(fd, "w+b");
    if (!stream) {
        const int error = errno;
        ::close(fd);
        return writeFailure(targetText, errorText(error));
    }
    File out = FileWriter::adopt(stream, temp.string());
    const bool produced = produce(out);
    if (!produced)
        out.fail("its contents could not be made");
    if (!out.close(true))
        return writeFailure(targetText, out.error());
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return writeFailure(targetText, errorText(errno));
    guard.keep();
    Result done;
    done.file = targetText;
    return done;
}

} // namespace

Result writeFileReplacing(const std::string& target, const FileProducer& produce)
{
    return writeReplacing(target, produce, std::nullopt);
}

Result writeFileReplacing(const std::string& target, std::string_view contents)
{
    return writeFileReplacing(target, [contents](File& out) { return out.write(contents); });
}

Result copyFile(const std::string& source, const std::string& target)
{
    File in = File::openRead(source);
    if (!in.isOpen())
        return Result::failure("The file could not be read: " + in.error(), source);
    struct stat st { };
    if (::stat(portablePath(source).c_str(), &st) != 0)
        return Result::failure("The file could not be read: " + errorText(errno), source);
    return writeReplacing(
        target,
        [&in](File& out) {
            char buffer[1 << 16];
            while (const std::size_t got = in.read(buffer, sizeof buffer))
                if (!out.write(std::string_view(buffer, got)))
                    return false;
            if (!in.good())
                out.fail("the file " + in.path() + " could not be read: " + in.error());
            return in.good();
        },
        st.st_mode);
}

// ---- reading

Result readWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    File in = File::openRead(path);
    if (!in.isOpen()) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(portablePath(path), ec)))
            return Result::failure("The file does not exist", path);
        return Result::failure("The file could not be read: " + in.error(), path);
    }
    std::error_code ec;
    const auto size = fs::file_size(portablePath(path), ec);
    if (!ec)
        text.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    while (const std::size_t got = in.read(buffer, sizeof buffer))
        text.append(buffer, got);
    if (!in.close()) {
        text.clear();
        return Result::failure("The file could not be read: " + in.error(), path);
    }
    Result done;
    done.file = path;
    return done;
}

} // namespace corvalet::platform

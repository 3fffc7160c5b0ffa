/*
 * Splits and joins path text that may use "/" or "\" as separators, tests and deletes files
 * through std::filesystem, compares two paths as files, and runs a streaming search and replace
 * that ignores case. The path helpers work on text trimmed of blanks and find the rightmost
 * separator with lastSeparator. toPath turns each "\" into "/" before any filesystem call.
 * replaceInFile publishes its progress on the AppState, paces the event loop through JobPacer, and
 * hands its output to writeFileReplacing as a producer callback.
 */
#include "core/FileUtils.h"

#include "core/AppState.h"
#include "core/JobPacer.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace corvalet::core {

namespace fs = std::filesystem;
using platform::trimBlanks;

namespace {

// Scans from the end, so the rightmost "/" or "\" wins.
std::size_t lastSeparator(std::string_view path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (isPathSeparator(path[i - 1]))
            return i - 1;
    return std::string_view::npos;
}

bool hasSeparator(std::string_view path)
{
    return lastSeparator(path) != std::string_view::npos;
}

// The separator a path already uses: "\" only for a path written the Windows way.
char separatorFor(std::string_view path)
{
    // A "/" anywhere wins, even in a mixed path: "a/b\c" gives '/', "a\b" gives '\' and "C:" gives
    // '\'.
    const bool slash = path.find('/') != std::string_view::npos;
    const bool backslash = path.find('\\') != std::string_view::npos;
    if (slash)
        return '/';
    if (backslash || (!path.empty() && path.back() == ':'))
        return '\\';
    return '/';
}

fs::path toPath(std::string_view path)
{
    // Each "\" becomes "/", so "dir\x.las" names a file in the folder "dir" even where "\" is an
    // ordinary character.
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return fs::path(p);
}

} // namespace

std::string folderOfPath(std::string_view path)
{
    const std::string_view p = trimBlanks(path);
    if (p.empty())
        return {};
    // A path that already ends in a separator is a folder and comes back unchanged, e.g. "data/".
    if (isPathSeparator(p.back()))
        return std::string(p);
    if (p.back() == ':')
        return std::string(p) + separatorFor(p);
    const std::size_t sep = lastSeparator(p);
    if (sep == std::string_view::npos)
        return {};
    // For "a/b/c.las", sep is 3, so the result is "a/b/".
    return std::string(p.substr(0, sep + 1));
}

std::string fileNameOfPath(std::string_view path)
{
    const std::string_view p = trimBlanks(path);
    if (p.empty() || isPathSeparator(p.back()) || p.back() == ':')
        return {};
    // A bare name is returned whole, without the 200-character cut applied below.
    if (!hasSeparator(p) && p.find(':') == std::string_view::npos)
        return std::string(p);
    const std::size_t sep = lastSeparator(p);
    // With a ":" but no separator, as in "C:x.las", the whole text, drive included, is taken as
    // the name.
    const std::string_view name = sep == std::string_view::npos ? p : p.substr(sep + 1);
    return std::string(name.substr(0, 200));
}

std::string addBackslash(std::string_view path)
{
    std::string p(path);
    if (p.empty() || isPathSeparator(p.back()))
        return p;
    p += separatorFor(p);
    return p;
}

std::string changeExtension(std::string_view path, std::string_view extension)
{
    const std::string_view p = trimBlanks(path);
    const std::string_view ext = trimBlanks(extension);
    if (p.empty() || ext.empty())
        return std::string(p);
    const std::size_t sep = lastSeparator(p);
    const std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
    // The dot counts only when it lies inside the file name: "dir.v2/well" has its dot at 3,
    // before nameStart 7, so ".las" is appended instead of cutting the folder.
    const std::size_t dot = p.rfind('.');
    std::string result;
    if (dot != std::string_view::npos && dot >= nameStart)
        result.assign(p.substr(0, dot));
    else
        result.assign(p);
    result += '.';
    result += ext;
    return result;
}

bool isValidFileName(std::string_view name)
{
    return name.find_first_of("/\\:*?<>|\"") == std::string_view::npos;
}

bool fileExists(std::string_view path)
{
    if (trimBlanks(path).empty())
        return false;
    std::error_code ec;
    // The error_code overload makes a failed query read as false instead of throwing.
    return fs::is_regular_file(toPath(path), ec);
}

bool folderExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

KillResult killFiles(std::string_view pathOrPattern)
{
    KillResult result;
    const std::string_view pattern = trimBlanks(pathOrPattern);
    if (pattern.empty())
        return result;
    const std::string name = fileNameOfPath(pattern);
    std::error_code ec;
    auto removeOne = [&](const fs::path& p) {
        std::error_code rec;
        // symlink_status does not follow links, so a link to a folder is removed as a link while a
        // real folder is skipped.
        if (fs::is_directory(fs::symlink_status(p, rec)))
            return;
        // remove returning false with no error means the file was already gone; it counts as
        // neither deleted nor failed.
        if (fs::remove(p, rec))
            ++result.deleted;
        else if (rec)
            result.failed.push_back(p.string());
    };
    // Wildcards are looked for only in the file-name part; the folder part is taken literally.
    if (name.find_first_of("*?") == std::string::npos) {
        const fs::path p = toPath(pattern);
        // symlink_status lets a link whose target is missing still count as existing, so it is
        // removed too.
        if (fs::exists(fs::symlink_status(p, ec)))
            removeOne(p);
        return result;
    }
    std::string folder = folderOfPath(pattern);
    // A pattern with no folder part lists the current folder.
    const fs::path dir = folder.empty() ? fs::path(".") : toPath(folder);
    // Matches are gathered first and removed afterwards, so no entry is deleted while the listing
    // is still being read.
    std::vector<fs::path> matches;
    // A listing error ends the loop quietly; the matches gathered so far are still removed.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (platform::globMatch(it->path().filename().string(), name))
            matches.push_back(it->path());
    }
    for (const auto& p : matches)
        removeOne(p);
    return result;
}

Result replaceInFile(AppState& state, const std::string& input, const std::string& output, std::string_view search,
                     std::string_view replacement, const JobHooks& hooks)
{
    // Busy turns the busy pointer off on every return, the early ones included.
    struct Busy {
        const JobHooks& hooks;
        explicit Busy(const JobHooks& h) : hooks(h)
        {
            if (hooks.setBusy)
                hooks.setBusy(true);
        }
        ~Busy()
        {
            if (hooks.setBusy)
                hooks.setBusy(false);
        }
    } busy(hooks);

    state.procInFile = input;
    state.procOutFile = output;
    state.progressText = "Doing Search and Replace. Please Wait...";
    state.progressFraction = 0;
    JobPacer pacer(state, hooks.doEvents);
    pacer.yieldNow();

    // A failure that happens after the user cancelled is reported as a cancellation.
    const auto stopped = [&state](Result failure) {
        if (state.userCancelled)
            return Result::cancellation();
        return failure;
    };
    // An input that cannot be read is a failure, never an empty output.
    File in = File::openRead(input);
    if (!in.isOpen())
        return stopped(Result::failure("The file could not be read: " + in.error(), input));

    // The file streams through in blocks, so its size never matters. The last search.size() - 1
    // bytes of a block wait for the next one, as a match may run across the boundary. Between
    // blocks the share read so far is published and, about every 50 ms, the event loop runs, so
    // the progress window moves and its Cancel is served.
    std::error_code sizeError;
    // When the size cannot be read, or the file is empty, the progress fraction stays at 0.
    const auto total = std::filesystem::file_size(input, sizeError);
    std::uint64_t done = 0;
    const auto pace = [&](std::size_t got) {
        done += got;
        if (!sizeError && total > 0)
            state.progressFraction = float(double(done) / double(total));
        pacer.pace();
    };
    bool cancelled = false;
    const auto produce = [&](File& out) {
        std::vector<char> block(std::size_t(1) << 20);
        std::string pending;
        while (true) {
            if (state.userCancelled) {
                cancelled = true;
                return false;
            }
            const std::size_t got = in.read(block.data(), block.size());
            // good() is checked before the short-read test, so a read that stopped on an error is
            // never taken for the end of the file.
            if (!in.good()) {
                out.fail("the input could not be read: " + in.error());
                return false;
            }
            pace(got);
            const bool atEnd = got < block.size();
            pending.append(block.data(), got);
            std::size_t from = 0;
            // Only matches that begin before settled are complete. For a 3-byte search and 10
            // pending bytes mid-file, settled is 8: a match at 7 uses bytes 7 to 9, but one at 8
            // would need byte 10.
            const std::size_t settled =
                search.empty() || atEnd ? pending.size()
                                        : (pending.size() >= search.size() ? pending.size() - search.size() + 1 : 0);
            while (!search.empty()) {
                const std::size_t at = platform::findNoCase(pending, search, from);
                if (at == std::string::npos || at >= settled)
                    break;
                if (!out.write(std::string_view(pending).substr(from, at - from)) || !out.write(replacement))
                    return false;
                // The search resumes after the match, so matches never overlap and the replacement
                // text is never searched.
                from = at + search.size();
            }
            // from can pass settled when a match ran beyond it. Bytes from upTo on stay pending
            // for the next block.
            const std::size_t upTo = std::max(from, settled);
            if (!out.write(std::string_view(pending).substr(from, upTo - from)))
                return false;
            pending.erase(0, upTo);
            if (atEnd) {
                // A cancellation seen during the last block still discards the output.
                cancelled = state.userCancelled;
                return !cancelled;
            }
        }
    };
    // writeFileReplacing replaces its target only with a complete copy, so a cancelled or failed
    // run leaves the output as it was.
    Result written = writeFileReplacing(output, produce);
    // Cancellation is checked first, because the stopped producer also makes written a failure.
    if (cancelled)
        return Result::cancellation();
    if (!written)
        return stopped(std::move(written));
    return written;
}

bool hasLasExtension(std::string_view path)
{
    // Going through fileNameOfPath means ".las" must end the name itself, not a folder in the
    // path.
    return platform::endsWithNoCase(fileNameOfPath(path), ".las");
}

bool sameFile(const std::string& a, const std::string& b)
{
    auto portable = [](std::string p) {
        std::replace(p.begin(), p.end(), '\\', '/');
        return fs::path(p);
    };
    const fs::path pa = portable(a);
    const fs::path pb = portable(b);
    std::error_code ec;
    if (fs::exists(pa, ec) && fs::exists(pb, ec)) {
        // equivalent compares the actual files, so two different spellings of one existing file
        // match; on an error the comparison falls through to the path texts.
        const bool same = fs::equivalent(pa, pb, ec);
        if (!ec)
            return same;
    }
    ec.clear();
    // weakly_canonical also resolves paths that do not exist. If either path fails to resolve, the
    // fallback compares the relative forms lexically.
    const fs::path ca = fs::weakly_canonical(fs::absolute(pa, ec), ec);
    if (ec)
        return pa.lexically_normal() == pb.lexically_normal();
    const fs::path cb = fs::weakly_canonical(fs::absolute(pb, ec), ec);
    if (ec)
        return pa.lexically_normal() == pb.lexically_normal();
    return ca == cb;
}

} // namespace corvalet::core

/*
 * Shared plumbing for the benchmarks: a steady-clock timer, the process's peak resident memory, a
 * pass that parses the data lines of an LAS-style file and can write them back out, and the writer
 * of one row of the summary table. readAndRewrite carries an unfinished line from one 1 MiB read
 * to the next by moving it to the front of its buffer. It treats every line after the first one
 * starting with ~A as data. tableRow does nothing unless CORVALET_BENCH_TABLE names a file, so
 * callers need no check of their own.
 */
#include "FloorPasses.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>

namespace corvalet::bench {

double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss divided by 1024; where the platform reports it in kilobytes, as Linux does, the
    // result is in MiB.
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double readAndRewrite(const std::string& path, std::FILE* out, std::size_t& values)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    // Unbuffered, since the loop already reads in 1 MiB blocks of its own.
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::vector<char> buf(std::size_t(1) << 20);
    std::string record;
    record.reserve(std::size_t(1) << 21);
    std::size_t have = 0;
    bool data = false;
    double sum = 0;
    for (;;) {
        const std::size_t got = std::fread(buf.data() + have, 1, buf.size() - have, f);
        const char* p = buf.data();
        const char* stop = buf.data() + have + got;
        for (;;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
            // Text after the last newline is an unfinished line that waits for the next read,
            // unless the read returned nothing (got == 0), when it is taken as the file's last
            // line.
            if (!nl && got > 0)
                break;
            const char* end = nl ? nl : stop;
            if (!data) {
                // The ~A line itself is not parsed; every line after it is, since data never
                // returns to false.
                data = end - p >= 2 && p[0] == '~' && p[1] == 'A';
            } else {
                for (const char* q = p; q < end;) {
                    while (q < end && (*q == ' ' || *q == '\r'))
                        ++q;
                    const char* b = q;
                    while (q < end && *q != ' ' && *q != '\r')
                        ++q;
                    if (q == b)
                        continue;
                    double v = 0;
                    std::from_chars(b, q, v);
                    sum += v;
                    ++values;
                    if (out) {
                        char text[32];
                        auto [tp, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4);
                        (void)ec;
                        // Right-aligns each value in 11 characters with at least one blank: 12.5
                        // becomes "12.5000", 7 characters, after 4 blanks, while -1234567.25
                        // becomes 13 characters after 1 blank.
                        record.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, 11 - (tp - text))), ' ');
                        record.append(text, tp);
                    }
                }
                if (out) {
                    record += "\r\n";
                    // Writes out once past 1 MiB; the 2 MiB reserve means appends seldom have to
                    // grow the string.
                    if (record.size() > (std::size_t(1) << 20)) {
                        std::fwrite(record.data(), 1, record.size(), out);
                        record.clear();
                    }
                }
            }
            if (!nl) {
                p = stop;
                break;
            }
            p = nl + 1;
        }
        have = static_cast<std::size_t>(stop - p);
        std::memmove(buf.data(), p, have);
        if (got == 0)
            break;
    }
    if (out)
        std::fwrite(record.data(), 1, record.size(), out);
    std::fclose(f);
    return sum;
}

void tableRow(const std::string& workload, double ms, double limitMs, double floorMs, double peakMb, double peakLimitMb)
{
    const char* path = std::getenv("CORVALET_BENCH_TABLE");
    if (!path || !*path)
        return;
    std::FILE* f = std::fopen(path, "a");
    if (!f)
        return;
    std::fprintf(f, "%s\t%.2f\t", workload.c_str(), ms);
    // A negative limit or floor leaves its column empty but keeps the tab, so the columns after it
    // stay in place.
    if (limitMs >= 0)
        std::fprintf(f, "%.0f", limitMs);
    std::fprintf(f, "\t");
    if (floorMs >= 0)
        std::fprintf(f, "%.2f", floorMs);
    if (peakMb >= 0) {
        std::fprintf(f, "\t%.1f\t", peakMb);
        if (peakLimitMb >= 0)
            std::fprintf(f, "%.1f", peakLimitMb);
    }
    std::fprintf(f, "\n");
    std::fclose(f);
}

} // namespace corvalet::bench

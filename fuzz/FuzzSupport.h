#pragma once
// What every fuzz target shares: a scratch folder of its own (on a memory file system where
// there is one) for the readers that take a path, a log sink that drops the errors the readers
// pass over (they would drown the fuzzer's own output), and a check that stops the run on a
// broken invariant as a crash, so that the fuzzer keeps the input.
#include "core/AppState.h"
#include "functions/Library.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace corvalet::fuzz {

// A quiet program state with the shipped curve and unit libraries loaded. Each target keeps its
// own copy, so that targets built into one program never share what one of them changes.
inline core::AppState quietStateWithLibraries()
{
    core::AppState s;
    core::initGlobals(s);
    s.quietMode = true;
    (void)functions::loadCurveLibrary(std::string(CORVALET_DATA_DIR) + "/curves.ini", s.curveGroups, s.curveLibrary);
    (void)functions::loadUnitLibrary(std::string(CORVALET_DATA_DIR) + "/units.ini", s.unitGroups, s.unitLibrary);
    return s;
}

class DroppingLog final : public platform::LogSink {
public:
    void write(std::string_view, std::string_view) override { }
};

// A folder removed again when the process ends normally (a crash leaves it for the post-mortem).
class Scratch {
public:
    Scratch()
    {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        m_dir = base / ("corvalet-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    [[nodiscard]] std::string path(const std::string& name) const { return (m_dir / name).string(); }
    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }

    // Writes the bytes as the file `name` and returns its path.
    std::string put(const std::string& name, std::string_view bytes) const
    {
        const std::string p = path(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "fuzz harness: cannot write %s\n", p.c_str());
            std::abort();
        }
        return p;
    }

    // Empties the folder (outputs of the last input must not feed the next one).
    void clear() const
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path m_dir;
};

// The process-wide set-up: the dropping log sink installed, the scratch folder made.
struct Environment {
    DroppingLog log;
    platform::ScopedLogSink logGuard{log};
    Scratch scratch;
};

inline Environment& environment()
{
    static Environment env;
    return env;
}

// A broken invariant: a crash, so that the fuzzer stops and keeps the input.
[[noreturn]] inline void invariantBroken(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace corvalet::fuzz

// The entry of a target: libFuzzer's in a fuzz build; in the test suite a function registered under
// the target's name, which the regression test runs over the kept inputs.
#ifdef CORVALET_FUZZ_REGRESSION
namespace corvalet::fuzz {
using Harness = int (*)(const std::uint8_t* data, std::size_t size);
void registerHarness(const char* name, Harness harness);
struct Registration {
    Registration(const char* name, Harness harness) { registerHarness(name, harness); }
};
} // namespace corvalet::fuzz
#define CORVALET_FUZZ_TARGET(name)                                                                                     \
    static int name##Harness(const std::uint8_t* data, std::size_t size);                                              \
    static const ::corvalet::fuzz::Registration name##Registration(#name, name##Harness);                              \
    static int name##Harness(const std::uint8_t* data, std::size_t size)
#else
#define CORVALET_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif

#define FUZZ_EXPECT(cond)                                                                                              \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::corvalet::fuzz::invariantBroken(#cond, __FILE__, __LINE__);                                              \
    } while (false)

#pragma once
// The fuzzer's bytes split into the choices a target makes and the text it reads. The choices are
// taken from the end, so that a seed file keeps its text whole (less its last few bytes); with too
// few bytes left a choice takes its lowest value.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvalet::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_bytes(reinterpret_cast<const char*>(data), size) { }

    // A whole number from lo to hi.
    int pick(int lo, int hi)
    {
        const auto range = static_cast<unsigned>(hi - lo) + 1U;
        unsigned value = 0;
        for (unsigned span = range - 1; span > 0 && !m_bytes.empty(); span >>= 8U) {
            value = (value << 8U) | static_cast<unsigned char>(m_bytes.back());
            m_bytes.remove_suffix(1);
        }
        return lo + static_cast<int>(value % range);
    }
    bool flag() { return pick(0, 1) == 1; }
    template<class T, std::size_t N> const T& choose(const T (&options)[N]) { return options[pick(0, int(N) - 1)]; }
    // Everything not taken yet.
    [[nodiscard]] std::string rest() const { return std::string(m_bytes); }

private:
    std::string_view m_bytes;
};

} // namespace corvalet::fuzz

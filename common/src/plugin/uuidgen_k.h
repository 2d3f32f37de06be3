#pragma once

// Random version-4 UUIDs. Each generator owns its own Mersenne-Twister engine,
// seeded from a process-wide engine that is itself seeded from the host clock.
// A generator is used by one thread at a time.

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace velmar::ostin {

class uuidgen_k {
public:
    using value_type = std::array<uint8_t, 16>;

    uuidgen_k();

    value_type operator()();

    static value_type one();

    // 8-4-4-4-12 upper-case hexadecimal text.
    static std::string toString(const value_type& uuid);

private:
    std::mt19937 engine_{};
};

} // namespace velmar::ostin

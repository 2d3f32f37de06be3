#include "plugin/uuidgen_k.h"

#include "plugin/HostServices.h"

#include <mutex>

namespace velmar::ostin {

namespace {

// Seeds every generator; created on first use from the host clock.
struct SeedSource {
    SeedSource() {
        const uint64_t t = host_now();
        engine.seed(static_cast<uint32_t>((t >> 32) ^ t));
    }

    std::mutex mutex;
    std::mt19937 engine;
};

SeedSource& seedSource() {
    static SeedSource source;
    return source;
}

} // namespace

uuidgen_k::uuidgen_k() {
    SeedSource& source = seedSource();
    uint32_t seed = 0;
    {
        std::lock_guard<std::mutex> lock(source.mutex);
        seed = source.engine();
    }
    engine_.seed(seed);
}

uuidgen_k::value_type uuidgen_k::operator()() {
    value_type uuid{};
    for (int g = 0; g < 4; ++g) {
        const uint32_t value = engine_();
        // The four bytes of each word are taken from overlapping 8-bit windows
        // at shifts 0, 4, 8 and 12; kept for identical output.
        for (int k = 0; k < 4; ++k)
            uuid[4 * g + k] = static_cast<uint8_t>((value >> (4 * k)) & 0xFF);
    }
    uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40);
    uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);
    return uuid;
}

uuidgen_k::value_type uuidgen_k::one() {
    uuidgen_k generator;
    return generator();
}

std::string uuidgen_k::toString(const value_type& uuid) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < uuid.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(kDigits[uuid[i] >> 4]);
        text.push_back(kDigits[uuid[i] & 0x0F]);
    }
    return text;
}

} // namespace velmar::ostin

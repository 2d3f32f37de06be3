// The 108 pad parameters of the sample player (6 pads x 18), in their own units: ranges,
// defaults, steps, names, display formatters and text parsers. Built once before first use
// and read-only afterwards, so any thread may read it.
#pragma once

#include <cstdint>
#include <string>

namespace velmar::tarnvex {

struct TolvarParameterRecord {
    using Formatter = std::string (*)(float value, int);
    using Parser = float (*)(const std::string& text);

    uint8_t flagA = 0;
    Formatter formatter = nullptr;
    Parser parser = nullptr; // null for parameters without text entry
    float minimum = 0, maximum = 0, defaultValue = 0, step = 0;
    std::string displayName;
    std::string identifier; // "Tolvar_" + name + "_" + pad 1..6
    uint8_t flagB = 0, flagC = 0, flagD = 1;
    int32_t group = 0;
};

namespace pad {
// Parameter numbers within a pad (index % kParameters).
enum : int {
    kWave,
    kBpm,
    kBpmSync,
    kEgMode,
    kEgAttack,
    kEgRelease,
    kStart,
    kLength,
    kLoopStart,
    kLoopOn,
    kSnapOn,
    kFade,
    kDirection,
    kLevel,
    kPan,
    kPitch,
    kLofiOn,
    kEffectOn,
    kParameters
};
constexpr int kPads = 6;
constexpr int kAll = kPads * kParameters;
} // namespace pad

// The first of `count` (108) records; index = pad x 18 + parameter number.
const TolvarParameterRecord* tolvarParameterTable(uint32_t& count);
inline const TolvarParameterRecord& tolvarParameter(int index) {
    uint32_t count = 0;
    return tolvarParameterTable(count)[index];
}

} // namespace velmar::tarnvex

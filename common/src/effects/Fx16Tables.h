#pragma once

// Lookup tables and fixed-point conventions shared by the 16-bit effects.
// Samples and gains are Q15 (32767 = 1.0) and written back clamped to
// -32767..32767; the curves are indexed by a 7-bit parameter value. The
// accessors clamp the index, so an out-of-range value never reads outside a table.

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Fx16Tables {
public:
    static constexpr int32_t kValueCount = 128;
    static constexpr int32_t kDivisionCount = 14;
    using Curve = std::array<int32_t, kValueCount>;

    // v * 258, with 127 reaching 32767.
    static constexpr Curve kLinear = [] {
        Curve c{};
        for (int32_t v = 0; v < kValueCount; ++v)
            c[v] = v == 127 ? 32767 : v * 258;
        return c;
    }();
    // floor(32767 v^2 / 127^2).
    static constexpr Curve kSquare = [] {
        Curve c{};
        for (int32_t v = 0; v < kValueCount; ++v)
            c[v] = 32767 * v * v / 16129;
        return c;
    }();
    // floor(32767 (1 - ((127 - v) / 127)^2)): fast rise, gentle top.
    static constexpr Curve kInverseSquare = [] {
        Curve c{};
        for (int32_t v = 0; v < kValueCount; ++v)
            c[v] = 32767 * (16129 - (127 - v) * (127 - v)) / 16129;
        return c;
    }();
    // Unity (32767) at 100, twice unity at 127.
    static constexpr Curve kOutputGain = [] {
        Curve c{};
        for (int32_t v = 0; v < kValueCount; ++v)
            c[v] = v <= 100 ? v * 32767 / 100 : 32767 + (v - 100) * 32767 / 27;
        return c;
    }();

    // LFO phase increment per sample (2^32 is one cycle per sample): 0 at 0,
    // 0.27 Hz at 30, 5.03 Hz at 64, 344.5 Hz at 127 (at 44.1 kHz).
    static const std::array<uint32_t, kValueCount> kLfoRate;

    // Samples at 44.1 kHz times beats per minute of one division (44100 * 60 * beats).
    static constexpr std::array<int32_t, kDivisionCount> kTempoDivision = {
        165375,  330750,  441000,  661500,  882000,  1323000, 1764000,
        1984500, 2646000, 3528000, 3969000, 5292000, 7938000, 10584000,
    };
    static constexpr std::array<const char*, kDivisionCount> kDivisionName = {
        "1/64", "1/32", "1/24", "1/16", "1/12", "1/8", "1/6",
        "3/16", "1/4",  "1/3",  "3/8",  "1/2",  "3/4", "1/1",
    };

    // Division index of an LFO control: larger values give shorter cycles.
    static constexpr std::array<int8_t, kValueCount> kLfoDivisionMap = [] {
        std::array<int8_t, kValueCount> m{};
        constexpr int32_t firstValue[kDivisionCount] = {0,  9,  18, 27, 36,  45,  56,
                                                        65, 74, 83, 92, 101, 110, 119};
        for (int32_t band = 0; band < kDivisionCount; ++band)
            for (int32_t v = firstValue[band];
                 v < (band + 1 < kDivisionCount ? firstValue[band + 1] : kValueCount); ++v)
                m[v] = static_cast<int8_t>(13 - band);
        return m;
    }();
    // Division index of a delay control: larger values give longer divisions.
    static constexpr std::array<int8_t, kValueCount> kDelayDivisionMap = [] {
        std::array<int8_t, kValueCount> m{};
        constexpr int32_t firstValue[kDivisionCount] = {0,  9,  18, 27, 36,  45,  54,
                                                        63, 72, 83, 92, 101, 110, 119};
        for (int32_t band = 0; band < kDivisionCount; ++band)
            for (int32_t v = firstValue[band];
                 v < (band + 1 < kDivisionCount ? firstValue[band + 1] : kValueCount); ++v)
                m[v] = static_cast<int8_t>(band);
        return m;
    }();

    static constexpr int32_t index(int32_t v) noexcept { return v < 0 ? 0 : (v > 127 ? 127 : v); }
    static constexpr int32_t linear(int32_t v) noexcept { return kLinear[index(v)]; }
    static constexpr int32_t square(int32_t v) noexcept { return kSquare[index(v)]; }
    static constexpr int32_t inverseSquare(int32_t v) noexcept { return kInverseSquare[index(v)]; }
    static constexpr int32_t outputGain(int32_t v) noexcept { return kOutputGain[index(v)]; }
    static uint32_t lfoRate(int32_t v) noexcept { return kLfoRate[index(v)]; }
    static constexpr int32_t lfoDivision(int32_t v) noexcept { return kLfoDivisionMap[index(v)]; }
    static constexpr int32_t delayDivision(int32_t v) noexcept { return kDelayDivisionMap[index(v)]; }
    // Name of a division index ("1/64" .. "1/1"); the nearest end outside 0..13.
    static const char* divisionName(int32_t division) noexcept;

    // Phase increment of one cycle per division at the given tempo:
    // truncate(bpm * 2^32 / division), in single precision. Saturates to the
    // 32-bit range; a tempo that is not a positive number gives 0.
    static uint32_t tempoSyncIncrement(float bpm, int32_t division) noexcept;

    static constexpr int32_t clampSample(int32_t x) noexcept {
        return x < -32767 ? -32767 : (x > 32767 ? 32767 : x);
    }
    static constexpr int32_t mulQ15(int32_t a, int32_t b) noexcept { return a * b >> 15; }
};

} // namespace velmar::sorvik::plugin::cadrix::effects

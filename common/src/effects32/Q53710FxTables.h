#pragma once

// Value tables and fixed-point helpers shared by the effect types. Every table
// has 128 entries indexed by a 7-bit parameter value; the accessors clamp the
// index, so no value from outside reads past a table. Samples are 16-bit and
// gains Q15 (32767 stands for 1.0); sat() keeps results within -32767..32767.

#include "effects/Fx16Tables.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmar::VstXEffect {

class Q53710FxTables {
public:
    static constexpr int32_t kValueCount = 128;
    using Fx16Tables = velmar::sorvik::plugin::cadrix::effects::Fx16Tables;

    // floor(32767 i / 127): the 16-bit library's linear curve has the same entries.
    static constexpr int32_t linear(int32_t v) noexcept { return Fx16Tables::linear(v); }
    // floor(32767 (1 - (1 - i/127)^2)), as in the 16-bit library.
    static constexpr int32_t inverseSquare(int32_t v) noexcept { return Fx16Tables::inverseSquare(v); }
    // Nearest integer to 65535 (i/127)^2.
    static constexpr std::array<uint16_t, kValueCount> kUnsignedSquare = [] {
        std::array<uint16_t, kValueCount> t{};
        for (int64_t i = 0; i < kValueCount; ++i)
            t[i] = static_cast<uint16_t>((65535 * i * i * 2 + 16129) / (2 * 16129));
        return t;
    }();
    // 65536 - 2^k: keeps 16 down to 3 significant bits.
    static constexpr std::array<uint16_t, kValueCount> kBitMask = [] {
        std::array<uint16_t, kValueCount> t{};
        constexpr int32_t firstOfStep[14] = {0, 4, 11, 18, 25, 32, 40, 49, 57, 67, 77, 87, 99, 112};
        for (int32_t i = 0; i < kValueCount; ++i) {
            int32_t k = 0;
            while (k + 1 < 14 && i >= firstOfStep[k + 1])
                ++k;
            t[i] = static_cast<uint16_t>(65536 - (1 << k));
        }
        return t;
    }();
    // 32-bit LFO phase increment per sample (2^32 is one cycle): 0 at 0, 2^25 at 127.
    static const std::array<uint32_t, kValueCount> kLfoIncrement;

    static constexpr int32_t index(int32_t v) noexcept { return v < 0 ? 0 : (v > 127 ? 127 : v); }
    static constexpr uint16_t unsignedSquare(int32_t v) noexcept { return kUnsignedSquare[index(v)]; }
    static constexpr uint16_t bitMask(int32_t v) noexcept { return kBitMask[index(v)]; }
    // Number of significant bits the bit mask of v keeps (16 .. 3).
    static constexpr int32_t bitsKept(int32_t v) noexcept {
        int32_t bits = 16;
        for (uint32_t m = bitMask(v); (m & 1u) == 0; m >>= 1)
            --bits;
        return bits;
    }
    static uint32_t lfoIncrement(int32_t v) noexcept { return kLfoIncrement[index(v)]; }

    // Note values of the tempo-synced effects: index 0 "1/64" .. 13 "1/1" from a
    // 7-bit value, and D = 2,646,000 x beats (samples at 1 BPM); the 16-bit
    // library's division tables have the same rows.
    static constexpr int32_t kNoteCount = 14;
    static constexpr int32_t noteIndex(int32_t v) noexcept { return Fx16Tables::delayDivision(v); }
    static constexpr int32_t noteDivisor(int32_t note) noexcept {
        return Fx16Tables::kTempoDivision[static_cast<size_t>(clamp(note, 0, kNoteCount - 1))];
    }
    static const char* noteName(int32_t note) noexcept { return Fx16Tables::divisionName(note); }
    // Host tempo (BPM x 10) kept within the instruments' 20..400 BPM, so nothing divides by 0.
    static constexpr int32_t clampTempo(int32_t tempo) noexcept { return clamp(tempo, 200, 4000); }

    static constexpr int32_t sat(int64_t x) noexcept {
        return x < -32767 ? -32767 : (x > 32767 ? 32767 : static_cast<int32_t>(x));
    }
    static constexpr int32_t clamp(int32_t v, int32_t lo, int32_t hi) noexcept {
        return v < lo ? lo : (v > hi ? hi : v);
    }
    // Stores parameter id (1-based) clamped into its described range and returns the
    // stored value; 0 for an id the table does not describe.
    template <class Parameters, class Description, size_t N>
    static int32_t setDescribed(Parameters& parameters, const Description (&descriptions)[N], int32_t id,
                                int32_t value) {
        if (id < 1 || id > static_cast<int32_t>(N))
            return 0;
        const Description& d = descriptions[id - 1];
        const int32_t v = clamp(value, d.minimum, d.maximum);
        parameters.set(id, v);
        return v;
    }
};

} // namespace velmar::VstXEffect

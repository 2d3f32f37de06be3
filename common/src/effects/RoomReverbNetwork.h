#pragma once

// The small reverb network of the Room and Gate Reverbs: two combs of
// opposite sign, two all-passes in series and an output line, five lines of
// 4096 samples laid one after the other in a memory block of the slot host.
// One write index serves all five lines. The two taps give the stereo image.

#include "effects/Fx16Tables.h"

#include <cstdint>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix::effects {

class RoomReverbNetwork {
public:
    static constexpr int32_t kLineLength = 4096;
    static constexpr int32_t kLineMask = kLineLength - 1;
    static constexpr int32_t kLineCount = 5;
    static constexpr int32_t kCombA = 2669;
    static constexpr int32_t kCombB = 2824;
    static constexpr int32_t kAllPass1 = 969;
    static constexpr int32_t kAllPass2 = 2301;
    static constexpr int32_t kOutput = 1676;
    static constexpr int32_t kAllPassGain = 22937; // 0.7
    static constexpr int32_t kLeftScale = 24823;   // 0.7575

    struct Taps {
        int32_t a = 0; // end of the all-passes
        int32_t b = 0; // the same, delayed by the output line
    };

    // Lays the lines into the block (null leaves the network silent) and zeroes them.
    void assign(int16_t* block) noexcept {
        memory_ = block;
        if (memory_ != nullptr)
            std::memset(memory_, 0, sizeof(int16_t) * kLineCount * kLineLength);
    }
    bool hasMemory() const noexcept { return memory_ != nullptr; }

    // One frame: mono input in, both taps out; advances the write index.
    Taps step(int32_t in, int32_t decay) noexcept {
        using T = Fx16Tables;
        const int32_t n = writeIndex_;
        int16_t* combA = memory_;
        int16_t* combB = memory_ + kLineLength;
        int16_t* allPass1 = memory_ + 2 * kLineLength;
        int16_t* allPass2 = memory_ + 3 * kLineLength;
        int16_t* output = memory_ + 4 * kLineLength;

        const int32_t a = T::clampSample(in + (decay * damp(combA[(n - kCombA) & kLineMask]) >> 15));
        combA[n] = static_cast<int16_t>(a);
        const int32_t b = T::clampSample(in - (decay * damp(combB[(n - kCombB) & kLineMask]) >> 15));
        combB[n] = static_cast<int16_t>(b);
        int32_t s = T::clampSample(b + a);
        s = allPass(allPass1, n, kAllPass1, s);
        s = allPass(allPass2, n, kAllPass2, s);

        Taps taps;
        taps.a = s;
        taps.b = output[(n - kOutput) & kLineMask];
        output[n] = static_cast<int16_t>(s);
        writeIndex_ = (n + 1) & kLineMask;
        return taps;
    }

    // x * 0.99988: two multiplications by -32766 with a shift after each.
    static constexpr int32_t damp(int32_t x) noexcept { return ((x * -32766) >> 15) * -32766 >> 15; }

private:
    static int32_t allPass(int16_t* line, int32_t n, int32_t delay, int32_t s) noexcept {
        using T = Fx16Tables;
        const int32_t d = damp(line[(n - delay) & kLineMask]);
        const int32_t w = T::clampSample(s - (d * kAllPassGain >> 15));
        line[n] = static_cast<int16_t>(w);
        return T::clampSample(d + (w * kAllPassGain >> 15));
    }

    int16_t* memory_ = nullptr;
    int32_t writeIndex_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

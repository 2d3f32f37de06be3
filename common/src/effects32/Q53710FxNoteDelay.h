#pragma once

// Delay times of the tempo-synced delays: a note value of the host tempo,
// scaled by a time ratio, capped to what the line holds.

#include "effects32/Q53710FxTables.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace velmar::VstXEffect {

struct Q53710FxNoteDelay {
    // Factors of Time Ratio -7..7 (index ratio + 7).
    static constexpr std::array<float, 15> kRatio = {0.125f, 0.16666f, 0.25f, 0.33333f, 0.5f,
                                                     0.66666f, 0.75f,   1.0f,  1.25f,    1.33333f,
                                                     1.5f,   2.0f,     2.5f,  3.0f,     4.0f};

    static float ratio(int32_t timeRatio) noexcept {
        return kRatio[static_cast<size_t>(Q53710FxTables::clamp(timeRatio, -7, 7) + 7)];
    }
    // Largest note index whose delay fits a line of usable length at tempo (BPM x 10).
    static int32_t longestNote(int32_t tempo, int64_t usable) noexcept {
        int32_t longest = 0;
        for (int32_t n = 0; n < Q53710FxTables::kNoteCount; ++n)
            if (static_cast<int64_t>(tempo) * usable > 10 * static_cast<int64_t>(Q53710FxTables::noteDivisor(n)) + 9)
                longest = n;
        return longest;
    }
    // Delay in samples of a Delay Time value; a ratio that makes it `limit` or
    // longer falls back to the plain note, and a negative one gives 0.
    static int32_t samples(int32_t delayTime, int32_t timeRatio, int32_t tempo, int32_t longest, int32_t limit) noexcept {
        const int32_t note = std::min(Q53710FxTables::noteIndex(delayTime), longest);
        const float e = static_cast<float>(Q53710FxTables::noteDivisor(note)) * 10.0f / static_cast<float>(tempo);
        const int64_t g = static_cast<int64_t>(e * ratio(timeRatio));
        if (g >= limit)
            return static_cast<int32_t>(e);
        return g < 0 ? 0 : static_cast<int32_t>(g);
    }
    static std::string ratioText(int32_t timeRatio) {
        char text[32];
        std::snprintf(text, sizeof text, "%3.3f", static_cast<double>(ratio(timeRatio)));
        return text;
    }
    static constexpr const char* kTypeNames[2] = {"Stereo", "Cross"};
};

} // namespace velmar::VstXEffect

/*
 * Removes DC from both channels, follows their common peak and drives one gain that falls with
 * level and recovers by a steady amount. Edit values are posted as a pair and taken at a frame
 * start; the sensitivity glides, the attack applies at once.
 */
#include "effects/CadrixFxCompressor.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

constexpr int64_t kQ30Limit = 1073741823;

} // namespace

CadrixFxCompressor::CadrixFxCompressor() {
    SetParameter(2, 0);
    SetParameter(3, 0);
    pending_.takeNow(live_);
    sensitivity_.target = live_.sensitivity;
    sensitivity_.settle();
}

int32_t CadrixFxCompressor::SetParameter(uint64_t id, int32_t value) {
    if (id != 2 && id != 3)
        return 0;
    const int32_t v = Fx16Tables::index(value);
    (id == 2 ? edit1_ : edit2_) = v;
    pending_.post(Targets{((Fx16Tables::square(edit1_) * 28672) >> 15) + 4096,
                          ((Fx16Tables::square(edit2_) * 3245) >> 15) + 32});
    return v;
}

// Leaves parameters and the sensitivity glide alone. The gain restarts from 0, so the sound fades
// in.
void CadrixFxCompressor::Reset() noexcept {
    channels_ = {};
    peak_ = 0;
    envelope_ = 0;
    gain_ = 0;
}

void CadrixFxCompressor::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

void CadrixFxCompressor::Process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        if (pending_.take(live_))
            sensitivity_.target = live_.sensitivity;
        const int64_t t = sensitivity_.step(fast_);

        int64_t y[2];
        for (int c = 0; c < 2; ++c) {
            Channel& st = channels_[c];
            const int64_t x = int64_t{io[c][i]} * 16384;
            // The two negative factors cancel, leaving about 127/128 of the last output: the
            // feedback of a DC-blocking high-pass.
            const int64_t feedback = ((((st.previousOutput * 127) >> 7) * -16383 >> 14) * -16383) >> 14;
            y[c] = std::clamp(x + feedback - st.previousInput, -kQ30Limit, kQ30Limit);
            st.previousInput = x;
            st.previousOutput = y[c];
        }

        // Takes the louder channel, so both get the same gain and the stereo image holds. The old
        // peak decays by 32674/32768 per frame.
        peak_ = std::max({(peak_ >> 15) * 32674, std::abs(y[0]), std::abs(y[1])});
        envelope_ -= live_.attack * ((envelope_ >> 15) - (peak_ >> 15));
        // Higher sensitivity recovers more slowly: t = 4096 adds 128 per frame, t = 32768 adds 16.
        const int64_t recovery = t > 0 ? 16 * (32768 / t) : 0;
        gain_ = std::clamp(((gain_ * (32767 - (envelope_ >> 16))) >> 15) + recovery, int64_t{-32767},
                           int64_t{32767});

        // y carries 14 extra bits and the final shift is 25, so an amount of 2048 is unity. With t
        // = 4096 and full gain, amount is 20479, about ten times.
        const int64_t amount = (t * gain_ * 5) >> 15;
        for (int c = 0; c < 2; ++c)
            io[c][i] = static_cast<int16_t>(std::clamp<int64_t>((y[c] * amount) >> 25, -32767, 32767));
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects

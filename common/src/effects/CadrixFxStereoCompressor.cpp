/*
 * Levels a stereo signal with one gain shared by both channels, so the balance between them is
 * kept. Each frame goes through a high-pass, a peak follower, a smoothed envelope and a gain that
 * the envelope pulls down while a constant recovery pushes it up. Parameter changes reach the loop
 * through atomics read once per frame.
 */
#include "effects/CadrixFxStereoCompressor.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix::effects::StereoCompressorImpl {

namespace {

constexpr int64_t kQ30Limit = 1073741823;
constexpr auto kRelaxed = std::memory_order_relaxed;

} // namespace

CadrixFxStereoCompressor::CadrixFxStereoCompressor() : Fx16Kernel<CadrixFxStereoCompressor>({50, 0, 100}) {
    // Has to precede reset, which settles the glides on these targets.
    updateTargets_();
    reset();
}

int32_t CadrixFxStereoCompressor::setParameter(unsigned long index, int32_t value) {
    if (!storeParameter_(index, value & 0x7f))
        return 0;
    updateTargets_();
    return value & 0x7f;
}

void CadrixFxStereoCompressor::updateTargets_() noexcept {
    sensitivityTarget_.store(((Fx16Tables::square(parameters_[0]) * 959) >> 15) + 64, kRelaxed);
    attack_.store(((Fx16Tables::square(parameters_[1]) * 3268) >> 15) + 8, kRelaxed);
    outputTarget_.store(Fx16Tables::outputGain(parameters_[2]), kRelaxed);
}

void CadrixFxStereoCompressor::reset() noexcept {
    for (auto& channel : channels_)
        channel.previousInput = 0;
    peak_ = 0;
    envelope_ = 0;
    gain_ = 0;
    sensitivity_.target = sensitivityTarget_.load(kRelaxed);
    output_.target = outputTarget_.load(kRelaxed);
    sensitivity_.settle();
    output_.settle();
}

void CadrixFxStereoCompressor::process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        decodeEvents(i);
        const bool fast = isFast();

        int64_t y[2];
        for (int c = 0; c < 2; ++c) {
            Channel& st = channels_[c];
            const int64_t x = int64_t{io[c][i]} * 32768;
            // Feeds back about 0.992 of the last output, so a constant offset fades out before the
            // level is measured.
            const int64_t feedback = ((((st.previousOutput * 127) >> 7) * -16383 >> 14) * -16383) >> 14;
            y[c] = std::clamp(x + feedback - st.previousInput, -kQ30Limit, kQ30Limit);
            st.previousInput = x;
            st.previousOutput = y[c];
        }

        output_.target = outputTarget_.load(kRelaxed);
        sensitivity_.target = sensitivityTarget_.load(kRelaxed);
        const int64_t outputGain = output_.step(fast);
        const int64_t e = sensitivity_.step(fast);

        // The louder channel sets the peak, which otherwise falls by about 0.3 % per frame,
        // halving in some 240 frames.
        peak_ = std::max({(peak_ >> 15) * 32674, std::abs(y[0]), std::abs(y[1])});
        envelope_ += attack_.load(kRelaxed) * ((peak_ >> 15) - (envelope_ >> 15));
        // The test avoids a division by zero. Recovery shrinks as sensitivity grows, 8192 at 64
        // but 960 at 543, which offsets the multiplication by e below.
        const int64_t recovery = e > 0 ? 16 * (32768 / e) : 0;
        gain_ = std::clamp(((gain_ * (32767 - (envelope_ >> 16))) >> 15) + recovery, int64_t{-32767},
                           int64_t{32767});

        // An amount of 512 is unity: a sample of 1000 is 32768000 in y, 512000 in scaled and 1000
        // in d. The clamp on d catches the lowest values, which the shift rounds down to -32768.
        const int64_t amount = (e * gain_) >> 13;
        for (int c = 0; c < 2; ++c) {
            const int64_t scaled = std::clamp<int64_t>((y[c] * amount) >> 15, -16777215, 16777215);
            const int64_t d = std::clamp<int64_t>(scaled >> 9, -32767, 32767);
            io[c][i] = static_cast<int16_t>(std::clamp<int64_t>((d * outputGain) >> 15, -32767, 32767));
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects::StereoCompressorImpl

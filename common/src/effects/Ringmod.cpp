/*
 * Control values become targets in setParameter(), pass through pending_ and reach live_ inside
 * process(), which picks them up frame by frame. Mix and frequency then glide towards live_ in
 * Q30, and the frequency state drives the carrier phase directly. reset() skips the glide and
 * restarts the phase.
 */
#include "effects/Ringmod.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {
constexpr int64_t kUnityQ30 = 1073741823;
}

Ringmod::Ringmod() : Fx16Kernel<Ringmod>({64, 64}) {
    // Uses the same values as the defaults above, and comes before reset(), which copies live_
    // into the glide states.
    live_ = computeTargets(64, 64);
    reset();
}

Ringmod::Targets Ringmod::computeTargets(int frequencyValue, int mixValue) noexcept {
    return {Fx16Tables::linear(frequencyValue & 0x7f) * 12288 >> 15, Fx16Tables::linear(mixValue & 0x7f)};
}

int Ringmod::setParameter(unsigned long index, int value) {
    if (!storeParameter_(index, value & 0x7f))
        return 0;
    // Both targets are recomputed and posted as one block, even if one parameter changed.
    pending_.post(computeTargets(parameters_[0], parameters_[1]));
    return value & 0x7f;
}

void Ringmod::reset() noexcept {
    frequency_ = int64_t{live_.frequency} << 15;
    mix_ = int64_t{live_.mix} << 15;
    phase_ = 0;
}

void Ringmod::process(short** io, unsigned int frames) noexcept {
    short* channels[2] = {io[0], io[1]};
    for (unsigned int i = 0; i < frames; ++i) {
        decodeEvents(i);
        pending_.take(live_);
        // Covers nearly the whole gap per frame when fast, otherwise about 0.3 %: a Q15 gap of
        // 16384 first moves by 51.
        const int64_t k = fast_ ? 32767 : 102;
        mix_ += k * (live_.mix - (mix_ >> 15));
        frequency_ += k * (live_.frequency - (frequency_ >> 15));

        const int64_t dry = (kUnityQ30 - mix_) >> 15;
        const int64_t wet = mix_ >> 15;

        phase_ += static_cast<uint32_t>(frequency_);
        const int32_t p = static_cast<int32_t>(phase_);
        // A quarter cycle (p = 2^30) gives 16383, half amplitude; an eighth gives 12287.
        const int64_t s = (p >> 16) + ((32767 - std::abs(int64_t{p >> 15})) * (p >> 16) >> 15);

        // Below an increment of 4194304 the carrier blends towards a constant 1.0.
        const int64_t l = std::clamp<int64_t>(frequency_ << 8, -kUnityQ30, kUnityQ30);
        // At an increment of 2097152, l is half of unity, so m is s / 2 + 16383.
        const int64_t m = std::clamp<int64_t>((((l >> 15) * s) >> 15) + ((kUnityQ30 - l) >> 15), -32767, 32767);

        for (short* channel : channels) {
            const int64_t x = channel[i];
            const int64_t sum = std::clamp<int64_t>(dry * x + wet * (m * x >> 15), -536870911, 536870911);
            // -536870911 >> 14 would floor to -32768, outside the sample range.
            channel[i] = static_cast<short>(std::max<int64_t>(sum >> 14, -32767));
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects

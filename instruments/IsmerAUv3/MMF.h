// The Ismer voice's noise source (a 31-bit shift register that never restarts) and its
// state-variable noise filter with low-pass, high-pass and band-pass outputs.
#pragma once

#include <cstdint>

namespace velmar::sorvik::plugin::ismer {

class MMF {
public:
    // Noise Type changes clear the filter states; Noise Color sets the cutoff.
    void Update(int32_t noiseType, int32_t noiseColor) noexcept;
    int32_t Process(int32_t sample) noexcept;

    int32_t Coefficient() const noexcept { return f_; }
    int32_t Band() const noexcept { return band_; }
    int32_t Low() const noexcept { return low_; }

private:
    int32_t f_ = 0; // Q30
    int32_t type_ = 2;
    int32_t band_ = 0, low_ = 0;
};

// One noise sample: -1 or +1 from bit 30 of the register, which then shifts on.
class IsmerNoiseSource {
public:
    static constexpr int32_t kSeed = 4660;
    static constexpr int32_t kFeedback = 0x20C9;

    int32_t Process() noexcept {
        const bool set = (register_ & (1u << 30)) != 0;
        register_ <<= 1;
        if (!set)
            register_ ^= uint32_t(kFeedback);
        return set ? -8388608 : 8388607;
    }
    int32_t Register() const noexcept { return int32_t(register_); }

private:
    uint32_t register_ = uint32_t(kSeed);
};

} // namespace velmar::sorvik::plugin::ismer

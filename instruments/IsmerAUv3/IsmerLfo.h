// The modulation source each Ismer oscillator owns: a falling-saw phase from 0.04 Hz to
// 17.7 kHz with six shapes (saw, square, triangle, sample and hold, noise, envelope). The
// random shapes draw from a Mersenne Twister through a high-pass filter; generator and
// filter run on across triggers.
#pragma once

#include <cstdint>
#include <random>

namespace velmar::sorvik::plugin::ismer {

class IsmerLfo {
public:
    enum Type : int32_t { kSawDown = 0, kSquare, kTriangle, kSampleHold, kNoise, kEnvelope };

    explicit IsmerLfo(float sampleRate);

    // Restarts phase and envelope with the voice's Mod Type, Mod Speed and Mod Depth.
    void Reset(int32_t type, int32_t speed, int32_t depth) noexcept;
    // Takes new values without restarting; recalculates only when one changed.
    void Update(int32_t type, int32_t speed, int32_t depth) noexcept;
    void CalculateCoef() noexcept;
    void Process() noexcept;

    int32_t OutputOffset() const noexcept { return outputOffset_; }
    int32_t PhaseNoise() const noexcept { return phaseNoise_; }
    int32_t Output() const noexcept { return output_; }
    int32_t Increment() const noexcept { return increment_; }
    int32_t EnvelopeStep() const noexcept { return envelopeStep_; }
    int32_t Envelope() const noexcept { return envelope_; }
    int32_t Saw() const noexcept { return saw_; }

    // The pitch-modulation depth of a Mod Depth value: (d^2 x 93,952,409) >> 16 with the
    // sign of d = depth - 64.
    static int32_t DepthCoefficient(int32_t depth) noexcept;

private:
    int32_t filteredNoise_() noexcept;

    float sampleRate_;
    int32_t incrementScale_;
    int32_t noiseCoef_;
    int32_t type_ = 0, speed_ = 0, depth_ = 0; // depth held as Mod Depth - 64
    std::mt19937 random_{5489u};
    int32_t phase_ = 0, previousSaw_ = 0, saw_ = 0, held_ = 0, envelope_ = 8388607;
    int32_t low_ = 0, band_ = 0;
    int32_t noiseDepth_ = 0, increment_ = 0, envelopeStep_ = 0;
    int32_t outputOffset_ = 0, phaseNoise_ = 0, output_ = 0;
};

// int(3.2767997e11 / rate) in single precision: the increment of a 19,531.25 Hz tone.
int32_t IsmerIncrementScale(float sampleRate) noexcept;

} // namespace velmar::sorvik::plugin::ismer

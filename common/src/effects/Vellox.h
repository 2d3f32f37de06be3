#pragma once

// Valve-style drive in floating point: an asymmetric exponential saturation
// (limits +0.755 and -0.765) blended with the dry signal. Its one parameter
// (0..1) sets the blend and a quarter of it the drive; both glide.

#include "effects/BasicEffect.h"

#include <atomic>

namespace velmar::sorvik::plugin::fxkit {

class Vellox : public velmar::pelk::BasicEffect {
public:
    Vellox();
    ~Vellox() override;

    unsigned long GetParameterCount() const override { return 1; }
    void SetParameter(unsigned long index, float value) override;
    void Reset() override;
    void ProcessReplacingFloat(float** inputs, float** outputs, unsigned long frames) noexcept override;

    // The saturation curve at a driven sample e = drive x.
    static float Saturate(float e) noexcept;
    float GetMix() const noexcept { return mix_; }
    float GetDrive() const noexcept { return drive_; }

private:
    std::atomic<float> mixTarget_ = 0.0f;
    std::atomic<float> driveTarget_ = 0.0f;
    float mix_ = 0.0f;
    float drive_ = 0.0f;
};

} // namespace velmar::sorvik::plugin::fxkit

// The drum machine's master compressor: a stereo-linked peak compressor with a 1 dB soft
// knee, table-driven decibel conversion and slowly smoothed threshold, ratio and make-up
// gain, computed for 44,100 Hz. Its "Filter Cutoff" sets a high-pass filter on the
// detector (side chain), so the lows can pump less; 20 Hz leaves the detector open.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::xandel {

// 10 log10(1 + i / 8191), and 10^(-8 i / 8191).
extern const std::array<float, 8193> mDecibelLogTable;
extern const std::array<float, 8459> mDecibelExpTable;

class Compressor {
public:
    static constexpr int kNumParameters = 6;

    struct Consts {
        float floor = 1.1754944e-38f;
        uint32_t mantissaMask = 0x807fffffu;
        uint32_t exponentMask = 0x7f800000u;
        uint32_t one = 0x3f800000u;
        float decibelsPerOctave = 3.0103f;
        float knee = 1.0f;
        float timeOffset = 0.45529887f;
        float targetScale = 0.01f;
        float smoothing = 0.99f;
        float peakDecay = 0.99972498f;
        float cutoffMaximum = 20000.0f;
        float cutoffMinimum = 20.0f;
        int32_t exponentBias = 127;
        int32_t levelFactor = 2;
    };
    struct Data {
        float attackMs = 0, attackRaw = 0;
        float releaseMs = 0, releaseRaw = 0;
        float ratioTarget = 0, ratioRaw = 0, ratio = 0;
        float thresholdTarget = 0, thresholdRaw = 1.0f, threshold = 0;
        float makeUpDb = 0, makeUpRaw = 0.5f, makeUp = 0;
        float sampleRate = 44100.0f;
        float makeUpTarget = 1.0f;
        float envelope = 0;
        float kneeLower = 0, kneeUpper = 0, kneeCurve = 0, slope = 0;
        float peak = 0;
        float attackCoefficient = 0, releaseCoefficient = 1.0f;
        float gain = 1.0f;
        // The side-chain filter (not part of the original layout): raw value, coefficient
        // and the one-pole high-pass state of the detector.
        float cutoffRaw = 0, cutoffCoefficient = 1.0f, detectorInput = 0, detectorOutput = 0;
    };
    struct ParamDesc {
        int32_t kind;
        const char* name;
        float minimum, maximum, third;
    };

    static const Consts mInitConsts;
    static const Data mInitData;

    Compressor();
    virtual ~Compressor() = default;
    virtual int32_t getVersion() const { return 0; }
    virtual const char* getName() const { return "Compressor"; }
    virtual int32_t getNumParameters() const { return kNumParameters; }

    void reset() noexcept;
    void setParameter(int index, float value) noexcept;
    const ParamDesc* getParameterDescription(int index) const noexcept;
    std::string getValueExpression(int index, float value) const;
    void process(float** in, float** out, unsigned frames, int channels) noexcept;

    const Data& data() const noexcept { return data_; }
    // The side-chain filter's corner in hertz.
    float cutoffHz() const noexcept;

private:
    static float coefficientOf_(float ms) noexcept;
    float decibelsOf_(float e) const noexcept;
    void smooth_() noexcept;

    Consts consts_ = mInitConsts;
    Data data_ = mInitData;
    // Frames processed since construction: the smoothing runs on frames 1..127 of every
    // 256, counted across calls so that the result does not depend on how a block is cut.
    uint32_t frameCount_ = 0;
};

} // namespace velmar::sorvik::plugin::xandel

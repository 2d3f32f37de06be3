// The stereo multi-voice chorus of the tape lo-fi types: a first-order low and high shelf,
// a two-channel delay memory of 16384 frames, and up to eight voices that each read each
// channel at two base delays modulated by their own lanes of four four-lane LFOs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "TolvarAUv3/EffectorBase.h"
#include "TolvarAUv3/EffectorCurves.h"
#include "TolvarAUv3/LFO.h"
#include "plugin/ZeroedLine.h"

namespace velmar::tarnvex {

template <int Bits> struct DelayLineBase {
    static constexpr uint32_t kSize = 1u << Bits;
    static constexpr uint32_t kMask = kSize - 1;
    // One channel's memory, allocated with its owner; resident only once written, and
    // cleared in place only when written since the last clear.
    struct DelayMemoryChannel {
        ostin::core::ZeroedLine samples{kSize};
        void clear() noexcept { samples.clear(); }
    };
};

template <int Channels, int Bits> struct MultichannelDelayLineBase {
    struct DelayMemory {
        std::array<typename DelayLineBase<Bits>::DelayMemoryChannel, Channels> channels;
        void clear() noexcept {
            for (auto& channel : channels)
                channel.clear();
        }
    };
};

class Chorus final : public EffectorBase {
public:
    static constexpr unsigned kParameters = 20;
    static constexpr int kVoices = 8;
    enum Parameter : unsigned {
        kDryWet,
        kInput,
        kLowEqMode,
        kLowEqGain,
        kHighEqMode,
        kHighEqGain,
        kDelay1,
        kDelay2,
        kDepth,
        kVoicesSetting,
        kLfoWave,
        kLfoRate,
        kLfoSync,
        kLfoSyncNote,
        kLfoShape,
        kLfoFade,
        kLfoReset,
        kLfoRandomPhase,
        kLfoPhaseLeft,
        kLfoPhaseRight
    };
    using Delay = MultichannelDelayLineBase<2, 14>;

    explicit Chorus(float sampleRate);
    // Back to the construction state in place: the delay memory is cleared, not made anew,
    // and the LFOs take new seeds.
    void reset() noexcept;

    void processSample(float* frame) noexcept override;
    void setParameter(unsigned int index, float value) noexcept override;
    void prepareToPlay() noexcept override;
    void setTempo(float bpm) noexcept override;
    void trigger(unsigned int, bool on) noexcept override;
    bool getLocalLFOValue(std::pair<float, float>& value) noexcept override;

    static const std::array<EffectorParameterDescriptor, kParameters>& descriptors();
    // Modulation depth in samples of a depth setting 0..100 (102.9 at 40, 720.1 at 100).
    static float depthSamples(float e) noexcept;
    // The voice mask and per-voice gain of a voices setting 0..4.
    static std::pair<uint32_t, float> voices(float e) noexcept;
    static float voicesTextValue(const std::string& text);

    float depth() const noexcept { return depth_; }
    uint32_t voiceMask() const noexcept { return voiceMask_; }
    float voiceGain() const noexcept { return voiceGain_; }
    float delay(int which) const noexcept { return which == 0 ? delay1_ : delay2_; }
    const std::array<float, 3>& lowShelf() const noexcept { return low_; }
    const std::array<float, 3>& highShelf() const noexcept { return high_; }
    const LFO& lfo(int j) const noexcept { return lfos_[size_t(j)]; }
    float tempo() const noexcept { return tempo_; }

private:
    void derive_(unsigned index) noexcept;
    float effective_(unsigned index) const noexcept;
    void setStartPhases_(bool right, float degrees) noexcept;
    float read_(int channel, float position) const noexcept;
    static std::array<LFO, 4> makeLfos_(float sampleRate) noexcept;

    float sampleRate_;
    std::array<float, kParameters> values_{}, offsets_{};
    float wet_ = 0.0f, dry_ = 0.0f;
    float trim_ = 1.0f;
    float voiceGain_ = 1.0f;
    float delay1_ = 0.0f, delay2_ = 0.0f;
    float depth_ = 0.0f;
    std::array<float, 3> low_{}, high_{};
    uint32_t voiceMask_ = 0;
    double smoothWet_ = 0.0, smoothDry_ = 0.0, smoothInput_ = 1.0, smoothDepth_ = 0.0;
    double smoothDelay1_ = 0.0, smoothDelay2_ = 0.0;
    std::array<float, 2> previousInput_{}, previousLow_{}, previousHigh_{};
    std::array<LFO, 4> lfos_;
    Delay::DelayMemory memory_;
    uint32_t counter_ = 0;
    bool filled_ = false;
    float tempo_ = 120.0f;
};

} // namespace velmar::tarnvex

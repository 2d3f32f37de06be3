#pragma once

// The wave sound generator: channels of 32-step 8-bit waves read from 32-bit phase
// accumulators, optionally stacked with detuned copies or replaced by a noise register,
// shaped by a linear ADSR, a pitch envelope and two LFOs, with portamento, a note-repeat
// echo and a sustained reverb floor. The mono mix is computed at an oversampled rate and
// brought down through a biquad low-pass and averaging. All memory comes from the host's
// memory table: the generator at creation, the channels at Initialize; rendering never
// allocates.

#include <array>
#include <cstdint>
#include <limits>

#include "IWsg.h"
#include "synth/Lane4.h"

namespace rvq {

class Wsg final : public CComponent<IWsg> {
public:
    enum class State : uint32_t { Off = 0, Sounding = 1, Released = 2, Tail = 3 };

    // An LFO: period, depth, delay (seconds; the pitch depth in cents), waveform, polarity
    // mode, and period and delay in samples.
    struct Lfo {
        float period = 0, depth = 0, delay = 0;
        uint32_t wave = 0, polarity = 1, periodSamples = 0, delaySamples = 0;
    };

    // One channel; fields in the order the generator keeps them.
    struct Channel {
        std::array<uint8_t, 32> wave{};
        std::array<float, 32> waveFloat{};
        float attack = 0, decay = 0, release = 0, sustain = 0;
        uint32_t attackSamples = 0, decaySamples = 0, releaseSamples = 0;
        float pitchStart = 0, pitchAttackTime = 0, pitchAttackLevel = 0, pitchDecayTime = 0, pitchSustain = 0,
              pitchReleaseTime = 0, pitchReleaseLevel = 0;
        uint32_t pitchAttackSamples = 0, pitchDecaySamples = 0, pitchReleaseSamples = 0;
        bool pitchActive = false;
        float velocity = 1.0f;
        uint32_t key = 0;
        uint32_t detune = 0;
        float pitchBend = 0;
        uint32_t gateSamples = 0;
        float delayTime = 0, delayLevel = 0;
        uint32_t delayCount = 0, delaySamples = 0;
        Lfo pitchLfo;
        Lfo volumeLfo;
        bool volumeLfoActive = false;
        float portamento = 0;
        uint32_t portamentoSamples = 0;
        float reverbTime = 0, reverbLevel = 0;
        uint32_t reverbSamples = 0;
        bool noise = false;
        uint16_t noiseRegister = 0;
        State state = State::Off;
        uint32_t sinceOn = 0, sinceRelease = 0;
        std::array<uint32_t, 3> phase{};
        // The frame's phase advance (before the oversampling) and each oscillator's step.
        double stepSize = 0;
        std::array<uint32_t, 3> phaseStep{};
        uint32_t oscillators = 1;
        // What the steps were made from.
        float stepPitch = -1.0f;
        uint32_t stepIncrement = 0, stepDetune = 0, stepRatio = 0;
        // The pitch factor last looked up and its cents.
        float factorCents = std::numeric_limits<float>::quiet_NaN(), factorValue = 1.0f;
        uint32_t increment = 0, glideTarget = 0, glideStart = 0, glideCounter = 0;
        float glideCents = 0;
        uint32_t repeat = 0, heldLength = 0, reverbCounter = 0;
        float amplitude = 0, pitchFactor = 1.0f, amplitudeTarget = 0, pitchFactorTarget = 1.0f;
        // The control step would leave everything as it is: the render passes it by (and
        // the phase steps, which the same values give). Any change to the channel clears it.
        bool settled = false;
    };

    Wsg();

    RESULT Initialize(uint32_t samplesPerSec, uint32_t channels) override;
    RESULT GetSamplesPerSec(uint32_t* out) override;
    RESULT GetNumChannels(uint32_t* out) override;
    RESULT SetMasterVolume(float volume) override;
    RESULT SetOversamplingRatio(uint32_t ratio) override;
    RESULT GetOversamplingRatio(uint32_t* out) override;
    RESULT NoteOn(uint32_t channel, uint32_t key, float velocity, float gateSeconds) override;
    RESULT NoteOff(uint32_t channel, uint32_t key) override;
    RESULT SoundOff(uint32_t channel) override;
    RESULT SoundOffAll() override;
    RESULT GetVacancyChannel(uint32_t* out) override;
    RESULT GetPlayingChannel(uint32_t key, uint32_t* out) override;
    RESULT Process(uint32_t frames, float* out) override;
    RESULT Render(uint32_t frames, float* out) override;
    RESULT SetWaveForm(uint32_t channel, const uint8_t* wave32) override;
    RESULT GetWaveForm(uint32_t channel, uint8_t* wave32) override;
    RESULT SetVolumeADSR(uint32_t channel, float attack, float decay, float sustain, float release) override;
    RESULT GetVolumeADSR(uint32_t channel, float* attack, float* decay, float* sustain,
                         float* release) override;
    RESULT SetPitchADSR(uint32_t channel, float startLevel, float attackTime, float attackLevel,
                        float decayTime, float sustainLevel, float releaseTime, float releaseLevel) override;
    RESULT GetPitchADSR(uint32_t channel, float* startLevel, float* attackTime, float* attackLevel,
                        float* decayTime, float* sustainLevel, float* releaseTime,
                        float* releaseLevel) override;
    RESULT SetDetuneLevel(uint32_t channel, uint32_t level) override;
    RESULT GetDetuneLevel(uint32_t channel, uint32_t* out) override;
    RESULT SetPitchBend(uint32_t channel, float cents) override;
    RESULT GetPitchBend(uint32_t channel, float* out) override;
    RESULT SetNoiseMode(uint32_t channel, bool on) override;
    RESULT GetNoiseMode(uint32_t channel, bool* out) override;
    RESULT SetDelay(uint32_t channel, float time, float level, uint32_t count) override;
    RESULT GetDelay(uint32_t channel, float* time, float* level, uint32_t* count) override;
    RESULT SetPitchLFO(uint32_t channel, uint32_t waveform, float period, float depth, float delay,
                       uint32_t polarity) override;
    RESULT GetPitchLFO(uint32_t channel, uint32_t* waveform, float* period, float* depth, float* delay,
                       uint32_t* polarity) override;
    RESULT SetVolumeLFO(uint32_t channel, uint32_t waveform, float period, float depth, float delay,
                        uint32_t polarity) override;
    RESULT GetVolumeLFO(uint32_t channel, uint32_t* waveform, float* period, float* depth, float* delay,
                        uint32_t* polarity) override;
    RESULT SetPortamento(uint32_t channel, float seconds) override;
    RESULT GetPortamento(uint32_t channel, float* out) override;
    RESULT SetReverb(uint32_t channel, float time, float level) override;
    RESULT GetReverb(uint32_t channel, float* time, float* level) override;

    // What the generator holds, for inspection: the increment of each key, a channel.
    uint32_t NoteIncrement(uint32_t key) const noexcept { return key < 128 ? increments_[key] : 0; }
    const Channel* ChannelState(uint32_t channel) const noexcept;
    // The detune factor of oscillator `index` at `level`.
    static double DetuneFactor(uint32_t level, uint32_t index) noexcept;
    // The noise register after one advance of five steps.
    static uint16_t AdvanceNoise(uint16_t reg) noexcept;

private:
    ~Wsg() override;

    Channel* channel_(uint32_t channel) noexcept;
    // Every channel's control step runs again at the next frame.
    void unsettle_() noexcept;
    // Runs `f` on the channel; RVQ_E_BAD_ARGUMENT for a channel outside the set.
    template <class F> RESULT onChannel_(uint32_t channel, F f) noexcept;
    RESULT setLfo_(Lfo& lfo, uint32_t waveform, float period, float depth, float delay,
                   uint32_t polarity) noexcept;
    static RESULT getLfo_(const Lfo& lfo, uint32_t* waveform, float* period, float* depth, float* delay,
                          uint32_t* polarity) noexcept;
    uint32_t toSamples_(float seconds) const noexcept;
    void control_(Channel& c) noexcept;
    float lfoValue_(const Lfo& lfo, uint32_t time) const noexcept;
    float pitchFactor_(float cents) const noexcept;
    // The frame's phase steps from its pitch, for oscillate_.
    void prepareSteps_(Channel& c) const noexcept;
    float oscillate_(Channel& c) noexcept;
    // A frame's eight oversamples of a channel added to the mixes (see renderEight_).
    void mixEight_(Channel& c, velmar::sorvik::plugin::synth::lane4::F4& low,
                   velmar::sorvik::plugin::synth::lane4::F4& high) noexcept;
    template <uint32_t kCount>
    void mixStack_(Channel& c, velmar::sorvik::plugin::synth::lane4::F4& low,
                   velmar::sorvik::plugin::synth::lane4::F4& high) noexcept;
    // Render at the ratio of eight, and at any ratio.
    void renderEight_(uint32_t frames, float* out) noexcept;
    void renderAny_(uint32_t frames, float* out) noexcept;
    static uint32_t heldFrames_(const Channel& c) noexcept;
    // The channels whose held values renderEight_ carries over several frames.
    static constexpr uint32_t kSpanChannels = 16;
    static void advanceState_(Channel& c) noexcept;
    // Whether no channel sounds and the output filter holds nothing.
    bool idle_() const noexcept;
    static void clearCounters_(Channel& c) noexcept;

    uint32_t samplesPerSec_ = 0;
    uint32_t channelCount_ = 0;
    uint32_t ratio_ = 1;
    // Oversampling ratios up to this mix a frame's steps channel by channel.
    static constexpr uint32_t kMixSteps = 64;
    // The ratio the generator starts with, which has a render of its own.
    static constexpr uint32_t kEight = 8;
    float masterVolume_ = 1.0f;
    std::array<uint32_t, 128> increments_{};
    std::array<float, 1025> sine_{};
    std::array<float, 4097> exponential_{};
    Channel* channels_ = nullptr;
    // Decimation biquad: b0, b1, b2, a1, a2 and the states x1, x2, y1, y2.
    std::array<float, 5> coefficients_{};
    std::array<float, 4> filterState_{};
};

} // namespace rvq

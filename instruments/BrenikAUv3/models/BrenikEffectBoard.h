#pragma once

// The guitar chain after the multi-effect: an input stage, one amp model with one cabinet
// model, then auto-wah, widener, chorus, delay and reverb, each with its own 20 ms on/off
// fade and level, a local mute, and an output stage with an overall on/off crossfade against
// the dry input, an output level and peak meters. Owns every model it can select, so a
// change of amp or cabinet allocates nothing.

#include <array>
#include <memory>
#include <vector>

#include "models/CQRFXBrenikWidener.h"
#include "models/CQRFXDlyDelayVst.h"
#include "models/CQRFXModMultiTapChorusVst.h"
#include "models/CQRFXPdlWahVst.h"
#include "models/CQRFXRvbQuverbVst.h"
#include "models/SorvikSoundProcessor.h"

// On/off fade and level of one stage.
struct BrenikFxEnabled {
    virtual ~BrenikFxEnabled() = default;
    int32_t fadeTime = 20; // ms
    bool enabled = false;
    int32_t fadeCount = 100;
    float ramp = 0.9f;
    float coefficient = 0.9f;
    float levelTarget = 1.0f;
    float level = 0.0f;
    bool parallel = false; // true: output added to the input (send); false: replaces it

    void Switch(bool on) noexcept;
};

// The mute of the chain's end, with its own fade.
struct BrenikLocalMute {
    virtual ~BrenikLocalMute() = default;
    int32_t fadeTime = 20;
    bool passing = true;
    int32_t fadeCount = 100;
    float ramp = 0.9f;
    float coefficient = 0.9f;

    void Switch(bool mute) noexcept;
};

class BrenikEffectBoard final : public velmar::pelk::SorvikSoundProcessor {
public:
    static constexpr int kParameters = 71;
    static constexpr int kAmpTypes = 21;
    static constexpr int kAmps = 27;
    static constexpr int kCabinets = 20;
    static constexpr int kBlock = 4096;

    BrenikEffectBoard();
    ~BrenikEffectBoard() override;

    void Resume() override;
    int GetParameterCount() override { return kParameters; }
    std::string GetParameterDisplay(int index) override;
    float GetFloatParameter(int index) override;
    void SetFloatParameter(int index, float value, int sampleOffset) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void IOControl(void* request, void* result) override;

    int AmpIndex() const noexcept { return ampIndex_; }
    int CabinetIndex() const noexcept { return cabinetIndex_; }
    velmar::tallock::CQRFXVst& Amp(int index) noexcept { return *amps_[size_t(index)]; }
    velmar::tallock::CQRFXVst& Cabinet(int index) noexcept { return *cabinets_[size_t(index)]; }
    const BrenikFxEnabled& Stage(int stage) const noexcept { return stages_[size_t(stage)]; }
    const BrenikLocalMute& Mute(int which) const noexcept { return mutes_[size_t(which)]; }

    static const char* AmpTypeName(int step) noexcept;
    // The amp and cabinet of an amp-type step.
    static int AmpOfType(int step) noexcept;
    static int CabinetOfType(int step) noexcept;

private:
    void SetAmpType(int amp);
    void ProcessChunk(float* const* inputs, float* const* outputs, int frames) noexcept;
    void StageMix(BrenikFxEnabled& stage, float* outL, float* outR, int frames) noexcept;
    // True, with the stages marked left out, when the chunk can only be silence.
    bool SilentChunk(float* const* inputs, int n) noexcept;
    // True, with the chunk rendered, when the amp and cabinet are bypassed and every stage
    // is left out: the chain in one pass.
    bool BypassedChunk(float* const* inputs, float* const* outputs, int n) noexcept;
    // Every stage off, not fading, at rest, and its model free to be left out.
    bool StagesLeftOut() const noexcept;
    // Runs the model of a stage, or leaves it out while the stage is off and at rest (true).
    bool RunOrSkip(int stage, velmar::tallock::CQRFXVst& model, float** inputs, float** outputs,
                   int n) noexcept;
    velmar::tallock::CQRFXVst* ModelOf(int index, int& sub) noexcept;

    float values_[kParameters] = {};
    int ampIndex_ = 0;
    int cabinetIndex_ = 0;
    float cabMix_ = 0.0f, cabMixTarget_ = 0.0f;
    float inputLevel_ = 0.0f, inputTarget_ = 0.0f;
    float outputLevel_ = 0.0f, outputTarget_ = 0.0f;
    float onOff_ = 0.0f, onOffTarget_ = 0.0f;
    float inPeak_[2] = {}, outPeak_[2] = {};
    std::vector<float> dryL_, dryR_, stageL_, stageR_, mono_;
    std::array<std::unique_ptr<velmar::tallock::CQRFXVst>, kAmps> amps_;
    std::array<std::unique_ptr<velmar::tallock::CQRFXVst>, kCabinets> cabinets_;
    std::unique_ptr<velmar::tallock::pdl_wah::CQRFXPdlWahAutoWahVst> wah_;
    std::unique_ptr<velmar::CQRFXBrenikWidener> widener_;
    std::unique_ptr<velmar::tallock::CQRFXModMultiTapChorusVst> chorus_;
    std::unique_ptr<velmar::tallock::delay::CQRFXDlyDelayStereoVst> delay_;
    std::unique_ptr<velmar::tallock::quverb::CQRFXRvbQuverbRoomVst> reverb_;
    std::array<BrenikFxEnabled, 5> stages_;
    // Stages whose model was left out while off; cleared before it runs again.
    std::array<bool, 5> skipped_{};
    std::array<BrenikLocalMute, 2> mutes_;
};

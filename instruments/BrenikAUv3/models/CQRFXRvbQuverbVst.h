#pragma once

// The tank reverb: a two-band input EQ, pre-LPF and pre-delay, four input diffusers, two
// cross-coupled tank halves with modulated all-passes, damping and a low shelf folded into
// the decay gain, and fourteen output taps. CQRFXRvbQuverbRoomVst carries the room voicing.

#include <vector>

#include "models/CQRFXGuiVst.h"
#include "plugin/ZeroedLine.h"

namespace velmar::tallock::quverb {

class CQRFXRvbQuverbVst : public CQRFXGuiVst {
public:
    static constexpr int kParameters = 22;

    void Process(float**, float**, int) override {}
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    bool MaySkipWhileOff() const noexcept override { return true; }
    void SetSampleRate(float rate) override;
    virtual int32_t GetModelType() { return 0; }

    // The frequency map of the Fc and crossover parameters and the map of RATE.
    static float FrequencyMap(int v) noexcept;
    static float RateMap(int v) noexcept;

    uint32_t TankLength(int which) const noexcept { return tankLength_[which]; }
    float ModulatedBase(int tank) const noexcept { return modBase_[tank]; }
    uint32_t PreDelayLength() const noexcept { return preDelay_; }
    float WetTarget() const noexcept { return wetTarget_; }
    float DryTarget() const noexcept { return dryTarget_; }
    const SEQCoefficients& BandEq(int band) const noexcept { return band_[band]; }
    float ShelfB0() const noexcept { return shelfB0_; }

protected:
    CQRFXRvbQuverbVst(audioMasterCallback audioMaster, std::span<const CQRFXParamDesc> descriptions);
    std::string FormatValue(int index, int value) override;

private:
    // One ring of the delay memory.
    struct Line {
        float* data = nullptr;
        uint32_t mask = 0;
        float Read(uint32_t counter, uint32_t d) const noexcept { return data[(counter - d) & mask]; }
        void Write(uint32_t counter, float v) const noexcept { data[counter & mask] = v; }
    };
    // One half of the tank.
    struct Tank {
        Line modAllPass, delay1, allPass2, delay2;
        float interpolation = 0.0f, damping = 0.0f, shelfX1 = 0.0f, shelfY1 = 0.0f, held = 0.0f;
    };

    void UpdateBand(int band) noexcept;
    void UpdateBassCoeffs() noexcept;
    void UpdateTankDelayTime() noexcept;
    float TankStep(Tank& t, float input, float modulatedLength, float& cross) noexcept;

    ostin::core::ZeroedLine memory_;
    Line preDelayLine_, diffuser_[4];
    Tank tank_[2];

    float inputTarget_ = 0.0f, input_ = 0.0f;
    SEQCoefficients band_[2];
    bool bandOn_[2] = {};
    float bandFrequency_[2] = {}, bandQ_[2] = {1.0f, 1.0f}, bandGain_[2] = {};
    float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f, z1_ = 0.0f, z2_ = 0.0f;
    float preLpfTarget_ = 0.0f, preLpf_ = 0.0f, preState_ = 0.0f;
    uint32_t preDelay_ = 0;
    uint32_t diffuserLength_[4] = {};
    float d1_ = 0.0f, d2_ = 0.0f;
    float size_ = 1.0f;
    uint32_t tankLength_[8] = {}; // A delay 1, B delay 1, A delay 2, B delay 2, A all-pass 2, B all-pass 2
    uint32_t taps_[14] = {};
    float modBase_[2] = {};
    float decay_ = 0.0f, k2_ = 0.25f, k1_ = 0.0f;
    float dampTarget_ = 0.0f, damp_ = 0.0f;
    float lowGain_ = 0.0f, crossoverT_ = 0.0f;
    float shelfB0_ = 0.0f, shelfB1_ = 0.0f, shelfA1_ = 0.0f;
    int32_t lfoIncrement_ = 0;
    uint32_t lfoPhase_ = 0;
    float depth_ = 0.0f;
    float wetTarget_ = 0.0f, dryTarget_ = 0.0f, wet_ = 0.0f, dry_ = 0.0f;
    float diffuserOut_[3] = {};
    float cross_[2] = {};
    uint32_t counter_ = 0;
};

class CQRFXRvbQuverbRoomVst final : public CQRFXRvbQuverbVst {
public:
    explicit CQRFXRvbQuverbRoomVst(audioMasterCallback audioMaster);
};

} // namespace velmar::tallock::quverb
